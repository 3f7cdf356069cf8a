/*
 * Gives the engine its tables in three forms: byte tables read straight from a file segment, a
 * text table held in memory, and sorted tables of fixed-size records. A query on a record table
 * goes through the shared bisection, which calls back into the table to read one record and to
 * compare it with the key. The concrete tables supply the comparison and cut the answer out of the
 * record found. Failed lookups are reported differently by the forms, so callers have to know
 * which one they hold.
 */
#include "lacslink/ContainerTables.h"

#include <algorithm>
#include <cstring>

#include "filehandling/FileLocation.h"
#include "lacslink/LookupRecords.h"
#include "platform/byteorder.h"
#include "platform/text.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

// ---- byte tables

CGenericError CGenericFileTable::Close() {
  // A table whose segment is not open closes without error, so closing twice does no harm.
  if (!segment_.IsOpen()) return CGenericError();
  return segment_.Close();
}

bool CGenericFileTable::TestBit(std::uint32_t byteOffset, std::int32_t bit) {
  // A failed seek and a clear bit both return false; a caller that must tell them apart looks at
  // the last error straight afterwards, as the engine's filter probe does.
  lastError_ = segment_.Seek(byteOffset);
  if (lastError_.IsError()) return false;
  std::uint8_t byte = 0;
  segment_.Read(&byte, 1);
  // Bits count from the most significant one: bit 0 is mask 0x80, bit 7 is 0x01. Higher parts of
  // the bit number are ignored, so bit 10 tests the same mask as bit 2.
  const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit & 7));
  return (byte & mask) == mask;
}

bool CGenericFileTable::ReadBytes(std::uint32_t offset, std::uint32_t count, void* buffer) {
  lastError_ = segment_.Seek(offset);
  if (lastError_.IsError()) return false;
  segment_.Read(buffer, count);
  return true;
}

CGenericError CGenericFileTable::OpenTableSegment(const std::string& path, std::uint32_t offset,
                                                  std::uint32_t length) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  const CGenericError error = segment_.OpenAt(location, FileHandling::kReadAccess, offset, length);
  size_ = static_cast<std::uint32_t>(segment_.GetSize());
  return error;
}

// ---- the numbered text table

void CGenericKeyMapTable::Add(std::int32_t key, const std::string& value) {
  numbers_.emplace(key, value);  // after any equal key
  size_ = static_cast<std::uint32_t>(numbers_.size());
}

CGenericError CGenericKeyMapTable::Close() {
  numbers_.clear();
  texts_.clear();
  return CGenericError();
}

bool CGenericKeyMapTable::FindAllByNumber(std::int32_t key, std::vector<std::string>& out) {
  // Matches are appended to what the caller's vector already holds, in the order they were added.
  // The result is true even when there are none.
  const auto [first, last] = numbers_.equal_range(key);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return true;
}

bool CGenericKeyMapTable::FindAllByText(const std::string& key, std::vector<std::string>& out) {
  const auto [first, last] = texts_.equal_range(key);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return true;
}

bool CGenericKeyMapTable::FindByText(const std::string& key, std::string& out) {
  // A missing key leaves the caller's text as it was and still returns true, whereas FindByNumber
  // empties it.
  const auto it = texts_.find(key);
  if (it != texts_.end()) out = it->second;
  return true;
}

bool CGenericKeyMapTable::FindByNumber(std::int32_t key, std::string& out) {
  const auto it = numbers_.find(key);
  // True is returned for a missing key as well, so the empty text is the sole sign that there was
  // no entry.
  out = it == numbers_.end() ? std::string() : it->second;
  return true;
}

bool CGenericKeyMapTable::ContainsText(const std::string& key) { return texts_.count(key) != 0; }

// ---- bisection

bool CBinarySearchTable::Search(const void* key, void* record) {
  // The records must ascend in the order CompareKey defines. On success the caller's buffer holds
  // the matching record; on failure it holds the last one read, which means nothing.
  const std::uint32_t n = GetRecordCount();
  if (n == 0) return false;
  std::uint32_t lo = 0;
  std::uint32_t hi = n - 1;
  // The loop stops with lo and hi adjacent, because lo = mid would not advance from there. With
  // five records and a key between records 2 and 3, mid is 2, then 3, and the loop ends with lo =
  // 2 and hi = 3.
  while (hi - lo > 1) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    ReadRecord(mid, record);
    const std::int32_t r = CompareKey(key, record);
    if (r == 0) return true;
    if (r < 0) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  // The loop probes strictly between the bounds, so records 0 and n - 1 have not been compared yet
  // if a bound never moved. Both ends are therefore checked here.
  ReadRecord(lo, record);
  if (CompareKey(key, record) == 0) return true;
  if (hi != lo) {
    ReadRecord(hi, record);
    if (CompareKey(key, record) == 0) return true;
  }
  return false;
}

// ---- record tables

CRecordTable::~CRecordTable() {
  if (segment_ && segment_->IsOpen()) segment_->Close();
}

void CRecordTable::Open(CGenericError& result, const std::string& path, std::uint32_t start, std::uint32_t length) {
  // A hook for tables that want their bytes read ahead; CLCDTable starts a thread in it. It runs
  // before the segment is opened.
  StartPreRead(path, start, length);
  auto segment = std::make_unique<FileHandling::COstrelFileSegment>(start, length);
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  // A segment that does not open keeps the table's size: every record read
  // then fails with the segment's error, which reaches the caller of the
  // query.
  (void)segment->OpenAt(location, FileHandling::kReadAccess, start, length);
  segment_ = std::move(segment);
  size_ = length;
  result = CGenericError();
}

void CRecordTable::ReadRecord(std::uint32_t index, void* record) {
  const std::uint32_t size = RecordSize();
  (void)segment_->Seek(static_cast<FileHandling::FilePosition>(index) * size);
  segment_->Read(record, size);
}

std::int32_t CRecordTable::CompareText(const std::string& key, const char* field, std::size_t width) {
  // A key longer than the field is cut to the field's width. A shorter one that agrees so far
  // sorts first: "AB" against "ABC" gives -1, while "ABCD" against "ABC" at width 3 gives 0.
  const std::size_t n = std::min(key.size(), width);
  const int r = std::memcmp(key.data(), field, n);
  if (r != 0) return r < 0 ? -1 : 1;
  return n < width ? -1 : 0;
}

std::int32_t CRecordTable::CompareNumeric(const std::string& key, const char* field, std::size_t width) {
  // Compares values and not characters, so the records have to be in numeric order. The key is cut
  // to the width first: "12345-6789" at width 5 counts as 12345.
  const std::int64_t a = ParseLeadingInt32(key.substr(0, width));
  const std::int64_t b = ParseLeadingInt32(std::string(field, width));
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool CRecordTable::SearchText(const std::string& key, std::vector<char>& buffer) {
  // The buffer is sized here for one whole record, since ReadRecord writes that many bytes into
  // it.
  buffer.assign(RecordSize(), 0);
  return Search(&key, buffer.data());
}

// Table 0.
std::int32_t CCityStateLastLineTable::CompareKey(const void* key, const void* record) const {
  return CompareText(*static_cast<const std::string*>(key), static_cast<const char*>(record), 6);
}

bool CCityStateLastLineTable::FindByText(const std::string& key, std::string& out) {
  std::vector<char> record;
  if (!SearchText(key, record)) return false;
  // The whole record is handed out, including the six characters of its key.
  out.assign(record.data(), kRecordSize);
  return true;
}

bool CCityStateLastLineTable::ContainsText(const std::string& key) {
  std::vector<char> record;
  return SearchText(key, record);
}

// Table 2.
std::int32_t CZIPToCityStateTable::CompareKey(const void* key, const void* record) const {
  return CompareNumeric(*static_cast<const std::string*>(key), static_cast<const char*>(record), 5);
}

bool CZIPToCityStateTable::FindByText(const std::string& key, std::string& out) {
  std::vector<char> record;
  if (!SearchText(key, record)) return false;
  // The answer is not in record order: the 13-character abbreviation moves ahead of the
  // 28-character name. In the output the abbreviation starts at 7 and the name at 20, and callers
  // must cut it by those positions.
  const char* r = record.data();
  out.assign(r, 7);        // ZIP Code and state
  out.append(r + 35, 13);  // city abbreviation
  out.append(r + 7, 28);   // city name
  return true;
}

bool CZIPToCityStateTable::ContainsText(const std::string& key) {
  std::vector<char> record;
  return SearchText(key, record);
}

// Table 6.
CLCDTable::~CLCDTable() { preRead_.Stop(); }

void CLCDTable::StartPreRead(const std::string& path, std::uint32_t start, std::uint32_t length) {
  // The handle is kept so that the destructor can stop the read-ahead.
  preRead_ = FileHandling::StartFilePreReadThread(platform::NarrowToWide(path), start, length);
}

void CLCDTable::ReadRecord(std::uint32_t index, void* record) {
  // Unlike the text tables, this one decodes each record from big-endian bytes into a Record. The
  // buffer passed to Search must therefore be a Record, and CompareKey can compare plain integers.
  std::uint8_t bytes[kRecordSize];
  (void)segment_->Seek(static_cast<FileHandling::FilePosition>(index) * kRecordSize);
  segment_->Read(bytes, kRecordSize);
  Record* out = static_cast<Record*>(record);
  out->key = platform::LoadU32BE(bytes);
  out->value = platform::LoadU16BE(bytes + 4);
}

std::int32_t CLCDTable::CompareKey(const void* key, const void* record) const {
  const std::int64_t a = *static_cast<const std::int32_t*>(key);
  const std::int64_t b = static_cast<std::int32_t>(static_cast<const Record*>(record)->key);
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool CLCDTable::FindByNumber(std::int32_t key, std::string& out) {
  Record record{};
  // On a miss the output is left alone and false returned, which lets TranslateZip fall back to
  // the full ZIP text.
  if (!Search(&key, &record)) return false;
  out = std::to_string(record.value);
  return true;
}

// Table 7.
std::int32_t CLeftRightTable::CompareKey(const void* key, const void* record) const {
  return CompareNumeric(*static_cast<const std::string*>(key), static_cast<const char*>(record), 9);
}

// Table 21.
std::int32_t CUrbanizationTable::CompareKey(const void* key, const void* record) const {
  return CompareText(*static_cast<const std::string*>(key), static_cast<const char*>(record), 9);
}

bool CUrbanizationTable::FindByText(const std::string& key, std::string& out) {
  std::vector<char> record;
  if (!SearchText(key, record)) return false;
  // The first nine characters are the key, and the 28 after them are the answer.
  out.assign(record.data() + 9, 28);
  return true;
}

bool CUrbanizationTable::ContainsText(const std::string& key) {
  std::vector<char> record;
  return SearchText(key, record);
}

// Table 22.
std::int32_t CAlternateElevenTable::CompareKey(const void* key, const void* record) const {
  return CompareText(*static_cast<const std::string*>(key), static_cast<const char*>(record), 11);
}

bool CAlternateElevenTable::FindByText(const std::string& key, std::string& out) {
  std::vector<char> record;
  if (!SearchText(key, record)) return false;
  // The answer starts at 12, one character past the end of the 11-character key; the character
  // between them is not returned.
  out.assign(record.data() + 12, 11);
  return true;
}

bool CAlternateElevenTable::ContainsText(const std::string& key) {
  std::vector<char> record;
  return SearchText(key, record);
}

}  // namespace LACSLink
