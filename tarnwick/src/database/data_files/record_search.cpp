/*
 * Bisects a half-open range of record numbers over the image and keeps the address of the match,
 * which points into the image and is reset by the next Run.
 */
#include "database/data_files/record_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ncla {

Search::Search(FileImage image, std::uint32_t count, std::uint32_t width, std::uint32_t keyOffset,
               std::uint32_t keyLength)
    : image_(std::move(image)), width_(width), keyOffset_(keyOffset), keyLength_(keyLength), count_(count) {}

int Search::CompareKeys(const void* key, const std::uint8_t* record) const {
  // With a key length of 0 every record matches, so Run stops at its first probe.
  return keyLength_ == 0 ? 0 : std::memcmp(key, record + keyOffset_, keyLength_);
}

bool Search::Run(const void* key) {
  found_ = nullptr;
  // The sum is taken in 64 bits so that a large offset and length cannot wrap round and pass.
  if (!image_ || width_ == 0 || std::uint64_t{keyOffset_} + keyLength_ > width_) return false;
  // Never more records than the image holds.
  const std::size_t count = std::min<std::size_t>(count_, image_->size() / width_);
  std::size_t low = 0;
  std::size_t high = count;
  while (low < high) {
    // Five records are probed at 2, then 1 and 0 for smaller keys or 4 and 3 for larger ones.
    const std::size_t middle = (low + high) / 2;
    const std::uint8_t* record = image_->data() + middle * width_;
    const int order = CompareKeys(key, record);
    if (order < 0) {
      high = middle;
    } else if (order > 0) {
      low = middle + 1;
    } else {
      found_ = record;
      return true;
    }
  }
  return false;
}

}  // namespace ncla
