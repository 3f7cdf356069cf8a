#pragma once
// Writes the cross-reference file of the AMS data ("zxrefdtl.dat") from its
// byte format: for each ZIP Code a stream that starts with its 16-bit
// big-endian length (counting itself), then codes whose high nibble gives
// their kind: 0-3 set or advance the address-file block, 4-15 give an
// add-on range found in it, absolute or relative to the last high add-on.

#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

// One (block, low, high) entry of a stream.
struct AmsXrefEntry {
  std::uint32_t block = 0;
  int low = 0;
  int high = 0;
  int kind = -1;       // code kind 4-15 for the range (-1: the shortest that fits)
  int blockKind = -1;  // code kind 0-3 for the block (-1: the shortest; written only when the block changes)
};

struct AmsXrefStream {
  std::vector<AmsXrefEntry> entries;
  std::vector<std::uint8_t> extra;  // bytes appended after the codes and counted in the length
  std::optional<int> lengthField;   // written in place of the true length
};

// The stream's bytes. Throws for an entry that its kind cannot code.
std::vector<std::uint8_t> AmsXrefStreamBytes(const AmsXrefStream& stream);

struct AmsXrefFile {
  std::vector<std::uint8_t> data;
  std::vector<std::uint32_t> offsets;  // of each stream
};

// The streams one after the other (the file starts with a filler byte, so
// that no stream lies at offset 0).
AmsXrefFile WriteAmsXrefFile(const std::vector<AmsXrefStream>& streams);

}  // namespace testkit
