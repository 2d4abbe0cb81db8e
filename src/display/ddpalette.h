// CDDPalette and CDDClipper: reference-counted wrappers of the display's
// palettes and clippers, each recorded in a process-wide list from
// construction to destruction. A wrapper starts with one reference, owned by
// its creator; whoever attaches it to a surface adds one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/list.h"
#include "platform/draw.h"

extern CList gPaletteList;
extern CList gClipperList;

// The count of references and the entry in the wrapper's list that both
// wrappers keep; the entry goes when the wrapper does.
template <class T, CList& List>
class CListedRef {
 public:
  void AddRef() { ++m_refCount; }
  // Deletes the wrapper when the count reaches 0; returns the new count.
  int Release() {
    const int count = --m_refCount;
    if (count <= 0) delete static_cast<T*>(this);
    return count;
  }

  std::int16_t m_refCount = 1;
  CListNode* m_listNode = nullptr;

 protected:
  CListedRef() = default;
  ~CListedRef() {
    if (m_listNode) List.RemoveAt(m_listNode);
  }
  void Enlist(T* self) { m_listNode = List.AddTail(self); }
};

class CDDPalette : public CListedRef<CDDPalette, gPaletteList> {
 public:
  // A palette of the display with these caps (bit depth) and entries; with no
  // display, or caps the display refuses, m_palette stays null (use CreatePalette).
  CDDPalette(std::uint32_t caps, std::span<const plat::PaletteEntry> entries);
  CDDPalette(const CDDPalette&) = delete;
  CDDPalette& operator=(const CDDPalette&) = delete;

  // 0 when done (also without a palette, which does nothing), else non-zero.
  int GetEntries(int first, int count, plat::PaletteEntry* out) const;
  int SetEntries(int first, int count, const plat::PaletteEntry* entries);
  // Overwrites entries from dstIndex on with the source's entries srcFirst
  // onward, as many of count as both palettes hold.
  int CopyEntries(int dstIndex, int count, int srcFirst, const CDDPalette* source);

  std::shared_ptr<plat::Palette> m_palette;
};

struct ClipRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class CDDClipper : public CListedRef<CDDClipper, gClipperList> {
 public:
  // One clip rectangle; needs an open display, else m_clipper stays null.
  explicit CDDClipper(const ClipRect& rect);
  // Bound to a window: clips to its area.
  explicit CDDClipper(plat::HWND window);
  CDDClipper(const CDDClipper&) = delete;
  CDDClipper& operator=(const CDDClipper&) = delete;
  // 4 without a clipper, else 0.
  int GetRect(ClipRect* out) const;
  int SetRect(const ClipRect& rect);

  std::shared_ptr<plat::Clipper> m_clipper;
  ClipRect m_rect;  // zero for a window clipper
};

// Gives back one reference of a palette or clipper.
struct ReleaseReference {
  void operator()(CDDPalette* palette) const { palette->Release(); }
  void operator()(CDDClipper* clipper) const { clipper->Release(); }
};
// One reference, released when its owner goes.
using PaletteRef = std::unique_ptr<CDDPalette, ReleaseReference>;
using ClipperRef = std::unique_ptr<CDDClipper, ReleaseReference>;
