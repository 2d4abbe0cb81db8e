/*
 * Mixes the playing PCM voices into interleaved 16-bit stereo and keeps their positions moving
 * when there is no device to feed. One static Mixer holds the shared state behind one mutex, and a
 * SoundBuffer or AudioStream keeps just an id, reaching its Voice through WithVoice, which first
 * brings playback up to now. Samples go from a voice's data or queue through MixVoice into a float
 * buffer, then through ToS16 to the SDL callback or PullAudio. Under the clock backend
 * AdvanceVoice does the same position arithmetic without samples. The first OpenAudio picks the
 * backend and the last CloseAudio drops it.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/testing.h"

namespace plat {
namespace {

constexpr std::uint32_t kDeviceRate = 44100;
constexpr int kDeviceFrames = 512;  // about 12 ms a callback

// Amplitude changes tenfold per 20 dB, which is 2000 units: -600 gives 10^-0.3, about 0.5. The
// silent end is cut to an exact 0, where the formula would still give 0.00001.
float GainOfVolume(int volume) {
  if (volume <= kVolumeSilent) return 0.0f;
  if (volume >= kVolumeFull) return 1.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

struct Voice {
  PcmFormat format;
  bool playing = false;
  bool loop = false;
  // The high half is the frame index and the low half the fraction between two frames. In a stream
  // it counts from head, so the two must move together.
  std::uint64_t pos = 0;  // frames, 32.32 fixed point
  int volume = kVolumeFull;
  int pan = 0;
  std::uint32_t frequency = 0;
  float gainLeft = 1.0f, gainRight = 1.0f;

  // A buffer plays data in place.
  const std::uint8_t* data = nullptr;
  // At least 1 in a sound buffer, as Create refuses empty data; SetPosition and the loop wrap rely
  // on that.
  std::uint32_t frames = 0;

  // A stream plays its queue, from head on.
  bool stream = false;
  bool paused = false;
  std::vector<std::uint8_t> queue;
  std::size_t head = 0;
  std::uint64_t played = 0;

  // Mixing reads just the two gains, so this must follow each change of volume or pan. Pan weakens
  // the far side and leaves the near one alone: pan 1000 multiplies the left by about 0.32.
  void UpdateGains() {
    const float g = GainOfVolume(volume);
    gainLeft = g * (pan > 0 ? GainOfVolume(-pan) : 1.0f);
    gainRight = g * (pan < 0 ? GainOfVolume(pan) : 1.0f);
  }
  const std::uint8_t* Frames() const { return stream ? queue.data() + head : data; }
  // The division leaves out a partial frame at the end of the queue, which stays there until its
  // other bytes arrive.
  std::uint64_t FrameCount() const {
    return stream ? (queue.size() - head) / static_cast<std::size_t>(format.BlockAlign()) : frames;
  }
};

struct Mixer {
  // Guards every field below and the voices themselves, against callers and SDL's audio thread
  // alike.
  std::mutex mutex;
  std::vector<std::unique_ptr<Voice>> voices;  // by id; null entries are free
  std::vector<float> scratch;

  int users = 0;
  AudioBackend backend = AudioBackend::None;
  std::uint32_t rate = kDeviceRate;
  SDL_AudioDeviceID device = 0;
  AudioOutput output = AudioOutput::Auto;
  std::uint32_t manualRate = kDeviceRate;
  std::uint32_t lastTick = 0;
  // Thousandths of a frame left over from the last clock step.
  std::uint64_t tickRemainder = 0;
  float outLeft = 1.0f, outRight = 1.0f;
};

Mixer& M() {
  static Mixer m;
  return m;
}

float SampleAt(const std::uint8_t* frames, std::uint64_t index, int bits, int channels, int channel) {
  if (bits == 8) {
    const std::uint8_t v = frames[index * static_cast<unsigned>(channels) + static_cast<unsigned>(channel)];
    // Unsigned 8-bit samples rest at 128: 0 becomes -1.0, 128 becomes 0 and 255 just under 1.0.
    return (static_cast<int>(v) - 128) * (1.0f / 128.0f);
  }
  const std::uint8_t* p = frames + (index * static_cast<unsigned>(channels) + static_cast<unsigned>(channel)) * 2;
  // Built byte by byte, so the data needs no alignment and reads as little-endian on any host.
  const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  return v * (1.0f / 32768.0f);
}

// Source frames per output frame in 32.32 fixed point: 22050 played at 44100 gives 0x80000000,
// half a frame.
std::uint64_t StepOf(const Voice& v, std::uint32_t outRate) {
  const std::uint32_t f = v.frequency ? v.frequency : v.format.rate;
  return (static_cast<std::uint64_t>(f) << 32) / outRate;
}

// Drops the frames a stream has played from its queue.
void Consume(Voice& v, std::uint64_t frames) {
  v.head += static_cast<std::size_t>(frames) * static_cast<std::size_t>(v.format.BlockAlign());
  v.played += frames;
  // Erasing moves all the unplayed bytes down, so it waits until the played part is both over 64
  // KiB and more than half the queue. With head at 70000 of 100000 bytes, 30000 are moved.
  if (v.head > 65536 && v.head * 2 > v.queue.size()) {
    v.queue.erase(v.queue.begin(), v.queue.begin() + static_cast<std::ptrdiff_t>(v.head));
    v.head = 0;
  }
}

// Sample size and channel count are template parameters, so the inner loop has no format tests.
// The result is added to out, which is how voices sum.
template <int Bits, int Channels>
void MixVoice(Voice& v, float* out, int count, std::uint32_t outRate) {
  const std::uint64_t step = StepOf(v, outRate);
  const std::uint8_t* frames = v.Frames();
  const std::uint64_t total = v.FrameCount();
  const float gl = v.gainLeft, gr = v.gainRight;
  std::uint64_t pos = v.pos;
  for (int n = 0; n < count; ++n) {
    std::uint64_t i = pos >> 32;
    if (i >= total) {
      if (v.stream) break;  // run dry: wait for more
      // A looping voice is wrapped lazily, on the frame after its end, so it can arrive here with
      // its loop flag cleared in between; it then ends without another sample.
      if (!v.loop) {
        v.playing = false;
        pos = 0;
        break;
      }
      // The remainder keeps the fraction, so the loop stays in pitch across the seam: 100.5 in a
      // 100-frame sound becomes 0.5.
      pos %= total << 32;
      i = pos >> 32;
    }
    std::uint64_t j = i + 1;
    // The last frame blends into the first when looping. Otherwise it blends with itself, since
    // nothing follows it or the next frame is not queued yet.
    if (j >= total) j = (v.loop && !v.stream) ? 0 : i;
    const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    const float l0 = SampleAt(frames, i, Bits, Channels, 0);
    const float l1 = SampleAt(frames, j, Bits, Channels, 0);
    const float left = l0 + (l1 - l0) * t;
    float right = left;
    if constexpr (Channels == 2) {
      const float r0 = SampleAt(frames, i, Bits, Channels, 1);
      const float r1 = SampleAt(frames, j, Bits, Channels, 1);
      right = r0 + (r1 - r0) * t;
    }
    out[2 * n] += left * gl;
    out[2 * n + 1] += right * gr;
    pos += step;
    // A sound is over as soon as its last frame has been played.
    if (!v.loop && !v.stream && (pos >> 32) >= total) {
      v.playing = false;
      pos = 0;
      break;
    }
  }
  if (v.stream) {
    // A step above one frame can jump past the end of the queue. The excess stays in pos and skips
    // frames queued later: from frame 8 of 9 with step 2, pos reaches 10, 9 frames are consumed
    // and pos is left at 1.
    const std::uint64_t used = std::min<std::uint64_t>(pos >> 32, total);
    Consume(v, used);
    v.pos = pos - (used << 32);
  } else {
    v.pos = pos;
  }
}

// Moves a voice on by count output frames without producing sound.
void AdvanceVoice(Voice& v, std::uint64_t count, std::uint32_t outRate) {
  const std::uint64_t total = v.FrameCount();
  // 64 bits would overflow after a long gap between calls: at 200000 Hz into 44100 Hz, after about
  // six hours.
  const unsigned __int128 end =
      static_cast<unsigned __int128>(v.pos) + static_cast<unsigned __int128>(StepOf(v, outRate)) * count;
  const unsigned __int128 limit = static_cast<unsigned __int128>(total) << 32;
  if (v.stream) {
    // A stream stops at the end of its queue; time spent dry is not charged to data queued later.
    const std::uint64_t pos = end < limit ? static_cast<std::uint64_t>(end) : static_cast<std::uint64_t>(limit);
    const std::uint64_t used = pos >> 32;
    Consume(v, used);
    v.pos = pos - (used << 32);
  } else if (end < limit) {
    v.pos = static_cast<std::uint64_t>(end);
  } else if (v.loop && total > 0) {
    // However many loops have passed, one remainder lands in the right place: 250.25 in a
    // 100-frame sound becomes 50.25. The test of total keeps the divisor from being 0.
    v.pos = static_cast<std::uint64_t>(end % limit);
  } else {
    v.playing = false;
    v.pos = 0;
  }
}

// Pausing leaves the playing flag set, because a stream uses that flag to tell whether its format
// is playable.
bool Sounding(const Voice& v) { return v.playing && !(v.stream && v.paused); }

// With the mutex held: mixes count frames into out (interleaved stereo,
// zeroed here), or only moves playback on when out is null.
void MixLocked(Mixer& m, float* out, std::uint64_t count) {
  if (out) std::fill(out, out + 2 * count, 0.0f);
  for (auto& vp : m.voices) {
    if (!vp || !Sounding(*vp)) continue;
    Voice& v = *vp;
    if (!out) {
      AdvanceVoice(v, count, m.rate);
      continue;
    }
    const int n = static_cast<int>(count);
    // Bits and channels make one case number, so 16-bit stereo is 162. Voices of other formats
    // never have playing set and do not get this far.
    switch (v.format.bits * 10 + v.format.channels) {
      case 81: MixVoice<8, 1>(v, out, n, m.rate); break;
      case 82: MixVoice<8, 2>(v, out, n, m.rate); break;
      case 161: MixVoice<16, 1>(v, out, n, m.rate); break;
      case 162: MixVoice<16, 2>(v, out, n, m.rate); break;
      default: break;
    }
  }
}

void ToS16(const Mixer& m, const float* in, std::int16_t* out, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const float g = c == 0 ? m.outLeft : m.outRight;
      // Voices that add up beyond full scale are clipped here rather than wrapping round; 1.0
      // itself scales to 32768 and is held at 32767.
      const float s = std::clamp(in[2 * i + static_cast<std::size_t>(c)] * g * 32768.0f, -32768.0f, 32767.0f);
      out[2 * i + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(std::lrint(s));
    }
  }
}

void MixToS16Locked(Mixer& m, std::int16_t* out, std::size_t frames) {
  // Grows and never shrinks. OpenAudio sizes it beforehand so the audio thread seldom has to
  // allocate.
  if (m.scratch.size() < 2 * frames) m.scratch.resize(2 * frames);
  MixLocked(m, m.scratch.data(), frames);
  ToS16(m, m.scratch.data(), out, frames);
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  // A frame is two 16-bit samples, 4 bytes, so 2048 bytes are 512 frames.
  MixToS16Locked(m, reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
}

// With the mutex held, before any look at or change of playback: the clock
// backend plays what the clock says has passed, and a device that has gone
// away hands over to the clock.
void CatchUpLocked(Mixer& m) {
  if (m.backend == AudioBackend::Device && SDL_GetAudioDeviceStatus(m.device) == SDL_AUDIO_STOPPED) {
    m.backend = AudioBackend::Clock;
    // The clock starts from the moment the loss is noticed. The device id is kept, so CloseAudio
    // still closes it.
    m.lastTick = GetTickMs();
    m.tickRemainder = 0;
  }
  if (m.backend != AudioBackend::Clock) return;
  const std::uint32_t now = GetTickMs();
  // Unsigned subtraction survives the tick counter wrapping: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const std::uint32_t elapsed = now - m.lastTick;
  m.lastTick = now;
  if (elapsed == 0) return;
  // Carrying the remainder stops rounding from slowing playback: 1 ms at 44100 gives 44 frames and
  // leaves 100, and ten such steps give exactly 441.
  const std::uint64_t scaled = static_cast<std::uint64_t>(elapsed) * m.rate + m.tickRemainder;
  m.tickRemainder = scaled % 1000;
  MixLocked(m, nullptr, scaled / 1000);
}

int AddVoice(std::unique_ptr<Voice> v) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  for (std::size_t i = 0; i < m.voices.size(); ++i) {
    if (!m.voices[i]) {
      m.voices[i] = std::move(v);
      return static_cast<int>(i);
    }
  }
  m.voices.push_back(std::move(v));
  return static_cast<int>(m.voices.size() - 1);
}

void RemoveVoice(int id) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  // The slot is emptied, not erased, so other ids stay valid. Taking the mutex waits out a mix in
  // progress, after which the mixer no longer reads this voice's data.
  m.voices[static_cast<std::size_t>(id)].reset();
}

// Runs fn on a voice with the mutex held and playback brought up to now.
template <typename Fn>
auto WithVoice(int id, Fn fn) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  CatchUpLocked(m);
  // The mutex is not recursive, so fn must not call anything that locks it, such as AddVoice or
  // another public function.
  return fn(*m.voices[static_cast<std::size_t>(id)]);
}

}  // namespace

bool IsPlayableFormat(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) && f.rate >= kFrequencyMin &&
         f.rate <= kFrequencyMax;
}

void OpenAudio() {
  Mixer& m = M();
  AudioOutput output;
  {
    std::lock_guard lock(m.mutex);
    // Later callers are just counted; the first one chooses the backend.
    if (m.users++ > 0) return;
    output = m.output;
    if (m.output == AudioOutput::Manual) {
      m.backend = AudioBackend::Manual;
      m.rate = m.manualRate;
      return;
    }
  }
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec have{};
  if (output == AudioOutput::Auto && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kDeviceRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = DeviceCallback;
    // Only the frequency may differ from what was asked, and SDL converts the rest, so the
    // callback can count on 16-bit stereo. The rate obtained becomes the mixer's rate.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0 || have.freq <= 0) {
      if (device) SDL_CloseAudioDevice(device);
      device = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  {
    std::lock_guard lock(m.mutex);
    m.device = device;
    if (device) {
      m.backend = AudioBackend::Device;
      m.rate = static_cast<std::uint32_t>(have.freq);
      m.scratch.resize(static_cast<std::size_t>(std::max<int>(have.samples, kDeviceFrames)) * 2);
    } else {
      m.backend = AudioBackend::Clock;
      m.rate = kDeviceRate;
      m.lastTick = GetTickMs();
      m.tickRemainder = 0;
    }
  }
  // SDL opens a device paused, so the callback does not run until the rate and scratch buffer are
  // set.
  if (device) SDL_PauseAudioDevice(device, 0);
}

void CloseAudio() {
  Mixer& m = M();
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard lock(m.mutex);
    if (m.users == 0 || --m.users > 0) return;
    // Must come before the backend is cleared, or the clock time since the last call would be
    // lost. Voices then keep their state and stand still until the next open.
    CatchUpLocked(m);
    device = m.device;
    m.device = 0;
    m.backend = AudioBackend::None;
  }
  // Outside the mutex: closing waits for a callback in progress, which takes it.
  if (device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioBackend GetAudioBackend() {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  // Lets a lost device show up as Clock in the answer.
  CatchUpLocked(m);
  return m.backend;
}

std::uint32_t GetOutputRate() {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  return m.rate;
}

void SetAudioOutput(AudioOutput output, std::uint32_t manualRate) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  // Read by the OpenAudio that starts the output, so a change made while it is open waits until it
  // has been closed and opened again.
  m.output = output;
  m.manualRate = std::clamp<std::uint32_t>(manualRate, 1000, 384000);
}

void PullAudio(std::span<std::int16_t> stereo) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  if (m.backend != AudioBackend::Manual) {
    // Under the other backends the caller gets silence and no voice moves.
    std::fill(stereo.begin(), stereo.end(), std::int16_t{0});
    return;
  }
  MixToS16Locked(m, stereo.data(), stereo.size() / 2);
}

void SetOutputGain(float left, float right) {
  Mixer& m = M();
  std::lock_guard lock(m.mutex);
  m.outLeft = std::clamp(left, 0.0f, 1.0f);
  m.outRight = std::clamp(right, 0.0f, 1.0f);
}

std::unique_ptr<SoundBuffer> SoundBuffer::Create(const PcmFormat& format, std::span<const std::uint8_t> data) {
  if (!IsPlayableFormat(format)) return nullptr;
  const std::size_t frames = data.size() / static_cast<std::size_t>(format.BlockAlign());
  // The upper limit keeps the whole size in bytes within 32 bits, which DataBytes and GetPosition
  // return.
  if (frames == 0 || frames > 0xFFFFFFFFu / static_cast<unsigned>(format.BlockAlign())) return nullptr;
  auto v = std::make_unique<Voice>();
  v->format = format;
  v->data = data.data();
  v->frames = static_cast<std::uint32_t>(frames);
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(AddVoice(std::move(v))));
}

SoundBuffer::~SoundBuffer() { RemoveVoice(m_voice); }

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
  auto copy = WithVoice(m_voice, [](Voice& v) {
    auto d = std::make_unique<Voice>();
    d->format = v.format;
    d->data = v.data;
    d->frames = v.frames;
    d->volume = v.volume;
    d->pan = v.pan;
    d->frequency = v.frequency;
    d->UpdateGains();
    return d;
  });
  // The copy is added after WithVoice has returned, since AddVoice takes the same mutex.
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(AddVoice(std::move(copy))));
}

void SoundBuffer::Play(bool loop) {
  WithVoice(m_voice, [&](Voice& v) {
    v.loop = loop;
    // WithVoice has already played the time up to now, so a sound starting here is not charged for
    // time before its start.
    v.playing = true;
  });
}

void SoundBuffer::Stop() {
  WithVoice(m_voice, [](Voice& v) { v.playing = false; });
}

bool SoundBuffer::IsPlaying() const {
  return WithVoice(m_voice, [](Voice& v) { return v.playing; });
}

void SoundBuffer::SetPosition(std::uint32_t byteOffset) {
  WithVoice(m_voice, [&](Voice& v) {
    // In 16-bit stereo, byte 10 falls in frame 2. Setting a position also clears the fraction.
    const std::uint32_t frame = std::min(byteOffset / static_cast<unsigned>(v.format.BlockAlign()), v.frames - 1);
    v.pos = static_cast<std::uint64_t>(frame) << 32;
  });
}

std::uint32_t SoundBuffer::GetPosition() const {
  return WithVoice(m_voice, [](Voice& v) {
    return static_cast<std::uint32_t>(v.pos >> 32) * static_cast<unsigned>(v.format.BlockAlign());
  });
}

void SoundBuffer::SetVolume(int volume) {
  WithVoice(m_voice, [&](Voice& v) {
    v.volume = std::clamp(volume, kVolumeSilent, kVolumeFull);
    v.UpdateGains();
  });
}

int SoundBuffer::GetVolume() const {
  return WithVoice(m_voice, [](Voice& v) { return v.volume; });
}

void SoundBuffer::SetPan(int pan) {
  WithVoice(m_voice, [&](Voice& v) {
    v.pan = std::clamp(pan, kPanLeft, kPanRight);
    v.UpdateGains();
  });
}

int SoundBuffer::GetPan() const {
  return WithVoice(m_voice, [](Voice& v) { return v.pan; });
}

void SoundBuffer::SetFrequency(std::uint32_t frequency) {
  // 0 is stored as it is, and StepOf then uses the format's rate.
  WithVoice(m_voice,
            [&](Voice& v) { v.frequency = frequency == 0 ? 0 : std::clamp(frequency, kFrequencyMin, kFrequencyMax); });
}

std::uint32_t SoundBuffer::GetFrequency() const {
  return WithVoice(m_voice, [](Voice& v) { return v.frequency ? v.frequency : v.format.rate; });
}

std::uint32_t SoundBuffer::DataBytes() const {
  return WithVoice(m_voice, [](Voice& v) { return v.frames * static_cast<unsigned>(v.format.BlockAlign()); });
}

PcmFormat SoundBuffer::Format() const {
  return WithVoice(m_voice, [](Voice& v) { return v.format; });
}

AudioStream::AudioStream(const PcmFormat& format) {
  auto v = std::make_unique<Voice>();
  v->format = format;
  v->stream = true;
  // Set once for the stream's life; Queue and QueuedFrames take it to mean that the format is
  // playable.
  v->playing = IsPlayableFormat(format);
  m_voice = AddVoice(std::move(v));
  OpenAudio();
}

AudioStream::~AudioStream() {
  RemoveVoice(m_voice);
  CloseAudio();
}

void AudioStream::Queue(std::span<const std::uint8_t> pcm) {
  WithVoice(m_voice, [&](Voice& v) {
    if (v.playing) v.queue.insert(v.queue.end(), pcm.begin(), pcm.end());
  });
}

std::size_t AudioStream::QueuedFrames() const {
  // Testing playing first also avoids dividing by a block size of 0 in an unplayable format.
  return WithVoice(m_voice, [](Voice& v) { return v.playing ? static_cast<std::size_t>(v.FrameCount()) : 0; });
}

void AudioStream::Clear() {
  WithVoice(m_voice, [](Voice& v) {
    v.queue.clear();
    v.head = 0;
    // pos counts from head, so it has to be reset with it; this also drops any skip carried over
    // from a dry queue.
    v.pos = 0;
    v.played = 0;
  });
}

void AudioStream::SetPaused(bool paused) {
  WithVoice(m_voice, [&](Voice& v) { v.paused = paused; });
}

void AudioStream::SetVolume(int volume) {
  WithVoice(m_voice, [&](Voice& v) {
    v.volume = std::clamp(volume, kVolumeSilent, kVolumeFull);
    v.UpdateGains();
  });
}

std::uint64_t AudioStream::PlayedFrames() const {
  // Counts whole frames at the stream's own rate, not output frames, and stands still while the
  // stream is paused or dry.
  return WithVoice(m_voice, [](Voice& v) { return v.played; });
}

}  // namespace plat
