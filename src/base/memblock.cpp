/*
 * Fills a block from memory, a file or a shared mapping, and sets its kind and data only once the
 * source is secured, so a constructor that returns early leaves an empty block. The private
 * members hold the bytes and m_data merely points into them. Named mappings are found through a
 * process-wide table under a mutex.
 */
#include "base/memblock.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex gNamesMutex;
// Weak references: the table keeps no mapping alive, so a name is free again once the last block
// using it is gone.
std::map<std::string, std::weak_ptr<plat::WritableMapping>> gNamedMappings;

}  // namespace

CMemBlock::CMemBlock(int size) {
  if (size < 0) return;
  try {
    // A size of 0 still takes one byte, so that m_data has storage to point at.
    m_memory.assign(static_cast<std::size_t>(size > 0 ? size : 1), 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  m_kind = kMemory;
  m_size = size;
  m_data = m_memory.data();
}

CMemBlock::CMemBlock(const char* path, int mapped) {
  if (!path) return;
  if (mapped) {
    plat::MappedFile view(path);
    if (!view.IsOpen() || view.Size() == 0 || view.Size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      return;
    m_fileView = std::move(view);
    m_kind = kFileView;
    m_size = static_cast<int>(m_fileView.Size());
    m_data = const_cast<std::uint8_t*>(m_fileView.Data());
    return;
  }
  auto bytes = plat::ReadWholeFile(path);
  if (!bytes || bytes->empty() || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return;
  m_memory = std::move(*bytes);
  m_kind = kMemory;
  m_size = static_cast<int>(m_memory.size());
  m_data = m_memory.data();
}

CMemBlock::CMemBlock(int size, const char* path, int deleteOnClose, const char* mappingName) {
  // Held throughout, so that the lookup and the later registration of a name act as one step
  // between threads.
  std::lock_guard lock(gNamesMutex);
  std::shared_ptr<plat::WritableMapping> existing;
  if (mappingName) {
    auto it = gNamedMappings.find(mappingName);
    if (it != gNamedMappings.end()) existing = it->second.lock();
  }
  if (size == 0) {
    if (!existing) return;
    m_mapping = std::move(existing);
    m_kind = kFileView;
    m_data = m_mapping->Data();
    return;
  }
  if (size < 0 || !path || existing) return;
  auto file = plat::TakeTempFile(path);
  if (!file) file = plat::CreateFileAlways(path);
  if (!file) return;
  auto mapping = plat::WritableMapping::Map(std::move(*file), static_cast<std::size_t>(size), deleteOnClose != 0);
  if (!mapping) return;
  if (mappingName) gNamedMappings[mappingName] = mapping;
  m_mapping = std::move(mapping);
  m_kind = kFileView;
  m_size = size;
  m_data = m_mapping->Data();
}

void* MemAlloc(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  return std::calloc(bytes, 1);
}

void MemFree(void* p) { std::free(p); }

const char* GetTempFile(const char* prefix) {
  static char name[260];
  std::string made = plat::MakeTempFileName(prefix ? prefix : "TMP");
  // A name that leaves no room for the terminating zero is given up, and the file just made under
  // it is unlinked.
  if (made.size() >= sizeof name) {
    if (auto file = plat::TakeTempFile(made)) file->Unlink();
    made.clear();
  }
  std::memcpy(name, made.c_str(), made.size() + 1);
  return name;
}
