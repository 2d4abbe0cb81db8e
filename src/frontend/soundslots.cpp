/*
 * Guards each use of the shared sound system, so that screens can ask about slots or the menu tune
 * when there is none.
 */
#include "frontend/soundslots.h"

#include "media/soundsystem.h"
#include "screen/sharedart.h"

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
  // Volume -250 becomes -150; -40 stops at 0.
  if (volume < 0) gSoundSystem->SetVolume(gMenuMusicSlot, volume + 100 > 0 ? 0 : volume + 100);
}
