/*
 * Gives the program a Windows-style message loop on top of SDL. Translate turns SDL events into
 * messages in gTranslated, PostMessage fills gPosted from any thread, and a signal handler sets a
 * flag that becomes WM_CLOSE; PeekMessage draws on all three and DispatchMessage calls the
 * window's procedure. InitVideo must succeed before CreateMainWindow, and ShutdownVideo takes the
 * window down before SDL. Message windows are mere entries in the procedure map and need no video.
 */
#include "platform/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace plat {
namespace {

// Message windows count up from 2, so they never clash with this handle, and 0 is left to mean no
// window.
constexpr HWND kMainWindow = 1;

struct WindowState {
  SDL_Window* sdlWindow = nullptr;
  std::map<HWND, WindowProc> procs;
  HWND nextMessageWindow = 2;
  bool videoUp = false;
  bool focused = false;
  int instanceLock = -1;
  std::vector<void (*)()> destroyHooks;
};

WindowState& State() {
  static WindowState s;
  return s;
}

// Messages posted from any thread; SDL's queue only wakes WaitMessage.
std::mutex gPostedMutex;
std::deque<Message> gPosted;
// The value SDL_RegisterEvents also gives on failure; PostMessage then queues without waking
// anyone.
Uint32 gWakeEvent = static_cast<Uint32>(-1);

// Messages made from SDL events, on the main thread only.
std::deque<Message> gTranslated;

// Set by the signal handler; the message queue turns it into WM_CLOSE.
volatile std::sig_atomic_t gEndSignal = 0;

// Only sets a flag, because a signal handler may not lock a mutex or allocate, as a push to a
// queue would.
void NoteEndSignal(int) { gEndSignal = 1; }

void Push(HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  gTranslated.push_back(Message{window, message, wParam, lParam});
}

// Packs x into the low 16 bits and y into the next 16. The mask keeps a negative x out of y's
// half: (-1, 2) gives 0x2FFFF.
std::intptr_t MouseParam(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFF) |
                                    ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16));
}

// Reports changes only, so minimizing followed by the loss of focus gives one WM_ACTIVATEAPP.
void SetFocus(bool focused) {
  WindowState& s = State();
  if (s.focused == focused) return;
  s.focused = focused;
  Push(kMainWindow, WM_ACTIVATEAPP, focused ? 1 : 0, 0);
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Push(kMainWindow, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: SetFocus(false); break;
        case SDL_WINDOWEVENT_EXPOSED: Push(kMainWindow, WM_PAINT, 0, 0); break;
        case SDL_WINDOWEVENT_CLOSE: Push(kMainWindow, WM_CLOSE, 0, 0); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKeyFromSdl(e.key.keysym);
      if (vk == 0) break;
      std::intptr_t lParam = 1 | (static_cast<std::intptr_t>(e.key.keysym.scancode & 0xFF) << 16);
      if (e.type == SDL_KEYDOWN) {
        if (e.key.repeat) lParam |= kKeyRepeatBit;
        Push(kMainWindow, WM_KEYDOWN, static_cast<std::uintptr_t>(vk), lParam);
      } else {
        // A release carries the same bit as a repeated press, as the key was down before, and bit
        // 31 on top.
        lParam |= kKeyRepeatBit | (std::intptr_t{1} << 31);
        Push(kMainWindow, WM_KEYUP, static_cast<std::uintptr_t>(vk), lParam);
      }
      break;
    }
    case SDL_TEXTINPUT:
      // One WM_CHAR for each converted byte. The unsigned cast keeps 0xE9 at 233 instead of
      // extending its sign.
      for (const char c : Utf8ToWindows1252(e.text.text)) Push(kMainWindow, WM_CHAR, static_cast<unsigned char>(c), 1);
      break;
    case SDL_MOUSEMOTION: Push(kMainWindow, WM_MOUSEMOVE, 0, MouseParam(e.motion.x, e.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const std::intptr_t pos = MouseParam(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT)
        Push(kMainWindow, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, pos);
      else if (e.button.button == SDL_BUTTON_RIGHT)
        Push(kMainWindow, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, pos);
      break;
    }
    default: break;
  }
}

// A signal waits until there is a main window to close.
void TakeEndSignal() {
  // Until then the flag stays set, so an early signal is delayed, not lost.
  if (!gEndSignal || !State().procs.contains(kMainWindow)) return;
  gEndSignal = 0;
  Push(kMainWindow, WM_CLOSE, 0, 0);
}

void PumpSdl() {
  if (!State().videoUp) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

bool TakePosted(Message& out) {
  std::lock_guard lock(gPostedMutex);
  if (gPosted.empty()) return false;
  out = gPosted.front();
  gPosted.pop_front();
  return true;
}

}  // namespace

bool InitVideo(std::string* error) {
  WindowState& s = State();
  if (s.videoUp) return true;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // Signals are the program's own business (CloseOnEndSignals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A driver named in the environment is taken as it is, and the filter below is skipped.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string drivers;
  if (!asked || !*asked) {
    // Only drivers that show something: SDL would otherwise fall back to
    // drawing offscreen where there is no display. Display servers that are
    // not named are not tried, so their libraries stay quiet.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const std::string name = SDL_GetVideoDriver(i);
      if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
      if (name == "x11" && !SDL_getenv("DISPLAY")) continue;
      if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
      // Builds a comma-separated list in SDL's own order, such as "x11,wayland", for SDL to try in
      // turn.
      drivers += (drivers.empty() ? "" : ",") + name;
    }
    if (drivers.empty()) {
      if (error) *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  gWakeEvent = SDL_RegisterEvents(1);
  s.videoUp = true;
  return true;
}

void ShutdownVideo() {
  WindowState& s = State();
  if (!s.videoUp) return;
  // Must come before SDL quits: the WM_DESTROY handler and the destroy hooks may still need the
  // window.
  if (s.sdlWindow) DestroyWindow(kMainWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  s.videoUp = false;
  gTranslated.clear();
}

HWND CreateMainWindow(const WindowOptions& options, WindowProc proc) {
  WindowState& s = State();
  if (!s.videoUp || s.sdlWindow) return 0;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = options.placed ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = options.placed ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  s.sdlWindow = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (!s.sdlWindow) return 0;
  // Registered before WM_CREATE is sent, and the SDL window is already stored, so MainWindow
  // answers properly inside the handler.
  s.procs[kMainWindow] = proc;
  SDL_StartTextInput();
  proc(kMainWindow, WM_CREATE, 0, 0);
  // A window that opens has the focus; headless drivers never say so.
  s.focused = false;
  // With the flag just cleared this always queues WM_ACTIVATEAPP; a later focus event from SDL
  // then adds no second one.
  SetFocus(true);
  return kMainWindow;
}

// Order matters: the procedure gets WM_DESTROY while its window still exists, then the hooks run
// in the order they were added, and the SDL window goes last. An unknown handle is ignored.
void DestroyWindow(HWND window) {
  WindowState& s = State();
  auto it = s.procs.find(window);
  if (it == s.procs.end()) return;
  const WindowProc proc = it->second;
  proc(window, WM_DESTROY, 0, 0);
  // Erased by handle, not through the iterator, since the handler has run in between and may have
  // changed the map.
  s.procs.erase(window);
  if (window == kMainWindow && s.sdlWindow) {
    for (auto hook : s.destroyHooks) hook();
    SDL_StopTextInput();
    SDL_DestroyWindow(s.sdlWindow);
    s.sdlWindow = nullptr;
  }
}

bool GetUsableDisplayArea(DisplayArea* area) {
  *area = DisplayArea{};
  if (!State().videoUp) return false;
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
  *area = DisplayArea{r.x, r.y, r.w, r.h};
  return true;
}

HWND MainWindow() { return State().sdlWindow ? kMainWindow : 0; }
SDL_Window* MainSdlWindow() { return State().sdlWindow; }

// Adding the same hook twice has no effect. Hooks stay registered after a window is destroyed and
// run again for the next one.
void AddMainWindowDestroyHook(void (*hook)()) {
  auto& hooks = State().destroyHooks;
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

bool SetFullscreen(bool fullscreen) {
  SDL_Window* w = State().sdlWindow;
  if (!w) return false;
  return SDL_SetWindowFullscreen(w, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

HWND CreateMessageWindow(WindowProc proc) {
  WindowState& s = State();
  const HWND id = s.nextMessageWindow++;
  s.procs[id] = proc;
  return id;
}

void CloseOnEndSignals() {
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action after the first delivery, so a second Ctrl+C ends a
  // program whose message loop hangs. SA_RESTART lets interrupted system calls resume.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool ClaimSingleInstance(const std::string& lockPath) {
  WindowState& s = State();
  if (s.instanceLock >= 0) return true;
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no place for a lock: do not refuse to start
  // The lock lasts as long as the descriptor stays open, and the system drops it when the process
  // ends, even by a crash; a leftover file does not block the next start.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  s.instanceLock = fd;
  return true;
}

// Never blocks. Posted messages go first, then those from SDL in order; SDL is asked for more only
// when gTranslated has run empty.
bool PeekMessage(Message& out) {
  if (TakePosted(out)) return true;
  TakeEndSignal();
  if (gTranslated.empty()) PumpSdl();
  if (gTranslated.empty()) return false;
  out = gTranslated.front();
  gTranslated.pop_front();
  return true;
}

void WaitMessage() {
  if (gEndSignal) return;
  {
    std::lock_guard lock(gPostedMutex);
    if (!gPosted.empty()) return;
  }
  if (!gTranslated.empty()) return;
  if (!State().videoUp) {
    SDL_Delay(1);
    return;
  }
  SDL_Event e;
  // This takes the event off SDL's queue, so it must be translated here or it is lost. The wake
  // event is dropped, as its message already waits in gPosted. The limit of 100 ms bounds the
  // delay when a signal or a post brings no event.
  if (SDL_WaitEventTimeout(&e, 100)) {
    if (e.type != gWakeEvent) Translate(e);
  }
}

void PostMessage(HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  {
    std::lock_guard lock(gPostedMutex);
    // Queued before the wake event is pushed; the other way round, the main thread could wake,
    // find nothing and wait again.
    gPosted.push_back(Message{window, message, wParam, lParam});
  }
  if (gWakeEvent != static_cast<Uint32>(-1)) {
    SDL_Event wake{};
    wake.type = gWakeEvent;
    SDL_PushEvent(&wake);
  }
}

// Addressed to window 0, which has no procedure, so the message loop itself must look for WM_QUIT.
void PostQuitMessage(int exitCode) { PostMessage(0, WM_QUIT, static_cast<std::uintptr_t>(exitCode), 0); }

void RemoveMessages(HWND window, std::uint32_t first, std::uint32_t last) {
  // Brings in the events SDL still holds, so that matching ones are removed now and don't turn up
  // later. Both ends of the range are included.
  PumpSdl();
  const auto matches = [&](const Message& m) { return m.window == window && m.message >= first && m.message <= last; };
  std::erase_if(gTranslated, matches);
  std::lock_guard lock(gPostedMutex);
  std::erase_if(gPosted, matches);
}

void TranslateMessage(const Message& msg) {
  if (msg.message != WM_KEYDOWN) return;
  const int c = ControlCharOfKey(static_cast<int>(msg.wParam));
  // Put at the front so the character comes before translated messages already waiting, such as
  // the key's own WM_KEYUP.
  if (c != 0) gTranslated.push_front(Message{msg.window, WM_CHAR, static_cast<std::uintptr_t>(c), 1});
}

std::intptr_t DispatchMessage(const Message& msg) {
  auto& procs = State().procs;
  auto it = procs.find(msg.window);
  // A message may outlive its window; it is then dropped with the result 0.
  if (it == procs.end()) return 0;
  return it->second(msg.window, msg.message, msg.wParam, msg.lParam);
}

// Does nothing, so a WM_CLOSE passed on to it leaves the window open; the procedure has to call
// DestroyWindow itself.
std::intptr_t DefWindowProc(HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return 0;
}

void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  const char* driver = State().videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
  // The text has gone to standard error by now. The dialog, which blocks until dismissed, is left
  // out where nobody could see it.
  if (driver && SDL_strcmp(driver, "dummy") != 0 && SDL_strcmp(driver, "offscreen") != 0) {
    const Uint32 flags = icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                         : icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                        : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), State().sdlWindow);
  }
}

void GetDrawableSize(int* width, int* height) {
  SDL_Window* w = State().sdlWindow;
  if (w) {
    // In pixels, which can exceed the window's size on a high-density display, as the window is
    // created with SDL_WINDOW_ALLOW_HIGHDPI.
    SDL_GL_GetDrawableSize(w, width, height);
  } else {
    *width = 0;
    *height = 0;
  }
}

}  // namespace plat
