/*
 * Returns a lookup result to its starting state, wholly or in part. The full reset copies the
 * names aside, assigns a prototype object over everything and puts the names back, so the names
 * need their own clearing step first when they must go too. The narrower resets change chosen
 * members in place and leave the rest of the result as it was.
 */
#include "lookup/lookup_result.h"

#include <algorithm>
#include <utility>

#include "lookup/lookup_options.h"

namespace {

// Only profiles 3 and 12 want names; the answer is stored in the result and survives a plain
// Reset.
bool ProfileWantsNames(const LookupOptions& options) { return options.Profile() == 3 || options.Profile() == 12; }

// The members that name the city, state and ZIP of a result: ClearNames
// clears them, Reset keeps them, and so do the urbanization, the fourth
// engine value and the names switch.
struct KeptNames {
  explicit KeptNames(const LookupResult& r)
      : cityName(r.cityName), cityNameAlt(r.cityNameAlt), cityNameCopy(r.cityNameCopy),
        cityNameAltCopy(r.cityNameAltCopy), stateName(r.stateName), urbanization(r.urbanization),
        inputZip(r.inputZip), uniqueZip(r.uniqueZip), engineValue4(r.engineValue4), engineValue5(r.engineValue5),
        zip(r.assignedCodes.zip), cityNameAltChanged(r.cityFlags[LookupResult::kCityNameAltChanged]),
        stateIndex(r.stateIndex), nameIndex(r.nameIndex), namesWanted(r.namesWanted) {}

  void RestoreInto(LookupResult& r) const {
    r.cityName = cityName;
    r.cityNameAlt = cityNameAlt;
    r.cityNameCopy = cityNameCopy;
    r.cityNameAltCopy = cityNameAltCopy;
    r.stateName = stateName;
    r.urbanization = urbanization;
    r.inputZip = inputZip;
    r.uniqueZip = uniqueZip;
    r.engineValue4 = engineValue4;
    r.engineValue5 = engineValue5;
    r.assignedCodes.zip = zip;
    // Only the ZIP Code returns; the other codes keep their reset values. As after the other
    // writes to assignedCodes in this file, Normalize follows.
    r.assignedCodes.Normalize();
    r.cityFlags[LookupResult::kCityNameAltChanged] = cityNameAltChanged;
    r.stateIndex = stateIndex;
    r.nameIndex = nameIndex;
    r.namesWanted = namesWanted;
  }

  // The array sizes must equal those in LookupResult, since std::array copies only between equal
  // sizes.
  std::array<char, 32> cityName, cityNameAlt, cityNameCopy, cityNameAltCopy, stateName, urbanization;
  std::array<char, 12> inputZip;
  std::int32_t uniqueZip, engineValue4, engineValue5, zip;
  std::uint8_t cityNameAltChanged;
  std::int32_t stateIndex, nameIndex;
  std::uint8_t namesWanted;
};

}  // namespace

// A result just built holds the members' initial values, so a Reset here
// would only keep the cleared names and rewrite those values: the marks
// are all it adds.
LookupResult::LookupResult(const LookupOptions& options) {
  ClearNames();
  MarkReset();
  namesWanted = ProfileWantsNames(options) ? 1 : 0;
}

// Reads the shared option set at construction, so a profile chosen later reaches this result only
// through Restart.
LookupResult::LookupResult() : LookupResult(lookupOptions) {}

void LookupResult::ClearNames() {
  cityName.fill('\0');
  cityNameAlt.fill('\0');
  cityNameCopy.fill('\0');
  cityNameAltCopy.fill('\0');
  stateName.fill('\0');
  inputZip.fill('\0');
  uniqueZip = 0;
  engineValue5 = 0;
  assignedCodes.zip = 0;
  assignedCodes.Normalize();
  cityFlags[kCityNameAltChanged] = 0;
  stateIndex = -1;
  nameIndex = -1;
}

// Built with its own tag constructor, so neither constructor above runs for it. Reset depends on
// this object having been built first.
const LookupResult LookupResult::initial_{LookupResult::Unreset{}};

void LookupResult::Reset() {
  // Must be taken before the assignment below, which overwrites the names as well.
  const KeptNames kept(*this);
  *this = initial_;
  kept.RestoreInto(*this);
  // Comes last, because the copied prototype would otherwise overwrite the marks.
  MarkReset();
}

void LookupResult::MarkReset() {
  SetFixedText(lacsStatusText, "Initial");
  statusBytes[kResetMarkByte] = 1;
  cityFlags[kHighriseTypeLetter] = 'S';
  suiteLinkCodes[kSuiteLinkIndicator] = ' ';
}

// With keepNames a city found earlier survives. Without it ClearNames empties the city first, and
// Reset then saves and restores the empty text.
void LookupResult::ResetForPass(bool keepNames) {
  if (!keepNames) ClearNames();
  Reset();
}

std::uint8_t LookupResult::Restart(const LookupOptions& options) {
  ClearNames();
  Reset();
  // Reset keeps the old value, so it is worked out anew: a result built under profile 3 holds 1
  // and drops to 0 when restarted under profile 9.
  namesWanted = ProfileWantsNames(options) ? 1 : 0;
  return namesWanted;
}

// Holds one level only: a second save replaces the first, and a Reset in between discards it.
void ResultLastLineFields::SaveCityNameFlags() {
  savedCityNameFlags[0] = cityFlags[kCityNameAltChanged];
  savedCityNameFlags[1] = cityFlags[kCityNameValue];
}

void ResultLastLineFields::RestoreCityNameFlags() {
  cityFlags[kCityNameAltChanged] = savedCityNameFlags[0];
  cityFlags[kCityNameValue] = savedCityNameFlags[1];
}

void ResultControlFields::ReverseWorkText() {
  // Only the text is reversed, not the zero bytes after it: "123" becomes "321" and still starts
  // at the first byte.
  const std::size_t length = FixedText(workText).size();
  std::reverse(workText.begin(), workText.begin() + static_cast<std::ptrdiff_t>(length));
}

// Empties the headers but keeps the objects for reuse; ReleaseHeaders gives them up. Empty slots
// are skipped.
void LookupResult::ClearHeaders() {
  for (const auto& header : headers) {
    if (header) header->Clear();
  }
  aliasTypeCode = 'D';
  unitDesignatorText[kUnitFlagByte] = 0;
  footnoteSFlag = 0;
  statusBytes[kBaseAlternateFlag] = 0;
  choiceFlags[kReportedChoice] = 0;
  zipRestoreFlag2 = 0;
  textOverrideFlag = 0;
  zipRestoreBytes[kZipRestoreEngineFlag] = 0;
  candidateKind = -1;
}

void ResultHeaderFields::ReleaseHeaders() {
  for (auto& header : headers) header.reset();
}

// Withdraws the assigned address but leaves city, state and ZIP Code. The delivery point becomes
// -1 because 0 is a valid one, and only the first header is cleared.
void LookupResult::ResetAssignment() {
  assignedCodes.deliveryPoint = -1;
  assignedCodes.Normalize();
  hasDeliveryPoint = 0;
  deliveryPointCheck = -1;
  assignedCodes.zip4 = 0;
  assignedCodes.Normalize();
  recordTypeCode = 0;
  SetDpvFootnoteFlag("A1");
  for (std::size_t at : DpvDetailRecord::kAssignmentBytes) dpv.bytes[at] = ' ';
  streetName.fill('\0');
  primaryNumber.fill('\0');
  preferredStreetName.fill('\0');
  preferredStreet.Clear();
  recordTypeLetter = ' ';
  carrierRouteCode = 0;
  std::fill(carrierRoute.begin(), carrierRoute.begin() + 4, '\0');
  unitDesignatorText[kUnitFlagByte] = 0;
  aliasTypeCode = 0;
  if (headers[0]) headers[0]->Clear();
}

void LookupResult::SetLacsStatus(std::string_view status, std::string /*detail*/) {
  SetFixedText(lacsStatusText, status);
}

void ResultNumberFields::SetUnitDesignator(std::string_view text) { SetFixedText(unitDesignator, text, 5); }

// Copies five raw bytes and adds no terminator, so out needs room for five.
void ResultNumberFields::GetUnitDesignator(char* out) const { std::copy_n(unitDesignator.data(), 5, out); }
