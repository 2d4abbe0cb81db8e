// CAviDraw: plays one AVI file and draws its frames itself, through a draw
// procedure (AviDrawProc) to which the player hands every decoded frame. A
// frame is converted into a display surface of 8 bits (palettised), RGB555
// or RGB565, at its own size at a position or doubled to fill the screen,
// optionally interlaced. On an 8-bit surface each 15-bit colour becomes a
// pair of pixels of a fixed palette: the first carries red and half the
// green, the second blue and the other half. The same pairs turn a 24-bit
// background picture into an 8-bit one (LoadBackgroundDithered).
#pragma once

#include <cstdint>
#include <memory>

#include "display/dddib.h"
#include "platform/draw.h"
#include "platform/movie.h"
#include "platform/window.h"

// The three conversion tables, made on first use and kept for the program's
// life; indexed by a 15-bit colour r << 10 | g << 5 | b.
constexpr int kColourTableSize = 32768;
// Low byte the first pixel of the pair, high byte the second.
const std::uint16_t* GetPairTable();
const std::uint16_t* GetRgb565Table();
// The RGB565 value in both halves: two equal pixels.
const std::uint32_t* GetRgb565DoubleTable();
// The 256 colours the pairs are drawn with.
void GetVideoPalette(plat::PaletteEntry out[256]);

// Where a frame is converted to: locked pixels and their size and format code.
struct FrameTarget {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  int formatCode = 0;  // 4 palettised 8 bits, 7 RGB555, 9 RGB565; others get nothing
};

class CAviDraw {
 public:
  CAviDraw() = default;
  ~CAviDraw();
  CAviDraw(const CAviDraw&) = delete;
  CAviDraw& operator=(const CAviDraw&) = delete;

  // 0, or the player's error (the file is missing or not a playable video).
  int Open(const char* path, plat::HWND parent, CDDDib* target);
  void Play(std::uint32_t flags = 0);
  void Stop();
  int IsPlaying() const { return m_playing; }
  void Close();
  void SetZoom(int zoom) { m_zoom = zoom; }
  void SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
  }
  void SetInterlaced(int interlaced) { m_interlaced = interlaced; }
  // Lets the video play on for ms milliseconds, frames drawn as they fall
  // due; without a playing video it only waits.
  void Wait(std::uint32_t ms);

  std::intptr_t BeginDraw(std::uintptr_t instance, const plat::DrawBegin* begin);
  void DrawFrame(const plat::DrawFrame* frame);
  void EndDraw();
  // One bottom-up frame (rows srcStride bytes apart, 16-bit RGB555 or 24-bit
  // BGR) into the target by the zoom, interlacing and position; the target
  // clips it.
  void ConvertFrame(const plat::DibFormat& header, const std::uint8_t* data, int srcStride,
                    const FrameTarget& dst) const;

  CDDDib* m_target = nullptr;
  std::unique_ptr<plat::Movie> m_device;
  int m_interlaced = 1;
  int m_zoom = 2;
  int m_x = 0;
  int m_y = 0;
  const void* m_table = nullptr;
  int m_paletteReused = 0;
  plat::HWND m_window = 0;
  int m_playing = 0;

 private:
  void ReleaseDrawPalette();
};

// The player the draw procedure serves.
extern CAviDraw* gCurrentAviPlayer;
// The message that makes parameter 1 the current player.
constexpr std::uint32_t kAviSetCurrentPlayer = 2049;

std::intptr_t AviDrawProc(std::uintptr_t instance, std::uintptr_t driver, std::uint32_t message, std::intptr_t p1,
                          std::intptr_t p2);

// A 24-bit BMP as a new 8-bit surface of pixel pairs in the video palette
// (which the surface does not carry: the player loads it); null when the
// file is missing or not such a picture.
CDDDib* LoadBackgroundDithered(const char* path);

// "avivideo" with its terminating zero, at most length bytes.
void GetAviDeviceName(int deviceId, char* buffer, int length);
