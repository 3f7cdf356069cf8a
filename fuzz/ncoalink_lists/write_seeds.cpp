// Writes the named seed inputs of the ncoalink_lists fuzz target into a
// folder (its regressions/), each file built by the NCOALink fixture writers
// and prefixed with the byte that picks its kind:
//   ncoalink_lists_seeds <regressions folder>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ncoalink_lists_kinds.h"
#include "testing/ncoalink_files.h"

namespace {

// Gives each row of kNcoaListKinds one small valid file: main passes a name and its content to
// WriteSeed, which turns the name's row into the leading byte. Some fixture writers return byte
// vectors, which AsText brings to the string form WriteSeed takes.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The name must equal a table row's exactly, case included; for any other name no seed is written.
// The folder has to exist already, since opening the stream does not create it.
void WriteSeed(const std::string& folder, const char* file, const std::string& bytes) {
  for (std::size_t kind = 0; kind < kNcoaListKindCount; ++kind) {
    if (std::strcmp(kNcoaListKinds[kind].file, file) != 0) continue;
    std::ofstream out(folder + "/seed-" + file, std::ios::binary | std::ios::trunc);
    // The target reduces this byte modulo the row count, so a row index picks its own row again:
    // URBX.LST gets 0 and DailyDel.Dat 16, the last of 17.
    out.put(static_cast<char>(kind));
    out << bytes;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ncoalink_lists_seeds <regressions folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  using Rows = std::vector<std::vector<std::string>>;
  WriteSeed(folder, "URBX.LST", testkit::WriteUrbanizationList({{"000012345", "  SAN JUAN GARDENS"}, {"000012346", "X"}}));
  WriteSeed(folder, "CONTENTS.LST", testkit::WriteNcoaLineFile({{"00A", "01B", "05", "98D"}}));
  WriteSeed(folder, "ZIP.LST", testkit::WriteNcoaLineFile({{"00501", "00544", "601"}, false, false}));
  WriteSeed(folder, "CZP.DAT", testkit::WriteZipToCityStateRecords({"00601ADJUNTAS PR", "00602AGUADA PR"}));
  WriteSeed(folder, "CLN.TXT", testkit::WriteNcoaLineFile({{"ABCDEFGHIJ", "ABC", ""}, true}));
  WriteSeed(folder, "GENDER.TXT", testkit::WriteGenderFile({{"  AB", 'M'}, {"MS", 'F'}}));
  WriteSeed(folder, "HINT.DAT", testkit::WriteHintFile({"AB", "", "XYZ"}));
  // BOB is filed twice, so one key has two records.
  WriteSeed(folder, "NICK.DAT", testkit::WriteBlankPaddedRecords({15, 15}, Rows{{"BOB", "ROBERT"}, {"BOB", "BOBBY"}}));
  WriteSeed(folder, "NORMALF.DAT", testkit::WriteBlankPaddedRecords({15, 1, 15}, Rows{{"KATE", "X", "KATHERINE"}}));
  WriteSeed(folder, "NORMALL.DAT", testkit::WriteBlankPaddedRecords({20, 1, 20}, Rows{{"ANN", "Z", "ANNE"}}));
  WriteSeed(folder, "NONOF.LST", testkit::WriteBlankPaddedRecords({15, 1}, Rows{{"SMITH", "\n"}, {"JONES", "\n"}}));
  WriteSeed(folder, "NONOL.LST", testkit::WriteBlankPaddedRecords({20, 1}, Rows{{"GARCIA", "\n"}}));
  // Key 7 forms a run of two equal keys after the single key 1.
  WriteSeed(folder, "BUSINESS.LST", AsText(testkit::WriteKeyedNameRecords({{1, "ACME"}, {7, "FIRST"}, {7, "SECOND"}})));
  WriteSeed(folder, "LCD", AsText(testkit::WriteLcdRecords({{-5, 7}, {12, 0xFFFF}, {300, 0x7FFF}})));
  WriteSeed(folder, "X11", AsText(testkit::WriteAlternateElevenRecords({{"12345678901", "98765432109"}})));
  WriteSeed(folder, "leftrite.txt", testkit::WriteLeftRightRecords({{"000000007", 'R'}, {"000012345", 'L'}}));
  // The keys differ only in their last byte; the numbers beside them are one below and equal to
  // the product number 1234 the target sets.
  WriteSeed(folder, "DailyDel.Dat",
            AsText(testkit::WriteDailyDeleteRecords({{{1, 2, 3, 4, 5, 6, 7, 8}, 1233}, {{1, 2, 3, 4, 5, 6, 7, 9}, 1234}})));
  return 0;
}
