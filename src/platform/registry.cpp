#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>

#include "platform/settingstext.h"
#include "platform/testing.h"

namespace plat {
namespace {

// Settings are a few kilobytes; anything much bigger is not a settings file.
constexpr off_t kMaxFileBytes = off_t{16} << 20;
// Names tried for setting a damaged file aside within one second.
constexpr int kAsideNames = 100;

struct FileId {
  bool exists = false;
  bool regular = false;
  bool directory = false;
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
  CSettingsText text;
  // Neither readable nor to be set aside (a device, a pipe, a folder that
  // cannot be moved): left as it is and never written.
  bool frozen = false;
};

std::mutex gMutex;
std::string gOverride;
Cache gCache;
int gBatchDepth = 0;
bool gBatchChanged = false;
CSettingsText gBeforeBatch;
std::uint64_t gWrites = 0;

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
  id.regular = S_ISREG(st.st_mode);
  id.directory = S_ISDIR(st.st_mode);
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtimeSec = st.st_mtim.tv_sec;
  id.mtimeNsec = st.st_mtim.tv_nsec;
  return id;
}

std::optional<std::string> ReadText(const std::string& path) {
  // Non-blocking, in case something other than a file took its place since it was looked at.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxFileBytes)) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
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

// A settings file that is a link (as a dotfiles manager makes one) is
// written where the link points, so the link stays a link.
std::string LinkTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// Writes a whole new file beside the old one and renames it over it, so the
// file on disk is always either the old or the new one.
bool WriteAtomically(const std::string& linkPath, std::string_view text) {
  const std::string path = LinkTarget(linkPath);
  MakeParents(path);
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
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

bool WriteCache(Cache& cache) {
  if (cache.frozen || !WriteAtomically(cache.path, cache.text.Text())) return false;
  ++gWrites;
  cache.id = Identify(cache.path);
  return true;
}

// Gives the file at path a name of its own, "<path>.bad-YYYYMMDD-HHMMSS"
// (with "-2", "-3", ... when taken), never replacing anything; empty when it
// cannot. A file gets a second name and stays where it is until a new one
// replaces it; a folder is moved.
std::string SetAside(const std::string& linkPath, bool regular) {
  const std::string path = LinkTarget(linkPath);
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".bad-" + stamp;
  for (int n = 1; n <= kAsideNames; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (regular) {
      if (::link(path.c_str(), aside.c_str()) == 0) return aside;
      if (errno == EEXIST) continue;
    }
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return {};
    // A file system without the no-replace rename.
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
  }
  return {};
}

// The file at the cache's path could not be read whole; the cache holds
// what could be read of it (readable) or nothing.
void SetAsideDamaged(Cache& cache, bool readable) {
  const char* path = cache.path.c_str();
  if (!cache.id.regular && !cache.id.directory) {
    std::fprintf(stderr, "zembrak: the settings file %s is not a file; no settings are read from it or written to it\n",
                 path);
    cache.frozen = true;
    return;
  }
  const std::string aside = SetAside(cache.path, cache.id.regular);
  if (aside.empty()) {
    std::fprintf(stderr,
                 "zembrak: the settings file %s cannot be read whole and cannot be set aside (%s); it is left as it "
                 "is and no settings are written\n",
                 path, std::strerror(errno));
    cache.frozen = true;
    return;
  }
  if (readable)
    std::fprintf(stderr,
                 "zembrak: the settings file %s is damaged; it is kept as %s and what could be read of it is used\n",
                 path, aside.c_str());
  else
    std::fprintf(stderr, "zembrak: the settings file %s cannot be read; it is kept as %s and a new one is used\n", path,
                 aside.c_str());
  // A file set aside under a second name is still in place: what could be
  // read of it replaces it, so the damage is set aside once.
  cache.id = Identify(cache.path);
  if (cache.id.exists) WriteCache(cache);
}

// Brings the cache up to date with the file on disk. A batch keeps working
// on its own changes.
Cache& Load() {
  std::string path = CurrentPath();
  if (gBatchDepth > 0 && gCache.valid && gCache.path == path) return gCache;
  FileId id = Identify(path);
  if (gCache.valid && gCache.path == path && gCache.id == id) return gCache;
  gCache = Cache{};
  gCache.valid = true;
  gCache.path = path;
  gCache.id = id;
  if (!id.exists) return gCache;
  std::optional<std::string> text;
  if (id.regular && id.size <= kMaxFileBytes) text = ReadText(path);
  if (text) {
    gCache.text = CSettingsText(*text);
    if (!gCache.text.Damaged()) return gCache;
  }
  SetAsideDamaged(gCache, text.has_value());
  return gCache;
}

// Applies change to the settings; when it reports a change, the file is
// written (at the end of the batch, in one).
bool Modify(const std::function<bool(CSettingsText&)>& change) {
  Cache& cache = Load();
  if (cache.frozen) return false;
  if (gBatchDepth > 0) {
    if (change(cache.text)) gBatchChanged = true;
    return true;
  }
  CSettingsText copy = cache.text;
  if (!change(copy)) return true;
  std::swap(cache.text, copy);
  if (WriteCache(cache)) return true;
  std::swap(cache.text, copy);
  return false;
}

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
  if (!CSettingsText::KnownRoot(root)) return false;
  std::lock_guard lock(gMutex);
  return Load().text.KeyExists(root, subkey);
}

bool RegCreateKey(HKEY root, std::string_view subkey) {
  if (!CSettingsText::KnownRoot(root)) return false;
  std::lock_guard lock(gMutex);
  return Modify([&](CSettingsText& text) { return text.CreateKey(root, subkey); });
}

RegResult RegQueryValue(HKEY root, std::string_view subkey, std::string_view name, std::string* text) {
  if (!CSettingsText::KnownRoot(root)) return RegResult::NoKey;
  std::lock_guard lock(gMutex);
  return Load().text.Query(root, subkey, name, text);
}

bool RegSetValue(HKEY root, std::string_view subkey, std::string_view name, std::string_view text) {
  if (!CSettingsText::KnownRoot(root)) return false;
  text = text.substr(0, text.find('\0'));
  name = name.substr(0, name.find('\0'));
  std::lock_guard lock(gMutex);
  return Modify([&](CSettingsText& settings) { return settings.Set(root, subkey, name, text); });
}

CRegBatch::CRegBatch() {
  std::lock_guard lock(gMutex);
  if (gBatchDepth > 0) {
    ++gBatchDepth;
    return;
  }
  gBeforeBatch = Load().text;
  gBatchChanged = false;
  gBatchDepth = 1;
}

CRegBatch::~CRegBatch() { End(); }

bool CRegBatch::End() {
  if (m_ended) return m_written;
  m_ended = true;
  std::lock_guard lock(gMutex);
  if (--gBatchDepth > 0 || !gBatchChanged) return m_written = true;
  gBatchChanged = false;
  m_written = WriteCache(gCache);
  if (!m_written) gCache.text = std::move(gBeforeBatch);
  gBeforeBatch = CSettingsText();
  return m_written;
}

std::uint64_t SettingsWriteCount() {
  std::lock_guard lock(gMutex);
  return gWrites;
}

}  // namespace plat
