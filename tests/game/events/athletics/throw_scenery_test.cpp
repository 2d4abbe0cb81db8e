// The scenery of Computer Throw: the pieces tied to the course, the
// parallax layers, clouds, gulls, the judge, the shadow, the layout of the
// turn and a missing picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/generator.h"
#include "display/spriteset.h"
#include "events/athletics/throw/throwscenery.h"
#include "events/athletics/throw/throwsprite.h"
#include "events/athletics/throw/throwstate.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// Both statics are set up on the first call and then shared by every test in the program, so the
// pictures are generated just once. The directory must be declared before the flag, because the
// lambda that fills it needs its path.
const testsupport::TempDir& Pictures() {
  static testsupport::TempDir dir;
  static bool made = [] {
    const std::string names[] = {"event-throw-pictures"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

// Holds a bare world that tests fill slot by slot. Slot 0 has a plain sprite as focus, and tests
// write its course and steps by hand instead of running a throw, so expected positions follow by
// simple arithmetic.
class ThrowSceneryTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    focus = Put(0, new CThrowSprite(nullptr, 0, kKindComputerPlayer, 0));
  }
  // The order matters: sprites hold raw pointers to the sprite sets, so they go first, then the
  // sets, and only then the display underneath.
  void TearDown() override {
    world.sprites = {};
    sets.clear();
    DisplayTest::TearDown();
  }
  // Each call loads a fresh set, which the fixture owns. The returned pointer stays good when the
  // vector grows, because the vector moves the unique_ptrs and not the sets.
  CSpriteSet* Set(const char* name) {
    sets.push_back(
        std::make_unique<CSpriteSet>((Pictures().Path() / "data" / "comp" / name).string().c_str(), kSpriteLoadAll));
    return sets.back().get();
  }
  // The slot takes ownership of s and deletes whatever it held, so an earlier pointer to that slot
  // must not be used afterwards. The result keeps the derived type for the caller.
  template <class T>
  T* Put(int i, T* s) {
    world.sprites[static_cast<std::size_t>(i)].reset(s);
    return s;
  }
  // The focus ran a step: scenery moves by it.
  void Step(int stepA, int stepB) {
    // Only stepA counts towards the course; stepB is the smaller step of the distant layers. The
    // values stay in the focus until they are written again, so later updates move by them too.
    focus->work[kWorkStepA] = stepA;
    focus->work[kWorkStepB] = stepB;
    focus->work[kWorkCourse] += stepA;
  }
  // Empty slots are skipped, so a loop may run over a whole range of roles.
  void Update(int i) {
    if (CThrowSprite* s = world.sprites[static_cast<std::size_t>(i)].get()) s->Update(world);
  }

  CThrowSprite* focus = nullptr;
  std::vector<std::unique_ptr<CSpriteSet>> sets;
  ThrowWorld world;
};

// In view the pipe stands at 2350 minus the course. At 1700 that would be 650 and it still waits
// at 2500; at 1701 it is 649 and it appears. Its frame stands still while it waits, and five
// updates in view bring it from 1 round to 1 again.
TEST_F(ThrowSceneryTest, ThePipeWaitsOffScreenUntilTheCourseNears) {
  CThrowScenery* pipe = Put(kRolePipe, new CThrowScenery(nullptr, kRolePipe, kKindPipe, 0));
  PlaceScenery(*pipe);
  EXPECT_EQ(pipe->x, 2500);
  EXPECT_EQ(pipe->y, 305);
  focus->work[kWorkCourse] = 1700;
  Update(kRolePipe);
  EXPECT_EQ(pipe->x, 2500);
  EXPECT_EQ(pipe->frame, 1);
  focus->work[kWorkCourse] = 1701;
  Update(kRolePipe);
  EXPECT_EQ(pipe->x, 649);
  EXPECT_EQ(pipe->frame, 2);
  for (int i = 0; i < 4; ++i) Update(kRolePipe);
  EXPECT_EQ(pipe->frame, 1);
}

// The drum stands at 1380 minus the course, hence 380 at 1000. The final constructor argument, 11,
// is the frame its loop starts from and returns to.
TEST_F(ThrowSceneryTest, DrumsBurnAtTheirCoursePositions) {
  CThrowScenery* second = Put(kRoleDrum2, new CThrowScenery(nullptr, kRoleDrum2, kKindDrum2, 0, 0, 11));
  PlaceScenery(*second);
  focus->work[kWorkCourse] = 1000;
  for (int i = 0; i < 10; ++i) Update(kRoleDrum2);
  EXPECT_EQ(second->x, 380);
  EXPECT_EQ(second->frame, 11);  // 12..20, then round to 11
}

// Every turn resets the scenery and places it again: each drum and cloud
// keeps its own pictures, the second drum 11..20 rather than the first's.
TEST_F(ThrowSceneryTest, AfterEachTurnsResetEveryDrumAndCloudShowsItsOwnPictures) {
  CThrowScenery* first = Put(kRoleDrum1, new CThrowScenery(nullptr, kRoleDrum1, kKindDrum1, 0));
  CThrowScenery* second = Put(kRoleDrum2, new CThrowScenery(nullptr, kRoleDrum2, kKindDrum2, 0, 0, 11));
  CSpriteSet* clouds = Set("cloud.mbm");
  CThrowScenery* cloud =
      Put(kRoleFirstCloud + 2, new CThrowScenery(clouds, kRoleFirstCloud + 2, kKindCloud1 + 2, 0, 0, 3));
  for (int turn = 0; turn < 2; ++turn) {
    for (CThrowScenery* s : {first, second, cloud}) {
      s->Reset();
      PlaceScenery(*s);
    }
    EXPECT_EQ(cloud->frame, 3);
    focus->work[kWorkCourse] = 1300;
    // 25 updates are more than two rounds of ten frames, so a loop that returned to the wrong
    // first frame would show.
    for (int i = 0; i < 25; ++i) {
      Update(kRoleDrum1);
      Update(kRoleDrum2);
      ASSERT_GE(first->frame, 1) << i;
      ASSERT_LE(first->frame, 10) << i;
      ASSERT_GE(second->frame, 11) << i;
      ASSERT_LE(second->frame, 20) << i;
    }
  }
}

TEST_F(ThrowSceneryTest, ACloudLeavingOnTheLeftComesBackAtTheRight) {
  CSpriteSet* clouds = Set("cloud.mbm");
  CThrowScenery* cloud =
      Put(kRoleFirstCloud + 1, new CThrowScenery(clouds, kRoleFirstCloud + 1, kKindCloud1 + 1, 0, 0, 2));
  PlaceScenery(*cloud);
  EXPECT_EQ(cloud->frame, 2);
  const int w = ThrowFrameWidth(clouds, 2);
  ASSERT_GT(w, 0);
  // With the focus at rest this cloud drifts 2 to the left per update. At exactly -w it is still
  // left where it is; the next update brings it back.
  cloud->x = -w + 2;
  Update(kRoleFirstCloud + 1);
  EXPECT_EQ(cloud->x, -w);
  Update(kRoleFirstCloud + 1);
  EXPECT_EQ(cloud->x, 640 + w / 2);
}

TEST_F(ThrowSceneryTest, LayersScrollByTheFocusStepsAndWrap) {
  CSpriteSet* misc = Set("misc.mbm");
  for (int i = kRoleFirstSign; i < kRoleFirstNear; ++i) Put(i, new CThrowScenery(nullptr, i, kKindSign, 0));
  for (int i = kRoleFirstNear; i < kRoleFirstNear2; ++i) Put(i, new CNearLayer(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstNear2; i < kRoleFirstNear2 + 5; ++i) Put(i, new CNearLayer2(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstMid; i < kRoleFirstFar; ++i) Put(i, new CMidLayer(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstFar; i < kRoleFirstFixed; ++i) Put(i, new CFarLayer(misc, i, kKindLayer, 0));
  for (int i = kRoleFirstFixed; i < kRoleBackdrop; ++i) Put(i, new CThrowScenery(misc, i, kKindLayer, 0));
  Put(kRoleBackdrop, new CGroundStrip(misc, kRoleBackdrop, kKindLayer, 0));
  LayoutThrowScenery(world);

  EXPECT_EQ(world.sprites[kRoleFirstBoard + 3]->x, 2770);
  EXPECT_EQ(world.sprites[kRoleFirstBoard + 3]->frame, 9);
  EXPECT_EQ(world.sprites[kRoleFirstBoard + 21]->x, 4120);
  EXPECT_EQ(world.sprites[kRoleFirstBoard + 21]->frame, 25);
  // Layout stores the picture's width in the piece, and the wrap below depends on it.
  const int nearWidth = world.sprites[kRoleFirstNear]->work[kWorkWidth];
  ASSERT_EQ(nearWidth, ThrowFrameWidth(misc, 7));
  const int backdropWidth = ThrowFrameWidth(misc, 1);
  // Integer division: only whole copies count.
  EXPECT_EQ(world.sprites[kRoleBackdrop]->work[kWorkCopies], 640 / backdropWidth);

  // Near pieces and boards by stepA, the middle and far layers by stepB.
  Step(20, 8);
  for (int i = kRoleFirstSign; i < kRoleBackdrop; ++i) Update(i);
  EXPECT_EQ(world.sprites[kRoleFirstBoard + 3]->x, 2750);
  EXPECT_EQ(world.sprites[kRoleFirstNear + 2]->x, 147 * 2 - 20);
  EXPECT_EQ(world.sprites[kRoleFirstMid + 1]->x, 268 - 8);
  EXPECT_EQ(world.sprites[kRoleFirstFar + 1]->x, 372 - 8);
  EXPECT_EQ(world.sprites[kRoleFirstFixed]->x, 100);

  // A near piece that moved a whole width goes home.
  CThrowSprite& near = *world.sprites[kRoleFirstNear + 1];
  // The focus still holds stepA 20, so this update takes the piece to exactly one width left of
  // home, which is already enough to send it back.
  near.x = near.work[kWorkHomeX] - nearWidth + 20;
  Update(kRoleFirstNear + 1);
  EXPECT_EQ(near.x, near.work[kWorkHomeX]);

  // A far piece out on the left lines up behind the one it follows; the one
  // below the screen takes part in the chain.
  CThrowSprite& first = *world.sprites[kRoleFirstFar];
  CThrowSprite& hidden = *world.sprites[kRoleFirstFar + 2];
  EXPECT_EQ(hidden.y, 720);
  // The same trick with stepB 8: the update reaches minus the full width. Only this piece is
  // updated, so the one it follows has not moved when the two are compared.
  first.x = -first.work[kWorkWidth] + 8;
  Update(kRoleFirstFar);
  EXPECT_EQ(first.x, hidden.x + hidden.work[kWorkWidth]);
}

// A null set and a set whose file doesn't exist must both give zero copies, although the count is
// otherwise 640 divided by the width. The Draw calls have no expectations: they need only return.
TEST_F(ThrowSceneryTest, WithoutItsPictureTheBackdropDrawsNothing) {
  Put(kRoleBackdrop, new CGroundStrip(nullptr, kRoleBackdrop, kKindLayer, 0));
  LayoutThrowScenery(world);
  EXPECT_EQ(world.sprites[kRoleBackdrop]->work[kWorkWidth], 0);
  EXPECT_EQ(world.sprites[kRoleBackdrop]->work[kWorkCopies], 0);
  world.sprites[kRoleBackdrop]->Draw();
  CSpriteSet missing((Pictures().Path() / "data" / "comp" / "nothing.mbm").string().c_str(), kSpriteLoadAll);
  world.sprites[kRoleBackdrop]->set = &missing;
  LayoutThrowScenery(world);
  EXPECT_EQ(world.sprites[kRoleBackdrop]->work[kWorkCopies], 0);
  world.sprites[kRoleBackdrop]->Draw();
  // The sprite lives until TearDown, longer than the local set, so it must let go of the pointer
  // here.
  world.sprites[kRoleBackdrop]->set = nullptr;
}

// The judge goes from walking to signalling by himself, but walking and ending are set from
// outside. He covers 180 pixels in twelve updates, 15 each, and the thirteenth only changes the
// state.
TEST_F(ThrowSceneryTest, TheJudgeWalksInForTwelveTicksThenSignals) {
  CThrowJudge* judge = Put(kRoleJudge, new CThrowJudge(nullptr, kRoleJudge, kKindJudge, 0, kStateHidden));
  PlaceScenery(*judge);
  EXPECT_EQ(judge->x, 640);
  EXPECT_EQ(judge->work[kWorkSignFlag], kSignHidden);
  judge->state = kJudgeWalking;
  for (int i = 0; i < 12; ++i) Update(kRoleJudge);
  EXPECT_EQ(judge->x, 460);
  EXPECT_EQ(judge->state, kJudgeWalking);
  Update(kRoleJudge);
  EXPECT_EQ(judge->state, kJudgeSignalling);
  Update(kRoleJudge);
  EXPECT_EQ(judge->frame, 18);
  // One frame per update: 18 + 61 = 79, the last frame. The sign appears one update later, and the
  // pose then holds until the state is changed.
  for (int i = 0; i < 61; ++i) Update(kRoleJudge);
  EXPECT_EQ(judge->frame, kJudgeLastFrame);
  EXPECT_FALSE(judge->SignShown());
  Update(kRoleJudge);
  EXPECT_TRUE(judge->SignShown());
  Update(kRoleJudge);
  EXPECT_EQ(judge->frame, kJudgeLastFrame);
  judge->state = kJudgeEnding;
  Update(kRoleJudge);
  EXPECT_EQ(judge->frame, 78);
  EXPECT_FALSE(judge->SignShown());
  // Ending plays the frames backwards, 78 - 40 = 38. Reaching 38 doesn't finish it; one more
  // update sets the done state and keeps the frame.
  for (int i = 0; i < 40; ++i) Update(kRoleJudge);
  EXPECT_EQ(judge->frame, 38);
  EXPECT_EQ(judge->state, kJudgeEnding);
  Update(kRoleJudge);
  EXPECT_EQ(judge->state, kStateDone);
  EXPECT_EQ(judge->frame, 38);
}

TEST_F(ThrowSceneryTest, GullsTurnAtTheirBounds) {
  CThrowScenery* pacing =
      Put(kRolePacingGull, new CThrowScenery(nullptr, kRolePacingGull, kKindPacingGull, 0, kGullRight));
  PlaceScenery(*pacing);
  EXPECT_EQ(pacing->x, 120);
  EXPECT_EQ(pacing->y, 60);
  int states[4] = {};
  for (int i = 0; i < 1000; ++i) {
    Update(kRolePacingGull);
    // The gull may overrun its bounds of 20 and 520 while turning. The test allows 4 + 64 = 68 on
    // either side, so x lies within -48 to 588.
    EXPECT_GE(pacing->x, 20 - 4 - 16 * 4);
    EXPECT_LE(pacing->x, 520 + 4 + 16 * 4);
    // Counting this way needs the four gull states to be consecutive numbers beginning with
    // kGullLeft. Each must occur at least once.
    ++states[pacing->state - kGullLeft];
  }
  for (const int n : states) EXPECT_GT(n, 0);

  CThrowScenery* crossing =
      Put(kRoleCrossingGull1, new CThrowScenery(nullptr, kRoleCrossingGull1, kKindCrossingGull, 0, kGullLeft, 17));
  PlaceScenery(*crossing);
  EXPECT_EQ(crossing->x, -140);
  // This gull starts beyond the left edge, still heading left, and must have turned round within
  // 60 updates.
  for (int i = 0; i < 60; ++i) Update(kRoleCrossingGull1);
  EXPECT_EQ(crossing->state, kGullRight);
  for (int i = 0; i < 1000; ++i) {
    Update(kRoleCrossingGull1);
    EXPECT_GE(crossing->y, -6);
    EXPECT_LE(crossing->y, 91);
  }
}

// The shadow copies x and frame but keeps its own height on the ground. A frame it can't use, such
// as 60, becomes 1.
TEST_F(ThrowSceneryTest, TheShadowFollowsTheComputer) {
  CThrowSprite* computer = Put(kRoleComputer, new CThrowSprite(nullptr, kRoleComputer, kKindFlyingComputer, 0));
  CThrowScenery* shadow = Put(kRoleShadow, new CThrowScenery(nullptr, kRoleShadow, kKindShadow, 0, 20));
  PlaceScenery(*shadow);
  computer->x = 333;
  computer->frame = 49;
  Update(kRoleShadow);
  EXPECT_EQ(shadow->x, 333);
  EXPECT_EQ(shadow->frame, 49);
  EXPECT_EQ(shadow->y, 305);
  computer->frame = 60;
  Update(kRoleShadow);
  EXPECT_EQ(shadow->frame, 1);
}

// Here the computer is itself the focus, so it makes the steps the scenery reads. Right of the
// middle, at 320, it slides back 10 and adds those 10 to stepA: 20 + 10 = 30, which also goes into
// the course. At 320 it stays put and stepA is the plain 20.
TEST_F(ThrowSceneryTest, TheFlyingComputerCatchesUpWhileRightOfTheMiddle) {
  CThrowSprite* computer = Put(kRoleComputer, new CThrowSprite(nullptr, kRoleComputer, kKindFlyingComputer, 0));
  computer->state = kComputerFlying;
  computer->power = 100;
  computer->x = 400;
  computer->y = 100;
  computer->flight[kFlightY0] = 100;
  computer->flight[kFlightStep] = 0.01;
  computer->work[kWorkFlightStarted] = 1;
  world.focus = kRoleComputer;
  Update(kRoleComputer);
  EXPECT_EQ(computer->x, 390);
  EXPECT_EQ(computer->StepA(), 30);
  EXPECT_EQ(computer->StepB(), 12);
  EXPECT_EQ(computer->Course(), 30);
  computer->x = 320;
  Update(kRoleComputer);
  EXPECT_EQ(computer->x, 320);
  EXPECT_EQ(computer->StepA(), 20);
  for (int i = 0; i < 3; ++i) Update(kRoleComputer);
  EXPECT_GE(computer->frame, 1);
  EXPECT_LE(computer->frame, 50);
}

}  // namespace
