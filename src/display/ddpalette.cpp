/*
 * Creates the platform palettes and clippers behind the wrappers and passes entry and rectangle
 * calls on to them. Each constructor enlists its wrapper even when it got no platform object, so
 * the lists hold empty wrappers too. The calls therefore test for a null object first, which also
 * covers a wrapper that ShutdownDirectDraw has emptied.
 */
#include "display/ddpalette.h"

#include <algorithm>
#include <array>

CList gPaletteList;
CList gClipperList;

CDDPalette::CDDPalette(std::uint32_t caps, std::span<const plat::PaletteEntry> entries) {
  plat::CreatePalette(caps, entries, &m_palette);
  Enlist(this);
}

int CDDPalette::GetEntries(int first, int count, plat::PaletteEntry* out) const {
  if (!m_palette) return 0;
  return static_cast<int>(m_palette->GetEntries(first, count, out));
}

int CDDPalette::SetEntries(int first, int count, const plat::PaletteEntry* entries) {
  if (!m_palette) return 0;
  return static_cast<int>(m_palette->SetEntries(first, count, entries));
}

// Reads both palettes whole, patches the local copy and writes it back in one call, so source may
// be this same palette with overlapping ranges. With two 256-entry palettes, dstIndex 250, count
// 10 and srcFirst 0 give n = min(10, 256, 6) = 6.
int CDDPalette::CopyEntries(int dstIndex, int count, int srcFirst, const CDDPalette* source) {
  if (!m_palette || !source || !source->m_palette) return 0;
  if (dstIndex < 0 || srcFirst < 0 || count <= 0 || dstIndex >= 256 || srcFirst >= 256) return 0;
  std::array<plat::PaletteEntry, 256> own{}, theirs{};
  m_palette->GetEntries(0, m_palette->Size(), own.data());
  source->m_palette->GetEntries(0, source->m_palette->Size(), theirs.data());
  // Cut at the end of either palette.
  const int n = std::min({count, source->m_palette->Size() - srcFirst, m_palette->Size() - dstIndex});
  if (n <= 0) return 0;
  std::copy_n(theirs.begin() + srcFirst, n, own.begin() + dstIndex);
  return static_cast<int>(m_palette->SetEntries(0, m_palette->Size(), own.data()));
}

CDDClipper::CDDClipper(const ClipRect& rect) {
  if (plat::IsDisplayOpen()) {
    m_clipper = plat::CreateClipper();
    m_rect = rect;
    // The platform takes edges, not sizes: x 10 and width 100 give a right edge of 110.
    m_clipper->SetClipRect(plat::Rect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
  }
  Enlist(this);
}

CDDClipper::CDDClipper(plat::HWND window) {
  m_clipper = plat::CreateClipper();
  m_clipper->SetWindow(window);
  Enlist(this);
}

int CDDClipper::GetRect(ClipRect* out) const {
  if (!m_clipper) return 4;
  *out = m_rect;
  return 0;
}

int CDDClipper::SetRect(const ClipRect& rect) {
  if (!m_clipper) return 4;
  m_rect = rect;
  m_clipper->SetClipRect(plat::Rect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
  return 0;
}
