/*
 * Reads the city and state block of Address.cas and answers lookups by ZIP Code, city id, state
 * and name letter. Open checks the directory and the sections and loads the ZIP table, city
 * records, state table, counties and name ids; the state groups, ZIP lists and city index are read
 * when a lookup first needs them. Names are stored as runs of word ids in one shared array, which
 * BuildName turns into key lists for the visitors. Lookups give nothing until loaded_ is set, and
 * the walks over ZIP lists and the city index also need directory version 2.
 */
#include "datafiles/CityStateFile.h"

#include <array>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "platform/byteorder.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

// String ids of the states by state index. The file stores the index, so the order of this array
// is part of the format: index 0 is id 76, and a moved entry would give cities the wrong state.
constexpr std::int32_t kStateIds[] = {
    76,   78,   107,  161,  162,  166,  167,  168,  385,  574,  638,  794,  867,  1129, 1231, 1276,
    1313, 1370, 1373, 1401, 1466, 1496, 1499, 1607, 1628, 1650, 1660, 1661, 1664, 1711, 1718, 1740,
    1746, 1747, 1761, 1804, 1815, 1816, 1817, 1818, 1819, 1827, 1828, 1850, 1851, 1871, 1898, 1932,
    2066, 2162, 2265, 2266, 2389, 2396, 2489, 2503, 2518, 2519, 2541, 2553, 2563, 2577};

constexpr std::int32_t kCityStateZipCodes = 100000;
// The entry sizes are 64-bit so that products with counts and offsets from the file are computed
// in 64 bits and cannot wrap before they are checked.
constexpr std::int64_t kCityStateZipEntrySize = 10;
constexpr std::int64_t kZip2EntrySize = 6;
constexpr std::int64_t kCityZipEntrySize = 10;
constexpr std::int64_t kStateEntrySize = 11;
constexpr std::int64_t kStateTableSize = 704;
constexpr std::int64_t kGroupSize = 7;
constexpr std::int64_t kStateReferenceSize = 8;
constexpr std::int64_t kCityIndexEntrySize = 9;
constexpr std::int64_t kCountySize = 7;
constexpr std::int64_t kDirectorySize = 44;
constexpr std::int64_t kShortDirectorySize = 36;


// The calling thread's last GetCityKeys answer, for the reader that gave it.
struct CityKeysCache {
  // Serials start at 1, so 0 matches no reader and a fresh cache never answers.
  std::uint64_t reader = 0;
  std::int32_t cityId = -1;
  CLastLineKeys keys;
};

CityKeysCache& ThreadCityKeys() {
  thread_local CityKeysCache cache;
  return cache;
}

// Gives each reader object its own number for the thread caches. An object's address would not do,
// since a later reader may be placed at the address of a destroyed one.
std::atomic<std::uint64_t> nextReaderSerial{1};

bool LetterMatches(char letter, const DataTypes::CPhoneticKey& key) { return letter == key.GetKeyChar(); }

// A name list that a lookup builds its candidate names in, borrowed from the
// thread's kept lists so that a lookup allocates nothing once the thread has
// made one; a visitor that looks up again meanwhile borrows another.
class BorrowedNameList {
 public:
  // With nothing kept, list_ stays a new empty list. Taking the list out of the kept ones, not
  // just pointing at it, is what lets a nested lookup on the same thread get a different one.
  BorrowedNameList() {
    std::vector<CNormStringKeyList>& kept = Kept();
    if (kept.empty()) return;
    list_ = std::move(kept.back());
    kept.pop_back();
  }
  BorrowedNameList(const BorrowedNameList&) = delete;
  BorrowedNameList& operator=(const BorrowedNameList&) = delete;
  ~BorrowedNameList() {
    try {
      // push_back may need memory and throw, and an exception leaving a destructor would end the
      // process.
      Kept().push_back(std::move(list_));
    } catch (...) {
      // Not kept: the list is released instead.
    }
  }

  // May still hold the words of an earlier lookup; BuildName clears it before filling it.
  CNormStringKeyList& List() { return list_; }

 private:
  static std::vector<CNormStringKeyList>& Kept() {
    thread_local std::vector<CNormStringKeyList> kept;
    return kept;
  }

  CNormStringKeyList list_;
};

}  // namespace

// Gives -1 for an index outside the 62 known ones, so a state byte from the file can be passed in
// unchecked.
std::int32_t StateIdFromIndex(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(std::size(kStateIds))) return -1;
  return kStateIds[index];
}

// Gives 255, not -1, for an unknown id; the lookups test for that value before they index the
// state table with the result.
std::int32_t StateIndexFromId(std::int32_t id) {
  for (std::size_t i = 0; i < std::size(kStateIds); ++i) {
    if (kStateIds[i] == id) return static_cast<std::int32_t>(i);
  }
  return 255;
}

CCityStateFileInterface::CCityStateFileInterface() : serial_(nextReaderSerial.fetch_add(1)) {}

CCityStateFileInterface::~CCityStateFileInterface() { Close(); }

// Drops loaded_ first, so lookups stop answering even if closing the file fails. Errors are
// swallowed because the destructor and the release step of a failed Open run this.
void CCityStateFileInterface::Close() {
  loaded_ = false;
  try {
    if (file_.IsOpen()) file_.Close();
  } catch (...) {
  }
}

// Opening.

CGenericError CCityStateFileInterface::Open(const CFileLocation& location) {
  if (file_.IsOpen()) return NotOpenError();
  // Locating, opening and loading run as one step: an error returned or raised by any of them
  // closes the file again before Open returns it.
  const CGenericError error = OpenOrRelease(
      [&] {
        CFileLocation at;
        CGenericError located = LocateAddressFile(location, at);
        if (located.IsError()) return located;
        CGenericError opened = file_.Open(at, FileHandling::kReadAccess);
        return opened.IsError() ? opened : Load();
      },
      [this] { Close(); });
  // Set last, after the sections have passed their checks, because the lookups index the tables
  // relying on those checks.
  if (!error.IsError()) loaded_ = true;
  return error;
}

// Checks and loads from the outside in: file prefix, block directory, then each section in file
// order. Each level's bounds are proved before the next level's offsets are used to seek.
CGenericError CCityStateFileInterface::Load() {
  ReadDataFilePrefix(file_, prefix_);
  if (!prefix_.head.HasKind("CASS")) return IncorrectFileTypeError(ErrorType::DataFileCorrupt, "Address.cas");
  if (prefix_.head.version >= 6) {
    return NewVersionError(ErrorType::DataFileCorrupt, ResultCode::DatafileCorrupt, "Address.cas");
  }
  const auto fileSize = static_cast<std::int64_t>(file_.GetSize());
  // The length in the prefix must be the exact file size, so a file cut short is refused before an
  // offset in it is followed.
  if (fileSize != prefix_.head.length) return AddressFileCorruptError();

  // The block begins where the string table ends and needs room for a full 44-byte directory, even
  // if its version turns out to have the short one.
  blockStart_ = prefix_.stringTableEnd;
  if (blockStart_ < CDataFilePrefix::kVersion1Size || blockStart_ + kDirectorySize > fileSize) {
    return AddressFileCorruptError();
  }
  std::array<std::uint8_t, kDirectorySize> directory{};
  FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(blockStart_));
  // The first 8 bytes hold the version, which decides whether 28 more bytes follow (version 1, 36
  // in all) or 36 more (44 in all).
  FileHandling::ReadFixedRecord(file_, directory.data(), 8);
  directoryVersion_ = platform::LoadI32LE(directory.data() + 4);
  const std::int64_t directorySize = directoryVersion_ == 1 ? kShortDirectorySize : kDirectorySize;
  FileHandling::ReadFixedRecord(file_, directory.data() + 8, static_cast<std::uint32_t>(directorySize - 8));
  if (std::string_view(reinterpret_cast<const char*>(directory.data() + 8), 4) != "CYST") {
    return IncorrectFileTypeError(ErrorType::DataFileCorrupt, "Address.cas");
  }
  if (directoryVersion_ < 0 || directoryVersion_ > 2) {
    return NewVersionError(ErrorType::DataFileCorrupt, ResultCode::DatafileCorrupt, "Address.cas");
  }
  blockLength_ = platform::LoadU32LE(directory.data() + 12);
  // The block must end before the ZIP+4 data as well as within the file.
  if (blockStart_ + blockLength_ > std::int64_t{prefix_.zip4Offset} || blockStart_ + blockLength_ > fileSize) {
    return AddressFileCorruptError();
  }
  // Offsets are read as signed values and widened; a negative one among the listed sections fails
  // the comparison with directorySize below.
  auto offsetAt = [&](int at) { return std::int64_t{platform::LoadI32LE(directory.data() + at)}; };
  // Version 0 has the long directory too, but its "ZIP2" and "CIDX" sections are neither checked
  // nor loaded here. VisitZipCities and VisitCitiesByLetter therefore ask for version 2.
  const bool full = directoryVersion_ == 2;
  if (directoryVersion_ == 1) {
    zip_.offset = offsetAt(16);
    city_.offset = offsetAt(20);
    state_.offset = offsetAt(24);
    county_.offset = offsetAt(28);
    name_.offset = offsetAt(32);
    // The short directory has no entries for these two sections; they get the offset of the
    // section that would follow them and are left out of the steps.
    zip2_.offset = city_.offset;
    cityIndex_.offset = county_.offset;
  } else {
    zip_.offset = offsetAt(16);
    zip2_.offset = offsetAt(20);
    city_.offset = offsetAt(24);
    state_.offset = offsetAt(28);
    cityIndex_.offset = offsetAt(32);
    county_.offset = offsetAt(36);
    name_.offset = offsetAt(40);
  }

  // The sections in file order, each with the size of its header and the
  // section versions it may have.
  struct Step {
    Section* section;
    const char* name;
    std::int64_t headerSize;
    std::int32_t highestVersion;
  };
  // The order matters: a section's limit is taken from the step after it, so a step in the wrong
  // place would make a good file fail.
  std::vector<Step> steps = {{&zip_, "ZIP ", 20, 1}};
  if (full) steps.push_back({&zip2_, "ZIP2", 24, 1});
  steps.push_back({&city_, "CITY", 22, 2});
  steps.push_back({&state_, "SATE", 24, 1});
  if (full) steps.push_back({&cityIndex_, "CIDX", 28, 1});
  steps.push_back({&county_, "CNTY", 20, 1});
  steps.push_back({&name_, "NAME", 20, 1});

  std::int32_t cityVersion = 0;
  std::vector<std::uint8_t> extra;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Section& section = *steps[i].section;
    // A section may reach up to the start of the next listed one, the last up to the end of the
    // block. Together with the checks below this forces ascending sections that do not overlap.
    const std::int64_t limit = i + 1 < steps.size() ? steps[i + 1].section->offset : blockLength_;
    if (section.offset < directorySize || section.offset + steps[i].headerSize > limit) {
      return AddressFileCorruptError();
    }
    FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(blockStart_ + section.offset));
    CDataSectionHeader header;
    header.ReadCounted(file_);
    // The count limit keeps the cast to a signed 32-bit value below from turning negative.
    if (!header.HasSignature() || !header.HasName(steps[i].name) || header.version < 0 ||
        header.version > steps[i].highestVersion || header.length < steps[i].headerSize ||
        section.offset + header.length > limit || header.count > 0x7FFFFFFFu) {
      return AddressFileCorruptError();
    }
    section.length = header.length;
    section.count = static_cast<std::int32_t>(header.count);
    // The common header is 20 bytes; a larger header size means extra bytes after it, for example
    // 2 for "CITY" and 8 for "CIDX". Reading them also leaves the file at the body, where the
    // branches below go on reading without a seek.
    if (steps[i].headerSize > 20) {
      extra.resize(static_cast<std::size_t>(steps[i].headerSize - 20));
      FileHandling::ReadFixedRecord(file_, extra.data(), static_cast<std::uint32_t>(extra.size()));
    }
    const std::int64_t body = section.length - steps[i].headerSize;
    if (&section == &zip_) {
      // The table has one 10-byte entry for each ZIP Code from 00000 to 99999, 1,000,000 bytes in
      // all, so a ZIP Code serves directly as its index.
      if (body < kCityStateZipCodes * kCityStateZipEntrySize) return AddressFileCorruptError();
      try {
        zipTable_.assign(static_cast<std::size_t>(kCityStateZipCodes * kCityStateZipEntrySize), 0);
      } catch (const std::bad_alloc&) {
        return AddressFileOutOfMemoryError();
      }
      FileHandling::ReadFixedRecord(file_, zipTable_.data(), static_cast<std::uint32_t>(zipTable_.size()));
    } else if (&section == &zip2_) {
      // Only the size is checked here; LoadZip2 reads the entries on first use.
      if (body / kZip2EntrySize < section.count) return AddressFileCorruptError();
    } else if (&section == &city_) {
      cityVersion = header.version;
      // Version 1 records lack the flag byte and are one byte shorter; ReadCity tells the two
      // layouts apart by this size.
      cityRecordSize_ = cityVersion == 1 ? 17 : 18;
      if (body / cityRecordSize_ < section.count) return AddressFileCorruptError();
      cityCount_ = section.count;
      // Keeps the whole body, not just the records, because the ZIP lists the records point to are
      // looked up in the same bytes by GetCityKeys.
      cityContent_.resize(static_cast<std::size_t>(body));
      if (body > 0) FileHandling::ReadFixedRecord(file_, cityContent_.data(), static_cast<std::uint32_t>(body));
    } else if (&section == &state_) {
      // 704 bytes hold 64 entries of 11 bytes, so the indexes that StateIndexFromId finds, 0 to
      // 61, stay inside the table.
      if (body < kStateTableSize) return AddressFileCorruptError();
      states_.resize(kStateTableSize);
      FileHandling::ReadFixedRecord(file_, states_.data(), static_cast<std::uint32_t>(kStateTableSize));
    } else if (&section == &cityIndex_) {
      cityIndexGroupOffset_ = platform::LoadI32LE(extra.data());
      cityIndexGroupCount_ = platform::LoadI32LE(extra.data() + 4);
      // The group table must start after the header and end within the section; LoadCityIndex
      // reads it later from these two values.
      if (cityIndexGroupOffset_ < steps[i].headerSize || cityIndexGroupCount_ < 0 ||
          cityIndexGroupOffset_ + cityIndexGroupCount_ * kGroupSize > section.length) {
        return AddressFileCorruptError();
      }
    } else if (&section == &county_) {
      // Dividing the body by the entry size gives how many entries fit; a count above that is
      // damage.
      if (body / kCountySize < section.count) return AddressFileCorruptError();
      try {
        counties_.resize(static_cast<std::size_t>(section.count * kCountySize));
      } catch (const std::bad_alloc&) {
        return AddressFileOutOfMemoryError();
      }
      if (!counties_.empty()) {
        FileHandling::ReadFixedRecord(file_, counties_.data(), static_cast<std::uint32_t>(counties_.size()));
      }
    } else {
      if (body / 4 < section.count) return AddressFileCorruptError();
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(section.count) * 4);
      if (!bytes.empty()) FileHandling::ReadFixedRecord(file_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      names_.resize(static_cast<std::size_t>(section.count));
      // Decoded once into native integers, so that BuildName can copy ids without touching bytes.
      for (std::size_t n = 0; n < names_.size(); ++n) names_[n] = platform::LoadI32LE(bytes.data() + 4 * n);
    }
  }
  return CGenericError::NoError();
}

// Reading.

std::vector<std::uint8_t> CCityStateFileInterface::ReadInSection(const Section& section, std::int64_t offset,
                                                                 std::int64_t length) {
  // Offsets count from the first byte of the section's header, so 0 with the full length gives the
  // whole section. A range that leaves the section raises the corrupt-file error before memory is
  // set aside for it, and a length of zero returns an empty vector without moving the file.
  CheckAddressFile(offset >= 0 && length >= 0 && offset + length <= section.length);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (length > 0) {
    FileHandling::SeekOrRaise(file_, static_cast<std::uint64_t>(blockStart_ + section.offset + offset));
    FileHandling::ReadFixedRecord(file_, bytes.data(), static_cast<std::uint32_t>(length));
  }
  return bytes;
}

// Decodes one city record from memory; false for an id outside the records, which leaves city
// unchanged. Callers also treat a record with a ZIP count of zero as no city.
bool CCityStateFileInterface::ReadCity(std::int32_t cityId, City& city) const {
  if (cityId < 0 || cityId >= cityCount_) return false;
  // Records lie back to back from the start of the body: with 18-byte records, id 3 starts at byte
  // 54.
  const std::uint8_t* r = cityContent_.data() + std::size_t{static_cast<std::uint32_t>(cityId)} *
                                                      static_cast<std::size_t>(cityRecordSize_);
  city.zipListOffset = platform::LoadU32LE(r);
  city.zipCount = platform::LoadU16LE(r + 4);
  city.stateIndex = r[6];
  // The flag byte at 7 pushes the following fields back by one; without it the flags count as
  // zero.
  if (cityRecordSize_ == 18) {
    city.flags = r[7];
    city.firstWords = r[8];
    city.secondWords = r[9];
    city.firstIndex = platform::LoadU32LE(r + 10);
    city.secondIndex = platform::LoadU32LE(r + 14);
  } else {
    city.flags = 0;
    city.firstWords = r[7];
    city.secondWords = r[8];
    city.firstIndex = platform::LoadU32LE(r + 9);
    city.secondIndex = platform::LoadU32LE(r + 13);
  }
  return true;
}

// Fills name with count word ids starting at index in the shared array: index 10 and count 2 give
// names_[10] and names_[11]. A run that leaves the array gives an empty name instead of an error.
// The 64-bit index keeps index + count from wrapping for large 32-bit values.
void CCityStateFileInterface::BuildName(std::int64_t index, std::int32_t count, CNormStringKeyList& name) const {
  name.Clear();
  if (index < 0 || count < 0 || index + count > static_cast<std::int64_t>(names_.size())) return;
  name.Reserve(count);
  for (std::int64_t i = index; i < index + count; ++i) name.AddId(names_[static_cast<std::size_t>(i)]);
}

std::vector<CCityStateFileInterface::LetterGroup> CCityStateFileInterface::DecodeGroups(const std::uint8_t* bytes,
                                                                                    std::size_t count) const {
  // Each 7-byte group is a letter, a 32-bit offset from the section's start and a 16-bit number of
  // entries found there.
  std::vector<LetterGroup> groups(count);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::uint8_t* p = bytes + g * kGroupSize;
    groups[g] = {static_cast<char>(p[0]), platform::LoadU32LE(p + 1), platform::LoadU16LE(p + 5)};
  }
  return groups;
}

// Loads the "SATE" section once for all threads. The acquire load pairs with the release store at
// the end, so a thread that sees the flag also sees the finished bytes; the second test under the
// lock stops a thread that waited from loading again. False means memory ran out, and the caller
// then reads just its range; other errors pass through.
bool CCityStateFileInterface::LoadStateSection() {
  if (stateSectionLoaded_.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> guard(stateSectionLock_);
  if (stateSectionLoaded_.load(std::memory_order_relaxed)) return true;
  try {
    stateSection_ = ReadInSection(state_, 0, state_.length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  stateSectionLoaded_.store(true, std::memory_order_release);
  return true;
}

// Gives a pointer to a range of the "SATE" section, either into the kept copy or into spare when
// the copy could not be loaded. The caller must keep spare alive and unchanged while it uses the
// pointer.
const std::uint8_t* CCityStateFileInterface::StateBytes(std::int64_t offset, std::int64_t length,
                                                        std::vector<std::uint8_t>& spare) {
  if (!LoadStateSection()) {
    spare = ReadInSection(state_, offset, length);
    return spare.data();
  }
  // The kept copy is reached through a bare pointer, so the range has to be checked here;
  // ReadInSection makes the same check on the other path.
  CheckAddressFile(offset >= 0 && length >= 0 && offset + length <= state_.length);
  return stateSection_.data() + offset;
}

// Hands the state's letter groups to visit in file order and stops with false as soon as visit
// returns false. The state entry holds the offset of its groups at byte 6 and their number at byte
// 10. The index must be one found by StateIndexFromId, since it is not checked here.
template <typename Visit>
bool CCityStateFileInterface::VisitStateGroups(std::int32_t stateIndex, Visit&& visit) {
  const std::uint8_t* s = states_.data() + stateIndex * kStateEntrySize;
  const std::int64_t count = s[10];
  std::vector<std::uint8_t> spare;
  const std::uint8_t* bytes = StateBytes(platform::LoadU32LE(s + 6), count * kGroupSize, spare);
  for (std::int64_t g = 0; g < count; ++g) {
    const std::uint8_t* p = bytes + g * kGroupSize;
    if (!visit(LetterGroup{static_cast<char>(p[0]), platform::LoadU32LE(p + 1), platform::LoadU16LE(p + 5)})) {
      return false;
    }
  }
  return true;
}

// Hands each 8-byte reference of a group to visit. Bytes 0 and 1 are the city id, byte 3 packs the
// flag and the word count, and bytes 4 to 7 are the name's index: a byte 3 of 0x82 means flag 1
// and two words.
template <typename Visit>
void CCityStateFileInterface::VisitReferences(const LetterGroup& group, Visit&& visit) {
  std::vector<std::uint8_t> spare;
  const std::uint8_t* bytes = StateBytes(group.offset, group.count * kStateReferenceSize, spare);
  for (std::int64_t r = 0; r < group.count; ++r) {
    const std::uint8_t* p = bytes + r * kStateReferenceSize;
    visit(Reference{platform::LoadU16LE(p), static_cast<std::uint8_t>(p[3] >> 7), p[3] & 0x7F,
                    platform::LoadU32LE(p + 4)});
  }
}

// Decodes the ZIP Code's 10-byte entry; code 0xFFFF marks a ZIP Code without data, and on false
// out is left as it was. Byte 9 holds two flags above a 6-bit kind: 0xC5 gives flagA 1, flagB 1
// and kind 5.
bool CCityStateFileInterface::GetZipRecord(std::int32_t zip, CityStateZipRecord& out) {
  if (!loaded_ || zip < 0 || zip >= kCityStateZipCodes) return false;
  const std::uint8_t* e = zipTable_.data() + zip * kCityStateZipEntrySize;
  const std::uint16_t code = platform::LoadU16LE(e);
  if (code == 0xFFFF) return false;
  out.financeCode = code;
  out.financePosition = platform::LoadI32LE(e + 2);
  out.kind = e[9] & 0x3F;
  out.flagA = (e[9] & 0x80) != 0 ? 1 : 0;
  out.flagB = (e[9] & 0x40) != 0 ? 1 : 0;
  out.found = 1;
  out.stateId = StateIdFromIndex(e[8]);
  return true;
}

// Gives the 16-bit value at byte 6 of the ZIP Code's entry, which VisitZipCities takes as its list
// index, or -1 when there is none.
std::int32_t CCityStateFileInterface::GetZipValue(std::int32_t zip) {
  if (!loaded_) return -1;
  // A nine-digit ZIP+4 number is cut to its ZIP Code: 123456789 becomes 12345.
  if (zip > 99999) zip /= 10000;
  if (zip < 0 || zip >= kCityStateZipCodes) return -1;
  const std::uint8_t* e = zipTable_.data() + zip * kCityStateZipEntrySize;
  if (platform::LoadU16LE(e) == 0xFFFF) return -1;
  return platform::LoadU16LE(e + 6);
}

// Tests the 16-bit value at byte 4 of the state's entry, which spares the walks a visit to a state
// where it is zero.
bool CCityStateFileInterface::StateHasCities(std::int32_t stateIndex) const {
  return platform::LoadU16LE(states_.data() + stateIndex * kStateEntrySize + 4) != 0;
}

// Passes on the state's names whose word ids equal those of name. The key's letter picks the
// groups first, so a name filed under another letter is not found even if its ids are equal.
void CCityStateFileInterface::FindCitiesByName(const CNormStringKeyList& name, const DataTypes::CPhoneticKey& key,
                                               std::int32_t stateId, CCityStKeyFilterInterface& visitor) {
  if (!loaded_) return;
  const std::int32_t stateIndex = StateIndexFromId(stateId);
  if (stateIndex == 255) return;
  BorrowedNameList borrowed;
  CNormStringKeyList& candidate = borrowed.List();
  VisitStateGroups(stateIndex, [&](const LetterGroup& group) {
    if (!LetterMatches(group.letter, key)) return true;
    VisitReferences(group, [&](const Reference& r) {
      // Comparing the word counts first avoids building names that cannot match.
      if (r.words != name.GetCount()) return;
      BuildName(r.nameIndex, r.words, candidate);
      if (candidate.EqualIds(name)) visitor.Filter(candidate, stateId, r.flag, r.cityId);
    });
    return true;
  });
}

// Passes on all names under the key's letter unless a group is larger than limit. True means the
// walk ran to its end, even if no group had the letter; false means not loaded, an unknown state,
// a state without cities or a group over the limit.
bool CCityStateFileInterface::VisitLetterGroup(std::int32_t limit, const DataTypes::CPhoneticKey& key,
                                               std::int32_t stateId, CCityStKeyFilterInterface& visitor) {
  if (!loaded_) return false;
  const std::int32_t stateIndex = StateIndexFromId(stateId);
  if (stateIndex == 255 || !StateHasCities(stateIndex)) return false;
  BorrowedNameList borrowed;
  CNormStringKeyList& candidate = borrowed.List();
  return VisitStateGroups(stateIndex, [&](const LetterGroup& group) {
    if (!LetterMatches(group.letter, key)) return true;
    // Tested before the group's references are visited, so an oversized group hands over none of
    // its names.
    if (group.count > limit) return false;
    VisitReferences(group, [&](const Reference& r) {
      BuildName(r.nameIndex, r.words, candidate);
      visitor.Filter(candidate, stateId, r.flag, r.cityId);
    });
    return true;
  });
}

// Passes on the names of all letter groups of the state. A city can come more than once, as each
// reference stands for one name with its own flag.
bool CCityStateFileInterface::VisitStateCities(std::int32_t stateId, CCityStKeyFilterInterface& visitor) {
  if (!loaded_) return false;
  const std::int32_t stateIndex = StateIndexFromId(stateId);
  if (stateIndex == 255 || !StateHasCities(stateIndex)) return false;
  BorrowedNameList borrowed;
  CNormStringKeyList& candidate = borrowed.List();
  return VisitStateGroups(stateIndex, [&](const LetterGroup& group) {
    VisitReferences(group, [&](const Reference& r) {
      BuildName(r.nameIndex, r.words, candidate);
      visitor.Filter(candidate, stateId, r.flag, r.cityId);
    });
    return true;
  });
}

// Collects the ZIP Codes and finance keys of a city. Keys is emptied first, so false leaves it
// without those of an earlier call.
bool CCityStateFileInterface::GetCityKeys(std::int32_t cityId, CLastLineKeys& keys) {
  keys.Clear();
  if (!loaded_ || cityId == -1) return false;
  CityKeysCache& cache = ThreadCityKeys();
  // Callers asking for the same city again on the same thread get the kept answer without the list
  // being decoded anew. Both the serial and the id must match, as the cache is shared by all
  // readers of the thread.
  if (cache.reader == serial_ && cache.cityId == cityId) {
    keys = cache.keys;
    return true;
  }
  City city;
  if (!ReadCity(cityId, city) || city.zipCount == 0) return false;
  // The offset counts from the section's start, while cityContent_ begins after the 22-byte
  // header: offset 4000 is byte 3978 here.
  const std::int64_t at = city.zipListOffset - 22;
  CheckAddressFile(at >= 0 && at + city.zipCount * kCityZipEntrySize <= static_cast<std::int64_t>(cityContent_.size()));
  for (std::int32_t z = 0; z < city.zipCount; ++z) {
    const std::uint8_t* e = cityContent_.data() + at + z * kCityZipEntrySize;
    // The top bit marks the ZIP Code and the other 31 bits are its number: 0x80003039 is 12345
    // with the mark. A marked ZIP Code goes into both lists.
    const std::uint32_t word = platform::LoadU32LE(e);
    const auto zip = static_cast<std::int32_t>(word & 0x7FFFFFFFu);
    keys.InsertFinanceKey({static_cast<std::int16_t>(platform::LoadU16LE(e + 4)), platform::LoadI32LE(e + 6)});
    keys.InsertZip(zip);
    if ((word & 0x80000000u) != 0) {
      keys.InsertMarkedZip(zip);
      keys.hasMarkedZip = 1;
    }
  }
  keys.keyId = cityId;
  keys.loaded = 1;
  // The flag byte splits into bit 7, bit 6 and a value in the low four bits: 0x83 gives 1, 0 and
  // 3.
  keys.headerFlag7 = (city.flags & 0x80) != 0 ? 1 : 0;
  keys.headerFlag6 = (city.flags & 0x40) != 0 ? 1 : 0;
  keys.headerValue = city.flags & 0x0F;
  // Reached only after a full decode, so a failed lookup leaves the kept answer in place.
  cache.reader = serial_;
  cache.cityId = cityId;
  cache.keys = keys;
  return true;
}

// Gives the city's first name and its state. An empty name with state -1 means not loaded, an
// unknown id or a city without ZIP Codes.
void CCityStateFileInterface::GetCityName(std::int32_t cityId, CNormStringKeyList& name, std::int32_t& stateId) {
  name.Clear();
  stateId = -1;
  City city;
  if (!loaded_ || !ReadCity(cityId, city) || city.zipCount == 0) return;
  BuildName(city.firstIndex, city.firstWords, name);
  stateId = StateIdFromIndex(city.stateIndex);
}

// As GetCityName, but for the second name; a city without one gives an empty name together with a
// valid state, so test the name and not the state.
void CCityStateFileInterface::GetCitySecondName(std::int32_t cityId, CNormStringKeyList& name,
                                                std::int32_t& stateId) {
  name.Clear();
  stateId = -1;
  City city;
  if (!loaded_ || !ReadCity(cityId, city) || city.zipCount == 0) return;
  BuildName(city.secondIndex, city.secondWords, name);
  stateId = StateIdFromIndex(city.stateIndex);
}

// Decodes a 7-byte county entry: the code in bytes 0 and 1, the word count in byte 2 and the
// name's index in bytes 3 to 6. An index out of range gives an empty name and code -1.
void CCityStateFileInterface::GetCounty(std::int32_t index, CNormStringKeyList& name, std::int32_t& code) {
  name.Clear();
  code = -1;
  if (!loaded_ || index < 0 || index >= GetCountyCount()) return;
  const std::uint8_t* e = counties_.data() + index * kCountySize;
  code = platform::LoadU16LE(e);
  BuildName(platform::LoadU32LE(e + 3), e[2], name);
}

// Loads the "ZIP2" entries on first use, with the same flag and lock pattern as LoadStateSection.
// False means memory ran out; the flag then stays unset, so a later call tries again.
bool CCityStateFileInterface::LoadZip2() {
  if (zip2Loaded_.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> guard(zip2Lock_);
  if (zip2Loaded_.load(std::memory_order_relaxed)) return true;
  try {
    // The entries begin right after the section's 24-byte header.
    zip2Entries_ = ReadInSection(zip2_, 24, zip2_.count * kZip2EntrySize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  zip2Loaded_.store(true, std::memory_order_release);
  return true;
}

// Loads just the letter groups of the "CIDX" section on first use; the entries they point to are
// read from the file by each VisitCitiesByLetter call.
bool CCityStateFileInterface::LoadCityIndex() {
  if (cityIndexLoaded_.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> guard(cityIndexLock_);
  if (cityIndexLoaded_.load(std::memory_order_relaxed)) return true;
  try {
    const std::vector<std::uint8_t> bytes =
        ReadInSection(cityIndex_, cityIndexGroupOffset_, cityIndexGroupCount_ * kGroupSize);
    cityIndexGroups_ = DecodeGroups(bytes.data(), static_cast<std::size_t>(cityIndexGroupCount_));
  } catch (const std::bad_alloc&) {
    return false;
  }
  cityIndexLoaded_.store(true, std::memory_order_release);
  return true;
}

// Passes on the cities of one ZIP list in file order, each under its first name with flag 0 and
// then, if it has one, under its second with flag 1. The index is the one GetZipValue gives for a
// ZIP Code.
bool CCityStateFileInterface::VisitZipCities(std::int32_t index, CCityStKeyFilterInterface& visitor) {
  if (!loaded_ || directoryVersion_ != 2 || !LoadZip2()) return false;
  if (index < 0 || index >= zip2_.count) return false;
  const std::uint8_t* e = zip2Entries_.data() + index * kZip2EntrySize;
  const std::uint16_t count = platform::LoadU16LE(e + 4);
  // A count of 0xFFFF marks an entry without a list, which is false; a list of zero cities is true
  // and visits nothing.
  if (count == 0xFFFF) return false;
  const std::vector<std::uint8_t> ids = ReadInSection(zip2_, platform::LoadU32LE(e), std::int64_t{count} * 2);
  CNormStringKeyList name;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::int32_t cityId = platform::LoadU16LE(ids.data() + 2 * i);
    City city;
    // An id without a usable record is skipped, so one such entry does not end the walk.
    if (!ReadCity(cityId, city) || city.zipCount == 0) continue;
    const std::int32_t stateId = StateIdFromIndex(city.stateIndex);
    BuildName(city.firstIndex, city.firstWords, name);
    visitor.Filter(name, stateId, 0, cityId);
    if (city.secondWords > 0) {
      BuildName(city.secondIndex, city.secondWords, name);
      visitor.Filter(name, stateId, 1, cityId);
    }
  }
  return true;
}

// Passes on the cities of all states under the key's letter. Unlike the state walks it uses 9-byte
// entries: the 8 bytes of a state reference and a state index at byte 8, which is needed because
// the group is not tied to a state.
void CCityStateFileInterface::VisitCitiesByLetter(const DataTypes::CPhoneticKey& key,
                                                  CCityStKeyFilterInterface& visitor) {
  if (!loaded_ || directoryVersion_ != 2 || !LoadCityIndex()) return;
  CNormStringKeyList name;
  for (const LetterGroup& group : cityIndexGroups_) {
    if (!LetterMatches(group.letter, key)) continue;
    const std::vector<std::uint8_t> entries =
        ReadInSection(cityIndex_, group.offset, group.count * kCityIndexEntrySize);
    for (std::int32_t i = 0; i < group.count; ++i) {
      const std::uint8_t* p = entries.data() + i * kCityIndexEntrySize;
      BuildName(platform::LoadU32LE(p + 4), p[3] & 0x7F, name);
      visitor.Filter(name, StateIdFromIndex(p[8]), static_cast<std::uint8_t>(p[3] >> 7), platform::LoadU16LE(p));
    }
  }
}

namespace {

// Keeps the id of the first city a list passes.
class CFirstCityOfList final : public CCityStKeyFilterInterface {
 public:
  void Filter(const CNormStringKeyList&, std::int32_t, std::uint8_t, std::int32_t cityId) override {
    // Later calls must not replace the id, since the first city in list order is the one wanted;
    // -1 means none seen yet.
    if (first == -1) first = cityId;
  }
  std::int32_t first = -1;
};

}  // namespace

// Goes from the ZIP Code to its list index and from there to the first city of the list. The
// walk's own result can be ignored: if it visits nothing, first is still -1, which is also the
// answer for no city.
std::int32_t PreferredCityOfZip(CCityStateDataInterface& data, std::int32_t zip) {
  if (zip < 0) return -1;
  const std::int32_t list = data.GetZipValue(zip);
  if (list < 0) return -1;
  CFirstCityOfList visitor;
  data.VisitZipCities(list, visitor);
  return visitor.first;
}

}  // namespace AddressMatching::DataFiles
