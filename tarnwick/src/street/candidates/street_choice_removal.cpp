// Choices marked while a range entry is under test and removed at the next.
#include <vector>

#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_choice.h"

void StreetCandidateMatcher::MarkChoicesForRemoval() {
  for (StreetChoice& choice : choices) choice.removalMark = 1;
  removalFlag = 1;
}

void StreetCandidateMatcher::RemoveMarkedCandidates() {
  std::erase_if(choices, [](const StreetChoice& c) { return c.removalMark != 0; });
  removalFlag = 0;
}
