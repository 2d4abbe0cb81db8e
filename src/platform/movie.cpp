/*
 * Plays an AVI file by decoding ahead into a queue of timed frames and a sound stream, then
 * handing each frame to the draw procedure at its time. Open builds the Decoder and decodes until
 * the first picture; Begin settles the bitmap format when Play starts; Run then loops over clock
 * correction, Fill, delivery and sleep. Media time comes from ClockMs, a stored position plus the
 * ticks since the play began, so position and start tick must change together. Stop and Complete
 * freeze that position before ending the drawing.
 */
#include "platform/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace plat {
namespace {

// Sound is decoded this far ahead of the picture, so the device never runs dry.
constexpr std::uint32_t kSoundLeadMs = 400;
// Decoded frames waiting for their time; more are not read ahead for sound.
constexpr std::size_t kMaxPending = 8;
// A frame's time is kept within this of the one before, whatever the file says.
constexpr std::uint32_t kMaxFrameGapMs = 5000;
// The picture follows the sound device once they differ by more than this.
constexpr std::uint32_t kResyncMs = 60;

int gNextDeviceId = 1;

// A short read is passed on as it is. Nothing read becomes AVERROR_EOF, because libavformat
// expects that code at the end of the data and not a count of 0.
int ReadFile(void* opaque, std::uint8_t* buf, int size) {
  const std::size_t n = std::fread(buf, 1, static_cast<std::size_t>(size), static_cast<FILE*>(opaque));
  if (n == 0) return AVERROR_EOF;
  return static_cast<int>(n);
}

std::int64_t SeekFile(void* opaque, std::int64_t offset, int whence) {
  FILE* f = static_cast<FILE*>(opaque);
  // This request asks for the size of the file and is not a move, so the position found on entry
  // is put back before returning.
  if (whence & AVSEEK_SIZE) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return size;
  }
  // libavformat may add this flag to the origin; fseek knows only the plain SEEK values, so it is
  // masked out first.
  whence &= ~AVSEEK_FORCE;
  if (std::fseek(f, static_cast<long>(offset), whence) != 0) return -1;
  return std::ftell(f);
}

// Maps a bitmap depth to the matching libav layout. 16 bits means five bits per colour, and the
// fourth byte of a 32-bit pixel is filler. AV_PIX_FMT_NONE marks a depth that Begin and Convert
// refuse.
AVPixelFormat PixelFormatOfBits(int bits) {
  switch (bits) {
    case 8: return AV_PIX_FMT_PAL8;
    case 16: return AV_PIX_FMT_RGB555LE;
    case 24: return AV_PIX_FMT_BGR24;
    case 32: return AV_PIX_FMT_BGR0;
    default: return AV_PIX_FMT_NONE;
  }
}

// Converts a timestamp to milliseconds: 5 in units of 1/25 second gives 200. Negative times become
// 0, and the upper limit keeps the result within the signed 32-bit DrawFrame::timeMs.
std::uint32_t MsOf(std::int64_t ts, AVRational tb) {
  if (ts <= 0) return 0;
  const std::int64_t ms = av_rescale_q(ts, tb, AVRational{1, 1000});
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, 0x7FFFFFFF));
}

}  // namespace

struct Movie::Decoder {
  struct Pending {
    AVFrame* frame;
    std::uint32_t dueMs;
  };

  FILE* file = nullptr;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  AVPacket* packet = nullptr;
  AVFrame* scratch = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  std::unique_ptr<AudioStream> stream;
  PcmFormat pcm;

  std::deque<Pending> pending;
  bool demuxEnded = false;
  bool videoDrained = false;
  // True from the start so that a video without sound can count as drained; Open clears it once a
  // sound decoder is in use.
  bool audioDrained = true;
  std::uint32_t frameMs = 100;
  std::uint32_t lastDueMs = 0;
  bool anyFrame = false;
  std::uint32_t videoEndMs = 0;
  std::uint64_t soundFrames = 0;  // queued in all
  std::vector<std::uint8_t> pcmBytes;
  std::vector<std::uint8_t> topDown;

  // The order matters. The format context reads through io, and io reads through file, so they go
  // in that order. With custom I/O, closing the format leaves io to its owner. The buffer is freed
  // through io->buffer because libavformat may have replaced the one allocated in Open.
  ~Decoder() {
    for (auto& p : pending) av_frame_free(&p.frame);
    sws_freeContext(sws);
    swr_free(&swr);
    av_frame_free(&scratch);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (file) std::fclose(file);
  }

  // Media time up to which sound has been queued, not played: 11025 frames at a rate of 22050 make
  // 500 ms.
  std::uint32_t SoundEndMs() const { return pcm.rate ? static_cast<std::uint32_t>(soundFrames * 1000 / pcm.rate) : 0; }
  std::uint32_t EndMs() const { return std::max(videoEndMs, SoundEndMs()); }
  bool Drained() const { return demuxEnded && videoDrained && audioDrained; }

  void TakeVideoFrames() {
    while (avcodec_receive_frame(video, scratch) == 0) {
      std::int64_t ts = scratch->best_effort_timestamp;
      const AVStream* st = format->streams[videoIndex];
      // Times count from the stream's own start, so a stream that begins at a later timestamp
      // still starts at 0. A frame without a timestamp falls one frame length after the one
      // before: at 40 ms a frame, 200 is followed by 240.
      if (ts != AV_NOPTS_VALUE && st->start_time != AV_NOPTS_VALUE) ts -= st->start_time;
      std::uint32_t due = ts == AV_NOPTS_VALUE ? lastDueMs + (anyFrame ? frameMs : 0) : MsOf(ts, st->time_base);
      // Due times never run backwards, so the front of the queue is the earliest frame, which Run
      // relies on. After a frame at 1000, a time of 900 becomes 1000 and a time of 9000 becomes
      // 6000.
      if (anyFrame)
        due = std::clamp(due, lastDueMs, lastDueMs + kMaxFrameGapMs);
      else
        due = std::min(due, kMaxFrameGapMs);
      lastDueMs = due;
      anyFrame = true;
      videoEndMs = std::max(videoEndMs, due + frameMs);
      // The clone is a second reference to the same picture, which lets scratch be reused for the
      // next frame. If cloning fails the frame is left out, but its time still counts towards the
      // end of the video.
      AVFrame* kept = av_frame_clone(scratch);
      av_frame_unref(scratch);
      if (kept) pending.push_back({kept, due});
    }
  }

  void TakeAudioFrames() {
    while (avcodec_receive_frame(audio, scratch) == 0) {
      if (swr && scratch->nb_samples > 0) {
        // This is an upper bound used to size the buffer. The resampler may hold samples back, so
        // only the count it returns is queued and added to soundFrames.
        const int outMax = swr_get_out_samples(swr, scratch->nb_samples);
        if (outMax > 0) {
          pcmBytes.resize(static_cast<std::size_t>(outMax) * static_cast<std::size_t>(pcm.BlockAlign()));
          std::uint8_t* out = pcmBytes.data();
          const int got = swr_convert(swr, &out, outMax, const_cast<const std::uint8_t**>(scratch->extended_data),
                                      scratch->nb_samples);
          if (got > 0) {
            stream->Queue(std::span(pcmBytes.data(), static_cast<std::size_t>(got) * pcm.BlockAlign()));
            soundFrames += static_cast<std::uint64_t>(got);
          }
        }
      }
      av_frame_unref(scratch);
    }
  }

  // One step of reading: a packet to its decoder, or the decoders flushed at
  // the end. A read error ends the file as its end would.
  void ReadOne() {
    if (demuxEnded) return;
    if (av_read_frame(format, packet) < 0) {
      demuxEnded = true;
      // A null packet tells the decoder that no more input follows, so that it releases the frames
      // it was still holding. They must be taken before the drained flag is set, since Run treats
      // a drained decoder with an empty queue as the end of the picture.
      avcodec_send_packet(video, nullptr);
      TakeVideoFrames();
      videoDrained = true;
      if (audio) {
        avcodec_send_packet(audio, nullptr);
        TakeAudioFrames();
        audioDrained = true;
      }
      return;
    }
    // A packet that does not decode is a damaged frame: it is left out.
    if (packet->stream_index == videoIndex) {
      // EAGAIN means the decoder has output waiting and did not accept the packet; once the frames
      // are taken, the same packet is sent again.
      if (avcodec_send_packet(video, packet) == AVERROR(EAGAIN)) {
        TakeVideoFrames();
        avcodec_send_packet(video, packet);
      }
      TakeVideoFrames();
    } else if (audio && packet->stream_index == audioIndex) {
      if (avcodec_send_packet(audio, packet) == AVERROR(EAGAIN)) {
        TakeAudioFrames();
        avcodec_send_packet(audio, packet);
      }
      TakeAudioFrames();
    }
    av_packet_unref(packet);
  }

  // Reads until the frame after nowMs is decoded and the sound reaches
  // nowMs plus the lead.
  void Fill(std::uint32_t nowMs) {
    while (!demuxEnded && pending.size() < kMaxPending) {
      // The newest queued frame has to lie after nowMs, so that Run can tell whether a due frame
      // is already overtaken and how long to sleep. With nowMs at 1000, sound is wanted up to
      // 1400, but a full queue stops the reading even when the sound is short of that.
      const bool needPicture = pending.empty() || pending.back().dueMs <= nowMs;
      const bool needSound = stream && SoundEndMs() < nowMs + kSoundLeadMs;
      if (!needPicture && !needSound) break;
      ReadOne();
    }
  }

  // The frame as a bottom-up bitmap of the output format.
  bool Convert(const AVFrame* f, const DibFormat& out, std::vector<std::uint8_t>& bits) {
    const AVPixelFormat dstFormat = PixelFormatOfBits(out.bitCount);
    // No scaling is done here: a frame whose size differs from the output is refused, and Run then
    // sends a null frame in its place.
    if (dstFormat == AV_PIX_FMT_NONE || f->width != out.width || f->height != out.height) return false;
    const int stride = out.Stride();
    // The bytes of a row without its padding. At 24 bits a width of 5 gives 15 bytes in a stride
    // of 16, and the spare byte keeps the zero from the assign below.
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * (out.bitCount / 8);
    bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(out.height), 0);
    const std::uint8_t* rows = nullptr;
    int rowsPitch = 0;
    // Palette indices are copied as they are, without passing through the scaler. Other pictures
    // are first converted into topDown.
    if (dstFormat == AV_PIX_FMT_PAL8 && f->format == AV_PIX_FMT_PAL8) {
      rows = f->data[0];
      rowsPitch = f->linesize[0];
    } else {
      const AVPixelFormat convert = dstFormat == AV_PIX_FMT_PAL8 ? AV_PIX_FMT_BGR8 : dstFormat;
      // Reuses the context while sizes and formats stay the same and replaces it otherwise, so the
      // returned pointer must take the place of the old one.
      sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), out.width, out.height,
                                 convert, SWS_POINT, nullptr, nullptr, nullptr);
      if (!sws) return false;
      rowsPitch = stride;
      topDown.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(out.height) + 32, 0);
      std::uint8_t* dst[4] = {topDown.data(), nullptr, nullptr, nullptr};
      int dstPitch[4] = {stride, 0, 0, 0};
      if (sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstPitch) != f->height) return false;
      rows = topDown.data();
    }
    // Reverses the row order: with a height of 3, source row 0 lands in row 2. The source offset
    // is signed because libav allows a negative line size.
    for (int y = 0; y < out.height; ++y)
      std::memcpy(bits.data() + static_cast<std::size_t>(out.height - 1 - y) * stride,
                  rows + static_cast<std::ptrdiff_t>(y) * rowsPitch, rowBytes);
    return true;
  }
};

Movie::Movie() = default;

Movie::~Movie() {
  // Stopping first lets the draw procedure receive ICM_DRAW_END before DRV_CLOSE.
  if (m_playing) Stop();
  if (m_drawOpen && m_proc) m_proc(m_drawId, static_cast<std::uintptr_t>(m_deviceId), DRV_CLOSE, 0, 0);
}

std::unique_ptr<Movie> Movie::Open(std::string_view path, int* error) {
  int ignored = 0;
  if (!error) error = &ignored;
  // A damaged file is answered by refusing it, not by lines on standard error.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  *error = kMovieInvalidFile;
  // Owns everything opened from here on, so each early return releases whatever has been set up so
  // far. Failures after the file is open leave *error at kMovieInvalidFile.
  auto d = std::make_unique<Decoder>();
  d->file = OpenFile(path, "rb");
  if (!d->file) {
    *error = kMovieFileNotFound;
    return nullptr;
  }
  constexpr int kIoBuffer = 32768;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
  if (!buffer) return nullptr;
  d->io = avio_alloc_context(buffer, kIoBuffer, 0, d->file, ReadFile, nullptr, SeekFile);
  if (!d->io) {
    // Until the I/O context exists nothing else owns the buffer, so it is freed by hand here.
    av_free(buffer);
    return nullptr;
  }
  d->format = avformat_alloc_context();
  if (!d->format) return nullptr;
  d->format->pb = d->io;
  d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat* avi = av_find_input_format("avi");
  if (!avi || avformat_open_input(&d->format, nullptr, avi, nullptr) < 0) {
    d->format = nullptr;  // freed by the failed open
    return nullptr;
  }
  if (avformat_find_stream_info(d->format, nullptr) < 0) return nullptr;

  d->videoIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (d->videoIndex < 0) return nullptr;
  AVStream* vs = d->format->streams[d->videoIndex];
  const AVCodecParameters* vp = vs->codecpar;
  if (vp->width <= 0 || vp->height <= 0 || vp->width > kMovieMaxSide || vp->height > kMovieMaxSide) return nullptr;
  const AVCodec* vc = avcodec_find_decoder(vp->codec_id);
  if (!vc) return nullptr;
  d->video = avcodec_alloc_context3(vc);
  if (!d->video || avcodec_parameters_to_context(d->video, vp) < 0) return nullptr;
  d->video->thread_count = 1;
  if (avcodec_open2(d->video, vc, nullptr) < 0) return nullptr;
  // The average rate is preferred, and a rate outside 0.1 to 1000 frames per second is replaced by
  // 10. The length of a frame is rounded to whole milliseconds: 15 frames per second give 67.
  AVRational rate = vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) < 0.1 || av_q2d(rate) > 1000) rate = AVRational{10, 1};
  d->frameMs = static_cast<std::uint32_t>(std::max<std::int64_t>(1, av_rescale(1000, rate.den, rate.num)));

  d->audioIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, d->videoIndex, nullptr, 0);
  if (d->audioIndex >= 0) {
    const AVCodecParameters* ap = d->format->streams[d->audioIndex]->codecpar;
    const AVCodec* ac = avcodec_find_decoder(ap->codec_id);
    AVCodecContext* a = ac ? avcodec_alloc_context3(ac) : nullptr;
    if (a) a->thread_count = 1;
    if (a && avcodec_parameters_to_context(a, ap) >= 0 && avcodec_open2(a, ac, nullptr) >= 0 &&
        a->ch_layout.nb_channels > 0 && a->sample_rate > 0) {
      d->audio = a;
      d->pcm.channels = std::min(a->ch_layout.nb_channels, 2);
      d->pcm.bits = 16;
      // A rate outside 8000 to 48000 is resampled to 22050, so sound at 96000 plays at 22050. Mono
      // stays mono, and more than two channels are brought down to two.
      d->pcm.rate =
          a->sample_rate >= 8000 && a->sample_rate <= 48000 ? static_cast<std::uint32_t>(a->sample_rate) : 22050;
      AVChannelLayout outLayout;
      av_channel_layout_default(&outLayout, d->pcm.channels);
      if (swr_alloc_set_opts2(&d->swr, &outLayout, AV_SAMPLE_FMT_S16, static_cast<int>(d->pcm.rate), &a->ch_layout,
                              a->sample_fmt, a->sample_rate, 0, nullptr) < 0 ||
          swr_init(d->swr) < 0) {
        swr_free(&d->swr);
      }
      av_channel_layout_uninit(&outLayout);
      d->stream = std::make_unique<AudioStream>(d->pcm);
      // Looking for the first picture below may already queue sound, which must stay silent until
      // Play.
      d->stream->SetPaused(true);
      d->audioDrained = false;
    } else {
      // Sound that cannot be decoded does not refuse the video; it goes on as one without sound.
      avcodec_free_context(&a);
      d->audioIndex = -1;
    }
  }
  d->packet = av_packet_alloc();
  d->scratch = av_frame_alloc();
  if (!d->packet || !d->scratch) return nullptr;

  // A video whose picture does not decode is refused here rather than shown black.
  while (d->pending.empty() && !d->demuxEnded) d->ReadOne();
  if (d->pending.empty()) return nullptr;
  const AVFrame* first = d->pending.front().frame;
  if (first->width != vp->width || first->height != vp->height) return nullptr;

  std::unique_ptr<Movie> m(new Movie());
  m->m_source.width = vp->width;
  m->m_source.height = vp->height;
  const bool raw = vp->codec_id == AV_CODEC_ID_RAWVIDEO && vp->codec_tag == 0;
  // Raw frames without a tag are reported as kBiRgb, which is 0. A compressed stream lacking a tag
  // therefore gets a placeholder, or it would pass for uncompressed.
  m->m_source.compression = raw ? kBiRgb : (vp->codec_tag ? vp->codec_tag : FourCC('?', '?', '?', '?'));
  int bits = vp->bits_per_coded_sample;
  if (bits <= 0) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(d->video->pix_fmt);
    bits = raw && desc ? av_get_padded_bits_per_pixel(desc) : 24;
  }
  m->m_source.bitCount = static_cast<std::uint16_t>(std::clamp(bits, 1, 32));
  m->m_source.sizeImage = static_cast<std::uint32_t>(m->m_source.Stride()) * static_cast<std::uint32_t>(vp->height);
  m->m_deviceId = gNextDeviceId++;
  m->m_decoder = std::move(d);
  *error = 0;
  return m;
}

bool Movie::HasSound() const { return m_decoder->stream != nullptr; }

std::uint32_t Movie::LengthMs() const {
  std::uint32_t ms = m_decoder->EndMs();
  const AVFormatContext* f = m_decoder->format;
  // The container's stated duration can be longer or shorter than what has been decoded so far, so
  // the larger wins. The result can still grow as decoding goes on.
  if (f->duration > 0) ms = std::max(ms, MsOf(f->duration, AVRational{1, AV_TIME_BASE}));
  return ms;
}

std::uint32_t Movie::PositionMs() const { return ClockMs(); }

void Movie::SetDrawProcedure(DrawProc proc) {
  // The old procedure is ended and closed with its own id before it is replaced. Setting the same
  // one again keeps it open and playing; after a change, Play has to be called again and opens the
  // new one.
  if (m_drawOpen && m_proc && proc != m_proc) {
    if (m_playing) Stop();
    m_proc(m_drawId, static_cast<std::uintptr_t>(m_deviceId), DRV_CLOSE, 0, 0);
    m_drawOpen = false;
  }
  m_proc = proc;
}

void Movie::SetNotifyWindow(HWND window) { m_notify = window; }

// With a position of 2000 and a start tick of 500, a tick of 750 gives 2250.
std::uint32_t Movie::ClockMs() const {
  if (!m_playing) return m_positionMs;
  return m_positionMs + (GetTickMs() - m_playStartTick);
}

bool Movie::Begin() {
  if (!m_proc) return false;
  const auto driver = static_cast<std::uintptr_t>(m_deviceId);
  if (!m_drawOpen) {
    DrawOpen open;
    const std::intptr_t id = m_proc(0, driver, DRV_OPEN, 0, reinterpret_cast<std::intptr_t>(&open));
    if (id == 0) return false;
    m_drawId = static_cast<std::uintptr_t>(id);
    m_drawOpen = true;
  }
  // A procedure that accepts the source format gets the frames in that format. Otherwise it may
  // fill in suggested, which starts as a copy of the source, so one left untouched passes the
  // check below only if the source is itself an uncompressed bitmap of a supported depth.
  if (m_proc(m_drawId, driver, ICM_DRAW_QUERY, reinterpret_cast<std::intptr_t>(&m_source), 0) == kIcOk) {
    m_output = m_source;
  } else {
    // A decompressor in between: it decodes to the format the procedure suggests.
    DibFormat suggested = m_source;
    DrawSuggest s{&m_source, &suggested, m_source.width, m_source.height, m_source.width, m_source.height};
    m_proc(m_drawId, driver, ICM_DRAW_SUGGESTFORMAT, reinterpret_cast<std::intptr_t>(&s), sizeof s);
    m_output = suggested;
    // The suggestion may change the depth but not the size, since Convert does not scale.
    m_output.width = m_source.width;
    m_output.height = m_source.height;
    if (m_output.compression != kBiRgb || PixelFormatOfBits(m_output.bitCount) == AV_PIX_FMT_NONE) return false;
  }
  m_output.sizeImage = static_cast<std::uint32_t>(m_output.Stride()) * static_cast<std::uint32_t>(m_output.height);
  DrawBegin begin;
  begin.format = &m_output;
  begin.srcWidth = begin.dstWidth = m_output.width;
  begin.srcHeight = begin.dstHeight = m_output.height;
  begin.rate = 1000;
  // rate / scale is the frame rate: 1000 over a frame length of 40 ms is 25 per second.
  begin.scale = m_decoder->frameMs;
  return m_proc(m_drawId, driver, ICM_DRAW_BEGIN, reinterpret_cast<std::intptr_t>(&begin), sizeof begin) == kIcOk;
}

void Movie::End() {
  if (m_drawOpen && m_proc) m_proc(m_drawId, static_cast<std::uintptr_t>(m_deviceId), ICM_DRAW_END, 0, 0);
}

bool Movie::Play() {
  if (m_playing) return true;
  if (m_atEnd || !Begin()) return false;
  // Taken after Begin, so the time the procedure spends opening does not count as playing time.
  m_playStartTick = GetTickMs();
  m_playing = true;
  if (m_decoder->stream) m_decoder->stream->SetPaused(false);
  return true;
}

void Movie::Stop() {
  if (!m_playing) return;
  // Read while m_playing is still set; afterwards ClockMs would return the position at which the
  // play began.
  m_positionMs = ClockMs();
  m_playing = false;
  if (m_decoder->stream) m_decoder->stream->SetPaused(true);
  End();
}

void Movie::Complete() {
  m_positionMs = ClockMs();
  m_playing = false;
  // Keeps Play from starting again once the end is reached.
  m_atEnd = true;
  if (m_decoder->stream) m_decoder->stream->SetPaused(true);
  End();
  if (m_notify) PostMessage(m_notify, MM_MCINOTIFY, kMciNotifySuccessful, m_deviceId);
}

void Movie::Run(std::uint32_t ms) {
  Decoder& d = *m_decoder;
  const std::uint32_t start = GetTickMs();
  const auto driver = static_cast<std::uintptr_t>(m_deviceId);
  while (m_playing) {
    // The sound is followed only while some of it is still queued; once it has run out, its played
    // count stands still and would hold the picture back. With sound at 1000, a clock at 1050 is
    // left alone, while one at 1100 is set back to 1000.
    if (d.stream && !IsFakeClock() && GetAudioBackend() == AudioBackend::Device && d.stream->QueuedFrames() > 0) {
      const auto soundMs = static_cast<std::uint32_t>(d.stream->PlayedFrames() * 1000 / d.pcm.rate);
      const std::uint32_t now = ClockMs();
      if (soundMs + kResyncMs < now || now + kResyncMs < soundMs) {
        m_positionMs = soundMs;
        m_playStartTick = GetTickMs();
      }
    }
    const std::uint32_t now = ClockMs();
    d.Fill(now);
    while (!d.pending.empty() && d.pending.front().dueMs <= now) {
      Decoder::Pending p = d.pending.front();
      d.pending.pop_front();
      // A due frame is late when its successor is due as well. At 1000, with frames due at 900,
      // 950 and 1050, the first goes out hurried and without data, which saves its conversion, and
      // the second is drawn.
      const bool late = !d.pending.empty() && d.pending.front().dueMs <= now;
      DrawFrame frame;
      frame.format = &m_output;
      frame.timeMs = static_cast<std::int32_t>(p.dueMs);
      if (late) {
        frame.flags = kIcDrawHurryUp;
      } else if (d.Convert(p.frame, m_output, m_frame)) {
        frame.data = m_frame.data();
        frame.size = static_cast<std::uint32_t>(m_frame.size());
      } else {
        frame.flags = kIcDrawNullFrame;
      }
      // The flag is read before the decoded frame is freed. The bitmap handed over lives in
      // m_frame, so it stays valid through the call.
      if (!p.frame->key_frame) frame.flags |= kIcDrawNotKeyFrame;
      av_frame_free(&p.frame);
      m_proc(m_drawId, driver, ICM_DRAW, reinterpret_cast<std::intptr_t>(&frame), sizeof frame);
      if (!m_playing) return;  // the procedure may stop the play
      // Fill stops at kMaxPending, so after a long delay the whole queue may be due; reading on
      // here lets this loop catch up.
      if (d.pending.empty()) d.Fill(now);
    }
    // The last picture stays up for its full frame length, and the play also waits for the end of
    // the queued sound.
    if (d.Drained() && d.pending.empty() && now >= d.EndMs()) {
      Complete();
      return;
    }
    const std::uint32_t elapsed = GetTickMs() - start;
    if (elapsed >= ms) return;
    std::uint32_t wait = ms - elapsed;
    // The loop above leaves only frames due after now, so the subtraction cannot wrap. With 100 ms
    // left to run and the next frame 40 ms away, the sleep is 40; with 25 ms left, it is 25.
    if (!d.pending.empty())
      wait = std::min(wait, d.pending.front().dueMs - now);
    else if (d.Drained())
      wait = std::min(wait, d.EndMs() > now ? d.EndMs() - now : 0u);
    else
      wait = std::min<std::uint32_t>(wait, 10);
    SleepMs(std::max<std::uint32_t>(wait, 1));
  }
}

}  // namespace plat
