/*
 * Pins down the byte layout of the network messages and the checks a received one must pass.
 * Outside the size table, the tests let an encoder write into a fixed-size buffer and return the
 * message length, then read single bytes back or decode the buffer and compare fields. The offsets
 * are written out as plain numbers, so a change in field order or width fails here instead of
 * between two machines. Encoders write bad values as given, which lets the last test build broken
 * messages with them and hand exactly the returned length to IsValidNetMessage.
 */
#include "net/netmsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/net_machine.h"

namespace {

using Buffer = std::array<std::uint8_t, kNetBufferSize>;

std::int32_t I32(const Buffer& b, int at) { return NetGetI32(b, at); }

// Seat 2 is empty, with id 0 and a record made with false, while playerCount stays 4. A hole below
// the top seat is a legal setup, so encoding and decoding must carry the 0 through.
NetSetup SampleSetup() {
  NetSetup s;
  s.ids = {0x101, 0x102, 0, 0x104};
  s.hostId = 0x101;
  s.playerCount = 4;
  for (int k = 0; k < kNetSeats; ++k)
    s.players[static_cast<std::size_t>(k)] = testsupport::MakePlayerRecord("NAME" + std::to_string(k), k, k, k != 2);
  s.start = 1;
  return s;
}

TEST(NetMsgTest, SizesAreThoseOfTheWireFormat) {
  const std::pair<int, int> sizes[] = {{17, 32},  {18, 32},  {34, 304}, {36, 48},  {244, 32},
                                       {245, 8},  {246, 60}, {247, 56}, {248, 72}, {249, 12},
                                       {250, 12}, {251, 52}, {252, 4},  {253, 20}, {254, 32}};
  for (auto [type, size] : sizes) EXPECT_EQ(NetMessageSize(type), size) << type;
  EXPECT_EQ(NetMessageSize(0), 0);
  EXPECT_EQ(NetMessageSize(99), 0);
  EXPECT_EQ(NetMessageSize(255), 0);
}

TEST(NetMsgTest, FieldsSitAtTheirOffsetsLittleEndian) {
  Buffer b{};
  NetInputFrame f;
  // Four different bytes make the order visible: the low byte 0x04 must land at offset 4 and the
  // high byte 0x01 at offset 7.
  f.frame = 0x01020304;
  f.end = 1;
  f.state = {1, 2, 3, 4, 5, 6, 7, 8};
  f.input = {10, 11, 12, 13, 14, 15, 16, 17, 18, 0x99};
  ASSERT_EQ(EncodeInputFrame(kNetInputFrame, f, b), 32);
  EXPECT_EQ(b[0], 17);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 32);
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(b[4], 0x04);
  EXPECT_EQ(b[7], 0x01);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(b[9], 1);
  EXPECT_EQ(b[16], 8);
  // The end flag is at 8 and the eight state bytes at 9 to 16, while the ten input bytes fill 21
  // to 30. The gap from 17 to 20 is where a relayed frame puts its event number.
  EXPECT_EQ(b[21], 10);
  EXPECT_EQ(b[30], 0x99);

  ASSERT_EQ(EncodeSetup(SampleSetup(), b), 304);
  EXPECT_EQ(b[2] | (b[3] << 8), 304);
  EXPECT_EQ(I32(b, 4), 0x101);
  EXPECT_EQ(I32(b, 16), 0x104);
  EXPECT_EQ(I32(b, 20), 0x101);
  EXPECT_EQ(b[24], 4);
  EXPECT_EQ(b[28 + 68 + 4], 'N');  // record 1's name
  // The four records of 68 bytes start at 28 and end at 28 + 4 * 68 = 300, which puts the start
  // value here.
  EXPECT_EQ(b[300], 1);

  ASSERT_EQ(EncodeJoinAnswer(NetJoinAnswer{2, 3, 3, 0xA1B2C3D4}, b), 20);
  EXPECT_EQ(I32(b, 4), 2);
  EXPECT_EQ(b[16], 0xD4);
  EXPECT_EQ(b[19], 0xA1);

  ASSERT_EQ(EncodeSelection(NetSelection{"ZED", 4, -2}, b), 32);
  EXPECT_EQ(b[4], 'Z');
  EXPECT_EQ(b[7], 0);
  EXPECT_EQ(I32(b, 20), 4);
  EXPECT_EQ(b[24], 0xFE);
  EXPECT_EQ(b[25], 0xFF);

  ASSERT_EQ(EncodeResendRequest(7, 3, b), 12);
  EXPECT_EQ(b[8], 3);

  // The departure block: event, last frame, count, then the frame records
  // (end flag, state bytes, input record) from the earliest.
  NetDrop drop{0xA0B0C0D0, {3, 0x0102, 2, {}}};
  drop.played.frames[0] = {0, {1, 2, 3, 4, 5, 6, 7, 8}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}};
  drop.played.frames[1] = {1, {9, 9, 9, 9, 9, 9, 9, 0x77}, {30, 31, 32, 33, 34, 35, 36, 37, 38, 0x88}};
  ASSERT_EQ(EncodeDrop(drop, b), 56);
  EXPECT_EQ(b[0], 247);
  EXPECT_EQ(b[2], 56);
  EXPECT_EQ(b[4], 0xD0);
  EXPECT_EQ(b[7], 0xA0);
  EXPECT_EQ(I32(b, 8), 3);
  EXPECT_EQ(b[12], 0x02);
  EXPECT_EQ(b[13], 0x01);
  EXPECT_EQ(b[16], 2);
  EXPECT_EQ(b[17], 0);
  EXPECT_EQ(b[18], 1);
  EXPECT_EQ(b[26], 20);
  // One frame record takes 1 + 8 + 10 = 19 bytes. The first fills 17 to 35, the second starts at
  // 36 and ends at 54, which leaves one byte spare in the 56.
  EXPECT_EQ(b[36], 1);
  EXPECT_EQ(b[44], 0x77);
  EXPECT_EQ(b[54], 0x88);

  // The departure block has one layout but moves with what precedes it: it starts at 4 here, at 8
  // in a drop behind the player id, and at 12 in a report behind the id and the decided value. A
  // decoder must add the right base for its type.
  ASSERT_EQ(EncodeLeaving(NetLeaving{drop.played}, b), 52);
  EXPECT_EQ(I32(b, 4), 3);
  EXPECT_EQ(b[12], 2);
  ASSERT_EQ(EncodeDepartureReport(NetDepartureReport{0x55, 1, drop.played}, b), 60);
  EXPECT_EQ(I32(b, 4), 0x55);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(I32(b, 12), 3);
  ASSERT_EQ(EncodeDepartureQuery(0x66, b), 8);
  EXPECT_EQ(I32(b, 4), 0x66);

  // A relayed frame keeps the input frame's offsets and uses its free bytes: the event goes to 17,
  // which is not a multiple of four, and the seat into the last byte, 31.
  NetRelayedFrame relayed{5, f, 2};
  ASSERT_EQ(EncodeRelayedFrame(relayed, b), 32);
  EXPECT_EQ(b[0], 244);
  EXPECT_EQ(b[4], 0x04);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(b[16], 8);
  EXPECT_EQ(I32(b, 17), 5);
  EXPECT_EQ(b[21], 10);
  EXPECT_EQ(b[30], 0x99);
  EXPECT_EQ(b[31], 2);
}

TEST(NetMsgTest, EveryTypeRoundTrips) {
  Buffer b{};
  // A plain input frame may carry a negative number and still decode, unlike a relayed one, which
  // is tried with the same frame further down.
  NetInputFrame f{-5, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
  EncodeInputFrame(kNetResentFrame, f, b);
  auto f2 = DecodeInputFrame(b);
  ASSERT_TRUE(f2);
  EXPECT_EQ(f2->frame, -5);
  EXPECT_EQ(f2->state, f.state);
  EXPECT_EQ(f2->input, f.input);

  NetSetup s = SampleSetup();
  EncodeSetup(s, b);
  auto s2 = DecodeSetup(b);
  ASSERT_TRUE(s2);
  EXPECT_EQ(s2->ids, s.ids);
  EXPECT_EQ(s2->players, s.players);
  EXPECT_EQ(s2->playerCount, 4);

  EncodeChatText(NetChatText{2, "HELLO THERE"}, b);
  EXPECT_EQ(DecodeChatText(b)->text, "HELLO THERE");
  EncodeDrop(NetDrop{0x1234, {}}, b);
  EXPECT_EQ(DecodeDrop(b)->id, 0x1234u);
  EncodePlayerRecord(s.players[1], b);
  EXPECT_EQ(DecodePlayerRecord(b), s.players[1]);
  EncodeResendRequest(9, 1, b);
  EXPECT_EQ(DecodeResendRequest(b)->frame, 9);
  EncodeJoinAnswer(NetJoinAnswer{3, 4, 2, 77}, b);
  EXPECT_EQ(DecodeJoinAnswer(b)->seed, 77u);
  // These are values at the upper limit: 15 characters fill the 16-byte name field with its
  // terminator, and character 5 and code 13 are the last ones accepted, as 6 and 14 are refused
  // below.
  EncodeSelection(NetSelection{"ABCDEFGHIJKLMNO", 5, 13}, b);
  EXPECT_EQ(DecodeSelection(b)->name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(DecodeSelection(b)->code, 13);

  NetDepartureFrames played{2, 7, 2, {}};
  played.frames[0] = {0, {1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}};
  played.frames[1] = {1, {3, 3, 3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}};
  // The three messages that carry a departure block share this check. It looks into both frame
  // records, so a decoder that read the second from the wrong offset would fail.
  auto same = [&](const NetDepartureFrames& d) {
    EXPECT_EQ(d.event, 2);
    EXPECT_EQ(d.last, 7);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.frames[0].input, played.frames[0].input);
    EXPECT_EQ(d.frames[1].state, played.frames[1].state);
    EXPECT_EQ(d.frames[1].end, 1);
  };
  EncodeLeaving(NetLeaving{played}, b);
  same(DecodeLeaving(b)->played);
  EncodeDrop(NetDrop{0x99, played}, b);
  same(DecodeDrop(b)->played);
  EncodeDepartureReport(NetDepartureReport{0x98, 0, played}, b);
  same(DecodeDepartureReport(b)->held);
  EXPECT_EQ(DecodeDepartureReport(b)->id, 0x98u);
  EncodeDepartureQuery(0x97, b);
  EXPECT_EQ(DecodeDepartureQuery(b), 0x97u);
  EncodeRelayedFrame(NetRelayedFrame{4, f2.value_or(NetInputFrame{}), 3}, b);
  EXPECT_FALSE(DecodeRelayedFrame(b));  // frame -5: no frame a seat plays
  NetInputFrame g{6, 0, f.state, f.input};
  EncodeRelayedFrame(NetRelayedFrame{4, g, 3}, b);
  auto r = DecodeRelayedFrame(b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->event, 4);
  EXPECT_EQ(r->frame.frame, 6);
  EXPECT_EQ(r->frame.input, f.input);
  EXPECT_EQ(r->seat, 3);
}

TEST(NetMsgTest, TextsTooLongForTheirFieldAreCut) {
  Buffer b{};
  EncodeChatText(NetChatText{0, std::string(60, 'X')}, b);
  // The chat field has 40 bytes, so 60 characters are cut to 39 plus a terminator; the name field
  // below cuts 30 to 15 in the same way.
  EXPECT_EQ(DecodeChatText(b)->text.size(), 39u);
  EncodeSelection(NetSelection{std::string(30, 'Y'), 0, -1}, b);
  EXPECT_EQ(DecodeSelection(b)->name.size(), 15u);
}

// A valid message of each type, and ways a peer could spoil it.
struct Spoiled {
  const char* what;
  std::function<int(Buffer&)> make;  // returns the size to decode
};

TEST(NetMsgTest, MalformedMessagesAreDropped) {
  auto setup = [](Buffer& b) { return EncodeSetup(SampleSetup(), b); };
  // Wraps a change to one valid record into a case. The inner function copies spoil, since it runs
  // in the loop at the end, after this call's parameter is gone.
  auto record = [](std::function<void(PlayerRecordBytes&)> spoil) {
    return [spoil](Buffer& b) {
      PlayerRecordBytes r = testsupport::MakePlayerRecord("OK", 3, 2, true);
      spoil(r);
      return EncodePlayerRecord(r, b);
    };
  };
  const Spoiled cases[] = {
      {"frame one byte short", [](Buffer& b) { return EncodeInputFrame(17, {}, b) - 1; }},
      {"setup one byte short", [&](Buffer& b) { return setup(b) - 1; }},
      {"setup count 5",
       [&](Buffer& b) {
         int n = setup(b);
         b[24] = 5;
         return n;
       }},
      {"setup count -1",
       [&](Buffer& b) {
         int n = setup(b);
         b[24] = 0xFF;
         b[25] = 0xFF;
         return n;
       }},
      {"setup with a bad record",
       [&](Buffer& b) {
         int n = setup(b);
         // 28 + 68 * 3 + 16 = 248 is the character of the last record. One bad record is enough to
         // refuse the whole setup, even though the other three are valid.
         b[28 + 68 * 3 + 16] = 6;
         return n;
       }},
      {"chat one byte short",
       [](Buffer& b) {
         return EncodeChatText({0, "HI"}, b) - 1;
       }},
      {"chat value 4",
       [](Buffer& b) {
         return EncodeChatText({4, "HI"}, b);
       }},
      {"chat value -1",
       [](Buffer& b) {
         return EncodeChatText({-1, "HI"}, b);
       }},
      {"chat without terminator",
       [](Buffer& b) {
         int n = EncodeChatText({0, "HI"}, b);
         // Overwrites all 40 bytes of text, 8 to 47, so that a reader looking for the terminator
         // would run past the field.
         std::fill(b.begin() + 8, b.begin() + 48, 'A');
         return n;
       }},
      {"drop one byte short",
       [](Buffer& b) {
         return EncodeDrop(NetDrop{5, {}}, b) - 1;
       }},
      {"record nationality 14", record([](PlayerRecordBytes& r) { r[0] = 14; })},
      {"record nationality -4", record([](PlayerRecordBytes& r) {
         r[0] = 0xFC;
         r[1] = r[2] = r[3] = 0xFF;
       })},
      {"record character 6", record([](PlayerRecordBytes& r) { r[16] = 6; })},
      {"record character -1", record([](PlayerRecordBytes& r) { r[16] = r[17] = r[18] = r[19] = 0xFF; })},
      {"record name without terminator",
       record([](PlayerRecordBytes& r) { std::fill(r.begin() + 4, r.begin() + 15, 'N'); })},
      {"resend slot 4", [](Buffer& b) { return EncodeResendRequest(1, 4, b); }},
      {"resend slot 17", [](Buffer& b) { return EncodeResendRequest(1, 17, b); }},
      {"resend one byte short", [](Buffer& b) { return EncodeResendRequest(1, 0, b) - 1; }},
      {"join answer slot 0",
       [](Buffer& b) {
         return EncodeJoinAnswer({0, 2, 2, 1}, b);
       }},
      {"join answer slot 4",
       [](Buffer& b) {
         return EncodeJoinAnswer({4, 2, 2, 1}, b);
       }},
      {"join answer count 5",
       [](Buffer& b) {
         return EncodeJoinAnswer({1, 5, 2, 1}, b);
       }},
      {"join answer joined -1",
       [](Buffer& b) {
         return EncodeJoinAnswer({1, 2, -1, 1}, b);
       }},
      {"join answer one byte short",
       [](Buffer& b) {
         return EncodeJoinAnswer({1, 2, 2, 1}, b) - 1;
       }},
      {"selection character 6",
       [](Buffer& b) {
         return EncodeSelection({"A", 6, -1}, b);
       }},
      {"selection code -3",
       [](Buffer& b) {
         return EncodeSelection({"A", 1, -3}, b);
       }},
      {"selection code 14",
       [](Buffer& b) {
         return EncodeSelection({"A", 1, 14}, b);
       }},
      {"selection name without terminator",
       [](Buffer& b) {
         int n = EncodeSelection({"A", 1, 2}, b);
         std::fill(b.begin() + 4, b.begin() + 20, 'Q');
         return n;
       }},
      {"leaving header cut", [](Buffer& b) { return EncodeHeaderOnly(251, b) - 1; }},
      {"leaving, frames from event -1",
       [](Buffer& b) {
         return EncodeLeaving({{-1, 3, 1, {}}}, b);
       }},
      {"leaving, last frame -2",
       [](Buffer& b) {
         return EncodeLeaving({{1, -2, 0, {}}}, b);
       }},
      {"leaving, three frames carried",
       [](Buffer& b) {
         return EncodeLeaving({{1, 5, 3, {}}}, b);
       }},
      {"leaving, more frames than played",
       [](Buffer& b) {
         // A last frame of 0 means one frame was played, so a count of 2 contradicts it. The count
         // may not exceed last + 1.
         return EncodeLeaving({{1, 0, 2, {}}}, b);
       }},
      {"leaving, a frame of none played",
       [](Buffer& b) {
         return EncodeLeaving({{1, -1, 1, {}}}, b);
       }},
      {"drop of player 0",
       [](Buffer& b) {
         return EncodeDrop({0, {1, 3, 1, {}}}, b);
       }},
      {"drop, three frames carried",
       [](Buffer& b) {
         return EncodeDrop({7, {1, 5, 3, {}}}, b);
       }},
      {"query for player 0", [](Buffer& b) { return EncodeDepartureQuery(0, b); }},
      {"query one byte short", [](Buffer& b) { return EncodeDepartureQuery(3, b) - 1; }},
      {"report, decided 2",
       [](Buffer& b) {
         return EncodeDepartureReport({7, 2, {1, 3, 1, {}}}, b);
       }},
      {"report of player 0",
       [](Buffer& b) {
         return EncodeDepartureReport({0, 0, {1, 3, 1, {}}}, b);
       }},
      {"report, more frames than held",
       [](Buffer& b) {
         return EncodeDepartureReport({7, 0, {1, 0, 2, {}}}, b);
       }},
      {"report one byte short",
       [](Buffer& b) {
         return EncodeDepartureReport({7, 0, {}}, b) - 1;
       }},
      {"relayed frame of seat 4",
       [](Buffer& b) {
         return EncodeRelayedFrame({1, {3, 0, {}, {}}, 4}, b);
       }},
      {"relayed frame of event -1",
       [](Buffer& b) {
         return EncodeRelayedFrame({-1, {3, 0, {}, {}}, 1}, b);
       }},
      {"relayed frame -1",
       [](Buffer& b) {
         return EncodeRelayedFrame({1, {-1, 0, {}, {}}, 1}, b);
       }},
  };
  for (const Spoiled& c : cases) {
    Buffer b{};
    int n = c.make(b);
    // Only the n bytes count as received. The short cases leave the missing byte in the buffer, so
    // it is the length of the span that must make them fail.
    EXPECT_FALSE(IsValidNetMessage(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)))) << c.what;
  }
  Buffer b{};
  // The same message with its full length passes, so the case that cuts it above fails for the
  // missing byte and not for its type.
  int n = EncodeHeaderOnly(251, b);
  EXPECT_TRUE(IsValidNetMessage(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n))));
  b[0] = 99;
  EXPECT_FALSE(IsValidNetMessage(b));
}

}  // namespace
