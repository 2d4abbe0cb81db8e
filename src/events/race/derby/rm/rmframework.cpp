/*
 * Wraps the retained-mode 3D system in records and helpers that trace their failures and report
 * them as 0 or null. InitD3DRM comes first: it lists the drivers that fit the desktop depth and
 * creates the system and the texture cache, which the other functions reach through one shared
 * state. A device is then made on a surface, viewports with their own cameras on the device, and
 * mesh or decal frames in the scene. Textures named by mesh files pass through the cache, so
 * meshes can share them. RMRender draws a viewport, while RMUpdateDevice is a separate call.
 */
#include "events/race/derby/rm/rmframework.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/list.h"
#include "base/trace.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"

namespace {

constexpr int kMaxDrivers = 10;
constexpr int kTexturePathSize = 256;

struct TextureCacheEntry {
  plat::RmTexture* texture = nullptr;
  // Zero-filled to the end, because the comparison covers the whole array and not just the text.
  char path[kTexturePathSize] = {};
};

struct RMState {
  plat::RmSystem* system = nullptr;
  int desktopDepth = 0;
  RMDriverEntry drivers[kMaxDrivers];
  int driverCount = 0;
  int chosen = -1;
  // The entries belong to the cache, the textures do not: an entry holds a plain pointer without a
  // reference of its own.
  std::unique_ptr<CList> textureCache;
};

RMState gRM;
int gDepthOverride = 0;
// Counts caches, so that a texture outliving its cache leaves the next one alone.
int gCacheGeneration = 0;

const char* ErrorText() { return GetD3DRMErrorText(0); }

int CompareTextureName(const void* key, const void* data) {
  const auto* a = static_cast<const TextureCacheEntry*>(key);
  const auto* b = static_cast<const TextureCacheEntry*>(data);
  // Compares all 256 bytes, so two names match only when their case and separators are the same
  // too.
  return std::memcmp(a->path, b->path, kTexturePathSize);
}

// Runs while a cached texture is being destroyed, and drops its entry so that a later lookup can't
// return the dead pointer. The entry is deleted before the node that leads to it.
void TextureDestroyCallback(plat::RmObject*, CListNode* node) {
  if (!gRM.textureCache || !node) return;
  delete static_cast<TextureCacheEntry*>(node->data);
  gRM.textureCache->RemoveAt(node);
}

// Maps bits per pixel to the DirectDraw depth flag. An unknown depth gives 0, which matches no
// driver's mask.
std::uint32_t DepthFlag(int depth) {
  switch (depth) {
    case 1: return 0x4000;
    case 2: return 0x2000;
    case 4: return 0x1000;
    case 8: return 0x800;
    case 16: return 0x400;
    case 24: return 0x200;
    case 32: return 0x100;
    default: return 0;
  }
}

// One offered driver; false ends the enumeration.
bool EnumD3DDriverCallback(const plat::RmDriverDesc& d, int* chosen) {
  const bool hardware = d.hardwareColourModel != 0;
  const std::uint32_t model = hardware ? d.hardwareColourModel : d.softwareColourModel;
  const std::uint32_t depths = hardware ? d.hardwareDepths : d.softwareDepths;
  const std::uint32_t flag = DepthFlag(gRM.desktopDepth);
  // A driver that can't draw at the desktop depth is skipped without using a table slot, and the
  // enumeration goes on.
  if (!(depths & flag)) return true;
  RMDriverEntry& e = gRM.drivers[gRM.driverCount];
  e = RMDriverEntry{};
  e.id = d.id;
  // The copy stops one byte short, so the zero left by the reset above still ends a long name.
  std::strncpy(e.name, d.name.c_str(), sizeof e.name - 1);
  // The first fitting driver is taken, and a later one replaces it if it is hardware or its colour
  // model is exactly mono. The last such driver therefore wins.
  if (*chosen < 0 || hardware || model == plat::kRmColourMono) {
    *chosen = gRM.driverCount;
    e.hardware = hardware ? 1 : 0;
    e.mono = (model & plat::kRmColourMono) ? 1 : 0;
  }
  ++gRM.driverCount;
  // Stops once the table is full, so the next call can't write past the last slot.
  return gRM.driverCount < kMaxDrivers;
}

struct TextureArgument {
  const char* textureDir;
  int textureShades;
};

// The BMP picture, as an 8-bit image the texture owns.
plat::RmTexture* LoadTexture(const std::string& path) {
  CDDDib dib(path.c_str(), 0, 0);
  // Only 8-bit pictures are accepted; a failed load or another depth gives null.
  if (!dib.GetSurface() || GetFormatBitCount(dib.GetFormatCode()) != 8) return nullptr;
  // The pixels are copied because the dib goes away at the end of this function, while the image
  // lives on in the texture.
  plat::RmImage* image = RMCreateImageFromSurface(&dib, 1);
  if (!image) return nullptr;
  return new plat::RmTexture(image, true);
}

plat::RmTexture* LoadTextureCallback(const std::string& textureName, const TextureArgument& arg) {
  const std::size_t dot = textureName.find('.');
  // A name without an extension names no BMP file: the load fails.
  if (dot == std::string::npos || dot == 0) return nullptr;
  // Everything from the first dot on is replaced: "wall.ppm" becomes "wall.bmp", and "a.b.ppm"
  // becomes "a.bmp".
  std::string path = textureName.substr(0, dot) + ".bmp";
  if (arg.textureDir) path = std::string(arg.textureDir) + "\\" + path;
  // Leaves room for at least one zero byte after the path in the key.
  if (path.size() >= kTexturePathSize) return nullptr;
  TextureCacheEntry key;
  std::memcpy(key.path, path.data(), path.size());
  plat::RmTexture* texture = nullptr;
  if (gRM.textureCache) {
    if (CListNode* node = gRM.textureCache->FindByKey(&key)) {
      texture = static_cast<TextureCacheEntry*>(node->data)->texture;
      // The mesh loader gets a reference of its own, as it does with a newly made texture, so both
      // cases are released alike.
      texture->AddRef();
    }
  }
  if (!texture) {
    texture = LoadTexture(path);
    if (!texture) return nullptr;
    if (gRM.textureCache) {
      auto* entry = new TextureCacheEntry(key);
      // No AddRef for the cache: an extra reference would keep the texture alive for good, and its
      // destroy callback would never clear the entry.
      entry->texture = texture;
      CListNode* node = gRM.textureCache->AddTail(entry);
      const int generation = gCacheGeneration;
      // The node is valid only as long as this cache. The generation is captured with it, so a
      // texture destroyed after FreeCache doesn't touch a freed node.
      texture->AddDestroyCallback([node, generation](plat::RmObject* o) {
        if (generation == gCacheGeneration) TextureDestroyCallback(o, node);
      });
    }
  }
  // Also applies to a texture found in the cache, so everything sharing it takes the shade count
  // of the latest load.
  texture->SetShades(arg.textureShades);
  return texture;
}

void FreeCache() {
  if (!gRM.textureCache) return;
  // Deletes the entries only; the textures stay with whoever holds references to them.
  for (CListNode* n = gRM.textureCache->m_head; n; n = n->next) delete static_cast<TextureCacheEntry*>(n->data);
  gRM.textureCache->RemoveAll();
  gRM.textureCache.reset();
  // Makes the destroy callbacks of surviving textures do nothing from here on, even after a new
  // cache has been created.
  ++gCacheGeneration;
}

}  // namespace

// Takes effect at the next InitD3DRM that really starts the system; 0 goes back to the primary
// surface's depth.
void RMSetDesktopDepthOverride(int depth) { gDepthOverride = depth; }

// Returns 1 only when this call started the system. The result is 0 both when it is already
// running and when no driver fits, and in the second case a later call may try again.
int InitD3DRM() {
  if (gRM.system) return 0;
  // Must be set before the enumeration, which checks each driver against it. Without an override
  // or a primary surface, 8 bits are assumed.
  gRM.desktopDepth =
      gDepthOverride ? gDepthOverride : (gPrimarySurface ? static_cast<int>(gPrimarySurface->Format().bitCount) : 8);
  gRM.chosen = -1;
  gRM.driverCount = 0;
  for (const plat::RmDriverDesc& d : plat::RmEnumDrivers())
    if (!EnumD3DDriverCallback(d, &gRM.chosen)) break;
  if (gRM.driverCount == 0) {
    DebugTrace("Could not find a D3D driver which is compatible with this display depth");
    return 0;
  }
  gRM.system = new plat::RmSystem;
  gRM.textureCache = std::make_unique<CList>(CompareTextureName);
  return 1;
}

int ShutdownD3DRM() {
  if (!gRM.system) {
    DebugTrace("Not initialized\n");
    return 0;
  }
  // The system goes before the cache, so a texture destroyed by this release can still remove its
  // own entry.
  gRM.system->Release();
  gRM.system = nullptr;
  FreeCache();
  // With the count at 0, RMDriver returns null for every index until the next start.
  gRM.driverCount = 0;
  gRM.chosen = -1;
  return 1;
}

// The pointer is lent without a reference, and is null before InitD3DRM and after ShutdownD3DRM.
plat::RmSystem* GetD3DRM() { return gRM.system; }

namespace {

// One of the system's texture defaults; failure names the caller.
int SetTextureDefault(bool (plat::RmSystem::*set)(int), int n, const char* failure) {
  if (!gRM.system) {
    DebugTrace("Not initialized\n");
    return 0;
  }
  // Calls whichever setter the caller passed as a member pointer, so both defaults share the same
  // checks.
  if (!(gRM.system->*set)(n)) {
    DebugTrace("%s", failure);
    return 0;
  }
  return 1;
}

}  // namespace

int D3DRMSetDefaultTextureColors(int n) {
  return SetTextureDefault(&plat::RmSystem::SetDefaultTextureColors, n, "D3DRMSetDefaultTextureColors failed\n");
}

int D3DRMSetDefaultTextureShades(int n) {
  return SetTextureDefault(&plat::RmSystem::SetDefaultTextureShades, n, "D3DRMSetDefaultTextureShades failed\n");
}

int RMDriverCount() { return gRM.driverCount; }
const RMDriverEntry* RMDriver(int i) { return i >= 0 && i < gRM.driverCount ? &gRM.drivers[i] : nullptr; }
int RMTextureCacheCount() { return gRM.textureCache ? gRM.textureCache->m_count : 0; }

// Creates a device on the target's surface and returns a record to be freed with RMReleaseDevice.
// The record only borrows the target, which RMRender still reads, so the target has to outlive the
// rendering.
RMDeviceRecord* RMCreateDevice(CDDDib* target, int wantMono, int preferHardware) {
  if (!target || !gRM.system) {
    DebugTrace("Failed to create the D3DRM device from surface.\n%s", ErrorText());
    return nullptr;
  }
  auto* r = new RMDeviceRecord;
  r->target = target;
  int chosen = -1;
  if (preferHardware)
    for (int i = 0; i < gRM.driverCount && chosen < 0; ++i)
      if (gRM.drivers[i].hardware) chosen = i;
  // Reached with chosen still -1 when hardware wasn't asked for or none is listed. The stored flag
  // is 0 or 1, so wantMono has to be exactly one of these to match.
  for (int i = 0; i < gRM.driverCount && chosen < 0; ++i)
    if (gRM.drivers[i].mono == wantMono) chosen = i;
  if (chosen >= 0) r->device = gRM.system->CreateDeviceFromSurface(gRM.drivers[chosen].id, target->m_surface);
  // Also covers the case that no driver matched, since no device was created then.
  if (!r->device) {
    DebugTrace("Failed to create the D3DRM device from surface.\n%s", ErrorText());
    delete r;
    return nullptr;
  }
  RMSetDeviceQuality(r);
  return r;
}

int RMReleaseDevice(RMDeviceRecord* record) {
  if (!record) {
    DebugTrace("Release device failed.\n");
    return 0;
  }
  // The target surface is left alone. Viewport records point to this record, so none of them may
  // be rendered afterwards.
  if (record->device) record->device->Release();
  delete record;
  return 1;
}

int RMUpdateDevice(RMDeviceRecord* record) {
  if (!record || !record->device || !record->device->Update()) {
    DebugTrace("Updating device failed.\n%s", ErrorText());
    return 0;
  }
  return 1;
}

int RMSetBufferCount(RMDeviceRecord* record, int n) {
  if (!record || !record->device || n < 1) {
    DebugTrace("Setting the buffer count failed.\n");
    return 0;
  }
  record->device->SetBufferCount(n);
  return 1;
}

// Passes the settings in the record on to the device. After changing a field of the record, call
// this to make it count; the first three are sent only if they differ.
int RMSetDeviceQuality(RMDeviceRecord* record) {
  if (!record || !record->device) return 0;
  plat::RmDevice* d = record->device;
  if (d->GetQuality() != record->renderQuality) d->SetQuality(record->renderQuality);
  if (d->GetDither() != record->dither) d->SetDither(record->dither);
  if (d->GetTextureQuality() != record->textureQuality) d->SetTextureQuality(record->textureQuality);
  d->SetShades(record->shades);
  return 1;
}

namespace {

// The viewport, the camera (out of its scene first) and the record.
void FreeViewport(RMViewportRecord* r) {
  // Each part is checked because RMCreateViewport also comes here with a half-built record. The
  // camera is taken out of the scene before its own reference is released, so the scene must still
  // exist.
  if (r->viewport) r->viewport->Release();
  if (r->camera) {
    if (r->scene) r->scene->DeleteChild(r->camera);
    r->camera->Release();
  }
  delete r;
}

}  // namespace

RMViewportRecord* RMCreateViewport(RMDeviceRecord* device, plat::RmFrame* scene, const RMRect& rect) {
  if (!device || !gRM.system) {
    DebugTrace("RMCreateViewport failed.\n");
    return nullptr;
  }
  auto* r = new RMViewportRecord;
  r->device = device;
  r->scene = scene;
  r->x = rect.x, r->y = rect.y, r->width = rect.width, r->height = rect.height;
  // The text serves as the format string and needs exactly one %s for the error text.
  const auto fail = [&](const char* text) {
    DebugTrace(text, ErrorText());
    DebugTrace("RMCreateViewport failed.\n");
    FreeViewport(r);
    return nullptr;
  };
  if (!scene) return fail("Failed to create the camera's frame.\n%s");
  r->camera = gRM.system->CreateFrame(scene);
  // The camera starts at the scene's origin, looking along +z with +y up, until the caller moves
  // it.
  r->camera->SetPosition(scene, 0, 0, 0);
  r->camera->SetOrientation(scene, {0, 0, 1}, {0, 1, 0});
  r->viewport = gRM.system->CreateViewport(device->device, r->camera, rect.x, rect.y, rect.width, rect.height);
  if (!r->viewport) return fail("Failed to create the D3DRM viewport.\n%s");
  // Sets the far clipping plane: anything more than 5000 units in front of the camera is not
  // drawn.
  r->viewport->SetBack(5000.0f);
  return r;
}

int RMReleaseViewport(RMViewportRecord* record) {
  if (!record) {
    DebugTrace("RMReleaseViewport failed.\n");
    return 0;
  }
  FreeViewport(record);
  return 1;
}

plat::RmFrame* RMGetCameraHandle(RMViewportRecord* record) {
  if (!record) {
    DebugTrace("RMGetCameraHandle failed.\n");
    return nullptr;
  }
  // Still owned by the record, so the frame must not be used after RMReleaseViewport.
  return record->camera;
}

plat::RmViewport* RMGetViewportHandle(RMViewportRecord* record) {
  if (!record) {
    DebugTrace("RMGetViewportHandle failed.\n");
    return nullptr;
  }
  return record->viewport;
}

int RMRender(RMViewportRecord* record, int forceUpdate) {
  if (!record) return 0;
  plat::RmViewport* v = record->viewport;
  // Takes corners, not a size: x 320 with width 320 gives 320 and 640. A failure here is only
  // traced and the drawing goes on.
  if (forceUpdate &&
      (!v || !v->ForceUpdate(record->x, record->y, record->x + record->width, record->y + record->height)))
    DebugTrace("force update failed.\n%s", ErrorText());
  // The target may still be locked by its wrapper.
  if (record->device && record->device->target && record->device->target->IsLocked()) record->device->target->Unlock();
  // Clearing comes before rendering, so nothing of the previous frame shows through; if it fails,
  // the scene is not drawn.
  if (!v || !v->Clear()) {
    DebugTrace("Clearing viewport failed.\n%s", ErrorText());
    DebugTrace("RMRender failed.\n");
    return 0;
  }
  if (!v->Render(record->scene)) {
    DebugTrace("Rendering scene failed.\n%s", ErrorText());
    DebugTrace("RMRender failed.\n");
    return 0;
  }
  return 1;
}

plat::RmFrame* RMLoadFrameFromFile(const char* path, const char* textureDir, plat::RmFrame* parent, int perspective,
                                   int quality, int textureShades, float materialPower) {
  if (!gRM.system || !path) {
    DebugTrace("RMLoadFrameFromFile failed.");
    return nullptr;
  }
  plat::RmMeshBuilder* builder = gRM.system->CreateMeshBuilder();
  const TextureArgument arg{textureDir, textureShades};
  std::string error;
  // The lambda refers to the local arg, so the loader may call it only during Load.
  if (!builder->Load(
          path, [&](const std::string& name) { return LoadTextureCallback(name, arg); }, &error)) {
    DebugTrace("RMLoadFrameFromFile failed.");
    DebugTrace("%s: %s", path, error.c_str());
    builder->Release();
    return nullptr;
  }
  builder->SetPerspective(perspective);
  builder->SetQuality(quality);
  // A power of 1 or less leaves the builder's material as it is.
  if (materialPower > 1.0f) builder->SetMaterial(materialPower);
  // The mesh is made last, after the perspective, quality and material have been set on the
  // builder.
  plat::RmMesh* mesh = builder->CreateMesh();
  if (!mesh) {
    DebugTrace("RMLoadFrameFromFile failed.");
    builder->Release();
    return nullptr;
  }
  plat::RmFrame* frame = gRM.system->CreateFrame(parent);
  frame->AddVisual(mesh);
  // The frame keeps the mesh alive through its visual, so both local references can go. The caller
  // owns the returned frame.
  builder->Release();
  mesh->Release();
  return frame;
}

plat::RmFrame* DuplicateFrame(plat::RmFrame* frame) {
  if (!frame) {
    DebugTrace("DuplicateFrame failed. %s", ErrorText());
    return nullptr;
  }
  plat::RmFrame* copy = frame->Clone();
  // The copy gets the same visual objects, not new ones, so a change to a shared mesh or texture
  // shows in both frames.
  for (plat::RmObject* v : frame->GetVisuals()) copy->AddVisual(v);
  return copy;
}

plat::RmFrame* RMCreateDecalFrame(plat::RmTexture* texture, RMSize size, plat::RmFrame* parent, int transparent,
                                  std::uint32_t colour) {
  if (!texture || !gRM.system || !texture->GetImage()) {
    DebugTrace("RMCreateDecalFrame failed");
    DebugTrace("%s", ErrorText());
    return nullptr;
  }
  const plat::RmImage* image = texture->GetImage();
  texture->SetDecalScale(1);
  texture->SetDecalSize(size.width, size.height);
  // Puts the origin at the bottom centre, so the picture stands on the frame's position: a 64 by
  // 80 image gets (32, 80). Size, origin and transparency belong to the texture and are shared by
  // all frames using it.
  texture->SetDecalOrigin(image->width / 2, image->height);
  if (transparent) {
    texture->SetDecalTransparency(1);
    texture->SetDecalTransparentColor(colour);
  }
  plat::RmFrame* frame = gRM.system->CreateFrame(parent);
  frame->AddVisual(texture);
  return frame;
}

plat::RmImage* RMCreateImage(int width, int height, int formatCode, CDDPalette* palette, int paletteSize) {
  auto* img = new plat::RmImage;
  img->width = std::max(0, width);
  img->height = std::max(0, height);
  img->depth = GetFormatBitCount(formatCode);
  img->rgb = palette ? 0 : 1;
  // Rows are packed without padding: 64 pixels take 64 bytes at 8 bits and 128 at 16 bits.
  img->bytesPerLine = img->width * img->depth / 8;
  img->pixels.resize(static_cast<std::size_t>(img->bytesPerLine) * static_cast<std::size_t>(img->height));
  plat::PixelFormat f;
  MakePixelFormat(formatCode, &f);
  img->redMask = f.redMask, img->greenMask = f.greenMask, img->blueMask = f.blueMask;
  if (palette && paletteSize > 0) {
    // At most 256 entries are read, however large paletteSize is.
    img->palette.resize(static_cast<std::size_t>(std::min(paletteSize, 256)));
    palette->GetEntries(0, static_cast<int>(img->palette.size()), img->palette.data());
  }
  return img;
}

// Null comes back only for a null dib. A dib without a surface gives an empty 0 by 0 image, and a
// failed lock leaves the pixels zero.
plat::RmImage* RMCreateImageFromSurface(CDDDib* dib, int copyPixels) {
  if (!dib) return nullptr;
  const bool has = dib->GetSurface() != nullptr;
  plat::RmImage* img =
      RMCreateImage(has ? dib->GetWidth() : 0, has ? dib->GetHeight() : 0, has ? dib->GetFormatCode() : 0,
                    has ? dib->GetPalette() : nullptr, has && dib->GetPalette() ? 256 : 0);
  if (copyPixels && has && img->depth == GetFormatBitCount(dib->GetFormatCode()) && img->bytesPerLine > 0) {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (dib->Lock(&bits, &pitch) == kDibOk) {
      // Copies row by row because the surface's pitch may be larger than the image's packed row.
      for (int y = 0; y < img->height; ++y)
        std::memcpy(img->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(img->bytesPerLine),
                    bits + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(img->bytesPerLine));
      dib->Unlock();
    }
  }
  return img;
}

void RMFreeImage(plat::RmImage* image) { delete image; }

plat::RmTexture* RMCreateTexture(plat::RmImage* image) {
  // If the system isn't running, the image is not touched and the caller still has to free it.
  return gRM.system ? gRM.system->CreateTexture(image) : nullptr;
}
