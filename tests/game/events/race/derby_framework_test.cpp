// The race's retained-mode framework over the software layer, on the
// generated course meshes: start and end, drivers, the texture cache, frame
// copies, decals, devices and viewports, and a piece rendered to pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/generator.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "events/race/derby/rm/rmframework.h"
#include "platform/testing.h"
#include "platform/trace.h"
#include "screen/settings.h"
#include "support/game_fixture.h"

namespace {

class DerbyFrameworkTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    static bool made = [] {
      const std::string names[] = {"event-derby-track"};
      datagen::Generate(datagen::Tree{testsupport::GameDataTree()}, names);
      return true;
    }();
    (void)made;
    GameTest::SetUp();
  }
  std::string Rd(const char* name) const { return (gDataPath + "rd\\" + name).Text(); }
  std::string RdDir() const { return (gDataPath + "rd").Text(); }
  plat::RmFrame* LoadPiece(const char* name, float power = 50.0f) {
    return RMLoadFrameFromFile(Rd(name).c_str(), RdDir().c_str(), nullptr, 1, kRMQualitySolidFlat, 8, power);
  }
};

bool HasLine(const plat::TraceCapture& t, const std::string& text) {
  for (const std::string& l : t.Lines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(DerbyFrameworkTest, StartsOnceAndEndsOnce) {
  ASSERT_NE(GetD3DRM(), nullptr);  // the start-up made it
  EXPECT_GE(RMDriverCount(), 1);
  EXPECT_EQ(RMDriver(0)->mono, 1);
  EXPECT_EQ(InitD3DRM(), 0);
  plat::RmSystem* before = GetD3DRM();
  EXPECT_EQ(GetD3DRM(), before);
  EXPECT_EQ(ShutdownD3DRM(), 1);
  EXPECT_EQ(GetD3DRM(), nullptr);
  EXPECT_EQ(RMDriverCount(), 0);
  {
    plat::TraceCapture trace;
    EXPECT_EQ(ShutdownD3DRM(), 0);
    EXPECT_TRUE(HasLine(trace, "Not initialized"));
    EXPECT_EQ(D3DRMSetDefaultTextureShades(1), 0);
  }
  // A desktop depth without a bit-depth flag records no driver.
  RMSetDesktopDepthOverride(15);
  {
    plat::TraceCapture trace;
    EXPECT_EQ(InitD3DRM(), 0);
    EXPECT_TRUE(HasLine(trace, "Could not find a D3D driver which is compatible with this display depth"));
  }
  RMSetDesktopDepthOverride(0);
  EXPECT_EQ(InitD3DRM(), 1);
  EXPECT_EQ(D3DRMSetDefaultTextureColors(256), 1);
  EXPECT_EQ(D3DRMSetDefaultTextureShades(1), 1);
}

TEST_F(DerbyFrameworkTest, MeshesNamingOneTextureLoadItOnceWhileItLives) {
  EXPECT_EQ(RMTextureCacheCount(), 0);
  plat::RmFrame* a = LoadPiece("sl.x");
  ASSERT_NE(a, nullptr);
  const int afterOne = RMTextureCacheCount();
  EXPECT_EQ(afterOne, 1);  // the road: the start texture no face of it uses went with the builder
  plat::RmFrame* b = LoadPiece("tll.x");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(RMTextureCacheCount(), afterOne);
  const auto* meshA = dynamic_cast<plat::RmMesh*>(a->GetVisuals().at(0));
  const auto* meshB = dynamic_cast<plat::RmMesh*>(b->GetVisuals().at(0));
  ASSERT_TRUE(meshA && meshB);
  EXPECT_EQ(meshA->faces[0].texture, meshB->faces[0].texture);
  // A copy shares the mesh and has no parent.
  plat::RmFrame* copy = DuplicateFrame(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetVisuals().at(0), a->GetVisuals().at(0));
  EXPECT_EQ(copy->GetParent(), nullptr);
  copy->Release();
  a->Release();
  b->Release();
  // The textures went with their last mesh; the next load reads them again.
  EXPECT_EQ(RMTextureCacheCount(), 0);
  plat::RmFrame* c = LoadPiece("sd.x");
  EXPECT_EQ(RMTextureCacheCount(), afterOne);
  c->Release();
}

TEST_F(DerbyFrameworkTest, FailedLoadsReportAndReturnNull) {
  plat::TraceCapture trace;
  EXPECT_EQ(LoadPiece("nothere.x"), nullptr);
  EXPECT_TRUE(HasLine(trace, "RMLoadFrameFromFile failed."));
  // A mesh whose texture has no BMP fails cleanly.
  datagen::WriteFile(
      testsupport::GameDataTree() / "data" / "rd" / "badtex.x",
      "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
      " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"gone.ppm\"; } } }\n"
      " MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; } }\n");
  EXPECT_EQ(LoadPiece("badtex.x"), nullptr);
  EXPECT_EQ(DuplicateFrame(nullptr), nullptr);
  EXPECT_EQ(RMCreateDecalFrame(nullptr, {1, 1}, nullptr, 1, 0xFF00), nullptr);
  EXPECT_EQ(RMCreateDevice(nullptr, 1, 0), nullptr);
  EXPECT_EQ(RMCreateViewport(nullptr, nullptr, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(RMRender(nullptr, 0), 0);
  EXPECT_EQ(RMReleaseDevice(nullptr), 0);
  EXPECT_EQ(RMReleaseViewport(nullptr), 0);
  EXPECT_EQ(RMGetCameraHandle(nullptr), nullptr);
}

TEST_F(DerbyFrameworkTest, APieceRendersThroughAViewportIntoTheBackSurface) {
  CDDPalette* palette = LoadPaletteFromBitmap(Rd("palette1.bmp").c_str());
  ASSERT_NE(palette, nullptr);
  CDDDib target(160, 100, 0, 0, 1);
  target.SetPalette(palette);
  RMDeviceRecord* device = RMCreateDevice(&target, 1, 0);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->renderQuality, 136);
  EXPECT_EQ(device->shades, 8);
  plat::RmFrame* scene = GetD3DRM()->CreateFrame(nullptr);
  RMViewportRecord* view = RMCreateViewport(device, scene, {0, 0, 160, 100});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(RMGetCameraHandle(view)->GetParent(), scene);
  plat::RmFrame* piece = LoadPiece("start.x");
  scene->AddChild(piece);
  piece->SetPosition(scene, 0, 0, 0);
  // The camera a little above the start, looking along the piece.
  plat::RmFrame* camera = RMGetCameraHandle(view);
  camera->SetPosition(scene, 0, 12, -28);
  camera->SetOrientation(scene, {0, 0, 1}, {0, 1, 0});
  ASSERT_EQ(RMRender(view, 1), 1);
  ASSERT_EQ(RMUpdateDevice(device), 1);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  ASSERT_EQ(target.Lock(&bits, &pitch), kDibOk);
  // Sky above the horizon is the cleared black; the road below it is not.
  EXPECT_EQ(bits[5 * pitch + 80], 0);
  EXPECT_NE(bits[90 * pitch + 80], 0);
  target.Unlock();
  EXPECT_GT(plat::RmLastRenderStats().faces, 4);
  // A decal over an image of the surface stands in the scene too.
  CDDDib sprite(16, 16, 4, 0, 0);
  sprite.SetPalette(palette);
  plat::RmImage* image = RMCreateImageFromSurface(&sprite, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->bytesPerLine, 16);
  EXPECT_EQ(image->palette.size(), 256u);
  EXPECT_EQ(image->rgb, 0);
  image->pixels.assign(256, 1);
  plat::RmTexture* texture = RMCreateTexture(image);
  plat::RmFrame* decal = RMCreateDecalFrame(texture, {16, 16}, scene, 1, 0xFF00);
  ASSERT_NE(decal, nullptr);
  EXPECT_EQ(texture->m_originX, 8);
  EXPECT_EQ(texture->m_originY, 16);
  ASSERT_EQ(RMRender(view, 0), 1);
  EXPECT_EQ(plat::RmLastRenderStats().decals, 1);
  scene->DeleteChild(decal);
  decal->Release();
  texture->Release();
  RMFreeImage(image);
  EXPECT_EQ(RMReleaseViewport(view), 1);
  EXPECT_EQ(RMReleaseDevice(device), 1);
  piece->Release();
  scene->Release();
  palette->Release();
}

TEST_F(DerbyFrameworkTest, AMaterialOnlyAbovePowerOne) {
  // The mesh gets a material only for a power above 1; either way it loads.
  for (const float power : {0.5f, 1.0f, 1.25f, 50.0f}) {
    plat::RmFrame* frame = LoadPiece("sl.x", power);
    ASSERT_NE(frame, nullptr) << power;
    const auto* mesh = dynamic_cast<plat::RmMesh*>(frame->GetVisuals().at(0));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->hasMaterial, power > 1.0f) << power;
    EXPECT_EQ(mesh->materialPower, power > 1.0f ? power : 0.0f) << power;
    frame->Release();
  }
}

TEST_F(DerbyFrameworkTest, TheCourseMeshesLoadInEachForm) {
  // The start piece is written inside frames, the mines in binary, "mineon.x"
  // compressed: all land where the plain text files put theirs.
  const auto vertices = [&](const char* name) {
    plat::RmFrame* frame = LoadPiece(name);
    EXPECT_NE(frame, nullptr) << name;
    if (!frame) return std::vector<plat::RmVector>{};
    const auto* mesh = dynamic_cast<plat::RmMesh*>(frame->GetVisuals().at(0));
    std::vector<plat::RmVector> v = mesh ? mesh->vertices : std::vector<plat::RmVector>{};
    frame->Release();
    return v;
  };
  const auto straight = vertices("sl.x"), start = vertices("start.x");
  ASSERT_EQ(start.size(), straight.size());
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_NEAR(start[i].x, straight[i].x, 1e-3) << i;
    EXPECT_NEAR(start[i].y, straight[i].y, 1e-3) << i;
    EXPECT_NEAR(start[i].z, straight[i].z, 1e-3) << i;
  }
  const auto off = vertices("mineoff.x"), on = vertices("mineon.x");
  ASSERT_EQ(off.size(), 16u);
  ASSERT_EQ(on.size(), 16u);
  for (std::size_t i = 0; i < off.size(); ++i) {
    EXPECT_EQ(on[i].x, off[i].x);
    EXPECT_EQ(on[i].z, off[i].z);
  }
  EXPECT_FLOAT_EQ(off[2].y, 1.4f);
}

}  // namespace
