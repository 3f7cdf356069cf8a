/*
 * Decodes fixed-width text and big-endian numbers, and finds the run of records with a given key
 * in a sorted file. The search halves a range of iterators, each of which seeks and reads its
 * record only when the key is asked for. Records must be in ascending order of their first eight
 * bytes, taken as an unsigned number, most significant byte first.
 */
#include "ncoalinkserver/NcoaFieldDecoding.h"

#include <cstring>
#include <string>

#include "platform/ascii.h"

namespace NcoaLink {

platform::CString FixedFieldToCString(const char* data, int length) {
  if (data == nullptr || length <= 0) return platform::CString();
  // The text ends at the first zero byte, or after length bytes when there is none; blanks are
  // kept.
  return platform::CString(std::string(data, strnlen(data, static_cast<std::size_t>(length))));
}

std::int32_t FixedFieldToInt(const char* data, int length) {
  const std::string text = FixedFieldToCString(data, length).str();
  std::size_t at = 0;
  while (at < text.size() && platform::ascii::IsSpace(text[at])) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::int64_t value = 0;
  // Stops at the first non-digit, so "12A" gives 12 and a blank field 0. The bound on value ends
  // the loop before 64 bits can overflow.
  for (; at < text.size() && platform::ascii::IsDigit(text[at]) && value <= 0x7FFFFFFF; ++at) {
    value = value * 10 + (text[at] - '0');
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

platform::CString IntToCString(std::int32_t value) { return platform::CString(std::to_string(value)); }

// Expects the bytes as loaded on a little-endian machine: bytes 12 34 (hex) load as 0x3412 and
// come back as 0x1234.
std::uint16_t FromBigEndian16(std::uint16_t loaded) { return __builtin_bswap16(loaded); }

std::uint32_t FromBigEndian32(std::uint32_t loaded) { return __builtin_bswap32(loaded); }

std::uint64_t FromBigEndian64(std::uint32_t firstWord, std::uint32_t secondWord) {
  return (static_cast<std::uint64_t>(FromBigEndian32(firstWord)) << 32) | FromBigEndian32(secondWord);
}

const std::array<std::uint8_t, CKeyedRecordIterator::kRecordLength>& CKeyedRecordIterator::GetRecord() {
  if (!needsRead_) return record_;
  // Multiplied in 64 bits, so that a large index cannot wrap round to a position inside the file.
  const std::uint64_t position = static_cast<std::uint64_t>(index_) * kRecordLength;
  if (position > 0xFFFFFFFFu) {
    throw CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::OutOfRange, "End of File.");
  }
  const CGenericError seek = file_->Seek(static_cast<std::uint32_t>(position));
  if (seek.IsError()) throw seek;
  file_->Read(record_.data(), kRecordLength);
  // Cleared only after a complete read, so a read that throws is tried again on the next call.
  needsRead_ = false;
  return record_;
}

std::uint64_t CKeyedRecordIterator::GetKey() {
  const auto& record = GetRecord();
  std::uint32_t words[2];
  std::memcpy(words, record.data(), sizeof words);
  return FromBigEndian64(words[0], words[1]);
}

namespace {

// The first position of [a, a + count) whose key is not below key (lower)
// or above it (upper).
CKeyedRecordIterator KeyedRecordBound(CKeyedRecordIterator a, std::uint32_t count, std::uint64_t key, bool upper) {
  while (count > 0) {
    const std::uint32_t half = count / 2;
    CKeyedRecordIterator m = a.Advanced(half);
    const std::uint64_t k = m.GetKey();
    if (upper ? !(key < k) : k < key) {
      a = m.Advanced(1);
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return a;
}

}  // namespace

std::pair<CKeyedRecordIterator, CKeyedRecordIterator> FindKeyedRecordRange(CKeyedRecordIterator first,
                                                                           CKeyedRecordIterator last,
                                                                           std::uint64_t key) {
  std::uint32_t count = last.GetIndex() > first.GetIndex() ? last.GetIndex() - first.GetIndex() : 0;
  while (count > 0) {
    const std::uint32_t half = count / 2;
    CKeyedRecordIterator mid = first.Advanced(half);
    const std::uint64_t k = mid.GetKey();
    if (k < key) {
      first = mid.Advanced(1);
      count -= half + 1;
    } else if (key < k) {
      count = half;
    } else {
      // The record at mid matches, so the run starts at or before it and ends after it. With keys
      // 3 5 5 9 and key 5, mid is 2; the lower bound over records 0 and 1 gives 1, the upper bound
      // over record 3 gives 3, and the range is [1, 3).
      CKeyedRecordIterator lo = KeyedRecordBound(first, half, key, false);
      CKeyedRecordIterator hi = KeyedRecordBound(mid.Advanced(1), count - half - 1, key, true);
      return {lo, hi};
    }
  }
  // An absent key gives an empty range at the place where it would belong: key 4 in 3 5 5 9 gives
  // {1, 1}.
  return {first, first};
}

}  // namespace NcoaLink
