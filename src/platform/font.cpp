/*
 * Finds a font file through fontconfig, scales it with FreeType and draws single-byte Windows-1252
 * text into an 8-bit pixel buffer. Create does the matching and scaling and fixes the line metrics
 * in whole pixels. GlyphOf renders a code on first use into m_glyphs, and measuring and drawing
 * both read that cache, so measured widths agree with the pen's steps. The cache is filled from
 * const methods without a lock, so calls on one Font must not overlap between threads.
 */
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Windows-1252's codes 0x80..0x9F; 0 marks the five unused ones.
// clang-format off
constexpr std::uint16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
// clang-format on

// 0: no character there.
char32_t UnicodeOf(unsigned char code) {
  if (code < 0x20) return 0;
  // 0x80 becomes 0x20AC and 0x81 becomes 0. Outside this block the codes from 0x20 up equal their
  // Unicode values.
  if (code >= 0x80 && code < 0xA0) return kHigh1252[code - 0x80];
  return code;
}

FT_Library Library() {
  // Set up once, on the first call; a failure is remembered too, and later calls return null
  // again.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return lib;
}

const char* GenericFamily(int pitchAndFamily) {
  // The fixed-pitch flag wins over the family bits, so a fixed-pitch roman request still gets
  // monospace.
  if (pitchAndFamily & kFixedPitch) return "monospace";
  switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman: return "serif";
    case kFamilyModern: return "monospace";
    case kFamilyScript: return "cursive";
    case kFamilyDecorative: return "fantasy";
    default: return "sans-serif";
  }
}

// The file and face index fontconfig chooses for the request.
bool MatchFont(const FontRequest& r, std::string* path, int* index) {
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  // Families are tried in the order they are added: the requested name first, the generic one as a
  // fallback.
  if (!r.faceName.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.faceName.c_str()));
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericFamily(r.pitchAndFamily)));
  // Zero or less means no preference and is taken as regular, 400. Fontconfig has its own weight
  // scale, hence the conversion below.
  const int weight = r.weight <= 0 ? 400 : std::clamp(r.weight, 1, 1000);
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pat, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (r.pitchAndFamily & kFixedPitch) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
  // Create sets arbitrary sizes, which needs a scalable face.
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions, the configuration's and the defaults, to have been
  // applied to the pattern.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* file = nullptr;
  int idx = 0;
  // file points into match, so the path is copied out before match is destroyed.
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    *path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
    *index = idx;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// Defined here, where Face is a complete type, so that m_face can delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Create(const FontRequest& request) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  std::string path;
  int index = 0;
  if (!MatchFont(request, &path, &index)) return nullptr;
  std::unique_ptr<Font> font(new Font());
  font->m_face = std::make_unique<Face>();
  if (FT_New_Face(lib, path.c_str(), index, &font->m_face->face) != 0) return nullptr;
  FT_Face face = font->m_face->face;
  font->m_path = path;
  font->m_request = request;

  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // Font units; FreeType's descender is negative below the baseline, so its sign is turned to make
  // a depth.
  double winAscent = face->ascender, winDescent = -face->descender, avgWidth = 0;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF) {
    // When both values are zero the face's own ascender and descender stay in use.
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
    avgWidth = os2->xAvgCharWidth;
  }
  if (winAscent + winDescent <= 0) {
    winAscent = upem * 0.8;
    winDescent = upem * 0.2;
  }
  int cell = request.height;
  double em;
  if (cell == 0) cell = 16;
  // A positive height is the whole cell, a negative one the em size. With 2048 units per em,
  // ascent 1854 and descent 434, height 16 gives an em of 14.32 pixels, while -16 gives an em of
  // 16 and a cell of 18.
  if (cell > 0) {
    em = cell * upem / (winAscent + winDescent);
  } else {
    em = -cell;
    cell = static_cast<int>(std::lround(em * (winAscent + winDescent) / upem));
  }
  cell = std::clamp(cell, 1, 1000);
  em = std::clamp(em, 1.0, 1000.0);
  double emX = em;
  // A requested width is the average character width and stretches only horizontally: width 8 with
  // an average of 1024 out of 2048 units gives emX 16.
  if (request.width > 0 && avgWidth > 0) emX = std::clamp(request.width * upem / avgWidth, 1.0, 1000.0);
  // Sizes are in 64ths of a point, and at 72 dpi a point is one pixel, so an em of 14.5 pixels is
  // passed as 928.
  if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                       static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0)
    return nullptr;
  font->m_ascent = std::clamp(static_cast<int>(std::lround(winAscent * em / upem)), 0, cell);
  // Taken as the remainder, so ascent and descent add up to the cell exactly: 12.97 rounds to 13,
  // which leaves 3 of 16.
  font->m_descent = cell - font->m_ascent;
  const int weight = request.weight <= 0 ? 400 : request.weight;
  // Bold and slant are imitated only when the matched face does not have them already.
  font->m_embolden = weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  font->m_slant = request.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  font->m_lineThickness = std::max(1, cell / 16);
  // The min keeps the whole line inside the cell. For cell 16, ascent 13 and descent 3, the
  // underline is at row 14 and the strike-out at row 9, each one pixel thick.
  font->m_underlineTop = std::min(cell - font->m_lineThickness, font->m_ascent + std::max(1, font->m_descent / 3));
  font->m_strikeTop = std::max(0, font->m_ascent - font->m_ascent / 3);
  return font;
}

const Font::Glyph& Font::GlyphOf(unsigned char code) const {
  Glyph& g = m_glyphs[code];
  if (g.loaded) return g;
  // Set before the work starts, so a glyph that fails to load or render is not tried again on each
  // use.
  g.loaded = true;
  FT_Face face = m_face->face;
  const char32_t u = UnicodeOf(code);
  // Index 0 is the font's missing-glyph shape, used for codes without a character too.
  const FT_UInt index = u ? FT_Get_Char_Index(face, u) : 0;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  int extraAdvance = 0;
  // Only outlines can be thickened or sheared; an embedded bitmap is used as it is.
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (m_embolden) {
      // One 24th of the em in 64ths of a pixel, but at least one pixel: an em of 48 pixels gives
      // 128, which is 2 pixels. The advance grows by the same amount, rounded.
      const FT_Pos strength = std::max<FT_Pos>(64, FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24);
      FT_Outline_Embolden(&slot->outline, strength);
      extraAdvance = static_cast<int>((strength + 32) >> 6);
    }
    if (m_slant) {
      // x grows by about 0.21 of the height above the baseline, so a point 10 pixels up moves
      // about 2 to the right.
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  // Adding 32 before the shift rounds 64ths to the nearest whole pixel.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extraAdvance;
  g.ink.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      bool on;
      // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit 5 of byte
      // 1. Other bitmaps are read as one byte a pixel and cut at half coverage.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        on = (row[x >> 3] >> (7 - (x & 7))) & 1;
      else
        on = row[x] >= 128;
      g.ink[static_cast<std::size_t>(y) * g.width + x] = on ? 1 : 0;
    }
  }
  // A glyph without ink (the space) has no black box, only its advance.
  if (std::none_of(g.ink.begin(), g.ink.end(), [](std::uint8_t v) { return v != 0; })) {
    g.width = g.rows = 0;
    g.left = 0;
    g.ink.clear();
  }
  return g;
}

AbcWidths Font::GetCharAbcWidths(unsigned char code) const {
  const Glyph& g = GlyphOf(code);
  AbcWidths w;
  if (g.width == 0) {
    w.c = g.advance;
    return w;
  }
  w.a = g.left;
  w.b = g.width;
  // The three parts add up to the advance: left 1, width 7 and advance 9 leave c = 1. It is
  // negative when the ink reaches past the advance.
  w.c = g.advance - g.left - g.width;
  return w;
}

void Font::GetTextExtent(std::string_view text, int* cx, int* cy) const {
  int width = 0;
  // A plain sum of advances, without kerning, just as DrawText moves its pen. The cast keeps codes
  // from 0x80 up from becoming negative indexes.
  for (const char ch : text) width += GlyphOf(static_cast<unsigned char>(ch)).advance;
  *cx = width;
  *cy = Height();
}

void Font::DrawText(std::uint8_t* bits, int pitch, int width, int height, int x, int y, std::string_view text,
                    std::uint8_t ink) const {
  auto plot = [&](int px, int py) {
    // Each pixel is clipped on its own, so text may start or end outside the buffer. Only inked
    // pixels are written; the background stays.
    if (px >= 0 && py >= 0 && px < width && py < height) bits[static_cast<std::ptrdiff_t>(py) * pitch + px] = ink;
  };
  int pen = x;
  // y is the top of the cell, while a glyph's top counts upwards from the baseline.
  const int baseline = y + m_ascent;
  for (const char ch : text) {
    const Glyph& g = GlyphOf(static_cast<unsigned char>(ch));
    for (int gy = 0; gy < g.rows; ++gy)
      for (int gx = 0; gx < g.width; ++gx)
        if (g.ink[static_cast<std::size_t>(gy) * g.width + gx]) plot(pen + g.left + gx, baseline - g.top + gy);
    pen += g.advance;
  }
  // Lines run from x to the final pen position, so they are drawn after the text and also cover
  // spaces.
  auto line = [&](int top) {
    for (int t = 0; t < m_lineThickness; ++t)
      for (int px = x; px < pen; ++px) plot(px, y + top + t);
  };
  if (m_request.underline) line(m_underlineTop);
  if (m_request.strikeOut) line(m_strikeTop);
}

}  // namespace plat
