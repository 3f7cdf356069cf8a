// Writes the named seed inputs of the ncoalink_tables fuzz target into a
// folder (its regressions/), each file built by the NCOALink fixture writers
// and prefixed with the byte that picks its kind:
//   ncoalink_tables_seeds <regressions folder>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testing/ncoalink_files.h"

namespace {

// The iterator pair copies by length, so zero bytes inside a table survive.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The kind goes out as a raw byte, so kind 1 is the byte 0x01 and not the digit "1". Binary mode
// keeps line feeds as they are, and a second run replaces the earlier seed.
void WriteSeed(const std::string& folder, const std::string& name, char kind, const std::string& file) {
  std::ofstream out(folder + "/seed-" + name, std::ios::binary | std::ios::trunc);
  out.put(kind);
  out << file;
}

std::string Reverse9Seed() {
  std::vector<testkit::Reverse9Record> records;
  // Keys ascend, with 9 three times to give a run of equal records.
  for (std::uint32_t key : {5u, 9u, 9u, 9u, 12u, 0xFFFFFF00u}) {
    // The 3ull widens the product to 64 bits: 0xFFFFFF00 gives 0x2FFFFFD00, which 32 bits would
    // cut. The last value counts down from the largest 48-bit number.
    records.push_back({key, key * 3ull, ~0ull - key, (1ull << 48) - 1 - key});
  }
  return AsText(testkit::WriteReverse9Bytes(records));
}

std::string ReturnCodeSeed() {
  return testkit::WriteReturnCodeFile({{"00", "SSYNNNNNNNNCNNNNNNN", "NO COA MATCH", "NO COA MATCH - NOT FOUND"},
                                       {"66", "SSNYNNNNNNNNNNNNNNY", "DAILY DELETE", "DAILY DELETE - PENDING"},
                                       {"A ", "SSNNYYNNYNNNNNNNNNN", "COA MATCH", "COA MATCH - NEW ADDRESS"}});
}

std::string RulesSeed() {
  testkit::NcoaLineFile file;
  file.lines = {testkit::WriteRuleLine({true, false, false, "ST", "SAINT"}),
                testkit::WriteRuleLine({false, true, false, "MC", "MAC"}),
                testkit::WriteRuleLine({false, false, true, "JR", ""})};
  file.finalLineFeed = false;
  // The zero byte ends the rule file, whose last line has no line feed, and the texts follow. It
  // needs the counted constructor, since a "\0" literal would append nothing.
  return testkit::WriteNcoaLineFile(file) + std::string(1, '\0') + "ST LOUIS\nO-MC-DON\nSMITH JR";
}

std::string SegmentSeed() {
  testkit::FlatTableBits first{7, 0x00, {{0, 0}, {6, 7}}};
  testkit::FlatTableBits second{5, 0xA5, {}};
  // The last piece is plain text, not a written table.
  return AsText(testkit::WriteFlatTable(first)) + "|#" + AsText(testkit::WriteFlatTable(second)) + "|#" + "XYZ";
}

std::string KeyedSeed() {
  // Key 7 comes twice with different names, so the two records can be told apart. The last key has
  // only its top bit set.
  return AsText(testkit::WriteKeyedNameRecords(
      {{1, "ACME"}, {7, "FIRST OF SEVEN"}, {7, "SECOND OF SEVEN"}, {0x8000000000000000ull, "TOP"}}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <regressions folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  WriteSeed(folder, "rv9", 0, Reverse9Seed());
  WriteSeed(folder, "return-codes", 1, ReturnCodeSeed());
  WriteSeed(folder, "rules", 2, RulesSeed());
  testkit::ProductHeader product;
  // 30 February: eight digits, but no real day.
  product.firstDate = "20240230";
  WriteSeed(folder, "product-header", 3, testkit::WriteProductHeader(product));
  WriteSeed(folder, "daily-delete-header", 4, testkit::WriteDailyDeleteHeader({"20240102", "0045"}));
  WriteSeed(folder, "segments", 5, SegmentSeed());
  WriteSeed(folder, "flat", 6, AsText(testkit::WriteFlatTable({64, 0x0F, {{10, 1}, {63, 0}}})));
  WriteSeed(folder, "keyed", 7, KeyedSeed());
  return 0;
}
