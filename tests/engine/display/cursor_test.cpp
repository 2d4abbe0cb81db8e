/*
 * Checks the cursor object against what the platform layer reports: how often it was asked to show
 * or hide the cursor, and which shape is current. Loading a shape from a sprite frame needs the
 * display fixture.
 */
#include "display/cursor.h"

#include <gtest/gtest.h>

#include "data/pictures.h"
#include "display/spriteset.h"
#include "platform/cursor.h"
#include "platform/testing.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(Cursor, ShowAndHideLeaveADefiniteState) {
  CCursor cursor;
  EXPECT_TRUE(cursor.IsShown());
  // Comparing with this snapshot leaves out calls made earlier.
  const plat::CursorCalls before = plat::GetCursorCalls();
  cursor.Hide();
  cursor.Hide();
  EXPECT_FALSE(cursor.IsShown());
  EXPECT_EQ(plat::GetCursorCalls().hides - before.hides, 1);
  cursor.Show();
  cursor.Show();
  EXPECT_TRUE(cursor.IsShown());
  EXPECT_EQ(plat::GetCursorCalls().shows - before.shows, 1);
}

TEST(Cursor, SetChoosesAShape) {
  CCursor cursor;
  cursor.Set(0);
  EXPECT_EQ(plat::CurrentCursor(), cursor.m_handles[0]);
  EXPECT_EQ(cursor.m_current, 0);
  cursor.Set(5);  // no shape there
  EXPECT_EQ(plat::CurrentCursor(), nullptr);
  EXPECT_EQ(cursor.m_current, 5);
  // Unlike 5, which is accepted without a shape, 30 is refused and the current number stays.
  cursor.Set(30);
  EXPECT_EQ(cursor.m_current, 5);
}

class CursorShapeTest : public testsupport::DisplayTest {};

TEST_F(CursorShapeTest, ColourShapesComeFromSpriteFrames) {
  testsupport::TempDir dir;
  datagen::MbmFrame f;
  f.image = datagen::IndexedImage(32, 32, 1);
  f.image.At(0, 0) = 200;
  f.kind = datagen::FrameKind::Trle;
  datagen::WriteMbm(dir.File("cursor.mbm"), std::span(&f, 1), true);
  CSpriteSet set(dir.File("cursor.mbm").c_str(), 0x20);
  CCursor cursor;
  EXPECT_EQ(cursor.LoadShape(1, set, 1, 0, 0), 1);
  ASSERT_NE(cursor.m_handles[1], nullptr);
  EXPECT_EQ(cursor.m_handles[1]->Width(), 32);
  // The file has a single frame and frames count from 1.
  EXPECT_EQ(cursor.LoadShape(1, set, 2, 0, 0), 0);
  cursor.Set(1);
  EXPECT_EQ(plat::CurrentCursor(), cursor.m_handles[1]);
  // The platform still points at a shape of this cursor, which is about to be destroyed.
  plat::SetCursor(nullptr);
}

}  // namespace
