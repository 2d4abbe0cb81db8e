/*
 * Holds the shared table of players and turns its records into a fixed byte layout and back.
 * Encoding and decoding walk the same field list, so the two stay in step. Bytes given as a span
 * are checked for length, then for a valid nationality and character, and only then have their
 * other numbers clamped; the caller's data changes only if all of that succeeds. The state hash is
 * taken over the encoded form too.
 */
#include "screen/players.h"

#include <cmath>
#include <cstring>

#include "screen/statehash.h"

PlayerRecord gPlayers[kPlayerCount];

namespace {

constexpr const char* kCharacterNames[kCharacterCount] = {"DEDIR",    "VOVOR ADUZ", "ZAVO",
                                                          "VIRIVIDI", "RUVUVERU",   "VIDO"};
// Indexes into kNationalityNames, one per character: DEDIR has 2, "canada", and VIDO has 8,
// "mars".
constexpr int kHomeNationality[kCharacterCount] = {2, 12, 13, 1, 0, 8};

constexpr const char* kNationalityNames[kNationalityCount] = {"austral", "brazil", "canada", "china", "germany",
                                                              "israel",  "italy",  "japan",  "mars",  "mexico",
                                                              "russia",  "spain",  "uk",     "usa"};

// clang-format off
constexpr StartingStats kStartingStats[kCharacterCount] = {
    {60, 40, 20, 70, 100},  // DEDIR
    {50, 35, 65, 40, 50},   // VOVOR ADUZ
    {60, 60, 40, 30, 100},  // ZAVO
    {55, 35, 50, 50, 100},  // VIRIVIDI
    {50, 40, 50, 50, 100},  // RUVUVERU
    {60, 30, 30, 70, 150},  // VIDO
};
// clang-format on

constexpr int kNameOffset = 4;
constexpr int kHumanOffset = 15;
// The name has bytes 4 to 14, between the nationality and the human flag. The thirteen fields from
// here take 52 bytes, so a record ends after byte 67.
constexpr int kTailOffset = 16;  // the 32-bit fields from character to result

// Lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00. Going through
// unsigned keeps the shifts well defined for negative numbers.
void PutI32(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetI32(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// The order of this list is the byte layout, so changing it breaks exchange with any program using
// the old order. It is a template so that encoding can take a const record and decoding a writable
// one.
template <class Record, class Field>
auto Tail(Record& r) {
  return std::array<Field*, 13>{&r.character, &r.money, &r.points,    &r.place,       &r.pills, &r.weapons, &r.energy,
                                &r.strength,  &r.speed, &r.endurance, &r.weaponPower, &r.spare, &r.result};
}

// Checks nothing: the caller must supply a full record's bytes and judge the values afterwards.
PlayerRecord Decode(const std::uint8_t* b) {
  PlayerRecord r;
  r.nationality = GetI32(b);
  for (int i = 0; i < kPlayerNameMax; ++i) r.name[i] = static_cast<char>(b[kNameOffset + i]);
  // Set before strlen, which would otherwise run past a name that fills all its bytes.
  r.name[kPlayerNameMax] = 0;
  // Whatever followed the end of the name on the other machine is not ours.
  const std::size_t length = std::strlen(r.name);
  std::memset(r.name + length, 0, kPlayerNameSize - length);
  r.human = b[kHumanOffset];
  const auto tail = Tail<PlayerRecord, std::int32_t>(r);
  for (std::size_t i = 0; i < tail.size(); ++i) *tail[i] = GetI32(b + kTailOffset + 4 * i);
  return r;
}

// The 32-bit fields of a record and the range each is kept in.
// clang-format off
constexpr struct {
  // Nationality and character are absent because a bad one rejects the record instead of being
  // clamped.
  std::int32_t PlayerRecord::*field;
  RecordRange range;
} kRangedFields[] = {
    {&PlayerRecord::money, kMoneyRange},
    {&PlayerRecord::points, kPointsRange},
    {&PlayerRecord::place, kPlaceRange},
    {&PlayerRecord::pills, kSupplyRange},
    {&PlayerRecord::weapons, kSupplyRange},
    {&PlayerRecord::energy, kEnergyRange},
    {&PlayerRecord::strength, kStatRange},
    {&PlayerRecord::speed, kStatRange},
    {&PlayerRecord::endurance, kStatRange},
    {&PlayerRecord::weaponPower, kWeaponPowerRange},
    {&PlayerRecord::spare, kSpareRange},
    {&PlayerRecord::result, kResultRange},
};
// clang-format on

}  // namespace

const char* CharacterName(int character) { return IsCharacter(character) ? kCharacterNames[character] : ""; }

// An unknown character gives 0, which is also RUVUVERU's real nationality, so the result alone
// does not reveal a bad index.
int HomeNationality(int character) { return IsCharacter(character) ? kHomeNationality[character] : 0; }

const char* NationalityName(int nationality) {
  return IsNationality(nationality) ? kNationalityNames[nationality] : "";
}

StartingStats CharacterStartingStats(int character) {
  return IsCharacter(character) ? kStartingStats[character] : StartingStats{};
}

// The character must be chosen first. Without a valid one only money, points and supplies are
// reset, and the stats keep their old values. Name, nationality, place and result are never
// touched.
void InitPlayerRecord(int slot) {
  if (slot < 0 || slot >= kPlayerCount) return;
  PlayerRecord& r = gPlayers[slot];
  r.money = 0;
  r.points = 0;
  r.pills = 10;
  r.weapons = 20;
  if (!IsCharacter(r.character)) return;
  const StartingStats& s = kStartingStats[r.character];
  r.energy = s.energy;
  r.strength = s.strength;
  r.speed = s.speed;
  r.endurance = s.endurance;
  r.weaponPower = s.weaponPower;
}

// Cuts the name at kPlayerNameMax characters; a null name leaves it empty. The field is cleared
// before copying, so name must not point into the same record.
void SetPlayerName(PlayerRecord& record, const char* name) {
  std::memset(record.name, 0, sizeof record.name);
  if (!name) return;
  for (int i = 0; i < kPlayerNameMax && name[i]; ++i) record.name[i] = name[i];
}

std::array<std::uint8_t, kPlayerRecordSize> EncodePlayerRecord(const PlayerRecord& r) {
  // Starting from zeros leaves the bytes after a short name at 0, so equal records give equal
  // bytes.
  std::array<std::uint8_t, kPlayerRecordSize> b{};
  PutI32(&b[0], r.nationality);
  for (int i = 0; i < kPlayerNameMax && r.name[i]; ++i) b[kNameOffset + i] = static_cast<std::uint8_t>(r.name[i]);
  b[kHumanOffset] = r.human;
  const auto tail = Tail<const PlayerRecord, const std::int32_t>(r);
  for (std::size_t i = 0; i < tail.size(); ++i) PutI32(&b[kTailOffset + 4 * i], *tail[i]);
  return b;
}

// The unchecked form: values come back as they stand, neither validated nor clamped.
PlayerRecord DecodePlayerRecord(const std::array<std::uint8_t, kPlayerRecordSize>& bytes) {
  return Decode(bytes.data());
}

bool IsValidPlayerRecord(const PlayerRecord& r) {
  return r.nationality >= kSeatNameEntered && r.nationality < kNationalityCount && IsCharacter(r.character);
}

std::int32_t RecordRange::ClampTruncated(double value) const {
  // The limits are tested before the conversion, because converting a double outside the integer's
  // range is undefined. NaN fails every comparison and so needs its own test; it gives low. Values
  // between the limits lose their fraction, 7.9 becoming 7.
  if (std::isnan(value) || value <= static_cast<double>(low)) return low;
  if (value >= static_cast<double>(high)) return high;
  return static_cast<std::int32_t>(value);
}

void AddToRecord(std::int32_t& field, RecordRange range, std::int64_t amount) {
  // The sum is made in 64 bits, so a field near the 32-bit limit reaches the clamp instead of
  // overflowing.
  field = range.Clamp(std::int64_t{field} + amount);
}

int NextItemInHand(const PlayerRecord& record, int item) { return NextItemInHand(record.weapons, record.pills, item); }

// Steps from 0 to 1 (weapons) to 2 (pills) and back to 0, skipping what has run out: with no
// weapons and 3 pills it goes 0, 2, 0.
int NextItemInHand(int weapons, int pills, int item) {
  if (item == 0) return weapons > 0 ? 1 : pills > 0 ? 2 : 0;
  if (item == 1) return pills > 0 ? 2 : 0;
  return 0;
}

void ClampPlayerRecord(PlayerRecord& r) {
  // Handled apart because it is a single byte and the table holds pointers to 32-bit fields.
  r.human = static_cast<std::uint8_t>(kHumanRange.Clamp(r.human));
  for (const auto& [field, range] : kRangedFields) r.*field = range.Clamp(r.*field);
}

// Longer input is accepted and only the first record read, which lets DecodePlayers pass
// everything from a record's start onwards.
bool DecodePlayerRecord(std::span<const std::uint8_t> bytes, PlayerRecord* out) {
  if (bytes.size() < static_cast<std::size_t>(kPlayerRecordSize) || !out) return false;
  PlayerRecord r = Decode(bytes.data());
  if (!IsValidPlayerRecord(r)) return false;
  ClampPlayerRecord(r);
  *out = r;
  return true;
}

std::array<std::uint8_t, kPlayerTableSize> EncodePlayers(std::span<const PlayerRecord, kPlayerCount> players) {
  std::array<std::uint8_t, kPlayerTableSize> b{};
  for (int k = 0; k < kPlayerCount; ++k) {
    const auto one = EncodePlayerRecord(players[static_cast<std::size_t>(k)]);
    std::memcpy(&b[static_cast<std::size_t>(k * kPlayerRecordSize)], one.data(), one.size());
  }
  return b;
}

bool DecodePlayers(std::span<const std::uint8_t> bytes, std::span<PlayerRecord, kPlayerCount> players) {
  if (bytes.size() < static_cast<std::size_t>(kPlayerTableSize)) return false;
  // Decoding into a local table first means one bad record leaves all of the caller's players
  // unchanged.
  PlayerRecord decoded[kPlayerCount];
  for (int k = 0; k < kPlayerCount; ++k)
    if (!DecodePlayerRecord(bytes.subspan(static_cast<std::size_t>(k * kPlayerRecordSize)), &decoded[k])) return false;
  for (int k = 0; k < kPlayerCount; ++k) players[static_cast<std::size_t>(k)] = decoded[k];
  return true;
}

// Hashing the encoded bytes keeps struct padding and leftovers behind the name out of the result.
void HashPlayerRecord(CStateHash& hash, const PlayerRecord& record) { hash.AddBytes(EncodePlayerRecord(record)); }
