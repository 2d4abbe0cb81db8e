/*
 * Feeds values to Mix one byte at a time, low byte first, so the result depends on the values and
 * their order, not on the machine's byte order.
 */
#include "screen/statehash.h"

#include <bit>

void CStateHash::AddBytes(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) Mix(b);
}

void CStateHash::AddU16(std::uint16_t v) {
  // 0x1234 is mixed as 0x34, then 0x12.
  Mix(static_cast<std::uint8_t>(v));
  Mix(static_cast<std::uint8_t>(v >> 8));
}

void CStateHash::AddU32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) Mix(static_cast<std::uint8_t>(v >> (8 * i)));
}

void CStateHash::AddU64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) Mix(static_cast<std::uint8_t>(v >> (8 * i)));
}

// 0.0 and -0.0 compare equal but hash differently.
void CStateHash::AddDouble(double v) { AddU64(std::bit_cast<std::uint64_t>(v)); }

void CStateHash::AddFloat(float v) { AddU32(std::bit_cast<std::uint32_t>(v)); }

void CStateHash::AddText(std::string_view text) {
  AddU32(static_cast<std::uint32_t>(text.size()));
  for (const char c : text) Mix(static_cast<std::uint8_t>(c));
}
