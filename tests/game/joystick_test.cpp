// A joystick plugged in through SDL's own virtual joystick, a device like any
// other to the game: polled by the joystick's timer thread, handed over by
// the message loop, read through the JOY1 control set by the main menu and
// by a person's swimmer; and pulled out in the middle of the race.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "events/race/swim/swimmer.h"
#include "frontend/mainmenu.h"
#include "input/controls.h"
#include "input/joystick.h"
#include "platform/joystick.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "screen/netlink.h"
#include "support/frontend_fixture.h"
#include "support/swim_fixture.h"

namespace {

// SDL's button index of the game's button k (1-based).
constexpr int Button(int k) { return k - 1; }

// A virtual pad plugged in as the given device, when the joysticks already
// there leave it that number.
class VirtualPad {
 public:
  explicit VirtualPad(int device = 0) {
    plat::JoystickPos pos;
    plat::GetJoystickPos(0, &pos);  // brings SDL's joysticks up
    if (SDL_NumJoysticks() != device) return;
    m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    if (m_index >= 0) m_joystick = SDL_JoystickOpen(m_index);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return m_joystick != nullptr; }
  void Stick(Sint16 x, Sint16 y) {
    SDL_JoystickSetVirtualAxis(m_joystick, 0, x);
    SDL_JoystickSetVirtualAxis(m_joystick, 1, y);
  }
  void Press(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0); }
  void Unplug() {
    if (!m_joystick) return;
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    SDL_JoystickDetachVirtual(m_index);
  }

 private:
  int m_index = -1;
  SDL_Joystick* m_joystick = nullptr;
};

// Runs the message loop's dispatching, as the real loop does between ticks,
// until the joystick thread's readings have brought what is waited for.
bool DispatchUntil(const std::function<bool()>& reached) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    plat::Message m;
    while (plat::PeekMessage(m)) plat::DispatchMessage(m);
    if (reached()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class JoystickMenuTest : public testsupport::FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    gMenuMouseMoved = 0;
    gMenuKeyWait = 0;
    LoadMenuTexts();
    m_pad = std::make_unique<VirtualPad>();
    if (!m_pad->Plugged()) GTEST_SKIP() << "a real joystick is attached, or no virtual one can be";
    gJoystick1 = new CJoystick(0, 0);
    gPlayerControl[0] = kControlJoy1;
    BindMenuControls();
  }
  void TearDown() override {
    delete gJoystick1;
    gJoystick1 = nullptr;
    m_pad.reset();
    FrontEndTest::TearDown();
  }
  static int Step(CMainMenuScreen& menu) {
    plat::AdvanceFakeClock(50);
    ReleaseReadTaps();
    return menu.Tick();
  }
  std::unique_ptr<VirtualPad> m_pad;
};

TEST_F(JoystickMenuTest, TheStickMovesTheHighlightAndTheFirstButtonChooses) {
  CMainMenuScreen menu;
  Step(menu);
  ASSERT_EQ(menu.m_line, 1);
  const auto down = [] { return gJoystick1->IsDown(1) == 1; };
  const auto centred = [] { return gJoystick1->IsDown(0) == 0 && gJoystick1->IsDown(1) == 0; };
  for (const int expected : {2, 3}) {
    m_pad->Stick(0, 32767);
    ASSERT_TRUE(DispatchUntil(down));
    Step(menu);
    EXPECT_EQ(menu.m_line, expected);
    m_pad->Stick(0, 0);
    ASSERT_TRUE(DispatchUntil(centred));
    Step(menu);
  }
  m_pad->Stick(0, -32768);
  ASSERT_TRUE(DispatchUntil([] { return gJoystick1->IsDown(0) == 1; }));
  Step(menu);
  EXPECT_EQ(menu.m_line, 2);
  m_pad->Stick(0, 0);
  ASSERT_TRUE(DispatchUntil(centred));
  Step(menu);
  EXPECT_EQ(menu.m_line, 2);  // a stick held still moves the highlight once

  m_pad->Press(Button(1), true);
  ASSERT_TRUE(DispatchUntil([] { return gJoystick1->IsDown(4) == 1; }));
  m_pad->Press(Button(1), false);
  Step(menu);
  EXPECT_EQ(menu.m_flashing, 1);
  while (menu.m_flashing) Step(menu);
  Step(menu);
  EXPECT_EQ(menu.m_page, kMenuPagePicker);
}

class JoystickSwimTest : public testsupport::SwimTest {
 protected:
  void SetUp() override {
    SwimTest::SetUp();
    m_pad = std::make_unique<VirtualPad>();
    if (!m_pad->Plugged()) GTEST_SKIP() << "a real joystick is attached, or no virtual one can be";
    SeatPlayers({2, 0, 5, 3}, 1);
    gPlayerControl[0] = kControlJoy1;
    BindPlayerControls(NetPlayerControls(0), 0);
    BindMenuControls();
  }
  void TearDown() override {
    m_pad.reset();
    SwimTest::TearDown();
  }
  std::unique_ptr<VirtualPad> m_pad;
};

TEST_F(JoystickSwimTest, TheStickAndButtonsDriveTheSwimmerAndUnpluggingCentresTheSeat) {
  testsupport::SwimEvent e;
  ASSERT_TRUE(e.PastIntro());
  CSwimmer& swimmer = *e.screen->m_swimmers[0];

  m_pad->Stick(32767, 0);
  m_pad->Press(Button(3), true);
  ASSERT_TRUE(DispatchUntil([] { return gJoystick1->IsDown(3) == 1 && gJoystick1->IsDown(6) == 1; }));
  ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  EXPECT_EQ(gInputs[0][kInputRight], 0x81);
  EXPECT_EQ(gInputs[0][kInputLeft], 0);
  EXPECT_EQ(gInputs[0][kInputButton3], 0x81);
  const int speed = swimmer.m_vx;
  for (int f = 0; f < 3; ++f) ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  EXPECT_GT(swimmer.m_vx, speed);
  EXPECT_EQ(gInputs[0][kInputRight], 0x80);  // held, no new press

  m_pad->Press(Button(1), true);
  ASSERT_TRUE(DispatchUntil([] { return gJoystick1->IsDown(4) == 1; }));
  ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  EXPECT_EQ(gInputs[0][kInputAction1], 0x81);

  // Pulled out with the stick pushed and two buttons down, while the second
  // person's pad, plugged in after it, has its stick pushed the other way.
  VirtualPad second(1);
  ASSERT_TRUE(second.Plugged());
  second.Stick(-32768, -32768);
  second.Press(Button(1), true);
  ASSERT_TRUE(DispatchUntil([] { return gJoystick2->IsDown(2) == 1; }));
  m_pad->Unplug();
  ASSERT_TRUE(DispatchUntil([] {
    for (int i = 0; i < kJoystickInputs; ++i)
      if (gJoystick1->IsDown(i)) return false;
    return true;
  }));
  for (int f = 0; f < 200; ++f) {
    ASSERT_EQ(testsupport::TickFrame(*e.screen), 0) << f;
    for (int b = 0; b < kInputRecordSize; ++b) ASSERT_EQ(gInputs[0][b], 0) << f << " " << b;
  }
  EXPECT_TRUE(gJoystick1->IsPolling());
  EXPECT_EQ(gJoystick2->IsDown(2), 1);  // the second pad is still JOY2's
}

}  // namespace
