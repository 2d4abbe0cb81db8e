/*
 * Implements a growable, zero-terminated string that owns one heap buffer. Constructors start from
 * a 16-byte empty buffer and then assign; growth goes through Reserve to Resize, which is where
 * the buffer is reallocated. Concatenation and slicing build a new string in Concat. Lengths are
 * ints, checked so that the terminator's extra byte still fits. A caller writing through GetBuffer
 * must call ReleaseBuffer afterwards, since that is what brings m_length back in line with the
 * text.
 */
#include "base/str.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/strings.h"

namespace {

constexpr int kInitialCapacity = 16;

// INT_MAX itself is refused too, because the buffer needs n + 1 bytes and that sum must fit in an
// int.
int CheckedLength(std::size_t n) {
  if (n >= static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("CStr too long");
  return static_cast<int>(n);
}

// A new string holding a followed by b, with capacity 16 or exactly its size.
CStr Concat(const char* a, int na, const char* b, int nb) {
  CStr out;
  int n = CheckedLength(static_cast<std::size_t>(na) + static_cast<std::size_t>(nb));
  out.Reserve(n);
  std::memcpy(out.m_buffer, a, static_cast<std::size_t>(na));
  std::memcpy(out.m_buffer + na, b, static_cast<std::size_t>(nb));
  out.m_buffer[n] = '\0';
  out.m_length = n;
  return out;
}

}  // namespace

CStr::CStr() : m_buffer(nullptr), m_capacity(0), m_length(0), m_bufferState(0) {
  // calloc zeroes the bytes, so the new string is already terminated.
  m_buffer = static_cast<char*>(std::calloc(kInitialCapacity, 1));
  if (!m_buffer) throw std::bad_alloc();
  m_capacity = kInitialCapacity;
}

// Delegating to the default constructor first gives assignment a valid buffer, and the destructor
// frees it if assignment throws.
CStr::CStr(const CStr& other) : CStr() { *this = other.m_buffer; }

CStr::CStr(const char* text) : CStr() { *this = text; }

CStr::~CStr() { std::free(m_buffer); }

void CStr::Resize(int bytes) {
  // On failure realloc leaves the old block valid, so m_buffer is replaced only after the check.
  char* p = static_cast<char*>(std::realloc(m_buffer, static_cast<std::size_t>(bytes)));
  if (!p) throw std::bad_alloc();
  m_buffer = p;
  m_capacity = bytes;
}

void CStr::Reserve(int n) {
  if (n < 0) n = 0;
  if (n == std::numeric_limits<int>::max()) throw std::length_error("CStr too long");
  if (m_capacity < n + 1) Resize(n + 1);
}

CStr& CStr::operator=(const char* text) {
  if (!text) text = "";
  int n = CheckedLength(std::strlen(text));
  // Text inside our own buffer is shorter than the capacity, so no resize
  // moves it before it is copied.
  Reserve(n);
  std::memmove(m_buffer, text, static_cast<std::size_t>(n));
  m_buffer[n] = '\0';
  m_length = n;
  return *this;
}

CStr& CStr::operator=(const CStr& other) {
  if (this != &other) *this = other.m_buffer;
  return *this;
}

CStr& CStr::operator+=(const char* text) {
  if (!text) return *this;
  int n = CheckedLength(std::strlen(text));
  int total = CheckedLength(static_cast<std::size_t>(m_length) + static_cast<std::size_t>(n));
  // Appending part of ourselves: remember where it sits before the buffer moves.
  auto where = reinterpret_cast<std::uintptr_t>(text), start = reinterpret_cast<std::uintptr_t>(m_buffer);
  // The addresses are compared as integers because ordering pointers into unrelated objects has no
  // specified result.
  bool inside = where >= start && where < start + static_cast<std::uintptr_t>(m_capacity);
  Reserve(total);
  if (inside) text = m_buffer + (where - start);
  std::memmove(m_buffer + m_length, text, static_cast<std::size_t>(n));
  m_buffer[total] = '\0';
  m_length = total;
  return *this;
}

CStr CStr::Mid(int pos, int count) const {
  if (pos < 0) pos = 0;
  if (count < 0) count = 0;
  if (pos >= m_length) return CStr();
  // Subtracting avoids the overflow pos + count could have: with length 10, pos 8 and count
  // INT_MAX, count becomes 2.
  if (count > m_length - pos) count = m_length - pos;
  return Concat(m_buffer + pos, count, "", 0);
}

CStr CStr::Left(int n) const { return Mid(0, n); }

char* CStr::GetBuffer(int n) {
  Reserve(n);
  m_bufferState = -1;
  return m_buffer;
}

void CStr::ReleaseBuffer() {
  // A writer that left no terminator is cut at the end of the buffer.
  m_buffer[m_capacity - 1] = '\0';
  m_length = static_cast<int>(std::strlen(m_buffer));
  // Trimming may move the buffer, so the pointer from GetBuffer must not be used after this.
  Resize(m_length + 1);
  m_bufferState = 0;
}

int CStr::LoadString(std::uint32_t id) {
  constexpr int kBuffer = 256;
  if (m_capacity < kBuffer) Resize(kBuffer);
  m_length = plat::LoadStringA(id, m_buffer, kBuffer - 1);
  m_buffer[m_length] = '\0';
  Resize(m_length + 1);
  return m_length != 0;
}

CStr CStr::FromInt(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%i", value);
  return CStr(text);
}

CStr CStr::FromUInt(unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, "%u", value);
  return CStr(text);
}

CStr operator+(const CStr& s, const char* text) {
  if (!text) text = "";
  return Concat(s.m_buffer, s.m_length, text, CheckedLength(std::strlen(text)));
}

CStr operator+(const char* text, const CStr& s) {
  if (!text) text = "";
  return Concat(text, CheckedLength(std::strlen(text)), s.m_buffer, s.m_length);
}

CStr operator+(const CStr& a, const CStr& b) { return Concat(a.m_buffer, a.m_length, b.m_buffer, b.m_length); }

CStr operator+(const CStr& s, char c) {
  char one[2] = {c, '\0'};
  // A zero character adds nothing, so m_length keeps matching strlen.
  return Concat(s.m_buffer, s.m_length, one, c ? 1 : 0);
}
