/*
 * Produces the designator and number texts of units, both for the unit the answer matched and for
 * input units it left over. The parser's unit cursor is shared state: the searches here move it,
 * and the current-unit formatter reads whatever unit it stands on. Standard words come from the
 * semantic table by id, while the as-input format weighs the written word against them.
 */
#include <string>

#include "datatypes/AddressNumber.h"
#include "datatypes/WordSimilarity.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/ParsedAddressInterface.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/comerror.h"
#include "platform/cstring.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

// The work area of the designator comparison, in cells.
constexpr std::size_t kDesignatorDistanceCells = 1024;

// Throws when no table is loaded, so callers never have to deal with a missing word.
std::string UnitWordForm(std::int32_t id, int form) {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  return table->GetWordForm(id, form);
}

// The designator text of the first unit candidate whose position the answer
// used; empty when there is none.
std::string UsedUnitDesignatorText(const CAnswerCandidate& answer, CParsedAddressInterface& parser) {
  // The search moves the parser's cursor and leaves it on the unit it found.
  for (bool more = parser.SelectFirstUnit(); more; more = parser.SelectNextUnit()) {
    if (answer.UsesUnitPosition(parser.GetUnitCursor())) {
      std::string text;
      parser.GetUnitDesignatorText(text);
      return text;
    }
  }
  return std::string();
}

// The input's designator W when it is close to the standard abbreviation A
// or the full word F of the id; otherwise the closer standard word.
std::string DesignatorAsWritten(const std::string& written, std::int32_t id) {
  const std::string abbreviation = UnitWordForm(id, MatcherWords::kDesignatorAbbreviationForm);
  const std::string fullWord = UnitWordForm(id, MatcherWords::kFullWordForm);
  std::string bare = written;
  // The final period is dropped just for the comparison; a lone "." is kept, so the compared text
  // does not become empty.
  if (bare.size() >= 2 && bare.back() == '.') bare.pop_back();
  DataTypes::CEditDistance distance(kDesignatorDistanceCells);
  const int d = distance.GetDistance(bare, abbreviation, true);
  // An exact match returns the input with its period, so "STE." against "STE" stays "STE.".
  // Distance 1 gives the abbreviation instead.
  if (d == 0) return written;
  if (d == 1) return abbreviation;
  if (abbreviation.size() == fullWord.size()) return written;
  const int e = distance.GetDistance(bare, fullWord, true);
  // The full word replaces the input at distance 1 or 2. At 0 the input already is that word, and
  // from 3 on it is too far off to correct.
  return e == 1 || e == 2 ? fullWord : written;
}

}  // namespace

void CZip4CandidateMatcher::FormatCurrentUnit(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser,
                                              bool flag, std::string& designator, std::string& number) {
  const std::int32_t id = parser.GetUnitDesignatorId();
  std::string written;
  parser.GetUnitDesignatorText(written);
  if (id == -1) {
    // Without a known designator, "#" stands in when the flag asks for it or when the input wrote
    // some designator text.
    designator = flag || !written.empty() ? "#" : "";
  } else if (prefs.UNIT_DESIGNATOR_FORMAT == MatcherWords::kFormatFullWord) {
    designator = UnitWordForm(id, MatcherWords::kFullWordForm);
  } else {
    // Settings other than full word and dotted are passed on as 0, the as-input setting among them
    // unless it equals one of those two.
    const int format = prefs.UNIT_DESIGNATOR_FORMAT == MatcherWords::kFormatDotted ? MatcherWords::kFormatDotted : 0;
    designator = FormatUnitDesignatorWord(format, id);
  }
  ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::UnitDesignator, designator);
  DataTypes::CAddressNumber unit;
  parser.GetUnitNumber(unit);
  number = unit.Format();
  // Cuts the two-letter ending for this one designator, so that "2ND" becomes "2"; this comes
  // before casing.
  if (id == MatcherWords::kOrdinalDesignatorId && Parsing::IsOrdinalNumber(platform::CString(number))) {
    number.resize(number.size() - 2);
  }
  ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::UnitNumber, number);
}

std::string CZip4CandidateMatcher::FormatMatchedUnitDesignator(int format, std::int32_t id,
                                                               const CAnswerCandidate& answer,
                                                               CParsedAddressInterface& parser) {
  if (format != MatcherWords::kFormatAsInput) return FormatUnitDesignatorWord(format, id);
  const std::string written = UsedUnitDesignatorText(answer, parser);
  // An unknown id has no standard words to compare with, so the written text goes out unchanged.
  return id == -1 ? written : DesignatorAsWritten(written, id);
}

bool CZip4CandidateMatcher::FirstLeftoverUnit(bool fromFirst, const CMatchingPrefs& prefs,
                                              const CAnswerCandidate& answer, CParsedAddressInterface& parser,
                                              bool flag, std::string& designator, std::string& number) {
  designator.clear();
  number.clear();
  // With fromFirst false the search resumes after the cursor's unit, so a caller can step through
  // the leftovers as long as nothing else moves the cursor between calls. When none is left, both
  // texts stay empty.
  for (bool more = fromFirst ? parser.SelectFirstUnit() : parser.SelectNextUnit(); more;
       more = parser.SelectNextUnit()) {
    if (!answer.UsesUnitPosition(parser.GetUnitCursor())) {
      FormatCurrentUnit(prefs, parser, flag, designator, number);
      return true;
    }
  }
  return false;
}

}  // namespace AddressMatching::MatchingLogic
