#include "display/blockpicture.h"

#include <algorithm>
#include <cstring>

#include "base/packfile.h"
#include "display/colour.h"
#include "display/dddib.h"

namespace {

constexpr std::size_t kPaletteAt = 40;
constexpr std::size_t kCountsAt = 1064;
constexpr std::size_t kPoolAt = 1072;
constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;

}  // namespace

CBlockPicture::CBlockPicture(const char* path) {
  PackFile* file = path ? PackOpen(path) : nullptr;
  if (!file) return;
  const int size = PackSeek(file, 0, 2);
  std::vector<std::uint8_t> image;
  if (size >= static_cast<int>(kPoolAt) && size <= kMaxFileBytes && PackSeek(file, 0, 0) == 0) {
    image.resize(static_cast<std::size_t>(size));
    if (PackRead(file, image.data(), static_cast<std::uint32_t>(size)) != static_cast<std::uint32_t>(size)) image.clear();
  }
  PackClose(file);
  if (image.empty()) return;
  const std::int32_t width = static_cast<std::int32_t>(ReadU32(image.data() + 4));
  const std::uint32_t blocks = ReadU32(image.data() + kCountsAt);
  const std::uint32_t remap = ReadU32(image.data() + kCountsAt + 4);
  if (width <= 0 || width % 4 != 0 || width > 65536) return;
  const std::uint64_t mapAt = kPoolAt + 16ull * blocks;
  if (mapAt > image.size()) return;
  const std::size_t cellsPerRow = static_cast<std::size_t>(width / 4);
  const std::size_t rows = (image.size() - mapAt) / 2 / cellsPerRow;
  if (rows == 0 || rows * 4 > 65536) return;
  for (std::size_t i = 0; i < rows * cellsPerRow; ++i)
    if (ReadU16(image.data() + mapAt + 2 * i) >= blocks) return;
  m_image = std::move(image);
  m_width = width;
  m_height = static_cast<int>(rows * 4);
  m_blockCount = blocks;
  m_remapCount = std::min(remap, blocks);
  m_blocksAt = kPoolAt;
  m_mapAt = static_cast<std::size_t>(mapAt);
}

void CBlockPicture::Free() {
  m_image.clear();
  m_image.shrink_to_fit();
  m_width = m_height = 0;
}

void CBlockPicture::RemapColours(const RgbQuadTable& target, int first, int count) {
  if (IsEmpty()) return;
  const PaletteBytes own(m_image.data() + kPaletteAt, 1024);
  const RemapTable table = BuildPaletteRemap(own, AsPaletteBytes(target), first, count);
  std::uint8_t* pool = m_image.data() + m_blocksAt;
  for (std::size_t i = 0; i < 16 * static_cast<std::size_t>(m_remapCount); ++i) pool[i] = table[pool[i]];
}

void CBlockPicture::Draw(CDDDib* surface, int dstX, int dstY, int width, int height, int srcX, int srcY) {
  if (IsEmpty() || !surface || !surface->GetSurface()) return;
  // Cut the window to the picture and to the surface.
  auto cut = [](int& dst, int& src, int& size, int pictureSize, int surfaceSize) {
    const int before = std::max({0, -src, -dst});
    dst += before;
    src += before;
    size -= before;
    size = std::min({size, pictureSize - src, surfaceSize - dst});
  };
  cut(dstX, srcX, width, m_width, surface->GetWidth());
  cut(dstY, srcY, height, m_height, surface->GetHeight());
  if (width <= 0 || height <= 0) return;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (surface->Lock(&bits, &pitch) != kDibOk) return;
  const std::uint8_t* pool = m_image.data() + m_blocksAt;
  const std::uint8_t* map = m_image.data() + m_mapAt;
  const int cellsPerRow = m_width / 4;
  for (int y = 0; y < height; ++y) {
    const int py = srcY + y;
    const std::uint8_t* mapRow = map + 2 * static_cast<std::size_t>(py / 4) * static_cast<std::size_t>(cellsPerRow);
    const int blockRow = (py & 3) * 4;
    std::uint8_t* out = bits + static_cast<std::ptrdiff_t>(dstY + y) * pitch + dstX;
    int x = 0;
    while (x < width) {
      const int px = srcX + x;
      const int phase = px & 3;
      const std::uint8_t* block = pool + 16 * static_cast<std::size_t>(ReadU16(mapRow + 2 * (px / 4))) + blockRow;
      if (phase == 0 && width - x >= 4) {
        std::memcpy(out + x, block, 4);
        x += 4;
      } else {
        const int n = std::min(4 - phase, width - x);
        std::memcpy(out + x, block + phase, static_cast<std::size_t>(n));
        x += n;
      }
    }
  }
  surface->Unlock();
}
