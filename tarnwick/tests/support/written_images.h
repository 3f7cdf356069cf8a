#pragma once
// Written directory files put in place as the open leaves them in memory:
// images holding copies of the written bytes, and a strbin file's
// hundred-group parts. For tests, fuzz targets and benchmarks; a fuzz
// target asks for exact images, so that a read past the end is caught.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/directory_data.h"
#include "engine/file_image.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

// What follows an image's bytes: a zero byte, or nothing.
enum class ImageEnd { kSpareZero, kExact };

inline FileImage ImageOf(const testkit::ByteVector& bytes, ImageEnd end = ImageEnd::kSpareZero) {
  FileImage image;
  image.bytes = std::make_unique<std::uint8_t[]>(bytes.size() + (end == ImageEnd::kExact ? 0 : 1));
  if (!bytes.empty()) std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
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

}  // namespace tarnwicktest
