/*
 * Finds all entries for a 32-bit key in a mapped file of 26-byte records sorted by key. Open
 * checks the file's size and maps it, and the first Lookup then reads every key once to prove the
 * order and to keep a sparse sample in memory. Later lookups search the sample first and touch
 * only one stride of the file. Several threads may share a Lookup on one open table, but Open and
 * Close change the same members without a lock and must not overlap with it.
 */
#include "ncoalinkserver/NcoaLinkReverse9Table.h"

#include <algorithm>

#include "errorhandling/OstrelException.h"
#include "ncoalinkserver/NcoaFastFile.h"
#include "platform/byteorder.h"

namespace NcoaLink {

namespace {

CNcoaLinkReverse9Entry Reverse9EntryAt(const std::uint8_t* record) {
  CNcoaLinkReverse9Entry entry;
  // Bytes 0 to 3 are the key, so the values begin at 4.
  entry.first = platform::LoadU64BE(record + 4);
  entry.second = platform::LoadU64BE(record + 12);
  // The third value is 48 bits wide: two high bytes and then four low ones. The bytes 00 01 00 00
  // 00 02 give 0x100000002. The widening has to come before the shift, or the high part would be
  // lost.
  entry.third = (static_cast<std::uint64_t>(platform::LoadU16BE(record + 20)) << 32) | platform::LoadU32BE(record + 22);
  return entry;
}

}  // namespace

CGenericError CNcoaLinkReverse9Table::Open(const platform::CString& path) {
  // Closing first means that a failed Open leaves a closed, empty table and not the former one.
  Close();
  SetStateDependent(true);
  std::uint32_t size = 0;
  {
    // The reader reports a missing or unreadable file as every table does.
    CNcoaFastFile probe;
    const CGenericError opened = probe.Open(path);
    if (opened.IsError()) return opened;
    size = probe.GetSize();
  }
  if (size == 0 || size % kRecordLength != 0) {
    return CGenericError::CGenericErrorWithString(
        ErrorHandling::ErrorType::UnknownValue,
        size == 0 ? path.str() + " holds no record."
                  : path.str() + " holds " + std::to_string(size) + " bytes, not a whole number of 26-byte records.");
  }
  {
    auto segment = std::make_unique<CSharedMemorySegment>();
    try {
      segment->Open(path.str(), 0);
    } catch (const Ostrel::Exception::CException& e) {
      return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::DataFileCorrupt, e.message);
    }
    segment_ = std::move(segment);
    records_ = segment_->GetBase();
    recordCount_ = segment_->GetSize() / kRecordLength;
  }
  path_ = path.str();
  isOpen_ = true;
  return CGenericError::NoError();
}

CGenericError CNcoaLinkReverse9Table::Close() {
  segment_.reset();
  records_ = nullptr;
  recordCount_ = 0;
  sampledKeys_.clear();
  // Clearing the flag makes the next Lookup sample the newly opened file instead of trusting old
  // keys.
  sampled_.store(false);
  outOfOrderAt_ = 0;
  path_.clear();
  isOpen_ = false;
  return CGenericError::NoError();
}

std::uint32_t CNcoaLinkReverse9Table::KeyAt(std::uint32_t index) const {
  return platform::LoadU32BE(records_ + static_cast<std::size_t>(index) * kRecordLength);
}

void CNcoaLinkReverse9Table::SampleKeys() const {
  // The acquire here pairs with the release store at the end, so a thread that sees true also sees
  // the finished sample. The second test, under the lock, stops a thread that waited from sampling
  // again.
  if (sampled_.load(std::memory_order_acquire)) return;
  std::lock_guard hold(sampling_);
  if (sampled_.load(std::memory_order_relaxed)) return;
  // Taking every 32nd key touches every page of the file already: every key
  // is read on the way, so that their order is known.
  sampledKeys_.reserve(recordCount_ / kSampleStride + 1);
  // The record count stands for "in order", since no record has that index.
  outOfOrderAt_ = recordCount_;
  std::uint32_t previous = 0;
  for (std::uint32_t i = 0; i < recordCount_; ++i) {
    const std::uint32_t key = KeyAt(i);
    // Only the first drop is kept; equal neighbours are allowed.
    if (key < previous && outOfOrderAt_ == recordCount_) outOfOrderAt_ = i;
    previous = key;
    if (i % kSampleStride == 0) sampledKeys_.push_back(key);
  }
  sampled_.store(true, std::memory_order_release);
}

std::uint32_t CNcoaLinkReverse9Table::LowerBound(std::uint32_t key) const {
  // Records before the first sample not below key are below it, and so is
  // the sample before that; the bound lies in the stride between them.
  const auto sample = std::lower_bound(sampledKeys_.begin(), sampledKeys_.end(), key);
  const auto s = static_cast<std::uint32_t>(sample - sampledKeys_.begin());
  // With a stride of 32 and sampled keys 10, 50 and 90, key 60 gives s = 2, so records 33 to 64
  // are searched. The min cuts the last stride at the end of the file.
  std::uint32_t first = s > 0 ? (s - 1) * kSampleStride + 1 : 0;
  std::uint32_t count = std::min(recordCount_, s * kSampleStride + 1) - first;
  // Records before first are below the key, and those from first + count on are not.
  while (count > 0) {
    const std::uint32_t half = count / 2;
    if (KeyAt(first + half) < key) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

CGenericError CNcoaLinkReverse9Table::Lookup(std::uint32_t key, std::deque<CNcoaLinkReverse9Entry>& out) const {
  if (!isOpen_) throw CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::OutOfSequence, "File is not open.");
  SampleKeys();
  // A binary search over unsorted keys could miss entries silently, so the lookup is refused.
  if (outOfOrderAt_ < recordCount_) {
    return CGenericError::CGenericErrorWithString(
        ErrorHandling::ErrorType::UnknownValue,
        path_ + ": the records are not in key order: record " + std::to_string(outOfOrderAt_ + 1) + " holds the key " +
            std::to_string(KeyAt(outOfOrderAt_)) + ", below the key before it.");
  }
  // Matches are appended to out, and an absent key adds nothing without being an error.
  for (std::uint32_t i = LowerBound(key); i < recordCount_ && KeyAt(i) == key; ++i) {
    out.push_back(Reverse9EntryAt(records_ + static_cast<std::size_t>(i) * kRecordLength));
  }
  return CGenericError::NoError();
}

}  // namespace NcoaLink
