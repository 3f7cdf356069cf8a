/*
 * Puts the single-address task behind an interface of plain types: texts go in as char pointers
 * and come out as IKvString, while flags, letters and numbers are written through pointers. A
 * macro table covers the simple properties; the methods written out after it run the task, return
 * texts with an error code or classify the result. All work on the one task_, so a host sets
 * fields and switches, calls CheckAddress or SearchCandidates, and then reads the texts and the
 * result code. Methods that return nothing report a failure through the published error
 * information.
 */
#include "TolvaneSingle.h"

#include <exception>
#include <string>

#include "DataFileDateText.h"
#include "TolvaneBoundary.h"
#include "errorhandling/GenericError.h"
#include "generalcode/KvString.h"

using USImplementation::SingleSwitch;
using USImplementation::SingleText;

namespace {

// Used when the settings hold an empty product name; a name such as "Mailer" in the settings is
// taken unchanged.
constexpr const char* kDefaultSingleProduct = "TolvaneSingle";

}  // namespace

// The task exists before the engine is configured. If configuring raises, task_ is destroyed again
// and the exception goes to CreateTolvaneSingle, which returns null, so a host never holds an
// unconfigured object.
TolvaneSingle::TolvaneSingle(const TolvaneSettings& settings)
    : task_(std::make_unique<USImplementation::USSingleImp>()) {
  tolvaneboundary::ConfigureEngine(settings, kDefaultSingleProduct);
}

// Frees the task along with its pointer; the destructor itself makes no CloseDatafiles call.
TolvaneSingle::~TolvaneSingle() = default;

// The forms: each operation runs inside the boundary guard.
#define TOLVANE_SINGLE_TEXT(name, expr) \
  void TolvaneSingle::name(IKvString** value) { \
    tolvaneboundary::GuardVoid([&] { tolvaneboundary::StoreText(value, (expr)); }); \
  }
// A null text is ignored: the stored value stays and no error is published. The (void) drops the
// setter's return value, since the interface method has none to pass on. Table entries use the
// parameter by its name, text.
#define TOLVANE_SINGLE_SET_TEXT(name, stmt) \
  void TolvaneSingle::name(const char* text) { \
    if (text == nullptr) return; \
    tolvaneboundary::GuardVoid([&] { (void)(stmt); }); \
  }
// The pointer is tested first, so a null one costs no task call. The expression finishes before
// *value is written, which keeps the caller's old value if it raises. Where the task answers with
// a number, the table compares it with 0: 0 gives false, and 1 or 2 both give true.
#define TOLVANE_SINGLE_FLAG(name, expr) \
  void TolvaneSingle::name(bool* value) { \
    if (value == nullptr) return; \
    tolvaneboundary::GuardVoid([&] { *value = (expr); }); \
  }
// Carries one letter rather than a text. ReservedPosition22 passes false through it, which is
// stored as character code 0, not as the digit '0'.
#define TOLVANE_SINGLE_CHAR(name, expr) \
  void TolvaneSingle::name(char* value) { \
    if (value == nullptr) return; \
    tolvaneboundary::GuardVoid([&] { *value = (expr); }); \
  }
// After a raise the caller's int is unchanged, so the number alone does not show that the call
// failed.
#define TOLVANE_SINGLE_INT(name, expr) \
  void TolvaneSingle::name(int* value) { \
    if (value == nullptr) return; \
    tolvaneboundary::GuardVoid([&] { *value = (expr); }); \
  }
// Apart from SetNoPrompt, which calls the task, the entries assign a field directly, so the value
// is stored without passing through a setter that could refuse it.
#define TOLVANE_SINGLE_SET_FLAG(name, stmt) \
  void TolvaneSingle::name(bool value) { \
    tolvaneboundary::GuardVoid([&] { stmt; }); \
  }
// Used for the vanity block line justification alone. The number is stored as it comes, unlike the
// preferences below, which go through setters of their own.
#define TOLVANE_SINGLE_SET_INT(name, stmt) \
  void TolvaneSingle::name(int value) { \
    tolvaneboundary::GuardVoid([&] { stmt; }); \
  }
// The preference's own setter sees the number first, and what it returns becomes the host's
// result. That is not an error object, so ErrorCode plays no part; a raise gives -1.
#define TOLVANE_SINGLE_PREF(name, expr) \
  int TolvaneSingle::name(int value) { \
    return tolvaneboundary::GuardInt([&] { return static_cast<int>(expr); }); \
  }
// Turns a yes or no into the number the preference takes. SetUpperCase(true) asks for casing 0 and
// SetUpperCase(false) for 2, while GetUpperCase is true for 0 alone. With CASING at 1 it reads
// false, and SetUpperCase(false) then asks for 2 rather than keeping the 1. The address line and
// extra primary data entries ask for 1 or 0.
#define TOLVANE_SINGLE_PREF_FLAG(name, expr) \
  int TolvaneSingle::name(bool value) { \
    return tolvaneboundary::GuardInt([&] { return static_cast<int>(expr); }); \
  }
// SetSwitch answers with an error object, which ErrorCode reduces to a number: no error gives 0,
// and an error whose code is 7 gives 7. A raise gives -1 instead and publishes the error, which
// this form does not do for a returned error object.
#define TOLVANE_SINGLE_SWITCH(name, expr) \
  int TolvaneSingle::name(bool value) { \
    return tolvaneboundary::GuardInt([&] { return tolvaneboundary::ErrorCode(expr); }); \
  }

// The getters draw on several places in the task: texts by SingleText key, the result summary, the
// preferences, the switches and a few plain fields. Names do not map one to one onto values:
// GetCasing and GetUpperCase both read CASING, and the two UpdateCaseBusiness pairs share one
// preference, so a write through one shows in the other. Summary values have getters here but no
// setters.
TOLVANE_SINGLE_SET_FLAG(SetCandidateMatchFlag, task_->candidateMatchFlag = value)
TOLVANE_SINGLE_FLAG(GetIsResidence, task_->Summary().GetResidential() != 0)
TOLVANE_SINGLE_FLAG(GetAssignRDI, task_->GetSwitch(SingleSwitch::AssignRDI))
TOLVANE_SINGLE_SWITCH(SetAssignRDI, task_->SetSwitch(SingleSwitch::AssignRDI, value))
TOLVANE_SINGLE_FLAG(GetLoadDatafiles, task_->GetLoadDatafiles())
TOLVANE_SINGLE_SET_TEXT(SetDPVLocation, task_->SetDPVLocation(text))
TOLVANE_SINGLE_SET_TEXT(SetDatafileLocation, task_->SetDatafileLocation(text))
TOLVANE_SINGLE_FLAG(GetDPVFailurePref, task_->Prefs().DPVFailurePref)
TOLVANE_SINGLE_SET_FLAG(SetDPVFailurePref, task_->Prefs().DPVFailurePref = value)
TOLVANE_SINGLE_CHAR(ReservedPosition22, false)
TOLVANE_SINGLE_CHAR(GetDPVIndicator, task_->Summary().GetDPVConfirmation())
TOLVANE_SINGLE_TEXT(GetDPVEnhancedIndicator, task_->Text(SingleText::DPVEnhancedIndicator))
TOLVANE_SINGLE_TEXT(GetDPVNoStatReason, task_->Text(SingleText::DPVNoStatReason))
TOLVANE_SINGLE_TEXT(GetDPVNonDeliveryDays, task_->Text(SingleText::DPVNonDeliveryDays))
TOLVANE_SINGLE_FLAG(GetDPVIsNonDeliveryDay, task_->Summary().GetDPVNonDeliveryDay() != 0)
TOLVANE_SINGLE_FLAG(GetDPVIsCMRA, task_->Summary().GetDPVCMRA() != 0)
TOLVANE_SINGLE_FLAG(GetDPVIsPBSA, task_->Summary().GetDPVPBSA() != 0)
TOLVANE_SINGLE_FLAG(GetDPVIsVacant, task_->Summary().GetDPVVacant() != 0)
TOLVANE_SINGLE_FLAG(GetDPVIsNoStat, task_->Summary().GetDPVNoStat() != 0)
TOLVANE_SINGLE_FLAG(GetDPVCoded, task_->Summary().GetDPVCoded() != 0)
TOLVANE_SINGLE_TEXT(GetDPVFootnote, task_->Text(SingleText::DPVFootnote))
TOLVANE_SINGLE_FLAG(GetDSFIsEducational, task_->Summary().GetDSFEducational() != 0)
TOLVANE_SINGLE_FLAG(GetDSFIsBusiness, task_->Summary().GetDSFBusiness() != 0)
TOLVANE_SINGLE_FLAG(GetDSFIsSeasonal, task_->Summary().GetDSFSeasonal() != 0)
TOLVANE_SINGLE_INT(GetDSFDeliveryType, task_->dsfDeliveryType)
TOLVANE_SINGLE_INT(GetDSFDropCount, task_->dsfDropCount)
TOLVANE_SINGLE_FLAG(GetDPVIsDrop, task_->Summary().GetDPVDrop() != 0)
TOLVANE_SINGLE_FLAG(GetDPVIsThrowback, task_->Summary().GetDPVThrowback() != 0)
TOLVANE_SINGLE_FLAG(GetDPVDoorNotAccessible, task_->Summary().GetDPVDoorNotAccessible() != 0)
TOLVANE_SINGLE_FLAG(GetDPVNoSecureLocation, task_->Summary().GetDPVNoSecureLocation() != 0)
TOLVANE_SINGLE_FLAG(GetUseDPV, task_->GetSwitch(SingleSwitch::UseDPV))
TOLVANE_SINGLE_SWITCH(SetUseDPV, task_->SetSwitch(SingleSwitch::UseDPV, value))
TOLVANE_SINGLE_FLAG(GetUseDSF, task_->GetSwitch(SingleSwitch::UseDSF))
TOLVANE_SINGLE_SWITCH(SetUseDSF, task_->SetSwitch(SingleSwitch::UseDSF, value))
TOLVANE_SINGLE_FLAG(GetEWSCoded, task_->Summary().GetEWSCoded() != 0)
TOLVANE_SINGLE_TEXT(GetAddressBlock, task_->Text(SingleText::AddressBlock))
TOLVANE_SINGLE_SET_TEXT(SetAddressBlock, task_->SetText(SingleText::AddressBlock, text))
TOLVANE_SINGLE_TEXT(GetVanityAddressBlock, task_->Text(SingleText::VanityAddressBlock))
TOLVANE_SINGLE_TEXT(GetPrimaryAddressLine, task_->Text(SingleText::PrimaryAddressLine))
TOLVANE_SINGLE_TEXT(GetSecondaryAddressLine, task_->Text(SingleText::SecondaryAddressLine))
TOLVANE_SINGLE_TEXT(GetDualAddressLine, task_->Text(SingleText::DualAddressLine))
TOLVANE_SINGLE_TEXT(GetVanityAddressBlockElements, task_->Text(SingleText::VanityAddressBlockElements))
TOLVANE_SINGLE_TEXT(GetAddressBlockElements, task_->Text(SingleText::AddressBlockElements))
TOLVANE_SINGLE_TEXT(GetDeliveryAddressLine, task_->Text(SingleText::DeliveryAddressLine))
TOLVANE_SINGLE_TEXT(GetPMBNumber, task_->Text(SingleText::PMBNumber))
TOLVANE_SINGLE_FLAG(GetLACSCoded, task_->Summary().GetLACSCoded() != 0)
TOLVANE_SINGLE_INT(GetCertifyFlag, task_->GetCertifyFlag())
TOLVANE_SINGLE_TEXT(ReservedPosition61, std::string())
TOLVANE_SINGLE_FLAG(GetUserFlag, task_->userFlag)
TOLVANE_SINGLE_SET_FLAG(SetUserFlag, task_->userFlag = value)
TOLVANE_SINGLE_FLAG(GetUpperCase, task_->Prefs().CASING == 0)
TOLVANE_SINGLE_PREF_FLAG(SetUpperCase, task_->Prefs().SetCasing(value ? 0 : 2))
TOLVANE_SINGLE_CHAR(GetRecordType, task_->Summary().GetRecordTypeLetter())
TOLVANE_SINGLE_FLAG(GetMatchedToDefault, task_->Output().MatchedToDefault != 0)
TOLVANE_SINGLE_TEXT(GetDeliveryPointBarcode, task_->Text(SingleText::DPBarcode))
TOLVANE_SINGLE_TEXT(GetAddressCorrectionFootnote, task_->Text(SingleText::AddressCorrectionFootnote))
TOLVANE_SINGLE_TEXT(GetExtraInfo, task_->Text(SingleText::ExtraInfo))
TOLVANE_SINGLE_INT(GetCassDate, static_cast<int>(task_->matchCodeWord))
TOLVANE_SINGLE_INT(GetErrorCode, task_->Summary().GetResultCode())
TOLVANE_SINGLE_TEXT(GetUnitNumber, task_->Text(SingleText::UnitNumber))
TOLVANE_SINGLE_SET_TEXT(SetUnitNumber, task_->SetText(SingleText::UnitNumber, text))
TOLVANE_SINGLE_TEXT(GetUnitDesignator, task_->Text(SingleText::UnitDesignator))
TOLVANE_SINGLE_SET_TEXT(SetUnitDesignator, task_->SetText(SingleText::UnitDesignator, text))
TOLVANE_SINGLE_TEXT(GetSuffix, task_->Text(SingleText::Suffix))
TOLVANE_SINGLE_SET_TEXT(SetSuffix, task_->SetText(SingleText::Suffix, text))
TOLVANE_SINGLE_TEXT(GetPostDirectional, task_->Text(SingleText::PostDirectional))
TOLVANE_SINGLE_SET_TEXT(SetPostDirectional, task_->SetText(SingleText::PostDirectional, text))
TOLVANE_SINGLE_TEXT(GetStreetName, task_->Text(SingleText::StreetName))
TOLVANE_SINGLE_SET_TEXT(SetStreetName, task_->SetText(SingleText::StreetName, text))
TOLVANE_SINGLE_TEXT(GetPreDirectional, task_->Text(SingleText::PreDirectional))
TOLVANE_SINGLE_SET_TEXT(SetPreDirectional, task_->SetText(SingleText::PreDirectional, text))
TOLVANE_SINGLE_TEXT(GetPrimaryNumber, task_->Text(SingleText::PrimaryNumber))
TOLVANE_SINGLE_SET_TEXT(SetPrimaryNumber, task_->SetText(SingleText::PrimaryNumber, text))
TOLVANE_SINGLE_TEXT(GetCountyName, task_->Text(SingleText::CountyName))
TOLVANE_SINGLE_INT(GetCountyNumber, task_->GetCountyNumber())
TOLVANE_SINGLE_TEXT(GetCountyCode, task_->Text(SingleText::CountyCode))
TOLVANE_SINGLE_TEXT(GetDeliveryPointCode, task_->Text(SingleText::DPC))
TOLVANE_SINGLE_TEXT(GetLOTNumber, task_->Text(SingleText::LotNumber))
TOLVANE_SINGLE_TEXT(GetLastLine, task_->Text(SingleText::LastLine))
TOLVANE_SINGLE_SET_TEXT(SetLastLine, task_->SetText(SingleText::LastLine, text))
TOLVANE_SINGLE_TEXT(GetCarrierRoute, task_->Text(SingleText::CarrierRoute))
TOLVANE_SINGLE_SET_TEXT(SetCarrierRoute, task_->SetText(SingleText::CarrierRoute, text))
TOLVANE_SINGLE_FLAG(GetPOBoxDeliveryOnlyZip, task_->poBoxDeliveryOnlyZip)
TOLVANE_SINGLE_TEXT(GetZipCode, task_->Text(SingleText::ZipCode))
TOLVANE_SINGLE_SET_TEXT(SetZipCode, task_->SetText(SingleText::ZipCode, text))
TOLVANE_SINGLE_TEXT(GetState, task_->Text(SingleText::State))
TOLVANE_SINGLE_SET_TEXT(SetState, task_->SetText(SingleText::State, text))
TOLVANE_SINGLE_TEXT(GetCity, task_->Text(SingleText::City))
TOLVANE_SINGLE_SET_TEXT(SetCity, task_->SetText(SingleText::City, text))
TOLVANE_SINGLE_TEXT(GetCityZip4, task_->Text(SingleText::CityZip4))
TOLVANE_SINGLE_TEXT(GetCityAbbreviated, task_->Text(SingleText::CityAbbreviated))
TOLVANE_SINGLE_TEXT(GetCityFullName, task_->Text(SingleText::CityFullName))
TOLVANE_SINGLE_TEXT(GetCountry, task_->Text(SingleText::Country))
TOLVANE_SINGLE_SET_TEXT(SetCountry, task_->SetText(SingleText::Country, text))
TOLVANE_SINGLE_TEXT(GetAddressLine2, task_->Text(SingleText::AddressLine2))
TOLVANE_SINGLE_SET_TEXT(SetAddressLine2, task_->SetText(SingleText::AddressLine2, text))
TOLVANE_SINGLE_TEXT(GetAddressLine1, task_->Text(SingleText::AddressLine1))
TOLVANE_SINGLE_SET_TEXT(SetAddressLine1, task_->SetText(SingleText::AddressLine1, text))
TOLVANE_SINGLE_TEXT(GetAddressSuggestionList, task_->Text(SingleText::AddressSuggestionList))
TOLVANE_SINGLE_TEXT(GetUrbanization, task_->Text(SingleText::Urbanization))
TOLVANE_SINGLE_SET_TEXT(SetUrbanization, task_->SetText(SingleText::Urbanization, text))
TOLVANE_SINGLE_TEXT(GetBusiness, task_->Text(SingleText::Business))
TOLVANE_SINGLE_SET_TEXT(SetBusiness, task_->SetText(SingleText::Business, text))
TOLVANE_SINGLE_FLAG(GetHasCarrierRoute, task_->Summary().GetHasCarrierRoute() != 0)
TOLVANE_SINGLE_FLAG(GetHasPlus4, task_->Summary().GetHasZipPlus4() != 0)
TOLVANE_SINGLE_FLAG(GetFiveDigitCoded, task_->Summary().GetCoded() != 0)
TOLVANE_SINGLE_FLAG(GetAssignLOT, task_->GetSwitch(SingleSwitch::AssignLOT))
TOLVANE_SINGLE_SWITCH(SetAssignLOT, task_->SetSwitch(SingleSwitch::AssignLOT, value))
TOLVANE_SINGLE_FLAG(GetNoPrompt, task_->GetNoPrompt())
TOLVANE_SINGLE_SET_FLAG(SetNoPrompt, task_->SetNoPrompt(value))
TOLVANE_SINGLE_INT(GetAddressInputPreference, task_->Prefs().ADDRESS_INPUT_PREFERENCE)
TOLVANE_SINGLE_PREF(SetAddressInputPreference, task_->Prefs().SetAddressInputPreference(value))
TOLVANE_SINGLE_INT(GetPrimaryAddressOutput, task_->Prefs().PRIMARY_ADDRESS_OUTPUT)
TOLVANE_SINGLE_PREF(SetPrimaryAddressOutput, task_->Prefs().SetPrimaryAddressOutput(value))
TOLVANE_SINGLE_INT(GetUnitOutput, task_->Prefs().UNIT_OUTPUT)
TOLVANE_SINGLE_PREF(SetUnitOutput, task_->Prefs().SetUnitOutput(value))
TOLVANE_SINGLE_INT(GetPmbOutput, task_->Prefs().PMB_OUTPUT)
TOLVANE_SINGLE_PREF(SetPmbOutput, task_->Prefs().SetPmbOutput(value))
TOLVANE_SINGLE_INT(GetFirmOutput, task_->Prefs().FIRM_OUTPUT)
TOLVANE_SINGLE_PREF(SetFirmOutput, task_->Prefs().SetFirmOutput(value))
TOLVANE_SINGLE_INT(GetPredirectionalFormat, task_->Prefs().PREDIRECTIONAL_FORMAT)
TOLVANE_SINGLE_PREF(SetPredirectionalFormat, task_->Prefs().SetPredirectionalFormat(value))
TOLVANE_SINGLE_INT(GetSuffixFormat, task_->Prefs().SUFFIX_FORMAT)
TOLVANE_SINGLE_PREF(SetSuffixFormat, task_->Prefs().SetSuffixFormat(value))
TOLVANE_SINGLE_INT(GetPostdirectionalFormat, task_->Prefs().POSTDIRECTIONAL_FORMAT)
TOLVANE_SINGLE_PREF(SetPostdirectionalFormat, task_->Prefs().SetPostdirectionalFormat(value))
TOLVANE_SINGLE_INT(GetUnitDesignatorFormat, task_->Prefs().UNIT_DESIGNATOR_FORMAT)
TOLVANE_SINGLE_PREF(SetUnitDesignatorFormat, task_->Prefs().SetUnitDesignatorFormat(value))
TOLVANE_SINGLE_INT(GetCityFormat, task_->Prefs().CITY_FORMAT)
TOLVANE_SINGLE_PREF(SetCityFormat, task_->Prefs().SetCityFormat(value))
TOLVANE_SINGLE_FLAG(GetAbbreviateAddressLine, task_->Prefs().AbbreviateAddressLine != 0)
TOLVANE_SINGLE_PREF_FLAG(SetAbbreviateAddressLine, task_->Prefs().SetAbbreviateAddressLine(value ? 1 : 0))
TOLVANE_SINGLE_INT(GetCasing, task_->Prefs().CASING)
TOLVANE_SINGLE_PREF(SetCasing, task_->Prefs().SetCasing(value))
TOLVANE_SINGLE_FLAG(GetKeepAliasAddress, task_->Prefs().KEEP_ALIAS_ADDRESS)
TOLVANE_SINGLE_SET_FLAG(SetKeepAliasAddress, task_->Prefs().KEEP_ALIAS_ADDRESS = value)
TOLVANE_SINGLE_FLAG(GetKeepNonMailingCity, task_->Prefs().INTERNAL_CT_KEEP_NON_MAILING_CITY)
TOLVANE_SINGLE_SET_FLAG(SetKeepNonMailingCity, task_->Prefs().INTERNAL_CT_KEEP_NON_MAILING_CITY = value)
TOLVANE_SINGLE_FLAG(GetForceZip4City, task_->Prefs().CT_FORCE_ZIP4_CITY)
TOLVANE_SINGLE_SET_FLAG(SetForceZip4City, task_->Prefs().CT_FORCE_ZIP4_CITY = value)
TOLVANE_SINGLE_FLAG(GetKeepExtraPrimaryData, task_->Prefs().KEEP_EXTRA_PRIMARY_DATA != 0)
TOLVANE_SINGLE_PREF_FLAG(SetKeepExtraPrimaryData, task_->Prefs().SetKeepExtraPrimaryData(value ? 1 : 0))
TOLVANE_SINGLE_FLAG(GetUpdateUncorrectedCityStZip, task_->Prefs().UPDATE_UNCORRECTED_CITYSTZIP)
TOLVANE_SINGLE_SET_FLAG(SetUpdateUncorrectedCityStZip, task_->Prefs().UPDATE_UNCORRECTED_CITYSTZIP = value)
TOLVANE_SINGLE_INT(GetRuralRouteFormat, task_->Prefs().RURALROUTE_FORMAT)
TOLVANE_SINGLE_PREF(SetRuralRouteFormat, task_->Prefs().SetRuralRouteFormat(value))
TOLVANE_SINGLE_INT(GetHighwayContractFormat, task_->Prefs().HIGHWAYCONTRACT_FORMAT)
TOLVANE_SINGLE_PREF(SetHighwayContractFormat, task_->Prefs().SetHighwayContractFormat(value))
TOLVANE_SINGLE_INT(GetPoBoxFormat, task_->Prefs().POBOX_FORMAT)
TOLVANE_SINGLE_PREF(SetPoBoxFormat, task_->Prefs().SetPoBoxFormat(value))
TOLVANE_SINGLE_TEXT(GetCongressionalDistrict, task_->Text(SingleText::CongressionalDistrict))
TOLVANE_SINGLE_FLAG(GetUpdateCaseBusiness, task_->Prefs().UPDATECASE_BUSINESS)
TOLVANE_SINGLE_SET_FLAG(SetUpdateCaseBusiness, task_->Prefs().UPDATECASE_BUSINESS = value)
TOLVANE_SINGLE_FLAG(GetUpdateCaseBusinessAgain, task_->Prefs().UPDATECASE_BUSINESS)
TOLVANE_SINGLE_SET_FLAG(SetUpdateCaseBusinessAgain, task_->Prefs().UPDATECASE_BUSINESS = value)
TOLVANE_SINGLE_FLAG(GetRebuildAddressWithSuiteLinkInformation, task_->Prefs().CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION)
TOLVANE_SINGLE_SET_FLAG(SetRebuildAddressWithSuiteLinkInformation, task_->Prefs().CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION = value)
TOLVANE_SINGLE_FLAG(GetStandardizeAddressLinesWithinVanityAddressBlock, task_->Prefs().CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK)
TOLVANE_SINGLE_SET_FLAG(SetStandardizeAddressLinesWithinVanityAddressBlock, task_->Prefs().CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK = value)
TOLVANE_SINGLE_FLAG(GetStandardizeCityStateWithinVanityAddressBlock, task_->Prefs().CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK)
TOLVANE_SINGLE_SET_FLAG(SetStandardizeCityStateWithinVanityAddressBlock, task_->Prefs().CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK = value)
TOLVANE_SINGLE_FLAG(GetUpdateVanity5DigitZip, task_->Prefs().CT_UPDATE_VANITY_5DIGIT_ZIP)
TOLVANE_SINGLE_SET_FLAG(SetUpdateVanity5DigitZip, task_->Prefs().CT_UPDATE_VANITY_5DIGIT_ZIP = value)
TOLVANE_SINGLE_FLAG(GetUpdateVanityPlus4Zip, task_->Prefs().CT_UPDATE_VANITY_PLUS4_ZIP)
TOLVANE_SINGLE_SET_FLAG(SetUpdateVanityPlus4Zip, task_->Prefs().CT_UPDATE_VANITY_PLUS4_ZIP = value)
TOLVANE_SINGLE_FLAG(GetCombineSecondaryAndPrimaryLinesWithinVanityAddressBlock, task_->Prefs().CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK)
TOLVANE_SINGLE_SET_FLAG(SetCombineSecondaryAndPrimaryLinesWithinVanityAddressBlock, task_->Prefs().CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK = value)
TOLVANE_SINGLE_FLAG(GetCombineLastLineInformationWithinVanityAddressBlock, task_->Prefs().CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK)
TOLVANE_SINGLE_SET_FLAG(SetCombineLastLineInformationWithinVanityAddressBlock, task_->Prefs().CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK = value)
TOLVANE_SINGLE_FLAG(GetStandardizeUncertifiedAddress, task_->Prefs().INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS)
TOLVANE_SINGLE_SET_FLAG(SetStandardizeUncertifiedAddress, task_->Prefs().INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS = value)
TOLVANE_SINGLE_FLAG(GetPreserveDualAddressOrder, task_->Prefs().INTERNAL_PRESERVE_DUAL_ADDRESS_ORDER)
TOLVANE_SINGLE_SET_FLAG(SetPreserveDualAddressOrder, task_->Prefs().INTERNAL_PRESERVE_DUAL_ADDRESS_ORDER = value)
TOLVANE_SINGLE_INT(GetVanityBlockLineJustification, task_->Prefs().CT_VANITY_BLOCK_LINE_JUSTIFICATION)
TOLVANE_SINGLE_SET_INT(SetVanityBlockLineJustification, task_->Prefs().CT_VANITY_BLOCK_LINE_JUSTIFICATION = value)
TOLVANE_SINGLE_FLAG(GetReturnInputAddressOnUnconfirmedDPV, task_->Prefs().ReturnInputAddressOnUnconfirmedDPV)
TOLVANE_SINGLE_SET_FLAG(SetReturnInputAddressOnUnconfirmedDPV, task_->Prefs().ReturnInputAddressOnUnconfirmedDPV = value)
TOLVANE_SINGLE_FLAG(GetAddressSuggestionListEnabled, task_->Prefs().suggestionListRequested)
TOLVANE_SINGLE_SET_FLAG(SetAddressSuggestionListEnabled, task_->Prefs().suggestionListRequested = value)
TOLVANE_SINGLE_FLAG(GetOutputPoundSignSecondariesAsSecondaryInfo, task_->Prefs().CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO)
TOLVANE_SINGLE_SET_FLAG(SetOutputPoundSignSecondariesAsSecondaryInfo, task_->Prefs().CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = value)
TOLVANE_SINGLE_TEXT(GetExtraneousSecondary, task_->Text(SingleText::ExtranSec))
TOLVANE_SINGLE_TEXT(GetExtraneousPMB, task_->Text(SingleText::ExtranPMB))
TOLVANE_SINGLE_TEXT(GetExtraneousSecondaries, task_->Text(SingleText::ExtranSecondaries))
TOLVANE_SINGLE_TEXT(GetPMBInfo, task_->Text(SingleText::PMBInfo))
TOLVANE_SINGLE_INT(GetMatchingLogicLevel, task_->Prefs().MATCHING_LOGIC_LEVEL)
TOLVANE_SINGLE_PREF(SetMatchingLogicLevel, task_->Prefs().SetMatchingLogicLevel(value))
TOLVANE_SINGLE_FLAG(GetUseLACSLink, task_->GetSwitch(SingleSwitch::UseLACS))
TOLVANE_SINGLE_SWITCH(SetUseLACSLink, task_->SetSwitch(SingleSwitch::UseLACS, value))
TOLVANE_SINGLE_TEXT(GetLACSFootnote, task_->Text(SingleText::LACSFootnote))
TOLVANE_SINGLE_TEXT(GetLACSIndicator, task_->Text(SingleText::LACSIndicator))
TOLVANE_SINGLE_FLAG(GetUseSuiteLink, task_->GetSwitch(SingleSwitch::UseSuiteLink))
TOLVANE_SINGLE_SWITCH(SetUseSuiteLink, task_->SetSwitch(SingleSwitch::UseSuiteLink, value))
TOLVANE_SINGLE_TEXT(GetSuiteLinkFootnote, task_->Text(SingleText::SuiteLinkFootnote))
TOLVANE_SINGLE_FLAG(GetUseGeocode, task_->GetSwitch(SingleSwitch::UseGeocode))
TOLVANE_SINGLE_SWITCH(SetUseGeocode, task_->SetSwitch(SingleSwitch::UseGeocode, value))
TOLVANE_SINGLE_TEXT(GetGeocodeLatitude, task_->Text(SingleText::GeocodeLatitude))
TOLVANE_SINGLE_TEXT(GetGeocodeLongitude, task_->Text(SingleText::GeocodeLongitude))
TOLVANE_SINGLE_TEXT(GetGeocodeFootnote, task_->Text(SingleText::GeocodeFootnote))
TOLVANE_SINGLE_TEXT(GetGeocodeMSACode, task_->Text(SingleText::GeocodeMSACode))
TOLVANE_SINGLE_TEXT(GetGeocodeCensusTract, task_->Text(SingleText::GeocodeCensusTract))
TOLVANE_SINGLE_TEXT(GetGeocodeCensusBlock, task_->Text(SingleText::GeocodeCensusBlock))
TOLVANE_SINGLE_TEXT(GetPreCorrectionParsedElements, task_->Text(SingleText::PreCorrectionParsedElements))
TOLVANE_SINGLE_FLAG(GetForceAddressLine1AsPrimaryOutput, task_->Prefs().ForceAddressline1AsPrimaryOutput)
TOLVANE_SINGLE_SET_FLAG(SetForceAddressLine1AsPrimaryOutput, task_->Prefs().ForceAddressline1AsPrimaryOutput = value)

int TolvaneSingle::GetDataFileDate(IKvString** value) {
  return tolvaneboundary::GuardInt([&] {
    // The date comes from a free function and not from task_. It is built even for a null slot;
    // StoreText then skips the store and 0 is returned.
    tolvaneboundary::StoreText(value, tolvaneboundary::AddressDataDateText());
    return 0;
  });
}

// Neither reads nor writes the int it is given, so the caller's variable keeps whatever it held.
int TolvaneSingle::ReservedPosition2(int*) { return 0; }
int TolvaneSingle::ReservedPosition8(int) { return 0; }
int TolvaneSingle::ReservedPosition9() { return 0; }
int TolvaneSingle::ReservedPosition62(const char*) { return 0; }

int TolvaneSingle::PrepareTask() {
  // The task already answers with a plain number, which goes back as it is; ErrorCode serves the
  // calls that answer with an error object.
  return tolvaneboundary::GuardInt([&] { return task_->PrepareTask(); });
}

int TolvaneSingle::CloseDatafiles() {
  return tolvaneboundary::GuardInt([&] { return task_->CloseDatafiles(); });
}

int TolvaneSingle::SetLoadDatafiles(bool value) {
  // The task's error object becomes the result: 0 when it holds no error, otherwise its code. The
  // getter in the table returns nothing, so it has no such code to give.
  return tolvaneboundary::GuardInt([&] { return tolvaneboundary::ErrorCode(task_->SetLoadDatafiles(value)); });
}

int TolvaneSingle::SetCertifyFlag(int value) {
  // Takes an int, not a bool. This method checks no range; an error the task reports for the
  // number comes back as its code.
  return tolvaneboundary::GuardInt([&] { return tolvaneboundary::ErrorCode(task_->SetCertifyFlag(value)); });
}

int TolvaneSingle::GetDPVLocation(IKvString** value) {
  return tolvaneboundary::GuardInt([&] {
    std::string folder;
    const int code = tolvaneboundary::ErrorCode(task_->GetDPVLocation(folder));
    // The store depends on the code: with 0 the folder replaces the caller's string; with an error
    // of 5 the old string stays and 5 is returned. A host must therefore test the result before it
    // trusts the text. A null slot still gets the task's code.
    if (code == 0) tolvaneboundary::StoreText(value, folder);
    return code;
  });
}

int TolvaneSingle::GetDatafileLocation(IKvString** value) {
  return tolvaneboundary::GuardInt([&] {
    std::string folder;
    const int code = tolvaneboundary::ErrorCode(task_->GetDatafileLocation(folder));
    // The same contract as GetDPVLocation: skipping the store on an error keeps an empty or
    // partial folder from replacing a text the host still holds.
    if (code == 0) tolvaneboundary::StoreText(value, folder);
    return code;
  });
}

int TolvaneSingle::RunCandidateMatch() {
  return tolvaneboundary::GuardInt([&] { return tolvaneboundary::ErrorCode(task_->RunCandidateMatch()); });
}

int TolvaneSingle::BrowseAddress() {
  // Passes back the task's own number without ErrorCode, so a nonzero value here is not to be read
  // like the error codes CheckAddress returns.
  return tolvaneboundary::GuardInt([&] { return task_->BrowseAddress(); });
}

int TolvaneSingle::CheckAddress() {
  // The return value covers the call, not the address: 0 says that the task reported no error. The
  // result code for the address is kept in the summary and read through GetErrorCode or the
  // yes-or-no questions at the end, so a host needs both to know how a check went.
  return tolvaneboundary::GuardInt([&] { return tolvaneboundary::ErrorCode(task_->CheckAddress()); });
}

int TolvaneSingle::SearchCandidates() {
  // The same split as in CheckAddress applies: this is the code of the task's error object, not
  // the summary's result code.
  return tolvaneboundary::GuardInt([&] { return tolvaneboundary::ErrorCode(task_->SearchCandidates()); });
}

int TolvaneSingle::ClearFields() {
  // Which fields are cleared is up to the task. The getters here read from the task, so no second
  // copy has to be reset with it.
  return tolvaneboundary::GuardInt([&] { return task_->ClearFields(); });
}

void TolvaneSingle::GetResultText(bool longText, IKvString** value) {
  // Asks the task for its own result, so the host passes no code; GetResultCodeText is the one to
  // use for a given code.
  tolvaneboundary::GuardVoid([&] { tolvaneboundary::StoreText(value, task_->GetResultText(longText)); });
}

void TolvaneSingle::GetResultCodeText(int code, bool isCodeWord, bool longText, IKvString** value) {
  tolvaneboundary::GuardVoid([&] {
    // A static call: the text depends on the arguments and on no state of this object's task, so a
    // code saved from an earlier address can still be explained after the task has moved on to
    // another.
    tolvaneboundary::StoreText(value, USImplementation::USSingleImp::GetResultCodeText(code, isCodeWord, longText));
  });
}

void TolvaneSingle::GetAddressLines(bool deriveFromBlock, IKvString** line1, IKvString** line2,
                                    IKvString** lastLine) {
  tolvaneboundary::GuardVoid([&] {
    std::string first;
    std::string second;
    std::string last;
    task_->GetAddressLines(deriveFromBlock, first, second, last);
    // All three texts are built before a slot is written. If the third conversion raises, line1
    // and line2 are still untouched, and the handles free the two texts already made. Storing each
    // text as soon as it was built could leave the host with a new first line beside an old last
    // line.
    auto firstText = GeneralCode::CreateKvStringFromStdString(first);
    auto secondText = GeneralCode::CreateKvStringFromStdString(second);
    auto lastText = GeneralCode::CreateKvStringFromStdString(last);
    // The slots are tested one by one because StoreKvString is called directly, without the null
    // test that StoreText makes. A host may ask for a single line: texts for null slots are built
    // and then dropped with their handles.
    if (line1 != nullptr) GeneralCode::StoreKvString(line1, std::move(firstText));
    if (line2 != nullptr) GeneralCode::StoreKvString(line2, std::move(secondText));
    if (lastLine != nullptr) GeneralCode::StoreKvString(lastLine, std::move(lastText));
  });
}

IKvString* TolvaneSingle::GetFieldValue(int fieldId) {
  // The release() call takes the text out of its owning handle, so the caller receives it and has
  // to release it. Without that, the handle would free the text on return and leave the pointer
  // dangling. A raise gives null, with the error published.
  return tolvaneboundary::GuardPointer(
      [&] { return GeneralCode::CreateKvStringFromStdString(task_->GetFieldValue(fieldId)).release(); });
}

void TolvaneSingle::SetFieldValue(int fieldId, const char* text) {
  // Null means leave the field alone, as in the table's text setters. An empty text is not null
  // and is passed on to the task.
  if (text == nullptr) return;
  tolvaneboundary::GuardVoid([&] { task_->SetFieldValue(fieldId, text); });
}

IKvString* TolvaneSingle::GetAddressLine() {
  // Ownership passes to the caller as in GetFieldValue. The table's text getters differ: they
  // replace the string in a slot and release the old one.
  return tolvaneboundary::GuardPointer(
      [&] { return GeneralCode::CreateKvStringFromStdString(task_->GetAddressLine()).release(); });
}

bool TolvaneSingle::IsDPVEnabled() {
  // Reads the switch that SetUseDPV sets and GetUseDPV reports through a pointer. False means
  // either switched off or failed, and the published error information marks the second case.
  return tolvaneboundary::GuardBool([&] { return task_->GetSwitch(SingleSwitch::UseDPV); });
}
bool TolvaneSingle::IsLACSLinkEnabled() {
  // The same for the switch behind SetUseLACSLink.
  return tolvaneboundary::GuardBool([&] { return task_->GetSwitch(SingleSwitch::UseLACS); });
}
// Classifies the number that GetErrorCode returns. Nothing is remembered between calls: the
// summary is read again for each question, so the answer follows the result the task holds at that
// moment.
bool TolvaneSingle::IsErrorResult() { return USImplementation::IsErrorResultCode(task_->Summary().GetResultCode()); }
bool TolvaneSingle::IsLastLineError() { return USImplementation::IsLastLineErrorCode(task_->Summary().GetResultCode()); }
bool TolvaneSingle::IsCorrectedResult() {
  return USImplementation::IsCorrectedResultCode(task_->Summary().GetResultCode());
}
bool TolvaneSingle::IsExactResult() { return USImplementation::IsExactResultCode(task_->Summary().GetResultCode()); }
bool TolvaneSingle::IsMultipleMatchResult() {
  // Looks at the result code alone and does not count candidates.
  return USImplementation::IsMultipleMatchResultCode(task_->Summary().GetResultCode());
}
// Goes by the record type letter, not the result code, and compares it exactly: 'P' gives true,
// while 'p' gives false. GetRecordType returns the same letter.
bool TolvaneSingle::IsPOBoxResult() { return task_->Summary().GetRecordTypeLetter() == 'P'; }
