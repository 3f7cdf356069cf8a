#pragma once
// Builds SOFL data from the format: integer fields most significant bit
// first, in one of two packings. Bit-packed, an n-bit field takes n bits at
// any position and stored lengths count bits; byte-packed, it takes
// ceil(n/8) whole bytes whose unused top bits (dead bits) are zero, and
// stored lengths count bytes. Composite values are built from pieces:
// sequences are a count then their elements, byte strings an 8-bit length
// then the characters, maps a header (6-bit offset width, 64-bit index and
// data lengths), an index (64-bit count, then offset and key per entry) and
// the data; concatenations a table of 64-bit lengths, then the components.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "testing/bytes.h"

namespace testkit {

class SoflWriter {
 public:
  explicit SoflWriter(bool bitPacked) : bitPacked_(bitPacked) {}

  bool bitPacked() const { return bitPacked_; }
  std::size_t bitCount() const { return bits_.bitCount(); }
  // The bytes so far; a partial last byte is padded with zero bits.
  const std::vector<std::uint8_t>& bytes() const { return bits_.bytes(); }
  // What a length of this many bits is stored as: bits, or whole bytes.
  std::uint64_t StoredLength(std::uint64_t bits) const { return bitPacked_ ? bits : bits / 8; }

  // An integer field of width bits (1 to 64). deadBit sets the top bit of
  // the first byte of a byte-packed field that has dead bits.
  SoflWriter& Int(std::uint64_t value, unsigned width, bool deadBit = false);
  // Raw bits (bit-packed writers) or bytes, exactly as given.
  SoflWriter& RawBits(std::uint64_t value, unsigned count);
  // A byte string: its length (8 bits), then its characters.
  SoflWriter& ByteString(std::string_view text);
  // count, in a countWidth-bit field.
  SoflWriter& Count(std::uint64_t count, unsigned countWidth = 32) { return Int(count, countWidth); }
  // A whole value written by another writer of the same packing.
  SoflWriter& Append(const SoflWriter& other);

 private:
  bool bitPacked_;
  BitWriter bits_;
};

// One entry of a map: its key and the value stored for it.
struct SoflMapEntry {
  std::uint64_t key = 0;
  SoflWriter value;
};

// A map with an offset field of offsetWidth bits (0 to 63 allowed here, so
// that refused widths can be written) and keyWidth-bit keys; values are
// stored back to back in the order given, each entry pointing at its own.
void WriteSoflMap(SoflWriter& out, unsigned offsetWidth, unsigned keyWidth, const std::vector<SoflMapEntry>& entries);

// A concatenation: the table of the components' lengths, then the
// components.
void WriteSoflConcat(SoflWriter& out, const std::vector<SoflWriter>& components);

}  // namespace testkit
