// The registry keys and values the game keeps, in one settings file:
// $ZEMBRAK_SETTINGS when set, else $XDG_CONFIG_HOME/zembrak/settings.ini, else
// ~/.config/zembrak/settings.ini. Key paths and value names ignore ASCII
// letter case; values are text of any bytes but NUL. Every change rewrites
// the file atomically, keeping every line it does not change (see
// settingstext.h). A file that cannot be read whole (not text, a line too
// long, a section header never closed, too big, a folder, unreadable) is set
// aside as "<file>.bad-YYYYMMDD-HHMMSS", never over an earlier one, with one
// line on standard error; what could be read of it is kept and used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class HKEY : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
};
inline constexpr HKEY HKEY_CLASSES_ROOT = HKEY::ClassesRoot;
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::LocalMachine;
inline constexpr HKEY HKEY_USERS = HKEY::Users;

// Points the registry at a file of the caller's choice (tests, tools); an
// empty path goes back to the environment's choice, which is looked up anew
// on every call.
void SetSettingsFile(std::string path);
std::string SettingsFile();

// A root always exists; a subkey exists once created, also with no values,
// and so do all the keys above it. Subkeys are separated by backslashes.
bool RegKeyExists(HKEY root, std::string_view subkey);
// Creates the key (a no-op when it exists); false when the file cannot be written.
bool RegCreateKey(HKEY root, std::string_view subkey);

enum class RegResult { Ok, NoKey, NoValue };
// The value's text into *text (untouched unless Ok).
RegResult RegQueryValue(HKEY root, std::string_view subkey, std::string_view name, std::string* text);
// Stores text (cut at its first NUL), creating the key; false when the file
// cannot be written, and then nothing has changed.
bool RegSetValue(HKEY root, std::string_view subkey, std::string_view name, std::string_view text);

// While one lives, changes are kept in memory and written in one go when the
// outermost one ends: a crash or a failed write leaves either every change
// or none. Changes made meanwhile report success; End tells whether they
// were written (when not, none of them stays).
class CRegBatch {
 public:
  CRegBatch();
  ~CRegBatch();
  CRegBatch(const CRegBatch&) = delete;
  CRegBatch& operator=(const CRegBatch&) = delete;
  bool End();

 private:
  bool m_ended = false;
  bool m_written = true;
};

}  // namespace plat
