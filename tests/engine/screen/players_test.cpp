// The player records: their wire layout and the starting values.
#include <gtest/gtest.h>

#include <cstring>

#include "screen/players.h"

namespace {

// Negative values pin the width and sign of the fields: -2 is FE FF FF FF over bytes 0 to 3, and
// -7 begins with F9 at byte 64. The low byte of the money, 04, comes first at byte 20.
TEST(PlayerRecord, BytesAreLittleEndianFieldsInRecordOrder) {
  PlayerRecord r;
  r.nationality = -2;
  std::strcpy(r.name, "VOVOR ADUZ");
  r.human = 1;
  r.character = 1;
  r.money = 0x01020304;
  r.place = 3;
  r.weaponPower = 150;
  r.result = -7;
  const auto b = EncodePlayerRecord(r);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(std::memcmp(&b[4], "VOVOR ADUZ", 11), 0);
  EXPECT_EQ(b[15], 1);
  EXPECT_EQ(b[16], 1);
  EXPECT_EQ(b[20], 0x04);
  EXPECT_EQ(b[23], 0x01);
  EXPECT_EQ(b[28], 3);
  EXPECT_EQ(b[56], 150);
  EXPECT_EQ(b[64], 0xF9);
  // The round trip is compared in encoded form, so a field dropped by either direction shows up as
  // a differing byte.
  const PlayerRecord back = DecodePlayerRecord(b);
  EXPECT_EQ(EncodePlayerRecord(back), b);
}

TEST(PlayerRecord, ANameFromOutsideIsAlwaysTerminated) {
  std::array<std::uint8_t, kPlayerRecordSize> b{};
  // Eleven letters fill the whole name field and leave no room for a terminator, so decoding has
  // to give up the last one.
  std::memset(&b[4], 'X', 11);
  const PlayerRecord r = DecodePlayerRecord(b);
  EXPECT_EQ(std::strlen(r.name), 10u);
}

TEST(PlayerRecord, StartingValuesComeFromTheCharacter) {
  for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  gPlayers[2].character = kVido;
  gPlayers[2].money = 900;
  gPlayers[2].place = 2;
  InitPlayerRecord(2);
  EXPECT_EQ(gPlayers[2].money, 0);
  EXPECT_EQ(gPlayers[2].pills, 10);
  EXPECT_EQ(gPlayers[2].weapons, 20);
  EXPECT_EQ(gPlayers[2].energy, 60);
  EXPECT_EQ(gPlayers[2].endurance, 70);
  EXPECT_EQ(gPlayers[2].weaponPower, 150);
  EXPECT_EQ(gPlayers[2].place, 2);
  // Character 9 has no starting values of its own: its energy stays at 33, while the pills still
  // get the common 10.
  gPlayers[3].character = 9;
  gPlayers[3].energy = 33;
  InitPlayerRecord(3);
  EXPECT_EQ(gPlayers[3].energy, 33);
  EXPECT_EQ(gPlayers[3].pills, 10);
  InitPlayerRecord(4);  // no such seat
  for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
}

}  // namespace
