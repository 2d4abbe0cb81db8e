/*
 * Reads the maze's level, table, picture and sprite files and recolours pixels already loaded. The
 * CMazeLoader reading calls go through ParseFile, which holds the whole file in memory, hands it
 * to one mazefile parser and traces the path on failure. The parsers copy what they keep, because
 * that buffer is gone when ParseFile returns. Sprite frames stay run-length coded: IndexFrames has
 * to run over the bytes before FrameData can find a frame, DecodeSpriteColumn then unpacks one
 * column at a time, and ShiftRleColours edits the colours in place.
 */
#include "events/maze/mazefiles.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/packfile.h"
#include "base/trace.h"

namespace {

// No maze file comes near this; a larger one is refused before it is read.
constexpr int kLargestFile = 64 << 20;

constexpr std::size_t kLevelHeader = 44;
constexpr std::size_t kLevelWallBase = 1108;
// A BMP's 14-byte file header, 40-byte info header and 256 palette entries of 4 bytes: 14 + 40 +
// 1024 = 1078.
constexpr std::size_t kBmpPixels = 1078;
constexpr std::size_t kSecrPalette = 52;
// The frames follow the 1024-byte palette directly: 52 + 1024 = 1076.
constexpr std::size_t kSecrFrames = 1076;

std::int32_t ReadS32(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadU32(p)); }

// Seeking to the end gives the size, seeking back to 0 rewinds for the read. An empty file yields
// an empty vector, not nullopt, so refusing it is left to the parser.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* path) {
  PackFile* f = path ? PackOpen(path) : nullptr;
  if (!f) return std::nullopt;
  const int size = PackSeek(f, 0, 2);
  if (size < 0 || size > kLargestFile || PackSeek(f, 0, 0) != 0) {
    PackClose(f);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  // PackRead may deliver less than asked, so the loop goes on until the buffer is full or a read
  // brings nothing; a short total then counts as failure.
  while (got < bytes.size()) {
    const std::uint32_t n = PackRead(f, bytes.data() + got, static_cast<std::uint32_t>(bytes.size() - got));
    if (n == 0) break;
    got += n;
  }
  PackClose(f);
  if (got != bytes.size()) return std::nullopt;
  return bytes;
}

void Fail(const char* path) { DebugTrace("%s", path ? path : "(no path)"); }

using Bytes = std::span<const std::uint8_t>;

// What parse makes of the whole file at path; for a file that cannot be
// read or that parse refuses, its empty result (false, null), the path traced.
template <class Parse>
auto ParseFile(const char* path, Parse parse) {
  const auto file = ReadWholeFile(path);
  // The call inside decltype is never run; it only names the parser's return type, so one template
  // serves the bool parsers and the unique_ptr ones.
  decltype(parse(Bytes{})) result{};
  if (file) result = parse(*file);
  if (!result) Fail(path);
  return result;
}

bool IsMagic(std::span<const std::uint8_t> file, const char (&magic)[5]) {
  return file.size() >= 4 && std::memcmp(file.data(), magic, 4) == 0;
}

// The level header: magic, 128 by 128 cells of 32 by 32 units.
bool LevelHeaderFits(std::span<const std::uint8_t> file) {
  if (file.size() < kLevelHeader || !IsMagic(file, "EDIT")) return false;
  const std::uint8_t* p = file.data();
  return ReadS32(p + 20) == 128 && ReadS32(p + 24) == 128 && ReadU16(p + 28) == 32 && ReadU16(p + 30) == 32;
}

void ReadMap(const std::uint8_t* p, std::array<std::uint16_t, kMazeMapSize>& map) {
  for (int i = 0; i < kMazeMapSize; ++i) map[static_cast<std::size_t>(i)] = ReadU16(p + 2 * i);
}

// count blocks of size bytes at offset, all inside the file.
bool BlocksFit(std::span<const std::uint8_t> file, std::int64_t offset, std::int64_t count, std::int64_t size) {
  // The offset is compared first so that the remaining length cannot be negative. The product is
  // taken in 64 bits, where a 32-bit count from a header cannot wrap round and pass.
  return offset >= 0 && count >= 0 && offset <= static_cast<std::int64_t>(file.size()) &&
         count * size <= static_cast<std::int64_t>(file.size()) - offset;
}

}  // namespace

std::span<const std::uint8_t> MazeSpriteFile::FrameData(int i) const {
  if (i < 0 || i >= FrameCount()) return {};
  const std::uint32_t at = frameStarts[static_cast<std::size_t>(i)];
  // The length word is read again without a check because IndexFrames listed only frames that lie
  // wholly inside bytes. Replacing bytes without indexing again breaks that.
  const std::uint32_t length = ReadU32(bytes.data() + at);
  return std::span<const std::uint8_t>(bytes).subspan(at + 4, length);
}

// The writable span starts after the length word, so recolouring a frame cannot disturb the index.
std::span<std::uint8_t> MazeSpriteFile::FrameData(int i) {
  if (i < 0 || i >= FrameCount()) return {};
  const std::uint32_t at = frameStarts[static_cast<std::size_t>(i)];
  const std::uint32_t length = ReadU32(bytes.data() + at);
  return std::span<std::uint8_t>(bytes).subspan(at + 4, length);
}

// Each frame is a 4-byte length followed by that many bytes. Ten bytes holding lengths 2 and 0
// give starts 0 and 6. A frame that would run past the end stops the walk, and the ones before it
// remain usable.
void MazeSpriteFile::IndexFrames() {
  frameStarts.clear();
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    const std::uint32_t length = ReadU32(bytes.data() + at);
    if (length > bytes.size() - at - 4) break;
    frameStarts.push_back(static_cast<std::uint32_t>(at));
    at += 4 + length;
  }
}

// k counts from the group's first frame, but only the file's bounds are checked, so the caller has
// to keep k within the group.
std::span<const std::uint8_t> MazeFrameGroup::Frame(int k) const {
  return file ? file->FrameData(first + k) : std::span<const std::uint8_t>{};
}

namespace mazefile {

bool ParseEngineTables(std::span<const std::uint8_t> file, MazeEngineTables& t) {
  if (file.size() < 20 || !IsMagic(file, "RCEN") || ReadS32(file.data() + 4) != 64 || ReadS32(file.data() + 8) != 320)
    return false;
  std::size_t at = 20;
  // Fills one table and moves on only when the file holds all of it, so at never passes the file's
  // size and the subtraction cannot wrap. The order of the calls below is the order in the file. A
  // file that ends early leaves the earlier tables already overwritten.
  const auto fill = [&](std::span<std::int32_t> table) {
    if (file.size() - at < table.size() * 4) return false;
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = ReadS32(file.data() + at + 4 * i);
    at += table.size() * 4;
    return true;
  };
  for (MazeAngleTable* table : {&t.sin, &t.cos, &t.tan, &t.csc, &t.sec, &t.cot, &t.cotStep, &t.tanStep})
    if (!fill(*table)) return false;
  return fill(t.scale);
}

bool ParseWallMaps(std::span<const std::uint8_t> file, MazeLevel& level) {
  if (!LevelHeaderFits(file)) return false;
  const std::uint8_t* p = file.data();
  const std::int64_t floorAt = ReadS32(p + 4), wallsAt = ReadS32(p + 12), count = ReadS32(p + 40);
  // The wall maps are placed by their distance from the floor map, counted from a fixed base: with
  // floorAt 1000 and wallsAt 5000 they start at 1108 + 4000 = 5108.
  const std::int64_t at = static_cast<std::int64_t>(kLevelWallBase) + wallsAt - floorAt;
  // Both checks come before the first write, so a refused file leaves the level's maps as they
  // were.
  if (!BlocksFit(file, at, 2, 2 * kMazeMapSize) || !BlocksFit(file, at + 4 * kMazeMapSize, count, kWallTextureBytes))
    return false;
  ReadMap(p + at, level.xWalls);
  ReadMap(p + at + 2 * kMazeMapSize, level.yWalls);
  const auto textures = file.subspan(static_cast<std::size_t>(at + 4 * kMazeMapSize),
                                     static_cast<std::size_t>(count * kWallTextureBytes));
  level.wallTextures.assign(textures.begin(), textures.end());
  level.wallTextureCount = static_cast<int>(count);
  return true;
}

bool ParseFloorMap(std::span<const std::uint8_t> file, MazeLevel& level) {
  if (!LevelHeaderFits(file)) return false;
  const std::uint8_t* p = file.data();
  // Here the floor offset is used as it stands, unlike in ParseWallMaps, and the texture count
  // comes from its own header field.
  const std::int64_t at = ReadS32(p + 4), count = ReadS32(p + 32);
  if (!BlocksFit(file, at, 1, 2 * kMazeMapSize) || !BlocksFit(file, at + 2 * kMazeMapSize, count, kFloorTextureBytes))
    return false;
  ReadMap(p + at, level.floor);
  const auto textures = file.subspan(static_cast<std::size_t>(at + 2 * kMazeMapSize),
                                     static_cast<std::size_t>(count * kFloorTextureBytes));
  level.floorTextures.assign(textures.begin(), textures.end());
  level.floorTextureCount = static_cast<int>(count);
  return true;
}

bool ParseBmpPalette(std::span<const std::uint8_t> file, RgbQuadTable& out) {
  // Offset 28 holds the bits per pixel; only 8-bit pictures carry the full 256-entry palette
  // expected at offset 54.
  if (file.size() < kBmpPixels || file[0] != 'B' || file[1] != 'M' || ReadU16(file.data() + 14 + 14) != 8) return false;
  out = ReadRgbQuads(file.subspan(54, 1024));
  return true;
}

bool ParseSpritePalette(std::span<const std::uint8_t> file, RgbQuadTable& out) {
  if (file.size() < kSecrFrames || !IsMagic(file, "SECR")) return false;
  out = ReadRgbQuads(file.subspan(kSecrPalette, 1024));
  return true;
}

std::unique_ptr<MazeSpriteFile> ParseSpriteFrames(std::span<const std::uint8_t> file) {
  if (file.size() < 12 || !IsMagic(file, "SECR")) return nullptr;
  const std::uint32_t total = ReadU32(file.data() + 8);
  // The header states its own total length, which bounds the frames; bytes beyond it are dropped.
  // A total of exactly 1076 gives an object with no frames, not null.
  if (total < kSecrFrames || total > file.size()) return nullptr;
  auto frames = std::make_unique<MazeSpriteFile>();
  frames->bytes.assign(file.begin() + kSecrFrames, file.begin() + total);
  frames->IndexFrames();
  return frames;
}

std::unique_ptr<MazePicture> ParseBmpPixels(std::span<const std::uint8_t> file) {
  if (file.size() < kBmpPixels) return nullptr;
  // Widened to 64 bits so that negating the lowest height and multiplying by the width cannot
  // overflow.
  const std::int64_t width = ReadS32(file.data() + 18), height = ReadS32(file.data() + 22);
  const std::int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || rows <= 0 || width * rows > static_cast<std::int64_t>(file.size() - kBmpPixels)) return nullptr;
  auto picture = std::make_unique<MazePicture>();
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(rows);
  // Rows are taken as width bytes apart, which matches BMP's 4-byte row alignment when the width
  // is a multiple of 4.
  const auto pixels = file.subspan(kBmpPixels, static_cast<std::size_t>(width * rows));
  if (height <= 0) {
    picture->pixels.assign(pixels.begin(), pixels.end());
  } else {
    // A positive height means the rows are stored bottom up, so they are turned over: of 3 rows,
    // file row 2 becomes picture row 0.
    picture->pixels.resize(pixels.size());
    for (std::int64_t r = 0; r < rows; ++r)
      std::copy_n(pixels.begin() + (rows - 1 - r) * width, width, picture->pixels.begin() + r * width);
  }
  return picture;
}

// Unpacks one column; pixels no run covers stay 0. After the length word 0x0006, the code 0x2003
// skips three pixels and 0x4002 copies the next two bytes to pixels 3 and 4. False means the
// column is absent or has length 0.
bool DecodeSpriteColumn(std::span<const std::uint8_t> frame, int column, std::span<std::uint8_t, kSpriteSize> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  std::size_t at = 0;
  // Columns have no index, so the earlier ones are stepped over by the low 13 bits of their length
  // words.
  for (int c = 0; c < column; ++c) {
    if (frame.size() - at < 2) return false;
    at += 2 + (ReadU16(frame.data() + at) & 0x1FFF);
    if (at > frame.size()) return false;
  }
  if (frame.size() - at < 2 || (ReadU16(frame.data() + at) & 0x1FFF) == 0) return false;
  at += 2;
  std::size_t pixel = 0;
  while (frame.size() - at >= 2) {
    const std::uint16_t code = ReadU16(frame.data() + at);
    // A word with its top three bits clear ends the column. The column's own length is not
    // consulted here, so the next column's length word can be what stops the loop.
    if ((code & 0xE000) == 0) break;
    at += 2;
    const std::size_t n = code & 0x1FFF;
    if ((code & 0xE000) == 0x2000) {
      pixel += n;
      continue;
    }
    // The run is cut to what is left of both the frame and the output, while at and pixel still
    // advance by the full n so that the next code is found.
    const std::size_t copy = std::min({n, frame.size() - at, pixel < kSpriteSize ? kSpriteSize - pixel : 0});
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(at), copy,
                out.begin() + static_cast<std::ptrdiff_t>(pixel));
    if (n > frame.size() - at) break;
    at += n;
    pixel += n;
  }
  return true;
}

}  // namespace mazefile

int CMazeLoader::LoadEngineTables(const char* path, MazeEngineTables& tables) {
  return ParseFile(path, [&tables](Bytes f) { return mazefile::ParseEngineTables(f, tables); }) ? 1 : 0;
}

int CMazeLoader::LoadWallMaps(const char* path, MazeLevel& level) {
  if (ParseFile(path, [&level](Bytes f) { return mazefile::ParseWallMaps(f, level); })) return 1;
  // Dropping the textures and their count together keeps them in step after a failed load; the
  // wall maps keep their previous contents.
  level.wallTextures.clear();
  level.wallTextureCount = 0;
  return 0;
}

int CMazeLoader::LoadFloorMap(const char* path, MazeLevel& level) {
  if (ParseFile(path, [&level](Bytes f) { return mazefile::ParseFloorMap(f, level); })) return 1;
  level.floorTextures.clear();
  level.floorTextureCount = 0;
  return 0;
}

int CMazeLoader::ReadBmpPalette(const char* path, RgbQuadTable& out) {
  return ParseFile(path, [&out](Bytes f) { return mazefile::ParseBmpPalette(f, out); }) ? 1 : 0;
}

int CMazeLoader::ReadSpritePalette(const char* path, RgbQuadTable& out) {
  return ParseFile(path, [&out](Bytes f) { return mazefile::ParseSpritePalette(f, out); }) ? 1 : 0;
}

std::unique_ptr<MazeSpriteFile> CMazeLoader::ReadSpriteFrames(const char* path) {
  return ParseFile(path, mazefile::ParseSpriteFrames);
}

std::unique_ptr<MazePicture> CMazeLoader::ReadBmpPixels(const char* path) {
  return ParseFile(path, mazefile::ParseBmpPixels);
}

void CMazeLoader::ShiftColours(int from, int to, std::span<std::uint8_t> buffer) {
  // The shift works modulo 256, so moving down needs no special case: from 32 to 16 gives 240, and
  // colour 40 becomes 280 - 256 = 24. Colour 0 is left alone.
  const auto delta = static_cast<std::uint8_t>(to - from);
  for (std::uint8_t& b : buffer)
    if (b != 0) b = static_cast<std::uint8_t>(b + delta);
}

void CMazeLoader::CopyPaletteEntries(const RgbQuadTable& source, RgbQuadTable& destination, int sourceIndex,
                                     int destinationIndex, int count) {
  for (int i = 0; i < count; ++i) {
    const int s = sourceIndex + i, d = destinationIndex + i;
    // Entries outside either table are skipped one by one: ten entries from source index 250 copy
    // only 250 to 255. Just the three colours are written, so the rest of the destination entry
    // survives.
    if (s < 0 || d < 0 || s > 255 || d > 255) continue;
    RgbQuad& out = destination[static_cast<std::size_t>(d)];
    const RgbQuad& in = source[static_cast<std::size_t>(s)];
    out.blue = in.blue;
    out.green = in.green;
    out.red = in.red;
  }
}

// Shifts the first count frames, or all if there are fewer. Each call adds the shift again, so a
// set must be shifted once only.
void CMazeLoader::ShiftRleColours(int from, int to, MazeSpriteFile& frames, int count) {
  const auto delta = static_cast<std::uint8_t>(to - from);
  for (int f = 0; f < count && f < frames.FrameCount(); ++f) {
    const std::span<std::uint8_t> frame = frames.FrameData(f);
    std::size_t at = 0;
    while (frame.size() - at >= 2) {
      const std::uint16_t word = ReadU16(frame.data() + at);
      at += 2;
      // Only 0x4000 runs are followed by bytes to shift. Other words, column lengths and skips
      // among them, are passed over as two bytes, which lets the walk cross columns without
      // tracking them.
      if ((word & 0xE000) != 0x4000) continue;
      const std::size_t n = std::min<std::size_t>(word & 0x1FFF, frame.size() - at);
      for (std::size_t i = 0; i < n; ++i) frame[at + i] = static_cast<std::uint8_t>(frame[at + i] + delta);
      at += n;
    }
  }
}
