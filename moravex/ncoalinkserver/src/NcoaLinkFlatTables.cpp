/*
 * Answers bit tests and byte reads at 64-bit offsets, either by seeking in a file, by addressing a
 * mapped segment, or across several numbered files that act as one table. The segmented table
 * files each part under the offset where it starts, turns a global offset into a local one and
 * passes the call on. Failures return false and leave their reason in the last error. IsBitSet
 * also returns false for a clear bit, so its result alone does not tell the two apart.
 */
#include "ncoalinkserver/NcoaLinkFlatTables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "errorhandling/OstrelException.h"

namespace NcoaLink {

namespace {

constexpr std::uint64_t kLargestFileOffset = 0xFFFFFFFFu;

// Bits count from the high end: bit 0 is 0x80 and bit 7 is 0x01.
bool IsMaskSet(std::uint8_t byte, int bit) {
  const auto mask = static_cast<std::uint8_t>(0x80u >> bit);
  return (byte & mask) == mask;
}

// Whether [offset, offset + length) lies inside size bytes.
bool FitsInside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Adding offset and length could wrap around, so the length is held against the room left. With
  // size 10 and offset 8, a length of 3 fails because only 2 bytes remain.
  return offset <= size && length <= size - offset;
}

std::string SegmentPath(const std::string& pattern, int number) {
  std::string path = pattern;
  const std::string digits = std::to_string(number);
  // The search goes on behind the inserted digits, so each %d is replaced once: "a%d/b%d" with 2
  // becomes "a2/b2".
  for (std::size_t at = path.find("%d"); at != std::string::npos; at = path.find("%d", at + digits.size())) {
    path.replace(at, 2, digits);
  }
  return path;
}

}  // namespace

CGenericError CNcoaLinkFileTable::Open(const platform::CString& path) {
  const CGenericError result = reader_.Open(path);
  SetSize(reader_.GetSize());
  return result;
}

CGenericError CNcoaLinkFileTable::Close() {
  return reader_.IsOpen() ? reader_.Close() : CGenericError::NoError();
}

bool CNcoaLinkFileTable::IsBitSet(std::uint64_t offset, int bit) {
  if (!IsBitInRange(offset, bit)) return false;
  const CGenericError seek = reader_.Seek(static_cast<std::uint32_t>(offset));
  SetLastError(seek);
  if (seek.IsError()) return false;
  std::uint8_t byte = 0;
  reader_.Read(&byte, 1);
  return IsMaskSet(byte, bit);
}

bool CNcoaLinkFileTable::Read(std::uint64_t offset, std::uint64_t length, void* buffer) {
  // Both values are narrowed to 32 bits below; a larger one would wrap to a wrong position instead
  // of failing.
  if (offset > kLargestFileOffset || length > kLargestFileOffset) return RefuseOutsideRange();
  const CGenericError seek = reader_.Seek(static_cast<std::uint32_t>(offset));
  if (seek.IsError()) {
    SetLastError(seek);
    return false;
  }
  reader_.Read(buffer, static_cast<std::uint32_t>(length));
  return true;
}

CGenericError CNcoaLinkInMemoryTable::Open(const platform::CString& path) {
  auto segment = std::make_unique<CSharedMemorySegment>();
  try {
    segment->Open(path.str(), 0);
  } catch (const Ostrel::Exception::CException& e) {
    return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::DataFileCorrupt, e.message);
  }
  segment_ = std::move(segment);
  SetSize(segment_->GetSize());
  return CGenericError::NoError();
}

CGenericError CNcoaLinkInMemoryTable::Close() {
  segment_.reset();
  SetSize(0);
  return CGenericError::NoError();
}

bool CNcoaLinkInMemoryTable::IsBitSet(std::uint64_t offset, int bit) {
  if (!IsBitInRange(offset, bit)) return false;
  return IsMaskSet(segment_->GetBase()[offset], bit);
}

bool CNcoaLinkInMemoryTable::Read(std::uint64_t offset, std::uint64_t length, void* buffer) {
  if (!FitsInside(offset, length, GetSize())) return RefuseOutsideRange();
  // memcpy needs valid pointers even for zero bytes, so an empty read does not reach it.
  if (length > 0) std::memcpy(buffer, segment_->GetBase() + offset, length);
  return true;
}

CNcoaLinkSegmentedTable::~CNcoaLinkSegmentedTable() {
  for (auto& segment : segments_) segment.second->Close();
}

CGenericError CNcoaLinkSegmentedTable::Open(const platform::CString& pattern) {
  segments_.clear();
  SetSize(0);
  const bool numbered = pattern.str().find("%d") != std::string::npos;
  for (int number = 1;; ++number) {
    std::shared_ptr<CNcoaLinkFlatTable> segment;
    if (inMemory_) {
      segment = std::make_shared<CNcoaLinkInMemoryTable>();
    } else {
      segment = std::make_shared<CNcoaLinkFileTable>();
    }
    const CGenericError result = segment->Open(platform::CString(SegmentPath(pattern.str(), number)));
    // Numbers are tried from 1 until one does not open. A failure on the first is the caller's
    // error, while a later one just marks the end, so with 3 missing, 4 is not tried.
    if (result.IsError()) return number == 1 ? result : CGenericError::NoError();
    // The key is the size so far: parts of 100 and 50 bytes get the keys 0 and 100, and the total
    // becomes 150.
    segments_[GetSize()] = segment;
    SetSize(GetSize() + segment->GetSize());
    if (!numbered) return CGenericError::NoError();
  }
}

CGenericError CNcoaLinkSegmentedTable::Close() {
  CGenericError result;
  for (auto& segment : segments_) {
    const CGenericError closed = segment.second->Close();
    // The loop goes on after a failure so that the remaining segments are closed too; the last
    // failure is returned.
    if (closed.IsError()) result = closed;
  }
  return result;
}

bool CNcoaLinkSegmentedTable::IsBitSet(std::uint64_t offset, int bit) {
  if (!IsBitInRange(offset, bit)) return false;
  // upper_bound finds the first part that starts after the offset, so the one before it holds the
  // byte. With keys 0 and 100, offset 120 is byte 20 of the second part. The range check above
  // rules out an empty map, where std::prev would be invalid.
  auto segment = std::prev(segments_.upper_bound(offset));
  const bool set = segment->second->IsBitSet(offset - segment->first, bit);
  SetLastError(segment->second->GetLastError());
  return set;
}

bool CNcoaLinkSegmentedTable::Read(std::uint64_t offset, std::uint64_t length, void* buffer) {
  if (!FitsInside(offset, length, GetSize())) return RefuseOutsideRange();
  if (length == 0) return true;
  auto segment = std::prev(segments_.upper_bound(offset));
  std::uint64_t local = offset - segment->first;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (length > 0 && segment != segments_.end()) {
    // A read may cross parts. With parts of 100 and 50 bytes, 40 bytes from offset 80 take 20 from
    // the first and then 20 from the start of the second.
    const std::uint64_t chunk = std::min(length, segment->second->GetSize() - local);
    if (chunk > 0 && !segment->second->Read(local, chunk, out)) {
      SetLastError(segment->second->GetLastError());
      return false;
    }
    out += chunk;
    length -= chunk;
    ++segment;
    local = 0;
  }
  return length == 0 ? true : RefuseOutsideRange();
}

}  // namespace NcoaLink

