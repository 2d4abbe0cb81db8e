// The player records: their wire layout, starting values and the computer
// seats the selection fills.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "base/random.h"
#include "frontend/select.h"
#include "screen/players.h"

namespace {

// Every field inside the range the game gives it.
PlayerRecord Sample() {
  PlayerRecord r;
  r.nationality = 12;
  SetPlayerName(r, "ABCDEFGHIJ");
  r.human = 1;
  r.character = kVido;
  // Four different bytes, so a swapped byte order would show, and still below the money limit of
  // 99,999,999. The name likewise uses all ten letters, and place and energy are negative to
  // exercise the sign.
  r.money = 0x01020304;
  r.points = 45;
  r.place = -1;
  r.pills = 10;
  r.weapons = 20;
  r.energy = -36;
  r.strength = 1;
  r.speed = 2;
  r.endurance = 3;
  r.weaponPower = 150;
  r.result = -123456;
  return r;
}

// Compares what would be sent, so bytes after a name's end, which the encoder replaces with zeros,
// make no difference.
bool Same(const PlayerRecord& a, const PlayerRecord& b) { return EncodePlayerRecord(a) == EncodePlayerRecord(b); }

// gPlayers is global and keeps the seats of earlier tests, so the seat tests start from here.
void FreeAll() {
  for (PlayerRecord& r : gPlayers) {
    r = PlayerRecord{};
    r.nationality = kSeatFree;
  }
}

// The layout adds up to 68 bytes: nationality 4, name 11, human 1, character 4, then twelve 32-bit
// numbers from money at 20 to result at 64.
TEST(PlayerRecordWire, FieldsSitWhereTheLayoutPutsThem) {
  PlayerRecord r = Sample();
  r.money = -5;
  // Far above the 99,999 limit for points, yet it is expected unchanged: the encoder writes values
  // as they are, and limits are applied when decoding.
  r.points = 0x01020304;
  r.spare = 0x7FFFFFFF;
  const auto b = EncodePlayerRecord(r);
  ASSERT_EQ(b.size(), 68u);
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(b[1] | b[2] | b[3], 0);
  // Eleven bytes, so the name's terminator is compared too.
  EXPECT_EQ(std::memcmp(&b[4], "ABCDEFGHIJ\0", 11), 0);
  EXPECT_EQ(b[15], 1);
  EXPECT_EQ(b[16], kVido);
  // money -5, little-endian two's complement
  EXPECT_EQ(b[20], 0xFB);
  EXPECT_EQ(b[23], 0xFF);
  const std::uint8_t points[] = {4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(&b[24], points, 4), 0);
  EXPECT_EQ(b[28], 0xFF);  // place -1
  EXPECT_EQ(b[56], 150);   // weapon power
  EXPECT_EQ(b[63], 0x7F);  // spare's top byte
  // -123456 is 0xFFFE1DC0, sent as C0 1D FE FF; putting the bytes together again in an int
  // restores the sign.
  EXPECT_EQ(b[64] | (b[65] << 8) | (b[66] << 16) | (b[67] << 24), -123456);
}

TEST(PlayerRecordWire, RoundTripKeepsEveryField) {
  const PlayerRecord r = Sample();
  EXPECT_TRUE(Same(DecodePlayerRecord(EncodePlayerRecord(r)), r));
  PlayerRecord out;
  // The span form reports success and fills a record given by the caller; the form above returns
  // the record directly.
  ASSERT_TRUE(DecodePlayerRecord(std::span<const std::uint8_t>(EncodePlayerRecord(r)), &out));
  EXPECT_TRUE(Same(out, r));
  EXPECT_STREQ(out.name, "ABCDEFGHIJ");
}

// Whatever the numbers a peer sends, the decoded record holds values the
// game itself can produce: each field at the end of its range that the
// number lies beyond.
TEST(PlayerRecordWire, ARecordFromElsewhereKeepsItsValuesInsideTheGamesRanges) {
  // A pointer to member with its limits lets one loop set and check every number. The row for
  // spare, 0 to 0, means it decodes to zero whatever was sent, and the row for result spans the
  // whole type, so it passes unchanged.
  struct Field {
    std::int32_t PlayerRecord::*field;
    std::int32_t low, high;
  };
  const Field fields[] = {
      {&PlayerRecord::money, 0, 99'999'999}, {&PlayerRecord::points, 0, 99'999},
      {&PlayerRecord::place, -1, 3},         {&PlayerRecord::pills, 0, 65'535},
      {&PlayerRecord::weapons, 0, 65'535},   {&PlayerRecord::energy, -99'999, 99'999},
      {&PlayerRecord::strength, 0, 100},     {&PlayerRecord::speed, 0, 100},
      {&PlayerRecord::endurance, 0, 100},    {&PlayerRecord::weaponPower, 0, 150},
      {&PlayerRecord::spare, 0, 0},          {&PlayerRecord::result, INT32_MIN, INT32_MAX},
  };
  for (const bool high : {false, true}) {
    PlayerRecord wild = Sample();
    // human is a single byte used as a flag: 0xFF comes out as 1.
    wild.human = high ? 0xFF : 0;
    for (const Field& f : fields) wild.*f.field = high ? INT32_MAX : INT32_MIN;
    PlayerRecord out;
    ASSERT_TRUE(DecodePlayerRecord(std::span<const std::uint8_t>(EncodePlayerRecord(wild)), &out));
    EXPECT_EQ(out.human, high ? 1 : 0);
    for (const Field& f : fields) EXPECT_EQ(out.*f.field, high ? f.high : f.low) << high << " " << (&f - fields);
    EXPECT_STREQ(out.name, "ABCDEFGHIJ");
    EXPECT_EQ(out.character, kVido);
  }
  // Saturating changes stop at the same ends.
  std::int32_t energy = -99'990;
  // The plain sum would overflow 32 bits; the change has to stop at -99,999. Adding 50 afterwards
  // gives -99,949, so nothing of the excess is remembered.
  AddToRecord(energy, kEnergyRange, INT32_MIN);
  EXPECT_EQ(energy, kEnergyRange.low);
  AddToRecord(energy, kEnergyRange, 50);
  EXPECT_EQ(energy, kEnergyRange.low + 50);
  // Truncation goes toward zero, so -0.9 becomes 0 and not -1. 1e300 fits no 32-bit integer and
  // must still end at the upper limit.
  EXPECT_EQ(kEnergyRange.ClampTruncated(-0.9), 0);
  EXPECT_EQ(kEnergyRange.ClampTruncated(1e300), kEnergyRange.high);
}

TEST(PlayerRecordWire, NamesAreCutToTenAndWhatFollowsTheirEndIsDropped) {
  PlayerRecord r;
  SetPlayerName(r, "A NAME FAR TOO LONG");
  EXPECT_STREQ(r.name, "A NAME FAR");
  auto b = EncodePlayerRecord(Sample());
  // All eleven bytes of the field are letters; the decoder keeps ten and ends the name itself.
  std::memcpy(&b[4], "ELEVENCHARS", 11);  // no terminator at all
  EXPECT_STREQ(DecodePlayerRecord(b).name, "ELEVENCHAR");
  std::memcpy(&b[4], "AB\0GARBAGE!", 11);
  const PlayerRecord d = DecodePlayerRecord(b);
  EXPECT_STREQ(d.name, "AB");
  // The rest of the field must be zero, not merely hidden behind the terminator.
  for (int i = 2; i < kPlayerNameSize; ++i) EXPECT_EQ(d.name[i], 0) << i;
  // The encoder sends zeros after the end whatever the field held.
  PlayerRecord dirty = Sample();
  std::memcpy(dirty.name, "XY\0QQQQQQQ", 11);
  const auto sent = EncodePlayerRecord(dirty);
  // X and Y are bytes 4 and 5; bytes 6 to 14 are the remainder of the name field.
  for (int i = 6; i < 15; ++i) EXPECT_EQ(sent[static_cast<std::size_t>(i)], 0) << i;
}

// Unlike the numbers above, nationality and character are not pulled into range: a bad one refuses
// the record. The cases put the limits at -3 to 13 for nationality, where negative values mark
// seats without one, and 0 to 5 for character.
TEST(PlayerRecordWire, RecordsThatCouldNotIndexTheTablesAreRefused) {
  struct Case {
    int nationality, character;
    bool valid;
  };
  const Case cases[] = {{-3, 0, true},  {-1, 5, true}, {13, 2, true},  {14, 2, false},
                        {-4, 2, false}, {3, 6, false}, {3, -1, false}, {0x7FFFFFFF, 0, false}};
  for (const Case& c : cases) {
    PlayerRecord r = Sample();
    r.nationality = c.nationality;
    r.character = c.character;
    PlayerRecord out = Sample();
    // A marker that a refused record must leave alone, so a caller keeps what it had.
    out.points = 99;
    EXPECT_EQ(DecodePlayerRecord(std::span<const std::uint8_t>(EncodePlayerRecord(r)), &out), c.valid)
        << c.nationality << " " << c.character;
    if (!c.valid) {
      EXPECT_EQ(out.points, 99);
    }
  }
  const auto b = EncodePlayerRecord(Sample());
  PlayerRecord out;
  // One byte short of a record is refused as well.
  EXPECT_FALSE(DecodePlayerRecord(std::span<const std::uint8_t>(b).first(67), &out));
}

TEST(PlayerRecordWire, TheTableTravelsWholeOrNotAtAll) {
  PlayerRecord four[kPlayerCount] = {Sample(), Sample(), Sample(), Sample()};
  for (int k = 0; k < kPlayerCount; ++k) four[k].place = k;
  auto bytes = EncodePlayers(four);
  ASSERT_EQ(bytes.size(), 272u);
  // Record 3 starts at byte 204 and its place lies 28 bytes in, at byte 232.
  EXPECT_EQ(bytes[68 * 3 + 28], 3);
  PlayerRecord back[kPlayerCount];
  ASSERT_TRUE(DecodePlayers(bytes, back));
  for (int k = 0; k < kPlayerCount; ++k) EXPECT_TRUE(Same(back[k], four[k])) << k;

  // Records 0 and 1 before it are still good, so a decoder that wrote records as it went would
  // change the first two seats before failing.
  bytes[68 * 2 + 16] = 9;  // record 2's character
  PlayerRecord kept[kPlayerCount];
  for (PlayerRecord& r : kept) r.points = 7;
  EXPECT_FALSE(DecodePlayers(bytes, kept));
  for (const PlayerRecord& r : kept) EXPECT_EQ(r.points, 7);
  EXPECT_FALSE(DecodePlayers(std::span<const std::uint8_t>(bytes).first(271), kept));
}

TEST(PlayerRecords, StartingValuesFollowTheCharacter) {
  struct Row {
    int energy, strength, speed, endurance, weaponPower;
  };
  const Row rows[kCharacterCount] = {{60, 40, 20, 70, 100}, {50, 35, 65, 40, 50},  {60, 60, 40, 30, 100},
                                     {55, 35, 50, 50, 100}, {50, 40, 50, 50, 100}, {60, 30, 30, 70, 150}};
  for (int c = 0; c < kCharacterCount; ++c) {
    // r refers to the seat itself, so what InitPlayerRecord does to seat 1 shows through it.
    PlayerRecord& r = gPlayers[1];
    r = Sample();
    // Decoding never lets this value through; it is set here to show that the reset leaves spare
    // untouched.
    r.spare = 0x7FFFFFFF;
    r.character = c;
    InitPlayerRecord(1);
    EXPECT_EQ(r.money, 0);
    EXPECT_EQ(r.points, 0);
    EXPECT_EQ(r.pills, 10);
    EXPECT_EQ(r.weapons, 20);
    EXPECT_EQ(r.energy, rows[c].energy) << c;
    EXPECT_EQ(r.strength, rows[c].strength) << c;
    EXPECT_EQ(r.speed, rows[c].speed) << c;
    EXPECT_EQ(r.endurance, rows[c].endurance) << c;
    EXPECT_EQ(r.weaponPower, rows[c].weaponPower) << c;
    // Who sits there, and the last event, stay.
    EXPECT_EQ(r.nationality, 12);
    EXPECT_STREQ(r.name, "ABCDEFGHIJ");
    EXPECT_EQ(r.place, -1);
    EXPECT_EQ(r.spare, 0x7FFFFFFF);
    EXPECT_EQ(r.result, -123456);
  }
  gPlayers[2] = Sample();
  // Character 6 has no row of starting values. The money is still cleared, but strength keeps the
  // 1 from Sample.
  gPlayers[2].character = 6;
  gPlayers[2].money = 77;
  InitPlayerRecord(2);
  EXPECT_EQ(gPlayers[2].money, 0);
  EXPECT_EQ(gPlayers[2].strength, 1);
  InitPlayerRecord(4);  // no such seat: nothing happens
  InitPlayerRecord(-1);
}

TEST(PlayerRecords, NationalityNamesAndHomes) {
  EXPECT_STREQ(NationalityName(0), "austral");
  EXPECT_STREQ(NationalityName(8), "mars");
  EXPECT_STREQ(NationalityName(13), "usa");
  EXPECT_STREQ(NationalityName(14), "");
  // Indexed by character, with values that index the nationality names: character 5 has home 8,
  // which is "mars".
  const int homes[kCharacterCount] = {2, 12, 13, 1, 0, 8};
  for (int c = 0; c < kCharacterCount; ++c) EXPECT_EQ(HomeNationality(c), homes[c]);
  EXPECT_STREQ(CharacterName(kVovorAduz), "VOVOR ADUZ");
}

TEST(ComputerSeats, OnePersonGetsThreeDifferentComputerRivals) {
  // The rivals are drawn at random, so several seeds are tried.
  for (std::uint32_t seed : {1u, 2u, 99u, 12345u}) {
    FreeAll();
    PlayerRecord& me = gPlayers[0];
    SetPlayerName(me, "ME");
    me.human = 1;
    me.character = kZavo;
    me.nationality = 5;
    SeedRandom(seed);
    CSelectScreen::FillComputerPlayers();
    // Four entries in the set mean that no two seats, the person's included, share a character.
    std::set<int> characters;
    for (const PlayerRecord& r : gPlayers) characters.insert(r.character);
    EXPECT_EQ(characters.size(), 4u) << seed;
    EXPECT_STREQ(me.name, "ME");
    EXPECT_EQ(me.human, 1);
    for (int slot = 1; slot < kPlayerCount; ++slot) {
      const PlayerRecord& r = gPlayers[slot];
      EXPECT_EQ(r.human, 0);
      EXPECT_STREQ(r.name, CharacterName(r.character));
      EXPECT_EQ(r.nationality, HomeNationality(r.character));
    }
  }
}

TEST(ComputerSeats, AFixedSeedGivesTheSameSeatsAndDrawsInSeatOrder) {
  // Starts from the same seats and seed on each call, so two runs can differ only through state
  // left over from the previous one.
  auto run = [](std::uint32_t seed) {
    FreeAll();
    // The person sits in the middle, so the filling has to step over seat 2 and draw for 0, 1 and
    // 3.
    gPlayers[2].nationality = 4;
    gPlayers[2].human = 1;
    gPlayers[2].character = kDedir;
    SeedRandom(seed);
    CSelectScreen::FillComputerPlayers();
    return std::array<int, 4>{gPlayers[0].character, gPlayers[1].character, gPlayers[2].character,
                              gPlayers[3].character};
  };
  const auto a = run(7);
  EXPECT_EQ(run(7), a);
  EXPECT_EQ(a[2], kDedir);
  // The same draws by hand: half of RandomInt(11), again while taken.
  SeedRandom(7);
  std::set<int> taken = {kDedir};
  for (int slot : {0, 1, 3}) {
    int c;
    // Neighbouring draws share a character, as 6 and 7 both give 3. A taken character costs
    // another draw, so the order of the seats and the number of repeats both decide what later
    // seats get; any change there alters the result for a given seed.
    do c = RandomInt(11) >> 1;
    while (taken.count(c));
    taken.insert(c);
    EXPECT_EQ(a[static_cast<std::size_t>(slot)], c) << slot;
  }
}

TEST(ComputerSeats, UnfinishedAndLeftSeatsAreFilledAndDoNotBlock) {
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    // Seat 0 is the only finished person. Seats 1 and 3 still have human set, but their
    // nationality holds a seat state, and that is what lets the computer take them.
    FreeAll();
    gPlayers[0].nationality = 12;
    gPlayers[0].character = kRuvuveru;
    gPlayers[0].human = 1;
    gPlayers[1].nationality = kSeatNameEntered;  // a person who never finished
    gPlayers[1].character = kVido;
    gPlayers[1].human = 1;
    gPlayers[3].nationality = kSeatFree;  // left a network game
    gPlayers[3].human = 1;
    SeedRandom(seed);
    CSelectScreen::FillComputerPlayers();
    for (int slot = 1; slot < kPlayerCount; ++slot) {
      EXPECT_EQ(gPlayers[slot].human, 0);
      EXPECT_NE(gPlayers[slot].character, kRuvuveru);
      // A real nationality has replaced the seat state.
      EXPECT_GE(gPlayers[slot].nationality, 0);
    }
    // A computer VOVOR ADUZ shares the person's nationality 12.
    for (int slot = 1; slot < kPlayerCount; ++slot)
      if (gPlayers[slot].character == kVovorAduz) {
        EXPECT_EQ(gPlayers[slot].nationality, 12);
      }
  }
}

}  // namespace
