/*
 * Sets the matching options to their defaults and changes them one at a time through setters that
 * check the range. Reset writes fixed values straight into the fields, while the numeric setters
 * go through SetInRange and report a bad value by return code. A rejected value leaves the earlier
 * setting in force, so a caller that ignores the result goes on with the old option. Calling Reset
 * after the setters discards what they stored.
 */
#include "parsing/MatchingPrefs.h"

#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Both limits are accepted values. Returns 0 after storing; outside the limits it returns
// InvalidArgument and leaves the field alone. After Reset, for example, SetCasing(3) fails and
// CASING stays 2.
std::int32_t SetInRange(int& field, int value, int lowest, int highest) {
  if (value < lowest || value > highest) return ErrorHandling::ResultCode::InvalidArgument;
  field = value;
  return 0;
}

}  // namespace

// Overwrites the fields whatever they held. A new option needs a line here as well, or its old
// value would survive a reset. The values bypass the setters, so a changed default must be kept
// within the range its setter accepts.
void CMatchingPrefs::Reset() {
  ADDRESS_INPUT_PREFERENCE = 0;
  PRIMARY_ADDRESS_OUTPUT = 0;
  KEEP_EXTRA_PRIMARY_DATA = 1;
  PMB_OUTPUT = 0;
  FIRM_OUTPUT = 0;
  UNIT_OUTPUT = 0;
  SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT = 0;
  SUITELINK_BUSINESS_OUTPUT = 0;
  MATCHING_LOGIC_LEVEL = 0;
  ForceAddressline1AsPrimaryOutput = false;
  PREDIRECTIONAL_FORMAT = 0;
  SUFFIX_FORMAT = 0;
  POSTDIRECTIONAL_FORMAT = 0;
  UNIT_DESIGNATOR_FORMAT = 0;
  POBOX_FORMAT = 0;
  RURALROUTE_FORMAT = 0;
  HIGHWAYCONTRACT_FORMAT = 0;
  casingOff = false;
  CITY_FORMAT = 0;
  AbbreviateAddressLine = 0;
  // The highest value SetCasing accepts, where the format options start at 0, their lowest.
  CASING = 2;
  UPDATECASE_BUSINESS = true;
  UPDATECASE_NAMES = true;
  addressBlock = false;
  blockOption = false;
  taggedBlock = false;
  lastLineOption = true;
  UPDATE_UNCORRECTED_CITYSTZIP = false;
  UPDATE_UNCORRECTED_5DIGIT_ZIP = true;
  INTERNAL_CT_KEEP_NON_MAILING_CITY = false;
  CT_FORCE_ZIP4_CITY = true;
  lineOrderOption = false;
  inputLinesOption = false;
  dualLineOption = true;
  shortLineOption = false;
  shortLineLimit = 35;
  addressBlockOption = false;
  keepLeadingEmptyLines = false;
  INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS = false;
  KEEP_ALIAS_ADDRESS = true;
  dpvEnabled = true;
  dsf2Enabled = false;
  DPVFailurePref = false;
  rdiRequested = false;
  lotRequested = false;
  zip4RawDataRequested = false;
  suiteLinkEnabled = false;
  CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION = true;
  lacsLinkEnabled = true;
  rematch = false;
  geocodingRequested = false;
  CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK = true;
  CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK = true;
  CT_UPDATE_VANITY_5DIGIT_ZIP = true;
  CT_UPDATE_VANITY_PLUS4_ZIP = true;
  CT_VANITY_BLOCK_LINE_JUSTIFICATION = 2;
  CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK = false;
  CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK = false;
  UseCountry = false;
  INTERNAL_CT_TREAT_UNKNOWN_COUNTRY_AS_FOREIGN = false;
  INTERNAL_PRESERVE_DUAL_ADDRESS_ORDER = false;
  CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = true;
  ReturnInputAddressOnUnconfirmedDPV = false;
  suggestionListRequested = false;
  // These two values are control characters in ASCII, so printable text holds no delimiter for
  // IsSuggestionListDelimiter as long as they stand.
  suggestionSeparators[0] = 25;
  suggestionSeparators[1] = 26;
  CT_PRIMARY_ADDRESS_LENGTH_LIMIT = 1000;
  dpvDataFlag = false;
}

// The limits of each option are written in its setter's call: a new value for an option is turned
// away until the upper limit here is raised.
std::int32_t CMatchingPrefs::SetAddressInputPreference(int value) { return SetInRange(ADDRESS_INPUT_PREFERENCE, value, 0, 2); }
std::int32_t CMatchingPrefs::SetPrimaryAddressOutput(int value) { return SetInRange(PRIMARY_ADDRESS_OUTPUT, value, 0, 1); }
std::int32_t CMatchingPrefs::SetKeepExtraPrimaryData(int value) { return SetInRange(KEEP_EXTRA_PRIMARY_DATA, value, 0, 1); }
std::int32_t CMatchingPrefs::SetPmbOutput(int value) { return SetInRange(PMB_OUTPUT, value, 0, 2); }
std::int32_t CMatchingPrefs::SetFirmOutput(int value) { return SetInRange(FIRM_OUTPUT, value, 0, 2); }

// Works as the other range setters do, but a rejected value also leaves a detail text for the
// error report. A later successful call does not take that text back.
std::int32_t CMatchingPrefs::SetUnitOutput(int value) {
  const std::int32_t result = SetInRange(UNIT_OUTPUT, value, 0, 2);
  // The detail is kept per thread, so it can only reach the report of a
  // failure on the thread that passed the bad value.
  if (result != 0) Ostrel::Exception::SetPendingDetailText("UnitOutput value is out of range.");
  return result;
}

std::int32_t CMatchingPrefs::SetSuiteLinkExtraneousSecondaryOutput(int value) {
  return SetInRange(SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT, value, 0, 2);
}
std::int32_t CMatchingPrefs::SetSuiteLinkBusinessOutput(int value) { return SetInRange(SUITELINK_BUSINESS_OUTPUT, value, 0, 1); }
std::int32_t CMatchingPrefs::SetMatchingLogicLevel(int value) { return SetInRange(MATCHING_LOGIC_LEVEL, value, 0, 2); }
// The directional, suffix and unit designator formats go up to 3; the box, route, contract and
// city formats stop at 2.
std::int32_t CMatchingPrefs::SetPredirectionalFormat(int value) { return SetInRange(PREDIRECTIONAL_FORMAT, value, 0, 3); }
std::int32_t CMatchingPrefs::SetSuffixFormat(int value) { return SetInRange(SUFFIX_FORMAT, value, 0, 3); }
std::int32_t CMatchingPrefs::SetPostdirectionalFormat(int value) { return SetInRange(POSTDIRECTIONAL_FORMAT, value, 0, 3); }

// Accepts 0 to 3 and, apart from that range, the single value 42.
std::int32_t CMatchingPrefs::SetUnitDesignatorFormat(int value) {
  // Tested before the range check, which would refuse it; 4 and 41 are still refused.
  if (value == 42) {
    UNIT_DESIGNATOR_FORMAT = value;
    return 0;
  }
  return SetInRange(UNIT_DESIGNATOR_FORMAT, value, 0, 3);
}

std::int32_t CMatchingPrefs::SetPoBoxFormat(int value) { return SetInRange(POBOX_FORMAT, value, 0, 2); }
std::int32_t CMatchingPrefs::SetRuralRouteFormat(int value) { return SetInRange(RURALROUTE_FORMAT, value, 0, 2); }
std::int32_t CMatchingPrefs::SetHighwayContractFormat(int value) { return SetInRange(HIGHWAYCONTRACT_FORMAT, value, 0, 2); }
std::int32_t CMatchingPrefs::SetCityFormat(int value) { return SetInRange(CITY_FORMAT, value, 0, 2); }
std::int32_t CMatchingPrefs::SetAbbreviateAddressLine(int value) { return SetInRange(AbbreviateAddressLine, value, 0, 1); }
std::int32_t CMatchingPrefs::SetCasing(int value) { return SetInRange(CASING, value, 0, 2); }

// True for either separator alone; the two need not appear together or in order.
bool CMatchingPrefs::IsSuggestionListDelimiter(char ch) const {
  return ch == suggestionSeparators[0] || ch == suggestionSeparators[1];
}

}  // namespace AddressMatching::MatchingLogic
