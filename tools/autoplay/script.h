// The headless driver's input: key presses, typed text, mouse moves, the
// window's focus coming and going and purchases in the shop at given frames,
// from a script file or from the driver's own way through the menus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

struct Action {
  enum class Kind { KeyDown, KeyUp, Type, Mouse, Say, Focus, Buy };
  Kind kind = Kind::KeyDown;
  int key = 0;           // virtual-key code
  std::string text;      // for Type and Say
  int x = 0, y = 0;      // for Mouse
  bool focused = false;  // for Focus: gained, else lost
  int item = 0;          // for Buy: the shop's item
};

// One script line: an action at a frame, or an anchor that waits for a phase.
struct ScriptLine {
  bool anchor = false;
  bool during = false;  // anchor: its lines are dropped once the phase ends
  std::string phase;    // anchor: the phase name as printed, e.g. "event3"
  bool relative = false;
  std::uint64_t frame = 0;
  Action action;
  int lineNumber = 0;
};

// The virtual-key code of a key name (case ignored), or 0.
int KeyFromName(const std::string& name);

// Parses a script; on an error, nullopt with a one-line reason.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string* error);

// Runs a parsed script against the frames and phase entries of a run.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptLine> lines) : m_lines(std::move(lines)) {}
  // A phase whose first frame is frame.
  void PhaseEntered(const std::string& name, std::uint64_t frame);
  // The actions due at frame, in script order.
  std::vector<Action> Due(std::uint64_t frame);

 private:
  std::vector<ScriptLine> m_lines;
  std::size_t m_next = 0;
  std::uint64_t m_base = 0;       // frame 0 of absolute frame numbers
  std::uint64_t m_previous = 0;   // the previous line's frame
  std::size_t m_entryCursor = 0;  // phase entries before it are used up
  std::vector<std::pair<std::string, std::uint64_t>> m_entries;
  bool m_during = false;          // the lines now played belong to the phase entered
  std::size_t m_anchorEntry = 0;  // at that entry
  std::vector<int> m_held;        // keys this part of the script pressed and has not let go
};

// Posts an action to the game window as the window system would (Say and
// Buy post nothing: a purchase is the driver's to key in).
void PostAction(const Action& action);

}  // namespace autoplay
