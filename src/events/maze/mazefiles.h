// The 3D Maze's own data files: the ray caster's angle and scale tables
// (rcengine.dat), the level files with their wall and floor maps and
// textures (.rce), sprite files whose frames are coded column by column
// ("SECR"), and plain 8-bit BMP pictures. CMazeLoader reads them through the
// pack-file reader, so each may be stored plain or packed. Every reader
// checks each size and offset against what the file holds: a bad file is
// refused (traced with its path) and never read past.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "display/bitmap.h"

constexpr int kMazeMapSize = 128 * 128;
constexpr int kMazeTableAngles = 1800;
constexpr int kMazeScaleEntries = 5702;
constexpr int kWallTextureBytes = 32 * 128;
constexpr int kFloorTextureBytes = 32 * 32;
constexpr int kSkyColumns = 1800;
constexpr int kSkyMinRows = 400;
constexpr int kSpriteSize = 128;

// A sprite file's frames: the bytes behind its header, and where each
// frame's length field lies, for every whole frame from the first on.
struct MazeSpriteFile {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> frameStarts;

  int FrameCount() const { return static_cast<int>(frameStarts.size()); }
  // Frame i's column-coded data (after its length); empty beyond the file.
  std::span<const std::uint8_t> FrameData(int i) const;
  std::span<std::uint8_t> FrameData(int i);
  // Finds the whole frames; frames end at the first that does not fit.
  void IndexFrames();
};

// A group of consecutive frames of a sprite file (one per viewing
// direction), or none.
struct MazeFrameGroup {
  const MazeSpriteFile* file = nullptr;
  int first = 0;

  bool Valid() const { return file != nullptr; }
  // The k-th frame from the group's first; empty when it is not in the file.
  std::span<const std::uint8_t> Frame(int k) const;
  // The group n frames (not groups) further on.
  MazeFrameGroup Advanced(int n) const { return file ? MazeFrameGroup{file, first + n} : MazeFrameGroup{}; }
  friend bool operator==(const MazeFrameGroup&, const MazeFrameGroup&) = default;
};

// An 8-bit picture, top row first, width bytes a row.
struct MazePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool Fits(int w, int h) const { return width == w && height >= h; }
};

struct MazeLevel {
  std::array<std::uint16_t, kMazeMapSize> xWalls{};  // wall on line x = 32c, value = texture from 1
  std::array<std::uint16_t, kMazeMapSize> yWalls{};  // wall on line y = 32r
  std::array<std::uint16_t, kMazeMapSize> floor{};   // floor texture from 1; 0 leaves the pixels
  int wallTextureCount = 0;
  std::vector<std::uint8_t> wallTextures;  // 32 columns of 128 texels each, column-major
  int floorTextureCount = 0;
  std::vector<std::uint8_t> floorTextures;  // 32 by 32, row-major
  std::vector<std::uint8_t> sky;            // 1800 columns, skyRows rows, top first
  int skyRows = 0;
  std::uint8_t flatFloorColour = 0;
};

using MazeAngleTable = std::array<std::int32_t, kMazeTableAngles>;
// The ray caster's tables: loaded from rcengine.dat with the level, then
// only read.
struct MazeEngineTables {
  MazeAngleTable sin{};                                 // sin(a) x 65536
  MazeAngleTable cos{};                                 // cos(a) x 65536
  MazeAngleTable tan{};                                 // tan(a) x 65536
  MazeAngleTable csc{};                                 // 256 / sin(a)
  MazeAngleTable sec{};                                 // 1024 / cos(a)
  MazeAngleTable cot{};                                 // cot(a) x 65536
  MazeAngleTable cotStep{};                             // 32 cot(a) x 65536
  MazeAngleTable tanStep{};                             // 32 tan(a) x 65536
  std::array<std::int32_t, kMazeScaleEntries> scale{};  // texel step, 21-bit fraction
};
inline std::int32_t MazeScaleAt(const MazeEngineTables& tables, std::int64_t distance) {
  return tables.scale[static_cast<std::size_t>(
      distance < 0 ? 0 : (distance >= kMazeScaleEntries ? kMazeScaleEntries - 1 : distance))];
}

// The byte-level readers behind CMazeLoader, for whole file images. Each
// returns false (or null) for an image it refuses.
namespace mazefile {
constexpr std::size_t kEngineTablesSize = 80428;
// Fills the tables in file order; a short table fails, the earlier ones stay.
bool ParseEngineTables(std::span<const std::uint8_t> file, MazeEngineTables& tables);
bool ParseWallMaps(std::span<const std::uint8_t> file, MazeLevel& level);
bool ParseFloorMap(std::span<const std::uint8_t> file, MazeLevel& level);
bool ParseBmpPalette(std::span<const std::uint8_t> file, RgbQuadTable& out);
bool ParseSpritePalette(std::span<const std::uint8_t> file, RgbQuadTable& out);
std::unique_ptr<MazeSpriteFile> ParseSpriteFrames(std::span<const std::uint8_t> file);
std::unique_ptr<MazePicture> ParseBmpPixels(std::span<const std::uint8_t> file);
// The 128 columns of a frame: column c decoded into out (128 pixels, 0
// transparent). False for an empty column. Never reads past the frame nor
// writes past the 128 pixels.
bool DecodeSpriteColumn(std::span<const std::uint8_t> frame, int column, std::span<std::uint8_t, kSpriteSize> out);
}  // namespace mazefile

class CMazeLoader {
 public:
  // Paths are full paths (the data directory joined by the caller).
  int LoadEngineTables(const char* path, MazeEngineTables& tables);
  int LoadWallMaps(const char* path, MazeLevel& level);
  int LoadFloorMap(const char* path, MazeLevel& level);
  int ReadBmpPalette(const char* path, RgbQuadTable& out);
  int ReadSpritePalette(const char* path, RgbQuadTable& out);
  std::unique_ptr<MazeSpriteFile> ReadSpriteFrames(const char* path);
  std::unique_ptr<MazePicture> ReadBmpPixels(const char* path);

  // Adds (to - from) modulo 256 to every nonzero byte.
  static void ShiftColours(int from, int to, std::span<std::uint8_t> buffer);
  // The colour bytes of count entries from sourceIndex on into destination
  // from destinationIndex on; the fourth byte of each entry stays. Entries
  // past 255 are left out.
  static void CopyPaletteEntries(const RgbQuadTable& source, RgbQuadTable& destination, int sourceIndex,
                                 int destinationIndex, int count);
  // Adds (to - from) modulo 256 to every pixel byte of count frames from
  // the file's first (those behind 0x4000 codes).
  static void ShiftRleColours(int from, int to, MazeSpriteFile& frames, int count);
};
