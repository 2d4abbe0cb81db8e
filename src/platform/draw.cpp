/*
 * Runs a display in software: pixels live in byte vectors, copies are done on the processor, and
 * SDL only shows the result. Calls share one DisplayState, which holds the mode, the memory count
 * and weak references to the surfaces, so callers own what they create. OpenDisplay comes first,
 * since CreateSurface and CreatePalette fail while the display is closed. Drawing goes through
 * Lock and Unlock, Blt, BltFast or Flip, and a change to the primary surface ends in Present,
 * which shows the front pixels through the Presenter. A mode change loses screen and video
 * surfaces, which refuse drawing until restored.
 */
#include "platform/draw.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/blit.h"
#include "platform/testing.h"

namespace plat {

struct SurfaceAccess {
  static std::vector<std::uint8_t>& Pixels(Surface& s) { return s.m_pixels; }
  static const std::vector<std::uint8_t>& Pixels(const Surface& s) { return s.m_pixels; }
  static bool InVideoMemory(const Surface& s) { return (s.m_caps & kCapsVideoMemory) != 0; }
  static bool IsScreen(const Surface& s) { return (s.m_caps & (kCapsPrimarySurface | kCapsBackBuffer)) != 0; }
  static void Lose(Surface& s) { s.Lose(); }
};

namespace {

constexpr int kMaxSurfaceSide = 16384;
constexpr std::size_t kMaxSurfaceBytes = std::size_t{256} << 20;
constexpr std::uint8_t kLostFill = 0xCD;  // what a surface holds after its memory came back

struct Presenter {
  SDL_Renderer* renderer = nullptr;
  // SDL's dummy driver shows nothing: the renderer is kept for its logical
  // size (mouse coordinates) but no picture is converted or drawn.
  bool invisible = false;
  SDL_Texture* texture = nullptr;
  // The window is remembered by id, not by pointer, so that one destroyed in the meantime is found
  // missing instead of being used.
  Uint32 windowId = 0;
  int textureWidth = 0, textureHeight = 0;
  Uint32 textureFormat = 0;
};

struct DisplayState {
  bool open = false;
  bool emulation = false;
  HWND window = 0;
  DisplayModeInfo mode;
  // Raised by each accepted mode change and by closing; a screen surface keeps the value it was
  // made under, and Restore compares the two.
  int modeSerial = 1;
  // Weak, so that the primary ends with its last outside owner and a new one can then be created.
  std::weak_ptr<Surface> primary;
  std::vector<std::weak_ptr<Surface>> surfaces;
  std::size_t videoUsed = 0;
  std::size_t videoBudget = std::size_t{64} << 20;
  int pitchPadding = 0;
  int busyCalls = 0;
  Presenter presenter;
  std::uint64_t presents = 0;
  std::function<void()> presentObserver;
  bool hookAdded = false;
};

DisplayState& State() {
  static DisplayState s;
  return s;
}

PixelFormat FormatOfBits(int bits) {
  switch (bits) {
    case 8: return PixelFormat{kPixelRgb | kPixelIndexed8, 8, 0, 0, 0};
    case 16: return PixelFormat{kPixelRgb, 16, 0xF800, 0x07E0, 0x001F};
    default: return PixelFormat{kPixelRgb, 32, 0xFF0000, 0x00FF00, 0x0000FF};
  }
}

DisplayModeInfo DefaultMode() {
  DisplayModeInfo m;
  m.width = 640;
  m.height = 480;
  m.bitCount = 8;
  m.format = FormatOfBits(8);
  return m;
}

bool TakeBusy() {
  DisplayState& s = State();
  if (s.busyCalls <= 0) return false;
  --s.busyCalls;
  return true;
}

bool ValidFormat(const PixelFormat& f) {
  switch (f.bitCount) {
    case 1: return (f.flags & kPixelIndexed1) != 0;
    case 2: return (f.flags & kPixelIndexed2) != 0;
    case 4: return (f.flags & kPixelIndexed4) != 0;
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
  }
}

int PaletteSizeOfCaps(std::uint32_t caps) {
  // Tested from the largest down, so the largest size wins when several flags are set; 0 means no
  // size flag.
  if (caps & kPaletteCaps8Bit) return 256;
  if (caps & kPaletteCaps4Bit) return 16;
  if (caps & kPaletteCaps2Bit) return 4;
  if (caps & kPaletteCaps1Bit) return 2;
  return 0;
}

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would give a negative size; it is cut to zero instead. Spans 0..10
  // and 20..30 give left 20 and right 10, and right becomes 20.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Inside(const Rect& r, int w, int h) { return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h; }

inline std::uint32_t ReadPixel(const std::uint8_t* p, int bpp) {
  switch (bpp) {
    case 1: return p[0];
    case 2: return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    case 3: return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
      // The top byte is widened to unsigned first: shifted as an int, a value of 128 or more would
      // run into the sign bit.
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
}

inline void WritePixel(std::uint8_t* p, int bpp, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  if (bpp > 1) p[1] = static_cast<std::uint8_t>(v >> 8);
  if (bpp > 2) p[2] = static_cast<std::uint8_t>(v >> 16);
  if (bpp > 3) p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Sizes of a surface's rows.
int RowBytes(int width, int bits) { return static_cast<int>((static_cast<long long>(width) * bits + 7) / 8); }

void DestroyPresenter() {
  Presenter& p = State().presenter;
  // The renderer is destroyed only if the window still exists and still has it; otherwise the
  // pointer is stale and is just dropped. Clearing the record makes a second call do nothing,
  // which matters because this runs both from CloseDisplay and as the window's destroy hook.
  SDL_Window* w = p.windowId ? SDL_GetWindowFromID(p.windowId) : nullptr;
  if (w && p.renderer && SDL_GetRenderer(w) == p.renderer) SDL_DestroyRenderer(p.renderer);  // takes its texture along
  p = Presenter{};
}

void MakePresenter() {
  DisplayState& s = State();
  if (s.presenter.renderer || s.window == 0 || s.window != MainWindow()) return;
  SDL_Window* w = MainSdlWindow();
  if (!w) return;
  if (!s.hookAdded) {
    AddMainWindowDestroyHook(&DestroyPresenter);
    s.hookAdded = true;
  }
  // SDL reads this hint when a texture is created, so it is set before the first one; 0 picks
  // nearest-pixel scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_Renderer* r = SDL_GetRenderer(w);
  if (!r) r = SDL_CreateRenderer(w, -1, 0);
  if (!r) return;
  s.presenter.renderer = r;
  s.presenter.windowId = SDL_GetWindowID(w);
  const char* driver = SDL_GetCurrentVideoDriver();
  s.presenter.invisible = driver && SDL_strcmp(driver, "dummy") == 0;
  SDL_RenderSetLogicalSize(r, s.mode.width, s.mode.height);
}

// Writes the front as 0xAARRGGBB pixels. outPitchPixels counts pixels, not bytes, because it is
// added to a 32-bit pointer.
void ConvertRows(const Surface& front, const std::uint8_t* pixels, std::uint32_t* out, int outPitchPixels) {
  const int w = front.Width(), h = front.Height(), pitch = front.Pitch();
  const PixelFormat& f = front.Format();
  if (f.bitCount == 8 && (f.flags & kPixelIndexed8)) {
    std::uint32_t lut[256] = {};
    if (const auto& pal = front.GetPalette()) {
      const auto e = pal->Entries();
      for (std::size_t i = 0; i < e.size() && i < 256; ++i)
        lut[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[i].red) << 16) |
                 (static_cast<std::uint32_t>(e[i].green) << 8) | e[i].blue;
    } else {
      std::fill(std::begin(lut), std::end(lut), 0xFF000000u);
    }
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * outPitchPixels;
      for (int x = 0; x < w; ++x) dst[x] = lut[src[x]];
    }
    return;
  }
  const int bpp = static_cast<int>(f.bitCount + 7) / 8;
  auto channel = [](std::uint32_t v, std::uint32_t mask) -> std::uint32_t {
    // A zero mask must leave here, because the search below for its lowest set bit would find
    // none.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const std::uint32_t m = mask >> shift;
    // Scales the field to 0..255 by its own maximum: for mask 0xF800 the shift is 11 and m is 31,
    // so 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    return ((v & mask) >> shift) * 255 / m;
  };
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * outPitchPixels;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = ReadPixel(src + x * bpp, bpp);
      dst[x] = 0xFF000000u | (channel(v, f.redMask) << 16) | (channel(v, f.greenMask) << 8) | channel(v, f.blueMask);
    }
  }
}

void Present() {
  DisplayState& s = State();
  // Counted and reported before the checks below, so presents are seen even with no renderer or an
  // invisible one.
  ++s.presents;
  if (s.presentObserver) s.presentObserver();
  Presenter& p = s.presenter;
  if (!p.renderer || p.invisible) return;
  SDL_Window* w = SDL_GetWindowFromID(p.windowId);
  if (!w || SDL_GetRenderer(w) != p.renderer) {
    p = Presenter{};
    return;
  }
  std::shared_ptr<Surface> front = s.primary.lock();
  if (!front || front->IsLost() != DrawResult::Ok) return;
  const std::vector<std::uint8_t>& pixels = SurfaceAccess::Pixels(*front);
  const PixelFormat& f = front->Format();
  // 16-bit 5-6-5 pixels match a texture format and are uploaded as they are; the rest go through
  // ConvertRows.
  const bool direct565 = f.bitCount == 16 && f.redMask == 0xF800 && f.greenMask == 0x07E0;
  const Uint32 format = direct565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
  if (!p.texture || p.textureWidth != front->Width() || p.textureHeight != front->Height() ||
      p.textureFormat != format) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = SDL_CreateTexture(p.renderer, format, SDL_TEXTUREACCESS_STREAMING, front->Width(), front->Height());
    p.textureWidth = front->Width();
    p.textureHeight = front->Height();
    p.textureFormat = format;
    SDL_RenderSetLogicalSize(p.renderer, front->Width(), front->Height());
    // The null texture makes the next present try again.
    if (!p.texture) return;
  }
  if (direct565) {
    SDL_UpdateTexture(p.texture, nullptr, pixels.data(), front->Pitch());
  } else {
    void* texels = nullptr;
    int texPitch = 0;
    if (SDL_LockTexture(p.texture, nullptr, &texels, &texPitch) != 0) return;
    // Locked texels are write-only and their rows may be padded, so each pixel is written and
    // SDL's own pitch is used; / 4 turns its bytes into pixels.
    ConvertRows(*front, pixels.data(), static_cast<std::uint32_t*>(texels), texPitch / 4);
    SDL_UnlockTexture(p.texture);
  }
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
  SDL_RenderPresent(p.renderer);
}

void Register(const std::shared_ptr<Surface>& surface) {
  auto& list = State().surfaces;
  // Dead entries are swept at multiples of 64, not at each call. With 64 entries of which 10 are
  // dead, the list falls to 54 and then grows to 55.
  if (list.size() >= 64 && list.size() % 64 == 0)
    std::erase_if(list, [](const std::weak_ptr<Surface>& w) { return w.expired(); });
  list.push_back(surface);
}

void FillRect(std::uint8_t* dst, int pitch, int bpp, const Rect& r, std::uint32_t colour) {
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* row = dst + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(r.left) * bpp;
    if (bpp == 1) {
      std::memset(row, static_cast<int>(colour & 0xFF), static_cast<std::size_t>(r.Width()));
    } else {
      for (int x = 0; x < r.Width(); ++x) WritePixel(row + static_cast<std::ptrdiff_t>(x) * bpp, bpp, colour);
    }
  }
}

// A copy within one surface reads the pixels as they were before it began.
void CopySurfacePixels(std::vector<std::uint8_t>& to, int toPitch, const std::vector<std::uint8_t>& from, int fromPitch,
                       int bpp, const Rect& d, const Rect& v, const Rect& sr, bool keyed, std::uint32_t keyLow,
                       std::uint32_t keyHigh) {
  // CopyPixels needs memory that does not overlap, so a copy within one surface works from a
  // snapshot of the whole surface, however small the rectangle.
  if (&to == &from) {
    const std::vector<std::uint8_t> copy = from;
    CopyPixels(to.data(), toPitch, copy.data(), fromPitch, bpp, d, v, sr, keyed, keyLow, keyHigh);
  } else {
    CopyPixels(to.data(), toPitch, from.data(), fromPitch, bpp, d, v, sr, keyed, keyLow, keyHigh);
  }
}

}  // namespace

// ---- Palette ----

Palette::Palette(std::uint32_t caps, std::span<const PaletteEntry> entries)
    : m_caps(caps), m_entries(entries.begin(), entries.end()) {}

DrawResult Palette::GetEntries(int first, int count, PaletteEntry* out) const {
  if (first < 0 || count < 0 || first + count > Size() || (count > 0 && !out)) return DrawResult::InvalidParams;
  std::copy_n(m_entries.begin() + first, count, out);
  return DrawResult::Ok;
}

DrawResult Palette::SetEntries(int first, int count, const PaletteEntry* in) {
  if (first < 0 || count < 0 || first + count > Size() || (count > 0 && !in)) return DrawResult::InvalidParams;
  std::copy_n(in, count, m_entries.begin() + first);
  // New colours change what an indexed front looks like without touching its pixels, so the
  // picture is converted again.
  if (auto front = State().primary.lock(); front && front->GetPalette().get() == this) Present();
  return DrawResult::Ok;
}

// ---- Clipper ----

void Clipper::SetClipRect(const Rect& r) {
  m_rect = r;
  m_hasRect = true;
  m_window = 0;
}

// After SetClipRect this leaves no clip at all, because the window was dropped there, and Blt then
// answers NoClipList. A clipper that follows a window is unaffected.
void Clipper::ClearClipList() { m_hasRect = false; }

bool Clipper::GetClipRect(Rect* out) const {
  if (m_hasRect) {
    *out = m_rect;
    return true;
  }
  if (m_window != 0) {
    // The window covers the whole screen.
    const DisplayModeInfo& m = State().mode;
    *out = Rect{0, 0, m.width, m.height};
    return true;
  }
  return false;
}

void Clipper::SetWindow(HWND window) {
  m_window = window;
  m_hasRect = false;
}

// ---- Surface ----

Surface::~Surface() {
  DisplayState& s = State();
  // Gives back what CreateSurface charged. The minimum keeps the unsigned total from wrapping
  // below zero.
  s.videoUsed -= std::min(s.videoUsed, m_videoBytes);
}

void Surface::Presented() {
  if (IsPrimary()) Present();
}

DrawResult Surface::Lock(std::uint8_t** bits, int* pitch) {
  // The simulated busy answer comes before the real checks, so it uses up a count even on a lost
  // or locked surface.
  if (TakeBusy()) return DrawResult::WasStillDrawing;
  if (m_lost) return DrawResult::SurfaceLost;
  if (m_locked) return DrawResult::SurfaceBusy;
  m_locked = true;
  *bits = m_pixels.data();
  *pitch = m_pitch;
  return DrawResult::Ok;
}

DrawResult Surface::Unlock() {
  if (!m_locked) return DrawResult::NotLocked;
  m_locked = false;
  // Writes through the locked pointer are not seen by this class, so unlocking the primary
  // presents whether or not anything changed.
  Presented();
  return DrawResult::Ok;
}

DrawResult Surface::Blt(const Rect* dstIn, Surface* src, const Rect* srcIn, std::uint32_t flags,
                        std::uint32_t fillColour) {
  if (TakeBusy()) return DrawResult::WasStillDrawing;
  if (m_lost) return DrawResult::SurfaceLost;
  if (m_locked) return DrawResult::SurfaceBusy;
  const Rect d = dstIn ? *dstIn : Rect{0, 0, m_width, m_height};
  if (Empty(d)) return DrawResult::InvalidRect;
  Rect clip{0, 0, m_width, m_height};
  // With a clipper the destination may reach outside the surface, and the part outside is cut off;
  // without one it must fit or the call fails.
  if (m_clipper) {
    Rect c;
    if (!m_clipper->GetClipRect(&c)) return DrawResult::NoClipList;
    clip = Intersect(clip, c);
  } else if (!Inside(d, m_width, m_height)) {
    return DrawResult::InvalidRect;
  }
  // Below 8 bits several pixels share a byte, which code that steps by whole bytes per pixel
  // cannot address.
  if (m_format.bitCount < 8) return DrawResult::Unsupported;
  const Rect v = Intersect(d, clip);
  const int bpp = BytesPerPixel();
  if (flags & kBltColorFill) {
    if (!Empty(v)) {
      FillRect(m_pixels.data(), m_pitch, bpp, v, fillColour);
      Presented();
    }
    return DrawResult::Ok;
  }
  if (!src) return DrawResult::InvalidParams;
  if (src->m_lost) return DrawResult::SurfaceLost;
  if (src->m_locked && src != this) return DrawResult::SurfaceBusy;
  const Rect sr = srcIn ? *srcIn : Rect{0, 0, src->m_width, src->m_height};
  if (Empty(sr) || !Inside(sr, src->m_width, src->m_height)) return DrawResult::InvalidRect;
  // Only the depths must match: values are copied as they are, with no conversion between masks or
  // palettes.
  if (src->m_format.bitCount != m_format.bitCount) return DrawResult::Unsupported;
  if (Empty(v)) return DrawResult::Ok;
  const bool keyed = (flags & kBltKeySrc) && src->m_hasKey;
  // Both d and v are passed because the scale comes from the whole destination. If d spans 0..100,
  // v 50..100 and sr 0..10, the visible half takes source 5..10; scaling sr to v would squeeze the
  // full picture into it.
  CopySurfacePixels(m_pixels, m_pitch, src->m_pixels, src->m_pitch, bpp, d, v, sr, keyed, src->m_keyLow,
                    src->m_keyHigh);
  Presented();
  return DrawResult::Ok;
}

DrawResult Surface::BltFast(int x, int y, Surface* src, const Rect* srcIn, std::uint32_t flags) {
  if (TakeBusy()) return DrawResult::WasStillDrawing;
  if (m_lost) return DrawResult::SurfaceLost;
  if (m_locked) return DrawResult::SurfaceBusy;
  if (m_clipper) return DrawResult::BltFastCantClip;
  if (!src) return DrawResult::InvalidParams;
  if (src->m_lost) return DrawResult::SurfaceLost;
  if (src->m_locked && src != this) return DrawResult::SurfaceBusy;
  const Rect sr = srcIn ? *srcIn : Rect{0, 0, src->m_width, src->m_height};
  if (Empty(sr) || !Inside(sr, src->m_width, src->m_height)) return DrawResult::InvalidRect;
  // The destination takes the source's size, so nothing is stretched, and with no clipping it
  // serves as both d and v below.
  const Rect d{x, y, x + sr.Width(), y + sr.Height()};
  if (!Inside(d, m_width, m_height)) return DrawResult::InvalidRect;
  if (src->m_format.bitCount != m_format.bitCount || m_format.bitCount < 8) return DrawResult::Unsupported;
  const bool keyed = (flags & kBltFastSrcColorKey) && src->m_hasKey;
  const int bpp = BytesPerPixel();
  CopySurfacePixels(m_pixels, m_pitch, src->m_pixels, src->m_pitch, bpp, d, d, sr, keyed, src->m_keyLow,
                    src->m_keyHigh);
  Presented();
  return DrawResult::Ok;
}

DrawResult Surface::Flip() {
  if (!IsPrimary() || !m_backBuffer) return DrawResult::Unsupported;
  if (TakeBusy()) return DrawResult::WasStillDrawing;
  if (m_lost || m_backBuffer->m_lost) return DrawResult::SurfaceLost;
  // Swapping the vectors exchanges the pictures without copying a byte. Width, height and pitch
  // stay with each surface, which works because CreateSurface makes both with the same ones.
  m_pixels.swap(m_backBuffer->m_pixels);
  Present();
  return DrawResult::Ok;
}

DrawResult Surface::SetPalette(std::shared_ptr<Palette> palette) {
  if (palette && !(m_format.flags & (kPixelIndexed1 | kPixelIndexed2 | kPixelIndexed4 | kPixelIndexed8)))
    return DrawResult::Unsupported;
  m_palette = std::move(palette);
  Presented();
  return DrawResult::Ok;
}

DrawResult Surface::SetClipper(std::shared_ptr<Clipper> clipper) {
  m_clipper = std::move(clipper);
  return DrawResult::Ok;
}

void Surface::SetColorKey(std::uint32_t low, std::uint32_t high) {
  m_keyLow = low;
  m_keyHigh = high;
  m_hasKey = true;
}

bool Surface::GetColorKey(std::uint32_t* low, std::uint32_t* high) const {
  if (!m_hasKey) return false;
  *low = m_keyLow;
  *high = m_keyHigh;
  return true;
}

DrawResult Surface::Restore() {
  const bool screen = SurfaceAccess::IsScreen(*this);
  // A screen surface made under an earlier mode may have the wrong size or depth and must be
  // created again; other surfaces can be restored after a mode change.
  if (screen && m_modeSerial != State().modeSerial) return DrawResult::WrongMode;
  // Only the flag is cleared: the pixels keep the fill from Lose until the caller draws them
  // again.
  m_lost = false;
  if (IsPrimary() && m_backBuffer) m_backBuffer->m_lost = false;
  return DrawResult::Ok;
}

void Surface::Lose() {
  m_lost = true;
  std::fill(m_pixels.begin(), m_pixels.end(), kLostFill);
}

void SimulateLoss(Surface& surface) { SurfaceAccess::Lose(surface); }

std::vector<std::uint8_t> ReadPixels(const Surface& surface) {
  const int width = surface.Width(), height = surface.Height(), pitch = surface.Pitch();
  const std::vector<std::uint8_t>& pixels = SurfaceAccess::Pixels(surface);
  // Rows come out tightly packed, without the padding of the pitch: 5 pixels of 4 bits take (20 +
  // 7) / 8 = 3 bytes.
  const int rowBytes = RowBytes(width, static_cast<int>(surface.Format().bitCount));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * rowBytes,
                pixels.data() + static_cast<std::size_t>(y) * pitch, static_cast<std::size_t>(rowBytes));
  return out;
}

// ---- Display ----

DrawResult OpenDisplay(HWND window, bool emulationOnly) {
  DisplayState& s = State();
  // A second open succeeds but changes nothing: its window and emulation flag are ignored.
  if (s.open) return DrawResult::Ok;
  s.open = true;
  s.emulation = emulationOnly;
  s.window = window;
  s.mode = DefaultMode();
  // Comes after the mode is set, since the renderer's logical size is taken from it. It may end
  // without a renderer, and drawing then works with no visible picture.
  MakePresenter();
  return DrawResult::Ok;
}

void CloseDisplay() {
  DisplayState& s = State();
  if (!s.open) return;
  DestroyPresenter();
  s.open = false;
  s.window = 0;
  // Callers may still hold surfaces; dropping the reference lets the next session create a
  // primary, and the new serial stops old screen surfaces from being restored.
  s.primary.reset();
  ++s.modeSerial;
}

bool IsDisplayOpen() { return State().open; }

std::vector<DisplayModeInfo> EnumDisplayModes() {
  std::vector<DisplayModeInfo> modes;
  for (int bits : {8, 16, 32}) {
    DisplayModeInfo m;
    m.width = 640;
    m.height = 480;
    m.bitCount = bits;
    m.format = FormatOfBits(bits);
    modes.push_back(m);
  }
  return modes;
}

DrawResult SetDisplayMode(int width, int height, int bitCount) {
  DisplayState& s = State();
  if (!s.open) return DrawResult::NotOpen;
  bool listed = false;
  for (const DisplayModeInfo& m : EnumDisplayModes())
    if (m.width == width && m.height == height && m.bitCount == bitCount) {
      s.mode = m;
      listed = true;
    }
  if (!listed) return DrawResult::InvalidParams;
  // An unlisted mode has returned by now, so a refused call loses nothing. A listed one loses
  // surfaces even if it equals the current mode.
  SimulateLossOfAll(false);
  ++s.modeSerial;
  if (s.presenter.renderer) SDL_RenderSetLogicalSize(s.presenter.renderer, width, height);
  return DrawResult::Ok;
}

DrawResult FlipToGdi() {
  if (!State().open) return DrawResult::NotOpen;
  Present();
  return DrawResult::Ok;
}

DrawResult CreateSurface(const SurfaceDesc& desc, std::shared_ptr<Surface>* out) {
  DisplayState& s = State();
  // Cleared first, so if out holds the last reference to the old primary, that surface is gone
  // before the check for an existing one.
  out->reset();
  if (!s.open) return DrawResult::NotOpen;
  auto make = [] { return std::shared_ptr<Surface>(new Surface()); };
  if (desc.caps & kCapsPrimarySurface) {
    if (!s.primary.expired()) return DrawResult::PrimaryExists;
    const std::uint32_t memory = s.emulation ? kCapsSystemMemory : kCapsVideoMemory;
    auto screen = [&](std::uint32_t caps) {
      std::shared_ptr<Surface> p = make();
      p->m_width = s.mode.width;
      p->m_height = s.mode.height;
      p->m_format = s.mode.format;
      // Screen rows get no alignment or extra padding, and their memory is not charged to the
      // video budget.
      p->m_pitch = RowBytes(p->m_width, s.mode.bitCount);
      p->m_caps = caps | memory;
      p->m_pixels.assign(static_cast<std::size_t>(p->m_pitch) * static_cast<std::size_t>(p->m_height), 0);
      p->m_modeSerial = s.modeSerial;
      Register(p);
      return p;
    };
    // Any positive count gives a single back buffer, and only when the flip flag is set too.
    const bool chain = desc.backBufferCount > 0 && (desc.caps & kCapsFlip);
    std::shared_ptr<Surface> front =
        screen(desc.caps & (kCapsPrimarySurface | kCapsFlip | kCapsComplex | kCaps3DDevice));
    if (chain) front->m_backBuffer = screen(kCapsBackBuffer | kCapsFlip | kCapsComplex | (desc.caps & kCaps3DDevice));
    s.primary = front;
    *out = front;
    Present();
    return DrawResult::Ok;
  }
  if (desc.width < 1 || desc.height < 1) return DrawResult::InvalidParams;
  const PixelFormat format = desc.hasFormat ? desc.format : s.mode.format;
  if (!ValidFormat(format)) return DrawResult::InvalidParams;
  if (desc.width > kMaxSurfaceSide || desc.height > kMaxSurfaceSide) return DrawResult::OutOfMemory;
  int pitch = RowBytes(desc.width, static_cast<int>(format.bitCount));
  // Rounds the row up to a multiple of 4 bytes: 5 becomes 8. The padding is added after this, so
  // the final pitch need not be such a multiple.
  pitch = (pitch + 3) & ~3;
  pitch += s.pitchPadding;
  const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(desc.height);
  // The side limit alone is not enough: 16384 x 16384 at 32 bits would take 1 GiB, against a limit
  // of 256 MiB.
  if (bytes > kMaxSurfaceBytes) return DrawResult::OutOfMemory;
  std::uint32_t caps = desc.caps & ~(kCapsVideoMemory | kCapsSystemMemory | kCapsPrimarySurface | kCapsBackBuffer);
  std::size_t videoBytes = 0;
  if ((desc.caps & kCapsSystemMemory) || s.emulation) {
    caps |= kCapsSystemMemory;
  } else {
    // With the default budget of 64 MiB, 218 surfaces of 640 x 480 at 8 bits (307200 bytes each)
    // fit and the next is refused.
    if (s.videoUsed + bytes > s.videoBudget) return DrawResult::OutOfMemory;
    caps |= kCapsVideoMemory;
    videoBytes = bytes;
  }
  std::shared_ptr<Surface> surface = make();
  surface->m_width = desc.width;
  surface->m_height = desc.height;
  surface->m_format = format;
  surface->m_pitch = pitch;
  surface->m_caps = caps;
  surface->m_pixels.assign(bytes, 0);
  surface->m_modeSerial = s.modeSerial;
  surface->m_videoBytes = videoBytes;
  s.videoUsed += videoBytes;
  Register(surface);
  *out = std::move(surface);
  return DrawResult::Ok;
}

DrawResult CreatePalette(std::uint32_t caps, std::span<const PaletteEntry> entries, std::shared_ptr<Palette>* out) {
  out->reset();
  if (!State().open) return DrawResult::NotOpen;
  const int size = PaletteSizeOfCaps(caps);
  // Entries beyond the size named by caps are ignored; too few are an error.
  if (size == 0 || entries.size() < static_cast<std::size_t>(size)) return DrawResult::InvalidParams;
  *out = std::make_shared<Palette>(caps, entries.first(static_cast<std::size_t>(size)));
  return DrawResult::Ok;
}

std::shared_ptr<Clipper> CreateClipper() { return std::make_shared<Clipper>(); }

bool RenderFrontToArgb(std::vector<std::uint32_t>* out, int* width, int* height) {
  std::shared_ptr<Surface> front = State().primary.lock();
  if (!front) return false;
  *width = front->Width();
  *height = front->Height();
  out->assign(static_cast<std::size_t>(front->Width()) * static_cast<std::size_t>(front->Height()), 0);
  // Needs no window or renderer, and also runs on a lost front, which comes out as whatever its
  // fill bytes convert to.
  ConvertRows(*front, SurfaceAccess::Pixels(*front).data(), out->data(), front->Width());
  return true;
}

std::uint64_t PresentCount() { return State().presents; }
void SetPresentObserver(std::function<void()> observer) { State().presentObserver = std::move(observer); }

void SetPitchPadding(int bytes) { State().pitchPadding = std::max(0, bytes); }
void SetVideoMemoryBudget(std::size_t bytes) { State().videoBudget = bytes; }
void SimulateBusy(int calls) { State().busyCalls = std::max(0, calls); }

void SimulateLossOfAll(bool systemMemoryToo) {
  for (const std::weak_ptr<Surface>& w : State().surfaces) {
    std::shared_ptr<Surface> surface = w.lock();
    if (!surface) continue;
    // Screen surfaces are tested separately because under emulation they carry the system memory
    // flag but are lost too.
    if (systemMemoryToo || SurfaceAccess::InVideoMemory(*surface) || SurfaceAccess::IsScreen(*surface))
      SurfaceAccess::Lose(*surface);
  }
}

}  // namespace plat
