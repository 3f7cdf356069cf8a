#pragma once
// Checks of an opened NCOALink flat table against the bytes it was opened
// on, shared by the fuzz targets that open flat tables: the size, bits at
// the edges and ranges up to the end, and ranges that cross the end refused.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "errorhandling/GenericError.h"
#include "fuzz_setup.h"
#include "ncoalinkserver/NcoaLinkDataAccessor.h"

namespace ncoalinkfuzz {

using fuzzing::Check;

// A range that crosses the end: the file table's reader raises its end of
// file, the others answer false.
inline bool ReadIsRefused(NcoaLink::CNcoaLinkFlatTable& table, std::uint64_t offset, std::uint64_t length,
                          void* buffer) {
  try {
    return !table.Read(offset, length, buffer);
  } catch (const ErrorHandling::CGenericError& e) {
    return e.type == ErrorHandling::ErrorType::OutOfRange;
  }
}

// The bit of the table at the offset answers as the byte there says, and
// false outside the table or the bits of a byte.
inline void CheckBitsAt(NcoaLink::CNcoaLinkFlatTable& table, const std::string& bytes, std::uint64_t offset) {
  for (const int bit : {0, 3, 7, 8, -1}) {
    const bool inside = offset < bytes.size() && bit >= 0 && bit <= 7;
    const bool expected = inside && (static_cast<std::uint8_t>(bytes[offset]) & (0x80u >> bit)) != 0;
    Check(table.IsBitSet(offset, bit) == expected);
  }
}

// Bits and ranges of a flat table against the bytes it was opened on.
inline void CheckFlatTable(NcoaLink::CNcoaLinkFlatTable& table, const std::string& bytes) {
  Check(table.GetSize() == bytes.size());
  const std::uint64_t size = bytes.size();
  for (const std::uint64_t offset : {std::uint64_t{0}, size / 2, size - 1, size, size + 1, ~std::uint64_t{0}}) {
    CheckBitsAt(table, bytes, offset);
  }
  std::string buffer(bytes.size() + 1, '\0');
  for (const std::uint64_t offset : {std::uint64_t{0}, size / 3, size}) {
    const std::uint64_t length = size - offset;
    Check(table.Read(offset, length, buffer.data()));
    Check(buffer.compare(0, length, bytes, offset, length) == 0);
    Check(ReadIsRefused(table, offset, length + 1, buffer.data()));
  }
}

}  // namespace ncoalinkfuzz
