#pragma once
// The questions the candidate and location rules ask of the parsed input,
// of its last line and of a street-name score, each answered once here from
// what the parser, the last-line record and the score hold:
//
// - street flag A is the reading's derived flag: set on the readings the
//   form and street rules derive from the line as written, clear on those
//   built from split letter/digit runs or moved number words, which the
//   parser ranks after them (the first search pass looks at the former, the
//   second at the latter, and the latter are held to closer street names);
//   street flag B is the reading's mark 1 (directional split off the
//   street's front), flags 2 to 6, 8 and 9 the marks of the same numbers,
//   and the alternate suffix the multi-word suffix (mark 7) with the suffix
//   words as its tokens;
// - the street parts of a reading are its units: their count, whether one
//   carries designator words (flagged) or a designator id (keyed);
// - a reading lacks the street qualifier when it is the line's first form,
//   and refers to another line when its street was joined from one;
// - a score's grade is its kind, its name lengths and character distance
//   those of the text comparison, its differing words the distance of the
//   second (code) comparison, its matched words the compared word pairs, its
//   extra words the candidate's word surplus and its last count the strict
//   value;
// - the last line's tests are those of CLastLineInterface named below.

#include <cstdint>
#include <string>

#include "datafiles/LastLineInfo.h"
#include "datatypes/StreetMatchScore.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::MatchingLogic {

// The parsed input, on its current reading.
namespace ParsedTerms {
inline bool StreetFlagA(const CParsedAddressInterface& p) { return p.IsDerivedCandidate(); }
inline bool StreetFlagB(const CParsedAddressInterface& p) { return p.GetMark1(); }
inline bool StreetFlag2(const CParsedAddressInterface& p) { return p.GetMark2(); }
inline bool StreetFlag3(const CParsedAddressInterface& p) { return p.GetMark3(); }
inline bool StreetFlag4(const CParsedAddressInterface& p) { return p.GetMark4(); }
inline bool StreetFlag5(const CParsedAddressInterface& p) { return p.GetMark5(); }
inline bool StreetFlag6(const CParsedAddressInterface& p) { return p.GetMark6(); }
inline bool StreetFlag8(const CParsedAddressInterface& p) { return p.GetMark8(); }
inline bool StreetFlag9(const CParsedAddressInterface& p) { return p.GetMark9(); }
inline bool HasAlternateSuffix(const CParsedAddressInterface& p) { return p.GetMark7(); }
inline void GetAlternateSuffixTokens(const CParsedAddressInterface& p, Parsing::CAvailableTokenList& tokens) {
  p.GetSuffixTokens(tokens);
}
inline int GetParseForm(const CParsedAddressInterface& p) { return p.GetCandidateKind(); }
inline int CountStreetParts(const CParsedAddressInterface& p) { return p.GetTotalUnitCount(); }
inline bool AnyStreetPartFlagged(const CParsedAddressInterface& p) { return p.HasUnitWithDesignatorWords(); }
inline bool AnyStreetPartKeyed(const CParsedAddressInterface& p) { return p.HasUnitWithDesignatorId(); }
// The reading's street-part qualifier is 0: it is the line's first form.
inline bool LacksStreetQualifier(const CParsedAddressInterface& p) { return p.IsFirstFormCandidate(); }
// The reading refers to another line: its street was joined from one.
inline bool HasStreetReference(const CParsedAddressInterface& p) { return p.HasJoinedLine(); }
// The parser marks no unit designator as one that must equal the record's:
// every designator may stand for the record's.
inline bool HasStrictUnitDesignator(const CParsedAddressInterface&) { return false; }
// Positions the parser on the reading's last unit; false when it has none.
inline bool SelectLastStreetUnit(CParsedAddressInterface& p) { return p.SelectLastUnit(); }
// The answer fill's questions: forgetting the secondary part clears the
// separate unit and mailbox lines and the unit cursor; a simple complete line
// is the box-line reading (a PO box form beside a street form); a PMB on the
// reading is the mailbox the parser found on it or on the mailbox line.
inline void ForgetSecondaryPart(CParsedAddressInterface& p) { p.ClearSecondaryLines(); }
inline bool IsFirmLineIndex(const CParsedAddressInterface& p, int line) { return p.IsFirmLine(line); }
inline bool IsListedOneWordLine(CParsedAddressInterface& p, int line) { return p.IsSingleWordUnitLine(line); }
inline bool CheckUnitLine(CParsedAddressInterface& p, int line, bool flag) { return p.IsUnitLine(line, flag); }
inline bool IsWordAndThreeLetterLine(CParsedAddressInterface& p, int line) { return p.IsDesignatorCodeLine(line); }
inline bool IsUnitLineRepeated(CParsedAddressInterface& p, int line) { return p.IsUnitInsideSelectedLine(line); }
inline bool IsSimpleCompleteLine(const CParsedAddressInterface& p) { return p.IsSelectedLineBoxLine(); }
inline bool HasPmbInParse(const CParsedAddressInterface& p) { return p.HasMailbox(); }
inline std::string GetUrbanizationText(CParsedAddressInterface& p) {
  std::string text;
  p.GetUrbanization(text);
  return text;
}
inline DataFiles::CNormStringKeyList GetStreetKeyList(const CParsedAddressInterface& p) {
  DataFiles::CNormStringKeyList keys;
  p.GetStreetKeys(keys);
  return keys;
}
inline std::string GetStreetText(const CParsedAddressInterface& p) {
  std::string text;
  p.GetStreetText(text);
  return text;
}
inline std::string GetExtraText(const CParsedAddressInterface& p) {
  std::string text;
  p.GetExtraText(text);
  return text;
}
// The words of the reading's extra words: those of the line it set aside.
inline int CountExtraWords(const CParsedAddressInterface& p) {
  const std::string text = GetExtraText(p);
  int words = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++words;
  }
  return words;
}
inline bool HasPrimaryNumber(const CParsedAddressInterface& p) {
  DataTypes::CAddressNumber number;
  p.GetPrimaryNumber(number);
  return number.GetSectionCount() > 0;
}
}  // namespace ParsedTerms

// The resolved last line.
namespace LastLineTerms {
using DataFiles::CLastLineInterface;
inline bool IsZipOutsideCityFinance(const CLastLineInterface& l) { return l.HasFinanceMismatch(); }
inline bool IsState2066(const CLastLineInterface& l) { return l.IsPuertoRico(); }
inline bool IsMilitary(const CLastLineInterface& l) { return l.IsState166To168(); }
inline bool IsUniqueZip(const CLastLineInterface& l) { return l.IsZipRecordType3(); }
inline bool IsInputZipInCity(const CLastLineInterface& l) { return l.HasZipInKeySet(); }
inline bool HasNoLastLineKey(const CLastLineInterface& l) {
  return l.GetKeyId() == -1 && l.GetFinanceKeyCount() == 0 && l.GetKeys().GetZipCount() == 0;
}
inline bool IsFirstPartEmpty(const CLastLineInterface& l) { return l.IsCityEmpty(); }
inline bool IsSecondPartEmpty(const CLastLineInterface& l) { return l.IsStateEmpty(); }
inline std::int32_t GetResolvedStateId(const CLastLineInterface& l) { return l.GetStateId(); }
inline std::int32_t GetInputStateId(const CLastLineInterface& l) { return l.GetParsedStateId(); }
inline std::int32_t GetCityGrade(const CLastLineInterface& l) { return l.GetBestScoreKind(); }
inline std::int32_t GetZip(const CLastLineInterface& l) { return l.GetZipValue(); }
inline std::int32_t GetLastLineKeyId(const CLastLineInterface& l) { return l.GetKeyId(); }
// The city lookup produced a city (the key set is filled).
inline bool GetKeysFlag(const CLastLineInterface& l) { return l.IsCityFound(); }
// The ZIP Code was found in the data.
inline bool GetCityRecordFlag(const CLastLineInterface& l) { return l.HasLocationFlag(); }
// The ZIP Code was not found and its token holds a character other than a digit.
inline bool HasNonNumericZip(const CLastLineInterface& l) { return l.IsUnfoundNonNumericZip(); }
// The ZIP Code record's two classification marks besides its kind: flag A
// a general-delivery ZIP Code, flag B a PO-Box-only ZIP Code.
inline bool IsGeneralDeliveryZip(const CLastLineInterface& l) { return l.GetZipRecordFlag(); }
inline bool IsPOBoxOnlyZip(const CLastLineInterface& l) { return l.GetZipRecordFlagB(); }
// The input carries a ZIP+4 add-on, and its value.
inline bool HasInputAddOn(const CLastLineInterface& l) { return !l.GetAddOnText().empty(); }
inline std::int32_t GetAddOn(const CLastLineInterface& l) { return l.GetAddOnNumber(); }
// The city's key set marks the ZIP Code as valid for the city's name.
inline bool IsCityValidForZip(const CLastLineInterface& l, std::int32_t zip) { return l.ContainsMarkedZip(zip); }
// The style flag of the city naming: the flag of the city name reference
// the last line chose.
inline bool GetLongNameFlag(const CLastLineInterface& l) { return l.GetChosenFlag() != 0; }
inline std::string GetZipTokenText(const CLastLineInterface& l) { return l.GetZipText(); }
// The ZIP part's tokens (ZIP Code and add-on) joined by one blank.
inline std::string GetZipPartText(const CLastLineInterface& l) {
  std::string text = l.GetZipText();
  const std::string addOn = l.GetAddOnText();
  if (!addOn.empty()) text += text.empty() ? addOn : " " + addOn;
  return text;
}
}  // namespace LastLineTerms

// A street-name score.
namespace ScoreTerms {
using DataTypes::CStreetMatchScore;
inline int Grade(const CStreetMatchScore& s) { return s.kind; }
inline int InputLength(const CStreetMatchScore& s) { return s.textDistance.firstLength; }
inline int DataLength(const CStreetMatchScore& s) { return s.textDistance.secondLength; }
inline int ShorterLength(const CStreetMatchScore& s) {
  return InputLength(s) < DataLength(s) ? InputLength(s) : DataLength(s);
}
inline int LengthDifference(const CStreetMatchScore& s) {
  const int d = InputLength(s) - DataLength(s);
  return d < 0 ? -d : d;
}
inline int Distance(const CStreetMatchScore& s) { return s.textDistance.distance; }
inline int DifferingWords(const CStreetMatchScore& s) { return s.codeDistance.distance; }
inline int MatchedWords(const CStreetMatchScore& s) { return s.wordCount; }
inline int ExtraWords(const CStreetMatchScore& s) { return s.wordCountDifference; }
inline int LastCount(const CStreetMatchScore& s) { return s.strict; }
inline bool DroppedWord(const CStreetMatchScore& s) { return s.droppedLastWord != 0 || s.droppedWord != 0; }
inline bool WalkFlag(const CStreetMatchScore& s) { return s.walkFlag != 0; }
inline bool OneEditFlag(const CStreetMatchScore& s) { return s.oneEditFlag != 0; }
// Any of the four flags that say the name matched only after dropping a
// word, was taken for one edit, or came from a walk that did not ask for it.
inline bool AnyDroppedWordFlag(const CStreetMatchScore& s) { return DroppedWord(s) || OneEditFlag(s) || WalkFlag(s); }
inline bool IsLongExactMatch(const CStreetMatchScore& s) { return s.IsLongOneEditMatch(); }
// The fallback rules of the DPV step read the score's word offset (the
// candidate's word surplus), its three comparison flags (the plural,
// abbreviated and alias word counts, in that order) and its four detail
// bytes (the two dropped-word flags, the one-edit flag and the walk flag).
inline int WordOffset(const CStreetMatchScore& s) { return s.wordCountDifference; }
inline int ComparisonFlag2(const CStreetMatchScore& s) { return s.abbreviatedWords; }
inline int ComparisonFlag3(const CStreetMatchScore& s) { return s.aliasWords; }
inline bool AnyDetailByte(const CStreetMatchScore& s) { return AnyDroppedWordFlag(s); }
}  // namespace ScoreTerms

}  // namespace AddressMatching::MatchingLogic
