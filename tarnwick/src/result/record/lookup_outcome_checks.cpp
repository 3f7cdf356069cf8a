// The checks of a lookup whose answers the result keeps as flags, and the
// street-match workspace values the standardization and result steps ask
// for.
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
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

bool ZIP5::IsFirmLineUsed() const {
  const AFBUF& a = *afbuf_;
  if (currentResult == nullptr || a.matched_word_flag == 0) return false;
  const int line = OutcomeLineOf(*textTable_, a.matched_word_position);
  return line >= 0 && IsAnsweredLine(*currentResult, line);
}

bool ZIP5::IsStateChanged() const {
  const AFBUF& a = *afbuf_;
  return a.alternate_state_word != 0 && a.alternate_state_number >= 0 &&
         a.alternate_state_number != a.city.StateIndex();
}

bool ZIP5::IsCityStateZipInvalid() const {
  const AFBUF& a = *afbuf_;
  const bool noCity = a.city.CityEntry() < 0;
  if (currentResult != nullptr && currentResult->terminationCode == kUnconfirmedLineTermcode &&
      (a.address_line_word == 0 || a.city_confirm_word == 0)) {
    return true;
  }
  if (a.line_class < kCityConfirmedLineClass && a.last_line_word == 0 && a.city_confirm_word == 0 && noCity) {
    return true;
  }
  return a.line_class == kMilitaryLineClass && noCity && a.city.StateIndex() > kLastMilitaryState;
}

bool ZIP5::IsWithinPreviousStreetSpan() const {
  const StreetMatchWorkspace& ws = *streetWorkspace_;
  if (ws.currentEntry < 0 || ws.currentEntry >= ws.entryCount || ws.currentEntry >= StreetMatchWorkspace::kEntries) {
    return false;
  }
  const std::int32_t start = ws.entries[static_cast<std::size_t>(ws.currentEntry)].start;
  return start >= previousStreetNameStart && start <= previousStreetNameStart + previousStreetNameLength;
}

std::int32_t ZIP5::WorkspaceCount() const { return streetWorkspace_->wordGroup; }

void ZIP5::ResetStreetCounters() {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  ws.stepSearches = 0;
  ws.lineSearches = 0;
}
