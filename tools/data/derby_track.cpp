// The Rizeva Rorer course pieces and mines ("rd\sl.x" ... "rd\tru.x",
// "rd\mineoff.x", "rd\mineon.x"), .x meshes in each piece's own
// coordinates (entry edge on z = 0, centre line on x = 0, travel towards +z,
// heights relative to the entry), with the textures they name as 8-bit BMP
// files of the same base names ("road.ppm" is read as "rd\road.bmp"), and
// the event palette "rd\palette1.bmp" (index 1, the decals' transparent
// colour, pure green). The pieces are text files, the start piece inside two
// frames whose transforms put it in place; the mines are binary files,
// "mineon.x" compressed.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/arena_art.h"
#include "data/canvas.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/xmesh.h"

namespace {

using datagen::Rgb;

constexpr double kPi = 3.14159265358979323846;

struct P2 {
  double x, z;
};

enum Shape { kStraight, kLeft, kRight };
constexpr Shape kShapes[10] = {kStraight, kStraight, kStraight, kStraight, kLeft, kLeft, kLeft, kRight, kRight, kRight};
constexpr int kSlope[10] = {0, -1, 0, 1, 0, -1, 1, 0, -1, 1};
constexpr const char* kNames[10] = {"sl", "sd", "start", "su", "tll", "tld", "tlu", "trl", "trd", "tru"};
constexpr int kStartPiece = 2;

// The centre line and half-width at a fraction t of the piece.
void Along(Shape s, double t, double offset, P2* p) {
  if (s == kStraight) {
    *p = {offset, 128 * t};
    return;
  }
  const double r = 128 + (s == kLeft ? offset : -offset);
  const double a = t * kPi / 2;
  if (s == kLeft)
    *p = {-128 + r * std::cos(a), r * std::sin(a)};
  else
    *p = {128 - r * std::cos(a), r * std::sin(a)};
}

double HeightAt(int type, double t) { return 16.0 * kSlope[type] * t; }

// Builds one mesh of quads.
class MeshBuilder {
 public:
  int Vertex(double x, double y, double z, double u, double v) {
    m_mesh.vertices.push_back({x, y, z});
    m_mesh.uvs.push_back({u, v});
    return static_cast<int>(m_mesh.vertices.size()) - 1;
  }
  void Quad(int a, int b, int c, int d, int material) {
    m_mesh.faces.push_back({a, b, c, d});
    m_mesh.faceMaterials.push_back(material);
  }
  datagen::XMeshSpec Mesh(std::vector<datagen::XMaterialSpec> materials) {
    m_mesh.materials = std::move(materials);
    return m_mesh;
  }

 private:
  datagen::XMeshSpec m_mesh;
};

datagen::XMaterialSpec Material(double r, double g, double b, const char* texture) {
  return {r, g, b, 50, texture ? texture : ""};
}

datagen::XMeshSpec PieceMesh(int type) {
  const Shape s = kShapes[type];
  const int steps = s == kStraight ? 4 : 8;
  MeshBuilder w;
  for (int k = 0; k < steps; ++k) {
    const double t0 = double(k) / steps, t1 = double(k + 1) / steps;
    P2 a0, a1, b0, b1;
    Along(s, t0, -32, &a0), Along(s, t1, -32, &a1), Along(s, t0, 32, &b0), Along(s, t1, 32, &b1);
    const double h0 = HeightAt(type, t0), h1 = HeightAt(type, t1);
    const double v0 = k * 1.0, v1 = (k + 1) * 1.0;
    const int q0 = w.Vertex(a0.x, h0, a0.z, 0, v0), q1 = w.Vertex(b0.x, h0, b0.z, 1, v0);
    const int q2 = w.Vertex(b1.x, h1, b1.z, 1, v1), q3 = w.Vertex(a1.x, h1, a1.z, 0, v1);
    w.Quad(q0, q1, q2, q3, type == kStartPiece && k == 0 ? 1 : 0);
    // The banks on both sides, from the wall line out to the outer edge and up.
    for (const double side : {-1.0, 1.0}) {
      P2 i0, i1, o0, o1;
      Along(s, t0, 27 * side, &i0), Along(s, t1, 27 * side, &i1), Along(s, t0, 32 * side, &o0),
          Along(s, t1, 32 * side, &o1);
      const int material = 2 + (k % 2);
      const int c0 = w.Vertex(i0.x, h0 + 0.2, i0.z, 0, 0), c1 = w.Vertex(i1.x, h1 + 0.2, i1.z, 0, 0);
      const int c2 = w.Vertex(o1.x, h1 + 6, o1.z, 0, 0), c3 = w.Vertex(o0.x, h0 + 6, o0.z, 0, 0);
      w.Quad(c0, c1, c2, c3, material);
    }
  }
  return w.Mesh({Material(1, 1, 1, "road.ppm"), Material(1, 1, 1, "start.ppm"), Material(0.85, 0.15, 0.1, nullptr),
                 Material(0.95, 0.95, 0.9, nullptr)});
}

datagen::XMeshSpec MineMesh(bool on) {
  MeshBuilder w;
  const double r = 1.6, h = 1.4;
  // A low four-sided pyramid on a square base.
  const P2 c[4] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
  for (int i = 0; i < 4; ++i) {
    const P2 a = c[i], b = c[(i + 1) % 4];
    const int v0 = w.Vertex(a.x, 0, a.z, 0, 0), v1 = w.Vertex(b.x, 0, b.z, 0, 0);
    const int v2 = w.Vertex(0, h, 0, 0, 0), v3 = w.Vertex(0, h, 0, 0, 0);
    w.Quad(v0, v1, v2, v3, i % 2);
  }
  return w.Mesh({on ? Material(1, 0.2, 0.1, nullptr) : Material(0.3, 0.3, 0.32, nullptr),
                 on ? Material(1, 0.9, 0.2, nullptr) : Material(0.5, 0.1, 0.1, nullptr)});
}

// The start piece as an exporter that keeps each object about its own
// origin writes it: the mesh turned a quarter turn and centred, inside a
// frame that turns it back, inside a frame that moves it into place.
datagen::XFrameSpec FramedPiece(int type) {
  datagen::XMeshSpec mesh = PieceMesh(type);
  for (auto& v : mesh.vertices) v = {-(v[2] - 64), v[1], v[0]};
  datagen::XFrameSpec road{"Road", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {std::move(mesh)}, {}};
  datagen::XFrameSpec piece{"Piece", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 64, 1}, {}, {std::move(road)}};
  datagen::XFrameSpec root;
  root.frames.push_back(std::move(piece));
  return root;
}

datagen::XFrameSpec Top(datagen::XMeshSpec mesh) {
  datagen::XFrameSpec root;
  root.meshes.push_back(std::move(mesh));
  return root;
}

datagen::IndexedImage Texture(bool start) {
  datagen::Canvas8 c(32, 32);
  c.palette = datagen::arena::EventPalette();
  const std::uint8_t dark = c.Ink(Rgb{70, 70, 76}), light = c.Ink(Rgb{96, 96, 104}), line = c.Ink(Rgb{240, 240, 230});
  c.Clear(dark);
  const std::uint8_t inks[1] = {light};
  c.Speckle({0, 0, 32, 32}, inks, 25, 7);
  if (start) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 32; ++x) c.SetPixel(x, y, ((x / 4 + y / 4) % 2) ? line : c.Ink(Rgb{20, 20, 20}));
  } else {
    c.FillRect({15, 0, 2, 16}, line);
  }
  return datagen::ToIndexedImage(c);
}

void Track(const datagen::Tree& tree) {
  const auto rd = tree.DataDir() / "rd";
  using datagen::XForm;
  for (int t = 0; t < 10; ++t)
    datagen::WriteFile(rd / (std::string(kNames[t]) + ".x"),
                       datagen::EncodeXFile(XForm::Text, t == kStartPiece ? FramedPiece(t) : Top(PieceMesh(t))));
  datagen::WriteFile(rd / "mineoff.x", datagen::EncodeXFile(XForm::Binary, Top(MineMesh(false))));
  datagen::WriteFile(rd / "mineon.x", datagen::EncodeXFile(XForm::BinaryZip, Top(MineMesh(true))));
  datagen::WriteFile(rd / "road.bmp", datagen::EncodeBmp8(Texture(false)));
  datagen::WriteFile(rd / "start.bmp", datagen::EncodeBmp8(Texture(true)));

  datagen::IndexedImage pal(16, 16);
  datagen::Palette p = datagen::arena::EventPalette();
  p[1] = {0, 255, 0};
  for (int i = 0; i < 4; ++i) datagen::PutBand(p, 127 + 32 * i, i);
  p[255] = {255, 255, 255};
  for (int i = 0; i < 256; ++i) {
    pal.palette[static_cast<std::size_t>(i)] = RgbQuad{
        p[static_cast<std::size_t>(i)].b, p[static_cast<std::size_t>(i)].g, p[static_cast<std::size_t>(i)].r, 0};
    pal.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  }
  datagen::WriteFile(rd / "palette1.bmp", datagen::EncodeBmp8(pal));
}

const datagen::Registrar reg("event-derby-track", Track);

}  // namespace
