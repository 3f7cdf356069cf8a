// Setup and validation of the batch task: accepted properties, the record
// set and its field-list rules, the preferences read from properties, the
// data files opened for the asked outputs, the report texts and the end of
// a task.
#include "usbatch/USBatchImp.h"

#include <sstream>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileInfo.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/Logger.h"
#include "generalcode/RecordFieldNames.h"

namespace USImplementation {

using ErrorHandling::CGenericError;
namespace ML = AddressMatching::MatchingLogic;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

constexpr std::int32_t kBatchOutOfMemoryType = 4;

CGenericError BatchError(std::int32_t type, std::int32_t code, const char* text) {
  return CGenericError::CGenericErrorWithTextAndCode(type, text, code);
}

CGenericError BatchFailed(const char* text) { return CGenericError::CGenericErrorWithText(ErrorType::FailedResult, text); }

// Ranges of the ids the batch task accepts, both ends included.
struct BatchIdRange {
  std::int32_t first;
  std::int32_t last;
};
// A new property needs an entry here before IsValidPropertyId accepts it. For instance 7211 to
// 7219 are accepted as one range, while 7210 falls between two entries and is refused.
constexpr BatchIdRange kBatchAcceptedIds[] = {
    {100, 102},   {150, 151},   {175, 176},   {200, 205},   {210, 210},   {212, 212},   {222, 223},
    {230, 237},   {251, 251},   {258, 259},   {265, 266},   {268, 271},   {273, 300},   {333, 333},
    {348, 348},   {357, 358},   {377, 377},   {400, 402},   {407, 410},   {412, 417},   {605, 605},
    {609, 609},   {813, 813},   {1710, 1710}, {6747, 6748}, {7013, 7013}, {7039, 7039}, {7041, 7042},
    {7167, 7167}, {7183, 7183}, {7207, 7207}, {7209, 7209}, {7211, 7219}, {7221, 7221}, {7225, 7225},
    {7233, 7233}, {7255, 7255}, {7270, 7271}, {7278, 7278}, {7280, 7280}, {7290, 7290}, {7294, 7294},
    {7297, 7297}, {7300, 7301}, {7303, 7308}, {7314, 7317}, {7321, 7321}, {7328, 7328},
};

// Preferences read from properties, in order: a range-checked setter, a
// flag, or a plain number.
struct BatchPreference {
  // In each row of the table exactly one of the three member pointers is set. ApplyPreferences
  // tries the setter, then the flag, and uses the number pointer without a test, so a row with all
  // three null must not be added.
  std::int32_t id;
  std::int32_t (ML::CMatchingPrefs::*setter)(int);
  bool ML::CMatchingPrefs::*flag;
  int ML::CMatchingPrefs::*number;
  // Kept separate from the choice of target, because a setter can also take a yes or no as 1 or 0:
  // rows 413 and 297 have a setter and still read a boolean.
  bool readAsFlag;
};
using P = ML::CMatchingPrefs;
constexpr BatchPreference kBatchPreferences[] = {
    {284, &P::SetAddressInputPreference, nullptr, nullptr, false},
    {285, &P::SetPrimaryAddressOutput, nullptr, nullptr, false},
    {286, &P::SetUnitOutput, nullptr, nullptr, false},
    {287, &P::SetPmbOutput, nullptr, nullptr, false},
    {288, &P::SetFirmOutput, nullptr, nullptr, false},
    {290, &P::SetPredirectionalFormat, nullptr, nullptr, false},
    {291, &P::SetSuffixFormat, nullptr, nullptr, false},
    {292, &P::SetPostdirectionalFormat, nullptr, nullptr, false},
    {293, &P::SetUnitDesignatorFormat, nullptr, nullptr, false},
    {294, &P::SetCityFormat, nullptr, nullptr, false},
    {413, &P::SetAbbreviateAddressLine, nullptr, nullptr, true},
    {295, &P::SetCasing, nullptr, nullptr, false},
    {296, nullptr, &P::KEEP_ALIAS_ADDRESS, nullptr, true},
    {297, &P::SetKeepExtraPrimaryData, nullptr, nullptr, true},
    {298, nullptr, &P::UPDATE_UNCORRECTED_CITYSTZIP, nullptr, true},
    {7280, nullptr, &P::UPDATE_UNCORRECTED_5DIGIT_ZIP, nullptr, true},
    {7290, &P::SetSuiteLinkExtraneousSecondaryOutput, nullptr, nullptr, false},
    {7328, &P::SetSuiteLinkBusinessOutput, nullptr, nullptr, false},
    {274, &P::SetRuralRouteFormat, nullptr, nullptr, false},
    {289, &P::SetHighwayContractFormat, nullptr, nullptr, false},
    {299, &P::SetPoBoxFormat, nullptr, nullptr, false},
    {400, nullptr, &P::UPDATECASE_BUSINESS, nullptr, true},
    {401, nullptr, &P::UPDATECASE_NAMES, nullptr, true},
    {273, nullptr, &P::DPVFailurePref, nullptr, true},
    {7167, nullptr, &P::UseCountry, nullptr, true},
    {7233, nullptr, &P::INTERNAL_CT_TREAT_UNKNOWN_COUNTRY_AS_FOREIGN, nullptr, true},
    {414, nullptr, &P::INTERNAL_CT_KEEP_NON_MAILING_CITY, nullptr, true},
    {7278, nullptr, nullptr, &P::CT_PRIMARY_ADDRESS_LENGTH_LIMIT, false},
    {7207, nullptr, &P::INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS, nullptr, true},
    {7209, nullptr, &P::INTERNAL_PRESERVE_DUAL_ADDRESS_ORDER, nullptr, true},
    {7211, nullptr, &P::CT_FORCE_ZIP4_CITY, nullptr, true},
    {7212, nullptr, &P::CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION, nullptr, true},
    {7214, nullptr, &P::CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK, nullptr, true},
    {7215, nullptr, &P::CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK, nullptr, true},
    {7216, nullptr, &P::CT_UPDATE_VANITY_5DIGIT_ZIP, nullptr, true},
    {7217, nullptr, &P::CT_UPDATE_VANITY_PLUS4_ZIP, nullptr, true},
    {7218, nullptr, &P::CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK, nullptr, true},
    {7219, nullptr, &P::CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK, nullptr, true},
    {7213, nullptr, &P::CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO, nullptr, true},
    {7221, nullptr, nullptr, &P::CT_VANITY_BLOCK_LINE_JUSTIFICATION, false},
    {7255, nullptr, &P::ReturnInputAddressOnUnconfirmedDPV, nullptr, true},
    {7297, &P::SetMatchingLogicLevel, nullptr, nullptr, false},
    {7321, nullptr, &P::ForceAddressline1AsPrimaryOutput, nullptr, true},
};

// Any one of these in the output list turns geocoding on for the whole task, which makes
// InitComponents open the geocoding data file. A geocode output added to WriteMatchResult must be
// listed here too, or asking for it alone leaves the group off.
constexpr std::int32_t kBatchGeocodeFields[] = {FLD_GEOCODE_LATITUDE,    FLD_GEOCODE_LONGITUDE,
                                                FLD_GEOCODE_FOOTNOTE,    FLD_GEOCODE_MSA_CODE,
                                                FLD_GEOCODE_CENSUS_TRACT, FLD_GEOCODE_CENSUS_BLOCK};
constexpr std::int32_t kBatchNameFields[] = {FLD_FIRST_NAME, FLD_LAST_NAME, FLD_NAME_SALUTATION, FLD_NAME_MIDDLE,
                                             FLD_NAME_SUFFIX};

// The data-file open steps of a validation, each with its product kind for
// the specific error code.
CGenericError BatchSpecific(CGenericError error, int kind) {
  // Only an error gets the product's code; its type and text stay, and a result that is not an
  // error passes through as it came.
  if (error.IsError()) error.code = ErrorHandling::GetSpecificErrorCode(error.code, kind);
  return error;
}

bool BatchIsLineBreak(char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

// Takes ownership of the parser, which may be null: that is reported only when StartNameParser
// finds a name field in the output list.
USBatchImp::USBatchImp(std::unique_ptr<INameParser> nameParser)
    : USGenTaskImp(kBatchTaskKind), nameParser_(std::move(nameParser)) {
  module_.ResetOptionsAndCloseFiles();
}

USBatchImp::~USBatchImp() = default;

bool USBatchImp::IsValidPropertyId(std::int32_t id) const {
  for (const BatchIdRange& range : kBatchAcceptedIds) {
    if (id >= range.first && id <= range.last) return true;
  }
  return false;
}

// Turns a negative status from the store into a thrown long, so a caller gets either a value or an
// exception. ValidateProperties catches it, and InitComponents runs inside the same try block; a
// new caller needs such a handler as well.
int USBatchImp::ReadStoredInt(std::int32_t id) {
  int value = 0;
  const int code = Store()->GetIntProperty(id, &value);
  if (code < 0) throw static_cast<long>(code);
  return value;
}

int USBatchImp::GetPropertyAsCString(std::int32_t id, platform::CString& text) {
  VokraVariant value;
  const CGenericError error = GetPropertyImp(id, value);
  if (error.IsError()) {
    // Callers reuse one string for several properties, so it is emptied on failure to keep an
    // earlier property's text from passing as this one's.
    text = platform::CString();
    return error.code;
  }
  text = VokraVariantToCString(value);
  return 0;
}

CGenericError USBatchImp::PrepareTask() {
  try {
    // Cleared before anything can fail, so a task whose preparation stops early does not keep name
    // parsing on from the one before it.
    nameParsingOn_ = false;
    CGenericError error = USGenTaskImp::PrepareTask();
    if (error.code < 0) return error;
    Prefs().addressBlockOption = true;
    module_.ResetOptionsAndCloseFiles();
    return CGenericError();
  } catch (...) {
    return BatchError(ErrorType::FailedResult, ResultCode::UnexpectedException,
                      "An unexpected exception occurred in USBatchImp::PrepareTask.");
  }
}

int USBatchImp::PrepareTaskCode() {
  const CGenericError error = PrepareTask();
  return error.code < 0 ? error.code : 0;
}

CGenericError USBatchImp::ValidateTaskProperties() {
  ReleaseRecordSet();
  return CreateRecordSet();
}

CGenericError USBatchImp::CreateRecordSet() {
  // A reference to the task's own slot, so the new set belongs to the task at once; when a field
  // list fails to parse, the set stays there until it is released or replaced.
  auto& records = RecordSetSlot();
  try {
    records = std::make_unique<CVokraDelimRecord>();
  } catch (const std::bad_alloc&) {
    return BatchError(kBatchOutOfMemoryType, ResultCode::OutOfMemory, "Out of memory");
  }
  records->SetBatchCapacity(GetBatchCapacity());
  records->SetRecordDelimiter(RecordDelimiter());
  records->SetFieldDelimiter(FieldDelimiter());
  records->SetSuggestionRecordDelimiter(SuggestionRecordDelimiter());
  records->SetSuggestionFieldDelimiter(SuggestionFieldDelimiter());
  if (!records->SetInputFieldList(InputList())) {
    return BatchError(ErrorType::InvalidArgument, ResultCode::InvalidArgument,
                      "ValidateProperties failed to parse the input field list.");
  }
  if (!records->SetOutputFieldList(OutputList())) {
    return BatchError(ErrorType::InvalidArgument, ResultCode::InvalidArgument,
                      "ValidateProperties failed to parse the output field list.");
  }
  return CheckFieldLists();
}

CGenericError USBatchImp::CheckFieldLists() {
  const CVokraDelimRecord* records = RecordSet();
  if (records == nullptr) {
    return BatchError(ErrorType::FailedResult, ResultCode::OutOfMemory, "The record manager could not be created.");
  }
  // A mapped address block is enough by itself. Returning here also skips the LOT number rule
  // below.
  if (records->HasInputField(FLD_ADDRESS_BLOCK)) return CGenericError();
  if (!records->HasInputField(FLD_ADDRESSLINE1) && !records->HasInputField(FLD_ADDRESSLINE2)) {
    return BatchError(ErrorType::FailedResult, ResultCode::InputFieldList,
                      "The input field list is incorrect: AddressLine1 or AddressLine2 must be mapped.");
  }
  // City and State count only as a pair. City alone is refused, while City with State, a ZIP Code
  // alone or a LastLine alone passes.
  const bool cityState = records->HasInputField(FLD_CITY) && records->HasInputField(FLD_STATE);
  if (!cityState && !records->HasInputField(FLD_ZIPCODE) && !records->HasInputField(FLD_LASTLINE)) {
    return BatchError(ErrorType::FailedResult, ResultCode::InputFieldList,
                      "The input field list is incorrect: The City and State fields or the ZIP Code field or the "
                      "LastLine field must be mapped.");
  }
  int certify = 0;
  Store()->GetIntProperty(TaskLevelId::CertifyFlag, &certify);
  // Only the value 1 lifts this rule; with 0 or 2 a LOT number output needs the carrier route
  // among the inputs.
  if (certify != 1 && records->HasOutputField(FLD_LOT_NUMBER) && !records->HasInputField(FLD_CARRIER_ROUTE)) {
    return BatchError(ErrorType::FailedResult, ResultCode::InputFieldList,
                      "To return the field \"FLD_LOT_NUMBER\" either set the \"CT_CERTIFY_FLAG\" property to 1 or "
                      "include \"FLD_CARRIER_ROUTE\" as an input field.");
  }
  return CGenericError();
}

// Later steps depend on this one: CheckDelimiterConflicts reads the suggestion request and
// InitComponents the product switches set here, so ValidateProperties calls it before both.
void USBatchImp::ApplyPreferences() {
  ML::CMatchingPrefs& prefs = Prefs();
  for (const BatchPreference& row : kBatchPreferences) {
    VokraVariant value;
    // A property that cannot be read leaves its preference as it stands.
    if (GetPropertyImp(row.id, value).IsError()) continue;
    // A flag row passes on 1 or 0, whatever true value was stored; the other rows pass the integer
    // itself.
    const int number = row.readAsFlag ? (value.ToBool() ? 1 : 0) : value.ToInt();
    if (row.setter != nullptr) {
      (prefs.*(row.setter))(number);
    } else if (row.flag != nullptr) {
      prefs.*(row.flag) = number != 0;
    } else {
      prefs.*(row.number) = number;
    }
  }
  prefs.suggestionSeparators[0] = SuggestionFieldDelimiter();
  prefs.suggestionSeparators[1] = SuggestionRecordDelimiter();
  prefs.lotRequested = HasOutputField(FLD_LOT_NUMBER);
  prefs.rdiRequested = HasOutputField(FLD_IS_RESIDENCE);
  prefs.zip4RawDataRequested = HasOutputField(FLD_ZIP4_RAW_DATA);
  // On for every batch task, whatever the output list holds, like LACSLink and SuiteLink below.
  // InitComponents therefore opens all three data products, and a negative code from one of them
  // fails the validation.
  prefs.dpvEnabled = true;
  prefs.lacsLinkEnabled = true;
  // Reset first, because the loop can only turn the switch on; without this a request from an
  // earlier validation would stay.
  prefs.geocodingRequested = false;
  for (std::int32_t id : kBatchGeocodeFields) {
    if (HasOutputField(id)) {
      prefs.geocodingRequested = true;
      break;
    }
  }
  prefs.suiteLinkEnabled = true;
  prefs.suggestionListRequested = HasOutputField(FLD_ADDRESS_SUGGESTION_LIST);
}

// The two delimiters must differ, else no record can be split into its
// fields. Nor may they occur in the texts the asked outputs are built with:
// the suggestion list's own delimiters, and the line breaks of an address
// block composed from field input.
CGenericError USBatchImp::CheckDelimiterConflicts() {
  // Relies on an existing record set and on the suggestion request set by ApplyPreferences.
  const ML::CMatchingPrefs& prefs = Prefs();
  const CVokraDelimRecord& records = *RecordSet();
  if (records.GetFieldDelimiter() == records.GetRecordDelimiter()) {
    return BatchFailed("ValidateProperties: field deliminator conflicts with record deliminator.");
  }
  if (prefs.suggestionListRequested) {
    if (prefs.IsSuggestionListDelimiter(records.GetRecordDelimiter())) {
      return BatchFailed("ValidateProperties: record deliminator conflicts with FLD_ADDRESS_SUGGESTION_LIST.");
    }
    if (prefs.IsSuggestionListDelimiter(records.GetFieldDelimiter())) {
      return BatchFailed("ValidateProperties: field deliminator conflicts with FLD_ADDRESS_SUGGESTION_LIST.");
    }
  }
  const bool blockOutput = records.HasOutputField(FLD_ADDRESS_BLOCK) || records.HasOutputField(FLD_VANITY_ADDRESS_BLOCK);
  const bool lineBreakDelimiter =
      BatchIsLineBreak(records.GetRecordDelimiter()) || BatchIsLineBreak(records.GetFieldDelimiter());
  // With '\n' as record delimiter, AddressLine1 as input and FLD_ADDRESS_BLOCK as output, the
  // validation is refused. The same outputs pass when the input itself holds an address block.
  if (blockOutput && lineBreakDelimiter && !records.HasInputField(FLD_ADDRESS_BLOCK)) {
    return BatchFailed(
        "ValidateProperties: a carriage return or line feed delimiter conflicts with FLD_ADDRESS_BLOCK and "
        "FLD_VANITY_ADDRESS_BLOCK.");
  }
  return CGenericError();
}

// Builds the mailer address as lines of text. With properties 279 to 283 set to "Unit 5", "1 Elm
// St", "Reno", "NV" and "89501" the last line becomes "Reno, NV 89501"; without the city it is "NV
// 89501", with no stray separator. A missing or empty text adds neither itself nor a line break.
void USBatchImp::LoadReportInformation() {
  CTaskStatistics& statistics = MutableStatistics();
  ResetTaskTimes(statistics);
  platform::CString text;
  std::ostringstream block;
  for (std::int32_t id : {279, 280}) {
    if (GetPropertyAsCString(id, text) == 0 && !text.IsEmpty()) block << text.GetString() << "\r\n";
  }
  bool cityWritten = false;
  bool stateWritten = false;
  if (GetPropertyAsCString(281, text) == 0 && !text.IsEmpty()) {
    block << text.GetString();
    cityWritten = true;
  }
  if (GetPropertyAsCString(282, text) == 0 && !text.IsEmpty()) {
    block << (cityWritten ? ", " : "") << text.GetString();
    stateWritten = true;
  }
  if (GetPropertyAsCString(283, text) == 0 && !text.IsEmpty()) {
    block << (cityWritten || stateWritten ? " " : "") << text.GetString();
  }
  // Set even when nothing was found, so an earlier mailer address is replaced by an empty one.
  statistics.mailerAddress = platform::CString(block.str());
  // The list texts change only when their read succeeds; a successful empty text does replace the
  // old one.
  if (GetPropertyAsCString(278, text) == 0) statistics.listName = text;
  if (GetPropertyAsCString(269, text) == 0) statistics.listProcessor = text;
  for (std::size_t k = 0; k < 3; ++k) {
    // The three customization ids follow one another, so k = 2 reads Customization1 + 2 into the
    // third text.
    if (GetPropertyAsCString(TaskLevelId::Customization1 + static_cast<std::int32_t>(k), text) == 0) {
      Texts().customization[k] = text;
    }
  }
}

CGenericError USBatchImp::Check3553Customization() {
  int set = 0;
  // Counts the texts that are not empty: 0 or 3 pass, 1 or 2 are refused.
  for (const platform::CString& text : Texts().customization) set += text.IsEmpty() ? 0 : 1;
  if (set > 0 && set < 3) {
    return BatchError(ErrorType::InvalidArgument, ResultCode::InvalidArgument,
                      "If any of the 3553 customization properties are set, all three must be set.");
  }
  return CGenericError();
}

CGenericError USBatchImp::InitComponents() {
  namespace Kind = ErrorHandling::DataProductKind;
  const ML::CMatchingPrefs& prefs = Prefs();
  // The address data is opened whatever the preferences say, so it has no switch and comes before
  // the optional products.
  CGenericError result = BatchSpecific(module_.InitAddressDataFiles(), Kind::Address);
  if (result.code < 0) return result;
  (void)ReadStoredInt(TaskLevelId::CertifyFlag);
  // One optional data product: whether it is wanted, the module method that opens it and the kind
  // used for its error code. The switches are copied when the table is built, so a preference
  // changed during the loop does not affect later rows.
  struct Step {
    bool on;
    CGenericError (ML::CMatchingModule::*open)();
    int kind;
  };
  const Step steps[] = {
      {prefs.lotRequested, &ML::CMatchingModule::InitELotFile, Kind::ELot},
      {prefs.rdiRequested, &ML::CMatchingModule::InitRDIFile, Kind::Rdi},
      {prefs.dpvEnabled, &ML::CMatchingModule::InitDPV, Kind::Dpv},
      {prefs.dsf2Enabled, &ML::CMatchingModule::InitDSF, Kind::Dsf2},
      {prefs.lacsLinkEnabled, &ML::CMatchingModule::InitLACSLinkFile, Kind::LacsLink},
      {prefs.geocodingRequested, &ML::CMatchingModule::InitGeoDataFile, Kind::Geocoding},
      {prefs.suiteLinkEnabled, &ML::CMatchingModule::InitSuiteLinkFile, Kind::SuiteLink},
  };
  for (const Step& step : steps) {
    if (!step.on) continue;
    result = BatchSpecific((module_.*(step.open))(), step.kind);
    if (result.code < 0) return result;
    // Asked for right after the DPV open, and only if that gave no error type; otherwise the
    // preference keeps the value it had.
    if (step.open == &ML::CMatchingModule::InitDPV && result.type == ErrorType::None) {
      Prefs().dpvDataFlag = module_.IsDPVFlagSet();
    }
  }
  // The outcome of the last open made. ValidateProperties goes on to the name parser only if its
  // type is None.
  return result;
}

CGenericError USBatchImp::StartNameParser() {
  // Off until the parser has started, so neither a failure nor a task with no name outputs keeps
  // the state of an earlier validation.
  nameParsingOn_ = false;
  bool asked = false;
  for (std::int32_t id : kBatchNameFields) asked = asked || HasOutputField(id);
  if (!asked) return CGenericError();
  // The null test comes first, so a task built with no parser gets this error instead of a null
  // dereference.
  if (nameParser_ == nullptr || nameParser_->Initialize() != 0) {
    return BatchError(ErrorType::InvalidArgument, ResultCode::NameParserInit, "The Name Parser failed to Initialize.");
  }
  nameParsingOn_ = true;
  return CGenericError();
}

// The release dates of the data in the statistics. The address date must
// be readable; each product date read replaces the result with its own
// outcome, so the last read made decides it (SuiteLink's, while its engine
// is there), and a product's slot takes its date only when its read
// succeeded (a head without a release date leaves it as it was). LACSLink
// and SuiteLink dates are read only while their engines are there.
CGenericError USBatchImp::RecordDataDates() {
  namespace Ids = DataFileInfo::FileIDs;
  using AddressMatching::DataFiles::CDataFileDate;
  CTaskStatistics& statistics = MutableStatistics();
  CDataFileDate date;
  (void)DataFileInfo::GetDataFileReleaseDate(Ids::AddressFile, date);
  statistics.addressDate = date.ToTime();
  statistics.runValue = statistics.addressDate;
  const ML::CMatchingPrefs& prefs = Prefs();
  struct Read {
    bool on;
    DataFileInfo::ComponentID file;
    std::int64_t CTaskStatistics::*slot;
  };
  const Read reads[] = {
      {prefs.dpvEnabled, Ids::Dpv, &CTaskStatistics::dpvDate},
      {prefs.dsf2Enabled, Ids::Dsf2, &CTaskStatistics::dpvDate},
      {prefs.lacsLinkEnabled && module_.IsComponentLoaded(Ids::LacsLink), Ids::LacsLink,
       &CTaskStatistics::lacsLinkDate},
      {prefs.suiteLinkEnabled && module_.IsComponentLoaded(Ids::SuiteLink), Ids::SuiteLink,
       &CTaskStatistics::suiteLinkDate},
  };
  CGenericError result;
  for (const Read& read : reads) {
    if (!read.on) continue;
    // A new date for each read, so a head without one compares equal to the empty date instead of
    // carrying over the date of the product before.
    CDataFileDate release;
    result = DataFileInfo::GetDataFileReleaseDate(read.file, release);
    if (!result.IsError() && release != CDataFileDate()) statistics.*(read.slot) = release.ToTime();
  }
  return result;
}

// Runs generic validation, preferences and text checks before the data files, name parser and
// release dates, so a wrong delimiter or customization is refused before InitComponents opens
// anything. A failed step keeps the later ones from running, and exceptions are turned into an
// error result.
CGenericError USBatchImp::ValidateProperties() {
  CGenericError result;
  try {
    EnsurePropertyStore();
    int generation = ReadStoredInt(7041);
    if (generation == 0) {
      VokraVariant intelligentMailOnly;
      Store()->GetPropertyAsVariant(7039, platform::CString(), intelligentMailOnly).ThrowIfError();
      generation = intelligentMailOnly.ToBool() && HasInputField(FLD_DP_BARCODE) ? 1 : 2;
    }
    OSTREL_LOG_FROM(kBatchLogDomain, Logging::LogTrace, kBatchTaskSource,
                    "USBatchImplementation cached DP-barcode generation " << generation << ".");
    result = USGenTaskImp::ValidateProperties();
    if (result.code >= 0) {
      ApplyPreferences();
      result = CheckDelimiterConflicts();
      if (!result.IsError()) {
        LoadReportInformation();
        result = Check3553Customization();
      }
      if (!result.IsError()) {
        result = InitComponents();
        certifyFlag_ = ReadStoredInt(TaskLevelId::CertifyFlag);
        release_.SetRecodingMode(certifyFlag_);
        release_.GetDataReleaseCode();
        // A result carrying any error type skips both remaining steps, and RecordDataDates also
        // needs an initialised module.
        if (result.type == ErrorType::None) result = StartNameParser();
        if (result.type == ErrorType::None && module_.IsInitialised()) result = RecordDataDates();
      }
    }
  } catch (...) {
    result = BatchError(ErrorType::FailedResult, ResultCode::UnexpectedException,
                        "An unknown exception occurred in ValidateProperties.");
  }
  // Covers a failure in whichever step it came, the caught exceptions included, so an error found
  // after the generic validation cannot leave the task marked as validated.
  if (result.IsError()) SetValidated(false);
  return result;
}

CGenericError USBatchImp::EndTask() {
  const CGenericError generic = USGenTaskImp::EndTask();
  // Runs whatever the generic step returned, so the module is reset even after a failed end.
  module_.ResetOptionsAndCloseFiles();
  ResetTaskTimes(MutableStatistics());
  // Only the type is handed on; the code and text of the generic result are dropped.
  return CGenericError::CGenericErrorOfType(generic.type);
}

}  // namespace USImplementation
