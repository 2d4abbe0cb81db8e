// The four player records: who sits in each competitor seat, the
// championship standing, the outcome of the last event, and the stats and
// supplies the events read and change. In a network game the records travel
// whole, so their byte layout (68 bytes each, little-endian, fields in the
// order below, the four back to back in 272 bytes) is a wire format.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CStateHash;

constexpr int kPlayerCount = 4;
constexpr int kPlayerNameSize = 11;  // at most 10 characters and the zero
constexpr int kPlayerNameMax = kPlayerNameSize - 1;
constexpr int kPlayerRecordSize = 68;
constexpr int kPlayerTableSize = kPlayerCount * kPlayerRecordSize;
constexpr int kCharacterCount = 6;
constexpr int kNationalityCount = 14;

// Character numbers.
enum CharacterIndex : int {
  kDedir = 0,
  kVovorAduz = 1,
  kZavo = 2,
  kViriVidi = 3,
  kRuvuveru = 4,
  kVido = 5,
};

// What the nationality field holds while the selection fills a seat.
enum : int {
  kSeatFree = -1,
  kSeatCharacterChosen = -2,
  kSeatNameEntered = -3,
};

struct PlayerRecord {
  std::int32_t nationality = 0;  // 0..13 once chosen; see the seat states above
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

// The values each field holds, as the game itself gives them. A record that
// comes from another machine is clamped into them, and every change an event,
// the results or the shop make saturates at their ends, so no arithmetic on
// record values can overflow and every machine clamps alike. The amounts are
// far beyond what a championship can reach.
struct RecordRange {
  std::int32_t low, high;
  constexpr std::int32_t Clamp(std::int64_t value) const {
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
  }
  // Truncated towards zero first, as a cast would.
  std::int32_t ClampTruncated(double value) const;
};
// nationality -3..13 and character 0..5 index tables: a record outside them
// is refused rather than clamped.
inline constexpr RecordRange kHumanRange{0, 1};
inline constexpr RecordRange kMoneyRange{0, 99'999'999};
inline constexpr RecordRange kPointsRange{0, 99'999};
inline constexpr RecordRange kPlaceRange{-1, 3};  // -1 not yet placed
// Pills and weapon units; the maze counts pills in 16 bits.
inline constexpr RecordRange kSupplyRange{0, 65'535};
// Computer Throw and Zodi Vivida Ruru take energy with no lower limit of
// their own.
inline constexpr RecordRange kEnergyRange{-99'999, 99'999};
inline constexpr RecordRange kStatRange{0, 100};  // Strength, Speed, Endurance
inline constexpr RecordRange kWeaponPowerRange{0, 150};
inline constexpr RecordRange kSpareRange{0, 0};
// Each event's own measure; nothing reads it back.
inline constexpr RecordRange kResultRange{INT32_MIN, INT32_MAX};

// field := field + amount, computed wide and cut to the range.
void AddToRecord(std::int32_t& field, RecordRange range, std::int64_t amount);
// Every field but nationality, name and character into its range.
void ClampPlayerRecord(PlayerRecord& record);

// The item in hand (0 none, 1 the weapon, 2 a pill) an event's item
// button moves on to: from none the weapon, else a pill, while any is left;
// from the weapon a pill while any is left; otherwise none.
int NextItemInHand(const PlayerRecord& record, int item);
// The same from counts an event keeps for itself while it runs.
int NextItemInHand(int weapons, int pills, int item);

inline bool IsCharacter(int character) { return character >= 0 && character < kCharacterCount; }
inline bool IsNationality(int nationality) { return nationality >= 0 && nationality < kNationalityCount; }

// "DEDIR" .. "VIDO", the name a computer player of the character takes; ""
// outside 0..5.
const char* CharacterName(int character);
// The nationality a computer player of the character always gets, and where
// a person's flag cursor starts; 0 outside 0..5.
int HomeNationality(int character);
// "austral" .. "usa", the name of the nationality's anthem; "" outside 0..13.
const char* NationalityName(int nationality);

// A character's starting Strength, Speed and Endurance (and the rest), as
// InitPlayerRecord gives them and the selection's bars show them.
struct StartingStats {
  int energy, strength, speed, endurance, weaponPower;
};
// Zeroes outside 0..5.
StartingStats CharacterStartingStats(int character);

// The starting money, points, supplies and stats of the record's character;
// a character outside 0..5 leaves the five per-character fields as they are.
void InitPlayerRecord(int slot);

// Cuts the name to 10 characters and zero-fills the rest of the field.
void SetPlayerName(PlayerRecord& record, const char* name);

// The record's 68 bytes, and back. The name goes out zero-padded after its
// end; a name read is cut to 10 characters.
std::array<std::uint8_t, kPlayerRecordSize> EncodePlayerRecord(const PlayerRecord& record);
PlayerRecord DecodePlayerRecord(const std::array<std::uint8_t, kPlayerRecordSize>& bytes);

// A record that came from elsewhere: false (out untouched) when the bytes
// are too few, or the nationality or character could not index the tables
// that the screens keep per nationality and character; the other fields are
// clamped into their ranges.
bool DecodePlayerRecord(std::span<const std::uint8_t> bytes, PlayerRecord* out);
bool IsValidPlayerRecord(const PlayerRecord& record);

// All four records back to back, and back: false (table untouched) unless
// every record decodes.
std::array<std::uint8_t, kPlayerTableSize> EncodePlayers(std::span<const PlayerRecord, kPlayerCount> players);
bool DecodePlayers(std::span<const std::uint8_t> bytes, std::span<PlayerRecord, kPlayerCount> players);

// Every field, in record order.
void HashPlayerRecord(CStateHash& hash, const PlayerRecord& record);
