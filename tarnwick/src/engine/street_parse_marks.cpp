// The marks the street matching leaves for the parsed input of a lookup
// besides its anchors.
#include "engine/input_text_table.h"
#include "engine/street_match_workspace.h"

void StreetMatchWorkspace::ClearParseMarks() {
  postdirectionalKept = 0;
  matchedStreetRecord = MatchedStreetRecord{};
}

std::int32_t StreetMatchWorkspace::MatchWordCount() const {
  return group != nullptr && wordGroup >= 0 ? group->wordCount : 0;
}
