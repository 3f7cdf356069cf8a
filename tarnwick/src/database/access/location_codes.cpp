/*
 * Finds the carrier route, county and congressional district of a ZIP Code or an address in the
 * tables of directoryData, LocationRangeTable and ZipSplitStateTable. A ZIP+4 query goes from
 * coarse to fine: the ZIP Code's own byte, then a range table searched by add-on, then a split
 * table searched by the text of the primary number, each step taken when the one before gives its
 * marker for a varying code. A street address query instead has LookupLocationCodes pick one
 * packed word, from which the route, district and county methods cut their bits. The tables are
 * only read here, so the calls need no order among themselves.
 */
#include "database/access/location_codes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "database/access/directory_words.h"
#include "database/access/street_sections.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "support/file_image.h"

namespace {

// Byte offsets inside the record of a ZIP Code, whose start StreetReferenceAt gives.
constexpr std::uint64_t kCountyByte = 30, kDistrictByte = 32;
constexpr std::int32_t kLastZip = 99999;
constexpr std::size_t kSplitLineBytes = 41;
constexpr std::size_t kSplitKeyWidth = 10, kSplitNumberWidth = 10;
// A split line holds its key in bytes 0-9, the default code in 10-13, the range's code in 14-17,
// the low end in 18-27 and the high end in 29-38.
constexpr std::size_t kSplitDefault = 10, kSplitCode = 14, kSplitLow = 18, kSplitHigh = 29, kSplitCodeWidth = 4;
constexpr std::size_t kZipMoveEntry = 12;
// Indexed by three bits of the location word, so it must keep eight characters.
constexpr std::string_view kRouteTypeLetters = " BCRPDHG";

// A record that cannot be read gives the same 255 as a ZIP Code with several codes, so callers go
// on to the range tables.
std::uint8_t ReferenceByte(std::int32_t zip, std::uint64_t field) {
  if (zip < 1 || zip > kLastZip) return kSeveralCodes;
  const std::span<const std::uint8_t> index = directoryData.strrefNdx.View();
  const std::uint64_t at = StreetReferenceAt(zip) + field;
  return at < index.size() ? index[at] : kSeveralCodes;
}

// One character for any code, which keeps the two directional digits at a fixed place behind the
// name; 12 becomes '9'.
char DirectionalDigit(int code) { return static_cast<char>('0' + std::clamp(code, 0, 9)); }

// The bound padded on the left with '0' to the number's length, compared
// with the number over its length: <0, 0 or >0.
int CompareBound(const std::string& bound, const std::string& number) {
  // The padding makes text order agree with number order: "99" against "100" is compared as "099"
  // and comes out below.
  const std::string padded = bound.size() < number.size() ? std::string(number.size() - bound.size(), '0') + bound
                                                          : bound;
  return padded.compare(0, number.size(), number, 0, number.size());
}

// Whether LOW <= number <= HIGH by the padded comparison.
bool RangeFits(const std::string& high, const std::string& low, const std::string& number) {
  // A high end with more digits than the number passes without a comparison, which would look at
  // its first digits only: for number "50" the bound "120" would count as "12". A longer low end
  // fails for the same reason.
  const bool upper = high.size() > number.size() || CompareBound(high, number) >= 0;
  const bool lower = low.size() <= number.size() && CompareBound(low, number) <= 0;
  return upper && lower;
}

// The lowest bit of a digit's character is the parity of the digit, so '7' and '3' agree while '7'
// and '4' do not.
bool SameParity(const std::string& number, const std::string& low) {
  return !number.empty() && !low.empty() && ((number.back() ^ low.back()) & 1) == 0;
}

// The code of the ZIP+4 in a range table pair; nothing without the tables
// or an index entry inside them.
std::optional<std::int32_t> RangeTableCode(const FileImage& ndx, const FileImage& bin, std::int32_t zip,
                                           std::int32_t addon) {
  if (!ndx || !bin || zip < 0 || zip > kLastZip) return std::nullopt;
  // The index has one four-byte offset into the data for each ZIP Code: 501 is at byte 2004.
  const std::uint64_t entry = 4ull * static_cast<std::uint32_t>(zip);
  if (!Spans(ndx.View(), entry, 4)) return std::nullopt;
  const std::span<const std::uint8_t> data = bin.View();
  std::uint64_t at = ReadLittleEndian(ndx.View(), entry, 4);
  if (!Spans(data, at, 2)) return std::nullopt;
  std::int32_t code = data[at];
  // The count includes the default code just read, hence the 1 taken off: a byte of 3 means two
  // groups follow. When the data ends early the loops stop and the default code is the answer.
  const std::int32_t groups = data[at + 1] - 1;
  // The key and both ends of a range are narrowed to the same signed 16 bits, so they have to be
  // changed together.
  const auto key = static_cast<std::int16_t>(addon);
  at += 2;
  for (std::int32_t g = 0; g < groups && Spans(data, at, 3); ++g) {
    const std::int32_t groupCode = data[at];
    const std::uint32_t ranges = ReadLittleEndian(data, at + 1, 2);
    at += 3;
    for (std::uint32_t r = 0; r < ranges && Spans(data, at, 4); ++r, at += 4) {
      const auto low = static_cast<std::int16_t>(ReadLittleEndian(data, at, 2));
      const auto high = static_cast<std::int16_t>(ReadLittleEndian(data, at + 2, 2));
      if (low <= key && key <= high) return groupCode;
    }
    // Once a group with the default code has been passed, the groups behind it are not looked at.
    if (groupCode == code) break;
  }
  return code;
}

// Skips blanks and stops at the first character that is no digit: "  63" gives 63, a blank field
// 0. There is no overflow check, so the field must be short, as the four-byte code fields are.
std::int64_t LeadingDecimal(std::span<const std::uint8_t> text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::int64_t value = 0;
  for (; i < text.size() && std::isdigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// The number text as the split lines hold it: up to nine digits right-aligned
// with '0', anything else left-aligned with blanks, empty as ten '0'.
std::string SplitNumberText(const std::string& primary) {
  // Each way out returns exactly ten bytes, as the memcmp calls of LookupSplitCode need: "123"
  // becomes "0000000123", "12A" gets seven blanks behind it, and longer text is cut.
  const std::string text = primary.substr(0, kSplitNumberWidth);
  if (text.empty()) return std::string(kSplitNumberWidth, '0');
  const bool digits = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  if (digits && text.size() < kSplitNumberWidth) return std::string(kSplitNumberWidth - text.size(), '0') + text;
  return text + std::string(kSplitNumberWidth - text.size(), ' ');
}

std::int16_t CountyOfState(std::int32_t stateIndex, std::int32_t countyIndex) {
  if (stateIndex < 0) return 0;
  // Each state has 256 two-byte entries: state 2 with county index 5 is entry 517, at byte 1034.
  const std::uint64_t entry = 2ull * (static_cast<std::uint64_t>(stateIndex) * 256 + static_cast<std::uint32_t>(countyIndex));
  return static_cast<std::int16_t>(ReadLittleEndian(directoryData.countyCodes.View(), entry, 2));
}

// The state of the ZIP+4 by the split-state nodes, else the caller's.
std::int32_t SplitStateIndex(std::int32_t zip, std::int32_t addon, std::int32_t stateIndex) {
  const auto [first, last] = ZipSplitStateTable.equal_range(zip);
  if (first == last) return stateIndex;
  // A first node without ranges speaks for the whole ZIP Code, whatever the add-on; a group of 0
  // or less leaves the caller's state.
  if (first->second.ranges.empty()) return first->second.group > 0 ? first->second.group : stateIndex;
  // Unsigned here, unlike the signed key of RangeTableCode.
  const auto key = static_cast<std::uint16_t>(addon);
  for (auto node = first; node != last; ++node)
    for (const auto& [low, high] : node->second.ranges)
      if (low <= key && key <= high) return node->second.group;
  return stateIndex;
}

struct ZipMoveEntry {
  std::int32_t key = 0;
  std::int32_t low = 0, high = 0;
  std::int32_t value = 0;
  bool Holds(std::int32_t wanted, std::int32_t number) const { return key == wanted && low <= number && number <= high; }
};

// An entry is the key in four bytes, the low and high ends in two each and the value in four. The
// caller keeps i below the number of whole entries.
ZipMoveEntry ZipMoveAt(std::span<const std::uint8_t> table, std::uint64_t i) {
  const std::uint64_t at = i * kZipMoveEntry;
  return {static_cast<std::int32_t>(ReadLittleEndian(table, at, 4)), static_cast<std::int32_t>(ReadLittleEndian(table, at + 4, 2)),
          static_cast<std::int32_t>(ReadLittleEndian(table, at + 6, 2)),
          static_cast<std::int32_t>(ReadLittleEndian(table, at + 8, 4))};
}

}  // namespace

std::uint8_t LocationCodes::GetZipCounty(std::int32_t zip) { return ReferenceByte(zip, kCountyByte); }
std::uint8_t LocationCodes::GetZipDistrict(std::int32_t zip) { return ReferenceByte(zip, kDistrictByte); }

std::uint32_t LocationCodes::LookupLocationCodes(std::int32_t zip, int firstDirectional, const std::string& name,
                                                 int secondDirectional, const std::string& suffix,
                                                 const std::string& primary) {
  // Name "MAIN" with directionals 1 and 0 and suffix "ST" gives the key "MAIN10 ST" and the
  // generic key "MAIN00 ST". Both have the same length, so the loop can measure either with
  // key.size().
  std::string key = name + DirectionalDigit(firstDirectional) + DirectionalDigit(secondDirectional);
  std::string generic = name + "00";
  if (!suffix.empty()) {
    key += " " + suffix;
    generic += " " + suffix;
  }
  const auto node = LocationRangeTable.find(zip);
  if (node == LocationRangeTable.end()) return 0;
  // The ZIP Code's own value is the answer until an entry fits.
  auto result = static_cast<std::uint32_t>(node->second.value);
  bool rangeMatched = false;
  for (const auto& [text, word] : node->second.codes) {
    // Stopping here counts on the codes being sorted by text. '0' is the lowest digit, so the "00"
    // entries of a name come before those with its directionals.
    if (text.compare(0, key.size(), key) > 0) break;
    // The key must be the whole text or end at a comma, so a longer suffix is not taken for this
    // one. It also makes the text long enough for the comparison at name.size() below.
    if (text.size() != key.size() && (text.size() < key.size() || text[key.size()] != ',')) continue;
    if (text.compare(name.size(), 2, "00") == 0) {
      if (text.compare(0, generic.size(), generic) != 0) continue;
    } else {
      if (text.compare(0, key.size(), key) != 0) continue;
      // An entry with the exact directionals drops a word that was set without a range and goes
      // back to the ZIP Code's value; a word found by range stays.
      if (!rangeMatched) result = static_cast<std::uint32_t>(node->second.value);
    }
    if (text.size() == key.size()) {
      result = static_cast<std::uint32_t>(word);
      continue;
    }
    // The high end comes first: "MAIN10 ST,198,100" is the range 100 to 198. With no second comma
    // the low end is empty, which RangeFits accepts for any number.
    const std::string bounds = text.substr(key.size() + 1);
    const std::size_t comma = bounds.find(',');
    const std::string high = bounds.substr(0, comma);
    const std::string low = comma == std::string::npos ? std::string() : bounds.substr(comma + 1);
    if (!RangeFits(high, low, primary)) continue;
    result = static_cast<std::uint32_t>(word);
    rangeMatched = true;
    // A range of the number's own parity settles the search, while one of the other parity is only
    // kept until a later one fits: for 151, a range from 100 is taken, but one from 101 behind it
    // replaces it and ends the loop.
    if (SameParity(primary, low)) break;
  }
  return result;
}

void LocationCodes::FormatCarrierRoute(std::string& out, std::int32_t zip, int firstDirectional,
                                       const std::string& name, int secondDirectional, const std::string& suffix,
                                       const std::string& primary) {
  const std::uint32_t word = LookupLocationCodes(zip, firstDirectional, name, secondDirectional, suffix, primary);
  char text[8];
  // The word 0x10000005 gives "B005", and a word of 0 gives a blank and "000". Ten bits reach
  // 1023, so four digits are possible and still fit the buffer.
  std::snprintf(text, sizeof text, "%c%03d", kRouteTypeLetters[(word >> 28) & 7], static_cast<int>(word & 0x3FF));
  out = text;
}

std::int32_t LocationCodes::GetAddressCongressionalDistrict(std::int32_t zip, int firstDirectional,
                                                            const std::string& name, int secondDirectional,
                                                            const std::string& suffix, const std::string& primary) {
  const std::uint32_t word = LookupLocationCodes(zip, firstDirectional, name, secondDirectional, suffix, primary);
  // The word holds the route number in bits 0-9, the county in 10-19, the district in 20-27 and
  // the route type in 28-30.
  const std::uint32_t district = (word >> 20) & 0xFF;
  return district == kNoDistrictKnown ? kDistrictUnknown : static_cast<std::int32_t>(district);
}

std::int16_t LocationCodes::GetAddressCountyCode(std::int32_t zip, int firstDirectional, const std::string& name,
                                                 int secondDirectional, const std::string& suffix,
                                                 const std::string& primary) {
  const std::uint32_t word = LookupLocationCodes(zip, firstDirectional, name, secondDirectional, suffix, primary);
  // The district bits decide for the county as well: with 62 there, the county bits are not used.
  if (((word >> 20) & 0xFF) == kNoDistrictKnown) return kCountyUnknown;
  return static_cast<std::int16_t>((word >> 10) & 0x3FF);
}

std::int16_t LocationCodes::GetCongressionalDistrict(std::int32_t zip, std::int32_t addon, const std::string& primary) {
  const std::uint8_t district = GetZipDistrict(zip);
  if (district != kSeveralCodes) return district;
  if (addon == 0) return -1;
  const std::optional<std::int32_t> code = RangeTableCode(directoryData.extCongdistNdx, directoryData.extCongdistBin, zip, addon);
  if (!code) return -1;
  // In the range table 63 is no district but the sign that the primary number decides.
  if (*code == kSplitDistrictCode)
    return LookupSplitCode(zip, addon, directoryData.extSplitCongdist.View(), directoryData.extSplitCongdistCount, primary);
  return static_cast<std::int16_t>(*code);
}

std::int16_t LocationCodes::GetCountyCode(std::int32_t zip, std::int32_t addon, std::int32_t stateIndex,
                                          const std::string& primary) {
  std::int32_t county = GetZipCounty(zip);
  if (county == kSeveralCodes) {
    const std::optional<std::int32_t> code = RangeTableCode(directoryData.extCountyNdx, directoryData.extCountyBin, zip, addon);
    if (!code) return 0;
    county = *code;
    // The marker 255 is tested twice, first for the ZIP Code's byte and then for the range table's
    // code, each time leading to the next finer table.
    if (county == kSeveralCodes)
      county = LookupSplitCode(zip, addon, directoryData.extSplitCounty.View(), directoryData.extSplitCountyCount, primary);
  }
  // The county found so far is only an index within a state, so the state has to be settled before
  // the code can be read.
  std::int32_t state = SplitStateIndex(zip, addon, stateIndex);
  if (state == kSeveralCodes)
    state = LookupSplitCode(zip, addon, directoryData.extSplitState.View(), directoryData.extSplitStateCount, primary);
  if (state == -1) return 0;
  return CountyOfState(state, county);
}

std::int16_t LocationCodes::GetCityStateCountyCode(std::int32_t zip, std::int32_t stateIndex) {
  const std::span<const std::uint8_t> counties = directoryData.zipCountyFromCs.View();
  if (zip < 0 || static_cast<std::size_t>(zip) >= counties.size()) return 0;
  return CountyOfState(stateIndex, counties[static_cast<std::size_t>(zip)]);
}

std::int16_t LocationCodes::ResolveSplitDistrict(std::int32_t zip, std::int32_t addon, std::int32_t code,
                                                 const std::string& primary) {
  if (code != kSplitDistrictCode) return static_cast<std::int16_t>(code);
  // A missing table gives 0 here, where LookupSplitCode alone would give 255.
  if (!directoryData.extSplitCongdist) return 0;
  return LookupSplitCode(zip, addon, directoryData.extSplitCongdist.View(), directoryData.extSplitCongdistCount, primary);
}

void LocationCodes::FindZipMoveRange(std::int32_t key, std::int32_t number, std::int32_t& value, std::int32_t& low) {
  // Only value is reset; low keeps what the caller had in it when no entry fits.
  value = -1;
  const std::span<const std::uint8_t> table = directoryData.zipmoveNdx.View();
  const std::int64_t count = static_cast<std::int64_t>(table.size() / kZipMoveEntry);
  if (count == 0) return;
  const auto take = [&](const ZipMoveEntry& entry) {
    value = entry.value;
    low = entry.low;
  };
  // The bisection needs the entries sorted by key and then by low end.
  std::int64_t lo = 0, hi = count, lastMid = -1;
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    lastMid = mid;
    const ZipMoveEntry entry = ZipMoveAt(table, static_cast<std::uint64_t>(mid));
    if (entry.Holds(key, number)) {
      take(entry);
      // An entry with the value -1 is taken but does not end the search, so a later probe can
      // still replace it.
      if (entry.value != -1) return;
    }
    if (key < entry.key || (key == entry.key && number < entry.low)) hi = mid;
    else lo = mid;
  }
  // The loop can end with an entry it never probed. With a single entry it does not run at all: hi
  // equals count, so entry 0 is tested here.
  const std::int64_t candidate = hi != lastMid && hi < count ? hi : lo;
  const ZipMoveEntry entry = ZipMoveAt(table, static_cast<std::uint64_t>(candidate));
  if (entry.Holds(key, number)) take(entry);
}

std::int16_t LookupSplitCode(std::int32_t zip, std::int32_t addon, std::span<const std::uint8_t> table,
                             std::uint32_t lineCount, const std::string& primary) {
  // The smaller of the two counts keeps every field inside the table.
  const std::uint64_t lines = std::min<std::uint64_t>(lineCount, table.size() / kSplitLineBytes);
  if (lines == 0) return kSeveralCodes;
  // ZIP Code 12345 with add-on 6789 gives 123456789, the number that a line's first ten bytes
  // spell.
  const std::int64_t key = static_cast<std::int64_t>(zip) * 10000 + addon;
  const std::string number = SplitNumberText(primary);
  const auto field = [&](std::uint64_t line, std::size_t at, std::size_t width) {
    return table.subspan(line * kSplitLineBytes + at, width);
  };
  const auto lineKey = [&](std::uint64_t line) {
    const std::span<const std::uint8_t> text = field(line, 0, kSplitKeyWidth);
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size() && std::isdigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  if (lineKey(0) > key) return kSeveralCodes;
  std::int64_t defaultCode = kSeveralCodes;
  // The walk ends at the first higher key, so the lines must be in ascending key order. Several
  // lines may share a key, each with its own range.
  for (std::uint64_t line = 0; line < lines && lineKey(line) <= key; ++line) {
    if (lineKey(line) != key) continue;
    defaultCode = LeadingDecimal(field(line, kSplitDefault, kSplitCodeWidth));
    const auto* lowText = reinterpret_cast<const char*>(field(line, kSplitLow, kSplitNumberWidth).data());
    const auto* highText = reinterpret_cast<const char*>(field(line, kSplitHigh, kSplitNumberWidth).data());
    // Number and bounds are compared as ten bytes of text, which equals number order only while
    // both are padded alike.
    if (std::memcmp(number.data(), lowText, kSplitNumberWidth) >= 0 &&
        std::memcmp(number.data(), highText, kSplitNumberWidth) <= 0)
      return static_cast<std::int16_t>(LeadingDecimal(field(line, kSplitCode, kSplitCodeWidth)));
  }
  return static_cast<std::int16_t>(defaultCode);
}

// Usable for a bisection, since the sign tells the side: for the range 10 to 20, key 7 gives -3
// and key 25 gives 15. The entry must have four readable bytes.
int CompareCarrierRouteRange(const std::int16_t* key, const std::uint8_t* entry) {
  const std::span<const std::uint8_t> bytes(entry, 4);
  const auto low = static_cast<std::int16_t>(ReadDirectoryHalfWord(bytes, 0));
  const auto high = static_cast<std::int16_t>(ReadDirectoryHalfWord(bytes, 2));
  if (*key < low || *key > high) return *key - low;
  return 0;
}
