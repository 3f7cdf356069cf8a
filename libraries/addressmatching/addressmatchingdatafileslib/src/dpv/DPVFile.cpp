// Opening DPV.cas and DSF.cas, the ZIP+4 map and the record table with its
// search.
//
// Record payload. The 4 payload bytes of a 12-byte record (5 of a 13-byte
// record) follow the eight digest bytes that the record is sorted by. Each
// payload byte i is stored XOR-ed with digest byte 8 + i of the record's own
// digest, so that a record only decodes under the key it was written for.
// Unscrambled, the bytes are:
//   0: flags0;
//   1: flags1;
//   2: the code in its low 3 bits (the other bits are not read);
//   3: reserved (not read);
//   4: (13-byte records only) the count.
// The data writer of the tests (testing/dpv_cas.h) writes this form.

#include "datafiles/DPVFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "datafiles/ReaderErrors.h"
#include "platform/byteorder.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::ReadFixedRecord;
using FileHandling::SeekOrRaise;
namespace ErrorType = ErrorHandling::ErrorType;

namespace {

// A DPVC file has its header and the 4-byte data length in front of the data.
constexpr std::uint32_t kDpvcDataStart = 36;
constexpr std::uint32_t kMapEntrySize = 6;
constexpr std::uint32_t kMapBucketSize = 6;
constexpr std::uint64_t kPageSize = 4096;
// A search range of this many bytes or more is not read whole but probed in the file, record by
// record.
constexpr std::uint64_t kInMemoryWindowLimit = 32768;

// The calling thread's room for one window read into memory (every search
// copies the record it finds out of it); made on the thread's first search.
std::uint8_t* ThreadSearchWindow() {
  thread_local const std::unique_ptr<std::uint8_t[]> window =
      std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(kInMemoryWindowLimit));
  return window.get();
}

[[noreturn]] void RaiseInvalidVersion() { throw InvalidVersionNumberError(); }

[[noreturn]] void RaiseCorrupt(const std::string& fileName) {
  throw FileCorruptError(ErrorType::DataFileCorrupt, fileName);
}

// True when [offset, offset + length) lies inside a file of the size.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Compared by subtraction because offset + length could wrap: offset 10 with length 2^64 - 5
  // would add up to 5 and seem to fit.
  return offset <= size && length <= size - offset;
}

void ReadAt(FileHandling::COstrelFile& file, std::uint64_t offset, void* buffer, std::uint32_t count) {
  SeekOrRaise(file, offset);
  ReadFixedRecord(file, buffer, count);
}

// Reads up to eight bytes, the first as the highest, so that comparing the numbers orders digests
// just as comparing their bytes would. The search in the sorted records rests on this.
std::uint64_t BigEndian(const std::uint8_t* bytes, unsigned width) {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Uses bytes i to i + 2; the table lookups go up to i = 16, so the digest must have at least 19
// bytes.
std::uint32_t Digest24(const DPVDigest& digest, int i) {
  return static_cast<std::uint32_t>(BigEndian(digest.data() + i, 3));
}

}  // namespace

// Header.

DPVFileHeader::DPVFileHeader() { block_[1248] = 'f'; }

std::uint32_t DPVFileHeader::Field(std::uint32_t position) const { return platform::LoadU32LE(block_.data() + position); }

CDataFileDate DPVFileHeader::DataDate() const {
  CDataFileDate date;
  date.month = static_cast<std::int32_t>(Field(1228));
  date.day = static_cast<std::int32_t>(Field(1232));
  date.year = static_cast<std::int32_t>(Field(1236));
  return date;
}

// The header block is the last kBlockSize bytes of the data, so the data must be located first:
// behind the front part of a DPVC file, or the whole file for SDPV and SDSF. A file too short for
// the first header, or of another kind, raises the version error; bad lengths raise the
// corrupt-file error.
void DPVFileHeader::Read(const FileHandling::CFileLocation& location, const std::string& fileName) {
  const CGenericError opened = file_.Open(location, FileHandling::kReadAccess);
  if (opened.IsError()) throw opened;
  const std::uint64_t size = file_.GetSize();
  std::uint8_t head[CDataFileHeader::kSize];
  SeekOrRaise(file_, 0);
  if (file_.Read(head, CDataFileHeader::kSize) != CDataFileHeader::kSize) RaiseInvalidVersion();
  CDataFileHeader decoded;
  decoded.Decode(head, true);
  if (decoded.HasKind("DPVC")) {
    // Makes sure that the length field exists before it is read.
    if (size < kDpvcDataStart) RaiseCorrupt(fileName);
    std::uint8_t length[4];
    ReadFixedRecord(file_, length, 4);
    dataStart_ = kDpvcDataStart;
    dataLength_ = platform::LoadU32LE(length);
  } else if (decoded.HasKind("SDPV") || decoded.HasKind("SDSF")) {
    dataStart_ = 0;
    dataLength_ = size;
  } else {
    RaiseInvalidVersion();
  }
  // The first test also keeps the subtraction below from reaching back before the start of the
  // data.
  if (dataLength_ < kBlockSize || !Inside(dataStart_, dataLength_, size)) RaiseCorrupt(fileName);
  ReadAt(file_, dataStart_ + dataLength_ - kBlockSize, block_.data(), kBlockSize);
}

// ZIP+4 map.

std::uint32_t DPVZip4Map::BucketOf(std::uint32_t zip4, std::uint32_t bucketCount) {
  // The file's buckets are laid out by this formula, so it must not change. For nine digits the
  // sum stays below 2^32 and does not wrap. With 100 buckets, 1000 gives 250 + 232 + 4000 = 4482
  // and so bucket 82. The bucket count must not be 0; MapZip4 checks that first.
  return (zip4 / 4 + zip4 % 256 + zip4 * 4) % bucketCount;
}

// The map is a 4-byte length of the entries, the entries, and then the buckets. Only the buckets
// are loaded; the entries stay in the file and MapZip4 reads them one at a time.
void DPVZip4Map::Load(DPVFileHeader& header, const std::string& fileName) {
  const std::uint64_t offset = header.MapOffset();
  const std::uint64_t length = header.MapLength();
  if (length < 4 || !Inside(offset, length, header.FileSize())) RaiseCorrupt(fileName);
  std::uint8_t count[4];
  ReadAt(header.File(), offset, count, 4);
  const std::uint64_t entryBytes = platform::LoadU32LE(count);
  if (entryBytes > length - 4) RaiseCorrupt(fileName);
  entriesStart_ = offset + 4;
  entryCount_ = static_cast<std::uint32_t>(entryBytes / kMapEntrySize);
  // What follows the entries is buckets: a length of 64 with 24 entry bytes leaves 36 bytes, so 4
  // entries and 6 buckets. The checks above keep the subtraction from wrapping.
  const std::uint64_t bucketCount = (length - entryBytes - 4) / kMapBucketSize;
  std::vector<std::uint8_t> bytes(bucketCount * kMapBucketSize);
  if (!bytes.empty()) ReadAt(header.File(), entriesStart_ + entryBytes, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  buckets_.assign(bucketCount, Bucket());
  for (std::uint64_t i = 0; i < bucketCount; ++i) {
    Bucket& bucket = buckets_[i];
    bucket.start = platform::LoadU32LE(bytes.data() + i * kMapBucketSize);
    bucket.count = platform::LoadU16LE(bytes.data() + i * kMapBucketSize + 4);
    // A bucket's start is a byte offset into the entries and its count a number of entries. Start
    // 12 and count 2 mean entries 2 and 3, which fit a map of 4. The check keeps the later search
    // inside the entries.
    if (bucket.start / kMapEntrySize + bucket.count > entryCount_) RaiseCorrupt(fileName);
  }
}

// Gives the add-on to use for a nine-digit ZIP+4: the one the map holds for it, or else its own
// last four digits, so "123456789" gives "6789" when it has no entry. Text that is not nine digits
// gives "0000".
std::string DPVZip4Map::MapZip4(const std::string& text, FileHandling::COstrelFile& file) const {
  if (text.size() != 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return "0000";
  }
  std::uint32_t zip4 = 0;
  for (char c : text) zip4 = zip4 * 10 + static_cast<std::uint32_t>(c - '0');
  if (!buckets_.empty()) {
    const Bucket& bucket = buckets_[BucketOf(zip4, static_cast<std::uint32_t>(buckets_.size()))];
    // Signed, because an empty bucket gives a high end of low - 1, and a search that ends before
    // entry 0 gives -1.
    std::int64_t low = bucket.start / kMapEntrySize;
    std::int64_t high = low + bucket.count - 1;
    std::uint8_t entry[kMapEntrySize];
    while (low <= high) {
      const std::int64_t middle = low + (high - low) / 2;
      // The search needs the entries of a bucket in ascending order of their number. Each step
      // reads one entry: a 32-bit number and a 16-bit add-on.
      ReadAt(file, entriesStart_ + static_cast<std::uint64_t>(middle) * kMapEntrySize, entry, kMapEntrySize);
      const std::uint32_t number = platform::LoadU32LE(entry);
      if (number == zip4) {
        char addOn[8];
        std::snprintf(addOn, sizeof addOn, "%04d", static_cast<int>(platform::LoadU16LE(entry + 4)));
        return addOn;
      }
      if (number < zip4) {
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
  }
  return text.substr(5);
}

// Record table.

TDPVTableFlat::TDPVTableFlat(DPVFileHeader& header, const std::string& fileName) : header_(header) {
  longRecords_ = header.VersionCode() == 3566;
  recordSize_ = longRecords_ ? 13 : 12;
  extraTables_ = header.ExtraCodeSize() != 0;
  recordAreaOffset_ = header.RecordAreaOffset();
  recordAreaLength_ = header.RecordAreaLength();
  const std::uint64_t size = header.FileSize();
  if (!Inside(recordAreaOffset_, recordAreaLength_, size)) RaiseCorrupt(fileName);

  const std::uint64_t indexOffset = header.IndexOffset();
  const std::uint64_t indexLength = header.IndexLength();
  if (indexLength < 1 || !Inside(indexOffset, indexLength, size)) RaiseCorrupt(fileName);
  std::uint8_t width = 0;
  ReadAt(header.File(), indexOffset, &width, 1);
  if (width < 1 || width > 8) RaiseCorrupt(fileName);
  // The index starts with one byte for the width of its record numbers; each entry is a 3-byte ZIP
  // Code and a number of that width, so a width of 4 makes entries of 7 bytes.
  const std::uint64_t entrySize = 3u + width;
  const std::uint64_t count = indexLength / entrySize;
  // The count was taken from a length that includes the width byte, so the entries must still fit
  // without it: with 7-byte entries a length of 15 holds two, while 14 is rejected.
  if (count * entrySize > indexLength - 1) RaiseCorrupt(fileName);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(indexLength - 1));
  // No seek is needed, as the file already stands just behind the width byte.
  if (!bytes.empty()) ReadFixedRecord(header.File(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  const std::uint64_t records = recordAreaLength_ / recordSize_;
  index_.resize(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes.data() + i * entrySize;
    IndexEntry& e = index_[i];
    e.zip = BigEndian(entry, 3);
    e.recordNumber = BigEndian(entry + 3, width);
    // Blocks must lie in the record area, one after another by ZIP Code.
    if (e.recordNumber > records) RaiseCorrupt(fileName);
    // Ascending ZIP Codes are what the binary search in CreateLookup needs, and ascending record
    // numbers keep its block lengths from going below zero. Equal numbers are allowed and make an
    // empty block.
    if (i > 0 && (e.zip < index_[i - 1].zip || e.recordNumber < index_[i - 1].recordNumber)) RaiseCorrupt(fileName);
  }

  if (extraTables_) {
    // The extra tables are loaded only when first needed, but their places are checked here. The
    // value table holds byte pairs, hence the even size.
    if (!Inside(header.ExtraCodeOffset(), header.ExtraCodeSize(), size) ||
        !Inside(header.ExtraValueOffset(), header.ExtraValueSize(), size) ||
        !Inside(header.ByteListOffset(), header.ByteListSize(), size) || header.ExtraValueSize() % 2 != 0) {
      RaiseCorrupt(fileName);
    }
  }
}

// Searches the sorted records from first up to end by guessing the position from where the value
// lies between the nearest values known on both sides. Evenly spread digests need few probes. When
// nothing is found, index is where the value would stand: first if it lies before them all, end if
// after them all. CreateLookup relies on these two results.
template <typename RecordAt>
TDPVTableFlat::Outcome TDPVTableFlat::Interpolate(std::uint64_t first, std::uint64_t end, std::uint64_t value,
                                                  RecordAt recordAt) const {
  Outcome outcome;
  outcome.index = first;
  if (first >= end) return outcome;
  std::uint64_t low = 0;
  std::uint64_t high = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t last = end - 1;
  for (;;) {
    const std::uint64_t count = last - first;
    // low never exceeds value nor value high, and a bound taken from a record differs from value,
    // so the divisor is never 0. With low 0, high 1000, value 250 and a count of 8 the step is 2.
    double share = static_cast<double>(value - low) / static_cast<double>(high - low) * static_cast<double>(count);
    if (!(share >= 0)) share = 0;
    // Limited both as a double and as an integer, because a large count may be rounded up when it
    // becomes a double.
    const std::uint64_t step = std::min(static_cast<std::uint64_t>(std::min(share, static_cast<double>(count))), count);
    const std::uint64_t probe = first + step;
    const std::uint8_t* record = recordAt(probe);
    const std::uint64_t recordValue = BigEndian(record, 8);
    if (recordValue < value) {
      if (probe == last) {
        outcome.index = last + 1;
        return outcome;
      }
      low = recordValue;
      // The probed record leaves the range here, as it does in the other branch, so the loop must
      // end.
      first = probe + 1;
    } else if (recordValue > value) {
      if (probe == first) {
        outcome.index = probe;
        return outcome;
      }
      high = recordValue;
      last = probe - 1;
    } else {
      outcome.found = true;
      outcome.index = probe;
      // Copied out because the record lies in a buffer that the next probe or search overwrites.
      std::memcpy(outcome.record.data(), record, recordSize_);
      return outcome;
    }
  }
}

TDPVTableFlat::Outcome TDPVTableFlat::SearchInFile(std::uint64_t blockStart, std::uint64_t first, std::uint64_t end,
                                                   std::uint64_t value) {
  std::array<std::uint8_t, 13> record{};
  // Each probe costs one read into the same small buffer, which has room for either record size.
  return Interpolate(first, end, value, [&](std::uint64_t i) {
    ReadAt(header_.File(), blockStart + i * recordSize_, record.data(), recordSize_);
    return record.data();
  });
}

TDPVTableFlat::Outcome TDPVTableFlat::SearchBlock(std::uint64_t blockStart, std::uint64_t first, std::uint64_t end,
                                                  std::uint64_t value) {
  const std::uint64_t bytes = (end - first) * recordSize_;
  // With 12-byte records, 2730 of them (32,760 bytes) are read into memory, while 2731 are
  // searched in the file.
  if (bytes >= kInMemoryWindowLimit) return SearchInFile(blockStart, first, end, value);
  if (bytes == 0) {
    // No record to look at: the value would stand at the block's start.
    Outcome outcome;
    outcome.index = first;
    return outcome;
  }
  // The read fills every byte it is asked for or raises.
  std::uint8_t* const window = ThreadSearchWindow();
  ReadAt(header_.File(), blockStart + first * recordSize_, window, static_cast<std::uint32_t>(bytes));
  // The window begins with record first, so its place is subtracted; the index returned still
  // counts from the start of the block.
  return Interpolate(first, end, value, [&](std::uint64_t i) { return window + (i - first) * recordSize_; });
}

void TDPVTableFlat::Decode(const Outcome& found, const DPVDigest& digest, DPVRecordFields& fields) {
  std::uint8_t plain[5] = {};
  // Runs four or five times depending on the record size; for short records the last byte stays 0.
  for (std::uint32_t i = 0; i + 8 < recordSize_; ++i) plain[i] = found.record[8 + i] ^ digest[8 + i];
  fields.flags0 = plain[0];
  fields.flags1 = plain[1];
  fields.code = plain[2] & 7;
  fields.count = longRecords_ ? plain[4] : 0;
  if (!extraTables_) return;
  if (fields.Flags1Bit(7)) fields.extraCode = LookupExtraCode(digest);
  if (!longRecords_) return;
  if (fields.Flags0Bit(2) || (fields.Flags0Bit(1) && !fields.Flags0Bit(5))) fields.value = LookupExtraValue(digest);
  if (fields.Flags1Bit(0)) {
    // Bit 1 as stored is replaced here: it now says only whether the digest's first byte is in the
    // byte list.
    fields.flags1 = static_cast<std::uint8_t>((fields.flags1 & ~2u) | (IsInByteList(digest) ? 2u : 0u));
  }
}

// The ZIP Code is what remains without the last four digits: 123456789 gives 12345. The result is
// never null; an unknown ZIP Code or digest gives a lookup whose fields have their default values.
std::shared_ptr<TDPVTable::Lookup> TDPVTableFlat::CreateLookup(std::uint64_t zip4, const DPVDigest& digest) {
  auto lookup = std::make_shared<Lookup>();
  const std::uint64_t zip = zip4 / 10000;
  const auto match = std::lower_bound(index_.begin(), index_.end(), zip,
                                      [](const IndexEntry& e, std::uint64_t z) { return e.zip < z; });
  if (match == index_.end() || match->zip != zip) return lookup;

  const std::uint64_t r = match->recordNumber;
  const std::uint64_t blockStart = recordAreaOffset_ + r * recordSize_;
  // A block ends where the next ZIP Code's begins, and the last one at the end of the record area.
  const std::uint64_t blockLength = (match + 1 != index_.end()) ? ((match + 1)->recordNumber - r) * recordSize_
                                                                 : recordAreaLength_ - r * recordSize_;
  const std::uint64_t n = blockLength / recordSize_;
  const std::uint64_t value = BigEndian(digest.data(), 8);

  // Where the digest should lie: its share of the 64-bit range, give or take
  // five standard deviations, widened to whole pages.
  const double share = static_cast<double>(value) / static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  const double expected = static_cast<double>(n) * share;
  // With n = 100,000 records of 12 bytes and a digest halfway, 50,000 are expected before it with
  // a deviation of about 158. The window becomes bytes 589,824 to 610,296 of the block, records
  // 49,152 to 50,857, which is small enough to be read at once.
  const double deviation = std::sqrt(std::max(0.0, (1.0 - share) * expected));
  const std::uint64_t size = recordSize_;
  const std::uint64_t h = static_cast<std::uint64_t>(std::max((expected - 5 * deviation) * static_cast<double>(size), 0.0));
  const std::uint64_t w = static_cast<std::uint64_t>(10 * deviation * static_cast<double>(size));
  std::uint64_t start = h / kPageSize * kPageSize;
  // A page seldom starts on a record, so the start moves up to the next whole record; the end is
  // likewise cut back to a whole record and to the end of the block.
  start = (start + size - 1) / size * size;
  std::uint64_t end = (h + w + kPageSize - 1) / kPageSize * kPageSize;
  end = std::min(end / size * size, n * size);
  const std::uint64_t first = start / size;
  const std::uint64_t last = end / size;

  Outcome outcome;
  if (first >= last) {
    // No window (a digest at either end of the range): the whole block.
    outcome = SearchBlock(blockStart, 0, n, value);
  } else {
    outcome = SearchBlock(blockStart, first, last, value);
    // The value lies before the window's first record, so it may still be among the earlier ones;
    // the next branch does the same for those behind the window. A miss between two records of the
    // window is final.
    if (!outcome.found && outcome.index == first && first > 0) {
      outcome = SearchInFile(blockStart, 0, first, value);
    } else if (!outcome.found && outcome.index == last && last < n) {
      outcome = SearchInFile(blockStart, last, n, value);
    }
  }
  if (outcome.found) Decode(outcome, digest, lookup->fields);
  return lookup;
}

const std::vector<std::uint8_t>& TDPVTableFlat::ExtraTable(std::once_flag& once, std::vector<std::uint8_t>& table,
                                                           std::uint32_t offset, std::uint32_t size) {
  // If the read raises, the flag stays unset and the next call tries again; the table is assigned
  // only after a complete read.
  std::call_once(once, [&] {
    std::vector<std::uint8_t> bytes(size);
    if (size > 0) ReadAt(header_.File(), offset, bytes.data(), size);
    table = std::move(bytes);
  });
  return table;
}

// Tries up to 17 slots, each named by three digest bytes starting one byte further on. A slot of
// 255 is empty and leads to the next; the first other one gives its low seven bits. The result is
// 255 when none is filled.
std::uint8_t TDPVTableFlat::LookupExtraCode(const DPVDigest& digest) {
  const auto& table = ExtraTable(codeOnce_, extraCodes_, header_.ExtraCodeOffset(), header_.ExtraCodeSize());
  if (table.empty()) return 255;
  for (int i = 0; i <= 16; ++i) {
    std::uint32_t p = Digest24(digest, i);
    // Digest bytes 1, 2, 3 give 66,051, which in a table of 1000 bytes is slot 51. An empty table
    // has returned already, as it would mean dividing by zero.
    if (p > table.size() - 1) p %= static_cast<std::uint32_t>(table.size());
    if (table[p] != 255) return table[p] & 0x7F;
  }
  return 255;
}

std::uint16_t TDPVTableFlat::LookupExtraValue(const DPVDigest& digest) {
  const auto& table = ExtraTable(valueOnce_, extraValues_, header_.ExtraValueOffset(), header_.ExtraValueSize());
  if (table.size() < 2) return 0;
  for (int i = 0; i <= 16; ++i) {
    // Doubled to reach a byte pair. The table size is even, so the remainder stays even and p + 1
    // is still inside the table.
    std::uint32_t p = Digest24(digest, i) * 2;
    if (p > table.size() - 1) p %= static_cast<std::uint32_t>(table.size());
    // Only a pair of two 255s is empty. Otherwise the value has ten bits: the bytes 5 and 10 give
    // (5 & 3) * 256 + 10 = 266.
    if (table[p] != 255 || table[p + 1] != 255) return static_cast<std::uint16_t>(((table[p] & 3) << 8) | table[p + 1]);
  }
  return 0;
}

// Only the first byte of the digest is compared, so digests that share it get the same answer; an
// empty list gives false.
bool TDPVTableFlat::IsInByteList(const DPVDigest& digest) {
  const auto& table = ExtraTable(byteListOnce_, byteList_, header_.ByteListOffset(), header_.ByteListSize());
  return std::find(table.begin(), table.end(), digest[0]) != table.end();
}

}  // namespace AddressMatching::DataFiles
