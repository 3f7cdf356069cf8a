#pragma once
// A small table of edit distances already computed, for callers that compare
// the same word pairs again and again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace AddressMatching::DataTypes {

// The distances of recently compared word pairs. Street names share their
// words, so one address compares the same two words for many streets: a
// pair found here needs no computation. Each pair has one slot (by a hash
// of both words); a newer pair takes it over.
class CWordPairDistances {
 public:
  // Longer words are not kept.
  static constexpr std::size_t kLongestWord = 30;

  // True with the distance when the pair is kept.
  bool Find(std::string_view first, std::string_view second, bool allowTransposition, int& distance) const {
    if (!Fits(first, second)) return false;
    const Slot& slot = slots_[SlotOf(first, second, allowTransposition)];
    if (slot.firstLength != first.size() || slot.secondLength != second.size() ||
        slot.transposition != allowTransposition) {
      return false;
    }
    const std::string_view kept(slot.texts, first.size() + second.size());
    if (kept.substr(0, first.size()) != first || kept.substr(first.size()) != second) return false;
    distance = slot.distance;
    return true;
  }

  void Keep(std::string_view first, std::string_view second, bool allowTransposition, int distance) {
    if (!Fits(first, second)) return;
    Slot& slot = slots_[SlotOf(first, second, allowTransposition)];
    slot.firstLength = static_cast<std::uint8_t>(first.size());
    slot.secondLength = static_cast<std::uint8_t>(second.size());
    slot.transposition = allowTransposition;
    slot.distance = distance;
    first.copy(slot.texts, first.size());
    second.copy(slot.texts + first.size(), second.size());
  }

 private:
  static constexpr std::size_t kSlots = 1024;
  struct Slot {
    std::uint8_t firstLength = 0xFF;  // no pair is this long: an empty slot
    std::uint8_t secondLength = 0xFF;
    bool transposition = false;
    int distance = 0;
    char texts[2 * kLongestWord] = {};
  };

  static bool Fits(std::string_view first, std::string_view second) {
    return first.size() <= kLongestWord && second.size() <= kLongestWord;
  }
  static std::size_t SlotOf(std::string_view first, std::string_view second, bool allowTransposition) {
    std::uint32_t hash = allowTransposition ? 2166136261u : 2166136263u;
    for (const char c : first) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    hash = (hash ^ 0xFFu) * 16777619u;  // the border between the words
    for (const char c : second) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return (hash ^ (hash >> 16)) % kSlots;
  }

  std::array<Slot, kSlots> slots_;
};

}  // namespace AddressMatching::DataTypes
