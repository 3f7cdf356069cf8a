#pragma once
// What the parsed-input rules ask of the words of the parsed input: the
// lexicon questions (an entry of a code not flagged 4, and the standard
// code kept with the word's first entry of a code), a word's text, the
// result's record type, and the street line's search anchor with the walk
// leftwards from it.

#include <cstdint>
#include <string>

#include "lookup/input_text_table.h"

struct LexiconEntryList;
struct StreetMatchWorkspace;
class LookupResult;

// Lexicon codes of the format analyzer's entries.
inline constexpr int kParsedSuffixCode = 0;
inline constexpr int kParsedDirectionalCode = 1;
inline constexpr int kParsedUnitCode = 2;
inline constexpr int kParsedCodeNine = 9;
inline constexpr int kParsedLevelCode = 10;

// The word has an entry of the code that is not flagged 4; false without a
// lexicon.
bool ParsedWordHasCode(const LexiconEntryList* lexicon, const WordAlternative& w, int code);
// The standard code of the word's first entry of the code; -1 for none.
int ParsedWordCodeValue(const LexiconEntryList* lexicon, const WordAlternative& w, int code);
// The word's characters in reading order; empty for an empty word.
std::string ParsedWordText(const InputTextTable& table, const WordAlternative& w);
// The low six bits of the result's record type code.
std::int32_t ParsedRecordType(const LookupResult& result);

// The word the component searches start from: the word left of the unit
// designator, else left of the alternate unit position, else the word at
// the match start.
const WordAlternative& ParsedSearchAnchor(const InputTextTable& table, const StreetMatchWorkspace& ws);
// Walks leftwards from the anchor over at most the workspace's word count
// of words, calling visit on each until it answers true; the last word
// visited, or the empty word when none stopped the walk.
template <typename Visit>
const WordAlternative& WalkFromAnchor(const InputTextTable& table, const StreetMatchWorkspace& ws, int wordCount,
                                      Visit visit) {
  const WordAlternative* w = &ParsedSearchAnchor(table, ws);
  for (int n = 0; n < wordCount && w->length > 0; ++n, w = &table.StepWord(*w, 1)) {
    if (visit(*w)) return *w;
  }
  return InputTextTable::EmptyWord();
}
