/*
 * Opens, reads, maps and creates files through POSIX calls. OpenFile, ReadWholeFile, MappedFile
 * and CreateFileAlways send their names through ResolvePath first. A new descriptor goes straight
 * into a FileHandle, so the early returns after it close it. MakeTempFileName parks the handle of
 * a new temporary file in gKept and TakeTempFile moves it out again, both under gKeptMutex.
 * WritableMapping takes over such a handle and keeps it as long as the mapping lives.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/strings.h"

namespace plat {
namespace {

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The entry of dir that matches name ignoring case, or empty.
std::string FindNoCase(const std::string& dir, std::string_view name) {
  // An empty dir stands for the start of a relative path, so the current directory is searched.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    std::string_view entry(e->d_name);
    // readdir gives entries in no fixed order, so the smallest is kept to make the choice stable:
    // for "data", "DATA" wins over "Data".
    if (EqualNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

std::string Join(const std::string& base, std::string_view component) {
  if (base.empty()) return std::string(component);
  if (base.back() == '/') return base + std::string(component);
  return base + '/' + std::string(component);
}

}  // namespace

std::string ResolvePath(std::string_view windowsPath) {
  std::string plain(windowsPath);
  for (char& c : plain)
    if (c == '\\') c = '/';
  // A path that exists as written goes back at once, with doubled slashes left in.
  if (plain.empty() || Exists(plain)) return plain;

  const bool absolute = plain.front() == '/';
  const bool trailingSlash = plain.back() == '/';
  // The parts are views, not copies, so plain must stay unchanged while they are in use.
  const std::vector<std::string_view> parts = SplitParts(plain, '/');

  std::string out = absolute ? "/" : "";
  bool found = true;  // every component so far names an existing entry
  // With data/maps on disk, "Data\MAPS\new.sav" makes out "data", then "data/maps"; new.sav has no
  // match and is appended as given.
  for (std::string_view part : parts) {
    std::string exact = Join(out, part);
    if (found && !Exists(exact)) {
      std::string match = FindNoCase(out, part);
      if (!match.empty()) {
        out = Join(out, match);
        continue;
      }
      // From here on out names nothing that exists, so later components skip the directory search.
      found = false;
    }
    out = std::move(exact);
  }
  // Splitting drops a final slash, so it is put back, except after the root, which already ends in
  // one.
  if (trailingSlash && !out.empty() && out.back() != '/') out += '/';
  return out;
}

FILE* OpenFile(std::string_view path, const char* mode) {
  std::string m(mode ? mode : "r");
  // The 'e' asks fopen for close-on-exec: "rb" becomes "rbe".
  m += 'e';
  return std::fopen(ResolvePath(path).c_str(), m.c_str());
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path) {
  // O_NONBLOCK keeps open from waiting on a pipe without a writer; the S_ISREG test below then
  // turns the pipe away.
  int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  FileHandle file(fd, {});
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::size_t got = 0;
  // read may deliver less than asked, so it is repeated from where it stopped; an interrupted call
  // is simply tried again. An empty file skips the loop and gives an empty vector.
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // the file shrank or failed under us
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

MappedFile::MappedFile(MappedFile&& other) noexcept : m_data(other.m_data), m_size(other.m_size), m_open(other.m_open) {
  other.m_data = nullptr;
  other.m_size = 0;
  other.m_open = false;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this test a self-move would unmap the very data it is meant to keep.
  if (this != &other) {
    Close();
    m_data = other.m_data;
    m_size = other.m_size;
    m_open = other.m_open;
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_open = false;
  }
  return *this;
}

bool MappedFile::Open(std::string_view path) {
  // The old mapping goes first, so a failed Open leaves the object closed.
  Close();
  int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  FileHandle file(fd, {});
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // mmap refuses a length of zero, so an empty file has null data and only m_open tells it from a
  // closed one.
  if (st.st_size > 0) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return false;
    // The mapping outlives the descriptor, which file closes on return.
    m_data = static_cast<const std::uint8_t*>(p);
    m_size = static_cast<std::size_t>(st.st_size);
  }
  m_open = true;
  return true;
}

void MappedFile::Close() {
  if (m_data) ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
  m_data = nullptr;
  m_size = 0;
  m_open = false;
}

FileHandle::FileHandle(FileHandle&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) {
  other.m_fd = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    m_path = std::move(other.m_path);
    other.m_fd = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FileHandle::Unlink() {
  if (m_fd < 0 || m_path.empty()) return false;
  // Device and inode together identify a file. lstat looks at the name itself, so a symbolic link
  // now standing there does not match.
  struct stat mine, named;
  if (::fstat(m_fd, &mine) != 0 || ::lstat(m_path.c_str(), &named) != 0) return false;
  if (mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) return false;
  return ::unlink(m_path.c_str()) == 0;
}

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string out = (dir && *dir) ? dir : "/tmp";
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::optional<FileHandle> CreateTempFile(std::string_view prefix) {
  std::string name = TempDirectory() + '/';
  for (char c : prefix.substr(0, 3)) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    name += keep ? c : '_';
  }
  name += "XXXXXX.tmp";
  // The 4 is the length of ".tmp" after the X's, which mkostemps replaces inside name itself. A
  // prefix of "a:bcd" gives a name starting with "a_b".
  int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return FileHandle(fd, std::move(name));
}

namespace {

std::mutex gKeptMutex;
// Oldest first; guarded by gKeptMutex.
std::deque<FileHandle> gKept;
constexpr std::size_t kMaxKept = 32;

}  // namespace

std::string MakeTempFileName(std::string_view prefix) {
  auto file = CreateTempFile(prefix);
  if (!file) return {};
  // The name is copied before the move below takes the path out of the handle.
  std::string name = file->Path();
  std::lock_guard lock(gKeptMutex);
  gKept.push_back(std::move(*file));
  // The 33rd handle pushes out the first, which closes its descriptor; TakeTempFile no longer
  // finds that name.
  if (gKept.size() > kMaxKept) gKept.pop_front();  // its file stays, as an unused temporary does
  return name;
}

std::optional<FileHandle> TakeTempFile(std::string_view path) {
  std::lock_guard lock(gKeptMutex);
  for (auto it = gKept.begin(); it != gKept.end(); ++it) {
    // Names are compared byte for byte without ResolvePath, so the caller must pass the name
    // exactly as MakeTempFileName returned it. A handle can be taken once.
    if (it->Path() == path) {
      FileHandle file = std::move(*it);
      gKept.erase(it);
      return file;
    }
  }
  return std::nullopt;
}

std::optional<FileHandle> CreateFileAlways(std::string_view path) {
  std::string resolved = ResolvePath(path);
  // The mode applies only when the file is created; an existing file keeps its own.
  int fd = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  FileHandle file(fd, std::move(resolved));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return file;
}

WritableMapping::~WritableMapping() {
  // Runs before m_file is destroyed, so the memory is unmapped first and the descriptor closed
  // after.
  if (m_data) ::munmap(m_data, m_size);
}

std::shared_ptr<WritableMapping> WritableMapping::Map(FileHandle file, std::size_t size, bool unlinkNow) {
  if (!file.IsOpen()) return nullptr;
  if (unlinkNow) file.Unlink();
  // mmap needs at least one byte, so Size() reports 1 for a request of 0.
  if (size == 0) size = 1;
  // The file must reach the full size before use, since touching mapped pages beyond its end
  // raises SIGBUS. Added bytes read as zero.
  if (::ftruncate(file.Fd(), static_cast<off_t>(size)) != 0) return nullptr;
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.Fd(), 0);
  if (p == MAP_FAILED) return nullptr;
  return std::shared_ptr<WritableMapping>(new WritableMapping(std::move(file), static_cast<std::uint8_t*>(p), size));
}

}  // namespace plat
