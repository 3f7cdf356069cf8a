#pragma once
// Integer fields of a SOFL file, the lowest layer of the format. A field of
// N bits is an unsigned pattern stored most significant bit first. Bit-packed
// it takes exactly N bits at any position; byte-packed it takes ceil(N/8)
// whole bytes, starts on a byte boundary, and the unused top bits of its
// first byte (its dead bits) are zero. Values land in the low bits of the
// result without sign extension. Every failure is a SOFLException.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "filehandling/SOFLException.h"
#include "filehandling/SOFLFile.h"

namespace Ostrel::FileHandling::SOFL {

using BitInputStream = SOFLFile;
using StreamPtr = std::shared_ptr<BitInputStream>;

// The bits an n-bit field takes in the packing.
constexpr std::uint64_t PackedBits(std::uint64_t bits, bool bitPacked) {
  return bitPacked ? bits : 8 * ((bits + 7) / 8);
}

// Bit-packed from memory: n bits (at most 64) from the cursor's offset.
std::uint64_t ReadBits(BitCursor& cursor, unsigned bits);
// Byte-packed from memory: ceil(n/8) bytes at a byte-aligned cursor, most
// significant first; dead bits are not checked.
std::uint64_t ReadBytePacked(BitCursor& cursor, unsigned bits);
// Bit-packed from a stream, in one piece when the stream's window holds the
// field, bit by bit otherwise. resultBits: the size of the caller's result.
std::uint64_t ReadStreamBits(BitInputStream& stream, unsigned bits, unsigned resultBits = 64);
// Byte-packed from a stream; refuses a set dead bit.
std::uint64_t ReadStreamBytePacked(BitInputStream& stream, unsigned bits);

// A field read into a result of type T in either packing.
template <class T>
T ReadField(BitCursor& cursor, unsigned bits, bool bitPacked) {
  static_assert(std::is_integral_v<T>);
  if (bitPacked && bits > 8 * sizeof(T)) {
    throw SOFLException("BitInputStream: trying to read too many bits for the return value size.");
  }
  return static_cast<T>(bitPacked ? ReadBits(cursor, bits) : ReadBytePacked(cursor, bits));
}

template <class T>
T ReadField(BitInputStream& stream, unsigned bits, bool bitPacked) {
  static_assert(std::is_integral_v<T>);
  return static_cast<T>(bitPacked ? ReadStreamBits(stream, bits, 8 * sizeof(T))
                                  : ReadStreamBytePacked(stream, bits));
}

// Stores a width read from the file, then refuses 0 and anything above 64.
void CheckBitWidth(unsigned& stored, std::int32_t width);

}  // namespace Ostrel::FileHandling::SOFL
