/*
 * Builds the palettes of two screens and moves pictures off the entries those palettes redefine.
 * Both palettes start as copies of the standard one. A picture is drawn with standard indices,
 * passed through the matching KeepOff function, and only then shown with the screen's palette.
 * FixedReserved reads the same index list as PutFixed, so the reserved set follows the entries
 * actually overwritten.
 */
#include "data/menu_palettes.h"

#include <array>

#include "data/palette.h"
#include "data/pixfont.h"

namespace datagen::menuart {
namespace {

// Paired by position with the colours below; both lists must keep the same length, as PutFixed
// walks them with one index.
constexpr int kFixed[] = {8, 9, 246, 247};
constexpr Rgb kFixedColours[] = {{192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}};

void PutFixed(Palette& p) {
  for (std::size_t i = 0; i < std::size(kFixed); ++i) p[static_cast<std::size_t>(kFixed[i])] = kFixedColours[i];
}

// reserved[i]: entry i means something else in the screen's palette.
void KeepOff(Canvas8& c, const std::array<bool, 256>& reserved) {
  const Palette& standard = StandardPalette();
  Palette allowed = standard;
  std::array<std::uint8_t, 256> map{};
  for (int i = 0; i < 256; ++i) map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (int i = 0; i < 256; ++i) {
    if (!reserved[static_cast<std::size_t>(i)]) continue;
    int best = 0;
    long bestDistance = -1;
    for (int j = 0; j < 256; ++j) {
      // The transparent index is no candidate, or a replaced pixel would turn into a hole.
      if (reserved[static_cast<std::size_t>(j)] || j == kTransparent) continue;
      const Rgb a = standard[static_cast<std::size_t>(i)], b = allowed[static_cast<std::size_t>(j)];
      const long d = (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
      // Squared RGB distance is enough to rank candidates. The strict comparison lets the lowest
      // index win a tie, and -1 marks that nothing has been found yet.
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = j;
      }
    }
    map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(best);
  }
  // Unreserved indices map to themselves, so a second pass changes nothing.
  for (std::uint8_t& p : c.Pixels()) p = map[p];
}

std::array<bool, 256> FixedReserved() {
  std::array<bool, 256> r{};
  for (const int i : kFixed) r[static_cast<std::size_t>(i)] = true;
  return r;
}

}  // namespace

Palette MenuPalette() {
  Palette p = StandardPalette();
  p[kTransparent] = Rgb{18, 22, 58};
  // Ten steps with both ends exact: entry 147 lies 7/9 along, giving {218, 199, 117}.
  PutRamp(p, 140, 10, Rgb{90, 20, 0}, Rgb{255, 250, 150});
  PutRamp(p, 150, 10, Rgb{10, 20, 70}, Rgb{170, 225, 255});
  PutFixed(p);
  return p;
}

Palette SelectPalette() {
  Palette p = StandardPalette();
  p[250] = Rgb{40, 200, 70};
  PutFixed(p);
  return p;
}

void KeepOffMenuEntries(Canvas8& c) {
  std::array<bool, 256> r = FixedReserved();
  for (int i = 140; i < 160; ++i) r[static_cast<std::size_t>(i)] = true;
  KeepOff(c, r);
}

void KeepOffSelectEntries(Canvas8& c) {
  std::array<bool, 256> r = FixedReserved();
  r[250] = true;
  KeepOff(c, r);
}

MbmFrame FrameOf(const Canvas8& c, FrameKind kind) {
  MbmFrame f;
  f.image = ToIndexedImage(c);
  f.kind = kind;
  return f;
}

std::vector<MbmFrame> OutlinedFontFrames(int scale, std::uint8_t ink, std::uint8_t edge, const Palette& palette) {
  std::vector<MbmFrame> frames;
  for (int code = 32; code < 256; ++code) {
    const Glyph& g = FontGlyph(static_cast<std::uint8_t>(code));
    Canvas8 c((g.width + 1) * scale + 1, kFontHeight * scale + 2, kTransparent);
    c.palette = palette;
    TextStyle<std::uint8_t> style;
    style.colour = ink;
    style.scale = scale;
    style.outline = edge;
    const char text[2] = {static_cast<char>(code), 0};
    // A space still gets its blank frame, so a character's frame stays at code - 32.
    if (code != ' ') DrawText(c, 1, 1, std::string_view(text, 1), style);
    frames.push_back(FrameOf(c, FrameKind::Plain));
  }
  return frames;
}

}  // namespace datagen::menuart
