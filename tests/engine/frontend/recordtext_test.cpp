// World-record texts as the events show them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/registry.h"
#include "frontend/recordtext.h"
#include "support/temp_dir.h"

namespace {

// Store writes below this path, and GetRecordText finds the value without being told where to
// look.
constexpr const char* kKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME";

class RecordTextTest : public ::testing::Test {
 protected:
  // The size handed over counts the closing zero, so "345" goes in as 4 bytes.
  static void Store(int event, const char* text) {
    const std::string name = "Rec" + std::to_string(event);
    RegWriteString(HKEY_LOCAL_MACHINE, kKey, name.c_str(), text, static_cast<int>(std::strlen(text) + 1));
  }
  testsupport::ScopedSettingsFile settings;
};

TEST_F(RecordTextTest, FormatsByEvent) {
  struct Case {
    int event;
    const char* stored;  // null: no value
    const char* shown;
  };
  // Lengths are stored in hundredths of a metre and times in seconds: 187 is 3 * 60 + 7 and shows
  // as 3 : 07.
  const Case cases[] = {
      {1, "345", "3.45 m"},  {1, "7", "0.07 m"},      {4, "42", "0.42 m"},     {4, "8734", "87.34 m"},
      {1, nullptr, "0."},    {1, "", "0."},           {8, "1", "1  point"},    {6, "12", "12 points"},
      {9, "0", "0 points"},  {7, nullptr, " points"}, {2, "65", "1 : 05"},     {3, "59", "0 : 59"},
      {5, "600", "10 : 00"}, {10, "187", "3 : 07"},   {10, nullptr, "0 : 00"}, {11, "5", ""},
  };
  for (const Case& c : cases) {
    if (c.stored) Store(c.event, c.stored);
    EXPECT_STREQ(GetRecordText(c.event), c.shown) << c.event << " " << (c.stored ? c.stored : "(none)");
    // Empties the value again. Without this, the row for event 1 with no value would still read
    // the 7 stored before it.
    if (c.stored) Store(c.event, "");
  }
}

TEST_F(RecordTextTest, ATextTooLongForTheResultIsCutToFit) {
  Store(1, "123456789012345678901234567890");
  // Fifteen characters fit: ten digits, the point, two digits and the unit. The digits give way,
  // not the unit.
  EXPECT_STREQ(GetRecordText(1), "1234567890.12 m");
  EXPECT_EQ(std::strlen(GetRecordText(1)), 15u);
  Store(6, "123456789012345678901234567890");
  EXPECT_STREQ(GetRecordText(6), "12345678 points");
  Store(2, "99999999999999999999");  // beyond an int: saturates
  EXPECT_LE(std::strlen(GetRecordText(2)), 15u);
}

TEST_F(RecordTextTest, EachCallOverwritesTheLast) {
  Store(1, "345");
  Store(2, "65");
  const char* first = GetRecordText(1);
  EXPECT_STREQ(first, "3.45 m");
  // Compares addresses, not texts: both calls return the same buffer, so a caller must copy a text
  // it wants to keep.
  EXPECT_EQ(GetRecordText(2), first);
  EXPECT_STREQ(first, "1 : 05");
}

}  // namespace
