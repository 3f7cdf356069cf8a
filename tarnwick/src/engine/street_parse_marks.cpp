// The marks the street matching leaves for the parsed input of a lookup.
#include "engine/street_match_workspace.h"

void StreetMatchWorkspace::ClearParseMarks() {
  matchWordCount = streetOutcomeCode = streetNameCandidateCount = 0;
  chosenCandidateWord = nullptr;
  unitDesignatorPosition = unitDesignatorWord = unitDesignatorEntry = 0;
  secondaryNumberPosition = secondaryNumberWord = 0;
  levelDesignatorPosition = levelDesignatorWord = levelDesignatorEntry = 0;
  levelNumberPosition = levelNumberWord = 0;
  postdirectionalPosition = 0;
  postdirectionalKept = 0;
  suffixCandidatePosition = directionalCandidatePosition = alternateUnitPosition = 0;
  unitNumberEnd = choiceNumberPosition = 0;
  primaryNumberPositions = {};
  matchedStreetRecord = MatchedStreetRecord{};
}
