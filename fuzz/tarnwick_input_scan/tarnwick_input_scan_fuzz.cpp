// Feeds arbitrary line sets to the input lines and the input scanner. The
// first four bytes choose the options (38, 70, profile 9) and the modes of
// the hyphen, slash and look-alike filters with the look-alike limit; the
// rest, split at line feeds, are the lines. Whatever they hold, the block
// keeps within its 800 bytes, the scan within the table, and every query
// over the positions and words in use stays inside the table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "lookup/candidate_list.h"
#include "lookup/input_line_filter.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"

namespace {

using fuzzing::Check;

// Sums every slot, also those at or past count, so a stale length in an unused slot counts towards
// the limit too.
void CheckBlock(const InputLines& lines) {
  Check(lines.count >= 0 && lines.count <= InputLines::kMaxLines);
  int total = 0;
  for (int i = 0; i < InputLines::kMaxLines; ++i) {
    Check(lines.lengths[static_cast<std::size_t>(i)] >= 0);
    total += lines.lengths[static_cast<std::size_t>(i)];
  }
  Check(total <= InputLines::kTextSize);
}

// The answers are dropped, because arbitrary input has no expected result; the calls are made for
// the memory they touch. The lexicon comes from AskTable with no entries added, so the lexicon
// queries run against a freshly constructed list.
void AskWord(const InputTextTable& table, const LexiconEntryList& lexicon, const WordAlternative& word, int g) {
  int count = 0;
  word.TrailingDirectionLength(table, count);
  word.HasSlashPosition(table);
  word.StartsWithDirection(table);
  word.CountLetterPositions(table.PositionEntry(word.first));
  word.LongestDigitRun(table.PositionEntry(word.first));
  word.LexiconEntryValue(lexicon, 1, 0, 0);
  word.HasLexiconCode(lexicon, 1, 4);
  word.IsWholeWordClassTwo(lexicon);
  word.NoUnflaggedClassZero(lexicon);
  table.AlternativeBeginsWithOne(word);
  table.AlternativeEndsWithOne(word);
  table.AlternativeBeginsAmbiguous(word);
  table.HasAmbiguousPosition(word, word.length);
  table.IsNumberLikeAlternative(word);
  table.NumberEndsNonZero(word);
  table.IsLastAlternative(word);
  table.HasFollowingAlternative(word);
  table.NotFirstAlternative(word);
  const std::string text = table.AlternativeText(&word);
  AlternativeSplitAtSlash(text, word.length);
  table.TextFromAlternative(word, true);
  table.LetterPreferredText(word);
  table.MatchWordBackwards(word.first, text.c_str(), true, 0);
  // A negative last position is replaced by 0, so the match starts from an index inside the table.
  table.MatchTextForward(word.LastPosition() < 0 ? 0 : word.LastPosition(), text);
  // FindPhrase is handed a writable character pointer, so it gets a copy and text stays intact for
  // the list query below.
  std::string phrase = text;
  const WordAlternative* first = nullptr;
  const WordAlternative* last = nullptr;
  table.FindPhrase(table.WordGroup(g), phrase.data(), first, last);
  table.AlternativeInList({text, "MAIN"}, word.first);
}

// The caller passes only positions below positionCount, so p is a valid index, but the spans and
// counts asked for from it may run past the text in use.
void AskPosition(const InputTextTable& table, int p) {
  std::vector<char> letters;
  bool opens = false;
  table.CanReadAs(p, 'O', true);
  table.CanReadAsCompassLetter(p);
  table.IsDigitAt(p);
  table.CharacterAt(p, 1, true);
  table.ReadingAt(p, 0, opens, false);
  table.CollectLetterReadings(p, letters);
  table.CountUnrecognised(p);
  table.NextGroupStart(p);
  table.NextAlternativeStart(p);
  table.FollowingWordStart(p);
  table.IsAlternativeStart(p);
  table.SpanLastPosition(p, 3);
  table.SpanEndPosition(p, 3);
  table.NonBlankPositionsAfter(p);
  int out = 0;
  table.FindSeparatorNextToLetter(p, 4, out);
  table.NthNonBlankForward(p, 2);
  table.SpanEndPackedIndex(p, true);
  table.SpanEndPackedIndex(p, false);
  // The range is tried from -1 to 5 inclusive. Each answer must be -1 or an index within the
  // table's full size, which is looser than the positions in use.
  for (int mode = -1; mode <= 5; ++mode) {
    const int found = table.SeekPosition(p, mode);
    Check(found >= -1 && found < kInputTextSize);
  }
  // The end is cut to the last position in use: with 20 positions and p at 18, the span ends at 19
  // instead of 23.
  table.PlainText(p, std::min(p + 5, table.positionCount - 1));
  table.PlainTextWithFloor(p, std::min(p + 12, table.positionCount - 1));
}

// The counts are checked before the loops because these index groups and words by them.
void AskTable(const InputTextTable& table) {
  Check(table.groupCount >= 0 && table.groupCount <= kMaxWordGroups);
  Check(table.positionCount >= 0 && table.positionCount < kInputTextSize);
  Check(table.zipSpans.count <= CodeSpanList::kCapacity && table.postalSpans.count <= CodeSpanList::kCapacity);
  LexiconEntryList lexicon;
  table.FirstGroupIrregular();
  table.FirstReadableGroup(kMaxWordGroups);
  for (int g = 0; g < table.groupCount; ++g) {
    const ::WordGroup& group = *table.WordGroup(g);
    Check(group.wordCount >= 0 && group.wordCount <= kMaxGroupWords);
    table.WordFlagByte(g);
    for (int w = 0; w < group.wordCount; ++w) {
      const WordAlternative& word = group.words[static_cast<std::size_t>(w)];
      // The sum is itself a position that gets visited, hence the strict comparison. A word with
      // first 10 and length 3 covers positions 10 to 13, so at least 14 must be in use.
      Check(word.first >= 0 && word.length >= 0 && word.first + word.length < table.positionCount);
      AskWord(table, lexicon, word, g);
      for (int p = word.first; p <= word.first + word.length && p < table.positionCount; ++p) AskPosition(table, p);
    }
    // An empty group has no last alternative to start from, so it is passed over.
    if (group.wordCount > 0) table.GroupText(table.LastAlternativeStart(g), table.LastAlternativeStart(g));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t options = data[0];
  // The options are global and survive a run, so they are reset first; otherwise a finding would
  // depend on earlier inputs.
  lookupOptions = LookupOptions{};
  // The profile is applied before the two Set calls, so bits 0 and 1 have the final say on their
  // options whatever the profile chose.
  if ((options & 4) != 0) lookupOptions.InitProfile(9);
  lookupOptions.Set(Option::kProfileNineRules, (options & 1) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kBracketSubstitution, (options & 2) != 0 ? 1 : 0);
  InputLines lines;
  for (std::string& line : fuzzing::Lines(data + 4, size - 4)) {
    lines.AddLine(line.data(), static_cast<int>(line.size()));
    // Checked after each line, so a broken limit shows at the line that caused it, even if a later
    // step would hide it.
    CheckBlock(lines);
  }
  lines.Normalize();
  CheckBlock(lines);
  // The remainders keep the modes at 0 to 4 for hyphens, 0 to 2 for slashes and 0 or 1 for
  // look-alikes.
  lines.ApplyHyphenFilter(InputLineFilter(data[1] % 5));
  lines.ApplySlashFilter(InputLineFilter(data[2] % 3));
  // The upper five bits of the options byte give the limit in steps of 30, from 0 to 930. A byte
  // of 40 gives 5 * 30 = 150 with the three option bits clear.
  lines.ApplyLookAlikeFilter(InputLineFilter(data[3] % 2), static_cast<int>((options >> 3) * 30));
  CheckBlock(lines);
  InputTextTable table;
  CandidateList scanner(&table);
  // The scan's answer is ignored on purpose of coverage: the table must meet its limits even after
  // a scan that reports failure.
  scanner.ScanLines(lines);
  AskTable(table);
  std::string restored = lines.LineText(0);
  for (const char c : std::string(")][{}<>'\"*?\x13")) scanner.RestoreSpecialCharacters(c, 0, restored);
  return 0;
}
