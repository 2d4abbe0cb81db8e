// Player records from arbitrary bytes, as they arrive from another machine:
// one record and the table of four. What decodes lies inside the records'
// ranges and must encode to bytes that decode to the same record again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "screen/players.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  PlayerRecord one;
  if (DecodePlayerRecord(in, &one)) {
    Check(IsValidPlayerRecord(one));
    Check(one.name[kPlayerNameMax] == 0);
    PlayerRecord clamped = one;
    ClampPlayerRecord(clamped);
    Check(EncodePlayerRecord(clamped) == EncodePlayerRecord(one));
    const auto bytes = EncodePlayerRecord(one);
    PlayerRecord again;
    Check(DecodePlayerRecord(std::span<const std::uint8_t>(bytes), &again));
    Check(EncodePlayerRecord(again) == bytes);
  }
  PlayerRecord table[kPlayerCount];
  if (DecodePlayers(in, table)) {
    const auto bytes = EncodePlayers(table);
    PlayerRecord again[kPlayerCount];
    Check(DecodePlayers(bytes, again));
    Check(EncodePlayers(again) == bytes);
  }
  return 0;
}
