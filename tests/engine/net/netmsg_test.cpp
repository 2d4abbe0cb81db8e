#include "net/netmsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/net_machine.h"

namespace {

using Buffer = std::array<std::uint8_t, kNetBufferSize>;

std::int32_t I32(const Buffer& b, int at) { return NetGetI32(b, at); }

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
  const std::pair<int, int> sizes[] = {{17, 32}, {18, 32}, {34, 304}, {36, 48},  {247, 8},  {248, 72},
                                       {249, 12}, {250, 12}, {251, 4},  {252, 4}, {253, 20}, {254, 32}};
  for (auto [type, size] : sizes) EXPECT_EQ(NetMessageSize(type), size) << type;
  EXPECT_EQ(NetMessageSize(0), 0);
  EXPECT_EQ(NetMessageSize(99), 0);
  EXPECT_EQ(NetMessageSize(255), 0);
}

TEST(NetMsgTest, FieldsSitAtTheirOffsetsLittleEndian) {
  Buffer b{};
  NetInputFrame f;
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
  EXPECT_EQ(b[21], 10);
  EXPECT_EQ(b[30], 0x99);

  ASSERT_EQ(EncodeSetup(SampleSetup(), b), 304);
  EXPECT_EQ(b[2] | (b[3] << 8), 304);
  EXPECT_EQ(I32(b, 4), 0x101);
  EXPECT_EQ(I32(b, 16), 0x104);
  EXPECT_EQ(I32(b, 20), 0x101);
  EXPECT_EQ(b[24], 4);
  EXPECT_EQ(b[28 + 68 + 4], 'N');  // record 1's name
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
}

TEST(NetMsgTest, EveryTypeRoundTrips) {
  Buffer b{};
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
  EncodeDrop(0x1234, b);
  EXPECT_EQ(DecodeDrop(b), 0x1234u);
  EncodePlayerRecord(s.players[1], b);
  EXPECT_EQ(DecodePlayerRecord(b), s.players[1]);
  EncodeResendRequest(9, 1, b);
  EXPECT_EQ(DecodeResendRequest(b)->frame, 9);
  EncodeJoinAnswer(NetJoinAnswer{3, 4, 2, 77}, b);
  EXPECT_EQ(DecodeJoinAnswer(b)->seed, 77u);
  EncodeSelection(NetSelection{"ABCDEFGHIJKLMNO", 5, 13}, b);
  EXPECT_EQ(DecodeSelection(b)->name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(DecodeSelection(b)->code, 13);
}

TEST(NetMsgTest, TextsTooLongForTheirFieldAreCut) {
  Buffer b{};
  EncodeChatText(NetChatText{0, std::string(60, 'X')}, b);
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
      {"setup count 5", [&](Buffer& b) { int n = setup(b); b[24] = 5; return n; }},
      {"setup count -1", [&](Buffer& b) { int n = setup(b); b[24] = 0xFF; b[25] = 0xFF; return n; }},
      {"setup with a bad record", [&](Buffer& b) { int n = setup(b); b[28 + 68 * 3 + 16] = 6; return n; }},
      {"chat one byte short", [](Buffer& b) { return EncodeChatText({0, "HI"}, b) - 1; }},
      {"chat value 4", [](Buffer& b) { return EncodeChatText({4, "HI"}, b); }},
      {"chat value -1", [](Buffer& b) { return EncodeChatText({-1, "HI"}, b); }},
      {"chat without terminator", [](Buffer& b) { int n = EncodeChatText({0, "HI"}, b); std::fill(b.begin() + 8, b.begin() + 48, 'A'); return n; }},
      {"drop one byte short", [](Buffer& b) { return EncodeDrop(5, b) - 1; }},
      {"record nationality 14", record([](PlayerRecordBytes& r) { r[0] = 14; })},
      {"record nationality -4", record([](PlayerRecordBytes& r) { r[0] = 0xFC; r[1] = r[2] = r[3] = 0xFF; })},
      {"record character 6", record([](PlayerRecordBytes& r) { r[16] = 6; })},
      {"record character -1", record([](PlayerRecordBytes& r) { r[16] = r[17] = r[18] = r[19] = 0xFF; })},
      {"record name without terminator", record([](PlayerRecordBytes& r) { std::fill(r.begin() + 4, r.begin() + 15, 'N'); })},
      {"resend slot 4", [](Buffer& b) { return EncodeResendRequest(1, 4, b); }},
      {"resend slot 17", [](Buffer& b) { return EncodeResendRequest(1, 17, b); }},
      {"resend one byte short", [](Buffer& b) { return EncodeResendRequest(1, 0, b) - 1; }},
      {"join answer slot 0", [](Buffer& b) { return EncodeJoinAnswer({0, 2, 2, 1}, b); }},
      {"join answer slot 4", [](Buffer& b) { return EncodeJoinAnswer({4, 2, 2, 1}, b); }},
      {"join answer count 5", [](Buffer& b) { return EncodeJoinAnswer({1, 5, 2, 1}, b); }},
      {"join answer joined -1", [](Buffer& b) { return EncodeJoinAnswer({1, 2, -1, 1}, b); }},
      {"join answer one byte short", [](Buffer& b) { return EncodeJoinAnswer({1, 2, 2, 1}, b) - 1; }},
      {"selection character 6", [](Buffer& b) { return EncodeSelection({"A", 6, -1}, b); }},
      {"selection code -3", [](Buffer& b) { return EncodeSelection({"A", 1, -3}, b); }},
      {"selection code 14", [](Buffer& b) { return EncodeSelection({"A", 1, 14}, b); }},
      {"selection name without terminator", [](Buffer& b) { int n = EncodeSelection({"A", 1, 2}, b); std::fill(b.begin() + 4, b.begin() + 20, 'Q'); return n; }},
      {"leaving header cut", [](Buffer& b) { return EncodeHeaderOnly(251, b) - 1; }},
  };
  for (const Spoiled& c : cases) {
    Buffer b{};
    int n = c.make(b);
    EXPECT_FALSE(IsValidNetMessage(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)))) << c.what;
  }
  Buffer b{};
  int n = EncodeHeaderOnly(251, b);
  EXPECT_TRUE(IsValidNetMessage(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n))));
  b[0] = 99;
  EXPECT_FALSE(IsValidNetMessage(b));
}

}  // namespace
