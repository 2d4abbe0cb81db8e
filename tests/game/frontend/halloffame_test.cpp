/*
 * Checks the five-row table of best scores in memory and as it is kept in the settings. Building a
 * CHallOfFame reads the stored rows into the global gHallOfFameEntries; Insert then places a score
 * there and writes the changed rows back. The tests seed rows with Store, build the table, insert,
 * and compare Rows for memory with Stored for the settings. Seeding must come before building,
 * since later changes to the settings are not read again. A score has to be higher than a row to
 * go above it.
 */
#include "frontend/halloffame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/registry.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME";

struct Row {
  std::string name;
  int score;
  bool isNew;
  // Lets a whole table be compared in one EXPECT_EQ, with the score and the new mark as well as
  // the name.
  friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const HallOfFameEntry& e : gHallOfFameEntries) rows.push_back({e.name, e.score, e.isNew != 0});
  return rows;
}

// The marker text sets a value that was never written apart from one stored as an empty string.
std::string Stored(const std::string& name) {
  std::string text;
  return plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kKey, name, &text) == plat::RegResult::Ok ? text : "<none>";
}

// Rows count from 1 here and from 0 in memory. The length passed for the name includes its closing
// null.
void Store(int row, const char* name, int score) {
  const std::string n = std::to_string(row);
  RegWriteString(HKEY_LOCAL_MACHINE, kKey, ("PlayerName" + n).c_str(), name,
                 static_cast<int>(std::string(name).size()) + 1);
  RegWriteInt(HKEY_LOCAL_MACHINE, kKey, ("Result" + n).c_str(), score);
}

class HallOfFameTest : public ::testing::Test {
 protected:
  testsupport::ScopedSettingsFile settings;
};

TEST_F(HallOfFameTest, EmptySettingsGiveEmptyRowsAndTakeAnyPositiveScore) {
  CHallOfFame hall;
  EXPECT_EQ(Rows(), (std::vector<Row>(5, Row{"", 0, false})));
  // Empty rows score 0 and a score must beat the row it replaces, so 0 is turned away and nothing
  // is stored.
  hall.Insert("ZERO", 0);
  EXPECT_EQ(Rows()[0], (Row{"", 0, false}));
  EXPECT_EQ(Stored("PlayerName1"), "<none>");
  hall.Insert("ANNA", 1);
  EXPECT_EQ(Rows()[0], (Row{"ANNA", 1, true}));
  EXPECT_EQ(Stored("PlayerName1"), "ANNA");
  EXPECT_EQ(Stored("Result1"), "1");
}

TEST_F(HallOfFameTest, PlacesEqualScoresBelowAndDropsTheLastRow) {
  Store(1, "A", 90);
  Store(2, "B", 70);
  Store(3, "C", 50);
  Store(4, "D", 30);
  Store(5, "E", 10);
  CHallOfFame hall;
  hall.Insert("LOW", 10);  // equal to row 5: not entered
  EXPECT_EQ(Rows()[4], (Row{"E", 10, false}));

  // Row 1 changed behind the table's back: rows above the new one are not written.
  Store(1, "OUTSIDE", 99);
  // 70 does not beat B's 70, so NEW goes into row 3. C and D move down one and E drops out.
  hall.Insert("NEW", 70);
  EXPECT_EQ(Rows(), (std::vector<Row>{
                        {"A", 90, false}, {"B", 70, false}, {"NEW", 70, true}, {"C", 50, false}, {"D", 30, false}}));
  EXPECT_EQ(Stored("PlayerName1"), "OUTSIDE");
  EXPECT_EQ(Stored("PlayerName2"), "B");
  EXPECT_EQ(Stored("PlayerName3"), "NEW");
  EXPECT_EQ(Stored("Result3"), "70");
  EXPECT_EQ(Stored("PlayerName4"), "C");
  EXPECT_EQ(Stored("Result4"), "50");
  EXPECT_EQ(Stored("PlayerName5"), "D");
  EXPECT_EQ(Stored("Result5"), "30");

  hall.Insert("TOP", 91);
  EXPECT_EQ(Rows()[0], (Row{"TOP", 91, true}));
  EXPECT_EQ(Rows()[1], (Row{"A", 90, false}));
  EXPECT_EQ(Rows()[3], (Row{"NEW", 70, true}));  // the mark moves with the row
}

TEST_F(HallOfFameTest, AnInsertThatMovesEveryRowIsOneWrite) {
  const char* names[] = {"A", "B", "C", "D", "E"};
  // Scores run 90, 80, 70, 60, 50. Inserting 95 pushes D's 60 into row 5 and drops E.
  for (int row = 1; row <= 5; ++row) Store(row, names[row - 1], 100 - 10 * row);
  CHallOfFame hall;
  // Taken after the table is built, so only what Insert writes is counted: five names and five
  // results in one write.
  const std::uint64_t writes = plat::SettingsWriteCount();
  hall.Insert("TOP", 95);
  EXPECT_EQ(plat::SettingsWriteCount(), writes + 1);
  EXPECT_EQ(Stored("PlayerName1"), "TOP");
  EXPECT_EQ(Stored("PlayerName2"), "A");
  EXPECT_EQ(Stored("PlayerName5"), "D");
  EXPECT_EQ(Stored("Result5"), "60");
}

TEST_F(HallOfFameTest, ThreeInsertsOfOneFinalsAreStoredInOrderAndOnlyThoseAreNew) {
  Store(1, "OLD", 40);
  Store(2, "OLDER", 20);
  {
    CHallOfFame hall;
    // 30 lands between 40 and 20, 55 then goes on top, and 25 goes under the 30. Each insert works
    // on the table the last one left.
    hall.Insert("SECOND", 30);
    hall.Insert("FIRST", 55);
    hall.Insert("THIRD", 25);
    EXPECT_EQ(
        Rows(),
        (std::vector<Row>{
            {"FIRST", 55, true}, {"OLD", 40, false}, {"SECOND", 30, true}, {"THIRD", 25, true}, {"OLDER", 20, false}}));
  }
  // The next run reads the same table back, with no row new.
  CHallOfFame again;
  EXPECT_EQ(Rows(), (std::vector<Row>{{"FIRST", 55, false},
                                      {"OLD", 40, false},
                                      {"SECOND", 30, false},
                                      {"THIRD", 25, false},
                                      {"OLDER", 20, false}}));
}

TEST_F(HallOfFameTest, LongStoredNamesAreCutAndBadScoresReadAsNumbers) {
  Store(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 12);
  // Text that is not a number reads as a score of 0 and does not stop the table from loading.
  RegWriteString(HKEY_LOCAL_MACHINE, kKey, "Result2", "junk", 5);
  CHallOfFame hall;
  EXPECT_EQ(Rows()[0], (Row{"ABCDEFGHIJKLMNO", 12, false}));
  EXPECT_EQ(Rows()[1].score, 0);
  // A name is cut to 15 characters on insertion too, and the cut form is what gets stored. 13
  // beats the 12 in row 1.
  hall.Insert("ABCDEFGHIJKLMNOPQRS", 13);
  EXPECT_STREQ(gHallOfFameEntries[0].name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(Stored("PlayerName1"), "ABCDEFGHIJKLMNO");
}

}  // namespace
