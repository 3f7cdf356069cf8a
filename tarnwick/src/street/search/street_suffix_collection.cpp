// The suffix and directional codes of the words at the end of a street
// name: taken from a word's dictionary matches, or from a fresh dictionary
// search of a word, with where each came from.
#include <cstdint>

#include "control/format_analyzer.h"
#include "database/access/directory_accessors.h"
#include "database/open/ams_database.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_end_stage.h"

namespace {

constexpr int kSuffixEntryClass = 0;
constexpr int kDirectionalEntryClass = 1;
constexpr int kBoulevardValue = 98;
// Both bits have to be set for a match to count as partial here; one alone is not enough.
constexpr int kPartialFlags = 0xC;

}  // namespace

// Starts the count anew and fills two parallel arrays: slot n in the workspace says where code n
// of the input came from, so both must be written under the same index.
int StreetNameEndStage::CollectSuffixEntries(const WordAlternative& w, int limit, StreetSearchInput& input) {
  const LexiconEntryList& list = in_.lexicon;
  StreetMatchSlots& slots = in_.streetWorkspace.matchSlots;
  input.suffixCodeCount = 0;
  // The range is checked against the list as well as the word, so a negative first entry or a
  // count running past the list ends the loop instead of reading outside it.
  for (int i = w.lexiconFirst; i < w.lexiconFirst + w.lexiconCount && i >= 0 && i < list.count; ++i) {
    if (input.suffixCodeCount >= StreetSearchInput::kSuffixCodes) break;
    const LexiconEntry& e = list.entries[static_cast<std::size_t>(i)];
    if (e.code == nullptr || e.code->cls != kSuffixEntryClass) continue;
    const int position = w.first + e.offset;
    // The match must begin before the limit: a word at 10 with offset 4 is passed over when the
    // limit is 14.
    if (position >= limit) continue;
    const int n = input.suffixCodeCount;
    slots.suffixes[static_cast<std::size_t>(n)] = MatchSlot{e.flags, position, w.index, e.length, e.score};
    // A B read as the start of a partial boulevard match is written but
    // not counted.
    if (e.code->value == kBoulevardValue && (e.flags & kPartialFlags) == kPartialFlags &&
        in_.wordTests.PositionInUse(w.LastPosition()) && in_.textTable.CanReadAs(w.LastPosition(), 'B', false)) {
      continue;
    }
    input.suffixCodes[static_cast<std::size_t>(n)] = e.code->value;
    ++input.suffixCodeCount;
  }
  return input.suffixCodeCount;
}

// The first directional entry sets the offset and the least score for the rest. If it has offset 0
// and score 90, a later entry scoring 85 is dropped, and so is one scoring 90 at offset 3.
int StreetNameEndStage::CollectDirectionalEntries(const WordAlternative& w, StreetSearchInput& input) {
  const LexiconEntryList& list = in_.lexicon;
  StreetMatchSlots& slots = in_.streetWorkspace.matchSlots;
  input.directionalCodeCount = 0;
  bool first = true;
  int offset = 0;
  int least = 0;
  for (int i = w.lexiconFirst; i < w.lexiconFirst + w.lexiconCount && i >= 0 && i < list.count; ++i) {
    if (input.directionalCodeCount >= StreetSearchInput::kDirectionalCodes) break;
    const LexiconEntry& e = list.entries[static_cast<std::size_t>(i)];
    if (e.code == nullptr || e.code->cls != kDirectionalEntryClass) continue;
    if (first) {
      first = false;
      offset = e.offset;
      least = e.score;
    } else if (e.score < least) {
      continue;
    }
    if (e.offset != offset) continue;
    const int n = input.directionalCodeCount++;
    slots.directionals[static_cast<std::size_t>(n)] = MatchSlot{e.flags, w.first + e.offset, w.index, e.length, e.score};
    input.directionalCodes[static_cast<std::size_t>(n)] = e.code->value;
  }
  return input.directionalCodeCount;
}

// Adds to the codes already counted instead of starting anew, so the returned count includes them.
// A search that cannot run, fails or finds nothing returns 0 and leaves the earlier codes in
// place.
int StreetNameEndStage::SearchSuffixWord(int p, const WordAlternative& w, StreetSearchInput& input) {
  const InputTextTable& t = in_.textTable;
  if (!in_.wordTests.PositionInUse(p) || GetIndexedTextEntry(0) == nullptr) return 0;
  int blank = p;
  while (in_.wordTests.PositionInUse(blank) && t.positions[static_cast<std::size_t>(blank)].cls != kClassSeparator)
    ++blank;
  const int first = t.positions[static_cast<std::size_t>(p)].packedIndex;
  // With no separator before the text ends there is no packed index to read, so one byte per
  // position is assumed: p = 20, blank = 24 and first = 30 give end = 34.
  const int end = in_.wordTests.PositionInUse(blank) ? t.positions[static_cast<std::size_t>(blank)].packedIndex
                                                     : first + (blank - p);
  if (first < 0 || end <= first || end > kInputTextSize) return 0;
  FormatAnalyzer& analyzer = in_.formatAnalyzer;
  if (analyzer.SearchDictionary(&t.packedText[static_cast<std::size_t>(first)], end - first) != 0) return 0;
  if (analyzer.matchCount == 0) return 0;
  StreetMatchSlots& slots = in_.streetWorkspace.matchSlots;
  bool kept = false;
  int leastQuality = 0;
  int leastBound = 0;
  for (int i = 0; i < analyzer.matchCount && input.suffixCodeCount < StreetSearchInput::kSuffixCodes; ++i) {
    const DirectoryMatch& m = analyzer.request.matches[static_cast<std::size_t>(i)];
    const std::uint8_t* code = AmsDatabase::GetOutBinEntry(m.groupNumber, -1);
    if (code == nullptr || code[0] != kSuffixEntryClass) continue;
    // The first match kept sets both floors, and a later one must reach the score and the ideal
    // score alike.
    if (kept && (m.score < leastQuality || m.idealScore < leastBound)) continue;
    // Tested before the floors are set, so a match with this flag cannot become the measure for
    // the others.
    if ((m.flags & kLexiconFlagFour) != 0) continue;
    if (!kept) {
      kept = true;
      leastQuality = m.score;
      leastBound = m.idealScore;
    }
    const int n = input.suffixCodeCount++;
    // The ideal score goes where CollectSuffixEntries stores the entry's length, and the position
    // is that of the searched text, without an offset.
    slots.suffixes[static_cast<std::size_t>(n)] = MatchSlot{m.flags, p, w.index, m.idealScore, m.score};
    input.suffixCodes[static_cast<std::size_t>(n)] = code[2];
  }
  return input.suffixCodeCount;
}
