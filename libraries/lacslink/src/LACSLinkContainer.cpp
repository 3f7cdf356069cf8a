// The LACSLink engine's table store: the header and directory of
// LACSLink.cas, the tables loaded on first use and their release.
//
// The container: a 24-byte header {version 3, "QVLL", year (16-bit),
// month, day, 8 bytes, last entry number N}, little-endian, then N + 1
// entries {table number, data length L, L bytes}.

#include <cstring>

#include "lacslink/LACSLinkEngine.h"
#include "platform/byteorder.h"
#include "platform/path.h"
#include "platform/text.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

namespace {

constexpr std::uint32_t kContainerVersion = 3;
constexpr char kContainerSignature[4] = {'Q', 'V', 'L', 'L'};
constexpr std::uint32_t kContainerHeaderSize = 24;
constexpr std::uint32_t kContainerEntryHeadSize = 8;

// Zero is refused explicitly: n & (n - 1) is 0 for it too, and size - 1 would wrap round to a mask
// of all ones.
bool ContainerIsPowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Tables probed by masking with size - 1: the lookup filter, the digit
// tables and the address filter.
bool ContainerIsMaskedTable(int number) {
  return number == ContainerTable::kLookupFilter || number == ContainerTable::kAddressFilter ||
         (number >= ContainerTable::kFirstDigit && number <= ContainerTable::kLastDigit);
}

}  // namespace

CGenericError CLACSLinkEngine::Init(const FileHandling::CFileLocation& location) {
  const std::string path = platform::WideToNarrow(location.GetFullPath());
  if (open_) {
    // Opening the same file again keeps the directory and the tables loaded so far. Another path
    // releases them first.
    if (platform::SameFile(containerPath_, path)) return CGenericError();
    // Cleared before the tables go, so that GetTable loads nothing more from the old container.
    open_ = false;
    (void)CloseTables();
  }
  const CGenericError error = OpenContainer(path);
  // OpenContainer may already have set the path and part of the directory. Releasing them leaves a
  // failed Init with a closed, empty engine.
  if (error.IsError()) {
    (void)CloseTables();
    return error;
  }
  open_ = true;
  return CGenericError();
}

CGenericError CLACSLinkEngine::OpenContainer(const std::string& path) {
  containerPath_ = path;
  FileHandling::COstrelFile file;
  const CGenericError opened = file.OpenPath(path, FileHandling::kReadAccess);
  if (opened.IsError()) return opened;
  std::uint8_t header[kContainerHeaderSize] = {};
  if (file.Read(header, kContainerHeaderSize) != kContainerHeaderSize) return CorruptContainerError();
  // The signature is checked ahead of the version, so a file of another kind is not reported as
  // having a wrong version number.
  if (std::memcmp(header + 4, kContainerSignature, 4) != 0) {
    return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::DataFileCorrupt);
  }
  const std::uint32_t version = platform::LoadU32LE(header);
  if (version != kContainerVersion) {
    return CGenericError::CGenericErrorWithStringAndCode(ErrorHandling::ErrorType::DataFileCorrupt,
                                                         "Invalid version number " + std::to_string(version),
                                                         static_cast<std::int32_t>(0x80004005u));
  }
  const std::uint64_t fileSize = file.GetSize();
  // The header holds the last entry's number, so 5 means six entries. The sum is made in 64 bits
  // because 0xFFFFFFFF + 1 would otherwise become 0 entries.
  const std::uint64_t entries = std::uint64_t{platform::LoadU32LE(header + 20)} + 1;
  std::uint64_t at = kContainerHeaderSize;
  // Each entry is found from the length of the one before: the first head is at 24 and its data at
  // 32, so with a length of 100 the next head is at 132. A file that ends early just ends the
  // walk; CheckTableRanges then reports the tables that were not reached.
  for (std::uint64_t i = 0; i < entries && at + kContainerEntryHeadSize <= fileSize; ++i) {
    std::uint8_t head[kContainerEntryHeadSize];
    if (file.Seek(at).IsError() || file.Read(head, kContainerEntryHeadSize) != kContainerEntryHeadSize) break;
    const std::uint64_t offset = at + kContainerEntryHeadSize;
    const std::uint32_t length = platform::LoadU32LE(head + 4);
    // Offsets are kept in 32 bits, so data starting beyond that range cannot be entered in the
    // directory.
    if (offset > 0xFFFFFFFFu) break;
    directory_.emplace(static_cast<int>(platform::LoadU32LE(head)),
                       DirectoryEntry{static_cast<std::uint32_t>(offset), length});
    at = offset + length;
  }
  // Low byte first: 0xE8, 0x07 gives 0x07E8, the year 2024.
  dataDate_.year = header[8] | (header[9] << 8);
  dataDate_.month = header[10];
  dataDate_.day = header[11];
  file.Close();
  return CheckTableRanges(fileSize);
}

// Every table the engine uses lies inside the file, and the tables probed
// by masking have a power-of-two size.
CGenericError CLACSLinkEngine::CheckTableRanges(std::uint64_t fileSize) const {
  // Each number below kCount has to be present, even if its table is not used later. Entries with
  // other numbers are not checked.
  for (int number = 0; number < ContainerTable::kCount; ++number) {
    const auto it = directory_.find(number);
    if (it == directory_.end()) return CorruptContainerError();
    const DirectoryEntry& entry = it->second;
    // Added in 64 bits, since offset + length could wrap in 32 and make a table beyond the end of
    // the file look valid.
    if (std::uint64_t{entry.offset} + entry.length > fileSize) return CorruptContainerError();
    // The mask size - 1 reaches each byte just when the size is a power of two. With 1024 it is
    // 1023, all ones; with 1000 it would be 999, which has zero bits, and part of the table could
    // not be addressed.
    if (ContainerIsMaskedTable(number) && !ContainerIsPowerOfTwo(entry.length)) return CorruptContainerError();
  }
  return CGenericError();
}

CGenericError CLACSLinkEngine::CloseTables() {
  containerPath_.clear();
  CGenericError result;
  // The slots are emptied before the tables are destroyed, so that GetTable cannot pick up a
  // pointer to a dead one. Pointers handed out earlier become invalid here, so no address may
  // still be in process.
  for (auto& slot : slots_) slot.store(nullptr, std::memory_order_release);
  for (auto& table : loaded_) {
    // One failed close does not end the loop: the remaining tables are still closed and freed, and
    // the error is returned at the end.
    if (table->Close().IsError()) {
      result = CGenericError::CGenericErrorWithTextAndCode(ErrorHandling::ErrorType::UnknownValue,
                                                           "There was an error closing one of the tables.",
                                                           static_cast<std::int32_t>(0x80004005u));
    }
    table.reset();
  }
  loaded_.clear();
  directory_.clear();
  dataDate_ = AddressMatching::DataFiles::CDataFileDate();
  return result;
}

void CLACSLinkEngine::FindDirectoryEntry(int number, std::int64_t& offset, std::int64_t& length) const {
  const auto it = directory_.find(number);
  // -1 in both values marks a table that is not in the directory, as distinct from one of length
  // 0.
  if (it == directory_.end()) {
    offset = -1;
    length = -1;
    return;
  }
  offset = it->second.offset;
  length = it->second.length;
}

CGenericDataAccessor* CLACSLinkEngine::GetTable(int number) {
  if (number < 0 || number >= ContainerTable::kCount) return nullptr;
  auto& slot = slots_[static_cast<std::size_t>(number)];
  // The usual path once a table is loaded takes no lock. The acquire pairs with the release store
  // below, so a thread that sees the pointer also sees the finished table.
  if (CGenericDataAccessor* table = slot.load(std::memory_order_acquire)) return table;
  std::lock_guard<std::mutex> lock(loadingLock_);
  // Another thread may have loaded the table while this one waited for the lock; without the
  // second look it would be loaded twice.
  if (CGenericDataAccessor* table = slot.load(std::memory_order_acquire)) return table;
  if (!open_) return nullptr;
  // LoadTable can throw. Nothing has been recorded by then, so the slot stays empty and a later
  // call tries again.
  std::unique_ptr<CGenericDataAccessor> table = LoadTable(number);
  table->SetTableNumber(number);
  CGenericDataAccessor* published = table.get();
  // loaded_ owns the table and the slot merely points to it. The slot is filled last, after the
  // table number is set, because other threads can use the table from that moment.
  loaded_.push_back(std::move(table));
  slot.store(published, std::memory_order_release);
  return published;
}

CReverse9Table* CLACSLinkEngine::GetReverse9Table() {
  // Null when GetTable gives no table, which happens while the engine is closed.
  return dynamic_cast<CReverse9Table*>(GetTable(ContainerTable::kReverseNine));
}

CLACSStreetNameLookup* CLACSLinkEngine::GetStreetNameLookup() {
  return dynamic_cast<CLACSStreetNameLookup*>(GetTable(ContainerTable::kStreetList));
}

namespace {

// The result is not looked at because CRecordTable::Open reports success even when its segment
// does not open; such a table fails at its first read.
template <typename Table>
std::unique_ptr<CGenericDataAccessor> ContainerRecordTable(const std::string& path, std::uint32_t offset,
                                                           std::uint32_t length) {
  auto table = std::make_unique<Table>();
  CGenericError result;
  table->Open(result, path, offset, length);
  return table;
}

}  // namespace

// Called from GetTable with the loading lock held. The class chosen for a number matters beyond
// this switch, since the engine casts tables back to the type it expects and takes a mismatch for
// a damaged container or a missing table.
std::unique_ptr<CGenericDataAccessor> CLACSLinkEngine::LoadTable(int number) {
  const auto it = directory_.find(number);
  if (it == directory_.end()) ThrowCorruptContainer();
  const std::uint32_t offset = it->second.offset;
  const std::uint32_t length = it->second.length;
  const std::string& path = containerPath_;
  switch (number) {
    case ContainerTable::kLastLine:
      return ContainerRecordTable<CCityStateLastLineTable>(path, offset, length);
    case ContainerTable::kZipCityState:
      return ContainerRecordTable<CZIPToCityStateTable>(path, offset, length);
    case ContainerTable::kLcd:
      return ContainerRecordTable<CLCDTable>(path, offset, length);
    case ContainerTable::kLeftRight:
      return ContainerRecordTable<CLeftRightTable>(path, offset, length);
    case ContainerTable::kUrbanizations:
      return ContainerRecordTable<CUrbanizationTable>(path, offset, length);
    case ContainerTable::kAlternateEleven:
      return ContainerRecordTable<CAlternateElevenTable>(path, offset, length);
    case ContainerTable::kHints:
      return LoadKeyMapTable(offset, length);
    case ContainerTable::kReverseNine: {
      auto table = std::make_unique<CReverse9Table>();
      if (table->OpenTableSegment(path, offset, length).IsError()) ThrowCorruptContainer();
      return table;
    }
    case ContainerTable::kStreetList: {
      auto table = std::make_unique<CLACSStreetNameLookup>();
      (void)table->Load(path, offset, length);
      return table;
    }
    // The filters and digit tables end up here: plain bytes, read in place with TestBit and
    // ReadBytes. Their segment must open now, unlike that of the record tables.
    default: {
      auto table = std::make_unique<CGenericFileTable>();
      if (table->OpenTableSegment(path, offset, length).IsError()) ThrowCorruptContainer();
      return table;
    }
  }
}

// Table 5: line k (from 1) is entry k.
std::unique_ptr<CGenericKeyMapTable> CLACSLinkEngine::LoadKeyMapTable(std::uint32_t offset, std::uint32_t length) {
  auto table = std::make_unique<CGenericKeyMapTable>();
  // An empty entry is a valid table without texts, and no segment is opened for it.
  if (length == 0) return table;
  FileHandling::COstrelFileSegment segment;
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(containerPath_));
  if (segment.OpenAt(location, FileHandling::kReadAccess, offset, length).IsError() ||
      segment.Seek(0).IsError()) {
    ThrowCorruptContainer();
  }
  std::string bytes(length, '\0');
  segment.Read(bytes.data(), length);
  segment.Close();
  std::int32_t k = 0;
  // Empty lines count, so that later entries keep their numbers: "A\n\nB\n" gives 1 = "A", 2 = ""
  // and 3 = "B". The final line break adds no fourth entry, because start is then at the end of
  // the text.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    // The last line may lack its line break.
    if (end == std::string::npos) end = bytes.size();
    table->Add(++k, bytes.substr(start, end - start));
    start = end + 1;
  }
  return table;
}

}  // namespace LACSLink
