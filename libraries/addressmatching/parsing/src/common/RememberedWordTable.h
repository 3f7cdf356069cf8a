#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AddressMatching::Parsing {

// What a thread remembers about words it has looked at, by word: at most
// `Capacity` words, all forgotten at once when one more is added to a full
// table. The words sit in a flat table of a power-of-two number of slots, at
// least twice the capacity, searched from the word's hash onwards; a found
// value stays in place until the table is emptied.
template <class Value, std::size_t Capacity>
class CRememberedWordTable {
 public:
  // The value remembered for `word`, or null.
  const Value* Find(std::string_view word) const {
    if (entries_.empty()) return nullptr;
    const std::size_t hash = HashOf(word);
    for (std::size_t at = hash & kSlotMask;; at = (at + 1) & kSlotMask) {
      const Slot& slot = slots_[at];
      if (slot.entry == 0) return nullptr;
      const Entry& entry = entries_[slot.entry - 1];
      if (slot.hash == static_cast<std::uint32_t>(hash) && entry.word == word) return &entry.value;
    }
  }

  // Remembers `value` for `word`, which the table does not hold; a full table
  // forgets every word first.
  const Value& Add(std::string_view word, Value value) {
    if (entries_.size() >= Capacity) Clear();
    if (slots_.empty()) {
      slots_.resize(kSlots);
      entries_.reserve(Capacity);
    }
    const std::size_t hash = HashOf(word);
    std::size_t at = hash & kSlotMask;
    while (slots_[at].entry != 0) at = (at + 1) & kSlotMask;
    entries_.push_back(Entry{std::string(word), std::move(value)});
    slots_[at] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(entries_.size())};
    return entries_.back().value;
  }

  // Forgets every word; the storage is kept.
  void Clear() {
    if (entries_.empty()) return;
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }

  std::size_t Size() const { return entries_.size(); }

 private:
  static constexpr std::size_t kSlots = std::bit_ceil(2 * Capacity);
  static constexpr std::size_t kSlotMask = kSlots - 1;
  static_assert(Capacity > 0 && Capacity < 0xFFFFFFFFu);

  // Part of the word's hash and the entry's index plus one (0: free slot).
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;
  };
  struct Entry {
    std::string word;
    Value value;
  };

  // Every character, read eight (or four) at a time and mixed by one
  // multiplication a read, with the length: words are short, and a loop a
  // character costs more than the look-up itself.
  static std::size_t HashOf(std::string_view word) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    const char* at = word.data();
    std::size_t n = word.size();
    std::uint64_t hash = (n + 1) * kMix;
    for (; n >= 8; at += 8, n -= 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, at, sizeof eight);
      hash = (hash ^ eight) * kMix;
      hash ^= hash >> 29;
    }
    std::uint64_t rest = 0;
    if (n >= 4) {
      // Two reads of four that overlap cover the four to seven left.
      std::uint32_t front = 0;
      std::uint32_t back = 0;
      std::memcpy(&front, at, sizeof front);
      std::memcpy(&back, at + n - sizeof back, sizeof back);
      rest = static_cast<std::uint64_t>(front) << 32 | back;
    } else {
      for (std::size_t i = 0; i < n; ++i) rest = rest << 8 | static_cast<unsigned char>(at[i]);
    }
    hash = (hash ^ rest) * kMix;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }

  std::vector<Slot> slots_;
  // Reserved to the capacity on first use, so entries never move.
  std::vector<Entry> entries_;
};

}  // namespace AddressMatching::Parsing
