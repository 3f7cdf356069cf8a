// The SuiteLink outcome and the record type of a lookup result.

#include <string>

#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/text_helpers.h"

namespace {

constexpr int kHighriseRecordType = 49;
// suiteLinkSecondary holds the designator in places 0 to 3, a zero byte in place 4 and the number
// from place 5.
constexpr std::size_t kSecondaryNumberStart = 5;

std::string TrimmedSuiteLinkField(const char* field, std::size_t width) {
  std::string text(FixedText(field, width));
  TrimTrailingChar(text, ' ');
  return text;
}

struct TypeLetterRow {
  std::int32_t code;
  char letter;
};

constexpr TypeLetterRow kTypeLetters[] = {
    {1, 'S'},  {17, 'S'}, {20, 'R'}, {36, 'R'}, {32, 'H'}, {33, 'H'}, {34, 'H'}, {35, 'G'},
    {37, 'F'}, {57, 'F'}, {58, 'F'}, {48, 'P'}, {49, 'H'}, {50, 'H'},
};

// Not the reverse of kTypeLetters: M stands only here, H only there, and code 37 gives F there but
// belongs to M here.
constexpr TypeLetterRow kLetterCodes[] = {{57, 'F'}, {35, 'G'}, {37, 'M'}, {48, 'P'}, {20, 'R'}, {17, 'S'}};

}  // namespace

// A match counts only for record type 49 or with kSuiteLinkFlag set. The return code is then "A "
// with indicator Y, otherwise "00" with N.
void LookupResult::SetSuiteLinkCodes() {
  const bool found = suiteLinkDetail.matched != 0 &&
                     (recordTypeCode == kHighriseRecordType || choiceFlags[kSuiteLinkFlag] != 0);
  suiteLinkCodes[kSuiteLinkReturnCode] = found ? 'A' : '0';
  suiteLinkCodes[kSuiteLinkReturnCode + 1] = found ? ' ' : '0';
  suiteLinkCodes[kSuiteLinkIndicator] = found ? 'Y' : 'N';
}

void LookupResult::SetSuiteLinkSecondary() {
  choiceFlags[kNumberAsDesignatorFlag] = 0;
  std::string designator = TrimmedSuiteLinkField(suiteLinkDetail.designator.data(), suiteLinkDetail.designator.size());
  std::string number = TrimmedSuiteLinkField(suiteLinkDetail.unitNumber.data(), suiteLinkDetail.unitNumber.size());
  if (!number.empty() && number[0] == '-') number.erase(0, 1);
  // A designator without a number, such as "FRNT", is stored in both places, and the flag stays 0.
  if (number.empty()) number = designator;
  // The opposite case: a number of letters only, such as "UPPR" with no designator, becomes the
  // designator too, and the flag records it.
  if (designator.empty() && !number.empty() && ContainsOnlyLetters(number)) {
    designator = number;
    choiceFlags[kNumberAsDesignatorFlag] = 1;
  }
  suiteLinkSecondary.fill('\0');
  designator.copy(suiteLinkSecondary.data(), 4);
  number.copy(suiteLinkSecondary.data() + kSecondaryNumberStart, 8);
  SetFixedText(lacsUnitDesignator, designator);
  SetFixedText(numberText, number);
}

// A letter without a row leaves recordTypeCode as it was.
void LookupResult::SetRecordTypeCode() {
  for (const auto& row : kLetterCodes) {
    if (row.letter == recordTypeLetter) {
      recordTypeCode = row.code;
      return;
    }
  }
}

void LookupResult::SetRecordTypeLetter(const LookupOptions& options) {
  recordTypeLetter = ' ';
  if (assignedCodes.zip == 0) return;
  // Without a ZIP+4 match a missing add-on keeps the letter blank, except under kProfileNineRules
  // when the DPV confirmation is N.
  if (statusBytes[kZip4MatchFlag] == 0) {
    const bool noAddOn = assignedCodes.zip4 == 0;
    if (options.Get(Option::kProfileNineRules) != 0) {
      if (noAddOn && dpv.Confirmation() != 'N') return;
    } else if (noAddOn) {
      return;
    }
    if (ForeignDestination() != 0) return;
  }
  // Only the low six bits select the row: 113 is 64 + 49 and is looked up as 49, giving H. A code
  // without a row leaves the blank.
  const std::int32_t code = recordTypeCode & 0x3F;
  for (const auto& row : kTypeLetters) {
    if (row.code != code) continue;
    const bool highrise = code >= 32 && code <= 34 && statusBytes[kHighriseLetterFlag] != 0;
    recordTypeLetter = highrise ? static_cast<char>(cityFlags[kHighriseTypeLetter]) : row.letter;
    return;
  }
}
