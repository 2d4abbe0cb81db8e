/*
 * Turns text holding one integer per line into SwimmerData, joined with three figures worked out
 * from the endurance and speed passed in. A small reader takes one byte at a time, so text in
 * memory and an open file share the same conversion, and a value's meaning depends only on its
 * line's position. Absent lines leave zeros, and oddities in the text go into the report instead
 * of stopping the parse.
 */
#include "events/race/swimming/swimmerdata.h"

#include <cstdio>

#include "platform/files.h"

namespace {

class CLineReader {
 public:
  explicit CLineReader(SwimmerDataReport* report) : m_report(report) {}

  // False once every value is taken.
  bool Feed(std::uint8_t c) {
    if (m_count >= kSwimmerDataValues) {
      m_report->extraLines = true;
      return false;
    }
    // Bytes past the limit are dropped, but the newline still ends the line, so an overlong line
    // yields one value and later lines keep their positions.
    if (m_length < kSwimmerDataLineMax)
      m_line[static_cast<std::size_t>(m_length++)] = static_cast<char>(c);
    else if (c != '\n' && c != '\r')
      m_report->longLines = true;
    if (c == '\n') EndLine();
    return true;
  }
  void Finish() {
    // Takes a last line that has no newline.
    if (m_length > 0 && m_count < kSwimmerDataValues) EndLine();
  }
  const std::array<int, kSwimmerDataValues>& Values() const { return m_values; }

 private:
  void EndLine() {
    // A blank line also fills a slot, with 0, and so shifts the values after it.
    m_values[static_cast<std::size_t>(m_count++)] = ConvertLine();
    m_line.fill(0);
    m_length = 0;
    m_report->lines = m_count;
  }
  // At most seven digits: no overflow.
  int ConvertLine() const {
    // Trailing text is ignored and a line without a leading number gives 0: "-12 x" becomes -12.
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < m_line.size() ? m_line[k] : '\0'; };
    while (at(i) == ' ' || at(i) == '\t' || at(i) == '\n' || at(i) == '\v' || at(i) == '\f' || at(i) == '\r') ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
    int value = 0;
    while (at(i) >= '0' && at(i) <= '9') value = value * 10 + (at(i++) - '0');
    return negative ? -value : value;
  }

  SwimmerDataReport* m_report;
  std::array<char, kSwimmerDataLineMax + 1> m_line{};
  int m_length = 0;
  int m_count = 0;
  std::array<int, kSwimmerDataValues> m_values{};
};

}  // namespace

std::array<int, kSwimmerDataValues> ParseSwimmerValues(std::span<const std::uint8_t> text, SwimmerDataReport* report) {
  SwimmerDataReport own;
  CLineReader reader(report ? report : &own);
  for (const std::uint8_t c : text)
    if (!reader.Feed(c)) break;
  reader.Finish();
  return reader.Values();
}

// Endurance 50 gives 50000 / 350 = 142; below 1 it counts as 1, so the divisor is never zero.
int SwimAirUse(int endurance) { return 50000 / (7 * (endurance < 1 ? 1 : endurance)); }

int SwimAirRefill(int endurance, int speed) {
  // Divided as doubles to keep the fraction: endurance 50 and speed 40 give 1.25 * 70 = 87.5, cut
  // to 87.
  return static_cast<int>(static_cast<double>(endurance) / (speed < 1 ? 1 : speed) * 70.0);
}

int SwimSpeedClass(int speed) {
  if (speed < 25) return 5;
  if (speed < 35) return 6;
  if (speed < 45) return 7;
  if (speed < 55) return 8;
  if (speed < 70) return 9;
  return 10;
}

SwimmerData SwimmerDataFromValues(const std::array<int, kSwimmerDataValues>& v, int endurance, int speed,
                                  SwimmerDataReport*) {
  SwimmerData d;
  for (int a = 0; a < kSwimAnimations; ++a) {
    const auto i = static_cast<std::size_t>(a);
    d.firstFrames[i] = v[i];
    d.frameCounts[i] = v[i + 10];
  }
  for (std::size_t i = 0; i < 4; ++i) d.unused[i] = v[20 + i];
  d.airUse = SwimAirUse(endurance);
  d.speedClass = SwimSpeedClass(speed);
  d.airRefill = SwimAirRefill(endurance, speed);
  d.maxEnergy = v[27];
  d.faceLimit = -v[28];
  return d;
}

SwimmerData ParseSwimmerData(std::span<const std::uint8_t> text, int endurance, int speed, SwimmerDataReport* report) {
  SwimmerDataReport own;
  SwimmerDataReport& r = report ? *report : own;
  // ParseSwimmerValues doesn't clear the report, so old flags must go here.
  r = SwimmerDataReport{};
  r.opened = true;
  return SwimmerDataFromValues(ParseSwimmerValues(text, &r), endurance, speed, &r);
}

SwimmerData ReadSwimmerData(const char* path, int endurance, int speed, SwimmerDataReport* report) {
  SwimmerDataReport own;
  SwimmerDataReport& r = report ? *report : own;
  r = SwimmerDataReport{};
  CLineReader reader(&r);
  if (FILE* f = path ? plat::OpenFile(path, "rb") : nullptr) {
    r.opened = true;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
      if (!reader.Feed(static_cast<std::uint8_t>(c))) break;
    // A read error is reported as not opened, yet the values read before it are still used.
    if (std::ferror(f)) r.opened = false;
    std::fclose(f);
  }
  reader.Finish();
  return SwimmerDataFromValues(reader.Values(), endurance, speed, &r);
}

namespace {
constexpr const char* kFiles[6] = {"data\\Slob.swd",   "data\\monkey.swd",   "data\\Stud.swd",
                                   "data\\Jungle.swd", "data\\Kangaroo.swd", "data\\alien.swd"};
}  // namespace

const char* SwimmerDataFile(int character) { return character >= 0 && character < 6 ? kFiles[character] : nullptr; }
