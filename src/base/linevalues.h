// Data files of plain text, one decimal integer per line, as the C library's
// decimal conversion reads each line (blanks, a sign, digits; anything else
// ends it; no digits give 0) from its first 7 characters, so no value has
// more than seven digits. A missing or short file leaves the values it lacks
// 0; lines past the last value are ignored.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int kLineValueMax = 7;

// What a reading met besides well-formed values.
struct LineValuesReport {
  bool opened = false;      // the file was there and readable
  int lines = 0;            // values taken
  bool extraLines = false;  // the file goes on past the last value
  bool longLines = false;   // a line had more than 7 characters before its line feed
};

// Fills values from the text; the report's counts are added to.
void ParseLineValues(std::span<const std::uint8_t> text, std::span<int> values, LineValuesReport& report);
// The same from the file at a full path (through the path resolver); a
// missing file reads as an empty one and is not created.
void ReadLineValues(const char* path, std::span<int> values, LineValuesReport& report);
