// The checks of a lookup whose answers the result keeps as flags, and the
// street-match workspace values the standardization and result steps ask
// for.
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "result/record/result_finishing_stage.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Termination code the address processing gives a last line that its
// address line could not confirm.
constexpr std::int32_t kUnconfirmedLineTermcode = 167;
// Line classes: below this one the ZIP Code was not confirmed by a city;
// the military class.
constexpr std::int32_t kCityConfirmedLineClass = 2;
constexpr std::int32_t kMilitaryLineClass = 4;
// State codes 0 to 2 are the military states.
constexpr std::int32_t kLastMilitaryState = 2;

// The line (word group) of an input position; -1 for a position the input
// does not have.
int OutcomeLineOf(const InputTextTable& table, std::int32_t position) {
  if (position < 0 || position >= table.positionCount) return -1;
  const int group = table.WordAt(position);
  return group >= 0 && group < table.groupCount ? group : -1;
}

// The line is one the result answered from: its street, PO Box or
// rural-route line, as the nine-digit path or the control steps noted it.
bool IsAnsweredLine(const LookupResult& result, int line) {
  const NineDigitResultFields& nine = result.nineDigit;
  const StandardizationFields& steps = result.standardization;
  return line == nine.streetLine || line == nine.poBoxLine || line == nine.ruralRouteLine ||
         line == steps.streetLineIndex || line == steps.poBoxLineIndex || line == steps.ruralRouteLineIndex;
}

}  // namespace

bool ResultFinishingStage::IsFirmLineUsed() const {
  const AFBUF& a = Afbuf();
  if (CurrentResult() == nullptr || a.matched_word_flag == 0) return false;
  const int line = OutcomeLineOf(TextTable(), a.matched_word_position);
  return line >= 0 && IsAnsweredLine(*CurrentResult(), line);
}

bool ResultFinishingStage::IsStateChanged() const {
  const AFBUF& a = Afbuf();
  return a.alternate_state_word != 0 && a.alternate_state_number >= 0 &&
         a.alternate_state_number != a.city.StateIndex();
}

bool ResultFinishingStage::IsCityStateZipInvalid() const {
  const AFBUF& a = Afbuf();
  const bool noCity = a.city.CityEntry() < 0;
  if (CurrentResult() != nullptr && CurrentResult()->terminationCode == kUnconfirmedLineTermcode &&
      (a.address_line_word == 0 || a.city_confirm_word == 0)) {
    return true;
  }
  if (a.line_class < kCityConfirmedLineClass && a.last_line_word == 0 && a.city_confirm_word == 0 && noCity) {
    return true;
  }
  return a.line_class == kMilitaryLineClass && noCity && a.city.StateIndex() > kLastMilitaryState;
}

bool ResultFinishingStage::IsWithinPreviousStreetSpan() const {
  const StreetMatchWorkspace& ws = StreetWorkspace();
  if (ws.currentEntry < 0 || ws.currentEntry >= ws.entryCount || ws.currentEntry >= StreetMatchWorkspace::kEntries) {
    return false;
  }
  const std::int32_t start = ws.entries[static_cast<std::size_t>(ws.currentEntry)].start;
  return start >= in_.previousStreetNameStart && start <= in_.previousStreetNameStart + in_.previousStreetNameLength;
}

std::int32_t ResultFinishingStage::WorkspaceCount() const { return StreetWorkspace().wordGroup; }

void ResultFinishingStage::ResetStreetCounters() {
  StreetMatchWorkspace& ws = StreetWorkspace();
  ws.stepSearches = 0;
  ws.lineSearches = 0;
}
