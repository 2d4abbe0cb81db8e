/*
 * Moves the judge, gulls, clouds, drums, signs and parallax layers by one tick and puts them at
 * their starting places. Scrolling pieces take their step or offset from the world's focus sprite,
 * while gulls, clouds and the judge move by themselves. Each sprite keeps its own state in work[],
 * where one slot number means different things for different kinds. PlaceScenery handles one piece
 * by its kind; LayoutThrowScenery then fills the rows of signs and layers by table index and also
 * overwrites their kind.
 */
#include "events/athletics/throw/throwscenery.h"

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kTitleSize = 300;

// A step of 0 without a focus leaves the layers and signs standing still.
int FocusStepA(const ThrowWorld& world) {
  const CThrowSprite* focus = world.Focus();
  return focus ? focus->StepA() : 0;
}

int FocusStepB(const ThrowWorld& world) {
  const CThrowSprite* focus = world.Focus();
  return focus ? focus->StepB() : 0;
}

int FocusCourse(const ThrowWorld& world) {
  const CThrowSprite* focus = world.Focus();
  return focus ? focus->Course() : 0;
}

CThrowSprite* Entry(ThrowSpriteTable& table, int i) {
  return i >= 0 && i < kThrowSpriteCount ? table[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

int ThrowFrameWidth(CSpriteSet* set, int frame) {
  if (!set) return 0;
  const BitmapInfoHeader* info = set->GetFrameInfo(frame);
  return info ? info->biWidth : 0;
}

void CThrowJudge::Update(ThrowWorld&) {
  switch (state) {
    case kJudgeWalking:
      if (x > 460) {
        // Advances two pictures at a time and stays within 1..17: 15 goes to 17, 17 to 2 and 16 to
        // 1. From the start at x 640 the walk takes twelve steps of 15 to reach 460.
        frame = (frame + 1) % 17 + 1;
        x -= 15;
        work[kWorkSignFlag] = kSignHidden;
      } else {
        state = kJudgeSignalling;
        work[kWorkSignalPhase] = 0;
      }
      break;
    case kJudgeSignalling:
      if (work[kWorkSignalPhase] == 0) {
        frame = 18;
        work[kWorkSignalPhase] = 1;
      } else if (work[kWorkSignalPhase] == 1) {
        // Pictures run from 18 to kJudgeLastFrame. The sign goes up one tick after the last
        // picture, which gives the screen's turn logic, run before the sprites, time to measure
        // the throw and set the text first.
        if (frame < kJudgeLastFrame) {
          ++frame;
        } else {
          work[kWorkSignalPhase] = 2;
          work[kWorkSignFlag] = kSignShown;
        }
      }
      break;
    case kJudgeEnding:
      // Plays the signalling pictures backwards to 38, with the sign taken down at the first step.
      if (frame > 38) {
        --frame;
        work[kWorkSignFlag] = kSignHidden;
      } else {
        state = kStateDone;
        work[kWorkSignalPhase] = 0;
      }
      break;
    default: break;
  }
}

void CThrowScenery::Bob() {
  // The height swings by one pixel a tick between -5 and 90; the slot holds 1 on the way down the
  // screen and 0 on the way up.
  if (work[kWorkGullBob] == 1) {
    if (++y >= 90) work[kWorkGullBob] = 0;
  } else {
    if (--y <= -5) work[kWorkGullBob] = 1;
  }
}

// Expects the caller to have advanced the frame already. Pictures 1..9 loop for flying right and
// 23..31 for flying left; 10..22 and 32..44 are the two turns.
void CThrowScenery::PacingStates(const ThrowWorld& world, int rightBound, bool straightTurn) {
  const int speed = work[kWorkGullSpeed];
  switch (state) {
    case kGullLeft:
      if (frame > 31) frame = 23;
      x -= speed;
      if (x < 20) {
        state = kGullTurningRight;
        frame = 32;
      }
      break;
    case kGullRight:
      if (frame > 9) frame = 1;
      x += speed;
      if (x > rightBound) {
        // With straightTurn the gull flies left at once while pictures 11..22 still play, and then
        // runs into the left loop. Otherwise the turning state carries it a little further right
        // first.
        state = straightTurn ? kGullLeft : kGullTurningLeft;
        frame = 10;
      }
      break;
    case kGullTurningLeft:
      if (!world.SoundPlaying(kSoundBird)) world.PlaySound(kSoundBird);
      if (frame > 22) state = kGullLeft;
      // The direction flips in the middle of the turn: still rightwards below picture 16,
      // leftwards from there on.
      x += frame < 16 ? speed : -speed;
      break;
    case kGullTurningRight:
      if (!world.SoundPlaying(kSoundBird)) world.PlaySound(kSoundBird);
      if (frame > 44) {
        state = kGullRight;
        frame = 1;
      }
      x += frame < 38 ? -speed : speed;
      break;
    default: break;
  }
}

void CThrowScenery::FollowCourse(const ThrowWorld& world, int at, int firstFrame, int lastFrame, bool burning) {
  const int p = at - FocusCourse(world);
  // Too far to the right, the piece keeps its old x and picture and stays silent. The drum at 1380
  // starts to follow at a focus course of 731, where p is 649.
  if (p >= 650) return;
  x = p;
  if (++frame > lastFrame) frame = firstFrame;
  if (burning && !world.SoundPlaying(kSoundBurn)) world.PlaySound(kSoundBurn);
}

void CThrowScenery::Update(ThrowWorld& world) {
  switch (kind) {
    case kKindPacingGull:
      ++frame;
      PacingStates(world, 520, false);
      break;
    case kKindBobbingGull:
      ++frame;
      Bob();
      // With the straight turn, kGullRight goes directly to kGullLeft, so kGullTurningLeft needs
      // no case here. The left end still uses kGullTurningRight.
      if (state == kGullRight || state == kGullLeft || state == kGullTurningRight) PacingStates(world, 800, true);
      break;
    case kKindCrossingGull: {
      ++frame;
      Bob();
      const int speed = work[kWorkGullSpeed];
      if (state == kGullLeft) {
        if (frame > 31) frame = 23;
        x -= speed;
        if (x < -300) {
          state = kGullRight;
          frame = 32;
        }
      } else if (state == kGullRight) {
        if (frame > 9) frame = 1;
        x += speed;
        if (x > 820) {
          state = kGullLeft;
          frame = 10;
        }
      }
      break;
    }
    case kKindPipe: FollowCourse(world, 2350, 1, 5, false); break;
    case kKindDrum1: FollowCourse(world, 180, 1, 10, true); break;
    case kKindDrum2: FollowCourse(world, 1380, 11, 20, true); break;
    case kKindCloud1:
    case kKindCloud1 + 1:
    case kKindCloud1 + 2: {
      // A cloud drifts until it is a full width past the left edge, then comes back half a width
      // beyond the right one: a width of 100 turns -100 into 690.
      const int w = ThrowFrameWidth(set, kind - kKindCloud1 + 1);
      if (x > -w)
        x -= work[kWorkCloudSpeed];
      else
        x = kScreenWidth + w / 2;
      break;
    }
    case kKindSign: x -= FocusStepA(world); break;
    case kKindShadow:
      // Only x and the picture follow the computer; y stays where PlaceScenery put it. Pictures
      // above 50 are shown as the first one.
      if (const CThrowSprite* computer = world.sprites[kRoleComputer].get()) {
        x = computer->x;
        frame = computer->frame > 50 ? 1 : computer->frame;
      }
      break;
    default: break;
  }
}

void CNearLayer::Update(ThrowWorld& world) {
  x -= FocusStepA(world);
  // Jumps back to its home once it has moved a full picture width. Its neighbours in the row do
  // the same, so a few copies look like an endless strip. With a home of 294 and a width of 147
  // the jump comes at 147.
  if (x <= work[kWorkHomeX] - work[kWorkWidth]) x = work[kWorkHomeX];
}

void CMidLayer::Update(ThrowWorld& world) {
  x -= FocusStepB(world);
  if (x <= work[kWorkHomeX] - work[kWorkWidth]) x = work[kWorkHomeX];
}

void CFarLayer::Update(ThrowWorld& world) {
  x -= FocusStepB(world);
  // A piece that has left the screen on the left is hung onto the right end of its partner, so the
  // three far pieces circulate in a ring instead of returning to a fixed home.
  if (x <= -work[kWorkWidth]) {
    if (const CThrowSprite* partner = Entry(world.sprites, work[kWorkPartner]))
      x = partner->x + partner->work[kWorkWidth];
  }
}

void CGroundStrip::Draw() {
  if (Hidden() || !set || !gBackDib) return;
  const int width = work[kWorkWidth];
  for (int i = 0; i < work[kWorkCopies]; ++i) set->Draw(frame, gBackDib, width * i, y);
}

CTitleSprite::CTitleSprite(CSpriteSet* titleSet, int spriteId, CDDDib* surface, int lastFrame)
    : CThrowSprite(titleSet, spriteId, kKindTitle, 0), m_surface(surface) {
  work[kWorkLastFrame] = lastFrame;
}

void CTitleSprite::Update(ThrowWorld&) {
  if (frame < work[kWorkLastFrame])
    ++frame;
  else
    frame = 1;
}

void CTitleSprite::Draw() {
  if (Hidden() || !m_surface) return;
  // The surface keeps its contents between ticks, so it is filled anew before each picture.
  m_surface->Fill(0, 0, kTitleSize, kTitleSize, 1);
  if (set) set->Draw(frame, m_surface, x, y);
}

// Sets position and work slots but not the state, which has to come from construction or the
// reset. Signs and layers fall through to the default and depend on LayoutThrowScenery.
void PlaceScenery(CThrowSprite& s) {
  switch (s.kind) {
    case kKindPacingGull:
      s.work[kWorkGullSpeed] = 4;
      s.work[kWorkGullBob] = 0;
      // The table index spreads gulls of the same kind, so two of them never start on the same
      // spot.
      s.x = 20 * s.id;
      s.y = 10 * s.id;
      break;
    case kKindBobbingGull:
      s.work[kWorkGullSpeed] = 4;
      s.work[kWorkGullBob] = 0;
      s.x = 20 * s.id + 640;
      s.y = 10 * s.id;
      break;
    case kKindCrossingGull:
      s.work[kWorkGullSpeed] = 6;
      s.work[kWorkGullBob] = 1;
      s.x = -20 * s.id;
      s.y = 10 * s.id;
      break;
    case kKindPipe:
      s.x = 2500;
      s.y = 305;
      break;
    case kKindDrum1:
      s.x = 180;
      s.y = 245;
      break;
    case kKindDrum2:
      s.x = 1380;
      s.y = 245;
      // Its own pictures 11..20 after the turn's reset too, not the first drum's.
      s.frame = 11;
      break;
    case kKindCloud1:
    case kKindCloud1 + 1:
    case kKindCloud1 + 2: {
      static constexpr ThrowPoint kAt[3] = {{660, 10}, {670, 20}, {270, 30}};
      static constexpr int kSpeed[3] = {1, 2, 1};
      const int k = s.kind - kKindCloud1;
      s.x = kAt[k].x;
      s.y = kAt[k].y;
      s.work[kWorkCloudSpeed] = kSpeed[k];
      // Each cloud keeps its own picture after the turn's reset.
      s.frame = k + 1;
      break;
    }
    case kKindJudge:
      s.x = 640;
      s.y = 175;
      s.work[kWorkSignFlag] = kSignHidden;
      break;
    case kKindShadow:
      s.x = 640;
      s.y = 305;
      s.frame = 1;
      break;
    default: break;
  }
}

void LayoutThrowScenery(ThrowWorld& world) {
  const auto put = [&](int i, int frame, int x, int y) -> CThrowSprite* {
    // An index outside the table or an empty entry is passed over, and the callers then leave the
    // kind and work slots alone too.
    CThrowSprite* s = Entry(world.sprites, i);
    if (!s) return nullptr;
    s->frame = frame;
    s->x = x;
    s->y = y;
    return s;
  };
  for (int k = 0; k < 5; ++k)
    if (CThrowSprite* s = put(kRoleFirstSign + k, k + 1, 700 + 300 * k, 170)) s->kind = kKindSign;
  for (int k = 0; k < 20; ++k)
    if (CThrowSprite* s = put(kRoleFirstBoard + k, 6 + k, 2500 + 90 * k, 310)) s->kind = kKindSign;
  // These eight boards take the entries after the first twenty and stand 810 apart, against 90 for
  // the first group.
  for (int k = 0; k < 8; ++k)
    if (CThrowSprite* s = put(kRoleFirstBoard + 20 + k, 24 + k, 3310 + 810 * k, 310)) s->kind = kKindSign;

  const auto layer = [&](int i, int frame, int x, int y) {
    if (CThrowSprite* s = put(i, frame, x, y)) {
      // The width is read from the loaded picture, so the sprite must have its set before the
      // layout runs. A width of 0 would pin the layer to its home.
      s->work[kWorkWidth] = ThrowFrameWidth(s->set, frame);
      s->work[kWorkHomeX] = x;
      s->kind = kKindLayer;
    }
  };
  for (int k = 0; k < 6; ++k) layer(kRoleFirstNear + k, 7, 147 * k, 152);
  for (int k = 0; k < 5; ++k) layer(kRoleFirstNear2 + k, 6, 160 * k, 323);
  for (int k = 0; k < 4; ++k) layer(kRoleFirstMid + k, 5, 268 * k, 220);

  // The partners form a ring: the first piece follows the third, the second the first, and the
  // third the second.
  static constexpr struct {
    int frame, x, y, partner;
  } kFar[3] = {{2, 0, 160, kRoleFirstFar + 2}, {3, 372, 116, kRoleFirstFar}, {4, 120, 720, kRoleFirstFar + 1}};
  for (int k = 0; k < 3; ++k) {
    if (CThrowSprite* s = put(kRoleFirstFar + k, kFar[k].frame, kFar[k].x, kFar[k].y)) {
      s->work[kWorkWidth] = ThrowFrameWidth(s->set, kFar[k].frame);
      s->work[kWorkPartner] = kFar[k].partner;
      s->kind = kKindLayer;
    }
  }
  // CThrowScenery has no case for kKindLayer in its update, which is what keeps these three pieces
  // still.
  for (int k = 0; k < 3; ++k)
    if (CThrowSprite* s = put(kRoleFirstFixed + k, 8 + k, 100 + 200 * k, 0)) s->kind = kKindLayer;

  if (CThrowSprite* s = put(kRoleBackdrop, 1, 0, 0)) {
    const int width = ThrowFrameWidth(s->set, 1);
    s->work[kWorkWidth] = width;
    // Without the picture there is nothing to repeat.
    s->work[kWorkCopies] = width > 0 ? kScreenWidth / width : 0;
    s->kind = kKindLayer;
  }
}
