// The one display of the process: opening and closing it, the display modes,
// the screen surfaces (a front with one back buffer, or a single primary),
// flipping, palette fades, and the factories of palettes and clippers.
// Screens draw into gBackDib and call FlipScreen.
#pragma once

#include <cstdint>
#include <memory>

#include "base/list.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "platform/draw.h"

struct DisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t refreshRate = 0;  // 0: the default; kept, never used
};

// Every mode the driver listed, in listing order (DisplayMode records, owned).
extern CList gDisplayModes;
// The screen surfaces; null before the first SetDisplayMode (the back buffer
// also in single-buffer modes).
extern std::shared_ptr<plat::Surface> gPrimarySurface;
extern std::shared_ptr<plat::Surface> gBackBufferSurface;
// Wrappers of the screen surfaces, valid until the next SetDisplayMode.
extern CDDDib* gFrontDib;
extern CDDDib* gBackDib;

// 1 when opened, 0 when already open or it failed. window 0 shows nothing
// (tests); emulationOnly keeps every surface in system memory.
int InitDirectDraw(plat::HWND window, int emulationOnly);
// Safe when nothing is open. Wrappers still listed are emptied and taken off
// their lists; their memory stays with whoever made them.
void ShutdownDirectDraw();
// 1 on success. buffers 1: a single primary; any other value: a front and
// one back buffer. An unlisted mode returns 0 before anything is touched.
int SetDisplayMode(int width, int height, int bitsPerPixel, int buffers, int want3D);
void FlipScreen();
void FlipToGDI();
// From black to target's colours (fadeIn) or from them to black in steps
// loads at least 10 ms apart; a fade-out ends with the front filled with
// index 0. Fewer than 1 step loads the end colours at once.
void FadePalette(CDDPalette* target, int steps, int fadeIn);

// Null when the display refuses; the caller owns the one reference.
CDDPalette* CreatePalette(std::uint32_t caps, const plat::PaletteEntry* entries);
// The palette of a BMP file, or null.
CDDPalette* LoadPaletteFromBitmap(const char* path);
CDDClipper* CreateRectClipper(const ClipRect& rect);
CDDClipper* CreateWindowClipper(plat::HWND window);

const char* GetDDErrorText(int code);
const char* GetD3DRMErrorText(int code);
