/*
 * Reads and writes values under a registry key through the platform layer, with integers kept as
 * decimal text. Both integer readers fetch the text into a 256-byte buffer and parse it with one
 * saturating parser; they differ in what they do with text that has no number. The integer writer
 * formats its value and goes through the string writer. Null subkey and value names count as
 * empty.
 */
#include "base/registry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A string_view must not be built from a null pointer, so null becomes an empty view here.
std::string_view Or(const char* s) { return s ? std::string_view(s) : std::string_view(); }

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool StartsWithNumber(const char* s) {
  while (IsBlank(*s)) ++s;
  if (*s == '-' || *s == '+') ++s;
  return *s >= '0' && *s <= '9';
}

// Leading white space, an optional sign, then digits, as the C library's
// atoi reads them, but saturating instead of overflowing.
int DecimalPrefix(const char* s) {
  while (IsBlank(*s)) ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // Clamping after each digit keeps v far from overflow however long the text is. The limit is
    // one above INT_MAX so that -2147483648 still comes out exactly.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-v);
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// The value's text as RegReadInt reads it (a 256-byte buffer), or false.
bool ReadIntText(HKEY root, const char* subkey, const char* name, char (&text)[256]) {
  std::string value;
  if (plat::RegQueryValue(root, Or(subkey), Or(name), &value) != plat::RegResult::Ok) return false;
  std::size_t n = std::min(value.size(), sizeof text - 1);
  std::memcpy(text, value.data(), n);
  text[n] = '\0';
  return true;
}

}  // namespace

int RegReadString(HKEY root, const char* subkey, const char* name, char* buffer, int size) {
  std::string text;
  switch (plat::RegQueryValue(root, Or(subkey), Or(name), &text)) {
    case plat::RegResult::NoKey: return 0;
    case plat::RegResult::NoValue: return 1;
    case plat::RegResult::Ok: break;
  }
  if (buffer && size > 0) {
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return 1;
}

int RegWriteString(HKEY root, const char* subkey, const char* name, const char* text, int byteCount) {
  // The count may include the terminator: "abc" with byteCount 4 stores 3 characters. Without a
  // zero in range, strnlen stops at byteCount.
  std::size_t n = (text && byteCount > 0) ? strnlen(text, static_cast<std::size_t>(byteCount)) : 0;
  return plat::RegSetValue(root, Or(subkey), Or(name), std::string_view(text ? text : "", n)) ? 1 : 0;
}

int RegReadInt(HKEY root, const char* subkey, const char* name, int def) {
  char text[256];
  return ReadIntText(root, subkey, name, text) ? DecimalPrefix(text) : def;
}

int RegReadNumber(HKEY root, const char* subkey, const char* name, int def) {
  char text[256];
  return ReadIntText(root, subkey, name, text) && StartsWithNumber(text) ? DecimalPrefix(text) : def;
}

int RegWriteInt(HKEY root, const char* subkey, const char* name, int value) {
  char text[32];
  int n = std::snprintf(text, sizeof text, "%d", value);
  return RegWriteString(root, subkey, name, text, n + 1);
}
