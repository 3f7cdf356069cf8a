#pragma once
// Fields of the NCOALink product files: fixed-width texts that end at their
// first zero byte, integers stored most significant byte first, and the
// search for the run of records with one key in a file of 48-byte records
// sorted by an unsigned 64-bit key.

#include <array>
#include <cstdint>
#include <utility>

#include "ncoalinkserver/NcoaFastFile.h"
#include "platform/cstring.h"

namespace NcoaLink {

// The text of a field of length bytes up to its first zero byte (all of it
// when there is none; nothing is trimmed). Empty for a null pointer.
platform::CString FixedFieldToCString(const char* data, int length);
// The number at the start of a field of length bytes, read as atoi reads a
// text: leading white space, an optional sign, digits up to the first other
// character; 0 when there are none.
std::int32_t FixedFieldToInt(const char* data, int length);
// Decimal text, with a leading '-' for negative values.
platform::CString IntToCString(std::int32_t value);

// The value of bytes stored most significant first and loaded into a host
// (little-endian) integer as they lie.
std::uint16_t FromBigEndian16(std::uint16_t loaded);
std::uint32_t FromBigEndian32(std::uint32_t loaded);
// The eight stored bytes, passed as the two 32-bit words as loaded (the
// first four bytes, then the next four).
std::uint64_t FromBigEndian64(std::uint32_t firstWord, std::uint32_t secondWord);

// One position in a file of 48-byte keyed records (key: bytes 0-7, unsigned,
// most significant first). The record is read on the first use of its key
// after a move.
class CKeyedRecordIterator {
 public:
  static constexpr std::uint32_t kRecordLength = 48;

  CKeyedRecordIterator(const CNcoaFastFile* file, std::uint32_t index) : file_(file), index_(index) {}

  std::uint32_t GetIndex() const { return index_; }
  // The record at the index, read when needed. A failed positioned read
  // raises the reader's error: the search never compares stale bytes.
  const std::array<std::uint8_t, kRecordLength>& GetRecord();
  std::uint64_t GetKey();

  CKeyedRecordIterator Advanced(std::uint32_t count) const { return CKeyedRecordIterator(file_, index_ + count); }

  friend bool operator==(const CKeyedRecordIterator& a, const CKeyedRecordIterator& b) {
    return a.file_ == b.file_ && a.index_ == b.index_;
  }

 private:
  const CNcoaFastFile* file_;
  std::uint32_t index_;
  std::array<std::uint8_t, kRecordLength> record_{};
  bool needsRead_ = true;
};

// The records of [first, last) whose key equals key, as (lo, hi); (first,
// first) when there are none. Raises the reader's errors.
std::pair<CKeyedRecordIterator, CKeyedRecordIterator> FindKeyedRecordRange(CKeyedRecordIterator first,
                                                                           CKeyedRecordIterator last,
                                                                           std::uint64_t key);

}  // namespace NcoaLink
