/*
 * Turns word ids and a requested format into the text printed for boxes, routes, unit designators
 * and similar words. FormatBoxDesignator maps a kind to the matching preference format and word
 * id, and FormatBoxWord then fetches the word and applies casing itself. The remaining formatters
 * return the word as the table or the dotting step gives it, so casing is left to whoever calls
 * them. Nothing is stored between calls, but the semantic string table has to be loaded before the
 * first lookup.
 */
#include <string>

#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/comerror.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

const Parsing::CSemanticStringTable& LoadedWordTable() {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  // A missing table ends the call with an error, so that it can't be mistaken for a word that is
  // merely empty.
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  return *table;
}

std::string WordForm(std::int32_t id, int form) { return LoadedWordTable().GetWordForm(id, form); }

// The abbreviation of the id, with a "." added under format 1 when the full
// word has another length.
std::string AbbreviationWithPeriod(int format, std::int32_t id, int abbreviationForm) {
  std::string text = WordForm(id, abbreviationForm);
  // Only lengths are compared, not letters: a 3-letter form of a 6-letter word gets the period,
  // while a form as long as the full word counts as unabbreviated and stays bare.
  if (format == MatcherWords::kFormatDotted && !text.empty() && WordForm(id, MatcherWords::kFullWordForm).size() != text.size()) text += '.';
  return text;
}

std::string WithNumber(std::string word, std::string_view number) {
  if (!number.empty()) {
    word += ' ';
    word += number;
  }
  return word;
}

}  // namespace

std::string CZip4CandidateMatcher::BoxWord(const CMatchingPrefs& prefs, int casing) {
  std::string word = "BOX";
  ApplyOutputCasing(prefs, casing, CasingKinds::Plain, word);
  return word;
}

std::string CZip4CandidateMatcher::FormatBoxWord(const CMatchingPrefs& prefs, int casing, int format,
                                                 std::int32_t id) {
  std::string word;
  if (format == MatcherWords::kFormatFullWord) {
    word = WordForm(id, MatcherWords::kFullWordForm);
    ApplyOutputCasing(prefs, casing, CasingKinds::Street, word);
    return word;
  }
  // The PO Box text is put together from literals, and at this point only its BOX part has been
  // cased.
  word = id == MatcherWords::kPoBoxId ? "PO " + BoxWord(prefs, casing) : WordForm(id, MatcherWords::kBoxAbbreviationForm);
  if (format == MatcherWords::kFormatDotted && id != MatcherWords::kBoxId) word = AbbreviateWithDots(!prefs.casingOff, word);
  // Runs after the dots are in place and covers the whole word, so under Lower the literal "PO "
  // is cased too. Under other modes an abbreviation keeps the case it already has, except for the
  // plain box id.
  if (casing == CasingModes::Lower || id == MatcherWords::kBoxId) ApplyOutputCasing(prefs, casing, CasingKinds::Street, word);
  return word;
}

std::string CZip4CandidateMatcher::FormatBoxDesignator(int kind, const CMatchingPrefs& prefs,
                                                       std::string_view number) {
  switch (kind) {
    case 2: return WithNumber(FormatBoxWord(prefs, prefs.CASING, prefs.RURALROUTE_FORMAT, MatcherWords::kRuralRouteId), number);
    case 3:
      return WithNumber(FormatBoxWord(prefs, prefs.CASING, prefs.HIGHWAYCONTRACT_FORMAT, MatcherWords::kHighwayContractId), number);
    // The number is not appended for this kind, unlike kinds 2 and 3; the caller gets the
    // designator alone.
    case 5: return FormatBoxWord(prefs, prefs.CASING, prefs.POBOX_FORMAT, MatcherWords::kPoBoxId);
    case 6: {
      std::string words = "GENERAL DELIVERY";
      ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Street, words);
      return words;
    }
    default: return std::string();
  }
}

std::string CZip4CandidateMatcher::FormatWordStandard(int format, std::int32_t id, bool dotsEnabled) {
  // An id of -1 stands for no word and is answered before the table is touched.
  if (id == -1) return std::string();
  if (format == MatcherWords::kFormatFullWord) return WordForm(id, MatcherWords::kFullWordForm);
  std::string word = WordForm(id, MatcherWords::kStandardAbbreviationForm);
  return format == MatcherWords::kFormatDotted ? AbbreviateWithDots(dotsEnabled, word) : word;
}

std::string CZip4CandidateMatcher::FormatPmbDesignatorWord(const CMatchingPrefs& prefs, int format,
                                                           std::int32_t id) {
  if (id == -1) return std::string();
  const std::string word = WordForm(id, MatcherWords::kPmbDesignatorForm);
  if (format != MatcherWords::kFormatDotted || prefs.casingOff) return word;
  std::string dotted;
  // Every letter gets its own period, the last one included, so a form PMB would become P.M.B.
  // with no spaces.
  for (char c : word) {
    dotted += c;
    dotted += '.';
  }
  return dotted;
}

std::string CZip4CandidateMatcher::FormatWordWithPeriod(int format, std::int32_t id) {
  if (id == -1) return std::string();
  if (format == MatcherWords::kFormatFullWord) return WordForm(id, MatcherWords::kFullWordForm);
  return AbbreviationWithPeriod(format, id, MatcherWords::kBoxAbbreviationForm);
}

std::string CZip4CandidateMatcher::FormatUnitDesignatorWord(int format, std::int32_t id) {
  if (id == -1) return std::string();
  if (format == MatcherWords::kFormatFullWord) return WordForm(id, MatcherWords::kFullWordForm);
  // Comes after the -1 test, so an absent designator yields an empty string and not a lone pound
  // sign.
  if (format == MatcherWords::kFormatPoundSign) return "#";
  return AbbreviationWithPeriod(format, id, MatcherWords::kDesignatorAbbreviationForm);
}

}  // namespace AddressMatching::MatchingLogic
