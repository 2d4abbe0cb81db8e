// The software retained-mode layer: .x files read and refused, frames and
// their transforms, and the pixels of a rendered cube and decal.
#include "platform/retained.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "data/xmesh.h"
#include "platform/draw.h"
#include "platform/testing.h"
#include "platform/xfile.h"

namespace {

using plat::DrawResult;

// Views the string's bytes without copying them, so the string must outlive the span. Passing
// Bytes(CubeFile()) straight into a call works because the temporary string lives until the end of
// that full expression.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A unit cube about the origin: six coloured faces, each a quad.
std::string CubeFile() {
  // The corners lie at plus and minus 1. The first face, at z = -1, takes material 0, the Red
  // referred to by name; the other five take material 1, the blue one written inline. The render
  // tests tell the near side from the far one by these colours.
  return "xof 0302txt 0032\n"
         "// a cube\n"
         "Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
         "Mesh Cube {\n 8;\n"
         " -1;-1;-1;, 1;-1;-1;, 1;1;-1;, -1;1;-1;,\n"
         " -1;-1;1;, 1;-1;1;, 1;1;1;, -1;1;1;;\n"
         " 6;\n 4;0,1,2,3;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,2,6,7;, 4;0,3,7,4;, 4;1,2,6,5;;\n"
         " MeshMaterialList { 2; 6; 0,1,1,1,1,1;; {Red} Material { 0.0;0.0;1.0;1.0;; 0.0; 0;0;0;; 0;0;0;; } }\n"
         "}\n";
}

// The binary form's tokens, written out by hand.
class BinaryFile {
 public:
  // The header is 16 bytes long: twelve characters, then the four digits of the float size at
  // offsets 12 to 15. Floats() reads those digits back to choose its width, so they go in first.
  explicit BinaryFile(const char* floats = "0032") {
    Text("xof 0302bin ");
    Text(floats);
  }
  // A token is two bytes, low byte first. Returning the object lets a file be written as one
  // chain, in the order of its bytes.
  BinaryFile& Token(std::uint16_t code) {
    Put(code, 2);
    return *this;
  }
  // The length is a four-byte count of characters, with no terminator after them. A test that
  // wants a false length writes Token(1) and Text() itself.
  BinaryFile& Name(const std::string& n) {
    Token(1);
    Put(static_cast<std::uint32_t>(n.size()), 4);
    return Text(n);
  }
  // Unlike a name, a string is followed by a token of its own, 20, which belongs to the value.
  BinaryFile& String(const std::string& n) {
    Token(2);
    Put(static_cast<std::uint32_t>(n.size()), 4);
    Text(n);
    return Token(20);
  }
  // One token covers the whole list: the count of values, then four bytes for each. Neighbouring
  // fields can share a list, as the face count, corner count and indices do in BinaryTriangle().
  BinaryFile& Ints(const std::vector<std::uint32_t>& v) {
    Token(6);
    Put(static_cast<std::uint32_t>(v.size()), 4);
    for (const std::uint32_t i : v) Put(i, 4);
    return *this;
  }
  // The count is in values, not bytes, so it is the same for both float sizes while the data grows
  // from four to eight bytes a value.
  BinaryFile& Floats(const std::vector<double>& v) {
    Token(7);
    Put(static_cast<std::uint32_t>(v.size()), 4);
    for (const double d : v) {
      // Of the sizes used here "0064" alone has a 6 at offset 14; "0032" and the refused "0016"
      // both fall through to four-byte floats.
      if (m_bytes[12] == '0' && m_bytes[13] == '0' && m_bytes[14] == '6')
        Put(std::bit_cast<std::uint64_t>(d), 8);
      else
        Put(std::bit_cast<std::uint32_t>(static_cast<float>(d)), 4);
    }
    return *this;
  }
  BinaryFile& Open() { return Token(10); }
  BinaryFile& Close() { return Token(11); }
  // Appends raw characters with no token or length, which is also how the tests put a false count
  // into a file.
  BinaryFile& Text(const std::string& t) {
    m_bytes.insert(m_bytes.end(), t.begin(), t.end());
    return *this;
  }
  // The reference points into this object, so a chain built on a temporary must be copied or used
  // up within the same expression, as the callers do.
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  // Writes the low n bytes of v, lowest first, whatever the machine's own byte order: Put(3, 2)
  // appends 03 00.
  void Put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> m_bytes;
};

// A textured triangle, as a converter writes it: a template first, lists of
// values, a string with its terminator.
BinaryFile BinaryTriangle(const char* floats) {
  BinaryFile f(floats);
  // The reader has to pass over this template, with its 16 raw bytes and its one member, before it
  // comes to the mesh.
  f.Token(31).Name("Header").Open().Token(5).Text(std::string(16, '\x11')).Token(41).Name("major").Token(20).Close();
  // Three vertices as nine floats, then a single list holding one face, its three corners and the
  // indices 0, 1, 2. The coordinates are sums of powers of two, so they are exact in either float
  // size and can be compared with ==.
  f.Name("Mesh").Name("Tri").Open().Ints({3}).Floats({0, 0, 0, 1.5, 0, 0, 0, -2.25, 0.125}).Ints({1, 3, 0, 1, 2});
  f.Name("MeshMaterialList").Open().Ints({1, 1, 0});
  // Eleven floats: four for the colour, 7 for the power, then two groups of three.
  f.Name("Material").Open().Floats({0.5, 0.25, 1, 1, 7, 0, 0, 0, 0, 0, 0});
  // The three closes end the file name, the material and the material list in that order, leaving
  // the mesh open for its texture coordinates.
  f.Name("TextureFilename").Open().String("road.ppm").Close().Close().Close();
  f.Name("MeshTextureCoords").Open().Ints({3}).Floats({0, 0, 1, 0, 0, 1}).Close();
  f.Close();
  return f;
}

TEST(XFileTest, ReadsACubeWithNamedAndInlineMaterials) {
  plat::XMesh mesh;
  std::string error;
  ASSERT_TRUE(plat::ParseXFile(Bytes(CubeFile()), &mesh, &error)) << error;
  // Eight corners of three numbers each; positions is a flat list of floats, not of vertices.
  EXPECT_EQ(mesh.positions.size(), 24u);
  ASSERT_EQ(mesh.faces.size(), 6u);
  ASSERT_EQ(mesh.materials.size(), 2u);
  // Follows from the list 0,1,1,1,1,1 in the file: the first face is red and the last is blue. The
  // materials stand in the order the list gives them, whether referred to by name or written
  // inline.
  EXPECT_EQ(mesh.faces[0].material, 0u);
  EXPECT_EQ(mesh.faces[5].material, 1u);
  EXPECT_FLOAT_EQ(mesh.materials[0].red, 1.0f);
  EXPECT_FLOAT_EQ(mesh.materials[1].blue, 1.0f);
}

TEST(XFileTest, ReadsTextureNamesAndCoordinates) {
  const std::string f =
      "xof 0302txt 0032\n"
      "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
      " MeshTextureCoords { 3; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;; }\n"
      " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 5.0; 0;0;0;; 0;0;0;; TextureFilename { \"road.ppm\"; } } }\n"
      "}\n";
  plat::XMesh mesh;
  std::string error;
  ASSERT_TRUE(plat::ParseXFile(Bytes(f), &mesh, &error)) << error;
  // Three vertices with two coordinates each, flat like the positions.
  EXPECT_EQ(mesh.uvs.size(), 6u);
  ASSERT_EQ(mesh.materials.size(), 1u);
  EXPECT_EQ(mesh.materials[0].textureName, "road.ppm");
  EXPECT_FLOAT_EQ(mesh.materials[0].power, 5.0f);
}

TEST(XFileTest, RefusesBadFiles) {
  const std::string head = "xof 0302txt 0032\n";
  // Of the entries without a note, the first is empty, one gives its face material 3 from a list
  // of one, one refers to a material that is not defined, one has two texture coordinates for
  // three vertices, and the last opens 200 braces without closing them.
  const std::string cases[] = {
      "",
      head,                                                       // no mesh
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,5;; }",  // index beyond the vertices
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",    // a face of two
      head + "Mesh { 99999999; 0;0;0;; 0; }",                     // count beyond the limit
      head + "Mesh { 60000; 0;0;0;; 0; }",                        // count beyond the file
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;",    // not closed
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 3;; {X} } }",
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; {Nobody} } }",
      head + "Mesh { 3; 0;0;0;, 1e99;0;0;, 0;1;0;; 1; 3;0,1,2;; }",  // out of range
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }",
      head + std::string(200, '{'),
  };
  // A refusal has three parts: the false result, an error text, and a mesh with no faces or
  // positions, so that a caller cannot go on with half a mesh. The label names the failing case,
  // since many go through here in loops.
  const auto refused = [](std::span<const std::uint8_t> bytes, const std::string& what) {
    plat::XMesh mesh;
    std::string error;
    EXPECT_FALSE(plat::ParseXFile(bytes, &mesh, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
    EXPECT_TRUE(mesh.faces.empty() && mesh.positions.empty()) << what;
  };
  // The frame case after this loop needs its transform to fail: 1e20 fits a float, but 1e20 times
  // 1e20 is 1e40, past the largest float of about 3.4e38.
  for (const std::string& c : cases) refused(Bytes(c), c);
  // A frame that sends a vertex beyond the range a number may have.
  refused(Bytes(head + "Frame { FrameTransformMatrix { 1e20,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                       " Mesh { 3; 1e20;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }"),
          "out of range");

  // Binary files cut anywhere, and with lies in them.
  const std::vector<std::uint8_t> whole = BinaryTriangle("0032").Bytes();
  // Starts at 16, where just the header is left, and stops one byte short of the whole file, which
  // is valid and read by another test.
  for (std::size_t n = 16; n < whole.size(); ++n) refused(std::span(whole).first(n), "cut at " + std::to_string(n));
  std::vector<std::vector<std::uint8_t>> bad;
  // A float size that is neither 32 nor 64 bits, with an otherwise harmless token after it.
  bad.push_back(BinaryFile("0016").Name("Mesh").Bytes());
  bad.push_back(BinaryFile().Token(99).Bytes());
  // An integer list that says it holds 0x0FFFFFFF values and then ends. At four bytes each that is
  // about 1 GiB, so the count has to be checked against the bytes left before room is made for it.
  bad.push_back(BinaryFile().Name("Mesh").Open().Token(6).Text(std::string("\xff\xff\xff\x0f", 4)).Bytes());
  // The same for a name: a length of 0x7FFFFFFF with four characters behind it.
  bad.push_back(BinaryFile().Token(1).Text(std::string("\xff\xff\xff\x7f", 4)).Text("Mesh").Bytes());
  // Well formed as tokens, but eight floats cannot make three vertices; nine are needed.
  bad.push_back(BinaryFile()
                    .Name("Mesh")
                    .Open()
                    .Ints({3})
                    .Floats({0, 0, 0, 1, 0, 0, 0, 1})
                    .Ints({1, 3, 0, 1, 2})
                    .Close()
                    .Bytes());
  for (std::size_t i = 0; i < bad.size(); ++i) refused(bad[i], "binary case " + std::to_string(i));

  // Compressed files: cut, with a block whose mark or sizes are wrong, or
  // saying they unpack to more or less than they do.
  const auto packed = datagen::CompressXFile(whole);
  for (std::size_t n = 16; n < packed.size(); ++n)
    refused(std::span(packed).first(n), "packed cut at " + std::to_string(n));
  // Changes one byte in a fresh copy, so the cases do not add up and packed itself stays valid.
  const auto changed = [&](std::size_t at, std::uint8_t value) {
    auto b = packed;
    b[at] = value;
    return b;
  };
  refused(changed(24, 'X'), "no CK");
  // The size the whole file says it unpacks to starts at offset 16, low byte first. The cast is
  // needed because the sum is an int; a byte of 255 would wrap to 0, which is still a wrong size.
  refused(changed(16, static_cast<std::uint8_t>(packed[16] + 1)), "one more byte said");
  refused(changed(16, static_cast<std::uint8_t>(packed[16] - 1)), "one byte less said");
  // From offset 20 come the block's own sizes, here raised while the total stays right, so the two
  // disagree.
  refused(changed(20, static_cast<std::uint8_t>(packed[20] + 1)), "a block says one more");
  // Offset 23 is the high byte of the packed length, which becomes at least 0x9000, or 36864
  // bytes, far more than this small file has.
  refused(changed(23, 0x90), "a block longer than the file");
  auto huge = packed;
  // As the top byte of the total this claims at least 0x7F000000 bytes, about 2 GB, which must be
  // turned down on the claim alone.
  huge[19] = 0x7F;
  refused(huge, "too large");
}

TEST(XFileTest, ReadsTheBinaryFormWithEitherFloatSize) {
  for (const char* floats : {"0032", "0064"}) {
    plat::XMesh mesh;
    std::string error;
    ASSERT_TRUE(plat::ParseXFile(BinaryTriangle(floats).Bytes(), &mesh, &error)) << floats << " " << error;
    // Exact comparison is right here: the values survive the narrowing from double to float
    // unchanged, so both passes of the loop must give identical numbers.
    EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1.5f, 0, 0, 0, -2.25f, 0.125f}));
    ASSERT_EQ(mesh.faces.size(), 1u);
    EXPECT_EQ(mesh.faces[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].textureName, "road.ppm");
    EXPECT_EQ(mesh.materials[0].green, 0.25f);
    EXPECT_EQ(mesh.materials[0].power, 7.0f);
    EXPECT_EQ(mesh.uvs, (std::vector<float>{0, 0, 1, 0, 0, 1}));
  }
}

// Two coloured quads and one textured, with and without names.
datagen::XFrameSpec SampleScene(int quads) {
  datagen::XMeshSpec m;
  m.name = "Strip";
  for (int q = 0; q < quads; ++q) {
    const int b = static_cast<int>(m.vertices.size());
    for (int k = 0; k < 4; ++k) {
      // Corners 1 and 2 lie one unit to the right, corners 2 and 3 are raised by 1.25 in z. For q
      // = 1 this gives (2, -0.5, 0), (3, -0.5, 0), (3, -0.5, 1.25) and (2, -0.5, 1.25), as
      // vertices 4 to 7.
      m.vertices.push_back({q * 2.0 + (k == 1 || k == 2), -0.5 * q, k >= 2 ? 1.25 : 0.0});
      m.uvs.push_back({k == 1 || k == 2 ? 1.0 : 0.0, k >= 2 ? 1.0 : 0.0});
    }
    m.faces.push_back({b, b + 1, b + 2, b + 3});
    m.faceMaterials.push_back(q % 3);
  }
  m.materials = {{1, 0, 0, 5, ""}, {0, 0.5, 1, 50, ""}, {1, 1, 1, 2, "road.ppm"}};
  datagen::XFrameSpec root;
  root.meshes.push_back(m);
  return root;
}

// Compares exactly, without tolerance. The size checks are ASSERTs because the loops index both
// lists; a failed one leaves this helper but not the test that called it.
void ExpectSameMesh(const plat::XMesh& a, const plat::XMesh& b) {
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.uvs, b.uvs);
  ASSERT_EQ(a.faces.size(), b.faces.size());
  for (std::size_t i = 0; i < a.faces.size(); ++i) {
    EXPECT_EQ(a.faces[i].indices, b.faces[i].indices);
    EXPECT_EQ(a.faces[i].material, b.faces[i].material);
  }
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (std::size_t i = 0; i < a.materials.size(); ++i) {
    EXPECT_EQ(a.materials[i].red, b.materials[i].red);
    EXPECT_EQ(a.materials[i].power, b.materials[i].power);
    EXPECT_EQ(a.materials[i].textureName, b.materials[i].textureName);
  }
}

TEST(XFileTest, AllFourFormsOfOneFileReadAlike) {
  // 2000 quads make the text over 32 KiB: several compressed blocks, each
  // reaching back into the one before.
  for (const int quads : {3, 2000}) {
    const datagen::XFrameSpec scene = SampleScene(quads);
    plat::XMesh text;
    std::string error;
    const auto plain = datagen::EncodeXFile(datagen::XForm::Text, scene);
    // The plain text reading is the reference that the other three forms are held against.
    ASSERT_TRUE(plat::ParseXFile(plain, &text, &error)) << error;
    ASSERT_EQ(text.faces.size(), static_cast<std::size_t>(quads));
    for (const datagen::XForm form : {datagen::XForm::Binary, datagen::XForm::TextZip, datagen::XForm::BinaryZip}) {
      const auto bytes = datagen::EncodeXFile(form, scene);
      if (quads > 1000 && form != datagen::XForm::Binary) {
        // Guards the purpose of the large scene: over 98304 bytes of text cannot fit in three
        // blocks of 32 KiB. If the scene were made smaller, this fails rather than letting the
        // test quietly cover a single block.
        ASSERT_GT(plain.size(), 3u * 32768);
        // Both packed forms are measured against the plain text, the packed binary one included.
        EXPECT_LT(bytes.size(), plain.size() / 4);
      }
      plat::XMesh other;
      ASSERT_TRUE(plat::ParseXFile(bytes, &other, &error)) << static_cast<int>(form) << " " << error;
      // The text form holds four decimals, the binary forms a float each.
      if (form == datagen::XForm::TextZip) {
        // Unpacking must give back the very same text, so here even the positions have to match
        // exactly.
        ExpectSameMesh(text, other);
      } else {
        ASSERT_EQ(other.positions.size(), text.positions.size());
        for (std::size_t i = 0; i < text.positions.size(); ++i)
          EXPECT_NEAR(other.positions[i], text.positions[i], 1e-4);
        // The positions have just been checked within their tolerance. Overwriting them lets the
        // exact comparison serve for the rest: texture coordinates, faces and materials.
        other.positions = text.positions;
        ExpectSameMesh(text, other);
      }
    }
  }
}

TEST(XFileTest, PlacesMeshesWhereTheirFramesPutThem) {
  // Outer: moved by (10, 0, 0). Inner: a quarter turn about z, (x, y) to
  // (-y, x), then up by 1; its matrix comes after its mesh. A top mesh stays.
  const std::string f =
      "xof 0303txt 0032\n"
      "Mesh Top { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;; }\n"
      "Frame Outer {\n"
      " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }\n"
      " Frame Inner {\n"
      "  Mesh { 3; 1;0;0;, 0;2;0;, 0;0;3;; 1; 3;0,1,2;; }\n"
      "  FrameTransformMatrix { <F6F23F41-7686-11cf-8F52-0040333594A3> 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,1,0,1;; }\n"
      " }\n"
      " Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"
      " { Top }\n"
      "}\n";
  plat::XMesh mesh;
  std::string error;
  ASSERT_TRUE(plat::ParseXFile(Bytes(f), &mesh, &error)) << error;
  // Points are row vectors with the translation in the last matrix row, and the inner frame
  // applies first. The inner vertex (0, 2, 0) turns to (-2, 0, 0), rises to (-2, 1, 0) and moves
  // to (8, 1, 0).
  const std::vector<float> expected = {
      1,  0, 0, 0,  1, 0, 0,  0, 1,  // the top mesh where it is
      10, 2, 0, 8,  1, 0, 10, 1, 3,  // turned, raised, then moved
      10, 0, 0, 11, 0, 0, 10, 1, 0,  // moved only
      11, 0, 0, 10, 1, 0, 10, 0, 1,  // the top mesh again, moved
  };
  EXPECT_EQ(mesh.positions, expected);
  ASSERT_EQ(mesh.faces.size(), 4u);
  // The reference to Top is the fourth mesh placed, after three meshes of three vertices, so its
  // indices start at 9. A copy that kept 0, 1, 2 would draw the unmoved mesh again.
  EXPECT_EQ(mesh.faces[3].indices, (std::vector<std::uint32_t>{9, 10, 11}));
  // The placed copy shares the top mesh's material.
  EXPECT_EQ(mesh.faces[3].material, mesh.faces[0].material);
  // The three written meshes name no material and still get one each; the reference adds none.
  EXPECT_EQ(mesh.materials.size(), 3u);
}

class RetainedTest : public ::testing::Test {
 protected:
  // The display comes first and the system second; TearDown() undoes them in reverse.
  void SetUp() override {
    ASSERT_EQ(plat::OpenDisplay(0, false), DrawResult::Ok);
    system = new plat::RmSystem;
  }
  void TearDown() override {
    system->Release();
    plat::CloseDisplay();
  }

  // Makes a 64 by 48 surface that a 3D device can draw into, either 8-bit with a palette or 16-bit
  // with five, six and five bits for red, green and blue.
  std::shared_ptr<plat::Surface> Target(int bits) {
    plat::SurfaceDesc d;
    d.width = 64;
    d.height = 48;
    d.caps = plat::kCapsOffscreenPlain | plat::kCapsSystemMemory | plat::kCaps3DDevice;
    d.hasFormat = true;
    d.format = bits == 8 ? plat::PixelFormat{plat::kPixelRgb | plat::kPixelIndexed8, 8, 0, 0, 0}
                         : plat::PixelFormat{plat::kPixelRgb, 16, 0xF800, 0x07E0, 0x001F};
    std::shared_ptr<plat::Surface> s;
    EXPECT_EQ(plat::CreateSurface(d, &s), DrawResult::Ok);
    if (bits == 8) {
      // The tests read these indices back: 1 is red, 2 blue, 3 green, 4 white. The rest stay zero,
      // so index 0 is the black that a cleared target shows.
      std::vector<plat::PaletteEntry> e(256);
      e[1] = {255, 0, 0, 0};
      e[2] = {0, 0, 255, 0};
      e[3] = {0, 255, 0, 0};
      e[4] = {255, 255, 255, 0};
      std::shared_ptr<plat::Palette> p;
      EXPECT_EQ(plat::CreatePalette(0x44, e, &p), DrawResult::Ok);
      s->SetPalette(p);
    }
    return s;
  }

  static std::vector<std::uint8_t> Pixels(plat::Surface& s) { return plat::ReadPixels(s); }

  plat::RmSystem* system = nullptr;
};

TEST_F(RetainedTest, ACubeAheadOfTheCameraFillsTheMiddleWithItsNearFace) {
  auto target = Target(8);
  plat::RmDevice* device = system->CreateDeviceFromSurface(1, target);
  ASSERT_NE(device, nullptr);
  plat::RmFrame* scene = system->CreateFrame(nullptr);
  plat::RmFrame* camera = system->CreateFrame(scene);
  // Five units back on z, looking along +z, which puts the red face at z = -1 four units ahead.
  camera->SetPosition(scene, 0, 0, -5);
  camera->SetOrientation(scene, {0, 0, 1}, {0, 1, 0});
  plat::RmMeshBuilder* builder = system->CreateMeshBuilder();
  std::string error;
  ASSERT_TRUE(builder->LoadBytes(Bytes(CubeFile()), nullptr, &error)) << error;
  plat::RmMesh* mesh = builder->CreateMesh();
  plat::RmFrame* cube = system->CreateFrame(scene);
  // The frame must keep the mesh alive by itself, because the test drops its own references to
  // mesh and builder before anything is drawn.
  cube->AddVisual(mesh);
  mesh->Release();
  builder->Release();

  plat::RmViewport* view = system->CreateViewport(device, camera, 0, 0, 64, 48);
  view->SetBack(100);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  // The three pairs of faces are all counted, including those hidden behind the red one.
  EXPECT_EQ(plat::RmLastRenderStats().faces, 6);
  const std::vector<std::uint8_t> px = Pixels(*target);
  // The near face (z = -1, red) 4 units away; with the field 0.5 a unit
  // there spans 64 / 2 / 0.5 / 4 = 16 pixels.
  EXPECT_EQ(px[24 * 64 + 32], 1);  // red in the middle
  // With 16 pixels either side of column 32 the face starts at column 16, so 17 is inside and 14
  // outside.
  EXPECT_EQ(px[24 * 64 + 17], 1);
  EXPECT_EQ(px[24 * 64 + 14], 0);  // black outside
  EXPECT_EQ(px[2 * 64 + 32], 0);
  int red = 0;
  for (const std::uint8_t v : px) red += v == 1;
  // The face should cover 32 by 32 = 1024 pixels. The tolerance allows one pixel more or less in
  // both directions: 33 by 33 is 65 over, 31 by 31 is 63 under.
  EXPECT_NEAR(red, 32 * 32, 80);

  // Turned half a turn about y the blue back face (z = +1) comes to the front.
  cube->SetOrientation(scene, {0, 0, -1}, {0, 1, 0});
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  EXPECT_EQ(Pixels(*target)[24 * 64 + 32], 2);

  // Moved aside out of the view: nothing but black.
  cube->SetPosition(scene, 50, 0, 0);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  for (const std::uint8_t v : Pixels(*target)) ASSERT_EQ(v, 0);

  // Behind the camera the cube is clipped away, not mirrored.
  cube->SetPosition(scene, 0, 0, -10);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  for (const std::uint8_t v : Pixels(*target)) ASSERT_EQ(v, 0);

  // The camera inside the cube sees its faces all round, clipped at the front plane.
  cube->SetPosition(scene, 0, 0, -5);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  // The cube still has its half turn, so its red face is now at z = -4, one unit ahead of the
  // camera at -5, and is seen from inside.
  EXPECT_EQ(Pixels(*target)[24 * 64 + 32], 1);

  view->Release();
  device->Release();
  cube->Release();
  camera->Release();
  scene->Release();
}

TEST_F(RetainedTest, RendersInto16BitSurfacesToo) {
  auto target = Target(16);
  plat::RmDevice* device = system->CreateDeviceFromSurface(1, target);
  ASSERT_NE(device, nullptr);
  plat::RmFrame* scene = system->CreateFrame(nullptr);
  plat::RmFrame* camera = system->CreateFrame(scene);
  // No orientation is set this time: a new frame already looks along +z.
  camera->SetPosition(scene, 0, 0, -5);
  plat::RmMeshBuilder* builder = system->CreateMeshBuilder();
  ASSERT_TRUE(builder->LoadBytes(Bytes(CubeFile()), nullptr, nullptr));
  plat::RmMesh* mesh = builder->CreateMesh();
  // The mesh hangs directly on the scene frame, so the root's own visuals must be drawn too and
  // not just those of its children.
  scene->AddVisual(mesh);
  mesh->Release();
  builder->Release();
  plat::RmViewport* view = system->CreateViewport(device, camera, 0, 0, 64, 48);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  const std::vector<std::uint8_t> px = Pixels(*target);
  // Puts a pixel together from two bytes, low byte first; the shift binds tighter than the bitwise
  // or.
  const auto at = [&](int x, int y) {
    return px[static_cast<std::size_t>((y * 64 + x) * 2)] | px[static_cast<std::size_t>((y * 64 + x) * 2 + 1)] << 8;
  };
  // Full red in the 5-6-5 format, with the green and blue bits clear.
  EXPECT_EQ(at(32, 24), 0xF800);
  EXPECT_EQ(at(2, 2), 0);
  view->Release();
  device->Release();
  camera->Release();
  scene->Release();
}

TEST_F(RetainedTest, ADecalStandsOnItsBottomCentreAndSkipsItsTransparentColour) {
  auto target = Target(8);
  plat::RmDevice* device = system->CreateDeviceFromSurface(1, target);
  plat::RmFrame* scene = system->CreateFrame(nullptr);
  plat::RmFrame* camera = system->CreateFrame(scene);
  camera->SetPosition(scene, 0, 0, -8);
  plat::RmImage image;
  image.width = image.height = image.bytesPerLine = 4;
  image.pixels.assign(16, 2);             // blue
  image.pixels[0] = image.pixels[1] = 3;  // two green (transparent) texels top left
  image.palette.assign(256, plat::PaletteEntry{});
  image.palette[2] = {0, 0, 255, 0};
  image.palette[3] = {0, 255, 0, 0};
  plat::RmTexture* tex = system->CreateTexture(&image);
  tex->SetDecalSize(2, 2);
  // The origin is counted in texels from the top left: (2, 4) in a 4 by 4 image is the middle of
  // its bottom edge, the point that is placed at the frame's position.
  tex->SetDecalOrigin(2, 4);
  tex->SetDecalTransparency(1);
  // Pure green as 0xRRGGBB, so it matches palette entry 3 by its colour and not by its index.
  tex->SetDecalTransparentColor(0xFF00);
  plat::RmFrame* decal = system->CreateFrame(scene);
  decal->AddVisual(tex);
  decal->SetPosition(scene, 0, 0, 0);
  plat::RmViewport* view = system->CreateViewport(device, camera, 0, 0, 64, 48);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  EXPECT_EQ(plat::RmLastRenderStats().decals, 1);
  // 2 units at 8 units: 64 / 2 / 0.5 * 2 / 8 = 16 pixels, standing on row 24,
  // centred on column 32.
  const std::vector<std::uint8_t> px = Pixels(*target);
  // The decal covers columns 24 to 39 and rows 8 to 23, four pixels to a texel. Row 23 is its last
  // and row 24 is already background.
  EXPECT_EQ(px[23 * 64 + 32], 2);
  EXPECT_EQ(px[24 * 64 + 32], 0);
  EXPECT_EQ(px[9 * 64 + 39], 2);
  // Column 25 of row 9 falls in the top left texel, which is green and left out, while column 39
  // falls in the last texel of that row and is blue.
  EXPECT_EQ(px[9 * 64 + 25], 0);  // transparent texel
  EXPECT_EQ(px[20 * 64 + 23], 0);
  // A changed image shows at the next render.
  image.pixels.assign(16, 3);
  // Entry 3 turns from green to red, so it no longer matches the transparent colour and is drawn.
  // It comes out as index 1, the target's red, because colours are matched between the two
  // palettes.
  image.palette[3] = {255, 0, 0, 0};
  // The texture goes on using the caller's image, so the image has to stay alive, and this call is
  // what tells the texture to look at it again.
  tex->Changed();
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  EXPECT_EQ(Pixels(*target)[20 * 64 + 32], 1);
  tex->Release();
  view->Release();
  device->Release();
  decal->Release();
  camera->Release();
  scene->Release();
}

TEST_F(RetainedTest, FramesCarryTheirParentsTransformAndReferences) {
  plat::RmFrame* scene = system->CreateFrame(nullptr);
  plat::RmFrame* a = system->CreateFrame(scene);
  a->SetPosition(nullptr, 10, 0, 0);
  a->SetOrientation(nullptr, {1, 0, 0}, {0, 1, 0});  // a quarter turn: local z along world x
  plat::RmFrame* b = system->CreateFrame(a);
  // A null reference means the parent. Five units along a's z axis, which points along world x,
  // added to a's own 10 give the 15 expected below.
  b->SetPosition(nullptr, 0, 0, 5);
  const plat::RmVector p = b->WorldPosition();
  EXPECT_NEAR(p.x, 15, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // The given point has to be taken back through a's turn and shift before it is stored, or the
  // world position would not come out as asked.
  b->SetPosition(scene, 1, 2, 3);  // relative to the scene, whatever the parent
  const plat::RmVector q = b->WorldPosition();
  EXPECT_NEAR(q.x, 1, 1e-5);
  EXPECT_NEAR(q.y, 2, 1e-5);
  EXPECT_NEAR(q.z, 3, 1e-5);
  EXPECT_EQ(b->GetParent(), a);
  // One reference belongs to the test and one to the parent; DeleteChild() below gives up the
  // parent's and leaves the test's.
  EXPECT_EQ(b->RefCount(), 2);
  a->DeleteChild(b);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(b->RefCount(), 1);
  b->AddChild(b);  // no cycles
  // The scene is a's parent, so taking it as a child would close a ring. The request is ignored
  // and the scene stays a root.
  a->AddChild(scene);
  EXPECT_EQ(scene->GetParent(), nullptr);
  bool destroyed = false;
  b->AddDestroyCallback([&](plat::RmObject*) { destroyed = true; });
  // The last reference, so the callback has to run inside this call, while the captured flag is
  // still in scope.
  b->Release();
  EXPECT_TRUE(destroyed);
  a->Release();  // the scene still holds it
  scene->Release();
}

}  // namespace

namespace {

// Clearing a viewport blacks out and resets the depths of exactly its part
// of the target, at both depths and wherever it sits against the edges.
TEST_F(RetainedTest, ClearingTouchesOnlyTheViewportsPartOfTheTarget) {
  struct Case {
    int bits, x, y, w, h;
  };
  // Some rectangles hang over an edge and must be cut to the target: -4, 40, 30 by 20 leaves
  // columns 0 to 25 and rows 40 to 47, and 60, 44, 10 by 10 leaves the last 4 by 4 corner.
  const Case cases[] = {{8, 0, 0, 64, 48},  {8, 5, 7, 13, 9},   {8, -4, 40, 30, 20}, {8, 50, -3, 40, 10},
                        {16, 3, 2, 17, 11}, {16, -2, -2, 9, 5}, {16, 60, 44, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << "-bit " << c.x << "," << c.y << " " << c.w << "x" << c.h);
    auto target = Target(c.bits);
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(target->Lock(&bits, &pitch), DrawResult::Ok);
    const int bpp = c.bits / 8;
    // The pattern runs from 1 to 200 and so never holds a 0, which means a cleared byte cannot be
    // mistaken for an untouched one. Rows are stepped by pitch, which may be more than the width.
    for (int y = 0; y < 48; ++y)
      for (int i = 0; i < 64 * bpp; ++i) bits[y * pitch + i] = static_cast<std::uint8_t>(1 + (y * 7 + i) % 200);
    target->Unlock();
    const std::vector<std::uint8_t> before = Pixels(*target);
    plat::RmDevice* device = system->CreateDeviceFromSurface(1, target);
    // Written straight into the device with a value other than the cleared 0, so that untouched
    // depths show as 0.5.
    device->m_depth.assign(64 * 48, 0.5f);
    plat::RmFrame* camera = system->CreateFrame(nullptr);
    plat::RmViewport* view = system->CreateViewport(device, camera, c.x, c.y, c.w, c.h);
    ASSERT_TRUE(view->Clear());
    const std::vector<std::uint8_t> after = Pixels(*target);
    ASSERT_EQ(after.size(), before.size());
    // Taken from the size read back rather than from the pitch, which need not be the same.
    const std::size_t row = after.size() / 48;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        // Tests the rectangle as asked for, without cutting it; x and y stay within the target
        // anyway, so the overhanging parts simply do not come up.
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        for (int b = 0; b < bpp; ++b) {
          const std::size_t i = static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x * bpp + b);
          ASSERT_EQ(after[i], inside ? 0 : before[i]) << x << "," << y;
        }
        ASSERT_EQ(device->m_depth[static_cast<std::size_t>(y * 64 + x)], inside ? 0.0f : 0.5f) << x << "," << y;
      }
    view->Release();
    camera->Release();
    device->Release();
  }
}

}  // namespace
