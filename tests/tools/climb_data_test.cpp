// The Crazy Climbing data as the event reads it: every climber set holds the
// frames its animation tables name, in the sizes its hit box implies and in
// its own 32 colours only; every other picture keeps out of the climbers'
// range of the event palette; the objects' boxes fit their pictures; the
// helicopter carries a passenger out of sight; and every sound is there and
// short.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/generator.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/athletics/climb/climbtables.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// Builds the generated files once in a temporary directory and reads them back the way the event
// does, with Data and Program putting the two roots in front of a name. The picture tests load
// sprite sets from there, compare frame counts and sizes with the climbing tables, and use
// IndexesUsed to see which palette entries a frame touches. The sound test turns wave headers into
// seconds. The tree is a function static, so the first test that asks for it pays for the
// generating and the later ones share the result, in whatever order they run.
const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    // Just these generators run, so a test that opens a file made by another one has to add its
    // name here first.
    const std::string names[] = {"event-climb-pictures",       "event-climb-climbers", "event-climb-sounds",
                                 "event-climb-climber-sounds", "event-sounds-pickups", "menu-small-heads"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }
std::string Program(const std::string& name) { return (Tree().Path() / "program").string() + "/" + name; }

// A bitmap header gives a negative height for a picture stored top row first, so the sign is
// dropped before sizes are compared.
int Rows(const BitmapInfoHeader& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

// The palette indexes a frame's pixels use.
std::vector<bool> IndexesUsed(CSpriteSet& set, int n) {
  const BitmapInfoHeader* h = set.GetFrameInfo(n);
  std::vector<bool> used(256);
  // A frame that does not exist reports no index as used, so a caller that needs the frame has to
  // check its header as well.
  if (!h) return used;
  // The buffer starts full of 1, so index 1 counts as used wherever the copy leaves a pixel alone.
  // The climber test lets 1 through for this reason.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(h->biWidth) * static_cast<std::size_t>(Rows(*h)), 1);
  set.CopyFrameTo(n, pixels, h->biWidth, 1);
  for (const std::uint8_t p : pixels) used[p] = true;
  return used;
}

// True if the frame touches 120 to 247, which is 128 entries or four blocks of 32 colours; 119 and
// 248 already lie outside.
bool UsesClimberRange(const std::vector<bool>& used) {
  for (int i = 120; i < 248; ++i)
    if (used[static_cast<std::size_t>(i)]) return true;
  return false;
}

class ClimbDataTest : public testsupport::DisplayTest {};

TEST_F(ClimbDataTest, ClimberSetsHoldEveryAnimationFrameInTheirOwnColours) {
  for (int character = 0; character < 6; ++character) {
    const ClimbCharacter& c = ClimbCharacterOf(character);
    // The highest frame number the animation tables can reach, built up over all the animations
    // because their blocks need not be listed in frame order.
    int last = 0;
    for (int a = 0; a < kClimbAnimations; ++a) {
      int span = c.count[static_cast<std::size_t>(a)];
      // These four take up two runs of count frames and the throw takes eight, so the whole block
      // has to be measured. A block with first 41 and count 6 ends at 46 when plain, but at 41 +
      // 12 - 1 = 52 when doubled.
      if (a == kAnimSideways || a == kAnimReaction || a == kAnimStrikeUp || a == kAnimStrikeDown) span *= 2;
      if (a == kAnimThrow) span *= 8;
      last = std::max(last, c.first[static_cast<std::size_t>(a)] + span - 1);
    }
    CSpriteSet set(Data(c.climbPictures).c_str(), kSpriteLoadData);
    ASSERT_EQ(set.GetError(), 0) << c.climbPictures;
    // Equality catches both a set that stops short of its tables and one with frames that no table
    // names.
    EXPECT_EQ(set.GetFrameCount(), last) << c.climbPictures;
    // Every seventh frame is sampled (1, 8, 15 and so on), which keeps the pixel checks affordable
    // over six large sets.
    for (int n = 1; n <= set.GetFrameCount(); n += 7) {
      const BitmapInfoHeader* h = set.GetFrameInfo(n);
      ASSERT_NE(h, nullptr) << c.climbPictures << " " << n;
      // The box centred in the picture.
      EXPECT_EQ(h->biWidth, c.box.left + c.box.right) << c.climbPictures;
      EXPECT_EQ(Rows(*h), c.box.top + c.box.bottom) << c.climbPictures;
      const std::vector<bool> used = IndexesUsed(set, n);
      // The two iterators enclose indexes 2 to 33. A frame of background alone would use nothing
      // but 1 and fail here.
      EXPECT_TRUE(std::find(used.begin() + 2, used.begin() + 34, true) != used.begin() + 34) << "empty frame " << n;
      for (int i = 0; i < 256; ++i) {
        if (used[static_cast<std::size_t>(i)]) {
          EXPECT_TRUE(i >= 1 && i < 34) << c.climbPictures << " " << n << ": " << i;
        }
      }
    }
    // The event re-colours into 32 entries taken from 2..33 of the set.
    ASSERT_NE(set.GetPalette(1), nullptr);
    CSpriteSet weapon(Data(c.weaponPictures).c_str(), kSpriteLoadData);
    // Stopping on a wrong count also protects the lines below, which use frame 1's header without
    // a null check.
    ASSERT_EQ(weapon.GetFrameCount(), 36) << c.weaponPictures;
    const ClimbBox& box = ClimbMissileBox(character);
    EXPECT_EQ(weapon.GetFrameInfo(1)->biWidth, box.left + box.right) << c.weaponPictures;
    EXPECT_EQ(Rows(*weapon.GetFrameInfo(1)), box.top + box.bottom) << c.weaponPictures;
    // Steps of 5 from 1 land exactly on 36, so the first and last frames are both among those
    // checked.
    for (int n = 1; n <= 36; n += 5)
      EXPECT_FALSE(UsesClimberRange(IndexesUsed(weapon, n))) << c.weaponPictures << " " << n;
  }
}

TEST_F(ClimbDataTest, ThingsThrownDownHoldTheirBoxesAndDebrisAnimates) {
  for (int kind = 0; kind < kClimbObjectKinds; ++kind) {
    const ClimbObjectKind& k = ClimbObjectKindOf(kind);
    CSpriteSet set(Data(k.pictures).c_str(), kSpriteLoadData);
    ASSERT_GE(set.GetFrameCount(), 1) << k.pictures;
    const BitmapInfoHeader* h = set.GetFrameInfo(1);
    ASSERT_NE(h, nullptr);
    // Only the right and bottom edges are compared, not sums of two sides as for the climbers: a
    // picture may be larger than its box but not smaller.
    EXPECT_GE(h->biWidth, k.box.right) << k.pictures;
    EXPECT_GE(Rows(*h), k.box.bottom) << k.pictures;
    for (int n = 1; n <= set.GetFrameCount(); ++n) EXPECT_FALSE(UsesClimberRange(IndexesUsed(set, n))) << k.pictures;
  }
  for (const char* name : kClimbDebrisPictures) {
    CSpriteSet set(Data(name).c_str(), kSpriteLoadData);
    EXPECT_GE(set.GetFrameCount(), 4) << name;
    for (int n = 1; n <= set.GetFrameCount(); ++n) EXPECT_FALSE(UsesClimberRange(IndexesUsed(set, n))) << name;
  }
}

TEST_F(ClimbDataTest, SceneryFramesAreWhereTheBuildingDrawsThem) {
  struct Set {
    const char* name;
    int frames;
  };
  for (const Set s : {Set{"Climb\\obj8n8.mbm", 10}, Set{"Climb\\obj8n7.mbm", 6}, Set{"Climb\\window5.mbm", 5},
                      Set{"Climb\\plants8.mbm", 16}, Set{"Climb\\copter8.mbm", 4}, Set{"climb\\chimny8.mbm", 8},
                      Set{"climb\\star2n8.mbm", 10}, Set{"climb\\icons.mbm", 2}, Set{"climb\\climbing.mbm", 12}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadData);
    ASSERT_EQ(set.GetFrameCount(), s.frames) << s.name;
    for (int n = 1; n <= s.frames; ++n) EXPECT_FALSE(UsesClimberRange(IndexesUsed(set, n))) << s.name << " " << n;
  }
  CSpriteSet scene(Data("Climb\\obj8n8.mbm").c_str(), kSpriteLoadData);
  // The street picture spans the screen and is copied 196 rows high.
  EXPECT_EQ(scene.GetFrameInfo(1)->biWidth, 640);
  EXPECT_EQ(Rows(*scene.GetFrameInfo(1)), 196);
  // The skyline reaches from 524 rows above the view to its bottom, the sky
  // down to where the skyline turns solid.
  EXPECT_GE(Rows(*scene.GetFrameInfo(7)), 924);
  EXPECT_GE(Rows(*scene.GetFrameInfo(8)), 1000);
  CSpriteSet facade(Data("Climb\\obj8n7.mbm").c_str(), kSpriteLoadData);
  EXPECT_EQ(facade.GetFrameInfo(1)->biWidth, 520);
  EXPECT_EQ(Rows(*facade.GetFrameInfo(1)), 34);
  CSpriteSet windows(Data("Climb\\window5.mbm").c_str(), kSpriteLoadData);
  EXPECT_LT(windows.GetFrameInfo(1)->biWidth, 90);
  EXPECT_LT(Rows(*windows.GetFrameInfo(1)), 140);
  CSpriteSet title(Data("climb\\climbing.mbm").c_str(), kSpriteLoadData);
  EXPECT_EQ(title.GetFrameInfo(1)->biWidth, 300);
  EXPECT_EQ(Rows(*title.GetFrameInfo(1)), 300);
}

TEST_F(ClimbDataTest, TheHelicopterCarriesItsPassengerOutOfSight) {
  CSpriteSet copter(Data("Climb\\copter8.mbm").c_str(), kSpriteLoadData);
  const int height = Rows(*copter.GetFrameInfo(1));
  // It hovers just below 2551 and climbs back to its height above 2699; a
  // passenger rises with it from the roof (2403) and must leave the top of
  // the view (2742) with the tallest climber's half height (76) to spare.
  const int top = height + 2699;
  // The descent goes in steps of 4 and stops at the first height below 2551, so hover ends between
  // 2547 and 2550.
  int hover = top;
  while (hover >= 2551) hover -= 4;
  // The rise is rounded up to whole steps of 4. With a picture 264 rows high, top is 2963 and
  // hover 2547, so the passenger rises 416 to 2819, and 2819 - 76 = 2743 just clears 2742. At 263
  // rows the rise is 412 and the check fails.
  const int passenger = 2403 + (top - hover + 3) / 4 * 4;
  EXPECT_GE(passenger, kClimbPlacedHeight);
  EXPECT_GE(passenger - 76, 2742);
}

TEST_F(ClimbDataTest, StatusPanelLoadingPictureAndHeads) {
  CDDDib panel(Data("climb\\statnew2.bmp").c_str(), 0, 0);
  ASSERT_EQ(panel.GetWidth(), 640);
  ASSERT_EQ(panel.GetHeight(), 80);
  ASSERT_NE(panel.GetPalette(), nullptr);
  // The panel is held to the same rule as the other pictures: no pixel in the climbers' entries.
  for (const std::uint8_t p : testsupport::Pixels(panel)) EXPECT_FALSE(p >= 120 && p < 248) << int(p);
  // The first "video" is the root inside the tree; the second belongs to the name, backslash
  // included.
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading2.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
  EXPECT_EQ(loading.GetFrameInfo(1)->biWidth, 532);
  EXPECT_EQ(Rows(*loading.GetFrameInfo(1)), 404);
  CSpriteSet heads(Program("menu\\sfaces250.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(heads.GetFrameCount(), 6);
}

// Length is the data size divided by the bytes per sample frame and the rate: 22050 bytes of 8 bit
// mono at 11025 Hz last 2 seconds. A file that ParseWave refuses gives -1, which fails the
// caller's lower bound, so no separate check is needed.
double Seconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  WaveInfo info;
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

TEST(ClimbSounds, EverySoundIsThereAndShort) {
  std::vector<std::string> files;
  for (const char* p : {"juice3", "grab$", "grabAmmo", "bomb", "bomb2", "powerpil"})
    files.push_back(Program("sounds/") + p + ".wav");
  files.push_back(Data("sounds/powerpil.wav"));
  for (const char* d : {"Claypot", "cityamb", "snwgrnd", "snwmnhit", "heliloop", "fall1", "fridgfal", "piafall2",
                        "phonlop2", "satloop1", "subloop1", "toiltfal", "tvfall"})
    files.push_back(Data("climb/") + d + ".wav");
  files.push_back(Data("extra/events/annbuild.wav"));
  for (int character = 0; character < 6; ++character) {
    const ClimbCharacter& c = ClimbCharacterOf(character);
    for (const char* s : c.sounds) {
      std::string name = s;
      // Seconds opens files with a plain ifstream, which does not take a backslash as a separator
      // on every platform, so the table's names are converted first.
      std::replace(name.begin(), name.end(), '\\', '/');
      files.push_back(c.soundsFromProgram ? Program(name) : Data(name));
    }
    std::string voice = c.voice;
    std::replace(voice.begin(), voice.end(), '\\', '/');
    for (int v = 1; v <= 5; ++v) {
      // Each pass starts again from the table's name, because the replacement uses up its last
      // '0'. That digit becomes 1 to 5, so the name must contain a '0' for rfind to find.
      std::string n = voice;
      n[n.rfind('0')] = static_cast<char>('0' + v);
      files.push_back(Data(n));
    }
  }
  for (const std::string& f : files) {
    const double s = Seconds(f);
    EXPECT_GT(s, 0.05) << f;
    EXPECT_LT(s, 2.5) << f;
  }
}

}  // namespace
