/*
 * Reads unsigned integers, most significant bit or byte first, from a cursor over memory or from a
 * bit stream, and checks field widths. Bit-packed fields may start at any bit, while byte-packed
 * ones take whole bytes, their count rounded up. Breaches of these rules end in a SOFLException.
 */
#include "suitelink/SoflIntegers.h"

#include <cstdio>
#include <string>

namespace Ostrel::FileHandling::SOFL {

// Offset counts from the byte's most significant bit. With offset 6 and 5 bits, total is 11: the
// first byte gives its low 2 bits, the next its top 3, and the cursor ends one byte on at offset
// 3.
std::uint64_t ReadBits(BitCursor& cursor, unsigned bits) {
  if (bits > 64) throw SOFLException("BitInputStream: trying to read too many bits for the return value size.");
  if (bits == 0) return 0;
  cursor.Require(bits);
  const std::uint8_t* byte = cursor.pointer;
  const unsigned total = cursor.offset + bits;
  std::uint64_t value = *byte & (0xFFu >> cursor.offset);
  if (total <= 8) {
    value >>= 8 - total;
  } else {
    unsigned remaining = total - 8;
    while (remaining >= 8) {
      value = (value << 8) | *++byte;
      remaining -= 8;
    }
    if (remaining > 0) value = (value << remaining) | (*++byte >> (8 - remaining));
  }
  cursor.pointer += total / 8;
  cursor.offset = total % 8;
  return value;
}

std::uint64_t ReadBytePacked(BitCursor& cursor, unsigned bits) {
  if (cursor.offset != 0) throw SOFLException("Byte-packed integer is not byte-aligned.");
  const unsigned count = (bits + 7) / 8;
  cursor.Require(8ull * count);
  std::uint64_t value = 0;
  for (unsigned i = 0; i < count; ++i) value = (value << 8) | cursor.pointer[i];
  cursor.pointer += count;
  return value;
}

std::uint64_t ReadStreamBits(BitInputStream& stream, unsigned bits, unsigned resultBits) {
  if (bits > resultBits || bits > 64) {
    throw SOFLException("BitInputStream: trying to read too many bits for the return value size.");
  }
  // A null pointer means no cursor for the field, which is then read bit by bit. ReadBits moves
  // only the local cursor, so SkipBits has to move the stream.
  BitCursor cursor = stream.GetReadCursor(bits);
  if (cursor.pointer != nullptr) {
    stream.SkipBits(bits);
    return ReadBits(cursor, bits);
  }
  std::uint64_t value = 0;
  for (unsigned i = 0; i < bits; ++i) value = (value << 1) | (stream.ReadBit() ? 1u : 0u);
  return value;
}

std::uint64_t ReadStreamBytePacked(BitInputStream& stream, unsigned bits) {
  const unsigned count = (bits + 7) / 8;
  const unsigned live = bits % 8;
  std::uint64_t value = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t byte = stream.ReadByte();
    // A 14-bit field takes 2 bytes, and the first holds 6 live bits, so it must be below 64.
    if (i == 0 && live != 0 && (byte >> live) != 0) {
      char text[96];
      std::snprintf(text, sizeof text, "There are only %d live bits in the last byte, but a dead bit is set in 0x%x",
                    static_cast<int>(live), static_cast<unsigned>(byte));
      throw SOFLException(text);
    }
    value = (value << 8) | byte;
  }
  return value;
}

void CheckBitWidth(unsigned& stored, std::int32_t width) {
  stored = static_cast<unsigned>(width);
  if (width == 0) {
    throw SOFLException("The bit width of a field must be a positive integer, not " + std::to_string(width) + ".");
  }
  // A negative width becomes a huge unsigned value and fails here too, so 1 to 64 pass.
  if (static_cast<std::uint32_t>(width) > 64) throw SOFLException("Bit width too large for static type");
}

}  // namespace Ostrel::FileHandling::SOFL
