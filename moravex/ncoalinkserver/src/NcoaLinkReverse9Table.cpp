#include "ncoalinkserver/NcoaLinkReverse9Table.h"

#include <algorithm>

#include "errorhandling/OstrelException.h"
#include "ncoalinkserver/NcoaFastFile.h"
#include "platform/byteorder.h"

namespace NcoaLink {

namespace {

CNcoaLinkReverse9Entry Reverse9EntryAt(const std::uint8_t* record) {
  CNcoaLinkReverse9Entry entry;
  entry.first = platform::LoadU64BE(record + 4);
  entry.second = platform::LoadU64BE(record + 12);
  entry.third = (static_cast<std::uint64_t>(platform::LoadU16BE(record + 20)) << 32) | platform::LoadU32BE(record + 22);
  return entry;
}

}  // namespace

CGenericError CNcoaLinkReverse9Table::Open(const platform::CString& path) {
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
  sampled_.store(false);
  samplesOutOfOrderAt_ = 0;
  path_.clear();
  isOpen_ = false;
  return CGenericError::NoError();
}

std::uint32_t CNcoaLinkReverse9Table::KeyAt(std::uint32_t index) const {
  return platform::LoadU32BE(records_ + static_cast<std::size_t>(index) * kRecordLength);
}

void CNcoaLinkReverse9Table::SampleKeys() const {
  if (sampled_.load(std::memory_order_acquire)) return;
  std::lock_guard hold(sampling_);
  if (sampled_.load(std::memory_order_relaxed)) return;
  sampledKeys_.reserve(recordCount_ / kSampleStride + 1);
  samplesOutOfOrderAt_ = recordCount_;
  for (std::uint32_t i = 0; i < recordCount_; i += kSampleStride) {
    const std::uint32_t key = KeyAt(i);
    if (!sampledKeys_.empty() && key < sampledKeys_.back() && samplesOutOfOrderAt_ == recordCount_) {
      samplesOutOfOrderAt_ = i;
    }
    sampledKeys_.push_back(key);
  }
  sampled_.store(true, std::memory_order_release);
}

CGenericError CNcoaLinkReverse9Table::OutOfOrder(std::uint32_t index) const {
  return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::UnknownValue,
                                                path_ + ": the records are not in key order: record " +
                                                    std::to_string(index + 1) + " holds the key " +
                                                    std::to_string(KeyAt(index)) + ", below an earlier key.");
}

CGenericError CNcoaLinkReverse9Table::LowerBound(std::uint32_t key, std::uint32_t& first) const {
  // Records before the first sample not below key are below it, and so is
  // the sample before that; the bound lies in the stride between them, which
  // is read whole, its order checked from that sample on.
  const auto sample = std::lower_bound(sampledKeys_.begin(), sampledKeys_.end(), key);
  const auto s = static_cast<std::uint32_t>(sample - sampledKeys_.begin());
  const std::uint32_t from = s > 0 ? (s - 1) * kSampleStride : 0;
  const std::uint32_t end = std::min(recordCount_, s * kSampleStride + 1);
  first = end;
  std::uint32_t previous = KeyAt(from);
  for (std::uint32_t i = from; i < end; ++i) {
    const std::uint32_t k = KeyAt(i);
    if (k < previous) return OutOfOrder(i);
    previous = k;
    if (k >= key && first == end) first = i;
  }
  return CGenericError::NoError();
}

CGenericError CNcoaLinkReverse9Table::Lookup(std::uint32_t key, std::deque<CNcoaLinkReverse9Entry>& out) const {
  if (!isOpen_) throw CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::OutOfSequence, "File is not open.");
  SampleKeys();
  if (samplesOutOfOrderAt_ < recordCount_) return OutOfOrder(samplesOutOfOrderAt_);
  std::uint32_t i = 0;
  if (const CGenericError searched = LowerBound(key, i); searched.IsError()) return searched;
  for (; i < recordCount_ && KeyAt(i) == key; ++i) {
    out.push_back(Reverse9EntryAt(records_ + static_cast<std::size_t>(i) * kRecordLength));
  }
  // The run ends at a key above it, or at the end of the file.
  if (i < recordCount_ && KeyAt(i) < key) return OutOfOrder(i);
  return CGenericError::NoError();
}

}  // namespace NcoaLink
