/*
 * Opens the display, switches modes, flips and fades, with the globals below as shared state.
 * InitDirectDraw fills gDisplayModes; SetDisplayMode accepts only a mode found there, then builds
 * the primary surface, its back buffer if wanted, and their wrappers. FlipScreen and FadePalette
 * work on what it built and do nothing before a mode is set. ShutdownDirectDraw takes it all down
 * and empties the lists, so the display can be opened again.
 */
#include "display/display.h"

#include <array>

#include "base/timerset.h"
#include "platform/clock.h"

CList gDisplayModes;
std::shared_ptr<plat::Surface> gPrimarySurface;
std::shared_ptr<plat::Surface> gBackBufferSurface;
CDDDib* gFrontDib = nullptr;
CDDDib* gBackDib = nullptr;

namespace {

constexpr int kFlipBusyRetries = 10000;
constexpr int kFadeStepMs = 10;

void EmptyDisplayModes() {
  while (gDisplayModes.m_count > 0) delete static_cast<DisplayMode*>(gDisplayModes.RemoveTail());
}

// At exit the records go with the list.
struct DisplayModesAtExit {
  // gDisplayModes is defined earlier in this file and so destroyed later than this object; the
  // list still exists when this runs.
  ~DisplayModesAtExit() { EmptyDisplayModes(); }
} gDisplayModesAtExit;

void DeleteScreenWrappers() {
  delete gFrontDib;
  gFrontDib = nullptr;
  delete gBackDib;
  gBackDib = nullptr;
}

// Loads the palette and shows it on the front, which holds it.
void LoadFrontPalette(CDDPalette* palette, const PaletteEntryTable& entries) {
  palette->SetEntries(0, 256, entries.data());
  gFrontDib->SetPalette(palette);
}

}  // namespace

int InitDirectDraw(plat::HWND window, int emulationOnly) {
  if (plat::IsDisplayOpen()) return 0;
  if (plat::OpenDisplay(window, emulationOnly != 0) != plat::DrawResult::Ok) {
    ShutdownDirectDraw();
    return 0;
  }
  for (const plat::DisplayModeInfo& m : plat::EnumDisplayModes()) {
    // Modes without the RGB flag stay out of the list, so they can't satisfy the lookup in
    // SetDisplayMode.
    if (!(m.format.flags & plat::kPixelRgb)) continue;
    auto* mode = new DisplayMode{static_cast<std::uint32_t>(m.width), static_cast<std::uint32_t>(m.height),
                                 static_cast<std::uint32_t>(m.bitCount), static_cast<std::uint32_t>(m.refreshRate)};
    gDisplayModes.AddTail(mode);
  }
  return 1;
}

void ShutdownDirectDraw() {
  // Goes first so that gFrontDib and gBackDib are null before the loop below empties the wrappers
  // still listed.
  DeleteScreenWrappers();
  while (CListNode* node = gDisplayModes.m_head) {
    delete static_cast<DisplayMode*>(node->data);
    gDisplayModes.RemoveAt(node);
  }
  // What is still listed is emptied and forgotten; its owner may still delete it.
  while (CListNode* node = gSurfaceList.m_tail) {
    auto* dib = static_cast<CDDDib*>(node->data);
    dib->Free();
    dib->m_listNode = nullptr;
    gSurfaceList.RemoveAt(node);
  }
  while (CListNode* node = gPaletteList.m_tail) {
    auto* palette = static_cast<CDDPalette*>(node->data);
    palette->m_palette.reset();
    // With a null node the destructor of CListedRef leaves the list alone; otherwise a later
    // Release by the owner would remove the entry a second time.
    palette->m_listNode = nullptr;
    gPaletteList.RemoveAt(node);
  }
  while (CListNode* node = gClipperList.m_tail) {
    auto* clipper = static_cast<CDDClipper*>(node->data);
    clipper->m_clipper.reset();
    clipper->m_listNode = nullptr;
    gClipperList.RemoveAt(node);
  }
  if (plat::IsDisplayOpen()) {
    // The globals give up their surfaces while the display is still open.
    gBackBufferSurface.reset();
    gPrimarySurface.reset();
    plat::CloseDisplay();
  }
}

int SetDisplayMode(int width, int height, int bitsPerPixel, int buffers, int want3D) {
  const auto w = static_cast<std::uint16_t>(width), h = static_cast<std::uint16_t>(height);
  const auto bpp = static_cast<std::uint16_t>(bitsPerPixel), count = static_cast<std::uint16_t>(buffers);
  bool listed = false;
  for (CListNode* n = gDisplayModes.m_head; n && !listed; n = n->next) {
    const auto* m = static_cast<const DisplayMode*>(n->data);
    listed = m->width == w && m->height == h && m->bitCount == bpp;
  }
  if (!listed) return 0;
  // From here on the old screen is gone. If CreateSurface fails below, the function returns 0 with
  // gFrontDib and gBackDib null, not with the former mode's wrappers.
  DeleteScreenWrappers();
  gBackBufferSurface.reset();
  gPrimarySurface.reset();
  plat::SetDisplayMode(w, h, bpp);
  plat::SurfaceDesc desc;
  if (count == 1) {
    // want3D matters only for a single primary; the flipping pair asks for the 3D capability
    // regardless.
    desc.caps = plat::kCapsPrimarySurface | (want3D ? plat::kCaps3DDevice : 0);
  } else {
    desc.caps = plat::kCapsPrimarySurface | plat::kCapsFlip | plat::kCapsComplex | plat::kCaps3DDevice;
    desc.backBufferCount = 1;
  }
  if (plat::CreateSurface(desc, &gPrimarySurface) != plat::DrawResult::Ok) return 0;
  if (count != 1) gBackBufferSurface = gPrimarySurface->GetAttachedBackBuffer();
  gFrontDib = new CDDDib(gPrimarySurface);
  if (gBackBufferSurface) gBackDib = new CDDDib(gBackBufferSurface);
  // In 8-bit modes both surfaces share one black palette at first, so the screen stays dark until
  // colours are loaded, for instance by FadePalette.
  if (bpp == 8) {
    const PaletteEntryTable black{};
    if (CDDPalette* palette = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, black.data())) {
      gFrontDib->SetPalette(palette);
      if (gBackDib) gBackDib->SetPalette(palette);
      // The screen surfaces hold it; it goes when they let go.
      palette->Release();
    }
  }
  return 1;
}

void FlipScreen() {
  if (!gPrimarySurface) return;
  // Tries again only while the surface is still busy, and at most kFlipBusyRetries times, so a
  // stuck device can't hang the caller. A lost surface is restored but not flipped, so that frame
  // isn't shown.
  for (int busy = 0; busy < kFlipBusyRetries; ++busy) {
    const plat::DrawResult r = gPrimarySurface->Flip();
    if (r == plat::DrawResult::SurfaceLost) {
      gPrimarySurface->Restore();
      return;
    }
    if (r != plat::DrawResult::WasStillDrawing) return;
  }
}

void FlipToGDI() {
  if (plat::IsDisplayOpen()) plat::FlipToGdi();
}

void FadePalette(CDDPalette* target, int steps, int fadeIn) {
  if (!target || !target->m_palette || !gFrontDib || !gFrontDib->GetSurface()) return;
  // Copied up front because target may be the very palette on the front, which the loads below
  // overwrite.
  PaletteEntryTable source{};
  target->GetEntries(0, 256, source.data());
  CDDPalette* shown = gFrontDib->GetPalette();
  if (!shown) {
    if (CDDPalette* made = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, source.data())) {
      gFrontDib->SetPalette(made);
      made->Release();
    }
    shown = gFrontDib->GetPalette();
  }
  auto scaled = [&](float f) {
    PaletteEntryTable e = source;
    for (plat::PaletteEntry& c : e) {
      c.red = static_cast<std::uint8_t>(static_cast<float>(c.red) * f);
      c.green = static_cast<std::uint8_t>(static_cast<float>(c.green) * f);
      c.blue = static_cast<std::uint8_t>(static_cast<float>(c.blue) * f);
    }
    return e;
  };
  if (shown && steps < 1) {
    LoadFrontPalette(shown, scaled(fadeIn ? 1.0f : 0.0f));
  } else if (shown) {
    // Without a timer set, or when it has no timer to give, the wait is measured by the tick count
    // instead.
    const int timer = gTimers ? gTimers->Allocate() : -1;
    std::uint32_t started = plat::GetTickMs();
    auto elapsed = [&]() -> int {
      if (timer >= 0) return gTimers->Elapsed(timer);
      return static_cast<int>(plat::GetTickMs() - started);
    };
    for (int k = fadeIn ? 0 : steps; fadeIn ? k <= steps : k >= 0; k += fadeIn ? 1 : -1) {
      // Measures again after each sleep, since a sleep need not last exactly as long as asked. The
      // wait comes before every load, the first included.
      for (int e = elapsed(); e < kFadeStepMs; e = elapsed())
        plat::SleepMs(static_cast<std::uint32_t>(kFadeStepMs - e));
      if (timer >= 0)
        gTimers->Restart(timer);
      else
        started = plat::GetTickMs();
      LoadFrontPalette(shown, scaled(static_cast<float>(k) / static_cast<float>(steps)));
    }
    if (timer >= 0) gTimers->Free(timer);
  }
  // Also reached when no palette could be made; the fill is then all a fade-out does.
  if (!fadeIn) gFrontDib->Fill(0, 0, gFrontDib->GetWidth(), gFrontDib->GetHeight(), 0);
}

CDDPalette* CreatePalette(std::uint32_t caps, const plat::PaletteEntry* entries) {
  if (!entries) return nullptr;
  // entries must point at 256 entries whatever caps says, as the span has that fixed length.
  auto* palette = new CDDPalette(caps, std::span(entries, 256));
  if (!palette->m_palette) {
    // Drops the only reference, which deletes the empty wrapper and takes it off gPaletteList.
    palette->Release();
    return nullptr;
  }
  return palette;
}

CDDPalette* LoadPaletteFromBitmap(const char* path) {
  CDDDib picture(path, 0, 0);
  if (!picture.GetSurface()) return nullptr;
  CDDPalette* palette = picture.GetPalette();
  // picture is destroyed on return; the added reference keeps the palette beyond that and is the
  // caller's to release.
  if (palette) palette->AddRef();
  return palette;
}

CDDClipper* CreateRectClipper(const ClipRect& rect) {
  auto* clipper = new CDDClipper(rect);
  if (!clipper->m_clipper) {
    clipper->Release();
    return nullptr;
  }
  return clipper;
}

CDDClipper* CreateWindowClipper(plat::HWND window) {
  auto* clipper = new CDDClipper(window);
  if (!clipper->m_clipper) {
    clipper->Release();
    return nullptr;
  }
  return clipper;
}

const char* GetDDErrorText(int) { return "Not available (RELEASE)"; }
const char* GetD3DRMErrorText(int) { return "Not available (RELEASE)"; }
