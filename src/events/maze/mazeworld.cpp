/*
 * Builds and destroys the shared world and holds the small helpers that start its sounds and hit
 * effects. The sound helpers pass a slot down to PlayMazeSound, which ignores negative ones.
 */
#include "events/maze/mazeworld.h"

#include "events/maze/mazegraph.h"
#include "events/maze/mazehud.h"
#include "events/maze/mazemover.h"
#include "events/maze/mazezones.h"
#include "media/soundsystem.h"

MazeWorld::MazeWorld() : mover(std::make_unique<CMazeMover>(*this)) {}
// Defined here, where the headers of the classes behind the unique_ptr members are included;
// deleting them needs the complete types.
MazeWorld::~MazeWorld() = default;

void PlayMazeSound(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

void PlayMazeSoundOnce(int slot) {
  if (gSoundSystem && slot >= 0 && !gSoundSystem->IsPlaying(slot)) PlayMazeSound(slot);
}

void PlayHeardSound(const MazeWorld& world, int n, int sound, bool once) {
  // The range tests come first because n and sound index the slot table; competitor 2, for
  // example, is heard when bit 4 of heardMask is set.
  if (n < 0 || n > 3 || sound < 0 || sound >= mazesound::kCount || !(world.heardMask & (1 << n))) return;
  const int slot = world.playerSounds[static_cast<std::size_t>(n)][static_cast<std::size_t>(sound)];
  if (once)
    PlayMazeSoundOnce(slot);
  else
    PlayMazeSound(slot);
}

void RaiseHitEffect(MazeWorld& world, int row, std::int32_t x, std::int32_t y) {
  if (row < 0 || row >= kMazeSpriteRowCount) return;
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) {
    MazeItem& e = world.items[static_cast<std::size_t>(i)];
    if (e.active != 0) continue;
    e.active = 1;
    e.x = x;
    e.y = y;
    e.picture = world.spriteRows[static_cast<std::size_t>(row)].groups[0];
    e.row = row;
    return;
  }
}
