// AVI playback in place of the multimedia AVI device: libavformat reads the
// file, libavcodec decodes picture and sound. The picture is never drawn
// here: every decoded frame goes to an installable draw procedure, spoken
// to with the messages and parameter blocks of a video draw driver, as a
// device-independent bitmap (rows bottom-up, each padded to 4 bytes). The
// sound plays through an AudioStream.
//
// Playback runs on the thread that calls Run (the game's main thread, as
// the draw procedure draws into display surfaces): Run decodes, hands over
// the frames as they fall due and sleeps between them with SleepMs, so on
// the fake clock of platform/clock.h a video plays in no real time at all.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace plat {

// Draw-procedure messages.
enum : std::uint32_t {
  DRV_LOAD = 1,
  DRV_ENABLE = 2,
  DRV_OPEN = 3,
  DRV_CLOSE = 4,
  DRV_DISABLE = 5,
  DRV_FREE = 6,
  DRV_CONFIGURE = 7,
  DRV_QUERYCONFIGURE = 8,
  DRV_INSTALL = 9,
  DRV_REMOVE = 10,
  ICM_USER = 0x4000,
  ICM_DRAW_BEGIN = 0x400F,
  ICM_DRAW_GET_PALETTE = 0x4010,
  ICM_DRAW_END = 0x4015,
  ICM_DRAW = 0x4021,
  ICM_DRAW_REALIZE = 0x4024,
  ICM_DRAW_QUERY = 0x4031,
  ICM_DRAW_SUGGESTFORMAT = 0x4032,
  ICM_DRAW_CHANGEPALETTE = 0x4033,
  ICM_GETSTATE = 0x5000,
  ICM_SETSTATE = 0x5001,
  ICM_GETINFO = 0x5002,
  ICM_CONFIGURE = 0x500A,
  ICM_ABOUT = 0x500B,
};

// Answers of a draw procedure.
constexpr std::intptr_t kIcOk = 0;
constexpr std::intptr_t kIcBadFormat = -2;
constexpr std::intptr_t kIcUnsupported = -1;

// Compression of an uncompressed bitmap.
constexpr std::uint32_t kBiRgb = 0;

constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
  return static_cast<std::uint8_t>(a) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24;
}

// Open modes (DrawOpen::flags).
constexpr std::uint32_t kIcModeCompress = 1;
constexpr std::uint32_t kIcModeDecompress = 2;
constexpr std::uint32_t kIcModeDraw = 8;

// DrawBegin::flags.
constexpr std::uint32_t kIcDrawQuery = 0x00000001;
// DrawFrame::flags.
constexpr std::uint32_t kIcDrawHurryUp = 0x80000000;
constexpr std::uint32_t kIcDrawUpdate = 0x40000000;
constexpr std::uint32_t kIcDrawPreroll = 0x20000000;
constexpr std::uint32_t kIcDrawNullFrame = 0x10000000;
constexpr std::uint32_t kIcDrawNotKeyFrame = 0x08000000;

// ICM_GETINFO's answer.
constexpr std::uint32_t kVidcfDraw = 0x0020;
struct DrawInfo {
  std::uint32_t size = 0;
  std::uint32_t fccType = 0;
  std::uint32_t fccHandler = 0;
  std::uint32_t flags = 0;
  std::uint32_t version = 0;
  std::uint32_t versionIcm = 0;
  char16_t name[16] = {};
  char16_t description[128] = {};
  char16_t driver[128] = {};
};
static_assert(sizeof(DrawInfo) == 568);

// The bitmap header fields a draw procedure reads; height > 0 means rows
// bottom-up.
struct DibFormat {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t sizeImage = 0;
  std::uint32_t clrUsed = 0;
  // Bytes of one row: rounded up to a multiple of 4.
  std::int32_t Stride() const { return ((width * bitCount + 31) / 32) * 4; }
};
// The size of a bitmap header with a full colour table: what
// ICM_DRAW_SUGGESTFORMAT answers when it is given no buffer.
constexpr std::intptr_t kDibHeaderWithPalette = 40 + 256 * 4;

// DRV_OPEN's second parameter.
struct DrawOpen {
  std::uint32_t fccType = FourCC('v', 'i', 'd', 's');
  std::uint32_t fccHandler = 0;
  std::uint32_t version = 0;
  std::uint32_t flags = kIcModeDraw;
  std::intptr_t error = 0;
};
// ICM_DRAW_BEGIN's first parameter.
struct DrawBegin {
  std::uint32_t flags = 0;
  const DibFormat* format = nullptr;
  int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
  int dstX = 0, dstY = 0, dstWidth = 0, dstHeight = 0;
  std::uint32_t rate = 0, scale = 1;  // frames per second: rate / scale
};
// ICM_DRAW_SUGGESTFORMAT's first parameter; out may be null.
struct DrawSuggest {
  const DibFormat* in = nullptr;
  DibFormat* out = nullptr;
  int srcWidth = 0, srcHeight = 0, dstWidth = 0, dstHeight = 0;
};
// ICM_DRAW's first parameter.
struct DrawFrame {
  std::uint32_t flags = 0;
  const DibFormat* format = nullptr;
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  std::int32_t timeMs = 0;
};

// (driver id, driver handle, message, parameter 1, parameter 2). The id is
// what DRV_OPEN answered (0 for DRV_OPEN itself and the driver messages).
using DrawProc = std::intptr_t (*)(std::uintptr_t id, std::uintptr_t driver, std::uint32_t message, std::intptr_t p1,
                                   std::intptr_t p2);

// The notice posted to the notify window when a play has run to its end:
// wParam kMciNotifySuccessful, lParam the device id.
constexpr std::uint32_t MM_MCINOTIFY = 0x03B9;
constexpr std::uintptr_t kMciNotifySuccessful = 1;

// Errors of Movie::Open.
constexpr int kMovieFileNotFound = 275;
constexpr int kMovieInvalidFile = 296;

// The largest picture a video may have.
constexpr int kMovieMaxSide = 2048;

class Movie {
 public:
  // A video of the avi container with a picture stream that decodes (its
  // first frame is decoded here); anything else fails with *error one of
  // the errors above. Nothing but the file is read: no protocol, no other
  // container.
  static std::unique_ptr<Movie> Open(std::string_view path, int* error);
  ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  int DeviceId() const { return m_deviceId; }
  // The picture stream's own format (compression is kBiRgb for raw frames,
  // else the codec's four-character code).
  const DibFormat& SourceFormat() const { return m_source; }
  bool HasSound() const;
  std::uint32_t LengthMs() const;
  std::uint32_t PositionMs() const;

  void SetDrawProcedure(DrawProc proc);
  void SetNotifyWindow(HWND window);

  // Plays on from the current position: the draw procedure is opened (the
  // first time), asked for the frame format and begun. False when the draw
  // procedure refuses, or the video is already at its end.
  bool Play();
  // Pauses where it is; the draw procedure's drawing is ended.
  void Stop();
  bool IsPlaying() const { return m_playing; }
  // Plays for ms milliseconds of the clock, handing over each frame when it
  // falls due (frames already late by the next one are sent hurried); at
  // the end of the video the play completes: drawing ends and the notify
  // window gets MM_MCINOTIFY. Returns at once when not playing.
  void Run(std::uint32_t ms);

 private:
  struct Decoder;
  Movie();
  bool Begin();
  void End();
  std::uint32_t ClockMs() const;
  void Complete();

  std::unique_ptr<Decoder> m_decoder;
  DibFormat m_source;
  DibFormat m_output;
  std::vector<std::uint8_t> m_frame;  // the frame being handed over
  DrawProc m_proc = nullptr;
  std::uintptr_t m_drawId = 0;
  bool m_drawOpen = false;
  HWND m_notify = 0;
  int m_deviceId = 0;
  bool m_playing = false;
  bool m_atEnd = false;
  std::uint32_t m_positionMs = 0;  // media time when the play began
  std::uint32_t m_playStartTick = 0;
};

}  // namespace plat
