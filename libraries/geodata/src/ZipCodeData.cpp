// Key ranges, value tables and the data block of a section, and the record
// that the data give for one key.

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "geodata/ZipCodeSection.h"

namespace GeoData::US {

namespace {

// Bits of the presence mask: 0 the add-on ranges, 1 to 12 the tables.
namespace MaskBit {
// These numbers are part of the page format: PackData writes the mask to the page, and UnpackData
// tells from it which parts follow.
constexpr int AddOnRanges = 0;
constexpr int MsaCodes = 1;
constexpr int LocationCodes = 2;
constexpr int RouteLetters = 3;
constexpr int RouteNumbers = 4;
constexpr int Latitudes = 5;
constexpr int Longitudes = 6;
constexpr int StateCodes = 7;
constexpr int CountyCodes = 8;
constexpr int TractCountyCodes = 9;
constexpr int Tracts = 10;
constexpr int BlockNumbers = 11;
constexpr int BlockTracts = 12;
}  // namespace MaskBit

constexpr std::uint8_t kFlag = 0x80;
constexpr std::uint8_t kLow7 = 0x7F;

bool HasPart(std::int16_t mask, int part) { return (static_cast<std::uint16_t>(mask) & (1u << part)) != 0; }

std::string Printed(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// One entry of the add-on range list, decoded at a position; bytes past the
// list's end read as 0.
struct AddOnEntry {
  int Start = 0;
  int Length = 0;
};

// The first byte holds the start in its low 7 bits, and its top bit says that a length follows. A
// length below 128 takes one byte, a longer one two, with the high 7 bits first: 0x85 0x81 0x2C is
// start 5 and length 300, so keys 5 to 305. The position moves on even past the end, so the
// caller's loop over the list ends.
AddOnEntry DecodeAddOn(const std::vector<std::uint8_t>& list, std::size_t& at) {
  auto next = [&]() -> std::uint8_t { return at < list.size() ? list[at++] : (++at, 0); };
  const std::uint8_t first = next();
  AddOnEntry entry{first & kLow7, 0};
  if ((first & kFlag) == 0) return entry;
  const std::uint8_t length = next();
  entry.Length = length < kFlag ? length : ((length & kLow7) << 8) | next();
  return entry;
}

template <typename T>
void PackTable(Packing::PageWriter& writer, const ValueRangeTable<T>& table) {
  if (!table.empty()) table.Pack(writer);
}

// Tables carry no tag of their own, so they must be unpacked in the order in which PackData packs
// them.
template <typename T>
void UnpackTable(Packing::PageReader& reader, std::int16_t mask, int part, ValueRangeTable<T>& table) {
  if (HasPart(mask, part)) table.Unpack(reader);
}

}  // namespace

// A single key is stored with High 0, so Low < High tells a true range from a single key. The
// range grows by one key at either end, or stays unchanged with a false result: {5, 0} becomes {5,
// 6} with key 6 and {4, 5} with key 4, but refuses key 8.
bool KeyRange::Extend(int key) {
  if (Holds(key)) return true;
  if (Low < High) {
    if (key == Low - 1 && Low > 0) {
      Low = static_cast<std::uint8_t>(key);
      return true;
    }
    if (key == High + 1) {
      High = static_cast<std::uint8_t>(key);
      return true;
    }
    return false;
  }
  if (key == Low - 1 && Low > 0) {
    High = Low;
    Low = static_cast<std::uint8_t>(key);
    return true;
  }
  if (key == Low + 1) {
    High = static_cast<std::uint8_t>(key);
    return true;
  }
  return false;
}

// Joins a range that overlaps or touches this one: {3, 5} and {6, 8} give {3, 8}. This range must
// have its High set, because the new High is the larger of the two and a single key here would not
// count. AddKey meets this by calling it right after Extend.
bool KeyRange::Absorb(const KeyRange& other) {
  if (other.Low >= other.High) return Extend(other.Low);
  const int reachLow = Low == 0 ? 0 : Low - 1;
  const int reachHigh = (Low > High ? Low : High) + 1;
  const auto inReach = [&](int key) { return reachLow <= key && key <= reachHigh; };
  if (!inReach(other.Low) && !inReach(other.High)) return false;
  const std::uint8_t high = High > other.High ? High : other.High;
  Low = Low < other.Low ? Low : other.Low;
  High = high;
  return true;
}

// Keeps the ranges sorted by Low and merged where they touch. With {3, 4} and {6, 0}, key 5 first
// extends the first range to {3, 5}, which then takes in 6 and becomes {3, 6}, and the second
// range is erased. A key next to no range becomes a single key at its sorted place.
void KeyRangeSet::AddKey(std::uint8_t key) {
  for (std::size_t i = 0; i < Ranges.size(); ++i) {
    KeyRange& range = Ranges[i];
    if (range.Holds(key)) return;
    if (range.Extend(key)) {
      if (range.Low == key) {
        if (i > 0 && Ranges[i].Absorb(Ranges[i - 1])) Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i - 1));
      } else if (i + 1 < Ranges.size() && Ranges[i].Absorb(Ranges[i + 1])) {
        Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i + 1));
      }
      return;
    }
    if (key < range.Low) {
      Ranges.insert(Ranges.begin() + static_cast<std::ptrdiff_t>(i), KeyRange{key, 0});
      return;
    }
  }
  Ranges.push_back(KeyRange{key, 0});
}

bool KeyRangeSet::Holds(int key) const {
  for (const KeyRange& range : Ranges) {
    // With the ranges sorted by Low, no later one can hold the key.
    if (range.Low > key) return false;
    if (range.Holds(key)) return true;
  }
  return false;
}

template <typename T>
void ValueRangeTable<T>::Pack(Packing::PageWriter& writer) const {
  writer.PutCompactCount(Entries.size());
  for (const Entry& entry : Entries) {
    writer.Put<T>(entry.Value);
    writer.PutCompactCount(entry.Keys.Ranges.size());
    for (const KeyRange& range : entry.Keys.Ranges) {
      // A single key takes one byte and a range two, with the flagged High first: 7 is written as
      // 0x07, and 3 to 6 as 0x86 0x03. The flag leaves 7 bits, so keys must stay below 128, as
      // two-digit keys do.
      if (range.Low >= range.High) {
        writer.Put<std::uint8_t>(range.Low);
      } else {
        writer.Put<std::uint8_t>(static_cast<std::uint8_t>(kFlag | range.High));
        writer.Put<std::uint8_t>(range.Low);
      }
    }
  }
}

// Entries are added to those already there, so the table must be empty if it is to match the page.
template <typename T>
void ValueRangeTable<T>::Unpack(Packing::PageReader& reader) {
  const int count = reader.GetCompactCount();
  for (int i = 0; i < count; ++i) {
    Entry entry;
    entry.Value = reader.Get<T>();
    const int ranges = reader.GetCompactCount();
    entry.Keys.Ranges.reserve(static_cast<std::size_t>(ranges));
    for (int r = 0; r < ranges; ++r) {
      const auto first = reader.Get<std::uint8_t>();
      if (first < kFlag) {
        entry.Keys.Ranges.push_back(KeyRange{first, 0});
      } else {
        const auto low = reader.Get<std::uint8_t>();
        entry.Keys.Ranges.push_back(KeyRange{low, static_cast<std::uint8_t>(first & kLow7)});
      }
    }
    Entries.push_back(std::move(entry));
  }
}

// The member bodies are defined here and not in the header, so a value type used elsewhere needs
// its instantiation here to link.
template class ValueRangeTable<std::int16_t>;
template class ValueRangeTable<char>;
template class ValueRangeTable<float>;
template class ValueRangeTable<std::uint8_t>;
template class ValueRangeTable<std::int32_t>;

void ZipCodeData::PackData(Packing::PageWriter& writer) {
  // Listed in MaskBit order, because the index is the bit number. With latitudes and longitudes
  // alone, bits 5 and 6 are set and the mask is 0x60.
  const bool present[] = {!AddOnRanges.empty(),    !MsaCodes.empty(),         !LocationCodes.empty(),
                          !RouteLetters.empty(),   !RouteNumbers.empty(),     !Latitudes.empty(),
                          !Longitudes.empty(),     !StateCodes.empty(),       !CountyCodes.empty(),
                          !TractCountyCodes.empty(), !Tracts.empty(),         !BlockNumbers.empty(),
                          !BlockTracts.empty()};
  std::uint16_t mask = 0;
  for (int part = 0; part <= MaskBit::BlockTracts; ++part) {
    if (present[part]) mask = static_cast<std::uint16_t>(mask | (1u << part));
  }
  PresenceMask = static_cast<std::int16_t>(mask);
  writer.Put<std::uint16_t>(mask);
  if (!AddOnRanges.empty()) {
    writer.Put<std::uint16_t>(static_cast<std::uint16_t>(AddOnRanges.size()));
    writer.Write(AddOnRanges.data(), AddOnRanges.size());
  }
  PackTable(writer, MsaCodes);
  PackTable(writer, LocationCodes);
  PackTable(writer, RouteLetters);
  PackTable(writer, RouteNumbers);
  PackTable(writer, Latitudes);
  PackTable(writer, Longitudes);
  PackTable(writer, StateCodes);
  PackTable(writer, CountyCodes);
  PackTable(writer, TractCountyCodes);
  PackTable(writer, Tracts);
  PackTable(writer, BlockNumbers);
  PackTable(writer, BlockTracts);
}

void ZipCodeData::UnpackData(Packing::PageReader& reader) {
  PresenceMask = reader.Get<std::int16_t>();
  const std::int16_t mask = PresenceMask;
  if (HasPart(mask, MaskBit::AddOnRanges)) {
    // The count is read as signed, so the list may hold at most 32767 bytes. With more, the count
    // would turn negative and the list's bytes would be read as tables.
    const auto count = reader.Get<std::int16_t>();
    if (count > 0) {
      const std::size_t at = AddOnRanges.size();
      AddOnRanges.resize(at + static_cast<std::size_t>(count), 0);
      reader.Read(AddOnRanges.data() + at, static_cast<std::size_t>(count));
    }
  }
  UnpackTable(reader, mask, MaskBit::MsaCodes, MsaCodes);
  UnpackTable(reader, mask, MaskBit::LocationCodes, LocationCodes);
  UnpackTable(reader, mask, MaskBit::RouteLetters, RouteLetters);
  UnpackTable(reader, mask, MaskBit::RouteNumbers, RouteNumbers);
  UnpackTable(reader, mask, MaskBit::Latitudes, Latitudes);
  UnpackTable(reader, mask, MaskBit::Longitudes, Longitudes);
  UnpackTable(reader, mask, MaskBit::StateCodes, StateCodes);
  UnpackTable(reader, mask, MaskBit::CountyCodes, CountyCodes);
  UnpackTable(reader, mask, MaskBit::TractCountyCodes, TractCountyCodes);
  UnpackTable(reader, mask, MaskBit::Tracts, Tracts);
  UnpackTable(reader, mask, MaskBit::BlockNumbers, BlockNumbers);
  UnpackTable(reader, mask, MaskBit::BlockTracts, BlockTracts);
}

// The add-on list counts in bytes here, the tables in entries.
int ZipCodeData::LargestCount() const {
  const std::size_t sizes[] = {AddOnRanges.size(),         MsaCodes.Entries.size(),   LocationCodes.Entries.size(),
                               RouteLetters.Entries.size(), RouteNumbers.Entries.size(), Latitudes.Entries.size(),
                               Longitudes.Entries.size(),   StateCodes.Entries.size(), CountyCodes.Entries.size(),
                               TractCountyCodes.Entries.size(), Tracts.Entries.size(), BlockNumbers.Entries.size(),
                               BlockTracts.Entries.size()};
  return static_cast<int>(*std::max_element(std::begin(sizes), std::end(sizes)));
}

// AddLineHere saves and restores a section with this, so a new table must be copied here too, or a
// refused line would leave its values behind. PresenceMask is left alone, since PackData sets it
// anew.
void ZipCodeData::CopyDataFrom(const ZipCodeData& other) {
  AddOnRanges = other.AddOnRanges;
  MsaCodes = other.MsaCodes;
  LocationCodes = other.LocationCodes;
  RouteLetters = other.RouteLetters;
  RouteNumbers = other.RouteNumbers;
  Latitudes = other.Latitudes;
  Longitudes = other.Longitudes;
  StateCodes = other.StateCodes;
  CountyCodes = other.CountyCodes;
  TractCountyCodes = other.TractCountyCodes;
  Tracts = other.Tracts;
  BlockNumbers = other.BlockNumbers;
  BlockTracts = other.BlockTracts;
}

// The first add-on range that holds the key decides, and the tables are then read at the start of
// that range: with a range of 5 to 305, key 105 gets the values stored under 5. If no range holds
// the key, strict gives null, and otherwise the tables are read at the key itself.
std::shared_ptr<GeoPostalPointsData> ZipCodeData::ComputePointData(int key, bool strict) const {
  auto record = std::make_shared<GeoPostalPointsData>();
  int dataKey = key;
  bool matched = false;
  for (std::size_t at = 0; at < AddOnRanges.size() && !matched;) {
    const AddOnEntry entry = DecodeAddOn(AddOnRanges, at);
    if (key == entry.Start || (entry.Length > 0 && entry.Start <= key && key <= entry.Start + entry.Length)) {
      matched = true;
      record->AddOnLow = static_cast<std::int16_t>(entry.Start);
      record->AddOnHigh = static_cast<std::int16_t>(entry.Start + entry.Length);
      dataKey = entry.Start;
    }
  }
  if (!matched) {
    if (strict) return nullptr;
    record->AddOnLow = 0;
    record->AddOnHigh = 0;
  }
  bool found = false;
  std::int16_t msa = 0;
  if (MsaCodes.Find(dataKey, msa)) {
    // Four digits and a fixed 0 after them: a stored 520 gives "05200".
    record->MsaCode = Printed("%04d0", msa);
    found = true;
  }
  // Find stands before the ||, so that the field is filled even when an earlier table has matched.
  found = LocationCodes.Find(dataKey, record->LocationCode) || found;
  char letter = 0;
  std::int16_t number = 0;
  // A route needs both its parts: C and 7 give "C007", and one without the other is left out.
  if (RouteLetters.Find(dataKey, letter) && RouteNumbers.Find(dataKey, number)) {
    record->CarrierRoute = Printed("%c%03d", letter, number);
    found = true;
  }
  found = Latitudes.Find(dataKey, record->Latitude) || found;
  found = Longitudes.Find(dataKey, record->Longitude) || found;

  std::uint8_t state = 0;
  std::int16_t county = 0, blockNumber = 0, tractCounty = 0;
  std::int32_t blockTract = 0, tract = 0;
  const bool hasState = StateCodes.Find(dataKey, state);
  const bool hasCounty = CountyCodes.Find(dataKey, county);
  const bool hasBlockTract = BlockTracts.Find(dataKey, blockTract);
  const bool hasBlockNumber = BlockNumbers.Find(dataKey, blockNumber);
  const bool hasTract = Tracts.Find(dataKey, tract);
  const bool hasTractCounty = TractCountyCodes.Find(dataKey, tractCounty);

  std::string prefix;
  if (hasState) prefix = hasCounty ? Printed("%02d%03d", state, county) : Printed("%02d", state);
  if (hasState || hasCounty) {
    record->StateCountyCode = prefix;
    found = true;
  }
  if (hasBlockTract && hasBlockNumber) {
    // With state 6, county 37, tract 207400 and block 1012 this gives "060372074001012".
    record->CensusBlock = Printed("%s%06d%1d", prefix.c_str(), blockTract, blockNumber);
    found = true;
  }
  // The block's tract stands in when no tract is stored. A tract county is there if AddTract found
  // that the tract's state and county differ from the record's, and it then replaces the county in
  // the prefix. Nothing here sets found, so a tract without any other value gives no record.
  if (hasTract || hasBlockTract) {
    const std::int32_t tractValue = hasTract ? tract : blockTract;
    record->CensusTract = hasTractCounty && hasState ? Printed("%02d%03d%06d", state, tractCounty, tractValue)
                                                     : Printed("%s%06d", prefix.c_str(), tractValue);
  }
  return found ? record : nullptr;
}

}  // namespace GeoData::US
