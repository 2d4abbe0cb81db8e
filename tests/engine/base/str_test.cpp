/*
 * Tests a string class that owns its buffer and exposes length, capacity and lending state.
 * Capacity counts the terminator: it starts at 16, grows to exactly length + 1 when that is not
 * enough, and is reduced by ReleaseBuffer and LoadString but not by assignment. The tests check
 * these numbers next to the text, since a wrong capacity would not show in the text alone.
 */
#include "base/str.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/strings.h"

namespace {

TEST(CStr, StartsWithAZeroedSixteenByteBuffer) {
  CStr s;
  EXPECT_EQ(s.m_capacity, 16);
  EXPECT_EQ(s.m_length, 0);
  EXPECT_EQ(s.m_bufferState, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.m_buffer[i], 0);
  EXPECT_EQ(CStr(nullptr).m_length, 0);
  EXPECT_EQ(CStr("short").m_capacity, 16);
  // Sixteen characters need a seventeenth byte for the terminator.
  EXPECT_EQ(CStr("exactly sixteen!").m_capacity, 17);
}

TEST(CStr, MidAndLeftClampTheirArguments) {
  const CStr s("abcdef");
  struct Case {
    int pos, count;
    const char* text;
  } cases[] = {
      {-3, 2, "ab"}, {4, 10, "ef"},          {6, 1, ""},       {7, 1, ""}, {2, -1, ""}, {0, 6, "abcdef"},
      {1, 3, "bcd"}, {0, INT_MAX, "abcdef"}, {INT_MAX, 1, ""},
  };
  // A negative position becomes 0 without shortening the count, so (-3, 2) gives "ab". INT_MAX in
  // either place must not overflow the clamping.
  for (const auto& c : cases) EXPECT_STREQ(s.Mid(c.pos, c.count).Text(), c.text) << c.pos << "," << c.count;
  EXPECT_STREQ(s.Left(0).Text(), "");
  EXPECT_STREQ(s.Left(3).Text(), "abc");
  EXPECT_STREQ(s.Left(100).Text(), "abcdef");
  EXPECT_EQ(s.Left(100).m_length, 6);
}

TEST(CStr, GrowsToExactlyWhatIsNeededAndNeverShrinksOnAssignment) {
  CStr s("fifteen chars..");
  ASSERT_EQ(s.m_length, 15);
  ASSERT_EQ(s.m_capacity, 16);
  s = s + 'x';
  EXPECT_EQ(s.m_capacity, 17);
  EXPECT_STREQ(s.Text(), "fifteen chars..x");
  s = "abc";
  EXPECT_EQ(s.m_capacity, 17);
  EXPECT_EQ(s.m_length, 3);

  CStr t("fifteen chars..");
  t += "y";
  EXPECT_EQ(t.m_capacity, 17);
  t += "";
  EXPECT_EQ(t.m_capacity, 17);
  t.Reserve(10);
  EXPECT_EQ(t.m_capacity, 17);
  t.Reserve(40);
  // Reserve takes a text length, so one byte is added for the terminator.
  EXPECT_EQ(t.m_capacity, 41);
}

TEST(CStr, JoiningOperatorsMakeNewStrings) {
  const CStr dir("C:\\zembrak\\");
  CStr path = dir + "menu\\char.mbm";
  EXPECT_STREQ(path.Text(), "C:\\zembrak\\menu\\char.mbm");
  EXPECT_EQ(path.m_capacity, path.m_length + 1);
  EXPECT_STREQ(("a" + CStr("b")).Text(), "ab");
  EXPECT_STREQ((CStr("a") + CStr("b")).Text(), "ab");
  EXPECT_EQ((CStr("a") + CStr("b")).m_capacity, 16);
  EXPECT_STREQ((CStr("a") + 'b').Text(), "ab");
  // Appending a zero character adds nothing, which keeps m_length equal to the length up to the
  // terminator.
  EXPECT_EQ((CStr("a") + '\0').m_length, 1);
  EXPECT_STREQ((CStr("a") + static_cast<const char*>(nullptr)).Text(), "a");
  EXPECT_STREQ(dir.Text(), "C:\\zembrak\\");
}

TEST(CStr, CopiesAndSelfReferencesAreSafe) {
  CStr a("some text that is longer than sixteen");
  CStr b(a);
  b += "!";
  EXPECT_STREQ(a.Text(), "some text that is longer than sixteen");
  EXPECT_STREQ(b.Text(), "some text that is longer than sixteen!");
  const CStr& same = b;
  b = same;
  EXPECT_STREQ(b.Text(), "some text that is longer than sixteen!");
  // The source lies inside the buffer being assigned to, so it must not be freed or overwritten
  // before it has been copied.
  a = a.m_buffer + 5;
  EXPECT_STREQ(a.Text(), "text that is longer than sixteen");
  CStr c("abc");
  c += c.m_buffer;  // grows while reading itself
  EXPECT_STREQ(c.Text(), "abcabc");
  // Four doublings take the length from 6 to 96.
  for (int i = 0; i < 4; ++i) c += c.m_buffer;
  EXPECT_EQ(c.m_length, 96);
  std::string want;
  for (int i = 0; i < 32; ++i) want += "abc";
  EXPECT_EQ(c.View(), want);
}

TEST(CStr, GetBufferAndReleaseBufferTrimToTheText) {
  CStr s;
  char* p = s.GetBuffer(100);
  EXPECT_EQ(s.m_capacity, 101);
  // -1 marks the buffer as lent out. Until ReleaseBuffer runs, m_length does not follow what is
  // written through the pointer.
  EXPECT_EQ(s.m_bufferState, -1);
  std::strcpy(p, "abc");
  s.ReleaseBuffer();
  EXPECT_EQ(s.m_length, 3);
  // Releasing measures the text and trims to length + 1, here even below the initial 16.
  EXPECT_EQ(s.m_capacity, 4);
  EXPECT_EQ(s.m_bufferState, 0);

  // A writer that leaves no terminator is cut at the end of the buffer.
  p = s.GetBuffer(4);
  // All 5 bytes are filled, the terminator's included; releasing puts a terminator in the last one
  // and leaves four letters.
  std::memset(p, 'z', static_cast<std::size_t>(s.m_capacity));
  s.ReleaseBuffer();
  EXPECT_STREQ(s.Text(), "zzzz");
}

TEST(CStr, LoadStringFetchesFromTheStringTable) {
  const std::string longText(300, 'w');
  const plat::StringEntry entries[] = {{7001, "Practice"}, {7002, longText}};
  plat::RegisterStrings(entries);

  CStr s("previous text");
  EXPECT_EQ(s.LoadString(7999), 0);
  EXPECT_STREQ(s.Text(), "");
  // An unknown id empties the string instead of keeping the old text, and trims the buffer to the
  // terminator alone.
  EXPECT_EQ(s.m_capacity, 1);
  EXPECT_NE(s.LoadString(7001), 0);
  EXPECT_STREQ(s.Text(), "Practice");
  EXPECT_EQ(s.m_capacity, 9);
  EXPECT_NE(s.LoadString(7002), 0);
  // Table text is cut to 254 characters, and the call still reports success.
  EXPECT_EQ(s.m_length, 254);
  EXPECT_EQ(s.View(), longText.substr(0, 254));
}

TEST(CStr, FormatsNumbers) {
  EXPECT_STREQ(CStr::FromInt(-5).Text(), "-5");
  // The magnitude of INT_MIN does not fit in an int, so formatting by plain negation would
  // overflow.
  EXPECT_STREQ(CStr::FromInt(INT_MIN).Text(), "-2147483648");
  EXPECT_STREQ(CStr::FromUInt(4294967295u).Text(), "4294967295");
  EXPECT_STREQ(CStr::FromUInt(0).Text(), "0");
}

}  // namespace
