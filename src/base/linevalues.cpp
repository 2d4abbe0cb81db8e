/*
 * Turns text into integers one byte at a time through CLineReader, whether the bytes come from
 * memory or a file. Feed collects a line and lets EndLine convert it at the line feed; Finish must
 * follow the last byte to take a final line that has none.
 */
#include "base/linevalues.h"

#include <array>
#include <cstdio>

#include "platform/files.h"

namespace {

// Each line into an 8-byte buffer holding at most 7 characters and a
// terminating zero, as the format defines its lines.
class CLineReader {
 public:
  CLineReader(std::span<int> values, LineValuesReport& report) : m_values(values), m_report(report) {}

  // False once every value is taken: nothing later can change them.
  bool Feed(std::uint8_t c) {
    if (m_count >= m_values.size()) {
      m_report.extraLines = true;
      return false;
    }
    if (m_length < kLineValueMax)
      m_line[m_length++] = static_cast<char>(c);
    else if (c != '\n' && c != '\r')
      m_report.longLines = true;
    // A line feed ends the line even when the buffer was full and could not store it. The rest of
    // an overlong line is dropped: 123456789 gives 1234567.
    if (c == '\n') EndLine();
    return true;
  }
  void Finish() {
    // Text that ends in a line feed has length 0 here, so no extra value is taken.
    if (m_length > 0 && m_count < m_values.size()) EndLine();
  }

 private:
  void EndLine() {
    m_values[m_count++] = ConvertLine();
    m_line.fill(0);
    m_length = 0;
    m_report.lines = static_cast<int>(m_count);
  }
  // At most seven digits: no overflow.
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

  std::span<int> m_values;
  LineValuesReport& m_report;
  std::array<char, kLineValueMax + 1> m_line{};
  std::size_t m_length = 0;
  std::size_t m_count = 0;
};

}  // namespace

void ParseLineValues(std::span<const std::uint8_t> text, std::span<int> values, LineValuesReport& report) {
  CLineReader reader(values, report);
  for (const std::uint8_t c : text)
    if (!reader.Feed(c)) break;
  reader.Finish();
}

void ReadLineValues(const char* path, std::span<int> values, LineValuesReport& report) {
  CLineReader reader(values, report);
  if (FILE* f = path ? plat::OpenFile(path, "rb") : nullptr) {
    report.opened = true;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
      if (!reader.Feed(static_cast<std::uint8_t>(c))) break;
    // A read error counts as not readable, though values taken before it stay.
    if (std::ferror(f)) report.opened = false;
    std::fclose(f);
  }
  reader.Finish();
}
