// The text of the settings file, line by line, one section per key:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Brenvald\ZEMBRAK\1.0\CONFIG]
//   EXEPATH=/home/me/zembrak/program/
//
// Every line is kept as it stands and written back in its place: comments,
// blank lines, sections of roots that do not exist, lines that are not
// "name=value", values before the first section. Only a value the game
// changes is written anew, and a new value goes at the end of its section.
// Bytes that would break a line are written as %HH; a '%' not followed by
// two hex digits (other than 00) stands for itself, as a hand edit means it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace plat {

class CSettingsText {
 public:
  // A line longer than this is not settings text.
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  CSettingsText() = default;
  explicit CSettingsText(std::string_view text);

  // The four roots a key can be under.
  static bool KnownRoot(HKEY root);

  // Some of the text could not be kept: a line with bytes that are not text
  // (control characters other than tab) or longer than kMaxLineBytes, or a
  // section header never closed; when what is dropped may have been a
  // header (it holds a '['), the values under it go too. The rest is kept
  // and read.
  bool Damaged() const { return m_damaged; }
  // The text to write: every line kept, in its place, with the line ending
  // of the first line.
  std::string Text() const;
  bool Empty() const { return m_lines.empty(); }

  // As the registry functions: a key exists when a section names it or a key below it.
  bool KeyExists(HKEY root, std::string_view subkey) const;
  // The last line of the value wins when it is given more than once.
  RegResult Query(HKEY root, std::string_view subkey, std::string_view name, std::string* text) const;
  // False when the value already held the text (nothing changed).
  bool Set(HKEY root, std::string_view subkey, std::string_view name, std::string_view text);
  // False when the key already existed.
  bool CreateKey(HKEY root, std::string_view subkey);

 private:
  enum class Kind { Other, Section, Value };
  struct Line {
    Kind kind = Kind::Other;
    std::string raw;                 // as it stands in the file, without its line ending
    HKEY root{};                     // Section, Value: the key (of the section the value is in)
    std::string key;                 // its path in lower case, parts joined by '\'
    std::string name, folded, text;  // Value
  };

  int FindValue(HKEY root, const std::string& key, const std::string& folded) const;
  void AppendSection(HKEY root, const std::vector<std::string>& parts);

  std::vector<Line> m_lines;
  std::string m_lineEnd = "\n";
  bool m_damaged = false;
};

}  // namespace plat
