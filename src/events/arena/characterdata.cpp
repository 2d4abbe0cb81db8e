#include "events/arena/characterdata.h"

#include <cstdio>

#include "platform/files.h"

namespace {

// Reads a file byte by byte as the format defines its lines: each line into
// an 8-byte buffer holding at most 7 characters and a terminating zero.
class CLineReader {
 public:
  explicit CLineReader(CharacterDataReport* report) : m_report(report) {}

  // False once every value is taken: nothing later can change them.
  bool Feed(std::uint8_t c) {
    if (m_count >= kCharacterDataValues) {
      m_report->extraLines = true;
      return false;
    }
    if (m_length < kCharacterDataLineMax)
      m_line[m_length++] = static_cast<char>(c);
    else if (c != '\n' && c != '\r')
      m_report->longLines = true;
    if (c == '\n') EndLine();
    return true;
  }
  void Finish() {
    if (m_length > 0 && m_count < kCharacterDataValues) EndLine();
  }
  const std::array<int, kCharacterDataValues>& Values() const { return m_values; }

 private:
  void EndLine() {
    m_values[static_cast<std::size_t>(m_count++)] = ConvertLine();
    m_line.fill(0);
    m_length = 0;
    m_report->lines = m_count;
  }
  // The C library's decimal conversion of the buffer as a C string: at most
  // seven digits, so it cannot overflow.
  int ConvertLine() const {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < m_line.size() ? m_line[k] : '\0'; };
    while (at(i) == ' ' || at(i) == '\t' || at(i) == '\n' || at(i) == '\v' || at(i) == '\f' || at(i) == '\r') ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
    int value = 0;
    while (at(i) >= '0' && at(i) <= '9') value = value * 10 + (at(i++) - '0');
    return negative ? -value : value;
  }

  CharacterDataReport* m_report;
  std::array<char, kCharacterDataLineMax + 1> m_line{};
  int m_length = 0;
  int m_count = 0;
  std::array<int, kCharacterDataValues> m_values{};
};

}  // namespace

std::array<int, kCharacterDataValues> ParseCharacterValues(std::span<const std::uint8_t> text,
                                                           CharacterDataReport* report) {
  CharacterDataReport own;
  CharacterDataReport& r = report ? *report : own;
  CLineReader reader(&r);
  for (const std::uint8_t c : text)
    if (!reader.Feed(c)) break;
  reader.Finish();
  return reader.Values();
}

ArenaCharacterData CharacterDataFromValues(const std::array<int, kCharacterDataValues>& values, int speed,
                                           CharacterDataReport* report) {
  ArenaCharacterData d;
  for (int k = 0; k < kArenaAnimations; ++k) {
    const auto i = static_cast<std::size_t>(k);
    int anim = values[i];
    if (anim < 0 || anim >= kArenaAnimations) {
      anim = k;
      if (report) ++report->actionsReplaced;
    }
    d.actionAnim[i] = anim;
    d.firstFrames[i] = values[i + 11];
    d.frameCounts[i] = values[i + 22];
  }
  d.hotX = values[33];
  d.hotY = values[34];
  d.maxEnergy = values[35];
  d.step = ArenaStepOfSpeed(speed);
  return d;
}

ArenaCharacterData ParseCharacterData(std::span<const std::uint8_t> text, int speed, CharacterDataReport* report) {
  CharacterDataReport own;
  CharacterDataReport& r = report ? *report : own;
  r.opened = true;
  return CharacterDataFromValues(ParseCharacterValues(text, &r), speed, &r);
}

ArenaCharacterData ReadCharacterData(const char* path, int speed, CharacterDataReport* report) {
  CharacterDataReport own;
  CharacterDataReport& r = report ? *report : own;
  r = CharacterDataReport{};
  CLineReader reader(&r);
  if (FILE* f = path ? plat::OpenFile(path, "rb") : nullptr) {
    r.opened = true;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
      if (!reader.Feed(static_cast<std::uint8_t>(c))) break;
    if (std::ferror(f)) r.opened = false;
    std::fclose(f);
  }
  reader.Finish();
  return CharacterDataFromValues(reader.Values(), speed, &r);
}

int ArenaStepOfSpeed(int speed) {
  if (speed < 35) return 4;
  if (speed < 55) return 5;
  if (speed < 70) return 6;
  return 7;
}

namespace {
constexpr const char* kJavelinFiles[6] = {"data\\Slob.jcd",   "data\\monkey.jcd",   "data\\Stud.jcd",
                                          "data\\Jungle.jcd", "data\\Kangaroo.jcd", "data\\alien.jcd"};
constexpr const char* kSkatingFiles[6] = {"data\\Slob.skd",   "data\\monkey.skd",   "data\\Stud.skd",
                                          "data\\Jungle.skd", "data\\Kangaroo.skd", "data\\alien.skd"};
}  // namespace

const char* JavelinDataFile(int character) {
  return character >= 0 && character < 6 ? kJavelinFiles[character] : nullptr;
}

const char* SkatingDataFile(int character) {
  return character >= 0 && character < 6 ? kSkatingFiles[character] : nullptr;
}
