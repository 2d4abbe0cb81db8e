// CStateHash: a 64-bit FNV-1a hash of simulation state, fed field by field
// in a fixed byte order (little-endian), so that machines and runs that
// computed the same game print the same number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class CStateHash {
 public:
  void AddBytes(std::span<const std::uint8_t> bytes);
  void AddU8(std::uint8_t v) { Mix(v); }
  void AddU16(std::uint16_t v);
  void AddU32(std::uint32_t v);
  void AddU64(std::uint64_t v);
  void AddInt(std::int32_t v) { AddU32(static_cast<std::uint32_t>(v)); }
  void AddBool(bool v) { Mix(v ? 1 : 0); }
  // The double's bits, so that any difference shows.
  void AddDouble(double v);
  void AddFloat(float v);
  // The length first, so that "ab" + "c" differs from "a" + "bc".
  void AddText(std::string_view text);

  std::uint64_t Value() const { return m_value; }

 private:
  void Mix(std::uint8_t b) {
    m_value ^= b;
    m_value *= 0x100000001b3ull;
  }
  std::uint64_t m_value = 0xcbf29ce484222325ull;
};
