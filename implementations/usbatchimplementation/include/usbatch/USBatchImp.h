#pragma once
// The CASS batch task: a record-list task that matches every record of a
// delimited input text with its own matching module, reuses results stored
// in the records when the recoding mode allows it, can split personal names,
// and writes the delimited output records.

#include <cstdint>
#include <memory>
#include <string>

#include "matchinglogic/MatchResultSummary.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "usbatch/NameParser.h"
#include "usbatch/USGenTaskImp.h"

namespace USImplementation {

constexpr const char* kBatchTaskSource = "implementations/usbatchimplementation/usbatchimp";
constexpr const char* kBatchLogDomain = "USImplementation.USBatchImplementation";

class USBatchImp : public USGenTaskImp {
 public:
  // The engine's name parser unless another is given.
  explicit USBatchImp(std::unique_ptr<INameParser> nameParser = CreateNameParser());
  ~USBatchImp() override;

  ErrorHandling::CGenericError PrepareTask() override;
  // PrepareTask as the batch object reports it: 0, or the detail code.
  int PrepareTaskCode();
  ErrorHandling::CGenericError ValidateProperties() override;
  ErrorHandling::CGenericError EndTask() override;
  bool IsValidPropertyId(std::int32_t id) const override;
  std::string GetTaskName() const override { return "CASSTask"; }
  ErrorHandling::CGenericError DoWorkOnUpdateRec(int slot, CVokraDelimRecord& records) override;
  ErrorHandling::CGenericError ValidateTaskProperties() override;
  // 0 with the text, or the read's detail code with the text emptied.
  int GetPropertyAsCString(std::int32_t id, platform::CString& text);

  ErrorHandling::CGenericError CreateRecordSet();
  ErrorHandling::CGenericError CheckFieldLists();
  void ApplyPreferences();
  ErrorHandling::CGenericError InitComponents();
  void LoadReportInformation();
  ErrorHandling::CGenericError Check3553Customization();
  void RecordDone(int slot, CVokraDelimRecord& records,
                  const AddressMatching::MatchingLogic::CMatchResultSummary& summary);

  bool IsNameParsingOn() const { return nameParsingOn_; }
  int GetCertifyFlag() const { return certifyFlag_; }
  const CReleaseInfo& ReleaseInfo() const { return release_; }

 private:
  ErrorHandling::CGenericError CheckDelimiterConflicts();
  ErrorHandling::CGenericError RecordDataDates();
  ErrorHandling::CGenericError StartNameParser();
  void ParseNames(int slot, CVokraDelimRecord& records, const AddressMatching::MatchingLogic::CMatchingPrefs& prefs);
  int ReadStoredInt(std::int32_t id);

  std::unique_ptr<INameParser> nameParser_;
  AddressMatching::MatchingLogic::CMatchingModule module_;
  int certifyFlag_ = 0;
  bool nameParsingOn_ = false;
  CReleaseInfo release_;
  // The matching input of the record being worked. It is kept from record
  // to record so that its texts keep their storage; each record starts with
  // it as new.
  AddressMatching::MatchingLogic::CMatchingInput recordInput_;
};

// The input taken over as the output of a record whose stored result is reused.
void CopyInputToOutput(const AddressMatching::MatchingLogic::CMatchingInput& input, std::uint32_t storedCodeWord,
                       const AddressMatching::MatchingLogic::CMatchingPrefs& prefs,
                       AddressMatching::MatchingLogic::CMatchingOutput& output);

}  // namespace USImplementation
