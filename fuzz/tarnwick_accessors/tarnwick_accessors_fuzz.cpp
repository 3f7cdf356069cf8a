// The directory accessors over a small written directory with one image
// damaged by the input. The first byte picks the image (out.ndx, out.chr,
// out.bin, out.zip, zipdat.out, pob.ndx, pob.bin, rrt.ndx, rrt.bin, cr.ndx),
// the second the way of reading: bit 0 option 0, bit 1 option 2, bit 2
// option 51, bit 3 little-endian directory words (option 3, the directory
// written so), bit 4 an unaligned directory (format 3). The rest damages
// the image (testkit::DamageFile), its regions every 64th part of it.
// Every accessor runs over the ZIP Codes, states and cities, and the block
// loads, finders and walks over every SCF. Images are exact heap blocks, so
// a read outside one is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "database/access/directory_lookups.h"
#include "database/access/packed_code.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "database/open/directory_release.h"
#include "database/open/state_city_name_index.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

// Runs the read accessors of the directory over ten images held in the global directoryData, one
// of them damaged, and lets an out-of-range read or a block left held stop the run. The entry
// function sets lookupOptions, swaps nine cached intact images in with Lend, and has Place add the
// damaged one and build the sections, index and cache slots. The three Run functions then use that
// shared state, RunBlocks through an engine whose current blocks it loads. Teardown goes the other
// way: check the holders, release the index and caches, swap the intact images back, release the
// directory, restore the options.
constexpr const char* kImages[] = {"out/out.ndx", "out/out.chr", "out/out.bin", "out/out.zip", "out/zipdat.out",
                                   "pob/pob.ndx", "pob/pob.bin", "rrt/rrt.ndx", "rrt/rrt.bin", "str/cr.ndx"};
// Mixes ZIP Codes the written directory holds with 12299 and 99999, which it does not hold, and
// with 0, 100000 and -1 at or beyond the ends of the five-digit range.
constexpr std::int32_t kZips[] = {0, 15201, 15202, 15210, 15245, 16501, 12201, 12299, 99999, 100000, -1};

// The city lists and the ZIP entries disagree in places: 15299 and the three ZIP Codes of LONG
// have no entry in d.zips, while 15210 and 15245 have entries but stand in no city's list.
// Accessors going from city to ZIP Code and back therefore meet both cases even before any damage.
testkit::DirectoryDescription FuzzDirectory(bool little, int format) {
  testkit::DirectoryDescription d;
  d.littleEndianWords = little;
  d.format = format;
  testkit::DirectoryPoBox box;
  box.body = {0x10, 0x20, 0x30, 0x40, 0x50};
  box.entries = 2;
  box.groups = 2;
  box.moreGroups = {{{1, 2, 3}, 1}};
  testkit::DirectoryRuralRoutes routes;
  routes.flag = true;
  routes.routes = {{true, 2, {0x12, 0x34, 0x01, 0x10, 0, 0x56, 0x78, 0x00}}, {false, 1, {0x9A, 0xBC, 0x00}}};
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {15201, 15202, 15299}, .key = {1, 2, 3, 4},
                 .segments = {{0x12345, {15201}}, {0x222, {15202}}}},
                {.name = "ERIE", .singleValue = 16501},
                {.name = "LONG", .zips = {16001, 16101, 16201}, .runEnds = false}}},
              {"NY", {{.name = "ALBANY", .zips = {12201}, .segments = {{0x333, {12201}}}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}, {0, 1, 0, 1}}, .poBox = box, .routes = routes},
            {.zip = 15202, .cities = {{0, 0, 1, 0}, {0, 2, 3, 0}}, .ruralRoute = testkit::ByteVector(24, 0)},
            {.zip = 15210, .poBox = box},
            {.zip = 15245, .cities = {{1, 0, 0, 0}, {0, 0, 0, 0}}, .poBox = box},
            {.zip = 16501, .cities = {{0, 1, 1, 0}}},
            {.zip = 12201, .cities = {{1, 0, 0, 0}}, .noCityEntries = true}};
  d.scfs = {{152, 0x9, {1, 0xFF, 3}}, {165, 0x2, {4}}};
  d.texts = {{128, 1, 'x', 0, 1, 'y', 0, 128, 1, 'z', 0, 192}, {7}};
  d.baseEntries = {1, 2, 3, 4};
  d.regions = std::vector<testkit::DirectoryRegion>{{5, 5, 3}, {150, 10, 4}};
  d.zipData = {{15201, {7, 8}}, {16501, {9}}};
  d.trailerMarks = {{1, 1}};
  return d;
}

// The four written directories (byte order by format), made once.
const std::map<std::string, testkit::ByteVector>& Files(bool little, int format) {
  static std::map<int, std::map<std::string, testkit::ByteVector>> made;
  // Gives 0 to 3: big-endian format 6 is 0, little-endian format 3 is 1 + 2 = 3. IntactImages
  // computes the same key, so both caches tell the same four directories apart.
  const int key = (little ? 1 : 0) + (format == 3 ? 2 : 0);
  auto found = made.find(key);
  // Elements of a std::map stay where they are when others are added, so the reference returned
  // here remains valid for the whole run.
  if (found == made.end()) found = made.emplace(key, testkit::DirectoryWriter(FuzzDirectory(little, format)).Files()).first;
  return found->second;
}

// The order must match kImages, because one index picks both the file's name and its image. The
// index is not checked, so callers keep it below the number of images.
FileImage* DirectoryImages(std::size_t i) {
  DirectoryData& dd = directoryData;
  FileImage* images[] = {&dd.outNdx, &dd.outChr, &dd.outBin, &dd.outZip, &dd.zipdat,
                         &dd.pobNdx, &dd.pobBin, &dd.rrtNdx, &dd.rrtBin, &dd.crNdx};
  return images[i];
}

// The intact images of each written directory, made once and lent to the
// directory data for each input (the large fixed tables are not copied
// again and again).
std::vector<FileImage>& IntactImages(bool little, int format) {
  static std::map<int, std::vector<FileImage>> made;
  const int key = (little ? 1 : 0) + (format == 3 ? 2 : 0);
  // The first use of a key creates an empty vector, which the test below takes as not yet filled.
  std::vector<FileImage>& images = made[key];
  if (images.empty()) {
    for (const char* name : kImages) {
      images.push_back(tarnwicktest::ImageOf(Files(little, format).at(name), tarnwicktest::ImageEnd::kExact));
    }
  }
  // The vector is returned by non-const reference because Lend swaps its elements out and back; a
  // copy would lose the lent images.
  return images;
}

// A swap undoes itself, so a second call with the same index puts each image back where it came
// from. The damaged index is skipped both times, which keeps its intact copy in the cache while
// directoryData holds the damaged one.
void Lend(std::vector<FileImage>& intact, std::size_t damaged) {
  for (std::size_t i = 0; i < std::size(kImages); ++i)
    if (i != damaged) std::swap(*DirectoryImages(i), intact[i]);
}

// Lend has to run first: unless zipdat.out is the damaged image, the size read below comes from
// the lent one.
void Place(std::size_t damaged, const testkit::ByteVector& bytes, int format) {
  DirectoryData& dd = directoryData;
  *DirectoryImages(damaged) = tarnwicktest::ImageOf(bytes, tarnwicktest::ImageEnd::kExact);
  dd.zipdatSize = dd.zipdat.size;
  dd.formatVersion = static_cast<std::int8_t>(format);
  dd.cycle = 11;
  dd.newFormat = true;
  // This call and the next take no arguments and work from the global state, so the images, the
  // format and the cycle must be in place before them.
  AmsDatabase::MapDirectorySections();
  BuildStateCityIndexAndSegmentMap();
  MakeBlockCacheSlots(2);
  MakeBlockCacheLocks();
}

void Sink(std::int64_t value) {
  // The volatile total makes each result count as used, so the compiler cannot drop the reads that
  // produced it.
  static volatile std::int64_t sink = 0;
  sink = sink + value;
}

void RunCityAccessors() {
  // A damaged count can be huge, so it is capped at 66, and the cities below at 40. The loops run
  // from -1 up to and including the count, trying one index below the range and one past it; two
  // states give -1, 0, 1 and 2. At the caps that is 68 * 42 = 2856 pairs.
  const std::int32_t states = std::min(AmsDatabase::GetStateCount(), 66);
  for (std::int32_t s = -1; s <= states; ++s) {
    const std::int32_t cities = std::min(GetCityCount(s), 40);
    Sink(AmsDatabase::GetStateCityBlock(s) != nullptr);
    char abbreviation[8];
    Sink(AmsDatabase::GetStateAbbreviation(s, abbreviation, sizeof abbreviation));
    for (std::int32_t c = -1; c <= cities; ++c) {
      Sink(AmsDatabase::GetLowestCityZip(c, s) + AmsDatabase::GetHighestCityZip(c, s));
      ZipIndexList list;
      Sink(AmsDatabase::CollectCityZips(list, c, s));
      // Zeroed so that the search by key below gets a terminated string even if GetEntryKey writes
      // nothing.
      std::uint8_t key[5] = {};
      AmsDatabase::GetEntryKey(c, s, key);
      Sink(AmsDatabase::FindStateCityIndex(reinterpret_cast<const char*>(key), s));
      std::string name;
      Sink(AmsDatabase::GetStateCityName(c, s, name));
      for (std::int32_t j = 0; j < 3; ++j) {
        const std::uint8_t* block = nullptr;
        std::int32_t value = 0;
        Sink(GetCityZipGroup(c, s, &block, j, &value));
      }
      for (const std::int32_t zip : kZips) Sink(AmsDatabase::FindSegmentForZip(s, c, zip));
    }
  }
  SegmentPosition at;
  // The position is read only after a call has returned true; after a false there is no segment to
  // look at.
  for (bool more = AmsDatabase::FirstSegment(at); more; more = AmsDatabase::NextSegment(at)) {
    ZipIndexList list;
    Sink(AmsDatabase::CollectSegmentZips(at->first, list).ResolvedCount());
  }
}

void RunZipAccessors() {
  for (const std::int32_t zip : kZips) {
    Sink(AmsDatabase::IsZipOnFile(zip) + IsZipFlag40(zip) + IsZipFlag10(zip) + HasZipEntry(zip));
    // The room of eight matches the limit passed to both calls below.
    RecordLocator records[8];
    Sink(AmsDatabase::GetZipCities(zip, kAnyState, records, 8) + AmsDatabase::GetZipCities(zip, 0, records, 8));
    std::int32_t state = -1;
    Sink(AmsDatabase::ResolveZipCity(-1, state, zip) + AmsDatabase::ResolveZipCityArgs(1, 0, zip));
    // The key bytes given to PITTSBURGH in FuzzDirectory, so the search can succeed for some ZIP
    // Codes and must fail for others.
    const std::uint8_t key[5] = {1, 2, 3, 4, 0};
    std::int32_t city = 0;
    Sink(AmsDatabase::FindZipCityByKey(zip, key, &city, &state));
    Sink(AmsDatabase::ZipHasCity(0, 0, zip) + AmsDatabase::ZipCityHasFlag40(1, 0, zip) +
         AmsDatabase::GetZipLinkState(zip, 0));
    std::int32_t count = 0;
    const std::uint8_t* words = AmsDatabase::FindZipDataRecord(zip, &count);
    // Reads the last byte of each four-byte record, so a count reaching past the image is caught
    // at the first record that does not fit. For i = 1 that is byte 7.
    for (std::int32_t i = 0; words != nullptr && i < count; ++i) Sink(words[4 * i + 3]);
    Sink(AmsDatabase::GetZipCarrierRouteFlag(zip) + AmsDatabase::GetZipCarrierRouteCount(zip));
    ZipCityRefs refs;
    Sink(AmsDatabase::GetStreetDataZips(zip, 0, refs));
    for (const CityNameEntryRef& ref : refs)
      if (ref.entry != nullptr) Sink(*ref.entry);
  }
  // Covers 0 to 999 and one number on either side. A count of zero or less reads no bytes.
  for (std::int32_t scf = -1; scf <= 1000; ++scf) {
    const std::int32_t n = AmsDatabase::GetScfInfoCount(scf);
    const std::int32_t offset = AmsDatabase::GetScfInfoOffset(scf);
    for (std::int32_t i = 0; i < n; ++i) Sink(AmsDatabase::GetScfInfoByte(offset, i));
  }
  // Steps of 7 from -1 reach 4094 in 586 calls, instead of trying every number.
  for (std::int32_t n = -1; n < 4100; n += 7) Sink(AmsDatabase::GetTrailerMark(n));
  for (std::int32_t n = -1; n < 6; ++n) {
    if (const std::uint8_t* text = GetIndexedTextEntry(n)) Sink(*text);
    for (std::int32_t g = -1; g < 4; ++g)
      if (const std::uint8_t* entry = AmsDatabase::GetOutBinEntry(n, g)) Sink(entry[2]);
    Sink(AmsDatabase::GetRegionZipOffset(n) + AmsDatabase::GetRegionAddon(n) + AmsDatabase::GetRegionKind(n));
  }
}

void RunBlocks(AmsDatabase& db) {
  for (std::int32_t scf = 0; scf <= 1000; ++scf) {
    if (db.LoadPoBoxBlock(scf) != nullptr) {
      // Tries 34 of the 100 ZIP Codes of an SCF. For 152 that includes 15245 (k = 45) but not
      // 15201 or 15210, which the loop over kZips further down asks for directly.
      for (std::int32_t k = 0; k < 100; k += 3) {
        // Zero means found. The groups are read only then, since GetPoBoxGroup takes no ZIP Code
        // and depends on the record found before it.
        if (db.FindPoBoxZipRecord(scf * 100 + k) != 0) continue;
        std::int32_t entries = 0;
        for (std::int32_t g = 0; g < 4; ++g)
          if (const std::uint8_t* data = db.GetPoBoxGroup(g, &entries)) Sink(data[-1]);
      }
    }
    std::uint32_t size = 0;
    const std::uint8_t* block = db.LoadRuralRouteBlock(scf, &size);
    // The PO Box part for this SCF has already run, so only the route part is skipped.
    if (block == nullptr) continue;
    for (std::int32_t k = 0; k < 100; k += 3) {
      if (db.FindRuralRouteZipRecord(scf * 100 + k, block, size) != 0) continue;
      std::int32_t routes = 0;
      // Comes after a successful find and before GetRuralRoute, which is given only a route's
      // index. A null start skips the walk whatever the count says.
      const std::uint8_t* first = db.BeginRuralRoutes(&routes);
      for (std::int32_t i = 0; first != nullptr && i < routes; ++i) {
        Sink(AmsDatabase::GetRouteKind(first, i));
        std::int32_t boxes = 0;
        if (const std::uint8_t* entries = db.GetRuralRoute(i, &boxes)) Sink(*entries);
      }
    }
  }
  for (const std::int32_t zip : kZips) {
    if (const std::uint8_t* data = db.GetPoBoxZipData(zip)) Sink(*data);
    if (const std::uint8_t* data = db.GetRuralRouteZipData(zip)) Sink(*data);
    std::int32_t a = 0, b = 0, c = 0, e = 0, f = 0;
    Sink(AmsDatabase::GetPoBoxZipIndexEntry(zip, &a, &b, &c, &e, &f) != nullptr);
    Sink(AmsDatabase::GetPoBoxIndexNibble(zip));
  }
  // Gives up the blocks still held from the last loads, so that the entry function can expect zero
  // holders in each slot.
  db.ReleaseCurrentBlocks();
}

using fuzzing::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t way = data[1];
  const bool little = (way & 0x08) != 0;
  const int format = (way & 0x10) != 0 ? 3 : 6;
  const auto& files = Files(little, format);
  // The remainder keeps the index within the ten images: a first byte of 13 picks 3, out.zip.
  const std::size_t damaged = data[0] % std::size(kImages);
  const testkit::ByteVector& original = files.at(kImages[damaged]);
  std::vector<std::size_t> regions;
  // An image of 6400 bytes gives starts at 0, 100, up to 6300. Below 64 bytes the division gives
  // 0, and the minimum step of 1 makes each byte a region instead of repeating offset 0.
  for (std::size_t at = 0; at < original.size() && regions.size() < 64;
       at += std::max<std::size_t>(original.size() / 64, 1))
    regions.push_back(at);
  // An empty image still gets one region, so DamageFile is not handed an empty list.
  if (regions.empty()) regions.push_back(0);
  const LookupOptions saved = lookupOptions;
  lookupOptions.Set(Option::kPartialDirectory, (way & 0x01) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kFirmNamesStreamed, (way & 0x02) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kCompactLists, (way & 0x04) != 0 ? 1 : 0);
  // Has to agree with the byte order Files wrote the directory in, as both come from the same bit.
  lookupOptions.Set(Option::kLittleEndianWords, little ? 1 : 0);
  std::vector<FileImage>& intact = IntactImages(little, format);
  Lend(intact, damaged);
  Place(damaged, testkit::DamageFile(original, regions, data + 2, size - 2), format);
  {
    // The inner scope destroys the engine before the holders are checked and the caches it worked
    // on are released.
    AmsDatabase engine(nullptr);
    AllocateBlockCaches(engine.ScfList());
    RunCityAccessors();
    RunZipAccessors();
    RunBlocks(engine);
  }
  for (const BlockCache* cache : {&blockCaches.poBox, &blockCaches.ruralRoute})
    for (const BlockCacheSlot& slot : cache->slots) Check(slot.holders == 0);
  ReleaseStateCityIndexAndSegmentMap();
  ReleaseBlockCaches();
  // Must come before ReleaseDirectoryData, so that the cached images are back in their vector and
  // the release meets only the damaged one among this run's images.
  Lend(intact, damaged);
  ReleaseDirectoryData();
  // The options are global, so without this one input's choices would carry over into the next.
  lookupOptions = saved;
  return 0;
}
