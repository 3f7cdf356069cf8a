#pragma once
// Writers that tests use to build binary files from a format's description:
// bytes in either byte order, and bits most significant first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testkit {

class ByteWriter {
 public:
  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }
  // Hands the bytes over and leaves the writer empty.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  ByteWriter& U8(std::uint8_t v);
  ByteWriter& U16LE(std::uint16_t v);
  ByteWriter& U16BE(std::uint16_t v);
  ByteWriter& U24LE(std::uint32_t v);
  ByteWriter& U24BE(std::uint32_t v);
  ByteWriter& U32LE(std::uint32_t v);
  ByteWriter& U32BE(std::uint32_t v);
  ByteWriter& U64LE(std::uint64_t v);
  ByteWriter& U64BE(std::uint64_t v);
  ByteWriter& I16LE(std::int16_t v) { return U16LE(static_cast<std::uint16_t>(v)); }
  ByteWriter& I32LE(std::int32_t v) { return U32LE(static_cast<std::uint32_t>(v)); }
  ByteWriter& I32BE(std::int32_t v) { return U32BE(static_cast<std::uint32_t>(v)); }
  ByteWriter& I64LE(std::int64_t v) { return U64LE(static_cast<std::uint64_t>(v)); }
  // Raw bytes.
  ByteWriter& Bytes(std::string_view data);
  ByteWriter& Bytes(const std::vector<std::uint8_t>& data);
  // A text in a field of exactly width bytes, cut or padded with fill.
  ByteWriter& Text(std::string_view text, std::size_t width, char fill = ' ');
  // count copies of a byte.
  ByteWriter& Fill(std::size_t count, std::uint8_t value = 0);
  // Pads with value up to an absolute offset (nothing when already there).
  ByteWriter& PadTo(std::size_t offset, std::uint8_t value = 0);

  // Overwrites bytes already written, at an absolute offset.
  void PatchU8(std::size_t at, std::uint8_t v);
  void PatchBytes(std::size_t at, const std::vector<std::uint8_t>& data);
  void PatchU16LE(std::size_t at, std::uint16_t v);
  void PatchU32LE(std::size_t at, std::uint32_t v);
  void PatchU32BE(std::size_t at, std::uint32_t v);
  void PatchU64LE(std::size_t at, std::uint64_t v);

 private:
  std::vector<std::uint8_t> bytes_;
};

// Bits written most significant first: the first bit written is bit 7 of
// byte 0.
class BitWriter {
 public:
  // Writes the low count bits of value (count 0 to 64), highest first.
  BitWriter& Bits(std::uint64_t value, unsigned count);
  BitWriter& Bit(bool value) { return Bits(value ? 1 : 0, 1); }
  // Pads with zero bits to the next byte boundary.
  BitWriter& AlignToByte();
  std::size_t bitCount() const { return bitCount_; }
  // The bytes so far; a partial last byte is padded with zero bits.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t bitCount_ = 0;
};

// The bytes as text, two small hexadecimal digits a byte ("ba7816bf...").
std::string HexText(const void* bytes, std::size_t count);

}  // namespace testkit
