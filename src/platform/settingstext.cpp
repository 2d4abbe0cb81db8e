/*
 * Parses settings text into a list of lines, looks values up in it and edits it in place. The
 * constructor gives each kept line a kind; sections and values also get their key path in lower
 * case, and lookups compare such folded forms, not the raw line. Query and Set both go through
 * FindValue, so they agree on which duplicate counts. Set and CreateKey change m_lines, with
 * AppendSection adding a missing section, and Text joins the raw lines again. Encode and Decode
 * must change together, or the next load misreads what Set wrote.
 */
#include "platform/settingstext.h"

#include <optional>

#include "platform/strings.h"

namespace plat {
namespace {

constexpr const char* kNewFileComment = "; Zembrak settings. Bytes written as %HH are escaped.";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Null for a value outside the four roots; KnownRoot is built on that, and AppendSection must not
// be reached with such a root.
const char* RootName(HKEY root) {
  switch (root) {
    case HKEY::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case HKEY::CurrentUser: return "HKEY_CURRENT_USER";
    case HKEY::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case HKEY::Users: return "HKEY_USERS";
  }
  return nullptr;
}

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up pass through, so accented
// letters still differ by case.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<HKEY> RootFromName(std::string_view name) {
  for (HKEY root : {HKEY::ClassesRoot, HKEY::CurrentUser, HKEY::LocalMachine, HKEY::Users})
    if (Fold(name) == Fold(RootName(root))) return root;
  return std::nullopt;
}

std::vector<std::string> SplitKey(std::string_view subkey) {
  const std::vector<std::string_view> parts = SplitParts(subkey, '\\');
  return {parts.begin(), parts.end()};
}

// The form in which keys are compared: "Software\\Foo\" split and folded gives "software\foo". An
// empty result means the root itself.
std::string FoldParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '\\';
    out += Fold(p);
  }
  return out;
}

enum class Field { Component, Name, Text };

// Escapes what the parser would otherwise trim, split on or reject. As Text, " 50% a" becomes
// "%2050%25 a": the space at the edge is escaped, the inner one is not.
std::string Encode(std::string_view s, Field field) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up compare as large values and b >> 4 stays within kHex.
    auto b = static_cast<unsigned char>(s[i]);
    bool edge = i == 0 || i + 1 == s.size();
    bool escape = b == '%' || b < 0x20 || b >= 0x7F || (b == ' ' && edge);
    if (field == Field::Component) escape = escape || b == '[' || b == ']';
    // At the start of a name these would make the line read as a header or a comment; further in
    // they are harmless. An '=' would end the name early wherever it stands.
    if (field == Field::Name) escape = escape || b == '=' || (i == 0 && (b == '[' || b == ';' || b == '#'));
    if (escape) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      // Both digits must be valid and not both zero, so "%41" gives 'A' while "%4", "%zz" and
      // "%00" stay as written.
      if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsText(std::string_view line) {
  for (const char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t') || b == 0x7F) return false;
  }
  return true;
}

// What a line says, without the byte-order mark that some editors put at the
// start of a file (and so within files put together from such files); the
// mark stays in the line as it stands.
std::string_view Content(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  return line;
}

bool IsHeader(std::string_view raw) {
  raw = Trim(Content(raw));
  return !raw.empty() && raw.front() == '[';
}

// The key a section header "[ROOT\part\part]" names.
bool ParseHeader(std::string_view inside, HKEY* root, std::vector<std::string>* parts) {
  // Split before decoding, so that a backslash written as %5C cannot pass for a separator. A part
  // that decodes to one is refused below, since FoldParts would make it look like two parts.
  std::vector<std::string> raw = SplitKey(inside);
  if (raw.empty()) return false;
  auto r = RootFromName(raw.front());
  if (!r) return false;
  parts->clear();
  for (std::size_t i = 1; i < raw.size(); ++i) {
    std::string part = Decode(raw[i]);
    if (part.find('\\') != std::string::npos) return false;
    parts->push_back(std::move(part));
  }
  *root = *r;
  return true;
}

}  // namespace

bool CSettingsText::KnownRoot(HKEY root) { return RootName(root) != nullptr; }

// One pass over the text. key, root and inSection carry the current section down to the values
// below it. A value line outside a readable section is kept as Other, so it is written back but
// never found.
CSettingsText::CSettingsText(std::string_view text) {
  bool first = true;
  bool inSection = false;
  bool orphaned = false;  // under a header never closed
  HKEY root{};
  std::string key;
  while (!text.empty()) {
    const std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    // Without the npos case, cut + 1 would wrap to 0 and a last line without a newline would be
    // read for ever.
    text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.remove_suffix(1);
    // The first line decides for the whole file, even if it is itself dropped; Text then gives
    // that ending to the other lines too.
    if (first) m_lineEnd = cr ? "\r\n" : "\n";
    first = false;
    if (line.size() > kMaxLineBytes || !IsText(line)) {
      m_damaged = true;
      // It may have been a section header: then the values below are not
      // the previous section's.
      if (line.find('[') != std::string_view::npos) {
        inSection = false;
        orphaned = true;
      }
      continue;
    }
    const std::string_view t = Trim(Content(line));
    Line l;
    l.raw = std::string(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
      m_lines.push_back(std::move(l));
      continue;
    }
    if (t.front() == '[') {
      inSection = orphaned = false;
      if (t.find(']') == std::string_view::npos) {
        // Where it ends, and so which key the lines below belong to, is not known.
        m_damaged = orphaned = true;
        continue;
      }
      std::vector<std::string> parts;
      // A header with text after the ']' or with an unknown root stays as Other. inSection is
      // already false, so the values below it are not credited to the section before.
      if (t.back() == ']' && ParseHeader(t.substr(1, t.size() - 2), &root, &parts)) {
        l.kind = Kind::Section;
        l.root = root;
        l.key = key = FoldParts(parts);
        inSection = true;
      }
      m_lines.push_back(std::move(l));
      continue;
    }
    // Comments and blank lines were stored above, so under a broken header only the other lines
    // are dropped.
    if (orphaned) continue;
    // The first '=' divides the line: "a%3Db = c=d" gives the name "a=b" and the text "c=d".
    // Trimming comes before decoding, so a space written as %20 at an edge survives.
    const std::size_t eq = t.find('=');
    if (inSection && eq != std::string_view::npos) {
      l.kind = Kind::Value;
      l.root = root;
      l.key = key;
      l.name = Decode(Trim(t.substr(0, eq)));
      l.folded = Fold(l.name);
      l.text = Decode(Trim(t.substr(eq + 1)));
    }
    m_lines.push_back(std::move(l));
  }
}

std::string CSettingsText::Text() const {
  std::string out;
  for (const Line& l : m_lines) {
    out += l.raw;
    out += m_lineEnd;
  }
  return out;
}

bool CSettingsText::KeyExists(HKEY root, std::string_view subkey) const {
  const std::string folded = FoldParts(SplitKey(subkey));
  // An empty path is the root itself, which exists without any section.
  if (folded.empty()) return KnownRoot(root);
  for (const Line& l : m_lines) {
    if (l.kind != Kind::Section || l.root != root) continue;
    if (l.key == folded) return true;
    // The backslash check keeps whole parts together: "software\foo" proves that "software"
    // exists, "softwarex" does not.
    if (l.key.size() > folded.size() && l.key.compare(0, folded.size(), folded) == 0 && l.key[folded.size()] == '\\')
      return true;
  }
  return false;
}

// Runs to the end instead of stopping at the first match, so the last duplicate wins. Gives -1
// when there is none; an index holds only until m_lines next grows.
int CSettingsText::FindValue(HKEY root, const std::string& key, const std::string& folded) const {
  int found = -1;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const Line& l = m_lines[i];
    if (l.kind == Kind::Value && l.root == root && l.key == key && l.folded == folded) found = static_cast<int>(i);
  }
  return found;
}

RegResult CSettingsText::Query(HKEY root, std::string_view subkey, std::string_view name, std::string* text) const {
  if (!KeyExists(root, subkey)) return RegResult::NoKey;
  const int i = FindValue(root, FoldParts(SplitKey(subkey)), Fold(name));
  if (i < 0) return RegResult::NoValue;
  if (text) *text = m_lines[static_cast<std::size_t>(i)].text;
  return RegResult::Ok;
}

// The caller must have checked the root and that the key has no section yet. In an empty file this
// adds the comment line, a blank line and the header, in that order.
void CSettingsText::AppendSection(HKEY root, const std::vector<std::string>& parts) {
  if (m_lines.empty()) m_lines.push_back(Line{Kind::Other, kNewFileComment, {}, {}, {}, {}, {}});
  if (!Trim(m_lines.back().raw).empty()) m_lines.push_back(Line{});
  Line h;
  h.kind = Kind::Section;
  h.raw = std::string("[") + RootName(root);
  for (const auto& p : parts) {
    h.raw += '\\';
    h.raw += Encode(p, Field::Component);
  }
  h.raw += ']';
  h.root = root;
  h.key = FoldParts(parts);
  m_lines.push_back(std::move(h));
}

bool CSettingsText::CreateKey(HKEY root, std::string_view subkey) {
  if (!KnownRoot(root) || KeyExists(root, subkey)) return false;
  AppendSection(root, SplitKey(subkey));
  return true;
}

// Creates the key when it has no section of its own, even if KeyExists is true because of a deeper
// key.
bool CSettingsText::Set(HKEY root, std::string_view subkey, std::string_view name, std::string_view text) {
  if (!KnownRoot(root)) return false;
  const std::vector<std::string> parts = SplitKey(subkey);
  const std::string key = FoldParts(parts);
  const std::string folded = Fold(name);
  if (const int i = FindValue(root, key, folded); i >= 0) {
    Line& l = m_lines[static_cast<std::size_t>(i)];
    if (l.text == text) return false;
    l.text = std::string(text);
    // Uses the spelling of the name already in the file, not the caller's; only case can differ.
    l.raw = Encode(l.name, Field::Name) + '=' + Encode(text, Field::Text);
    return true;
  }
  // After the last value of the key's last section.
  std::size_t section = m_lines.size();
  for (std::size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i].kind == Kind::Section && m_lines[i].root == root && m_lines[i].key == key) section = i;
  // The size serves as "not found", as no line has that index.
  if (section == m_lines.size()) {
    AppendSection(root, parts);
    section = m_lines.size() - 1;
  }
  std::size_t at = section + 1;
  for (std::size_t i = section + 1; i < m_lines.size() && !IsHeader(m_lines[i].raw); ++i)
    if (m_lines[i].kind == Kind::Value) at = i + 1;
  Line v;
  v.kind = Kind::Value;
  v.raw = Encode(name, Field::Name) + '=' + Encode(text, Field::Text);
  v.root = root;
  v.key = key;
  v.name = std::string(name);
  v.folded = folded;
  v.text = std::string(text);
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(v));
  return true;
}

}  // namespace plat
