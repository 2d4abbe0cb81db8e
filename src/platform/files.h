// Files as the game names them: Windows-style paths (backslashes, letter case
// that need not match) resolved onto real files, whole-file reads, read-only
// maps, and temporary files that no other process can guess or swap.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Backslashes become '/'; each component is taken as written when it exists,
// else the one entry of its directory that matches it ignoring ASCII letter
// case (the first in byte order when several do). A component with no match,
// and everything after it, is kept as given, so the result also names files
// that are about to be created. Empty components collapse.
std::string ResolvePath(std::string_view windowsPath);

// fopen on the resolved path, with the descriptor closed on exec.
FILE* OpenFile(std::string_view path, const char* mode);

// The whole regular file; nullopt when it is missing or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path);

// A whole regular file mapped read-only. An empty file opens with no bytes.
class MappedFile {
 public:
  MappedFile() = default;
  explicit MappedFile(std::string_view path) { Open(path); }
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { Close(); }

  bool Open(std::string_view path);
  void Close();
  bool IsOpen() const { return m_open; }
  const std::uint8_t* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }
  std::span<const std::uint8_t> Bytes() const { return {m_data, m_size}; }

 private:
  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  bool m_open = false;
};

// An open file descriptor with the path it was made under; closed with the
// object.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int Fd() const { return m_fd; }
  const std::string& Path() const { return m_path; }
  bool IsOpen() const { return m_fd >= 0; }
  // Removes the name now, when it still names this very file; the data
  // lives until the descriptor is closed.
  bool Unlink();

 private:
  int m_fd = -1;
  std::string m_path;
};

// $TMPDIR when set and not empty, else /tmp; no trailing '/'.
std::string TempDirectory();

// A new empty file in TempDirectory() made by mkstemp, mode 0600: its name is
// "<prefix>XXXXXX.tmp" with the prefix cut to three characters, letters,
// digits, '_' and '-' kept, others made '_'.
std::optional<FileHandle> CreateTempFile(std::string_view prefix);

// As CreateTempFile, returning only the name, as Windows' temporary-file
// naming does; the descriptor is kept by this process (the most recent few
// dozen) so that TakeTempFile hands over the very file that was made instead
// of opening the name again. Empty on failure.
std::string MakeTempFileName(std::string_view prefix);
std::optional<FileHandle> TakeTempFile(std::string_view path);

// Creates or truncates a regular file for reading and writing, mode 0600;
// never follows a symbolic link in the last component.
std::optional<FileHandle> CreateFileAlways(std::string_view path);

// A read-write shared mapping of a file's first Size() bytes; unmapped and
// the descriptor closed when the last owner lets go.
class WritableMapping {
 public:
  ~WritableMapping();
  WritableMapping(const WritableMapping&) = delete;
  WritableMapping& operator=(const WritableMapping&) = delete;
  std::uint8_t* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }

  // Extends or cuts the file to size bytes (at least 1) and maps it; when
  // unlinkNow, the file's name is removed at once. Null on failure, with the
  // name removed too when unlinkNow.
  static std::shared_ptr<WritableMapping> Map(FileHandle file, std::size_t size, bool unlinkNow);

 private:
  WritableMapping(FileHandle file, std::uint8_t* data, std::size_t size)
      : m_file(std::move(file)), m_data(data), m_size(size) {}
  FileHandle m_file;
  std::uint8_t* m_data;
  std::size_t m_size;
};

}  // namespace plat
