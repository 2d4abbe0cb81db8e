// Reader for DirectX .x mesh files, as far as meshes need, in all four of
// the format's forms: text ("txt "), binary ("bin ", 32- or 64-bit floats)
// and both of them compressed ("tzip", "bzip": MSZIP blocks of deflate
// data). It reads Mesh objects (vertices, polygon faces), their materials
// (face colour, power, texture file name) from a MeshMaterialList or
// Material objects it names, and MeshTextureCoords. A mesh inside a Frame
// lands where the frame's FrameTransformMatrix puts it, nested frames
// composing; a frame may also name a mesh read before it ("{ name }"), which
// then lands there as well. Templates, headers and other objects are
// skipped.
//
// Everything read is checked: counts against limits and against the bytes
// left, indices against the lists they index, the decompressed size against
// a limit; a bad file is refused with an error text, never read past its end.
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
  std::vector<float> positions;  // x, y, z per vertex, in the file's top coordinates
  std::vector<float> uvs;        // u, v per vertex, or empty
  std::vector<XFace> faces;
  std::vector<XMaterial> materials;
};

inline constexpr std::uint32_t kXMaxVertices = 65536;
inline constexpr std::uint32_t kXMaxFaces = 65536;
inline constexpr std::uint32_t kXMaxFaceVertices = 64;
inline constexpr std::uint32_t kXMaxMaterials = 256;
// The most a compressed file may unpack to.
inline constexpr std::uint32_t kXMaxUnpackedBytes = 16u << 20;

// All meshes of the file merged into one (faces and materials renumbered).
// False with error set when the file is refused or holds no mesh.
bool ParseXFile(std::span<const std::uint8_t> bytes, XMesh* out, std::string* error);

}  // namespace plat
