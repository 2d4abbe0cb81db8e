// The settings file's text, whatever its bytes: what is read of it is
// written back as text that reads the same and whole, and a value set in it
// reads back as it was set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settingstext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const plat::CSettingsText read(bytes);
  const std::string written = read.Text();
  plat::CSettingsText again(written);
  if (again.Damaged() || again.Text() != written) __builtin_trap();

  // The first bytes, without NUL, as a value of a key the file may hold already.
  std::string value(bytes.substr(0, 200));
  std::erase(value, '\0');
  constexpr const char* kKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";
  again.Set(plat::HKEY_LOCAL_MACHINE, kKey, "NETADDRESS", value);
  const plat::CSettingsText changed(again.Text());
  std::string back;
  if (changed.Damaged() || changed.Query(plat::HKEY_LOCAL_MACHINE, kKey, "netaddress", &back) != plat::RegResult::Ok ||
      back != value)
    __builtin_trap();
  return 0;
}
