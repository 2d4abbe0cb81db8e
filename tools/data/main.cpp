// zembrak-data OUTDIR                 writes the whole stand-in data tree
// zembrak-data --only NAME... OUTDIR  writes only the named groups
// zembrak-data --list                 names the groups
// zembrak-data --settings OUTDIR      writes settings pointing at the tree, where none exist
// zembrak-data --fuzz-seeds OUTDIR    writes the crafted fuzz seeds, a folder per fuzz target
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "data/fuzz_seeds.h"
#include "data/generator.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1 && args[0] == "--list") {
      for (const auto& name : datagen::GeneratorNames()) std::printf("%s\n", name.c_str());
      return 0;
    }
    if (args.size() == 2 && args[0] == "--settings") {
      datagen::WriteDefaultSettings(datagen::Tree{std::filesystem::absolute(args[1])});
      return 0;
    }
    if (args.size() == 2 && args[0] == "--fuzz-seeds") {
      datagen::fuzzseeds::Write(args[1]);
      return 0;
    }
    std::vector<std::string> only;
    if (args.size() >= 3 && args[0] == "--only") {
      only.assign(args.begin() + 1, args.end() - 1);
    } else if (args.size() != 1 || args[0].starts_with("-")) {
      std::fprintf(stderr,
                   "usage: zembrak-data [--only NAME...] OUTDIR | --list | --settings OUTDIR | --fuzz-seeds OUTDIR\n");
      return 2;
    }
    datagen::Generate(datagen::Tree{std::filesystem::absolute(args.back())}, only);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zembrak-data: %s\n", e.what());
    return 1;
  }
}
