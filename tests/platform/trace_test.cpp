/*
 * Checks where debug text goes: to standard error with a closing \r\n turned into \n, or unchanged
 * into the innermost living TraceCapture. When a capture ends, the one around it takes over again,
 * and after the outermost, standard error.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>

namespace {

TEST(Trace, WritesToStandardErrorWithUnixLineEnds) {
  testing::internal::CaptureStderr();
  plat::OutputDebugString("Message:one\r\n");
  plat::OutputDebugString("two\n");
  // Only a line end that closes the text is changed, so the \r\n inside this one stays.
  plat::OutputDebugString("three\r\nfour");
  plat::OutputDebugString(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Message:one\ntwo\nthree\r\nfour");
}

TEST(Trace, ACaptureKeepsTheTextsInstead) {
  testing::internal::CaptureStderr();
  {
    plat::TraceCapture outer;
    plat::OutputDebugString("a\r\n");
    {
      plat::TraceCapture inner;
      plat::OutputDebugString("b\r\n");
      EXPECT_EQ(inner.Lines(), std::vector<std::string>{"b\r\n"});
    }
    plat::OutputDebugString("c");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"a\r\n", "c"}));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
  }
  plat::OutputDebugString("d\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "d\n");
}

}  // namespace
