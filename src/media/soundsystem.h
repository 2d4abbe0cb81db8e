// CSoundSystem: 100 sound slots, each a WAV file mapped into memory and
// played through up to three buffers over the same data, so one sound can
// overlap itself. The device can be switched off and on while slots stay
// loaded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "media/wavfile.h"
#include "platform/window.h"

class CMemBlock;
class CStr;
namespace plat {
class SoundBuffer;
}

constexpr int kSoundSlots = 100;
constexpr int kSoundCopiesMax = 3;
// Passed as pan, volume or frequency to Play: keep the current setting.
constexpr int kSoundUnchanged = 999999;
// Passed as position to Play: keep the current position.
constexpr int kSoundKeepPosition = -1;

class CSoundSystem {
 public:
  // The window is that of the game; the output needs none of its own.
  explicit CSoundSystem(plat::HWND window);
  ~CSoundSystem();
  CSoundSystem(const CSoundSystem&) = delete;
  CSoundSystem& operator=(const CSoundSystem&) = delete;

  // The first free slot, now allocated; -1 when all 100 are in use.
  int AllocSlot();
  void FreeSlot(int slot);
  // Copies is clamped to 1..3 (1 for a streamed slot). A file that cannot
  // be opened or is no playable WAV leaves the slot allocated and silent.
  void LoadWave(int slot, const char* path, int streamed, int copies, int stickyFocus);
  void LoadWave(int slot, const CStr& path, int streamed, int copies, int stickyFocus);
  void Unload(int slot);

  // Off releases every buffer and the device; on rebuilds every loaded slot.
  void Enable(int on);
  int IsEnabled() const { return m_deviceOn ? 1 : 0; }
  void CreateBuffers(int slot, int restartStream);
  void UpdateStreams();

  // Plays the slot's next copy; position -1 and kSoundUnchanged keep what the
  // copy has. Volume is in hundredths of a decibel (0 to -10000), pan from
  // -10000 to 10000, frequency in samples per second (0: the file's own).
  // Returns 0.
  int Play(int slot, int position, int pan, int volume, int frequency, int loop);
  void Stop(int slot);
  void StopAll();
  int IsPlaying(int slot);
  int GetVolume(int slot);
  void SetVolume(int slot, int volume);

  // The file's sound data at its own rate, in milliseconds; 0 when empty.
  std::uint32_t GetLengthMs(int slot) const;
  // Copies played in rotation: 0 free, -1 allocated and empty, else 1..3.
  int GetCopies(int slot) const;
  // The copy the last Play used.
  int GetLastCopy(int slot) const;
  const WaveInfo* GetWaveInfo(int slot) const;
  plat::SoundBuffer* GetBuffer(int slot, int copy) const;

  // Whether a sound is still playing decides game steps; on different
  // machines of a network game the devices (and whether they are on) differ.
  // With the game clock on, IsPlaying answers from the plays and stops made
  // and the game time passed instead, the same on every machine that makes
  // the same calls, whether its device is on or off.
  void UseGameClock(bool on) { m_gameClockOn = on; }
  bool UsesGameClock() const { return m_gameClockOn; }
  void AdvanceGameClock(std::uint32_t ms) { m_gameTime += ms; }
  std::uint64_t GameClock() const { return m_gameTime; }

 private:
  struct GameVoice {
    bool playing = false;
    bool loop = false;
    std::uint64_t start = 0;       // game time of the play
    std::uint32_t startFrame = 0;  // frame it started from
    std::uint32_t rate = 0;        // frames per second; 0 the file's own
  };
  struct Slot {
    std::array<std::unique_ptr<plat::SoundBuffer>, kSoundCopiesMax> buffers;
    int copies = 0;
    int nextCopy = 0;
    int kind = 0;  // 0 nothing loaded, 1 a mapped WAV file
    std::unique_ptr<WaveInfo> wave;
    std::unique_ptr<CMemBlock> file;
    int streamed = 0;
    std::uint32_t streamPosition = 0;
    std::uint8_t nextPart = 0;
    int streamLoop = 0;
    int stickyFocus = 0;
    std::array<GameVoice, kSoundCopiesMax> game;
  };

  static bool Valid(int slot) { return slot >= 0 && slot < kSoundSlots; }
  bool Loaded(const Slot& s) const { return s.kind == 1 && s.wave; }
  void ReleaseBuffers(Slot& s);
  void FillStream(int slot, int initial);
  std::uint32_t GameFrame(const Slot& s, const GameVoice& v) const;
  bool GamePlaying(const Slot& s, const GameVoice& v) const;
  void GamePlay(Slot& s, int copy, int position, int frequency, bool loop);
  void GameStop(Slot& s, int copy);

  bool m_deviceOn = false;
  std::array<Slot, kSoundSlots> m_slots;
  bool m_gameClockOn = false;
  std::uint64_t m_gameTime = 0;
};

extern CSoundSystem* gSoundSystem;

// Plays the slot once from the start, its pan, volume and frequency
// unchanged; nothing without a sound system or for -1.
void PlayOnce(int slot);

// One slot of gSoundSystem for its owner's life, unloaded and freed when the
// owner goes; -1 without a sound system or when every slot is taken.
class CSoundSlot {
 public:
  CSoundSlot() = default;
  static CSoundSlot Allocate();
  // A new slot holding the WAV at path (not streamed, one copy); an empty
  // path leaves it empty. Empty without a sound system or a free slot.
  static CSoundSlot Load(const CStr& path);
  ~CSoundSlot() { Reset(); }
  CSoundSlot(CSoundSlot&& other) noexcept : m_slot(std::exchange(other.m_slot, -1)) {}
  CSoundSlot& operator=(CSoundSlot&& other) noexcept;

  int Get() const { return m_slot; }
  void Reset();

 private:
  explicit CSoundSlot(int slot) : m_slot(slot) {}
  int m_slot = -1;
};

// While an event runs, whether its sounds still play is answered from game
// time, so the waits on them end at the same frame on every machine; the
// sound system's earlier mode comes back at the end.
class CGameClockSounds {
 public:
  CGameClockSounds();
  ~CGameClockSounds();
  CGameClockSounds(const CGameClockSounds&) = delete;
  CGameClockSounds& operator=(const CGameClockSounds&) = delete;

 private:
  bool m_before = false;
};
