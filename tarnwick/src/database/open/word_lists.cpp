// The indexed texts and 3-byte entries of the out files, the region table,
// the directory date, the two text maps, the word-list group map and the
// layout constants that follow the directory's generation.
#include "database/open/word_lists.h"

#include "database/access/directory_accessors.h"
#include "database/access/image_reads.h"
#include "database/open/database_tables.h"

std::map<std::int32_t, std::int32_t> WordGroupMap;
RecordLayoutConstants recordLayoutConstants;

namespace {

// 128 closes a group with more to follow, 192 closes the last group and the list; either may open
// the list.
constexpr std::uint8_t kGroupEnd = 128;
constexpr std::uint8_t kListEnd = 192;
constexpr std::uint64_t kBaseEntryBytes = 3;

// The region table's count and the record of region i, or null.
const std::uint8_t* RegionRecord(std::int32_t region) {
  const DirectorySections& s = directoryData.sections;
  const FileImage& bin = directoryData.outBin;
  if (!s.mapped || s.regionTable == 0 || region < 0) return nullptr;
  const std::uint8_t* head = ImageAt(bin, s.regionTable, 2);
  if (head == nullptr) return nullptr;
  // The count has its low byte first and is signed; a negative one makes every region fail the
  // next check.
  const auto count = static_cast<std::int16_t>(head[0] | head[1] << 8);
  if (region >= count) return nullptr;
  const std::uint8_t* entry = ImageAt(bin, s.regionTable + 2ull + 4ull * static_cast<std::uint32_t>(region), 2);
  if (entry == nullptr) return nullptr;
  const auto offset = static_cast<std::int16_t>(entry[0] | entry[1] << 8);
  // The record's offset counts from the table's start plus 4 bytes per region, without the 2 count
  // bytes. With 10 regions, an offset of 2 gives table + 42, the first byte after the entries.
  const std::int64_t at = static_cast<std::int64_t>(s.regionTable) + offset + 4 * static_cast<std::int64_t>(count);
  // The offset is signed, so the sum is checked before it becomes unsigned. Eight bytes cover the
  // fields read at 2, 4 and 6.
  return at < 0 ? nullptr : ImageAt(bin, static_cast<std::uint64_t>(at), 8);
}

std::int32_t RegionField(const std::uint8_t* record, int offset) {
  return static_cast<std::int16_t>(record[offset] | record[offset + 1] << 8);
}

}  // namespace

const std::uint8_t* GetIndexedTextEntry(std::int32_t n) {
  const DirectorySections& s = directoryData.sections;
  // The index length is in bytes, 4 per entry; the product is taken in 64 bits so that a large n
  // cannot overflow.
  if (!s.mapped || n < 0 || static_cast<std::int64_t>(n) * 4 >= s.textIndexLength) return nullptr;
  const std::uint8_t* entry = ImageAt(directoryData.outBin, s.textIndex + 4ull * static_cast<std::uint32_t>(n), 4);
  if (entry == nullptr) return nullptr;
  // Here the high byte comes first, unlike in the region table: 01 2C means offset 300. Only the
  // text's first byte is checked to be in the image, so callers bound their own walk.
  return ImageAt(directoryData.outChr, s.textArea + static_cast<std::uint64_t>(entry[2] << 8 | entry[3]), 1);
}

const std::uint8_t* DirectoryImageAccessors::GetOutBinEntry(std::int32_t n, std::int32_t group) {
  const DirectorySections& s = directoryData.sections;
  if (!s.mapped || s.baseEntries == 0 || s.textIndex == 0 || n < 0) return nullptr;
  std::int64_t index = n;
  // Group -1 takes n as an absolute index. Otherwise the words counted up to the group are added:
  // if group 1 maps to 5, n 2 reads entry 7, at 21 bytes from the base.
  if (group != -1) {
    // An unknown group answers null and is not added to the map, as operator[] would do.
    const auto found = WordGroupMap.lower_bound(group);
    if (found == WordGroupMap.end() || found->first != group) return nullptr;
    index += found->second;
  }
  return ImageAt(directoryData.outBin, s.baseEntries + kBaseEntryBytes * static_cast<std::uint64_t>(index), kBaseEntryBytes);
}

void BuildWordGroupMap() {
  WordGroupMap.clear();
  const std::uint8_t* text = GetIndexedTextEntry(0);
  if (text == nullptr || (text[0] != kGroupEnd && text[0] != kListEnd)) return;
  const FileImage& chr = directoryData.outChr;
  // The bytes left in out.chr from the text's start, which bound the walk.
  const std::size_t end = chr.size - static_cast<std::size_t>(text - chr.bytes.get());
  WordGroupMap[0] = 0;
  std::int32_t words = 0, group = 0;
  for (std::size_t p = 1; p < end;) {
    // One word: parts until its 0 byte.
    while (p < end && text[p] != 0) p += 1u + text[p];
    // A word that runs out of the image is not counted, and its group gets no entry.
    if (p >= end) return;
    ++words;
    ++p;
    if (p < end && (text[p] == kGroupEnd || text[p] == kListEnd)) {
      // Counts run on across groups: 80 01 A 00 01 B 00 80 01 C 00 C0 gives 0 for group 0, 2 for
      // group 1 and 3 for group 2.
      WordGroupMap[++group] = words;
      if (text[p] == kListEnd) return;
      ++p;
    }
  }
}

bool WordListWhole() {
  const std::uint8_t* text = GetIndexedTextEntry(0);
  // A directory without an indexed text has no word list.
  if (text == nullptr) return directoryData.sections.textIndexLength <= 0;
  if (text[0] != kGroupEnd && text[0] != kListEnd) return false;
  const FileImage& chr = directoryData.outChr;
  const std::size_t end = chr.size - static_cast<std::size_t>(text - chr.bytes.get());
  for (std::size_t p = 1; p < end;) {
    // Checked where a word would start, so a 192 directly after the opening byte also ends a
    // whole, empty list.
    if (text[p] == kListEnd) return true;
    if (text[p] == 0) return false;  // a word without a part
    while (p < end && text[p] != 0) p += 1u + text[p];
    if (p >= end) return false;
    ++p;
    if (p < end && text[p] == kGroupEnd) ++p;
  }
  return false;
}

// States are numbered from 0, so their count is the first number past them.
std::int32_t DirectoryImageAccessors::GetFirstForeignCode() { return GetStateCount(); }

std::int32_t DirectoryImageAccessors::GetRegionZipOffset(std::int32_t region) {
  const std::uint8_t* record = RegionRecord(region);
  if (record == nullptr) return -1;
  const std::int32_t offset = RegionField(record, 2);
  // An offset outside 0 to 99 gives the same -1 as a missing record.
  return offset >= 0 && offset <= 99 ? offset : -1;
}

std::int32_t DirectoryImageAccessors::GetRegionAddon(std::int32_t region) {
  const std::uint8_t* record = RegionRecord(region);
  if (record == nullptr) return -1;
  const std::int32_t value = RegionField(record, 4);
  if (value < 0) return -1;
  // A single digit stands for thousands: 5 gives 5000, while 12 stays 12.
  return value < 10 ? value * 1000 : value;
}

std::int32_t DirectoryImageAccessors::GetRegionKind(std::int32_t region) {
  const std::uint8_t* record = RegionRecord(region);
  // The field is signed, so a -1 may also come from the record itself.
  return record == nullptr ? -1 : RegionField(record, 6);
}

void GetDirectoryDate(std::int32_t* month, std::int32_t* day, std::int32_t* year) {
  // A caller may pass null for a part it does not want.
  if (month != nullptr) *month = directoryData.date.month;
  if (day != nullptr) *day = directoryData.date.day;
  if (year != nullptr) *year = directoryData.date.year;
}

void DirectoryImageAccessors::GetCityAbbreviation(std::string& out, const std::string& cityName) {
  const auto found = CityAbbreviationMap.find(cityName);
  // An unknown name empties the output, so no earlier text is left in it.
  out = found == CityAbbreviationMap.end() ? std::string() : found->second;
}

void DirectoryImageAccessors::GetGeneralDeliveryKey(std::string& out, std::int32_t zip) {
  const auto found = GeneralDeliveryKeyTable.find(zip);
  out = found == GeneralDeliveryKeyTable.end() ? std::string() : found->second;
}

void SetRecordLayoutByFormat() {
  static constexpr RecordLayoutConstants kOld{0, 13, 13, 18, 4, 0, 2};
  // The values follow the member order of RecordLayoutConstants, so reordering the members would
  // shift them silently; kOld repeats the defaults.
  static constexpr RecordLayoutConstants kNew{13, 17, 17, 22, 6, 2, 6};
  recordLayoutConstants = directoryData.newFormat ? kNew : kOld;
}

HoldoutEntryLayout MakeHoldoutEntryLayout(bool newerDataFormat) {
  // The other positions follow from the offset's width: with 3 the add-on is at 3, the flag at 5
  // and the stride is 6; with 2 they are 2, 4 and 5.
  const std::int32_t width = newerDataFormat ? 3 : 2;
  return HoldoutEntryLayout{width, 2, 1, nullptr, width, width + 2, width + 3, width + 3};
}
