// CStr: the growable string every path, name and message line is built with.
// Its buffer grows to exactly the size an operation needs, never more.
#pragma once

#include <cstdint>
#include <string_view>

class CStr {
 public:
  CStr();
  CStr(const CStr& other);
  CStr(const char* text);  // null counts as empty
  ~CStr();

  CStr& operator=(const char* text);
  CStr& operator=(const CStr& other);
  CStr& operator+=(const char* text);

  CStr Mid(int pos, int count) const;
  CStr Left(int n) const;

  void Reserve(int n);
  char* GetBuffer(int n);
  void ReleaseBuffer();
  // The text of string-table entry id (at most 254 characters); nonzero when
  // it is not empty.
  int LoadString(std::uint32_t id);

  static CStr FromInt(int value);
  static CStr FromUInt(unsigned value);

  const char* Text() const { return m_buffer; }
  std::string_view View() const { return {m_buffer, static_cast<std::size_t>(m_length)}; }

  char* m_buffer;  // always zero-terminated
  int m_capacity;  // bytes in m_buffer, at least m_length + 1
  int m_length;
  int m_bufferState;  // -1 between GetBuffer and ReleaseBuffer

 private:
  void Resize(int bytes);
};

CStr operator+(const CStr& s, const char* text);
CStr operator+(const char* text, const CStr& s);
CStr operator+(const CStr& a, const CStr& b);
CStr operator+(const CStr& s, char c);
