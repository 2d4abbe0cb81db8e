/*
 * Runs one maze player step by step, from loading its assets to handing its supplies back to the
 * player record. The constructor must load graphics before the palette, which recolours those
 * frames. After that Update either reads controls in CommandStep, when the state is ready, or
 * advances the running action in ActionStep; StartAction and EndAction switch between the two.
 * Position and angles are in the actor, the action and energy in the player state, and supplies in
 * the HUD. Melee hits write straight into the victim's state and actor, and the victim's own later
 * updates play the reaction.
 */
#include "events/maze/characters/mazeplayer.h"

#include <algorithm>
#include <limits>

#include "base/str.h"
#include "events/maze/mazebot.h"
#include "events/maze/mazehud.h"
#include "events/maze/mazemover.h"
#include "events/maze/render/mazeview.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

// Frames in one animation entry; consecutive entries of a sprite block are this far apart.
constexpr int kGroupFrames = 8;
constexpr int kWeaponGroups = 5;
// Energies are 16.16 fixed point. A hit that leaves less than this is rounded to 0 and counts as a
// knockout.
constexpr std::int32_t kKnockedOut = 109300;   // about 1.668 points
constexpr std::int32_t kGetUpEnergy = 655360;  // 10.0
constexpr std::int32_t kFullEnergy = 6553600;  // 100.0
constexpr std::uint32_t kPillFrames = 160;
// Palette entries for each player. Four bands from 127 on end at 254, so they neither overlap nor
// leave an 8-bit index.
constexpr std::uint16_t kBandSize = 32;

// Callers work in 64 bits and narrow here, so a large product stops at the 32-bit limit instead of
// wrapping round.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Adds or subtracts half a turn, whichever keeps an angle from 0 to kMazeAngles - 1 in that range.
std::int16_t TurnedHalf(std::int16_t angle) {
  return static_cast<std::int16_t>(angle + kMazeHalfTurn >= kMazeAngles ? angle - kMazeHalfTurn
                                                                        : angle + kMazeHalfTurn);
}

// Empties the standing frames and all nine tables. It runs before loading, so that absent tables
// stay empty, and again before the sprite block is freed.
void ClearAnimations(MazePlayerState& s) {
  s.standFrames.fill({});
  for (MazeAnimation* t : {&s.runFrames, &s.downFrames, &s.getUpFrames, &s.react1Frames, &s.react2Frames,
                           &s.throwFrames, &s.attack1Frames, &s.attack2Frames, &s.attack3Frames})
    t->fill({});
}

// Maps a MazeTable index to its array. The default covers kTableAttack3 and also any value outside
// the enum.
MazeAnimation& TableOf(MazePlayerState& s, int table) {
  switch (table) {
    case kTableRun: return s.runFrames;
    case kTableDown: return s.downFrames;
    case kTableGetUp: return s.getUpFrames;
    case kTableReact1: return s.react1Frames;
    case kTableReact2: return s.react2Frames;
    case kTableThrow: return s.throwFrames;
    case kTableAttack1: return s.attack1Frames;
    case kTableAttack2: return s.attack2Frames;
    default: return s.attack3Frames;
  }
}

// Running forwards and backwards share one table; BackStep reads it from the end. Actions without
// a table, such as standing, give -1, which callers have to handle before indexing.
int TableOfAction(int action) {
  switch (action) {
    case kMazeActionRun:
    case kMazeActionBack: return kTableRun;
    case kMazeActionDown: return kTableDown;
    case kMazeActionGetUp: return kTableGetUp;
    case kMazeActionReact1: return kTableReact1;
    case kMazeActionReact2: return kTableReact2;
    case kMazeActionThrow: return kTableThrow;
    case kMazeActionAttack1: return kTableAttack1;
    case kMazeActionAttack2: return kTableAttack2;
    case kMazeActionAttack3: return kTableAttack3;
    default: return -1;
  }
}

// An index outside the table gives an empty frame group instead of a read past the array.
MazeFrameGroup Entry(const MazeAnimation& table, int i) {
  return i >= 0 && i < kAnimationEntries ? table[static_cast<std::size_t>(i)] : MazeFrameGroup{};
}

// The contact number is in the low 16 bits of the mover's result; it is compared with kNoContact
// before use.
std::uint16_t Hit(std::uint32_t result) { return static_cast<std::uint16_t>(result & 0xFFFF); }

}  // namespace

// The static string gives the returned reference something that outlives the call.
const std::string& CMazePlayer::MissingFile() const {
  static const std::string kNone;
  return kNone;
}

// Folds both choices into one number: 0 to 5 for the full set, 6 to 11 for the reduced one.
// Character 4 with low memory becomes 10, the reduced kangaroo; the default case is 11.
std::unique_ptr<CMazePlayer> CreateMazeCharacter(MazeWorld& world, int character, bool lowMemory, std::uint16_t n) {
  switch (std::clamp(character, 0, 5) + (lowMemory ? 6 : 0)) {
    case 0: return std::make_unique<CMazeSlob>(world, n);
    case 1: return std::make_unique<CMazeApe>(world, n);
    case 2: return std::make_unique<CMazeStud>(world, n);
    case 3: return std::make_unique<CMazeAmazon>(world, n);
    case 4: return std::make_unique<CMazeKangaroo>(world, n);
    case 5: return std::make_unique<CMazeAlien>(world, n);
    case 6: return std::make_unique<CMazeSlobLowMem>(world, n);
    case 7: return std::make_unique<CMazeApeLowMem>(world, n);
    case 8: return std::make_unique<CMazeStudLowMem>(world, n);
    case 9: return std::make_unique<CMazeAmazonLowMem>(world, n);
    case 10: return std::make_unique<CMazeKangarooLowMem>(world, n);
    default: return std::make_unique<CMazeAlienLowMem>(world, n);
  }
}

// Binds the object to seat n & 3 and builds its state from the player record. The destructor
// writes energy and supplies back, so the two must be kept in step.
CMazeCharacter::CMazeCharacter(MazeWorld& world, std::uint16_t n, const MazeCharacterData& data)
    : state(&world.playerStates[n & 3]),
      actor(&world.actors[n & 3]),
      player(static_cast<std::uint16_t>(n & 3)),
      m_data(data),
      m_world(world) {
  const PlayerRecord& record = gPlayers[player];
  ClearAnimations(*state);
  // The record holds whole points, while the state holds 16.16 fixed point.
  state->energy = Saturate(static_cast<std::int64_t>(record.energy) * 65536);
  if (m_world.hud) {
    m_world.hud->weaponCounts[player] = record.weapons;
    m_world.hud->pillCounts[player] = static_cast<std::uint16_t>(record.pills);
    m_world.hud->energyBars[player] = CMazeHud::BarOf(state->energy);
  }
  for (int j = 0; j < 4; ++j) {
    // Works out the damage of one hit against each seat in advance: strength / 10 points, scaled
    // by (100 - endurance) / 50 of the victim. Strength 50 against endurance 50 gives 5.0 points,
    // against endurance 0 it gives 10.0, and against endurance 100 nothing.
    const std::int64_t base = (static_cast<std::int64_t>(record.strength) * 5 * 65536) / 50;
    damage[static_cast<std::size_t>(j)] = Saturate(base * (100 - gPlayers[j].endurance) / 50);
  }
  // FollowSeat acts only on an actor marked as human, so the mark is set first and taken away
  // again for a computer seat.
  actor->human = 1;
  FollowSeat();
  const auto& sounds = MazeCharacterSounds(m_data.character);
  for (int i = 0; i < mazesound::kCount; ++i) {
    int& slot = m_world.playerSounds[player][static_cast<std::size_t>(i)];
    // A slot of -1 stands for no sound system; a negative slot is skipped here and in the
    // destructor.
    slot = gSoundSystem ? gSoundSystem->AllocSlot() : -1;
    if (slot < 0) continue;
    const MazeSoundFile& f = sounds[static_cast<std::size_t>(i)];
    gSoundSystem->LoadWave(slot, ((f.program ? gExePath : gDataPath) + f.name).Text(), 0, 1, 0);
  }
  // The order matters: LoadPalette shifts the colours of the loaded sprites and shows
  // standFrames[0], both of which LoadGraphics fills.
  LoadGraphics();
  LoadPalette();
}

// Hands the actor to a bot once the seat is no longer human. The change goes one way: nothing here
// makes the actor human again, and an existing bot is kept.
void CMazeCharacter::FollowSeat() {
  if (actor->human == 0 || gPlayers[player].human != 0) return;
  actor->human = 0;
  if (!bot) bot = std::make_unique<CMazeBot>(m_world, player);
}

CMazeCharacter::~CMazeCharacter() {
  PlayerRecord& record = gPlayers[player];
  if (m_world.hud) {
    record.weapons = kSupplyRange.Clamp(m_world.hud->weaponCounts[player]);
    record.pills = m_world.hud->pillCounts[player];
  }
  // The shift drops the fraction, so 5.9 points go back as 5.
  record.energy = state->energy >> 16;
  for (int& slot : m_world.playerSounds[player]) {
    if (gSoundSystem && slot >= 0) {
      // A slot is stopped before it is freed, and then set to -1 so that it no longer names a
      // freed slot.
      gSoundSystem->Stop(slot);
      gSoundSystem->FreeSlot(slot);
    }
    slot = -1;
  }
  // Nothing keeps pointing into the freed frames.
  ClearAnimations(*state);
  actor->frames = {};
  MazeSpriteRow& row = m_world.spriteRows[static_cast<std::size_t>(kRowFirstWeapon + player)];
  // The row is cleared only while it still shows this object's block. If another object has
  // already put its sprites there, they stay.
  if (row.block == m_weaponSprites.get()) row = MazeSpriteRow{};
}

bool CMazeCharacter::Held(int control) const { return gInputs[player][control] != 0; }

// An action without a table falls back to the run table, so a valid array is returned in every
// case.
MazeAnimation& CMazeCharacter::Table(int action) const {
  const int t = TableOfAction(action);
  return TableOf(*state, t < 0 ? kTableRun : t);
}

// Fills the HUD pictures, the animation tables and the weapon row. Without character sprites it
// stops with 0. A missing weapon file leaves the result at 1, and is seen through m_missingFile.
int CMazeCharacter::LoadGraphics() {
  CMazeLoader loader;
  if (m_world.hud) {
    m_world.hud->faces[player] = loader.ReadBmpPixels((gDataPath + m_data.face).Text());
    m_world.hud->weaponIcons[player] = loader.ReadBmpPixels((gDataPath + m_data.weaponIcon).Text());
  }
  const CStr spritesPath = gDataPath + m_data.sprites;
  m_sprites = loader.ReadSpriteFrames(spritesPath.Text());
  if (!m_sprites) {
    m_missingFile = spritesPath.Text();
    return 0;
  }
  // Entries follow each other without an index in the file, so positions come from adding up
  // lengths. With a run length of 8, standing takes frames 0 to 7, running 8 to 71, and the down
  // animation starts at 72. A wrong length shifts all tables after it.
  MazeFrameGroup p{m_sprites.get(), 0};
  state->standFrames[0] = p;
  p = p.Advanced(kGroupFrames);
  for (int t = 0; t < kTableCount; ++t) {
    MazeAnimation& table = TableOf(*state, t);
    for (int e = 0; e < m_data.lengths[static_cast<std::size_t>(t)] && e < kAnimationEntries; ++e) {
      table[static_cast<std::size_t>(e)] = p;
      p = p.Advanced(kGroupFrames);
    }
  }
  const CStr weaponPath = gDataPath + m_data.weaponSprites;
  m_weaponSprites = loader.ReadSpriteFrames(weaponPath.Text());
  if (!m_weaponSprites) m_missingFile = weaponPath.Text();
  if (m_weaponSprites) {
    MazeSpriteRow& row = m_world.spriteRows[static_cast<std::size_t>(kRowFirstWeapon + player)];
    // The row is reset first so that no groups of an earlier block remain. The five groups then
    // start at frames 0, 8, 16, 24 and 32.
    row = MazeSpriteRow{};
    row.block = m_weaponSprites.get();
    for (int g = 0; g < kWeaponGroups; ++g)
      row.groups[static_cast<std::size_t>(g)] = {m_weaponSprites.get(), g * kGroupFrames};
  }
  return 1;
}

// Gives the player a palette band of its own and moves the sprite and face colours into it. By day
// the colours come from the sprite file, at night and sunset from separate bitmaps. It also resets
// action, key, score and actor settings, so calling it again restarts the player's state.
int CMazeCharacter::LoadPalette() {
  CMazeLoader loader;
  RgbQuadTable colours{};
  if (m_world.state == kTimeNight)
    loader.ReadBmpPalette((gDataPath + m_data.nightPalette).Text(), colours);
  else if (m_world.state == kTimeSunset)
    loader.ReadBmpPalette((gDataPath + m_data.sunsetPalette).Text(), colours);
  else
    loader.ReadSpritePalette((gDataPath + m_data.sprites).Text(), colours);
  // Player 0 starts at 127 and player 3 at 223.
  const int band = 127 + kBandSize * player;
  // Every frame of the tables takes the band (the stored shift count of the
  // reduced sets leaves the last frame out).
  int groups = 1;
  // Counts the standing group plus all table entries. The first full record gives 1 + 66 = 67
  // groups, or 536 frames, equal to its framesShifted; its reduced record gives 51 groups, or 408
  // frames, against a stored 407, so the larger number is used.
  for (const int l : m_data.lengths) groups += l;
  if (m_sprites)
    CMazeLoader::ShiftRleColours(1, band, *m_sprites, std::max(m_data.framesShifted, groups * kGroupFrames));
  // The size is checked first, because the span below takes exactly one face of pixels from the
  // buffer.
  if (m_world.hud && m_world.hud->faces[player] && m_world.hud->faces[player]->Fits(kFaceWidth, kFaceHeight))
    CMazeLoader::ShiftColours(1, band, std::span(m_world.hud->faces[player]->pixels).first(kFaceWidth * kFaceHeight));
  CMazeLoader::CopyPaletteEntries(colours, m_world.palette, 1, band, kBandSize);
  // The entry is relative to the band: player 1 with entry 22 gets 127 + 32 + 22 = 181.
  actor->mapColour = static_cast<std::uint8_t>(band + m_data.mapColourEntry);

  state->ready = 1;
  state->frame = 0;
  state->action = kMazeActionStand;
  state->weaponType = m_data.weaponType;
  state->hasKey = 0;
  state->score = 200;
  state->struck = 0;
  actor->frames = state->standFrames[0];
  actor->eyeHeight = static_cast<std::int16_t>(m_data.eyeHeight);
  actor->floorRows = MazeFloorRow(m_world, m_data.eyeHeight);
  actor->viewX = player == 1 ? 322 : 0;
  actor->flags = kActorStartFlags;
  actor->speed = 0;
  actor->id = player;
  actor->horizon = static_cast<std::int16_t>(m_data.horizon);
  actor->radius = static_cast<std::uint16_t>(m_world.singleView ? m_data.radiusSingle : m_data.radiusSplit);
  return 1;
}

// Converts speeds per second into steps per frame, in 16.16 fixed point except for turnStep. With
// a record speed of 60 at 20 fps, topSpeed is 300 / 20 = 15.0 and acceleration 0.75, so full speed
// takes 20 steps. The turn rate grows by 4.0 a step up to 80.0, and turnStep is 20.
void CMazeCharacter::SetFrameRate(std::uint16_t fps) {
  // At least 1, since every value below divides by it.
  const std::uint32_t f = std::max<std::uint32_t>(fps, 1);
  const std::int32_t speed = std::max(gPlayers[player].speed + 240, 0);
  // The division comes before the shift, so the top speed is a whole number of units per frame.
  topSpeed = (static_cast<std::uint32_t>(speed) / f) << 16;
  acceleration = topSpeed / f;
  turnStep = static_cast<std::int16_t>(400 / f);
  maxTurnRate = static_cast<std::int32_t>((1600 / f) << 16);
  turnAcceleration = maxTurnRate / static_cast<std::int32_t>(f);
}

// Moves on to the next item and shows its icon. The player's weapon icon has the same number as
// the player.
void CMazeCharacter::SelectNextItem() {
  const int weapons = m_world.hud ? m_world.hud->weaponCounts[player] : 0;
  const int pills = m_world.hud ? m_world.hud->pillCounts[player] : 0;
  itemSelection = static_cast<std::uint16_t>(NextItemInHand(weapons, pills, itemSelection));
  if (itemSelection == kItemWeapon)
    SetIcon(static_cast<std::uint8_t>(player));
  else
    SetIcon(itemSelection == kItemPill ? kIconPill : kIconNone);
}

void CMazeCharacter::SetIcon(std::uint8_t icon) {
  if (m_world.hud) m_world.hud->iconSelections[player] = icon;
}

void CMazeCharacter::SetBar(const MazePlayerState& s, int who) const {
  if (m_world.hud) m_world.hud->energyBars[static_cast<std::size_t>(who)] = CMazeHud::BarOf(s.energy);
}

// Clearing ready sends the next Update to ActionStep. Entry 0 is shown at once, so the step
// methods begin by moving to entry 1.
void CMazeCharacter::StartAction(std::uint16_t action) {
  state->ready = 0;
  state->action = action;
  state->frame = 0;
  actor->speed = 0;
  actor->frames = Entry(Table(action), 0);
}

// Setting ready lets the next Update read commands again. The forward run keeps its turn rate so
// that a turn can continue while standing.
void CMazeCharacter::EndAction(bool keepTurnRate) {
  state->action = kMazeActionStand;
  state->frame = 0;
  state->ready = 1;
  actor->frames = state->standFrames[0];
  actor->speed = 0;
  if (!keepTurnRate) turnRate = 0;
}

// Turns by a fixed amount, used while running. Right wins when both keys are held, and with
// neither key the move angle is left alone.
void CMazeCharacter::StepTurn() {
  if (Held(kInputRight)) {
    int a = actor->viewAngle + turnStep;
    if (a >= kMazeAngles) a -= kMazeAngles;
    actor->viewAngle = static_cast<std::int16_t>(a);
  } else if (Held(kInputLeft)) {
    int a = actor->viewAngle - turnStep;
    if (a < 0) a += kMazeAngles;
    actor->viewAngle = static_cast<std::int16_t>(a);
  } else {
    return;
  }
  actor->moveAngle = actor->viewAngle;
}

// The limit is tested before adding, so runSpeed may pass topSpeed by less than one acceleration
// step. The pill bonus is added on top and is not limited.
void CMazeCharacter::SpeedStep() {
  if (runSpeed < topSpeed) runSpeed += acceleration;
  actor->speed = static_cast<std::int16_t>(pillBonus + static_cast<std::int32_t>(runSpeed >> 16));
}

// Turns faster the longer a key is held. At 20 fps the first steps are 4, 8 and 12 units, up to
// 80; changing direction or letting go starts again from 0.
void CMazeCharacter::AcceleratingTurn() {
  if (Held(kInputRight)) {
    if (turnRate < 0) turnRate = 0;
    turnRate = std::min(turnRate + turnAcceleration, maxTurnRate);
    int a = actor->viewAngle + (turnRate >> 16);
    if (a >= kMazeAngles) a -= kMazeAngles;
    actor->moveAngle = actor->viewAngle = static_cast<std::int16_t>(a);
  } else if (Held(kInputLeft)) {
    if (turnRate > 0) turnRate = 0;
    turnRate = std::max(turnRate - turnAcceleration, -maxTurnRate);
    // The rate is negative here, so adding it turns left and only the lower end needs wrapping.
    int a = actor->viewAngle + (turnRate >> 16);
    if (a < 0) a += kMazeAngles;
    actor->moveAngle = actor->viewAngle = static_cast<std::int16_t>(a);
  } else {
    turnRate = 0;
  }
}

void CMazeCharacter::MoveActor() {
  if (m_world.singleView)
    m_world.mover->MoveActorSingleView(*actor);
  else
    m_world.mover->MoveActor(*actor);
}

// The mover follows moveAngle, so that is reversed for one move and then restored; viewAngle is
// not touched and the player keeps facing forwards.
void CMazeCharacter::MoveBackwards() {
  const std::int16_t saved = actor->moveAngle;
  actor->moveAngle = TurnedHalf(saved);
  MoveActor();
  actor->moveAngle = saved;
}

// Makes a trial move to learn what the actor would touch. With keepPosition the old coordinates
// come back and just the contact remains; without it the actor really advances. Speed ends at 0
// either way.
std::uint32_t CMazeCharacter::Probe(int speed, bool keepPosition) {
  const std::int32_t x = actor->x, y = actor->y;
  actor->speed = static_cast<std::int16_t>(speed);
  const std::uint32_t result =
      m_world.singleView ? m_world.mover->MoveActorSingleView(*actor) : m_world.mover->MoveActor(*actor);
  if (keepPosition) {
    actor->x = x;
    actor->y = y;
  }
  actor->speed = 0;
  return result;
}

// One step of the player. A struck or inactive player does nothing, not even for its pill or item
// button. The bot runs before the controls are read.
void CMazeCharacter::Update() {
  if (state->struck || !(actor->flags & kActorActive)) return;
  if (actor->human == 0 && m_world.state == kMazePlay && bot) bot->Update();
  // A pillStart of 0 means no pill is working. Otherwise speed bonus and doubled damage end
  // together after 160 frames.
  if (pillStart != 0 && static_cast<std::uint32_t>(m_world.frame) - pillStart >= kPillFrames) {
    pillStart = 0;
    pillBonus = 0;
  }
  if (Held(kInputAction2)) {
    itemButtonHeld = 1;
  } else if (itemButtonHeld == 1) {
    // The item changes on release, so holding the button moves on by one item and not by one each
    // step.
    SelectNextItem();
    itemButtonHeld = 0;
  }
  if (state->ready == 1)
    CommandStep();
  else
    ActionStep();
}

// Turns the length of a press into an attack and returns true if one started. With two attacks, a
// press at frame 100 starts attack 2 at frame 104 if still held, and an earlier release gives
// attack 1. With three, a key still held at 105 gives attack 3, a release seen at 104 or 105 gives
// attack 2, and an earlier one attack 1.
bool CMazeCharacter::MeleeScheme() {
  const std::uint32_t held = static_cast<std::uint32_t>(m_world.frame) - fireHoldStart;
  if (Held(kInputAction1)) {
    if (fireHoldStart == 0) {
      // The start frame doubles as the mark that a press is under way; 0 means none.
      fireHoldStart = static_cast<std::uint32_t>(m_world.frame);
    } else if (held >= (m_data.threeAttacks ? 5u : 4u)) {
      StartAction(m_data.threeAttacks ? kMazeActionAttack3 : kMazeActionAttack2);
      fireHoldStart = 0;
      return true;
    }
    return false;
  }
  if (fireHoldStart != 0) {
    StartAction(m_data.threeAttacks && held >= 4 ? kMazeActionAttack2 : kMazeActionAttack1);
    fireHoldStart = 0;
    return true;
  }
  return false;
}

// Handles the item in hand first, then movement, then standing. An attack or throw ends the step,
// while taking a pill lets the player move in the same step. Up wins over down.
void CMazeCharacter::CommandStep() {
  const int weapons = m_world.hud ? m_world.hud->weaponCounts[player] : 0;
  if (itemSelection == kItemMelee) {
    if (MeleeScheme()) return;
  } else if (itemSelection == kItemWeapon) {
    if (Held(kInputAction1) && weapons >= 1) {
      StartAction(kMazeActionThrow);
      return;
    }
  } else if (itemSelection == kItemPill) {
    if (Held(kInputAction1) && pillStart == 0) {
      if (m_data.fullSet) PlayMazeSound(m_world.soundSlots[kMazePill].Get());
      // The bonus equals the whole top speed, so a player at full speed runs twice as fast: 15 +
      // 15 = 30 in the 20 fps example.
      pillBonus = static_cast<std::int16_t>(topSpeed >> 16);
      pillStart = static_cast<std::uint32_t>(m_world.frame);
      if (m_world.hud) {
        std::uint16_t& pills = m_world.hud->pillCounts[player];
        --pills;
        if (pills == 0) {
          itemSelection = kItemMelee;
          SetIcon(kIconNone);
        }
      }
    }
  }

  // These characters turn before any movement; the others use the accelerating turn only when
  // standing, at the end of this method.
  if (m_data.turnsEveryCommand) AcceleratingTurn();
  if (Held(kInputUp)) {
    // The first picture of a run already moves the actor, so a cycle has no idle step.
    SpeedStep();
    state->ready = 0;
    state->action = kMazeActionRun;
    state->frame = 0;
    actor->frames = Entry(state->runFrames, 0);
    if (m_data.clearsMarginOnRun) actor->moveByte = 0;
    // Only Always turns before this first move. RunAndBack turns after it here, but before the
    // move when going back and in the later running steps.
    if (m_data.stepTurn == MazeStepTurn::Always) StepTurn();
    MoveActor();
    if (m_data.stepTurn != MazeStepTurn::Always) StepTurn();
    return;
  }
  if (Held(kInputDown)) {
    SpeedStep();
    state->ready = 0;
    state->action = kMazeActionBack;
    // The back cycle plays the run table from its last entry down. The max keeps an empty table at
    // 0.
    state->frame = static_cast<std::uint16_t>(std::max(m_data.lengths[kTableRun] - 1, 0));
    actor->frames = Entry(state->runFrames, state->frame);
    const bool before = m_data.stepTurn != MazeStepTurn::AfterMove;
    if (before) StepTurn();
    MoveBackwards();
    if (!before) StepTurn();
    return;
  }
  if (state->energy <= kFullEnergy) {
    // Standing restores endurance * 16 in fixed point; endurance 50 gives 800, or about 0.012
    // points a step.
    state->energy = Saturate(std::int64_t{state->energy} + std::int64_t{gPlayers[player].endurance} * 16);
    SetBar(*state, player);
  }
  runSpeed = 0;
  state->action = kMazeActionStand;
  state->frame = 0;
  actor->frames = state->standFrames[0];
  actor->speed = 0;
  if (!m_data.turnsEveryCommand) AcceleratingTurn();
}

// Advances the current action by one entry, or ends it after the last. A length of 5 shows entries
// 0 to 4, and the step after entry 4 ends the action.
void CMazeCharacter::ActionStep() {
  switch (state->action) {
    case kMazeActionRun: RunStep(); break;
    case kMazeActionBack: BackStep(); break;
    case kMazeActionAttack1:
    case kMazeActionAttack2:
    case kMazeActionAttack3: AttackStep(); break;
    case kMazeActionThrow: ThrowStep(); break;
    case kMazeActionReact1:
    case kMazeActionReact2: {
      const int length = m_data.lengths[static_cast<std::size_t>(TableOfAction(state->action))];
      if (state->frame < length - 1) {
        ++state->frame;
        actor->frames = Entry(Table(state->action), state->frame);
        // Entry 0 was set by the attacker in MeleeHit, so entry 1 is the first one this player
        // reaches itself.
        if (state->frame == 1)
          PlayHeardSound(m_world, player, state->action == kMazeActionReact1 ? mazesound::kReact1 : mazesound::kReact2);
      } else {
        EndAction();
      }
      break;
    }
    case kMazeActionDown: {
      const int length = m_data.lengths[kTableDown];
      if (state->frame < length - 1) {
        ++state->frame;
        actor->frames = Entry(state->downFrames, state->frame);
        if (m_data.fullSet) {
          // The frame is at least 1 here, so a downSoundStep of 0 never matches and means no
          // sound.
          if (state->frame == m_data.downSoundStep) PlayHeardSound(m_world, player, mazesound::kDown);
          if (state->frame == length - 1) PlayHeardSound(m_world, player, mazesound::kKnockout);
        } else if (state->frame == m_data.knockoutStep) {
          PlayHeardSound(m_world, player, mazesound::kKnockout);
        }
      } else {
        actor->moveByte = 0;
        // Once lying still, the player regains endurance / 100 points a step and gets up at 10.0.
        // With endurance 50 that takes 20 steps from 0.
        state->energy = Saturate(std::int64_t{state->energy} + std::int64_t{gPlayers[player].endurance} * 65536 / 100);
        SetBar(*state, player);
        if (state->energy >= kGetUpEnergy) {
          state->action = kMazeActionGetUp;
          state->frame = 0;
          actor->frames = Entry(state->getUpFrames, 0);
        }
      }
      break;
    }
    case kMazeActionGetUp:
      if (state->frame < m_data.lengths[kTableGetUp] - 1) {
        ++state->frame;
        actor->frames = Entry(state->getUpFrames, state->frame);
      } else {
        EndAction();
      }
      break;
    default: break;
  }
}

// The part shared by both run directions: speed first, then the turn before or after the move, as
// the character's rule says. The callable picks the picture and moves. Letting go of the key ends
// the action at once, even in mid-cycle.
template <class Frame>
void CMazeCharacter::RunningStep(int key, bool keepTurnRate, Frame frame) {
  SpeedStep();
  const int length = m_data.lengths[kTableRun];
  const bool before = m_data.stepTurn != MazeStepTurn::AfterMove;
  if (before) StepTurn();
  frame(length);
  if (!before) StepTurn();
  if (!Held(key)) {
    runSpeed = 0;
    EndAction(keepTurnRate);
  }
}

// Shows the last picture of a cycle, makes the final move and sets ready, so the next Update
// accepts commands. runSpeed is kept, so holding the key starts a new cycle at the same speed.
void CMazeCharacter::EndRunFrame(const MazeFrameGroup& frames, bool backwards) {
  actor->frames = frames;
  state->ready = 1;
  if (backwards)
    MoveBackwards();
  else
    MoveActor();
  turnRate = 0;
}

// With a length of 8, entries 1 to 6 are ordinary steps and entry 7 closes the cycle; entry 0 was
// shown by CommandStep.
void CMazeCharacter::RunStep() {
  RunningStep(kInputUp, true, [&](int length) {
    if (state->frame < length - 2) {
      ++state->frame;
      if (state->frame == 1) PlayHeardSound(m_world, player, mazesound::kRun, true);
      actor->frames = Entry(state->runFrames, state->frame);
      MoveActor();
    } else {
      ++state->frame;
      EndRunFrame(Entry(state->runFrames, state->frame), false);
    }
  });
  // Other characters have to come back to CommandStep before they can attack or throw.
  if (!m_data.attacksFromRun) return;
  if (itemSelection == kItemMelee) {
    MeleeScheme();
  } else if (itemSelection == kItemWeapon && Held(kInputAction1) && m_world.hud &&
             m_world.hud->weaponCounts[player] >= 1) {
    StartAction(kMazeActionThrow);
  }
}

// Counts down from length - 1. Normally the step to entry 0 closes the cycle; with
// backEndsStanding entry 0 is an ordinary step, and one more step closes with the standing
// picture.
void CMazeCharacter::BackStep() {
  RunningStep(kInputDown, false, [&](int length) {
    const bool stepsBack = m_data.backEndsStanding ? state->frame != 0 : state->frame >= 2;
    if (stepsBack) {
      --state->frame;
      if (state->frame == length - 2) PlayHeardSound(m_world, player, mazesound::kRun, true);
      actor->frames = Entry(state->runFrames, state->frame);
      MoveBackwards();
    } else if (m_data.backEndsStanding) {
      EndRunFrame(state->standFrames[0], true);
    } else {
      if (state->frame > 0) --state->frame;
      EndRunFrame(Entry(state->runFrames, state->frame), true);
    }
  });
}

// Advances the attack and tests for contact at the character's hit step. Attacks 1 and 2 reach out
// 6 units without changing the position.
void CMazeCharacter::AttackStep() {
  const int action = state->action;
  const int length = m_data.lengths[static_cast<std::size_t>(TableOfAction(action))];
  if (state->frame >= length - 1) {
    EndAction();
    return;
  }
  ++state->frame;
  actor->frames = Entry(Table(action), state->frame);
  const int f = state->frame;
  if (action == kMazeActionAttack1 && f == m_data.attack1Hit) {
    PlayHeardSound(m_world, player, mazesound::kAttack1);
    if (const std::uint16_t hit = Hit(Probe(6, true)); hit != kNoContact) HitWithAttack1(hit);
  } else if (action == kMazeActionAttack2 && f == m_data.attack2Hit) {
    PlayHeardSound(m_world, player, mazesound::kAttack2);
    if (const std::uint16_t hit = Hit(Probe(6, true)); hit != kNoContact) HitWithAttack2(hit);
  } else if (action == kMazeActionAttack3 && m_data.attack3 == MazeAttack3::Lunge && f >= 4 && f <= 6) {
    PlayHeardSound(m_world, player, mazesound::kAttack2);
    // The lunge really moves the actor, 2 units in each of steps 4 to 6, and each of them can hit.
    if (const std::uint16_t hit = Hit(Probe(2, false)); hit != kNoContact) HitWithAttack3(hit);
  } else if (action == kMazeActionAttack3 && m_data.attack3 == MazeAttack3::Probe && f == 5) {
    PlayHeardSound(m_world, player, mazesound::kAttack1);
    // This third attack hits with the rules of attack 2, although it plays the sound of attack 1.
    if (const std::uint16_t hit = Hit(Probe(6, true)); hit != kNoContact) HitWithAttack2(hit);
  }
}

// The weapon leaves the hand at throwRelease, not when the key is pressed. Until that step no
// weapon is taken off the count.
void CMazeCharacter::ThrowStep() {
  const int length = m_data.lengths[kTableThrow];
  if (state->frame >= length - 1) {
    EndAction();
    return;
  }
  ++state->frame;
  if (state->frame == length - 1) PlayHeardSound(m_world, player, mazesound::kWeapon);
  actor->frames = Entry(state->throwFrames, state->frame);
  if (state->frame != m_data.throwRelease) return;
  PlayHeardSound(m_world, player, mazesound::kThrow);
  if (m_world.hud) {
    int& weapons = m_world.hud->weaponCounts[player];
    --weapons;
    if (weapons == 0) {
      if (m_world.hud->pillCounts[player] != 0) {
        // Moves from the weapon to the pill, which relies on kItemPill following kItemWeapon
        // directly.
        ++itemSelection;
        SetIcon(kIconPill);
      } else {
        itemSelection = kItemMelee;
        SetIcon(kIconNone);
      }
    }
  }
  LaunchProjectile();
}

// Takes the first inactive launch record and starts it at the player's position and view angle. If
// all are active, nothing is launched.
void CMazeCharacter::LaunchProjectile() {
  for (int i = kFirstProjectile; i <= kLastLaunchRecord; ++i) {
    MazeItem& p = m_world.items[static_cast<std::size_t>(i)];
    if (p.active != 0) continue;
    p.active = 1;
    p.x = actor->x;
    p.y = actor->y;
    p.angle = actor->viewAngle;
    p.left = 800;
    p.step = static_cast<std::int16_t>(m_data.projectileStep);
    p.frame = 0;
    p.row = kRowFirstWeapon + player;
    p.picture = m_world.spriteRows[static_cast<std::size_t>(p.row)].groups[0];
    p.type = state->weaponType;
    p.owner = player;
    return;
  }
}

// Applies a hit to a contact number: 0 to 3 are players, 4 and above are indices into the world's
// items.
void CMazeCharacter::MeleeHit(int target, int attack) {
  if (target >= 4) {
    if (target >= kMazeItemCount) return;
    MazeItem& monster = m_world.items[static_cast<std::size_t>(target)];
    if (monster.row != kMonsterSinking) {
      // For a monster, left counts the hits taken. The first two give 10 points each; the third
      // gives 20 points and two weapons and makes it sink.
      if (++monster.left == 3) {
        monster.row = kMonsterSinking;
        monster.frame = 9;
        monster.picture = m_world.spriteRows[kRowMonster].groups[9];
        state->score += 20;
        if (m_world.hud) m_world.hud->weaponCounts[player] += 2;
      } else {
        state->score += 10;
      }
    }
    RaiseHitEffect(m_world, kRowProjectileOnWall, actor->x, actor->y);
    return;
  }
  if (target < 0) return;
  MazePlayerState& v = m_world.playerStates[static_cast<std::size_t>(target)];
  MazeActor& va = m_world.actors[static_cast<std::size_t>(target)];
  // A player already down cannot be hit again and loses no score.
  if (v.action == kMazeActionDown) return;
  // The score moves before the reaction is looked up, so a hit between two of the same character
  // still shifts points and shows the effect, but does no damage.
  v.score = std::max(v.score - 50, 0);
  state->score += 50;
  const int victim = MazeCharacterOfWeapon(v.weaponType);
  const int reaction = MazeReaction(m_data.character, attack, victim, !m_data.fullSet);
  // The lunge of VOVOR ADUZ's third attack hits like its second.
  const int effectRow = attack == 1 ? kRowMeleeHit1 : kRowMeleeHit2;
  if (reaction != 0) {
    // A working pill doubles the damage; the product is formed in 64 bits and then clamped.
    v.energy -= pillStart != 0 ? Saturate(2LL * damage[static_cast<std::size_t>(target)])
                               : damage[static_cast<std::size_t>(target)];
    if (v.energy < kKnockedOut) {
      v.energy = 0;
      if (m_world.hud) m_world.hud->energyBars[static_cast<std::size_t>(target)] = 0;
    } else {
      SetBar(v, target);
    }
    if (v.energy == 0) {
      // A knocked out carrier drops the key where it stands. The key becomes an active item,
      // heading 550 angle units from the victim's view, and the victim loses up to 5000 points.
      if (v.hasKey) {
        MazeItem& key = m_world.items[kKeyCarrierItem];
        key.x = va.x;
        key.y = va.y;
        int a = va.viewAngle + 550;
        if (a >= kMazeAngles) a -= kMazeAngles;
        key.angle = static_cast<std::int16_t>(a);
        key.active = 1;
        key.left = 50;
        key.step = 10;
        v.hasKey = 0;
        v.score = std::max(v.score - 5000, 0);
        if (m_data.character == 4 && attack == 1 && victim <= 3) m_world.keyAtRest = 0;
      }
      // The same switch as StartAction, written out because only the victim's state and actor are
      // at hand. With ready at 0, its ActionStep plays the animation.
      v.ready = 0;
      v.action = kMazeActionDown;
      v.frame = 0;
      va.speed = 0;
      va.frames = v.downFrames[0];
      PlayHeardSound(m_world, target, mazesound::kDown);
    } else {
      v.ready = 0;
      v.action = reaction == 1 ? kMazeActionReact1 : kMazeActionReact2;
      v.frame = 0;
      va.speed = 0;
      va.frames = reaction == 1 ? v.react1Frames[0] : v.react2Frames[0];
      const bool once = (attack == 1 && (m_data.character == 0 || m_data.character == 3)) ||
                        (attack == 2 && m_data.character == 0 && !m_data.fullSet && reaction == 1);
      PlayHeardSound(m_world, target, attack == 2 ? mazesound::kReact2 : mazesound::kReact1, once);
    }
    // Holds the victim's Update back for as long as it is set.
    v.struck = 1;
    // Turns the victim towards the attacker, opposite to the attacker's direction of movement.
    va.moveAngle = va.viewAngle = TurnedHalf(actor->moveAngle);
  }
  RaiseHitEffect(m_world, effectRow, va.x, va.y);
}

// Adds the values that carry over from one step to the next and are kept in this object or its
// bot, not in the shared player state.
void CMazeCharacter::HashState(CStateHash& hash) const {
  hash.AddU16(itemSelection);
  hash.AddU32(acceleration);
  hash.AddU32(runSpeed);
  hash.AddU32(topSpeed);
  hash.AddInt(maxTurnRate);
  hash.AddInt(turnAcceleration);
  hash.AddInt(turnRate);
  hash.AddU16(static_cast<std::uint16_t>(turnStep));
  hash.AddU16(static_cast<std::uint16_t>(pillBonus));
  hash.AddU32(fireHoldStart);
  for (const std::int32_t d : damage) hash.AddInt(d);
  hash.AddU32(pillStart);
  hash.AddInt(itemButtonHeld);
  // Whether a bot exists is added first, since its fields follow only then.
  hash.AddBool(bot != nullptr);
  if (bot) {
    hash.AddInt(bot->waypoint.x);
    hash.AddInt(bot->waypoint.y);
    hash.AddInt(bot->last.x);
    hash.AddInt(bot->last.y);
    hash.AddU16(bot->stuck);
    hash.AddU16(bot->retarget);
    hash.AddInt(bot->routeIndex);
    hash.AddInt(bot->targetNode.x);
    hash.AddInt(bot->targetNode.y);
    hash.AddInt(bot->toggle);
    for (const MazePoint& p : bot->route) {
      hash.AddInt(p.x);
      hash.AddInt(p.y);
      // An x of -1 ends the route. The end mark itself is added, but points behind it are not, so
      // leftovers there do not affect the hash.
      if (p.x == -1) break;
    }
  }
}
