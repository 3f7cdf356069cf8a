// What the standardized output reads of the steps of the match, taken
// where each step keeps it: the urbanization the Puerto Rico step read,
// the period the input scan recorded, the box or route number the box and
// route steps read, the route kind of the route line, the span the
// street-candidate comparison recorded, and the candidate matcher's choices.
#include <algorithm>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/standardization/standardization_builder.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr std::int32_t kMilitaryKind = 8;

}  // namespace

// The inquiry gave an urbanization line, or the Puerto Rico step read one
// (matched or not) among the input's words.
bool StandardizationBuilder::UrbanizationRead() const {
  return result_->urbanizationGiven != 0 || afbuf_->urbanization_word != 0 || afbuf_->urbanization_flag != 0;
}

int StandardizationBuilder::UrbanizationPosition() const { return afbuf_->urbanization_word; }

// The scan records a period between two digits (a decimal point) by its
// position; it lies inside the name span of the street the lookup stored
// (the span the next lookup keeps as the previous one).
bool StandardizationBuilder::StreetNameHoldsPeriod() const {
  const CandidateList& candidates = engine_->Candidates();
  if (!candidates.decimalPointSeen) return false;
  const int start = engine_->previousStreetNameStart;
  const int length = engine_->previousStreetNameLength;
  const int period = candidates.decimalPointPosition;
  return length > 0 && period >= start && period < start + length;
}

// The box number of a PO Box or route line; a military line's box (PSC
// n BOX b) makes no box line.
int StandardizationBuilder::BoxPosition() const {
  if (engine_->lookupContext.lacsConversionKind == kMilitaryKind) return -1;
  const std::int32_t position = engine_->BinaryWorkspace().boxNumberPosition;
  return position > 0 ? position : -1;
}

std::int32_t StandardizationBuilder::RouteKind() const { return engine_->BinaryWorkspace().currentRecord.routeKind; }

int StandardizationBuilder::RecordedSpanStart() const { return engine_->StreetWorkspace().recordedSpanStart; }

int StandardizationBuilder::RecordedSpanGroup() const { return engine_->StreetWorkspace().recordedSpanGroup; }

const std::array<std::int32_t, 3>& StandardizationBuilder::RecordedPositions() const {
  return engine_->StreetWorkspace().outputFields;
}

// The matcher decided the unit already: a SuiteLink suite then gives no
// private mailbox.
bool StandardizationBuilder::MatcherSkips() const { return engine_->CandidateMatcher().unitDone != 0; }

// A choice carries a secondary when the comparison made it for a unit
// (it has the unit's designator code).
bool StandardizationBuilder::IsSecondaryChoiceText(const std::string& codes) const {
  const std::vector<StreetChoice>& choices = engine_->CandidateMatcher().choices;
  return std::any_of(choices.begin(), choices.end(),
                     [&](const StreetChoice& c) { return c.designatorCode != 0 && c.text == codes; });
}
