// The word questions of the parsed-input rules.
#include "lookup/parsed_input_words.h"

#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr int kUnflaggedMode = 1;
constexpr int kCodeValueSelector = 6;
// Only the low six bits count, so a stored code of 101 (0x65) compares as record type 37.
constexpr std::int32_t kRecordTypeBits = 0x3F;

}  // namespace

bool ParsedWordHasCode(const LexiconEntryList* lexicon, const WordAlternative& w, int code) {
  // The null test must stay ahead of the call, which dereferences the lexicon.
  return lexicon != nullptr && w.length > 0 && w.HasLexiconCode(*lexicon, code, kUnflaggedMode) != 0;
}

int ParsedWordCodeValue(const LexiconEntryList* lexicon, const WordAlternative& w, int code) {
  if (lexicon == nullptr || w.length <= 0) return -1;
  return w.LexiconEntryValue(*lexicon, code, 0, kCodeValueSelector);
}

std::string ParsedWordText(const InputTextTable& table, const WordAlternative& w) {
  return w.length > 0 ? table.AlternativeText(&w) : std::string();
}

std::int32_t ParsedRecordType(const LookupResult& result) { return result.recordTypeCode & kRecordTypeBits; }

const WordAlternative& ParsedSearchAnchor(const InputTextTable& table, const StreetMatchWorkspace& ws) {
  // Position 0 means the position is not set. A designator takes precedence over the alternate
  // unit position, and either one moves the anchor one word to the left, while the match start is
  // used as it stands, without a step.
  if (ws.spanState.designatorStart != 0) return table.StepWord(table.WordCovering(ws.spanState.designatorStart), 1);
  if (ws.alternateUnitPosition != 0) return table.StepWord(table.WordCovering(ws.alternateUnitPosition), 1);
  return table.WordCovering(ws.startPosition);
}
