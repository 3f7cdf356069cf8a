// The side tables and small files of the directory writer's str folder, in
// their text and record layouts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "directory_parts.h"
#include "testing/bytes.h"
#include "testing/tarnwick_directory.h"

namespace testkit::directory {

namespace {

constexpr char kLineEnd[] = "\r\n";

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

ByteVector CountyRoutes(const std::vector<CountyRouteLine>& lines) {
  ByteVector out;
  for (const CountyRouteLine& line : lines) {
    std::string text = std::to_string(line.key) + ":" + Hex(line.value);
    for (const auto& [name, value] : line.pairs) text += ":" + name + ":" + Hex(value);
    AppendText(out, text + kLineEnd);
  }
  return out;
}

// A range is written as two four-digit add-ons joined by '-', so that its
// high bound starts at the sixth character.
ByteVector SplitStates(const std::vector<SplitStateLine>& lines) {
  ByteVector out;
  for (const SplitStateLine& line : lines) {
    std::string text = Digits(line.zip, 5);
    for (const SplitStateGroup& group : line.groups) {
      text += " " + std::to_string(group.group);
      for (const auto& [low, high] : group.ranges) text += " " + Digits(low, 4) + "-" + Digits(high, 4);
    }
    AppendText(out, text + kLineEnd);
  }
  return out;
}

ByteVector GeneralDeliveryKeys(const std::map<std::uint32_t, std::string>& keys) {
  ByteVector out;
  for (const auto& [number, text] : keys) AppendText(out, std::to_string(number) + " " + text + kLineEnd);
  return out;
}

// 15-byte records: the 17-bit ZIP Code, the 4-bit level above it, the
// 12-bit value, the 10-character key.
ByteVector Holdouts(const std::vector<HoldoutRecord>& records) {
  ByteWriter out;
  for (const HoldoutRecord& r : records) {
    const std::uint32_t zip = static_cast<std::uint32_t>(r.zip);
    out.U16LE(zip & 0xFFFF).U8(static_cast<std::uint8_t>(((zip >> 16) & 0x01) | ((r.level & 0x0F) << 1)));
    out.U16LE(r.value & 0x0FFF).Text(r.key, 10);
  }
  return out.Take();
}

ByteVector CityAbbreviations(const std::vector<CityAbbreviation>& records) {
  ByteVector out;
  for (const CityAbbreviation& r : records) AppendText(out, Field(r.key, 6) + Field(r.abbreviation, 13) + kLineEnd);
  return out;
}

ByteVector CrossStateCities(const std::vector<CrossStateCity>& records) {
  ByteVector out;
  for (const CrossStateCity& r : records)
    AppendText(out, Field(r.key, 6) + Digits(r.number, 2) + Field(r.name, 28) + kLineEnd);
  return out;
}

// 41-byte records: the ZIP+4 key, the default, the value and the two
// bounds, each field followed by a blank.
ByteVector SplitRecords(const std::vector<SplitRecord>& records) {
  ByteVector out;
  for (const SplitRecord& r : records)
    AppendText(out, Digits(static_cast<long long>(r.zip) * 10000 + r.addOn, 9) + " " + Digits(r.fallback, 4) +
                        Digits(r.value, 4) + Field(r.low, 10) + " " + Field(r.high, 10) + kLineEnd);
  return out;
}

ByteVector CountyCodes(const DirectoryDescription& d) {
  std::vector<std::uint16_t> codes = d.countyCodes;
  if (codes.empty()) codes.assign(256 * (d.states.empty() ? 1 : d.states.size()), 0);
  ByteWriter out;
  for (const std::uint16_t code : codes) out.U16LE(code);
  return out.Take();
}

ByteVector CountiesFromCityState(const DirectoryDescription& d) {
  if (!d.countiesFromCityState.empty()) return d.countiesFromCityState;
  std::size_t cities = 0;
  for (const DirectoryState& state : d.states) cities += state.cities.size();
  return ByteVector(cities == 0 ? 1 : cities, 0);
}

ByteVector Lacs(const std::vector<LacsRecord>& given) {
  const std::vector<LacsRecord> records = given.empty() ? std::vector<LacsRecord>(1) : given;
  ByteWriter out;
  for (const LacsRecord& r : records) {
    out.U32LE(static_cast<std::uint32_t>(r.zip * 10000 + r.addOn)).U8(r.code).U8(0);
    out.Text(r.low, 11, '\0').Text(r.high, 11, '\0').Text(r.secondaryLow, 9, '\0').Text(r.secondaryHigh, 9, '\0');
  }
  return out.Take();
}

ByteVector ZipMoves(const std::vector<ZipMoveRecord>& given) {
  const std::vector<ZipMoveRecord> records = given.empty() ? std::vector<ZipMoveRecord>(1) : given;
  ByteWriter out;
  for (const ZipMoveRecord& r : records)
    out.I32LE(r.zip).U16LE(r.low).U16LE(r.high).U32LE(r.value);
  return out.Take();
}

// The names laid end to end and their 3-byte end offsets.
void AddCommonNames(const std::vector<ByteVector>& names, const std::string& stem, FileMap& files) {
  ByteWriter index, data;
  for (const ByteVector& name : names) {
    data.Bytes(name);
    index.U24LE(static_cast<std::uint32_t>(data.size()));
  }
  files["str/" + stem + ".ndx"] = index.Take();
  files["str/" + stem + ".bin"] = data.Take();
}

ByteVector RecordTypes(const std::vector<RecordTypeRecord>& given) {
  const std::vector<RecordTypeRecord> records = given.empty() ? std::vector<RecordTypeRecord>(1) : given;
  ByteWriter out;
  for (const RecordTypeRecord& r : records)
    out.U32LE(r.zip).I16LE(r.low).I16LE(r.high).U8(static_cast<std::uint8_t>(r.type)).U8(0);
  return out.Take();
}

// 57-byte text records: add-on low at 0, high at 7, route at 14, ZIP Code at
// 21, the primary bounds at 29 and 42, the kind at 55, a line feed last.
ByteVector MultiMatches(const std::vector<MultiMatchRecord>& records) {
  ByteVector out;
  for (const MultiMatchRecord& r : records)
    AppendText(out, Digits(r.addOnLow, 4) + "   " + Digits(r.addOnHigh, 4) + "   " + Field(r.route, 4) + "   " +
                        Digits(r.zip, 5) + "   " + Field(r.low, 10) + "   " + Field(r.high, 10) + "   " + r.kind +
                        "\n");
  return out;
}

ByteVector Raw(const DirectoryDescription& d, const std::string& name) {
  const auto found = d.rawFiles.find(name);
  if (found == d.rawFiles.end() || found->second.empty()) return ByteVector(kFiller, 0);
  return found->second;
}

// The location pair: the blocks back to back after the filler, and the
// index of every block's starting offset (32-bit little-endian), an empty
// block starting where the next one does.
void AddLocationFiles(const DirectoryDescription& d, const std::string& location, FileMap& files) {
  ByteVector data(kFiller, 0);
  ByteVector index;
  const std::uint32_t entries = d.locationIndexEntries.value_or(kLocationIndexEntries);
  for (std::uint32_t b = 0; b < kLocationIndexEntries; ++b) {
    const auto position = static_cast<std::uint32_t>(data.size());
    if (b < entries)
      for (int i = 0; i < 4; ++i) index.push_back(static_cast<std::uint8_t>(position >> (8 * i)));
    const auto block = d.locationBlocks.find(b);
    if (block != d.locationBlocks.end()) data.insert(data.end(), block->second.begin(), block->second.end());
  }
  files[location + ".bin"] = std::move(data);
  files[location + ".ndx"] = std::move(index);
}

// A range table pair: the index of every ZIP Code's 32-bit little-endian
// offset into the data, where each record is its default code, the number
// of groups plus one, and per group its code, its 16-bit range count and
// the 16-bit low and high add-ons; ZIP Codes without a record point at the
// filler.
void AddRangeTable(const std::map<std::int32_t, RangeTableRecord>& records, const std::string& name, FileMap& files) {
  ByteWriter data;
  data.Fill(kFiller);
  ByteWriter index;
  index.Fill(4 * 100000);
  for (const auto& [zip, record] : records) {
    index.PatchU32LE(4 * static_cast<std::size_t>(zip), static_cast<std::uint32_t>(data.size()));
    data.U8(record.defaultCode).U8(static_cast<std::uint8_t>(record.groups.size() + 1));
    for (const RangeTableGroup& group : record.groups) {
      data.U8(group.code).U16LE(static_cast<std::uint16_t>(group.ranges.size()));
      for (const auto& [low, high] : group.ranges) data.U16LE(low).U16LE(high);
    }
  }
  files[name + ".ndx"] = index.Take();
  files[name + ".bin"] = data.Take();
}

void AddRawFiles(const DirectoryDescription& d, FileMap& files) {
  if (!d.countyRanges.empty()) AddRangeTable(d.countyRanges, "str/rlu_ext_county", files);
  if (!d.districtRanges.empty()) AddRangeTable(d.districtRanges, "str/rlu_ext_congdist", files);
  const std::string location = d.format >= 5 ? "str/rlu_plus4_loc" : "str/rlu_loc";
  if (!d.locationBlocks.empty()) AddLocationFiles(d, location, files);
  for (const std::string& name : {location + ".bin", location + ".ndx", std::string("str/rlu_ext_county.bin"),
                                  std::string("str/rlu_ext_county.ndx"), std::string("str/rlu_ext_congdist.bin"),
                                  std::string("str/rlu_ext_congdist.ndx")})
    if (files.count(name) == 0) files[name] = Raw(d, name);
  for (const auto& [name, bytes] : d.rawFiles)
    if (files.count(name) == 0) files[name] = Raw(d, name);
}

}  // namespace

void AddSideFiles(const DirectoryDescription& d, FileMap& files) {
  files[d.countyRoutesInDFile ? "str/rlu_nd_county_cd_cr_d.txt" : "str/rlu_nd_county_cd_cr.txt"] =
      CountyRoutes(d.countyRoutes);
  files["str/rlu_zip_split_state.txt"] = SplitStates(d.splitStates);
  files["str/rlu_gendel_cskey.txt"] = GeneralDeliveryKeys(d.generalDeliveryKeys);
  files["str/rlu_holdouts_without_default.bin"] = Holdouts(d.holdouts);
  files["str/rlu_city_abbr.txt"] = CityAbbreviations(d.cityAbbreviations);
  files["str/rlu_xstate_cty.txt"] = CrossStateCities(d.crossStateCities);
  files["str/rlu_ext_split_county.txt"] = SplitRecords(d.splitCounties);
  files["str/rlu_ext_split_congdist.txt"] = SplitRecords(d.splitDistricts);
  files["str/rlu_ext_split_state.txt"] = SplitRecords(d.splitStatesByRange);
  files["str/rlu_county_codes.bin"] = CountyCodes(d);
  files["str/rlu_zip_county_from_cs.bin"] = CountiesFromCityState(d);
  files["str/lacs.bin"] = Lacs(d.lacs);
  files["str/zipmove.ndx"] = ZipMoves(d.zipMoves);
  files["str/zipmove.zpm"] = d.zipMoveData;
  std::vector<ByteVector> streets, firms;
  for (const auto& group : d.commonStreets) streets.push_back(TarnwickCommonStreetGroup(group));
  for (const std::string& firm : d.commonFirms) firms.emplace_back(firm.begin(), firm.end());
  AddCommonNames(streets, "commonstreets", files);
  AddCommonNames(firms, "commonfirms", files);
  files["str/rectype.bin"] = RecordTypes(d.recordTypes);
  files["str/crrtmultimatch.bin"] = MultiMatches(d.multiMatches);
  files["str/highriseuniquezip.bin"] = d.highRise;
  AddRawFiles(d, files);
}

}  // namespace testkit::directory
