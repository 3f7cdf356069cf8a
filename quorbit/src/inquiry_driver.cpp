/*
 * Runs an address inquiry from the caller's block to the engine and back. The block is written as
 * one input record, a batch task is chosen by the abbreviation preference, and its answer is
 * parsed back into the same block. The tasks are shared by all threads, so set-up and update run
 * under the task's lock; a task is set up by the first inquiry that reaches it and keeps those
 * settings for later ones. An engine failure is kept in the thread's state as its last error.
 */
#include "inquiry_driver.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "bridge_state.h"
#include "engine_properties.h"
#include "platform/export.h"
#include "inquiry_record.h"
#include "output_record.h"

namespace quorbit {
namespace {

// Which setter of the batch task a table row calls, and so how its value is read.
enum class Setter { kInt, kBool, kText };

// Values of the text properties, chosen when the task is set up.
enum TextValue { kNoText, kFieldDelimiterText, kRecordDelimiterText, kInputListText, kOutputListText };

// A value that depends on the inquiry that sets the task up.
inline constexpr int kByAbbreviation = -1;

// One row of the set-up table. For kBool a nonzero value means true; for kText the value is a
// TextValue, not the text itself; for kInt it is passed on, except kByAbbreviation.
struct TaskProperty {
  int id;
  Setter setter;
  int value;  // integer or boolean value; the text for kText
};

// The task properties of the set-up, in the order they are set.
constexpr TaskProperty kSetUpProperties[] = {
    {kCertifyFlagProperty, Setter::kInt, 1},
    {kReviewErrorsProperty, Setter::kBool, 0},
    {kCasingProperty, Setter::kInt, 0},
    {kPrimaryAddressOutputProperty, Setter::kInt, 0},
    {kUnitOutputProperty, Setter::kInt, 0},
    {kPmbOutputProperty, Setter::kInt, 0},
    {kFirmOutputProperty, Setter::kInt, 0},
    {kPreDirectionalFormatProperty, Setter::kInt, 0},
    {kSuffixFormatProperty, Setter::kInt, 0},
    {kPostDirectionalFormatProperty, Setter::kInt, 0},
    {kUnitDesignatorFormatProperty, Setter::kInt, 0},
    {kRuralRouteFormatProperty, Setter::kInt, 0},
    {kHighwayContractFormatProperty, Setter::kInt, 0},
    {kPoBoxFormatProperty, Setter::kInt, 0},
    {kKeepExtraPrimaryDataProperty, Setter::kInt, 0},
    {kMatchingLogicLevelProperty, Setter::kInt, 1},
    {kRecordsPerUpdateProperty, Setter::kInt, 1},
    {kFieldDelimiterProperty, Setter::kText, kFieldDelimiterText},
    {kRecordDelimiterProperty, Setter::kText, kRecordDelimiterText},
    {kInputFieldListProperty, Setter::kText, kInputListText},
    {kOutputFieldListProperty, Setter::kText, kOutputListText},
    {kSuiteLinkExtraneousSecondaryProperty, Setter::kInt, 1},
    {kForceLineOneAsPrimaryProperty, Setter::kBool, 1},
    {kCityFormatProperty, Setter::kInt, 0},
    {kAssignRdiProperty, Setter::kInt, 1},
    {kUpdateUncorrectedCityStateZipProperty, Setter::kBool, 1},
    {kAbbreviateAddressLineProperty, Setter::kInt, kByAbbreviation},
};

// Returns a reference: the delimiters and the input list are static, but the output list belongs
// to the caller and must outlive the use of the result.
const std::string& PropertyText(int value, const std::string& outputList) {
  static const std::string fieldDelimiter(1, kFieldDelimiter);
  static const std::string recordDelimiter(1, kRecordDelimiter);
  switch (value) {
    case kFieldDelimiterText: return fieldDelimiter;
    case kRecordDelimiterText: return recordDelimiter;
    case kInputListText: return InputFieldList();
    default: return outputList;
  }
}

int SetProperty(ITolvaneBatch& batch, const TaskProperty& property, const ZIP4_PARM& parm,
                const std::string& outputList) {
  switch (property.setter) {
    case Setter::kBool: return batch.SetBoolProperty(property.id, property.value != 0);
    case Setter::kText: return batch.SetStringProperty(property.id, PropertyText(property.value, outputList).c_str());
    case Setter::kInt: break;
  }
  // A row holding -1 becomes 1 or 0 by what this block asks for, so -1 cannot serve as an ordinary
  // integer value in the table.
  int value = property.value == kByAbbreviation ? (WantsAbbreviatedLines(parm) ? 1 : 0) : property.value;
  return batch.SetIntProperty(property.id, value);
}

// Prepares the task, sets its properties and validates them; the task
// counts as set up only when every step succeeded. Runs under the task's
// lock.
int SetUpTask(InquiryTask& slot, const ZIP4_PARM& parm) {
  ITolvaneBatch& batch = *slot.task;
  int result = batch.PrepareTask();
  if (result != 0) return result;
  // Decided once for the task, from the block of the inquiry that sets it up.
  bool geocode = WantsGeocode(parm);
  std::string outputList = BuildOutputFieldList(geocode);
  for (const TaskProperty& property : kSetUpProperties) {
    result = SetProperty(batch, property, parm, outputList);
    if (result != 0) return result;
  }
  result = batch.ValidateProperties();
  if (result != 0) return result;
  // Reached only after every property was accepted and validated. An earlier return leaves the
  // flag unset, so the next inquiry begins again at PrepareTask.
  slot.setUp = true;
  slot.geocodeListed = geocode;
  return 0;
}

// The engine's error types an inquiry meets, in words.
struct EngineErrorText {
  int type;
  const char* text;
};

constexpr EngineErrorText kEngineErrorTexts[] = {
    {kNoBatchTask, "the bridge is not open"},
    {2, "the engine refused the inquiry's record"},
    {6, "the engine ran out of memory"},
    {8, "the engine found a data file damaged"},
    {11, "a step of the engine failed"},
};

// The engine's error type of a damaged data file; recorded as a failed
// read, so that z4geterror reports ERROR_FILE_READ.
constexpr int kDataFileCorrupt = 8;
// The constant exceeds the largest signed 32-bit value, so the cast makes the recorded code
// negative.
constexpr std::int32_t kFileReadError = static_cast<std::int32_t>(0x800404D7u);

// A failed inquiry becomes the thread's last error, unless that already
// names what failed: a data file the open found unreadable.
void RecordInquiryFailure(int result) {
  BridgeThreadState& state = ThreadState();
  // The first failure wins: a later one does not replace a code that is already there.
  if (state.lastErrorCode != 0) return;
  const char* words = "the engine failed the inquiry";
  for (const EngineErrorText& row : kEngineErrorTexts) {
    // A result without a row keeps the general words; its number still appears in the text.
    if (row.type == result) words = row.text;
  }
  const std::string text = "z4adrinq: " + std::string(words) + " (engine result " + std::to_string(result) + ") - ";
  // Result 8 is stored as the file read error, while the diagnostic text still says "engine result
  // 8".
  state.lastErrorCode = result == kDataFileCorrupt ? kFileReadError : result;
  state.lastErrorFile = 0;
  // Zeroed first, so a shorter message leaves no tail of an older one.
  state.diagnostics.fill('\0');
  text.copy(state.diagnostics.data(), std::min(text.size(), kDiagnosticsLength));
}

std::shared_ptr<InquiryTask> SelectBatchTask(char abbreviation) {
  const BridgeEngines& engines = Process().engines;
  return abbreviation == 'Y' ? engines.SecondInquiryTask() : engines.FirstInquiryTask();
}

}  // namespace

int ProcessInquiryRecord(const ZIP4_PARM& parm, const std::string& input, std::string& output,
                         bool& geocodeListed) {
  // Holding a shared pointer keeps the slot alive until this inquiry is done with it.
  std::shared_ptr<InquiryTask> slot = SelectBatchTask(parm.rsvd4[Z4_RSVD4_ABADL_PREF]);
  if (slot == nullptr) return kNoBatchTask;
  // Held from the set-up test through Update, so two threads cannot set the task up twice or run
  // records through it at once.
  std::lock_guard<std::mutex> hold(slot->lock);
  if (!slot->setUp) {
    int result = SetUpTask(*slot, parm);
    if (result != 0) return result;
  }
  IKvString* answer = nullptr;
  int result = slot->task->Update(input.c_str(), &answer);
  // Owned before the result is looked at, so the answer is freed on failure too.
  std::unique_ptr<IKvString> owned(answer);
  if (result == 0 && owned != nullptr) {
    const char* text = owned->GetString();
    output = text == nullptr ? "" : text;
  }
  // Taken from the slot, not from this block, because the output list was fixed at set-up. The
  // parser needs it to know whether three geocode fields sit within the record.
  geocodeListed = slot->geocodeListed;
  return result;
}

int RunAddressInquiry(ZIP4_PARM* parm) {
  if (parm == nullptr) return 1;
  // An exception, such as a failed allocation, ends here as 1 and is not recorded as the last
  // error; no engine result exists to report.
  try {
    std::string input;
    WriteInputRecord(*parm, Process().engines.ProductFlag(), input);
    std::string output;
    bool geocodeListed = false;
    int result = ProcessInquiryRecord(*parm, input, output, geocodeListed);
    if (result != 0) {
      RecordInquiryFailure(result);
      return result;
    }
    // The parser's own result becomes the result of the inquiry.
    return ParseOutputRecord(*parm, output, geocodeListed);
  } catch (...) {
    return 1;
  }
}

}  // namespace quorbit

// Needs no GuardExport, since RunAddressInquiry catches everything itself.
extern "C" OSTREL_EXPORT int z4adrinq(ZIP4_PARM* parm) { return quorbit::RunAddressInquiry(parm); }

// The two integers are ignored; the inquiry is the same as z4adrinq's.
extern "C" OSTREL_EXPORT int z4adrmultiplelinesinq(ZIP4_PARM* parm, std::int32_t, std::int32_t) {
  return quorbit::RunAddressInquiry(parm);
}
