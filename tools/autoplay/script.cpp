/*
 * Turns script text into a flat list of lines and plays that list against the frames of a run.
 * ParseScript expands the shorthand verbs, tap and overlay, into plain key presses and releases,
 * so the player meets single actions and anchors only. PhaseEntered records when phases begin, and
 * Due walks the list with one forward cursor, tying anchors to those records and returning what
 * has fallen due. A phase has to be reported before the Due call that should react to it.
 * PostAction is the separate last step that turns one action into window messages.
 */
#include "autoplay/script.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <utility>

#include "frontend/shop.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace autoplay {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct NamedKey {
  const char* name;
  int key;
};

// clang-format off
constexpr NamedKey kKeys[] = {
    {"SPACE", plat::VK_SPACE},   {"RETURN", plat::VK_RETURN}, {"ENTER", plat::VK_RETURN},
    {"ESCAPE", plat::VK_ESCAPE}, {"ESC", plat::VK_ESCAPE},    {"TAB", plat::VK_TAB},
    {"BACK", plat::VK_BACK},     {"BACKSPACE", plat::VK_BACK}, {"LEFT", plat::VK_LEFT},
    {"RIGHT", plat::VK_RIGHT},   {"UP", plat::VK_UP},         {"DOWN", plat::VK_DOWN},
    {"SHIFT", plat::VK_SHIFT},   {"CONTROL", plat::VK_CONTROL}, {"CTRL", plat::VK_CONTROL},
    {"ALT", plat::VK_MENU},      {"LBUTTON", plat::VK_LBUTTON}, {"RBUTTON", plat::VK_RBUTTON},
    {"HOME", plat::VK_HOME},     {"END", plat::VK_END},       {"INSERT", plat::VK_INSERT},
    {"DELETE", plat::VK_DELETE}, {"PAGEUP", plat::VK_PRIOR},  {"PAGEDOWN", plat::VK_NEXT},
};
// clang-format on

// The shop's items by the names a script gives them.
constexpr std::pair<const char*, int> kItems[] = {{"STRENGTH", kItemStrength},   {"SPEED", kItemSpeed},
                                                  {"ENDURANCE", kItemEndurance}, {"WEAPONS", kItemWeapons},
                                                  {"PILL", kItemPill},           {"JUICE", kItemJuice}};

// Accepts plain decimal digits only, so signs, blanks and an empty string fail. The limit of 18
// digits keeps v from overflowing 64 bits, and *out is untouched on failure.
bool ParseNumber(const std::string& s, std::uint64_t* out) {
  if (s.empty() || s.size() > 18) return false;
  std::uint64_t v = 0;
  for (const char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  *out = v;
  return true;
}

}  // namespace

int KeyFromName(const std::string& name) {
  const std::string n = Upper(name);
  // The virtual-key codes of the letters and digits equal their upper-case ASCII codes, so the
  // character itself is the answer. A lone "F" ends here and never reaches the function keys
  // below.
  if (n.size() == 1 && (std::isalnum(static_cast<unsigned char>(n[0])))) return n[0];
  if (n.size() >= 2 && n[0] == 'F') {
    std::uint64_t f = 0;
    // F5 gives VK_F1 + 4. A number outside 1 to 12 falls through to the table and ends as 0.
    if (ParseNumber(n.substr(1), &f) && f >= 1 && f <= 12) return plat::VK_F1 + static_cast<int>(f) - 1;
  }
  // Any other key can be given by its decimal code: "VK65" is the A key.
  if (n.size() > 2 && n.starts_with("VK")) {
    std::uint64_t v = 0;
    if (ParseNumber(n.substr(2), &v) && v >= 1 && v <= 255) return static_cast<int>(v);
  }
  for (const NamedKey& k : kKeys)
    if (n == k.name) return k.key;
  return 0;
}

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string* error) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // number is captured by reference, so the message carries the line being read at the time of the
  // failure.
  const auto fail = [&](const std::string& why) {
    *error = "script line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before any
    // parsing, so typed text cannot contain a '#' either.
    const std::size_t hash = raw.find('#');
    std::string body = raw.substr(0, hash);
    std::istringstream words(body);
    std::string first;
    if (!(words >> first)) continue;
    ScriptLine line;
    line.lineNumber = number;
    if (Upper(first) == "AFTER" || Upper(first) == "DURING") {
      // The phase name keeps its case, because the player compares it exactly with the reported
      // names.
      if (!(words >> line.phase)) return fail("'" + first + "' needs a phase name");
      line.anchor = true;
      line.during = Upper(first) == "DURING";
      lines.push_back(line);
      continue;
    }
    std::string frameText = first;
    if (frameText[0] == '+') {
      line.relative = true;
      frameText.erase(0, 1);
    }
    // A lone "+" leaves an empty string here, which ParseNumber rejects.
    if (!ParseNumber(frameText, &line.frame)) return fail("'" + first + "' is not a frame number");
    std::string what;
    if (!(words >> what)) return fail("nothing to do at frame " + first);
    const std::string verb = Upper(what);
    if (verb == "TYPE" || verb == "SAY") {
      // The rest of the line after one space, as it stands (a comment is cut).
      const std::size_t at = body.find(what) + what.size();
      line.action.kind = verb == "TYPE" ? Action::Kind::Type : Action::Kind::Say;
      line.action.text = at < body.size() ? body.substr(at + 1) : "";
    } else if (verb == "MOUSE") {
      std::uint64_t x = 0, y = 0;
      std::string xs, ys;
      // PostAction packs both coordinates into 16 bits each, hence the upper limit.
      if (!(words >> xs >> ys) || !ParseNumber(xs, &x) || !ParseNumber(ys, &y) || x > 65535 || y > 65535)
        return fail("'mouse' needs two coordinates");
      line.action.kind = Action::Kind::Mouse;
      line.action.x = static_cast<int>(x);
      line.action.y = static_cast<int>(y);
    } else if (verb == "FOCUS") {
      std::string how;
      if (!(words >> how) || (Upper(how) != "LOST" && Upper(how) != "GAINED"))
        return fail("'focus' needs lost or gained");
      line.action.kind = Action::Kind::Focus;
      line.action.focused = Upper(how) == "GAINED";
    } else if (verb == "BUY") {
      std::string name;
      // A missing name leaves the string empty, which matches no item and ends in the same error
      // as an unknown one.
      words >> name;
      const auto* item =
          std::find_if(std::begin(kItems), std::end(kItems), [&](const auto& k) { return Upper(name) == k.first; });
      if (item == std::end(kItems)) return fail("'buy' needs strength, speed, endurance, weapons, pill or juice");
      line.action.kind = Action::Kind::Buy;
      line.action.item = item->second;
    } else if (verb == "OVERLAY") {
      std::string how;
      if (!(words >> how) || (Upper(how) != "OPEN" && Upper(how) != "CLOSE"))
        return fail("'overlay' needs open or close");
      // A person's keys. The overlay opens on its first page at the first
      // item, from which Up wraps to "Return To Game"; Enter comes a few
      // steps later, or the same step would choose the first item.
      const auto tap = [&](int key, std::uint64_t after) {
        // Works on the shared line and leaves it relative, so taps can be chained. "100 overlay
        // close" gives Up down at 100 and up at 101, then Return down at 104 and up at 105.
        line.action.kind = Action::Kind::KeyDown;
        line.action.key = key;
        lines.push_back(line);
        line.relative = true;
        line.frame = 1;
        line.action.kind = Action::Kind::KeyUp;
        lines.push_back(line);
        line.frame = after;
      };
      if (Upper(how) == "OPEN") {
        tap(plat::VK_ESCAPE, 0);
      } else {
        tap(plat::VK_UP, 3);
        tap(plat::VK_RETURN, 0);
      }
      // The taps have already stored their lines; the common push at the end would add the last
      // release twice.
      continue;
    } else {
      const int key = KeyFromName(what);
      if (!key) return fail("unknown key '" + what + "'");
      std::string state;
      if (!(words >> state)) return fail("'" + what + "' needs down, up or tap");
      state = Upper(state);
      line.action.key = key;
      if (state == "DOWN") {
        line.action.kind = Action::Kind::KeyDown;
      } else if (state == "UP") {
        line.action.kind = Action::Kind::KeyUp;
      } else if (state == "TAP") {
        line.action.kind = Action::Kind::KeyDown;
        // Only the press is stored here; the release goes through the common push. A following
        // "+5" therefore counts from the release: a tap at 10 lets go at 11, and the next line
        // acts at 16.
        lines.push_back(line);
        line.relative = true;
        line.frame = 1;
        line.action.kind = Action::Kind::KeyUp;
      } else {
        return fail("'" + state + "' is not down, up or tap");
      }
    }
    lines.push_back(line);
  }
  return lines;
}

void ScriptPlayer::PhaseEntered(const std::string& name, std::uint64_t frame) { m_entries.emplace_back(name, frame); }

std::vector<Action> ScriptPlayer::Due(std::uint64_t frame) {
  std::vector<Action> due;
  for (;;) {
    // Tested before any line is played, so a line falling on the very frame of the next phase is
    // dropped.
    if (m_during && m_anchorEntry + 1 < m_entries.size() && m_entries[m_anchorEntry + 1].second <= frame) {
      // The phase is over: its lines go unplayed, and what they hold is let go.
      m_during = false;
      // Set to the frame of the entry that ended the phase, so that a following anchor can still
      // match that same entry.
      m_previous = m_entries[m_anchorEntry + 1].second;
      for (const int key : m_held) due.push_back(Action{Action::Kind::KeyUp, key, {}, 0, 0, false, 0});
      m_held.clear();
      while (m_next < m_lines.size() && !m_lines[m_next].anchor) ++m_next;
      continue;
    }
    if (m_next >= m_lines.size()) break;
    const ScriptLine& line = m_lines[m_next];
    if (line.anchor) {
      // The first entry into the phase since the previous line acted.
      std::size_t i = m_entryCursor;
      while (i < m_entries.size() && (m_entries[i].first != line.phase || m_entries[i].second < m_previous)) ++i;
      // The phase has not come yet; m_next stays on the anchor and a later call looks again.
      if (i == m_entries.size()) break;
      // Directly after an anchor "10" and "+10" mean the same frame, since both counts start at
      // the entry.
      m_base = m_previous = m_entries[i].second;
      // An entry serves one anchor only, so two anchors on the same phase name wait for two
      // entries.
      m_entryCursor = i + 1;
      m_during = line.during;
      m_anchorEntry = i;
      m_held.clear();
      ++m_next;
      continue;
    }
    const std::uint64_t at = line.relative ? m_previous + line.frame : m_base + line.frame;
    if (at > frame) break;
    // The scheduled frame is kept, not the frame of this call, so a late call does not shift the
    // relative lines that follow.
    m_previous = at;
    const bool held = std::find(m_held.begin(), m_held.end(), line.action.key) != m_held.end();
    // A key is listed once however often it is pressed, so the end of the phase releases it once.
    if (line.action.kind == Action::Kind::KeyDown && !held) m_held.push_back(line.action.key);
    if (line.action.kind == Action::Kind::KeyUp) std::erase(m_held, line.action.key);
    due.push_back(line.action);
    ++m_next;
  }
  return due;
}

void PostAction(const Action& action) {
  const plat::HWND window = plat::MainWindow();
  switch (action.kind) {
    case Action::Kind::KeyDown:
      plat::PostMessage(window, plat::WM_KEYDOWN, static_cast<std::uintptr_t>(action.key), 1);
      break;
    case Action::Kind::KeyUp:
      // A key-up message carries bit 31 set. The 1 is widened first because shifting a 32-bit int
      // that far would reach its sign bit.
      plat::PostMessage(window, plat::WM_KEYUP, static_cast<std::uintptr_t>(action.key),
                        1 | plat::kKeyRepeatBit | (std::intptr_t{1} << 31));
      break;
    case Action::Kind::Type:
      // One message per byte; the cast keeps bytes above 127 from being sign-extended.
      for (const char c : action.text) plat::PostMessage(window, plat::WM_CHAR, static_cast<unsigned char>(c), 1);
      break;
    case Action::Kind::Focus: plat::PostMessage(window, plat::WM_ACTIVATEAPP, action.focused ? 1 : 0, 0); break;
    case Action::Kind::Mouse:
      // x goes into the low word and y into the high word: 320, 240 becomes 240 * 65536 + 320 =
      // 15728960.
      plat::PostMessage(window, plat::WM_MOUSEMOVE, 0,
                        static_cast<std::intptr_t>((static_cast<std::uint32_t>(action.x) & 0xFFFF) |
                                                   ((static_cast<std::uint32_t>(action.y) & 0xFFFF) << 16)));
      break;
    case Action::Kind::Say:
    case Action::Kind::Buy: break;
  }
}

}  // namespace autoplay
