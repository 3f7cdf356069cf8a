// The per-record match of the SuiteLink engine: the address key, the firm
// name's words, the exact lookup and, failing it, the word vote.

#include <algorithm>
#include <map>

#include "SuiteLinkEngineState.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/SOFLException.h"
#include "matchinglogic/MatchingOutput.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "suitelink/SuiteLinkKeyBuilder.h"

namespace Ostrel::SuiteLinkLib {

namespace {

using ErrorHandling::CGenericError;
namespace ascii = platform::ascii;

// MatchRecord looks up answers of these two match types and reports others as not processed.
constexpr std::int32_t kMatchHighRiseType = 2;
constexpr std::int32_t kMatchStreetType = 10;

// Pads with zeros on the left, so "501" at width 5 becomes "00501"; a text already wide enough is
// returned uncut.
std::string MatchPadded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// The decimal integer at the start of a text; 0 without digits.
std::int64_t MatchLeadingInteger(const std::string& text) {
  std::int64_t value = 0;
  // The limit is tested before each digit is added, so the value stays below 10^18 and cannot
  // overflow.
  for (std::size_t i = 0; i < text.size() && ascii::IsDigit(text[i]) && value < 100000000000000000; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Any character that is not a letter or digit ends a word, so "O'Neil & Sons" gives O, NEIL, SONS.
std::vector<std::string> MatchSplitWords(const std::string& firm) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : firm) {
    if (ascii::IsAlnum(c)) {
      word += platform::ToUpperAscii(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // gathered.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Runs of one-character words become one word.
std::vector<std::string> MatchJoinLetters(const std::vector<std::string>& words) {
  std::vector<std::string> joined;
  bool inRun = false;
  for (const std::string& word : words) {
    // A, B, C, SUPPLY becomes ABC, SUPPLY. The flag follows the length of the source word, not of
    // the joined one, so the run goes on after its second letter.
    if (word.size() == 1 && inRun) {
      joined.back() += word;
      continue;
    }
    joined.push_back(word);
    inRun = word.size() == 1;
  }
  return joined;
}

// Whether a vote of count for one suite settles a firm of n words.
bool MatchVoteAccepted(std::size_t n, std::int32_t count) {
  const auto c = static_cast<std::size_t>(count);
  if ((n == 1 || n == 2) && c == n) return true;
  if (n >= 3 && c + 1 >= n) return true;
  return n >= 5 && c >= 4;
}

}  // namespace

// Both lists must be sorted, because they are searched by bisection. Substitution comes before the
// filter, so a replacement that is itself a noise word or a single character is dropped too.
// Sorting the result makes the lookup text independent of the word order in the firm name;
// repeated words are kept.
std::vector<std::string> SuiteLinkEngine::Implementation::FirmWords(const std::string& firm) const {
  std::vector<std::string> kept;
  for (std::string word : MatchJoinLetters(MatchSplitWords(firm))) {
    const auto substitution =
        std::lower_bound(substitutions.begin(), substitutions.end(), word,
                         [](const auto& pair, const std::string& key) { return pair.first < key; });
    if (substitution != substitutions.end() && substitution->first == word) word = substitution->second;
    if (word.size() == 1 || std::binary_search(noiseWords.begin(), noiseWords.end(), word)) continue;
    kept.push_back(std::move(word));
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

CGenericError SuiteLinkEngine::Implementation::ProcessRecord(
    CGenericError& error, const std::string& firm, const AddressMatching::MatchingLogic::CMatchingOutput& answer,
    SuiteLinkResult& result) const {
  // The padding restores leading zeros, so that the first two digits are the list prefix and the
  // first five the ZIP Code.
  const std::string zip4 = MatchPadded(answer.ZipCode, 5) + MatchPadded(answer.AddOn, 4);
  return MatchRecord(error, answer.PreDSFState.MatchType, zip4, answer.PrimaryNumber, firm, result);
}

// Before initialisation this returns an error and leaves result untouched. After that, result is
// set to NoMatch ahead of the lookups, so the early returns and a data file exception leave a
// defined answer.
CGenericError SuiteLinkEngine::Implementation::MatchRecord(CGenericError& error, std::int32_t resultType,
                                                           const std::string& zip4, const std::string& primary,
                                                           const std::string& firm, SuiteLinkResult& result) const {
  if (!initialised) {
    error = CGenericError::CGenericErrorWithStringAndCode(
        ErrorHandling::ErrorType::OutOfSequence,
        "The SuiteLinkEngine must be initialized before records can be processed.",
        ErrorHandling::ResultCode::NotInitialized);
    return error;
  }
  error = CGenericError::NoError();
  result = SuiteLinkResult::NotProcessed();
  if (resultType != kMatchHighRiseType && resultType != kMatchStreetType) return error;
  result = SuiteLinkResult::NoMatch();
  try {
    // The prefix is a number, so a ZIP Code beginning with 07 selects list 7.
    const auto prefix = static_cast<std::int32_t>(MatchLeadingInteger(zip4.substr(0, 2)));
    const std::int64_t zip = MatchLeadingInteger(zip4);
    // A ZIP+4 absent from the sorted list ends the match here. The test uses the ZIP+4 as given; a
    // correction is applied later, inside BuildKey.
    const auto found = SOFL::SoflLowerBound(zip4s->begin(), zip4s->end(), zip,
                                            [](std::int64_t a, std::int64_t b) { return a < b; });
    if (found == zip4s->end() || *found != zip) return error;
    std::uint64_t key = 0;
    SuiteLinkKeyBuilder(corrections).BuildKey(error, zip4, primary, key);
    if (error.IsError()) return error;
    const std::vector<std::string> words = FirmWords(firm);
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    const SuiteRecordRange exact = FindSuiteRecords(recordLists, prefix, key, text);
    // A single exact record gives its suite. Several are ambiguous and give NoMatch at once,
    // without falling back to the vote.
    if (exact.first != exact.second) {
      result = exact.second - exact.first == 1 ? SuiteLinkResult::FromRecord(*exact.first) : SuiteLinkResult::NoMatch();
      return error;
    }
    const SuiteLinkResult voted = Vote(words, prefix, key);
    if (voted.code == 1) result = voted;
  } catch (const FileHandling::SOFL::SOFLException& e) {
    error = CGenericError::CGenericErrorWithStringAndCode(ErrorHandling::ErrorType::DataFileCorrupt, e.what(),
                                                          ErrorHandling::ResultCode::DatafileCorrupt);
  }
  return error;
}

// Looks up each word alone under the same address key, and each record found adds one vote for its
// designator and number. The winner needs a strict lead as well as enough votes: with four words,
// counts of 3 and 1 settle it, while 3 and 3 do not.
SuiteLinkResult SuiteLinkEngine::Implementation::Vote(const std::vector<std::string>& words, std::int32_t prefix,
                                                      std::uint64_t key) const {
  std::map<std::pair<std::string, std::string>, std::int32_t> votes;
  for (const std::string& word : words) {
    const SuiteRecordRange range = FindSuiteRecords(recordLists, prefix, key, word);
    for (auto it = range.first; it != range.second; ++it) {
      const SuiteLinkResult suite = SuiteLinkResult::FromRecord(*it);
      ++votes[{suite.designator, suite.number}];
    }
  }
  std::int32_t best = 0;
  int leaders = 0;
  std::pair<std::string, std::string> winner;
  for (const auto& [suite, count] : votes) {
    if (count > best) {
      best = count;
      leaders = 1;
      winner = suite;
    } else if (count == best) {
      ++leaders;
    }
  }
  // Without any votes leaders is still 0, so this also covers an empty word list.
  if (leaders != 1 || !MatchVoteAccepted(words.size(), best)) return SuiteLinkResult::NoMatch();
  return {winner.first, winner.second, 1};
}

}  // namespace Ostrel::SuiteLinkLib
