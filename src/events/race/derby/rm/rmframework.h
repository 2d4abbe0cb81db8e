// The race's retained-mode framework: one process-wide 3D system with its
// driver table and a cache of loaded textures, devices on display surfaces,
// viewports with camera frames, frames loaded from .x mesh files (their
// textures read from BMP files of the same base names), copies of frames
// sharing their meshes, and camera-facing decal frames over 8-bit images.
// Failures are traced; functions returning a record or an object return
// null on failure, the others 1 for success and 0 for failure.
#pragma once

#include <cstdint>

#include "platform/retained.h"

class CDDDib;
class CDDPalette;

struct RMDeviceRecord {
  plat::RmDevice* device = nullptr;
  int renderQuality = 136;
  int textureQuality = 0;
  int dither = 0;
  int shades = 8;
  CDDDib* target = nullptr;  // borrowed
};

struct RMViewportRecord {
  RMDeviceRecord* device = nullptr;  // borrowed
  plat::RmViewport* viewport = nullptr;
  plat::RmFrame* scene = nullptr;  // borrowed
  plat::RmFrame* camera = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
};

struct RMRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct RMSize {
  float width = 0, height = 0;
};

// Render qualities.
inline constexpr int kRMQualitySolidFlatLit = 136;
inline constexpr int kRMQualitySolidFlat = 128;

int InitD3DRM();
int ShutdownD3DRM();
plat::RmSystem* GetD3DRM();
int D3DRMSetDefaultTextureColors(int n);
int D3DRMSetDefaultTextureShades(int n);

RMDeviceRecord* RMCreateDevice(CDDDib* target, int wantMono, int preferHardware);
int RMReleaseDevice(RMDeviceRecord* record);
int RMUpdateDevice(RMDeviceRecord* record);
int RMSetBufferCount(RMDeviceRecord* record, int n);
int RMSetDeviceQuality(RMDeviceRecord* record);

RMViewportRecord* RMCreateViewport(RMDeviceRecord* device, plat::RmFrame* scene, const RMRect& rect);
int RMReleaseViewport(RMViewportRecord* record);
plat::RmFrame* RMGetCameraHandle(RMViewportRecord* record);
plat::RmViewport* RMGetViewportHandle(RMViewportRecord* record);
int RMRender(RMViewportRecord* record, int forceUpdate);

plat::RmFrame* RMLoadFrameFromFile(const char* path, const char* textureDir, plat::RmFrame* parent, int perspective,
                                   int quality, int textureShades, float materialPower);
plat::RmFrame* DuplicateFrame(plat::RmFrame* frame);
plat::RmFrame* RMCreateDecalFrame(plat::RmTexture* texture, RMSize size, plat::RmFrame* parent, int transparent,
                                  std::uint32_t colour);

plat::RmImage* RMCreateImage(int width, int height, int formatCode, CDDPalette* palette, int paletteSize);
plat::RmImage* RMCreateImageFromSurface(CDDDib* dib, int copyPixels);
void RMFreeImage(plat::RmImage* image);
plat::RmTexture* RMCreateTexture(plat::RmImage* image);

// The driver table as InitD3DRM recorded it, for tests.
struct RMDriverEntry {
  int id = 0;
  char name[50] = {};
  int mono = 0;
  int hardware = 0;
};
int RMDriverCount();
const RMDriverEntry* RMDriver(int i);
// How many textures the cache holds.
int RMTextureCacheCount();
// Tests: the desktop depth the next InitD3DRM reads (0: the display's).
void RMSetDesktopDepthOverride(int depth);
