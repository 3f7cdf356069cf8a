#pragma once
// The read side of the loaded directory images at ZIP, city, state and SCF
// level, and the small tables read by number. Every accessor reads only the
// process-wide images (directory_data.h), takes no lock and allocates
// nothing; any database object gives the same answers. Each offset, count
// and index read from an image is checked against that image: a value
// leading outside it answers the accessor's "none" (null, -1 or 0).

#include <cstdint>
#include <span>
#include <string>

class RecordLocator;
class ZipIndexList;

// A city entry of out.bin, decoded; cleared (ClearWordTriple) before each
// decoding.
struct DecodedCityEntry {
  char key[6] = {};
  std::int32_t firstBlock = 0;  // -1 for a single-ZIP city
  std::int32_t singleZip = 0;   // -1 otherwise
};

// A ZIP block as the scans read it: the hundred and 13 bit bytes (byte 12
// with its low nibble cleared).
struct ZipBlockView {
  std::uint16_t hundred = 0;
  std::uint8_t bits[13] = {};
};

// A ZIP word of out.zip, decoded; cleared (ClearWordAndItems) before each
// decoding.
struct DecodedZipWord {
  std::uint32_t entryIndex = 0;
  std::uint8_t flagsC0 = 0;
  std::uint8_t flag20 = 0;
  std::uint16_t entryCount = 0;
};

// A ZIP-city entry of out.zip, decoded.
struct DecodedZipCity {
  std::int32_t zip = 0;
  std::uint8_t wordFlags = 0;
  std::uint16_t city = 0;
  std::uint16_t link = 0;
  std::uint8_t entryFlags = 0;
  std::uint8_t state = 0;
};

inline constexpr std::int32_t kAnyState = 255;
inline constexpr std::uint32_t kNoZipEntries = 0x3FFFF;

class DirectoryImageAccessors {
 public:
  // States and cities.
  static const std::uint8_t* GetCityEntry(std::int32_t city, std::int32_t state);
  static std::int32_t GetStateCount();
  static const std::uint8_t* GetStateCityBlock(std::int32_t state);
  static void GetEntryKey(std::int32_t city, std::int32_t state, std::uint8_t* out);
  static void DecodeCityEntry(DecodedCityEntry& out, const std::uint8_t* entry);
  static std::int32_t GetLowestCityZip(std::int32_t city, std::int32_t state);
  static std::int32_t GetHighestCityZip(std::int32_t city, std::int32_t state);
  static std::int32_t CollectCityZips(ZipIndexList& list, std::int32_t city, std::int32_t state);
  static std::int32_t GetCityZipBlocks(std::int32_t city, std::int32_t state, const std::uint8_t** block);
  static void AppendBlockZips(const ZipBlockView& block, ZipIndexList& list);

  // ZIP Codes.
  static std::int32_t IsZipOnFile(std::int32_t zip);
  static void DecodeZipWord(DecodedZipWord& out, const std::uint8_t* word);
  static std::int32_t GetZipCities(std::int32_t zip, std::int32_t stateFilter, RecordLocator* records,
                                   std::int32_t capacity);
  static std::int32_t ResolveZipCity(std::int32_t city, std::int32_t& state, std::int32_t zip);
  static std::int32_t ResolveZipCityArgs(std::int32_t city, std::int32_t state, std::int32_t zip);
  static std::int32_t FindZipCityByKey(std::int32_t zip, const std::uint8_t* key, std::int32_t* city,
                                       std::int32_t* state);
  static std::int32_t ZipHasCity(std::int32_t city, std::int32_t state, std::int32_t zip);
  static std::int32_t ZipCityHasFlag40(std::int32_t city, std::int32_t state, std::int32_t zip);
  static std::int32_t GetZipLinkState(std::int32_t zip, std::int32_t link);
  static const std::uint8_t* FindZipDataRecord(std::int32_t zip, std::int32_t* count);
  static std::int32_t GetZipCarrierRouteFlag(std::int32_t zip);

  // SCF and trailer tables.
  static std::int32_t GetScfInfoCount(std::int32_t scf);
  static std::int32_t GetScfInfoOffset(std::int32_t scf);
  static std::int32_t GetScfInfoByte(std::int32_t offset, std::int32_t i);
  static std::int32_t GetTrailerMark(std::int32_t n);

  // Word lists, regions and the two text maps. The places of the state
  // names from the first foreign code on are foreign regions, numbered from
  // it: regions follow the states, so the code is the number of states.
  static const std::uint8_t* GetOutBinEntry(std::int32_t n, std::int32_t group);
  static std::int32_t GetFirstForeignCode();
  static std::int32_t GetRegionZipOffset(std::int32_t region);
  static std::int32_t GetRegionAddon(std::int32_t region);
  static std::int32_t GetRegionKind(std::int32_t region);
  static void GetCityAbbreviation(std::string& out, const std::string& cityName);
  static void GetGeneralDeliveryKey(std::string& out, std::int32_t zip);
};

std::int32_t GetCityCount(std::int32_t state);
std::int32_t GetCityZipGroup(std::int32_t city, std::int32_t state, const std::uint8_t** block, std::int32_t group,
                             std::int32_t* value);
std::int32_t IsZipFlag40(std::int32_t zip);
std::int32_t IsZipFlag10(std::int32_t zip);
// 0 for a ZIP Code without entries (an empty word, or entry index all ones),
// 1 otherwise, -1 without out.zip.
std::int32_t HasZipEntry(std::int32_t zip);
// 0 when equal, -1 or 1 by the sign of a - b.
std::int32_t CompareZipCodes(std::int32_t a, std::int32_t b);

// Text n of the indexed text area; null past the index table.
const std::uint8_t* GetIndexedTextEntry(std::int32_t n);
// The same text, and the state abbreviations' name block of out.chr, each
// to the end of the image; empty when the open directory has none.
std::span<const std::uint8_t> IndexedTextBlock(std::int32_t n);
std::span<const std::uint8_t> StateNameBlockOfDirectory();
void GetDirectoryDate(std::int32_t* month, std::int32_t* day, std::int32_t* year);

// The view of the 14-byte ZIP block at the pointer.
ZipBlockView ViewZipBlock(const std::uint8_t* block);
inline constexpr std::uint8_t kLastZipBlock = 0x04;
inline constexpr int kLongestBlockChain = 16;
inline constexpr std::size_t kZipBlockBytes = 14;
