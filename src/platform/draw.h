// The display: full-screen modes, a primary surface with one back buffer,
// offscreen surfaces, palettes and clippers, blits and locks, in memory.
// Whatever is shown on the primary surface is presented in the main window
// through an SDL renderer whose logical size is the mode's size; without a
// window nothing is presented and everything else works the same.
//
// Flag and capability values are the numbers the game passes and stores
// (a palette made with caps 0x44 is an 8-bit palette of 256 entries).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/window.h"

namespace plat {

enum class DrawResult : int {
  Ok = 0,
  SurfaceLost,      // the memory was taken away; Restore the surface
  WasStillDrawing,  // busy for a moment; try again
  InvalidRect,      // a rectangle outside its surface, or empty
  InvalidParams,
  Unsupported,  // formats that cannot be copied between, or a wrong kind of surface
  OutOfMemory,  // also: not enough video memory
  NotOpen,      // no display
  PrimaryExists,
  SurfaceBusy,  // locked
  NotLocked,
  NoClipList,       // a clipper with neither rectangle nor window
  BltFastCantClip,  // BltFast onto a surface with a clipper
  WrongMode,        // a screen surface of an earlier display mode
  NoPalette,
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

// Pixel-format flags.
inline constexpr std::uint32_t kPixelIndexed4 = 0x00000008;
inline constexpr std::uint32_t kPixelIndexed8 = 0x00000020;
inline constexpr std::uint32_t kPixelRgb = 0x00000040;
inline constexpr std::uint32_t kPixelIndexed1 = 0x00000800;
inline constexpr std::uint32_t kPixelIndexed2 = 0x00001000;

struct PixelFormat {
  std::uint32_t flags = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  bool operator==(const PixelFormat&) const = default;
};

// Surface capabilities.
inline constexpr std::uint32_t kCapsBackBuffer = 0x00000004;
inline constexpr std::uint32_t kCapsComplex = 0x00000008;
inline constexpr std::uint32_t kCapsFlip = 0x00000010;
inline constexpr std::uint32_t kCapsOffscreenPlain = 0x00000040;
inline constexpr std::uint32_t kCapsPrimarySurface = 0x00000200;
inline constexpr std::uint32_t kCapsSystemMemory = 0x00000800;
inline constexpr std::uint32_t kCaps3DDevice = 0x00002000;
inline constexpr std::uint32_t kCapsVideoMemory = 0x00004000;

// Palette capabilities.
inline constexpr std::uint32_t kPaletteCaps4Bit = 0x00000001;
inline constexpr std::uint32_t kPaletteCaps8Bit = 0x00000004;
inline constexpr std::uint32_t kPaletteCapsAllow256 = 0x00000040;
inline constexpr std::uint32_t kPaletteCaps1Bit = 0x00000100;
inline constexpr std::uint32_t kPaletteCaps2Bit = 0x00000200;

// Blt flags; async is accepted and changes nothing.
inline constexpr std::uint32_t kBltAsync = 0x00000200;
inline constexpr std::uint32_t kBltColorFill = 0x00000400;
inline constexpr std::uint32_t kBltKeySrc = 0x00008000;

// BltFast flags.
inline constexpr std::uint32_t kBltFastNoColorKey = 0x0;
inline constexpr std::uint32_t kBltFastSrcColorKey = 0x1;
inline constexpr std::uint32_t kBltFastWait = 0x10;

class Palette {
 public:
  Palette(std::uint32_t caps, std::span<const PaletteEntry> entries);
  std::uint32_t Caps() const { return m_caps; }
  int Size() const { return static_cast<int>(m_entries.size()); }
  DrawResult GetEntries(int first, int count, PaletteEntry* out) const;
  // The change shows at once on the screen when the primary surface holds it.
  DrawResult SetEntries(int first, int count, const PaletteEntry* in);
  std::span<const PaletteEntry> Entries() const { return m_entries; }

 private:
  std::uint32_t m_caps;
  std::vector<PaletteEntry> m_entries;
};

// One clip rectangle, or the main window's area (the whole screen).
class Clipper {
 public:
  void SetClipRect(const Rect& r);
  void ClearClipList();
  bool GetClipRect(Rect* out) const;
  void SetWindow(HWND window);
  HWND Window() const { return m_window; }

 private:
  bool m_hasRect = false;
  Rect m_rect;
  HWND m_window = 0;
};

struct SurfaceDesc {
  int width = 0, height = 0;  // ignored for the primary surface
  std::uint32_t caps = 0;
  bool hasFormat = false;  // false: the display's format
  PixelFormat format;
  int backBufferCount = 0;  // with kCapsFlip | kCapsComplex on the primary
};

class Surface {
 public:
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Pitch() const { return m_pitch; }
  const PixelFormat& Format() const { return m_format; }
  std::uint32_t Caps() const { return m_caps; }
  bool IsPrimary() const { return (m_caps & kCapsPrimarySurface) != 0; }

  // The whole surface. No wait: a busy surface answers WasStillDrawing.
  DrawResult Lock(std::uint8_t** bits, int* pitch);
  DrawResult Unlock();
  bool IsLocked() const { return m_locked; }

  // dst null: the whole surface; srcRect null: the whole source. With a
  // clipper the destination rectangle is cut to its clip rectangle (and the
  // surface); without one it must lie inside the surface. Sizes that differ
  // stretch by nearest neighbour. kBltColorFill fills with fillColour.
  DrawResult Blt(const Rect* dst, Surface* src, const Rect* srcRect, std::uint32_t flags, std::uint32_t fillColour = 0);
  // Same-size copy to (x, y); no clipper allowed, nothing is clipped.
  DrawResult BltFast(int x, int y, Surface* src, const Rect* srcRect, std::uint32_t flags);

  // Primary with a back buffer: the two swap contents, and the new front is shown.
  DrawResult Flip();
  std::shared_ptr<Surface> GetAttachedBackBuffer() const { return m_backBuffer; }

  DrawResult SetPalette(std::shared_ptr<Palette> palette);
  const std::shared_ptr<Palette>& GetPalette() const { return m_palette; }
  DrawResult SetClipper(std::shared_ptr<Clipper> clipper);
  const std::shared_ptr<Clipper>& GetClipper() const { return m_clipper; }
  // The source colour key: pixels low..high are left out by keyed copies.
  void SetColorKey(std::uint32_t low, std::uint32_t high);
  bool GetColorKey(std::uint32_t* low, std::uint32_t* high) const;

  DrawResult IsLost() const { return m_lost ? DrawResult::SurfaceLost : DrawResult::Ok; }
  // Gives the memory back (its contents undefined); the primary restores its back buffer too.
  DrawResult Restore();

 private:
  friend DrawResult CreateSurface(const SurfaceDesc&, std::shared_ptr<Surface>*);
  friend struct SurfaceAccess;
  Surface() = default;

  int BytesPerPixel() const { return static_cast<int>(m_format.bitCount + 7) / 8; }
  void Presented();
  // The memory taken away, as by a mode switch.
  void Lose();

  int m_width = 0, m_height = 0, m_pitch = 0;
  PixelFormat m_format;
  std::uint32_t m_caps = 0;
  std::vector<std::uint8_t> m_pixels;
  std::shared_ptr<Palette> m_palette;
  std::shared_ptr<Clipper> m_clipper;
  std::shared_ptr<Surface> m_backBuffer;
  std::uint32_t m_keyLow = 0, m_keyHigh = 0;
  bool m_hasKey = false;
  bool m_locked = false;
  bool m_lost = false;
  int m_modeSerial = 0;          // the display mode a screen surface was made in
  std::size_t m_videoBytes = 0;  // counted against the video memory while held
};

struct DisplayModeInfo {
  int width = 0, height = 0, bitCount = 0, refreshRate = 0;
  PixelFormat format;
};

// Opens the display for the window (0: none, nothing is presented). emulationOnly
// keeps every surface in system memory, as a software-only driver does.
DrawResult OpenDisplay(HWND window, bool emulationOnly);
void CloseDisplay();
bool IsDisplayOpen();
// 640 by 480 at 8 bits (palettised), 16 bits (RGB 5-6-5) and 32 bits (RGB).
std::vector<DisplayModeInfo> EnumDisplayModes();
// Every surface in video memory and the screen surfaces are lost by a switch.
DrawResult SetDisplayMode(int width, int height, int bitCount);
DrawResult FlipToGdi();

DrawResult CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>* out);
// Palettes need an open display; clippers do not.
DrawResult CreatePalette(std::uint32_t caps, std::span<const PaletteEntry> entries, std::shared_ptr<Palette>* out);
std::shared_ptr<Clipper> CreateClipper();

}  // namespace plat
