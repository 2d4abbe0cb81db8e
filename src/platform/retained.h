// A small retained-mode 3D layer rendered in software: reference-counted
// frames (a position and an orientation relative to a parent, children and
// visuals), meshes (vertices, polygon faces with a colour or a texture),
// textures over caller-owned 8-bit images that can also be shown as
// camera-facing decals, and a device that renders viewports into an 8-bit
// palettised or 16-bit surface of the display layer with a depth buffer.
// Coordinates are left-handed: x right, y up, z away from the camera.
//
// Nothing here keeps game state; the same calls draw the same pixels (float
// code in one fixed order). No lights: faces are drawn in their colour or
// texture, unshaded. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/xfile.h"

namespace plat {

struct RmVector {
  float x = 0, y = 0, z = 0;
};

// The image record a texture shows; the caller owns it and its pixels and
// tells the texture when they change.
struct RmImage {
  int width = 0, height = 0;
  int aspectX = 1, aspectY = 1;
  int depth = 8;
  int rgb = 0;
  int bytesPerLine = 0;
  std::vector<std::uint8_t> pixels;  // height rows of bytesPerLine
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
  std::vector<PaletteEntry> palette;
};

class RmObject {
 public:
  RmObject(const RmObject&) = delete;
  RmObject& operator=(const RmObject&) = delete;
  void AddRef() { ++m_refs; }
  // Deletes the object, after its destroy callbacks, when the last reference goes.
  int Release();
  void AddDestroyCallback(std::function<void(RmObject*)> callback) { m_onDestroy.push_back(std::move(callback)); }
  int RefCount() const { return m_refs; }

 protected:
  RmObject() = default;
  virtual ~RmObject() = default;

 private:
  int m_refs = 1;
  std::vector<std::function<void(RmObject*)>> m_onDestroy;
};

class RmTexture : public RmObject {
 public:
  // Borrows the image (owned == false) or takes it.
  RmTexture(RmImage* image, bool owned);
  RmImage* GetImage() const { return m_image; }
  void Changed() { ++m_serial; }
  std::uint64_t Serial() const { return m_serial; }
  void SetShades(int n) { m_shades = n; }
  int Shades() const { return m_shades; }
  void SetDecalScale(int on) { m_decalScale = on; }
  void SetDecalSize(float w, float h) { m_decalWidth = w, m_decalHeight = h; }
  void SetDecalOrigin(int x, int y) { m_originX = x, m_originY = y; }
  void SetDecalTransparency(int on) { m_transparent = on; }
  void SetDecalTransparentColor(std::uint32_t rgb) { m_transparentColour = rgb; }

  int m_decalScale = 1;
  float m_decalWidth = 1, m_decalHeight = 1;
  int m_originX = 0, m_originY = 0;
  int m_transparent = 0;
  std::uint32_t m_transparentColour = 0;  // 0x00RRGGBB

 protected:
  ~RmTexture() override;

 private:
  RmImage* m_image;
  bool m_owned;
  std::uint64_t m_serial = 0;
  int m_shades = 16;
};

struct RmFace {
  std::vector<std::uint32_t> indices;
  std::uint32_t colour = 0xFFFFFF;  // 0x00RRGGBB, used without a texture
  RmTexture* texture = nullptr;     // one reference held by the mesh
};

class RmMesh : public RmObject {
 public:
  RmMesh() = default;
  std::vector<RmVector> vertices;
  std::vector<float> uvs;  // u, v per vertex, or empty
  std::vector<RmFace> faces;
  int quality = 0;
  int perspective = 0;
  bool hasMaterial = false;  // the builder's material, when it had one
  float materialPower = 0;

 protected:
  ~RmMesh() override;
};

// Gives the texture a mesh file names; returns nullptr to refuse the load.
using RmTextureLoader = std::function<RmTexture*(const std::string& name)>;

class RmMeshBuilder : public RmObject {
 public:
  RmMeshBuilder() = default;
  // A .x file in any of its forms; every texture name it gives goes through loader. False
  // (nothing kept, error set) on a missing or refused file or a refused texture.
  bool Load(const std::string& path, const RmTextureLoader& loader, std::string* error);
  // The same from bytes already read.
  bool LoadBytes(std::span<const std::uint8_t> bytes, const RmTextureLoader& loader, std::string* error);
  void SetPerspective(int on) { m_perspective = on; }
  void SetQuality(int q) { m_quality = q; }
  // Specular power; kept for the meshes made after (there is no lighting).
  void SetMaterial(float power) { m_materialPower = power, m_hasMaterial = true; }
  bool HasMaterial() const { return m_hasMaterial; }
  RmMesh* CreateMesh() const;

 protected:
  ~RmMeshBuilder() override;

 private:
  void Clear();
  XMesh m_mesh;
  std::vector<RmTexture*> m_textures;  // per material, or null
  int m_perspective = 0;
  int m_quality = 0;
  float m_materialPower = 0;
  bool m_hasMaterial = false;
};

class RmFrame : public RmObject {
 public:
  RmFrame() = default;
  // The child gains a reference and leaves any earlier parent.
  void AddChild(RmFrame* child);
  void DeleteChild(RmFrame* child);
  RmFrame* GetParent() const { return m_parent; }
  const std::vector<RmFrame*>& Children() const { return m_children; }
  // Relative to reference (null: the parent).
  void SetPosition(const RmFrame* reference, float x, float y, float z);
  void SetOrientation(const RmFrame* reference, RmVector direction, RmVector up);
  // The frame's origin and axes in world space (the topmost ancestor's space).
  void WorldTransform(float out[12]) const;
  RmVector WorldPosition() const;
  // A mesh or a texture (shown as a decal); takes a reference.
  void AddVisual(RmObject* visual);
  const std::vector<RmObject*>& GetVisuals() const { return m_visuals; }
  // A new frame without parent or visuals, with the same position and orientation.
  RmFrame* Clone() const;

 protected:
  ~RmFrame() override;

 private:
  RmFrame* m_parent = nullptr;
  std::vector<RmFrame*> m_children;
  std::vector<RmObject*> m_visuals;
  // Local transform: rows are the x, y and z axes, then the origin.
  float m_m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

// One offered driver: a software ramp (mono) model and a software RGB model.
struct RmDriverDesc {
  int id = 0;
  std::string name;
  std::uint32_t hardwareColourModel = 0, hardwareDepths = 0;
  std::uint32_t softwareColourModel = 0, softwareDepths = 0;
};
inline constexpr std::uint32_t kRmColourMono = 1;
inline constexpr std::uint32_t kRmColourRgb = 2;
std::vector<RmDriverDesc> RmEnumDrivers();

class RmDevice : public RmObject {
 public:
  explicit RmDevice(std::shared_ptr<Surface> target);
  Surface* Target() const { return m_target.get(); }
  int GetQuality() const { return m_quality; }
  void SetQuality(int q) { m_quality = q; }
  int GetDither() const { return m_dither; }
  void SetDither(int d) { m_dither = d; }
  int GetTextureQuality() const { return m_textureQuality; }
  void SetTextureQuality(int q) { m_textureQuality = q; }
  void SetShades(int n) { m_shades = n; }
  int Shades() const { return m_shades; }
  void SetBufferCount(int n) { m_buffers = n; }
  int BufferCount() const { return m_buffers; }
  // The pictures are drawn straight into the target: nothing to present.
  bool Update();

  std::vector<float> m_depth;  // 1/z per target pixel, 0 far

 private:
  std::shared_ptr<Surface> m_target;
  int m_quality = 0, m_dither = 0, m_textureQuality = 0, m_shades = 32, m_buffers = 1;
};

class RmViewport : public RmObject {
 public:
  RmViewport(RmDevice* device, RmFrame* camera, int x, int y, int w, int h);
  void SetBack(float back) { m_back = back; }
  void SetFront(float front) { m_front = front; }
  void SetField(float field) { m_field = field; }
  float Field() const { return m_field; }
  RmFrame* Camera() const { return m_camera; }
  bool ForceUpdate(int x0, int y0, int x1, int y1);
  // Fills the rectangle with palette index 0 (black) and resets its depths.
  bool Clear();
  // Draws every visual of the scene tree seen by the camera.
  bool Render(const RmFrame* scene);
  int X() const { return m_x; }
  int Y() const { return m_y; }
  int Width() const { return m_w; }
  int Height() const { return m_h; }

 protected:
  ~RmViewport() override;

 private:
  RmDevice* m_device;
  RmFrame* m_camera;
  int m_x, m_y, m_w, m_h;
  float m_front = 1.0f, m_back = 100.0f, m_field = 0.5f;
};

// The root object: makes frames, textures, devices and viewports and holds
// the default texture settings.
class RmSystem : public RmObject {
 public:
  RmSystem() = default;
  // The caller holds the new frame's one reference; a parent holds another.
  RmFrame* CreateFrame(RmFrame* parent);
  RmMeshBuilder* CreateMeshBuilder() { return new RmMeshBuilder; }
  // The texture borrows the image.
  RmTexture* CreateTexture(RmImage* image);
  // Null for no surface or a surface neither 8-bit palettised nor 16-bit.
  RmDevice* CreateDeviceFromSurface(int driverId, std::shared_ptr<Surface> surface);
  RmViewport* CreateViewport(RmDevice* device, RmFrame* camera, int x, int y, int w, int h);
  bool SetDefaultTextureColors(int n);
  bool SetDefaultTextureShades(int n);
  int m_textureColours = 64, m_textureShades = 16;
};

}  // namespace plat
