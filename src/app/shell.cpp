/*
 * Runs the program from start to exit around one message loop. A turn of the loop either
 * dispatches one message to WndProc, which records input and flags in globals, or calls GameTick,
 * which acts on them. WM_CLOSE only sets gCloseRequested; the next GameTick shuts the game down
 * and destroys the window, WM_DESTROY posts the quit message, and the loop ends. The game's own
 * objects are therefore gone before CloseGameWindow runs.
 */
#include "app/shell.h"

#include <algorithm>
#include <cstdio>

#include "app/phase.h"
#include "app/startup.h"
#include "base/registry.h"
#include "display/cursor.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/registry.h"
#include "screen/gamestate.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "screen/shellservices.h"

plat::HWND gMainWindow = 0;
int gAppActive = 0;
CDDDib* gRepaintSurface = nullptr;
int gCursorWasShown = 0;
int gCloseRequested = 0;

namespace {

constexpr const char* kTitle = "Zembrak";

void Repaint() {
  if (!gRepaintSurface || !gFrontDib) return;
  CDDClipper* old = gFrontDib->GetSurface() ? gFrontDib->GetClipper() : nullptr;
  // This reference keeps the former clipper alive while another takes its place; the Release after
  // it is put back balances it.
  if (old) old->AddRef();
  CDDClipper* window = CreateWindowClipper(gMainWindow);
  gFrontDib->SetClipper(window);
  gFrontDib->Blt(0, 0, 640, 480, gRepaintSurface, 0, 0);
  gFrontDib->SetClipper(old);
  if (old) old->Release();
  if (window) window->Release();
}

}  // namespace

void SetRepaintSurface(CDDDib* surface) { gRepaintSurface = surface; }

namespace {

class CGameShell final : public CShellServices {
 public:
  plat::HWND MainWindow() override { return gMainWindow; }
  bool IsAppActive() override { return gAppActive != 0; }
  bool IsCloseRequested() override { return gCloseRequested != 0; }
  // The leading :: picks the global function; without it the method would call itself without end.
  void SetRepaintSurface(CDDDib* surface) override { ::SetRepaintSurface(surface); }
  void WriteControlSettings() override { ::WriteControlSettings(); }
};

CGameShell gGameShell;

}  // namespace

void InstallShellServices() { gShell = &gGameShell; }

// The screen hears of activation after the joysticks resume and of deactivation before they are
// suspended, so both handlers run with the joysticks awake. Sound is switched even when no screen
// is up, but the joysticks are not.
void OnAppActivate() {
  if (gSoundSystem) gSoundSystem->Enable(gAppActive);
  if (!gCurrentScreen) return;
  if (gAppActive) {
    if (gJoystick1) gJoystick1->Resume();
    if (gJoystick2) gJoystick2->Resume();
    gCurrentScreen->OnActivate();
  } else {
    gCurrentScreen->OnDeactivate();
    if (gJoystick1) gJoystick1->Suspend();
    if (gJoystick2) gJoystick2->Suspend();
  }
}

std::intptr_t WndProc(plat::HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case plat::WM_CREATE: return 0;
    case plat::WM_DESTROY: plat::PostQuitMessage(0); return 0;
    case plat::WM_CLOSE:
      // Not here: a network wait may be dispatching this inside a screen's step.
      gCloseRequested = 1;
      return 0;
    case plat::WM_ENABLE:
      if (gCursor) {
        if (wParam)
          gCursor->Hide();
        else
          gCursor->Show();
      }
      return 0;
    case plat::WM_PAINT: Repaint(); return plat::DefWindowProc(window, message, wParam, lParam);
    // A nonzero answer says the background is already erased, so no blank fill comes before the
    // picture.
    case plat::WM_ERASEBKGND: return 1;
    case plat::WM_SETCURSOR:
      if (gCursor) gCursor->Set(gCursor->m_current);
      return 1;
    case plat::WM_ACTIVATEAPP:
      gAppActive = static_cast<int>(wParam);
      if (gCursor) {
        if (!wParam) {
          // Remembered so that coming back shows the cursor only if it was visible when the
          // application lost activation.
          gCursorWasShown = gCursor->IsShown();
          gCursor->Hide();
        } else if (gCursorWasShown) {
          gCursor->Show();
        }
      }
      OnAppActivate();
      return 0;
    case plat::WM_KEYDOWN: RecordKeyDown(static_cast<unsigned>(wParam), (lParam & plat::kKeyRepeatBit) != 0); return 0;
    case plat::WM_KEYUP: RecordKeyUp(static_cast<unsigned>(wParam)); return 0;
    case plat::WM_CHAR: RecordTypedChar(static_cast<char>(wParam & 0xFF)); return 0;
    case plat::WM_SYSCOMMAND:
      // Swallowed while the game is active, so the screen saver does not start over it; an
      // inactive game lets it through.
      if (wParam == plat::SC_SCREENSAVE && gAppActive) return 0;
      return plat::DefWindowProc(window, message, wParam, lParam);
    case plat::WM_MOUSEMOVE:
      // The position is packed as x in the low 16 bits and y in the next 16: 0x00F00140 gives x
      // 320 and y 240.
      gMouseX = static_cast<int>(lParam & 0xFFFF);
      gMouseY = static_cast<int>((lParam >> 16) & 0xFFFF);
      return 0;
    case plat::WM_LBUTTONDOWN: RecordMouseButtonDown(1); return 0;
    case plat::WM_LBUTTONUP: RecordMouseButtonUp(1); return 0;
    case plat::WM_RBUTTONDOWN: RecordMouseButtonDown(2); return 0;
    case plat::WM_RBUTTONUP: RecordMouseButtonUp(2); return 0;
    default: return plat::DefWindowProc(window, message, wParam, lParam);
  }
}

std::string InstanceLockPath() { return plat::SettingsFile() + ".lock"; }

plat::DisplayArea FirstWindowArea(const plat::DisplayArea& usable) {
  constexpr int kWidth = 640, kHeight = 480;
  plat::DisplayArea w{0, 0, kWidth, kHeight};
  if (usable.width <= 0 || usable.height <= 0) return w;
  // Integer division gives whole multiples only. A usable area of 1920 by 1080 gives min(3, 2) =
  // 2, so a window of 1280 by 960, placed 320 from the left and 60 from the top of that area.
  const int scale = std::min(usable.width / kWidth, usable.height / kHeight);
  if (scale >= 1) {
    w.width = kWidth * scale;
    w.height = kHeight * scale;
  } else {
    // Counting in units of 4 by 3 keeps the shape exact: 600 by 400 gives min(150, 133) = 133
    // units, a window of 532 by 399.
    const int units = std::min(usable.width / 4, usable.height / 3);
    w.width = 4 * units;
    w.height = 3 * units;
  }
  w.x = usable.x + (usable.width - w.width) / 2;
  w.y = usable.y + (usable.height - w.height) / 2;
  return w;
}

bool OpenGameWindow() {
  // Read here and not in ReadSettings, because the window is made before GameInit runs.
  gFullScreenWindow = RegReadInt(HKEY_LOCAL_MACHINE, kConfigKey, "FULLSCREEN", 0);
  plat::WindowOptions options;
  options.title = kTitle;
  plat::DisplayArea usable;
  options.placed = plat::GetUsableDisplayArea(&usable);
  const plat::DisplayArea area = FirstWindowArea(usable);
  options.x = area.x;
  options.y = area.y;
  options.width = area.width;
  options.height = area.height;
  options.fullscreen = gFullScreenWindow != 0;
  gMainWindow = plat::CreateMainWindow(options, WndProc);
  if (!gMainWindow) return false;
  ClearTypedChars();
  if (!gCursor) gCursor = new CCursor;
  ClearKeyPressCounts();
  ClearKeysDown();
  return true;
}

bool MessageLoopStep() {
  plat::Message m;
  if (plat::PeekMessage(m)) {
    if (m.message == plat::WM_QUIT) return false;
    plat::TranslateMessage(m);
    plat::DispatchMessage(m);
  } else if (gAppActive || gCloseRequested) {
    GameTick();
  } else {
    plat::WaitMessage();
  }
  return true;
}

void CloseGameWindow() {
  // Asks the platform for the window, since QuitGame destroys it without clearing gMainWindow.
  if (plat::MainWindow()) plat::DestroyWindow(plat::MainWindow());
  delete gCursor;
  gCursor = nullptr;
  gMainWindow = 0;
  gAppActive = 0;
}

int WinMain() {
  std::string error;
  if (!plat::InitVideo(&error)) {
    std::fprintf(stderr, "zembrak: no display to open the game window on (%s)\n", error.c_str());
    return 1;
  }
  plat::CloseOnEndSignals();
  // Claimed before the window and GameInit, so a refused second instance never reads or writes the
  // settings. It still returns 0; only a missing display returns 1.
  if (!plat::ClaimSingleInstance(InstanceLockPath())) {
    plat::MessageBox("Another instance of Zembrak is already running", kTitle, plat::MessageIcon::Warning);
    plat::ShutdownVideo();
    return 0;
  }
  if (!OpenGameWindow()) {
    plat::ShutdownVideo();
    return 0;
  }
  GameInit();
  while (MessageLoopStep()) {}
  CloseGameWindow();
  plat::ShutdownVideo();
  return 0;
}
