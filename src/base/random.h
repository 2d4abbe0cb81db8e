// The program's one random generator. Every machine of a network game draws
// the same numbers in the same order from the same seed, so its arithmetic is
// fixed to the bit.
#pragma once

#include <cstdint>

void SeedRandom(std::uint32_t seed);
// A raw 15-bit draw (0..32767); it advances the generator but does not
// change GetLastRandom.
int RandomRaw();
// 0..n-1 for n >= 1; -1 for 0; n..-1 for negative n.
int RandomInt(int n);
// 0 up to 0.99999999907.
double RandomFloat();
// The raw value behind the last RandomInt or RandomFloat.
int GetLastRandom();
// The generator's whole state, for comparing machines.
std::uint32_t RandomState();
