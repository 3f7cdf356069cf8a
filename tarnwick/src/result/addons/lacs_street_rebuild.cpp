// The street text of a LACSLink query rebuilt from the words of the street
// line: the walk leftwards from the unit or level designator or from the
// match start (past trailing urbanization words), which fills empty unit,
// secondary and primary texts on its way.

#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/parsed_input_words.h"
#include "result/addons/result_addons_stage.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

// Rebuilds a street text by walking the input words from right to left and putting each one in
// front of the text so far. The start is the word left of a unit or level designator, or else the
// match start, moved past trailing urbanization words. A step of 1 goes left and -1 goes right.
// Unit, secondary and primary are filled only while empty, so values the caller already has
// survive.
bool LacsRebuildHoldsDigit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

bool LacsRebuildInUse(const InputTextTable& t, std::int64_t p) { return p >= 0 && p < t.positionCount; }

}  // namespace

void ResultAddonsStage::RebuildLacsStreetName(std::string& street, std::string& primary, std::string& secondary,
                                              std::string& unit, bool streetCheck) {
  const InputTextTable& t = TextTable();
  const StreetMatchWorkspace& ws = in_.streetWorkspace;
  const WordAlternative* w = &InputTextTable::EmptyWord();
  if (ws.spanState.designatorStart != 0 || ws.spanState.designatorEntry != 0) {
    const WordAlternative& designator = t.WordCovering(ws.spanState.designatorStart);
    const bool designatorWord = ParsedWordHasCode(&in_.lexicon, designator, kParsedUnitCode) ||
                                ParsedWordHasCode(&in_.lexicon, designator, kParsedLevelCode);
    if (designatorWord && designator.length >= 1 && unit.empty()) unit = t.AlternativeText(&designator);
    // The word to the right of the designator is taken as the secondary number.
    if (designator.length >= 1) FillFromWordIfEmpty(t.StepWord(designator, -1), secondary);
    w = &t.StepWord(designator, 1);
  } else if (ws.spanState.levelEntry != 0) {
    const WordAlternative& level = t.WordCovering(ws.spanState.levelStart);
    FillFromWordIfEmpty(level, secondary);
    w = &t.StepWord(level, 1);
  } else {
    w = &t.WordCovering(ws.startPosition);
    const AFBUF& af = in_.afbuf;
    // Summed in 64 bits and range-checked before it is narrowed to an int position.
    const std::int64_t past = std::int64_t{af.urbanization_word} + af.urbanization_word2 + 1;
    if (CurrentResult() != nullptr && !FixedText(CurrentResult()->urbanization).empty() && LacsRebuildInUse(t, past) &&
        LacsRebuildInUse(t, ws.startPosition) && t.WordAt(static_cast<int>(past)) == t.WordAt(ws.startPosition)) {
      w = &t.WordCovering(static_cast<int>(past));
      // LacsProcessing reads this flag afterwards to cut the urbanization from the query line.
      CurrentResult()->urbanizationTrailsStreetLine = 1;
    }
  }
  const std::int64_t limit = std::int64_t{ws.matchWordCount} + (streetCheck ? 1 : 0);
  bool firstOfWalk = true;
  for (std::int64_t n = 0; n < limit && w->length > 0; ++n, w = &t.StepWord(*w, 1)) {
    // A skipped directional still uses up one word of the limit.
    if (in_.isSpelledDirectional(*w)) continue;
    const std::string text = t.AlternativeText(w);
    // Leaves the walk standing on the number. With "123 CALLE SOL" the street grows from "SOL" to
    // "CALLE SOL", and "123" is left for the primary below.
    if (t.IsLastAlternative(*w) && LacsRebuildHoldsDigit(text)) break;
    street = text + (firstOfWalk ? "" : " ") + street;
    firstOfWalk = false;
  }
  // Also reached when the limit ends the walk; the word it stands on then becomes the primary,
  // with or without a digit.
  if (w->length >= 1 && w->index != 0 && primary.empty()) primary = t.AlternativeText(w);
}
