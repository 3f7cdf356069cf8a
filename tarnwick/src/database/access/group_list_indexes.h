#pragma once
// The group-list indexes of the open directory's word lists and
// dictionary: each built on the first search of its list, then kept,
// read-only, until the directory's data is released or its name image is
// placed anew, and shared by every lookup interface and thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "addons/dirsearch/group_list_index.h"
#include "database/open/directory_data.h"

namespace group_list_indexes {

// Far more than the word lists and the dictionary a directory holds.
inline constexpr std::size_t kSlots = 64;

using Slots = std::array<std::atomic<const dse::GroupListIndex*>, kSlots>;

inline Slots& KeptIndexes() {
  static Slots slots{};
  return slots;
}

inline bool InNameImage(std::span<const std::uint8_t> list) {
  const std::span<const std::uint8_t> image = directoryData.outChr.View();
  return !list.empty() && !image.empty() && list.data() >= image.data() &&
         list.data() + list.size() <= image.data() + image.size();
}

inline bool SameList(const dse::GroupListIndex* index, std::span<const std::uint8_t> list) {
  return index != nullptr && index->List().data() == list.data() && index->List().size() == list.size();
}

}  // namespace group_list_indexes

// The index of the group list (from its first byte); none for a list that
// does not lie in the loaded directory's name image, that the index does
// not cover, or when every kept place is taken.
inline const dse::GroupListIndex* GroupListIndexOf(std::span<const std::uint8_t> list) {
  if (!group_list_indexes::InNameImage(list)) return nullptr;
  for (std::atomic<const dse::GroupListIndex*>& slot : group_list_indexes::KeptIndexes()) {
    const dse::GroupListIndex* index = slot.load(std::memory_order_acquire);
    if (index == nullptr) {
      auto built = std::make_unique<const dse::GroupListIndex>(list);
      // Another thread may have taken the place meanwhile, maybe for this list.
      if (slot.compare_exchange_strong(index, built.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
        index = built.release();
      }
    }
    if (group_list_indexes::SameList(index, list)) return index->Covers(list) ? index : nullptr;
  }
  return nullptr;
}

// Drops every index; no search may run meanwhile.
inline void ReleaseGroupListIndexes() {
  for (std::atomic<const dse::GroupListIndex*>& slot : group_list_indexes::KeptIndexes()) {
    delete slot.exchange(nullptr, std::memory_order_acq_rel);
  }
}
