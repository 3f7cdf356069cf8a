// The copy of one record's match result into its output fields: a fixed
// mapping from the matching output to the field ids, with groups written
// only when the preferences switch their data product on. Fields missing
// from the output list are skipped, and texts composed for one field alone
// are composed only when the list has it.
#include <initializer_list>
#include <string>

#include "generalcode/RecordFieldNames.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "parsing/AddressResultCodes.h"
#include "parsing/MatchingPrefs.h"
#include "tasksupport/CoordinateText.h"
#include "usbatch/DelimRecord.h"

namespace USImplementation {

namespace {

namespace ML = AddressMatching::MatchingLogic;

using WriterText = std::string ML::CMatchingOutput::*;
using WriterFlag = char ML::CMatchingOutput::*;

// Pairs one output field id with the std::string member of the matching output that feeds it. To
// have another plain text written, a row in one of the tables is enough, as WriterTexts walks them
// from front to back.
struct WriterTextField {
  std::int32_t id;
  WriterText member;
};

// The member is a plain char that WriterYes compares with 'Y'. Flags tested against zero, such as
// DefaultRecord, do not fit this table and are written one by one.
struct WriterFlagField {
  std::int32_t id;
  WriterFlag member;
};

// Texts written always: blocks and lines, components, city and state.
constexpr WriterTextField kWriterLeadingTexts[] = {
    {FLD_ADDRESS_BLOCK, &ML::CMatchingOutput::AddressBlock},
    {FLD_ADDRESS_BLOCK_ELEMENTS, &ML::CMatchingOutput::AddressBlockElements},
    {FLD_VANITY_ADDRESS_BLOCK, &ML::CMatchingOutput::VanityAddressBlock},
    {FLD_VANITY_ADDRESS_BLOCK_ELEMENTS, &ML::CMatchingOutput::VanityAddressBlockElements},
    {FLD_ADDRESS_SUGGESTION_LIST, &ML::CMatchingOutput::AddressSuggestionList},
    {FLD_BUSINESS, &ML::CMatchingOutput::Business},
    {FLD_ADDRESSLINE2, &ML::CMatchingOutput::AddressLine2},
    {FLD_ADDRESSLINE1, &ML::CMatchingOutput::AddressLine1},
    {FLD_LASTLINE, &ML::CMatchingOutput::LastLine},
    {FLD_URBANIZATION, &ML::CMatchingOutput::UrbanizationLine},
    {FLD_PRIMARY_NUMBER, &ML::CMatchingOutput::PrimaryNumber},
    {FLD_PRE_DIRECTIONAL, &ML::CMatchingOutput::PreDirectional},
    {FLD_STREET_NAME, &ML::CMatchingOutput::StreetName},
    {FLD_SUFFIX, &ML::CMatchingOutput::Suffix},
    {FLD_POST_DIRECTIONAL, &ML::CMatchingOutput::PostDirectional},
    {FLD_UNIT_DESIGNATOR, &ML::CMatchingOutput::UnitDesignator},
    {FLD_UNIT_NUMBER, &ML::CMatchingOutput::UnitNumber},
    {FLD_EXTRA_INFO, &ML::CMatchingOutput::ExtraInfo},
    {FLD_REMAINDER_ADDRESS, &ML::CMatchingOutput::RemainderAddress},
    {FLD_CITY, &ML::CMatchingOutput::City},
    {FLD_CITY_ABBREVIATED, &ML::CMatchingOutput::CityAbbreviated},
    {FLD_CITY_ZIP4, &ML::CMatchingOutput::CityZip4},
    {FLD_CITY_FULLNAME, &ML::CMatchingOutput::CityFullName},
    {FLD_STATE, &ML::CMatchingOutput::State},
};

// Written after the ZIP Code, the PO box flag and the add-on, which need calls or conditions and
// so cannot be table rows.
constexpr WriterTextField kWriterZipTexts[] = {
    {FLD_CASS_ZIP_PLUS4, &ML::CMatchingOutput::CassZipPlus4},
    {FLD_INPUT_ZIP_PLUS4, &ML::CMatchingOutput::InputZipPlus4},
    {FLD_COUNTRY, &ML::CMatchingOutput::Country},
    {FLD_PRIMARY_ADDRESS_LINE, &ML::CMatchingOutput::PrimaryAddressLine},
    {FLD_SECONDARY_ADDRESS_LINE, &ML::CMatchingOutput::SecondaryAddressLine},
    {FLD_DUAL_ADDRESS_LINE, &ML::CMatchingOutput::DualAddressLine},
    {FLD_DELIVERY_ADDRESS_LINE, &ML::CMatchingOutput::DeliveryAddressLine},
    {FLD_CARRIER_ROUTE, &ML::CMatchingOutput::CarrierRoute},
};

// The DPV group's 'Y' flags before the indicator, and after it.
constexpr WriterFlagField kWriterDpvFlags[] = {
    {FLD_DPV_IS_PBSA, &ML::CMatchingOutput::DPVPBSA},
    {FLD_DPV_IS_CMRA, &ML::CMatchingOutput::DPVCMRA},
    {FLD_DPV_IS_VACANT, &ML::CMatchingOutput::DPVVacant},
    {FLD_DPV_IS_NOSTAT, &ML::CMatchingOutput::DPVNoStat},
    {FLD_DPV_IS_NON_DELIVERY_DAY, &ML::CMatchingOutput::DPVNonDeliveryDay},
};
constexpr WriterFlagField kWriterDpvLateFlags[] = {
    {FLD_DPV_IS_THROWBACK, &ML::CMatchingOutput::DPVThrowback},
    {FLD_DPV_DOOR_NOT_ACCESSIBLE, &ML::CMatchingOutput::DPVDoorNotAccessible},
    {FLD_DPV_NO_SECURE_LOCATION, &ML::CMatchingOutput::DPVNoSecureLocation},
};
// The throwback and drop rows read the DPV members, so these two DSF fields carry the same values
// as FLD_DPV_IS_THROWBACK and FLD_DPV_IS_DROP, but are written only with the DSF2 switch on. A
// change to either member shows in both groups.
constexpr WriterFlagField kWriterDsfFlags[] = {
    {FLD_DSF_IS_EDUCATIONAL, &ML::CMatchingOutput::DSFEducational},
    {FLD_DSF_IS_BUSINESS, &ML::CMatchingOutput::DSFBusiness},
    {FLD_DSF_IS_SEASONAL, &ML::CMatchingOutput::DSFSeasonal},
    {FLD_DSF_IS_THROWBACK, &ML::CMatchingOutput::DPVThrowback},
    {FLD_DSF_IS_LACS, &ML::CMatchingOutput::DSFLACS},
    {FLD_DSF_IS_DROP, &ML::CMatchingOutput::DPVDrop},
};

// The last two rows write the extraneous secondary and PMB texts separately; WriteMatchResult then
// joins the same two members for FLD_EXTRAN_SECONDARIES.
constexpr WriterTextField kWriterTrailingTexts[] = {
    {FLD_PMB_NUMBER, &ML::CMatchingOutput::PMBNumber},
    {FLD_CONGRESSIONAL_DISTRICT, &ML::CMatchingOutput::CongressionalDistrict},
    {FLD_PRE_CORRECTION_PARSED_ELEMENTS, &ML::CMatchingOutput::PreCorrectionParsedElements},
    {FLD_EXTRAN_SEC, &ML::CMatchingOutput::ExtraneousSecondary},
    {FLD_EXTRAN_PMB, &ML::CMatchingOutput::ExtraneousPMB},
};

// The first text without its trailing blanks, then one blank and the second
// unless that is empty or all blanks.
std::string WriterJoinExtraneous(const std::string& first, const std::string& second) {
  // A blank second text returns the first one unchanged, so its trailing blanks stay in this case
  // only: "APT 4 " with "" gives "APT 4 ".
  if (second.find_first_not_of(' ') == std::string::npos) return first;
  // In "APT 4  " the last non-blank is at index 4, so five characters are kept and "PMB 12" makes
  // "APT 4 PMB 12". For an empty or blank first text, npos + 1 wraps to 0 and the result is one
  // blank followed by the second text.
  std::string joined = first.substr(0, first.find_last_not_of(' ') + 1);
  return joined + " " + second;
}

// The range is half open, from first up to but not including last. Each text is passed as a C
// string, so it ends at its first null character, and an empty member is still passed on as an
// empty text.
void WriterTexts(CVokraDelimRecord& record, int slot, const ML::CMatchingOutput& output,
                 const WriterTextField* first, const WriterTextField* last) {
  for (; first != last; ++first) record.SetOutputString(slot, first->id, (output.*(first->member)).c_str());
}

// Only a capital 'Y' gives true. An 'N', a blank or a null character gives false, and that false
// is passed on too, not skipped.
void WriterYes(CVokraDelimRecord& record, int slot, const ML::CMatchingOutput& output,
               const WriterFlagField* first, const WriterFlagField* last) {
  for (; first != last; ++first) record.SetOutputFlag(slot, first->id, output.*(first->member) == 'Y');
}

}  // namespace

// Sets the fields of one slot in a fixed order from a finished match. The group switches in prefs
// are those that USBatchImp::InitComponents also uses to open the data files, so they have to be
// settled before the first record is written.
void CVokraDelimRecord::WriteMatchResult(int slot, const ML::CMatchingPrefs& prefs, ML::CMatchingOutput& output) {
  WriterTexts(*this, slot, output, std::begin(kWriterLeadingTexts), std::end(kWriterLeadingTexts));
  if (HasOutputField(FLD_ZIPCODE)) SetOutputString(slot, FLD_ZIPCODE, output.GetZipPlus4Text().c_str());
  SetOutputInt(slot, FLD_PO_BOX_DELIVERY_ONLY_ZIP, output.POBoxDeliveryOnlyZip);
  // A suppressed add-on is written as an empty text, not left out, so the field does not show the
  // value that AddOn still holds.
  SetOutputString(slot, FLD_ZIP_PLUS4, output.AddOnSuppressed != 0 ? "" : output.AddOn.c_str());
  WriterTexts(*this, slot, output, std::begin(kWriterZipTexts), std::end(kWriterZipTexts));
  // Decides whether the check digit belongs behind the delivery point. With delivery point "12"
  // and check digit "5", an add-on that is present and not suppressed gives "125"; an empty or
  // suppressed one gives "12".
  const bool hasAddOn = !output.AddOn.empty() && output.AddOnSuppressed == 0;
  if (HasOutputField(FLD_DPC)) {
    SetOutputString(slot, FLD_DPC,
                    (hasAddOn ? output.DeliveryPoint + output.CheckDigit : output.DeliveryPoint).c_str());
  }
  SetOutputString(slot, FLD_CASS_ORIG_DP, output.CassOrigDeliveryPoint.c_str());
  SetOutputInt(slot, FLD_CASSDATE, static_cast<int>(output.MatchCodeWord));
  SetOutputInt(slot, FLD_ERRORCODE, output.ResultCode);
  SetOutputInt(slot, FLD_JOBFILE_STATUSCODE, output.JobFileStatusCode);
  if (HasOutputField(FLD_DP_BARCODE)) SetOutputString(slot, FLD_DP_BARCODE, output.GetDeliveryPointBarcode().c_str());
  SetOutputChar(slot, FLD_RECORD_TYPE, ML::RecordTypeToLetter(output.GetRecordType()));
  SetOutputFlag(slot, FLD_MATCHED_TO_DEFAULT, output.DefaultRecord != 0);
  SetOutputString(slot, FLD_COUNTY_CODE, output.GetFIPSCode().c_str());
  SetOutputString(slot, FLD_COUNTY_NAME, output.CountyName.c_str());
  // One result code has two texts, and each is looked up only if its own field is listed; true
  // picks the long text, false the short one.
  for (const bool wantLong : {true, false}) {
    const std::int32_t id = wantLong ? FLD_LONG_ERROR_STRING : FLD_SHORT_ERROR_STRING;
    if (HasOutputField(id)) {
      SetOutputString(slot, id, AddressMatching::Parsing::GetResultCodeText(output.ResultCode, wantLong).c_str());
    }
  }
  if (prefs.lotRequested) SetOutputString(slot, FLD_LOT_NUMBER, output.LotNumber.c_str());
  // Unlike the DPV flags, this member counts as set for any nonzero value, not just 'Y'.
  if (prefs.rdiRequested) SetOutputFlag(slot, FLD_IS_RESIDENCE, output.Residential != 0);
  // In a batch task ApplyPreferences sets this switch and the LACSLink one to true whatever
  // outputs are asked for, so there the output list alone decides which of these fields appear.
  if (prefs.dpvEnabled) {
    SetOutputFlag(slot, FLD_DPV_CODED, output.DPVCoded != 0);
    WriterYes(*this, slot, output, std::begin(kWriterDpvFlags), std::end(kWriterDpvFlags));
    SetOutputString(slot, FLD_DPV_NON_DELIVERY_DAYS, output.DPVNonDeliveryDays.c_str());
    SetOutputFlag(slot, FLD_DPV_IS_DROP, output.DPVDrop == 'Y');
    SetOutputChar(slot, FLD_DPV_INDICATOR, output.DPVConfirmation);
    SetOutputString(slot, FLD_DPV_ENHANCED_INDICATOR, output.DPVEnhancedIndicator.c_str());
    SetOutputString(slot, FLD_DPV_NOSTAT_REASON, output.DPVNoStatReason.c_str());
    if (HasOutputField(FLD_DPV_FOOTNOTE)) SetOutputString(slot, FLD_DPV_FOOTNOTE, output.FormatDPVFootnotes().c_str());
    WriterYes(*this, slot, output, std::begin(kWriterDpvLateFlags), std::end(kWriterDpvLateFlags));
  }
  if (prefs.dsf2Enabled) {
    WriterYes(*this, slot, output, std::begin(kWriterDsfFlags), std::end(kWriterDsfFlags));
    SetOutputInt(slot, FLD_DSF_DELIVERY_TYPE, output.DSFDeliveryType);
    SetOutputInt(slot, FLD_DSF_DROP_COUNT, output.DSFDropCount);
    // PreDSFState holds a match type, not a record type, so it is converted first and then turned
    // into a letter by the same function that serves FLD_RECORD_TYPE.
    SetOutputChar(slot, FLD_PRE_DSF_RECORD_TYPE,
                  ML::RecordTypeToLetter(ML::MatchTypeToRecordType(output.PreDSFState.MatchType)));
  }
  if (prefs.lacsLinkEnabled) {
    SetOutputString(slot, FLD_LACS_FOOTNOTE, output.LACSLinkFootnote.c_str());
    SetOutputString(slot, FLD_LACS_INDICATOR, output.LACSLinkIndicator.c_str());
    SetOutputInt(slot, FLD_LACS_RESULTCODE, output.LACSLinkResultCode);
  }
  SetOutputString(slot, FLD_SUITELINK_FOOTNOTE, output.SuiteLinkFootnote.c_str());
  if (prefs.geocodingRequested) {
    // The record can be absent even with geocoding switched on, so it is tested before it is
    // dereferenced.
    if (output.GeoRecord) {
      const auto& geo = *output.GeoRecord;
      SetOutputString(slot, FLD_GEOCODE_LATITUDE, FormatFixedFloat(geo.Latitude).c_str());
      SetOutputString(slot, FLD_GEOCODE_LONGITUDE, FormatFixedFloat(geo.Longitude).c_str());
      SetOutputString(slot, FLD_GEOCODE_FOOTNOTE, geo.GetFootnoteText().c_str());
      SetOutputString(slot, FLD_GEOCODE_MSA_CODE, geo.MsaCode.c_str());
      SetOutputString(slot, FLD_GEOCODE_CENSUS_TRACT, geo.CensusTract.c_str());
      SetOutputString(slot, FLD_GEOCODE_CENSUS_BLOCK, geo.CensusBlock.c_str());
    } else if (writeEmptyValues_) {
      // Without a geocode record only the footnote is set, to "00", and only when empty values are
      // to be written; the other five geocode fields get no call here.
      SetOutputString(slot, FLD_GEOCODE_FOOTNOTE, "00");
    }
  }
  SetOutputInt(slot, FLD_IS_FIVE_DIGIT_CODED, output.Coded);
  SetOutputInt(slot, FLD_LACS_CODED, output.LACSCoded);
  SetOutputInt(slot, FLD_EWS_CODED, output.EWSCoded);
  WriterTexts(*this, slot, output, std::begin(kWriterTrailingTexts), std::end(kWriterTrailingTexts));
  if (HasOutputField(FLD_EXTRAN_SECONDARIES)) {
    SetOutputString(slot, FLD_EXTRAN_SECONDARIES,
                    WriterJoinExtraneous(output.ExtraneousSecondary, output.ExtraneousPMB).c_str());
  }
  SetOutputString(slot, FLD_PMB_INFO, output.PMBInfo.c_str());
  SetOutputString(slot, FLD_ADDRESS_CORRECTION_FOOTNOTE, output.GetAddressCorrectionFootnotes().c_str());
  SetOutputString(slot, FLD_ZIP4_RAW_DATA, output.ZipPlus4RawData.c_str());
}

}  // namespace USImplementation
