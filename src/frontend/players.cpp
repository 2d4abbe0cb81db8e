/*
 * Keeps the four global player records, gives them their starting values and converts them to and
 * from 68 bytes. Encoding and decoding list the same fields in the same order, so a change to one
 * needs the same change in the other. The hash is taken over the encoded bytes, which keeps
 * padding and the machine's byte order out of it.
 */
#include "frontend/players.h"

#include <cstring>

#include "screen/statehash.h"

PlayerRecord gPlayers[kPlayerCount];

namespace {

struct StartingStats {
  int energy, strength, speed, endurance, weaponPower;
};

// Indexed by character number, so the rows must stay in the order of CharacterIndex.
constexpr StartingStats kStartingStats[kCharacterCount] = {
    {60, 40, 20, 70, 100},  // DEDIR
    {50, 35, 65, 40, 50},   // VOVOR ADUZ
    {60, 60, 40, 30, 100},  // ZAVO
    {55, 35, 50, 50, 100},  // VIRIVIDI
    {50, 40, 50, 50, 100},  // RUVUVERU
    {60, 30, 30, 70, 150},  // VIDO
};

// Written lowest byte first whatever the machine: -3 becomes FD FF FF FF.
void PutI32(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetI32(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Offsets of the 32-bit fields after the human flag, in order.
constexpr int kTailFirst = 16;

}  // namespace

// The character must be set before this call, because it selects the stats. Name, nationality,
// human flag, place and result are left as they were.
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

std::array<std::uint8_t, kPlayerRecordSize> EncodePlayerRecord(const PlayerRecord& r) {
  std::array<std::uint8_t, kPlayerRecordSize> b{};
  PutI32(&b[0], r.nationality);
  // Eleven name bytes fill 4 to 14, the human flag takes 15, and thirteen 32-bit fields from 16 on
  // end at 68.
  std::memcpy(&b[4], r.name, kPlayerNameSize);
  b[4 + kPlayerNameSize - 1] = 0;
  b[15] = r.human;
  const std::int32_t tail[] = {r.character, r.money,     r.points, r.place,     r.pills,
                               r.weapons,   r.energy,    r.strength, r.speed,   r.endurance,
                               r.weaponPower, r.spare,   r.result};
  for (std::size_t i = 0; i < std::size(tail); ++i) PutI32(&b[kTailFirst + 4 * i], tail[i]);
  return b;
}

PlayerRecord DecodePlayerRecord(const std::array<std::uint8_t, kPlayerRecordSize>& b) {
  PlayerRecord r;
  r.nationality = GetI32(&b[0]);
  std::memcpy(r.name, &b[4], kPlayerNameSize);
  r.name[kPlayerNameSize - 1] = 0;
  r.human = b[15];
  // Pointers in the order of the encoder's list; swapping two would exchange those fields without
  // any error.
  std::int32_t* tail[] = {&r.character, &r.money,     &r.points, &r.place,   &r.pills,
                          &r.weapons,   &r.energy,    &r.strength, &r.speed, &r.endurance,
                          &r.weaponPower, &r.spare,   &r.result};
  for (std::size_t i = 0; i < std::size(tail); ++i) *tail[i] = GetI32(&b[kTailFirst + 4 * i]);
  return r;
}

void HashPlayerRecord(CStateHash& hash, const PlayerRecord& record) {
  const auto bytes = EncodePlayerRecord(record);
  hash.AddBytes(bytes);
}
