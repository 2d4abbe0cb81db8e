// The one game window and its message queue, in place of the Windows window
// manager: SDL events arrive as window messages with the codes and parameter
// layouts the game's window procedure expects.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace plat {

// Message codes, with the values the game's window procedure switches on.
enum : std::uint32_t {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_ACTIVATE = 0x0006,
  WM_ENABLE = 0x000A,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_KEYLAST = 0x0108,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_USER = 0x0400,
};

enum : std::uint32_t { SC_SCREENSAVE = 0xF140, SC_CLOSE = 0xF060 };

// lParam bit 30 of WM_KEYDOWN: the key was already down (auto-repeat).
constexpr std::intptr_t kKeyRepeatBit = std::intptr_t{1} << 30;

// A window handle: 0 is none. The main window is 1; hidden windows that
// services create to receive posted messages get further numbers.
using HWND = std::uint32_t;

struct Message {
  HWND window = 0;
  std::uint32_t message = WM_NULL;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

using WindowProc = std::intptr_t (*)(HWND, std::uint32_t, std::uintptr_t, std::intptr_t);

struct WindowOptions {
  std::string title;
  int width = 640;
  int height = 480;
  bool fullscreen = false;
  // At (x, y) of the desktop when placed, else centred on the display.
  bool placed = false;
  int x = 0;
  int y = 0;
};

// A rectangle of the desktop, in the units window sizes are given in.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The part of the first display that a window may cover (without panels and
// task bars); false when video is not up or the display says nothing.
bool GetUsableDisplayArea(DisplayArea* area);

// Opens SDL's video and event subsystems. With no display available it fails
// and describes why in error; SDL's dummy driver (SDL_VIDEODRIVER=dummy)
// always succeeds.
bool InitVideo(std::string* error);
void ShutdownVideo();

// The main window; its procedure receives every message addressed to it.
// Returns 0 when the window cannot be made.
HWND CreateMainWindow(const WindowOptions& options, WindowProc proc);
void DestroyWindow(HWND window);
HWND MainWindow();
SDL_Window* MainSdlWindow();
// Called just before the main window's SDL window goes, so that whatever was
// made on it (a renderer) can go first.
void AddMainWindowDestroyHook(void (*hook)());
bool SetFullscreen(bool fullscreen);

// A hidden window that only receives posted messages (timers, video notices).
HWND CreateMessageWindow(WindowProc proc);

// From now on an interrupt, terminate or hang-up signal (SIGINT, SIGTERM,
// SIGHUP) arrives as WM_CLOSE to the main window, as its close button does;
// the same signal a second time ends the process at once.
void CloseOnEndSignals();

// One running game per lock file: the first process to claim it holds it
// until it exits; a later claim by another process returns false.
bool ClaimSingleInstance(const std::string& lockPath);

// The message queue of the main thread. Peek takes one message without
// waiting; Wait blocks until one is available. PostMessage may be called from
// any thread.
bool PeekMessage(Message& out);
void WaitMessage();
void PostMessage(HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void PostQuitMessage(int exitCode);
// Drops every queued message for the window whose code lies in first..last
// without dispatching it.
void RemoveMessages(HWND window, std::uint32_t first, std::uint32_t last);
// Sends WM_CHAR after a WM_KEYDOWN that types a character, as the message loop expects.
void TranslateMessage(const Message& msg);
std::intptr_t DispatchMessage(const Message& msg);
std::intptr_t DefWindowProc(HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// Shows a modal message where a person can read it (a dialog when a display
// is up, else standard error).
enum class MessageIcon { Information, Warning, Error };
void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon);

// The window's drawable area in pixels, for presentation.
void GetDrawableSize(int* width, int* height);

}  // namespace plat
