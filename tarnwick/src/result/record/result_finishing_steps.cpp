// The finishing steps of a matched lookup that turn the engine's buffers
// into result fields: the option-22 rule, the alternate ZIP Code, the ZIP
// class, the city and urbanization keys, the line-form texts, the city,
// magnet-street and alternate-candidate checks, the unit designator and
// the LACS flag.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "control/format_analyzer.h"
#include "control/line_form_record.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/engine_conversions.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/record/result_finishing_stage.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

// Masks a record type code down to its low six bits before the class letter is chosen, so 81 (64 +
// 17) is read as 17 and gives 'S'.
constexpr std::int32_t kFinishingRecordTypeBits = 0x3F;
constexpr std::int32_t kFinishingNumberSign = 200;
constexpr std::int32_t kFinishingLevelBit = 0x40;
constexpr std::int32_t kRuralRouteLineClass = 3;
// Keys are compared in their packed form, by their first five bytes; the flag byte is a separate
// field and takes no part.
constexpr std::size_t kKeyCompareLength = 5;
// Length of an unpacked key. The buffers below are one byte longer and zeroed, and that last byte
// is not copied into the result.
constexpr std::size_t kKeyTextLength = 7;
// The lexicon value of a strong suffix that never makes a magnet street.
constexpr int kNoMagnetSuffixValue = 53;
// Word kinds of the word left of a suffix that keep a magnet street.
constexpr int kMagnetLeftKindA = 1;
constexpr int kMagnetLeftKindB = 9;

// The class letter of a record type code; 0 for a code without one.
char ZipClassOfRecordType(std::int32_t code) {
  switch (code & kFinishingRecordTypeBits) {
    case 17: return 'S';
    case 20:
    case 36: return 'R';
    case 33: return 'H';
    case 35: return 'G';
    case 37: return 'M';
    case 48: return 'P';
    case 49: return 'A';
    case 57: return 'C';
    default: return '\0';
  }
}

bool SameKeyStart(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, kKeyCompareLength) == 0;
}

// Two unset locators can compare equal here, so both callers test LocatorComplete on the matched
// city first.
bool SameCity(const RecordLocator& a, const RecordLocator& b) {
  return a.CityEntry() == b.CityEntry() && a.StateIndex() == b.StateIndex();
}

bool LocatorComplete(const RecordLocator& locator) { return locator.CityEntry() >= 0 && locator.StateIndex() >= 0; }

// The city key the finishing starts from: the match's key, or the key of
// the matched city when it is the decided city of a rural-route line
// without an urbanization.
PackedCode ChosenCityKey(const AFBUF& a, const BFBUF& b) {
  const RecordLocator& matched = a.result_city;
  const bool takeMatchKey = a.line_class != kRuralRouteLineClass || a.urbanization_flag != 0 ||
                            a.urbanization_word != 0 || !LocatorComplete(matched) || !SameCity(matched, a.city);
  return takeMatchKey ? b.match.code : matched.Key();
}

// The LACS kind of a record type code word: 4, 5, 6 or 1; 0 copies the
// binary match's LACS byte; -1 leaves the flag.
int LacsKindOf(std::int32_t word) {
  // The order of the tests matters. 49 (0x31) and 33 (0x21) have low bits 1 but must give 6, so
  // the whole word is tested before the plain low-bits-1 case; 17 (0x11) falls through to 1. 57
  // (0x39) gives 5, and 37 (0x25) matches nothing and gives -1.
  const std::int32_t low = word & 0x0F;
  if (low == 0 || low == 4) return 0;
  if (low == 3) return 4;
  if (low == 8 || word == 57) return 5;
  if (low == 2 || word == 49 || word == 33) return 6;
  if (low == 1) return 1;
  return -1;
}

}  // namespace

// Does not test the option itself. The ZIP source word is copied in every case, before the test
// that may take the ZIP Code back.
void ResultFinishingStage::ClearZipOnFile() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  r.zipSourceWord = Afbuf().zip_source_word;
  if (r.assignedCodes.zip != 0 && r.dpvZipOnFile == 0 && AmsDatabase::IsZipOnFile(r.assignedCodes.zip) != 0) {
    r.ClearAssignedZip();
  }
}

// Relies on CollectAlternateZips having filled the list for this pass. With 10001 written and
// 10002 assigned with an add-on, the answer is true if 10002 is in the list; an assigned ZIP Code
// equal to the written one gives false.
bool ResultFinishingStage::CheckAlternateZip() {
  if (CurrentResult() == nullptr) return false;
  const LookupResult& r = *CurrentResult();
  BFBUF& b = Bfbuf();
  const AFBUF& a = Afbuf();
  return !b.alternateZips.Empty() && a.zip_input_word != 0 && r.assignedCodes.zip != 0 && r.assignedCodes.zip4 != 0 &&
         r.assignedCodes.zip != a.zip_input_word && b.alternateZips.Find(r.assignedCodes.zip) != nullptr;
}

void ResultFinishingStage::AssignZipClass() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  const std::int32_t zip = r.assignedCodes.zip;
  // Also the fallback for a record type without a letter; a ZIP Code is present on that path, so
  // the fallback there is 'O'.
  const char plain = zip != 0 ? 'O' : 'Y';
  if (zip == 0 || r.assignedCodes.zip4 == 0 || AmsDatabase::IsZipOnFile(zip) != 0) {
    r.zipClass = plain;
  } else if (IsZipFlag40(zip) != 0) {
    r.zipClass = 'I';
  } else {
    const char letter = ZipClassOfRecordType(Bfbuf().match.record_type_code);
    r.zipClass = letter != '\0' ? letter : plain;
  }
}

void ResultFinishingStage::AssignCityKey() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  // A result with the move mark keeps the city key it already has.
  if (r.zipMoveMark != 0) return;
  const AFBUF& a = Afbuf();
  PackedCode key = ChosenCityKey(a, Bfbuf());
  // A match key equal to the urbanization's is not a city key, so the decided city's own key
  // replaces it; AssignUrbanizationKey stores the other one. The first-byte test keeps two empty
  // keys from counting as equal.
  if (key.code[0] != 0 && SameKeyStart(key.code, a.code.code)) key = a.city.Key();
  // Last resort when no key was found so far: look it up by city entry and state, which needs both
  // numbers.
  if (key.code[0] == 0 && LocatorComplete(a.city)) {
    AmsDatabase::GetEntryKey(a.city.CityEntry(), a.city.StateIndex(), key.code);
  }
  // Stays all zero when there is no key, so the copy below then clears any earlier city key.
  char text[kKeyTextLength + 1] = {};
  if (key.code[0] != 0) UnpackSixBitCodes(text, key.code);
  std::memcpy(r.cityKey.code, text, kKeyTextLength);
  r.cityKey.flag = key.flag;
}

void ResultFinishingStage::AssignUrbanizationKey() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  const AFBUF& a = Afbuf();
  // Compares the match's own key, not the one AssignCityKey settled on, which may have been
  // replaced for this very reason.
  if (!SameKeyStart(Bfbuf().match.code.code, a.code.code)) return;
  char text[kKeyTextLength + 1] = {};
  // Unpacking works in place, so it runs on a copy; the AFBUF's key must stay packed for the
  // comparisons.
  std::memcpy(text, a.code.code, kKeyTextLength);
  UnpackPackedCode(&Database(), text);
  std::memcpy(r.urbanizationKey.code, text, kKeyTextLength);
  r.urbanizationKey.flag = a.code.flag;
}

void ResultFinishingStage::CopyLineFormTexts() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  // Slot 0 comes from the binary match; the line form's flags follow from slot 1, so the result's
  // array must hold one more than flagBytes.
  r.lineFormFlags[0] = BinaryWorkspace().phraseLineFlag;
  std::copy(in_.lineForm.flagBytes.begin(), in_.lineForm.flagBytes.end(), r.lineFormFlags.begin() + 1);
  for (std::size_t i = 0; i < r.lineFormTexts.size(); ++i) {
    SetFixedText(r.lineFormTexts[i], in_.lineForm.Text(static_cast<int>(i)));
  }
}

void ResultFinishingStage::CheckCityMatched() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  const AFBUF& a = Afbuf();
  // Reads stateChanged, which must therefore be settled before this step.
  r.cityMatch = r.stateChanged == 0 && LocatorComplete(a.result_city) && SameCity(a.result_city, a.city) ? 1 : 0;
}

void ResultFinishingStage::CheckMagnetStreet() {
  if (CurrentResult() == nullptr || in_.streetNameStart <= 0) return;
  LookupResult& r = *CurrentResult();
  const InputTextTable& table = TextTable();
  if (in_.streetNameStart >= table.positionCount) return;
  // Set before the word tests, so it stands even when the street turns out not to be a magnet
  // street.
  r.streetNameFound = 1;
  const WordAlternative* w = table.AlternativeAt(in_.streetNameStart);
  if (w == nullptr) return;
  const FormatAnalyzer& analyzer = in_.formatAnalyzer;
  if (analyzer.HasStrongCode0(*w)) {
    const ::WordGroup* group = table.GroupAt(in_.streetNameStart);
    // A neighbour is looked at just when one exists: in a group of three words, indexes 0 and 1 go
    // through these tests, while index 2 is accepted at once.
    if (w->index < group->wordCount - 1) {
      if (w->LexiconEntryValue(in_.lexicon, 0, 0, 6) == kNoMagnetSuffixValue) return;
      const WordAlternative& left = table.StepWord(*w, 1);
      const ExtraneousTextStage& words = in_.extraneousText;
      const bool keeps = left.kind == kMagnetLeftKindA || left.kind == kMagnetLeftKindB ||
                         words.HasLevelDesignatorEntry(left) || words.HasUnitDesignatorEntry(left) ||
                         analyzer.HasStrongCode1(left);
      if (!keeps) return;
    }
  } else if (!analyzer.HasStrongCode1(*w) || w->index > 1) {
    // Without strong code 0, the word needs strong code 1 and index 0 or 1.
    return;
  }
  r.magnetStreet = 1;
}

void ResultFinishingStage::CheckCityOfZip() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  AFBUF& a = Afbuf();
  // Overwrites the number NoteWrittenState may have left, so IsStateChanged must be asked before
  // this step if it is to judge the written state.
  a.alternate_state_number = r.stateIndex;
  const std::int32_t zip = r.assignedCodes.zip;
  if (AmsDatabase::ResolveZipCityArgs(-1, r.stateIndex, zip) < 0) {
    r.footnoteConditions.cityResolveFailed = 1;
    return;
  }
  r.cityFlag40 = AmsDatabase::ZipCityHasFlag40(a.result_city.CityEntry(), a.result_city.StateIndex(), zip);
}

void ResultFinishingStage::CheckAlternateCandidate() {
  if (CurrentResult() == nullptr) return;
  // Candidate numbers count from 1 here, and 0 or less means none. First 3 and stored 5 set the
  // flag; a missing one leaves it as it was.
  const std::int32_t first = StreetWorkspace().firstRankedCandidate;
  const std::int32_t chosen = StreetWorkspace().storedCandidate;
  if (first > 0 && chosen > 0 && first != chosen) {
    CurrentResult()->alternateCandidate = 1;
  }
}

void ResultFinishingStage::AssignUnitDesignator() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  const std::int32_t code = r.standardization.unitDesignatorCode;
  r.SetUnitDesignator("");
  if (code == 0) return;
  // Must come before the level test: 200 is 0xC8, which also has bit 0x40 set and would otherwise
  // be taken for a level designator.
  if (code == kFinishingNumberSign) {
    r.SetUnitDesignator("#");
  } else if ((code & kFinishingLevelBit) != 0) {
    r.SetUnitDesignator(ZIP5::LevelDesignatorText(code));
  } else {
    r.SetUnitDesignator(ZIP5::UnitDesignatorText(code));
  }
}

void ResultFinishingStage::AssignLacsIndicator() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  if (r.assignedCodes.zip4 < 1) return;
  const std::int32_t word = Bfbuf().match.record_type_code;
  const int kind = LacsKindOf(word);
  if (kind == 0) {
    r.nineDigit.lacsListed = BinaryWorkspace().lacsByte;
    return;
  }
  // Without a kind or without LACS data the flag keeps its earlier value instead of being set to
  // 0.
  if (kind < 0 || directoryData.lacs.View().empty()) return;
  std::string primary(FixedText(r.primaryNumber));
  if (primary.empty()) primary = std::string(FixedText(r.preferredStreet.number));
  // Types 17 and 33 are looked up by primary number alone.
  const std::string secondary = word == 17 || word == 33 ? std::string() : std::string(FixedText(r.numberText));
  r.nineDigit.lacsListed =
      Database().MatchLacsAddress(r.assignedCodes.zip, r.assignedCodes.zip4, kind, primary.c_str(), secondary) ? 1 : 0;
}

void ResultFinishingStage::MarkZipDefaults() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  const std::int32_t zip = r.assignedCodes.zip;
  r.defaultRouteFlag = zip > 0 && AmsDatabase::GetZipCarrierRouteFlag(zip) == 0 ? 1 : 0;
  // The street step took a unique ZIP Code's default add-on: it stands when
  // the answer kept that ZIP Code and an add-on.
  const bool uniqueDefault = zip > 0 && r.assignedCodes.zip4 > 0 && AmsDatabase::IsZipOnFile(zip) != 0;
  // The flag is taken back here but never set. AssignCountyCode reads it to choose between the
  // city-state and the ZIP+4 county lookup, so this step has to come first.
  if (!uniqueDefault) r.zipDefaultFlag = 0;
}

void ResultFinishingStage::CollectAlternateZips() {
  BFBUF& b = Bfbuf();
  const AFBUF& a = Afbuf();
  // Cleared before the early return, so the ZIP Codes of an earlier pass cannot reach
  // CheckAlternateZip.
  b.alternateZips.Clear();
  if (a.zip_input_word == 0 || !LocatorComplete(a.city)) return;
  AmsDatabase::CollectCityZips(b.alternateZips, a.city.CityEntry(), a.city.StateIndex());
}

void ResultFinishingStage::NoteWrittenState() {
  AFBUF& a = Afbuf();
  // A failed search or negative state leaves both fields alone; IsStateChanged needs the word and
  // the number together.
  if (a.stateSearch.status != 0 || a.stateSearch.stateValue < 0) return;
  a.alternate_state_word = 1;
  a.alternate_state_number = a.stateSearch.stateValue;
}

void ResultFinishingStage::NoteClassOneWord() { Afbuf().class_one_word = StreetWorkspace().HasChosenRecord() ? 1 : 0; }

void ResultFinishingStage::NoteZip4Match() {
  // No current result counts as no match, and the word is written either way, so an earlier pass's
  // 1 does not linger.
  const bool matched = CurrentResult() != nullptr && CurrentResult()->assignedCodes.zip4 > 0;
  Bfbuf().zip4MatchWord = matched ? 1 : 0;
}
