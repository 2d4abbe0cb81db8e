// Integer rectangles as the Windows rectangle functions treat them: left and
// top inside, right and bottom outside, so a rectangle is empty when
// right <= left or bottom <= top.
#pragma once

#include <cstdint>

struct IntRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

inline bool IsRectEmpty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

inline void SetRect(IntRect& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  r = IntRect{left, top, right, bottom};
}

// Grows each side outwards by dx and dy (shrinks for negative values).
inline void InflateRect(IntRect& r, std::int32_t dx, std::int32_t dy) {
  r.left -= dx;
  r.top -= dy;
  r.right += dx;
  r.bottom += dy;
}

// out becomes the overlap of a and b; when it is empty, out is four zeros
// and the result false. out may be a or b.
bool IntersectRect(IntRect& out, const IntRect& a, const IntRect& b);

// Whether (x, y) lies inside: left <= x < right and top <= y < bottom.
inline bool PtInRect(const IntRect& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
