#include "frontend/soundslots.h"

#include "media/soundsystem.h"
#include "screen/sharedart.h"

int AllocSound(const CStr& path) {
  if (!gSoundSystem) return -1;
  const int slot = gSoundSystem->AllocSlot();
  if (slot >= 0 && path.m_length > 0) gSoundSystem->LoadWave(slot, path, 0, 1, 0);
  return slot;
}

void FreeSound(int& slot) {
  if (!gSoundSystem || slot < 0) return;
  gSoundSystem->Stop(slot);
  gSoundSystem->Unload(slot);
  gSoundSystem->FreeSlot(slot);
  slot = -1;
}

bool Playing(int slot) { return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot); }

void PlayOnce(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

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
