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

std::int32_t SummedTextLength(const CAvailableTokenList& list) {
  std::size_t length = 0;
  for (int i = 0; i < list.GetCount(); ++i) length += list.GetAt(i).GetText().size();
  return static_cast<std::int32_t>(length);
}

// The hash of the words' texts run together: FNV-1a over the bytes of every
// text in turn, so that a byte's step does not depend on the word it
// belongs to.
std::uint64_t ConcatTextHash(const CAvailableTokenList& list) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (int i = 0; i < list.GetCount(); ++i) {
    for (const char c : list.GetAt(i).GetText()) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  }
  return hash;
}

void BuildNameRuns(CPreparedGroup& group);
void BuildJoinedNames(CPreparedGroup& group);

}  // namespace

void CPreparedName::Prepare() {
  tokens.JoinInputTextsInto(joined, ' ');
  joinedCounts = DataTypes::CLetterCounts(joined);
  joinedLetters = DataTypes::CLetterSet(joined);
  concatLength = SummedTextLength(tokens);
  concatHash = ConcatTextHash(tokens);
  digitOrFinalLetter = CTokenListProcessor::HasDigitOrFinalLetter(tokens);
  lastWordNumbered = CTokenListProcessor::EndsInNumberedWord(tokens);
  wordLetters.clear();
  wordLetters.reserve(static_cast<std::size_t>(tokens.GetCount()));
  wordCounts.clear();
  wordCounts.reserve(static_cast<std::size_t>(tokens.GetCount()));
  for (int i = 0; i < tokens.GetCount(); ++i) {
    wordLetters.emplace_back(tokens.GetAt(i).GetText());
    wordCounts.emplace_back(tokens.GetAt(i).GetText());
  }
}

void CPreparedGroup::NumberWords() {
  std::unordered_map<const CParseToken*, std::uint32_t> numbers;
  wordNumbers.clear();
  firstWord.clear();
  firstWord.reserve(names.size());
  for (const CPreparedName& name : names) {
    firstWord.push_back(static_cast<std::uint32_t>(wordNumbers.size()));
    for (int i = 0; i < name.tokens.GetCount(); ++i) {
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
  BuildNameRuns(*this);
  BuildJoinedNames(*this);
}

bool CPreparedGroup::JoinedRunsCut() const {
  return std::all_of(joinedByWords.begin(), joinedByWords.end(), [](const CJoinedNames& joined) {
    return joined.runs.size() == (joined.byLength.names.size() + kRunLength - 1) / kRunLength;
  });
}

namespace {

// The distinct words at one position of the names, appended to words in
// the order met, each with the first name that has it there.
void AppendDistinctWords(const CPreparedGroup& group, std::span<const std::uint32_t> names, std::size_t position,
                         std::vector<CPreparedGroup::CRunWord>& words) {
  const std::size_t start = words.size();
  for (const std::uint32_t i : names) {
    const std::uint32_t number = group.wordNumbers[group.firstWord[i] + position];
    const auto known = std::find_if(words.begin() + static_cast<std::ptrdiff_t>(start), words.end(),
                                    [&](const CPreparedGroup::CRunWord& w) { return w.number == number; });
    if (known == words.end()) words.push_back(CPreparedGroup::CRunWord{number, i});
  }
}

void BuildNameRuns(CPreparedGroup& group) {
  group.runs.clear();
  group.wordStarts.clear();
  group.runWords.clear();
  group.runStarts.assign(1, 0);
  const int counts = static_cast<int>(group.byWordCount.starts.size()) - 1;
  for (int words = 0; words < counts; ++words) {
    const std::span<const std::uint32_t> names = group.byWordCount.Of(words);
    if (names.empty()) {
      group.runStarts.push_back(static_cast<std::uint32_t>(group.runs.size()));
      continue;
    }
    const auto base = static_cast<std::uint32_t>(names.data() - group.byWordCount.names.data());
    for (std::size_t begin = 0; begin < names.size(); begin += CPreparedGroup::kRunLength) {
      const std::span<const std::uint32_t> run =
          names.subspan(begin, std::min<std::size_t>(CPreparedGroup::kRunLength, names.size() - begin));
      CPreparedGroup::CNameRun r;
      r.begin = base + static_cast<std::uint32_t>(begin);
      r.end = r.begin + static_cast<std::uint32_t>(run.size());
      r.first = static_cast<std::uint32_t>(group.wordStarts.size());
      r.shortestConcat = group.names[run.front()].concatLength;
      r.longestConcat = r.shortestConcat;
      r.bounded = true;
      const auto positions = static_cast<std::size_t>(words);
      for (const std::uint32_t i : run) {
        const CPreparedName& name = group.names[i];
        r.shortestConcat = std::min(r.shortestConcat, name.concatLength);
        r.longestConcat = std::max(r.longestConcat, name.concatLength);
        r.bounded = r.bounded && name.wordLetters.size() == positions && name.wordCounts.size() == positions;
      }
      for (std::size_t p = 0; p < positions; ++p) {
        group.wordStarts.push_back(static_cast<std::uint32_t>(group.runWords.size()));
        AppendDistinctWords(group, run, p, group.runWords);
      }
      group.wordStarts.push_back(static_cast<std::uint32_t>(group.runWords.size()));
      group.runs.push_back(r);
    }
    group.runStarts.push_back(static_cast<std::uint32_t>(group.runs.size()));
  }
}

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

std::span<const CPreparedGroup::CNameRun> CPreparedGroup::RunsOf(int words) const {
  if (words < 0 || static_cast<std::size_t>(words) + 1 >= runStarts.size()) return {};
  const std::uint32_t begin = runStarts[static_cast<std::size_t>(words)];
  const std::uint32_t end = runStarts[static_cast<std::size_t>(words) + 1];
  return std::span<const CNameRun>(runs).subspan(begin, end - begin);
}

void CNameOrder::Build(const std::vector<int>& keys) {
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
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] >= 0) names[next[static_cast<std::size_t>(keys[i])]++] = static_cast<std::uint32_t>(i);
  }
}

std::span<const std::uint32_t> CNameOrder::Of(int first, int last) const {
  const int keys = static_cast<int>(starts.size()) - 1;
  first = std::max(first, 0);
  last = std::min(last, keys - 1);
  if (first > last) return {};
  const std::uint32_t begin = starts[static_cast<std::size_t>(first)];
  const std::uint32_t end = starts[static_cast<std::size_t>(last) + 1];
  return std::span<const std::uint32_t>(names).subspan(begin, end - begin);
}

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
    hash = (hash ^ ((std::uint64_t{id} << 8) | key.GetForm().GetByte())) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
  }
  return hash;
}

}  // namespace

CPreparedName PrepareCandidateName(const DataFiles::CNormStringKeyList& keys) {
  CPreparedName name;
  if (GetSemanticStringTable() == nullptr) return name;
  CTokenListProcessor::KeyListToTokens(keys, name.tokens, [](const CParseToken& t) { return t.GetText() != "#"; });
  name.Prepare();
  return name;
}

const CPreparedName& CCandidateNameCache::Get(const DataFiles::CNormStringKeyList& keys) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  if (table == nullptr) return empty_;
  if (table->GetSerial() != tableSerial_) {
    names_.clear();
    tableSerial_ = table->GetSerial();
  }
  const std::uint64_t hash = HashKeys(keys.GetKeys());
  const auto found = names_.find(hash);
  if (found != names_.end() && found->second.keys == keys.GetKeys()) return found->second.name;
  Entry entry{keys.GetKeys(), PrepareCandidateName(keys)};
  if (found != names_.end()) {
    found->second = std::move(entry);
    return found->second.name;
  }
  if (names_.size() >= limit_) names_.clear();
  return names_.emplace(hash, std::move(entry)).first->second.name;
}

}  // namespace AddressMatching::Parsing
