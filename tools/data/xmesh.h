// A writer of DirectX .x mesh files in the format's four forms (text,
// binary, and each compressed in MSZIP blocks), as the modelling tools and
// converters of the time wrote them: meshes with their materials and texture
// coordinates, at the top or inside frames with transforms.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct XMaterialSpec {
  double red = 1, green = 1, blue = 1;
  double power = 50;
  std::string texture;  // empty: none
};

struct XMeshSpec {
  std::string name;  // empty: none
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<double, 2>> uvs;  // empty, or one per vertex
  std::vector<std::vector<int>> faces;
  std::vector<int> faceMaterials;  // one per face
  std::vector<XMaterialSpec> materials;
};

// Row vectors: a point p lands at p * matrix, the translation in the last row.
using XMatrix = std::array<double, 16>;
inline constexpr XMatrix kXIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct XFrameSpec {
  std::string name;
  XMatrix matrix = kXIdentity;
  std::vector<XMeshSpec> meshes;
  std::vector<XFrameSpec> frames;
};

enum class XForm { Text, Binary, TextZip, BinaryZip };

// The file of the top meshes and frames of root (root's own name and matrix
// are not written).
std::vector<std::uint8_t> EncodeXFile(XForm form, const XFrameSpec& root);

// A text or binary file image (with its 16 header bytes) in the compressed
// form of the same kind.
std::vector<std::uint8_t> CompressXFile(const std::vector<std::uint8_t>& plain);

}  // namespace datagen
