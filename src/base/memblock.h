// CMemBlock: a block of bytes held in memory, mapped from a whole file, or
// mapped read-write over a temporary file; MemAlloc/MemFree for large blocks;
// GetTempFile for temporary file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/files.h"

class CMemBlock {
 public:
  enum : int { kEmpty = 0, kMemory = 2, kFileView = 4 };

  // size bytes of zeroed memory (kind 2).
  explicit CMemBlock(int size);
  // The whole existing file: mapped read-only (kind 4) or read (kind 2). A
  // missing or empty file gives an empty block.
  CMemBlock(const char* path, int mapped);
  // size > 0: a read-write mapping of size bytes over a new file at path (kind
  // 4); a name from GetTempFile hands over the very file it made. With
  // deleteOnClose the file's name is removed at once. A mappingName makes the
  // mapping findable by name within this process; a name in use gives an
  // empty block. size 0: a view of the existing mapping of that name, size 0.
  CMemBlock(int size, const char* path, int deleteOnClose, const char* mappingName);
  ~CMemBlock() = default;
  CMemBlock(const CMemBlock&) = delete;
  CMemBlock& operator=(const CMemBlock&) = delete;

  std::span<std::uint8_t> Bytes() const {
    return {static_cast<std::uint8_t*>(m_data), static_cast<std::size_t>(m_size)};
  }

  int m_kind = kEmpty;
  int m_size = 0;
  void* m_data = nullptr;  // null when empty; read-only for a mapped file

 private:
  std::vector<std::uint8_t> m_memory;
  plat::MappedFile m_fileView;
  std::shared_ptr<plat::WritableMapping> m_mapping;
};

// Zeroed memory; null on failure or for 0 bytes.
void* MemAlloc(std::size_t bytes);
// Null is ignored.
void MemFree(void* p);

// Makes a new empty file in the temporary directory ("TMP" when prefix is
// null) and returns its name in a static 260-byte buffer that the next call
// overwrites; empty on failure.
const char* GetTempFile(const char* prefix);
