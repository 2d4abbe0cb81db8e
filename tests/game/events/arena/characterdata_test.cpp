// The arena character data files: the 37 values and where they go, the
// line rules of the decimal conversion, short, long and missing files, the
// step from the Speed statistic, and the generated files of all six
// characters for both events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "data/arena_layouts.h"
#include "data/generator.h"
#include "events/arena/characterdata.h"
#include "support/temp_dir.h"

namespace {

// Most tests build a file's text in memory, view it through Bytes and pass it with a Speed value
// to ParseCharacterData; the later ones put real files in a temporary directory and go through
// ReadCharacterData. A value's field depends only on its line: 1 to 11 are the animations of the
// actions, 12 to 22 the first frames, 23 to 33 the frame counts, 34 and 35 the hot spot, and 36
// the maximum energy. Bytes copies nothing, so the string must outlive the parse.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Writes consecutive numbers, each closed by the given line end. Starting from 1, line n holds n,
// so a value found in a field names the line it came from.
std::string Lines(int count, int first = 1, const char* end = "\n") {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::to_string(first + i) + end;
  return s;
}

TEST(CharacterData, ValuesGoToTheirFields) {
  // Action k plays animation 10 - k; the rest counts up from 12.
  std::string text;
  // These eleven must lie in 0 to 10 or they would be replaced. Counting down shows that the table
  // is read, since an action's own number would be the fallback.
  for (int k = 0; k < 11; ++k) text += std::to_string(10 - k) + "\n";
  text += Lines(26, 12);
  CharacterDataReport report;
  const ArenaCharacterData d = ParseCharacterData(Bytes(text), 50, &report);
  EXPECT_TRUE(report.opened);
  EXPECT_EQ(report.lines, 37);
  EXPECT_FALSE(report.extraLines);
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(d.actionAnim[static_cast<std::size_t>(k)], 10 - k);
    EXPECT_EQ(d.firstFrames[static_cast<std::size_t>(k)], 12 + k);
    EXPECT_EQ(d.frameCounts[static_cast<std::size_t>(k)], 23 + k);
  }
  EXPECT_EQ(d.hotX, 34);
  EXPECT_EQ(d.hotY, 35);
  EXPECT_EQ(d.maxEnergy, 36);
  // Line 37 (37) gives way to the Speed statistic.
  EXPECT_EQ(d.step, 5);
}

TEST(CharacterData, TheStepComesFromSpeedWhateverLine37Says) {
  const std::string text = std::string(36, '\n') + "9\n";
  struct Case {
    int speed, step;
  };
  // The step rises at Speed 35, 55 and 70, and values outside 0 to 100 keep the end steps 4 and 7.
  // The cases sit on both sides of each threshold.
  for (const Case c : {Case{-5, 4}, Case{0, 4}, Case{34, 4}, Case{35, 5}, Case{54, 5}, Case{55, 6}, Case{69, 6},
                       Case{70, 7}, Case{100, 7}, Case{1000, 7}}) {
    EXPECT_EQ(ParseCharacterData(Bytes(text), c.speed).step, c.step) << c.speed;
    EXPECT_EQ(ArenaStepOfSpeed(c.speed), c.step) << c.speed;
  }
}

TEST(CharacterData, EachLineIsReadAsTheDecimalConversionReadsIt) {
  struct Case {
    const char* line;
    int value;
  };
  // Only the first seven characters of a line count, signs and blanks included: 12345678 loses its
  // 8, -9999999 loses its last 9, and a 5 behind seven spaces is never reached. A carriage return
  // ends the number wherever it stands, so 3, return, 7 reads as 3.
  for (const Case c : {Case{"  -12abc\n", -12}, Case{"+42\n", 42}, Case{"\t7\n", 7}, Case{"abc\n", 0}, Case{"\n", 0},
                       Case{"-\n", 0}, Case{"12 34\n", 12}, Case{"1234567\n", 1234567}, Case{"12345678\n", 1234567},
                       Case{"-9999999\n", -999999}, Case{"      5\n", 5}, Case{"       5\n", 0}, Case{"5\r\n", 5},
                       Case{"3\r7\n", 3}, Case{"x", 0}, Case{"88", 88}}) {
    // The hot spot x is line 34: 33 empty lines before it.
    const std::string text = std::string(33, '\n') + c.line;
    EXPECT_EQ(ParseCharacterData(Bytes(text), 0).hotX, c.value) << '"' << c.line << '"';
  }
  // A zero byte ends the line's number as the end of a C string does.
  const std::string withZero = std::string(33, '\n') + std::string(
                                                           "4\0"
                                                           "5\n",
                                                           4);
  // The literal is split so that the zero and the 5 do not merge into one octal escape, and the
  // length 4 carries the zero byte into the string.
  EXPECT_EQ(ParseCharacterData(Bytes(withZero), 0).hotX, 4);
}

TEST(CharacterData, WindowsLineEndsReadTheSameAsLineFeeds) {
  const std::string unix = Lines(37), windows = Lines(37, 1, "\r\n");
  const ArenaCharacterData a = ParseCharacterData(Bytes(unix), 40), b = ParseCharacterData(Bytes(windows), 40);
  EXPECT_EQ(a.firstFrames, b.firstFrames);
  EXPECT_EQ(a.frameCounts, b.frameCounts);
  EXPECT_EQ(a.hotX, b.hotX);
  EXPECT_EQ(a.hotY, b.hotY);
  EXPECT_EQ(a.maxEnergy, b.maxEnergy);
  // Comparing the two readings alone would pass if both were wrong in the same way, so one value
  // is pinned.
  EXPECT_EQ(b.maxEnergy, 36);
}

TEST(CharacterData, ShortLongAndOverlongFiles) {
  CharacterDataReport shortReport;
  // The last line has no line feed and still counts, giving three lines; the fields of the missing
  // ones stay 0.
  const ArenaCharacterData s = ParseCharacterData(Bytes("3\n4\n5"), 0, &shortReport);
  EXPECT_EQ(shortReport.lines, 3);
  EXPECT_EQ(s.actionAnim[2], 5);
  EXPECT_EQ(s.actionAnim[3], 0);
  EXPECT_EQ(s.maxEnergy, 0);

  CharacterDataReport longReport;
  const std::string forty = Lines(33, 0) + "100\n200\n300\n400\n" + "1\n2\n3\n";
  const ArenaCharacterData l = ParseCharacterData(Bytes(forty), 0, &longReport);
  EXPECT_EQ(longReport.lines, 37);
  EXPECT_TRUE(longReport.extraLines);
  EXPECT_EQ(l.maxEnergy, 300);

  CharacterDataReport wide;
  ParseCharacterData(Bytes("123456789\n"), 0, &wide);
  EXPECT_TRUE(wide.longLines);
}

TEST(CharacterData, AnActionOutsideTheTablePlaysItsOwnAnimation) {
  // 11, -1 and 999 lie outside 0 to 10, so actions 1, 2 and 4 fall back to their own numbers; 0
  // and 3 are valid as they stand.
  std::string text = "0\n11\n-1\n3\n999\n";
  CharacterDataReport report;
  const ArenaCharacterData d = ParseCharacterData(Bytes(text), 0, &report);
  EXPECT_EQ(report.actionsReplaced, 3);
  EXPECT_EQ(d.actionAnim[0], 0);
  EXPECT_EQ(d.actionAnim[1], 1);
  EXPECT_EQ(d.actionAnim[2], 2);
  EXPECT_EQ(d.actionAnim[3], 3);
  EXPECT_EQ(d.actionAnim[4], 4);
  // Lines the file lacks are 0, a valid animation.
  EXPECT_EQ(d.actionAnim[9], 0);
}

TEST(CharacterData, MissingAndEmptyFilesGiveZerosAndNothingIsCreated) {
  testsupport::TempDir dir;
  const std::string missing = dir.File("nothere.jcd");
  CharacterDataReport report;
  const ArenaCharacterData d = ReadCharacterData(missing.c_str(), 60, &report);
  EXPECT_FALSE(report.opened);
  EXPECT_EQ(d.maxEnergy, 0);
  EXPECT_EQ(d.hotX, 0);
  EXPECT_EQ(d.frameCounts, (std::array<int, 11>{}));
  // The step does not need the file: Speed 60 gives 6 even when nothing could be opened.
  EXPECT_EQ(d.step, 6);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A null name reads like a missing file. The name functions return null for an unknown
  // character, so their result may be passed straight on.
  EXPECT_EQ(ReadCharacterData(nullptr, 0).maxEnergy, 0);

  std::ofstream(dir.File("empty.jcd")).close();
  CharacterDataReport empty;
  EXPECT_EQ(ReadCharacterData(dir.File("empty.jcd").c_str(), 0, &empty).maxEnergy, 0);
  // The opened flag is what tells an empty file from a missing one, as both give zeros.
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.lines, 0);
}

TEST(CharacterData, FilesAreFoundWhateverTheLetterCase) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "data");
  std::ofstream(dir.File("data/slob.jcd")) << Lines(37);
  // The name asked for contains "data\Slob.jcd", while the disk holds data/slob.jcd, so the
  // backslash has to be resolved as well as the capital.
  const std::string asked = dir.Path().string() + "/" + JavelinDataFile(0);
  EXPECT_EQ(ReadCharacterData(asked.c_str(), 0).maxEnergy, 36);
}

TEST(CharacterData, FileNamesByCharacter) {
  EXPECT_STREQ(JavelinDataFile(0), "data\\Slob.jcd");
  EXPECT_STREQ(JavelinDataFile(1), "data\\monkey.jcd");
  EXPECT_STREQ(JavelinDataFile(2), "data\\Stud.jcd");
  EXPECT_STREQ(JavelinDataFile(3), "data\\Jungle.jcd");
  EXPECT_STREQ(JavelinDataFile(4), "data\\Kangaroo.jcd");
  EXPECT_STREQ(JavelinDataFile(5), "data\\alien.jcd");
  EXPECT_STREQ(SkatingDataFile(0), "data\\Slob.skd");
  EXPECT_STREQ(SkatingDataFile(5), "data\\alien.skd");
  EXPECT_EQ(JavelinDataFile(-1), nullptr);
  EXPECT_EQ(SkatingDataFile(6), nullptr);
}

TEST(CharacterData, TheGeneratedFilesOfEveryCharacterReadBackAsTheirLayouts) {
  testsupport::TempDir dir;
  const std::string names[] = {"arena-character-data"};
  datagen::Generate(datagen::Tree{dir.Path()}, names);
  for (int c = 0; c < 6; ++c) {
    for (const bool skating : {false, true}) {
      // The names begin with data themselves, so the files are looked for in a data directory
      // inside the data directory.
      const std::string path =
          (dir.Path() / "data").string() + "/" + (skating ? SkatingDataFile(c) : JavelinDataFile(c));
      CharacterDataReport report;
      const ArenaCharacterData d = ReadCharacterData(path.c_str(), 50, &report);
      const datagen::arena::CharacterLayout& l =
          skating ? datagen::arena::SkatingLayout(c) : datagen::arena::JavelinLayout(c);
      EXPECT_TRUE(report.opened) << path;
      EXPECT_EQ(report.lines, 37) << path;
      // With nothing replaced, the equal animation tables below also show that every layout keeps
      // its actions within 0 to 10.
      EXPECT_EQ(report.actionsReplaced, 0) << path;
      EXPECT_FALSE(report.longLines || report.extraLines) << path;
      EXPECT_EQ(d.actionAnim, l.actionAnim) << path;
      EXPECT_EQ(d.firstFrames, l.firstFrames) << path;
      EXPECT_EQ(d.frameCounts, l.frameCounts) << path;
      EXPECT_EQ(d.hotX, l.hotX);
      EXPECT_EQ(d.hotY, l.hotY);
      // Guards against a file and a layout that agree only because both are zero.
      EXPECT_GT(d.maxEnergy, 0) << path;
      EXPECT_EQ(d.maxEnergy, l.maxEnergy);
    }
  }
}

}  // namespace
