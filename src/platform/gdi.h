// A device context on a surface, in place of the Windows drawing calls the
// game makes on a surface's context: text in a system font (one line, or
// word-wrapped into a rectangle) and rectangle outlines in a pen. Colours
// are 0x00BBGGRR; on a palettised surface they become the nearest entry of
// its palette. The surface stays locked while the context lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/draw.h"
#include "platform/font.h"

namespace plat {

constexpr std::uint32_t RgbColour(int r, int g, int b) {
  return static_cast<std::uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// DrawText formats.
inline constexpr std::uint32_t kDtLeft = 0x0;
inline constexpr std::uint32_t kDtCenter = 0x1;
inline constexpr std::uint32_t kDtRight = 0x2;
inline constexpr std::uint32_t kDtWordBreak = 0x10;

class DeviceContext {
 public:
  explicit DeviceContext(std::shared_ptr<Surface> surface);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  // False when the surface could not be locked (lost, busy) or is not 8 to 32 bits.
  bool IsValid() const { return m_bits != nullptr; }

  void SelectFont(const Font* font) { m_font = font; }
  void SetTextColour(std::uint32_t colour) { m_text = PixelOf(colour); }
  // Width 0: no outline.
  void SetPen(int width, std::uint32_t colour) {
    m_penWidth = width;
    m_pen = PixelOf(colour);
  }

  // The text's first cell with its top-left at (x, y); the background stays.
  void TextOut(int x, int y, std::string_view text);
  // Lines of text inside rect ("\n" breaks a line; with kDtWordBreak, spaces
  // where a line would pass the right edge), clipped to it. Returns the height of the text.
  int DrawText(std::string_view text, const Rect& rect, std::uint32_t format);
  // The outline of the rectangle, the pen's width inside its edges.
  void Rectangle(int left, int top, int right, int bottom);

 private:
  std::uint32_t PixelOf(std::uint32_t colour) const;
  void Put(int x, int y, std::uint32_t value, const Rect& clip);
  void DrawLine(int x, int y, std::string_view text, const Rect& clip);

  std::shared_ptr<Surface> m_surface;
  std::uint8_t* m_bits = nullptr;
  int m_pitch = 0;
  int m_bytes = 0;
  const Font* m_font = nullptr;
  std::uint32_t m_text = 0;
  std::uint32_t m_pen = 0;
  int m_penWidth = 1;
};

}  // namespace plat
