/*
 * Checks one US address at a time through the matching module and hands the answer back in the
 * same text fields the host filled. The host sets texts and switches, calls PrepareTask to open
 * the address files and then fills the address, since preparation empties most of what was there.
 * CheckAddress opens the requested products, copies the fields into input_, runs the record with
 * prefs_ and stores output_ back. Because input and answer share texts_, a field changed by a
 * check keeps the host's text in answerInputs_, and a failed check puts it back. Calls made in the
 * wrong order come back as error values.
 */
#include "ussingle/USSingleImp.h"

#include <exception>
#include <string_view>
#include <vector>

#include "datafiles/DataFileInfo.h"
#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/Logger.h"
#include "matchinglogic/MatchCodeWord.h"
#include "parsing/AddressResultCodes.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"

namespace USImplementation {

namespace ML = AddressMatching::MatchingLogic;
using ErrorHandling::CGenericError;

namespace {

constexpr const char* kSingleTaskSource = "implementations/ussingleimplementation/ussingleimp";
// This is the COM code E_UNEXPECTED; as a signed 32-bit number it is -2147418113, so the tests for
// a code below zero treat it as a failure.
constexpr std::int32_t kSingleUnexpected = ErrorHandling::Code(0x8000FFFFu);

// Both texts trimmed and joined by one blank; either alone when the other is empty.
std::string SingleJoinWithBlank(const std::string& a, const std::string& b) {
  // Trimming comes before the empty tests, so a text of blanks counts as empty: " " and "IL" give
  // "IL" without a leading blank.
  const std::string left = AddressMatching::Parsing::TrimmedCopy(a);
  const std::string right = AddressMatching::Parsing::TrimmedCopy(b);
  if (left.empty()) return right;
  if (right.empty()) return left;
  return left + " " + right;
}

// The refusals for a wrong call order share one type and code, so a host can test the code and
// show the text, which alone differs.
CGenericError SingleSequenceError(const std::string& text) {
  return CGenericError::CGenericErrorWithStringAndCode(ErrorHandling::ErrorType::OutOfSequence, text,
                                                       ErrorHandling::ResultCode::CallSequence);
}

// The error of an unexpected failure, published as the thread's error
// information with this class's source.
CGenericError SingleCaughtError(std::exception_ptr caught) {
  ErrorHandling::CComErrorRecord record;
  try {
    // Rethrowing recovers the concrete type. The pointer must not be null, which holds because
    // callers pass std::current_exception() from inside a catch block. CGenericError is tried
    // first so that its own code and text are kept.
    std::rethrow_exception(caught);
  } catch (const CGenericError& e) {
    record = ErrorHandling::CComErrorRecord::FromGenericError(e);
  } catch (const std::exception& e) {
    record = ErrorHandling::CComErrorRecord::FromStdException(e);
  } catch (...) {
    record = ErrorHandling::CComErrorRecord::FromResult(ErrorHandling::ResultCode::UnexpectedException,
                                                        "A unknown exception was caught.");
  }
  // Set after the handlers, so whichever of them built the record, the source is the same.
  record.file = kSingleTaskSource;
  const std::int32_t code = record.Publish();
  return CGenericError::FromErrorInfo(code);
}

// The name goes into messages and the log; the product kind picks the product's own error code in
// SetSwitch.
struct SingleSwitchInfo {
  const char* name;
  int productKind;
};

SingleSwitchInfo SwitchInfo(SingleSwitch which) {
  namespace Kind = ErrorHandling::DataProductKind;
  switch (which) {
    case SingleSwitch::AssignLOT: return {"AssignLOT", Kind::ELot};
    case SingleSwitch::AssignRDI: return {"AssignRDI", Kind::Rdi};
    case SingleSwitch::UseDPV: return {"UseDPV", Kind::Dpv};
    case SingleSwitch::UseDSF: return {"UseDSF", Kind::Dsf2};
    case SingleSwitch::UseGeocode: return {"UseGeocode", Kind::Geocoding};
    case SingleSwitch::UseLACS: return {"UseLACS", Kind::LacsLink};
    case SingleSwitch::UseSuiteLink: return {"UseSuiteLink", Kind::SuiteLink};
  }
  // Reached only by a value without a case above; it then carries an empty name and the address
  // product's kind.
  return {"", Kind::Address};
}

// Record field ids of the text fields.
constexpr int kSingleTextIds[] = {
#define US_SINGLE_TEXT_ID(name, id, cleared) id,
    US_SINGLE_TEXT_FIELDS(US_SINGLE_TEXT_ID)
#undef US_SINGLE_TEXT_ID
};
// Both tables expand the same field list, so entry i in each describes the same field. texts_ is
// indexed by SingleText, so the enum has to follow the order of that list too.
constexpr bool kSingleTextCleared[] = {
#define US_SINGLE_TEXT_CLEARED(name, id, cleared) cleared,
    US_SINGLE_TEXT_FIELDS(US_SINGLE_TEXT_CLEARED)
#undef US_SINGLE_TEXT_CLEARED
};

// Gives the first entry with this id, or -1 when no text field has it; callers must test for -1
// before they index texts_.
int SingleTextIndexOfId(int fieldId) {
  for (int i = 0; i < static_cast<int>(SingleText::Count); ++i) {
    if (kSingleTextIds[i] == fieldId) return i;
  }
  return -1;
}

// Ids the host may write through SetFieldValue.
bool SingleIdIsWritable(int id) {
  // Both ends belong to the range, so 3 and 22 are writable while 23 and 24, the match code word
  // and the result code, are not. An id that passes here must still have a text field, or
  // SetFieldValue drops the write.
  if (id >= 3 && id <= 22) return true;
  switch (id) {
    case 25: case 112: case 232: case 494: case 495: case 496: case 497: case 499: case 546: case 553:
    case 556: case 557: case 558: case 559: case 560: case 561: case 562: case 601: case 606: case 610:
    case 611: case 612: case 631:
      return true;
    default:
      return false;
  }
}

std::string SingleFlagText(bool value) { return value ? "1" : "0"; }

bool SingleCodeIn(int code, unsigned low, unsigned high) {
  // A negative code turns into a huge number here: -1 becomes 4294967295 and misses each range
  // below, so the range that starts at 0 needs no extra test.
  const unsigned value = static_cast<unsigned>(code);
  return value >= low && value <= high;
}

}  // namespace

bool IsExactResultCode(int code) { return SingleCodeIn(code, 0, 20); }
// Codes 101 to 110 lie between this range and the errors and belong to no class.
bool IsCorrectedResultCode(int code) { return SingleCodeIn(code, 21, 100); }
bool IsErrorResultCode(int code) { return SingleCodeIn(code, 111, 500); }
// A part of the error range: 111 to 215 are both errors and last-line errors, while 216 is only an
// error.
bool IsLastLineErrorCode(int code) { return SingleCodeIn(code, 111, 215); }
// Also inside the error range, with 422 left out between the two parts, so 421 and 423 count as
// multiple matches and 422 does not.
bool IsMultipleMatchResultCode(int code) { return SingleCodeIn(code, 413, 421) || SingleCodeIn(code, 423, 430); }

USSingleImp::USSingleImp() {
  prefs_.Reset();
  module_.ResetOptionsAndCloseFiles();
  summary_.Init();
}

USSingleImp::~USSingleImp() = default;

// The reference is to the live field, so a later check or write changes what the caller sees; copy
// the text to keep it.
const std::string& USSingleImp::Text(SingleText field) const { return texts_[static_cast<int>(field)]; }

void USSingleImp::SetText(SingleText field, std::string text) {
  const int index = static_cast<int>(field);
  texts_[index] = std::move(text);
  // The field belongs to the host again. If the host wrote A, a check stored B and the host then
  // writes C, a failing check must leave C and not bring back A.
  answerHeld_[index] = false;
}

// The setting lives in the module's options alone, so there is no second copy here to keep in
// step.
bool USSingleImp::GetNoPrompt() const { return module_.GetOption(ML::MatchingOption::NoPrompt) != 0; }

void USSingleImp::SetNoPrompt(bool value) { module_.SetOption(ML::MatchingOption::NoPrompt, value ? 1 : 0); }

CGenericError USSingleImp::RequirePrepared() const {
  // A default-made error means success; callers go on unless IsError() is true.
  if (IsPrepared()) return CGenericError();
  return SingleSequenceError("PrepareTask must be called before this method.");
}

// The counterpart of RequirePrepared, for settings that are fixed once the task is prepared. A
// setter must leave its value alone when this returns an error.
CGenericError USSingleImp::CheckNotPrepared(const std::string& name) const {
  if (!IsPrepared()) return CGenericError();
  return SingleSequenceError("The \"" + name + "\" property can not be set after PrepareTask is called.");
}

CGenericError USSingleImp::CheckDataFilesLoaded(const std::string& propertyName,
                                                const std::string& methodName) const {
  // Looks at the host's setting, not at whether a file is open. Callers give one of the two names
  // and leave the other empty; the property name decides the wording, as in: The "CertifyFlag"
  // property can not be set when "LoadDatafiles" is set to false.
  if (loadDatafiles_) return CGenericError();
  const bool property = !propertyName.empty();
  const std::string subject = "The \"" + (property ? propertyName : methodName) + "\" " +
                              (property ? "property can not be set" : "method can not be called");
  return SingleSequenceError(subject + " when \"LoadDatafiles\" is set to false.");
}

// Returns 0 or an error code and keeps the same value in prepareResult_, which BrowseAddress hands
// out later if it is negative.
int USSingleImp::PrepareTask() {
  try {
    prefs_.addressBlockOption = true;
    // Address texts written before this call are lost here, so the host has to fill them
    // afterwards.
    ClearFields();
    // The options are set ahead of InitAddressDataFiles, so the opening already runs with the
    // host's choice.
    module_.SetOption(ML::MatchingOption::AddressDataChoice, loadDatafiles_ ? 1 : 0);
    module_.SetOption(ML::MatchingOption::ReleaseCheck, 0);
    const CGenericError error = module_.InitAddressDataFiles();
    // A failure code is mapped to the address product's own code; an outcome that is no error is
    // stored as plain 0.
    const std::int32_t code =
        error.IsError() ? ErrorHandling::GetSpecificErrorCode(error.code, ErrorHandling::DataProductKind::Address)
                        : 0;
    prepareResult_ = code;
    return code;
  } catch (...) {
    // Stored as well as returned, or the result of an earlier preparation would still stand after
    // this failure.
    prepareResult_ = kSingleUnexpected;
    return kSingleUnexpected;
  }
}

// One mapping from switch to preference serves reading, writing and ActivateComponents. It returns
// a reference, so assigning to the call changes prefs_. UseSuiteLink leaves the switch and is
// answered by the last line, which gives the function a return on each path.
bool& USSingleImp::SwitchFlag(SingleSwitch which) {
  switch (which) {
    case SingleSwitch::AssignLOT: return prefs_.lotRequested;
    case SingleSwitch::AssignRDI: return prefs_.rdiRequested;
    case SingleSwitch::UseDPV: return prefs_.dpvEnabled;
    case SingleSwitch::UseDSF: return prefs_.dsf2Enabled;
    case SingleSwitch::UseGeocode: return prefs_.geocodingRequested;
    case SingleSwitch::UseLACS: return prefs_.lacsLinkEnabled;
    case SingleSwitch::UseSuiteLink: break;
  }
  return prefs_.suiteLinkEnabled;
}

// The cast only lets a const method share the mapping; the flag is read and nothing is changed.
bool USSingleImp::GetSwitch(SingleSwitch which) const { return const_cast<USSingleImp*>(this)->SwitchFlag(which); }

// Opens the files of one product. SetSwitch calls it only when the task is prepared and
// LoadDatafiles is on, and a new caller must test both as well.
CGenericError USSingleImp::OpenProduct(SingleSwitch which) {
  switch (which) {
    case SingleSwitch::AssignLOT: return module_.InitELotFile();
    case SingleSwitch::AssignRDI: return module_.InitRDIFile();
    case SingleSwitch::UseDPV: return module_.InitDPV();
    case SingleSwitch::UseDSF: return module_.InitDSF();
    case SingleSwitch::UseGeocode: return module_.InitGeoDataFile();
    case SingleSwitch::UseLACS: return module_.InitLACSLinkFile();
    case SingleSwitch::UseSuiteLink: break;
  }
  return module_.InitSuiteLinkFile();
}

CGenericError USSingleImp::SetSwitch(SingleSwitch which, bool value) {
  try {
    const SingleSwitchInfo info = SwitchInfo(which);
    CGenericError error;
    // Files are opened only when a switch goes on in a prepared task. Otherwise the value is just
    // recorded and the call succeeds; switching off closes nothing here.
    if (value && IsPrepared()) {
      error = CheckDataFilesLoaded(info.name, std::string());
      if (!error.IsError()) {
        error = OpenProduct(which);
        // DSF keeps the code the module gave; the other products get theirs mapped to a code of
        // their own.
        if (error.IsError() && info.productKind != ErrorHandling::DataProductKind::Dsf2) {
          error.code = ErrorHandling::GetSpecificErrorCode(error.code, info.productKind);
        }
        // Asked only after DPV has opened without error; prefs_ then carries the answer into the
        // later matching calls.
        if (!error.IsError() && which == SingleSwitch::UseDPV) prefs_.dpvDataFlag = module_.IsDPVFlagSet();
      }
    }
    // These two stay on after a failed opening, while the others fall back to off: a failed UseDPV
    // reads false afterwards, a failed UseLACS reads true. A caller must therefore look at the
    // returned error and not at the switch.
    const bool keepsRequest = which == SingleSwitch::UseGeocode || which == SingleSwitch::UseLACS;
    SwitchFlag(which) = value && (keepsRequest || !error.IsError());
    return error;
  } catch (...) {
    return SingleCaughtError(std::current_exception());
  }
}

CGenericError USSingleImp::GetDPVLocation(std::string& out) const {
  // The folder is held by DataFileInfo under a file id, not in this object.
  out = DataFileInfo::GetDataFileFolder(DataFileInfo::FileIDs::Dpv);
  return CGenericError();
}

CGenericError USSingleImp::GetDatafileLocation(std::string& out) const {
  out = DataFileInfo::GetDataFileFolder(DataFileInfo::FileIDs::AddressFile);
  return CGenericError();
}

CGenericError USSingleImp::SetDPVLocation(const std::string& text) {
  CGenericError error = CheckNotPrepared("DPVLocation");
  // A refused call leaves the folder that was set before in force.
  if (!error.IsError()) DataFileInfo::SetDataFileLocation(DataFileInfo::FileIDs::Dpv, text);
  return error;
}

CGenericError USSingleImp::SetDatafileLocation(const std::string& text) {
  CGenericError error = CheckNotPrepared("DatafileLocation");
  if (!error.IsError()) DataFileInfo::SetDataFileLocation(DataFileInfo::FileIDs::AddressFile, text);
  return error;
}

CGenericError USSingleImp::SetLoadDatafiles(bool value) {
  CGenericError error = CheckNotPrepared("LoadDatafiles");
  // PrepareTask passes this value to the module, which is why it can not change afterwards.
  if (!error.IsError()) loadDatafiles_ = value;
  return error;
}

CGenericError USSingleImp::SetCertifyFlag(int value) {
  // Depends on LoadDatafiles alone, so the flag may be set before or after PrepareTask.
  CGenericError error = CheckDataFilesLoaded("CertifyFlag", std::string());
  if (!error.IsError()) release_.SetRecodingMode(value);
  return error;
}

// Each requested product is tried; a failed one is switched off (geocoding
// and LACSLink too), logged and published, and the others still open.
CGenericError USSingleImp::ActivateComponents() {
  CGenericError first;
  // Without preparation nothing can be opened. This is no error here, because RunCheck tests for
  // preparation itself and reports it.
  if (!IsPrepared()) return first;
  static constexpr SingleSwitch kRequested[] = {SingleSwitch::AssignLOT, SingleSwitch::AssignRDI,
                                                SingleSwitch::UseDPV,    SingleSwitch::UseDSF,
                                                SingleSwitch::UseLACS,   SingleSwitch::UseSuiteLink};
  for (SingleSwitch which : kRequested) {
    if (!GetSwitch(which)) continue;
    // Runs at each check, also for a product opened by an earlier one, so the module's opening
    // calls have to stand being repeated.
    const CGenericError error = SetSwitch(which, true);
    if (!error.IsError()) continue;
    // SetSwitch leaves UseLACS on after a failure, so the flag is cleared here directly; otherwise
    // each later check would try the same opening again.
    SwitchFlag(which) = false;
    OSTREL_LOG("Tolvane", Logging::LogWarn,
               SwitchInfo(which).name << " switched off: " << error.message << " (" << error.code << ")");
    ErrorHandling::PublishErrorText(error.message);
    // Only the first failure is returned: if DPV and DSF both fail, the caller gets the DPV error,
    // as DPV stands earlier in the list.
    if (!first.IsError()) first = error;
  }
  return first;
}

// Copies the fields and leaves them as they are. After a successful check they hold the answer, so
// a second check without new texts runs on the corrected address.
void USSingleImp::FillMatchingInput() {
  input_.AddressBlock = Text(SingleText::AddressBlock);
  input_.AddressLine1 = Text(SingleText::AddressLine1);
  input_.AddressLine2 = Text(SingleText::AddressLine2);
  input_.Business = Text(SingleText::Business);
  input_.Urbanization = Text(SingleText::Urbanization);
  input_.PrimaryNumber = Text(SingleText::PrimaryNumber);
  input_.PreDirectional = Text(SingleText::PreDirectional);
  input_.StreetName = Text(SingleText::StreetName);
  input_.Suffix = Text(SingleText::Suffix);
  input_.PostDirectional = Text(SingleText::PostDirectional);
  input_.UnitDesignator = Text(SingleText::UnitDesignator);
  input_.UnitNumber = Text(SingleText::UnitNumber);
  input_.ExtraComponent = Text(SingleText::PMBInfo);
  input_.LastLine = Text(SingleText::LastLine);
  // City, state and ZIP code are trimmed; the other texts go over as they stand, outer blanks
  // included.
  input_.City = AddressMatching::Parsing::TrimmedCopy(Text(SingleText::City));
  input_.State = AddressMatching::Parsing::TrimmedCopy(Text(SingleText::State));
  input_.ZipCode = AddressMatching::Parsing::TrimmedCopy(Text(SingleText::ZipCode));
  input_.Country = Text(SingleText::Country);
}

// The result fields and the summary emptied, so that a failed check never
// shows the previous address's answer; the input fields stay.
void USSingleImp::EmptyResults() {
  static constexpr SingleText kResults[] = {
      SingleText::CountyName,          SingleText::CountyCode,          SingleText::CarrierRoute,
      SingleText::DPC,                 SingleText::ExtraInfo,           SingleText::LotNumber,
      SingleText::DPBarcode,           SingleText::DPVFootnote,         SingleText::CongressionalDistrict,
      SingleText::PMBNumber,           SingleText::LACSFootnote,        SingleText::LACSIndicator,
      SingleText::SuiteLinkFootnote,   SingleText::CityAbbreviated,     SingleText::VanityAddressBlock,
      SingleText::PrimaryAddressLine,  SingleText::SecondaryAddressLine, SingleText::DualAddressLine,
      SingleText::AddressCorrectionFootnote, SingleText::VanityAddressBlockElements,
      SingleText::DeliveryAddressLine, SingleText::PreCorrectionParsedElements, SingleText::ExtranSec,
      SingleText::ExtranPMB,           SingleText::ExtranSecondaries,   SingleText::CityZip4,
      SingleText::CityFullName,        SingleText::AddressBlockElements, SingleText::AddressSuggestionList,
      SingleText::DPVEnhancedIndicator, SingleText::DPVNoStatReason,    SingleText::DPVNonDeliveryDays,
      SingleText::CassOrigDP,          SingleText::GeocodeLatitude,     SingleText::GeocodeLongitude,
      SingleText::GeocodeFootnote,     SingleText::GeocodeMSACode,      SingleText::GeocodeCensusTract,
      SingleText::GeocodeCensusBlock};
  // Cleared directly and not through SetText, so remembered host texts and their marks stay. The
  // geocode fields depend on this step: StoreGeocode writes none of them when geocoding is off and
  // only the footnote when there is no record, so old coordinates would otherwise remain.
  for (SingleText field : kResults) texts_[static_cast<int>(field)].clear();
  matchCodeWord = 0;
  dsfDeliveryType = 0;
  dsfDropCount = 0;
  poBoxDeliveryOnlyZip = false;
  summary_.Reset();
}

// A check that does not succeed leaves no answer of an earlier address: the
// fields that still hold one read again what the host wrote there, and the
// result fields, the summary and the matching output are emptied.
CGenericError USSingleImp::CheckAddress() {
  CGenericError error = RunCheck();
  // The same border as in RunCheck, which stores an answer for codes of zero and above; a positive
  // code therefore keeps its answer.
  if (error.code < 0) ForgetAnswer();
  return error;
}

void USSingleImp::ForgetAnswer() noexcept {
  for (int i = 0; i < static_cast<int>(SingleText::Count); ++i) {
    if (!answerHeld_[i]) continue;
    // Moving needs no new memory, so this works even after an allocation failure. If the host
    // wrote "100 main st" and one check stored "100 MAIN ST", a failed second check makes the
    // field read "100 main st" again.
    texts_[i] = std::move(answerInputs_[i]);
    // A moved-from string may still hold any text, so it is emptied explicitly.
    answerInputs_[i].clear();
    answerHeld_[i] = false;
  }
  try {
    // Comes after the loop, so a result field that just got an old text back is emptied too.
    EmptyResults();
    output_.Clear();
  } catch (...) {
    // Out of memory: the fields were already emptied at the start of the check.
  }
}

CGenericError USSingleImp::RunCheck() {
  try {
    // A product that fails to open does not stop the check; the address is then matched without
    // it.
    const CGenericError activation = ActivateComponents();
    (void)activation;  // reported through the switch and the error information
    // Done ahead of the tests below, so a refused check shows no earlier result either.
    EmptyResults();
    // Tested before preparation: when LoadDatafiles is off and the task is also unprepared, the
    // host gets the message about LoadDatafiles.
    CGenericError error = CheckDataFilesLoaded(std::string(), "CheckAddress");
    if (error.IsError()) return error;
    error = RequirePrepared();
    if (error.IsError()) return error;
    FillMatchingInput();
    // The module empties the output before it reads the record; a check
    // that fails on the way empties it again (ForgetAnswer).
    prefs_.blockOption = !Text(SingleText::AddressBlock).empty();
    // The candidate calls set this from candidateMatchFlag in the same prefs_, so it has to be put
    // back for a normal check.
    prefs_.casingOff = false;
    // Asked again for each record, so a CertifyFlag set between two checks can take effect.
    const int releaseCode = release_.GetDataReleaseCode();
    error = module_.ProcessRecord(input_, static_cast<unsigned>(releaseCode), prefs_, output_);
    // If storing throws halfway, the fields already changed are marked, and ForgetAnswer can
    // restore them once a negative code comes back.
    if (error.code >= 0) StoreMatchResult();
    return error;
  } catch (const CGenericError& e) {
    return e;
  } catch (...) {
    // The code is negative, so CheckAddress goes on to drop whatever was stored.
    return CGenericError::CGenericErrorFromResult("Unexpected exception in CheckAddress", kSingleUnexpected);
  }
}

// The answer goes into the fields; each field it changes remembers what the
// host had written there.
void USSingleImp::StoreMatchResult() {
  storingAnswer_ = true;
  // Clears the flag on each way out, exceptions included. If it stayed set, the next
  // RunCandidateMatch would store its lines as a check's answer, and a later failed check would
  // undo them.
  struct StoringEnds {
    bool& flag;
    ~StoringEnds() { flag = false; }
  } ends{storingAnswer_};
  StoreAddressLines();
  StoreParsedComponents();
  StoreCodes();
  StoreGeocode();
  output_.FillResultSummary(summary_);
}

// A result text into its field. While a check's answer is stored, a field
// it changes remembers the host's text once (a field that already holds an
// answer keeps the host's text it remembered) and the buffers are reused;
// otherwise the text is written as the host writes it.
void USSingleImp::PutResult(SingleText field, const std::string& text) {
  if (!storingAnswer_) {
    SetText(field, text);
    return;
  }
  const int index = static_cast<int>(field);
  std::string& current = texts_[index];
  // With equal text there is nothing to restore, so the field is not marked and remains the
  // host's.
  if (current == text) return;
  // Two checks in a row show why: the host writes "1 elm", the first check stores "1 ELM ST" and
  // the second "1 ELM ST APT 2". The remembered text must still be "1 elm", not the first answer.
  if (!answerHeld_[index]) {
    answerInputs_[index].swap(current);
    // Marked before the assignment, which can run out of memory; the field then already counts as
    // changed and gets its text back.
    answerHeld_[index] = true;
  }
  current.assign(text);
}

// RunCandidateMatch uses this too. storingAnswer_ is false then, so the lines replace the host's
// texts for good and a failed check does not undo them.
void USSingleImp::StoreAddressLines() {
  PutResult(SingleText::Urbanization, output_.UrbanizationLine);
  PutResult(SingleText::AddressLine1, output_.AddressLine1);
  PutResult(SingleText::AddressLine2, output_.AddressLine2);
  PutResult(SingleText::AddressSuggestionList, output_.AddressSuggestionList);
  PutResult(SingleText::LastLine, output_.LastLine);
  PutResult(SingleText::Business, output_.Business);
  PutResult(SingleText::Country, output_.Country);
  PutResult(SingleText::AddressBlock, output_.AddressBlock);
  PutResult(SingleText::AddressBlockElements, output_.AddressBlockElements);
  PutResult(SingleText::VanityAddressBlock, output_.VanityAddressBlock);
  PutResult(SingleText::VanityAddressBlockElements, output_.VanityAddressBlockElements);
  PutResult(SingleText::PrimaryAddressLine, output_.PrimaryAddressLine);
  PutResult(SingleText::SecondaryAddressLine, output_.SecondaryAddressLine);
  PutResult(SingleText::DualAddressLine, output_.DualAddressLine);
  PutResult(SingleText::DeliveryAddressLine, output_.DeliveryAddressLine);
  PutResult(SingleText::PreCorrectionParsedElements, output_.PreCorrectionParsedElements);
}

// Shared with SearchCandidates, which, like RunCandidateMatch, stores without remembering the
// host's texts.
void USSingleImp::StoreParsedComponents() {
  PutResult(SingleText::PrimaryNumber, output_.PrimaryNumber);
  PutResult(SingleText::PreDirectional, output_.PreDirectional);
  PutResult(SingleText::StreetName, output_.StreetName);
  PutResult(SingleText::Suffix, output_.Suffix);
  PutResult(SingleText::PostDirectional, output_.PostDirectional);
  PutResult(SingleText::UnitDesignator, output_.UnitDesignator);
  PutResult(SingleText::UnitNumber, output_.UnitNumber);
  PutResult(SingleText::ExtraInfo, output_.ExtraInfo);
  PutResult(SingleText::City, output_.City);
  PutResult(SingleText::CityZip4, output_.CityZip4);
  PutResult(SingleText::CityFullName, output_.CityFullName);
  PutResult(SingleText::State, output_.State);
  // The field takes the combined ZIP+4 text; GetFieldValue(348) reads the separate ZipCode of the
  // output instead.
  PutResult(SingleText::ZipCode, output_.GetZipPlus4Text());
  poBoxDeliveryOnlyZip = output_.POBoxDeliveryOnlyZip != 0;
  PutResult(SingleText::PMBNumber, output_.PMBNumber);
  PutResult(SingleText::Country, output_.Country);
  PutResult(SingleText::PreCorrectionParsedElements, output_.PreCorrectionParsedElements);
  PutResult(SingleText::ExtranSec, output_.ExtraneousSecondary);
  PutResult(SingleText::ExtranPMB, output_.ExtraneousPMB);
  PutResult(SingleText::ExtranSecondaries, output_.ExtraneousSecondary + output_.ExtraneousPMB);
  PutResult(SingleText::PMBInfo, output_.PMBInfo);
}

void USSingleImp::StoreCodes() {
  const bool hasAddOn = !output_.AddOn.empty() && output_.AddOnSuppressed == 0;
  PutResult(SingleText::CarrierRoute, output_.CarrierRoute);
  PutResult(SingleText::CountyName, output_.CountyName);
  PutResult(SingleText::CountyCode, output_.GetFIPSCode());
  PutResult(SingleText::CongressionalDistrict, output_.CongressionalDistrict);
  PutResult(SingleText::CityAbbreviated, output_.CityAbbreviated);
  // The check digit is added only when a ZIP+4 add-on is present and not suppressed: delivery
  // point "00" with check digit "5" gives "005", and without a usable add-on it stays "00".
  PutResult(SingleText::DPC, hasAddOn ? output_.DeliveryPoint + output_.CheckDigit : output_.DeliveryPoint);
  PutResult(SingleText::CassOrigDP, output_.CassOrigDeliveryPoint);
  PutResult(SingleText::DPBarcode, output_.GetDeliveryPointBarcode());
  PutResult(SingleText::LotNumber, output_.LotNumber);
  // Plain numbers have no remembered host value; after a failed check EmptyResults sets them to
  // zero.
  matchCodeWord = output_.MatchCodeWord;
  PutResult(SingleText::AddressCorrectionFootnote, output_.GetAddressCorrectionFootnotes());
  PutResult(SingleText::DPVFootnote, output_.FormatDPVFootnotes());
  PutResult(SingleText::DPVEnhancedIndicator, output_.DPVEnhancedIndicator);
  PutResult(SingleText::DPVNoStatReason, output_.DPVNoStatReason);
  PutResult(SingleText::DPVNonDeliveryDays, output_.DPVNonDeliveryDays);
  dsfDeliveryType = output_.DSFDeliveryType;
  dsfDropCount = output_.DSFDropCount;
  PutResult(SingleText::LACSFootnote, output_.LACSLinkFootnote);
  PutResult(SingleText::LACSIndicator, output_.LACSLinkIndicator);
  PutResult(SingleText::SuiteLinkFootnote, output_.SuiteLinkFootnote);
}

void USSingleImp::StoreGeocode() {
  // The geocode fields then stay empty, as EmptyResults left them at the start of the check.
  if (!prefs_.geocodingRequested) return;
  if (!output_.GeoRecord) {
    // Tells the host that geocoding was requested but gave no record; an empty footnote means it
    // was not requested.
    PutResult(SingleText::GeocodeFootnote, "00");
    return;
  }
  const auto& geo = *output_.GeoRecord;
  // Coordinates become texts with five decimals, so 40.5 reads "40.50000".
  PutResult(SingleText::GeocodeLatitude, FormatFixedFloat(geo.Latitude));
  PutResult(SingleText::GeocodeLongitude, FormatFixedFloat(geo.Longitude));
  PutResult(SingleText::GeocodeFootnote, geo.GetFootnoteText());
  PutResult(SingleText::GeocodeMSACode, geo.MsaCode);
  PutResult(SingleText::GeocodeCensusTract, geo.CensusTract);
  PutResult(SingleText::GeocodeCensusBlock, geo.CensusBlock);
}

CGenericError USSingleImp::RunCandidateMatch() {
  try {
    CGenericError error = RequirePrepared();
    if (error.IsError()) return error;
    FillMatchingInput();
    // Emptied first, so nothing of an earlier record can be stored as this one's lines.
    output_.Clear();
    prefs_.casingOff = candidateMatchFlag;
    error = module_.RunCandidateMatchEntry(input_, prefs_, output_);
    // Only the address lines are taken over; parsed parts, codes and the summary keep what they
    // had.
    if (error.code >= 0) StoreAddressLines();
    return error;
  } catch (...) {
    // Unlike the other two matching calls, this one also publishes an unexpected failure as the
    // thread's error information.
    return SingleCaughtError(std::current_exception());
  }
}

CGenericError USSingleImp::SearchCandidates() {
  try {
    CGenericError error = RequirePrepared();
    if (error.IsError()) return error;
    FillMatchingInput();
    output_.Clear();
    prefs_.casingOff = candidateMatchFlag;
    prefs_.blockOption = !Text(SingleText::AddressBlock).empty();
    error = module_.SearchCandidatesForRecord(input_, prefs_, output_);
    // The counterpart of RunCandidateMatch: this call fills the parsed parts, such as city, state
    // and ZIP code, and leaves the address lines alone.
    if (!error.IsError()) StoreParsedComponents();
    return error;
  } catch (const CGenericError& e) {
    return e;
  } catch (...) {
    return CGenericError::CGenericErrorFromResult("Unexpected exception in SearchCandidates", kSingleUnexpected);
  }
}

void USSingleImp::GetAddressLines(bool retry, std::string& line1, std::string& line2, std::string& lastLine) {
  for (;;) {
    lastLine = Text(SingleText::LastLine);
    // A last line in its own field wins as a whole; only when it is empty is one put together, as
    // "SPRINGFIELD", "IL" and "62704" give "SPRINGFIELD IL 62704".
    if (lastLine.empty()) {
      lastLine = SingleJoinWithBlank(SingleJoinWithBlank(Text(SingleText::City), Text(SingleText::State)),
                                     Text(SingleText::ZipCode));
    }
    line1 = Text(SingleText::AddressLine1);
    line2 = Text(SingleText::AddressLine2);
    const bool allEmpty = line1.empty() && line2.empty() && lastLine.empty();
    // A second round is worth it only if the caller asked for it, all three lines are empty and
    // there is an address block to derive them from.
    if (!retry || !allEmpty || Text(SingleText::AddressBlock).empty()) return;
    // The order matters: the search stores parsed parts into the fields, and the candidate match
    // takes its input from those fields. Their errors are not passed on; if both fail, the next
    // round returns empty lines.
    SearchCandidates();
    RunCandidateMatch();
    // Limits the loop to two rounds, even when the lines are still empty.
    retry = false;
  }
}

int USSingleImp::BrowseAddress() {
  // Only reports whether the task is in a usable state: a failed preparation comes first, with its
  // stored code, and then a LoadDatafiles that is off.
  if (prepareResult_ < 0) return prepareResult_;
  const CGenericError error = CheckDataFilesLoaded(std::string(), "BrowseAddress");
  return error.IsError() ? error.code : 0;
}

int USSingleImp::ClearFields() {
  for (int i = 0; i < static_cast<int>(SingleText::Count); ++i) {
    // Fields marked as not cleared in the field list, the country among them, keep their text from
    // one address to the next.
    if (!kSingleTextCleared[i]) continue;
    texts_[i].clear();
    // The remembered text has to go as well, or a failed check would bring back what was just
    // cleared.
    answerHeld_[i] = false;
    answerInputs_[i].clear();
  }
  matchCodeWord = 0;
  dsfDeliveryType = 0;
  dsfDropCount = 0;
  userFlag = false;
  try {
    summary_.Reset();
  } catch (...) {
    // The text fields are already empty at this point; only the reset of the summary failed.
    return kSingleUnexpected;
  }
  return 0;
}

int USSingleImp::CloseDatafiles() {
  try {
    // The same call as in the constructor. It concerns the module alone, so the address fields and
    // their texts stay.
    module_.ResetOptionsAndCloseFiles();
    return 0;
  } catch (...) {
    return kSingleUnexpected;
  }
}

std::string USSingleImp::GetAddressLine() const {
  const std::string& line1 = Text(SingleText::AddressLine1);
  const std::string& line2 = Text(SingleText::AddressLine2);
  if (line2.empty()) return line1;
  std::string joined = line1.empty() ? std::string() : AddressMatching::Parsing::TrimmedCopy(line1) + output_.LineSeparator;
  return joined + line2;
}

int USSingleImp::GetCountyNumber() const {
  int value = 0;
  for (char c : Text(SingleText::CountyCode)) {
    // Reads the leading digits only: "17167" gives 17167, "17A" gives 17 and an empty code gives
    // 0.
    if (!platform::ascii::IsDigit(c)) break;
    // Keeps the next step from overflowing: the value is at most 100000000 here, so the result is
    // at most 1000000009. Digits after that are dropped, and "1234567890" gives 123456789.
    if (value > 100000000) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string USSingleImp::GetResultText(bool wantLong) const {
  // Uses the code of the summary; before any check that is -1, for which the text is empty.
  return AddressMatching::Parsing::GetResultCodeText(summary_.GetResultCode(), wantLong);
}

std::string USSingleImp::GetResultCodeText(int code, bool lowBitsOnly, bool wantLong) {
  // Lets a whole match code word be passed in: 0x7E00 has only upper bits set and gives the same
  // text as 0.
  if (lowBitsOnly) code = static_cast<int>(ML::CodeWordLowBits(static_cast<std::uint32_t>(code)));
  return AddressMatching::Parsing::GetResultCodeText(code, wantLong);
}

std::string USSingleImp::GetFieldValue(int fieldId) const {
  // Computed values are answered first, so an id listed here never reaches the text table below.
  switch (fieldId) {
    case 23: return std::to_string(matchCodeWord);
    case 24: return std::to_string(summary_.GetResultCode());
    case 54: return std::string(1, summary_.GetRecordTypeLetter());
    // A fixed answer; the text in the Country field does not change it.
    case 102: return "US";
    case 149: return SingleFlagText(summary_.GetDPVCoded() != 0);
    case 150: return SingleFlagText(summary_.GetDPVCMRA() != 0);
    case 350: return SingleFlagText(summary_.GetDPVVacant() != 0);
    case 357: return SingleFlagText(summary_.GetDPVNoStat() != 0);
    case 490: return SingleFlagText(summary_.GetDPVPBSA() != 0);
    case 524: return SingleFlagText(summary_.GetDSFEducational() != 0);
    case 527: return SingleFlagText(summary_.GetDSFBusiness() != 0);
    case 530: return SingleFlagText(summary_.GetDSFSeasonal() != 0);
    case 533: case 583: return SingleFlagText(summary_.GetDPVThrowback() != 0);
    case 542: case 616: return SingleFlagText(summary_.GetDPVDrop() != 0);
    case 552: return SingleFlagText(summary_.GetDSFLACS() != 0);
    case 577: return SingleFlagText(summary_.GetDPVDoorNotAccessible() != 0);
    case 580: return SingleFlagText(summary_.GetDPVNoSecureLocation() != 0);
    case 619: return SingleFlagText(summary_.GetDPVNonDeliveryDay() != 0);
    case 151: return std::string(1, summary_.GetDPVConfirmation());
    case 536: return std::to_string(dsfDeliveryType);
    case 539: return std::to_string(dsfDropCount);
    case 598: return SingleFlagText(poBoxDeliveryOnlyZip);
    // A suppressed add-on reads as empty, in line with StoreCodes, which then leaves out the check
    // digit.
    case 343: return output_.AddOnSuppressed != 0 ? std::string() : output_.AddOn;
    case 348: return output_.ZipCode;
    case 349: return GetAddressLine();
    default: break;
  }
  const int index = SingleTextIndexOfId(fieldId);
  // An unknown id gives an empty text, which a caller can not tell from an empty field.
  return index < 0 ? std::string() : texts_[index];
}

void USSingleImp::SetFieldValue(int fieldId, const std::string& text) {
  // Refused ids are ignored without an error, so a caller learns of it only by reading the field
  // back.
  if (!SingleIdIsWritable(fieldId)) return;
  const int index = SingleTextIndexOfId(fieldId);
  if (index < 0) return;
  texts_[index] = text;
  // As in SetText, the host's new text cancels the remembered one.
  answerHeld_[index] = false;
}

}  // namespace USImplementation
