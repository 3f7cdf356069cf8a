/*
 * Tallies address matching outcomes for a task, renders the tallies as text lists, and derives a
 * small code from the release date of the address data file. AddResult spreads one match summary
 * over counters held in one array, where a counter sits at the position its id has in kCounterIds;
 * the two format methods read them back through GetCounter. ResetTaskTimes has to run before
 * counting, and the constructor sees to that. CReleaseInfo does not touch the counters and keeps
 * its code once it has been computed.
 */
#include "tasksupport/TaskStatistics.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <vector>

#include "datafiles/DataFileInfo.h"
#include "errorhandling/GenericError.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/StringUtilities.h"
#include "platform/clock.h"

namespace USImplementation {

using AddressMatching::MatchingLogic::CMatchResultSummary;
using GeneralCode::JoinQuoted;
using platform::CString;

namespace {

CString Decimal(std::int64_t value) {
  CString text;
  text.Format("%lld", static_cast<long long>(value));
  return text;
}

// A time as the lists give it: the low 32 bits of its seconds, signed.
std::int32_t Low32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

CTaskStatistics::CTaskStatistics() { ResetTaskTimes(*this); }

// Stamps the start time as well as clearing, so calling it also begins a new run. listProcessor
// and the statistic159, statistic160 and statistic163 fields are left as they are.
void ResetTaskTimes(CTaskStatistics& statistics) {
  statistics.startTime = platform::UnixTimeNow();
  statistics.stopTime = 0;
  statistics.runValue = 0;
  statistics.counters_.fill(0);
  // The zero fill comes before the copy, which writes five characters and no terminator of its
  // own.
  statistics.versionText_.fill('\0');
  std::copy_n("1.0.0", 5, statistics.versionText_.begin());
  statistics.listName.Empty();
  statistics.mailerAddress.Empty();
}

void CTaskStatistics::MarkStopTime() { stopTime = platform::UnixTimeNow(); }

// An id that is not in kCounterIds reads as 0, so the format methods can walk whole id ranges.
std::int32_t CTaskStatistics::GetCounter(std::int32_t id) const {
  const auto* at = std::find(std::begin(kCounterIds), std::end(kCounterIds), id);
  return at != std::end(kCounterIds) ? counters_[static_cast<std::size_t>(at - std::begin(kCounterIds))] : 0;
}

// An id that is not in kCounterIds is ignored without an error.
void CTaskStatistics::Add(std::int32_t id, std::int32_t amount) {
  const auto* at = std::find(std::begin(kCounterIds), std::end(kCounterIds), id);
  if (at != std::end(kCounterIds)) counters_[static_cast<std::size_t>(at - std::begin(kCounterIds))] += amount;
}

// Counter 102 grows on each call, whatever the summary holds; the others depend on its flags.
void CTaskStatistics::AddResult(const CMatchResultSummary& summary, std::int32_t amount) {
  Add(102, amount);
  if (summary.GetCoded() != 0) Add(103, amount);
  if (summary.GetHasCarrierRoute() != 0) Add(105, amount);
  if (summary.GetHasZipPlus4() != 0) Add(104, amount);
  if (summary.GetHasLotNumber() != 0) Add(106, amount);
  if (summary.GetSuiteLinkMatched() != 0) Add(161, amount);
  if (summary.GetLACSLinkConverted() != 0) Add(162, amount);
  const std::int32_t resultCode = summary.GetResultCode();
  // Codes 100 to 499 go to 107 and other positive codes to 108: 250 counts in 107, while 99 and
  // 500 count in 108. Zero and negative codes count in neither.
  if (resultCode > 0) Add(resultCode >= 100 && resultCode <= 499 ? 107 : 108, amount);
  // The breakdown by result type covers just the results that also raised 104. Types 5 and 11 to
  // 16 raise two counters, so the breakdown can add up to more than 104.
  if (summary.GetHasZipPlus4() != 0) {
    switch (summary.GetResultType()) {
      case 0:
        Add(115, amount);
        break;
      case 1:
        Add(120, amount);
        break;
      case 2:
        Add(117, amount);
        break;
      case 3:
        Add(116, amount);
        break;
      case 4:
        Add(114, amount);
        break;
      case 5:
        Add(121, amount);
        Add(114, amount);
        break;
      case 6:
        Add(119, amount);
        break;
      case 7:
        Add(118, amount);
        break;
      case 8:
        Add(154, amount);
        break;
      case 9:
        Add(153, amount);
        break;
      case 10:
        Add(113, amount);
        break;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
      case 16:
        Add(121, amount);
        Add(113, amount);
        break;
      default:
        Add(123, amount);
        break;
    }
  }
  if (summary.GetDPVCoded() != 0) Add(158, amount);
  switch (summary.GetDPVConfirmation()) {
    case 'Y':
      Add(124, amount);
      break;
    case 'N':
      Add(125, amount);
      break;
    case 'D':
      Add(126, amount);
      break;
    case 'S':
      Add(127, amount);
      break;
    default:
      break;
  }
  // A LACSLink conversion is counted twice on purpose of the lists: in 162 above and in 128 here.
  if (summary.GetLACSLinkConverted() != 0) Add(128, amount);
  if (summary.GetEWSCoded() != 0) Add(129, amount);
  if (summary.GetResidential() != 0) Add(130, amount);
}

CString CTaskStatistics::FormatIdValueList() const {
  std::vector<CString> items;
  items.emplace_back("100=1.0.0");
  auto number = [&items](std::int32_t id, std::int32_t value) {
    CString item;
    item.Format("%d=%d", id, value);
    items.push_back(item);
  };
  auto text = [&items](std::int32_t id, const CString& value) {
    CString item;
    item.Format("%d=%s", id, value.GetString());
    items.push_back(item);
  };
  // Entries appear in the order written here, not sorted by id: 153 and 154 come between 121 and
  // 123.
  for (std::int32_t id = 101; id <= 121; ++id) number(id, GetCounter(id));
  number(153, GetCounter(153));
  number(154, GetCounter(154));
  for (std::int32_t id = 123; id <= 130; ++id) number(id, GetCounter(id));
  text(278, listName);
  text(280, mailerAddress);
  number(156, Low32(startTime));
  number(157, Low32(stopTime));
  text(269, listProcessor);
  number(158, GetCounter(158));
  number(159, statistic159);
  number(160, statistic160);
  number(161, GetCounter(161));
  number(162, GetCounter(162));
  number(163, statistic163);
  CString joined;
  GeneralCode::JoinQuoted(joined, items);
  return joined;
}

// The values carry no ids, so a reader depends on their position. The short form has 13 values,
// the run value and 12 counters; the long form appends 13 more.
CString CTaskStatistics::FormatValueList(bool shortForm) const {
  // The run value is cut to its low 32 bits first, so 4294967295 is listed as -1.
  std::vector<CString> values{Decimal(Low32(runValue))};
  static constexpr std::int32_t kShortIds[] = {103, 104, 105, 106, 107, 108, 102, 117, 116, 119, 118, 128};
  static constexpr std::int32_t kLongIds[] = {129, 158, 130, 125, 127, 126, 124, 161, 162, 114, 115, 113, 120};
  for (std::int32_t id : kShortIds) values.push_back(Decimal(GetCounter(id)));
  if (!shortForm) {
    for (std::int32_t id : kLongIds) values.push_back(Decimal(GetCounter(id)));
  }
  CString joined;
  GeneralCode::JoinQuoted(joined, values);
  return joined;
}

// Adds up the base-32 digits until one digit is left, so a positive input ends in 1 to 31: 1000
// gives 31 + 8 = 39, then 1 + 7 = 8. Multiples of 31 give 31, not 0.
int ReduceReleaseMonths(int months) {
  if (months <= 0) return 0;
  while (months >= 32) months = months / 32 + months % 32;
  return months;
}

// Returns -1 when no code can be had. That result is not kept, so the next call reads the date
// again.
int CReleaseInfo::GetDataReleaseCode() {
  if (releaseCodeKnown_) return releaseCode_;
  AddressMatching::DataFiles::CDataFileDate date;
  const ErrorHandling::CGenericError e =
      DataFileInfo::GetDataFileReleaseDate(DataFileInfo::FileIDs::AddressFile, date);
  if (e.code < 0) return -1;
  int months = 0;
  try {
    const std::int64_t time = date.ToTime();
    std::tm local{};
    if (platform::ToLocalTime(time, &local)) {
      // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give 1488 - 1251 + 0 + 1 = 238,
      // which reduces to 7 + 14 = 21.
      months = local.tm_year * 12 - 1251 + local.tm_mon + 1;
    } else {
      // A negative count makes a failed conversion end in the -1 return below.
      months = -24051;
    }
  } catch (...) {
    throw ErrorHandling::CGenericError::FromResult(ErrorHandling::ResultCode::DatafileCorrupt,
                                                   "Invalid release date");
  }
  if (months < 0) return -1;
  releaseCode_ = ReduceReleaseMonths(months);
  releaseCodeKnown_ = true;
  return releaseCode_;
}

}  // namespace USImplementation
