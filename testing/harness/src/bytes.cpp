/*
 * Builds binary data by appending to a vector: the wider number writers are put together from
 * narrower ones down to U8, and they return the writer so that calls chain. The patch methods only
 * change bytes already appended and never grow the vector, so a field to be filled in later needs
 * a placeholder first. The bit writer keeps a vector of its own and a running bit count, whose
 * remainder by 8 tells where in the last byte the next bit goes.
 */
#include "testing/bytes.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace testkit {

ByteWriter& ByteWriter::U8(std::uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

ByteWriter& ByteWriter::U16LE(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
ByteWriter& ByteWriter::U16BE(std::uint16_t v) { return U8(v >> 8).U8(v & 0xFF); }
// The top 8 bits of v are dropped: 0x12345678 is written as 78 56 34.
ByteWriter& ByteWriter::U24LE(std::uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF).U8((v >> 16) & 0xFF); }
ByteWriter& ByteWriter::U24BE(std::uint32_t v) { return U8((v >> 16) & 0xFF).U8((v >> 8) & 0xFF).U8(v & 0xFF); }
ByteWriter& ByteWriter::U32LE(std::uint32_t v) { return U16LE(v & 0xFFFF).U16LE(v >> 16); }
ByteWriter& ByteWriter::U32BE(std::uint32_t v) { return U16BE(v >> 16).U16BE(v & 0xFFFF); }
ByteWriter& ByteWriter::U64LE(std::uint64_t v) {
  return U32LE(static_cast<std::uint32_t>(v)).U32LE(static_cast<std::uint32_t>(v >> 32));
}
ByteWriter& ByteWriter::U64BE(std::uint64_t v) {
  return U32BE(static_cast<std::uint32_t>(v >> 32)).U32BE(static_cast<std::uint32_t>(v));
}

ByteWriter& ByteWriter::Bytes(std::string_view data) {
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

ByteWriter& ByteWriter::Bytes(const std::vector<std::uint8_t>& data) {
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

// No terminator is added: in a width of 5, "ABC" gets two fill bytes and "ABCDEF" is cut to
// "ABCDE".
ByteWriter& ByteWriter::Text(std::string_view text, std::size_t width, char fill) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes_.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : fill));
  }
  return *this;
}

ByteWriter& ByteWriter::Fill(std::size_t count, std::uint8_t value) {
  bytes_.insert(bytes_.end(), count, value);
  return *this;
}

ByteWriter& ByteWriter::PadTo(std::size_t offset, std::uint8_t value) {
  if (bytes_.size() < offset) bytes_.resize(offset, value);
  return *this;
}

void ByteWriter::PatchU8(std::size_t at, std::uint8_t v) {
  if (at >= bytes_.size()) throw std::out_of_range("patch past the end");
  bytes_[at] = v;
}

// A patch may end exactly at the last byte. The check comes before the first write, so a patch
// that throws has changed nothing.
void ByteWriter::PatchBytes(std::size_t at, const std::vector<std::uint8_t>& data) {
  if (at + data.size() > bytes_.size()) throw std::out_of_range("patch past the end");
  std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
}

void ByteWriter::PatchU16LE(std::size_t at, std::uint16_t v) {
  if (at + 2 > bytes_.size()) throw std::out_of_range("patch past the end");
  bytes_[at] = v & 0xFF;
  bytes_[at + 1] = v >> 8;
}

void ByteWriter::PatchU32LE(std::size_t at, std::uint32_t v) {
  if (at + 4 > bytes_.size()) throw std::out_of_range("patch past the end");
  for (int i = 0; i < 4; ++i) bytes_[at + i] = (v >> (8 * i)) & 0xFF;
}

void ByteWriter::PatchU32BE(std::size_t at, std::uint32_t v) {
  if (at + 4 > bytes_.size()) throw std::out_of_range("patch past the end");
  for (int i = 0; i < 4; ++i) bytes_[at + i] = (v >> (8 * (3 - i))) & 0xFF;
}

void ByteWriter::PatchU64LE(std::size_t at, std::uint64_t v) {
  if (at + 8 > bytes_.size()) throw std::out_of_range("patch past the end");
  for (int i = 0; i < 8; ++i) bytes_[at + i] = (v >> (8 * i)) & 0xFF;
}

// Bits(5, 3) on an empty writer gives A0; Bits(0x3FF, 10) then puts five ones into the rest of
// that byte (BF) and five at the top of a new one (F8).
BitWriter& BitWriter::Bits(std::uint64_t value, unsigned count) {
  if (count > 64) throw std::invalid_argument("more than 64 bits");
  // Fills the current byte, then whole bytes, a chunk at a time.
  while (count > 0) {
    const unsigned used = static_cast<unsigned>(bitCount_ % 8);
    // A byte is appended only when its first bit arrives, and as zero, because the chunks are ORed
    // in and the unused low bits must read as padding.
    if (used == 0) bytes_.push_back(0);
    const unsigned room = 8 - used;
    const unsigned take = count < room ? count : room;
    const unsigned shift = count - take;
    // take is at least 1, so shift stays below 64 even for a count of 64. The mask drops bits of
    // value above count.
    const auto chunk = static_cast<unsigned>((value >> shift) & ((1u << take) - 1u));
    bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (chunk << (room - take)));
    bitCount_ += take;
    count -= take;
  }
  return *this;
}

BitWriter& BitWriter::AlignToByte() {
  // Only the count moves, since the rest of the last byte is zero already: 13 becomes 16, 16
  // stays, and the next write starts a new byte.
  bitCount_ = (bitCount_ + 7) / 8 * 8;
  return *this;
}

std::string HexText(const void* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  std::string text;
  text.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[at[i] >> 4];
    text += kDigits[at[i] & 15];
  }
  return text;
}

}  // namespace testkit
