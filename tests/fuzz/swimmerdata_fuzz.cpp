// The swimmer data reader on any text, from bytes and from a file: both
// readings agree, and the derived values stay in their ranges.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "events/race/swim/swimmerdata.h"
#include "platform/files.h"

namespace {

// Each input is parsed twice with the same endurance and speed, once from memory and once from a
// scratch file holding the same bytes, and the two results are compared field by field. Check
// aborts on a false condition in every build, unlike assert, so the fuzzer records the input as a
// crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

// The process id in the name keeps fuzzers running side by side from overwriting each other's file
// between writing and reading.
const std::string& Scratch() {
  static const std::string path = plat::TempDirectory() + "/fuzz_swimmerdata_" + std::to_string(::getpid()) + ".swd";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  // Taken from the size alone, so an input replays identically: 250 bytes give 48 and 83.
  const int endurance = static_cast<int>(size % 101), speed = static_cast<int>((size / 3) % 101);
  SwimmerDataReport fromBytes;
  const SwimmerData a = ParseSwimmerData(in, endurance, speed, &fromBytes);
  Check(fromBytes.lines <= kSwimmerDataValues);
  Check(a.speedClass >= 5 && a.speedClass <= 10);
  Check(a.airUse > 0 && a.airRefill >= 0);
  for (const int v : a.firstFrames) Check(v > -10000000 && v < 10000000);

  if (FILE* f = std::fopen(Scratch().c_str(), "wb")) {
    // An empty input still leaves an empty file, which must count as opened.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    SwimmerDataReport fromFile;
    const SwimmerData b = ReadSwimmerData(Scratch().c_str(), endurance, speed, &fromFile);
    Check(fromFile.opened && fromFile.lines == fromBytes.lines);
    Check(a.firstFrames == b.firstFrames && a.frameCounts == b.frameCounts && a.unused == b.unused);
    Check(a.airUse == b.airUse && a.speedClass == b.speedClass && a.airRefill == b.airRefill);
    Check(a.maxEnergy == b.maxEnergy && a.faceLimit == b.faceLimit);
  }
  return 0;
}
