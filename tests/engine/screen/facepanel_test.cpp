// The faces panel's frame sequence and the star under a face.
#include <gtest/gtest.h>

#include <vector>

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "screen/facepanel.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"

namespace {

class FacePanelTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Characters 1 to 4 go to players 0 to 3. They must be set before LoadFaces, which picks each
    // player's set from them.
    for (int i = 0; i < 4; ++i) gPlayers[i].character = i + 1;
    panel = std::make_unique<CFacePanel>();
    panel->LoadFaces();
  }
  void TearDown() override {
    panel.reset();
    GameTest::TearDown();
  }
  // The frame player p's face showed in each of n draws.
  std::vector<int> Frames(int p, int n, const int* stars = nullptr) {
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
      panel->Draw(gBackDib, stars);
      // Draw leaves the timer one past the frame it showed, hence the minus 1. An expression has
      // 15 frames, counted from 1 across the whole set: after the first draw expression 5 has
      // timer 2, so 5 * 15 + 2 - 1 = 76.
      frames.push_back(panel->m_expression[p] * 15 + panel->m_timer[p] - 1);
    }
    return frames;
  }
  // Both ends are included, so Run(76, 90) gives the 15 frames of expression 5.
  static std::vector<int> Run(int first, int last) {
    std::vector<int> v;
    for (int f = first; f <= last; ++f) v.push_back(f);
    return v;
  }
  static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  std::unique_ptr<CFacePanel> panel;
};

TEST_F(FacePanelTest, EachPlayerGetsTheFaceSetOfItsCharacter) {
  for (int p = 0; p < 4; ++p) {
    ASSERT_NE(panel->m_faces[p], nullptr) << p;
    EXPECT_EQ(panel->m_faces[p]->GetFrameCount(), 90) << p;
    EXPECT_EQ(panel->m_expression[p], 5);
    EXPECT_EQ(panel->m_timer[p], 1);
  }
  // Neither 6 nor -1 has a face set, so loading again must clear the pointers left from the first
  // load.
  gPlayers[2].character = 6;
  gPlayers[3].character = -1;
  panel->LoadFaces();
  EXPECT_EQ(panel->m_faces[2], nullptr);
  EXPECT_EQ(panel->m_faces[3], nullptr);
  panel->Draw(gBackDib, nullptr);  // the faces that are there still draw
}

TEST_F(FacePanelTest, WithoutACallbackTheFacePlaysItsStartOnceThenHoldsTheLastFrame) {
  EXPECT_EQ(Frames(0, 20), Join(Run(76, 90), {90, 90, 90, 90, 90}));
}

int gAsked[4] = {};
// The count rises after it is read, so a player's answers run 0, 1, 0 and so on.
int Alternating(int player) { return gAsked[player]++ % 2; }
int Steady(int) { return 5; }
int Angry(int player) { return player == 1 ? 2 : 5; }

TEST_F(FacePanelTest, ANewAnswerRestartsTheAnimationAndTheSameAnswerHoldsIt) {
  // The counts are globals and outlive a test run; the expected frames need the first answer to be
  // 0.
  for (int& n : gAsked) n = 0;
  panel->SetExpressionCallback(Alternating);
  // Asked only once the expression has played: player 0 gets 0, then 1, ...
  EXPECT_EQ(Frames(0, 46), Join(Join(Run(76, 90), Run(1, 15)), Join(Run(16, 30), {1})));

  // Loading drops the callback and goes back to expression 5 at timer 1, so a callback has to be
  // set after each load.
  panel->LoadFaces();
  EXPECT_EQ(panel->m_callback, nullptr);
  panel->SetExpressionCallback(Steady);
  EXPECT_EQ(Frames(0, 18), Join(Run(76, 90), {90, 90, 90}));

  panel->LoadFaces();
  panel->SetExpressionCallback(Angry);
  const std::vector<int> frames = Frames(1, 17);
  // Draw 16 is the first to ask; player 1 gets 2, whose first frame is 2 * 15 + 1 = 31.
  EXPECT_EQ(frames[15], 31);
  EXPECT_EQ(frames[16], 32);
}

TEST_F(FacePanelTest, AHeldStarLoopsAndAClearedOneGoesAtTheNextDraw) {
  ASSERT_NE(panel->m_star, nullptr);
  const int count = panel->m_star->GetFrameCount();
  // With a single frame, a loop could not be told from a held picture.
  ASSERT_GT(count, 1);
  const int on[4] = {1, 0, 0, 0};
  std::vector<int> frames;
  for (int i = 0; i < count + 3; ++i) {
    panel->Draw(gBackDib, on);
    ASSERT_NE(panel->m_starAnimation[0], nullptr);
    // As with the faces, the stored frame is already one past the one drawn. Draw number count
    // shows the last frame and the next draw shows 1 again.
    frames.push_back(panel->m_starAnimation[0]->frame - 1);
  }
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames[static_cast<std::size_t>(count - 1)], count);
  EXPECT_EQ(frames[static_cast<std::size_t>(count)], 1);
  EXPECT_EQ(panel->m_starAnimation[1], nullptr);
  // Without new flags the last ones stay.
  panel->Draw(gBackDib, nullptr);
  EXPECT_NE(panel->m_starAnimation[0], nullptr);
  // An array of zeros clears the stars, unlike a null pointer, which leaves them as they were.
  const int off[4] = {};
  panel->Draw(gBackDib, off);
  EXPECT_EQ(panel->m_starAnimation[0], nullptr);
}

TEST_F(FacePanelTest, WithoutTheStarPictureFlagsAreIgnored) {
  const CStr dataPath = gDataPath;
  // The star is loaded in the constructor, so the path is wrong only for that moment and is
  // restored before LoadFaces needs it.
  gDataPath = "/nonexistent/";
  CFacePanel bare;
  gDataPath = dataPath;
  EXPECT_EQ(bare.m_star, nullptr);
  bare.LoadFaces();
  const int on[4] = {1, 1, 1, 1};
  for (int i = 0; i < 3; ++i) bare.Draw(gBackDib, on);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(bare.m_starAnimation[p], nullptr);
  // The face still advances without a star: three draws take the timer from 1 to 4.
  EXPECT_EQ(bare.m_timer[0], 4);
}

TEST_F(FacePanelTest, TheFaceIsDrawnOverTheStarAtItsPlace) {
  gBackDib->Fill(0, 0, 640, 480, 0);
  const int on[4] = {1, 1, 1, 1};
  panel->Draw(gBackDib, on);
  const int faceX[4] = {9, 166, 328, 489};
  for (int p = 0; p < 4; ++p) {
    int inked = 0;
    for (int y = 407; y < 457; ++y)
      for (int x = faceX[p]; x < faceX[p] + 72; ++x) inked += testsupport::PixelAt(*gBackDib, x, y) != 0;
    // The area is 72 by 50, or 3600 pixels; the background was filled with 0, so a pixel that
    // differs was drawn by the panel.
    EXPECT_GT(inked, 1000) << p;
    EXPECT_EQ(testsupport::PixelAt(*gBackDib, faceX[p] - 1, 430), 0) << p;
  }
}

}  // namespace
