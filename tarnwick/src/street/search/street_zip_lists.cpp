// The ZIP lists of the street step: the third list, built from the ZIP
// bitmaps of the streets the last line named, and the removal of ZIP Codes
// already searched from a list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>

#include "database/access/directory_accessors.h"
#include "database/access/image_reads.h"
#include "database/access/loaded_directory.h"
#include "database/access/packed_code.h"
#include "database/access/zip_index_list.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/zip5.h"

namespace {

// The segments a street may have, numbered from 0.
constexpr std::int32_t kStreetSegments = 10;
constexpr int kBitsPerBlock = 100;

// The next block of a segment, or null past out.bin.
const std::uint8_t* FollowingZipBlock(const std::uint8_t* block) {
  const FileImage& bin = directoryData.outBin;
  return ImageAt(bin, static_cast<std::uint64_t>(block - bin.bytes.get()) + kZipBlockBytes, kZipBlockBytes);
}

// Every ZIP Code a set bit of the block stands for, not in the first list,
// appended to the third.
void AppendBlockStreetZips(const std::uint8_t* block, ZipIndexList& first, ZipIndexList& third) {
  const ZipBlockView view = ViewZipBlock(block);
  for (int bit = 0; bit < kBitsPerBlock; ++bit) {
    if ((view.bits[bit / 8] & (0x80 >> (bit % 8))) == 0) continue;
    const std::int32_t zip = view.hundred * kBitsPerBlock + bit;
    if (first.Find(zip) != nullptr) continue;
    ZipIndexEntry entry;
    third.Append(entry.Init(zip, 0));
  }
}

// The blocks of the segment from its first up to the one marked last (at
// most the longest chain, none past out.bin).
void AppendSegmentStreetZips(const std::uint8_t* block, ZipIndexList& first, ZipIndexList& third) {
  for (int walked = 0; walked < kLongestBlockChain && block != nullptr; ++walked) {
    AppendBlockStreetZips(block, first, third);
    if ((block[12] & kLastZipBlock) != 0) return;
    block = FollowingZipBlock(block);
  }
}

void AppendStreetZips(const RecordLocator& street, ZipIndexList& first, ZipIndexList& third) {
  for (std::int32_t segment = 0; segment < kStreetSegments; ++segment) {
    const std::uint8_t* block = nullptr;
    if (GetCityZipGroup(street.CityEntry(), street.StateIndex(), &block, segment, nullptr) != 0) return;
    if (block == nullptr) return;
    AppendSegmentStreetZips(block, first, third);
  }
}

}  // namespace

ZipIndexList& ZIP5::BuildStreetZipList() {
  AFBUF& afbuf = Afbuf();
  BFBUF& bfbuf = Bfbuf();
  int streets = std::clamp(afbuf.zip_city_count, 0, AFBUF::kZipCities);
  if (afbuf.city.CityEntry() != -1) streets = 1;
  if (streets == 1) afbuf.zip_cities[0].Set(afbuf.city.CityEntry(), afbuf.city.StateIndex(), nullptr);
  for (int k = 0; k < streets; ++k) {
    AppendStreetZips(afbuf.zip_cities[static_cast<std::size_t>(k)], bfbuf.zip_list_a, bfbuf.zip_list_c);
  }
  return bfbuf.zip_list_c.Resolve(LoadedDirectory());
}

void ZIP5::ExcludeSearchedZips(ZipIndexList& list, const std::list<std::int32_t>& searched) {
  for (const std::int32_t zip : searched) {
    ZipIndexEntry* entry = list.Find(zip);
    if (entry == nullptr) continue;
    entry->SetFlag(1);
    list.Remove(zip);
  }
}
