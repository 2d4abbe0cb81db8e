/*
 * Checks which messages a bounded inbox keeps when more arrive than it holds. The tests push
 * numbered data and notices, then empty the inbox into a list of ints, so one comparison covers
 * both what survived and its order. Past the constructor's first number unguaranteed data gives
 * way; the second limits the guaranteed messages waiting from one sender.
 */
#include "platform/session_inbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

plat::SessionMessage Data(plat::DPID from, std::uint8_t n) {
  plat::SessionMessage m;
  m.from = from;
  m.data = {n};
  return m;
}

plat::SessionMessage Notice(plat::DPID player) {
  plat::SessionMessage m;
  m.event = plat::SessionEvent::PlayerDestroyed;
  m.player = player;
  return m;
}

// A notice is written as its player negated, so player 7 shows as -7 beside the data. Data needs
// at least one byte, since the first is read.
std::vector<int> Drain(plat::CSessionInbox& inbox) {
  std::vector<int> out;
  plat::SessionMessage m;
  while (inbox.Pop(&m)) out.push_back(m.event == plat::SessionEvent::Data ? m.data[0] : -static_cast<int>(m.player));
  return out;
}

TEST(SessionInboxTest, PastTheBoundTheOldestUnguaranteedGiveWayFirst) {
  plat::CSessionInbox inbox(4, 3);
  EXPECT_TRUE(inbox.PushData(Data(1, 1), false));
  EXPECT_TRUE(inbox.PushData(Data(1, 2), true));
  EXPECT_TRUE(inbox.PushData(Data(1, 3), false));
  inbox.PushNotice(Notice(7));  // notices do not count
  EXPECT_TRUE(inbox.PushData(Data(1, 4), false));
  EXPECT_TRUE(inbox.PushData(Data(1, 5), false));  // 1 gives way
  EXPECT_TRUE(inbox.PushData(Data(1, 6), true));   // 3 gives way
  EXPECT_TRUE(inbox.PushData(Data(1, 7), true));   // 4 gives way
  EXPECT_TRUE(inbox.PushData(Data(1, 8), false));  // 5 gives way
  EXPECT_EQ(Drain(inbox), (std::vector<int>{2, -7, 6, 7, 8}));
}

TEST(SessionInboxTest, GuaranteedMessagesAreKeptUpToEachSendersShare) {
  plat::CSessionInbox inbox(2, 2);
  EXPECT_TRUE(inbox.PushData(Data(1, 1), true));
  EXPECT_TRUE(inbox.PushData(Data(1, 2), true));
  EXPECT_FALSE(inbox.PushData(Data(1, 3), true));   // sender 1 floods
  EXPECT_FALSE(inbox.PushData(Data(2, 4), false));  // nothing unguaranteed to give way
  EXPECT_TRUE(inbox.PushData(Data(2, 5), true));    // another sender's still come
  plat::SessionMessage m;
  ASSERT_TRUE(inbox.Pop(&m));
  // Sender 1 now has one guaranteed message waiting out of its two, so 6 is taken although 2 and 5
  // already fill the bound of 2.
  EXPECT_TRUE(inbox.PushData(Data(1, 6), true));  // taken ones make room again
  EXPECT_EQ(Drain(inbox), (std::vector<int>{2, 5, 6}));
  EXPECT_EQ(inbox.Size(), 0u);
}

}  // namespace
