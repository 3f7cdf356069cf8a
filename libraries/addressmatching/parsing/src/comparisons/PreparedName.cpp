/*
 * Works out once what name comparisons ask again and again: joined texts, letter counts, lengths
 * and hashes for a candidate name or an input, and orderings over a group of names. A group's
 * names must be prepared before NumberWords runs, since it reads their tokens, lengths and letter
 * counts. NumberWords first builds the flat word numbers and the order by word count, and the
 * per-count orders and runs are then cut from those. Candidate names made from key lists are kept
 * in a cache that is emptied when the semantic string table changes.
 */
#include "parsing/PreparedName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>

#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"

namespace AddressMatching::Parsing {

namespace {

// Adds up the word texts with no separators, so the same letters split differently, as "AB" "C" or
// "A" "BC", give the same length of 3.
std::int32_t SummedTextLength(const CAvailableTokenList& list) {
  std::size_t length = 0;
  for (int i = 0; i < list.GetCount(); ++i) length += list.GetAt(i).GetText().size();
  return static_cast<std::int32_t>(length);
}

// The hash of the words' texts run together: FNV-1a over the bytes of every
// text in turn, so that a byte's step does not depend on the word it
// belongs to.
std::uint64_t ConcatTextHash(const CAvailableTokenList& list) {
  // The state is carried over from word to word, so "AB" "C" and "A" "BC" hash alike. The cast to
  // unsigned char keeps bytes above 127 from being sign-extended into the high bits.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (int i = 0; i < list.GetCount(); ++i) {
    for (const char c : list.GetAt(i).GetText()) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  }
  return hash;
}

// Declared ahead because NumberWords calls both, while their bodies stand in a later block of the
// same unnamed namespace.
void BuildNamesByWords(CPreparedGroup& group);
void BuildJoinedNames(CPreparedGroup& group);

}  // namespace

// Needs tokens to be filled already; everything else here is derived from them, so it must run
// again after tokens change.
void CPreparedName::Prepare() {
  tokens.JoinInputTextsInto(joined, ' ');
  joinedCounts = DataTypes::CLetterCounts(joined);
  joinedLetters = DataTypes::CLetterSet(joined);
  concatLength = SummedTextLength(tokens);
  concatHash = ConcatTextHash(tokens);
  digitOrFinalLetter = CTokenListProcessor::HasDigitOrFinalLetter(tokens);
  lastWordNumbered = CTokenListProcessor::EndsInNumberedWord(tokens);
  // Both vectors are emptied first, so preparing a name twice does not double its entries; entry i
  // belongs to word i.
  wordLetters.clear();
  wordLetters.reserve(static_cast<std::size_t>(tokens.GetCount()));
  wordCounts.clear();
  wordCounts.reserve(static_cast<std::size_t>(tokens.GetCount()));
  for (int i = 0; i < tokens.GetCount(); ++i) {
    wordLetters.emplace_back(tokens.GetAt(i).GetText());
    wordCounts.emplace_back(tokens.GetAt(i).GetText());
  }
}

// Numbers words by the address of their token, not by text: two names share a number only where
// they hold the very same token object. wordNumbers is one flat list, and word i of name n stands
// at firstWord[n] + i. Names of 2 and 3 words give firstWord 0 and 2.
void CPreparedGroup::NumberWords() {
  std::unordered_map<const CParseToken*, std::uint32_t> numbers;
  wordNumbers.clear();
  firstWord.clear();
  firstWord.reserve(names.size());
  for (const CPreparedName& name : names) {
    firstWord.push_back(static_cast<std::uint32_t>(wordNumbers.size()));
    for (int i = 0; i < name.tokens.GetCount(); ++i) {
      // The map's size is taken before the insertion, so new tokens get 0, 1, 2 and so on; a token
      // met before keeps its first number because emplace leaves an existing entry alone.
      const auto found = numbers.emplace(&name.tokens.GetAt(i), static_cast<std::uint32_t>(numbers.size()));
      wordNumbers.push_back(found.first->second);
    }
  }
  distinctWords = static_cast<std::uint32_t>(numbers.size());
  std::vector<int> wordCounts;
  std::vector<int> concatLengths;
  for (const CPreparedName& name : names) {
    wordCounts.push_back(name.tokens.GetCount());
    concatLengths.push_back(name.concatLength);
  }
  byWordCount.Build(wordCounts);
  byConcatLength.Build(concatLengths);
  // Both builders walk byWordCount, so they must follow its Build.
  BuildNamesByWords(*this);
  BuildJoinedNames(*this);
}

// Tests that each word count has as many runs as its names need, rounding up: with a run length of
// 8, 17 names need (17 + 7) / 8 = 3 runs. A count with no names needs none and passes.
bool CPreparedGroup::JoinedRunsCut() const {
  return std::all_of(joinedByWords.begin(), joinedByWords.end(), [](const CJoinedNames& joined) {
    return joined.runs.size() == (joined.byLength.names.size() + kRunLength - 1) / kRunLength;
  });
}

namespace {

// The distinct words at one position of the names, appended to words in
// the order met, each with the first name that has it there. met holds a
// value per word number, none of them mark yet.
void AppendDistinctWords(const CPreparedGroup& group, std::span<const std::uint32_t> names, std::size_t position,
                         std::vector<std::uint32_t>& met, std::uint32_t mark,
                         std::vector<CPreparedGroup::CPositionWord>& words) {
  for (const std::uint32_t i : names) {
    const std::uint32_t number = group.wordNumbers[group.firstWord[i] + position];
    if (met[number] == mark) continue;
    met[number] = mark;
    words.push_back(CPreparedGroup::CPositionWord{number, i});
  }
}

// The names of one word count ordered by the numbers of their words in
// turn; names of the same numbers keep their order.
void OrderByWords(const CPreparedGroup& group, std::span<std::uint32_t> names, std::size_t words) {
  const auto count = static_cast<std::ptrdiff_t>(words);
  // With zero words every comparison says equal, and the stable sort then leaves the order as it
  // was.
  std::stable_sort(names.begin(), names.end(), [&](std::uint32_t a, std::uint32_t b) {
    const auto first = group.wordNumbers.begin() + group.firstWord[a];
    const auto second = group.wordNumbers.begin() + group.firstWord[b];
    return std::lexicographical_compare(first, first + count, second, second + count);
  });
}

// The ends of the shared prefixes of the ordered names of one word count,
// which start at byWords[from].
void FindPrefixEnds(CPreparedGroup& group, std::span<const std::uint32_t> names, std::uint32_t from,
                    std::size_t words) {
  // Goes backwards because each name copies ends from the name after it. For each depth d, ends[d]
  // is the place in byWords just past the last name sharing the first d + 1 words. Ordered names
  // (1,2), (1,3), (4,2) from 0 get the ends (2,1), (2,2), (3,3).
  for (std::size_t at = names.size(); at-- > 0;) {
    const std::uint32_t* numbers = group.wordNumbers.data() + group.firstWord[names[at]];
    std::uint32_t* ends = group.prefixEnds.data() + group.firstWord[names[at]];
    const std::uint32_t* nextNumbers =
        at + 1 < names.size() ? group.wordNumbers.data() + group.firstWord[names[at + 1]] : nullptr;
    const std::uint32_t* nextEnds =
        at + 1 < names.size() ? group.prefixEnds.data() + group.firstWord[names[at + 1]] : nullptr;
    bool shared = nextNumbers != nullptr;
    for (std::size_t d = 0; d < words; ++d) {
      // Once one word differs, shared stays false for the deeper words, since equal later words do
      // not make a shared prefix.
      shared = shared && numbers[d] == nextNumbers[d];
      ends[d] = shared ? nextEnds[d] : from + static_cast<std::uint32_t>(at) + 1;
    }
  }
}

void BuildNamesByWords(CPreparedGroup& group) {
  // A copy is sorted so that byWordCount keeps its own order; the ranges of each word count are
  // the same in both.
  group.byWords = group.byWordCount.names;
  group.prefixEnds.assign(group.wordNumbers.size(), 0);
  // starts has one entry more than there are word counts. It is empty if Build never ran, which
  // gives -1 here and is why the size below is held at 0 or more.
  const int counts = static_cast<int>(group.byWordCount.starts.size()) - 1;
  group.wordsByCount.assign(static_cast<std::size_t>(std::max(counts, 0)), {});
  // For each word number, the pass (one per word count and position, from
  // 1) it was last met in.
  std::vector<std::uint32_t> met(group.distinctWords, 0);
  // Raised before each use, so the first pass is 1 and differs from the zeros in met, and met need
  // not be wiped between passes.
  std::uint32_t mark = 0;
  for (int words = 0; words < counts; ++words) {
    const auto positions = static_cast<std::size_t>(words);
    const std::uint32_t from = group.byWordCount.starts[positions];
    const std::span<std::uint32_t> names(group.byWords.data() + from, group.byWordCount.starts[positions + 1] - from);
    if (names.empty()) continue;
    OrderByWords(group, names, positions);
    FindPrefixEnds(group, names, from, positions);
    CPreparedGroup::CCountWords& count = group.wordsByCount[positions];
    count.shortestConcat = group.names[names.front()].concatLength;
    count.longestConcat = count.shortestConcat;
    count.bounded = true;
    for (const std::uint32_t i : names) {
      const CPreparedName& name = group.names[i];
      count.shortestConcat = std::min(count.shortestConcat, name.concatLength);
      count.longestConcat = std::max(count.longestConcat, name.concatLength);
      // Stays true only if each name of this count has one letter set and one letter count per
      // word.
      count.bounded = count.bounded && name.wordLetters.size() == positions && name.wordCounts.size() == positions;
    }
    for (std::size_t p = 0; p < positions; ++p) {
      // The words of position p lie from starts[p] to starts[p + 1]. Two distinct words at the
      // first position and three at the second give starts 0, 2, 5, the last entry closing the
      // list.
      count.starts.push_back(static_cast<std::uint32_t>(count.words.size()));
      AppendDistinctWords(group, names, p, met, ++mark, count.words);
    }
    count.starts.push_back(static_cast<std::uint32_t>(count.words.size()));
  }
}

// Cuts the names, in order of joined length, into blocks of kRunLength and keeps for each the
// extremes of length and letter counts, so a block's names can be judged together. The last block
// may be shorter.
void BuildJoinedRuns(const CPreparedGroup& group, CPreparedGroup::CJoinedNames& joined) {
  joined.runs.clear();
  const std::vector<std::uint32_t>& order = joined.byLength.names;
  for (std::size_t begin = 0; begin < order.size(); begin += CPreparedGroup::kRunLength) {
    const std::size_t end = std::min<std::size_t>(begin + CPreparedGroup::kRunLength, order.size());
    const CPreparedName& first = group.names[order[begin]];
    CPreparedGroup::CJoinedRun run;
    run.shortestJoined = static_cast<std::int32_t>(first.joined.size());
    run.longestJoined = run.shortestJoined;
    run.leastCounts = first.joinedCounts;
    run.mostCounts = first.joinedCounts;
    for (std::size_t at = begin + 1; at < end; ++at) {
      const CPreparedName& name = group.names[order[at]];
      run.shortestJoined = std::min(run.shortestJoined, static_cast<std::int32_t>(name.joined.size()));
      run.longestJoined = std::max(run.longestJoined, static_cast<std::int32_t>(name.joined.size()));
      run.leastCounts = DataTypes::CLetterCounts::Least(run.leastCounts, name.joinedCounts);
      run.mostCounts = DataTypes::CLetterCounts::Most(run.mostCounts, name.joinedCounts);
    }
    joined.runs.push_back(run);
  }
}

// The names of each word count that the joined comparison may count, by
// their joined lengths; only the names of that count are looked at.
void BuildJoinedNames(CPreparedGroup& group) {
  const int counts = static_cast<int>(group.byWordCount.starts.size()) - 1;
  group.joinedByWords.assign(static_cast<std::size_t>(std::max(counts, 0)), {});
  std::vector<int> joinedLengths;
  for (int words = 0; words < counts; ++words) {
    const std::span<const std::uint32_t> names = group.byWordCount.Of(words);
    if (names.empty()) continue;
    joinedLengths.clear();
    for (const std::uint32_t i : names) {
      const CPreparedName& name = group.names[i];
      // The key -1 makes Build leave the name out, so names with a digit or final letter appear in
      // no run.
      joinedLengths.push_back(name.digitOrFinalLetter ? -1 : static_cast<int>(name.joined.size()));
    }
    CPreparedGroup::CJoinedNames& joined = group.joinedByWords[static_cast<std::size_t>(words)];
    joined.byLength.Build(joinedLengths);
    // Build numbered the names of this count from 0: back to the group's.
    for (std::uint32_t& i : joined.byLength.names) i = names[i];
    BuildJoinedRuns(group, joined);
  }
}

}  // namespace

// Negative keys are dropped. Keys 2, 0, 2, -1 give starts 0, 1, 1, 3 and names 1, 0, 2: index 1
// has key 0, nothing has key 1, and indexes 0 and 2 have key 2.
void CNameOrder::Build(const std::vector<int>& keys) {
  // With no key of 0 or more this stays -1, so starts becomes a single 0 and names is empty.
  int largest = -1;
  for (const int key : keys) largest = std::max(largest, key);
  // A counting sort: the run of each number starts after the runs of the
  // smaller numbers, and indexes enter their runs in order.
  starts.assign(static_cast<std::size_t>(largest) + 2, 0);
  for (const int key : keys) {
    if (key >= 0) ++starts[static_cast<std::size_t>(key) + 1];
  }
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  names.assign(starts.back(), 0);
  // A moving copy of the run starts, so starts itself stays valid while names is filled.
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] >= 0) names[next[static_cast<std::size_t>(keys[i])]++] = static_cast<std::uint32_t>(i);
  }
}

// Both ends are inclusive and are clamped to the keys present. With starts 0, 1, 1, 3, asking for
// 1 to 2 gives the names at places 1 and 2. An order never built has keys -1, so last falls below
// first and the result is empty.
std::span<const std::uint32_t> CNameOrder::Of(int first, int last) const {
  const int keys = static_cast<int>(starts.size()) - 1;
  first = std::max(first, 0);
  last = std::min(last, keys - 1);
  if (first > last) return {};
  const std::uint32_t begin = starts[static_cast<std::size_t>(first)];
  const std::uint32_t end = starts[static_cast<std::size_t>(last) + 1];
  return std::span<const std::uint32_t>(names).subspan(begin, end - begin);
}

// Refills the same object for each input. Length and hash come from the helpers used for candidate
// names, which makes the two sides comparable.
void CPreparedInput::Prepare(const CAvailableTokenList& input) {
  words = input.GetCount();
  digitOrFinalLetter = CTokenListProcessor::HasDigitOrFinalLetter(input);
  CTokenListProcessor::WordLetters(input, wordLetters);
  wordCounts.clear();
  for (int i = 0; i < input.GetCount(); ++i) wordCounts.emplace_back(input.GetAt(i).GetText());
  concatLength = SummedTextLength(input);
  concatHash = ConcatTextHash(input);
  variants.clear();
  CTokenListProcessor::AppendJoinedVariantTexts(input, variants);
  variantCounts.clear();
  variantLetters.clear();
  variantReachFirst.clear();
  variantReachLast.clear();
  // The four variant vectors grow in step, so one index serves them and variants alike.
  for (const std::string& variant : variants) {
    variantCounts.emplace_back(variant);
    variantLetters.emplace_back(variant);
    const auto [first, last] = CTokenListProcessor::JoinedLengthsCounted(static_cast<int>(variant.size()));
    variantReachFirst.push_back(first);
    variantReachLast.push_back(last);
  }
}

namespace {

// Mixes each key's id and form into a 64-bit value.
std::uint64_t HashKeys(const std::vector<DataFiles::CNormStringKey>& keys) {
  std::uint64_t hash = keys.size();
  for (const DataFiles::CNormStringKey& key : keys) {
    const auto id = static_cast<std::uint32_t>(key.GetId());
    // The id is widened before the shift, as its 32 bits moved up by 8 would otherwise lose the
    // top byte. The form takes the freed low byte, and the multiplication makes key order count.
    hash = (hash ^ ((std::uint64_t{id} << 8) | key.GetForm().GetByte())) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
  }
  return hash;
}

}  // namespace

// With no string table the name comes back empty and unprepared.
CPreparedName PrepareCandidateName(const DataFiles::CNormStringKeyList& keys) {
  CPreparedName name;
  if (GetSemanticStringTable() == nullptr) return name;
  CTokenListProcessor::KeyListToTokens(keys, name.tokens, [](const CParseToken& t) { return t.GetText() != "#"; });
  name.Prepare();
  return name;
}

// The returned reference holds only until a later call, which may clear the cache or overwrite the
// entry.
const CPreparedName& CCandidateNameCache::Get(const DataFiles::CNormStringKeyList& keys) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  if (table == nullptr) return empty_;
  // Names made from another table are dropped, since the same keys may stand for other words
  // there.
  if (table->GetSerial() != tableSerial_) {
    names_.clear();
    tableSerial_ = table->GetSerial();
  }
  const std::uint64_t hash = HashKeys(keys.GetKeys());
  const auto found = names_.find(hash);
  // Different key lists can share a hash, so the keys themselves must match too.
  if (found != names_.end() && found->second.keys == keys.GetKeys()) return found->second.name;
  Entry entry{keys.GetKeys(), PrepareCandidateName(keys)};
  // On a hash collision the newer name replaces the older, so there is one entry per hash and the
  // size does not grow.
  if (found != names_.end()) {
    found->second = std::move(entry);
    return found->second.name;
  }
  // A full cache is emptied whole rather than entry by entry; limit_ thus bounds its size.
  if (names_.size() >= limit_) names_.clear();
  return names_.emplace(hash, std::move(entry)).first->second.name;
}

}  // namespace AddressMatching::Parsing
