#pragma once
// Candidate names from the data files, prepared for the name comparisons
// once: the shared tokens of their words and what the joined-name
// comparison derives from the tokens alone. A street search meets the same
// candidate streets again and again (every reading of every address of a
// ZIP Code walks the same phonetic groups), so the parser keeps the prepared
// names of the streets it has scored.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "datatypes/WordSimilarity.h"
#include "parsing/AvailableTokenList.h"

namespace AddressMatching::Parsing {

struct CPreparedName {
  CAvailableTokenList tokens;
  // The words' input texts joined by blanks.
  std::string joined;
  // The letter counts of joined.
  DataTypes::CLetterCounts joinedCounts;
  // A word holds a digit, or the last word is one character long.
  bool digitOrFinalLetter = false;
  // The letters of each word's text, in the order of tokens, and their
  // counts.
  std::vector<DataTypes::CLetterSet> wordLetters;
  std::vector<DataTypes::CLetterCounts> wordCounts;
  // The letters of joined.
  DataTypes::CLetterSet joinedLetters;
  // The summed length of the words' texts.
  std::int32_t concatLength = 0;

  // Fills the fields after tokens from tokens.
  void Prepare();
};

// An input name prepared for the quick test before the comparison
// (CTokenListProcessor::MayReachKind2) once, for the many candidates it
// meets: what the test asks of the input alone.
struct CPreparedInput {
  // The number of words it was prepared from.
  int words = -1;
  // A word holds a digit, or the last word is one character long.
  bool digitOrFinalLetter = false;
  // The letters of each word's text, in order, and their counts.
  std::vector<DataTypes::CLetterSet> wordLetters;
  std::vector<DataTypes::CLetterCounts> wordCounts;
  // The summed length of the words' texts.
  std::int32_t concatLength = 0;
  // The joined variants the joined comparison builds of the input, with
  // their letter counts and letters.
  std::vector<std::string> variants;
  std::vector<DataTypes::CLetterCounts> variantCounts;
  std::vector<DataTypes::CLetterSet> variantLetters;

  void Prepare(const CAvailableTokenList& input);
};

// What the quick test finds of a word pair, kept for the pairs of one input
// met again: the streets a walk meets share many words. Pairs are told apart
// by the input word's position and the candidate word's token, so the
// tokens met must stay alive while the pairs are kept (as a walk's group
// holds them).
class CWordPairBounds {
 public:
  struct Bound {
    // The least edit distance the pair can score, its share of the shorter
    // summed length, and its letter-order bound times the input's length.
    int floor = 0;
    int firstLength = 0;
    int weightedSimilarity = 0;
    // The comparison scores the pair by its edit distance or as a mismatch
    // (which scores more), so the distance itself is a floor too.
    bool byDistance = false;
  };

  CWordPairBounds() : slots_(kSlots) {}
  // The pair's bound; null when it is not kept.
  const Bound* Find(int position, const CParseToken* candidate) const {
    const Slot& slot = slots_[SlotOf(position, candidate)];
    return slot.generation == generation_ && slot.token == candidate && slot.position == position ? &slot.bound
                                                                                                 : nullptr;
  }
  // Keeps the pair's bound in place of the pair that shared its slot.
  void Keep(int position, const CParseToken* candidate, const Bound& bound) {
    Slot& slot = slots_[SlotOf(position, candidate)];
    slot.token = candidate;
    slot.position = position;
    slot.generation = generation_;
    slot.bound = bound;
  }
  // Forgets every pair kept, for another input or other tokens.
  void Clear() {
    if (++generation_ != 0) return;
    for (Slot& slot : slots_) slot.generation = 0;
    generation_ = 1;
  }

 private:
  static constexpr std::size_t kSlots = 1024;
  struct Slot {
    const CParseToken* token = nullptr;
    int position = -1;
    std::uint32_t generation = 0;
    Bound bound;
  };
  static std::size_t SlotOf(int position, const CParseToken* candidate) {
    const auto address = reinterpret_cast<std::uintptr_t>(candidate);
    return ((address >> 4) * 31u + static_cast<std::size_t>(position)) % kSlots;
  }
  // Slots of other generations are empty, so clearing them costs nothing.
  std::uint32_t generation_ = 1;
  std::vector<Slot> slots_;
};

// The prepared names of key lists, without the "#" word (as the street
// comparison takes them), for the loaded semantic string table. Entries are
// built on first use and all dropped when the table changes or their number
// reaches the limit.
class CCandidateNameCache {
 public:
  static constexpr std::size_t kDefaultLimit = 16384;

  explicit CCandidateNameCache(std::size_t limit = kDefaultLimit) : limit_(limit) {}

  // The prepared name of the keys; valid until the next call. Without a
  // loaded table the name has no words.
  const CPreparedName& Get(const DataFiles::CNormStringKeyList& keys);
  std::size_t GetCount() const { return names_.size(); }

 private:
  std::size_t limit_;
  // The serial number of the table the entries were built with; 0 for none.
  std::uint64_t tableSerial_ = 0;
  // Entries by a 64-bit hash of the ids and forms; an entry whose keys
  // differ from those looked up is rebuilt in place.
  struct Entry {
    std::vector<DataFiles::CNormStringKey> keys;
    CPreparedName name;
  };
  std::unordered_map<std::uint64_t, Entry> names_;
  CPreparedName empty_;
};

}  // namespace AddressMatching::Parsing
