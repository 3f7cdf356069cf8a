// The out folder of the directory writer: out.ndx with its header, sections
// and state table, the city names and texts of out.chr, the city entries,
// segments, SCF table and text index of out.bin, the ZIP Code words of
// out.zip and zipdat.out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "directory_parts.h"
#include "testing/bytes.h"
#include "testing/tarnwick_directory.h"

namespace testkit::directory {

namespace {

constexpr std::size_t kSectionA = 128;
constexpr std::size_t kSectionB = 164;
constexpr std::size_t kSectionC = 180;
constexpr std::size_t kSectionD = 212;
constexpr std::size_t kStateTable = 236;
constexpr std::size_t kStateEntry = 44;
constexpr std::size_t kTrailer = 4096;
// A hundred bits fill twelve bytes and the high half of byte 12. The low half of byte 12 and byte
// 13 are left for the last-block mark and the number of the hundred.
constexpr std::size_t kBitmap = 14;
constexpr std::size_t kCityEntry = 9;
constexpr std::size_t kZipTable = 32;
constexpr int kMaxRun = 16;
constexpr std::uint8_t kLastBlock = 0x04;

// A directory word: big-endian, or little-endian when the description asks.
void PatchWord(ByteWriter& out, std::size_t at, std::uint32_t v, bool little) {
  if (little) {
    out.PatchU16LE(at, static_cast<std::uint16_t>(v & 0xFFFF));
    out.PatchU16LE(at + 2, static_cast<std::uint16_t>(v >> 16));
  } else {
    out.PatchU32BE(at, v);
  }
}

// Where the state's blocks landed in out.chr and out.bin (0: none).
struct StatePlaces {
  // Zero can stand for none because both files begin with kFiller bytes, so no block starts at
  // offset 0.
  std::uint32_t names = 0;
  std::uint32_t cities = 0;
  std::uint32_t segmentList = 0;
};

// A hundred-block bitmap of the ZIP Codes (all of hundred h).
ByteVector Bitmap(int hundred, const std::vector<std::int32_t>& zips, bool last) {
  ByteVector bytes(kBitmap, 0);
  for (const std::int32_t zip : zips) {
    if (zip / 100 != hundred) throw std::invalid_argument("a bitmap's ZIP Codes share one hundred");
    const int k = zip % 100;
    // Bits run from the high end of each byte. ZIP Code 12345 has k = 45, which sets 0x04 in byte
    // 5.
    bytes[static_cast<std::size_t>(k / 8)] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
  }
  if (last) bytes[12] |= kLastBlock;
  // The hundred takes ten bits, the upper two in byte 12 and the rest in byte 13: 999 is 0x3E7 and
  // gives 3 and 0xE7. The OR keeps the bits of ZIP Codes ending in 96 to 99, which share byte 12.
  bytes[12] |= static_cast<std::uint8_t>((hundred >> 8) & 0x03);
  bytes[13] = static_cast<std::uint8_t>(hundred & 0xFF);
  return bytes;
}

// The city's run of bitmaps, one per hundred of its ZIP Codes.
std::vector<ByteVector> CityRun(const DirectoryCity& city) {
  std::map<int, std::vector<std::int32_t>> hundreds;
  for (const std::int32_t zip : city.zips) hundreds[zip / 100].push_back(zip);
  if (hundreds.size() > kMaxRun) throw std::invalid_argument("a city's run holds at most 16 blocks");
  std::vector<ByteVector> run;
  std::size_t left = hundreds.size();
  // The map yields the hundreds in ascending order, and left reaches zero only at the final one.
  // When runEnds is false no block carries the mark, so the run is left without an end.
  for (const auto& [hundred, zips] : hundreds) run.push_back(Bitmap(hundred, zips, --left == 0 && city.runEnds));
  return run;
}

// The city entry; bytes 4-6 hold the single value or the number of
// the first bitmap.
ByteVector CityEntry(const DirectoryCity& city, std::uint32_t firstBitmap) {
  ByteWriter out;
  for (const std::uint8_t b : city.key) out.U8(b);
  const std::uint8_t high = static_cast<std::uint8_t>(city.flags << 4);
  if (city.singleValue) {
    const std::uint32_t v = *city.singleValue & 0x1FFFF;
    // The bit 0x08 tells a single value from a bitmap number. The 17 bits are split 3, 8 and 6,
    // the last six moved to the top of their byte: 70000 gives 4, 69 and 192 before the flags and
    // the mark are added.
    out.U8(static_cast<std::uint8_t>(high | 0x08 | (v >> 14))).U8((v >> 6) & 0xFF).U8((v & 0x3F) << 2);
  } else {
    const std::uint32_t n = firstBitmap & 0x3FFF;
    // The 14-bit number is split 3, 8 and 3, so 0x08 stays clear. Number 2060 gives 1, 1 and 128
    // before the flags are added.
    out.U8(static_cast<std::uint8_t>(high | (n >> 11))).U8((n >> 3) & 0xFF).U8((n & 0x07) << 5);
  }
  return out.Fill(kCityEntry - out.size()).Take();
}

// Per state: its city entries followed by their bitmaps.
void AddCityEntries(const DirectoryState& state, ByteWriter& bin, StatePlaces& places) {
  if (state.cities.empty()) return;
  places.cities = static_cast<std::uint32_t>(bin.size());
  std::vector<ByteVector> bitmaps;
  for (const DirectoryCity& city : state.cities) {
    // The number passed is the count of bitmaps gathered so far for this state, so numbering
    // restarts at 0 in each state. The bitmaps are held back until all entries are written, which
    // keeps the 9-byte entries contiguous.
    bin.Bytes(CityEntry(city, static_cast<std::uint32_t>(bitmaps.size())));
    if (city.singleValue) continue;
    for (ByteVector& bitmap : CityRun(city)) bitmaps.push_back(std::move(bitmap));
  }
  for (const ByteVector& bitmap : bitmaps) bin.Bytes(bitmap);
}

// The segments of all cities in state and city order.
std::vector<const DirectorySegment*> AllSegments(const DirectoryDescription& d) {
  std::vector<const DirectorySegment*> all;
  for (const DirectoryState& state : d.states)
    for (const DirectoryCity& city : state.cities)
      for (const DirectorySegment& segment : city.segments) all.push_back(&segment);
  return all;
}

// Per state: a 3-byte entry per city (first reference, count), then the
// 2-byte references; segment numbers count over the whole directory.
void AddSegmentLists(const DirectoryState& state, std::size_t& nextSegment, ByteWriter& bin,
                     StatePlaces& places) {
  if (state.cities.empty()) return;
  places.segmentList = static_cast<std::uint32_t>(bin.size());
  std::vector<std::uint16_t> references;
  for (const DirectoryCity& city : state.cities) {
    // The position is taken before this city's references are added. Cities with two segments and
    // one segment get (0, 2) and (2, 1).
    bin.U16BE(static_cast<std::uint16_t>(references.size())).U8(static_cast<std::uint8_t>(city.segments.size()));
    for (std::size_t i = 0; i < city.segments.size(); ++i)
      references.push_back(static_cast<std::uint16_t>(nextSegment++));
  }
  for (const std::uint16_t r : references) bin.U16BE(r);
}

// The segment area: one 6-byte record per segment, then one bitmap each.
void AddSegmentArea(const std::vector<const DirectorySegment*>& segments, ByteWriter& bin) {
  for (std::size_t n = 0; n < segments.size(); ++n) {
    // After a zero byte come 18 bits of segment number and 20 bits of value, which meet in the
    // fourth byte. Segment 18 with value 0x12345 is written as 00 00 01 21 23 45.
    const std::uint32_t v = segments[n]->value & 0xFFFFF;
    bin.U8(0)
        .U8((n >> 12) & 0x3F)
        .U8((n >> 4) & 0xFF)
        .U8(static_cast<std::uint8_t>(((n & 0x0F) << 4) | (v >> 16)))
        .U8((v >> 8) & 0xFF)
        .U8(v & 0xFF);
  }
  for (const DirectorySegment* segment : segments) {
    // Bitmap rejects ZIP Codes of mixed hundreds, so the first one speaks for the segment. A
    // segment without ZIP Codes gets an empty bitmap for hundred 0, and every segment has exactly
    // one block, marked as last.
    const int hundred = segment->zips.empty() ? 0 : segment->zips.front() / 100;
    bin.Bytes(Bitmap(hundred, segment->zips, true));
  }
}

// The SCF table (a 16-bit entry per SCF: kind, offset in the information
// area) and the information area.
void AddScfTable(const DirectoryDescription& d, ByteWriter& bin, std::uint32_t& table, std::uint32_t& info) {
  std::vector<std::uint16_t> entries(kScfs, 0);
  ByteVector area;
  for (const DirectoryScf& scf : d.scfs) {
    // Only the start of an SCF's information has to fit the 12 offset bits, so the last piece may
    // run past 0x0FFF. Kind 2 at offset 0x2A gives the entry 0x202A.
    if (area.size() > 0x0FFF) throw std::invalid_argument("the SCF information area is too large");
    entries.at(static_cast<std::size_t>(scf.number)) =
        static_cast<std::uint16_t>((scf.kind & 0x0F) << 12 | area.size());
    area.insert(area.end(), scf.info.begin(), scf.info.end());
  }
  table = static_cast<std::uint32_t>(bin.size());
  for (const std::uint16_t e : entries) {
    if (d.littleEndianWords) bin.U16LE(e); else bin.U16BE(e);
  }
  info = static_cast<std::uint32_t>(bin.size());
  bin.Bytes(area);
}

// The region table: a count n, one 4-byte entry per region whose first half
// o is its record's place (table + o + 4n), then the 8-byte records (+2 ZIP
// offset, +4 add-on, +6 type), all little-endian.
void AddRegions(const std::vector<DirectoryRegion>& regions, ByteWriter& bin, std::uint32_t& table) {
  table = static_cast<std::uint32_t>(bin.size());
  bin.I16LE(static_cast<std::int16_t>(regions.size()));
  // The stored place leaves out the 4n bytes of entries, which the reader adds. With three
  // regions, the second stores 10, and 10 + 12 = 22 is the 2-byte count, 12 bytes of entries and
  // one 8-byte record.
  for (std::size_t i = 0; i < regions.size(); ++i) bin.I16LE(static_cast<std::int16_t>(2 + 8 * i)).U16LE(0);
  for (const DirectoryRegion& r : regions) bin.U16LE(0).I16LE(r.zipOffset).I16LE(r.addOn).I16LE(r.type);
}

void PutDate(const DirectoryDate& date, ByteWriter& ndx) {
  if (!date.binary) {
    if (date.text.size() != 4) throw std::invalid_argument("a text date has four characters");
    // Both forms occupy bytes 103 to 106, so exactly one of them may be written.
    ndx.PatchBytes(103, ByteVector(date.text.begin(), date.text.end()));
    return;
  }
  ndx.PatchU8(103, date.month);
  ndx.PatchU8(104, date.day);
  ndx.PatchU16LE(105, date.year);
}

// The city count is the high half of the word at 26.
void PutStateEntry(ByteWriter& ndx, std::size_t state, const StatePlaces& places, std::size_t cities, bool little) {
  const std::size_t at = kStateTable + kStateEntry * state;
  PatchWord(ndx, at + 14, places.names, little);
  PatchWord(ndx, at + 22, places.cities, little);
  // Five cities make the word 0x00050000. The count's bytes are thus at 26 and 27 in big-endian
  // order, but at 28 and 29 in little-endian order.
  PatchWord(ndx, at + 26, static_cast<std::uint32_t>((cities & 0xFFFF) << 16), little);
  PatchWord(ndx, at + 36, places.segmentList, little);
}

// Offsets found while out.chr and out.bin were laid out.
struct OutPlaces {
  // OutChr and OutBin fill in these offsets and OutNdx writes them to the index, so both must have
  // run before it.
  std::vector<StatePlaces> states;
  std::uint32_t abbreviations = 0, textArea = 0;
  std::uint32_t segmentArea = 0, scfTable = 0, scfInfo = 0, textIndex = 0, baseEntries = 0, regions = 0;
  std::size_t segments = 0;
};

ByteVector OutChr(const DirectoryDescription& d, OutPlaces& places) {
  ByteWriter chr;
  chr.Fill(kFiller);
  std::vector<std::vector<std::string>> abbreviations;
  for (const DirectoryState& state : d.states) abbreviations.push_back({state.abbreviation});
  if (d.regions) {
    for (const DirectoryRegion& region : *d.regions) {
      // The first region without names ends the list; names of later regions are not written, even
      // if they have some.
      if (region.names.empty()) break;
      abbreviations.push_back(region.names);
    }
  }
  places.abbreviations = static_cast<std::uint32_t>(chr.size());
  chr.Bytes(TarnwickTextBlock(abbreviations));
  for (std::size_t s = 0; s < d.states.size(); ++s) {
    // A state without cities keeps the name offset 0 unless the description asks for an empty
    // block.
    if (d.states[s].cities.empty() && !d.states[s].emptyNameBlock) continue;
    std::vector<std::vector<std::string>> names;
    for (const DirectoryCity& city : d.states[s].cities) names.push_back({city.name});
    places.states[s].names = static_cast<std::uint32_t>(chr.size());
    chr.Bytes(TarnwickTextBlock(names));
  }
  places.textArea = static_cast<std::uint32_t>(chr.size());
  for (const ByteVector& text : d.texts) chr.Bytes(text);
  return chr.Take();
}

ByteVector OutBin(const DirectoryDescription& d, OutPlaces& places) {
  ByteWriter bin;
  bin.Fill(kFiller);
  for (std::size_t s = 0; s < d.states.size(); ++s) AddCityEntries(d.states[s], bin, places.states[s]);
  std::size_t nextSegment = 0;
  for (std::size_t s = 0; s < d.states.size(); ++s)
    AddSegmentLists(d.states[s], nextSegment, bin, places.states[s]);
  const std::vector<const DirectorySegment*> segments = AllSegments(d);
  places.segments = segments.size();
  places.segmentArea = static_cast<std::uint32_t>(bin.size());
  AddSegmentArea(segments, bin);
  AddScfTable(d, bin, places.scfTable, places.scfInfo);
  places.textIndex = static_cast<std::uint32_t>(bin.size());
  std::uint32_t offset = 0;
  for (const ByteVector& text : d.texts) {
    // An index entry is 4 bytes, and its second half is the text's offset from the start of the
    // text area. Texts of 30 and 12 bytes get 0 and 30. This relies on OutChr writing the texts in
    // the same order with nothing between them.
    bin.U16BE(0).U16BE(static_cast<std::uint16_t>(offset));
    offset += static_cast<std::uint32_t>(text.size());
  }
  // The place stays 0 when there are no base entries; otherwise it would point at whatever comes
  // next.
  if (!d.baseEntries.empty()) places.baseEntries = static_cast<std::uint32_t>(bin.size());
  for (const std::uint32_t entry : d.baseEntries) bin.U24BE(entry);
  // A region list that is present but empty still writes a table, holding just the count 0.
  if (d.regions) AddRegions(*d.regions, bin, places.regions);
  return bin.Take();
}

ByteVector OutNdx(const DirectoryDescription& d, const OutPlaces& places, std::uint32_t zipTable,
                  std::uint32_t cityTable) {
  ByteWriter ndx;
  // The header and state table must exist before anything is patched into them. The trailer is
  // appended at the end, so it starts right after the last state entry.
  ndx.Fill(kStateTable + kStateEntry * d.states.size());
  ndx.PatchU8(24, static_cast<std::uint8_t>(d.cycle));
  ndx.PatchU8(26, static_cast<std::uint8_t>(d.format));
  // Fields written with PatchU32BE stay big-endian whatever littleEndianWords says; only those
  // going through PatchWord follow it.
  ndx.PatchU32BE(64, kSectionA);
  ndx.PatchU32BE(68, kSectionB);
  ndx.PatchU32BE(72, kSectionD);
  ndx.PatchU32BE(76, kSectionC);
  ndx.PatchU32BE(92, places.segmentArea);
  ndx.PatchBytes(100, {static_cast<std::uint8_t>(places.segments >> 8), static_cast<std::uint8_t>(places.segments)});
  PutDate(d.date, ndx);
  ndx.PatchU8(108, static_cast<std::uint8_t>(d.flag));
  const bool little = d.littleEndianWords;
  PatchWord(ndx, kSectionA + 8, places.textArea, little);
  ndx.PatchU32BE(kSectionA + 12, places.baseEntries);
  PatchWord(ndx, kSectionA + 16, places.textIndex, little);
  // The text index's length in bytes.
  PatchWord(ndx, kSectionA + 32, static_cast<std::uint32_t>(4 * d.texts.size()), little);
  PatchWord(ndx, kSectionB + 8, places.scfTable, little);
  PatchWord(ndx, kSectionB + 12, places.scfInfo, little);
  for (std::size_t k = 0; k < 8; ++k) PatchWord(ndx, kSectionC + 4 * k, zipTable, little);
  // This replaces the eighth word set by the loop above, so it has to come after it.
  PatchWord(ndx, kSectionC + 4 * 7, cityTable, little);
  ndx.PatchU32BE(kSectionD + 8, places.abbreviations);
  PatchWord(ndx, kSectionD + 12, kStateTable, little);
  ndx.PatchBytes(kSectionD + 16, {static_cast<std::uint8_t>(d.states.size() >> 8),
                                  static_cast<std::uint8_t>(d.states.size())});
  ndx.PatchU32BE(kSectionD + 20, places.regions);
  for (std::size_t s = 0; s < d.states.size(); ++s)
    PutStateEntry(ndx, s, places.states[s], d.states[s].cities.size(), little);
  ByteVector trailer(kTrailer, 0);
  for (const auto& [position, mark] : d.trailerMarks) trailer.at(static_cast<std::size_t>(position)) = mark;
  ndx.Bytes(trailer);
  return ndx.Take();
}

// out.zip: the ZIP Code words of table 2, the city entries of table 7.
ByteVector OutZip(const DirectoryDescription& d, std::uint32_t& cityTable) {
  ByteWriter words;
  words.Fill(kZipTable + 4 * static_cast<std::size_t>(kZipCodes));
  ByteWriter cities;
  std::uint32_t next = 0;
  for (const DirectoryZip& zip : d.zips) {
    const std::size_t count = zip.cities.size();
    // With noCityEntries the word holds all 18 bits set instead of an index, yet the cities below
    // are still written and counted.
    const std::uint32_t first = zip.noCityEntries ? 0x3FFFF : next;
    const std::size_t at = kZipTable + 4 * static_cast<std::size_t>(zip.zip);
    // The word packs the on-file bit, three flag bits, an 8-bit count split over two bytes and the
    // 18-bit index of the first city entry. A ZIP Code on file without flags, with three cities
    // from entry 5, gives 80 30 00 05.
    words.PatchU8(at, static_cast<std::uint8_t>((zip.onFile ? 0x80 : 0) | (zip.flags & 0x70) | ((count >> 4) & 0x0F)));
    words.PatchU8(at + 1, static_cast<std::uint8_t>(((count & 0x0F) << 4) | ((first >> 16) & 0x03)));
    words.PatchU8(at + 2, (first >> 8) & 0xFF);
    words.PatchU8(at + 3, first & 0xFF);
    for (const DirectoryZipCity& city : zip.cities) {
      cities.U8((city.city >> 8) & 0x1F).U8(city.city & 0xFF);
      cities.U8((city.secondCity >> 8) & 0x1F).U8(city.secondCity & 0xFF);
      cities.U8(static_cast<std::uint8_t>(((city.kind & 0x03) << 6) | (city.state & 0x3F)));
      // The index counts 5-byte entries, not bytes, over all ZIP Codes in description order.
      ++next;
    }
  }
  cityTable = static_cast<std::uint32_t>(words.size());
  words.Bytes(cities.bytes());
  return words.Take();
}

// zipdat.out: the partial-directory records and their words, the ZIP Codes
// on file and a bit
// per ZIP Code set when it has no carrier-route flag.
ByteVector ZipDat(const DirectoryDescription& d) {
  std::vector<std::int32_t> onFile;
  ByteVector bits(kZipCodes / 8, 0);
  for (const DirectoryZip& zip : d.zips) {
    if (zip.onFile) onFile.push_back(zip.zip);
    // Bits run from the low end here, the reverse of Bitmap: 12345 sets 0x02 in byte 1543. A ZIP
    // Code that the description does not list keeps a clear bit.
    if (!zip.carrierRouteFlag) bits[static_cast<std::size_t>(zip.zip / 8)] |= static_cast<std::uint8_t>(1 << (zip.zip % 8));
  }
  std::sort(onFile.begin(), onFile.end());
  ByteWriter out;
  std::vector<std::uint32_t> words;
  out.U32LE(static_cast<std::uint32_t>(d.zipData.size()));
  std::size_t total = 0;
  for (const auto& [zip, w] : d.zipData) total += w.size();
  out.U32LE(static_cast<std::uint32_t>(total));
  for (const auto& [zip, w] : d.zipData) {
    // The second field is the index of the record's first word in the common list, read before its
    // own words are added. Records with two and three words start at 0 and 2.
    out.I32LE(zip).U32LE(static_cast<std::uint32_t>(words.size())).U16LE(static_cast<std::uint16_t>(w.size()));
    words.insert(words.end(), w.begin(), w.end());
  }
  for (const std::uint32_t w : words) out.U32LE(w);
  out.U32LE(static_cast<std::uint32_t>(onFile.size()));
  for (const std::int32_t zip : onFile) out.I32LE(zip);
  out.Bytes(bits);
  return out.Take();
}

}  // namespace

void AddOutFiles(const DirectoryDescription& d, FileMap& files) {
  OutPlaces places;
  // OutChr and OutBin index this list by state, so it needs its full size first.
  places.states.resize(d.states.size());
  files["out/out.chr"] = OutChr(d, places);
  files["out/out.bin"] = OutBin(d, places);
  std::uint32_t cityTable = 0;
  files["out/out.zip"] = OutZip(d, cityTable);
  // The index comes after the other three because it stores the offsets found in places and the
  // cityTable set by OutZip.
  files["out/out.ndx"] = OutNdx(d, places, kZipTable, cityTable);
  files["out/zipdat.out"] = ZipDat(d);
}

}  // namespace testkit::directory
