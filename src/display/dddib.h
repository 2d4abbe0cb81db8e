// CDDDib: the one picture container. It wraps one display surface and knows
// its size, pixel-format code, attached palette and clipper, whether it is
// locked, and a kept copy of its contents that brings the picture back when
// the display takes the surface's memory away (a mode switch). Pixel memory
// is reached only between Lock and Unlock; every operation that draws unlocks
// its wrappers first, so a caller may leave a surface locked.
//
// Palette index 1 is the transparent colour (source colour key) of every
// surface made here.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/list.h"
#include "base/memblock.h"
#include "display/bitmap.h"
#include "display/colour.h"
#include "platform/draw.h"
#include "platform/gdi.h"

class CDDPalette;
class CDDClipper;

// Return codes of the display layer.
enum : int {
  kDibOk = 0,            // also for a copy wholly outside the destination
  kDibBadArgument = 1,   // no source, a source position outside it, both sizes below 1, cannot be saved
  kDibCreateFailed = 2,  // the display refused the surface
  kDibBadPicture = 3,    // not a usable BMP image
  kDibNoSurface = 4,     // the wrapper (or palette or clipper) has no display object
  kDibCallFailed = 5,    // restore, lock, attach or file writing failed
  kDibLost = 7,
  kDibNotPalettised = 8,  // an 8-bit palette given to a surface that is not 8-bit palettised
  kDibNoPalette = 9,      // no palette to re-colour from
};

// A busy surface is tried again at once, this many times; the bound only
// keeps a surface that never recovers from hanging the game.
inline constexpr int kDibBusyRetries = 10000;

// What the kept copy holds.
enum : std::uint8_t {
  kRestoreBitmap = 0,  // the whole BMP file image
  kRestoreRows = 1,    // the surface rows, pitch bytes apart
  kRestoreCoded = 2,   // a bitmap info header followed by BRVD or RECT data
  kRestoreRle = 3,     // TRLE data
};

// Pixel-format codes: 0 none (as a creation argument: the display's format),
// 1 2 3 4 palettised 1, 2, 4, 8 bits, 5 unused, 6 RGB 3-3-2, 7 RGB 5-5-5,
// 8 BGR 5-5-5, 9 RGB 5-6-5, 10 BGR 5-6-5, 11 RGB 24, 12 BGR 24, 13 RGB 32, 14 BGR 32.
void MakePixelFormat(int code, plat::PixelFormat* out);
int GetPixelFormatCode(const plat::PixelFormat& format);
int GetFormatBitCount(int code);

// The source colour key, the only one surfaces carry.
inline constexpr std::uint32_t kColorKeySrcBlt = 0x00000008;

// Copies DIB rows (bottom-up for a positive height) into the surface's
// top-left; deeper than 8 bits they are converted to the surface's format.
// bits must hold every row.
int CopyDibToSurface(plat::Surface& surface, const BitmapInfoHeader& info, std::span<const std::uint8_t> bits);

class CDDDib {
 public:
  CDDDib();
  // A BMP file, mapped and loaded; without a surface when that fails.
  CDDDib(const char* path, int videoMemory, int want3D);
  CDDDib(int width, int height, int formatCode, int videoMemory, int want3D);
  // Borrows a surface made elsewhere (the screen surfaces).
  explicit CDDDib(std::shared_ptr<plat::Surface> surface);
  ~CDDDib();
  CDDDib(const CDDDib&) = delete;
  CDDDib& operator=(const CDDDib&) = delete;

  void Free();
  int Create(int width, int height, int formatCode, int videoMemory, int want3D);
  // Takes the image whatever happens.
  int LoadBitmap(std::unique_ptr<CMemBlock> image, int videoMemory, int want3D);
  // An 8-bit palettised surface with a palette and a width that is a multiple of 4.
  int SaveBitmap(const char* path);
  // Keeps the pixels of a video-memory surface for restoring.
  int KeepCopy();
  // Hands a kept copy over (the sprite loader's).
  void SetRestoreCopy(std::unique_ptr<CMemBlock> copy, std::uint8_t kind);
  int Restore();
  int IsLost() const;
  int IsInVideoMemory() const;

  int Blt(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY);
  int BltKeyed(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY);
  // No clipping of its own; bltFlags are plat::kBlt* flags (0 or kBltKeySrc).
  int StretchBlt(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY, int srcW, int srcH,
                 std::uint32_t bltFlags);
  // A raw pixel value (a palette index on 8-bit surfaces).
  int Fill(int x, int y, int w, int h, std::uint32_t colour);
  int Lock(std::uint8_t** bits, int* pitch);
  int Unlock();
  int GetColorKey(std::uint32_t which, std::uint32_t* low, std::uint32_t* high) const;
  // Attach, or detach with null.
  int SetPalette(CDDPalette* palette);
  int SetClipper(CDDClipper* clipper);
  int RemapToPalette(CDDPalette* palette, int keepColourKey);
  int RemapRange(CDDPalette* palette, int first, int end, int keepColourKey);
  int RemapMasked(CDDPalette* palette, int keepColourKey, UsableTable usable);
  // A device context for text and outlines, or null; the surface stays
  // locked (other copies onto it fail) until ReleaseDC.
  plat::DeviceContext* GetDC();
  int ReleaseDC(plat::DeviceContext* dc);

  // 0 without a surface; the height as a magnitude.
  int GetWidth() const { return m_surface ? m_width : 0; }
  int GetHeight() const { return m_surface ? (m_height < 0 ? -m_height : m_height) : 0; }
  int GetFormatCode() const { return m_formatCode; }
  plat::Surface* GetSurface() const { return m_surface.get(); }
  CDDPalette* GetPalette() const { return m_palette; }
  CDDClipper* GetClipper() const { return m_clipper; }
  bool IsLocked() const { return m_locked != 0; }
  std::uint8_t GetRestoreKind() const { return m_restoreKind; }
  bool HasRestoreCopy() const { return m_restoreCopy != nullptr; }

  std::unique_ptr<CMemBlock> m_restoreCopy;
  std::shared_ptr<plat::Surface> m_surface;
  CDDPalette* m_palette = nullptr;
  CDDClipper* m_clipper = nullptr;
  CListNode* m_listNode = nullptr;
  std::int16_t m_width = 0;
  std::int16_t m_height = 0;
  std::uint8_t m_formatCode = 0;
  std::uint8_t m_locked = 0;
  std::uint8_t m_borrowed = 0;
  std::uint8_t m_restoreKind = 0;
  std::unique_ptr<plat::DeviceContext> m_dc;

 private:
  bool IsScreenSurface() const;
  int Copy(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY, bool keyed);
  int RestoreAfterLoss(CDDDib* other);
  int RemapWith(CDDPalette* palette, const RemapTable& table);
  int CheckRemap(CDDPalette* palette, PaletteEntryTable* oldEntries, PaletteEntryTable* newEntries);
};

// Every wrapper from construction to destruction (CDDDib pointers).
extern CList gSurfaceList;
