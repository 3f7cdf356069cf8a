#pragma once
// The single-address task: the text fields of one address, the matching
// preferences with the component switches, the matching module, and the
// summary of the last match. The host writes the input fields, prepares
// once, checks each address and reads the fields back.

#include <cstdint>
#include <string>

#include "errorhandling/GenericError.h"
#include "matchinglogic/MatchResultSummary.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "tasksupport/CoordinateText.h"
#include "tasksupport/TaskStatistics.h"

namespace USImplementation {

// The text fields: name, record field id, emptied by ClearFields.
#define US_SINGLE_TEXT_FIELDS(F)              \
  F(PrimaryNumber, 3, true)                   \
  F(PreDirectional, 4, true)                  \
  F(PostDirectional, 5, true)                 \
  F(StreetName, 6, true)                      \
  F(Suffix, 7, true)                          \
  F(UnitNumber, 8, true)                      \
  F(UnitDesignator, 9, true)                  \
  F(CountyName, 10, true)                     \
  F(CountyCode, 11, true)                     \
  F(Urbanization, 12, true)                   \
  F(Business, 13, true)                       \
  F(CarrierRoute, 14, true)                   \
  F(AddressLine1, 15, true)                   \
  F(AddressLine2, 16, true)                   \
  F(City, 17, true)                           \
  F(State, 18, true)                          \
  F(ZipCode, 19, true)                        \
  F(LastLine, 20, true)                       \
  F(DPC, 21, true)                            \
  F(ExtraInfo, 22, true)                      \
  F(LotNumber, 25, true)                      \
  F(DPBarcode, 35, true)                      \
  F(Country, 102, false)                      \
  F(AddressBlock, 112, true)                  \
  F(DPVFootnote, 180, true)                   \
  F(CongressionalDistrict, 231, true)         \
  F(PMBNumber, 232, true)                     \
  F(LACSFootnote, 266, true)                  \
  F(GeocodeLatitude, 267, true)               \
  F(GeocodeLongitude, 268, true)              \
  F(GeocodeFootnote, 269, true)               \
  F(GeocodeMSACode, 270, true)                \
  F(GeocodeCensusTract, 271, true)            \
  F(GeocodeCensusBlock, 272, true)            \
  F(LACSIndicator, 285, true)                 \
  F(SuiteLinkFootnote, 295, true)             \
  F(CityAbbreviated, 354, true)               \
  F(VanityAddressBlock, 494, true)            \
  F(PrimaryAddressLine, 495, true)            \
  F(SecondaryAddressLine, 496, true)          \
  F(DualAddressLine, 497, true)               \
  F(AddressCorrectionFootnote, 499, true)     \
  F(VanityAddressBlockElements, 546, true)    \
  F(DeliveryAddressLine, 553, true)           \
  F(PreCorrectionParsedElements, 556, true)   \
  F(ExtranSec, 557, true)                     \
  F(ExtranPMB, 558, true)                     \
  F(ExtranSecondaries, 559, true)             \
  F(CityZip4, 560, false)                     \
  F(PMBInfo, 561, true)                       \
  F(CityFullName, 562, false)                 \
  F(AddressBlockElements, 601, false)         \
  F(AddressSuggestionList, 606, false)        \
  F(DPVEnhancedIndicator, 607, true)          \
  F(CassZipPlus4, 610, false)                 \
  F(InputZipPlus4, 611, false)                \
  F(ZipPlus4, 612, false)                     \
  F(DPVNoStatReason, 613, true)               \
  F(DPVNonDeliveryDays, 622, true)            \
  F(CassOrigDP, 631, true)

enum class SingleText {
#define US_SINGLE_TEXT_ENUM(name, id, cleared) name,
  US_SINGLE_TEXT_FIELDS(US_SINGLE_TEXT_ENUM)
#undef US_SINGLE_TEXT_ENUM
      Count
};

// Classes of a result code, each range taken over the code as unsigned (so
// -1, no check yet, is in none).
bool IsExactResultCode(int code);          // 0-20
bool IsCorrectedResultCode(int code);      // 21-100
bool IsErrorResultCode(int code);          // 111-500
bool IsLastLineErrorCode(int code);        // 111-215
bool IsMultipleMatchResultCode(int code);  // 413-421, 423-430

// The component switches, each a flag of the preferences.
enum class SingleSwitch { AssignLOT, AssignRDI, UseDPV, UseDSF, UseGeocode, UseLACS, UseSuiteLink };

class USSingleImp {
 public:
  USSingleImp();
  virtual ~USSingleImp();
  USSingleImp(const USSingleImp&) = delete;
  USSingleImp& operator=(const USSingleImp&) = delete;

  // Fields.
  const std::string& Text(SingleText field) const;
  void SetText(SingleText field, std::string text);
  // The field of a record field id ("" for an id the task does not keep).
  std::string GetFieldValue(int fieldId) const;
  // Ids the host may write; others are ignored.
  void SetFieldValue(int fieldId, const std::string& text);
  // Address line 1, then the line separator and address line 2 when line 2
  // is not empty (line 1 trimmed then).
  std::string GetAddressLine() const;
  void GetAddressLines(bool retry, std::string& line1, std::string& line2, std::string& lastLine);
  int GetCountyNumber() const;
  std::string GetResultText(bool wantLong) const;
  static std::string GetResultCodeText(int code, bool lowBitsOnly, bool wantLong);

  // Lifecycle and matching.
  int PrepareTask();
  ErrorHandling::CGenericError CheckAddress();
  ErrorHandling::CGenericError RunCandidateMatch();
  ErrorHandling::CGenericError SearchCandidates();
  int BrowseAddress();
  int ClearFields();
  int CloseDatafiles();
  bool IsPrepared() const { return module_.IsInitialised(); }

  // Switches and locations.
  bool GetSwitch(SingleSwitch which) const;
  ErrorHandling::CGenericError SetSwitch(SingleSwitch which, bool value);
  ErrorHandling::CGenericError GetDPVLocation(std::string& out) const;
  ErrorHandling::CGenericError GetDatafileLocation(std::string& out) const;
  ErrorHandling::CGenericError SetDPVLocation(const std::string& text);
  ErrorHandling::CGenericError SetDatafileLocation(const std::string& text);
  bool GetLoadDatafiles() const { return loadDatafiles_; }
  ErrorHandling::CGenericError SetLoadDatafiles(bool value);
  int GetCertifyFlag() const { return release_.GetRecodingMode(); }
  ErrorHandling::CGenericError SetCertifyFlag(int value);

  // Plain state the interface reads and writes.
  AddressMatching::MatchingLogic::CMatchingPrefs& Prefs() { return prefs_; }
  const AddressMatching::MatchingLogic::CMatchingPrefs& Prefs() const { return prefs_; }
  const AddressMatching::MatchingLogic::CMatchResultSummary& Summary() const { return summary_; }
  const AddressMatching::MatchingLogic::CMatchingOutput& Output() const { return output_; }
  bool GetNoPrompt() const;
  void SetNoPrompt(bool value);
  bool candidateMatchFlag = true;
  bool userFlag = false;
  bool poBoxDeliveryOnlyZip = false;
  std::uint32_t matchCodeWord = 0;
  int dsfDeliveryType = 0;
  int dsfDropCount = 0;

  // State checks: no error, or type 5 with 0x8004040C.
  ErrorHandling::CGenericError RequirePrepared() const;
  ErrorHandling::CGenericError CheckNotPrepared(const std::string& name) const;
  ErrorHandling::CGenericError CheckDataFilesLoaded(const std::string& propertyName,
                                                    const std::string& methodName) const;

 private:
  ErrorHandling::CGenericError ActivateComponents();
  void FillMatchingInput();
  void EmptyResults();
  ErrorHandling::CGenericError RunCheck();
  void ForgetAnswer() noexcept;
  void StoreMatchResult();
  void PutResult(SingleText field, const std::string& text);
  void StoreAddressLines();
  void StoreParsedComponents();
  void StoreCodes();
  void StoreGeocode();
  ErrorHandling::CGenericError OpenProduct(SingleSwitch which);
  bool& SwitchFlag(SingleSwitch which);

  AddressMatching::MatchingLogic::CMatchingPrefs prefs_;
  AddressMatching::MatchingLogic::CMatchingInput input_;
  AddressMatching::MatchingLogic::CMatchingOutput output_;
  AddressMatching::MatchingLogic::CMatchingModule module_;
  AddressMatching::MatchingLogic::CMatchResultSummary summary_;
  CReleaseInfo release_;
  bool loadDatafiles_ = true;
  int prepareResult_ = 0;
  std::string texts_[static_cast<int>(SingleText::Count)];
  // Per field: whether it holds the answer of the last successful check
  // (not written by the host since), and what the host had written there
  // before the answer replaced it.
  bool answerHeld_[static_cast<int>(SingleText::Count)] = {};
  std::string answerInputs_[static_cast<int>(SingleText::Count)];
  // Set while StoreMatchResult writes the answer into the fields.
  bool storingAnswer_ = false;
};

}  // namespace USImplementation
