/*
 * Reads and writes one mixer line's channel volumes through a cached array, m_values. A successful
 * read in the constructor arms the object; until then getters give 0 and writes are skipped.
 * Restoring disarms it, so an explicit Restore followed by the destructor writes the saved values
 * once.
 */
#include "media/mixervolume.h"

#include <algorithm>

CMixerVolume* gMusicMixer = nullptr;
CMixerVolume* gSoundMixer = nullptr;
int gMusicLevel = 5;
int gSoundLevel = 5;

CMixerVolume::CMixerVolume(int line) {
  if (line < 0 || line > 2) return;
  m_line = static_cast<plat::MixerLine>(line);
  if (!plat::GetMixerVolume(m_line, m_values)) return;
  m_set = true;
  m_max = plat::kMixerMaxVolume;
  m_channels = plat::kMixerLineChannels;
  m_savedCount = std::min<int>(m_channels, static_cast<int>(m_saved.size()));
  for (int c = 0; c < m_savedCount; ++c) m_saved[static_cast<std::size_t>(c)] = m_values[static_cast<std::size_t>(c)];
}

CMixerVolume::~CMixerVolume() { Restore(); }

void CMixerVolume::Restore() {
  if (!m_set) return;
  for (int c = 0; c < m_savedCount; ++c) m_values[static_cast<std::size_t>(c)] = m_saved[static_cast<std::size_t>(c)];
  m_lastResult = plat::SetMixerVolume(m_line, m_values) ? 0 : 1;
  m_set = false;
}

unsigned CMixerVolume::GetMaxVolume() const { return m_set ? m_max : 0; }

unsigned CMixerVolume::GetVolume(int channel) {
  if (!m_set || channel < 0 || channel >= m_channels) return 0;
  m_lastResult = plat::GetMixerVolume(m_line, m_values) ? 0 : 1;
  return m_values[static_cast<std::size_t>(channel)];
}

// The whole array is written, so the other channels go out with the values last read or set here,
// replacing a change made elsewhere since.
void CMixerVolume::SetVolume(int channel, unsigned value) {
  if (!m_set || channel < 0 || channel >= m_channels) return;
  m_values[static_cast<std::size_t>(channel)] = std::min(value, m_max);
  m_lastResult = plat::SetMixerVolume(m_line, m_values) ? 0 : 1;
}

void SetMixerLevel(CMixerVolume* mixer, int level) {
  if (!mixer) return;
  // Dividing first drops the remainder: a maximum of 100 gives steps of 11, so level 9 sets 99.
  const unsigned value = mixer->GetMaxVolume() / 9 * static_cast<unsigned>(std::clamp(level, 0, 9));
  for (int c = 0; c < mixer->GetChannelCount(); ++c) mixer->SetVolume(c, value);
}
