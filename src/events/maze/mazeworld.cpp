#include "events/maze/mazeworld.h"

#include "media/soundsystem.h"

std::array<MazeActor, kMazeActorCount> gMazeActors{};
std::array<MazeItem, kMazeItemCount> gMazeItems{};
std::array<MazeSpriteRow, kMazeSpriteRowCount> gMazeSpriteRows{};
std::array<MazePlayerState, 4> gMazePlayerStates{};
std::array<std::array<int, kPlayerSoundCount>, 4> gMazePlayerSounds{};
std::array<CSoundSlot, kMazeSoundCount> gMazeSoundSlots{};

int gMazeSingleView = 0;
int gMazeState = kMazeIntro;
int gMazeWinner = 0;
int gMazeKeyAtRest = 1;
int gMazeFrame = 0;
int gMazeHeardMask = 0;
RgbQuadTable gMazePalette{};
std::uint16_t gMazeMapPlayer1 = 0;
std::uint16_t gMazeMapPlayer2 = 1;
std::int16_t gMazeViewDistance = 70;
int gMazeViewPulledIn = 0;
std::uint8_t* gMazeBits = nullptr;
int gMazePitch = 0;
std::array<MazePoint*, 4> gMazeSpawnPoints{};
CMazeHud* gMazeHud = nullptr;
CMazeGraph* gMazeGraph = nullptr;
CMazeZones* gMazeZones = nullptr;

void PlayMazeSound(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

void PlayMazeSoundOnce(int slot) {
  if (gSoundSystem && slot >= 0 && !gSoundSystem->IsPlaying(slot)) PlayMazeSound(slot);
}

void PlayHeardSound(int n, int sound, bool once) {
  if (n < 0 || n > 3 || sound < 0 || sound >= kPlayerSoundCount || !(gMazeHeardMask & (1 << n))) return;
  const int slot = gMazePlayerSounds[static_cast<std::size_t>(n)][static_cast<std::size_t>(sound)];
  if (once)
    PlayMazeSoundOnce(slot);
  else
    PlayMazeSound(slot);
}

void RaiseHitEffect(int row, std::int32_t x, std::int32_t y) {
  if (row < 0 || row >= kMazeSpriteRowCount) return;
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) {
    MazeItem& e = gMazeItems[static_cast<std::size_t>(i)];
    if (e.active != 0) continue;
    e.active = 1;
    e.x = x;
    e.y = y;
    e.picture = gMazeSpriteRows[static_cast<std::size_t>(row)].groups[0];
    e.row = row;
    return;
  }
}
