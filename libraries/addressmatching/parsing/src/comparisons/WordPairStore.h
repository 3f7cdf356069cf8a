#pragma once
// What the quick test before the street comparison finds of a word pair
// from the two words' texts alone, kept per thread across sifts and
// records. The streets of a ZIP Code's groups and the street words of its
// addresses meet again and again, and a pair's bounds, edit distance and
// letter-order score cost far more to find than to look up by two numbers.
//
// Texts are numbered on first sight; a group numbers its words' texts once
// (CPreparedGroup::NumberWordTexts) and a sift numbers the input's words.
// Numbers belong to an epoch of the store: once the texts reach their limit
// the store starts a new epoch, and groups numbered before must number
// their texts again. Epochs are never reused, by any thread's store.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace AddressMatching::Parsing {

// A kept word pair. floor is -1 until the pair's text bounds are filled;
// distance and similarity are kUnmeasured until first asked.
struct CKeptWordPair {
  static constexpr std::int16_t kUnmeasured = std::numeric_limits<std::int16_t>::min();

  std::uint32_t input = 0;  // 0: a free slot
  std::uint32_t candidate = 0;
  std::int16_t floor = -1;
  std::int16_t firstLength = 0;
  std::int16_t similarityBound = 0;
  std::int16_t distance = kUnmeasured;
  std::int16_t similarity = kUnmeasured;
  bool byDistance = false;
};

class CWordPairStore {
 public:
  // Texts numbered in one epoch.
  static constexpr std::size_t kTextLimit = std::size_t{1} << 17;
  // Slots of the pair table (about 5 MB); pairs are added while fewer than
  // three quarters are taken, and all dropped at the next sift after.
  static constexpr std::size_t kSlots = std::size_t{1} << 18;
  static constexpr std::size_t kPairLimit = kSlots / 4 * 3;
  // Words longer than this are never kept: every kept value fits 16 bits.
  static constexpr int kLongestWord = 1000;

  CWordPairStore();

  std::uint64_t Epoch() const { return epoch_; }
  // The number of the text in this epoch (1 on), numbered now when new.
  std::uint32_t NumberText(std::string_view text);
  // Called before each sift: a new epoch once the texts reached their
  // limit, an empty pair table once the pairs reached theirs.
  void StartSift();
  // The kept pair of two numbered texts, added empty when new; null when
  // the table is full. Valid until the next StartSift.
  CKeptWordPair* Pair(std::uint32_t input, std::uint32_t candidate);

  std::size_t TextCount() const { return texts_.size(); }
  std::size_t PairCount() const { return pairs_; }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  void DropPairs();

  std::uint64_t epoch_;
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> texts_;
  std::vector<CKeptWordPair> slots_;
  std::size_t pairs_ = 0;
};

// This thread's store.
CWordPairStore& ThreadWordPairStore();

}  // namespace AddressMatching::Parsing
