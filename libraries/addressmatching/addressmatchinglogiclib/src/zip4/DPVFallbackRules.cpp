/*
 * Decides whether an answer is given up so that the input is returned instead, by reading the
 * location match and the parsed last line without changing either. LocationMatchIsWeak is the base
 * test, and LocationMatchIsDoubtful widens it. ShouldReturnInput picks by preference level: level
 * 2 asks only for weak, level 0 for doubtful, and level 1 adds the count and distance rules to
 * doubtful. Level 1 therefore gives up the most answers and level 2 the fewest, while a level
 * outside 0 to 2 keeps every answer.
 */
#include "datafiles/LastLineInfo.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Level 1 once the match is not doubtful: the rules over the location
// match's counts and the street score's distances.
bool LevelOneReturnsInput(const CLocationMatch& m) {
  const DataTypes::CStreetMatchScore& s = m.Score;
  const int mismatches = m.GetMismatchCount();
  const int missing = m.GetMissingCount();
  if (m.ZipMatchesInput == 0 && m.SuffixMatched == 0 && m.SuffixMissingInInput == 0) return true;
  // With a good grade both counts must exceed 2: three mismatches with two missing still keep the
  // answer.
  if (m.HasGoodGrade()) return mismatches > 2 && missing > 2;
  if (mismatches == 0) return false;
  // From here there is at least one mismatch. Each of the next three tests keeps the answer on its
  // own, so their order does not change the result. A grade of 3 with two mismatches and three
  // missing passes this one and goes on to the word tests.
  if (ScoreTerms::Grade(s) >= 3 && (missing <= 2 || mismatches <= 1)) return false;
  if (ScoreTerms::DifferingWords(s) == 0 && (mismatches <= 1 || missing <= 2)) return false;
  if (ScoreTerms::Distance(s) <= 2 && ScoreTerms::ComparisonFlag2(s) <= 0 && missing <= 1) return false;
  return ScoreTerms::DifferingWords(s) > ScoreTerms::MatchedWords(s) || ScoreTerms::ComparisonFlag2(s) > 0 ||
         missing > 1;
}

}  // namespace

bool CZip4CandidateMatcher::ShouldReturnInput(const CMatchingPrefs& prefs, const CMatchingOutput& output,
                                              const CAnswerCandidate& answer,
                                              const DataFiles::CLastLineInterface& lastLine,
                                              const Parsing::CAddressBlockParser& parser) {
  // A set flag ends the question before any level is read, so such an answer is kept even when its
  // match is weak.
  if (output.LastLineFlag != 0) return false;
  switch (prefs.MATCHING_LOGIC_LEVEL) {
    case 0: return LocationMatchIsDoubtful(output, answer, lastLine, parser);
    case 1: return LocationMatchIsDoubtful(output, answer, lastLine, parser) || LevelOneReturnsInput(answer.LocationMatch);
    case 2: return LocationMatchIsWeak(output, answer, lastLine, parser);
    default: return false;
  }
}

bool CZip4CandidateMatcher::LocationMatchIsWeak(const CMatchingOutput& /*output*/, const CAnswerCandidate& answer,
                                                const DataFiles::CLastLineInterface& lastLine,
                                                const Parsing::CAddressBlockParser& parser) {
  const CLocationMatch& m = answer.LocationMatch;
  const DataTypes::CStreetMatchScore& s = m.Score;
  const bool zipEqual = m.ZipMatchesInput != 0;
  // Without a detail byte a differing ZIP Code is not enough: it must also lie outside the input
  // city, with both last line flags set and a ZIP count other than one. With a detail byte the
  // differing ZIP Code alone makes the match weak.
  if (!ScoreTerms::AnyDetailByte(s)) {
    if (!zipEqual && m.ZipInInputCity == 0 && LastLineTerms::GetKeysFlag(lastLine) &&
        LastLineTerms::GetCityRecordFlag(lastLine) && lastLine.GetKeys().GetZipCount() != 1) {
      return true;
    }
  } else if (!zipEqual) {
    return true;
  }
  if (!zipEqual && ParsedTerms::HasAlternateSuffix(parser) && m.GetMismatchCount() >= 2) return true;
  // This rule holds even for an equal ZIP Code. It catches grade 2 on very short words of equal
  // length, such as two three-letter names, where no suffix backs the match.
  return ScoreTerms::Grade(s) == 2 && m.SuffixMatched == 0 && m.SuffixMissingInInput == 0 &&
         ScoreTerms::ComparisonFlag2(s) == 0 && ScoreTerms::ComparisonFlag3(s) == 0 &&
         ScoreTerms::InputLength(s) == ScoreTerms::DataLength(s) && ScoreTerms::ShorterLength(s) <= 3;
}

bool CZip4CandidateMatcher::LocationMatchIsDoubtful(const CMatchingOutput& output, const CAnswerCandidate& answer,
                                                    const DataFiles::CLastLineInterface& lastLine,
                                                    const Parsing::CAddressBlockParser& parser) {
  if (LocationMatchIsWeak(output, answer, lastLine, parser)) return true;
  const CLocationMatch& m = answer.LocationMatch;
  // A detail byte with a differing ZIP Code has already returned through the weak test, so what
  // this adds is the equal ZIP Code with at least one mismatch.
  return ScoreTerms::AnyDetailByte(m.Score) && (m.ZipMatchesInput == 0 || m.GetMismatchCount() != 0);
}

}  // namespace AddressMatching::MatchingLogic
