#pragma once
// The input layout of the ncoalink_moves fuzz target, shared with its seed
// writer. The first byte holds the data manager's settings (kMove* bits);
// the rest is a series of move files separated by "|#", each a byte that
// picks its name (MoveFileName) followed by its content.

#include <cstdint>
#include <string>

inline constexpr std::uint8_t kMoveAnkFirst = 0x01;        // try "ANK." before "CLK."
inline constexpr std::uint8_t kMoveFlatInMemory = 0x02;    // the flat table's segments mapped
inline constexpr std::uint8_t kMoveDataInMemory = 0x04;    // move tables 1 to 7 mapped
inline constexpr std::uint8_t kMoveHashInMemory = 0x08;    // the hash table (8) mapped
inline constexpr std::uint8_t kMoveHintInMemory = 0x10;    // the hint table (9) mapped
inline constexpr std::uint8_t kMoveLoadAllFirst = 0x20;    // a full move-table load before the lookups
inline constexpr std::uint8_t kMoveOtherContexts = 0x40;   // also asked for under context A and none

inline constexpr const char kMoveFileSeparator[] = "|#";
inline constexpr int kMoveFlatSegments = 5;  // FLT.1 to FLT.5
inline constexpr int kMoveFileKinds = kMoveFlatSegments + 9;

// The file a name byte picks: bit 0 the prefix, the rest (modulo the kinds)
// a flat segment FLT.1 ... or the hashed table of ZIP context C with
// extension .HS0 to .HS8.
inline std::string MoveFileName(std::uint8_t pick) {
  const std::string prefix = (pick & 1) != 0 ? "ANK." : "CLK.";
  const int kind = (pick >> 1) % kMoveFileKinds;
  if (kind < kMoveFlatSegments) return prefix + "FLT." + std::to_string(kind + 1);
  return prefix + "C.HS" + std::to_string(kind - kMoveFlatSegments);
}

// The name byte of a file (the inverse of MoveFileName).
inline std::uint8_t MoveFilePick(bool ank, bool flat, int number) {
  const int kind = flat ? number - 1 : kMoveFlatSegments + number;
  return static_cast<std::uint8_t>((kind << 1) | (ank ? 1 : 0));
}
