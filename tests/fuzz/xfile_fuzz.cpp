// The .x mesh reader on any bytes, in any of its forms: it either refuses
// with an error and an empty mesh, or gives a mesh whose every index is in
// range and every position a number in range (frames included), and a mesh
// made from it keeps them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/retained.h"
#include "platform/xfile.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  plat::XMesh mesh;
  std::string error;
  if (!plat::ParseXFile(bytes, &mesh, &error)) {
    Check(!error.empty() && mesh.faces.empty() && mesh.positions.empty());
    return 0;
  }
  const std::size_t vertices = mesh.positions.size() / 3;
  Check(mesh.positions.size() % 3 == 0 && vertices <= plat::kXMaxVertices);
  Check(mesh.uvs.empty() || mesh.uvs.size() == 2 * vertices);
  for (const float p : mesh.positions) Check(std::fabs(p) <= 1e30f);
  Check(!mesh.faces.empty() && !mesh.materials.empty());
  for (const plat::XFace& f : mesh.faces) {
    Check(f.indices.size() >= 3 && f.indices.size() <= plat::kXMaxFaceVertices);
    Check(f.material < mesh.materials.size());
    for (const std::uint32_t i : f.indices) Check(i < vertices);
  }
  auto* builder = new plat::RmMeshBuilder;
  // Without textures the load succeeds exactly when no material names one.
  bool textured = false;
  for (const plat::XMaterial& m : mesh.materials) textured = textured || !m.textureName.empty();
  Check(builder->LoadBytes(
            bytes, [](const std::string&) { return nullptr; }, &error) == !textured);
  if (!textured) {
    plat::RmMesh* m = builder->CreateMesh();
    Check(m && m->faces.size() == mesh.faces.size());
    m->Release();
  }
  builder->Release();
  return 0;
}
