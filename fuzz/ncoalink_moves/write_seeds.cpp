// Writes the named seed inputs of the ncoalink_moves fuzz target into a
// folder (its regressions/), the move files built by the NCOALink fixture
// writers and laid out as ncoalink_moves_layout.h describes:
//   ncoalink_moves_seeds <regressions folder>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ncoalink_moves_layout.h"
#include "testing/ncoalink_files.h"

namespace {

// Describes one move file of a seed by prefix, kind, number and bits. WriteSeed joins such files
// behind one settings byte, and main pairs file sets with settings that lead the target down
// different opening paths.
struct SeedFile {
  bool ank = false;
  bool flat = false;
  int number = 0;  // the segment (1 first) or the hashed extension (0 to 8)
  testkit::FlatTableBits bits;
};

void WriteSeed(const std::string& folder, const std::string& name, std::uint8_t flags,
               const std::vector<SeedFile>& files) {
  std::string input(1, static_cast<char>(flags));
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The target splits at each "|#", so a file's content must not contain that pair itself.
    if (i > 0) input += kMoveFileSeparator;
    // For example, the CLK file .HS5 is kind 5 + 5 = 10 and gets byte 20; its ANK twin gets 21.
    input += static_cast<char>(MoveFilePick(files[i].ank, files[i].flat, files[i].number));
    const std::vector<std::uint8_t> bytes = testkit::WriteFlatTable(files[i].bits);
    input.append(bytes.begin(), bytes.end());
  }
  std::ofstream(folder + "/seed-" + name, std::ios::binary | std::ios::trunc) << input;
}

std::vector<SeedFile> HashedTables(bool ank) {
  std::vector<SeedFile> files;
  for (int extension = 0; extension <= 8; ++extension) {
    // Sizes run from 8 to 16 bytes, so no two extensions share content and a table opened from the
    // wrong one fails the target's byte comparison.
    const auto size = static_cast<std::size_t>(8 + extension);
    // A byte has bits 0 to 7, so extension 8 wraps to bit 0.
    files.push_back({ank, false, extension, {size, 0x00, {{0, extension % 8}, {size - 1, 7}}}});
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <regressions folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<SeedFile> series = {{false, true, 1, {7, 0x00, {{0, 0}, {6, 7}}}},
                                        {false, true, 2, {5, 0xA5, {}}},
                                        {false, true, 3, {3, 0x0F, {{1, 1}}}}};
  // ANK is tried first but only CLK files exist, so the lookup has to fall back.
  WriteSeed(folder, "flat-clk-after-ank", kMoveAnkFirst | kMoveLoadAllFirst, series);
  WriteSeed(folder, "flat-mapped", kMoveFlatInMemory | kMoveOtherContexts, series);
  // An empty file cannot be mapped, so the expected table ends after the first segment's 4 bytes.
  WriteSeed(folder, "flat-empty-middle", kMoveFlatInMemory | kMoveAnkFirst,
            {{true, true, 1, {4, 0xFF, {}}}, {true, true, 2, {0, 0, {}}}, {true, true, 3, {4, 0x01, {}}}});
  WriteSeed(folder, "hashed-clk-on-disk", kMoveAnkFirst | kMoveLoadAllFirst, HashedTables(false));
  WriteSeed(folder, "hashed-ank-mapped",
            kMoveAnkFirst | kMoveDataInMemory | kMoveHashInMemory | kMoveHintInMemory | kMoveLoadAllFirst,
            HashedTables(true));
  std::vector<SeedFile> mixed = HashedTables(true);
  // Keeps .HS0 to .HS3 under ANK; the other extensions are then absent except the CLK .HS5 added
  // next.
  mixed.resize(4);
  mixed.push_back({false, false, 5, {2, 0x80, {}}});
  // The flat table is not mapped here, so this empty segment still opens, as a table of size 0.
  mixed.push_back({true, true, 1, {0, 0, {}}});
  WriteSeed(folder, "mixed-prefixes", kMoveDataInMemory | kMoveOtherContexts, mixed);
  return 0;
}
