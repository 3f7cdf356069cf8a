#pragma once
// The generic half of the engine's list-processing task: the lifecycle
// (prepare, validate, update, end) with its call-order rules, property access
// by id (task-level ids held here, every other accepted id in the task's
// property store), the update loop over a working copy of the record set,
// the task statistics, and the convention that turns every failure at the
// task boundary into a published error and a CGenericError.
//
// One host thread drives a task object at a time; only the addition of one
// record to the statistics takes the statistics lock.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "errorhandling/GenericError.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/VokraVariant.h"
#include "parsing/MatchingPrefs.h"
#include "platform/cstring.h"
#include "tasksupport/TaskStatistics.h"
#include "tasksupport/USProperties.h"
#include "usbatch/DelimRecord.h"

namespace USImplementation {

// Task-level property ids.
namespace TaskLevelId {
constexpr std::int32_t DataFileLocation = 100;
constexpr std::int32_t FieldDelimiter = 175;
constexpr std::int32_t RecordDelimiter = 176;
constexpr std::int32_t InputFieldList = 200;
constexpr std::int32_t OutputFieldList = 201;
constexpr std::int32_t BatchCapacity = 202;
constexpr std::int32_t IgnoredByBatchObject = 203;
constexpr std::int32_t PrepareTime = 205;
constexpr std::int32_t CounterList = 210;
constexpr std::int32_t BuildVersion = 212;
constexpr std::int32_t CertifyFlag = 251;
constexpr std::int32_t RecordCount = 258;
constexpr std::int32_t ShortCounterList = 270;
constexpr std::int32_t AddressDataMonth = 271;
constexpr std::int32_t UnitOutput = 286;
constexpr std::int32_t UseDPV = 409;
constexpr std::int32_t UseLACS = 410;
constexpr std::int32_t UseSuiteLink = 412;
constexpr std::int32_t Customization1 = 415;
constexpr std::int32_t Customization2 = 416;
constexpr std::int32_t Customization3 = 417;
constexpr std::int32_t PrinterList = 609;
constexpr std::int32_t KeyedStatistics = 1710;
constexpr std::int32_t UseDSF = 7183;
constexpr std::int32_t StatisticsText = 7225;
constexpr std::int32_t SuggestionFieldDelimiter = 7270;
constexpr std::int32_t SuggestionRecordDelimiter = 7271;
}  // namespace TaskLevelId

// Detail code of a component (or task type) that is not available.
constexpr std::int32_t kComponentNotAvailable = ErrorHandling::Code(0x80040409u);

// Kinds of tasks (given to the constructor) and the task types they become.
constexpr int kBatchTaskKind = 3;
constexpr int kRecordListTaskType = 2;

// Source of the generic task in published errors, and the lines of its
// operations.
constexpr const char* kGenericTaskSource = "implementations/usbatchimplementation/usgenerictask";

// The error an operation returns for a failure in flight: the failure
// described in an error record with the source and line (and, when a log
// domain is given, written there with the context), published as the
// thread's error information and rebuilt from it: type 11 with the record's
// result as detail code.
ErrorHandling::CGenericError CaughtTaskError(std::exception_ptr caught, const char* source, int line,
                                             const char* logDomain = nullptr, const char* context = nullptr);

class USGenTaskImp {
 public:
  explicit USGenTaskImp(int kind);
  virtual ~USGenTaskImp();
  USGenTaskImp(const USGenTaskImp&) = delete;
  USGenTaskImp& operator=(const USGenTaskImp&) = delete;

  virtual ErrorHandling::CGenericError GetPropertyImp(std::int32_t id, VokraVariant& value);
  virtual ErrorHandling::CGenericError Update(const std::string& input, std::string& output);
  virtual ErrorHandling::CGenericError ValidateProperties();
  virtual ErrorHandling::CGenericError PrepareTask();
  virtual ErrorHandling::CGenericError EndTask();
  virtual bool IsValidPropertyId(std::int32_t id) const;
  virtual std::string GetTaskName() const { return "Task"; }
  virtual ErrorHandling::CGenericError DoWorkOnUpdateRec(int slot, CVokraDelimRecord& records) = 0;
  virtual ErrorHandling::CGenericError ValidateTaskProperties() = 0;
  virtual void ReleaseRecordSet();

  ErrorHandling::CGenericError SetPropertyImp(std::int32_t id, const VokraVariant& value);
  // Runs Update on the text: 0 with the output text in place of the input,
  // or the error type with the text unchanged.
  int UpdateText(std::string& text);
  // EndTask's error type (0 on success).
  int EndTaskType();
  ErrorHandling::CGenericError EnsurePropertyStore();
  ErrorHandling::CGenericError InvalidPropertyError(std::int32_t id) const;
  bool HasInputField(std::int32_t id) const;
  bool HasOutputField(std::int32_t id) const;

  bool IsPrepared() const { return prepared_; }
  bool IsValidated() const { return validated_; }
  int GetBatchCapacity() const { return capacity_; }
  int GetRecordCount() const { return recordCount_; }
  const CVokraDelimRecord* RecordSet() const { return records_.get(); }
  const CTaskStatistics& Statistics() const { return statistics_; }
  AddressMatching::MatchingLogic::CMatchingPrefs& Prefs() { return *prefs_; }
  const AddressMatching::MatchingLogic::CMatchingPrefs& Prefs() const { return *prefs_; }

  // "%m/%d/%Y" of the local midnight of a date, from the seconds of ToTime.
  static std::string FormatTimeText(std::int64_t seconds, const char* format);

 protected:
  // The texts the statistics report beside their counters.
  struct ReportTexts {
    std::array<platform::CString, 3> customization;  // 415-417
    platform::CString further;                       // 7225
  };

  CUSProperties* Store() { return storeOwner_.get(); }
  std::unique_ptr<CVokraDelimRecord>& RecordSetSlot() { return records_; }
  void SetValidated(bool on) { validated_ = on; }
  char FieldDelimiter() const { return fieldDelimiter_; }
  char RecordDelimiter() const { return recordDelimiter_; }
  char SuggestionFieldDelimiter() const { return suggestionFieldDelimiter_; }
  char SuggestionRecordDelimiter() const { return suggestionRecordDelimiter_; }
  const platform::CString& InputList() const { return inputList_; }
  const platform::CString& OutputList() const { return outputList_; }
  CTaskStatistics& MutableStatistics() { return statistics_; }
  std::mutex& StatisticsLock() { return statisticsLock_; }
  ReportTexts& Texts() { return texts_; }

 private:
  bool GetTaskLevelProperty(std::int32_t id, VokraVariant& value, ErrorHandling::CGenericError& error);
  bool SetTaskLevelProperty(std::int32_t id, const VokraVariant& value, ErrorHandling::CGenericError& error);
  ErrorHandling::CGenericError GetDateProperty(std::int32_t id, VokraVariant& value);

  int capacity_ = 10;
  std::unique_ptr<CVokraDelimRecord> records_;
  // The record set an update works on, renewed from records_ at each update
  // in the storage of the one before.
  CVokraDelimRecord working_;
  bool prepared_ = false;
  bool validated_ = false;
  char recordDelimiter_ = '\n';
  char fieldDelimiter_ = '\t';
  char suggestionRecordDelimiter_ = 0x1A;
  char suggestionFieldDelimiter_ = 0x19;
  platform::CString inputList_;
  platform::CString outputList_;
  int recordCount_ = 0;
  int taskType_ = 0;
  std::shared_ptr<CUSProperties> storeOwner_;
  CTaskStatistics statistics_;
  ReportTexts texts_;
  std::unique_ptr<AddressMatching::MatchingLogic::CMatchingPrefs> prefs_;
  int prepareTime_ = 0;
  std::mutex statisticsLock_;
};

// The text of a value of any alternative; raises std::bad_variant_access
// for a value without one.
platform::CString VokraVariantToCString(const VokraVariant& value);

}  // namespace USImplementation
