/*
 * Checks that session packets and search datagrams survive encoding and decoding, and that
 * malformed ones are refused. Sample gives a packet with consistent values; the refusal tests
 * spoil one field of it, encode it and expect Decode to return nothing. Other tests compare the
 * encoded bytes with a written-out list, which fixes the byte order and the layout. Search
 * questions and answers go through encoders and decoders of their own.
 */
#include "platform/session_wire.h"

#include <gtest/gtest.h>

namespace {

using plat::wire::Kind;
using plat::wire::Packet;

Packet Sample(Kind kind) {
  Packet p;
  p.kind = kind;
  p.app = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  p.instance = 0x0102030405060708ull;
  p.machine = 3;
  p.token = 0xF00DFACE12345678ull;
  p.player = 0x102;
  p.result = static_cast<std::int32_t>(0x8877000Au);
  p.to = 0x103;
  p.name = "SOME GAME";
  p.state.instance = p.instance;
  p.state.hostMachine = 1;
  p.state.maxPlayers = 4;
  p.state.open = 1;
  p.state.nextMachine = 4;
  p.state.nextPlayer = 0x104;
  p.state.name = "SOME GAME";
  // Machine numbers and players differ between the two members, because Decode refuses a list that
  // repeats either.
  p.state.members = {{1, 0, 0, 0x101}, {2, 0x0100007f, 28770, 0x102}};
  p.data = {1, 2, 3, 4};
  return p;
}

TEST(SessionWireTest, EveryKindRoundTrips) {
  for (int k = 1; k <= 15; ++k) {
    Packet p = Sample(static_cast<Kind>(k));
    auto bytes = plat::wire::Encode(p);
    auto back = plat::wire::Decode(bytes);
    ASSERT_TRUE(back.has_value()) << k;
    // The bytes are compared, not the fields: a kind may carry only some of what Sample fills in,
    // and the other fields do not come back.
    EXPECT_EQ(plat::wire::Encode(*back), bytes) << k;
    // Every byte counts: one more or one less is refused.
    if (p.kind == Kind::Data) continue;  // its data runs to the end
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(plat::wire::Decode(longer).has_value()) << k;
    bytes.pop_back();
    EXPECT_FALSE(plat::wire::Decode(bytes).has_value()) << k;
  }
}

TEST(SessionWireTest, IntegersAreLittleEndian) {
  Packet p;
  p.kind = Kind::PlayerGranted;
  p.player = 0x11223344;
  // The kind takes one byte, 8, and the player four, lowest byte first; nothing else of the packet
  // is written for this kind.
  EXPECT_EQ(plat::wire::Encode(p), (std::vector<std::uint8_t>{8, 0x44, 0x33, 0x22, 0x11}));
}

TEST(SessionWireTest, InconsistentSessionsAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Packet&);
  };
  // The first two cases copy a value of member 0 into member 1. The last name is built with its
  // length of 3, as a plain literal would end at the zero byte and leave just A.
  const Case cases[] = {
      {"two members with one machine number", [](Packet& p) { p.state.members[1].machine = 1; }},
      {"two members with one player", [](Packet& p) { p.state.members[1].player = 0x101; }},
      {"open flag not 0 or 1", [](Packet& p) { p.state.open = 2; }},
      {"a name with a zero byte", [](Packet& p) { p.state.name = std::string("A\0B", 3); }},
  };
  for (const Case& c : cases) {
    Packet p = Sample(Kind::Members);
    c.spoil(p);
    EXPECT_FALSE(plat::wire::Decode(plat::wire::Encode(p)).has_value()) << c.what;
  }
  EXPECT_FALSE(plat::wire::Decode(std::vector<std::uint8_t>{99}).has_value());
  EXPECT_FALSE(plat::wire::Decode({}).has_value());
  Packet zeroPlayer = Sample(Kind::Data);
  zeroPlayer.player = 0;
  EXPECT_FALSE(plat::wire::Decode(plat::wire::Encode(zeroPlayer)).has_value());
  // A welcome, a mesh hello or an announcement always carries a token.
  for (Kind k : {Kind::Welcome, Kind::HelloMesh, Kind::Expect}) {
    Packet p = Sample(k);
    p.token = 0;
    EXPECT_FALSE(plat::wire::Decode(plat::wire::Encode(p)).has_value()) << static_cast<int>(k);
  }
  Packet noMachine = Sample(Kind::Expect);
  noMachine.machine = 0;
  EXPECT_FALSE(plat::wire::Decode(plat::wire::Encode(noMachine)).has_value());
}

TEST(SessionWireTest, TokensAreLittleEndian) {
  Packet p;
  p.kind = Kind::Expect;
  p.machine = 2;
  p.token = 0x0807060504030201ull;
  // One byte of kind, four of machine number and eight of token make 13 bytes.
  EXPECT_EQ(plat::wire::Encode(p), (std::vector<std::uint8_t>{15, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(SessionWireTest, SearchDatagrams) {
  plat::SessionApp app = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 121, 98, 219};
  auto q = plat::wire::EncodeQuery(app);
  EXPECT_TRUE(plat::wire::IsSearchDatagram(q));
  EXPECT_EQ(plat::wire::DecodeQuery(q), app);
  EXPECT_FALSE(plat::wire::DecodeAnswer(q).has_value());
  plat::wire::Answer a{app, 42, 4, 2, 1, "GAME"};
  auto bytes = plat::wire::EncodeAnswer(a);
  auto back = plat::wire::DecodeAnswer(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->instance, 42u);
  EXPECT_EQ(back->name, "GAME");
  // Only the player count differs from the answer that decoded above, so it alone brings the
  // refusal.
  a.currentPlayers = 5;
  EXPECT_FALSE(plat::wire::DecodeAnswer(plat::wire::EncodeAnswer(a)).has_value());
  // The question is padded with zeros so that the longest answer is at most twice its size.
  EXPECT_EQ(q.size(), plat::wire::kQueryBytes);
  a.currentPlayers = 2;
  a.name = std::string(plat::wire::kMaxName, 'N');
  EXPECT_LE(plat::wire::EncodeAnswer(a).size(), 2 * q.size());
  // The first 22 bytes are the shortest question accepted: without its padding it still decodes,
  // with one byte fewer it does not.
  auto unpadded = std::vector<std::uint8_t>(q.begin(), q.begin() + 22);
  EXPECT_EQ(plat::wire::DecodeQuery(unpadded), app);
  // Padding may be left out, but where it is present it must be zero, so a last byte of 1 is
  // refused.
  auto dirty = q;
  dirty.back() = 1;
  EXPECT_FALSE(plat::wire::DecodeQuery(dirty).has_value());
  unpadded.pop_back();
  EXPECT_FALSE(plat::wire::DecodeQuery(unpadded).has_value());
}

}  // namespace
