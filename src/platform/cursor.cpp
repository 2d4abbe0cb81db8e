/*
 * Keeps one process-wide cursor shape and display count, and passes them to SDL just while its
 * video part is running, so the same calls keep their records in runs without video.
 */
#include "platform/cursor.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/testing.h"

namespace plat {
namespace {

struct CursorState {
  std::shared_ptr<Cursor> current;
  int displayCount = 0;
  CursorCalls calls;
};

CursorState& State() {
  static CursorState s;
  return s;
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

Cursor::~Cursor() {
  // SDL frees only cursors it still knows, so one from an earlier video session is skipped.
  if (m_sdl && VideoUp()) SDL_FreeCursor(m_sdl);
}

std::shared_ptr<Cursor> Cursor::CreateArrow() {
  std::shared_ptr<Cursor> c(new Cursor());
  c->m_width = 32;
  c->m_height = 32;
  if (VideoUp()) c->m_sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return c;
}

std::shared_ptr<Cursor> Cursor::CreateColour(std::span<const std::uint32_t> argb, int width, int height, int hotX,
                                             int hotY) {
  if (width < 1 || height < 1 || width > 256 || height > 256 ||
      argb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return nullptr;
  std::shared_ptr<Cursor> c(new Cursor());
  c->m_width = width;
  c->m_height = height;
  if (VideoUp()) {
    // The SDL surface borrows this memory instead of copying it, so the vector must outlive the
    // surface.
    std::vector<std::uint32_t> pixels(argb.begin(), argb.begin() + static_cast<std::ptrdiff_t>(width) * height);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      // The hot spot is clamped into the picture: with width 32, a hotX of 40 becomes 31.
      c->m_sdl = SDL_CreateColorCursor(s, std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
      SDL_FreeSurface(s);
    }
  }
  return c;
}

std::shared_ptr<Cursor> SetCursor(const std::shared_ptr<Cursor>& cursor) {
  CursorState& s = State();
  // This reference keeps the replaced shape from being freed before SDL has been given the new
  // one.
  std::shared_ptr<Cursor> old = s.current;
  s.current = cursor;
  // A null shape, or one without an SDL cursor, changes only the record; SDL goes on with the
  // shape it had.
  if (VideoUp() && cursor && cursor->m_sdl) SDL_SetCursor(cursor->m_sdl);
  return old;
}

std::shared_ptr<Cursor> CurrentCursor() { return State().current; }

int ShowCursor(bool show) {
  CursorState& s = State();
  // Calls nest: two hides from 0 give -2, and it takes two shows to make the cursor visible again.
  s.displayCount += show ? 1 : -1;
  (show ? s.calls.shows : s.calls.hides)++;
  if (VideoUp()) SDL_ShowCursor(s.displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return s.displayCount;
}

CursorCalls GetCursorCalls() { return State().calls; }

}  // namespace plat
