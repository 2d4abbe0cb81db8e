// The software retained-mode layer: .x files read and refused, frames and
// their transforms, and the pixels of a rendered cube and decal.
#include "platform/retained.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/xfile.h"

namespace {

using plat::DrawResult;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A unit cube about the origin: six coloured faces, each a quad.
std::string CubeFile() {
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

TEST(XFileTest, ReadsACubeWithNamedAndInlineMaterials) {
  plat::XMesh mesh;
  std::string error;
  ASSERT_TRUE(plat::ParseXFile(Bytes(CubeFile()), &mesh, &error)) << error;
  EXPECT_EQ(mesh.positions.size(), 24u);
  ASSERT_EQ(mesh.faces.size(), 6u);
  ASSERT_EQ(mesh.materials.size(), 2u);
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
  EXPECT_EQ(mesh.uvs.size(), 6u);
  ASSERT_EQ(mesh.materials.size(), 1u);
  EXPECT_EQ(mesh.materials[0].textureName, "road.ppm");
  EXPECT_FLOAT_EQ(mesh.materials[0].power, 5.0f);
}

TEST(XFileTest, RefusesBadFiles) {
  const std::string head = "xof 0302txt 0032\n";
  const std::string cases[] = {
      "",
      "xof 0302bin 0032\n Mesh { }",
      head,                                                           // no mesh
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,5;; }",      // index beyond the vertices
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",        // a face of two
      head + "Mesh { 99999999; 0;0;0;; 0; }",                         // count beyond the limit
      head + "Mesh { 60000; 0;0;0;; 0; }",                            // count beyond the file
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;",        // not closed
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 3;; {X} } }",
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; {Nobody} } }",
      head + "Mesh { 3; 0;0;0;, 1e99;0;0;, 0;1;0;; 1; 3;0,1,2;; }",  // out of range
      head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }",
      head + std::string(200, '{'),
  };
  for (const std::string& c : cases) {
    plat::XMesh mesh;
    std::string error;
    EXPECT_FALSE(plat::ParseXFile(Bytes(c), &mesh, &error)) << c;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(mesh.faces.empty());
  }
}

class RetainedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(plat::OpenDisplay(0, false), DrawResult::Ok);
    system = new plat::RmSystem;
  }
  void TearDown() override {
    system->Release();
    plat::CloseDisplay();
  }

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

  static std::vector<std::uint8_t> Pixels(plat::Surface& s) { return s.ReadPixels(); }

  plat::RmSystem* system = nullptr;
};

TEST_F(RetainedTest, ACubeAheadOfTheCameraFillsTheMiddleWithItsNearFace) {
  auto target = Target(8);
  plat::RmDevice* device = system->CreateDeviceFromSurface(1, target);
  ASSERT_NE(device, nullptr);
  plat::RmFrame* scene = system->CreateFrame(nullptr);
  plat::RmFrame* camera = system->CreateFrame(scene);
  camera->SetPosition(scene, 0, 0, -5);
  camera->SetOrientation(scene, {0, 0, 1}, {0, 1, 0});
  plat::RmMeshBuilder* builder = system->CreateMeshBuilder();
  std::string error;
  ASSERT_TRUE(builder->LoadBytes(Bytes(CubeFile()), nullptr, &error)) << error;
  plat::RmMesh* mesh = builder->CreateMesh();
  plat::RmFrame* cube = system->CreateFrame(scene);
  cube->AddVisual(mesh);
  mesh->Release();
  builder->Release();

  plat::RmViewport* view = system->CreateViewport(device, camera, 0, 0, 64, 48);
  view->SetBack(100);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  EXPECT_EQ(plat::RmLastRenderStats().faces, 6);
  const std::vector<std::uint8_t> px = Pixels(*target);
  // The near face (z = -1, red) 4 units away; with the field 0.5 a unit
  // there spans 64 / 2 / 0.5 / 4 = 16 pixels.
  EXPECT_EQ(px[24 * 64 + 32], 1);  // red in the middle
  EXPECT_EQ(px[24 * 64 + 17], 1);
  EXPECT_EQ(px[24 * 64 + 14], 0);  // black outside
  EXPECT_EQ(px[2 * 64 + 32], 0);
  int red = 0;
  for (const std::uint8_t v : px) red += v == 1;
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
  camera->SetPosition(scene, 0, 0, -5);
  plat::RmMeshBuilder* builder = system->CreateMeshBuilder();
  ASSERT_TRUE(builder->LoadBytes(Bytes(CubeFile()), nullptr, nullptr));
  plat::RmMesh* mesh = builder->CreateMesh();
  scene->AddVisual(mesh);
  mesh->Release();
  builder->Release();
  plat::RmViewport* view = system->CreateViewport(device, camera, 0, 0, 64, 48);
  ASSERT_TRUE(view->Clear());
  ASSERT_TRUE(view->Render(scene));
  const std::vector<std::uint8_t> px = Pixels(*target);
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>((y * 64 + x) * 2)] | px[static_cast<std::size_t>((y * 64 + x) * 2 + 1)] << 8; };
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
  image.pixels.assign(16, 2);        // blue
  image.pixels[0] = image.pixels[1] = 3;  // two green (transparent) texels top left
  image.palette.assign(256, plat::PaletteEntry{});
  image.palette[2] = {0, 0, 255, 0};
  image.palette[3] = {0, 255, 0, 0};
  plat::RmTexture* tex = system->CreateTexture(&image);
  tex->SetDecalSize(2, 2);
  tex->SetDecalOrigin(2, 4);
  tex->SetDecalTransparency(1);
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
  EXPECT_EQ(px[23 * 64 + 32], 2);
  EXPECT_EQ(px[24 * 64 + 32], 0);
  EXPECT_EQ(px[9 * 64 + 39], 2);
  EXPECT_EQ(px[9 * 64 + 25], 0);  // transparent texel
  EXPECT_EQ(px[20 * 64 + 23], 0);
  // A changed image shows at the next render.
  image.pixels.assign(16, 3);
  image.palette[3] = {255, 0, 0, 0};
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
  b->SetPosition(nullptr, 0, 0, 5);
  const plat::RmVector p = b->WorldPosition();
  EXPECT_NEAR(p.x, 15, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  b->SetPosition(scene, 1, 2, 3);  // relative to the scene, whatever the parent
  const plat::RmVector q = b->WorldPosition();
  EXPECT_NEAR(q.x, 1, 1e-5);
  EXPECT_NEAR(q.y, 2, 1e-5);
  EXPECT_NEAR(q.z, 3, 1e-5);
  EXPECT_EQ(b->GetParent(), a);
  EXPECT_EQ(b->RefCount(), 2);
  a->DeleteChild(b);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(b->RefCount(), 1);
  b->AddChild(b);  // no cycles
  a->AddChild(scene);
  EXPECT_EQ(scene->GetParent(), nullptr);
  bool destroyed = false;
  b->AddDestroyCallback([&](plat::RmObject*) { destroyed = true; });
  b->Release();
  EXPECT_TRUE(destroyed);
  a->Release();  // the scene still holds it
  scene->Release();
}

}  // namespace
