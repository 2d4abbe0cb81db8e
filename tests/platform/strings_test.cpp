/*
 * Checks how LoadStringA copies registered strings into a caller's buffer: cutting them to fit,
 * ending them with a zero, returning the copied length, and writing nothing when there is no
 * buffer or no room. The string table outlives a single call, so the test clears it before and
 * after.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(Strings, LoadStringCopiesAsWindowsDoes) {
  plat::ClearStrings();
  const plat::StringEntry entries[] = {{100, "Championship"}, {101, ""}, {102, "Practice"}};
  plat::RegisterStrings(entries);

  // bufferMax includes the ending zero: 12 leaves room for 11 of the 12 letters, 13 for all of
  // them. An empty string and an unknown id give the same result, 0 and an empty text.
  struct Case {
    std::uint32_t id;
    int bufferMax;
    int result;
    const char* text;
  } cases[] = {
      {100, 64, 12, "Championship"},
      {100, 13, 12, "Championship"},
      {100, 12, 11, "Championshi"},
      {100, 2, 1, "C"},
      {100, 1, 0, ""},
      {101, 64, 0, ""},
      {999, 64, 0, ""},
  };
  for (const auto& c : cases) {
    std::array<char, 80> buffer;
    buffer.fill('#');
    EXPECT_EQ(plat::LoadStringA(c.id, buffer.data(), c.bufferMax), c.result) << c.id << " " << c.bufferMax;
    EXPECT_STREQ(buffer.data(), c.text);
    EXPECT_EQ(buffer[static_cast<std::size_t>(c.bufferMax)], '#') << "wrote past bufferMax";
  }

  char untouched[4] = "abc";
  EXPECT_EQ(plat::LoadStringA(100, untouched, 0), 0);
  EXPECT_EQ(plat::LoadStringA(100, nullptr, 10), 0);
  EXPECT_STREQ(untouched, "abc");

  // Registering id 102 again replaces its earlier text.
  const plat::StringEntry newer[] = {{102, "Training"}};
  plat::RegisterStrings(newer);
  char buffer[32];
  EXPECT_EQ(plat::LoadStringA(102, buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "Training");
  plat::ClearStrings();
  EXPECT_EQ(plat::LoadStringA(102, buffer, sizeof buffer), 0);
}

}  // namespace
