// The settings file, one section per key:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Brenvald\ZEMBRAK\1.0\CONFIG]
//   EXEPATH=/home/me/zembrak/program/
//
// Bytes that would break a line (control characters, '%', bytes from 0x7F,
// '=' in names, brackets in key names, spaces at either end) are written as
// %HH, so every value but one holding NUL comes back as it was stored.
// Blank lines and lines starting with ';' or '#' are ignored.
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {
namespace {

struct Value {
  std::string name;
  std::string folded;
  std::string text;
};

struct Key {
  HKEY root;
  std::vector<std::string> parts;
  std::string folded;  // parts in lower case, joined by '\'
  std::vector<Value> values;
};

struct Store {
  std::vector<Key> keys;
};

struct FileId {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long mtimeSec = 0;
  long long mtimeNsec = 0;
  bool operator==(const FileId&) const = default;
};

struct Cache {
  bool valid = false;
  std::string path;
  FileId id;
  Store store;
  bool unusable = false;  // present but unreadable or not parseable
};

std::mutex gMutex;
std::string gOverride;
Cache gCache;

const char* RootName(HKEY root) {
  switch (root) {
    case HKEY::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case HKEY::CurrentUser: return "HKEY_CURRENT_USER";
    case HKEY::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case HKEY::Users: return "HKEY_USERS";
  }
  return nullptr;
}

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
  std::vector<std::string> parts;
  while (!subkey.empty()) {
    std::size_t cut = subkey.find('\\');
    std::string_view part = subkey.substr(0, cut);
    if (!part.empty()) parts.emplace_back(part);
    if (cut == std::string_view::npos) break;
    subkey.remove_prefix(cut + 1);
  }
  return parts;
}

std::string FoldParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '\\';
    out += Fold(p);
  }
  return out;
}

enum class Field { Component, Name, Text };

std::string Encode(std::string_view s, Field field) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    bool edge = i == 0 || i + 1 == s.size();
    bool escape = b == '%' || b < 0x20 || b >= 0x7F || (b == ' ' && edge);
    if (field == Field::Component) escape = escape || b == '[' || b == ']';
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

std::optional<std::string> Decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return std::nullopt;
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

Key* FindKey(Store& store, HKEY root, const std::string& folded) {
  for (auto& k : store.keys)
    if (k.root == root && k.folded == folded) return &k;
  return nullptr;
}

Key& AddKey(Store& store, HKEY root, std::vector<std::string> parts) {
  std::string folded = FoldParts(parts);
  if (Key* k = FindKey(store, root, folded)) return *k;
  store.keys.push_back(Key{root, std::move(parts), std::move(folded), {}});
  return store.keys.back();
}

void SetValue(Key& key, std::string_view name, std::string_view text) {
  std::string folded = Fold(name);
  for (auto& v : key.values) {
    if (v.folded == folded) {
      v.text = std::string(text);
      return;
    }
  }
  key.values.push_back(Value{std::string(name), std::move(folded), std::string(text)});
}

std::optional<Store> Parse(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  Store store;
  Key* current = nullptr;
  while (!text.empty()) {
    std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return std::nullopt;
      std::vector<std::string> raw = SplitKey(line.substr(1, line.size() - 2));
      if (raw.empty()) return std::nullopt;
      auto root = RootFromName(raw.front());
      if (!root) return std::nullopt;
      std::vector<std::string> parts;
      for (std::size_t i = 1; i < raw.size(); ++i) {
        auto part = Decode(raw[i]);
        if (!part || part->empty() || part->find('\\') != std::string::npos) return std::nullopt;
        parts.push_back(std::move(*part));
      }
      current = &AddKey(store, *root, std::move(parts));
      continue;
    }
    std::size_t eq = line.find('=');
    if (!current || eq == std::string_view::npos) return std::nullopt;
    auto name = Decode(Trim(line.substr(0, eq)));
    auto value = Decode(Trim(line.substr(eq + 1)));
    if (!name || !value) return std::nullopt;
    SetValue(*current, *name, *value);
  }
  return store;
}

std::string Serialize(const Store& store) {
  std::string out = "; Zembrak settings. Bytes written as %HH are escaped.\n";
  for (const auto& k : store.keys) {
    out += "\n[";
    out += RootName(k.root);
    for (const auto& p : k.parts) {
      out += '\\';
      out += Encode(p, Field::Component);
    }
    out += "]\n";
    for (const auto& v : k.values) {
      out += Encode(v.name, Field::Name);
      out += '=';
      out += Encode(v.text, Field::Text);
      out += '\n';
    }
  }
  return out;
}

std::string CurrentPath() {
  if (!gOverride.empty()) return gOverride;
  if (const char* p = std::getenv("ZEMBRAK_SETTINGS"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/zembrak/settings.ini";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/zembrak/settings.ini";
  return "zembrak-settings.ini";
}

FileId Identify(const std::string& path) {
  FileId id;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtimeSec = st.st_mtim.tv_sec;
  id.mtimeNsec = st.st_mtim.tv_nsec;
  return id;
}

std::optional<std::string> ReadText(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Brings the cache up to date with the file on disk.
Cache& Load() {
  std::string path = CurrentPath();
  FileId id = Identify(path);
  if (gCache.valid && gCache.path == path && gCache.id == id) return gCache;
  gCache = Cache{};
  gCache.valid = true;
  gCache.path = path;
  gCache.id = id;
  if (!id.exists) return gCache;
  std::optional<Store> store;
  if (auto text = ReadText(path)) store = Parse(*text);
  if (store) {
    gCache.store = std::move(*store);
  } else {
    gCache.unusable = true;
    std::fprintf(stderr, "zembrak: the settings file %s cannot be read; using none of it\n", path.c_str());
  }
  return gCache;
}

void MakeParents(const std::string& path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    std::string dir = path.substr(0, i);
    ::mkdir(dir.c_str(), 0700);
  }
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes a whole new file beside the old one and renames it over it, so the
// file on disk is always either the old or the new one.
bool WriteAtomically(const std::string& path, std::string_view text, bool moveAsideOld) {
  MakeParents(path);
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && moveAsideOld) ::rename(path.c_str(), (path + ".bad").c_str());
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Applies change to a copy of the settings; when it reports a change, the copy
// is written and becomes the settings.
bool Modify(const std::function<bool(Store&)>& change) {
  Cache& cache = Load();
  Store copy = cache.store;
  if (!change(copy)) return true;
  if (!WriteAtomically(cache.path, Serialize(copy), cache.unusable)) return false;
  cache.store = std::move(copy);
  cache.unusable = false;
  cache.id = Identify(cache.path);
  return true;
}

bool KeyExistsIn(const Store& store, HKEY root, const std::string& folded) {
  if (folded.empty()) return true;
  for (const auto& k : store.keys) {
    if (k.root != root) continue;
    if (k.folded == folded) return true;
    if (k.folded.size() > folded.size() && k.folded.compare(0, folded.size(), folded) == 0 &&
        k.folded[folded.size()] == '\\')
      return true;
  }
  return false;
}

bool ValidRoot(HKEY root) { return RootName(root) != nullptr; }

}  // namespace

void SetSettingsFile(std::string path) {
  std::lock_guard lock(gMutex);
  gOverride = std::move(path);
}

std::string SettingsFile() {
  std::lock_guard lock(gMutex);
  return CurrentPath();
}

bool RegKeyExists(HKEY root, std::string_view subkey) {
  if (!ValidRoot(root)) return false;
  std::lock_guard lock(gMutex);
  return KeyExistsIn(Load().store, root, FoldParts(SplitKey(subkey)));
}

bool RegCreateKey(HKEY root, std::string_view subkey) {
  if (!ValidRoot(root)) return false;
  std::lock_guard lock(gMutex);
  std::vector<std::string> parts = SplitKey(subkey);
  std::string folded = FoldParts(parts);
  return Modify([&](Store& store) {
    if (KeyExistsIn(store, root, folded)) return false;
    AddKey(store, root, parts);
    return true;
  });
}

RegResult RegQueryValue(HKEY root, std::string_view subkey, std::string_view name, std::string* text) {
  if (!ValidRoot(root)) return RegResult::NoKey;
  std::lock_guard lock(gMutex);
  Cache& cache = Load();
  std::string folded = FoldParts(SplitKey(subkey));
  if (!KeyExistsIn(cache.store, root, folded)) return RegResult::NoKey;
  Key* key = FindKey(cache.store, root, folded);
  if (!key) return RegResult::NoValue;
  std::string foldedName = Fold(name);
  for (const auto& v : key->values) {
    if (v.folded == foldedName) {
      if (text) *text = v.text;
      return RegResult::Ok;
    }
  }
  return RegResult::NoValue;
}

bool RegSetValue(HKEY root, std::string_view subkey, std::string_view name, std::string_view text) {
  if (!ValidRoot(root)) return false;
  text = text.substr(0, text.find('\0'));
  name = name.substr(0, name.find('\0'));
  std::lock_guard lock(gMutex);
  std::vector<std::string> parts = SplitKey(subkey);
  return Modify([&](Store& store) {
    Key& key = AddKey(store, root, parts);
    for (const auto& v : key.values)
      if (v.folded == Fold(name) && v.text == text) return false;
    SetValue(key, name, text);
    return true;
  });
}

}  // namespace plat
