// A word at the end of a street name that has no dictionary matches, read
// as a suffix by a dictionary search of its own: kept for the few short
// forms a suffix search may find (DA, XE, EUA), otherwise taken back.
#include <algorithm>
#include <cstdint>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/binary/street_search_input.h"
#include "street/search/street_name_end_stage.h"

namespace {

constexpr int kDirectionalMatchClass = 1;
constexpr std::uint8_t kSearchedDaCode = 93;
constexpr std::uint8_t kPreferredDaCode = 98;

// Whether the word's positions, in print order, can read the letters.
bool WordReadsAs(const InputTextTable& t, const WordAlternative& w, const char* letters, int n) {
  if (w.length != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!t.CanReadAs(w.LastPosition() - i, letters[i], false)) return false;
  }
  return true;
}

}  // namespace

StreetNameEndStage::SearchedSuffixStep StreetNameEndStage::TakeSearchedSuffix(const WordAlternative& x,
                                                                              StreetSearchInput& input) {
  if (input.suffixSearch == 0) return SearchedSuffixStep::kDirectionalBefore;
  if (x.lexiconCount > 0) {
    return x.HasLexiconCode(in_.lexicon, kDirectionalMatchClass, 0) != 0 ? SearchedSuffixStep::kDirectionalWord
                                                                         : SearchedSuffixStep::kDirectionalBefore;
  }
  const int before = input.suffixCodeCount;
  if (x.length <= 1 || SearchSuffixWord(x.first, x, input) == 0 || input.suffixCodeCount <= before) {
    return SearchedSuffixStep::kDirectionalBefore;
  }
  bestSuffixPosition = x.first;
  bestSuffixWord = x.index;
  const InputTextTable& t = in_.textTable;
  if (x.index == 0 && WordReadsAs(t, x, "DA", 2)) {
    if (input.preferredSuffixCode == kPreferredDaCode) {
      const auto codes = input.suffixCodes.begin();
      std::replace(codes, codes + input.suffixCodeCount, kSearchedDaCode, kPreferredDaCode);
    }
    return SearchedSuffixStep::kStop;
  }
  if (x.index == 0 && WordReadsAs(t, x, "XE", 2)) return SearchedSuffixStep::kStop;
  if (WordReadsAs(t, x, "EUA", 3)) {
    return x.index == 0 ? SearchedSuffixStep::kStop : SearchedSuffixStep::kWordBefore;
  }
  input.suffixCodeCount = before;
  return SearchedSuffixStep::kDirectionalBefore;
}
