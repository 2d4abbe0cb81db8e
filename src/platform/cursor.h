// The mouse cursor over SDL, in place of the Windows cursor services: cursor
// shapes (the standard arrow, or colour pictures), the shape in use, and the
// display counter that shows the cursor while it is not negative.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct SDL_Cursor;

namespace plat {

class Cursor {
 public:
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  static std::shared_ptr<Cursor> CreateArrow();
  // argb: width x height pixels 0xAARRGGBB, alpha 0 transparent. Null when
  // the size is not usable.
  static std::shared_ptr<Cursor> CreateColour(std::span<const std::uint32_t> argb, int width, int height, int hotX,
                                              int hotY);
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  Cursor() = default;
  SDL_Cursor* m_sdl = nullptr;
  int m_width = 0, m_height = 0;
  friend std::shared_ptr<Cursor> SetCursor(const std::shared_ptr<Cursor>&);
};

// Makes the shape current (null: no shape); returns the one it replaced.
std::shared_ptr<Cursor> SetCursor(const std::shared_ptr<Cursor>& cursor);
std::shared_ptr<Cursor> CurrentCursor();
// Adds 1 (show) or -1 to the display counter and returns the new count; the
// cursor is visible while the count is 0 or more. It starts at 0.
int ShowCursor(bool show);

}  // namespace plat
