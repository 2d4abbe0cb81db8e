#include "frontend/soundslots.h"

#include "media/soundsystem.h"
#include "screen/sharedart.h"

CSoundSlot AllocSound(const CStr& path) {
  CSoundSlot slot = CSoundSlot::Allocate();
  if (slot.Get() >= 0 && path.m_length > 0) gSoundSystem->LoadWave(slot.Get(), path, 0, 1, 0);
  return slot;
}

bool Playing(int slot) { return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot); }

void PlayMenuMusic() {
  if (gSoundSystem) gSoundSystem->Play(gMenuMusicSlot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
}

void StopMenuMusic() {
  if (gSoundSystem) gSoundSystem->Stop(gMenuMusicSlot);
}

void RaiseMenuMusic() {
  if (!gSoundSystem) return;
  const int volume = gSoundSystem->GetVolume(gMenuMusicSlot);
  if (volume < 0) gSoundSystem->SetVolume(gMenuMusicSlot, volume + 100 > 0 ? 0 : volume + 100);
}
