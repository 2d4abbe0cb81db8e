/*
 * Builds the overlap in a local before writing out, so that out can alias either input.
 */
#include "base/rect.h"

#include <algorithm>

bool IntersectRect(IntRect& out, const IntRect& a, const IntRect& b) {
  const IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  if (IsRectEmpty(r)) {
    out = IntRect{};
    return false;
  }
  out = r;
  return true;
}
