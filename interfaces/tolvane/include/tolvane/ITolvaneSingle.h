#pragma once
// The single-address interface: the host writes the fields of one address,
// prepares the task once, checks addresses and reads the results back one
// by one. The order of the virtual operations is fixed for every caller:
// position 0 is the destructor (which the Itanium ABI lays out as two
// entries), then the operations in the order of the table below, whose
// first column is each operation's position.
//
// Forms of the operations (the second column):
//   TEXT             stores a new string into *value (the text the variable
//                    held before is released); an error leaves *value as it
//                    was. A field never set or filled reads as "".
//   TEXT_OR_ERROR    as TEXT, returns 0 or the error code.
//   SET_TEXT         a null text does nothing; otherwise the field is replaced.
//   FLAG, CHAR, INT  stores the value into *value.
//   SET_FLAG, SET_INT
//                    stores the value.
//   PREF, PREF_FLAG  0, or 0x80040408 when the value is out of range (the
//                    preference keeps its value).
//   SWITCH, SWITCH_INT
//                    switches a component or property: 0 or the error code.
//   OPERATION        0, the task's error code, or -1 when the operation failed
//                    unexpectedly.
//   IS               a classification of the last result.
// Every operation catches every failure: an int result is then -1; the others
// leave their outputs unchanged. The failure's description is published as
// the calling thread's error information.
//
// Positions 174 and 175 read and write the same preference as 172 and 173.
// Positions 2, 8, 9, 22, 61 and 62 are reserved: they keep the later
// positions and do nothing (2 leaves *value unchanged, 22 stores false, 61
// stores "", the others return 0).

#include "tolvane/IKvString.h"
#include "tolvane/ITolvaneSettings.h"
#include "tolvane/TolvaneApi.h"

// Signatures of the forms.
#define TOLVANE_SINGLE_SIG_DATE(name) int name(IKvString** value)
#define TOLVANE_SINGLE_SIG_RESERVED_INT_OUT(name) int name(int* value)
#define TOLVANE_SINGLE_SIG_RESERVED_INT_IN(name) int name(int value)
#define TOLVANE_SINGLE_SIG_RESERVED_TEXT_IN(name) int name(const char* text)
#define TOLVANE_SINGLE_SIG_OPERATION(name) int name()
#define TOLVANE_SINGLE_SIG_IS(name) bool name()
#define TOLVANE_SINGLE_SIG_TEXT(name) void name(IKvString** value)
#define TOLVANE_SINGLE_SIG_TEXT_OR_ERROR(name) int name(IKvString** value)
#define TOLVANE_SINGLE_SIG_SET_TEXT(name) void name(const char* text)
#define TOLVANE_SINGLE_SIG_FLAG(name) void name(bool* value)
#define TOLVANE_SINGLE_SIG_CHAR(name) void name(char* value)
#define TOLVANE_SINGLE_SIG_INT(name) void name(int* value)
#define TOLVANE_SINGLE_SIG_SET_FLAG(name) void name(bool value)
#define TOLVANE_SINGLE_SIG_SET_INT(name) void name(int value)
#define TOLVANE_SINGLE_SIG_PREF(name) int name(int value)
#define TOLVANE_SINGLE_SIG_PREF_FLAG(name) int name(bool value)
#define TOLVANE_SINGLE_SIG_SWITCH(name) int name(bool value)
#define TOLVANE_SINGLE_SIG_SWITCH_INT(name) int name(int value)
// The text of the current result code: the long text when asked for and
// present, else the short one; "" for an unknown code.
#define TOLVANE_SINGLE_SIG_RESULT_TEXT(name) void name(bool longText, IKvString** value)
// The same for a given code; a match code word is first reduced to its
// result bits.
#define TOLVANE_SINGLE_SIG_CODE_TEXT(name) void name(int code, bool isCodeWord, bool longText, IKvString** value)
// Address line 1, address line 2 and the last line as the task composes them.
#define TOLVANE_SINGLE_SIG_ADDRESS_LINES(name) \
  void name(bool deriveFromBlock, IKvString** line1, IKvString** line2, IKvString** lastLine)
// A new string owned by the caller (null only when it cannot be made).
#define TOLVANE_SINGLE_SIG_FIELD_VALUE(name) IKvString* name(int fieldId)
#define TOLVANE_SINGLE_SIG_SET_FIELD_VALUE(name) void name(int fieldId, const char* text)
#define TOLVANE_SINGLE_SIG_NEW_TEXT(name) IKvString* name()

// The operations in position order.
#define TOLVANE_SINGLE_OPERATIONS(X) \
  X(1, DATE, GetDataFileDate) \
  X(2, RESERVED_INT_OUT, ReservedPosition2) \
  X(3, OPERATION, PrepareTask) \
  X(4, OPERATION, CloseDatafiles) \
  X(5, SET_FLAG, SetCandidateMatchFlag) \
  X(6, IS, IsDPVEnabled) \
  X(7, IS, IsLACSLinkEnabled) \
  X(8, RESERVED_INT_IN, ReservedPosition8) \
  X(9, OPERATION, ReservedPosition9) \
  X(10, FLAG, GetIsResidence) \
  X(11, FLAG, GetAssignRDI) \
  X(12, SWITCH, SetAssignRDI) \
  X(13, FLAG, GetLoadDatafiles) \
  X(14, SWITCH, SetLoadDatafiles) \
  X(15, TEXT_OR_ERROR, GetDPVLocation) \
  X(16, SET_TEXT, SetDPVLocation) \
  X(17, TEXT_OR_ERROR, GetDatafileLocation) \
  X(18, SET_TEXT, SetDatafileLocation) \
  X(19, OPERATION, RunCandidateMatch) \
  X(20, FLAG, GetDPVFailurePref) \
  X(21, SET_FLAG, SetDPVFailurePref) \
  X(22, CHAR, ReservedPosition22) \
  X(23, CHAR, GetDPVIndicator) \
  X(24, TEXT, GetDPVEnhancedIndicator) \
  X(25, TEXT, GetDPVNoStatReason) \
  X(26, TEXT, GetDPVNonDeliveryDays) \
  X(27, FLAG, GetDPVIsNonDeliveryDay) \
  X(28, FLAG, GetDPVIsCMRA) \
  X(29, FLAG, GetDPVIsPBSA) \
  X(30, FLAG, GetDPVIsVacant) \
  X(31, FLAG, GetDPVIsNoStat) \
  X(32, FLAG, GetDPVCoded) \
  X(33, TEXT, GetDPVFootnote) \
  X(34, FLAG, GetDSFIsEducational) \
  X(35, FLAG, GetDSFIsBusiness) \
  X(36, FLAG, GetDSFIsSeasonal) \
  X(37, INT, GetDSFDeliveryType) \
  X(38, INT, GetDSFDropCount) \
  X(39, FLAG, GetDPVIsDrop) \
  X(40, FLAG, GetDPVIsThrowback) \
  X(41, FLAG, GetDPVDoorNotAccessible) \
  X(42, FLAG, GetDPVNoSecureLocation) \
  X(43, FLAG, GetUseDPV) \
  X(44, SWITCH, SetUseDPV) \
  X(45, FLAG, GetUseDSF) \
  X(46, SWITCH, SetUseDSF) \
  X(47, FLAG, GetEWSCoded) \
  X(48, TEXT, GetAddressBlock) \
  X(49, SET_TEXT, SetAddressBlock) \
  X(50, TEXT, GetVanityAddressBlock) \
  X(51, TEXT, GetPrimaryAddressLine) \
  X(52, TEXT, GetSecondaryAddressLine) \
  X(53, TEXT, GetDualAddressLine) \
  X(54, TEXT, GetVanityAddressBlockElements) \
  X(55, TEXT, GetAddressBlockElements) \
  X(56, TEXT, GetDeliveryAddressLine) \
  X(57, TEXT, GetPMBNumber) \
  X(58, FLAG, GetLACSCoded) \
  X(59, INT, GetCertifyFlag) \
  X(60, SWITCH_INT, SetCertifyFlag) \
  X(61, TEXT, ReservedPosition61) \
  X(62, RESERVED_TEXT_IN, ReservedPosition62) \
  X(63, FLAG, GetUserFlag) \
  X(64, SET_FLAG, SetUserFlag) \
  X(65, FLAG, GetUpperCase) \
  X(66, PREF_FLAG, SetUpperCase) \
  X(67, CHAR, GetRecordType) \
  X(68, FLAG, GetMatchedToDefault) \
  X(69, OPERATION, BrowseAddress) \
  X(70, TEXT, GetDeliveryPointBarcode) \
  X(71, RESULT_TEXT, GetResultText) \
  X(72, TEXT, GetAddressCorrectionFootnote) \
  X(73, OPERATION, CheckAddress) \
  X(74, OPERATION, SearchCandidates) \
  X(75, TEXT, GetExtraInfo) \
  X(76, INT, GetCassDate) \
  X(77, INT, GetErrorCode) \
  X(78, TEXT, GetUnitNumber) \
  X(79, SET_TEXT, SetUnitNumber) \
  X(80, TEXT, GetUnitDesignator) \
  X(81, SET_TEXT, SetUnitDesignator) \
  X(82, TEXT, GetSuffix) \
  X(83, SET_TEXT, SetSuffix) \
  X(84, TEXT, GetPostDirectional) \
  X(85, SET_TEXT, SetPostDirectional) \
  X(86, TEXT, GetStreetName) \
  X(87, SET_TEXT, SetStreetName) \
  X(88, TEXT, GetPreDirectional) \
  X(89, SET_TEXT, SetPreDirectional) \
  X(90, TEXT, GetPrimaryNumber) \
  X(91, SET_TEXT, SetPrimaryNumber) \
  X(92, TEXT, GetCountyName) \
  X(93, INT, GetCountyNumber) \
  X(94, TEXT, GetCountyCode) \
  X(95, TEXT, GetDeliveryPointCode) \
  X(96, TEXT, GetLOTNumber) \
  X(97, TEXT, GetLastLine) \
  X(98, SET_TEXT, SetLastLine) \
  X(99, TEXT, GetCarrierRoute) \
  X(100, SET_TEXT, SetCarrierRoute) \
  X(101, FLAG, GetPOBoxDeliveryOnlyZip) \
  X(102, TEXT, GetZipCode) \
  X(103, SET_TEXT, SetZipCode) \
  X(104, TEXT, GetState) \
  X(105, SET_TEXT, SetState) \
  X(106, TEXT, GetCity) \
  X(107, SET_TEXT, SetCity) \
  X(108, TEXT, GetCityZip4) \
  X(109, TEXT, GetCityAbbreviated) \
  X(110, TEXT, GetCityFullName) \
  X(111, TEXT, GetCountry) \
  X(112, SET_TEXT, SetCountry) \
  X(113, TEXT, GetAddressLine2) \
  X(114, SET_TEXT, SetAddressLine2) \
  X(115, TEXT, GetAddressLine1) \
  X(116, SET_TEXT, SetAddressLine1) \
  X(117, TEXT, GetAddressSuggestionList) \
  X(118, TEXT, GetUrbanization) \
  X(119, SET_TEXT, SetUrbanization) \
  X(120, TEXT, GetBusiness) \
  X(121, SET_TEXT, SetBusiness) \
  X(122, OPERATION, ClearFields) \
  X(123, FLAG, GetHasCarrierRoute) \
  X(124, FLAG, GetHasPlus4) \
  X(125, FLAG, GetFiveDigitCoded) \
  X(126, FLAG, GetAssignLOT) \
  X(127, SWITCH, SetAssignLOT) \
  X(128, CODE_TEXT, GetResultCodeText) \
  X(129, FLAG, GetNoPrompt) \
  X(130, SET_FLAG, SetNoPrompt) \
  X(131, INT, GetAddressInputPreference) \
  X(132, PREF, SetAddressInputPreference) \
  X(133, INT, GetPrimaryAddressOutput) \
  X(134, PREF, SetPrimaryAddressOutput) \
  X(135, INT, GetUnitOutput) \
  X(136, PREF, SetUnitOutput) \
  X(137, INT, GetPmbOutput) \
  X(138, PREF, SetPmbOutput) \
  X(139, INT, GetFirmOutput) \
  X(140, PREF, SetFirmOutput) \
  X(141, INT, GetPredirectionalFormat) \
  X(142, PREF, SetPredirectionalFormat) \
  X(143, INT, GetSuffixFormat) \
  X(144, PREF, SetSuffixFormat) \
  X(145, INT, GetPostdirectionalFormat) \
  X(146, PREF, SetPostdirectionalFormat) \
  X(147, INT, GetUnitDesignatorFormat) \
  X(148, PREF, SetUnitDesignatorFormat) \
  X(149, INT, GetCityFormat) \
  X(150, PREF, SetCityFormat) \
  X(151, FLAG, GetAbbreviateAddressLine) \
  X(152, PREF_FLAG, SetAbbreviateAddressLine) \
  X(153, INT, GetCasing) \
  X(154, PREF, SetCasing) \
  X(155, FLAG, GetKeepAliasAddress) \
  X(156, SET_FLAG, SetKeepAliasAddress) \
  X(157, FLAG, GetKeepNonMailingCity) \
  X(158, SET_FLAG, SetKeepNonMailingCity) \
  X(159, FLAG, GetForceZip4City) \
  X(160, SET_FLAG, SetForceZip4City) \
  X(161, FLAG, GetKeepExtraPrimaryData) \
  X(162, PREF_FLAG, SetKeepExtraPrimaryData) \
  X(163, FLAG, GetUpdateUncorrectedCityStZip) \
  X(164, SET_FLAG, SetUpdateUncorrectedCityStZip) \
  X(165, INT, GetRuralRouteFormat) \
  X(166, PREF, SetRuralRouteFormat) \
  X(167, INT, GetHighwayContractFormat) \
  X(168, PREF, SetHighwayContractFormat) \
  X(169, INT, GetPoBoxFormat) \
  X(170, PREF, SetPoBoxFormat) \
  X(171, TEXT, GetCongressionalDistrict) \
  X(172, FLAG, GetUpdateCaseBusiness) \
  X(173, SET_FLAG, SetUpdateCaseBusiness) \
  X(174, FLAG, GetUpdateCaseBusinessAgain) \
  X(175, SET_FLAG, SetUpdateCaseBusinessAgain) \
  X(176, FLAG, GetRebuildAddressWithSuiteLinkInformation) \
  X(177, SET_FLAG, SetRebuildAddressWithSuiteLinkInformation) \
  X(178, FLAG, GetStandardizeAddressLinesWithinVanityAddressBlock) \
  X(179, SET_FLAG, SetStandardizeAddressLinesWithinVanityAddressBlock) \
  X(180, FLAG, GetStandardizeCityStateWithinVanityAddressBlock) \
  X(181, SET_FLAG, SetStandardizeCityStateWithinVanityAddressBlock) \
  X(182, FLAG, GetUpdateVanity5DigitZip) \
  X(183, SET_FLAG, SetUpdateVanity5DigitZip) \
  X(184, FLAG, GetUpdateVanityPlus4Zip) \
  X(185, SET_FLAG, SetUpdateVanityPlus4Zip) \
  X(186, FLAG, GetCombineSecondaryAndPrimaryLinesWithinVanityAddressBlock) \
  X(187, SET_FLAG, SetCombineSecondaryAndPrimaryLinesWithinVanityAddressBlock) \
  X(188, FLAG, GetCombineLastLineInformationWithinVanityAddressBlock) \
  X(189, SET_FLAG, SetCombineLastLineInformationWithinVanityAddressBlock) \
  X(190, FLAG, GetStandardizeUncertifiedAddress) \
  X(191, SET_FLAG, SetStandardizeUncertifiedAddress) \
  X(192, FLAG, GetPreserveDualAddressOrder) \
  X(193, SET_FLAG, SetPreserveDualAddressOrder) \
  X(194, INT, GetVanityBlockLineJustification) \
  X(195, SET_INT, SetVanityBlockLineJustification) \
  X(196, FLAG, GetReturnInputAddressOnUnconfirmedDPV) \
  X(197, SET_FLAG, SetReturnInputAddressOnUnconfirmedDPV) \
  X(198, FLAG, GetAddressSuggestionListEnabled) \
  X(199, SET_FLAG, SetAddressSuggestionListEnabled) \
  X(200, FLAG, GetOutputPoundSignSecondariesAsSecondaryInfo) \
  X(201, SET_FLAG, SetOutputPoundSignSecondariesAsSecondaryInfo) \
  X(202, TEXT, GetExtraneousSecondary) \
  X(203, TEXT, GetExtraneousPMB) \
  X(204, TEXT, GetExtraneousSecondaries) \
  X(205, TEXT, GetPMBInfo) \
  X(206, INT, GetMatchingLogicLevel) \
  X(207, PREF, SetMatchingLogicLevel) \
  X(208, FLAG, GetUseLACSLink) \
  X(209, SWITCH, SetUseLACSLink) \
  X(210, TEXT, GetLACSFootnote) \
  X(211, TEXT, GetLACSIndicator) \
  X(212, FLAG, GetUseSuiteLink) \
  X(213, SWITCH, SetUseSuiteLink) \
  X(214, TEXT, GetSuiteLinkFootnote) \
  X(215, FLAG, GetUseGeocode) \
  X(216, SWITCH, SetUseGeocode) \
  X(217, TEXT, GetGeocodeLatitude) \
  X(218, TEXT, GetGeocodeLongitude) \
  X(219, TEXT, GetGeocodeFootnote) \
  X(220, TEXT, GetGeocodeMSACode) \
  X(221, TEXT, GetGeocodeCensusTract) \
  X(222, TEXT, GetGeocodeCensusBlock) \
  X(223, ADDRESS_LINES, GetAddressLines) \
  X(224, TEXT, GetPreCorrectionParsedElements) \
  X(225, FIELD_VALUE, GetFieldValue) \
  X(226, SET_FIELD_VALUE, SetFieldValue) \
  X(227, NEW_TEXT, GetAddressLine) \
  X(228, IS, IsErrorResult) \
  X(229, IS, IsLastLineError) \
  X(230, IS, IsCorrectedResult) \
  X(231, IS, IsExactResult) \
  X(232, IS, IsMultipleMatchResult) \
  X(233, IS, IsPOBoxResult) \
  X(234, FLAG, GetForceAddressLine1AsPrimaryOutput) \
  X(235, SET_FLAG, SetForceAddressLine1AsPrimaryOutput)

class TOLVANE_API ITolvaneSingle {
 public:
  ITolvaneSingle(const ITolvaneSingle&) {}
  ITolvaneSingle& operator=(const ITolvaneSingle&) { return *this; }
  virtual ~ITolvaneSingle() = default;

#define TOLVANE_SINGLE_DECLARE(position, form, name) virtual TOLVANE_SINGLE_SIG_##form(name) = 0;
  TOLVANE_SINGLE_OPERATIONS(TOLVANE_SINGLE_DECLARE)
#undef TOLVANE_SINGLE_DECLARE

 protected:
  ITolvaneSingle() = default;
};

extern "C" {
// A new single-address object configured from the settings, or null (null
// settings, settings not made by CreateTolvaneSettings, or a configuration
// that failed: see the log). The settings may be released afterwards.
TOLVANE_API ITolvaneSingle* CreateTolvaneSingle(ITolvaneSettings* settings);
// "3.1.0.O" into *version (the string it held is released); 0, or -1 with
// *version unchanged.
TOLVANE_API int GetCassCertifiedVersion(IKvString** version);
}
