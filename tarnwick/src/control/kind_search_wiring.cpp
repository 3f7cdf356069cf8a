// The searches the control kinds hand their lines to, as the engine wires
// them when it is made. Each leaves its outcome in the BFBUF's match (ZIP
// Code, add-on, delivery point, termination code, record type code) and
// answers 0 matched, 1 not matched, 2 the end of the candidate walk: the
// street and military line steps do so themselves, the PO Box and route
// line steps through the searches below.
#include <algorithm>
#include <cstdint>

#include "control/po_box_workspace.h"
#include "control/route_matching.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"

namespace {

constexpr int kWiringMatched = 0;
constexpr int kWiringNotMatched = 1;

}  // namespace

void ZIP5::WireKindSearches() {
  kindSearches.street = [this](int position) { return street_analysis(position); };
  kindSearches.poBox = [this](int position) { return PoBoxSearch(position); };
  kindSearches.route = [this](int position) { return RuralRouteSearch(position); };
  kindSearches.military = [this](int position) { return MilitarySearch(position); };
  kindSearches.routeRematch = [this](std::int32_t zip) { return RuralRouteRematch(zip); };
}

// The PO Box step answers 0 with its result written or 2 with the reason
// in its result code; a PO Box line it cannot match ends the walk.
int ZIP5::PoBoxSearch(int position) {
  const int answer = MatchPoBox(position);
  if (answer != kWiringMatched) return answer;
  const PoBoxResult& box = BinaryWorkspace().poBox.result;
  MatchRecord& m = Bfbuf().match;
  m.zip = box.zip;
  m.addon = box.addOn;
  m.delivery_point = box.boxCode;
  m.termcode = 0;
  m.record_type_code = box.recordTypeCode;
  RecordBoxNumberAnchors();
  return kWiringMatched;
}

// The matched PO Box line and the word of its box number, where the
// extraneous text of the line is measured from.
void ZIP5::RecordBoxNumberAnchors() {
  const PoBoxWorkspace& w = BinaryWorkspace().poBox;
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  const InputTextTable& table = TextTable();
  if (lookupContext.currentResult != nullptr) lookupContext.currentResult->nineDigit.poBoxLine = w.wordGroup;
  const int last = w.box.endPosition;
  if (w.box.length <= 0 || w.wordGroup < 0 || w.wordGroup >= table.groupCount || w.wordGroup >= kMaxWordGroups) return;
  // The box number is the rightmost word from its lowest position on that
  // begins with a digit.
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(w.wordGroup)];
  const int count = std::min(group.wordCount, kMaxGroupWords);
  const WordAlternative* number = nullptr;
  for (int i = 0; i < count && number == nullptr; ++i) {
    const WordAlternative& word = group.words[static_cast<std::size_t>(i)];
    if (word.length > 0 && word.LastPosition() >= last && table.IsDigitAt(word.LastPosition())) number = &word;
  }
  if (number == nullptr) return;
  binary.boxNumberPosition = number->first;
  binary.boxNumberLength = number->length;
}

// The route line of the line that holds position: 0 with the route block
// written, 1 when the line holds no route word, 2 when matching failed.
// A route without an add-on of its own gives none. A matched box gives
// its two-digit code as the delivery point; the route alone gives none (-1).
int ZIP5::RuralRouteSearch(int position) {
  const InputTextTable& table = TextTable();
  if (position < 0 || position >= table.positionCount) return kWiringNotMatched;
  const int answer = MatchRuralRouteLine(table.WordAt(position));
  if (answer != kWiringMatched) return answer;
  const RouteResultBlock& block = Bfbuf().route_block;
  MatchRecord& m = Bfbuf().match;
  m.zip = block.zip;
  m.addon = block.addOn == kRouteWithoutAddOn ? 0 : block.addOn;
  m.delivery_point = block.recordKind == kRouteAndBoxKind ? BinaryWorkspace().route.foundDeliveryPoint : -1;
  m.termcode = 0;
  m.record_type_code = block.recordKind;
  if (lookupContext.currentResult != nullptr)
    lookupContext.currentResult->nineDigit.ruralRouteLine = BinaryWorkspace().route.lineGroup;
  return kWiringMatched;
}

// The military line from position: 0 with the match stored in the BFBUF,
// 2 otherwise (the BFBUF's result code says why).
int ZIP5::MilitarySearch(int position) { return MilitaryLineStep(position); }

// The route request of the line matched before, walked again in the ZIP
// Code the route moved to: its record type code with the ZIP Code and
// add-on in the route workspace, or -1.
std::int32_t ZIP5::RuralRouteRematch(std::int32_t zip) { return MatchRuralRouteForZip(zip); }
