// Integer rectangles as the window system keeps them: left and top inside,
// right and bottom just outside, so a rectangle is empty when right <= left
// or bottom <= top. Hit boxes and overlap tests of the arena events use them.
#pragma once

struct IntRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct IntPoint {
  int x = 0;
  int y = 0;
};

inline void SetRect(IntRect& r, int left, int top, int right, int bottom) { r = {left, top, right, bottom}; }

// Grows each side outward by dx and dy (negative values shrink it).
inline void InflateRect(IntRect& r, int dx, int dy) {
  r.left -= dx;
  r.right += dx;
  r.top -= dy;
  r.bottom += dy;
}

inline bool IsRectEmpty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// out becomes the common part of a and b; when it is empty, out becomes all
// zeros and the answer is false. out may be a or b.
inline bool IntersectRect(IntRect& out, const IntRect& a, const IntRect& b) {
  const IntRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (IsRectEmpty(r)) {
    out = {};
    return false;
  }
  out = r;
  return true;
}

// The left and top edges are inside, the right and bottom edges outside.
inline bool PtInRect(const IntRect& r, IntPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
