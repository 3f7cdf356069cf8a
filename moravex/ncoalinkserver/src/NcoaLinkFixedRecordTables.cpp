/*
 * Finds values by key in files of sorted fixed-length records. The business name table searches
 * through a file reader, while the other three tables search a mapped segment that their shared
 * base opens and counts. Open has to succeed before a lookup can find anything, because it sets
 * the record count that bounds the search. A key that is not there is no failure: the lookup still
 * returns true, with an empty text or with nothing appended.
 */
#include "ncoalinkserver/NcoaLinkFixedRecordTables.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "errorhandling/OstrelException.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "ncoalinkserver/SharedMemorySegment.h"

namespace NcoaLink {
namespace {

constexpr std::uint32_t kBusinessNameRecordLength = 48;
constexpr int kBusinessNameOffset = 8;
constexpr int kBusinessNameLength = 40;

// The result is signed, so the bytes FF FF FF FE give -2, and a file searched with it must hold
// its negative keys first.
std::int32_t SignedBigEndian32(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>((std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                   (std::uint32_t{bytes[2]} << 8) | bytes[3]);
}

// atoi over a fixed field (the field need not end in a zero byte).
std::int32_t FixedDecimal(const std::uint8_t* bytes, int length) {
  // The copy supplies the ending zero that atoi needs; without it atoi could run on into the next
  // field. A field with no leading number gives 0.
  const std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return std::atoi(text.c_str());
}

platform::CString FixedText(const std::uint8_t* bytes, int length) {
  return FixedFieldToCString(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace

CGenericError CNcoaLinkBusinessNameTable::Open(const platform::CString& path) {
  const CGenericError opened = reader_.Open(path);
  // Whole division leaves out an incomplete last record: 100 bytes give 2 records.
  count_ = reader_.GetSize() / kBusinessNameRecordLength;
  return opened;
}

CGenericError CNcoaLinkBusinessNameTable::Close() {
  count_ = 0;
  return reader_.Close();
}

bool CNcoaLinkBusinessNameTable::FindAll(std::uint64_t key, CStringArray& out) {
  if (count_ == 0) return true;
  // The range is half open and covers all records with the key, so duplicates are appended in file
  // order.
  auto [lo, hi] = FindKeyedRecordRange(CKeyedRecordIterator(&reader_, 0), CKeyedRecordIterator(&reader_, count_), key);
  for (std::uint32_t i = lo.GetIndex(); i < hi.GetIndex(); ++i) {
    CKeyedRecordIterator at(&reader_, i);
    out.push_back(FixedFieldToCString(reinterpret_cast<const char*>(at.GetRecord().data()) + kBusinessNameOffset,
                                      kBusinessNameLength));
  }
  return true;
}

CNcoaLinkMappedRecordTable::CNcoaLinkMappedRecordTable(std::uint32_t recordLength) : recordLength_(recordLength) {}

CNcoaLinkMappedRecordTable::~CNcoaLinkMappedRecordTable() = default;

CGenericError CNcoaLinkMappedRecordTable::Open(const platform::CString& path) {
  auto segment = std::make_unique<CSharedMemorySegment>();
  try {
    segment->Open(path.str(), 0);
  } catch (const Ostrel::Exception::CException& e) {
    return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::DataFileCorrupt, e.message);
  }
  // The members change only after the segment has opened, so a failed Open leaves an earlier table
  // usable.
  segment_ = std::move(segment);
  records_ = segment_->GetBase();
  count_ = segment_->GetSize() / recordLength_;
  return CGenericError::NoError();
}

CGenericError CNcoaLinkMappedRecordTable::Close() {
  segment_.reset();
  // The pointer leads into the segment just released and must not outlive it.
  records_ = nullptr;
  count_ = 0;
  return CGenericError::NoError();
}

bool CNcoaLinkLCDTable::Find(std::int32_t key, platform::CString& out) {
  const std::uint32_t at = LowerBound([key](const std::uint8_t* r) { return SignedBigEndian32(r) < key; });
  if (at == Count() || SignedBigEndian32(Record(at)) != key) {
    out = "";
    return true;
  }
  const std::uint8_t* record = Record(at);
  // The cast to 16 bits keeps the sign: FF FF gives -1, not 65535, and 01 2C gives 300.
  out = IntToCString(static_cast<std::int16_t>((record[4] << 8) | record[5]));
  return true;
}

bool CNcoaLinkAlternateElevenTable::Find(const platform::CString& key, platform::CString& out) {
  const std::string wanted = key.str();
  const std::uint32_t at = LowerBound([&](const std::uint8_t* r) { return FixedText(r, 11).str() < wanted; });
  if (at == Count() || FixedText(Record(at), 11).str() != wanted) {
    out = "";
    return true;
  }
  // Byte 11 belongs to neither field, so the value starts at 12.
  out = FixedText(Record(at) + 12, 11);
  return true;
}

bool CNcoaLinkLeftRightTable::Find(std::int32_t key, platform::CString& out) {
  const std::uint32_t at = LowerBound([key](const std::uint8_t* r) { return FixedDecimal(r, 9) < key; });
  if (at == Count() || FixedDecimal(Record(at), 9) != key) {
    out = "";
    return true;
  }
  out = FixedText(Record(at) + 9, 1);
  return true;
}

}  // namespace NcoaLink
