/*
 * Formats an event's stored record as a length, a score or a time. GetRecordText reads the same
 * registry value both as a number and as text, because times need arithmetic while lengths and
 * scores keep the stored digits. Put then cuts the result to 15 characters in the one shared
 * buffer.
 */
#include "frontend/recordtext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/registry.h"
#include "frontend/halloffame.h"

namespace {

constexpr int kRecordTextSize = 16;

char gRecordText[kRecordTextSize];

// Whatever the stored text, the result keeps to its buffer: a number too
// long for its unit keeps as many leading characters as fit with it.
void Put(const std::string& text) {
  // Clearing the whole buffer also supplies the terminator, as at most 15 bytes are copied.
  std::memset(gRecordText, 0, sizeof gRecordText);
  std::memcpy(gRecordText, text.data(), std::min(text.size(), sizeof gRecordText - 1));
}

std::string FitWithUnit(std::string number, const char* unit) {
  // Both point units are seven characters long, which leaves eight for the number, so the unit is
  // never cut.
  const std::size_t room = kRecordTextSize - 1 - std::strlen(unit);
  if (number.size() > room) number.resize(room);
  return number + unit;
}

}  // namespace

const char* GetRecordText(int event) {
  const std::string name = "Rec" + std::to_string(event);
  const int number = RegReadInt(HKEY_LOCAL_MACHINE, kHallOfFameKey, name.c_str(), 0);
  char stored[256] = {};
  RegReadString(HKEY_LOCAL_MACHINE, kHallOfFameKey, name.c_str(), stored, sizeof stored);
  const std::string text = stored;

  std::string out;
  switch (event) {
    case 1:
    case 4: {
      // Hundredths of a metre: 345 reads 3.45 m.
      std::string digits = text.substr(0, kRecordTextSize - 1 - std::strlen(". m"));
      // An empty value reads "0." without a unit; a single digit 7 reads 0.07 m and 45 reads 0.45
      // m.
      if (digits.empty()) {
        out = "0.";
      } else if (digits.size() >= 3) {
        out = digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2) + " m";
      } else if (digits.size() == 2) {
        out = "0." + digits + " m";
      } else {
        out = "0.0" + digits + " m";
      }
      break;
    }
    case 6:
    case 7:
    case 8:
    case 9: out = FitWithUnit(text, number == 1 ? "  point" : " points"); break;
    case 2:
    case 3:
    case 5:
    case 10: {
      char buffer[32];
      const int seconds = number % 60;
      // 125 seconds read "2 : 05"; the zero is put in by hand for seconds below ten.
      std::snprintf(buffer, sizeof buffer, "%d : %s%d", number / 60, seconds < 10 ? "0" : "", seconds);
      out = buffer;
      break;
    }
    // Other event numbers give an empty text.
    default: break;
  }
  Put(out);
  return gRecordText;
}
