/*
 * Captures the trace output and checks that each call sends one prefixed line ending in CR LF.
 */
#include "base/trace.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/trace.h"

namespace {

TEST(DebugTrace, SendsOneMessageLine) {
  plat::TraceCapture capture;
  DebugTrace("%d", 5);
  DebugTrace("CDDDib::Lock error %s", "DDERR_SURFACELOST");
  DebugTrace("%s", std::string(245, 'a').c_str());
  // 245 characters still fit whole; of 400 only the first 245 come out, and the line ending is
  // kept.
  DebugTrace("%s", std::string(400, 'b').c_str());
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                 "Message:5\r\n",
                                 "Message:CDDDib::Lock error DDERR_SURFACELOST\r\n",
                                 "Message:" + std::string(245, 'a') + "\r\n",
                                 "Message:" + std::string(245, 'b') + "\r\n",
                             }));
}

}  // namespace
