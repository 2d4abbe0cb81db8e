// The Duriv Udo data as the event reads it: every sprite set with the frames
// the runner, hippo, weapon, explosion, flag, car, icon and title tables
// show, the course picture covering every view a runner can be followed
// to, the shadow, palette and status panel, the loading picture, and every
// sound, short.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/generator.h"
#include "display/blockpicture.h"
#include "display/dddib.h"
#include "display/spriteset.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "events/athletics/hippo/hipporunner.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// The tree is generated on the first call and then shared by every test here, so no test may
// change its files. The directory is declared before the flag because the generator needs its
// path.
const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  // The flag's value is unused. A static's initialiser runs once, and that is what keeps the
  // generator to one run however many tests ask for the tree.
  static bool made = [] {
    const std::string names[] = {"event-hippo-pictures", "event-hippo-runners", "event-hippo-sounds",
                                 "event-status-panel-dog"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

// The names keep their backslash between folder and file, so the loaders get a mixed path ending
// in /data/hippo\monkey8.mbm.
std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }

class HippoDataTest : public testsupport::DisplayTest {};

// The position in this list is the row passed to the Runner functions below, so reordering it
// would measure one set by another's tables.
constexpr const char* kRunnerSets[6] = {"hippo\\monkey8.mbm", "hippo\\vido8.mbm",   "hippo\\rooto8.mbm",
                                        "hippo\\ampush8.mbm", "hippo\\gcpush8.mbm", "hippo\\stud8.mbm"};
constexpr const char* kWeaponSets[6] = {"hippo\\banana.mbm", "hippo\\ship.mbm",  "hippo\\boomran.mbm",
                                        "hippo\\dagger.mbm", "hippo\\pizza.mbm", "hippo\\dumbell.mbm"};

TEST_F(HippoDataTest, RunnerSetsHoldEveryFrameOfTheirAnimationTables) {
  for (int row = 0; row < 6; ++row) {
    CSpriteSet set(Data(kRunnerSets[row]).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetError(), 0) << kRunnerSets[row];
    // Collects the highest frame number the tables can ask for: a first frame of 41 with an offset
    // of 3 needs frame 44. Frames count from 1, so the set's frame count can be compared with it
    // directly. A sequence of length 0 adds nothing.
    int last = 0;
    for (int state = 0; state <= 9; ++state)
      for (int d = 0; d <= 8; ++d)
        for (int place = 0; place < RunnerSequenceLength(row, state); ++place)
          last = std::max(last, RunnerFirstFrame(row, state, d) + RunnerOffset(row, state, place));
    EXPECT_GE(set.GetFrameCount(), last) << kRunnerSets[row];
    for (int n = 1; n <= set.GetFrameCount(); ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << row << " " << n;
    // The shadow sits under the feet: the hot spot lies inside the frame.
    const HippoPoint hot = RunnerHotSpot(row);
    // The hot spot's x must be a column of the frame, while its y may equal the height, which is
    // the line just under the last row. The height can be negative in a bitmap header, hence the
    // abs.
    EXPECT_LT(hot.x, set.GetFrameInfo(1)->biWidth) << row;
    EXPECT_LE(hot.y, std::abs(set.GetFrameInfo(1)->biHeight)) << row;
  }
}

TEST_F(HippoDataTest, TheOtherSetsHoldTheFramesTheEventShows) {
  struct Set {
    std::string name;
    int frames;
  };
  // These are least counts, and a set may hold more. HippoFirstFrame(9) + 4 takes in the first
  // frame for 9 and the four after it.
  std::vector<Set> sets = {{"hippo\\hippo3.mbm", HippoFirstFrame(9) + 4},
                           {"hippo\\car.mbm", 4},
                           {"hippo\\explode.mbm", 4},
                           {"hippo\\flag.mbm", 6},
                           {"hippo\\icons.mbm", 3},  // the modes -1, 0 and 1
                           {"hippo\\icon1.mbm", 16},
                           {"hippo\\icon2.mbm", 16}};
  for (const char* w : kWeaponSets) sets.push_back({w, 41});  // 8 directions x 5, then the bottom line's
  for (const Set& s : sets) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetError(), 0) << s.name;
    EXPECT_GE(set.GetFrameCount(), s.frames) << s.name;
    for (int n = 1; n <= set.GetFrameCount(); ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << s.name << " " << n;
  }
  CSpriteSet title(Data("hippo\\icon1.mbm").c_str(), kSpriteLoadAll);
  EXPECT_LE(title.GetFrameInfo(1)->biWidth, 300);
  EXPECT_LE(std::abs(title.GetFrameInfo(1)->biHeight), 300);
}

TEST_F(HippoDataTest, TheCoursePictureCoversEveryViewOfARunner) {
  CBlockPicture back(Data("hippo\\back.bbm").c_str());
  ASSERT_FALSE(back.IsEmpty());
  // Runners keep to x 0..500 and y 0..2700; a full view reaches 320 to the
  // sides and 200 up and down of a runner's projected position.
  int right = 0, bottom = 0, left = 1 << 30, top = 1 << 30;
  // Only the four corners are projected, which finds the extremes as long as Project keeps rising
  // or falling steadily along x and y.
  for (const double x : {0.0, 500.0})
    for (const double y : {0.0, 2700.0}) {
      CHippoRunner r;
      r.x = x, r.y = y;
      r.Project();
      // These are exclusive edges: a view 640 wide centred on screenX ends at column screenX +
      // 319, so a picture exactly as wide as the largest value is enough.
      right = std::max(right, r.screenX + 320);
      bottom = std::max(bottom, r.screenY + 200);
      left = std::min(left, r.screenX - 320);
      top = std::min(top, r.screenY - 200);
    }
  // A negative edge would mean a view starting outside the picture, which no picture size could
  // make up for.
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_GE(back.Width(), right);
  EXPECT_GE(back.Height(), bottom);
  CDDDib shadow(Data("hippo\\shadow.bmp").c_str(), 0, 0);
  EXPECT_EQ(shadow.GetWidth(), 60);
  EXPECT_EQ(shadow.GetHeight(), 30);
  CDDDib palette(Data("hippo\\palette.bmp").c_str(), 0, 0);
  EXPECT_GT(palette.GetWidth(), 0);
  CDDDib panel(Data("dog\\statnew.bmp").c_str(), 0, 0);
  EXPECT_EQ(panel.GetWidth(), 640);
  EXPECT_EQ(panel.GetHeight(), 80);
  // The folder name comes twice: the tree's video root holds a video folder of its own.
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading3.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(loading.GetFrameCount(), 1);
}

// Divides the data size by the bytes per sample frame and then by the rate: 22050 bytes of 8-bit
// mono at 11025 Hz last 2 seconds. A file that does not parse gives -1, which fails the lower
// limit in the test below.
double Seconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  WaveInfo info;
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

TEST(HippoSounds, EverySoundIsThereAndShort) {
  (void)Tree();
  std::vector<std::string> names = {"hippo/h_car.wav", "hippo/h_hit.wav", "hippo/h_push.wav", "comp/n_amb.wav",
                                    "extra/events/annhippo.wav"};
  // Six prefixes with five endings add 30 names, such as sounds/Mo_att1.wav, to the five above.
  for (const char* p : {"Mo", "Al", "Ka", "Am", "Go", "St"})
    for (const char* e : {"_att1", "_att2", "_rea1", "_rea2", "_Win"})
      names.push_back(std::string("sounds/") + p + e + ".wav");
  for (const std::string& n : names) {
    const double s = Seconds(Data(n));
    EXPECT_GT(s, 0.03) << n;
    EXPECT_LT(s, 4.0) << n;
  }
}

}  // namespace
