#pragma once
// Candidate names from the data files, prepared for the name comparisons
// once: the shared tokens of their words and what the joined-name
// comparison derives from the tokens alone. A street search meets the same
// candidate streets again and again (every reading of every address of a
// ZIP Code walks the same phonetic groups), so the parser keeps the prepared
// names of the streets it has scored.

#include <cstddef>
#include <cstdint>
#include <span>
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
  // The summed length of the words' texts, and a hash of the texts run
  // together: alike for lists whose texts run together alike
  // (CAvailableTokenList::ConcatTextsEqual), wherever their words part.
  std::int32_t concatLength = 0;
  std::uint64_t concatHash = 0;
  // The last word of two or more is a number or letter, or a letter and
  // digits, or digits and a letter: the only names whose last words may
  // tell them apart from an input of as many words.
  bool lastWordNumbered = false;

  // Fills the fields after tokens from tokens.
  void Prepare();
};

// The indexes of a group's names ordered by a small number each name has
// (a word count or a length), in the group's order where the numbers are
// equal, so that a sift reaches the names of one number, or of a range of
// numbers, without visiting the others.
struct CNameOrder {
  // The indexes in order of their numbers.
  std::vector<std::uint32_t> names;
  // The indexes of number k are names[starts[k]] up to names[starts[k + 1]].
  std::vector<std::uint32_t> starts;

  // Orders the indexes 0 to keys.size() - 1 by keys[i], leaving out those
  // whose key is negative.
  void Build(const std::vector<int>& keys);
  // The indexes whose number lies in [first, last]; empty where none does.
  std::span<const std::uint32_t> Of(int first, int last) const;
  std::span<const std::uint32_t> Of(int key) const { return Of(key, key); }
};

// The prepared names of a street group, with the group's distinct words
// numbered: a sift bounds each word pair of the group once and finds it by
// its number. Words are told apart by their tokens. The names are ordered
// as well by what decides whether a sift may pass a name of another word
// count than the input's.
struct CPreparedGroup {
  std::vector<CPreparedName> names;
  // The numbers of the words of names[i], in order, from firstWord[i] on.
  std::vector<std::uint32_t> wordNumbers;
  std::vector<std::uint32_t> firstWord;
  std::uint32_t distinctWords = 0;
  // The names by their word count and by their summed word length.
  CNameOrder byWordCount;
  CNameOrder byConcatLength;

  // The names of each word count ordered by the numbers of their words in
  // turn (in the group's order where those are equal), so that the names
  // sharing their first words stand together: those of count k are
  // byWords[byWordCount.starts[k]] up to [byWordCount.starts[k + 1]]. For
  // the name at byWords[i] and a position d of its words, the names from i
  // on that share its first d + 1 words end at
  // byWords[prefixEnds[firstWord[byWords[i]] + d]]. A sift bounds the names
  // sharing a prefix by the prefix's word pairs and the best word pair at
  // each later position, and passes over them all when even that bound
  // rules kind 2 out.
  std::vector<std::uint32_t> byWords;
  std::vector<std::uint32_t> prefixEnds;
  // A word at a position of the names of one word count: its number, and a
  // name that has it there.
  struct CPositionWord {
    std::uint32_t number = 0;
    std::uint32_t name = 0;
  };
  // The distinct words at each position of the names of one word count:
  // those at position p are words[starts[p]] up to [starts[p + 1]].
  struct CCountWords {
    std::vector<CPositionWord> words;
    std::vector<std::uint32_t> starts;
    // The least and the greatest summed word length of the names.
    std::int32_t shortestConcat = 0;
    std::int32_t longestConcat = 0;
    // Every name has the letters of its words prepared.
    bool bounded = false;
  };
  // By word count (empty for a count no name has).
  std::vector<CCountWords> wordsByCount;

  // The number of names of a joined run (below).
  static constexpr std::uint32_t kRunLength = 8;
  // The names the joined comparison may count (no digit, no last word of
  // one character) of one word count, by the length of their joined text,
  // cut kRunLength to a run (run r begins at byLength.names[r *
  // kRunLength]), with the joined lengths and the letter counts of their
  // joined texts between which the run's names all lie. A sift reaches the
  // names of the other word counts than the input's without visiting those
  // of its own.
  struct CJoinedRun {
    std::int32_t shortestJoined = 0;
    std::int32_t longestJoined = 0;
    DataTypes::CLetterCounts leastCounts;
    DataTypes::CLetterCounts mostCounts;
  };
  struct CJoinedNames {
    CNameOrder byLength;
    std::vector<CJoinedRun> runs;
  };
  // By word count (empty for a count no name has).
  std::vector<CJoinedNames> joinedByWords;

  // Numbers the words of names, orders the names and cuts the joined names
  // into runs.
  void NumberWords();
  // Every joinedByWords entry holds as many runs as its names fill.
  bool JoinedRunsCut() const;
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
  // The summed length of the words' texts, and a hash of the texts run
  // together: alike for lists whose texts run together alike
  // (CAvailableTokenList::ConcatTextsEqual), wherever their words part.
  std::int32_t concatLength = 0;
  std::uint64_t concatHash = 0;
  // The joined variants the joined comparison builds of the input, with
  // their letter counts and letters.
  std::vector<std::string> variants;
  std::vector<DataTypes::CLetterCounts> variantCounts;
  std::vector<DataTypes::CLetterSet> variantLetters;
  // For each variant, the joined lengths of the candidates whose joined
  // text the joined comparison may count against it, from
  // variantReachFirst[i] to variantReachLast[i] (empty when the first is
  // above the last).
  std::vector<std::int32_t> variantReachFirst;
  std::vector<std::int32_t> variantReachLast;

  void Prepare(const CAvailableTokenList& input);
};

// The prepared name of the keys without the "#" word, as the street
// comparison takes them; without a loaded semantic string table a name of
// no words.
CPreparedName PrepareCandidateName(const DataFiles::CNormStringKeyList& keys);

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
