// The output record's construction, reset, key texts, derived texts and its
// summary.

#include "matchinglogic/MatchingOutput.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "matchinglogic/RecordTypeCodes.h"
#include "parsing/TextUtilities.h"
#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {

namespace {

// "~<label>:<value>" for each pair, every "~" (also one inside a value)
// then replaced by the separator.
std::string OutputKeyText(std::initializer_list<std::pair<const char*, const std::string*>> parts,
                          std::string_view separator) {
  // Empty values keep their label, so every key has the same parts in the same places. The pairs
  // u=A and f=B with separator "|" give "|u:A|f:B", with a separator in front as well.
  std::string key;
  for (const auto& [label, value] : parts) {
    key += '~';
    key += label;
    key += ':';
    key += *value;
  }
  platform::CString replaced(std::move(key));
  // A string_view need not end in a null character, so the separator is copied into a string
  // before c_str() is taken.
  replaced.Replace("~", std::string(separator).c_str());
  return std::move(replaced.str());
}

// Only a capital 'Y' counts as yes; a blank, 'N' or 'y' gives 0.
std::uint8_t IndicatorIsYes(char indicator) { return indicator == 'Y' ? 1 : 0; }

// The reset fields of a new output, the one record all resets copy from. A
// copy into a used output keeps the storage of its texts and lists.
const CMatchingOutputFields& NewOutputFields() {
  static const CMatchingOutputFields fresh;
  return fresh;
}

}  // namespace

void CPreDSFState::Capture(const CMatchingOutput& output) {
  AddOn = output.AddOn;
  DeliveryPoint = output.DeliveryPoint;
  LotNumber = output.LotNumber;
  MatchType = output.MatchType;
  MatchSucceeded = output.MatchSucceeded;
  LastLineFlag = output.LastLineFlag;
  MatchedToDefault = output.MatchedToDefault;
}

// The qualified call assigns the base part only, so a member declared in CMatchingOutput itself
// would keep its value through a reset.
void CMatchingOutput::Clear() { CMatchingOutputFields::operator=(NewOutputFields()); }

std::string CMatchingOutput::GetAddressKey(std::string_view separator) const {
  return OutputKeyText(
      {{"u", &UrbanizationLine}, {"f", &Business}, {"1", &AddressLine1}, {"2", &AddressLine2}, {"l", &LastLine}},
      separator);
}

// Labels repeat here ("p" stands for four different parts, "u" and "s" for two each), so a part is
// known by its position. Reordering the pairs changes the meaning of the key.
std::string CMatchingOutput::GetComponentKey(std::string_view separator) const {
  return OutputKeyText({{"u", &Urbanization},
                        {"f", &Business},
                        {"#", &PrimaryNumber},
                        {"p", &PreDirectional},
                        {"s", &StreetName},
                        {"x", &Suffix},
                        {"p", &PostDirectional},
                        {"d", &UnitDesignator},
                        {"u", &UnitNumber},
                        {"p", &PMBDesignator},
                        {"p", &PMBNumber},
                        {"c", &City},
                        {"s", &State},
                        {"z", &ZipCode}},
                       separator);
}

// ZIP "12345" with add-on "6789" gives "12345-6789". A suppressed add-on stays in the record and
// is only left out of this text.
std::string CMatchingOutput::GetZipPlus4Text() const {
  if (AddOn.empty() || AddOnSuppressed != 0) return ZipCode;
  return ZipCode + "-" + AddOn;
}

std::string CMatchingOutput::GetDeliveryPointBarcode() const {
  if (Coded == 0) return std::string();
  return ":" + ZipCode + AddOn + DeliveryPoint + CheckDigit + ":";
}

// Refreshes FIPSCountyCode in place and returns nothing. A nonzero FIPSCodeFixed protects the
// present code; otherwise the old code is cleared first, so an early exit leaves it empty and not
// stale.
void CMatchingOutput::GetFIPSCountyCode() {
  if (FIPSCodeFixed != 0) return;
  FIPSCountyCode.clear();
  if (State.empty() || CountyNumber <= 0) return;
  // A state without a FIPS code gives no county code: the county digits
  // alone would read like a code.
  const platform::CString stateCode = Parsing::GetStateFipsCode(platform::CString(State));
  if (stateCode.IsEmpty()) return;
  char county[16];
  // The county is padded to three digits: state code "06" and county 37 give "06037".
  std::snprintf(county, sizeof county, "%03d", static_cast<int>(CountyNumber));
  FIPSCountyCode = stateCode.str() + county;
}

// Keeps the last three digits, so 6037 becomes 37. State must be set before this call, because the
// county code is derived at once from the State held now.
void CMatchingOutput::SetCountyNumber(std::int32_t number) {
  CountyNumber = number % 1000;
  GetFIPSCountyCode();
}

// Up to six characters pass unchanged. A longer text keeps its first four characters and gets at
// most one code of each later kind, in the fixed order of the array: "AABBR1CC" becomes
// "AABBCCR1".
std::string CMatchingOutput::FormatDPVFootnotes() const {
  if (DPVFootnotes.size() <= 6) return DPVFootnotes;
  std::string text = DPVFootnotes.substr(0, 4);
  const std::size_t later[] = {DPVFootnotes.find('C'), DPVFootnotes.find("PB"), DPVFootnotes.find('R'),
                               DPVFootnotes.find("TA")};
  for (const std::size_t at : later) {
    // A hit below position 4 is already in the copied start and must not be added twice.
    if (at != std::string::npos && at >= 4) text += DPVFootnotes.substr(at, 2);
  }
  return text;
}

// Not a plain getter: it can write "T0" into the field, and the text then stays there for later
// calls. The returned reference is to the member itself, so later changes to the record show
// through it.
const std::string& CMatchingOutput::GetAddressCorrectionFootnotes() {
  if (AddressCorrectionFootnotes.empty() && FoundLastLineKeys.hasMarkedZip == 0) AddressCorrectionFootnotes += "T0";
  return AddressCorrectionFootnotes;
}

std::int32_t CMatchingOutput::GetRecordType() const {
  return CarrierRoute.empty() ? 6 : MatchTypeToRecordType(MatchType);
}

// The caller's list receives the former entries. The text is formatted after the swap because it
// must describe the new ones.
void CMatchingOutput::SwapVanityElements(CElementList& elements) {
  elements.swap(VanityBlockEntries);
  FormatElementList(VanityBlockEntries, VanityAddressBlockElements);
}

// Clearing first means that the caller gets back an empty list, not the former entries.
void CMatchingOutput::SetVanityElements(CElementList& elements) {
  VanityBlockEntries.clear();
  SwapVanityElements(elements);
}

void CMatchingOutput::SwapLastLineElements(CElementList& elements) {
  elements.swap(LastLineEntries);
  FormatElementList(LastLineEntries, LastLineElements);
}

void CMatchingOutput::FillResultSummary(CMatchResultSummary& summary) const {
  summary.SetMatchType(MatchType);
  summary.SetCoded(Coded);
  summary.SetHasCarrierRoute(CarrierRoute.empty() ? 0 : 1);
  // The same test as in GetZipPlus4Text, so this flag is set exactly when that text carries an
  // add-on.
  summary.SetHasZipPlus4(!AddOn.empty() && AddOnSuppressed == 0 ? 1 : 0);
  summary.SetHasLotNumber(LotNumber.empty() ? 0 : 1);
  summary.SetLACSCoded(LACSCoded);
  summary.SetEWSCoded(EWSCoded);
  summary.SetDPVCMRA(IndicatorIsYes(DPVCMRA));
  summary.SetDPVVacant(IndicatorIsYes(DPVVacant));
  summary.SetDPVNoStat(IndicatorIsYes(DPVNoStat));
  summary.SetDPVPBSA(IndicatorIsYes(DPVPBSA));
  summary.SetDPVDrop(IndicatorIsYes(DPVDrop));
  summary.SetDPVThrowback(IndicatorIsYes(DPVThrowback));
  summary.SetDPVDoorNotAccessible(IndicatorIsYes(DPVDoorNotAccessible));
  summary.SetDPVNoSecureLocation(IndicatorIsYes(DPVNoSecureLocation));
  summary.SetDPVNonDeliveryDay(IndicatorIsYes(DPVNonDeliveryDay));
  summary.SetDPVCoded(DPVCoded);
  summary.SetDPVConfirmation(DPVConfirmation);
  summary.SetDSFEducational(IndicatorIsYes(DSFEducational));
  summary.SetDSFBusiness(IndicatorIsYes(DSFBusiness));
  summary.SetDSFSeasonal(IndicatorIsYes(DSFSeasonal));
  summary.SetDSFLACS(IndicatorIsYes(DSFLACS));
  summary.SetResultCode(ResultCode);
  summary.SetResidential(Residential);
  // The whole footnote must be "A"; a longer text that contains an A does not count.
  summary.SetSuiteLinkMatched(SuiteLinkFootnote == "A" ? 1 : 0);
  summary.SetLACSLinkConverted(LACSLinkResultCode == 2 || LACSLinkResultCode == 4 ? 1 : 0);
}

}  // namespace AddressMatching::MatchingLogic
