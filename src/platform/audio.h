// Sound output in place of DirectSound: our own mixer on SDL's audio
// callback. Sound buffers play PCM data in place (never copied), with volume,
// pan, frequency, position and looping; duplicates share one buffer's data.
// Streams queue PCM as it is decoded (a video's sound).
//
// Where no device opens, playback advances by the clock of platform/clock.h,
// so a sound still ends in its own time (and a fake clock drives it in
// tests); in manual mode nothing advances until the caller pulls frames
// (the switches are in platform/testing.h).
// Every operation is safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace plat {

struct PcmFormat {
  int channels = 1;            // 1 or 2
  std::uint32_t rate = 22050;  // frames per second
  int bits = 8;                // 8 (unsigned) or 16 (signed, little-endian)
  int BlockAlign() const { return channels * (bits / 8); }
};
bool IsPlayableFormat(const PcmFormat& format);

// Volume in hundredths of a decibel, 0 (full) to -10000 (silent); pan from
// -10000 (left only) to 10000 (right only); frequency in frames per second.
constexpr int kVolumeFull = 0;
constexpr int kVolumeSilent = -10000;
constexpr int kPanLeft = -10000;
constexpr int kPanRight = 10000;
constexpr std::uint32_t kFrequencyMin = 100;
constexpr std::uint32_t kFrequencyMax = 200000;

enum class AudioBackend { None, Device, Clock, Manual };

// The output is shared: each OpenAudio is paired with a CloseAudio, and the
// device closes with the last. OpenAudio always succeeds: without a device
// the clock drives playback.
void OpenAudio();
void CloseAudio();
AudioBackend GetAudioBackend();
// Output frames per second while open.
std::uint32_t GetOutputRate();

// Gain of the whole output, per side, 0 to 1 (the wave-out mixer line).
void SetOutputGain(float left, float right);

class SoundBuffer {
 public:
  // A stopped buffer at position 0, full volume, centred, at the data's own
  // rate. The data is played in place: it must outlive the buffer and every
  // duplicate. Null for an unplayable format or no whole frame of data.
  static std::unique_ptr<SoundBuffer> Create(const PcmFormat& format, std::span<const std::uint8_t> data);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // A stopped buffer over the same data, with this one's volume, pan and
  // frequency and its own position.
  std::unique_ptr<SoundBuffer> Duplicate() const;

  // Plays from the current position; a buffer that is playing keeps playing
  // and takes the new loop flag. One that is not looping stops at the end of
  // its data and goes back to position 0; Stop keeps the position.
  void Play(bool loop);
  void Stop();
  bool IsPlaying() const;

  // Byte offsets into the data, rounded down to whole frames; a position past
  // the end is the last frame.
  void SetPosition(std::uint32_t byteOffset);
  std::uint32_t GetPosition() const;
  void SetVolume(int volume);  // clamped to -10000..0
  int GetVolume() const;
  void SetPan(int pan);  // clamped to -10000..10000
  int GetPan() const;
  // 0 goes back to the data's own rate; others are clamped to 100..200000.
  void SetFrequency(std::uint32_t frequency);
  std::uint32_t GetFrequency() const;

  std::uint32_t DataBytes() const;
  PcmFormat Format() const;

 private:
  explicit SoundBuffer(int voice) : m_voice(voice) {}
  int m_voice;
};

// A stream of PCM that the caller queues as it is decoded; it plays while
// data is queued and not paused, and waits silently when the queue runs dry.
// It keeps the output open while it lives.
class AudioStream {
 public:
  explicit AudioStream(const PcmFormat& format);  // an unplayable format plays nothing
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Appends bytes; a partial frame waits for the rest.
  void Queue(std::span<const std::uint8_t> pcm);
  // Whole frames queued and not yet played.
  std::size_t QueuedFrames() const;
  // Drops what is queued; the played count starts again at 0.
  void Clear();
  void SetPaused(bool paused);
  void SetVolume(int volume);
  // Frames of the stream played since it was made or cleared, for keeping
  // pictures in step with the sound.
  std::uint64_t PlayedFrames() const;

 private:
  int m_voice;
};

}  // namespace plat
