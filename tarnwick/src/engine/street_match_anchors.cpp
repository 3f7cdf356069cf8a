// The street-match workspace's record of where the parts of the address
// line were found.
#include "engine/street_match_workspace.h"

void StreetMatchWorkspace::ResetMatchAnchors() {
  suffixCandidatePosition = 0;
  directionalCandidatePosition = 0;
  postdirectionalPosition = 0;
  secondaryNumberPosition = 0;
  secondaryNumberWord = 0;
  levelNumberPosition = 0;
  levelNumberWord = 0;
  choiceNumberPosition = 0;
  alternateUnitPosition = 0;
  zipStreetStart = 0;
  selected.Reset();
}
