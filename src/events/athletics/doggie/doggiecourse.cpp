/*
 * Builds the objects of the course in the world's table and gives them their behaviour per tick.
 * The creating function puts each object in the slot that is also its id, and measures picture
 * widths once, because the wrapping and leaving tests in the updates depend on them. The updates
 * read the current step and the sound state from the world, and they end an object by setting its
 * state to gone. Each state hash adds the base class's part first and then the fields that steer
 * later updates.
 */
#include "events/athletics/doggie/doggiecourse.h"

#include <array>
#include <cstdlib>

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "screen/statehash.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kTitleSize = 300;

// Rounds to zero as the far layers' thirds of a step do.
int Third(int step) { return step / 3; }

}  // namespace

int DoggieFrameWidth(CSpriteSet* set, int frame) {
  const BitmapInfoHeader* info = set ? set->GetFrameInfo(frame) : nullptr;
  return info ? std::abs(info->biWidth) : 0;
}

int DoggieFrameHeight(CSpriteSet* set, int frame) {
  const BitmapInfoHeader* info = set ? set->GetFrameInfo(frame) : nullptr;
  // In the Windows bitmap format a negative height marks a picture stored top row first, so the
  // sign is dropped.
  return info ? std::abs(info->biHeight) : 0;
}

void CDoggieStrip::Draw() {
  if (!set || !gBackDib) return;
  for (int i = 0; i < copies; ++i) set->Draw(frame, gBackDib, i * width, y);
}

void CDoggieStrip::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
  hash.AddInt(copies);
}

void CDoggieBlinker::Update(DoggieWorld&) {
  ++counter;
  // The starting counter shortens the first wait: with phase 0 and counter 2 the frame changes on
  // the eighth tick, then every tenth.
  if (phase == 0 && counter >= 10) {
    phase = 1;
    counter = 0;
    ++frame;
  } else if (phase == 1 && counter >= 10) {
    phase = 0;
    counter = 0;
    --frame;
  }
}

void CDoggieBlinker::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(phase);
  hash.AddInt(counter);
}

void CDoggieFarthestLayer::Update(DoggieWorld& world) {
  // Two ticks out of three end here. The third uses the step of that tick alone, so a step of 10
  // moves the layer by 3 and the steps of the other two ticks do not count.
  if (++counter < 3) return;
  counter = 0;
  x -= Third(world.Step());
  if (x <= -width) x = kScreenWidth;
}

void CDoggieFarthestLayer::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
  hash.AddInt(counter);
}

void CDoggieFarLayer::Update(DoggieWorld& world) {
  x -= Third(world.Step());
  if (x <= -width) x = kScreenWidth;
}

void CDoggieFarLayer::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
}

void CDoggieWrapLayer::Update(DoggieWorld& world) {
  x -= world.Step();
  // Each piece is measured against its own start. Pieces with the same width and step therefore
  // jump back on the same tick and keep their spacing.
  if (mode == kWrapToStart && x <= startX - width)
    x = startX;
  else if (mode == kWrapToRight && x <= -width)
    x = 1420;
}

void CDoggieWrapLayer::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
  hash.AddInt(startX);
}

void CDoggieScroller::Update(DoggieWorld& world) { x -= world.Step(); }

void CDoggieBarker::Update(DoggieWorld& world) {
  x -= world.Step();
  if (x < -width) {
    state = kObjectGone;
    return;
  }
  // One loop is the five frames 101 to 105, one per tick.
  if (++frame > 105) {
    frame = 101;
    ++loops;
  }
  // The cat is due after 41 loops, about 205 ticks. If its sound is still playing, the count goes
  // on and the sound starts again on the first tick after it has ended.
  if (loops > 40 && !world.SoundPlaying(kDoggieSoundCat)) {
    world.PlaySound(kDoggieSoundCat);
    loops = 0;
  }
}

void CDoggieBarker::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
  hash.AddInt(loops);
}

void CDoggiePitDogs::Update(DoggieWorld& world) {
  x -= world.Step();
  if (x < -width) {
    state = kObjectGone;
    return;
  }
  // At exactly -width the picture is off the screen but not yet gone, so it stays silent, as it
  // does right of the screen.
  if (x <= -width || x >= kScreenWidth) return;
  // One bark at a time: while any of the three sounds plays, no pit starts another.
  if (world.SoundPlaying(kDoggieSoundBarkPit1) || world.SoundPlaying(kDoggieSoundBarkPit2) ||
      world.SoundPlaying(kDoggieSoundBarkPit3))
    return;
  if (id == kEntryFirstPit)
    world.PlaySound(kDoggieSoundBarkPit1);
  else if (id == kEntryFirstPit + 3)
    world.PlaySound(kDoggieSoundBarkPit2);
  else if (id == kEntryFirstPit + 6)
    world.PlaySound(kDoggieSoundBarkPit3);
}

void CDoggiePitDogs::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
}

void CDoggieSkewed::Update(DoggieWorld& world) {
  x -= world.Step();
  // Columns 1 to 640 fall into eight zones of 80: x 250 gives 329 / 80 = 4, and x 600 gives 8. At
  // 0 or less the index keeps its last value, so the shear stays as it was while the side slides
  // out on the left.
  if (x > kScreenWidth)
    bandIndex = 9;
  else if (x > 0)
    bandIndex = (x + 79) / 80;
}

void CDoggieSkewed::Draw() {
  struct Bands {
    int count, offset;
  };
  // Indexed by the zone: more bands mean a stronger shear. At x 600 the entry is {8, 2}, so eight
  // bands are drawn at x, x + 2 and so on to x + 14. Entry 9, right of the screen, is a single
  // unshifted band.
  static constexpr std::array<Bands, 10> kBands{
      {{8, -2}, {8, -2}, {4, -2}, {2, -2}, {1, 2}, {1, 2}, {2, 2}, {4, 2}, {8, 2}, {1, 0}}};
  if (!source || !gBackDib || bandIndex < 0 || bandIndex > 9) return;
  const Bands b = kBands[static_cast<std::size_t>(bandIndex)];
  const int bandHeight = height / b.count;
  // A missing picture has height 0, and there is nothing to draw.
  if (bandHeight <= 0) return;
  for (int i = 0; i < b.count; ++i)
    gBackDib->Blt(x + b.offset * i, y + i * bandHeight, width, bandHeight, source, 0, i * bandHeight);
}

void CDoggieSkewed::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(width);
  hash.AddInt(height);
  hash.AddInt(bandIndex);
}

void CDoggieAnim::Update(DoggieWorld& world) {
  x -= world.Step();
  // The counter keeps growing past the delay and is reset only at the end of a loop, so from then
  // on a frame passes each tick. With delay 10, counter 5 and frames 1 to 20, frame 1 is held for
  // five ticks the first time and frame 2 comes on the sixth; later loops hold it for ten.
  if (++counter <= delay) return;
  if (++frame <= last) return;
  frame = first;
  counter = 0;
  // Tested only when a loop ends, so setting the flag midway never cuts the animation short.
  if (oneShot) state = kObjectGone;
}

void CDoggieAnim::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  for (const int v : {counter, delay, first, last, oneShot}) hash.AddInt(v);
}

void CDoggieCrashStars::Update(DoggieWorld& world) {
  ++frame;
  if (!world.SoundPlaying(kDoggieSoundCrash)) world.PlaySound(kDoggieSoundCrash);
  // Frames 1 to 9 make a turn, nine ticks when started at 1.
  if (frame <= 9) return;
  frame = 1;
  // Compared for equality, so the jumper's state is set once, at the end of the second turn, and
  // further turns leave it alone.
  if (++loops == 2) {
    if (CDoggieJumper* jumper = world.CurrentJumper()) jumper->state = kJumperCrashed;
  }
}

void CDoggieCrashStars::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(loops);
}

void CDoggieJudge::Update(DoggieWorld&) {
  // In the idle state neither branch applies and the judge stands still; whoever calls him in sets
  // the state.
  if (state == kDoggieJudgeWalking) {
    if (x > 460) {
      // Moves two frames on and stays within 1 to 17: 1, 3, 5 up to 17, then 2, 4 up to 16 and
      // back to 1. From x 640 the walk takes twelve ticks, as 640 - 12 * 15 = 460.
      frame = (frame + 1) % 17 + 1;
      x -= 15;
      // Hides the text of an earlier call until the new sign is up.
      showText = -99;
    } else {
      state = kDoggieJudgeSignalling;
      stepCounter = 0;
    }
  } else if (state == kDoggieJudgeSignalling) {
    if (stepCounter == 0) {
      frame = 18;
      stepCounter = 1;
    } else if (stepCounter == 1) {
      // The sign rises one frame per tick from 18 to 79; the text appears on the tick after the
      // last frame is reached.
      if (frame < kDoggieJudgeSignalFrame) {
        ++frame;
      } else {
        stepCounter = 2;
        showText = 1;
      }
    }
  }
}

void CDoggieJudge::HashState(CStateHash& hash) const {
  CDoggieJumper::HashState(hash);
  hash.AddInt(stepCounter);
  hash.AddInt(showText);
}

void CDoggieTitle::Update(DoggieWorld&) {
  // With a last frame of 1 the title stands still on frame 1.
  if (frame < lastFrame)
    ++frame;
  else
    frame = 1;
}

void CDoggieTitle::Draw() {
  if (state == kObjectIdle || !surface) return;
  // Cleared first so that the previous frame does not show through.
  surface->Fill(0, 0, kTitleSize, kTitleSize, 1);
  if (set) set->Draw(frame, surface, x, y);
}

namespace {

// Makes an object and hands it to the world, which owns it from then on. The returned pointer is
// only for filling in the fields that the concrete type adds. The state is left active, so an
// object that should start otherwise needs its state set afterwards.
template <class T>
T* Make(DoggieWorld& world, int entry, int x, int y, int set, int frame) {
  auto owned = std::make_unique<T>(x, y, entry);
  T* o = owned.get();
  o->set = world.Set(set);
  o->frame = frame;
  o->state = kObjectActive;
  world.objects[static_cast<std::size_t>(entry)] = std::move(owned);
  return o;
}

// Start place, frame range and timing of a pit dog. Each range is a run of 20 frames in the dogs'
// set, all below the barker's 101.
struct DogPlace {
  int x, y, first, last, delay, counter;
};
constexpr std::array<DogPlace, 8> kDogs{{{2000, 197, 1, 20, 10, 5},
                                         {2550, 243, 21, 40, 20, 10},
                                         {2650, 187, 41, 60, 20, 15},
                                         {3250, 197, 1, 20, 10, 5},
                                         {3250, 243, 21, 40, 15, 10},
                                         {3450, 187, 41, 60, 20, 15},
                                         {3350, 193, 61, 80, 15, 7},
                                         {3400, 238, 81, 100, 20, 17}}};

}  // namespace

void CreateDoggieCourse(DoggieWorld& world, CSpriteSet* titleSprites, CDDDib* titleSurface, bool lowMemory) {
  const auto strip = [&](int entry, int frame, int y) {
    auto* s = Make<CDoggieStrip>(world, entry, 0, y, kSetBack, frame);
    s->width = DoggieFrameWidth(s->set, frame);
    // A missing picture has no width, and nothing to repeat.
    s->copies = s->width > 0 ? kScreenWidth / s->width : 0;
  };
  strip(kEntrySky, 1, 0);
  Make<CDoggieStatic>(world, 1, 400, 70, kSetBack, 3);
  Make<CDoggieStatic>(world, 2, 100, 30, kSetBack, 7);
  // Column, row, phase and counter. The two with phase 2 never change their picture, since only
  // phases 0 and 1 do.
  static constexpr int kBlinkers[5][4] = {
      {50, 30, 0, 2}, {200, 70, 2, 4}, {300, 50, 0, 6}, {400, 60, 2, 8}, {500, 30, 0, 1}};
  for (int k = 0; k < 5; ++k) {
    auto* b = Make<CDoggieBlinker>(world, kEntryFirstBlinker + k, kBlinkers[k][0], kBlinkers[k][1], kSetBack, 8);
    b->phase = kBlinkers[k][2];
    b->counter = kBlinkers[k][3];
  }
  strip(kEntryGround, 2, 220);
  for (int k = 0; k < 5; ++k) {
    auto* l = Make<CDoggieFarthestLayer>(world, 11 + k, 160 * k, 240, kSetBack, 5);
    // Must be set here: with a width of 0 the piece would wrap as soon as its left edge reached
    // the screen's.
    l->width = DoggieFrameWidth(l->set, 5);
  }
  static constexpr int kFar[4][2] = {{0, 120}, {206, 120}, {412, 130}, {618, 130}};
  for (int k = 0; k < 4; ++k) {
    auto* l = Make<CDoggieFarLayer>(world, 20 + k, kFar[k][0], kFar[k][1], kSetBack, 6);
    l->width = DoggieFrameWidth(l->set, 6);
  }
  for (int k = 0; k < 5; ++k) {
    auto* l = Make<CDoggieWrapLayer>(world, 30 + k, 160 * k, 320, kSetBack, 4);
    l->mode = kWrapToStart;
    l->width = DoggieFrameWidth(l->set, 4);
    // The start is what this wrap mode returns to, so it is taken before the first update moves
    // the piece.
    l->startX = l->x;
  }
  for (int k = 0; k < 3; ++k) {
    auto* t = Make<CDoggieWrapLayer>(world, 41 + k, 100 + 500 * k, 30, kSetTrees, 1 + k);
    t->mode = kWrapToRight;
    t->width = DoggieFrameWidth(t->set, 1 + k);
  }
  auto* barker = Make<CDoggieBarker>(world, 44, 400, 300, kSetDogs, 101);
  barker->width = DoggieFrameWidth(barker->set, 101);
  for (int k = 0; k < 3; ++k) Make<CDoggieScroller>(world, 45 + k, 1000 + 300 * k, 240, kSetBack, 10 + k);

  static constexpr int kPitX[3] = {2000, 2550, 3200};
  static constexpr int kSideX[3][2] = {{1982, 2220}, {2534, 2850}, {3184, 3744}};
  CSpriteSet* pits = world.Set(kSetPits);
  // One surface serves all six sides. It belongs to the set, which must outlive them; without the
  // set it is null and the sides draw nothing.
  CDDDib* side = pits ? pits->GetSurface(4) : nullptr;
  for (int p = 0; p < 3; ++p) {
    // Each pit takes three slots, the picture and then its left and right side. The second pit is
    // at first + 3 with sides at + 4 and + 5, and the pit dogs' update picks its bark by the same
    // spacing.
    const int entry = kEntryFirstPit + 3 * p;
    auto* pit = Make<CDoggiePitDogs>(world, entry, kPitX[p], 370, kSetPits, 1 + p);
    pit->width = DoggieFrameWidth(pits, 1 + p);
    for (int s = 0; s < 2; ++s) {
      auto* k = Make<CDoggieSkewed>(world, entry + 1 + s, kSideX[p][s], 370, kSetPits, 4);
      k->width = DoggieFrameWidth(pits, 4);
      k->height = DoggieFrameHeight(pits, 4);
      k->source = side;
    }
  }
  for (int d = 0; d < static_cast<int>(kDogs.size()); ++d) {
    const DogPlace& p = kDogs[static_cast<std::size_t>(d)];
    auto* dog = Make<CDoggieAnim>(world, kEntryFirstDog + d, p.x, p.y, kSetDogs, p.first);
    dog->first = p.first;
    dog->last = p.last;
    dog->delay = p.delay;
    dog->counter = p.counter;
  }
  for (int k = 0; k < 4; ++k) {
    auto& j = world.objects[static_cast<std::size_t>(kEntryFirstJumper + k)];
    j = std::make_unique<CDoggieJumper>(100, 120, kEntryFirstJumper + k);
    j->state = kObjectActive;
  }
  auto* judge = Make<CDoggieJudge>(world, kEntryJudge, kDoggieJudgeWaitX, 180, kSetJudge, 1);
  // Overrides the active state that Make has just set, so he waits until called.
  judge->state = kObjectIdle;
  // Made by hand, since its sprites come from the caller and not from the world's sets.
  auto title = std::make_unique<CDoggieTitle>(0, 0, kEntryTitle);
  title->set = titleSprites;
  title->surface = titleSurface;
  title->frame = 1;
  title->state = kObjectActive;
  title->lastFrame = lowMemory ? 1 : 16;
  world.objects[kEntryTitle] = std::move(title);
}
