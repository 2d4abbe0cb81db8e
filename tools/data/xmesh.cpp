/*
 * Builds a .x file image in memory from a tree of frames and meshes. EncodeXFile picks one of two
 * writers that walk the tree in the same order, meshes before child frames, with Frame and
 * Contents calling each other to follow the nesting. Each writer appends to one buffer that
 * already starts with the file header, so calls must come in file order. For the zipped forms the
 * finished plain image then goes through CompressXFile, which leaves the header uncompressed and
 * packs the rest in blocks.
 */
#include "data/xmesh.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "data/generator.h"

namespace datagen {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kBlock = 32768;

std::string Fixed(double v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

class TextOut {
 public:
  std::string s = "xof 0302txt 0032\n";

  void Mesh(const XMeshSpec& m) {
    s += "Mesh " + (m.name.empty() ? "" : m.name + " ") + "{\n " + std::to_string(m.vertices.size()) + ";\n";
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      const auto& v = m.vertices[i];
      // A vertex closes each number with a semicolon, then adds a comma if another vertex follows
      // or a second semicolon if it is the last: 1.0000;0.0000;2.0000;, against
      // 1.0000;0.0000;2.0000;;
      s += " " + Fixed(v[0], 4) + ";" + Fixed(v[1], 4) + ";" + Fixed(v[2], 4) + ";" +
           (i + 1 < m.vertices.size() ? ",\n" : ";\n");
    }
    s += " " + std::to_string(m.faces.size()) + ";\n";
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
      // The corner count leads and the indices follow, so a last triangle reads 3;0,1,2;; with one
      // semicolon closing the indices and one closing the face list.
      s += " " + std::to_string(m.faces[i].size()) + ";";
      for (std::size_t k = 0; k < m.faces[i].size(); ++k)
        s += std::to_string(m.faces[i][k]) + (k + 1 < m.faces[i].size() ? "," : ";");
      s += i + 1 < m.faces.size() ? ",\n" : ";\n";
    }
    if (!m.materials.empty()) {
      s += " MeshMaterialList {\n  " + std::to_string(m.materials.size()) + ";\n  " +
           std::to_string(m.faceMaterials.size()) + ";\n  ";
      for (std::size_t i = 0; i < m.faceMaterials.size(); ++i)
        s += std::to_string(m.faceMaterials[i]) + (i + 1 < m.faceMaterials.size() ? "," : ";\n");
      for (const XMaterialSpec& mat : m.materials) {
        // The double semicolons close a nested group: four colour numbers, then power alone, then
        // two groups of three zeros. BinaryOut writes the same eleven numbers in the same order.
        s += "  Material { " + Fixed(mat.red, 3) + ";" + Fixed(mat.green, 3) + ";" + Fixed(mat.blue, 3) + ";1.000;; " +
             Fixed(mat.power, 3) + "; 0.000;0.000;0.000;; 0.000;0.000;0.000;;";
        if (!mat.texture.empty()) s += " TextureFilename { \"" + mat.texture + "\"; }";
        s += " }\n";
      }
      s += " }\n";
    }
    if (!m.uvs.empty()) {
      s += " MeshTextureCoords {\n  " + std::to_string(m.uvs.size()) + ";\n";
      for (std::size_t i = 0; i < m.uvs.size(); ++i)
        s += "  " + Fixed(m.uvs[i][0], 4) + ";" + Fixed(m.uvs[i][1], 4) + ";" + (i + 1 < m.uvs.size() ? ",\n" : ";\n");
      s += " }\n";
    }
    s += "}\n";
  }

  void Frame(const XFrameSpec& f) {
    s += "Frame " + (f.name.empty() ? "" : f.name + " ") + "{\n FrameTransformMatrix {\n  ";
    for (std::size_t i = 0; i < 16; ++i) s += Fixed(f.matrix[i], 6) + (i < 15 ? "," : ";;\n");
    s += " }\n";
    Contents(f);
    s += "}\n";
  }

  void Contents(const XFrameSpec& f) {
    for (const XMeshSpec& m : f.meshes) Mesh(m);
    for (const XFrameSpec& c : f.frames) Frame(c);
  }
};

// The binary form's tokens.
class BinaryOut {
 public:
  std::vector<std::uint8_t> b;

  BinaryOut() { PutText(b, "xof 0302bin 0032"); }

  void Mesh(const XMeshSpec& m) {
    Name("Mesh");
    if (!m.name.empty()) Name(m.name);
    Code(10);
    // Integers and floats travel in separate lists, so the vertex count stands alone before the
    // coordinates.
    Ints({static_cast<std::uint32_t>(m.vertices.size())});
    std::vector<double> coords;
    for (const auto& v : m.vertices) coords.insert(coords.end(), v.begin(), v.end());
    Floats(coords);
    // One flat list holds the face count, then each face's corner count and indices: triangles 0 1
    // 2 and 0 2 3 become 2, 3, 0, 1, 2, 3, 0, 2, 3.
    std::vector<std::uint32_t> faces{static_cast<std::uint32_t>(m.faces.size())};
    for (const auto& f : m.faces) {
      faces.push_back(static_cast<std::uint32_t>(f.size()));
      for (const int i : f) faces.push_back(static_cast<std::uint32_t>(i));
    }
    Ints(faces);
    if (!m.materials.empty()) {
      Name("MeshMaterialList");
      Code(10);
      std::vector<std::uint32_t> list{static_cast<std::uint32_t>(m.materials.size()),
                                      static_cast<std::uint32_t>(m.faceMaterials.size())};
      for (const int i : m.faceMaterials) list.push_back(static_cast<std::uint32_t>(i));
      Ints(list);
      for (const XMaterialSpec& mat : m.materials) {
        Name("Material");
        Code(10);
        Floats({mat.red, mat.green, mat.blue, 1, mat.power, 0, 0, 0, 0, 0, 0});
        if (!mat.texture.empty()) {
          Name("TextureFilename");
          Code(10);
          String(mat.texture);
          Code(11);
        }
        Code(11);
      }
      Code(11);
    }
    if (!m.uvs.empty()) {
      Name("MeshTextureCoords");
      Code(10);
      Ints({static_cast<std::uint32_t>(m.uvs.size())});
      std::vector<double> uv;
      for (const auto& p : m.uvs) uv.insert(uv.end(), p.begin(), p.end());
      Floats(uv);
      Code(11);
    }
    Code(11);
  }

  void Frame(const XFrameSpec& f) {
    Name("Frame");
    if (!f.name.empty()) Name(f.name);
    Code(10);
    Name("FrameTransformMatrix");
    Code(10);
    Floats(std::vector<double>(f.matrix.begin(), f.matrix.end()));
    Code(11);
    Contents(f);
    Code(11);
  }

  void Contents(const XFrameSpec& f) {
    for (const XMeshSpec& m : f.meshes) Mesh(m);
    for (const XFrameSpec& c : f.frames) Frame(c);
  }

 private:
  // Every token starts with a 16-bit code. Here 10 opens a body and 11 closes it, so each 10 needs
  // its 11 after all nested objects.
  void Code(std::uint32_t c) { PutU16(b, c); }
  void Name(const std::string& s) {
    Code(1);
    PutU32(b, static_cast<std::uint32_t>(s.size()));
    PutText(b, s);
  }
  void String(const std::string& s) {
    Code(2);
    PutU32(b, static_cast<std::uint32_t>(s.size()));
    PutText(b, s);
    Code(20);
  }
  void Ints(const std::vector<std::uint32_t>& v) {
    Code(6);
    PutU32(b, static_cast<std::uint32_t>(v.size()));
    for (const std::uint32_t i : v) PutU32(b, i);
  }
  void Floats(const std::vector<double>& v) {
    Code(7);
    PutU32(b, static_cast<std::uint32_t>(v.size()));
    // Each double is narrowed to a 32-bit float and stored by its bit pattern, so 1.0 goes out as
    // 0x3F800000.
    for (const double d : v) PutU32(b, std::bit_cast<std::uint32_t>(static_cast<float>(d)));
  }
};

}  // namespace

std::vector<std::uint8_t> EncodeXFile(XForm form, const XFrameSpec& root) {
  std::vector<std::uint8_t> plain;
  if (form == XForm::Text || form == XForm::TextZip) {
    TextOut t;
    t.Contents(root);
    plain.assign(t.s.begin(), t.s.end());
  } else {
    BinaryOut b;
    b.Contents(root);
    plain = std::move(b.b);
  }
  return form == XForm::TextZip || form == XForm::BinaryZip ? CompressXFile(plain) : plain;
}

std::vector<std::uint8_t> CompressXFile(const std::vector<std::uint8_t>& plain) {
  // The header is copied at its full length below, so shorter input has to stop here.
  if (plain.size() < kHeaderSize) throw std::invalid_argument("not a .x file");
  std::vector<std::uint8_t> out(plain.begin(), plain.begin() + kHeaderSize);
  // Anything but a text tag is taken for binary, so pass only a plain image.
  const bool text = std::memcmp(out.data() + 8, "txt ", 4) == 0;
  std::memcpy(out.data() + 8, text ? "tzip" : "bzip", 4);
  PutU32(out, static_cast<std::uint32_t>(plain.size()));
  std::vector<std::uint8_t> packed(compressBound(kBlock));
  // Each block is a deflate stream of its own that may refer back into the
  // 32 KiB before it.
  for (std::size_t at = kHeaderSize; at < plain.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, plain.size() - at);
    z_stream z{};
    // Negative window bits give raw deflate, without zlib's header and checksum.
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
    // Only data after the header counts as history. With 40000 such bytes, the first block packs
    // 32768 with none, and the second packs 7232 with the first 32768 as its dictionary.
    const std::size_t history = std::min(kBlock, at - kHeaderSize);
    if (history) deflateSetDictionary(&z, plain.data() + at - history, static_cast<uInt>(history));
    z.next_in = const_cast<Bytef*>(plain.data() + at);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int r = deflate(&z, Z_FINISH);
    const std::size_t size = packed.size() - z.avail_out;
    // Freed before the check so that the throw below leaves no zlib state behind.
    deflateEnd(&z);
    if (r != Z_STREAM_END || size + 2 > 0xFFFF) throw std::runtime_error("deflate");
    PutU16(out, static_cast<std::uint32_t>(n));
    // The packed size includes the two CK bytes and has to fit in 16 bits, hence the limit checked
    // above.
    PutU16(out, static_cast<std::uint32_t>(size + 2));
    PutText(out, "CK");
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  }
  return out;
}

}  // namespace datagen
