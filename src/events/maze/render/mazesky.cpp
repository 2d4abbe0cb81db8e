/*
 * Paints the part of each column above its wall, starting at the top row of the surface. Fill
 * turns the extents left by the wall pass into a row count per column, resetting each one it uses,
 * and then goes down the rows while the row selectors copy only the columns whose count reaches
 * past the current row. The walls must therefore be drawn before the sky. Where the view runs
 * across the panorama's seam, each row is copied in two pieces.
 */
#include "events/maze/render/mazesky.h"

#include <algorithm>
#include <array>

#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr std::uint8_t kFlatSkyColour = 65;

// d[c] becomes s[c] where rows[c] > y, sixteen columns at a time.
void SelectRow(std::uint8_t* d, const std::uint8_t* s, const std::int16_t* rows, int n, int y) {
  int c = 0;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi16(static_cast<short>(y));
  for (; c + 16 <= n; c += 16) {
    const __m128i lo = _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + c)), below);
    const __m128i hi = _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + c + 8)), below);
    // Packing with signed saturation narrows the 16-bit masks to bytes: -1 becomes 0xFF and 0
    // stays 0, one byte per pixel.
    const __m128i take = _mm_packs_epi16(lo, hi);
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
    // Columns not taken get their old pixel written back, so all sixteen bytes can be stored at
    // once.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c),
                     _mm_or_si128(_mm_and_si128(take, px), _mm_andnot_si128(take, old)));
  }
#endif
  // Handles the columns left over, or the whole row without SSE2.
  for (; c < n; ++c)
    if (rows[c] > y) d[c] = s[c];
}

// The same with every column two pixels wide: d[2c] and d[2c + 1].
void SelectRowWide(std::uint8_t* d, const std::uint8_t* s, const std::int16_t* rows, int n, int y) {
  int c = 0;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi16(static_cast<short>(y));
  for (; c + 8 <= n; c += 8) {
    // A 16-bit lane of the comparison covers both pixels of its column.
    const __m128i take = _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + c)), below);
    const __m128i px = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + c));
    // Each source pixel is doubled, so eight columns fill sixteen bytes.
    const __m128i twice = _mm_unpacklo_epi8(px, px);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * c),
                     _mm_or_si128(_mm_and_si128(take, twice), _mm_andnot_si128(take, old)));
  }
#endif
  for (; c < n; ++c)
    if (rows[c] > y) d[2 * c] = d[2 * c + 1] = s[c];
}

}  // namespace

void CMazeSky::Draw(const MazeActor& camera) { Fill(camera, kMazeViewColumns, false, false); }

void CMazeSky::DrawFlat(const MazeActor& camera) { Fill(camera, kMazeViewColumns, false, true); }

void CMazeSky::DrawWide(const MazeActor& camera) { Fill(camera, kMazeRays, true, false); }

void CMazeSky::Fill(const MazeActor& camera, int columns, bool wide, bool flat) {
  if (!m_world.bits) return;
  const int h = MazeHorizonRow(camera);
  // Screen row y shows picture row 400 - h + y, so the horizon meets picture row 400 wherever it
  // lies: with h = 240 the top row shows picture row 160 and screen row 239 shows 399.
  const int firstPictureRow = 400 - h;  // 200 - the horizon offset
  // Without a whole panorama the sky is flat.
  if (m_world.level.skyRows < kSkyMinRows ||
      m_world.level.sky.size() < static_cast<std::size_t>(kSkyColumns) * kSkyMinRows)
    flat = true;
  // With view angle 100 the left column is at -60, which wraps to 1740: columns 0..59 read picture
  // columns 1740..1799 and column 60 starts again at 0.
  int angle = camera.viewAngle - 160;
  angle = ((angle % kSkyColumns) + kSkyColumns) % kSkyColumns;
  // Filled row by row, which reads the panorama along its rows: rows[c] is
  // how many rows column c takes from the top.
  std::array<std::int16_t, kMazeRays> rows{};
  int most = 0, end = 0;
  for (int c = 0; c < columns; ++c) {
    std::uint16_t& extent = m_scratch.wallRowsAbove[static_cast<std::size_t>(c)];
    // Its count stays 0, so no row selects it.
    if (extent == kNoExtent) continue;
    const int n = h - extent;
    extent = kNoExtent;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640 || n <= 0) continue;
    rows[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(n);
    most = std::max(most, n);
    end = c + 1;
  }
  // The columns before the panorama's seam and those after it.
  const int seam = std::min(end, kSkyColumns - angle);
  std::array<std::uint8_t, kMazeRays> flatRow;
  flatRow.fill(kFlatSkyColour);
  std::uint8_t* line = m_world.bits;
  for (int y = 0; y < most; ++y, line += m_world.pitch) {
    const std::uint8_t* picture =
        flat ? nullptr : m_world.level.sky.data() + static_cast<std::ptrdiff_t>(firstPictureRow + y) * kSkyColumns;
    if (wide && flat) {
      SelectRowWide(line, flatRow.data(), rows.data(), end, y);
    } else if (wide) {
      SelectRowWide(line, picture + angle, rows.data(), seam, y);
      SelectRowWide(line + 2 * seam, picture, rows.data() + seam, end - seam, y);
    } else if (flat) {
      SelectRow(line + camera.viewX, flatRow.data(), rows.data(), end, y);
    } else {
      std::uint8_t* d = line + camera.viewX;
      SelectRow(d, picture + angle, rows.data(), seam, y);
      SelectRow(d + seam, picture, rows.data() + seam, end - seam, y);
    }
  }
}
