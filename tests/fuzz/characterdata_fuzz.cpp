// The arena character data reader on any text, from bytes and from a file:
// both readings agree, and every action plays an animation of the tables.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "events/arena/characterdata.h"
#include "platform/files.h"

namespace {

// Aborts rather than asserts, so the checks also hold in builds with NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

const std::string& Scratch() {
  // The process id keeps fuzzers running side by side from overwriting each other's file.
  static const std::string path = plat::TempDirectory() + "/fuzz_characterdata_" + std::to_string(::getpid()) + ".jcd";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  CharacterDataReport fromBytes;
  // The second argument is taken from the input length and lies in 0 to 100: 250 bytes give 48.
  // The file reading below must get the same value, or the two results could not be compared.
  const ArenaCharacterData a = ParseCharacterData(in, static_cast<int>(size % 101), &fromBytes);
  Check(fromBytes.lines <= kCharacterDataValues);
  for (const int anim : a.actionAnim) Check(anim >= 0 && anim < kArenaAnimations);
  Check(a.step >= 4 && a.step <= 7);

  if (FILE* f = std::fopen(Scratch().c_str(), "wb")) {
    // An empty input may come with a null pointer, so the write is skipped. Opening with "wb" has
    // already emptied the file, so no earlier input remains.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    CharacterDataReport fromFile;
    const ArenaCharacterData b = ReadCharacterData(Scratch().c_str(), static_cast<int>(size % 101), &fromFile);
    Check(fromFile.opened && fromFile.lines == fromBytes.lines &&
          fromFile.actionsReplaced == fromBytes.actionsReplaced);
    Check(a.actionAnim == b.actionAnim && a.firstFrames == b.firstFrames && a.frameCounts == b.frameCounts);
    Check(a.hotX == b.hotX && a.hotY == b.hotY && a.maxEnergy == b.maxEnergy && a.step == b.step);
  }
  return 0;
}
