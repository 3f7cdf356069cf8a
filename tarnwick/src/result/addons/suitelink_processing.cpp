// The SuiteLink step of the result finishing: a high-rise or street
// default whose firm SuiteLink knows gets the firm's suite as its
// secondary, with the add-on of the record that holds the suite.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/addons/result_addons_stage.h"
#include "result/addons/suitelink_step.h"
#include "result/record/result_finishing_stage.h"
#include "street/secondary/secondary_groups.h"
#include "street/secondary/secondary_stage.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kSuiteStreetDefault = 17;
constexpr std::int32_t kSuiteHighriseDefault = 33;
constexpr std::int32_t kSuiteHighriseDefaultAlternate = 34;
constexpr std::int32_t kSuiteHighriseExact = 49;
constexpr std::int32_t kSuiteDefaultPoint = 99;
constexpr std::size_t kSuiteNumberStart = 5;
constexpr std::size_t kSuiteNumberWidth = 8;

std::int64_t SuiteNowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A high-rise default without a bare designator, or a street default. A
// building's default stands at delivery point 99, or, when its number was
// asked without a unit, at the building's own point with the result marked
// as a high-rise answered without its unit.
bool SuiteLinkApplies(const LookupResult& r) {
  const std::int32_t type = r.recordTypeCode & 0x3F;
  const bool defaultPoint =
      r.assignedCodes.deliveryPoint == kSuiteDefaultPoint || r.nineDigit.highriseWithoutUnit != 0;
  const bool highriseDefault = r.GetSuiteLinkCandidateFlag() == 0 && defaultPoint &&
                               (type == kSuiteHighriseDefault || type == kSuiteHighriseDefaultAlternate);
  return highriseDefault || (r.streetDefault != 0 && type == kSuiteStreetDefault);
}

// The result's pending room lists (the secondary records of the default
// records the match met) are the groups the suite is walked through.
SecondaryGroupList SuiteGroupsOf(const LookupResult& r) {
  SecondaryGroupList groups;
  for (const LookupResult::PendingRoomList& list : r.pendingRoomLists)
    groups.push_back({list.list, list.count, list.zip});
  return groups;
}

int SuiteWordGroupOf(const InputTextTable& table, int position) {
  if (position < 0 || position >= table.positionCount) return -1;
  return table.WordAt(position);
}

}  // namespace

void ResultAddonsStage::SuiteLinkProcessing(vqm::LookupData* data) {
  if (CurrentResult() == nullptr || data == nullptr) return;
  if (lookupOptions.Get(Option::kSuiteLink) == 0 && lookupOptions.Get(Option::kSuiteLinkFromDisk) == 0) return;
  if (in_.lookup.suiteLinkThisCall == 0) return;
  const StepTimer::Scope timer(in_.lookup.stepTimer, "SuiteLinkProcessing");
  LookupResult& r = *CurrentResult();
  if (SuiteLinkApplies(r)) {
    const std::int64_t start = SuiteNowMilliseconds();
    {
      SuiteLinkStep step(in_.lookup.lacsConversionKind, r, TextTable(),
                         SuiteWordGroupOf(TextTable(), in_.afbuf.street_start), *data, in_.candidates);
      step.Run();
    }
    r.suiteLinkAttempted = 1;
    if (r.suiteLinkDetail.matched != 0) {
      r.SetSuiteLinkSecondary();
      std::string number(FixedText(r.suiteLinkSecondary.data() + kSuiteNumberStart, kSuiteNumberWidth + 1));
      const std::string designator(FixedText(r.suiteLinkSecondary.data(), kSuiteNumberStart));
      in_.secondary.AssignSuiteLinkSecondary(SuiteGroupsOf(r), number, designator);
      if (number.empty()) std::fill(r.suiteLinkSecondary.begin() + kSuiteNumberStart, r.suiteLinkSecondary.end(), '\0');
      if ((r.recordTypeCode & 0x3F) != kSuiteHighriseExact) in_.finishing.MarkBareDesignator(true);
    }
    r.suiteLinkMilliseconds = SuiteNowMilliseconds() - start;
    r.SetSuiteLinkCodes();
  }
  r.recordTypeLetter = ' ';
}
