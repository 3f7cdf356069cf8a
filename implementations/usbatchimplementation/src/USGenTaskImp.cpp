/*
 * Runs the life cycle common to the batch tasks: properties are read and written, a task is
 * prepared and validated, blocks of delimited records are processed, and the task is ended. The
 * order is PrepareTask, ValidateProperties, any number of Update calls, then EndTask; two flags,
 * prepared_ and validated_, enforce it. A property request is tried against the task's own fields
 * first and falls through to a property store created on first use. Update parses a block into a
 * working record set, hands each record to DoWorkOnUpdateRec and formats the result. Exceptions
 * caught in these operations mostly pass through CaughtTaskError, which publishes them as the
 * thread's error information.
 */
#include "usbatch/USGenTaskImp.h"

#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileInfo.h"
#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"
#include "platform/comerror.h"
#include "platform/libexception.h"

namespace USImplementation {

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

// Lines of the generic operations in published errors.
constexpr int kGenEndTaskLine = 300;
// Fixed numbers rather than __LINE__, so moving code about leaves the line reported for each
// operation unchanged.
constexpr int kGenValidateLine = 341;
constexpr int kGenUpdateLine = 541;
constexpr int kGenGetPropertyLine = 823;
constexpr int kGenSetPropertyLine = 1015;

constexpr const char* kGenBuildVersion = "2024.01.02.60130";

// Takes the code before the text, whereas the factory it calls wants the text before the code.
CGenericError GenTaskError(std::int32_t type, std::int32_t code, const std::string& text) {
  return CGenericError::CGenericErrorWithStringAndCode(type, text, code);
}

// Rethrows the exception so that the catch clauses can sort it by type. The pointer must not be
// null, because std::rethrow_exception has no defined behaviour for that; callers pass
// std::current_exception() from inside a handler.
ErrorHandling::CComErrorRecord GenRecordOf(std::exception_ptr caught) {
  using ErrorHandling::CComErrorRecord;
  try {
    std::rethrow_exception(caught);
  } catch (long result) {
    return CComErrorRecord::FromResult(static_cast<std::int32_t>(result), std::string());
  } catch (int result) {
    return CComErrorRecord::FromResult(result, std::string());
  } catch (const CGenericError& e) {
    return CComErrorRecord::FromGenericError(e);
  } catch (const Ostrel::Exception::CException& e) {
    return CComErrorRecord::FromException(e);
  } catch (const platform::ComError& e) {
    return CComErrorRecord::FromComError(e);
  } catch (const std::exception& e) {
    // Stands after the specific types, since handlers are tried in order and a type derived from
    // std::exception would otherwise lose its own record. The std::bad_variant_access thrown by
    // VokraVariantToCString ends here.
    return CComErrorRecord::FromStdException(e);
  } catch (platform::CLibException* e) {
    return CComErrorRecord::FromMfcException(e);
  } catch (...) {
    return CComErrorRecord::FromResult(ResultCode::UnexpectedException, "A ... exception was caught.");
  }
}

// Ids whose date property reads the release date, and the data file of each
// date property.
bool GenIsReleaseDateId(std::int32_t id) {
  // Parity does not tell release dates apart: 230 is a release date and 231 is not, yet 7303 is
  // one and 7304 is not. A new id therefore has to be listed explicitly.
  for (std::int32_t release : {230, 232, 234, 236, 7303, 7305, 7307, 7315, 7317}) {
    if (id == release) return true;
  }
  return false;
}

// An id accepted here also needs a case in GenDateFile, or its date would be looked up under
// EndOfTable.
bool GenIsDateId(std::int32_t id) {
  if (GenIsReleaseDateId(id)) return true;
  for (std::int32_t date : {231, 233, 235, 237, 7304, 7306, 7308, 7314, 7316}) {
    if (id == date) return true;
  }
  return false;
}

DataFileInfo::ComponentID GenDateFile(std::int32_t id) {
  namespace Ids = DataFileInfo::FileIDs;
  switch (id) {
    case 230: case 231: case 232: case 233: case 7314: case 7315: return Ids::AddressFile;
    case 234: case 235: return Ids::ELot;
    case 236: case 237: return Ids::Dpv;
    case 7303: case 7304: return Ids::LacsLink;
    case 7305: case 7306: return Ids::SuiteLink;
    case 7307: case 7308: return Ids::Geocode;
    case 7316: case 7317: return Ids::Ews;
    default: return Ids::EndOfTable;
  }
}

// The error of a refused block, published as the thread's error information
// with the number of the record in the block that the refusal concerns
// (unless the text already names it).
CGenericError PublishedBlockError(const CGenericError& error, int record) {
  ErrorHandling::CComErrorRecord published = ErrorHandling::CComErrorRecord::FromGenericError(error);
  // rfind with position 0 is a prefix test, so a text that already starts with "Record " does not
  // get a second number.
  if (published.description.rfind("Record ", 0) != 0) {
    published.description = "Record " + std::to_string(record) + ": " + published.description;
  }
  published.file = kGenericTaskSource;
  published.line = kGenUpdateLine;
  published.Publish();
  // The caller gets the error as it came in; the record number, source and line go into the
  // published copy alone.
  return error;
}

// The number in the block of the record a failed parse stopped at: the one
// after the records it accepted, or the first beyond the capacity.
int RefusedRecordNumber(const CVokraDelimRecord& records, int capacity) {
  // With a capacity of 100, a parse that accepted 3 records gives 4, and one that counted 100 or
  // more gives 101.
  return std::min(records.GetRecordsParsed(), capacity) + 1;
}

CGenericError GenReadDate(DataFileInfo::ComponentID file, bool release, AddressMatching::DataFiles::CDataFileDate& date) {
  return release ? DataFileInfo::GetDataFileReleaseDate(file, date) : DataFileInfo::GetDataFileDate(file, date);
}

}  // namespace

// Turns a caught exception into a returned error in two steps: the record is published as error
// information, then the error is built back from it. A null context leaves the operation text
// alone, and a null logDomain skips logging. Call it from a catch block.
CGenericError CaughtTaskError(std::exception_ptr caught, const char* source, int line, const char* logDomain,
                              const char* context) {
  ErrorHandling::CComErrorRecord record = GenRecordOf(caught);
  record.file = source;
  record.line = line;
  if (context != nullptr) record.operation = context;
  if (logDomain != nullptr) record.Log(logDomain);
  const std::int32_t result = record.Publish();
  CGenericError error = CGenericError::FromErrorInfo(result);
  // A failure in flight stays a failure when what was thrown is a code that
  // does not read as one.
  error.type = ErrorType::FailedResult;
  return error;
}

platform::CString VokraVariantToCString(const VokraVariant& value) {
  // A variant is valueless when an earlier assignment to it threw; raising here lets the calling
  // operation report that as an ordinary failure.
  if (value.valueless_by_exception()) throw std::bad_variant_access();
  return platform::CString(value.ToStdString());
}

// The batch kind is mapped to the record list type and other kinds are taken as they are. The
// range is not checked until PrepareTask, which refuses anything outside 1 to 3.
USGenTaskImp::USGenTaskImp(int kind)
    : taskType_(kind == kBatchTaskKind ? kRecordListTaskType : kind),
      prefs_(std::make_unique<AddressMatching::MatchingLogic::CMatchingPrefs>()) {
  prefs_->Reset();
}

USGenTaskImp::~USGenTaskImp() {
  try {
    // The qualified name fixes the call to this class's EndTask. The catch is needed because an
    // exception leaving a destructor would terminate the program.
    USGenTaskImp::EndTask();
  } catch (...) {
  }
  // EndTask releases the records only for a prepared task, so they are dropped here for the
  // remaining case.
  records_.reset();
}

// GetPropertyImp and SetPropertyImp ask this first, so a case in the task-level switches has no
// effect for an id that is refused here.
bool USGenTaskImp::IsValidPropertyId(std::int32_t id) const {
  switch (id) {
    case 150: case 151: case 175: case 176: case 200: case 201: case 202: case 203: case 205: case 605:
    case 7270: case 7271: case 7294: case 7300: case 7301:
      return true;
    default:
      return false;
  }
}

CGenericError USGenTaskImp::InvalidPropertyError(std::int32_t id) const {
  return GenTaskError(ErrorType::InvalidArgument, ResultCode::InvalidArgument,
                      "The property ID " + std::to_string(id) + " is invalid for the " + GetTaskName() + ".");
}

CGenericError USGenTaskImp::EnsurePropertyStore() {
  if (storeOwner_) return CGenericError();
  // The store is reset before it is assigned to the member, so if creation or Reset throws,
  // storeOwner_ stays empty and the next call tries again.
  auto store = std::make_shared<CUSProperties>();
  store->Reset();
  storeOwner_ = std::move(store);
  return CGenericError();
}

bool USGenTaskImp::HasInputField(std::int32_t id) const {
  return prepared_ && taskType_ == kRecordListTaskType && records_ && records_->HasInputField(id);
}

bool USGenTaskImp::HasOutputField(std::int32_t id) const {
  return prepared_ && taskType_ == kRecordListTaskType && records_ && records_->HasOutputField(id);
}

std::string USGenTaskImp::FormatTimeText(std::int64_t seconds, const char* format) {
  // The seconds are rendered in the local time zone of the process, so the same value can give
  // different days on differently configured machines.
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) throw platform::ComError(platform::E_INVALIDARG);
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  // strftime returns 0 when the text does not fit, and the buffer contents are then unspecified,
  // so an empty string is returned instead of reading them.
  return length == 0 ? std::string() : std::string(text, length);
}

CGenericError USGenTaskImp::GetDateProperty(std::int32_t id, VokraVariant& value) {
  const bool release = GenIsReleaseDateId(id);
  AddressMatching::DataFiles::CDataFileDate date;
  // For these two ids the Rdi file must be readable too, and its error is returned first. The date
  // reported still comes from the address file, which GenDateFile names for both.
  if (id == 7314 || id == 7315) {
    const CGenericError rdi = GenReadDate(DataFileInfo::FileIDs::Rdi, release, date);
    if (rdi.IsError()) return rdi;
  }
  const CGenericError read = GenReadDate(GenDateFile(id), release, date);
  if (read.IsError()) return read;
  value = FormatTimeText(date.ToTime(), "%m/%d/%Y");
  return CGenericError();
}

// Returns true when the id is handled here, with the outcome in error; false sends GetPropertyImp
// on to the property store. Cases that cannot fail leave error as the caller passed it.
bool USGenTaskImp::GetTaskLevelProperty(std::int32_t id, VokraVariant& value, CGenericError& error) {
  namespace Id = TaskLevelId;
  switch (id) {
    case Id::DataFileLocation: value = DataFileInfo::GetDataFileFolder(DataFileInfo::FileIDs::AddressFile); return true;
    case Id::FieldDelimiter: value = fieldDelimiter_; return true;
    case Id::RecordDelimiter: value = recordDelimiter_; return true;
    case Id::InputFieldList: value = std::string(inputList_.GetString()); return true;
    case Id::OutputFieldList: value = std::string(outputList_.GetString()); return true;
    case Id::BatchCapacity: value = static_cast<std::int32_t>(capacity_); return true;
    case Id::PrepareTime: value = static_cast<std::int32_t>(prepareTime_); return true;
    case Id::CounterList: value = std::string(statistics_.FormatValueList(false).GetString()); return true;
    case Id::ShortCounterList: value = std::string(statistics_.FormatValueList(true).GetString()); return true;
    case Id::KeyedStatistics: value = std::string(statistics_.FormatIdValueList().GetString()); return true;
    case Id::BuildVersion: value = std::string(kGenBuildVersion); return true;
    case Id::RecordCount: value = static_cast<std::int32_t>(recordCount_); return true;
    case Id::AddressDataMonth: {
      AddressMatching::DataFiles::CDataFileDate date;
      (void)DataFileInfo::GetDataFileReleaseDate(DataFileInfo::FileIDs::AddressFile, date);
      value = FormatTimeText(date.ToTime(), "%B %Y");
      return true;
    }
    // These three read as true whatever was set; the setter ignores the value given for each of
    // them.
    case Id::UseDPV: case Id::UseLACS: case Id::UseSuiteLink: value = true; return true;
    case Id::Customization1: case Id::Customization2: case Id::Customization3:
      // The offset from the first id is the array index, so the three customization ids must stay
      // consecutive.
      value = std::string(texts_.customization[static_cast<std::size_t>(id - Id::Customization1)].GetString());
      return true;
    case Id::UseDSF: value = prefs_->dsf2Enabled; return true;
    case Id::StatisticsText: value = std::string(texts_.further.GetString()); return true;
    case Id::SuggestionFieldDelimiter: value = suggestionFieldDelimiter_; return true;
    case Id::SuggestionRecordDelimiter: value = suggestionRecordDelimiter_; return true;
    default: break;
  }
  if (GenIsDateId(id)) {
    error = GetDateProperty(id, value);
    return true;
  }
  return false;
}

CGenericError USGenTaskImp::GetPropertyImp(std::int32_t id, VokraVariant& value) {
  try {
    if (!IsValidPropertyId(id)) return InvalidPropertyError(id);
    CGenericError error = EnsurePropertyStore();
    if (error.IsError()) return error;
    if (GetTaskLevelProperty(id, value, error)) return error;
    platform::CString text;
    // A string the store cannot supply is answered with an empty value and success, so callers
    // cannot tell an unset property from an empty one.
    if (Store()->GetStringProperty(id, text).IsError()) {
      value = std::string();
    } else {
      value = std::string(text.GetString());
    }
    return CGenericError();
  } catch (...) {
    return CaughtTaskError(std::current_exception(), kGenericTaskSource, kGenGetPropertyLine);
  }
}

// True means the id was dealt with here, even when error holds a refusal; false lets
// SetPropertyImp write to the store. Conversions may throw, and SetPropertyImp catches that.
bool USGenTaskImp::SetTaskLevelProperty(std::int32_t id, const VokraVariant& value, CGenericError& error) {
  namespace Id = TaskLevelId;
  switch (id) {
    case Id::DataFileLocation:
      // The folder has to be chosen before PrepareTask. That works because SetPropertyImp creates
      // the store itself and does not need a prepared task.
      if (prepared_) {
        error = GenTaskError(ErrorType::InvalidArgument, ResultCode::CallSequence,
                             "The \"DATAFILE_LOCATION\" property can not be set after PrepareTask is called.");
      } else {
        // A failed write is reported, whether the locator returns it or raises it.
        const std::string folder = VokraVariantToCString(value).GetString();
        error = DataFileInfo::UsesRegistryLocator()
                    ? DataFileInfo::RegSetDataFileLocation(DataFileInfo::FileIDs::AddressFile, folder)
                    : DataFileInfo::IniSetDataFileLocation(DataFileInfo::FileIDs::AddressFile, folder);
      }
      return true;
    case Id::FieldDelimiter:
      // The delimiter is kept in three places: this field for reading back, the record set if one
      // exists, and the store. They must change together.
      fieldDelimiter_ = value.ToChar();
      if (records_) records_->SetFieldDelimiter(fieldDelimiter_);
      (void)Store()->SetPropertyFromVariant(id, platform::CString(), VokraVariant(fieldDelimiter_));
      return true;
    case Id::RecordDelimiter:
      recordDelimiter_ = value.ToChar();
      if (records_) records_->SetRecordDelimiter(recordDelimiter_);
      return true;
    // PrepareTask empties both field lists, so they have to be set after it.
    case Id::InputFieldList: inputList_ = VokraVariantToCString(value); return true;
    case Id::OutputFieldList: outputList_ = VokraVariantToCString(value); return true;
    case Id::BatchCapacity:
      // Values below 1 are raised to 1: both 0 and -5 give a capacity of 1.
      capacity_ = std::max(1, static_cast<int>(value.ToInt()));
      if (records_) records_->SetBatchCapacity(capacity_);
      return true;
    case Id::PrepareTime: prepareTime_ = value.ToInt(); return true;
    case Id::RecordCount: recordCount_ = value.ToInt(); return true;
    case Id::UnitOutput: {
      const std::int32_t unit = value.ToInt();
      // The unsigned cast checks both ends at once: -1 becomes 4294967295 and is refused along
      // with 3 and above.
      if (static_cast<std::uint32_t>(unit) > 2) {
        throw GenTaskError(ErrorType::FailedResult, ResultCode::InvalidArgument, "UnitOutput must be 0, 1 or 2");
      }
      error = Store()->SetPropertyFromVariant(id, platform::CString(), value);
      return true;
    }
    case Id::UseDPV: case Id::UseLACS: return true;
    case Id::UseSuiteLink: error = Store()->SetPropertyFromVariant(id, platform::CString(), VokraVariant(true)); return true;
    case Id::Customization1: case Id::Customization2: case Id::Customization3:
      texts_.customization[static_cast<std::size_t>(id - Id::Customization1)] = VokraVariantToCString(value);
      return true;
    case Id::PrinterList:
      error = GenTaskError(ErrorType::OutOfSequence, ResultCode::CallSequence,
                           "The VOKRA_PRINTER_LIST property can not be set.");
      return true;
    case Id::UseDSF: prefs_->dsf2Enabled = value.ToBool(); return true;
    case Id::StatisticsText: texts_.further = VokraVariantToCString(value); return true;
    case Id::SuggestionFieldDelimiter:
      suggestionFieldDelimiter_ = value.ToChar();
      return true;
    case Id::SuggestionRecordDelimiter:
      suggestionRecordDelimiter_ = value.ToChar();
      return true;
    default: return false;
  }
}

CGenericError USGenTaskImp::SetPropertyImp(std::int32_t id, const VokraVariant& value) {
  try {
    if (!IsValidPropertyId(id)) return InvalidPropertyError(id);
    if (value.valueless_by_exception()) {
      return GenTaskError(ErrorType::InvalidArgument, ResultCode::InvalidArgument,
                          "Invalid value passed to SetPropertyImp!");
    }
    CGenericError error = EnsurePropertyStore();
    if (error.IsError()) return error;
    if (SetTaskLevelProperty(id, value, error)) return error;
    return Store()->SetPropertyFromVariant(id, platform::CString(), value);
  } catch (...) {
    return CaughtTaskError(std::current_exception(), kGenericTaskSource, kGenSetPropertyLine);
  }
}

CGenericError USGenTaskImp::PrepareTask() {
  prepared_ = false;
  validated_ = false;
  inputList_ = platform::CString();
  outputList_ = platform::CString();
  CGenericError result;
  try {
    // This return leaves before prepareTime_ is written, so a refused task type keeps the earlier
    // time and stays unprepared.
    if (taskType_ < 1 || taskType_ > 3) {
      return GenTaskError(ErrorType::FailedResult, kComponentNotAvailable, "Unimplemented task type.");
    }
    result = EnsurePropertyStore();
    if (result.code >= 0) prepared_ = true;
  } catch (...) {
    result = CGenericError::CGenericErrorOfType(ErrorType::FailedResult);
    result.code = ResultCode::UnexpectedException;
  }
  // Keeps the low 32 bits of the clock, so times from 19 January 2038 onward come out negative.
  prepareTime_ = static_cast<int>(static_cast<std::int64_t>(std::time(nullptr)) & 0xFFFFFFFF);
  return result;
}

CGenericError USGenTaskImp::ValidateProperties() {
  if (!prepared_) {
    return GenTaskError(ErrorType::OutOfSequence, ResultCode::CallSequence,
                        "PrepareTask must be called before ValidateProperties.");
  }
  try {
    if (taskType_ == kRecordListTaskType) {
      // Thrown rather than returned, so that a refusal by the task's own checks is published by
      // the handler below like any other failure.
      ValidateTaskProperties().ThrowIfError();
    } else if (taskType_ != 1 && taskType_ != 3) {
      throw platform::ComError(platform::E_FAIL);
    }
    validated_ = true;
    return CGenericError();
  } catch (...) {
    return CaughtTaskError(std::current_exception(), kGenericTaskSource, kGenValidateLine);
  }
}

CGenericError USGenTaskImp::Update(const std::string& input, std::string& output) {
  if (!prepared_ || !validated_) {
    return GenTaskError(ErrorType::OutOfSequence, ResultCode::CallSequence,
                        "PrepareTask and ValidateProperties must be called before Update.");
  }
  if (taskType_ != kRecordListTaskType) {
    return GenTaskError(ErrorType::OutOfSequence, ResultCode::CallSequence,
                        "Wrong task type specified for update method.");
  }
  try {
    // The working set is renewed from records_ for each block, so parsing and record work are done
    // on it rather than on records_.
    working_.RenewFrom(*records_);
    CVokraDelimRecord& working = working_;
    platform::CString message;
    // The count is stored in the member, so the RecordCount property reports the latest block,
    // including the zero or negative result of a refused one.
    recordCount_ = working.ParseInput(input, &message);
    if (recordCount_ <= 0) {
      return PublishedBlockError(GenTaskError(ErrorType::InvalidArgument, ResultCode::InputRecord, message.GetString()),
                                 RefusedRecordNumber(working, capacity_));
    }
    CGenericError last;
    for (int slot = 0; slot < recordCount_; ++slot) {
      last = DoWorkOnUpdateRec(slot, working);
      // The first record with a type other than None ends the block, and output is left untouched
      // because formatting has not begun. Slots count from 0 and published numbers from 1, so slot
      // 2 is reported as "Record 3: ".
      if (last.type != ErrorType::None) return PublishedBlockError(last, slot + 1);
    }
    if (!working.FormatOutput(output, &message)) {
      return PublishedBlockError(GenTaskError(ErrorType::InvalidArgument, ResultCode::InputRecord, message.GetString()),
                                 1);
    }
    return last;
  } catch (...) {
    return CaughtTaskError(std::current_exception(), kGenericTaskSource, kGenUpdateLine);
  }
}

// Works in place: text is replaced only when the whole block succeeds. On failure it keeps the
// input, and the error type is returned as the number.
int USGenTaskImp::UpdateText(std::string& text) {
  std::string output;
  const CGenericError error = Update(text, output);
  if (error.type != ErrorType::None) return error.type;
  text = std::move(output);
  return 0;
}

void USGenTaskImp::ReleaseRecordSet() { records_.reset(); }

CGenericError USGenTaskImp::EndTask() {
  CGenericError result;
  try {
    if (prepared_) ReleaseRecordSet();
    prefs_->Reset();
    // Drops this task's share of the store. Properties kept there do not carry over, since the
    // next property call or PrepareTask creates a fresh one.
    storeOwner_.reset();
  } catch (...) {
    result = CaughtTaskError(std::current_exception(), kGenericTaskSource, kGenEndTaskLine);
  }
  // Cleared even when the cleanup failed, so Update refuses to run until the task is prepared and
  // validated again.
  prepared_ = false;
  validated_ = false;
  return result;
}

int USGenTaskImp::EndTaskType() { return EndTask().type; }

}  // namespace USImplementation
