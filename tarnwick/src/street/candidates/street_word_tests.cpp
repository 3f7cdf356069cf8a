// The street matching's tests of single input words: designator class bits,
// the second designator word, and the words BOX, FLOOR and BLD.
#include <algorithm>
#include <cstddef>
#include <string>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

// Classifies single input words for the street matching by their lexicon codes and by the letters
// their positions can be read as. The class test yields a bit that is merged into the code noted
// for a second designator, and the word tests combine length, kind, lexicon code and text. A
// missing lexicon or text table makes the tests that need it fail.
constexpr int kUnitDesignatorBits = 128;
constexpr int kLevelDesignatorBits = 64;
constexpr int kUnitDesignatorClass = 2;
constexpr int kLevelDesignatorClass = 10;

// The code of the word's first lexicon entry; null when it has none.
const LexiconCode* WordTestFirstCode(const LexiconEntryList* lexicon, const WordAlternative& word) {
  // The first entry must lie inside the list: with a count of 4, a first index of 4 already gives
  // null.
  if (lexicon == nullptr || word.lexiconCount <= 0 || word.lexiconFirst < 0 || word.lexiconFirst >= lexicon->count) {
    return nullptr;
  }
  return lexicon->entries[static_cast<std::size_t>(word.lexiconFirst)].code;
}

bool WordTestHas(const LexiconEntryList* lexicon, const WordAlternative& word, int cls, int mode) {
  return lexicon != nullptr && word.HasLexiconCode(*lexicon, cls, mode) != 0;
}

// The word's letters from its first position on (its end) read as text.
bool WordTestReads(const InputTextTable* table, const WordAlternative& word, const char* letters) {
  // Letters are given last to first, because position word.first holds the word's end: for BOX the
  // X is tested there, the O at first + 1 and the B at first + 2.
  if (table == nullptr) return false;
  for (int i = 0; letters[i] != '\0'; ++i) {
    if (!table->CanReadAs(word.first + i, letters[i], true)) return false;
  }
  return true;
}

}  // namespace

int StreetCandidateMatcher::DesignatorClassBits(const WordAlternative& word) const {
  // The unit class is asked first, so a word that has both classes gets 128, not 64.
  if (WordTestHas(lexicon, word, kUnitDesignatorClass, 0)) return kUnitDesignatorBits;
  if (WordTestHas(lexicon, word, kLevelDesignatorClass, 0)) return kLevelDesignatorBits;
  return 0;
}

void StreetCandidateMatcher::NoteDesignatorWord(const WordAlternative& word) {
  if (lexicon == nullptr || binaryWorkspace == nullptr || word.lexiconFirst < 0) return;
  const int bits = DesignatorClassBits(word);
  // The end is cut to the list's size; a word with no entries leaves the loop unentered and the
  // workspace untouched.
  const int end = std::min(word.lexiconFirst + word.lexiconCount, lexicon->count);
  for (int i = word.lexiconFirst; i < end; ++i) {
    const LexiconCode* code = lexicon->entries[static_cast<std::size_t>(i)].code;
    if (code == nullptr || (code->cls != kUnitDesignatorClass && code->cls != kLevelDesignatorClass)) continue;
    // The first fitting entry wins. Its value is joined with the bit of the whole word, so value 5
    // in a unit word is stored as 133 (5 | 128).
    binaryWorkspace->secondDesignatorCode = code->value | bits;
    binaryWorkspace->secondDesignatorPosition = word.first;
    return;
  }
}

bool StreetCandidateMatcher::IsBoxWord(const WordAlternative& word) const {
  return word.length == 3 && word.kind == 0 && WordTestReads(table, word, "XOB");
}

bool StreetCandidateMatcher::IsFloorWord(const WordAlternative& word) const {
  const LexiconCode* code = WordTestFirstCode(lexicon, word);
  return code != nullptr && word.kind == 0 && code->value == 1 && word.length == 5 && WordTestReads(table, word, "ROOLF");
}

bool StreetCandidateMatcher::IsBuildingDesignator(const WordAlternative& word) const {
  const LexiconCode* code = WordTestFirstCode(lexicon, word);
  // The text must be exactly BLD here, whereas BOX and FLOOR are tested position by position for
  // possible readings.
  return WordTestHas(lexicon, word, kUnitDesignatorClass, 0) && code != nullptr && code->subclass == 4 &&
         word.length == 3 && table != nullptr && table->AlternativeText(&word) == "BLD";
}
