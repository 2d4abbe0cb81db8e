// CMixerVolume: the volume control of one source line of the mixer, whose
// values it saves when made and puts back when restored or deleted.
#pragma once

#include <array>
#include <cstdint>

#include "platform/mixer.h"

class CMixerVolume {
 public:
  // line: 0 CD audio, 1 wave output, 2 synthesizer; any other leaves the
  // object unset, and every operation then does nothing (results 0).
  explicit CMixerVolume(int line);
  ~CMixerVolume();
  CMixerVolume(const CMixerVolume&) = delete;
  CMixerVolume& operator=(const CMixerVolume&) = delete;

  // Writes the saved values back; the object is unset afterwards.
  void Restore();
  unsigned GetMaxVolume() const;
  int GetChannelCount() const { return m_set ? m_channels : 0; }
  // Reads every channel from the line again and returns this one's value.
  unsigned GetVolume(int channel);
  // Sets this channel and writes every channel's current value to the line.
  void SetVolume(int channel, unsigned value);

 private:
  bool m_set = false;
  plat::MixerLine m_line = plat::MixerLine::WaveOut;
  unsigned m_max = 0;
  int m_channels = 0;
  std::array<std::uint32_t, plat::kMixerLineChannels> m_values{};
  std::array<std::uint32_t, 2> m_saved{};
  int m_savedCount = 0;
  int m_lastResult = 0;
};

// Every channel of the line := (maximum / 9) × level, level 0..9.
void SetMixerLevel(CMixerVolume* mixer, int level);

// The music (CD audio) and sound (wave output) lines, and their volume steps
// 0..9 (5 at every start, not stored).
extern CMixerVolume* gMusicMixer;
extern CMixerVolume* gSoundMixer;
extern int gMusicLevel;
extern int gSoundLevel;
