/*
 * Writes the components of one output address, from two sources. FillStreetComponents takes them
 * from a matched answer and, in its full fill, compares them with the input's wording to raise
 * change bits; FillRecordComponents reformats the input's own parsed terms and takes no more than
 * the record type from the record. Both end alike: result type, then forgetting the secondary part
 * for box and route results, then the private mailbox, then the unit. The parser is shared,
 * mutable state here, since several steps clear lines or move its unit selection, so reordering
 * steps changes what later ones read. Output fields set early, such as DefaultRecord and
 * MatchType, steer later steps too.
 */
#include <cstdint>
#include <string>

#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "matchinglogic/ResultType.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"
#include "platform/comerror.h"
#include "platform/text.h"
#include "zip4/ChangeFlagBits.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

using DataFiles::CPlus4Data;

// Parse forms as GetParseForm returns them. They are a different numbering from the record types
// below: form 5 is a PO box, while record type 5 is a street.
constexpr int kFillFormPoBox = 5;
constexpr int kFillFormMilitary = 4;
constexpr int kFillFormRuralRoute = 2;
constexpr int kFillFormHighwayContract = 3;
constexpr int kFillFormGeneralDelivery = 6;
// Compared with a record's type, not with a parse form, although form 6 has the same number. A
// record of this type makes FillRecordComponents derive the type from the parse form.
constexpr std::int32_t kFillNoRecordType = 6;
constexpr int kFillUsps1Form = 1;
// Unit lines below this index are forgotten when a default record drops the unit: 0, 1 and also -1
// pass the test, 2 does not.
constexpr int kFillForgetBelowUnitLine = 2;

// Throws instead of returning null, so the callers here use the table without a check.
const Parsing::CSemanticStringTable& FillWordTable() {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  return *table;
}

// Military kinds are the ordinary casing kinds shifted by a fixed offset; without the flag the
// kind comes back unchanged.
int MilitaryKind(bool military, int kind) { return (military ? CasingKinds::MilitaryWords : 0) + kind; }

// The PO box form is left out on purpose of the callers' branching: StreetNameOfAnswer handles it
// apart, and StreetNameOfInput names it beside this test.
bool IsBoxForm(int form) {
  return form == kFillFormRuralRoute || form == kFillFormHighwayContract || form == kFillFormGeneralDelivery;
}

// Strips the blank character alone, not tabs. Text of nothing but blanks returns early, which
// keeps npos out of the length sum; for "  A B " first is 2 and last is 4, so three characters, "A
// B", are kept.
std::string TrimmedBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Trailing blanks of the first and leading blanks of the second dropped and
// one blank between them; an empty side adds nothing.
std::string JoinFillTexts(const std::string& first, const std::string& second) {
  // Both ends of both texts are trimmed, so a side made of blanks counts as empty: " 12 " and "
  // REAR" give "12 REAR", while "  " and "REAR" give "REAR".
  const std::string a = TrimmedBlanks(first);
  const std::string b = TrimmedBlanks(second);
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

// The empty test must come first, because the index is the count minus one.
std::string LastKeyText(const DataFiles::CNormStringKeyList& keys) {
  if (keys.IsEmpty()) return std::string();
  return FillWordTable().GetKeyText(keys.GetAt(keys.GetCount() - 1));
}

// The record types whose result type ResultTypeFromRecord tells by the
// street's first word.
constexpr std::int32_t kRouteRecordType = 4;
constexpr std::int32_t kStreetRecordType = 5;

// The key of the street's first word, where the result type of the record
// type depends on it; empty otherwise. Built in storage kept per thread:
// valid until the next call.
const DataFiles::CNormStringKeyList& FirstStreetWordKey(const CParsedAddressInterface& parser,
                                                        std::int32_t recordType) {
  thread_local DataFiles::CNormStringKeyList keys;
  thread_local DataFiles::CNormStringKeyList first;
  // Cleared before the type test, so that a record type that needs no key returns an empty list
  // and not the key left by the previous call on this thread.
  first.Clear();
  if (recordType != kRouteRecordType && recordType != kStreetRecordType) return first;
  parser.GetStreetKeys(keys);
  if (!keys.IsEmpty()) first.Add(keys.GetAt(0));
  return first;
}

// Asks for the Upper mode whatever prefs.CASING holds. Primary numbers and mailbox numbers go
// through here, so their letters are not put in proper case like street words.
void UpperCaseWhenCasing(const CMatchingPrefs& prefs, std::string& text) {
  ApplyOutputCasing(prefs, CasingModes::Upper, CasingKinds::Plain, text);
}

// A case-sensitive substring search. It resumes behind the inserted text, so a replacement is
// never searched again; from must not be empty, because an empty text is found at every position.
void ReplaceEveryWord(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Proper casing writes the military box words as words; their letters stay
// capitals in the result types that name them.
void RestoreMilitaryWord(const CMatchingPrefs& prefs, std::int32_t resultType, std::string& street) {
  // Other casing modes skip the replacement, since the mixed-case spellings searched for below
  // come from proper casing. With result type 15, "Upr 12" becomes "UPR 12"; the same text under
  // type 13 stays as it is.
  if (prefs.CASING != CasingModes::Proper) return;
  if (resultType == 15) ReplaceEveryWord(street, "Upr", "UPR");
  if (resultType == 13) ReplaceEveryWord(street, "Cpr", "CPR");
  if (resultType == 16) ReplaceEveryWord(street, "Opc", "OPC");
}

// The answer's street name, written over street (its storage kept).
void StreetNameOfAnswer(const CMatchingPrefs& prefs, int form, bool military, std::int32_t resultType,
                        const DataFiles::CNormStringKeyList& keys, std::string& street) {
  if (form == kFillFormPoBox) {
    street = CZip4CandidateMatcher::FormatBoxDesignator(form, prefs, "");
    return;
  }
  // The last street key goes in the place where StreetNameOfInput passes the parser's route
  // number. Both box branches return before the casing calls below, so casing has to come from the
  // designator formatter.
  if (IsBoxForm(form)) {
    street = CZip4CandidateMatcher::FormatBoxDesignator(form, prefs, LastKeyText(keys));
    return;
  }
  FillWordTable().GetKeyListText(keys, street);
  ApplyOutputCasing(prefs, prefs.CASING, MilitaryKind(military, CasingKinds::Street), street);
  // Has to follow the casing call, because it looks for the spelling that proper casing produces.
  if (form == kFillFormMilitary) RestoreMilitaryWord(prefs, resultType, street);
}

// Format 3 follows how the input wrote the directional.
int DirectionalFormat(int format, const std::string& inputWord) {
  return format == MatcherWords::kFormatAsInput ? ClassifyDotRule(inputWord) : format;
}

// Format 3 follows how the input wrote the suffix: dotted, spelled out or
// abbreviated.
int SuffixFormat(int format, const CParsedAddressInterface& parser) {
  if (format != MatcherWords::kFormatAsInput) return format;
  std::string word;
  parser.GetSuffixText(word);
  // The dot is tested before the length, so a dotted suffix counts as dotted whether it is short
  // or spelled out.
  if (word.find('.') != std::string::npos) return MatcherWords::kFormatDotted;
  const std::int32_t id = parser.GetSuffixId();
  // Without a suffix id there is no table form to measure the input against.
  if (id == -1) return 0;
  // Length tells a spelled-out suffix: if the table form is "ST", input "STREET" (6 against 2)
  // selects the full word, and input "ST" (2 against 2) gives 0.
  return FillWordTable().GetWordForm(id, kFillUsps1Form).size() < word.size() ? MatcherWords::kFormatFullWord : 0;
}

std::string ParserDirectionalText(const CParsedAddressInterface& parser, bool pre) {
  std::string text;
  if (pre) {
    parser.GetPreDirectionalText(text);
  } else {
    parser.GetPostDirectionalText(text);
  }
  return text;
}

// The flag is decided by record type first: G never counts as default, H asks the record itself,
// and other types count when their primary range is empty. The result feeds both the result type
// and the rule for dropping leftover units.
bool DefaultRecordFlag(const CPlus4Data& record) {
  if (record.recordType == CPlus4Data::TypeG) return false;
  if (record.recordType == CPlus4Data::TypeH) return record.IsHighRiseDefault();
  return record.primaryRange.IsEmpty();
}

// PrimaryNumber and the extra text both go through this choice, so the number and its remainder
// come from the same match. The reference points into the answer and must not outlive it.
const DataTypes::CNumberMatch& AnswerNumberMatch(const CAnswerCandidate& answer) {
  return answer.IsKind1Alias() ? answer.AliasNumberMatch : answer.PrimaryMatch;
}

// A record without an urbanization of its own over an input whose
// urbanization stands on a line of its own: the answer drops that line.
bool DropsUrbanizationLine(const CAnswerCandidate& answer, const CParsedAddressInterface& parser) {
  return answer.Record.firstKeyNumber == -1 && parser.GetUrbanizationLine() == 1;
}

// The parser step of UrbanizationOfAnswer: with secondaryFlag, the dropped
// urbanization line is forgotten.
void ForgetDroppedUrbanizationLine(const CAnswerCandidate& answer, CParsedAddressInterface& parser,
                                   bool secondaryFlag) {
  if (secondaryFlag && DropsUrbanizationLine(answer, parser)) parser.ClearUrbanizationLine();
}

// Despite returning a text, this can change the parser, through the line it forgets. A record with
// an urbanization key gets its name from the city-state data, and an empty text if no such data
// was passed; a record without one keeps the input's urbanization unless that line is dropped.
std::string UrbanizationOfAnswer(const CAnswerCandidate& answer, CParsedAddressInterface& parser, bool secondaryFlag,
                                 DataFiles::CCityStateDataInterface* cityState) {
  const std::int32_t key = answer.Record.firstKeyNumber;
  if (key == -1) {
    if (!DropsUrbanizationLine(answer, parser)) return ParsedTerms::GetUrbanizationText(parser);
    ForgetDroppedUrbanizationLine(answer, parser, secondaryFlag);
    return std::string();
  }
  if (cityState == nullptr) return std::string();
  DataFiles::CNormStringKeyList keys;
  std::int32_t stateId = -1;
  cityState->GetCityName(key, keys, stateId);
  return FillWordTable().GetKeyListText(keys);
}

// Works on uncased text; WriteExtraInfo applies casing afterwards. The key comparison below is
// case-sensitive, so casing first could make it miss.
std::string ExtraTextOfAnswer(const CAnswerCandidate& answer, const CParsedAddressInterface& parser,
                              const DataFiles::CNormStringKeyList& keys, const CMatchingOutput& output) {
  std::string extra = ParsedTerms::GetExtraText(parser);
  const DataTypes::CNumberMatch& match = AnswerNumberMatch(answer);
  // A remainder of the number match that cannot be appended to the number is kept as extra text.
  // For remainder "-B" and extra "REAR", a simple complete line gives "B REAR" and other input
  // gives "REAR -B".
  if (!match.HasAppendableSecond()) {
    std::string second = match.remainder.Format();
    if (ParsedTerms::IsSimpleCompleteLine(parser)) {
      std::erase(second, '-');
      extra = JoinFillTexts(second, extra);
    } else {
      extra = JoinFillTexts(extra, second);
    }
  }
  // When the match was scored with a dropped last word, that word may stand both in the answer's
  // street name and in the extra text. With last key "PARK", extra "PARK REAR" shrinks to "REAR";
  // with last key "PARKWAY", extra "PARK" is cleared.
  if (!extra.empty() && answer.LocationMatch.Score.droppedLastWord != 0) {
    const std::string word = LastKeyText(keys);
    if (extra.starts_with(word)) {
      extra = TrimmedBlanks(extra.substr(word.size()));
    } else if (word.starts_with(extra)) {
      extra.clear();
    }
  }
  // Reads DualAddressLine from the output, so that field must already be filled when the
  // components are written.
  if (!extra.empty() && ParsedTerms::IsSimpleCompleteLine(parser) && !output.DualAddressLine.empty()) extra.clear();
  return extra;
}

// The text is taken by value because casing edits it in place; ExtraInfo and the remainder then
// receive the same cased text.
void WriteExtraInfo(const CMatchingPrefs& prefs, int kind, std::string extra, CMatchingOutput& output) {
  ApplyOutputCasing(prefs, prefs.CASING, kind, extra);
  output.ExtraInfo = extra;
  output.AppendRemainder(extra);
}

// Without a mailbox designator the PMB fields keep what they held; they are not cleared. The
// designator follows the unit designator format, as there is no separate preference for it here.
void WritePmb(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser, CMatchingOutput& output) {
  const std::int32_t id = parser.GetMailboxDesignatorId();
  if (id == -1) return;
  output.PMBDesignator = CZip4CandidateMatcher::FormatPmbDesignatorWord(prefs, prefs.UNIT_DESIGNATOR_FORMAT, id);
  std::string number;
  parser.GetMailboxNumber(number);
  UpperCaseWhenCasing(prefs, number);
  output.PMBNumber = number;
  output.PMBInfo = output.PMBDesignator + " " + number;
  output.PMBInLine = ParsedTerms::HasPmbInParse(parser) ? 1 : 0;
}

// Changes the parser for good: the secondary part is forgotten first, then the selection moves to
// the next unit.
void ForgetAndMoveOn(CParsedAddressInterface& parser) {
  ParsedTerms::ForgetSecondaryPart(parser);
  parser.SelectNextUnit();
}

// Whether the leftover unit is dropped, forgetting the secondary part where
// the rule says so.
bool DropsLeftoverUnit(const CMatchingPrefs& prefs, const CAnswerCandidate& answer, CParsedAddressInterface& parser,
                       const CMatchingOutput& output, std::int32_t id, const std::string& designator,
                       const std::string& number) {
  // Read before any rule forgets something, so the rules below judge the same line. They run in
  // order and the first that applies decides. DefaultRecord, MatchAttempted and MatchSucceeded
  // must be set in the output by then.
  const int unitLine = parser.GetUnitLine();
  if (output.DefaultRecord != 0 && ParsedTerms::HasStrictUnitDesignator(parser)) {
    if (unitLine < kFillForgetBelowUnitLine) ForgetAndMoveOn(parser);
    return true;
  }
  if (ParsedTerms::IsFirmLineIndex(parser, unitLine)) {
    ForgetAndMoveOn(parser);
    return true;
  }
  // For a matched S record, a unit on a line other than the selected one is doubted: it goes if
  // its line is a listed single word, fails the unit-line check, or is a word with three letters.
  // Index -1 skips this rule.
  if (output.MatchAttempted != 0 && output.MatchSucceeded != 0 && answer.Record.recordType == CPlus4Data::TypeS &&
      unitLine != -1 && unitLine != parser.GetSelectedLine() &&
      (ParsedTerms::IsListedOneWordLine(parser, unitLine) || !ParsedTerms::CheckUnitLine(parser, unitLine, true) ||
       ParsedTerms::IsWordAndThreeLetterLine(parser, unitLine))) {
    ForgetAndMoveOn(parser);
    return true;
  }
  // The same line shape is enough here without a successful match, provided the input-lines option
  // is on.
  if (prefs.inputLinesOption && ParsedTerms::IsWordAndThreeLetterLine(parser, unitLine)) {
    ForgetAndMoveOn(parser);
    return true;
  }
  // The last rule drops the unit from the output but, unlike the ones that call ForgetAndMoveOn,
  // forgets nothing in the parser.
  return CZip4CandidateMatcher::IsUnitDesignatorWithoutNumber(id, designator, number);
}

// Words written where a unit designator stands that say what kind of
// building it is, not which unit.
bool IsBuildingKindWord(const std::string& word) { return word == "CONDO" || word == "VILLA" || word == "CN"; }

// The designator of the matched unit and its id. A unit written without a
// designator word ("# 36", or the number alone) takes the designator of the
// record it matched, in the standard form where the input's is asked for;
// under a record without one it keeps the number sign, so that a unit
// number never stands alone.
void MatchedUnitDesignator(const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                           CParsedAddressInterface& parser, std::int32_t& id, std::string& designator) {
  id = answer.UnitDesignatorId;
  int format = prefs.UNIT_DESIGNATOR_FORMAT;
  if (id == -1) {
    // The id is looked for in the matched unit first, then in the record; if both give -1, the
    // number sign stands in and id stays -1, which the caller uses to choose the output fields.
    id = answer.Record.secondaryCode;
    if (id == -1) {
      designator = "#";
      return;
    }
    // The input wrote no designator word here, so there is no form of its own to follow.
    if (format == MatcherWords::kFormatAsInput) format = MatcherWords::kFormatStandard;
  }
  designator = CZip4CandidateMatcher::FormatMatchedUnitDesignator(format, id, answer, parser);
}

// An answer without a unit record can still yield a unit, namely one left over in the input that
// DropsLeftoverUnit lets through. Otherwise the matched unit is written. Both paths meet in the
// choice of output fields at the end.
void WriteAnswerUnit(const CMatchingPrefs& prefs, const CAnswerCandidate& answer, CParsedAddressInterface& parser,
                     CMatchingOutput& output) {
  std::string designator;
  std::string number;
  std::int32_t id = -1;
  if (!answer.HasUnitRecord()) {
    CZip4CandidateMatcher::FirstLeftoverUnit(true, prefs, answer, parser, false, designator, number);
    // The unit id is asked for after FirstLeftoverUnit has run, and only when that call produced a
    // designator.
    id = designator.empty() ? -1 : parser.GetUnitDesignatorId();
    if (DropsLeftoverUnit(prefs, answer, parser, output, id, designator, number)) {
      designator.clear();
      number.clear();
      id = -1;
    }
    std::string written;
    // Selects the first unit again, since the steps above may have moved the selection. Without a
    // unit the text stays empty and matches no building word.
    if (parser.SelectFirstUnit()) parser.GetUnitDesignatorText(written);
    // Replaces the ExtraInfo written with the street parts, so this must run after them; the
    // remainder already appended is not touched.
    if (IsBuildingKindWord(written)) output.ExtraInfo = written;
  } else {
    MatchedUnitDesignator(prefs, answer, parser, id, designator);
    ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::UnitDesignator, designator);
    number = answer.UnitMatch.Format();
    ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::UnitNumber, number);
  }
  // For a matched "# 36" under a record without a designator, id is -1, designator "#" and number
  // "36". With the preference on they become the unit fields with code -1; with it off,
  // ExtraneousSecondary becomes "# 36" and the unit texts are not written.
  if (prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO || id != -1) {
    // The number sign format reports code -1 even when the designator is known; the two text
    // fields are still filled.
    output.UnitDesignatorCode = prefs.UNIT_DESIGNATOR_FORMAT == MatcherWords::kFormatPoundSign ? -1 : id;
    output.UnitDesignator = designator;
    output.UnitNumber = number;
  } else {
    output.UnitDesignatorCode = -1;
    output.ExtraneousSecondary = JoinFillTexts(designator, number);
  }
}

// The delivery line is the word PO and a box number or letter, as written.
bool IsWrittenPoBoxLine(CParsedAddressInterface& parser) {
  // Needs exactly two tokens, with the first in capitals: "PO 123" and "PO B" qualify, "PO BOX 12"
  // has three and does not. The count is tested first, so that both token reads are in range.
  const Parsing::CPhoneticTokenGroup& tokens = parser.GetLineTokens(parser.GetSelectedLine());
  if (tokens.GetCount() != 2 || tokens.GetAt(0).GetInputText() != "PO") return false;
  const std::string& box = tokens.GetAt(1).GetInputText();
  return platform::ascii::IsDigitWord(box) || (box.size() == 1 && platform::ascii::IsLetter(box[0]));
}

std::string StreetNameOfInput(const CMatchingPrefs& prefs, int form, bool military, CMatchingOutput& output,
                              CParsedAddressInterface& parser) {
  const int streetKind = MilitaryKind(military, CasingKinds::Street);
  // Must stand before the general box branch, which would also catch this form and rewrite the
  // line as a box designator. MatchSucceeded has to be settled earlier, because only an unmatched
  // address keeps its written text.
  if (form == kFillFormPoBox && output.MatchSucceeded == 0 && prefs.MATCHING_LOGIC_LEVEL == 1 &&
      IsWrittenPoBoxLine(parser)) {
    std::string street = ParsedTerms::GetStreetText(parser);
    ApplyFieldCasing(prefs, streetKind, street);
    return street;
  }
  if (form == kFillFormPoBox || IsBoxForm(form)) {
    std::string box;
    parser.GetRouteNumber(box);
    return CZip4CandidateMatcher::FormatBoxDesignator(form, prefs, box);
  }
  std::string street = ParsedTerms::GetStreetText(parser);
  ApplyOutputCasing(prefs, prefs.CASING, streetKind, street);
  return street;
}

// Writes all three unit fields in every case, so input without a unit resets them to -1 and empty
// texts. A designator lacking its number loses its texts, while its id still goes to
// UnitDesignatorCode.
void WriteInputUnit(const CMatchingPrefs& prefs, CParsedAddressInterface& parser, CMatchingOutput& output) {
  std::string designator;
  std::string number;
  std::int32_t id = -1;
  if (parser.SelectFirstUnit()) {
    id = parser.GetUnitDesignatorId();
    CZip4CandidateMatcher::FormatCurrentUnit(prefs, parser, false, designator, number);
    if (CZip4CandidateMatcher::IsUnitDesignatorWithoutNumber(id, designator, number)) {
      designator.clear();
      number.clear();
    }
  }
  output.UnitDesignatorCode = id;
  output.UnitDesignator = designator;
  output.UnitNumber = number;
}

// The answer's street name, suffix, post-directional, urbanization and
// extra words: the parts of a street answer a DPV key does not read.
void WriteStreetNameParts(const CMatchingPrefs& prefs, CParsedAddressInterface& parser, const CAnswerCandidate& answer,
                          const DataFiles::CNormStringKeyList& keys, bool military,
                          DataFiles::CCityStateDataInterface* cityState, bool secondaryFlag, CMatchingOutput& output) {
  using Matcher = CZip4CandidateMatcher;
  const DataFiles::CLocationMinusData& location = answer.GetEffectiveLocation();
  // MatchType must already be set, because it decides which military word gets its capitals back.
  StreetNameOfAnswer(prefs, ParsedTerms::GetParseForm(parser), military, output.MatchType, keys, output.StreetName);
  // The finished text is compared without regard to case, so casing preferences alone raise no
  // change bit. Bits are OR-ed in, which keeps those set earlier.
  if (!platform::EqualsNoCaseAscii(output.StreetName, ParsedTerms::GetStreetText(parser))) {
    output.JobFileStatusCode |= ChangeBits::StreetText;
  }

  const int plainKind = MilitaryKind(false, CasingKinds::Plain);
  output.Suffix = Matcher::FormatWordWithPeriod(SuffixFormat(prefs.SUFFIX_FORMAT, parser), location.number16);
  ApplyOutputCasing(prefs, prefs.CASING, plainKind, output.Suffix);
  std::string inputSuffix;
  parser.GetSuffixText(inputSuffix);
  // This compares wording, not ids: output "ST" for input "STREET" sets the bit although both name
  // the same suffix.
  if (!platform::EqualsNoCaseAscii(output.Suffix, inputSuffix)) output.JobFileStatusCode |= ChangeBits::Suffix;
  output.PostDirectional = Matcher::FormatWordStandard(
      DirectionalFormat(prefs.POSTDIRECTIONAL_FORMAT, ParserDirectionalText(parser, false)), location.secondWordId,
      !prefs.casingOff);
  ApplyOutputCasing(prefs, prefs.CASING, plainKind, output.PostDirectional);

  std::string urbanization = UrbanizationOfAnswer(answer, parser, secondaryFlag, cityState);
  ApplyOutputCasing(prefs, prefs.CASING, MilitaryKind(military, CasingKinds::Plain), urbanization);
  output.Urbanization = urbanization;
  // An urbanization that could not be looked up is empty by now, so it counts as a change if the
  // parser still holds one.
  if (!platform::EqualsNoCaseAscii(urbanization, ParsedTerms::GetUrbanizationText(parser))) {
    output.JobFileStatusCode |= ChangeBits::Urbanization;
  }

  WriteExtraInfo(prefs, plainKind, ExtraTextOfAnswer(answer, parser, keys, output), output);
}

}  // namespace

void CZip4CandidateMatcher::FillStreetComponents(const CMatchingPrefs& prefs, CParsedAddressInterface& parser,
                                                 const CAnswerCandidate& answer, bool military,
                                                 DataFiles::CCityStateDataInterface* cityState,
                                                 CMatchingOutput& output, bool secondaryFlag, CStreetFill fill) {
  // The alias form of the street name needs both a location type other than 1 and the preference
  // to keep alias addresses.
  const bool aliasForm = answer.GetEffectiveLocation().locationType != 1 && prefs.KEEP_ALIAS_ADDRESS;
  const DataFiles::CNormStringKeyList& keys = answer.SelectStreetKeys(aliasForm);
  // Set first, since the result type just below and the leftover-unit rules later both read it.
  output.DefaultRecord = DefaultRecordFlag(answer.Record) ? 1 : 0;
  output.MatchType =
      ResultTypeFromRecord(answer.Record.recordType, output.DefaultRecord != 0, military,
                           FirstStreetWordKey(parser, answer.Record.recordType));

  output.PrimaryNumber = AnswerNumberMatch(answer).Format();
  UpperCaseWhenCasing(prefs, output.PrimaryNumber);
  // The pre-directional is part of the DPV key: a primary number's final
  // letter equal to it is taken as the directional.
  output.PreDirectional =
      FormatWordStandard(DirectionalFormat(prefs.PREDIRECTIONAL_FORMAT, ParserDirectionalText(parser, true)),
                         answer.GetEffectiveLocation().firstWordId, !prefs.casingOff);
  ApplyOutputCasing(prefs, prefs.CASING, MilitaryKind(false, CasingKinds::Plain), output.PreDirectional);
  if (fill == CStreetFill::AllComponents) {
    WriteStreetNameParts(prefs, parser, answer, keys, military, cityState, secondaryFlag, output);
  } else {
    // The shorter fill leaves the street name parts unwritten, yet the parser has to end in the
    // same state as after a full fill, so the urbanization line is still forgotten.
    ForgetDroppedUrbanizationLine(answer, parser, secondaryFlag);
  }
  // Comes before the mailbox and unit steps because both read the parser; for a box or route
  // result they then work without the forgotten secondary part.
  if (IsBoxOrRouteResultType(output.MatchType)) ParsedTerms::ForgetSecondaryPart(parser);
  WritePmb(prefs, parser, output);
  if (secondaryFlag) WriteAnswerUnit(prefs, answer, parser, output);
}

// Echoes the input in output format, without raising change bits. The record supplies its type and
// nothing else, and DefaultRecord is left as it was.
void CZip4CandidateMatcher::FillRecordComponents(const CMatchingPrefs& prefs,
                                                 const DataFiles::CLastLineInterface& lastLine,
                                                 CParsedAddressInterface& parser, bool military,
                                                 const DataFiles::CPlus4Data& record, CMatchingOutput& output,
                                                 bool secondaryFlag) {
  DataTypes::CAddressNumber primary;
  parser.GetPrimaryNumber(primary);
  output.PrimaryNumber = primary.Format();
  UpperCaseWhenCasing(prefs, output.PrimaryNumber);

  int form = ParsedTerms::GetParseForm(parser);
  // For this state a rural route form is treated as an ordinary street. The changed form also
  // reaches the record type derivation below, so street text and result type stay in step.
  if (LastLineTerms::IsState2066(lastLine) && form == kFillFormRuralRoute) form = 0;
  output.StreetName = StreetNameOfInput(prefs, form, military, output, parser);

  const int kind = MilitaryKind(military, CasingKinds::Plain);
  output.PreDirectional = FormatWordStandard(prefs.PREDIRECTIONAL_FORMAT, parser.GetPreDirectionalId(), !prefs.casingOff);
  ApplyOutputCasing(prefs, prefs.CASING, kind, output.PreDirectional);
  output.Suffix = FormatWordWithPeriod(prefs.SUFFIX_FORMAT, parser.GetSuffixId());
  ApplyOutputCasing(prefs, prefs.CASING, kind, output.Suffix);
  output.PostDirectional =
      FormatWordStandard(prefs.POSTDIRECTIONAL_FORMAT, parser.GetPostDirectionalId(), !prefs.casingOff);
  ApplyOutputCasing(prefs, prefs.CASING, kind, output.PostDirectional);

  WriteExtraInfo(prefs, kind, ParsedTerms::GetExtraText(parser), output);

  // A record without a type of its own takes one from the parse form, so a PO box form (5) still
  // leads to a result type. The same derived type must go to FirstStreetWordKey, which decides by
  // it whether the street's first word matters.
  const std::int32_t recordType =
      record.recordType == kFillNoRecordType ? ResultGroupToRecordType(form) : record.recordType;
  output.MatchType = ResultTypeFromRecord(recordType, false, military, FirstStreetWordKey(parser, recordType));
  if (IsBoxOrRouteResultType(output.MatchType)) ParsedTerms::ForgetSecondaryPart(parser);
  WritePmb(prefs, parser, output);
  if (secondaryFlag) WriteInputUnit(prefs, parser, output);
}

// Passes the secondary flag as true, so the input's unit is written along with the other
// components.
void CZip4CandidateMatcher::FillFromRecord(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                           CParsedAddressInterface& parser, bool military,
                                           const CAnswerCandidate& answer, CMatchingOutput& output) {
  FillRecordComponents(prefs, lastLine, parser, military, answer.GetZipPlus4Record(), output, true);
}

}  // namespace AddressMatching::MatchingLogic
