// The marks the street matching leaves for the parsed input of a lookup
// besides its anchors.
#include "engine/street_match_workspace.h"

void StreetMatchWorkspace::ClearParseMarks() {
  matchWordCount = streetOutcomeCode = streetNameCandidateCount = 0;
  chosenCandidateWord = nullptr;
  unitDesignatorEntry = levelDesignatorEntry = 0;
  postdirectionalKept = 0;
  matchedStreetRecord = MatchedStreetRecord{};
}
