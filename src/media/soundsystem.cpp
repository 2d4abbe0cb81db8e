/*
 * Plays wave files from numbered slots, tracking each sound both on the audio device and on a game
 * clock. Loading parses the file into the slot; device buffers are built over its bytes only while
 * the device is on, so Enable can drop and rebuild them without reading the file again. Play picks
 * a copy, records a game voice for it and then starts the matching buffer. The voice is pure
 * arithmetic on m_gameTime, so with the game clock on, positions and IsPlaying work without a
 * device. CSoundSlot ties a slot's reservation to an object's life.
 */
#include "media/soundsystem.h"

#include <algorithm>

#include "base/memblock.h"
#include "base/str.h"
#include "base/trace.h"
#include "platform/audio.h"

CSoundSystem* gSoundSystem = nullptr;

namespace {

plat::PcmFormat FormatOf(const WaveInfo& w) { return plat::PcmFormat{w.channels, w.samplesPerSec, w.bitsPerSample}; }

// Bytes in one frame, a sample for every channel: 16-bit stereo gives 2 * 2 = 4.
std::uint32_t BlockAlign(const WaveInfo& w) { return static_cast<std::uint32_t>(w.channels) * (w.bitsPerSample / 8u); }

// A byte position the buffer can take; others leave the position as it is.
bool ValidPosition(const WaveInfo& w, int position) {
  return position >= 0 && static_cast<std::uint32_t>(position) < w.dataSize;
}

// Zero and negative requests become 0, which the game voices read as the wave's own rate; the rest
// are forced into the platform's range.
std::uint32_t ClampFrequency(int frequency) {
  if (frequency <= 0) return 0;
  return std::clamp(static_cast<std::uint32_t>(frequency), plat::kFrequencyMin, plat::kFrequencyMax);
}

}  // namespace

CSoundSystem::CSoundSystem(plat::HWND window) {}

CSoundSystem::~CSoundSystem() {
  Enable(0);
  for (int i = 0; i < kSoundSlots; ++i) FreeSlot(i);
}

// The copies field doubles as the slot's state: 0 is free, -1 reserved with no wave yet, 1 or more
// set by LoadWave. Marking it -1 here keeps a second call from handing out the same slot before a
// load. Returns -1 when all slots are taken.
int CSoundSystem::AllocSlot() {
  for (int i = 0; i < kSoundSlots; ++i) {
    if (m_slots[static_cast<std::size_t>(i)].copies == 0) {
      m_slots[static_cast<std::size_t>(i)].copies = -1;
      return i;
    }
  }
  return -1;
}

void CSoundSystem::FreeSlot(int slot) {
  if (!Valid(slot)) return;
  Unload(slot);
  m_slots[static_cast<std::size_t>(slot)].copies = 0;
}

void CSoundSystem::LoadWave(int slot, const CStr& path, int streamed, int copies, int stickyFocus) {
  LoadWave(slot, path.Text(), streamed, copies, stickyFocus);
}

// The old wave goes first, and the new one is stored only after it parses, so a failed load leaves
// the slot empty but still reserved, since copies is already at least 1. With the device off no
// buffers are made; Enable creates them later.
void CSoundSystem::LoadWave(int slot, const char* path, int streamed, int copies, int stickyFocus) {
  if (!Valid(slot)) return;
  Unload(slot);
  Slot& s = m_slots[static_cast<std::size_t>(slot)];
  s.streamed = streamed ? 1 : 0;
  s.copies = s.streamed ? 1 : std::clamp(copies, 1, kSoundCopiesMax);
  s.stickyFocus = stickyFocus;
  s.nextPart = 0;
  s.streamPosition = 0;

  auto file = std::make_unique<CMemBlock>(path ? path : "", 1);
  if (!file->m_data) {
    DebugTrace("CSoundSystem::LoadWave cannot open %s", path ? path : "");
    return;
  }
  auto info = std::make_unique<WaveInfo>();
  const WaveError error = ParseWave(file->Bytes(), info.get());
  if (error != WaveError::None) {
    DebugTrace("CSoundSystem::LoadWave %s: %s", path, WaveErrorText(error));
    return;
  }
  s.kind = 1;
  s.file = std::move(file);
  s.wave = std::move(info);
  if (m_deviceOn) CreateBuffers(slot, 1);
}

void CSoundSystem::ReleaseBuffers(Slot& s) {
  for (auto& b : s.buffers) b.reset();
}

void CSoundSystem::Unload(int slot) {
  if (!Valid(slot)) return;
  Slot& s = m_slots[static_cast<std::size_t>(slot)];
  // Buffers play the mapped file in place: they go before it.
  ReleaseBuffers(s);
  s.wave.reset();
  s.file.reset();
  s.kind = 0;
  s.game = {};
}

void CSoundSystem::Enable(int on) {
  const bool want = on != 0;
  if (want == m_deviceOn) return;
  if (want) {
    plat::OpenAudio();
    // Must be set before the loop, because CreateBuffers returns at once while the device counts
    // as off.
    m_deviceOn = true;
    for (int i = 0; i < kSoundSlots; ++i) CreateBuffers(i, 1);
  } else {
    // Only what is heard stops: the game clock's sounds play on, as they do
    // on the machines whose device stays on.
    for (Slot& s : m_slots) {
      for (auto& b : s.buffers)
        if (b) b->Stop();
      ReleaseBuffers(s);
    }
    plat::CloseAudio();
    m_deviceOn = false;
  }
}

// Does nothing for an empty slot or with the device off, so callers need not check. The first
// buffer is made over the wave's data inside the file; duplicates are made only for a slot with
// two or more copies.
void CSoundSystem::CreateBuffers(int slot, int restartStream) {
  if (!Valid(slot) || !m_deviceOn) return;
  Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (!Loaded(s)) return;
  if (s.buffers[0]) {
    // The data is played in place, so only a stream has anything to refill.
    if (s.streamed) FillStream(slot, restartStream);
    return;
  }
  const WaveInfo& w = *s.wave;
  s.buffers[0] = plat::SoundBuffer::Create(FormatOf(w), s.file->Bytes().subspan(w.dataOffset, w.dataSize));
  if (!s.buffers[0]) return;
  if (s.streamed) {
    FillStream(slot, 1);
  } else if (s.copies >= 2) {
    s.buffers[1] = s.buffers[0]->Duplicate();
    s.buffers[2] = s.buffers[0]->Duplicate();
  }
}

// A streamed slot plays the mapped data directly, so the one-second ring of
// parts reduces to the position it starts from; the buffer stops by itself
// at the end of the data unless the stream loops.
void CSoundSystem::FillStream(int slot, int initial) {
  Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (!s.streamed || !s.buffers[0]) return;
  if (initial) {
    s.buffers[0]->SetPosition(s.streamPosition);
    s.nextPart = 1;
  }
}

void CSoundSystem::UpdateStreams() {
  if (!m_deviceOn) return;
  for (int i = 0; i < kSoundSlots; ++i) FillStream(i, 0);
}

// Position is in bytes. A streamed slot told to keep its position resumes with the loop setting of
// its last positioned start and ignores the loop argument; a new position stops it first and is
// clamped into the data, so -5 starts at 0.
int CSoundSystem::Play(int slot, int position, int pan, int volume, int frequency, int loop) {
  if (!Valid(slot)) return 0;
  Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (!Loaded(s) || s.copies < 1) return 0;
  const WaveInfo& w = *s.wave;
  const bool canPlay = m_deviceOn && s.buffers[0];
  if (!canPlay && !m_gameClockOn) return 0;

  // Copies are used in turn, so a repeated sound can overlap itself: with three copies, 0 is
  // followed by 1, 2 and 0 again. The remainder also brings an index left by an earlier wave with
  // more copies back into range.
  s.nextCopy = (s.nextCopy + 1) % s.copies;
  const int copy = s.nextCopy;
  bool playLoop = loop != 0;
  if (s.streamed) {
    playLoop = s.streamLoop != 0;
    if (position != kSoundKeepPosition) {
      Stop(slot);
      s.streamPosition = std::min(static_cast<std::uint32_t>(std::max(position, 0)), w.dataSize - 1);
      s.nextPart = 0;
      s.streamLoop = loop ? 1 : 0;
      playLoop = loop != 0;
      FillStream(slot, 1);
    }
  }
  // The voice is recorded before the device check, so a sound is timed on the game clock even when
  // there is no buffer to play. A stream passes its clamped position, keeping voice and buffer at
  // the same start.
  GamePlay(s, copy, s.streamed && position != kSoundKeepPosition ? static_cast<int>(s.streamPosition) : position,
           frequency, playLoop);
  if (!canPlay) return 0;

  plat::SoundBuffer& b = *s.buffers[static_cast<std::size_t>(copy)];
  if (!s.streamed && ValidPosition(w, position)) b.SetPosition(static_cast<std::uint32_t>(position));
  if (pan != kSoundUnchanged) b.SetPan(pan);
  if (volume != kSoundUnchanged) b.SetVolume(volume);
  if (frequency != kSoundUnchanged) b.SetFrequency(ClampFrequency(frequency));
  b.Play(playLoop);
  return 0;
}

void CSoundSystem::Stop(int slot) {
  if (!Valid(slot)) return;
  Slot& s = m_slots[static_cast<std::size_t>(slot)];
  const int count = Loaded(s) && !s.streamed ? kSoundCopiesMax : 1;
  for (int c = 0; c < count; ++c) {
    GameStop(s, c);
    if (m_deviceOn && s.buffers[static_cast<std::size_t>(c)]) s.buffers[static_cast<std::size_t>(c)]->Stop();
  }
}

void CSoundSystem::StopAll() {
  for (int i = 0; i < kSoundSlots; ++i) Stop(i);
}

int CSoundSystem::IsPlaying(int slot) {
  if (!Valid(slot)) return 0;
  const Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (!Loaded(s)) return 0;
  // With the game clock on, the voices alone decide and the device is not asked, so the answer
  // depends only on game time.
  if (m_gameClockOn) {
    for (const GameVoice& v : s.game)
      if (GamePlaying(s, v)) return 1;
    return 0;
  }
  if (!m_deviceOn) return 0;
  for (const auto& b : s.buffers)
    if (b && b->IsPlaying()) return 1;
  return 0;
}

int CSoundSystem::GetVolume(int slot) {
  if (!Valid(slot)) return 0;
  const Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (!Loaded(s) || !s.buffers[0]) return 0;
  return s.buffers[0]->GetVolume();
}

void CSoundSystem::SetVolume(int slot, int volume) {
  if (!Valid(slot)) return;
  const Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (Loaded(s) && s.buffers[0]) s.buffers[0]->SetVolume(volume);
}

// Whole frames times 1000 over the sample rate, multiplied in 64 bits because 32 would overflow
// beyond 4,294,967 frames. 88,200 bytes of 16-bit stereo at 44,100 Hz are 22,050 frames, or 500
// ms.
std::uint32_t CSoundSystem::GetLengthMs(int slot) const {
  if (!Valid(slot)) return 0;
  const Slot& s = m_slots[static_cast<std::size_t>(slot)];
  if (!Loaded(s)) return 0;
  const WaveInfo& w = *s.wave;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(w.dataSize / BlockAlign(w)) * 1000 / w.samplesPerSec);
}

int CSoundSystem::GetCopies(int slot) const { return Valid(slot) ? m_slots[static_cast<std::size_t>(slot)].copies : 0; }

int CSoundSystem::GetLastCopy(int slot) const {
  return Valid(slot) ? m_slots[static_cast<std::size_t>(slot)].nextCopy : 0;
}

const WaveInfo* CSoundSystem::GetWaveInfo(int slot) const {
  return Valid(slot) ? m_slots[static_cast<std::size_t>(slot)].wave.get() : nullptr;
}

plat::SoundBuffer* CSoundSystem::GetBuffer(int slot, int copy) const {
  if (!Valid(slot) || copy < 0 || copy >= kSoundCopiesMax) return nullptr;
  return m_slots[static_cast<std::size_t>(slot)].buffers[static_cast<std::size_t>(copy)].get();
}

// A stopped voice stays at its stored frame; a playing one adds the frames elapsed since its
// start. From frame 1000 at 22,050 Hz, 500 ms lead to 12,025; in a wave of 10,000 frames a loop
// wraps to 2,025, while a single play has ended and returns to 0.
std::uint32_t CSoundSystem::GameFrame(const Slot& s, const GameVoice& v) const {
  if (!v.playing) return v.startFrame;
  const WaveInfo& w = *s.wave;
  const std::uint64_t frames = w.dataSize / BlockAlign(w);
  const std::uint64_t rate = v.rate ? v.rate : w.samplesPerSec;
  const std::uint64_t at = v.startFrame + (m_gameTime - v.start) * rate / 1000;
  if (at < frames) return static_cast<std::uint32_t>(at);
  return v.loop ? static_cast<std::uint32_t>(at % frames) : 0;
}

// Tests the end itself, since GameFrame's 0 could mean either a finished sound or one just begun.
bool CSoundSystem::GamePlaying(const Slot& s, const GameVoice& v) const {
  if (!v.playing) return false;
  if (v.loop) return true;
  const WaveInfo& w = *s.wave;
  const std::uint64_t rate = v.rate ? v.rate : w.samplesPerSec;
  return v.startFrame + (m_gameTime - v.start) * rate / 1000 < w.dataSize / BlockAlign(w);
}

void CSoundSystem::GamePlay(Slot& s, int copy, int position, int frequency, bool loop) {
  GameVoice& v = s.game[static_cast<std::size_t>(copy)];
  const WaveInfo& w = *s.wave;
  // The current frame must be worked out before rate, start and loop change, as it depends on
  // their old values. It is where the voice continues when the position given is outside the data.
  std::uint32_t frame = GameFrame(s, v);
  if (ValidPosition(w, position)) frame = static_cast<std::uint32_t>(position) / BlockAlign(w);
  if (frequency != kSoundUnchanged) v.rate = ClampFrequency(frequency);
  v.playing = true;
  v.loop = loop;
  v.start = m_gameTime;
  v.startFrame = frame;
}

// Freezes the voice where it is: the frame is computed while playing is still set, and a later
// Play that keeps the position goes on from it.
void CSoundSystem::GameStop(Slot& s, int copy) {
  if (!Loaded(s)) return;
  GameVoice& v = s.game[static_cast<std::size_t>(copy)];
  v.startFrame = GameFrame(s, v);
  v.playing = false;
}

void PlayOnce(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

CSoundSlot CSoundSlot::Allocate() { return CSoundSlot(gSoundSystem ? gSoundSystem->AllocSlot() : -1); }

CSoundSlot CSoundSlot::Load(const CStr& path) {
  CSoundSlot slot = Allocate();
  // A slot number of 0 or more also proves that gSoundSystem exists, because Allocate gives -1
  // without it. An empty path leaves the slot reserved with no wave.
  if (slot.m_slot >= 0 && path.m_length > 0) gSoundSystem->LoadWave(slot.m_slot, path, 0, 1, 0);
  return slot;
}

CSoundSlot& CSoundSlot::operator=(CSoundSlot&& other) noexcept {
  if (this != &other) {
    Reset();
    // The source is left at -1, so only one of the two objects frees the slot.
    m_slot = std::exchange(other.m_slot, -1);
  }
  return *this;
}

void CSoundSlot::Reset() {
  if (gSoundSystem && m_slot >= 0) {
    gSoundSystem->Unload(m_slot);
    gSoundSystem->FreeSlot(m_slot);
  }
  m_slot = -1;
}

CGameClockSounds::CGameClockSounds() {
  if (!gSoundSystem) return;
  // The previous setting is remembered rather than assumed off, so nested objects leave the game
  // clock on until the outermost ends.
  m_before = gSoundSystem->UsesGameClock();
  gSoundSystem->UseGameClock(true);
}

CGameClockSounds::~CGameClockSounds() {
  if (gSoundSystem) gSoundSystem->UseGameClock(m_before);
}
