// The cost of one play frame of Zuzezuda Duvedarove, headless: the screen's
// Tick at "SPEED ROCKET" with the pillar scheduler, the four fighters (three
// of them computer players), weapons and dust, the view, status bar, icons,
// HUD box and the flip. Making a new event and its intro are left out of
// the time.
#include "event_bench.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "platform/testing.h"
#include "screen/facepanel.h"

namespace {

using namespace eventbench;

// The fight's screen draws the faces' panel, which the menus would have made.
class CKickboxingBench : public CEventBench {
 public:
  CKickboxingBench()
      : CEventBench({{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                      "engine-video-background", "event-kickboxing-pictures", "event-kickboxing-fighters",
                      "event-kickboxing-sounds", "sounds-arena-fighters", "sounds-beep-powerpill",
                      "event-status-panel-menu", "event-sounds-announcer"},
                     8}) {
    gFacePanel = new CFacePanel;
  }
  ~CKickboxingBench() {
    delete gFacePanel;
    gFacePanel = nullptr;
  }
};

// A person in seat 0 who never moves, so the fight goes on until the
// computers knock it off.
CKickboxingScreen* NewEvent() {
  SeatPlayers({2, 0, 5, 3}, SeatNames::Cpu, 0);
  auto* screen = new CKickboxingScreen;
  gCurrentScreen = screen;
  while (screen->m_introState < CKickboxingScreen::kIntroDone) {
    screen->Tick();
    plat::AdvanceFakeClock(10);
  }
  return screen;
}

void BM_KickboxingFrame(benchmark::State& state) {
  CKickboxingBench game;
  TickEvents<CKickboxingScreen>(state, NewEvent(), NewEvent);
}
BENCHMARK(BM_KickboxingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
