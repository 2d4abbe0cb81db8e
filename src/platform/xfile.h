// Reader for the text form of DirectX .x mesh files, as far as meshes need:
// one or more Mesh objects (vertices, polygon faces), their materials (face
// colour, power, texture file name) from a MeshMaterialList or top-level
// Material objects it names, and MeshTextureCoords. Templates, headers and
// other objects are skipped. Frames are looked into for their meshes; their
// transforms are not applied. Binary and compressed files are refused.
//
// Everything read is checked: counts against limits and against the bytes
// left, indices against the lists they index; a bad file is refused with an
// error text, never read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

struct XMaterial {
  float red = 1, green = 1, blue = 1, alpha = 1;
  float power = 0;
  std::string textureName;  // empty: none
};

struct XFace {
  std::vector<std::uint32_t> indices;  // 3 or more, into the mesh's vertices
  std::uint32_t material = 0;          // into materials (0 when there are none)
};

struct XMesh {
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> uvs;        // u, v per vertex, or empty
  std::vector<XFace> faces;
  std::vector<XMaterial> materials;
};

inline constexpr std::uint32_t kXMaxVertices = 65536;
inline constexpr std::uint32_t kXMaxFaces = 65536;
inline constexpr std::uint32_t kXMaxFaceVertices = 64;
inline constexpr std::uint32_t kXMaxMaterials = 256;

// All meshes of the file merged into one (faces and materials renumbered).
// False with error set when the file is refused or holds no mesh.
bool ParseXFile(std::span<const std::uint8_t> bytes, XMesh* out, std::string* error);

}  // namespace plat
