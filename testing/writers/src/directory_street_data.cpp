// The street data of a ZIP Code laid out from the directory's format: the
// header, carrier-route entries, street list, street records, firm-name
// table, gross ranges, holdout data, sub-range/holdout table, street-name
// list and firm-name area, with the firm names' texts for strfrm.chr.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "directory_parts.h"
#include "testing/bytes.h"
#include "testing/tarnwick_directory.h"
#include "testing/tarnwick_name_lists.h"

namespace testkit::directory {

namespace {

// Lays out one ZIP Code's street block in memory. Ranges are placed first, because the records
// carry their offsets; placing them also fills the holdout data, the shared table and the firm
// areas, whose sizes at that moment serve as keys and indexes. Records and street-list entries
// follow, both relying on one flattened record order. LayOutStreets then sets the areas behind a
// blank header and patches in their positions. The caller's strfrm buffer gathers firm texts
// across calls, so a block's text offsets depend on what was laid out before it.
constexpr std::size_t kStreetHeader = 96;
constexpr std::size_t kFirmNameField = 60;
// 63 is 0x3F, so a piece's length byte stays below 0x40, the byte that announces a common piece.
constexpr std::size_t kLongestFirmPiece = 63;
constexpr std::uint32_t kLargestHoldoutKey = 0x7FFFFF;
constexpr std::uint8_t kFrm = 0x80, kExtended = 0xC0;
constexpr std::uint8_t kFirmMark = 0x80, kFirmAreaEnd = 0xC0;
constexpr std::uint8_t kCommonFirmPiece = 0x40;

// The widths of the directory's format generation (cycle 4 on: the newer
// one; cycle 7 on: 16-bit street-list words).
struct StreetFormat {
  explicit StreetFormat(int cycle)
      : newer(cycle >= 4), listWords(cycle >= 7), record(newer ? 17 : 13), wide(newer ? 22 : 18),
        entry(newer ? 6 : 5) {}
  // The width initializers read newer, so it has to stay declared ahead of them.
  bool newer, listWords;
  std::size_t record, wide, entry;
};

// The areas behind the records, filled range by range.
struct StreetAreas {
  // Sub-ranges and holdouts go into the same table, so an index into it counts both kinds.
  ByteWriter ranges, holdoutData, table, firmTable;
  ByteWriter firmArea;
  std::uint16_t firms = 0;
};

// An explicit size wins. Otherwise it is half of the first range's number bytes, which hold a low
// and a high bound: 6 bytes give 3. AddRange holds every range of the record to this size.
std::uint8_t GrossSizeOf(const StreetRecord& record) {
  if (record.grossSize) return *record.grossSize;
  if (record.ranges.empty()) return 0;
  return static_cast<std::uint8_t>(record.ranges.front().numbers.size() / 2);
}

// Gives the index the next appended entry will have, so it must be read before appending. The
// division is exact because both kinds of entry are format.entry bytes wide: 30 bytes are six
// entries at cycle 3 and five at cycle 4.
std::uint16_t TableIndex(const StreetAreas& areas, const StreetFormat& format) {
  return static_cast<std::uint16_t>(areas.table.size() / format.entry);
}

// Each bound keeps 12 bits, the top four sharing a byte with oddEven or algorithm: a low of 1234
// (0x4D2) puts 4 in the first byte's low nibble and 0xD2 in the second byte.
void AddSubRange(const StreetSubRange& s, const StreetFormat& format, StreetAreas& areas) {
  areas.table.U8(static_cast<std::uint8_t>(s.oddEven | ((s.low >> 8) & 0x0F)))
      .U8(static_cast<std::uint8_t>(s.low))
      .U8(static_cast<std::uint8_t>(s.algorithm | ((s.high >> 8) & 0x0F)))
      .U8(static_cast<std::uint8_t>(s.high))
      .U8(s.segment);
  if (format.newer) areas.table.U8(0);
}

// The firm's name in pieces of one-code characters, closed by a zero byte;
// as in every group directory the codes are stored last character first.
void AddFirmName(const std::string& name, StreetAreas& areas) {
  std::vector<std::uint8_t> codes = TarnwickCodes(name);
  std::reverse(codes.begin(), codes.end());
  for (std::size_t at = 0; at < codes.size(); at += kLongestFirmPiece) {
    const std::size_t n = std::min(kLongestFirmPiece, codes.size() - at);
    areas.firmArea.U8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) areas.firmArea.U8(codes[at + i]);
  }
  areas.firmArea.U8(0);
}

void AddFirm(const std::string& name, std::uint16_t entry, const StreetFormat& format, StreetAreas& areas,
             ByteVector& strfrm, std::optional<std::uint16_t> commonPiece) {
  if (name.size() > kFirmNameField) throw std::invalid_argument("a firm name has at most 60 characters");
  areas.firmTable.U16BE(entry);
  // Taken before the name is appended, so it points at the name's first byte; the older format
  // stores no offset.
  if (format.newer) areas.firmTable.U32LE(static_cast<std::uint32_t>(strfrm.size()));
  strfrm.insert(strfrm.end(), name.begin(), name.end());
  // Each text fills exactly 60 bytes: a 12-character name is followed by 48 zeros.
  strfrm.resize(strfrm.size() + kFirmNameField - name.size(), 0);
  // The common piece goes ahead of the firm's own pieces, and the zero byte from AddFirmName
  // closes both.
  if (commonPiece) areas.firmArea.U8(kCommonFirmPiece).U16BE(*commonPiece);
  AddFirmName(name, areas);
  ++areas.firms;
}

void AddHoldout(const StreetHoldout& h, const StreetFormat& format, StreetAreas& areas, ByteVector& strfrm) {
  // The key is where this holdout's optional fields begin in the holdout data, so it is read
  // before they are written. A holdout without such fields adds no data, and the next one gets the
  // same key.
  const auto key = static_cast<std::uint32_t>(areas.holdoutData.size());
  if (key > (format.newer ? kLargestHoldoutKey : 0xFFFFu)) throw std::invalid_argument("holdout data too large");
  // Bits 0x02 to 0x10 are set below as each optional field is written. The fields have no tags, so
  // their order and these bits are what tells them apart.
  std::uint8_t flags = static_cast<std::uint8_t>(h.otherFlags | (h.firm ? 0x01 : 0));
  if (h.secondaryLow) {
    areas.holdoutData.Bytes(TarnwickCountedText(*h.secondaryLow));
    flags |= 0x02;
  }
  if (h.secondaryHigh) {
    areas.holdoutData.Bytes(TarnwickCountedText(*h.secondaryHigh));
    flags |= 0x04;
  }
  if (h.addOnHigh) {
    areas.holdoutData.U16BE(*h.addOnHigh);
    flags |= 0x08;
  }
  if (h.designator) {
    areas.holdoutData.U8(*h.designator);
    flags |= 0x10;
  }
  // The holdout's own index, read before its entry is appended, so that the firm table can refer
  // back to it.
  const std::uint16_t entry = TableIndex(areas, format);
  if (format.newer) areas.table.U24BE(key); else areas.table.U16BE(static_cast<std::uint16_t>(key));
  areas.table.U16BE(h.addOn).U8(flags);
  if (h.firmName) AddFirm(*h.firmName, entry, format, areas, strfrm, h.commonFirmPiece);
}

void AddRange(const StreetGrossRange& range, std::uint8_t grossSize, const StreetFormat& format, StreetAreas& areas,
              ByteVector& strfrm) {
  // The record stores a single gross size, so a range of another length would shift everything
  // after it.
  if (range.numbers.size() != 2u * grossSize) throw std::invalid_argument("a range's numbers take twice the gross size");
  if (!range.subRanges.empty() && !range.holdouts.empty())
    throw std::invalid_argument("a range has sub-ranges or holdouts, not both");
  const bool bins = !range.subRanges.empty() || !range.holdouts.empty();
  const auto count = static_cast<std::uint16_t>(range.subRanges.size() + range.holdouts.size());
  std::uint8_t marks = range.frm ? kFrm : 0;
  // An extension replaces the mark set for frm; 0xC0 contains the 0x80 bit as well.
  if (range.extension || range.extensionBytes) marks = kExtended;
  // With sub-ranges or holdouts the first word is the index of the first of them, which are
  // appended below; without them it is the add-on itself and the count is 0.
  areas.ranges.U16BE(bins ? TableIndex(areas, format) : range.addOn).U16LE(count).U8(range.flags).U8(marks);
  areas.ranges.Bytes(range.numbers);
  if (range.extensionBytes) {
    for (const std::uint8_t b : *range.extensionBytes) areas.ranges.U8(b);
  } else if (range.extension) {
    areas.ranges.U8(*range.extension).U8(0).U8(0);
  }
  for (const StreetSubRange& s : range.subRanges) AddSubRange(s, format, areas);
  for (const StreetHoldout& h : range.holdouts) AddHoldout(h, format, areas, strfrm);
}

// The offset counts from the start of the ranges area, not of the block.
struct RecordRanges {
  std::uint32_t offset = 0;
  std::int16_t count = 0;
};

// The pointers lead into the block, which must outlive them. A record's position here is the
// number that rangesOf and the street list use.
std::vector<const StreetRecord*> RecordsOf(const DirectoryStreetBlock& block) {
  std::vector<const StreetRecord*> records;
  for (const DirectoryStreet& street : block.streets)
    for (const StreetRecord& record : street.records) records.push_back(&record);
  return records;
}

std::vector<RecordRanges> AddRanges(const std::vector<const StreetRecord*>& records, const StreetFormat& format,
                                    StreetAreas& areas, ByteVector& strfrm) {
  std::vector<RecordRanges> placed(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    placed[i] = {static_cast<std::uint32_t>(areas.ranges.size()), static_cast<std::int16_t>(records[i]->ranges.size())};
    for (const StreetGrossRange& range : records[i]->ranges)
      AddRange(range, GrossSizeOf(*records[i]), format, areas, strfrm);
  }
  // Overrides wait until all ranges are placed, so rangesOf may name a later record. Going upward,
  // a record that borrows from an earlier one also takes that one's overrides. An index past the
  // end throws.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StreetRecord& r = *records[i];
    if (r.rangesOf) placed[i] = placed.at(*r.rangesOf);
    if (r.rangeOffset) placed[i].offset = *r.rangeOffset;
    if (r.rangeCount) placed[i].count = *r.rangeCount;
  }
  return placed;
}

void AddRecord(const StreetRecord& r, const RecordRanges& ranges, bool wide, const StreetFormat& format,
               ByteWriter& out) {
  // The offset has 25 bits: 24 go into three bytes and the top one into bit 0 of the flags byte,
  // which is why that flag is masked off. 0x1234567 is stored as 67 45 23 with the bit set.
  const std::uint32_t offset = ranges.offset & 0x1FFFFFF;
  out.U8(r.suffix)
      .U8(static_cast<std::uint8_t>((r.preDirectional & 0x0F) | r.grossType << 4))
      .U8(static_cast<std::uint8_t>((r.postDirectional & 0x0F) | GrossSizeOf(r) << 4))
      .I16LE(r.baseFirst)
      .I16LE(r.baseSecond)
      .U24LE(offset & 0xFFFFFF)
      .U8(static_cast<std::uint8_t>((r.flags & 0xFE) | offset >> 24))
      .I16LE(ranges.count);
  // Four more bytes bring the record from 13 to 17: the primary name in 29 bits, with the name
  // type in the top three.
  if (format.newer)
    out.U16LE(static_cast<std::uint16_t>(r.primaryName))
        .U8(static_cast<std::uint8_t>(r.primaryName >> 16))
        .U8(static_cast<std::uint8_t>(((r.primaryName >> 24) & 0x1F) | r.nameType << 5));
  if (wide) out.Bytes(TarnwickPackedKey(r.lastLine));
}

void AddStreetListEntry(std::size_t first, std::size_t count, const StreetFormat& format, ByteWriter& out) {
  if (format.listWords) {
    out.U16LE(static_cast<std::uint16_t>(first)).U16LE(static_cast<std::uint16_t>(count));
    return;
  }
  // Packs a 14-bit first record and a 10-bit count: first 300 with count 5 becomes 4, 176, 5, 0,
  // since 300 is 4 * 64 + 44 and 44 << 2 is 176.
  out.U8(static_cast<std::uint8_t>(first >> 6))
      .U8(static_cast<std::uint8_t>((first & 0x3F) << 2 | ((count >> 8) & 0x03)))
      .U8(static_cast<std::uint8_t>(count))
      .U8(0);
}

ByteVector PlainStreetNameList(const DirectoryStreetBlock& block) {
  std::vector<std::vector<std::string>> names;
  for (const DirectoryStreet& street : block.streets) {
    if (street.name.common) throw std::invalid_argument("a common street group has no plain name list form");
    names.push_back(street.name.names);
  }
  return TarnwickTextBlock(names);
}

// An empty result makes LayOutStreets leave the list out and record a length of 0. A computed
// character index takes precedence over the block's own checkpoints.
ByteVector StreetNameListOf(const DirectoryStreetBlock& block) {
  if (!block.nameList) return {};
  if (block.plainNameList) return PlainStreetNameList(block);
  std::vector<TarnwickStreetGroup> groups;
  for (const DirectoryStreet& street : block.streets) groups.push_back(street.name);
  return TarnwickStreetNameList(groups, block.characterIndex ? TarnwickCharacterIndex(groups) : block.checkpoints);
}

}  // namespace

// The header's offsets count from the block's start, while the returned nameList and firmArea
// include at, the block's position in its data file.
LaidOutStreets LayOutStreets(const DirectoryStreetBlock& block, int cycle, std::uint32_t at, ByteVector& strfrm) {
  const StreetFormat format(cycle);
  const std::vector<const StreetRecord*> records = RecordsOf(block);
  StreetAreas areas;
  const std::vector<RecordRanges> ranges = AddRanges(records, format, areas, strfrm);
  ByteWriter list, recordBytes;
  std::size_t first = 0;
  for (const DirectoryStreet& street : block.streets) {
    // listedCount changes only the count shown; first still advances by the real number of
    // records, so later streets keep pointing at their own.
    AddStreetListEntry(first, street.listedCount.value_or(street.records.size()), format, list);
    first += street.records.size();
  }
  for (std::size_t i = 0; i < records.size(); ++i) AddRecord(*records[i], ranges[i], block.wide, format, recordBytes);
  const ByteVector routes = CarrierRouteEntries(block.routes);
  const ByteVector names = StreetNameListOf(block);
  ByteVector firmArea;
  if (areas.firms > 0) {
    firmArea.push_back(kFirmMark);
    firmArea.insert(firmArea.end(), areas.firmArea.bytes().begin(), areas.firmArea.bytes().end());
    firmArea.push_back(kFirmAreaEnd);
  }

  ByteWriter out;
  out.Fill(kStreetHeader);
  out.Bytes(routes);
  // Appends an area and returns where it began. The order of the calls below is therefore the
  // order of the areas, and an empty area gets the offset of the next.
  const auto place = [&out](const ByteVector& bytes) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    out.Bytes(bytes);
    return offset;
  };
  out.PatchU32BE(8, place(list.bytes()));
  out.PatchU32BE(12, place(recordBytes.bytes()));
  out.PatchU32LE(20, place(areas.firmTable.bytes()));
  out.PatchU32BE(24, place(areas.ranges.bytes()));
  out.PatchU32BE(28, place(areas.holdoutData.bytes()));
  out.PatchU32BE(32, place(areas.table.bytes()));
  LaidOutStreets laid;
  if (!names.empty()) laid.nameList = at + place(names);
  if (!firmArea.empty()) laid.firmArea = at + place(firmArea);
  // The routes directly follow the fixed-size header, so their length is enough to find them.
  out.PatchU32LE(72, static_cast<std::uint32_t>(routes.size()));
  out.PatchU32BE(76, static_cast<std::uint32_t>(names.size()));
  out.PatchU32BE(84, static_cast<std::uint32_t>(firmArea.size()));
  out.PatchBytes(88, {static_cast<std::uint8_t>(block.streets.size() >> 8), static_cast<std::uint8_t>(block.streets.size())});
  out.PatchBytes(92, {static_cast<std::uint8_t>(areas.firms >> 8), static_cast<std::uint8_t>(areas.firms)});
  out.PatchU16LE(94, block.wide ? 1 : 0);
  laid.bytes = out.Take();
  return laid;
}

}  // namespace testkit::directory

namespace testkit {

// Six bytes, which makes a gross size of 3.
ByteVector GrossNumbers0(std::uint32_t low, std::uint32_t high) { return ByteWriter().U24BE(low).U24BE(high).Take(); }

// Two digits share a byte, the first in the high nibble, so ten digits take five bytes per bound
// and the gross size is 5.
ByteVector GrossNumbers1(const std::array<std::uint8_t, 10>& low, const std::array<std::uint8_t, 10>& high) {
  ByteWriter out;
  for (const auto* nibbles : {&low, &high})
    for (std::size_t i = 0; i < 10; i += 2)
      out.U8(static_cast<std::uint8_t>(((*nibbles)[i] & 0x0F) << 4 | ((*nibbles)[i + 1] & 0x0F)));
  return out.Take();
}

// Shorter texts are filled with zeros on the left, so "12A" is encoded as "000000012A".
ByteVector GrossNumbers2(const std::string& low, const std::string& high) {
  ByteVector out;
  for (const std::string* text : {&low, &high}) {
    if (text->size() > 10) throw std::invalid_argument("a range text has at most ten characters");
    const std::vector<std::uint8_t> codes = TarnwickCodes(std::string(10 - text->size(), '0') + *text);
    out.insert(out.end(), codes.begin(), codes.end());
  }
  return out;
}

// A flag byte and three number bytes per bound, eight in all, for a gross size of 4.
ByteVector GrossNumbers3(std::uint8_t lowFlag, std::uint32_t low, std::uint8_t highFlag, std::uint32_t high) {
  return ByteWriter().U8(lowFlag).U24BE(low).U8(highFlag).U24BE(high).Take();
}

}  // namespace testkit
