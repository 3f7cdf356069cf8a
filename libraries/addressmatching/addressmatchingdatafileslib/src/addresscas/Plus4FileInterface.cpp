/*
 * Opens the address file, checks and loads its tables, and walks streets, locations, ZIP+4 records
 * and aliases, handing each to a caller's filter. Open must succeed first, since the walks test
 * loaded_. Most walks go from a finance code to its FindFinanceInfo header, whose offsets locate
 * the blocks that are read into per-thread scratch buffers and decoded. Finance headers and alias
 * tables are cached per reader under separate locks, and decoded street groups per thread. Offsets
 * and lengths from the file are checked before use, and damage is raised as the corrupt-file
 * error.
 */
#include "datafiles/Plus4FileInterface.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "datafiles/DataSourceBuffer.h"
#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "platform/byteorder.h"
#include "platform/clock.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

constexpr std::int32_t kPlus4ZipCodes = 100000;
// These are sizes in the file, not of the structures in memory. A phonetic entry, for example, is
// a letter of 1 byte, a count of 2 and a position of 4, 7 in all.
constexpr std::uint32_t kZipTableEntrySize = 6;
constexpr std::uint32_t kUzipEntrySize = 6;
constexpr std::uint32_t kFinanceEntrySize = 12;
constexpr std::uint32_t kZipDirectoryEntrySize = 6;
constexpr std::uint32_t kStreetIndexEntrySize = 8;
constexpr std::uint32_t kPhoneticEntrySize = 7;
constexpr std::int64_t kLocationSize = CLocationMinusData::RecordSize;
// Cache entries older than this many 100-nanosecond ticks are dropped.
constexpr std::int64_t kCacheAge = 600000000;

// Scratch buffers of one thread, one per kind, shared by all readers on the
// thread. A buffer still held by a caller (a walk in progress on this thread)
// is left to it and a fresh one takes its place, so a nested walk of the same
// kind never overwrites bytes that an outer walk is decoding.
enum ScratchKind {
  StreetBlock,
  LocationRecords,
  Zip4Block,
  AliasBlock,
  ZipEntries,
  ZipDirectory,
  BaseToAliasBlock,
  ScratchKinds
};

std::shared_ptr<std::vector<std::uint8_t>> AcquireScratch(int kind, std::size_t size) {
  thread_local std::array<std::shared_ptr<std::vector<std::uint8_t>>, ScratchKinds> buffers;
  auto& slot = buffers[static_cast<std::size_t>(kind)];
  // A count above 1 means some block still holds this buffer. Replacing the slot leaves that
  // buffer alive with its holder.
  if (!slot || slot.use_count() > 1) slot = std::make_shared<std::vector<std::uint8_t>>();
  // Buffers grow and never shrink, so one may be longer than asked and hold old bytes at its end.
  // Users must go by the size in CScratchBlock, not by the vector's.
  if (slot->size() < size) slot->resize(size);
  return slot;
}


// Runs a decoding step; whatever a decoder raises about the bytes becomes the
// corrupt-file error. Only decoding runs inside, never a filter.
template <typename Step>
void Decode(Step step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the file, so it must not be reported as corruption.
    throw;
  } catch (...) {
    RaiseAddressFileCorrupt();
  }
}

}  // namespace

// Headers.

void CZip4AreaHeader::Decode(const std::uint8_t* bytes) {
  section.Decode(bytes, false);
  // Both section offsets count from the start of the ZIP4 area, not of the file. The four sizes
  // after them are the limits that later reads are checked against.
  fincOffset = platform::LoadI32LE(bytes + 16);
  uzipOffset = platform::LoadI32LE(bytes + 20);
  largestStreetBlock = platform::LoadI32LE(bytes + 24);
  largestLocationRun = platform::LoadI32LE(bytes + 28);
  largestZip4Block = platform::LoadI32LE(bytes + 32);
  largestAliasBlock = platform::LoadI32LE(bytes + 36);
}

// The fields lie unaligned after a 2-byte word, so each is loaded byte by byte at its own offset.
// All positions count from the finance entry's own offset within the area.
void CFinanceHeader::Decode(const std::uint8_t* bytes) {
  reserved = platform::LoadU16LE(bytes);
  zipDirectory = platform::LoadI32LE(bytes + 2);
  streetBlock = platform::LoadI32LE(bytes + 6);
  locationArea = platform::LoadI32LE(bytes + 10);
  zip4Area = platform::LoadI32LE(bytes + 14);
  aliasArea = platform::LoadI32LE(bytes + 18);
  streetIndexStart = platform::LoadI32LE(bytes + 22);
  streetIndexEnd = platform::LoadI32LE(bytes + 26);
  baseToAliasEnd = platform::LoadI32LE(bytes + 30);
}

// Opening and loading.

bool CPlus4FileInterface::PurgeClock::Due(std::int64_t now) {
  // The first call just starts the clock. If that was at 0 seconds, a call at 60 answers false,
  // and one at 61 answers true and starts a new period.
  if (!started) {
    started = true;
    last = now;
    return false;
  }
  if (last >= now - kCacheAge) return false;
  last = now;
  return true;
}

namespace {

// A decoded phonetic group with the serial number it was kept under and the
// heads of its streets in order.
struct DecodedGroup {
  std::uint64_t serial = 0;
  std::vector<CGroupStreet> streets;
  std::vector<CStreetHead> heads;
};

// Sorts small heads in place of the streets themselves, so that a search by name can go by halves.
// Each head keeps the index of its street, so the streets must not be reordered afterwards.
std::vector<CStreetHead> OrderedStreetHeads(const std::vector<CGroupStreet>& streets) {
  std::vector<CStreetHead> heads;
  heads.reserve(streets.size());
  for (std::size_t i = 0; i < streets.size(); ++i) {
    heads.push_back(CStreetHead{CStreetHead::Of(streets[i].words), static_cast<std::uint32_t>(i)});
  }
  std::sort(heads.begin(), heads.end(), [](const CStreetHead& a, const CStreetHead& b) {
    // The index breaks ties, so streets that share a head are visited in the order the file gives
    // them.
    return a.head != b.head ? a.head < b.head : a.index < b.index;
  });
  return heads;
}

// Where a phonetic group lies: the reader's opening, the finance area and the
// key's letter.
struct StreetGroupPlace {
  // The opening number differs for each successful Open, so groups decoded from a closed file or
  // by another reader are not taken for this one's.
  std::uint64_t opening = 0;
  std::int16_t financeCode = 0;
  std::int32_t financePosition = 0;
  char letter = 0;

  bool operator==(const StreetGroupPlace&) const = default;
};

struct StreetGroupPlaceHash {
  std::size_t operator()(const StreetGroupPlace& p) const {
    std::uint64_t h = p.opening * 0x9E3779B97F4A7C15ull;
    // The casts through unsigned types stop a negative code or position from filling the higher
    // bits with ones. Code, position and letter then occupy separate bits: 40 to 55, 8 to 39 and 0
    // to 7.
    h ^= static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.financeCode)) << 40;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.financePosition)) << 8;
    h ^= static_cast<unsigned char>(p.letter);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// The serial numbers of the groups' places, the same for every thread. A
// place whose number was dropped (once kPlaceLimit places are numbered) gets
// a new one, never an old one.
class StreetGroupSerials {
 public:
  static constexpr std::size_t kPlaceLimit = 1 << 16;

  std::uint64_t Of(const StreetGroupPlace& place) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = serials_.find(place);
    if (found != serials_.end()) return found->second;
    // Clearing the table does not touch last_, which is why a place seen again gets a fresh
    // number.
    if (serials_.size() >= kPlaceLimit) serials_.clear();
    return serials_.emplace(place, ++last_).first->second;
  }

 private:
  std::mutex lock_;
  std::uint64_t last_ = 0;
  std::unordered_map<StreetGroupPlace, std::uint64_t, StreetGroupPlaceHash> serials_;
};

std::uint64_t StreetGroupSerial(const StreetGroupPlace& place) {
  // One table serves the whole process; its lock makes it usable from several threads at once.
  static StreetGroupSerials serials;
  return serials.Of(place);
}

// The phonetic groups this thread has decoded. Every reading of every
// address of a ZIP Code walks the same groups, whose words are the same each
// time; the groups are all dropped once they hold kDecodedStreetLimit streets.
class DecodedStreetGroups {
 public:
  static constexpr std::size_t kDecodedStreetLimit = 65536;

  // The shared pointer keeps a group alive for its user even when Keep drops all groups in the
  // meantime.
  std::shared_ptr<const DecodedGroup> Find(const StreetGroupPlace& place) const {
    const auto found = groups_.find(place);
    return found == groups_.end() ? nullptr : found->second;
  }

  void Keep(const StreetGroupPlace& place, std::vector<CGroupStreet> streets) {
    // With 65000 streets held, a group of 1000 empties the store and is then kept alone. A single
    // group above the limit is still kept, since the test comes before the insertion.
    if (streets_ + streets.size() > kDecodedStreetLimit) {
      groups_.clear();
      streets_ = 0;
    }
    streets_ += streets.size();
    // The heads and the count are taken before the streets are moved into the group.
    std::vector<CStreetHead> heads = OrderedStreetHeads(streets);
    groups_[place] = std::make_shared<const DecodedGroup>(
        DecodedGroup{StreetGroupSerial(place), std::move(streets), std::move(heads)});
  }

 private:
  std::unordered_map<StreetGroupPlace, std::shared_ptr<const DecodedGroup>, StreetGroupPlaceHash> groups_;
  std::size_t streets_ = 0;
};

DecodedStreetGroups& ThreadStreetGroups() {
  thread_local DecodedStreetGroups groups;
  return groups;
}

std::uint64_t NextOpening() {
  static std::atomic<std::uint64_t> openings{0};
  // The first number is 1, so the default 0 of a place or reader does not belong to an opening.
  return ++openings;
}

}  // namespace

CPlus4FileInterface::CPlus4FileInterface() { header_.section.Init(); }

CPlus4FileInterface::~CPlus4FileInterface() { Close(); }

// Returns the reader to its unopened state; the destructor uses it too. The caches are keyed by
// finance code without the opening number, so they have to be emptied before another file is
// opened.
void CPlus4FileInterface::Close() {
  loaded_ = false;
  {
    std::lock_guard<std::mutex> guard(financeLock_);
    financeCache_.clear();
    financePurge_ = PurgeClock();
  }
  {
    std::lock_guard<std::mutex> guard(aliasLock_);
    aliasCache_.clear();
    aliasPurge_ = PurgeClock();
  }
  finance_.clear();
  zipTable_.clear();
  try {
    if (file_.IsOpen()) file_.Close();
  } catch (...) {
  }
}

CGenericError& CPlus4FileInterface::Open(CGenericError& error, const CFileLocation& location, bool acceptAnyVersion) {
  // An open reader is refused and left as it is; the caller has to close it before opening another
  // file.
  if (file_.IsOpen()) {
    error = CGenericError::CGenericErrorWithTextAndCode(ErrorType::OutOfSequence, "Address.cas is already open.",
                                                        ResultCode::CallSequence);
    return error;
  }
  error = OpenOrRelease(
      [&] {
        CFileLocation at;
        error = LocateAddressFile(location, at);
        if (error.IsError()) return error;
        error = file_.Open(at, FileHandling::kReadAccess);
        if (!error.IsError()) CheckPrefix(error, file_, prefix_, acceptAnyVersion);
        if (error.IsError()) return error;
        areaStart_ = prefix_.zip4Offset;
        CDataSectionHeader probe;
        probe.Init();
        // The area must begin after the prefix and leave room for its header. The sum is made in
        // 64 bits, so a large offset cannot wrap round.
        if (areaStart_ < CDataFilePrefix::kVersion1Size ||
            static_cast<std::uint64_t>(areaStart_) + CZip4AreaHeader::kSize > file_.GetSize()) {
          return AddressFileCorruptError();
        }
        FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(areaStart_));
        probe.Read(file_);
        // The probe moved the file position. LoadArea takes the area's start from the current
        // position, so it has to be put back.
        FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(areaStart_));
        return Load(error, probe.version, at);
      },
      [this] { Close(); });
  if (!error.IsError()) {
    // This comes last, so walks return early until all tables are in place. The new opening number
    // then separates this file's street groups from earlier ones.
    loaded_ = true;
    opening_ = NextOpening();
  }
  return error;
}

CGenericError& CPlus4FileInterface::CheckPrefix(CGenericError& error, FileHandling::IOstrelFile& file,
                                                CDataFilePrefix& prefix, bool acceptAnyVersion) {
  error = CaughtAsError([&] {
    ReadDataFilePrefix(file, prefix);
    if (!prefix.head.HasKind("CASS")) return IncorrectFileTypeError(ErrorType::DataFileCorrupt, "Address.cas");
    // acceptAnyVersion lifts this test alone; the kind and the exact file length are still
    // required.
    if (!acceptAnyVersion && prefix.head.version != 4) return UnsupportedVersionError("Address.cas");
    if (file.GetSize() != prefix.head.length) return AddressFileCorruptError();
    return CGenericError::NoError();
  });
  return error;
}

CGenericError& CPlus4FileInterface::Load(CGenericError& error, std::int32_t version, const CFileLocation&) {
  if (version < 2) throw InvalidFileVersionError();
  error = CaughtAsError([&] { return LoadArea(version); });
  return error;
}

CGenericError CPlus4FileInterface::LoadArea(std::int32_t) {
  finance_.clear();
  zipTable_.clear();
  areaStart_ = static_cast<std::int64_t>(file_.GetPosition());
  const auto fileSize = static_cast<std::int64_t>(file_.GetSize());

  std::uint8_t bytes[CZip4AreaHeader::kSize];
  FileHandling::ReadFixedRecord(file_, bytes, CZip4AreaHeader::kSize);
  header_.Decode(bytes);
  if (!header_.section.HasName("ZIP4")) return IncorrectFileTypeError(ErrorType::DataFileCorrupt, "Address.cas");
  if (header_.section.version < 2) return UnsupportedVersionError("Address.cas");
  const std::int64_t areaLength = header_.section.length;
  if (fileSize < areaStart_ + areaLength) return AddressFileCorruptError();
  // The largest values size the scratch buffers: none can exceed the area.
  for (const std::int32_t largest : {header_.largestStreetBlock, header_.largestLocationRun, header_.largestZip4Block,
                                     header_.largestAliasBlock}) {
    if (largest < 0 || largest > areaLength) return AddressFileCorruptError();
  }
  // The finance section must start after the area header and have room for at least its own header
  // before it is read.
  if (header_.fincOffset < static_cast<std::int32_t>(CZip4AreaHeader::kSize) ||
      std::int64_t{header_.fincOffset} + CDataSectionHeader::kCountedSize > areaLength) {
    return AddressFileCorruptError();
  }

  FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(areaStart_ + header_.fincOffset));
  fincHeader_.ReadCounted(file_);
  // The section must also end before the ZIP table starts. Dividing the length, instead of
  // multiplying the count, keeps a damaged count from overflowing and limits the allocations
  // below.
  if (!fincHeader_.HasSignature() || !fincHeader_.HasName("FINC") || fincHeader_.version != 2 ||
      std::int64_t{header_.fincOffset} + fincHeader_.length > std::int64_t{header_.uzipOffset} ||
      fincHeader_.length < CDataSectionHeader::kCountedSize ||
      (fincHeader_.length - CDataSectionHeader::kCountedSize) / kFinanceEntrySize < fincHeader_.count) {
    return AddressFileCorruptError();
  }
  std::vector<std::uint8_t> table;
  try {
    table.resize(std::size_t{fincHeader_.count} * kFinanceEntrySize);
    finance_.resize(fincHeader_.count);
    zipTable_.resize(kPlus4ZipCodes + 1);
  } catch (const std::bad_alloc&) {
    finance_.clear();
    return AddressFileOutOfMemoryError();
  }
  if (!table.empty()) FileHandling::ReadFixedRecord(file_, table.data(), static_cast<std::uint32_t>(table.size()));
  for (std::size_t i = 0; i < finance_.size(); ++i) {
    const std::uint8_t* e = table.data() + i * kFinanceEntrySize;
    // The entry's position in the table is the finance code, so lookups index finance_ directly.
    finance_[i] = {platform::LoadI32LE(e), platform::LoadI32LE(e + 4), platform::LoadI32LE(e + 8)};
  }

  // The table has one 6-byte entry for each ZIP Code from 00000 to 99999, 600000 bytes in all,
  // whether or not the code is in use.
  constexpr std::int64_t kZipTableBytes = std::int64_t{kPlus4ZipCodes} * kZipTableEntrySize;
  if (std::int64_t{header_.uzipOffset} + CDataSectionHeader::kCountedSize + kZipTableBytes > areaLength) {
    return AddressFileCorruptError();
  }
  FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(areaStart_ + header_.uzipOffset));
  uzipHeader_.ReadCounted(file_);
  if (!uzipHeader_.HasSignature() || !uzipHeader_.HasName("UZIP") || uzipHeader_.version > 2 ||
      uzipHeader_.length < CDataSectionHeader::kCountedSize + kZipTableBytes ||
      std::int64_t{header_.uzipOffset} + uzipHeader_.length > areaLength) {
    return AddressFileCorruptError();
  }
  std::vector<std::uint8_t> zips(static_cast<std::size_t>(kZipTableBytes));
  FileHandling::ReadFixedRecord(file_, zips.data(), static_cast<std::uint32_t>(zips.size()));
  for (std::int32_t z = 0; z < kPlus4ZipCodes; ++z) {
    const std::uint8_t* e = zips.data() + std::size_t{kZipTableEntrySize} * static_cast<std::size_t>(z);
    // The index is the ZIP Code itself; FindZipPlus4Record relies on this.
    zipTable_[static_cast<std::size_t>(z)] = {platform::LoadI32LE(e), platform::LoadU16LE(e + 4)};
  }
  return CGenericError::NoError();
}

CDataFileDate CPlus4FileInterface::GetDataDate() const {
  CDataFileDate date;
  if (loaded_) date.Unpack(prefix_.head.dataDate);
  return date;
}

CDataFileDate CPlus4FileInterface::GetReleaseDate() const {
  CDataFileDate date;
  if (loaded_) date.Unpack(prefix_.head.releaseDate);
  return date;
}

// Reads.

void CPlus4FileInterface::ReadInArea(std::int64_t offset, std::int64_t length, std::uint8_t* out) {
  // Offsets here count from the area's start. The check keeps a damaged offset from reaching other
  // parts of the file, and an empty read exactly at the end is allowed.
  CheckAddressFile(offset >= 0 && length >= 0 && offset + length <= std::int64_t{header_.section.length});
  if (length == 0) return;
  FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(areaStart_ + offset));
  FileHandling::ReadFixedRecord(file_, out, static_cast<std::uint32_t>(length));
}

CScratchBlock CPlus4FileInterface::ReadIntoScratch(int kind, std::int64_t offset, std::int64_t length) {
  // ReadInArea makes the same check, but it has to come before AcquireScratch as well, or a
  // damaged length would decide how much memory is taken.
  CheckAddressFile(offset >= 0 && length >= 0 && offset + length <= std::int64_t{header_.section.length});
  CScratchBlock block;
  block.buffer = AcquireScratch(kind, static_cast<std::size_t>(length));
  block.size = static_cast<std::size_t>(length);
  ReadInArea(offset, length, block.buffer->data());
  return block;
}

// Answers a copy of the cached header for a finance code, reading it on first use. The lock is
// held during the read, so two threads do not load the same header twice.
CFinanceInfo CPlus4FileInterface::FindFinanceInfo(const CFinanceKeyEntry& key) {
  const auto code = static_cast<std::uint16_t>(key.code);
  CheckAddressFile(IsKnownFinanceCode(code));
  std::lock_guard<std::mutex> guard(financeLock_);
  const auto hit = financeCache_.find(code);
  if (hit != financeCache_.end()) return hit->second.info;

  const std::int64_t now = platform::SystemTime100ns();
  if (financePurge_.Due(now)) {
    // A hit does not renew the time, so an entry's age counts from when it was read.
    // GetAliasTable, in contrast, renews it on each hit.
    std::erase_if(financeCache_, [now](const auto& item) { return item.second.time <= now - kCacheAge; });
  }
  CFinanceInfo info;
  info.key = key;
  info.entry = finance_[code];
  // Offset -1 marks a code without data. The info is cached all the same, with its header at the
  // defaults, so callers must test HasData before using the header.
  if (info.entry.offset != -1) {
    std::uint8_t bytes[CFinanceHeader::kSize];
    ReadInArea(info.entry.offset, CFinanceHeader::kSize, bytes);
    info.header.Decode(bytes);
  }
  financeCache_[code] = {now, info};
  return info;
}

CScratchBlock CPlus4FileInterface::ReadZipEntries(std::int32_t offset, std::uint32_t count) {
  // The offset counts from the start of the UZIP section, so the section's length bounds the end
  // of the entries.
  CheckAddressFile(count <= uzipHeader_.count && offset >= 0 &&
        std::int64_t{offset} + std::int64_t{count} * kUzipEntrySize <= std::int64_t{uzipHeader_.length});
  return ReadIntoScratch(ZipEntries, std::int64_t{header_.uzipOffset} + offset, std::int64_t{count} * kUzipEntrySize);
}

CScratchBlock CPlus4FileInterface::ReadZipDirectoryEntry(std::int32_t reference, CFinanceInfo& info) {
  // The low 16 bits are the finance code and the high 16 an index into its ZIP directory.
  // Reference 0x0003012C means code 300 and index 3, which lies 18 bytes into the directory.
  const auto code = static_cast<std::int16_t>(reference & 0xFFFF);
  const auto index = static_cast<std::uint16_t>(static_cast<std::uint32_t>(reference) >> 16);
  info = FindFinanceInfo({code, 0});
  CheckAddressFile(info.HasData());
  const std::int64_t at =
      std::int64_t{info.entry.offset} + info.header.zipDirectory + std::int64_t{index} * kZipDirectoryEntrySize;
  return ReadIntoScratch(ZipDirectory, at, kZipDirectoryEntrySize);
}

CScratchBlock CPlus4FileInterface::ReadLocationRecords(std::int64_t offset, std::int32_t count) {
  // The count is a number of records, not bytes; multiplying by the 64-bit record size cannot
  // overflow.
  CheckAddressFile(count >= 0 && count <= header_.largestLocationRun);
  return ReadIntoScratch(LocationRecords, offset, count * kLocationSize);
}

CScratchBlock CPlus4FileInterface::ReadStreetBlock(const CFinanceInfo& info) {
  const std::int32_t length = info.entry.streetBlockLength;
  // A length of -1, meaning no street block, is treated as damage here. WalkPhoneticGroup
  // therefore tests for it first and returns quietly.
  CheckAddressFile(info.HasData() && length >= 0 && length <= header_.largestStreetBlock);
  return ReadIntoScratch(StreetBlock, std::int64_t{info.entry.offset} + info.header.streetBlock, length);
}

CScratchBlock CPlus4FileInterface::ReadAliasBlock(const CFinanceInfo& info, std::int32_t offset, std::int32_t length) {
  CheckAddressFile(info.HasData() && offset >= 0 && length >= 0 && length <= header_.largestAliasBlock);
  return ReadIntoScratch(AliasBlock, std::int64_t{info.entry.offset} + info.header.aliasArea + offset, length);
}

// Streets.

CPlus4FileInterface::StreetEntry CPlus4FileInterface::DecodeStreetEntry(const std::uint8_t* block, std::int64_t limit,
                                                                      std::int64_t pos, CNormStringKeyList& words) {
  // The smallest fixed part is 6 bytes: a 4-byte word with the street id in its low 30 bits, then
  // a 2-byte count of locations. The top two bits tell how the number of words is stored.
  CheckAddressFile(pos >= 0 && pos + 6 <= limit);
  const std::uint8_t* e = block + pos;
  const std::uint32_t head = platform::LoadU32LE(e);
  StreetEntry street;
  street.streetId = static_cast<std::int32_t>(head & 0x3FFFFFFFu);
  street.locationCount = platform::LoadU16LE(e + 4);
  std::size_t wordCount = 0;
  std::size_t size = 6;
  switch (head >> 30) {
    case 0: wordCount = 1; break;
    case 1: wordCount = 2; break;
    default:
      // Values 2 and 3 both mean that a seventh byte holds the word count. Two words take 6 + 8 =
      // 14 bytes, and five take 7 + 20 = 27.
      CheckAddressFile(pos + 7 <= limit);
      wordCount = e[6];
      size = 7;
      break;
  }
  // The whole entry must fit below the limit before the first word is loaded.
  CheckAddressFile(pos + static_cast<std::int64_t>(size + 4 * wordCount) <= limit);
  words.Clear();
  for (std::size_t i = 0; i < wordCount; ++i) words.AddId(platform::LoadI32LE(e + size + 4 * i));
  street.size = size + 4 * wordCount;
  return street;
}

// Gives the streets of one phonetic letter in one of two ways. A group this thread has already
// decoded goes to visitGroup in a single call; otherwise each street goes to visit while it is
// decoded, and the group is kept for next time. Callers must therefore make both callbacks lead to
// the same result.
template <typename VisitGroup, typename Visit>
void CPlus4FileInterface::WalkPhoneticGroup(const DataTypes::CPhoneticKey& key, const CFinanceKeyEntry& financeKey,
                                            VisitGroup visitGroup, Visit visit) {
  const auto code = static_cast<std::uint16_t>(financeKey.code);
  if (!IsKnownFinanceCode(code)) return;
  const CFinanceEntry& entry = finance_[code];
  if (entry.offset == -1 || entry.streetBlockLength == -1) return;
  const StreetGroupPlace place{opening_, financeKey.code, financeKey.position, key.GetKeyChar()};
  // Held for the walk: a visit may walk another group and drop the kept ones.
  if (const std::shared_ptr<const DecodedGroup> kept = ThreadStreetGroups().Find(place)) {
    visitGroup(CStreetGroup{kept->serial, &kept->streets, &kept->heads});
    return;
  }
  // A group is kept once decoded whole; damage raises before it is kept.
  std::vector<CGroupStreet> decoded;
  DecodeStreetGroup(key, financeKey, [&](const CNormStringKeyList& words, const CFinPlusStreetKey& street) {
    // The visit comes during decoding, so a filter may already have seen some streets when damage
    // further on is raised. The words list is reused for the next street, and the copy below is
    // what the group keeps.
    visit(words, street);
    decoded.push_back({words, street});
  });
  // A letter without streets is kept as an empty group, which spares later walks from reading the
  // block again.
  ThreadStreetGroups().Keep(place, std::move(decoded));
}

template <typename Visit>
void CPlus4FileInterface::DecodeStreetGroup(const DataTypes::CPhoneticKey& key, const CFinanceKeyEntry& financeKey,
                                            Visit visit) {
  const CFinanceInfo info = FindFinanceInfo(financeKey);
  const CScratchBlock block = ReadStreetBlock(info);
  const std::int64_t length = static_cast<std::int64_t>(block.size);
  const std::int64_t indexStart = info.entry.phoneticIndexStart;
  // Street entries fill the block up to this point and the phonetic index fills the rest, so the
  // index start is also the limit for decoding entries.
  CheckAddressFile(indexStart >= 0 && indexStart <= length);
  const std::int64_t groups = (length - indexStart) / kPhoneticEntrySize;
  for (std::int64_t g = 0; g < groups; ++g) {
    const std::uint8_t* p = block.data() + indexStart + g * kPhoneticEntrySize;
    if (static_cast<char>(p[0]) != key.GetKeyChar()) continue;
    const std::uint16_t streets = platform::LoadU16LE(p + 1);
    std::int64_t pos = platform::LoadI32LE(p + 3);
    CheckAddressFile(pos >= 0);
    CNormStringKeyList words;
    // The walk ends at the stored count or at the index, whichever comes first.
    for (std::uint16_t s = 0; s < streets && pos < indexStart; ++s) {
      const StreetEntry street = DecodeStreetEntry(block.data(), indexStart, pos, words);
      pos += static_cast<std::int64_t>(street.size);
      CFinPlusStreetKey streetKey;
      streetKey.Set(street.streetId, street.locationCount);
      streetKey.SetFinanceKey(info.key);
      visit(words, streetKey);
    }
    // The first index entry with the letter is taken; later ones with the same letter are not
    // looked at.
    return;
  }
}

void CPlus4FileInterface::VisitStreetByName(const CNormStringKeyList& words, const DataTypes::CPhoneticKey& key,
                                            const CFinanceKeyEntry& financeKey,
                                            CFinPlusStreetFilterInterface& filter) {
  if (!loaded_) return;
  const auto visit = [&](const CNormStringKeyList& streetWords, const CFinPlusStreetKey& street) {
    // Different word lists may share a head, so the ids are still compared in full, also for
    // streets found by the search below.
    if (streetWords.EqualIds(words)) filter.Filter(streetWords, street, true);
  };
  WalkPhoneticGroup(
      key, financeKey,
      [&](const CStreetGroup& group) {
        if (group.heads == nullptr) {
          for (const CGroupStreet& street : *group.streets) visit(street.words, street.key);
          return;
        }
        // Streets of equal ids share the head; they lie together in the
        // group's order.
        const std::uint64_t head = CStreetHead::Of(words);
        const std::vector<CStreetHead>& heads = *group.heads;
        // This finds the first street with the wanted head; the loop then takes the whole run of
        // equal heads.
        auto at = std::lower_bound(heads.begin(), heads.end(), head,
                                   [](const CStreetHead& h, std::uint64_t wanted) { return h.head < wanted; });
        for (; at != heads.end() && at->head == head; ++at) {
          const CGroupStreet& street = (*group.streets)[at->index];
          visit(street.words, street.key);
        }
      },
      visit);
}

bool CPlus4FileInterface::VisitStreetsByPhonetic(const DataTypes::CPhoneticKey& key,
                                                 const CFinanceKeyEntry& financeKey,
                                                 CFinPlusStreetFilterInterface& filter, bool flag) {
  if (!loaded_) return true;
  // The answer is false for this one code. An unloaded reader or a code without streets answers
  // true, so true does not mean that a street was visited.
  if (static_cast<std::uint16_t>(financeKey.code) == 0xFFFF) return false;
  WalkPhoneticGroup(
      key, financeKey, [&](const CStreetGroup& group) { filter.FilterGroup(group, flag); },
      [&](const CNormStringKeyList& streetWords, const CFinPlusStreetKey& street) {
        filter.Filter(streetWords, street, flag);
      });
  return true;
}

// Locations.

template <typename Filter>
void CPlus4FileInterface::VisitRecords(const CFinanceInfo& info, const CScratchBlock& records, std::int32_t first,
                                       std::int32_t count, std::int64_t sourceBase, Filter& filter) {
  // One location object serves all records, so a filter that wants to keep one must copy it. Each
  // source is the record's byte offset in the location area.
  CLocationMinusData location;
  for (std::int32_t i = first; i < count; ++i) {
    location.ReadFromRecord(records.data() + i * kLocationSize, static_cast<std::int32_t>(sourceBase + i * kLocationSize));
    location.SetFinanceKey(info.key);
    filter.Filter(location);
  }
}

void CPlus4FileInterface::VisitStreetLocations(CFinPlusStreetKey street, CLocationFilterInterface& filter) {
  if (!loaded_ || street.IsUnset() || street.financeCode == -1) return;
  const CFinanceInfo info = FindFinanceInfo(street.GetFinanceKey());
  if (!info.HasData()) return;
  CheckAddressFile(street.streetId >= 0);
  const CScratchBlock records =
      ReadLocationRecords(std::int64_t{info.entry.offset} + info.header.locationArea + street.streetId, street.value);
  VisitRecords(info, records, 0, street.value, street.streetId, filter);
}

void CPlus4FileInterface::VisitLocationsByKey(const CLocationMinusKey& key, CBaseLocationFilterInterface& filter) {
  if (!loaded_ || key.IsUnset()) return;
  CFinanceInfo info;
  std::int32_t offset = key.firstId;
  if (key.flag != 0) {
    // With the flag set, firstId is a packed ZIP directory reference, and the real offset follows
    // the first two bytes of the entry it names. Without the flag, firstId is the offset itself
    // and the key must carry its finance code.
    const CScratchBlock entry = ReadZipDirectoryEntry(key.firstId, info);
    offset = platform::LoadI32LE(entry.data() + 2);
  } else {
    if (key.financeCode == -1) return;
    info = FindFinanceInfo(key.GetFinanceKey());
    if (!info.HasData()) return;
  }
  CheckAddressFile(offset >= 0);
  const CScratchBlock records =
      ReadLocationRecords(std::int64_t{info.entry.offset} + info.header.locationArea + offset, key.secondId);
  // Each record's source is its own offset, also when the key named the run
  // through a ZIP directory reference.
  VisitRecords(info, records, 0, key.secondId, offset, filter);
}

void CPlus4FileInterface::VisitAliasLocations(const CLocationMinusData& base, CAliasLocationFilterInterface& filter) {
  // Type 0 locations have their aliases in the base-to-alias table. The other types go through
  // VisitAliases, so a given location gets results from one of the two walks at most.
  if (!loaded_ || base.locationType != 0 || base.financeCode == -1) return;
  CFinanceInfo info;
  const CBaseLocationToAliasLocationTable table = GetAliasTable(base, info);
  if (table.IsEmpty()) return;
  std::vector<std::int32_t> aliases;
  table.GetAliases(base.source, aliases);
  for (const std::int32_t offset : aliases) {
    CheckAddressFile(offset >= 0);
    const CScratchBlock record =
        ReadLocationRecords(std::int64_t{info.entry.offset} + info.header.locationArea + offset, 1);
    VisitRecords(info, record, 0, 1, offset, filter);
  }
}

CBaseLocationToAliasLocationTable CPlus4FileInterface::GetAliasTable(const CLocationMinusData& location,
                                                                     CFinanceInfo& info) {
  if (location.locationType != 0 || location.financeCode == -1) return {};
  info = FindFinanceInfo(location.GetFinanceKey());
  if (!info.HasData()) return {};
  const auto code = static_cast<std::uint16_t>(info.key.code);
  // The finance header was fetched before this lock is taken, so the two cache locks are never
  // held together and cannot block each other.
  std::lock_guard<std::mutex> guard(aliasLock_);
  const std::int64_t now = platform::SystemTime100ns();
  const auto hit = aliasCache_.find(code);
  if (hit != aliasCache_.end()) {
    hit->second.time = now;
    return hit->second.table;
  }
  if (aliasPurge_.Due(now)) {
    std::erase_if(aliasCache_, [now](const auto& item) { return item.second.time <= now - kCacheAge; });
  }
  // The table fills the span from the end of the street index to baseToAliasEnd. An empty span is
  // valid and is cached as an empty table; a negative one is damage.
  const std::int64_t start = info.header.streetIndexEnd;
  const std::int64_t length = std::int64_t{info.header.baseToAliasEnd} - start;
  CheckAddressFile(length >= 0);
  CBaseLocationToAliasLocationTable table;
  if (length > 0) {
    const CScratchBlock block = ReadIntoScratch(BaseToAliasBlock, std::int64_t{info.entry.offset} + start, length);
    table.Decode(block.data(), block.size, info.key);
  }
  aliasCache_[code] = {now, table};
  // The caller gets its own copy, so a later purge does not disturb it.
  return table;
}

// ZIP+4 records.

void CPlus4FileInterface::VisitZipPlus4Records(CLocationMinusKey location, CPlus4FilterInterface& filter) {
  if (!loaded_ || location.IsUnset() || location.secondId == 0 || location.financeCode == -1) return;
  // Here secondId is a length in bytes, not a count of records: the records vary in size and the
  // walk ends at their end mark.
  CheckAddressFile(location.firstId >= 0 && location.secondId > 0 && location.secondId <= header_.largestZip4Block);
  const CFinanceInfo info = FindFinanceInfo(location.GetFinanceKey());
  if (!info.HasData()) return;
  const CScratchBlock block = ReadIntoScratch(
      Zip4Block, std::int64_t{info.entry.offset} + info.header.zip4Area + location.firstId, location.secondId);
  CDataSourceBuffer buffer;
  // The block is declared before the buffer and outlives the whole loop, so the bytes being
  // decoded stay in place even if the filter starts another walk.
  const CGenericError opened = buffer.Open(block.data(), block.size);
  if (opened.IsError()) RaiseAddressFileCorrupt();
  CPlus4Data record;
  for (;;) {
    bool more = false;
    Decode([&] { more = record.ReadFromBuffer(buffer); });
    if (!more) break;
    // The key is not part of the stored record, so it is set again for each one. The record object
    // is reused, and a filter must copy what it wants to keep.
    record.SetFinanceKey(info.key);
    filter.Filter(record);
  }
}

// Goes from the ZIP table to the ZIP's entries, from each entry through a directory reference to a
// run of locations, and from each location to its ZIP+4 records. It stops at the first record the
// filter accepts; false means none was found, and out is then unchanged.
bool CPlus4FileInterface::FindZipPlus4Record(std::int32_t zip, std::int32_t addOn, CPlus4Data& out, bool matchAddOn) {
  if (!loaded_ || zip < 0 || zip >= kPlus4ZipCodes) return false;
  const ZipTableEntry& zipEntry = zipTable_[static_cast<std::size_t>(zip)];
  // Two markings mean that a ZIP Code is not in use: a count of zero, or an entry with all bits
  // set.
  if (zipEntry.count == 0 || (zipEntry.offset == -1 && zipEntry.count == 0xFFFF)) return false;
  const CScratchBlock entries = ReadZipEntries(zipEntry.offset, zipEntry.count);
  CUniqueZipPlus4Filter unique(addOn, matchAddOn);
  for (std::uint32_t n = 0; n < zipEntry.count; ++n) {
    const std::uint8_t* e = entries.data() + n * kUzipEntrySize;
    const std::uint16_t code = platform::LoadU16LE(e);
    const std::uint16_t index = platform::LoadU16LE(e + 2);
    // The last two bytes are the length of the location run and the position in it where this ZIP
    // Code begins. With count 10 and first 4, records 4 to 9 are candidates.
    const std::int32_t count = e[4];
    const std::int32_t first = e[5];
    CFinanceInfo info;
    const CScratchBlock directory =
        ReadZipDirectoryEntry(static_cast<std::int32_t>(code | (std::uint32_t{index} << 16)), info);
    const std::int32_t offset = platform::LoadI32LE(directory.data() + 2);
    CheckAddressFile(offset >= 0);
    const CScratchBlock records =
        ReadLocationRecords(std::int64_t{info.entry.offset} + info.header.locationArea + offset, count);
    CLocationMinusData location;
    for (std::int32_t i = first; i < count; ++i) {
      location.ReadFromRecord(records.data() + i * kLocationSize, static_cast<std::int32_t>(offset + i * kLocationSize));
      // The run may go on with other ZIP Codes, so the first different one ends this entry and the
      // next entry is tried.
      if (location.number24 != zip) break;
      location.SetFinanceKey(info.key);
      VisitZipPlus4Records(location.locationKey, unique);
      if (unique.IsFound()) {
        out.CopyAssign(unique.GetRecord());
        return true;
      }
    }
  }
  return false;
}

// Aliases.

void CPlus4FileInterface::VisitAliases(const CLocationMinusData& owner, CAliasFilterInterface& filter) {
  if (!loaded_ || owner.locationType == 0 || owner.financeCode == -1) return;
  const std::int32_t offset = owner.idPair[0];
  const std::int32_t length = owner.idPair[1];
  // The pair holds the offset and length of the alias block; a length of zero or a pair of -1
  // means no aliases.
  if (length == 0 || (offset == -1 && length == -1)) return;
  const CFinanceInfo info = FindFinanceInfo(owner.GetFinanceKey());
  if (!info.HasData()) return;
  const CScratchBlock block = ReadAliasBlock(info, offset, length);
  const std::uint8_t* bytes = block.data();
  const bool directoryReferences = owner.locationType == 2;
  CAliasData alias;
  std::size_t pos = 0;
  while (pos < block.size) {
    // Each record has 8 fixed bytes: a 4-byte reference, a location count, and the lengths of the
    // words, range and number. They must be present before they can tell the full size.
    CheckAddressFile(block.size - pos >= 8);
    const std::uint8_t* r = bytes + pos;
    const std::int32_t reference = platform::LoadI32LE(r);
    const std::size_t words = r[5];
    const std::size_t rangeLength = r[6];
    const std::size_t numberLength = r[7];
    // Two words, a 5-byte range and a 3-byte number make 8 + 8 + 5 + 3 = 24 bytes. The size is at
    // least 8, so the loop always moves forward.
    const std::size_t size = 8 + 4 * words + rangeLength + numberLength;
    CheckAddressFile(block.size - pos >= size);

    alias.Reset();
    alias.Clear();
    alias.SetFinanceKey(info.key);
    alias.locationKey.SetIds(reference, r[4]);
    // For type 2 owners the reference names a ZIP directory entry. The flag tells
    // VisitLocationsByKey to resolve it, and the finance code then comes from the reference.
    if (directoryReferences) {
      alias.locationKey.flag = 1;
    } else {
      alias.locationKey.SetFinanceKey(info.key);
    }
    for (std::size_t w = 0; w < words; ++w) alias.words.AddId(platform::LoadI32LE(r + 8 + 4 * w));
    const std::uint8_t* packed = r + 8 + 4 * words;
    Decode([&] {
      CDataSourceBuffer reader;
      if (rangeLength > 0) {
        reader.Open(packed, rangeLength).ThrowIfError();
        alias.range.ReadPacked(reader);
        // Range and number are packed separately, each from a byte boundary, so the reader is
        // opened anew for the number.
        reader.Reset();
      }
      if (numberLength > 0) {
        reader.Open(packed + rangeLength, numberLength).ThrowIfError();
        alias.number.ReadPacked(reader);
      }
    });
    // All aliases of the block get the block's own offset as source, and GetStreetWords looks this
    // value up in the street index.
    alias.source = offset;
    filter.Filter(alias);
    pos += size;
  }
}

CNormStringKeyList CPlus4FileInterface::GetStreetWords(const CAliasData& alias) {
  // Words the alias already carries take precedence and need no read. An empty answer means that
  // no street was found for the alias.
  if (!alias.secondWords.IsEmpty()) return alias.secondWords;
  CNormStringKeyList words;
  if (!loaded_ || alias.financeCode == -1) return words;
  const CFinanceInfo info = FindFinanceInfo(alias.GetFinanceKey());
  if (!info.HasData()) return words;
  const std::int64_t start = info.header.streetIndexStart;
  const std::int64_t end = info.header.streetIndexEnd;
  CheckAddressFile(end >= start);
  // The span must lie inside the ZIP+4 area before anything is allocated for
  // it: damaged bounds far apart would otherwise ask for gigabytes.
  const std::int64_t offset = std::int64_t{info.entry.offset} + start;
  // A partial entry at the end is left out: a span of 20 bytes is read as two entries, 16 bytes.
  const std::int64_t length = (end - start) / kStreetIndexEntrySize * kStreetIndexEntrySize;
  CheckAddressFile(offset >= 0 && length <= std::int64_t{header_.section.length} - offset);
  std::vector<std::uint8_t> index(static_cast<std::size_t>(length));
  ReadInArea(offset, length, index.data());
  std::size_t low = 0;
  std::size_t high = index.size() / kStreetIndexEntrySize;
  // Finds the first entry whose key is not below the source. This needs the stored index to be in
  // ascending order of its signed keys.
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const std::int32_t key = platform::LoadI32LE(index.data() + mid * kStreetIndexEntrySize);
    if (key < alias.source) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // The search also stops at a larger key or at the end, so an exact match still has to be
  // confirmed.
  if (low == index.size() / kStreetIndexEntrySize ||
      platform::LoadI32LE(index.data() + low * kStreetIndexEntrySize) != alias.source) {
    return words;
  }
  const std::int32_t entryOffset = platform::LoadI32LE(index.data() + low * kStreetIndexEntrySize + 4);
  const CScratchBlock block = ReadStreetBlock(info);
  const std::int64_t indexStart = info.entry.phoneticIndexStart;
  CheckAddressFile(indexStart >= 0 && indexStart <= static_cast<std::int64_t>(block.size));
  // The offset is used as stored: DecodeStreetEntry refuses it when negative or when the entry
  // would run into the phonetic index.
  DecodeStreetEntry(block.data(), indexStart, entryOffset, words);
  return words;
}

}  // namespace AddressMatching::DataFiles

// Keeps a copy of the first matching record and ignores the rest. Both ends of the add-on range
// count, so 1003 matches 1000 to 1005. A record without add-ons has -2 at both ends and matches no
// real add-on; with matchAddOn_ zero, the first record is taken whatever its add-ons.
void CUniqueZipPlus4Filter::Filter(const AddressMatching::DataFiles::CPlus4Data& record) {
  if (found_ != 0) return;
  if (matchAddOn_ != 0 && (addOn_ < record.addOnLow || addOn_ > record.addOnHigh)) return;
  record_.CopyAssign(record);
  found_ = 1;
}
