#pragma once
// What a task reports about its run: counts of records by their match
// results, start and stop times and a few texts, as quoted lists; and the
// release code of the installed address data, with the recoding mode that
// decides whether stored match results are used again.

#include <array>
#include <cstdint>
#include <iterator>

#include "matchinglogic/MatchResultSummary.h"
#include "platform/cstring.h"

namespace USImplementation {

class CTaskStatistics {
 public:
  // The counted statistics, in the order of the record.
  static constexpr std::int32_t kCounterIds[] = {101, 102, 103, 104, 105, 106, 158, 107, 108, 109, 110, 111,
                                                 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 153, 154,
                                                 123, 124, 125, 126, 127, 128, 129, 130, 161, 162};

  // A reset record (see ResetTaskTimes).
  CTaskStatistics();

  // Adds amount to every counter the summary selects: 102 always; 103 coded,
  // 105 carrier route, 104 ZIP+4, 106 eLOT, 158 DPV coded, 161 SuiteLink
  // matched, 162 and 128 LACSLink converted, 129 EWS coded, 130 residential;
  // 107 for a result code of 100-499 and 108 for any other above 0; with a
  // ZIP+4 one or two counters by the result type; 124-127 by the DPV letter.
  void AddResult(const AddressMatching::MatchingLogic::CMatchResultSummary& summary, std::int32_t amount);
  void MarkStopTime();
  // Task property 1710: "100=1.0.0", then id=value for 101 to 121, 153, 154, 123 to 130, the list
  // name (278), the mailer address (280), start and stop time (156, 157; the
  // low 32 bits of their seconds), the list processor (269) and 158 to 163,
  // each in double quotes, separated by ",".
  platform::CString FormatIdValueList() const;
  // The counter list of task properties 270 (short) and 210: the run value,
  // then 103-108, 102, 117, 116, 119, 118, 128, and without the short flag
  // 129, 158, 130, 125, 127, 126, 124, 161, 162, 114, 115, 113, 120; each in
  // double quotes, separated by ",".
  platform::CString FormatValueList(bool shortForm) const;

  // The value of a counted statistic; 0 for any other id.
  std::int32_t GetCounter(std::int32_t id) const;
  const char* GetVersionText() const { return versionText_.data(); }

  platform::CString listProcessor;  // statistic 269; kept by a reset
  platform::CString listName;       // statistic 278
  platform::CString mailerAddress;  // statistic 280
  std::int64_t startTime = 0;       // statistic 156, seconds since 1970
  std::int64_t stopTime = 0;        // statistic 157
  std::int64_t runValue = 0;        // set by the task; the first value of the value list
  std::int32_t statistic159 = 0;    // set by the task
  std::int32_t statistic160 = 0;
  std::int32_t statistic163 = 0;
  // Release dates of the data a validation found, as ToTime of the data
  // file's release date; 0 until recorded. A reset keeps them.
  std::int64_t addressDate = 0;
  std::int64_t dpvDate = 0;  // DPV, or DSF2 when that is used
  std::int64_t lacsLinkDate = 0;
  std::int64_t suiteLinkDate = 0;

 private:
  friend void ResetTaskTimes(CTaskStatistics& statistics);
  void Add(std::int32_t id, std::int32_t amount);

  std::array<char, 8> versionText_{};
  std::array<std::int32_t, std::size(kCounterIds)> counters_{};
};

// Start time now, stop time and run value 0, every counter 0, version text
// "1.0.0", list name and mailer address emptied (the list processor and the
// release dates stay).
void ResetTaskTimes(CTaskStatistics& statistics);

// The release code of the installed address data and the recoding mode of a
// task (the CertifyFlag property), which StoredCodeNeedsRecoding reads: modes
// 0 and 4 may keep a stored result of the current release, any other mode
// matches every record again.
class CReleaseInfo {
 public:
  // 1 to 31 (0 for the first release month, March 2004), or -1 when the
  // release date of the address data cannot be read or lies before it.
  // Computed once and kept; -1 is not kept. Raises CGenericError
  // 0x8004040E "Invalid release date" for a date that is no calendar date.
  int GetDataReleaseCode();

  int GetRecodingMode() const { return recodingMode_; }
  void SetRecodingMode(int mode) { recodingMode_ = mode; }
  // The code kept by GetDataReleaseCode (0 while none is known).
  int GetKnownReleaseCode() const { return releaseCode_; }
  bool IsReleaseCodeKnown() const { return releaseCodeKnown_; }

 private:
  int recodingMode_ = 1;
  bool releaseCodeKnown_ = false;
  int releaseCode_ = 0;
};

// Months counted from March 2004 folded into 0 to 31: 0 for m <= 0;
// otherwise, while the value is 32 or more, its quotient by 32 plus its
// remainder by 32.
int ReduceReleaseMonths(int months);

}  // namespace USImplementation
