#pragma once
// Written directory files put in place as the open leaves them in memory:
// images holding copies of the written bytes, and a strbin file's
// hundred-group parts. For tests, fuzz targets and benchmarks; a fuzz
// target asks for exact images, so that a read past the end is caught.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "database/open/directory_data.h"
#include "support/file_image.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

// What follows an image's bytes: a zero byte, or nothing.
enum class ImageEnd { kSpareZero, kExact };

// The copy is written over an uninitialised buffer: zeroing images of
// megabytes first is most of what a fuzz target's run costs.
inline FileImage ImageOf(const testkit::ByteVector& bytes, ImageEnd end = ImageEnd::kSpareZero) {
  FileImage image;
  const bool spare = end == ImageEnd::kSpareZero;
  image.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size() + (spare ? 1 : 0));
  if (!bytes.empty()) std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
  if (spare) image.bytes[bytes.size()] = 0;
  image.size = static_cast<std::uint32_t>(bytes.size());
  return image;
}

// The hundred-group parts of a strbin file, each from its group's start and
// cut at the file's end, by the file's section table.
inline void LoadStreetParts(const testkit::ByteVector& bytes, StreetDataFile& data,
                            ImageEnd end = ImageEnd::kSpareZero) {
  for (std::size_t j = 0; j < kStreetDataGroups; ++j) {
    const auto start = static_cast<std::size_t>(data.segmentStart[j]);
    const auto size = static_cast<std::size_t>(std::max(data.segmentSize[j], 0));
    if (size == 0 || start >= bytes.size()) continue;
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = first + static_cast<std::ptrdiff_t>(std::min(size, bytes.size() - start));
    data.segments[j] = ImageOf(testkit::ByteVector(first, last), end);
  }
}

// The directory files an open keeps whole, each placed as its image when it
// was written (an image whose file was not written stays as it was), and
// the ZIP data size beside its image.
inline void PlaceWrittenImages(const std::map<std::string, testkit::ByteVector>& files,
                               ImageEnd end = ImageEnd::kSpareZero) {
  DirectoryData& dd = directoryData;
  const std::pair<FileImage*, const char*> named[] = {
      {&dd.outNdx, "out/out.ndx"},   {&dd.outChr, "out/out.chr"},   {&dd.outBin, "out/out.bin"},
      {&dd.outZip, "out/out.zip"},   {&dd.zipdat, "out/zipdat.out"}, {&dd.crNdx, "str/cr.ndx"},
      {&dd.pobNdx, "pob/pob.ndx"},   {&dd.pobBin, "pob/pob.bin"},   {&dd.rrtNdx, "rrt/rrt.ndx"},
      {&dd.rrtBin, "rrt/rrt.bin"},   {&dd.strrefNdx, "str/strref.ndx"}, {&dd.zipmoveNdx, "str/zipmove.ndx"},
      {&dd.commonStreetsBin, "str/commonstreets.bin"}};
  for (const auto& [image, name] : named) {
    const auto found = files.find(name);
    if (found != files.end()) *image = ImageOf(found->second, end);
  }
  dd.zipdatSize = dd.zipdat.size;
}

}  // namespace tarnwicktest
