/*
 * Appends integers, strings and whole sub-writers to one bit buffer, either tightly bit-packed or
 * rounded up to whole bytes. Maps and concatenations are built from separate writers, because
 * their lengths must be stored ahead of their contents.
 */
#include "testing/sofl_writer.h"

#include <stdexcept>

namespace testkit {

// Byte-packed, a 12-bit 0xABC takes two bytes as 0x0ABC; deadBit sets the highest unused bit,
// giving 0x8ABC. Bit-packed output has no unused bits, so deadBit is ignored there.
SoflWriter& SoflWriter::Int(std::uint64_t value, unsigned width, bool deadBit) {
  if (width == 0 || width > 64) throw std::invalid_argument("SOFL field width out of range");
  if (bitPacked_) {
    bits_.Bits(value, width);
    return *this;
  }
  if (bits_.bitCount() % 8 != 0) throw std::logic_error("byte-packed field off a byte boundary");
  const unsigned bytes = (width + 7) / 8;
  const unsigned dead = bytes * 8 - width;
  // Width 64 is handled apart because shifting a 64-bit value by 64 is undefined.
  std::uint64_t stored = width == 64 ? value : value & ((std::uint64_t{1} << width) - 1);
  if (deadBit && dead > 0) stored |= std::uint64_t{1} << (bytes * 8 - 1);
  bits_.Bits(stored, bytes * 8);
  return *this;
}

SoflWriter& SoflWriter::RawBits(std::uint64_t value, unsigned count) {
  bits_.Bits(value, count);
  return *this;
}

SoflWriter& SoflWriter::ByteString(std::string_view text) {
  if (text.size() > 255) throw std::invalid_argument("byte string longer than 255");
  Int(text.size(), 8);
  // The cast keeps characters from 0x80 up from being sign-extended into a huge value.
  for (const char c : text) Int(static_cast<unsigned char>(c), 8);
  return *this;
}

SoflWriter& SoflWriter::Append(const SoflWriter& other) {
  if (other.bitPacked_ != bitPacked_) throw std::logic_error("appending a value of the other packing");
  const std::vector<std::uint8_t>& source = other.bytes();
  std::size_t left = other.bitCount();
  for (std::size_t i = 0; left > 0; ++i) {
    const unsigned take = left >= 8 ? 8 : static_cast<unsigned>(left);
    // A final partial byte holds its bits at the top: for 11 bits, the second byte is shifted
    // right by 5 and 3 bits are written.
    bits_.Bits(source[i] >> (8 - take), take);
    left -= take;
  }
  return *this;
}

void WriteSoflMap(SoflWriter& out, unsigned offsetWidth, unsigned keyWidth, const std::vector<SoflMapEntry>& entries) {
  const bool packed = out.bitPacked();
  SoflWriter index(packed);
  SoflWriter data(packed);
  index.Int(entries.size(), 64);
  for (const SoflMapEntry& entry : entries) {
    // Taken before the value is appended, so it marks where this value starts, counted from the
    // start of the data part. The first is at zero.
    const std::uint64_t offset = data.StoredLength(data.bitCount());
    if (offsetWidth > 0) {
      index.Int(offset, offsetWidth);
    }
    index.Int(entry.key, keyWidth);
    data.Append(entry.value);
  }
  // The width field: 6 bits, one byte byte-packed.
  out.RawBits(offsetWidth, packed ? 6 : 8);
  out.Int(index.StoredLength(index.bitCount()), 64);
  out.Int(data.StoredLength(data.bitCount()), 64);
  out.Append(index);
  out.Append(data);
}

void WriteSoflConcat(SoflWriter& out, const std::vector<SoflWriter>& components) {
  // All the lengths come first, then the contents in the same order, hence two passes.
  for (const SoflWriter& component : components) out.Int(component.StoredLength(component.bitCount()), 64);
  for (const SoflWriter& component : components) out.Append(component);
}

}  // namespace testkit
