// The course objects of Zodi Vivida Ruru: how each layer scrolls by the
// current jumper's step and wraps, the blinking stars, the dogs' loops, the
// barking dog and the cat, the sheared pit sides, the judge's walk and sign,
// the title, and the whole course built and run as the screen runs it.
#include <gtest/gtest.h>

#include <array>

#include "support/doggie_objects.h"

namespace {

using testsupport::DoggieObjectsTest;

class DoggieCourse : public DoggieObjectsTest {
 protected:
  // The current jumper with a step of its own: it does not move itself.
  CDoggieJumper& Stepper(int step) {
    CDoggieJumper& j = Jumper(0, 0);
    j.state = kObjectIdle;
    // The layers read their movement from the current jumper's step, so a fixed step gives each
    // test an exact distance per tick.
    j.step = step;
    return j;
  }

  // The update pass of the screen: every object from the top entry down,
  // those that ended deleted.
  void Pass() {
    for (int i = kDoggieObjectCount - 1; i >= 0; --i) {
      // A reference to the table's own entry, so the reset below empties the entry itself.
      std::unique_ptr<CDoggieJumper>& o = world->objects[static_cast<std::size_t>(i)];
      if (!o || o->state == kObjectParked) continue;
      // An object that ends during one pass is still in the table until the next, which deletes it
      // without updating it. Parked objects are skipped but kept.
      if (o->state == kObjectGone) {
        o.reset();
        continue;
      }
      o->Update(*world);
    }
  }
};

TEST_F(DoggieCourse, FarLayersMoveAThirdOfTheStepRoundedDown) {
  // Whole-number division: a step of 2 moves nothing, 5 moves 1 and 20 moves 6. The start at 300
  // is far enough from the left edge that no wrap interferes.
  for (const auto [step, moved] : {std::array{0, 0}, {2, 0}, {5, 1}, {10, 3}, {15, 5}, {20, 6}}) {
    Stepper(step);
    auto& far = Put<CDoggieFarLayer>(20, 300, 120);
    far.width = 206;
    auto& farthest = Put<CDoggieFarthestLayer>(11, 300, 240);
    farthest.width = 160;
    Update(far);
    EXPECT_EQ(far.x, 300 - moved) << step;
    // The farthest layer only every third tick.
    Update(farthest, 2);
    EXPECT_EQ(farthest.x, 300) << step;
    Update(farthest);
    EXPECT_EQ(farthest.x, 300 - moved) << step;
  }
}

TEST_F(DoggieCourse, LayersWrapEachByItsRule) {
  Stepper(20);
  auto& far = Put<CDoggieFarLayer>(20, -200, 120);
  far.width = 206;
  // A third of 20 is 6, which takes the layer from -200 to -206, just its width off the left edge;
  // that is already enough to send it to 640.
  Update(far);
  EXPECT_EQ(far.x, 640);
  auto& ground = Put<CDoggieWrapLayer>(31, 180, 320);
  ground.mode = kWrapToStart;
  ground.width = 160;
  ground.startX = 160;
  Update(ground);
  EXPECT_EQ(ground.x, 160);
  auto& tree = Put<CDoggieWrapLayer>(41, -130, 30);
  tree.mode = kWrapToRight;
  tree.width = 150;
  // One step of 20 brings the tree from -130 to -150, minus its width, and it starts again far out
  // on the right.
  Update(tree);
  EXPECT_EQ(tree.x, 1420);
  auto& sign = Put<CDoggieScroller>(45, 1000, 240);
  // A scroller has no wrap: 100 ticks of 20 take it from 1000 straight to -1000.
  Update(sign, 100);
  EXPECT_EQ(sign.x, -1000);
}

TEST_F(DoggieCourse, BlinkersStepForwardAndBackButPhaseTwoNeverChanges) {
  auto& a = Put<CDoggieBlinker>(3, 50, 30);
  a.frame = 8;
  a.counter = 2;
  auto& b = Put<CDoggieBlinker>(4, 200, 70);
  b.frame = 8;
  b.phase = 2;
  b.counter = 4;
  // The frame changes when the counter gets to 10. From 2, seven ticks reach 9 and the eighth
  // changes it; the way back then takes a full ten.
  Update(a, 7);
  EXPECT_EQ(a.frame, 8);
  Update(a);
  EXPECT_EQ(a.frame, 9);
  Update(a, 9);
  EXPECT_EQ(a.frame, 9);
  Update(a);
  EXPECT_EQ(a.frame, 8);
  // Phase 2 holds its frame however long it runs, where the other blinker would have changed about
  // fifty times.
  Update(b, 500);
  EXPECT_EQ(b.frame, 8);
}

TEST_F(DoggieCourse, ADogHoldsItsFirstFrameThenLeapsAndEndsAfterItsLoopOnceFlagged) {
  Stepper(0);
  auto& dog = Put<CDoggieAnim>(61, 2000, 197);
  dog.first = dog.frame = 1;
  dog.last = 20;
  dog.delay = 10;
  dog.counter = 5;
  // The counter goes from 5 to 10 while frame 1 is held, and the sixth tick is the first to move
  // on. After that each tick shows a new frame, so 18 more lead from 2 to 20.
  Update(dog, 5);
  EXPECT_EQ(dog.frame, 1);
  Update(dog);
  EXPECT_EQ(dog.frame, 2);
  Update(dog, 18);
  EXPECT_EQ(dog.frame, 20);
  Update(dog);
  EXPECT_EQ(dog.frame, 1);
  EXPECT_EQ(dog.counter, 0);
  // Flagged mid-loop: it finishes the loop, then leaves.
  Update(dog, 15);
  dog.oneShot = 1;
  Update(dog, 14);
  EXPECT_EQ(dog.state, kObjectActive);
  Update(dog);
  EXPECT_EQ(dog.state, kObjectGone);
}

TEST_F(DoggieCourse, TheBarkerLoopsItsFramesCallsTheCatAndLeavesOnTheLeft) {
  Stepper(0);
  auto& barker = Put<CDoggieBarker>(44, 400, 300);
  barker.frame = 101;
  barker.width = 80;
  // With the jumper standing still the barker stays at 400, so it can loop for 300 ticks without
  // leaving the screen.
  for (int i = 0; i < 300; ++i) {
    Update(barker);
    ASSERT_GE(barker.frame, 101);
    ASSERT_LE(barker.frame, 105);
    ASSERT_LE(barker.loops, 41);
  }
  Stepper(20);
  // 24 steps of 20 take it from 400 to -80, exactly its width off the screen. It is still active
  // there; only the following tick finds it outside and ends it.
  for (int i = 0; i < 24; ++i) Update(barker);
  EXPECT_EQ(barker.x, -80);
  EXPECT_EQ(barker.state, kObjectActive);
  Update(barker);
  EXPECT_EQ(barker.state, kObjectGone);
}

TEST_F(DoggieCourse, ThePitsLeaveOnTheLeft) {
  Stepper(20);
  auto& pit = Put<CDoggiePitDogs>(51, -200, 370);
  pit.width = 220;
  // As with the barker, arriving at minus the width does not end the pit in the same tick; the
  // next one does.
  Update(pit);
  EXPECT_EQ(pit.x, -220);
  EXPECT_EQ(pit.state, kObjectActive);
  Update(pit);
  EXPECT_EQ(pit.state, kObjectGone);
}

TEST_F(DoggieCourse, PitSidesShearByTheirPlaceOnTheScreen) {
  Stepper(0);
  auto& side = Put<CDoggieSkewed>(52, 0, 370);
  // The band is the place divided by 80 and rounded up: 560 gives 7, 561 gives 8 and 641 gives 9.
  // Places at or left of 0 stay in band 1.
  for (const auto [x, band] : {std::array{700, 9},
                               {641, 9},
                               {640, 8},
                               {561, 8},
                               {560, 7},
                               {320, 4},
                               {81, 2},
                               {80, 1},
                               {1, 1},
                               {0, 1},
                               {-300, 1}}) {
    side.x = x;
    Update(side);
    EXPECT_EQ(side.bandIndex, band) << x;
  }
}

TEST_F(DoggieCourse, TheJudgeWalksInAndHoldsUpHisSign) {
  auto& judge = Put<CDoggieJudge>(kEntryJudge, kDoggieJudgeWaitX, 180);
  judge.frame = 1;
  judge.state = kObjectIdle;
  Update(judge, 10);
  EXPECT_EQ(judge.x, 640);
  judge.state = kDoggieJudgeWalking;
  // Twelve ticks of 15 bring him from 640 to 460. The thirteenth finds him there and only changes
  // his state.
  for (int i = 0; i < 12; ++i) {
    Update(judge);
    ASSERT_GE(judge.frame, 1);
    ASSERT_LE(judge.frame, 17);
    ASSERT_EQ(judge.showText, -99);
  }
  EXPECT_EQ(judge.x, 460);
  Update(judge);
  EXPECT_EQ(judge.state, kDoggieJudgeSignalling);
  Update(judge);
  EXPECT_EQ(judge.frame, 18);
  // The signal frame is reached before the text appears: after the first signalling tick come 61
  // more without it, and the next one shows it. From then on he holds the pose.
  Update(judge, 61);
  EXPECT_EQ(judge.frame, kDoggieJudgeSignalFrame);
  EXPECT_FALSE(judge.TextShown());
  Update(judge);
  EXPECT_TRUE(judge.TextShown());
  Update(judge, 50);
  EXPECT_EQ(judge.frame, kDoggieJudgeSignalFrame);
  EXPECT_EQ(judge.state, kDoggieJudgeSignalling);
}

TEST_F(DoggieCourse, TheTitleLoopsItsFrames) {
  auto& title = Put<CDoggieTitle>(kEntryTitle, 0, 0);
  title.frame = 1;
  title.lastFrame = 16;
  Update(title, 15);
  EXPECT_EQ(title.frame, 16);
  Update(title);
  EXPECT_EQ(title.frame, 1);
  // With a single frame the first is also the last, so the title stays at 1 instead of running
  // past its end.
  title.lastFrame = 1;
  Update(title, 3);
  EXPECT_EQ(title.frame, 1);
  EXPECT_FALSE(title.Simulated());
}

TEST_F(DoggieCourse, ACourseWithoutPicturesIsBuiltAndRunsWithoutRepeats) {
  CreateDoggieCourse(*world, nullptr, nullptr, false);
  // Entries that must be filled, followed by gaps that must stay empty; together they pin the
  // layout of the table, which other code addresses by number.
  for (const int e : {0, 1, 2, 3, 7, 10, 11, 15, 20, 23, 30, 34, 41, 43, 44, 45, 47, 51, 59, 61, 68, 70, 73, 76, 80})
    EXPECT_NE(world->objects[static_cast<std::size_t>(e)], nullptr) << e;
  for (const int e : {8, 9, 16, 24, 35, 40, 48, 50, 60, 69, 74, 75, 77, 99})
    EXPECT_EQ(world->objects[static_cast<std::size_t>(e)], nullptr) << e;
  // Strips of a missing picture have nothing to repeat.
  EXPECT_EQ(static_cast<CDoggieStrip*>(world->objects[kEntrySky].get())->copies, 0);
  EXPECT_EQ(static_cast<CDoggieStrip*>(world->objects[kEntryGround].get())->copies, 0);
  // No values are checked here: the passes show that the objects can be updated although they have
  // no pictures.
  for (int i = 0; i < 50; ++i) Pass();
}

TEST_F(DoggieCourse, TheCourseScrollsByTheJumpersPosition) {
  CreateDoggieCourse(*world, nullptr, nullptr, false);
  CDoggieJumper& jumper = Jumper(0, kJumperComputer);
  jumper.runProfile = 0;
  // Seated on the course: objects made at x X stand at X less the course
  // position, however the run went.
  for (int i = 0; i < 120 && jumper.position < 1700; ++i) Pass();
  ASSERT_GT(jumper.position, 1000);
  // Each object must have moved by exactly the jumper's distance. At a position of 1710, for
  // example, entry 45 would stand at -710 and entry 51 at 290.
  for (const auto [entry, x] :
       {std::array{45, 1000}, {46, 1300}, {47, 1600}, {51, 2000}, {52, 1982}, {57, 3200}, {61, 2000}, {68, 3400}})
    EXPECT_EQ(world->objects[static_cast<std::size_t>(entry)]->x, x - jumper.position) << entry;
}

}  // namespace
