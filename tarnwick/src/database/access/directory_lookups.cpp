/*
 * Answers lookups on the loaded directory from the process-wide images in directoryData: carrier
 * routes, city and state names, the segments and ZIP Codes of a city, unit numbers and common
 * street names. City names have two paths, the city name index when the compact option is set and
 * the index exists, and the packed texts of out.chr otherwise. Segment lookups follow chains of
 * 14-byte ZIP blocks through WalkChain, which bounds them. Pointers into the images hold only
 * while the directory stays loaded.
 */
#include "database/access/directory_lookups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "database/access/directory_accessors.h"
#include "database/access/directory_text.h"
#include "database/access/directory_words.h"
#include "database/access/image_reads.h"
#include "database/access/loaded_directory.h"
#include "database/access/name_list_reader.h"
#include "database/access/packed_code.h"
#include "database/access/street_sections.h"
#include "database/access/zip_index_list.h"
#include "database/open/carrier_route_multi_match.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "lookup/lookup_options.h"

// WaitForDirectoryReload pauses through this variable, so another function assigned here replaces
// the real sleep. It must not be left empty, since calling an empty std::function throws.
std::function<void(std::chrono::seconds)> directoryReloadSleep = [](std::chrono::seconds s) {
  std::this_thread::sleep_for(s);
};

namespace {

constexpr std::size_t kRouteEntryBytes = 8;
constexpr int kMostCitiesOfZip = static_cast<int>(ZipCityRefs::kMostCities);
constexpr int kReloadLooks = 180;
constexpr std::uint64_t kZipMoveBytes = 12;

// Big-endian with the sign kept: bytes FF FE give -2.
std::int16_t Signed16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] << 8 | p[1]); }

// The ZIP's carrier-route entries when none are given: after its
// street-data header, or the whole data when it holds only the entries.
std::span<const std::uint8_t> RouteEntriesOfZip(StreetDataRecords& records, std::int32_t zip) {
  if (records.SelectZipStreetHeader(zip) == nullptr) return {};
  const std::span<const std::uint8_t> header = records.CurrentStreetData();
  const std::span<const std::uint8_t> references = directoryData.strrefNdx.View();
  const std::uint64_t entry = StreetReferenceAt(zip);
  std::uint64_t start = 0, bytes = 0;
  // A nonzero half-word at entry + 24 means that a 96-byte header precedes the entries and holds
  // their byte length at 72. Otherwise the entries start at 0 and the reference index itself gives
  // the length.
  if (ReadDirectoryHalfWord(references, entry + 24) != 0) {
    start = 96;
    bytes = ReadLittleEndian(header, 72, 4);
  } else {
    bytes = ReadDirectoryWord(references, entry + 4);
  }
  if (start > header.size()) return {};
  // The stated length is rounded down to whole entries, 30 bytes to 24, and then cut to what the
  // data holds. The cut can leave part of an entry, which the caller's division by 8 drops.
  bytes = std::min<std::uint64_t>(bytes / kRouteEntryBytes * kRouteEntryBytes, header.size() - start);
  return header.subspan(start, bytes);
}

// Binary search for the entry whose range, low end at byte 0 and high end at byte 2, includes the
// number. The ranges must ascend, or a match can be missed.
const std::uint8_t* SearchRoutes(const std::uint8_t* entries, std::size_t count, std::int16_t zip4) {
  std::size_t low = 0, high = count;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const std::uint8_t* e = entries + kRouteEntryBytes * mid;
    if (zip4 < Signed16(e)) high = mid;
    else if (zip4 > Signed16(e + 2)) low = mid + 1;
    else return e;
  }
  return nullptr;
}

std::string DecodedName(std::span<const std::uint8_t> image, std::size_t position) {
  char text[kDirectoryNameLength + 1] = {};
  DecodeDirectoryText(image, static_cast<std::int32_t>(position), text, false);
  return std::string(text, strnlen(text, kDirectoryNameLength));
}

// The blocks of a chain from the first, at most 16, none past out.bin.
template <typename Visit>
void WalkChain(const std::uint8_t* block, Visit visit) {
  const FileImage& bin = directoryData.outBin;
  for (int walked = 0; walked < kLongestBlockChain && block != nullptr; ++walked) {
    // The visitor runs before the end mark is tested, so the marked block is visited too. A
    // visitor that returns true ends the walk early.
    if (visit(block) || (block[12] & kLastZipBlock) != 0) return;
    block = ImageAt(bin, static_cast<std::uint64_t>(block - bin.bytes.get()) + kZipBlockBytes, kZipBlockBytes);
  }
}

// A packed-decimal counter over four digits.
std::uint16_t NextUnitNumber(std::uint16_t n) {
  // A digit that passes 9 gets 6 added, which carries into the next: 0x0199 becomes 0x019A, then
  // 0x01A0, then 0x0200. 0x9999 wraps to 0.
  std::uint32_t v = n + 1u;
  for (int shift = 0; shift < 16; shift += 4) {
    if (((v >> shift) & 0xF) <= 9) break;
    v += 6u << shift;
  }
  return static_cast<std::uint16_t>(v);
}

constexpr std::size_t kRecordEntryBytes = 6;
constexpr std::size_t kRecordValueOffset = 3;
constexpr std::size_t kRecordFlagsOffset = 5;

bool FlagMatches(const std::uint8_t* entry, std::int32_t wanted) {
  const bool flagged = (entry[kRecordFlagsOffset] & 0x20) != 0;
  return flagged == (wanted != 0);
}

}  // namespace

std::int32_t DirectoryLookups::GetZipCarrierRouteCount(std::int32_t zip) {
  if (zip < 0 || zip > 99999) return 0;
  // Each ZIP Code has eight bytes in the index with its count at byte 4, so 10001 reads at offset
  // 80012.
  return static_cast<std::int32_t>(ReadBigEndian(directoryData.crNdx.View(), 8ull * static_cast<std::uint32_t>(zip) + 4, 2));
}

std::int16_t DirectoryLookups::FindCarrierRouteEntry(const std::uint8_t* entries, std::int32_t zip, std::int16_t zip4,
                                                     const std::string& low, const std::string& high, char kind) {
  std::size_t count = 0;
  // Entries handed in carry no length, so they must be the ZIP Code's full list as counted by the
  // index. Without them both the entries and the count come from the street data.
  if (entries != nullptr) {
    count = static_cast<std::size_t>(GetZipCarrierRouteCount(zip));
  } else {
    const std::span<const std::uint8_t> found = RouteEntriesOfZip(*this, zip);
    entries = found.data();
    count = found.size() / kRouteEntryBytes;
  }
  if (entries == nullptr || count == 0) return 0;
  const std::uint8_t* entry = SearchRoutes(entries, count, zip4);
  if (entry == nullptr) return 0;
  const std::int8_t format = directoryData.formatVersion;
  // In formats 1 to 63 a nonzero byte 6 sends the search on to CarrierRouteMultiMatch. The first
  // record there containing the query wins; if none does, the entry's own code at byte 4 still
  // answers.
  if (format >= 1 && format <= 63 && entry[6] != 0) {
    const CarrierRouteMultiMatchRecord query(zip4, zip, low, high, kind);
    if (const CarrierRouteMultiMatchRecord* r = FirstContaining(CarrierRouteMultiMatch, query))
      return static_cast<std::int16_t>(r->routeCode);
  }
  return Signed16(entry + 4);
}

bool DirectoryLookups::GetStateCityName(std::int32_t city, std::int32_t state, std::string& out) {
  out.clear();
  const FileImage& chr = directoryData.outChr;
  if (lookupOptions.Get(Option::kCompactLists) != 0 && stateCityNameIndex != nullptr) {
    const std::uint8_t* entry = GetCityIndexEntry(state, city);
    if (entry == nullptr) return false;
    // The name starts one byte into the index entry, and its position counts from the start of
    // out.chr.
    out = DecodedName(chr.View(), static_cast<std::size_t>(entry - chr.bytes.get()) + 1);
    return true;
  }
  if (state == -1 || city < 0) return false;
  const std::uint8_t* block = DirectoryImageAccessors::GetStateCityBlock(state);
  if (block == nullptr) return false;
  const std::span<const std::uint8_t> rest(block, chr.size - static_cast<std::size_t>(block - chr.bytes.get()));
  // The position found counts from the state's block, so the name must be decoded from the same
  // span and not from the whole image.
  const std::optional<std::size_t> position = NthTextPosition(rest, city);
  if (!position) return false;
  out = DecodedName(rest, *position);
  return true;
}

// Compares packed keys one city after another. The key must have five readable bytes and is
// compared whole, zero bytes included. The first match wins; -1 means none, or an entry that could
// not be read.
std::int32_t DirectoryLookups::FindStateCityIndex(const char* key, std::int32_t state) {
  const std::int32_t count = GetCityCount(state);
  for (std::int32_t c = 0; c < count; ++c) {
    std::uint8_t packed[5] = {};
    const std::uint8_t* entry = DirectoryImageAccessors::GetCityEntry(c, state);
    if (entry == nullptr) return -1;
    DirectoryImageAccessors::GetEntryKey(c, state, packed);
    if (std::memcmp(packed, key, 5) == 0) return c;
  }
  return -1;
}

std::int32_t DirectoryLookups::FindStateCode(std::string_view text) {
  if (text.empty()) return -1;
  const std::int32_t states = DirectoryImageAccessors::GetStateCount();
  for (std::int32_t n = 0; n < states; ++n) {
    // Cleared for each state, with one of the eight bytes held back, so that the code ends in a
    // zero when it is compared.
    char code[8] = {};
    if (GetStateAbbreviation(n, code, sizeof code - 1) && text == std::string_view(code)) return n;
  }
  return -1;
}

bool DirectoryLookups::GetStateAbbreviation(std::int32_t n, char* out, std::size_t length) {
  const DirectorySections& s = directoryData.sections;
  const FileImage& chr = directoryData.outChr;
  // A section offset of 0 means that the directory has no state abbreviations.
  if (!s.mapped || s.stateAbbreviations == 0 || chr.bytes == nullptr || out == nullptr) return false;
  NameListReader reader(chr.View().subspan(s.stateAbbreviations));
  return reader.DecodeNthText(n, out, length);
}

const std::uint8_t* DirectoryLookups::GetCityIndexEntry(std::int32_t state, std::int32_t city) {
  return stateCityNameIndex == nullptr ? nullptr : stateCityNameIndex->Entry(state, city);
}

bool DirectoryLookups::GetStreetDataZips(std::int32_t zip, std::int32_t state, ZipCityRefs& out) {
  out.count = 0;
  if (lookupOptions.Get(Option::kCompactLists) == 0 || stateCityNameIndex == nullptr) return false;
  RecordLocator cities[kMostCitiesOfZip];
  const std::int32_t found = DirectoryImageAccessors::GetZipCities(zip, state, cities, kMostCitiesOfZip);
  for (std::int32_t i = 0; i < found && out.count < out.refs.size(); ++i) {
    const std::int32_t city = cities[i].CityEntry();
    const CityNameEntryRef ref{GetCityIndexEntry(cities[i].StateIndex(), city), city};
    // Insertion by position: after every entry not behind it, so that equal
    // positions keep the order the ZIP Code lists them in.
    std::size_t at = out.count;
    // The strict comparison is what keeps equal positions in order: with 30, 10, 10 the second 10
    // moves past 30 and stops behind the first.
    while (at > 0 && out.refs[at - 1].position > ref.position) {
      out.refs[at] = out.refs[at - 1];
      --at;
    }
    out.refs[at] = ref;
    ++out.count;
  }
  return !out.empty();
}

std::int32_t DirectoryLookups::FindSegmentForZip(std::int32_t state, std::int32_t city, std::int32_t zip) {
  if (state < 0 || city < 0 || zip < 0) return 0;
  // Groups are tried in turn until one lists the ZIP Code. The loop has no bound of its own and
  // relies on GetCityZipGroup answering nonzero past the last group.
  for (std::int32_t k = 0;; ++k) {
    const std::uint8_t* block = nullptr;
    std::int32_t value = 0;
    if (GetCityZipGroup(city, state, &block, k, &value) != 0) return 0;
    bool listed = false;
    WalkChain(block, [&](const std::uint8_t* b) {
      const ZipBlockView view = ViewZipBlock(b);
      // A block covers one hundred, with the highest bit of each byte first: 90210 needs hundred
      // 902 and bit 10, which is mask 0x20 in byte 1. A block without the bit does not end the
      // walk, so a later block can still list the ZIP Code.
      if (view.hundred != zip / 100) return false;
      const int bit = zip % 100;
      listed = (view.bits[bit / 8] & (0x80 >> (bit % 8))) != 0;
      return listed;
    });
    if (listed) return value;
  }
}

bool DirectoryLookups::FirstSegment(SegmentPosition& position) {
  // The position is set even when the map is empty, and then it is the end and must not be read.
  position = segmentMap.begin();
  return !segmentMap.empty();
}

// Stepping past the last segment leaves the position at the end and answers false, as do further
// calls.
bool DirectoryLookups::NextSegment(SegmentPosition& position) {
  if (segmentMap.empty() || position == segmentMap.end()) return false;
  ++position;
  return position != segmentMap.end();
}

// The list is not cleared first, and it is resolved even when no segment has the value.
ZipIndexList& DirectoryLookups::CollectSegmentZips(std::int32_t value, ZipIndexList& list) {
  const auto found = segmentMap.find(value);
  if (found != segmentMap.end()) {
    WalkChain(found->second, [&](const std::uint8_t* b) {
      DirectoryImageAccessors::AppendBlockZips(ViewZipBlock(b), list);
      return false;
    });
  }
  return list.Resolve(LoadedDirectory());
}

void DirectoryLookups::GetRecordRange(const std::uint8_t* record, std::int32_t type, std::int32_t* low,
                                      std::int32_t* high) {
  static constexpr std::size_t kAreas[] = {12, 16, 26, 14};
  *low = -1;
  *high = -1;
  // Both ends stay -1 unless bit 0x40 of byte 5 is set and the type picks one of the four areas.
  if (record == nullptr || (record[5] & 0x40) == 0 || type < 0 || type > 3) return;
  const std::uint8_t* area = record + kAreas[type];
  // Two 12-bit numbers share three bytes: 34 52 01 give start 0x234, or 564, and count 5 + 16 =
  // 21, so the range is 564 to 584. A count of 0 gives a high end one below the low.
  const std::int32_t start = area[0] + (area[1] & 0x0F) * 256;
  const std::int32_t count = (area[1] >> 4) + area[2] * 16;
  *low = start;
  *high = start + count - 1;
}

// True only for entries with bit 0x01, those CollectGroupUnits reports as 'F', whose bit 0x20 also
// agrees with wanted.
bool DirectoryLookups::RecordKindMatches(const std::uint8_t* entry, std::int32_t wanted) {
  return (entry[kRecordFlagsOffset] & 0x01) != 0 && FlagMatches(entry, wanted);
}

void DirectoryLookups::CollectGroupUnits(std::list<GroupUnit>& out, const std::uint8_t* first, std::int32_t n,
                                         std::int32_t wanted) const {
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint8_t* entry = first + kRecordEntryBytes * static_cast<std::size_t>(i);
    if (!FlagMatches(entry, wanted)) continue;
    const char kind = (entry[kRecordFlagsOffset] & 0x01) != 0 ? 'F' : 'H';
    std::uint16_t unit = static_cast<std::uint16_t>(entry[kRecordValueOffset] << 8 | entry[kRecordValueOffset + 1]);
    out.emplace_back(kind, unit);
    // Without bit 0x08 the entry is a single unit; with it the entry is a range whose first unit
    // has just been added.
    if ((entry[kRecordFlagsOffset] & 0x08) == 0) continue;
    const std::uint16_t highest = GetRecordFieldValue(first, i);
    // Packed decimals compare in the same order as their numbers, so 0x0098 up to 0x0100 adds
    // 0x0099 and 0x0100. The stop at 0x9999 is needed because the counter would wrap to 0 and
    // never reach a higher end.
    while (unit < highest && unit < 0x9999) {
      unit = NextUnitNumber(unit);
      out.emplace_back(kind, unit);
    }
  }
}

bool DirectoryLookups::GetSingleGroupUnit(const std::uint8_t* first, std::int32_t n, std::int32_t wanted,
                                          std::uint16_t* out) const {
  std::list<GroupUnit> units;
  CollectGroupUnits(units, first, n, wanted);
  if (units.empty()) return false;
  // Kind and number must both agree, so repeated entries pass while a range of several units
  // fails. On failure the output is left alone.
  for (const GroupUnit& unit : units)
    if (unit != units.front()) return false;
  *out = units.front().second;
  return true;
}

const std::uint8_t* DirectoryLookups::GetCommonStreetName(const std::uint8_t* group, std::int32_t* length) {
  *length = 0;
  const std::vector<std::uint32_t>& slots = directoryData.commonStreetSlots;
  const std::size_t i = static_cast<std::size_t>(group[1] << 8 | group[2]);
  if (i >= slots.size()) return nullptr;
  // Each slot holds the end of its group, and the slot before it the start: slots 40 and 100 put
  // group 1 at 40 with 60 bytes.
  const std::uint32_t start = i == 0 ? 0 : slots[i - 1];
  // A slot below its predecessor would turn the unsigned length below into a huge one.
  if (slots[i] < start) return nullptr;
  const std::uint8_t* text = ImageAt(directoryData.commonStreetsBin, start, slots[i] - start);
  if (text != nullptr) *length = static_cast<std::int32_t>(slots[i] - start);
  return text;
}

bool DirectoryLookups::FindZipMove(std::int32_t zip) {
  const FileImage& index = directoryData.zipmoveNdx;
  // The search needs the 12-byte entries in ascending order of the ZIP Code in their first four
  // bytes; the division drops a partial last entry.
  std::uint64_t low = 0, high = index.size / kZipMoveBytes;
  const auto wanted = static_cast<std::uint32_t>(zip);
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    const std::uint32_t at = ReadLittleEndian(index.View(), kZipMoveBytes * mid, 4);
    if (at == wanted) return true;
    if (wanted < at) high = mid; else low = mid + 1;
  }
  return false;
}

bool IsInHighriseList(std::int32_t zip, std::int32_t zip4) {
  return std::any_of(HighriseZip4List.begin(), HighriseZip4List.end(), [&](const HighriseZip4Entry& e) {
    return e.zip == zip && e.low <= zip4 && zip4 <= e.high;
  });
}

bool IsPoBoxDeliveryZoneZip(std::int32_t zip) {
  // The texts are compared as numbers, so "00501" matches 501.
  return std::any_of(PoBoxZoneList.begin(), PoBoxZoneList.end(),
                     [zip](const std::string& text) { return std::atoi(text.c_str()) == zip; });
}

std::int32_t WaitForDirectoryReload() {
  for (int looks = 0;; ++looks) {
    // The table is looked at before the limit is tested, so one emptied during the last pause
    // still answers 0. Giving up with 1 takes 181 looks and 180 pauses, about three minutes with
    // the standard sleep.
    if (LoadedFileTable.Size() == 0) return 0;
    if (looks == kReloadLooks) return 1;
    directoryReloadSleep(std::chrono::seconds(1));
  }
}
