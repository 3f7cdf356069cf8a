// Writes the named seed inputs of the ncoalink_lookup fuzz target into a
// folder (its regressions/): each replaceable file of the target's data set
// as written, prefixed with the byte that picks it.
//   ncoalink_lookup_seeds <regressions folder>

#include <cstdio>
#include <fstream>
#include <string>

#include "ncoalink_lookup_set.h"
#include "testing/tempdir.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ncoalink_lookup_seeds <regressions folder>\n");
    return 2;
  }
  testkit::TempDir set;
  WriteNcoaLookupSet(set.path());
  for (std::size_t kind = 0; kind < kNcoaLookupFileCount; ++kind) {
    std::ofstream out(std::string(argv[1]) + "/seed-" + kNcoaLookupFiles[kind], std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(kind));
    out << testkit::ReadFile(set.Join(kNcoaLookupFiles[kind]));
  }
  return 0;
}
