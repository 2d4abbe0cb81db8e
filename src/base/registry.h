// String and integer values under a registry key, over the settings file.
// Integers are stored as decimal text.
#pragma once

#include "platform/registry.h"

using HKEY = plat::HKEY;
inline constexpr HKEY HKEY_LOCAL_MACHINE = plat::HKEY_LOCAL_MACHINE;

// 0 when the key does not exist (buffer untouched); else 1, with the value's
// text in buffer, cut to size - 1 characters and terminated. A missing value
// leaves the buffer as it was, so callers put their default there first.
int RegReadString(HKEY root, const char* subkey, const char* name, char* buffer, int size);
// Stores byteCount bytes of text (the caller counts the terminator; the text
// ends at its first zero), creating the key; 1 on success.
int RegWriteString(HKEY root, const char* subkey, const char* name, const char* text, int byteCount);
// The value's leading decimal number (optional sign; no digits gives 0;
// beyond the int range it saturates at INT_MIN or INT_MAX); def when the key
// or the value is missing.
int RegReadInt(HKEY root, const char* subkey, const char* name, int def);
// As RegReadInt, but def also when the text holds no number (no digit after
// the blanks and the optional sign).
int RegReadNumber(HKEY root, const char* subkey, const char* name, int def);
int RegWriteInt(HKEY root, const char* subkey, const char* name, int value);
