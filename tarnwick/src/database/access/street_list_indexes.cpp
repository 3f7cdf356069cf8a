#include "database/access/street_list_indexes.h"

#include <array>
#include <atomic>
#include <memory>

#include "database/open/directory_data.h"

namespace {

using IndexSlots = std::array<std::atomic<const dse::StreetListIndex*>, kHighestStreetZip + 1>;

IndexSlots& Slots() {
  static IndexSlots slots{};
  return slots;
}

}  // namespace

const dse::StreetListIndex* StreetListIndexOf(std::int32_t zip, std::span<const std::uint8_t> list,
                                              const dse::SharedNameLists& shared) {
  if (zip < 1 || zip > kHighestStreetZip) return nullptr;
  std::atomic<const dse::StreetListIndex*>& slot = Slots()[static_cast<std::size_t>(zip)];
  const dse::StreetListIndex* index = slot.load(std::memory_order_acquire);
  if (index == nullptr) {
    auto built = std::make_unique<const dse::StreetListIndex>(list, &shared);
    // Another thread may have built it meanwhile: the first one kept wins.
    if (slot.compare_exchange_strong(index, built.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
      index = built.release();
    }
  }
  return index->Covers(list) ? index : nullptr;
}

void ReleaseStreetListIndexes() {
  // Most slots hold none: they are only read, which costs far less than an
  // exchange of every one of them.
  for (std::atomic<const dse::StreetListIndex*>& slot : Slots()) {
    if (slot.load(std::memory_order_acquire) != nullptr) delete slot.exchange(nullptr, std::memory_order_acq_rel);
  }
}
