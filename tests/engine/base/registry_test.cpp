/*
 * Tests reading and writing named settings under a registry-style key, each test with a settings
 * file of its own. Values are stored as text, so integers written by RegWriteInt can be read as
 * strings and the other way round. Reads fall back on what the caller supplies: the buffer's
 * existing content or a default number.
 */
#include "base/registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

TEST(RegistryValues, StringsKeepTheCallersDefaultWhenMissing) {
  testsupport::ScopedSettingsFile settings;
  char buffer[16] = "default";
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "EXEPATH", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "default");

  ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, kKey, "PLAYER1CONTROL", "JOY2", 5), 1);
  // The key exists now, so the call returns 1 although the value is missing. The return value does
  // not tell whether the buffer was filled.
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "EXEPATH", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "default");
  // Value names match without regard to case.
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "player1control", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "JOY2");
}

TEST(RegistryValues, StringsAreCutToTheBuffer) {
  testsupport::ScopedSettingsFile settings;
  const std::string longPath(300, 'p');
  ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, kKey, "DATAPATH", longPath.c_str(), 301), 1);
  char buffer[20];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "DATAPATH", buffer, 10), 1);
  // A size of 10 leaves room for 9 characters and the terminator; the byte after them must stay
  // untouched.
  EXPECT_EQ(std::string(buffer), std::string(9, 'p'));
  EXPECT_EQ(buffer[10], '#');

  // byteCount counts the terminator; fewer bytes cut the text, more stop at it.
  ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, kKey, "A", "KEY1", 3), 1);
  ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, kKey, "B", "KEY2", 100), 1);
  // A count of 0 still creates the value, with empty text.
  ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, kKey, "C", "KEY2", 0), 1);
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "A", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "KEY");
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "B", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "KEY2");
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kKey, "C", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "");
}

TEST(RegistryValues, IntegersAreDecimalText) {
  testsupport::ScopedSettingsFile settings;
  EXPECT_EQ(RegReadInt(HKEY_LOCAL_MACHINE, kKey, "KEY1U", 38), 38);
  ASSERT_EQ(RegWriteInt(HKEY_LOCAL_MACHINE, kKey, "MAZEFLOOR", -1), 1);
  // The default applies both when the key is missing, as above, and when just the value is.
  EXPECT_EQ(RegReadInt(HKEY_LOCAL_MACHINE, kKey, "KEY1U", 38), 38);
  EXPECT_EQ(RegReadInt(HKEY_LOCAL_MACHINE, kKey, "MAZEFLOOR", 0), -1);
  char text[16];
  RegReadString(HKEY_LOCAL_MACHINE, kKey, "MAZEFLOOR", text, sizeof text);
  EXPECT_STREQ(text, "-1");

  // Parsing skips leading spaces, takes one sign and stops at the first other character. Text
  // without digits gives 0, and numbers out of range stick at INT_MIN or INT_MAX.
  struct Case {
    std::string text;
    int value;
  } cases[] = {
      {"42abc", 42},
      {"  +7", 7},
      {"-13 apples", -13},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
      {std::string(400, '9'), INT_MAX},
  };
  for (const auto& c : cases) {
    RegWriteString(HKEY_LOCAL_MACHINE, kKey, "N", c.text.c_str(), static_cast<int>(c.text.size() + 1));
    // The default equals none of the expected values, so a result of 0 for unreadable text is seen
    // to come from parsing and not from the fallback.
    EXPECT_EQ(RegReadInt(HKEY_LOCAL_MACHINE, kKey, "N", 12345), c.value) << c.text;
  }
}

}  // namespace
