// The ZIP Code side of the directory images: ZIP words and their city
// entries in out.zip, zipdat.out, the carrier-route bits of cr.ndx, the SCF
// table and the trailer marks.
#include <cstring>

#include "database/access/directory_accessors.h"
#include "database/access/directory_words.h"
#include "database/access/image_reads.h"
#include "database/access/packed_code.h"
#include "database/open/loader_helpers.h"
#include "lookup/lookup_options.h"

namespace {

// Exclusive upper bound: 99999 is the highest code accepted. ZipWordOf refuses 0, while
// GetZipCarrierRouteFlag takes it as a valid index.
constexpr std::int32_t kZipCodeCount = 100000;
constexpr std::uint64_t kZipWordsWord = 8;
constexpr std::uint64_t kZipCitiesWord = 28;
constexpr std::uint64_t kZipCityBytes = 5;
constexpr std::uint64_t kZipRecordBytes = 10;
constexpr std::uint64_t kTrailerBytes = 4096;

// The two fields asked for, 8 and 28, hold base offsets within out.zip: where the ZIP words begin
// and where the city entries begin.
std::uint32_t ZipSectionWord(std::uint64_t field) {
  const DirectorySections& s = directoryData.sections;
  return s.mapped ? ReadDirectoryWord(directoryData.outNdx.View(), s.sectionC + field) : 0;
}

// ZIP Codes run from 1 to 99999: 0 has no word.
const std::uint8_t* ZipWordOf(std::int32_t zip) {
  if (zip < 1 || zip >= kZipCodeCount) return nullptr;
  const FileImage& image = directoryData.outZip;
  if (image.bytes == nullptr) return nullptr;
  // The words form a table indexed by the ZIP Code itself, four bytes each, so ZIP 501 is read
  // 2004 bytes past the base.
  return ImageAt(image, ZipSectionWord(kZipWordsWord) + 4ull * static_cast<std::uint32_t>(zip), 4);
}

// A ZIP's city entries: present only when its word and all its entries
// lie in out.zip.
struct ZipCities {
  bool present = false;
  const std::uint8_t* first = nullptr;
  int count = 0;
  DecodedZipCity Entry(int i) const {
    const std::uint8_t* e = first + kZipCityBytes * static_cast<std::uint64_t>(i);
    DecodedZipCity out;
    // City and link are 13-bit numbers, high part first: bytes 0x21 0x05 give 1 * 256 + 5 = 261.
    // The top three bits of the high byte are dropped here. The fifth byte splits into two flag
    // bits and a state number of 0 to 63.
    out.city = static_cast<std::uint16_t>((e[0] & 0x1F) * 256 + e[1]);
    out.link = static_cast<std::uint16_t>((e[2] & 0x1F) * 256 + e[3]);
    out.entryFlags = static_cast<std::uint8_t>(e[4] & 0xC0);
    out.state = static_cast<std::uint8_t>(e[4] & 0x3F);
    return out;
  }
};

// Tells three cases apart: not present (no word, or entries that run outside out.zip), present
// with a count of 0 (a word that names no entries), and present with entries. Callers that loop
// over the count need no check of their own, as it stays 0 in the first two cases.
ZipCities CitiesOf(std::int32_t zip) {
  ZipCities cities;
  const std::uint8_t* word = ZipWordOf(zip);
  if (word == nullptr) return cities;
  DecodedZipWord decoded;
  DirectoryImageAccessors::DecodeZipWord(decoded, word);
  if (decoded.entryIndex == kNoZipEntries || decoded.entryCount == 0) {
    cities.present = true;
    return cities;
  }
  const std::uint64_t at = ZipSectionWord(kZipCitiesWord) + kZipCityBytes * decoded.entryIndex;
  // The whole run is asked for at once, which is why Entry can index without a bounds check as
  // long as i stays below count.
  cities.first = ImageAt(directoryData.outZip, at, kZipCityBytes * decoded.entryCount);
  if (cities.first == nullptr) return cities;
  cities.present = true;
  cities.count = decoded.entryCount;
  return cities;
}

// zipdat.out's parts, each bounded by the image.
struct ZipDat {
  std::uint64_t records = 0;    // N1
  std::uint64_t words = 0;      // N2
  std::uint64_t listAt = 0;     // L
  std::uint64_t onFile = 0;     // N3, cut to what the image holds
  std::uint64_t bitmapAt = 0;
};

// The parts follow one another: 8 bytes of counts, the 10-byte records, the 4-byte words, the list
// count, the list, the bitmap. With 2 records, 3 words and 5 listed codes, listAt is 8 + 20 + 12 =
// 40 and bitmapAt is 40 + 4 + 20 = 64.
ZipDat ReadZipDat() {
  const FileImage& image = directoryData.zipdat;
  ZipDat z;
  const std::uint64_t size = image.bytes ? image.size : 0;
  if (size < 8) return z;
  z.records = ReadLittleEndian(image.View(), 0, 4);
  z.words = ReadLittleEndian(image.View(), 4, 4);
  z.listAt = 8 + kZipRecordBytes * z.records + 4 * z.words;
  // From here listAt is set but onFile and bitmapAt stay 0, so callers test bitmapAt for 0 before
  // using the bitmap.
  if (z.listAt + 4 > size) return z;
  z.onFile = ReadLittleEndian(image.View(), z.listAt, 4);
  // Cutting the count keeps ZipListed inside the image: with listAt 40 and a size of 100, at most
  // (100 - 40 - 4) / 4 = 14 codes are searched.
  if (z.onFile > (size - z.listAt - 4) / 4) z.onFile = (size - z.listAt - 4) / 4;
  z.bitmapAt = z.listAt + 4 + 4 * z.onFile;
  return z;
}

std::int32_t ImageInt(std::uint64_t offset) {
  return static_cast<std::int32_t>(ReadLittleEndian(directoryData.zipdat.View(), offset, 4));
}

// Binary search over the half-open range from low to high; it relies on the list being in
// ascending order as signed 32-bit numbers.
bool ZipListed(const ZipDat& z, std::int32_t zip) {
  std::uint64_t low = 0, high = z.onFile;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    const std::int32_t order = CompareZipCodes(zip, ImageInt(z.listAt + 4 + 4 * mid));
    if (order == 0) return true;
    if (order < 0) high = mid; else low = mid + 1;
  }
  return false;
}

// strncmp over at most five bytes.
bool KeysEqual(const std::uint8_t* a, const std::uint8_t* b) {
  for (int i = 0; i < 5; ++i) {
    if (a[i] != b[i]) return false;
    // A zero in both keys ends the comparison, so bytes after it may differ: 41 42 00 01 and 41 42
    // 00 02 count as equal.
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace

// Compares instead of subtracting, so no pair of values can overflow.
std::int32_t CompareZipCodes(std::int32_t a, std::int32_t b) { return a == b ? 0 : (a < b ? -1 : 1); }

// The word packs an 8-bit count and an 18-bit index across byte borders. Bytes 80 31 02 05 give
// flagsC0 0x80, a count of 0 * 16 + 3 = 3 and an index of 65536 + 517 = 66053.
void DirectoryImageAccessors::DecodeZipWord(DecodedZipWord& out, const std::uint8_t* w) {
  ClearWordAndItems(out);
  out.entryIndex = static_cast<std::uint32_t>((w[1] & 0x03) << 16 | w[2] << 8 | w[3]);
  out.flagsC0 = static_cast<std::uint8_t>(w[0] & 0xC0);
  out.flag20 = static_cast<std::uint8_t>(w[0] & 0x20);
  out.entryCount = static_cast<std::uint16_t>((w[0] & 0x0F) << 4 | w[1] >> 4);
}

std::int32_t DirectoryImageAccessors::IsZipOnFile(std::int32_t zip) {
  if (lookupOptions.Get(Option::kPartialDirectory) != 0 || lookupOptions.Get(Option::kFirmNamesStreamed) != 0) {
    const ZipDat z = ReadZipDat();
    // zipdat.out decides only when more than 100 bytes follow the start of its list, measured
    // against both sizes; otherwise the answer falls back to the ZIP word's 0x80 bit. A listAt of
    // 0 means the image was too short for its two counts.
    if (z.listAt != 0 && z.listAt + 100 < directoryData.zipdatSize && z.listAt + 100 < directoryData.zipdat.size)
      return ZipListed(z, zip) ? 1 : 0;
  }
  const std::uint8_t* word = ZipWordOf(zip);
  return word != nullptr && (word[0] & 0x80) != 0 ? 1 : 0;
}

// A ZIP Code without a word answers 0, the same as one whose bit is clear.
std::int32_t IsZipFlag40(std::int32_t zip) {
  const std::uint8_t* word = ZipWordOf(zip);
  return word != nullptr && (word[0] & 0x40) != 0 ? 1 : 0;
}

// Tested on the raw byte because DecodeZipWord does not keep bit 0x10.
std::int32_t IsZipFlag10(std::int32_t zip) {
  const std::uint8_t* word = ZipWordOf(zip);
  return word != nullptr && (word[0] & 0x10) != 0 ? 1 : 0;
}

// Answers -1 for no word, 0 for an unknown ZIP Code and 1 otherwise. A 1 does not promise city
// entries: the word 80 00 00 00 gets 1 although its entry count is 0.
std::int32_t HasZipEntry(std::int32_t zip) {
  const std::uint8_t* word = ZipWordOf(zip);
  if (word == nullptr) return -1;
  // An empty word (no flags, no entries) stands for a ZIP Code the
  // directory does not know, like the word whose entry index is all ones.
  if (word[0] == 0 && word[1] == 0 && word[2] == 0 && word[3] == 0) return 0;
  DecodedZipWord decoded;
  DirectoryImageAccessors::DecodeZipWord(decoded, word);
  return decoded.entryIndex == kNoZipEntries ? 0 : 1;
}

// Writes the first entry's link, then the city of each entry that passes the filter and differs
// from that link. Answers the number written, -1 when capacity is below the entry count or no
// entry has the wanted state, and -2 when the entries cannot be read or, under kAnyState, lie in
// more than one state.
std::int32_t DirectoryImageAccessors::GetZipCities(std::int32_t zip, std::int32_t filter, RecordLocator* records,
                                                   std::int32_t capacity) {
  const ZipCities cities = CitiesOf(zip);
  if (!cities.present) return -2;
  if (cities.count > capacity) return -1;
  // With no entries, kAnyState passes and the answer is 0, while a given state finds no match and
  // answers -1.
  bool filterFound = filter == kAnyState;
  for (int i = 0; i < cities.count && !filterFound; ++i) filterFound = cities.Entry(i).state == filter;
  if (!filterFound) return -1;
  std::int32_t written = 0;
  std::int32_t firstLink = -1, firstState = -1;
  for (int i = 0; i < cities.count; ++i) {
    const DecodedZipCity e = cities.Entry(i);
    if (i == 0) {
      firstLink = e.link;
      firstState = e.state;
      records[written++].Set(e.link, e.state, nullptr);
    }
    // Records already written stay in the caller's array on this exit.
    if (filter == kAnyState && e.state != firstState) return -2;
    if (filter != kAnyState && e.state != filter) continue;
    // The first entry can yield two records, its link and its city, so n entries can want n + 1
    // places; the test against capacity stops the extra one.
    if (e.city != firstLink && written < capacity) records[written++].Set(e.city, e.state, nullptr);
  }
  return written;
}

// With a city of 0 or more, answers the link of the entry matching both city and state. With a
// negative city, looks for one link that the ZIP Code's entries agree on. A state of -1 is
// replaced, in the caller's variable too, by the first entry's state.
std::int32_t DirectoryImageAccessors::ResolveZipCity(std::int32_t city, std::int32_t& state, std::int32_t zip) {
  const ZipCities cities = CitiesOf(zip);
  if (!cities.present) return -1;
  if (cities.count == 0) return -1;
  if (state == -1) state = cities.Entry(0).state;
  if (city >= 0) {
    for (int i = 0; i < cities.count; ++i) {
      const DecodedZipCity e = cities.Entry(i);
      if (e.city == city && e.state == state) return e.link;
    }
    return -1;
  }
  std::int32_t m = -1, o = -1, last = -1;
  for (int i = 0; i < cities.count; ++i) {
    const DecodedZipCity e = cities.Entry(i);
    last = e.link;
    if (i == 0) {
      m = e.link;
      o = e.city;
    } else if (e.link == m) {
      continue;
    } else if (e.city == m) {
      // This entry's city is the link held so far, so the chain is followed one step. Entries
      // (city 10, link 20) and (city 20, link 30) move the held link from 20 to 30.
      m = e.link;
      o = e.city;
    } else if (e.link == o) {
      continue;
    } else {
      // Both numbers come from 16-bit fields and so are never negative; the calls take the
      // exact-match branch above and recursion stops one level down.
      const std::int32_t fromCandidate = ResolveZipCityArgs(o, state, zip);
      if (fromCandidate != ResolveZipCityArgs(e.link, state, zip)) return -1;
      m = fromCandidate;
      last = fromCandidate;
    }
  }
  return cities.Entry(cities.count - 1).state == state ? last : -1;
}

// Takes the state by value, so a -1 filled in by ResolveZipCity does not reach the caller.
std::int32_t DirectoryImageAccessors::ResolveZipCityArgs(std::int32_t city, std::int32_t state, std::int32_t zip) {
  return ResolveZipCity(city, state, zip);
}

std::int32_t DirectoryImageAccessors::FindZipCityByKey(std::int32_t zip, const std::uint8_t* key, std::int32_t* city,
                                                       std::int32_t* state) {
  const ZipCities cities = CitiesOf(zip);
  for (int i = 0; i < cities.count; ++i) {
    const DecodedZipCity e = cities.Entry(i);
    std::uint8_t packed[5] = {};
    const std::uint8_t* entry = GetCityEntry(e.city, e.state);
    // Entries whose city has no directory entry are passed over before a key is built for them.
    if (entry == nullptr) continue;
    GetEntryKey(e.city, e.state, packed);
    if (!KeysEqual(packed, key)) continue;
    // Either output may be null, and both are left untouched when no key matches.
    if (city != nullptr) *city = e.city;
    if (state != nullptr) *state = e.state;
    return 0;
  }
  return -1;
}

std::int32_t DirectoryImageAccessors::ZipHasCity(std::int32_t city, std::int32_t state, std::int32_t zip) {
  const ZipCities cities = CitiesOf(zip);
  for (int i = 0; i < cities.count; ++i) {
    const DecodedZipCity e = cities.Entry(i);
    // A city counts as belonging to the ZIP Code whether it appears as an entry's own city or as
    // its link.
    if (e.state == state && (e.city == city || e.link == city)) return 1;
  }
  return 0;
}

std::int32_t DirectoryImageAccessors::ZipCityHasFlag40(std::int32_t city, std::int32_t state, std::int32_t zip) {
  if (city < 0 || state < 0) return 0;
  const ZipCities cities = CitiesOf(zip);
  for (int i = 0; i < cities.count; ++i) {
    const DecodedZipCity e = cities.Entry(i);
    // The first entry with this city and state decides; a later duplicate is not looked at.
    if (e.city == city && e.state == state) return (e.entryFlags & 0x40) != 0 ? 1 : 0;
  }
  return 0;
}

// The first entry with the link decides. States are 0 to 63, so -1 can only mean that none was
// found.
std::int32_t DirectoryImageAccessors::GetZipLinkState(std::int32_t zip, std::int32_t link) {
  const ZipCities cities = CitiesOf(zip);
  for (int i = 0; i < cities.count; ++i) {
    const DecodedZipCity e = cities.Entry(i);
    if (e.link == link) return e.state;
  }
  return -1;
}

const std::uint8_t* DirectoryImageAccessors::FindZipDataRecord(std::int32_t zip, std::int32_t* count) {
  if (count != nullptr) *count = 0;
  if (lookupOptions.Get(Option::kPartialDirectory) == 0) return nullptr;
  const ZipDat z = ReadZipDat();
  const FileImage& image = directoryData.zipdat;
  // The records and words lie before the list, so once the list count fits, reads inside the loop
  // are within the image. An image too short for the header has a record count of 0 and never
  // enters the loop.
  if (z.listAt + 4 > image.size) return nullptr;
  std::uint64_t low = 0, high = z.records;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    const std::uint64_t at = 8 + kZipRecordBytes * mid;
    const std::int32_t order = CompareZipCodes(zip, ImageInt(at));
    if (order < 0) { high = mid; continue; }
    if (order > 0) { low = mid + 1; continue; }
    const std::uint64_t word = ReadLittleEndian(image.View(), at + 4, 4);
    const std::uint32_t words = ReadLittleEndian(image.View(), at + 8, 2);
    // A record holds its ZIP Code in 4 bytes, its first word's number in 4 and its word count in
    // 2. A run reaching past the word table answers null with the count still 0.
    if (word + words > z.words) return nullptr;
    if (count != nullptr) *count = static_cast<std::int32_t>(words);
    // Points into the image, which keeps ownership. With 2 records and first word 1 the offset is
    // 8 + 20 + 4 = 32.
    return image.bytes.get() + 8 + kZipRecordBytes * z.records + 4 * word;
  }
  return nullptr;
}

std::int32_t DirectoryImageAccessors::GetZipCarrierRouteFlag(std::int32_t zip) {
  if (zip < 0 || zip >= kZipCodeCount) return 0;
  if (lookupOptions.Get(Option::kPartialDirectory) != 0) {
    const ZipDat z = ReadZipDat();
    const std::uint8_t* byte = z.bitmapAt == 0 ? nullptr : ImageAt(directoryData.zipdat, z.bitmapAt + zip / 8, 1);
    // The sense is inverted: a clear bit answers 1, and a byte outside the image answers 0. ZIP 10
    // is bit 2 (mask 0x04) of the bitmap's byte 1.
    return byte != nullptr && (*byte & (1 << (zip % 8))) == 0 ? 1 : 0;
  }
  const std::uint8_t* entry = ImageAt(directoryData.crNdx, 8ull * static_cast<std::uint32_t>(zip), 8);
  // Inverted in the same way: bit 0 of byte 6 in the ZIP Code's 8-byte entry must be clear for a
  // 1.
  return entry != nullptr && (entry[6] & 0x01) == 0 ? 1 : 0;
}

// Each SCF has one half word, the count in its top 4 bits and the offset in the lower 12: 0x3012
// means 3 items from offset 18.
std::int32_t DirectoryImageAccessors::GetScfInfoCount(std::int32_t scf) {
  const DirectorySections& s = directoryData.sections;
  if (!s.mapped || scf < 0 || scf > 999) return 0;
  return ReadDirectoryHalfWord(directoryData.outBin.View(), s.scfTable + 2ull * static_cast<std::uint32_t>(scf)) >> 12;
}

// An answer of 0 can be a real offset or stand for an SCF outside 0 to 999 or unmapped sections.
std::int32_t DirectoryImageAccessors::GetScfInfoOffset(std::int32_t scf) {
  const DirectorySections& s = directoryData.sections;
  if (!s.mapped || scf < 0 || scf > 999) return 0;
  return ReadDirectoryHalfWord(directoryData.outBin.View(), s.scfTable + 2ull * static_cast<std::uint32_t>(scf)) &
         0x0FFF;
}

std::int32_t DirectoryImageAccessors::GetScfInfoByte(std::int32_t offset, std::int32_t i) {
  const DirectorySections& s = directoryData.sections;
  if (!s.mapped || offset < 0 || i < 0) return 0;
  const std::uint8_t* byte = ImageAt(directoryData.outBin, s.scfInformation + static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(i), 1);
  // The byte is read as signed, so 0xFF comes back as -1; a place outside out.bin reads as 0.
  return byte == nullptr ? 0 : static_cast<std::int8_t>(*byte);
}

std::int32_t DirectoryImageAccessors::GetTrailerMark(std::int32_t n) {
  const FileImage& ndx = directoryData.outNdx;
  if (n < 0 || n >= static_cast<std::int32_t>(kTrailerBytes) || ndx.bytes == nullptr || ndx.size < kTrailerBytes)
    return 0;
  // The marks are the last 4096 bytes of out.ndx: in an image of 10000 bytes, mark 5 is byte 5909.
  // The size test above keeps the subtraction from wrapping.
  return ndx.bytes[ndx.size - kTrailerBytes + static_cast<std::uint32_t>(n)];
}
