/*
 * Encodes a canvas in memory as PNG or binary PPM and hands the bytes to WriteFile. SaveSnapshot
 * picks the format from the path; an indexed canvas is first turned into RGB and then takes the
 * same route. The PNG encoder packs the rows with zlib and wraps them in three chunks behind the
 * signature.
 */
#include "data/snapshot.h"

#include <stdexcept>
#include <string>

#include <zlib.h>

#include "data/generator.h"

namespace datagen {
namespace {

void PutU32Be(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The length field counts the data alone, while the CRC covers the four type bytes and the data,
// so start is taken after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32Be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32Be(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const CanvasRgb& c) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(c.Height()) * (c.Width() * 3 + 1));
  for (int y = 0; y < c.Height(); ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < c.Width(); ++x) {
      Rgb p = c.Get(x, y);
      raw.insert(raw.end(), {p.r, p.g, p.b});
    }
  }
  // compressBound gives the worst case, so pixels that do not shrink still fit; compress2 then
  // sets size to the bytes really used.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    throw std::runtime_error("cannot compress snapshot");
  }
  packed.resize(size);
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutU32Be(header, static_cast<std::uint32_t>(c.Width()));
  PutU32Be(header, static_cast<std::uint32_t>(c.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> EncodePpm(const CanvasRgb& c) {
  std::string head = "P6\n" + std::to_string(c.Width()) + " " + std::to_string(c.Height()) + "\n255\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  for (Rgb p : c.Pixels()) out.insert(out.end(), {p.r, p.g, p.b});
  return out;
}

void SaveSnapshot(const std::filesystem::path& path, const CanvasRgb& c) {
  // The match is case-sensitive: "a.PPM" is written as PNG.
  WriteFile(path, path.extension() == ".ppm" ? EncodePpm(c) : EncodePng(c));
}

void SaveSnapshot(const std::filesystem::path& path, const Canvas8& c) { SaveSnapshot(path, ToRgb(c)); }

}  // namespace datagen
