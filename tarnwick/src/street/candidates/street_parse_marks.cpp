// The marks the street matching leaves for the parsed input of a lookup
// besides its anchors.
#include "street/candidates/street_match_outcome_fields.h"

void StreetMatchOutcomeFields::ClearParseMarks() {
  matchWordCount = 0;
  postdirectionalKept = 0;
  matchedStreetRecord = MatchedStreetRecord{};
}
