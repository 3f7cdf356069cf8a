// The per-ZIP Code files of the directory writer: the PO Box and rural-route
// indexes with their SCF blocks, the street reference index with the ten
// street data files, and the carrier-route index.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "directory_parts.h"
#include "testing/bytes.h"

namespace testkit::directory {

namespace {

constexpr std::size_t kPoBoxHead = 14;
constexpr std::size_t kPoBoxEntry = 12;
constexpr std::size_t kPoBoxRecordHead = 28;
constexpr std::size_t kRouteHead = 18;
constexpr std::size_t kRouteEntry = 8;
constexpr std::size_t kRouteRecordHead = 8;
constexpr std::size_t kRoutesStart = 32;
constexpr std::size_t kRouteRecord = 13;
constexpr std::size_t kScfEntry = 19;
constexpr std::size_t kReferenceHead = 298;
constexpr std::size_t kReferenceEntry = 34;
constexpr std::size_t kRouteIndexEntry = 8;
constexpr int kStreetFiles = 10;

std::vector<const DirectoryZip*> InZipOrder(const DirectoryDescription& d) {
  std::vector<const DirectoryZip*> zips;
  for (const DirectoryZip& zip : d.zips) zips.push_back(&zip);
  std::stable_sort(zips.begin(), zips.end(), [](const DirectoryZip* a, const DirectoryZip* b) { return a->zip < b->zip; });
  return zips;
}

// The ZIP Code as five characters at bytes 3-7 of a record head.
void PutZipText(ByteVector& head, std::int32_t zip) {
  const std::string text = Digits(zip, 5);
  std::copy(text.begin(), text.end(), head.begin() + 3);
}

// An SCF entry of pob.ndx or rrt.ndx: the block's length in bytes 12-14,
// its offset (big-endian) in bytes 15-18.
void PutScfEntry(ByteWriter& ndx, std::size_t scfArea, int scf, std::uint32_t offset, std::uint32_t length) {
  const std::size_t at = scfArea + kScfEntry * static_cast<std::size_t>(scf);
  ndx.PatchBytes(at + 12, {static_cast<std::uint8_t>((length >> 16) & 0x0F), static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length)});
  ndx.PatchU32BE(at + 15, offset);
}

// The bit of a ZIP Code in its SCF entry's bitmap of the ZIP Codes that
// have records: bytes 0-11 and the high nibble of byte 12, the bit of the
// last two digits d in byte d / 8, mask 0x80 >> d % 8.
void MarkScfZip(ByteWriter& ndx, std::size_t scfArea, std::int32_t zip) {
  const std::size_t at = scfArea + kScfEntry * static_cast<std::size_t>(zip / 100) + static_cast<std::size_t>(zip % 100 / 8);
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (zip % 100 % 8));
  ndx.PatchU8(at, static_cast<std::uint8_t>(ndx.bytes()[at] | bit));
}

// One block per SCF of the ZIP Codes' records; record(zip) gives a ZIP
// Code's record or nothing, entry(zip, offset, length) fills its index entry.
template <typename Record, typename Entry>
void AddBlocks(const std::vector<const DirectoryZip*>& zips, ByteWriter& bin, ByteWriter& ndx, std::size_t scfArea,
               Record record, Entry entry) {
  std::map<int, std::pair<std::uint32_t, std::uint32_t>> blocks;
  for (const DirectoryZip* zip : zips) {
    const ByteVector bytes = record(*zip);
    if (bytes.empty()) continue;
    const int scf = zip->zip / 100;
    auto [place, fresh] = blocks.try_emplace(scf, static_cast<std::uint32_t>(bin.size()), 0u);
    entry(*zip, static_cast<std::uint32_t>(bin.size()), static_cast<std::uint32_t>(bytes.size()));
    bin.Bytes(bytes);
    place->second.second += static_cast<std::uint32_t>(bytes.size());
  }
  for (const auto& [scf, block] : blocks) PutScfEntry(ndx, scfArea, scf, block.first, block.second);
  for (const DirectoryZip* zip : zips)
    if (!record(*zip).empty()) MarkScfZip(ndx, scfArea, zip->zip);
}

bool Aligned(int format) { return format >= 4 && format <= 63; }

void PadRecord(ByteVector& record, int format) {
  if (Aligned(format)) record.resize((record.size() + 3) / 4 * 4, 0);
}

// One group: the 28-byte head (ZIP Code, entry count at +10, body length at
// +18, the group count at +22) and the body, padded when aligned.
void AppendGroup(ByteVector& out, std::int32_t zip, const ByteVector& body, std::uint16_t entries,
                 std::uint16_t groups, int format, const std::optional<std::string>& lastLine,
                 std::optional<std::uint16_t> firstTextRecord = std::nullopt) {
  ByteVector group(kPoBoxRecordHead, 0);
  PutZipText(group, zip);
  if (lastLine) PutPoBoxLastLine(group, *lastLine);
  if (firstTextRecord) {
    group[24] = static_cast<std::uint8_t>(*firstTextRecord);
    group[25] = static_cast<std::uint8_t>(*firstTextRecord >> 8);
  }
  group[10] = static_cast<std::uint8_t>(entries);
  group[11] = static_cast<std::uint8_t>(entries >> 8);
  const std::uint32_t length = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) group[18 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
  group[22] = static_cast<std::uint8_t>(groups);
  group[23] = static_cast<std::uint8_t>(groups >> 8);
  group.insert(group.end(), body.begin(), body.end());
  PadRecord(group, format);
  out.insert(out.end(), group.begin(), group.end());
}

ByteVector PoBoxRecord(const DirectoryZip& zip, int format) {
  if (!zip.poBox) return {};
  ByteVector record;
  const DirectoryPoBox& box = *zip.poBox;
  AppendGroup(record, zip.zip, box.body, box.entries, box.groups, format, box.lastLine, box.firstTextRecord);
  for (const DirectoryPoBoxGroup& group : box.moreGroups)
    AppendGroup(record, zip.zip, group.body, group.entries, 0, format, box.lastLine, box.firstTextRecord);
  return record;
}

void AddPoBoxFiles(const DirectoryDescription& d, const std::vector<const DirectoryZip*>& zips, FileMap& files) {
  ByteWriter ndx, bin;
  const std::size_t scfArea = kPoBoxHead + kPoBoxEntry * static_cast<std::size_t>(kZipCodes);
  ndx.Fill(scfArea + kScfEntry * kScfs);
  bin.Fill(kFiller);
  AddBlocks(
      zips, bin, ndx, scfArea, [&](const DirectoryZip& zip) { return PoBoxRecord(zip, d.format); },
      [&](const DirectoryZip& zip, std::uint32_t offset, std::uint32_t length) {
        const std::size_t at = kPoBoxHead + kPoBoxEntry * static_cast<std::size_t>(zip.zip);
        ndx.PatchU32LE(at, offset);
        ndx.PatchU32LE(at + 4, length);
        ndx.PatchU8(at + 8, zip.poBox->nibbles);
        ndx.PatchU8(at + 9, zip.poBox->value);
        ndx.PatchU16LE(at + 10, static_cast<std::uint16_t>(zip.poBox->records));
      });
  for (const int scf : d.poBoxScfsWithoutBlock) ndx.PatchBytes(scfArea + kScfEntry * static_cast<std::size_t>(scf), ByteVector(kScfEntry, 0));
  files["pob/pob.ndx"] = ndx.Take();
  files["pob/pob.bin"] = bin.Take();
}

// A rural-route record with its routes: the head (ZIP Code, +8 offset of
// the first route record, +12 route count, byte 28 the flag), the 13-byte
// route records at 32 (bytes 2-3 bit 15 rural, 4-5 the box count
// big-endian, 6-7 the box entries' offset little-endian), then the box
// entries of each route.
ByteVector RoutesRecord(const DirectoryZip& zip) {
  const DirectoryRuralRoutes& routes = *zip.routes;
  ByteVector record(kRoutesStart, 0);
  PutZipText(record, zip.zip);
  record[8] = static_cast<std::uint8_t>(kRoutesStart);
  record[12] = static_cast<std::uint8_t>(routes.routes.size());
  record[13] = static_cast<std::uint8_t>(routes.routes.size() >> 8);
  record[28] = routes.flag ? 1 : 0;
  std::size_t boxes = kRoutesStart + kRouteRecord * routes.routes.size();
  for (const DirectoryRoute& route : routes.routes) {
    ByteVector r(kRouteRecord, 0);
    r[2] = route.rural ? 0x80 : 0;
    r[4] = static_cast<std::uint8_t>(route.boxes >> 8);
    r[5] = static_cast<std::uint8_t>(route.boxes);
    r[6] = static_cast<std::uint8_t>(boxes);
    r[7] = static_cast<std::uint8_t>(boxes >> 8);
    PutRouteFields(r, route);
    record.insert(record.end(), r.begin(), r.end());
    boxes += route.boxEntries.size();
  }
  for (const DirectoryRoute& route : routes.routes) record.insert(record.end(), route.boxEntries.begin(), route.boxEntries.end());
  return record;
}

ByteVector RouteRecord(const DirectoryZip& zip) {
  if (zip.routes) return RoutesRecord(zip);
  if (!zip.ruralRoute) return {};
  ByteVector record(kRouteRecordHead, 0);
  PutZipText(record, zip.zip);
  record.insert(record.end(), zip.ruralRoute->begin(), zip.ruralRoute->end());
  return record;
}

void AddRouteFiles(const DirectoryDescription& d, const std::vector<const DirectoryZip*>& zips, FileMap& files) {
  ByteWriter ndx, bin;
  const std::size_t scfArea = kRouteHead + kRouteEntry * static_cast<std::size_t>(kZipCodes);
  ndx.Fill(scfArea + kScfEntry * kScfs);
  bin.Fill(kFiller);
  // rrt.ndx keeps each record's own length; the block holds it padded.
  AddBlocks(
      zips, bin, ndx, scfArea,
      [&](const DirectoryZip& zip) {
        ByteVector record = RouteRecord(zip);
        PadRecord(record, d.format);
        return record;
      },
      [&](const DirectoryZip& zip, std::uint32_t offset, std::uint32_t) {
        const std::size_t at = kRouteHead + kRouteEntry * static_cast<std::size_t>(zip.zip);
        ndx.PatchU32LE(at, offset);
        ndx.PatchU16LE(at + 4, static_cast<std::uint16_t>(RouteRecord(zip).size()));
      });
  for (const int scf : d.routeScfsWithoutBlock) ndx.PatchBytes(scfArea + kScfEntry * static_cast<std::size_t>(scf), ByteVector(kScfEntry, 0));
  files["rrt/rrt.ndx"] = ndx.Take();
  files["rrt/rrt.bin"] = bin.Take();
}

// A strref.ndx entry's word in the directory words' byte order.
void PatchReferenceWord(ByteWriter& index, std::size_t at, std::uint32_t word, bool little) {
  if (little) index.PatchU32LE(at, word); else index.PatchU32BE(at, word);
}

void AddStreetFiles(const DirectoryDescription& d, const std::vector<const DirectoryZip*>& zips, FileMap& files) {
  ByteWriter index;
  index.Fill(kReferenceHead + kReferenceEntry * static_cast<std::size_t>(kZipCodes));
  index.PatchU8(296, static_cast<std::uint8_t>(d.streetFormat));
  std::vector<ByteWriter> data(kStreetFiles);
  for (ByteWriter& file : data) file.Fill(kFiller);
  ByteVector strfrm = d.firmNames;
  const bool little = d.littleEndianWords;
  for (const DirectoryZip* zip : zips) {
    if (!zip->streets) continue;
    const DirectoryStreetData& streets = *zip->streets;
    ByteWriter& file = data.at(static_cast<std::size_t>(zip->zip / 10000));
    const std::size_t at = kReferenceHead + kReferenceEntry * static_cast<std::size_t>(zip->zip);
    const auto start = static_cast<std::uint32_t>(file.size());
    PatchReferenceWord(index, at, start, little);
    std::uint16_t routes = streets.routesInHeader;
    if (streets.block) {
      const LaidOutStreets laid = LayOutStreets(*streets.block, d.cycle, start, strfrm);
      PatchReferenceWord(index, at + 4, static_cast<std::uint32_t>(laid.bytes.size()), little);
      PatchReferenceWord(index, at + 12, laid.nameList, little);
      PatchReferenceWord(index, at + 20, laid.firmArea, little);
      routes = 1;
      file.Bytes(laid.bytes);
    } else {
      for (std::size_t w = 0; w < 3; ++w) PatchReferenceWord(index, at + 4 + 4 * w, streets.words[w], little);
      file.Bytes(streets.bytes);
    }
    const auto high = static_cast<std::uint8_t>(routes >> 8), low = static_cast<std::uint8_t>(routes);
    index.PatchBytes(at + 24, little ? std::vector<std::uint8_t>{low, high} : std::vector<std::uint8_t>{high, low});
    index.PatchU8(at + 30, streets.county);
    index.PatchU8(at + 32, streets.district);
  }
  files["str/strref.ndx"] = index.Take();
  for (int i = 0; i < kStreetFiles; ++i) files["str/strbin." + Digits(i, 3)] = data[static_cast<std::size_t>(i)].Take();
  files["str/strfrm.chr"] = std::move(strfrm);
}

// cr.ndx: an 8-byte entry per ZIP Code, its route count in bytes 4-5 and
// byte 6 bit 0 set when it has no carrier-route flag.
ByteVector RouteIndex(const std::vector<const DirectoryZip*>& zips) {
  ByteWriter out;
  out.Fill(kRouteIndexEntry * static_cast<std::size_t>(kZipCodes));
  for (const DirectoryZip* zip : zips) {
    const std::size_t at = kRouteIndexEntry * static_cast<std::size_t>(zip->zip);
    out.PatchBytes(at + 4, {static_cast<std::uint8_t>(zip->carrierRoutes >> 8),
                            static_cast<std::uint8_t>(zip->carrierRoutes), zip->carrierRouteFlag ? std::uint8_t{0} : std::uint8_t{1}});
  }
  return out.Take();
}

}  // namespace

void AddZipFiles(const DirectoryDescription& d, FileMap& files) {
  for (const DirectoryZip& zip : d.zips)
    if (zip.zip < 0 || zip.zip >= kZipCodes) throw std::invalid_argument("a ZIP Code is 0 to 99999");
  const std::vector<const DirectoryZip*> zips = InZipOrder(d);
  AddPoBoxFiles(d, zips, files);
  AddRouteFiles(d, zips, files);
  AddStreetFiles(d, zips, files);
  files["str/cr.ndx"] = RouteIndex(zips);
  ByteVector zones;
  for (const std::int32_t zip : d.poBoxZones) AppendText(zones, Digits(zip, 5) + "\r\n");
  files["pob/pobodz.txt"] = zones;
}

}  // namespace testkit::directory

namespace testkit {

ByteVector PoBoxZipData(const DirectoryZip& zip, int format) { return directory::PoBoxRecord(zip, format); }

ByteVector RuralRouteZipData(const DirectoryZip& zip) { return directory::RouteRecord(zip); }

ByteVector CarrierRouteEntries(const std::vector<CarrierRouteEntry>& entries) {
  ByteWriter out;
  for (const CarrierRouteEntry& e : entries)
    out.U16BE(static_cast<std::uint16_t>(e.low)).U16BE(static_cast<std::uint16_t>(e.high)).U16BE(e.route).U8(e.multiMatch).U8(0);
  return out.Take();
}

}  // namespace testkit
