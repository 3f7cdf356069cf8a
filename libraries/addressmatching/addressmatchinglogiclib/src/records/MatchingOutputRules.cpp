// The output record's rules over several fields: DPV confirmation and
// footnotes, private mailboxes, the withdrawal of an add-on, components and
// address lines.

#include <utility>

#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Replaces every occurrence of from (left to right, not overlapping);
// returns how many were replaced.
int ReplaceInOutputText(std::string& text, const char* from, const char* to) {
  platform::CString replaced(std::move(text));
  const int count = replaced.Replace(from, to);
  text = std::move(replaced.str());
  return count;
}

}  // namespace

// 'X' is final: once set, later letters are ignored.
void CMatchingOutput::SetDPVConfirmation(char letter) {
  if (DPVConfirmation != 'X') DPVConfirmation = letter;
}

// The first letter stays, except that 'R' replaces whatever is there.
void CMatchingOutput::SetDPVEnhancedIndicator(char letter) {
  if (DPVEnhancedIndicator.empty() || letter == 'R') DPVEnhancedIndicator.assign(1, letter);
}

// Reads DPVNoStat, so that indicator must be set first; without 'Y' the reason is emptied. Reason
// 3 is stored as "03", the form DropSecondary compares with.
void CMatchingOutput::SetNoStatReason(int reason) {
  DPVNoStatReason = DPVNoStat == 'Y' ? GeneralCode::FormatZeroPadded(reason, 2).str() : std::string();
}

void CMatchingOutput::SetNonDeliveryDays(std::uint8_t days) {
  DPVNonDeliveryDays.clear();
  if (DPVNonDeliveryDay != 'Y') return;
  // Writes seven letters from bit 64 down to bit 1, so days = 65 gives "YNNNNNY". Bit 128 is not
  // looked at.
  for (unsigned bit = 64; bit != 0; bit >>= 1) DPVNonDeliveryDays += (days & bit) != 0 ? 'Y' : 'N';
}

void CMatchingOutput::ClearUnit() {
  UnitNumber.clear();
  UnitDesignator.clear();
  SecondaryText.clear();
  UnitDesignatorCode = -1;
}

void CMatchingOutput::DropSecondary() {
  ClearUnit();
  const int removed = ReplaceInOutputText(DPVFootnotes, "CC", "");
  // 'S' is raised to 'Y' only if a "CC" footnote was really removed along with the unit, and not
  // for no-stat reason "03".
  if (removed > 0 && DPVConfirmation == 'S' && DPVNoStatReason != "03") DPVConfirmation = 'Y';
}

void CMatchingOutput::WithdrawZipPlus4() {
  AddOn.clear();
  DeliveryPoint.clear();
  LotNumber.clear();
  CassOrigDeliveryPoint.clear();
  // 17 is the match type ClearStreetComponents sets. A saved type of 17 is replaced by the current
  // one; any other saved type is kept.
  if (SavedMatchType == 17) SavedMatchType = MatchType;
  DPVCoded = 0;
  LastLineFlag = 0;
  MatchAttempted = 1;
  MatchSucceeded = 0;
}

// Turns the unit of a CMRA address into a private mailbox number. With unit 12 and footnotes
// "AABBCC", the footnotes become "AABB", the confirmation 'Y', the mailbox "PMB 12", and the unit
// is emptied. Without "CC", "C1" becomes "N1" and the letter is 'D'.
void CMatchingOutput::ApplyCMRASecondaryAsPMB() {
  if (DPVCMRA != 'Y' || !PMBNumber.empty() || UnitNumber.empty() || DPVFootnotes.find('C') == std::string::npos) {
    return;
  }
  char letter = 'Y';
  if (DPVFootnotes.find("CC") != std::string::npos) {
    ReplaceInOutputText(DPVFootnotes, "AABBCC", "AABB");
  } else {
    ReplaceInOutputText(DPVFootnotes, "C1", "N1");
    letter = 'D';
  }
  SetDPVConfirmation(letter);
  // Assigned directly, because SetDPVEnhancedIndicator would keep a letter that is already there.
  DPVEnhancedIndicator.assign(1, letter);
  // Must come before ClearUnit, which empties the number copied here.
  SetPMB(UnitNumber);
  ClearUnit();
}

// Makes the footnote follow the mailbox number: "RR" with one, "R1" without. It depends on
// PMBNumber, so it has to run after whatever sets that, such as ApplyCMRASecondaryAsPMB.
void CMatchingOutput::AdjustCMRAPMBFootnote() {
  if (DPVCMRA != 'Y') return;
  if (!PMBNumber.empty()) {
    ReplaceInOutputText(DPVFootnotes, "R1", "RR");
    return;
  }
  ReplaceInOutputText(DPVFootnotes, "RR", "R1");
  PMBDesignator.clear();
  PMBInfo.clear();
}

void CMatchingOutput::AppendPBFootnote() {
  if (DPVPBSA == 'Y' && HasC77CarrierRoute()) DPVFootnotes += "PB";
}

bool CMatchingOutput::HasC77CarrierRoute() const {
  return CarrierRoute.size() == 4 && CarrierRoute.compare(0, 3, "C77") == 0 && CarrierRoute[3] >= '0' &&
         CarrierRoute[3] <= '9';
}

void CMatchingOutput::SetPMB(const std::string& number) {
  const std::string copy(number);  // number may be one of this record's fields
  PMBNumber = copy;
  PMBDesignator = "PMB";
  PMBInfo = "PMB " + copy;
  PMBAdded = 1;
}

void CMatchingOutput::RemovePMBFromExtraneousPMB() {
  // With an empty number the search text would be just "# " and would strip unrelated number
  // signs.
  if (PMBNumber.empty()) return;
  ReplaceInOutputText(ExtraneousPMB, ("# " + PMBNumber).c_str(), "");
}

// Text already contained in the remainder is not added again: "REAR APT 4" takes no second "APT
// 4".
void CMatchingOutput::AppendRemainder(const std::string& text) {
  if (text.empty()) return;
  if (RemainderAddress.empty()) {
    RemainderAddress = text;
  } else if (RemainderAddress.find(text) == std::string::npos) {
    RemainderAddress += ' ';
    RemainderAddress += text;
  }
}

void CMatchingOutput::ClearStreetComponents() {
  for (std::string* text : {&PrimaryNumber, &PreDirectional, &PostDirectional, &StreetName, &Suffix, &UnitDesignator,
                            &UnitNumber, &PMBDesignator, &PMBNumber}) {
    text->clear();
  }
  UnitDesignatorCode = -1;
  MatchType = 17;
}

bool CMatchingOutput::HasLineLongerThan(int limit) const {
  for (const std::string* line : {&PrimaryAddressLine, &AddressLine1, &AddressLine2}) {
    // The size is cast to a signed type so that a negative limit compares as negative instead of
    // turning into a huge unsigned number.
    if (static_cast<long long>(line->size()) > limit) return true;
  }
  return false;
}

bool CMatchingOutput::IsLetterSuffixedPrimaryOnly() const {
  return GeneralCode::IsNumberWithLetterSuffix(platform::CString(PrimaryNumber)) && UnitDesignator.empty() &&
         UnitNumber.empty() && PMBDesignator.empty() && PMBNumber.empty();
}

// Drops a letter that is really the predirectional: "123N" with predirectional "N" becomes "123".
// Any remaining text in the argument prevents this.
bool CMatchingOutput::AbsorbPrimaryLetter(const std::string& text) {
  if (!IsLetterSuffixedPrimaryOnly() || !text.empty()) return false;
  if (PreDirectional != std::string(1, PrimaryNumber.back())) return false;
  PrimaryNumber.pop_back();
  return true;
}

// Not a pure test: when the letter can be absorbed, PrimaryNumber is changed and the result is
// false.
bool CMatchingOutput::HasUnabsorbedPrimaryLetter(const std::string& text) {
  return IsLetterSuffixedPrimaryOnly() && !AbsorbPrimaryLetter(text);
}

void CMatchingOutput::ArrangeAddressLines(const std::string& a, const std::string& b) {
  if (AddressLine2.empty()) return;
  if (AddressLine1.empty()) {
    SwapAddressLines();
  } else if (PrimaryNumber.empty()) {
    // Both texts are copied before either line is written, since a or b may refer to one of these
    // two lines.
    const std::string first(a.empty() ? b : a);
    const std::string second(a.empty() ? a : b);
    AddressLine1 = first;
    AddressLine2 = second;
  } else if (AddressLine2.find(PrimaryNumber) != std::string::npos) {
    SwapAddressLines();
  }
}

void CMatchingOutput::CopyStreetComponents(const CMatchingPrefs& prefs, const CMatchingOutput* other) {
  if (other == nullptr || other == this) return;
  PreDirectional = other->PreDirectional;
  PostDirectional = other->PostDirectional;
  Suffix = other->Suffix;
  StreetName = other->StreetName;
  // A designator with code -1 is taken over only when the preference asks for it.
  const bool designatorWanted =
      prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO || other->UnitDesignatorCode != -1;
  // For a CMRA address without secondary text the present designator stays, whatever the other
  // record holds.
  if (designatorWanted && (DPVCMRA != 'Y' || !SecondaryText.empty())) UnitDesignator = other->UnitDesignator;
}

}  // namespace AddressMatching::MatchingLogic
