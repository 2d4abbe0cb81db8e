#include "data/avi.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "data/generator.h"

namespace datagen {
namespace {

struct Buffer {
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
};

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int WritePacket(void* opaque, const std::uint8_t* data, int size) {
#else
int WritePacket(void* opaque, std::uint8_t* data, int size) {
#endif
  auto* b = static_cast<Buffer*>(opaque);
  const auto n = static_cast<std::size_t>(size);
  if (b->pos + n > b->bytes.size()) b->bytes.resize(b->pos + n);
  std::memcpy(b->bytes.data() + b->pos, data, n);
  b->pos += n;
  return size;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  auto* b = static_cast<Buffer*>(opaque);
  if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(b->bytes.size());
  std::int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<std::int64_t>(b->pos); break;
    case SEEK_END: base = static_cast<std::int64_t>(b->bytes.size()); break;
    default: return -1;
  }
  if (base + offset < 0) return -1;
  b->pos = static_cast<std::size_t>(base + offset);
  return static_cast<std::int64_t>(b->pos);
}

void Check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("avi: ") + what + " failed");
}

struct Writer {
  Buffer out;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  ~Writer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) avformat_free_context(format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  void Drain(AVCodecContext* ctx, AVStream* st) {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      av_packet_rescale_ts(packet, ctx->time_base, st->time_base);
      packet->stream_index = st->index;
      Check(av_interleaved_write_frame(format, packet), "writing a packet");
    }
  }
  void Send(AVCodecContext* ctx, AVStream* st, const AVFrame* f) {
    Check(avcodec_send_frame(ctx, f), "encoding");
    Drain(ctx, st);
  }
};

}  // namespace

std::vector<std::uint8_t> EncodeAvi(std::span<const CanvasRgb> frames, int fps, AviCodec codec,
                                    const synth::Sound& sound) {
  if (frames.empty() || frames[0].Empty() || fps < 1) throw std::runtime_error("avi: no pictures");
  const int width = frames[0].Width(), height = frames[0].Height();
  Writer w;
  Check(avformat_alloc_output_context2(&w.format, nullptr, "avi", nullptr), "making the container");
  w.format->flags |= AVFMT_FLAG_BITEXACT;
  constexpr int kIoBuffer = 32768;
  auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
  w.io = avio_alloc_context(ioBuffer, kIoBuffer, 1, &w.out, nullptr, WritePacket, Seek);
  if (!w.io) throw std::runtime_error("avi: no output");
  w.format->pb = w.io;
  w.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  const AVCodec* vc = avcodec_find_encoder(codec == AviCodec::Zmbv555 ? AV_CODEC_ID_ZMBV : AV_CODEC_ID_RAWVIDEO);
  if (!vc) throw std::runtime_error("avi: no video encoder");
  const AVPixelFormat pixFmt = codec == AviCodec::RawBgr24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_RGB555LE;
  w.video = avcodec_alloc_context3(vc);
  w.video->width = width;
  w.video->height = height;
  w.video->pix_fmt = pixFmt;
  w.video->time_base = AVRational{1, fps};
  w.video->framerate = AVRational{fps, 1};
  w.video->flags |= AV_CODEC_FLAG_BITEXACT;
  w.video->thread_count = 1;
  w.video->gop_size = fps * 2;
  Check(avcodec_open2(w.video, vc, nullptr), "opening the video encoder");
  w.videoStream = avformat_new_stream(w.format, nullptr);
  Check(avcodec_parameters_from_context(w.videoStream->codecpar, w.video), "video parameters");
  // A bitmap's depth: RGB555 is stored as 16 bits per pixel.
  if (codec != AviCodec::RawBgr24) w.videoStream->codecpar->bits_per_coded_sample = 16;
  w.videoStream->time_base = w.video->time_base;
  w.videoStream->avg_frame_rate = w.video->framerate;

  if (!sound.samples.empty()) {
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    w.audio = avcodec_alloc_context3(ac);
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = static_cast<int>(sound.rate);
    av_channel_layout_default(&w.audio->ch_layout, 1);
    w.audio->time_base = AVRational{1, static_cast<int>(sound.rate)};
    w.audio->flags |= AV_CODEC_FLAG_BITEXACT;
    Check(avcodec_open2(w.audio, ac, nullptr), "opening the sound encoder");
    w.audioStream = avformat_new_stream(w.format, nullptr);
    Check(avcodec_parameters_from_context(w.audioStream->codecpar, w.audio), "sound parameters");
    w.audioStream->time_base = w.audio->time_base;
  }
  Check(avformat_write_header(w.format, nullptr), "writing the header");

  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (!w.frame || !w.packet) throw std::runtime_error("avi: out of memory");

  // Sound in chunks of one picture's length, each written before its picture.
  const std::size_t chunk = std::max<std::size_t>(1, sound.rate / static_cast<std::size_t>(fps));
  std::size_t soundPos = 0;
  auto writeSoundUpTo = [&](std::size_t end) {
    while (w.audio && soundPos < std::min(end, sound.samples.size())) {
      const std::size_t n = std::min(chunk, sound.samples.size() - soundPos);
      AVFrame* a = av_frame_alloc();
      a->format = AV_SAMPLE_FMT_S16;
      a->sample_rate = w.audio->sample_rate;
      av_channel_layout_copy(&a->ch_layout, &w.audio->ch_layout);
      a->nb_samples = static_cast<int>(n);
      Check(av_frame_get_buffer(a, 0), "sound buffer");
      auto* s = reinterpret_cast<std::int16_t*>(a->data[0]);
      for (std::size_t i = 0; i < n; ++i) {
        const float v = std::clamp(sound.samples[soundPos + i], -1.0f, 1.0f);
        s[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
      }
      a->pts = static_cast<std::int64_t>(soundPos);
      soundPos += n;
      w.Send(w.audio, w.audioStream, a);
      av_frame_free(&a);
    }
  };

  for (std::size_t i = 0; i < frames.size(); ++i) {
    writeSoundUpTo((i + 1) * sound.rate / static_cast<std::size_t>(fps));
    const CanvasRgb& c = frames[i];
    if (c.Width() != width || c.Height() != height) throw std::runtime_error("avi: pictures of different sizes");
    av_frame_unref(w.frame);
    w.frame->format = pixFmt;
    w.frame->width = width;
    w.frame->height = height;
    Check(av_frame_get_buffer(w.frame, 0), "picture buffer");
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = w.frame->data[0] + static_cast<std::ptrdiff_t>(y) * w.frame->linesize[0];
      for (int x = 0; x < width; ++x) {
        const Rgb p = c.Get(x, y);
        if (pixFmt == AV_PIX_FMT_BGR24) {
          row[3 * x] = p.b;
          row[3 * x + 1] = p.g;
          row[3 * x + 2] = p.r;
        } else {
          const auto v = static_cast<std::uint16_t>((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
          row[2 * x] = static_cast<std::uint8_t>(v);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
      }
    }
    w.frame->pts = static_cast<std::int64_t>(i);
    w.Send(w.video, w.videoStream, w.frame);
  }
  writeSoundUpTo(sound.samples.size());
  w.Send(w.video, w.videoStream, nullptr);
  if (w.audio) w.Send(w.audio, w.audioStream, nullptr);
  Check(av_write_trailer(w.format), "writing the index");
  avio_flush(w.io);
  return std::move(w.out.bytes);
}

void WriteAvi(const std::filesystem::path& path, std::span<const CanvasRgb> frames, int fps, AviCodec codec,
              const synth::Sound& sound) {
  WriteFile(path, EncodeAvi(frames, fps, codec, sound));
}

}  // namespace datagen
