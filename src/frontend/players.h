// The four player records: who sits in each competitor seat, the
// championship standing, the outcome of the last event, and the stats and
// supplies the events read and change. In a network game a record travels
// whole, so its byte layout (68 bytes, little-endian, fields in this order)
// is a wire format.
#pragma once

#include <array>
#include <cstdint>

class CStateHash;

constexpr int kPlayerCount = 4;
constexpr int kPlayerNameSize = 11;  // at most 10 characters and the zero
constexpr int kPlayerRecordSize = 68;
constexpr int kCharacterCount = 6;

// Character numbers.
enum CharacterIndex : int {
  kDedir = 0,
  kVovorAduz = 1,
  kZavo = 2,
  kViriVidi = 3,
  kRuvuveru = 4,
  kVido = 5,
};

struct PlayerRecord {
  std::int32_t nationality = 0;  // during selection -1 free, -3 name entered, -2 character chosen
  char name[kPlayerNameSize] = {};
  std::uint8_t human = 0;
  std::int32_t character = 0;
  std::int32_t money = 0;
  std::int32_t points = 0;
  std::int32_t place = 0;  // 0 first .. 3 fourth; negative while not yet placed
  std::int32_t pills = 0;
  std::int32_t weapons = 0;
  std::int32_t energy = 0;
  std::int32_t strength = 0;
  std::int32_t speed = 0;
  std::int32_t endurance = 0;
  std::int32_t weaponPower = 0;
  std::int32_t spare = 0;
  std::int32_t result = 0;
};

// Indexed by seat 0..3; all zero at program start.
extern PlayerRecord gPlayers[kPlayerCount];

// True for a character number that indexes the per-character tables.
inline bool IsCharacter(int character) { return character >= 0 && character < kCharacterCount; }

// The starting money, points, supplies and stats of the record's character;
// a character outside 0..5 leaves the per-character fields as they are.
void InitPlayerRecord(int slot);

// The record's 68 bytes, and back; a name read is always terminated.
std::array<std::uint8_t, kPlayerRecordSize> EncodePlayerRecord(const PlayerRecord& record);
PlayerRecord DecodePlayerRecord(const std::array<std::uint8_t, kPlayerRecordSize>& bytes);

// Every field, in record order.
void HashPlayerRecord(CStateHash& hash, const PlayerRecord& record);
