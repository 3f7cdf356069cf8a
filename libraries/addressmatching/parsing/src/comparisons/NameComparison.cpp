// Street and city name comparison of the token-list processor: a candidate
// name from the data files against the name the parser read, word by word
// and as whole names joined into one text.

#include "parsing/NameComparison.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "datatypes/WordSimilarity.h"
#include "parsing/LastLineParts.h"
#include "parsing/PreparedName.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"
#include "common/EditDistanceWorkArea.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using DataTypes::CStreetMatchScore;
using DataTypes::EditDistanceResult;
using DataTypes::IsAbbreviationOf;
using DataTypes::WordSimilarityScore;

using namespace rules;

namespace {

// A joined name counts only below this edit-distance percentage.
constexpr int kJoinedPercentLimit = 40;

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// The leading digits of the text without their leading zeros ("0" when they
// are all zeros, empty without leading digits). Compared as texts, so that a
// number of any length has a value.
std::string_view LeadingNumber(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && ascii::IsDigit(text[end])) ++end;
  std::size_t start = 0;
  while (start + 1 < end && text[start] == '0') ++start;
  return text.substr(start, end - start);
}

bool IsCompassLetter(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

// One letter followed by digits (A12).
bool IsLetterThenDigits(std::string_view text) {
  return text.size() >= 2 && ascii::IsLetter(text[0]) && ascii::IsDigitWord(text.substr(1));
}

// Digits followed by one letter (12A).
bool IsDigitsThenLetter(std::string_view text) {
  return text.size() >= 2 && ascii::IsLetter(text.back()) && ascii::IsDigitWord(text.substr(0, text.size() - 1));
}

// Names of equally many words, more than one, that end in different numbers
// or letters are different streets.
bool EndInDifferentNumbersOrLetters(const CAvailableTokenList& candidate, const CAvailableTokenList& input) {
  const int n = candidate.GetCount();
  if (n != input.GetCount() || n < 2) return false;
  const CParseToken& last = candidate.GetAt(n - 1);
  const CParseToken& inputLast = input.GetAt(n - 1);
  if (CTokenListProcessor::IsNumberOrLetter(last)) {
    if (!CTokenListProcessor::IsNumberOrLetter(inputLast)) return true;
    return last.GetText() != inputLast.GetText() &&
           !(CTokenListProcessor::IsLetterO(last) && CTokenListProcessor::IsLetterO(inputLast));
  }
  if (IsLetterThenDigits(last.GetText())) {
    return !IsLetterThenDigits(inputLast.GetText()) || inputLast.GetText() != last.GetText();
  }
  if (IsDigitsThenLetter(last.GetText()) && IsDigitsThenLetter(inputLast.GetText())) {
    return last.GetText() != inputLast.GetText();
  }
  return false;
}

// Whether CompareWords is sure to score the pair a mismatch (its longer
// length apart): lengths too far apart for anything but an abbreviation
// that the input is not, or an input word that begins with a vowel the
// candidate does not begin with. The rules that take digits and short words
// apart are left to the comparison: they only add mismatches.
bool CertainWordMismatch(std::string_view input, std::string_view candidate) {
  if (!input.empty() && IsVowel(input[0]) && (candidate.empty() || candidate[0] != input[0])) return true;
  const int inputLength = Length(input);
  const int candidateLength = Length(candidate);
  const int longer = std::max(inputLength, candidateLength);
  const int shorter = std::min(inputLength, candidateLength);
  return 2 * (longer - shorter) > longer &&
         !(inputLength < candidateLength && LooksAbbreviated(input) && IsAbbreviationOf(input, candidate));
}

// Whether the letter counts alone put the input's joined variant (at its
// index among the variants) more than limit edits from the candidate's
// joined text. A variant beyond the limit scores nothing, exactly as the
// bounded distance would have found; the counts of the variants are kept
// per thread, since one reading's variants meet every street of a walk.
bool JoinedVariantBeyond(std::size_t index, const std::string& variant, const DataTypes::CLetterCounts& joinedCounts,
                         int limit) {
  struct KeptVariant {
    std::string text;
    DataTypes::CLetterCounts counts;
  };
  thread_local KeptVariant kept[2];
  if (index >= std::size(kept)) return false;
  KeptVariant& k = kept[index];
  if (k.text != variant) {
    k.text = variant;
    k.counts = DataTypes::CLetterCounts(variant);
  }
  return DataTypes::CLetterCounts::Bound(k.counts, joinedCounts) > limit;
}

// What the quick test finds of a word pair: the least edit distance the
// pair can score, its share of the shorter summed length, and its
// letter-order bound times the input's length; and whether the comparison
// scores the pair by its edit distance or as a mismatch (which scores
// more), so that the distance itself is a floor too.
struct WordPairBound {
  int floor = 0;
  int firstLength = 0;
  int weightedSimilarity = 0;
  bool byDistance = false;
};

// One word pair of the word-by-word bound (WordByWordMayReachKind2).
WordPairBound BoundWordPair(const CSemanticStringTable& table, const CParseToken& inputToken,
                                     const CParseToken& candidateToken, const DataTypes::CLetterSet& inputLetters,
                                     const DataTypes::CLetterCounts& inputCounts,
                                     const DataTypes::CLetterSet& candidateLetters,
                                     const DataTypes::CLetterCounts& candidateCounts) {
  const std::string& candidateText = candidateToken.GetText();
  const std::string& inputText = inputToken.GetText();
  const int inputLength = Length(inputText);
  const int candidateLength = Length(candidateText);
  const int inputOnly = inputLetters.CountMissingFrom(candidateLetters);
  WordPairBound bound;
  bound.firstLength = inputLength;
  // A sure mismatch scores its longer length whatever the letter counts.
  if (CertainWordMismatch(inputText, candidateText)) {
    bound.floor = std::max(inputLength, candidateLength);
  } else if (inputLength < candidateLength && 2 * (candidateLength - inputLength) > candidateLength) {
    bound.floor = std::min(DataTypes::CLetterCounts::Bound(inputCounts, candidateCounts), candidateLength / 4);
    bound.firstLength = candidateLength;
  } else {
    bound.floor = DataTypes::CLetterCounts::Bound(inputCounts, candidateCounts);
    bound.byDistance = true;
  }
  if (bound.floor > 0 && table.TokensSemanticallyEqual(inputToken, candidateToken)) {
    bound.floor = 0;
    bound.byDistance = false;
  }
  bound.weightedSimilarity = DataTypes::WordSimilarityScoreBound(inputText, candidateText, inputOnly) * inputLength;
  return bound;
}

// What the exact test finds of a word pair the bounds let through: the
// pair's edit distance where the comparison scores it by distance (the
// other pairs keep their floors), and its letter-order score, taken as 0
// where it is below, times the input's length.
// The distance is measured afresh: a sift measures each pair once.
int ExactPairFloor(const WordPairBound& bound, std::string_view input, std::string_view candidate) {
  if (!bound.byDistance) return bound.floor;
  return std::max(bound.floor, MeasuredEditDistance(input, candidate, true).distance);
}

int ExactPairWeight(std::string_view input, std::string_view candidate) {
  return std::max(WordSimilarityScore(input, candidate), 0) * Length(input);
}

// Names of up to this many words that pass the word pairs' bounds are
// tested again with the pairs' distances and letter-order scores.
constexpr int kExactPairLimit = 8;

// The quick test of a name of n words against an input of as many, from its
// word pairs in order: boundOf(i) bounds pair i as CompareTokenTexts scores
// it, floorOf(i) and weightOf(i) give what the exact test finds of it (asked
// only after boundOf(i), and only of names of up to kExactPairLimit words
// that the bounds let through).
//
// The letter counts of two words bound the edit distance (an edit moves them
// apart by one letter at most, a swap not at all); a mismatch scores the
// longer length, more than that bound, and a pair sure to be one counts that
// length; an abbreviation (an input word less than half the candidate's
// length) scores a quarter of the candidate's length against that length on
// both sides; a word of the table on both sides scores no distance. The
// letter-order average is at most the average of each word's similarity
// bound, since every step of it rounds down. The shorter summed length lies
// between the one with every input length and the one with an abbreviation
// wherever one may be; from three letters on, what rules kind 2 out at the
// longer rules it out at the shorter as well. The comparison's letter-order
// average rounds each step towards zero, so with scores of at least 0 it
// never exceeds their weighted mean rounded up.
template <class BoundOf, class FloorOf, class WeightOf>
bool PairsMayReachKind2(int n, int inputLengths, int candidateLengths, BoundOf boundOf, FloorOf floorOf,
                        WeightOf weightOf) {
  int distanceFloor = 0;
  int longestFirstLengths = 0;
  int weightedSimilarity = 0;
  bool everyWordMayBePlural = true;
  for (int i = 0; i < n; ++i) {
    const WordPairBound& bound = boundOf(i);
    weightedSimilarity += bound.weightedSimilarity;
    everyWordMayBePlural = everyWordMayBePlural && bound.floor <= 1;
    distanceFloor += bound.floor;
    longestFirstLengths += bound.firstLength;
  }
  if (std::min(inputLengths, candidateLengths) <= 2) return true;
  const int shorter = std::min(longestFirstLengths, candidateLengths);
  const int letterOrderCeiling = inputLengths > 0 ? (weightedSimilarity + inputLengths - 1) / inputLengths : 0;
  if (!CStreetMatchScore::MayReachKind2(shorter, distanceFloor, letterOrderCeiling, everyWordMayBePlural)) return false;
  if (n > kExactPairLimit) return true;
  distanceFloor = 0;
  everyWordMayBePlural = true;
  for (int i = 0; i < n; ++i) {
    const int floor = floorOf(i);
    distanceFloor += floor;
    everyWordMayBePlural = everyWordMayBePlural && floor <= 1;
  }
  if (!CStreetMatchScore::MayReachKind2(shorter, distanceFloor, letterOrderCeiling, everyWordMayBePlural)) return false;
  int exactWeight = 0;
  for (int i = 0; i < n; ++i) exactWeight += weightOf(i);
  const int exactCeiling = (exactWeight + inputLengths - 1) / inputLengths;
  return CStreetMatchScore::MayReachKind2(shorter, distanceFloor, exactCeiling, everyWordMayBePlural);
}

int SummedLength(const CAvailableTokenList& list) {
  int length = 0;
  for (int i = 0; i < list.GetCount(); ++i) length += Length(list.GetAt(i).GetText());
  return length;
}

// What the word pairs of some positions of a name add up to, as
// PairsMayReachKind2 adds their bounds up.
struct PairSums {
  int floor = 0;
  int firstLengths = 0;
  int weightedSimilarity = 0;
  bool everyWordMayBePlural = true;

  PairSums Plus(const WordPairBound& bound) const {
    return PairSums{floor + bound.floor, firstLengths + bound.firstLength,
                    weightedSimilarity + bound.weightedSimilarity, everyWordMayBePlural && bound.floor <= 1};
  }
};

// The tests of the word pairs of one sift of a group, by input position and
// the group's number of the word; a test is empty until the sift asks it.
// Slots of earlier sifts are told apart by their generation, so starting a
// sift costs nothing.
class GroupPairTests {
 public:
  struct Test {
    WordPairBound bound;
    int exactFloor = -1;
    int exactWeight = -1;
  };

  void Start(std::size_t slots) {
    if (stamps_.size() < slots) {
      stamps_.resize(slots, 0);
      tests_.resize(slots);
    }
    if (++generation_ != 0) return;
    std::fill(stamps_.begin(), stamps_.end(), 0);
    generation_ = 1;
  }
  // The test of the slot, bounded by bound() when this sift has not asked
  // it before.
  template <class Bound>
  Test& Bounded(std::size_t slot, Bound bound) {
    Test& test = tests_[slot];
    if (stamps_[slot] != generation_) {
      stamps_[slot] = generation_;
      test.bound = bound();
      test.exactFloor = -1;
      test.exactWeight = -1;
    }
    return test;
  }
  // The test of a slot this sift has bounded.
  Test& At(std::size_t slot) { return tests_[slot]; }
  // Room for a value per position of the input and one more, kept from
  // sift to sift.
  std::span<PairSums> Positions(std::size_t count) {
    if (positions_.size() < count) positions_.resize(count);
    return std::span<PairSums>(positions_).first(count);
  }

 private:
  std::uint32_t generation_ = 0;
  std::vector<std::uint32_t> stamps_;
  std::vector<Test> tests_;
  std::vector<PairSums> positions_;
};

// Out of line, so that a sift reaches the store through one plain
// reference: inlined, the compiler looks the thread's slot up again at every
// word pair.
[[gnu::noinline]] GroupPairTests& ThreadGroupPairTests() {
  thread_local GroupPairTests tests;
  return tests;
}

bool GroupNameMayReachKind2(const CSemanticStringTable& table, const CPreparedGroup& group, std::size_t index,
                            const CAvailableTokenList& input, const CPreparedInput& prepared, int inputLengths,
                            GroupPairTests& tests);
void SiftSameCountNames(const CSemanticStringTable& table, const CPreparedGroup& group,
                        const CAvailableTokenList& input, const CPreparedInput& prepared, GroupPairTests& tests,
                        std::vector<std::uint8_t>& marks);

// The largest distance at which the joined comparison counts two joined
// texts, the shorter of this length: below 40% of it.
int JoinedDistanceLimit(int shorter) { return (kJoinedPercentLimit * shorter - 1) / 100; }

// The largest distance at which the joined comparison counts the input's
// joined variant (at its index among the variants) against the candidate's
// joined text: below 40% of the shorter text. -1 when it does not measure
// them at all: lengths more than half the shorter apart, or, where the
// candidate's letter counts are known, the counts alone beyond the limit.
int JoinedVariantInReach(std::size_t index, const std::string& variant, const std::string& joined,
                         const DataTypes::CLetterCounts* joinedCounts) {
  const int limit = JoinedDistanceLimit(std::min(Length(joined), Length(variant)));
  if (!CTokenListProcessor::JoinedLengthsInReach(Length(joined), Length(variant))) return -1;
  if (joinedCounts != nullptr && JoinedVariantBeyond(index, variant, *joinedCounts, limit)) return -1;
  return limit;
}

// The codes of the words this thread coded last, by a slot of the word.
struct RecentCode {
  bool filled = false;
  std::uint64_t tableSerial = 0;
  int mode = 0;
  DataFiles::CNormStringKey key;
  std::string text;
  std::string code;
};
constexpr std::size_t kRecentCodes = 512;

// Out of line as ThreadGroupPairTests is: a comparison of two words looks
// the thread's slot up once for both.
[[gnu::noinline]] std::vector<RecentCode>& ThreadRecentCodes() {
  thread_local std::vector<RecentCode> recent(kRecentCodes);
  return recent;
}

// The phonetic code of a word as the processor's code cache gives it, from
// the codes of the words this thread coded last (recent): the words of one
// reading and of the streets of one phonetic group meet again and again. The
// code depends on the word's text and key alone (the key's text for a word
// of the table), for one table.
std::string RecentWordCode(std::vector<RecentCode>& recent, CPhoneticCodeCache& cache,
                           const CSemanticStringTable* table, const CParseToken& token, int mode) {
  const std::uint64_t serial = table != nullptr ? table->GetSerial() : 0;
  const DataFiles::CNormStringKey& key = token.GetKey();
  const std::string& text = token.GetText();
  std::size_t slot = static_cast<std::uint32_t>(key.GetId()) * 31u + key.GetForm().GetByte() * 7u +
                     static_cast<std::size_t>(mode) + text.size() * 131u;
  if (!text.empty()) slot += static_cast<unsigned char>(text.front()) * 17u + static_cast<unsigned char>(text.back());
  RecentCode& r = recent[slot % kRecentCodes];
  if (r.filled && r.tableSerial == serial && r.mode == mode && r.key == key && r.text == text) return r.code;
  std::string code = cache.GetTokenCode(token, mode);
  r.filled = true;
  r.tableSerial = serial;
  r.mode = mode;
  r.key = key;
  r.text = text;
  r.code = code;
  return code;
}

// What CompareTokenTexts finds of a pair of words it compared lately: the
// words' codes, the letter-order similarity of the texts and, once asked,
// CompareWords' score. Like a word's code, each depends on the words' texts
// and keys, the code mode and the table alone, the score on the short-word
// flag as well (its strict is the caller's).
struct RecentPair {
  bool filled = false;
  bool compared = false;
  bool shortWord = false;
  int mode = 0;
  std::uint64_t tableSerial = 0;
  int similarity = 0;
  DataFiles::CNormStringKey inputKey;
  DataFiles::CNormStringKey candidateKey;
  std::string inputText;
  std::string candidateText;
  std::string inputCode;
  std::string candidateCode;
  CStreetMatchScore word;

  bool Holds(std::uint64_t serial, int codeMode, bool shortFlag, const CParseToken& input,
             const CParseToken& candidate) const {
    return filled && tableSerial == serial && mode == codeMode && shortWord == shortFlag &&
           inputKey == input.GetKey() && candidateKey == candidate.GetKey() && inputText == input.GetText() &&
           candidateText == candidate.GetText();
  }
};
constexpr std::size_t kRecentPairs = 1024;

// Out of line as ThreadGroupPairTests is.
[[gnu::noinline]] std::vector<RecentPair>& ThreadRecentPairs() {
  thread_local std::vector<RecentPair> recent(kRecentPairs);
  return recent;
}

// The slot of a pair among the recent pairs: the words of one street group
// and one input meet again and again.
RecentPair& RecentPairSlot(std::vector<RecentPair>& recent, bool shortWord, const std::string& input,
                           const std::string& candidate) {
  std::size_t slot = input.size() * 131u + candidate.size() * 37u + (shortWord ? 1u : 0u);
  if (!input.empty()) {
    slot += static_cast<unsigned char>(input.front()) * 17u + static_cast<unsigned char>(input.back()) * 3u;
  }
  if (!candidate.empty()) {
    slot += static_cast<unsigned char>(candidate.front()) * 29u + static_cast<unsigned char>(candidate.back()) * 11u;
    if (candidate.size() > 2) slot += static_cast<unsigned char>(candidate[candidate.size() / 2]) * 7u;
  }
  return recent[slot % kRecentPairs];
}

// Copies every field of from into to, except strict.
void TakeScore(CStreetMatchScore& to, const CStreetMatchScore& from) {
  const int strict = to.strict;
  to = from;
  to.strict = strict;
}

// The parsed city words as tokens: the parser's own tokens when the parts
// are the parser's, otherwise the words of the city text looked up afresh.
CAvailableTokenList CityTokens(const DataFiles::ILastLineParts& parts) {
  if (const auto* parsed = dynamic_cast<const CLastLineParts*>(&parts)) return parsed->GetCity().GetAvailableTokens();
  CPhoneticTokenGroup group;
  const std::string text = parts.GetGroupText(DataFiles::ILastLineParts::City);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) group.AddToken(CParseToken(text.substr(start, i - start)));
  }
  return group.GetAvailableTokens();
}

}  // namespace

// Options.

CNameCompareOptions CNameCompareOptions::ForStreetKeyList(int compareType) {
  CNameCompareOptions o;
  o.shortWordLength = 3;
  o.wordPercentLimit = 50;
  o.codeMode = 0;
  o.lastWordCheck = 0;
  o.wordChecks = 0;
  o.numberNormalization = 1;
  o.kindThreshold = 1;
  o.abbreviationAlignment = 1;
  o.shortWordAlignment = 1;
  o.compareType = compareType;
  o.strict = 1;
  return o;
}

CNameCompareOptions CNameCompareOptions::ForStreet(int compareType) {
  CNameCompareOptions o;
  o.shortWordLength = 3;
  o.wordPercentLimit = 50;
  o.codeMode = 1;
  o.lastWordCheck = 1;
  o.wordChecks = 1;
  o.numberNormalization = 0;
  o.kindThreshold = 2;
  o.abbreviationAlignment = 0;
  o.shortWordAlignment = 0;
  o.compareType = compareType;
  o.strict = 0;
  return o;
}

CNameCompareOptions CNameCompareOptions::ForCity() {
  CNameCompareOptions o;
  o.shortWordLength = 3;
  o.wordPercentLimit = 50;
  o.codeMode = 1;
  o.lastWordCheck = 0;
  o.wordChecks = 0;
  o.numberNormalization = 0;
  o.kindThreshold = 1;
  o.abbreviationAlignment = 0;
  o.shortWordAlignment = 0;
  o.compareType = 0;
  o.strict = 2;
  return o;
}

// The city scorer.

void CCityNameScorer::ScoreCityName(const DataFiles::CNormStringKeyList& candidate,
                                    const DataFiles::ILastLineParts& parts, CStreetMatchScore& score) {
  const CAvailableTokenList input = CityTokens(parts);
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  processor_.CompareKeyList(CNameCompareOptions::ForCity(), candidate, input, texts, codes, score);
}

// Small tests.

bool CTokenListProcessor::IsNameUsable(const CNameCompareOptions& options, const CAvailableTokenList& list) {
  const int n = list.GetCount();
  if (n < 2) return false;
  if (n == 2 && options.compareType != 2) return false;
  if (n == 2 && list.GetAt(0).GetText() == "GENERAL" && list.GetAt(1).GetText() == "DELIVERY") return false;
  return list.GetAt(0).GetText() != "OLD";
}

bool CTokenListProcessor::HasDigitOrFinalLetter(const CAvailableTokenList& list) {
  const int n = list.GetCount();
  for (int i = 0; i < n; ++i) {
    if (list.GetAt(i).ContainsDigit()) return true;
  }
  return n > 0 && list.GetAt(n - 1).GetText().size() == 1;
}

bool CTokenListProcessor::IsPluralPair(std::string_view a, std::string_view b) {
  return a.ends_with('S') != b.ends_with('S');
}

bool CTokenListProcessor::IsNumberOrLetter(const CParseToken& token) {
  return ascii::IsDigitWord(token.GetText()) || IsSingleLetter(token);
}

bool CTokenListProcessor::IsLetterO(const CParseToken& token) {
  return token.GetText() == "O" || token.GetText() == "0";
}

bool CTokenListProcessor::NormalizeNumberToken(CParseToken& token) {
  const std::string& text = token.GetText();
  if (text.empty() || !ascii::IsDigit(text[0])) return false;
  token = CParseToken(std::string(LeadingNumber(text)));
  return true;
}

bool CTokenListProcessor::AreWordsIncomparable(std::string_view a, std::string_view b, bool shortWord) {
  if ((ascii::AnyDigit(a) || ascii::AnyDigit(b)) && a != b) {
    if (a.empty() || b.empty() || !ascii::IsDigit(a[0]) || !ascii::IsDigit(b[0])) return true;
    if (LeadingNumber(a) != LeadingNumber(b)) return true;
    if (IsCompassLetter(a.back()) || IsCompassLetter(b.back())) return true;
  }
  return shortWord && (a.size() < 2 || b.size() < 2);
}

// Tokens of a key list.

void CTokenListProcessor::KeyListToTokens(const DataFiles::CNormStringKeyList& keyList, CAvailableTokenList& out,
                                          const TokenPredicate& accept) {
  out.Clear();
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return;
  out.Reserve(keyList.GetCount());
  for (const DataFiles::CNormStringKey& key : keyList.GetKeys()) {
    const std::shared_ptr<CParseToken> token = table->GetTokenForKey(key);
    if (!accept || accept(*token)) out.Append(token);
  }
}

// Whole names.

void CTokenListProcessor::CompareNames(const CNameCompareOptions& options, const CAvailableTokenList& candidate,
                                       const CAvailableTokenList& input, std::vector<std::string>& textCache,
                                       std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  CompareWordByWord(options, candidate, input, score);
  const int difference = std::abs(candidate.GetCount() - input.GetCount());
  if (score.kind < options.kindThreshold && (difference == 1 || difference == 2)) {
    CompareJoinedNames(options.codeMode, candidate, input, textCache, codeCache, score);
  }
}

void CTokenListProcessor::CompareNamesExtended(const CNameCompareOptions& options,
                                               const CAvailableTokenList& candidate,
                                               const CAvailableTokenList& input,
                                               std::vector<std::string>& textCache,
                                               std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  CompareNamesExtendedImpl(options, candidate, nullptr, input, false, textCache, codeCache, score);
}

void CTokenListProcessor::CompareNamesExtended(const CNameCompareOptions& options, const CPreparedName& candidate,
                                               const CAvailableTokenList& input,
                                               std::vector<std::string>& textCache,
                                               std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  CompareNamesExtended(options, candidate, input, HasDigitOrFinalLetter(input), textCache, codeCache, score);
}

void CTokenListProcessor::CompareNamesExtended(const CNameCompareOptions& options, const CPreparedName& candidate,
                                               const CAvailableTokenList& input, bool inputDigitOrFinalLetter,
                                               std::vector<std::string>& textCache,
                                               std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  CompareNamesExtendedImpl(options, candidate.tokens, &candidate, input, inputDigitOrFinalLetter, textCache,
                           codeCache, score);
}

void CTokenListProcessor::CompareNamesExtendedImpl(const CNameCompareOptions& options,
                                                   const CAvailableTokenList& candidate,
                                                   const CPreparedName* prepared, const CAvailableTokenList& input,
                                                   bool inputDigitOrFinalLetter, std::vector<std::string>& textCache,
                                                   std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  const int n = candidate.GetCount();
  const int m = input.GetCount();

  if (EndInDifferentNumbersOrLetters(candidate, input)) return;

  if (n == m) {
    CompareWordByWord(options, candidate, input, score);
    if (n == 1 && score.abbreviatedWords > 0) score.Reset();
    return;
  }

  // A two-word name of known words written as one (NORTH PARK, NORTHPARK).
  if (options.strict == 0 && n == 2 && m == 1 && candidate.ConcatTextsEqual(input) &&
      candidate.GetAt(0).GetSemanticId() != -1 && candidate.GetAt(1).GetSemanticId() != -1) {
    score.ResetAsKind4();
    return;
  }

  if (prepared != nullptr) {
    CompareJoinedTexts(options.codeMode, candidate, prepared->joined, &prepared->joinedCounts,
                       prepared->digitOrFinalLetter || inputDigitOrFinalLetter, input, textCache, codeCache, score);
  } else {
    CompareJoinedNames(options.codeMode, candidate, input, textCache, codeCache, score);
  }
  if (score.kind >= 2 || options.strict != 0) return;
  if (candidate.ConcatTextsEqual(input)) {
    score.ResetAsKind4();
    return;
  }
  if (n != m + 1 || !IsNameUsable(options, candidate)) return;
  const CParseToken& last = candidate.GetAt(n - 1);
  if (!last.ContainsDigit() && !IsSingleLetter(last) && candidate.TokensEqualWithout(n - 1, input)) {
    score.ResetAsKind2();
    score.droppedLastWord = 1;
    score.wordCount = n;
    return;
  }
  if (m > 1) {
    const CParseToken& secondLast = candidate.GetAt(n - 2);
    if (!secondLast.ContainsDigit() && !IsSingleLetter(secondLast) && candidate.TokensEqualWithout(n - 2, input)) {
      score.ResetAsKind2();
      score.droppedWord = 1;
    }
  }
}

bool CTokenListProcessor::MayReachKind2(const CNameCompareOptions& options, const CPreparedName& candidate,
                                        const CAvailableTokenList& input) {
  CPreparedInput prepared;
  prepared.Prepare(input);
  return MayReachKind2(options, candidate, input, prepared);
}

bool CTokenListProcessor::MayReachKind2(const CNameCompareOptions& options, const CPreparedName& candidate,
                                        const CAvailableTokenList& input, const CPreparedInput& prepared) {
  if (candidate.tokens.GetCount() != input.GetCount()) return OtherCountMayReachKind2(candidate, input, prepared);
  return !EndInDifferentNumbersOrLetters(candidate.tokens, input) &&
         WordByWordMayReachKind2(options, candidate, input, prepared);
}

void CTokenListProcessor::WordLetters(const CAvailableTokenList& list, std::vector<DataTypes::CLetterSet>& letters) {
  letters.clear();
  letters.reserve(static_cast<std::size_t>(list.GetCount()));
  for (int i = 0; i < list.GetCount(); ++i) letters.emplace_back(list.GetAt(i).GetText());
}

namespace {

// One word more than the input, the others equal, the last or the one
// before it left out (CompareNamesExtended's dropped words). Either way the
// first words are equal, which rules most names out at one word.
bool OneWordMoreThan(const CAvailableTokenList& candidate, const CAvailableTokenList& input) {
  const int m = input.GetCount();
  if (m > 0 && !TokenKeysEqual(candidate.GetAt(0), input.GetAt(0))) return false;
  return candidate.TokensEqualWithout(m, input) || (m > 1 && candidate.TokensEqualWithout(m - 1, input));
}

// What the test of names of other word counts asks of the input, taken from
// its prepared form once for all the names of a sift. Usable only with at
// most kVariants joined variants (the joined comparison builds one or two).
struct OtherCountInput {
  static constexpr std::size_t kVariants = 2;
  int words = 0;
  std::int32_t concatLength = 0;
  std::uint64_t concatHash = 0;
  bool digitOrFinalLetter = false;
  bool usable = false;
  std::size_t variants = 0;
  int variantLength[kVariants] = {};
  int reachFirst[kVariants] = {};
  int reachLast[kVariants] = {};
  const DataTypes::CLetterCounts* variantCounts[kVariants] = {};
  const std::string* variantTexts[kVariants] = {};
};

OtherCountInput OtherCountInputOf(const CAvailableTokenList& input, const CPreparedInput& prepared) {
  OtherCountInput o;
  o.words = input.GetCount();
  o.concatLength = prepared.concatLength;
  o.concatHash = prepared.concatHash;
  o.digitOrFinalLetter = prepared.digitOrFinalLetter;
  o.variants = prepared.variants.size();
  o.usable = o.variants <= OtherCountInput::kVariants && prepared.variantCounts.size() == o.variants &&
             prepared.variantReachFirst.size() == o.variants && prepared.variantReachLast.size() == o.variants;
  if (!o.usable) return o;
  for (std::size_t i = 0; i < o.variants; ++i) {
    o.variantLength[i] = Length(prepared.variants[i]);
    o.reachFirst[i] = prepared.variantReachFirst[i];
    o.reachLast[i] = prepared.variantReachLast[i];
    o.variantCounts[i] = &prepared.variantCounts[i];
    o.variantTexts[i] = &prepared.variants[i];
  }
  return o;
}

// Names of other word counts reach kind 2 only run together alike (the
// same summed length first), one word apart with the others equal, or
// joined: a superset of each way, without the rules that only narrow it (the
// options' strictness, usable names, the dropped word's kind). The input's
// joined variants are those the joined comparison builds; it counts a
// variant only within the distance limit, which the lengths and then the
// letter counts bound from below. A variant within those bounds is measured
// as the comparison measures it: a name the comparison would count by no
// variant is not compared at all.
// The joined test of a usable input: whether the joined comparison may
// count one of the input's variants against the candidate's joined text.
// patterns, where given, are the variants prepared for the distance (one
// per variant, used where usable).
inline bool JoinedMayCount(const CPreparedName& candidate, const OtherCountInput& o,
                           const DataTypes::CEditDistancePattern* patterns = nullptr) {
  const int joinedLength = Length(candidate.joined);
  for (std::size_t i = 0; i < o.variants; ++i) {
    if (joinedLength < o.reachFirst[i] || joinedLength > o.reachLast[i]) continue;
    const int limit = JoinedDistanceLimit(std::min(o.variantLength[i], joinedLength));
    if (DataTypes::CLetterCounts::Bound(*o.variantCounts[i], candidate.joinedCounts) > limit) continue;
    const EditDistanceResult distance = patterns != nullptr && patterns[i].IsUsable()
                                            ? patterns[i].Within(candidate.joined, true, limit)
                                            : EditDistanceWithin(*o.variantTexts[i], candidate.joined, true, limit);
    if (distance.Percentage() < kJoinedPercentLimit) return true;
  }
  return false;
}

// Whether JoinedMayCount may hold for some name of the run: a name it holds
// for lies in a variant's reach, so the run's lengths meet that reach; its
// limit is at most the one of the run's longest joined text; and its
// letter counts lie between the run's, so the variant's counts are at
// least BoundWithin of the run's apart from them.
bool JoinedRunMayCount(const CPreparedGroup::CJoinedRun& run, const OtherCountInput& o) {
  for (std::size_t i = 0; i < o.variants; ++i) {
    if (run.longestJoined < o.reachFirst[i] || run.shortestJoined > o.reachLast[i]) continue;
    const int limit = JoinedDistanceLimit(std::min(o.variantLength[i], static_cast<int>(run.longestJoined)));
    if (DataTypes::CLetterCounts::BoundWithin(*o.variantCounts[i], run.leastCounts, run.mostCounts) <= limit) {
      return true;
    }
  }
  return false;
}

// The candidate's texts run together as the input's. Texts that run
// together alike have one summed length and one hash (the prepared
// concatHash), so only the names that share both are compared.
inline bool RunTogetherAlike(const CPreparedName& candidate, const CAvailableTokenList& input,
                             const OtherCountInput& o) {
  return candidate.concatLength == o.concatLength && candidate.concatHash == o.concatHash &&
         candidate.tokens.ConcatTextsEqual(input);
}

inline bool OtherCountNameMayReachKind2(const CPreparedName& candidate, const CAvailableTokenList& input,
                                        const OtherCountInput& o) {
  const CAvailableTokenList& tokens = candidate.tokens;
  if (RunTogetherAlike(candidate, input, o)) return true;
  if (tokens.GetCount() == o.words + 1 && OneWordMoreThan(tokens, input)) return true;
  if (candidate.digitOrFinalLetter || o.digitOrFinalLetter) return false;
  return !o.usable || JoinedMayCount(candidate, o);
}

// The joined lengths of the candidates the joined test may pass for some
// variant, first and last (empty when the first is above the last).
std::pair<int, int> JoinedReach(const OtherCountInput& o) {
  int first = 1;
  int last = 0;
  for (std::size_t i = 0; i < o.variants; ++i) {
    if (o.reachFirst[i] > o.reachLast[i]) continue;
    if (first > last) {
      first = o.reachFirst[i];
      last = o.reachLast[i];
    } else {
      first = std::min(first, o.reachFirst[i]);
      last = std::max(last, o.reachLast[i]);
    }
  }
  return {first, last};
}

// OneWordMoreThan of the names byWords[begin] up to [end], which have one
// word more than the input and share their first depth words, each of them
// alike the input's word there. Either word a name may leave out is one of
// its last two, so a name it holds for has the input's words (alike) at
// every position before the input's last: only the names of those first
// words are tested.
void MarkOneWordMore(const CPreparedGroup& group, const CAvailableTokenList& input, std::size_t depth,
                     std::uint32_t begin, std::uint32_t end, std::vector<std::uint8_t>& marks) {
  if (depth + 1 >= static_cast<std::size_t>(input.GetCount())) {
    for (std::uint32_t at = begin; at < end; ++at) {
      const std::uint32_t i = group.byWords[at];
      if (marks[i] == 0 && OneWordMoreThan(group.names[i].tokens, input)) marks[i] = 1;
    }
    return;
  }
  for (std::uint32_t at = begin; at < end;) {
    const std::uint32_t i = group.byWords[at];
    const std::uint32_t next = group.prefixEnds[group.firstWord[i] + static_cast<std::uint32_t>(depth)];
    const int position = static_cast<int>(depth);
    if (TokenKeysEqual(group.names[i].tokens.GetAt(position), input.GetAt(position))) {
      MarkOneWordMore(group, input, depth + 1, at, next, marks);
    }
    at = next;
  }
}

// The thread's variants prepared for the joined distances of a sift, out of
// line as ThreadGroupPairTests is: inlined, the compiler looks the thread's
// slot up again at every name the sift measures.
[[gnu::noinline]] DataTypes::CEditDistancePattern* ThreadSiftPatterns() {
  thread_local DataTypes::CEditDistancePattern patterns[OtherCountInput::kVariants];
  return patterns;
}

// OtherCountNameMayReachKind2 of every name of the group whose word count
// is not the input's, into marks that start at 0, visiting only the names
// each way may pass: those of the input's summed length, those of one word
// more, and those whose joined length a variant may count, taken from the
// joined names of each other word count (so the names of the input's count
// are never visited there). A run passed over holds no name JoinedMayCount
// lets through (JoinedRunMayCount), so the marks are those of the test of
// each name.
void SiftOtherCountNames(const CPreparedGroup& group, const CAvailableTokenList& input, const OtherCountInput& o,
                         std::vector<std::uint8_t>& marks) {
  const std::vector<CPreparedName>& names = group.names;
  if (!o.usable) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].tokens.GetCount() != o.words) marks[i] = OtherCountNameMayReachKind2(names[i], input, o) ? 1 : 0;
    }
    return;
  }
  for (const std::uint32_t i : group.byConcatLength.Of(o.concatLength)) {
    if (names[i].tokens.GetCount() != o.words && RunTogetherAlike(names[i], input, o)) marks[i] = 1;
  }
  const auto more = static_cast<std::size_t>(o.words) + 1;
  if (more + 1 < group.byWordCount.starts.size()) {
    MarkOneWordMore(group, input, 0, group.byWordCount.starts[more], group.byWordCount.starts[more + 1], marks);
  }
  if (o.digitOrFinalLetter) return;
  const auto [first, last] = JoinedReach(o);
  if (first > last) return;
  DataTypes::CEditDistancePattern* patterns = nullptr;
  constexpr std::size_t kRun = CPreparedGroup::kRunLength;
  for (std::size_t words = 0; words < group.joinedByWords.size(); ++words) {
    if (static_cast<int>(words) == o.words) continue;
    const CPreparedGroup::CJoinedNames& joined = group.joinedByWords[words];
    const std::span<const std::uint32_t> inReach = joined.byLength.Of(first, last);
    if (inReach.empty()) continue;
    if (patterns == nullptr) {
      // The variants prepared once for the distances of the sift.
      patterns = ThreadSiftPatterns();
      for (std::size_t v = 0; v < o.variants; ++v) patterns[v].Prepare(*o.variantTexts[v]);
    }
    const std::vector<std::uint32_t>& order = joined.byLength.names;
    const auto begin = static_cast<std::size_t>(inReach.data() - order.data());
    const std::size_t end = begin + inReach.size();
    for (std::size_t run = begin / kRun; run * kRun < end; ++run) {
      if (!JoinedRunMayCount(joined.runs[run], o)) continue;
      for (std::size_t at = std::max(begin, run * kRun); at < std::min(end, (run + 1) * kRun); ++at) {
        const std::uint32_t i = order[at];
        if (marks[i] == 0 && JoinedMayCount(names[i], o, patterns)) marks[i] = 1;
      }
    }
  }
}

}  // namespace

bool CTokenListProcessor::OtherCountMayReachKind2(const CPreparedName& candidate, const CAvailableTokenList& input,
                                                  const CPreparedInput& prepared) {
  return OtherCountNameMayReachKind2(candidate, input, OtherCountInputOf(input, prepared));
}

// The word pairs' bounds and exact tests of PairsMayReachKind2, found
// afresh for one name.
bool CTokenListProcessor::WordByWordMayReachKind2(const CNameCompareOptions& options, const CPreparedName& candidate,
                                                  const CAvailableTokenList& input, const CPreparedInput& prepared) {
  const std::vector<DataTypes::CLetterSet>& inputWordLetters = prepared.wordLetters;
  const CSemanticStringTable* table = Table();
  const int n = candidate.tokens.GetCount();
  const bool aligns =
      options.abbreviationAlignment != 0 || options.numberNormalization != 0 || options.shortWordAlignment != 0;
  const auto words = static_cast<std::size_t>(n);
  if (table == nullptr || aligns || n != input.GetCount() || candidate.wordLetters.size() != words ||
      candidate.wordCounts.size() != words || inputWordLetters.size() != words ||
      prepared.wordCounts.size() != words) {
    return true;
  }
  WordPairBound kept[kExactPairLimit];
  const auto boundOf = [&](int i) {
    const auto position = static_cast<std::size_t>(i);
    const WordPairBound bound = BoundWordPair(*table, input.GetAt(i), candidate.tokens.GetAt(i),
                                              inputWordLetters[position], prepared.wordCounts[position],
                                              candidate.wordLetters[position], candidate.wordCounts[position]);
    if (i < kExactPairLimit) kept[i] = bound;
    return bound;
  };
  const auto floorOf = [&](int i) {
    return ExactPairFloor(kept[i], input.GetAt(i).GetText(), candidate.tokens.GetAt(i).GetText());
  };
  const auto weightedOf = [&](int i) {
    return ExactPairWeight(input.GetAt(i).GetText(), candidate.tokens.GetAt(i).GetText());
  };
  return PairsMayReachKind2(n, SummedLength(input), candidate.concatLength, boundOf, floorOf, weightedOf);
}

void CTokenListProcessor::SiftGroup(const CNameCompareOptions& options, const CPreparedGroup& group,
                                    const CAvailableTokenList& input, const CPreparedInput& prepared,
                                    std::vector<std::uint8_t>& marks) {
  const std::vector<CPreparedName>& names = group.names;
  marks.resize(names.size());
  const CSemanticStringTable* table = Table();
  const int m = input.GetCount();
  const auto words = static_cast<std::size_t>(m);
  const bool aligns =
      options.abbreviationAlignment != 0 || options.numberNormalization != 0 || options.shortWordAlignment != 0;
  if (table == nullptr || aligns || prepared.wordLetters.size() != words || prepared.wordCounts.size() != words ||
      group.firstWord.size() != names.size() || group.byWordCount.names.size() != names.size() ||
      group.byConcatLength.names.size() != names.size() || group.byWords.size() != names.size() ||
      group.prefixEnds.size() != group.wordNumbers.size() ||
      group.wordsByCount.size() + 1 != group.byWordCount.starts.size() ||
      group.joinedByWords.size() + 1 != group.byWordCount.starts.size() || !group.JoinedRunsCut()) {
    for (std::size_t i = 0; i < names.size(); ++i) marks[i] = MayReachKind2(options, names[i], input, prepared) ? 1 : 0;
    return;
  }
  std::fill(marks.begin(), marks.end(), std::uint8_t{0});
  GroupPairTests& tests = ThreadGroupPairTests();
  tests.Start(words * group.distinctWords);
  SiftSameCountNames(*table, group, input, prepared, tests, marks);
  SiftOtherCountNames(group, input, OtherCountInputOf(input, prepared), marks);
}

namespace {

// WordByWordMayReachKind2 of a group's name, each pair's tests kept by the
// input position and the group's number of the word.
bool GroupNameMayReachKind2(const CSemanticStringTable& table, const CPreparedGroup& group, std::size_t index,
                            const CAvailableTokenList& input, const CPreparedInput& prepared, int inputLengths,
                            GroupPairTests& tests) {
  const CPreparedName& candidate = group.names[index];
  const int n = candidate.tokens.GetCount();
  const auto words = static_cast<std::size_t>(n);
  if (candidate.wordLetters.size() != words || candidate.wordCounts.size() != words) return true;
  const std::uint32_t* numbers = group.wordNumbers.data() + group.firstWord[index];
  const auto slotOf = [&](int i) { return static_cast<std::size_t>(i) * group.distinctWords + numbers[i]; };
  // The exact tests are asked only of pairs the bounds asked first.
  const auto testOf = [&](int i) -> GroupPairTests::Test& { return tests.At(slotOf(i)); };
  const auto boundOf = [&](int i) -> const WordPairBound& {
    return tests
        .Bounded(slotOf(i),
                 [&] {
                   const auto position = static_cast<std::size_t>(i);
                   return BoundWordPair(table, input.GetAt(i), candidate.tokens.GetAt(i),
                                        prepared.wordLetters[position], prepared.wordCounts[position],
                                        candidate.wordLetters[position], candidate.wordCounts[position]);
                 })
        .bound;
  };
  const auto floorOf = [&](int i) {
    GroupPairTests::Test& test = testOf(i);
    if (test.exactFloor < 0) {
      test.exactFloor = ExactPairFloor(test.bound, input.GetAt(i).GetText(), candidate.tokens.GetAt(i).GetText());
    }
    return test.exactFloor;
  };
  const auto weightedOf = [&](int i) {
    GroupPairTests::Test& test = testOf(i);
    if (test.exactWeight < 0) {
      test.exactWeight = ExactPairWeight(input.GetAt(i).GetText(), candidate.tokens.GetAt(i).GetText());
    }
    return test.exactWeight;
  };
  return PairsMayReachKind2(n, inputLengths, candidate.concatLength, boundOf, floorOf, weightedOf);
}

// The sift of the names of the input's word count, through the names
// ordered by their words: the names sharing a prefix are bounded together
// by the prefix's word pairs and, at each later position, the best pair of
// any word there (the least floor, the longest first length, the greatest
// letter-order weight), with the longest summed length of the count. Each
// of those moves the bound only towards letting a name through, and a
// name's shorter summed length is at least 3 wherever it is asked (the
// names of two letters or fewer are tested one by one), where letting the
// shorter length grow never rules a name out; so the names passed over are
// those the test of each would rule out. The pairs' bounds are those of the
// names' own tests, kept for them.
class SameCountSift {
 public:
  SameCountSift(const CSemanticStringTable& table, const CPreparedGroup& group, const CAvailableTokenList& input,
                const CPreparedInput& prepared, GroupPairTests& tests, std::vector<std::uint8_t>& marks)
      : table_(table),
        group_(group),
        input_(input),
        prepared_(prepared),
        tests_(tests),
        marks_(marks),
        words_(static_cast<std::size_t>(input.GetCount())),
        inputLengths_(SummedLength(input)) {}

  void Run() {
    if (words_ >= group_.wordsByCount.size()) return;
    const CPreparedGroup::CCountWords& count = group_.wordsByCount[words_];
    const std::uint32_t begin = group_.byWordCount.starts[words_];
    const std::uint32_t end = group_.byWordCount.starts[words_ + 1];
    if (begin == end) return;
    if (!count.bounded || count.shortestConcat <= 2 || inputLengths_ <= 2 || words_ == 0) {
      MarkEach(begin, end);
      return;
    }
    longestConcat_ = count.longestConcat;
    later_ = tests_.Positions(words_ + 1);
    later_[words_] = PairSums{};
    for (std::size_t p = words_; p-- > 0;) later_[p] = BestPairAt(count, p, later_[p + 1]);
    Mark(0, begin, end, PairSums{});
  }

 private:
  const WordPairBound& Bound(std::size_t position, std::uint32_t number, std::uint32_t name) {
    const CPreparedName& candidate = group_.names[name];
    const int p = static_cast<int>(position);
    return tests_
        .Bounded(position * group_.distinctWords + number,
                 [&] {
                   return BoundWordPair(table_, input_.GetAt(p), candidate.tokens.GetAt(p),
                                        prepared_.wordLetters[position], prepared_.wordCounts[position],
                                        candidate.wordLetters[position], candidate.wordCounts[position]);
                 })
        .bound;
  }

  // The best pair of any word at the position, added to the later
  // positions' best.
  PairSums BestPairAt(const CPreparedGroup::CCountWords& count, std::size_t position, const PairSums& later) {
    const std::uint32_t from = count.starts[position];
    const std::uint32_t to = count.starts[position + 1];
    WordPairBound best;
    for (std::uint32_t w = from; w < to; ++w) {
      const CPreparedGroup::CPositionWord& word = count.words[w];
      const WordPairBound& bound = Bound(position, word.number, word.name);
      if (w == from || bound.floor < best.floor) best.floor = bound.floor;
      if (w == from || bound.firstLength > best.firstLength) best.firstLength = bound.firstLength;
      if (w == from || bound.weightedSimilarity > best.weightedSimilarity) {
        best.weightedSimilarity = bound.weightedSimilarity;
      }
    }
    return later.Plus(best);
  }

  // Whether a name whose first depth pairs add up to prefix may reach kind
  // 2, the later positions taken at their best.
  bool MayReach(std::size_t depth, const PairSums& prefix) const {
    const PairSums& later = later_[depth];
    const int shorter = std::min(prefix.firstLengths + later.firstLengths, longestConcat_);
    const int letterOrderCeiling =
        (prefix.weightedSimilarity + later.weightedSimilarity + inputLengths_ - 1) / inputLengths_;
    return CStreetMatchScore::MayReachKind2(shorter, prefix.floor + later.floor, letterOrderCeiling,
                                            prefix.everyWordMayBePlural && later.everyWordMayBePlural);
  }

  // The names byWords[begin] up to [end], which share their first depth
  // words, whose pairs add up to prefix.
  void Mark(std::size_t depth, std::uint32_t begin, std::uint32_t end, const PairSums& prefix) {
    for (std::uint32_t at = begin; at < end;) {
      const std::uint32_t word = group_.firstWord[group_.byWords[at]] + static_cast<std::uint32_t>(depth);
      const std::uint32_t next = group_.prefixEnds[word];
      const PairSums sums = prefix.Plus(tests_.At(depth * group_.distinctWords + group_.wordNumbers[word]).bound);
      if (MayReach(depth + 1, sums)) {
        if (depth + 1 == words_) {
          MarkEach(at, next);
        } else {
          Mark(depth + 1, at, next, sums);
        }
      }
      at = next;
    }
  }

  // The test of each name byWords[begin] up to [end].
  void MarkEach(std::uint32_t begin, std::uint32_t end) {
    for (std::uint32_t at = begin; at < end; ++at) {
      const std::uint32_t i = group_.byWords[at];
      const CPreparedName& name = group_.names[i];
      const bool mayReach = !(name.lastWordNumbered && EndInDifferentNumbersOrLetters(name.tokens, input_)) &&
                            GroupNameMayReachKind2(table_, group_, i, input_, prepared_, inputLengths_, tests_);
      marks_[i] = mayReach ? 1 : 0;
    }
  }

  const CSemanticStringTable& table_;
  const CPreparedGroup& group_;
  const CAvailableTokenList& input_;
  const CPreparedInput& prepared_;
  GroupPairTests& tests_;
  std::vector<std::uint8_t>& marks_;
  std::size_t words_;
  int inputLengths_;
  int longestConcat_ = 0;
  std::span<PairSums> later_;
};

void SiftSameCountNames(const CSemanticStringTable& table, const CPreparedGroup& group,
                        const CAvailableTokenList& input, const CPreparedInput& prepared, GroupPairTests& tests,
                        std::vector<std::uint8_t>& marks) {
  SameCountSift(table, group, input, prepared, tests, marks).Run();
}

}  // namespace

bool CTokenListProcessor::EndsInNumberedWord(const CAvailableTokenList& list) {
  const int n = list.GetCount();
  if (n < 2) return false;
  const CParseToken& last = list.GetAt(n - 1);
  return IsNumberOrLetter(last) || IsLetterThenDigits(last.GetText()) || IsDigitsThenLetter(last.GetText());
}

void CTokenListProcessor::CompareKeyList(const CNameCompareOptions& options, const DataFiles::CNormStringKeyList& keyList,
                                         const CAvailableTokenList& input, std::vector<std::string>& textCache,
                                         std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  CAvailableTokenList candidate;
  KeyListToTokens(keyList, candidate, TokenPredicate());
  CompareNamesExtended(options, candidate, input, textCache, codeCache, score);
}

// Word by word.

void CTokenListProcessor::CompareWordByWord(const CNameCompareOptions& options, const CAvailableTokenList& candidate,
                                            const CAvailableTokenList& input, CStreetMatchScore& score) {
  score.Reset();
  score.compareType = options.compareType;
  score.strict = options.strict;
  const int n = candidate.GetCount();
  const int m = input.GetCount();
  for (int i = 0; i < n && i < m; ++i) {
    bool shortWord = i == n - 1 && options.lastWordCheck != 0;
    if (i > 0 && options.wordChecks != 0) {
      const CParseToken& previous = candidate.GetAt(i - 1);
      if (previous.IsAlias() || IsListedSemanticId(previous.GetSemanticId())) shortWord = true;
    }
    CStreetMatchScore word;
    CompareTokens(options, shortWord, candidate.GetAt(i), input.GetAt(i), n, m, score, word);
    // The code percentage is 100 when a code is empty.
    if (options.wordChecks != 0 && word.textDistance.Percentage() > options.wordPercentLimit &&
        word.codeDistance.Percentage() > 10 && score.letterOrderAverage < 90) {
      score.Reset();
      break;
    }
    score.Accumulate(word);
  }
  score.SetWordCountDifference(n - m);
}

void CTokenListProcessor::CompareTokens(const CNameCompareOptions& options, bool shortWord,
                                        const CParseToken& candidateToken, const CParseToken& inputToken,
                                        int candidateCount, int inputCount, CStreetMatchScore& total,
                                        CStreetMatchScore& word) {
  // Copies only where the options may align the words (street comparisons
  // of the parser's reading align none).
  if (options.abbreviationAlignment != 0 || options.numberNormalization != 0 || options.shortWordAlignment != 0) {
    CParseToken input = inputToken;
    CParseToken candidate = candidateToken;
    const bool aligned = AlignTokens(input, candidate, options, candidateCount, inputCount);
    CompareTokenTexts(options, shortWord, candidate, input, aligned, total, word);
  } else {
    CompareTokenTexts(options, shortWord, candidateToken, inputToken, false, total, word);
  }
}

void CTokenListProcessor::CompareTokenTexts(const CNameCompareOptions& options, bool shortWord,
                                            const CParseToken& candidate, const CParseToken& input, bool aligned,
                                            CStreetMatchScore& total, CStreetMatchScore& word) {
  const std::string& inputText = input.GetText();
  const std::string& candidateText = candidate.GetText();
  const CSemanticStringTable* table = Table();
  const std::uint64_t serial = table != nullptr ? table->GetSerial() : 0;
  RecentPair& pair = RecentPairSlot(ThreadRecentPairs(), shortWord, inputText, candidateText);
  if (!pair.Holds(serial, options.codeMode, shortWord, input, candidate)) {
    std::vector<RecentCode>& recent = ThreadRecentCodes();
    pair.filled = true;
    pair.compared = false;
    pair.shortWord = shortWord;
    pair.mode = options.codeMode;
    pair.tableSerial = serial;
    pair.similarity = WordSimilarityScore(inputText, candidateText);
    pair.inputKey = input.GetKey();
    pair.candidateKey = candidate.GetKey();
    pair.inputText = inputText;
    pair.candidateText = candidateText;
    pair.inputCode = RecentWordCode(recent, codes_, table, input, options.codeMode);
    pair.candidateCode = RecentWordCode(recent, codes_, table, candidate, options.codeMode);
  }
  CStreetMatchScore::UpdateLetterOrderAverage(total, inputText, pair.similarity);
  if (table != nullptr && table->TokensSemanticallyEqual(input, candidate)) {
    word.SetFromWordDistances({Length(inputText), Length(candidateText), 0},
                              {Length(pair.inputCode), Length(pair.candidateCode), 0}, false,
                              input.IsAlias() || candidate.IsAlias(), aligned);
    return;
  }
  if (!pair.compared) {
    CompareWords(shortWord, inputText, pair.inputCode, candidateText, pair.candidateCode, pair.word);
    pair.compared = true;
  }
  TakeScore(word, pair.word);
}

bool CTokenListProcessor::AlignTokens(CParseToken& input, CParseToken& candidate, const CNameCompareOptions& options,
                                      int candidateCount, int inputCount) {
  if (input.GetText() == candidate.GetText()) return false;
  bool changed = false;
  if (options.abbreviationAlignment != 0 && candidate.GetText().size() >= input.GetText().size() &&
      WordSimilarityScore(input.GetText(), candidate.GetText()) > 70) {
    input = candidate;
    changed = true;
  }
  if (options.numberNormalization != 0 && input.HasClassBit(WordClass::Ordinal)) {
    if (candidate.HasClassBit(WordClass::Ordinal)) {
      input = candidate;
      changed = true;
    } else if (NormalizeNumberToken(input) || NormalizeNumberToken(candidate)) {
      changed = true;
    }
  }
  if (options.shortWordAlignment != 0 && candidateCount > 1 && inputCount > 1 &&
      Length(input.GetText()) <= options.shortWordLength && Length(candidate.GetText()) <= options.shortWordLength) {
    input = candidate;
    changed = true;
  }
  return changed;
}

void CTokenListProcessor::CompareWords(bool shortWord, const std::string& inputText, const std::string& inputCode,
                                       const std::string& candidateText, const std::string& candidateCode,
                                       CStreetMatchScore& word) {
  const int inputLength = Length(inputText);
  const int candidateLength = Length(candidateText);
  bool mismatch = false;
  bool abbreviation = false;
  EditDistanceResult text;
  EditDistanceResult code;
  if (AreWordsIncomparable(candidateText, inputText, shortWord)) {
    mismatch = true;
  } else {
    const int longer = std::max(inputLength, candidateLength);
    const int shorter = std::min(inputLength, candidateLength);
    if (2 * (longer - shorter) <= longer) {
      text = EditDistance(inputText, candidateText, true);
      code = EditDistance(inputCode, candidateCode, false);
    } else if (inputLength < candidateLength && LooksAbbreviated(inputText) &&
               IsAbbreviationOf(inputText, candidateText)) {
      abbreviation = true;
      text = {candidateLength, candidateLength, candidateLength / 4};
      code = text;
    } else {
      mismatch = true;
    }
  }
  // A word that begins with a vowel keeps its first letter.
  if (!mismatch && !inputText.empty() && IsVowel(inputText[0]) &&
      (candidateText.empty() || candidateText[0] != inputText[0])) {
    mismatch = true;
  }
  if (mismatch) {
    word.SetMismatch(inputLength, candidateLength, Length(inputCode), Length(candidateCode));
    return;
  }
  const bool plural = !abbreviation && text.distance == 1 && IsPluralPair(inputText, candidateText);
  word.SetFromWordDistances(text, code, plural, false, abbreviation);
}

// Joined names.

void CTokenListProcessor::CompareJoinedNames(int codeMode, const CAvailableTokenList& candidate,
                                             const CAvailableTokenList& input, std::vector<std::string>& textCache,
                                             std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  if (HasDigitOrFinalLetter(candidate)) {
    score.Reset();
    return;
  }
  // Joined into storage kept per thread: one text per street of a walk.
  thread_local std::string joinedStorage;
  candidate.JoinInputTextsInto(joinedStorage, ' ');
  CompareJoinedTexts(codeMode, candidate, joinedStorage, nullptr, HasDigitOrFinalLetter(input), input, textCache,
                     codeCache, score);
}

void CTokenListProcessor::CompareJoinedTexts(int codeMode, const CAvailableTokenList& candidate,
                                             const std::string& joined, const DataTypes::CLetterCounts* joinedCounts,
                                             bool digitOrFinalLetter, const CAvailableTokenList& input,
                                             std::vector<std::string>& textCache,
                                             std::vector<std::string>& codeCache, CStreetMatchScore& score) {
  if (digitOrFinalLetter) {
    score.Reset();
    return;
  }
  if (textCache.empty()) BuildJoinedVariants(codeMode, input, textCache, codeCache);
  std::string joinedCode;
  bool haveCode = false;
  for (std::size_t i = 0; i < textCache.size(); ++i) {
    const std::string& variant = textCache[i];
    CStreetMatchScore local;
    const int limit = JoinedVariantInReach(i, variant, joined, joinedCounts);
    if (limit >= 0) {
      const EditDistanceResult text = EditDistanceWithin(variant, joined, true, limit);
      if (text.Percentage() < kJoinedPercentLimit) {
        if (!haveCode) {
          joinedCode = GetListCode(candidate, codeMode);
          haveCode = true;
        }
        // A code list shorter than the text list (filled by someone else)
        // gives the variant an empty code. The codes are measured afresh:
        // a candidate's joined code meets the variant's about once, its
        // score kept with the sift that marked it.
        const std::string variantCode = i < codeCache.size() ? codeCache[i] : std::string();
        local.SetFromDistances(text, MeasuredEditDistance(variantCode, joinedCode, false), candidate.GetCount());
      }
    }
    if (CStreetMatchScore::IsBetter(local, score)) TakeScore(score, local);
  }
}

std::size_t CTokenListProcessor::AppendJoinedVariantTexts(const CAvailableTokenList& input,
                                                         std::vector<std::string>& texts,
                                                         std::vector<std::string>* standardWords) {
  const CSemanticStringTable* table = Table();
  std::string joined = input.JoinInputTexts(' ');
  // The standard form is built word for word as the joined text is, so it
  // is the joined text itself unless some word's key text differs from its
  // input text: the usual reading needs no second text.
  const auto standardDiffers = [&] {
    if (table == nullptr) return false;
    for (int i = 0; i < input.GetCount(); ++i) {
      const CParseToken& token = input.GetAt(i);
      if (!token.HasSeveralForms() || token.IsAlias()) continue;
      const std::string keyText = table->GetKeyText(token.GetKey());
      if (!keyText.empty() && keyText != token.GetInputText()) return true;
    }
    return false;
  };
  if (!standardDiffers()) {
    texts.push_back(std::move(joined));
    return 1;
  }
  std::vector<std::string> words;
  std::string standard;
  for (int i = 0; i < input.GetCount(); ++i) {
    const CParseToken& token = input.GetAt(i);
    std::string word = token.GetInputText();
    if (table != nullptr && token.HasSeveralForms() && !token.IsAlias()) {
      std::string keyText = table->GetKeyText(token.GetKey());
      if (!keyText.empty()) word = std::move(keyText);
    }
    if (i > 0) standard += ' ';
    standard += word;
    words.push_back(std::move(word));
  }
  texts.push_back(joined);
  if (standard == joined) return 1;
  texts.push_back(std::move(standard));
  if (standardWords != nullptr) *standardWords = std::move(words);
  return 2;
}

bool CTokenListProcessor::JoinedLengthsInReach(int a, int b) {
  const int longer = std::max(a, b);
  const int shorter = std::min(a, b);
  return 2 * (longer - shorter) <= shorter;
}

namespace {

// JoinedLengthsCounted found afresh.
std::pair<int, int> FindJoinedLengthsCounted(int length) {
  // Lengths in reach lie within half of either length of each other, so
  // none lies beyond twice this one.
  int first = 1;
  int last = 0;
  for (int other = 0; other <= 2 * length + 1; ++other) {
    // An empty text is never counted: its percentage is 100.
    const int shorter = std::min(length, other);
    if (shorter == 0 || !CTokenListProcessor::JoinedLengthsInReach(length, other) ||
        std::abs(length - other) > JoinedDistanceLimit(shorter)) {
      continue;
    }
    if (first > last) first = other;
    last = other;
  }
  return {first, last};
}

// The lengths of usual joined texts have their runs found once.
constexpr int kTabledJoinedLengths = 256;

}  // namespace

std::pair<int, int> CTokenListProcessor::JoinedLengthsCounted(int length) {
  static const std::vector<std::pair<int, int>> tabled = [] {
    std::vector<std::pair<int, int>> runs;
    for (int l = 0; l < kTabledJoinedLengths; ++l) runs.push_back(FindJoinedLengthsCounted(l));
    return runs;
  }();
  if (length >= 0 && length < kTabledJoinedLengths) return tabled[static_cast<std::size_t>(length)];
  return FindJoinedLengthsCounted(length);
}

void CTokenListProcessor::BuildJoinedVariants(int codeMode, const CAvailableTokenList& input,
                                              std::vector<std::string>& textCache,
                                              std::vector<std::string>& codeCache) {
  std::vector<std::string> standardWords;
  const std::size_t added = AppendJoinedVariantTexts(input, textCache, &standardWords);
  codeCache.push_back(GetListCode(input, codeMode));
  if (added == 1) return;
  CAvailableTokenList standardTokens;
  standardTokens.Reserve(static_cast<int>(standardWords.size()));
  for (const std::string& word : standardWords) standardTokens.Append(std::make_shared<CParseToken>(word));
  codeCache.push_back(GetListCode(standardTokens, codeMode));
}

}  // namespace AddressMatching::Parsing
