// The street-name start rules by word: suffix and directional entries, the
// rules around and from a word, and the directional letter joined to a
// street name.

#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/binary/street_search_input.h"
#include "street/search/street_name_start_stage.h"
#include "street/search/street_start_line.h"

namespace {

constexpr int kRulesNumberWordCategory = 13;
constexpr std::uint8_t kRulesCodeOfS = 34;

// A spelled-out house number: the first entry is an unflagged number word
// of value 1 to 19 or 91 to 100.
bool RulesIsNumberWord(const StreetStartLine& line, int k) {
  const LexiconEntry* e = line.First(k);
  if (e == nullptr || CategoryOf(*e) != kRulesNumberWordCategory || IsPartial(*e)) return false;
  const int value = DetailOf(*e);
  return (value >= 1 && value <= 19) || (value >= 91 && value <= 100);
}

// Whether any reading of position p has one of the codes: its one byte, or
// the bytes of its run up to the closing one.
bool RulesReadsAnyCode(const InputTextTable& table, int p, std::initializer_list<std::uint8_t> codes) {
  // A position outside the scanned text counts as having none of the codes, so callers can pass a
  // word's first position without testing it.
  if (p < 0 || p >= table.positionCount) return false;
  const auto reads = [&](std::uint8_t byte) {
    for (const std::uint8_t code : codes) {
      // The two high bits are masked off first, so a code matches whatever they hold.
      if ((byte & 0x3F) == code) return true;
    }
    return false;
  };
  int k = table.PositionEntry(p)->packedIndex;
  if (k < 0 || k >= kInputTextSize) return false;
  const std::uint8_t first = table.packedText[static_cast<std::size_t>(k)];
  // A byte that opens a run without closing it has further readings behind it; any other byte is a
  // single reading.
  if ((first & (kReadingOpens | kReadingCloses)) != kReadingOpens) return reads(first);
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t byte = table.packedText[static_cast<std::size_t>(k)];
    // The code is compared before the closing flag is looked at, so the reading in the closing
    // byte counts too.
    if (reads(byte)) return true;
    if ((byte & kReadingCloses) != 0) break;
  }
  return false;
}

}  // namespace

bool StreetNameStartStage::IsPlainWordAt(int, int m) const {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  return !line.KindIs(m, {4, 5}) && !line.Has(m, 2) && !line.Has(m, 4);
}

// True just for the second word of the line (index 1), when the word before it is a single
// character of a kind other than 4 or a spelled-out number. A true result tells the callers that
// word - 1 can be offered as a start as well.
bool StreetNameStartStage::FollowsHouseNumber(int word, StreetSearchInput&) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  if (!line.In(word) || line.Index(word) != 1) return false;
  return (line.Length(word - 1) == 1 && line.Kind(word - 1) != 4) || RulesIsNumberWord(line, word - 1);
}

// Each subcategory has a block of its own that returns, so the blocks do not fall into one
// another; a subcategory with no block gives 0. Starts are collected in the workspace through
// line.Add, and the result does not say how many: some paths add a start and still return 0.
int StreetNameStartStage::StartsForCategory0(const LexiconEntry& e, int, int fromStart, int i,
                                             StreetSearchInput& input) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const StreetStartLine line(in_.words.Table(), in_.lexicon, ws);
  const int n = line.Count();
  const int start = line.Start();
  const int sub = SubcategoryOf(e);
  const int detail = DetailOf(e);
  const int index = line.Index(i);
  if (sub == 0 || sub == 7) {
    if (detail == 154) {
      if (FollowsHouseNumber(i, input)) line.Add(i - 1);
      line.Add(i + 1);
    }
    bool run = true;
    // The entry's own word is not run when the word after next has a category-2 entry and more
    // than three words remain from there. With the entry at index 0, a line of six words qualifies
    // (6 - 2 = 4) and one of five does not (5 - 2 = 3).
    if (index + 2 < n && n - line.Index(i + 2) > 3 && line.Has(i + 2, 2)) {
      run = false;
    } else if (index + 2 < n && !line.Has(i + 2, 0)) {
      run = true;
    } else {
      // Reached when there is no word after next, or when it has a category-0 entry. Punctuation
      // right behind the entry then stops the run if fromStart is below 4 or the punctuation has a
      // category-2 entry.
      run = !(line.Kind(i + 1) == kWordPunctuation && (fromStart < 4 || line.Has(i + 1, 2)));
    }
    if (run) StartsFromWord(i, i, e, input);
    // A two-character match with detail 31 is handed to the span search and gives 0, even when
    // starts were added above.
    if (detail == 31 && e.length == 2) {
      if (ws.spanState.levelActive == 0 && in_.locateStreetNameSpan) in_.locateStreetNameSpan(line.W(i).first);
      return 0;
    }
    // The count is that of the whole workspace, so starts collected before this call also give 1.
    return ws.entryCount > 0 ? 1 : 0;
  }
  if (sub == 1) {
    // A partial match leaves letters over, so the street name can begin at the word itself or just
    // past the matched length. The next word joins them when a single letter is left over, as with
    // a match of 4 in a word of 5, or when a kind 3 word has at most three characters, provided at
    // least two words follow.
    if (IsPartial(e)) {
      line.Add(i, 0, 1);
      line.Add(i, e.length);
      if ((line.Kind(i) == 3 && line.Length(i) <= 3) || line.Length(i) - e.length == 1) {
        if (n - index > 2) line.Add(i + 1);
      }
    } else {
      // Words in front of the entry are looked at while nothing has been collected yet. An earlier
      // start therefore turns off this whole backward search.
      if (detail == 98 && start < i && ws.entryCount == 0) {
        // With exactly two words in front, each is judged alone, so one that fails does not keep
        // the other out.
        if (i - start == 2) {
          for (const int k : {start, start + 1}) {
            if (IsPlainWordAt(k, k) && line.KindIs(k, {1, 2})) line.Add(k);
          }
        } else {
          // Walks back over at most three words and not past the start of the line's name part:
          // with i = 5 and start = 0 it visits 4, 3 and 2.
          for (int v = i - 1; v >= i - 3 && v >= start; --v) {
            if (IsPlainWordAt(v, v)) {
              if (line.Kind(v) == 1) {
                line.Add(v);
                const int t = line.Index(v);
                if (t >= 2) {
                  const int u = i - t;
                  if (line.Kind(u) == kWordPunctuation && line.Class(u) == kClassHyphen && line.KindIs(u - 1, {1, 3})) {
                    line.Add(u - 1);
                  }
                }
              } else if (line.Kind(v) == 0 && line.Length(v) == 1) {
                line.Add(v);
              } else {
                line.Add(v, 0, 1);
              }
            } else if (!(line.Kind(v) == kWordPunctuation && line.Class(v) == kClassPoint)) {
              break;
            }
          }
        }
      }
      if (FollowsHouseNumber(i, input)) line.Add(i - 1);
      if (index == 1 && line.Length(i - 1) == 2 && line.Kind(i - 1) == 0 && !line.HasEntries(i - 1)) line.Add(i - 1);
      // The call order depends on the next word's length: a longer word goes in ahead of the
      // entry's own word, a single character behind it.
      if (!line.KindIs(i + 1, {4, 5}) && line.Length(i + 1) > 1) line.Add(i + 1);
      line.Add(i, 0, 1);
      if (line.Length(i + 1) == 1 && !line.KindIs(i + 1, {4, 5})) line.Add(i + 1);
    }
    if (index > 0 && line.Kind(i - 1) == 0 && !line.Has(i - 1, 2)) ApplyStartFallback(0, n);
    return 1;
  }
  if (sub == 4) {
    // Subcategory 4 has three cases: the entry opens the name part with a kind other than 3, opens
    // it with kind 3, or stands further along.
    if (i == start && line.Kind(i) != 3) {
      if (line.Has(i + 1, 2) || line.Kind(i + 1) == kWordPunctuation) {
        StartsAroundWord(i, e);
        return 1;
      }
      if (line.Kind(i + 1) == 4) return 0;
      // With no word behind it, or with a partial match, the name has to come from this word, so
      // both the whole word and the part past the match are offered. Otherwise the next word is
      // the start.
      if (n - start < 2 || IsPartial(e)) {
        line.Add(i, 0, 1);
        line.Add(i, e.length);
      } else {
        line.Add(i + 1);
      }
      return 1;
    }
    if (i == start) {
      // A kind 3 word standing alone is offered whole and again from its third character.
      if (n - start < 2) {
        line.Add(i, 0, 1);
        line.Add(i, 2);
        return 1;
      }
      if (line.Kind(i + 1) == kWordPunctuation || line.HasAny(i + 1, 2)) return 0;
      line.Add(i + 1);
      // With four or more words, a next word that itself has a category-0 or category-1 entry may
      // not be the name, so the word after it is offered too. With exactly three words the entry's
      // own word is offered instead.
      if (n - start > 3 && (line.Has(i + 1, 0) || line.Has(i + 1, 1))) {
        line.Add(i + 2);
        return 1;
      }
      if (n - start == 3) line.Add(i, 0, 1);
      return 1;
    }
    // With start at 0 this counts the words from the entry to the end, itself included: index 2 of
    // 4 words gives 2, so r below 3 means at most one word follows.
    const int r = n - start - index;
    // The word before looks like a name of its own: longer than two characters, not of kind 1, 4
    // or 5, and without category-1 or category-2 entries. The fallback over the whole name part
    // then applies; with more words behind, it runs only if nothing has been collected, and the
    // next word is added.
    if (!line.HasAny(i - 1, 2) && !line.HasAny(i - 1, 1) &&
        (r < 3 || (!line.HasAny(i + 1, 12) && !line.KindIs(i + 1, {6, 9}))) && !line.KindIs(i - 1, {1, 4, 5}) &&
        line.Length(i - 1) > 2) {
      if (r < 3) {
        ApplyStartFallback(start, n - start);
      } else {
        if (ws.entryCount == 0) ApplyStartFallback(start, n - start);
        line.Add(i + 1);
      }
      line.Add(i, 0, 1);
      return 1;
    }
    if (r < 3) {
      // A last word of kind 1 or 4 is not taken as the name, so the search turns to the word
      // before the entry. An entry at index 0 has none, and 1 is returned without a start.
      if (line.KindIs(i + 1, {1, 4})) {
        if (index == 0) return 1;
        line.Add(i - 1);
        if (IsPartial(e) && n - start <= 3) line.Add(i);
        return 1;
      }
      line.Add(i + 1);
      if (index > 0 && line.Length(i - 1) > 1 && line.Kind(i - 1) == 0) line.Add(i - 1);
      if (line.Kind(i) == 3) line.Add(i, 0, 1);
      return 1;
    }
    line.Add(i + 1);
    if (r == 3 && line.KindIs(i, {3, 6})) line.Add(i, 0, 1);
    return 1;
  }
  if (sub == 5) {
    // For kinds other than 6 and 9 the result is 0, whatever StartsAroundWord collected.
    if (!line.KindIs(i, {6, 9})) {
      StartsAroundWord(i, e);
      return 0;
    }
    // Without a category-1 or category-2 word in front, the entry needs a following word that has
    // a category-1 entry or is of kind 1 to 4.
    if (i != 0 && !line.HasAny(i - 1, 2) && !line.HasAny(i - 1, 1)) {
      if (i >= n - 1) return 0;
      if (!line.HasAny(i + 1, 1) && !line.KindIs(i + 1, {1, 2, 3, 4})) return 0;
    }
    line.Add(i, 0, 1);
    return 1;
  }
  if (sub == 11 || sub == 12) {
    if (line.Has(i + 1, 0) || line.KindIs(i + 1, {4, 5}) ||
        (line.Has(i + 1, 2) && ws.spanState.designatorActive == 0 && line.Kind(i) == 3)) {
      return 0;
    }
    line.Add(i + 1);
    return 1;
  }
  if (sub == 14) {
    line.Add(i);
    // Detail 207 gives 0 although its word has just been added.
    return line.Detail(i, 0) == 207 ? 0 : 1;
  }
  if (sub == 2 || sub == 3 || sub == 6 || sub == 8 || sub == 9 || sub == 10 || sub == 13 || sub == 15) {
    return StartsAroundWord(i, e) > 0 ? 1 : 0;
  }
  return 0;
}

int StreetNameStartStage::StartsForCategory1(const LexiconEntry& e, int, int letterPosition, int i) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const StreetStartLine line(in_.words.Table(), in_.lexicon, ws);
  const int n = line.Count();
  // An entry in the middle of a three-word line: the first word is the start, and a partial match
  // offers the middle word as well.
  if (SubcategoryOf(e) == 1 && n == 3 && line.Index(i) == 1) {
    if (line.HasPartial(i, 1)) {
      line.Add(i);
      line.Add(i - 1, 0, 2);
    } else {
      line.Add(i - 1);
    }
    return 1;
  }
  if (line.Has(i, 1)) return 0;
  const int a1 = line.Value(i, 1, kLexiconSelectorOffset);
  const int d = line.MatchedLength(i, 1);
  // Goes on only when the category-0 match begins at another offset than the category-1 match. Two
  // matches from the same offset are rival readings of the same letters, not a pair.
  if (!line.HasAny(i, 0) || a1 == line.Value(i, 0, kLexiconSelectorOffset)) return 0;
  // Offers the start past both matches, past the first one, and at the whole word: matched lengths
  // of 1 and 3 give offsets 4, 1 and 0.
  if (line.HasPartial(i, 0)) {
    line.Add(i, d + line.MatchedLength(i, 0));
    line.Add(i, d);
    line.Add(i);
    return 1;
  }
  line.Add(i);
  // A next word that is not the last is added whatever its kind; the last word has to be of kind
  // 0, 2, 6 or 9.
  if (i + 1 < n - 1) {
    line.Add(i + 1);
  } else if (line.KindIs(i + 1, {0, 2, 6, 9})) {
    line.Add(i + 1);
  }
  // Position 0 stands for no letter. The range is checked before the table is read, and the
  // position must lie in the current word group because its word number is meaningful only there.
  if (letterPosition != 0 && letterPosition >= 0 && letterPosition < in_.words.Table().positionCount &&
      in_.words.Table().WordAt(letterPosition) == ws.wordGroup) {
    line.Add(in_.words.Table().PositionEntry(letterPosition)->word);
  }
  return 1;
}

// Returns the workspace's total count rather than the number added here, so starts collected
// earlier are included.
int StreetNameStartStage::StartsAroundWord(int i, const LexiconEntry& e) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const StreetStartLine line(in_.words.Table(), in_.lexicon, ws);
  const int n = line.Count();
  const int fromStart = n - line.Start();
  const int index = line.Index(i);
  const auto fallback = [&]() { ApplyStartFallback(i - FallbackStartOffset(i, fromStart), fromStart); };
  if (index == 0) {
    if (n > 1 && (line.Kind(i + 1) == kWordPunctuation || line.Has(i + 1, 2) || line.Has(i + 1, 10))) {
      ApplyStartFallback(i, fromStart);
    } else if (IsPartial(e)) {
      line.Add(i, e.length);
      line.Add(i, 0, 1);
      if (line.Length(i) - e.length == 1 && n - index > 2) line.Add(i + 1);
    } else {
      if (index + 1 < n) line.Add(i + 1);
      line.Add(i, 0, 1);
    }
    return ws.entryCount;
  }
  const int p = i - 1;
  // The entry is tied to its surroundings by a category-2 or kind 1 or 5 word in front, a
  // category-10 word two back, or a next word of a suitable kind that is not the last. Without
  // such a tie the fallback leads and the word's own starts come second.
  const bool near = line.Has(p, 2) || line.KindIs(p, {5, 1}) || (index > 1 && line.Has(i - 2, 10)) ||
                    (index + 2 < n && line.KindIs(i + 1, {0, 1, 6, 8, 9}));
  if (!near) {
    fallback();
    if (index + 2 < n) {
      if (IsPartial(e)) {
        line.Add(i, e.length);
      } else {
        line.Add(i + 1);
      }
    }
    return ws.entryCount;
  }
  if (IsPartial(e)) {
    line.Add(i, e.length);
    line.Add(i, 0, 1);
  } else if (index + 2 < n) {
    if (line.Length(p) == 1 && (line.HasAny(i + 1, 1) || (line.Detail(i, 0) == 53 && !line.HasAny(p, 1)))) line.Add(p);
    line.Add(i + 1);
  }
  // From the third word on, the fallback covers the words in front; the rules below are for an
  // entry directly behind the first word.
  if (index >= 2) {
    fallback();
    return ws.entryCount;
  }
  if (!line.KindIs(p, {4, 5})) line.Add(p);
  if (!IsPartial(e)) line.Add(i, 0, 1);
  // Records the first word as the street start: its text position, its index and its group.
  // Setting designatorActive keeps a later call from replacing the record, and it also changes the
  // subcategory 11 and 12 test in StartsForCategory0.
  if (ws.spanState.designatorActive == 0 && index == 1 && line.Kind(p) == 1 && !line.Reads(i, "CALLE") &&
      line.Detail(i, 0) != 53 && !line.Reads(i, "ROUTE")) {
    ws.spanState.streetStart = line.W(p).first;
    ws.spanState.streetWord = line.Index(p);
    ws.spanState.group = ws.wordGroup;
    ws.spanState.designatorActive = 1;
  }
  return ws.entryCount;
}

int StreetNameStartStage::StartsFromWord(int i, int word, const LexiconEntry& e, StreetSearchInput& input) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const StreetStartLine line(in_.words.Table(), in_.lexicon, ws);
  const int n = line.Count();
  const int start = line.Start();
  const int fromStart = n - start;
  const int index = line.Index(word);
  // Punctuation or a category-2 or category-10 word right behind leaves no name to start there, so
  // the fallback alone decides.
  if ((index + 1 < n && line.Kind(word + 1) == kWordPunctuation) || line.Has(word + 1, 2) || line.Has(word + 1, 10)) {
    ApplyStartFallback(0, fromStart);
    return ws.entryCount;
  }
  const bool near = i == start || (i > start && (line.KindIs(word - 1, {1, 4, 5}) || line.Has(word - 1, 2) ||
                                                 line.Has(word - 1, 10) || line.Has(word - 1, 1)));
  if (near && IsPartial(e)) {
    // A match of at most three letters behind an ordinary longer word is weak evidence, so the
    // word before and the whole word are offered. The start past the match is added just for
    // details 123 and 99. A previous word fully covered by a category-1 entry is excluded from
    // this case.
    if (e.length <= 3 && start < i && line.Kind(word - 1) == 0 && line.Length(word - 1) > 1 &&
        !(line.Has(word - 1, 1) && line.MatchedLength(word - 1, 1) >= line.Length(word - 1))) {
      if (!line.Has(word - 1, 1) && (DetailOf(e) == 123 || DetailOf(e) == 99)) line.Add(word, e.length);
      line.Add(word - 1);
      line.Add(word);
      return ws.entryCount;
    }
    line.Add(word, 0, 1);
    line.Add(word, e.length);
    if (line.Kind(word) == 3 && line.Length(word) <= 3 && index + 2 < n) {
      line.Add(word + 1);
    } else if (line.Length(word) - e.length == 1 && index + 2 < n && !line.HasAny(word + 1, 1)) {
      line.Add(word + 1);
    }
    return ws.entryCount;
  }
  if (near) {
    if (FollowsHouseNumber(word, input)) line.Add(word - 1);
    if (index + 1 < n && !line.KindIs(word + 1, {4, 5})) line.Add(word, 0, 1);
    // A next word of kind 1, 4 or 5, or with a category-1 entry, can still be added by the second
    // branch, which requires that it is not the last word.
    if (index + 1 < n && !line.KindIs(word + 1, {1, 4, 5}) && !line.Has(word + 1, 1)) {
      line.Add(word + 1);
    } else if (index + 2 < n && (line.KindIs(word + 1, {0, 1, 2, 3, 6, 9}) ||
                                 (line.Kind(word + 1) != 4 && line.Length(word + 1) <= 3))) {
      line.Add(word + 1);
    }
    // Steps over a next word that is itself an entry or of kind 4 or 5. The limits keep the added
    // word from being the last: with index 0, word + 2 needs four words and word + 3 needs five.
    if (index + 3 < n && (line.Has(word + 1, 0) || line.KindIs(word + 1, {4, 5}))) line.Add(word + 2);
    if (index + 4 < n && line.Has(word + 2, 0) && (line.KindIs(word + 1, {4, 5}) || line.Length(word + 3) > 4)) {
      line.Add(word + 3);
    }
    if (index + 1 == n && line.KindIs(word - 1, {4, 5})) line.Add(word);
    if (index > 0 && line.Has(word - 1, 1) && line.Length(word - 1) > 2) line.Add(word - 1, 0, 1);
    // When the street start was moved back, the word at the saved position is offered too, once
    // the position is known to be inside the table.
    if (in_.afbuf.StreetStartMovedBack()) {
      const int initial = in_.afbuf.street_start_copy;
      if (initial >= 0 && initial < in_.words.Table().positionCount)
        line.Add(in_.words.Table().PositionEntry(initial)->word);
    }
    return ws.entryCount;
  }
  if (fromStart - i > 2 && line.Length(word + 1) > 1 && line.Kind(word + 1) != 4) {
    if (FollowsHouseNumber(word, input)) line.Add(word - 1);
    line.Add(word + 1);
  }
  // Past this point the word has index argument 1; any other place falls back to the whole name
  // part.
  if (i != 1) {
    ApplyStartFallback(start, fromStart);
    return ws.entryCount;
  }
  if (!in_.afbuf.StreetStartMovedBack() && !line.KindIs(word - 1, {4, 5})) line.Add(word - 1);
  if (fromStart >= 5 && (line.Has(word, 2) || line.Has(word, 10)) && (line.Has(word + 1, 0) || line.Has(word + 1, 1))) {
    line.Add(word + 2);
    line.Add(word, 0, 1);
    if (line.Index(word + 3) > 0 && line.Has(word + 2, 0) && line.Kind(word + 3) == 0) line.Add(word + 3);
    return ws.entryCount;
  }
  if (in_.afbuf.puerto_rico != 0 && fromStart > 3 && line.Length(word + 1) == 1) line.Add(word + 1);
  // A partly matched second word of eight or more letters also gets a start past its match, ahead
  // of the whole word added below.
  if (index == 1 && line.Length(word) > 7 && line.HasPartial(word, 0) && !line.HasAny(word + 1, 0)) {
    line.Add(word, e.length, 0, true);
  }
  line.Add(word);
  return ws.entryCount;
}

int StreetNameStartStage::StartsAtDirectionalPrefix(int i) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const StreetStartLine line(in_.words.Table(), in_.lexicon, ws);
  const InputTextTable& table = in_.words.Table();
  // Looks for four neighbours: a word of kind 6 or 9, a single letter, a kind 0 word and a word of
  // kind 1 or 3. The letter may then be a directional or the start of the name.
  if (line.KindIs(i - 1, {6, 9}) && line.Length(i) == 1 && line.Kind(i) != kWordPunctuation && line.Kind(i + 1) == 0 &&
      line.KindIs(i + 2, {1, 3})) {
    bool compass = true;
    if (line.Kind(i - 1) == 9) {
      compass = false;
      const WordAlternative& before = line.W(i - 1);
      // Reads a kind 9 word from its end, skipping digits; the first other character decides. 12N
      // and N12 both pass through their N, while a word of digits alone fails.
      for (int p = before.LastPosition(); p >= before.first; --p) {
        const char ch = table.CharacterAt(p, 0, false);
        if (ch >= '0' && ch <= '9') continue;
        compass = IsCompassLetter(ch);
        break;
      }
    }
    if (compass) {
      line.Add(i);
      line.Add(i, 1);
      if (line.Kind(i - 1) == 6) line.Add(i - 1);
      return 1;
    }
  }
  // Two short words alone on the line: the first may be a directional letter run together with the
  // name. Lengths of 3 to 6 and 2 to 6 are required, and the group's flag byte must be 0.
  if (line.Count() == 2 && ws.wordGroup >= 0 && table.WordFlagByte(ws.wordGroup) == 0 && line.Index(i) == 0 &&
      line.In(i) && line.Length(i) >= 3 && line.Length(i) <= 6 && line.Length(i + 1) >= 2 && line.Length(i + 1) <= 6) {
    if (RulesReadsAnyCode(table, line.W(i + 1).first, {kRulesCodeOfS})) {
      ws.runOn = 1;
    } else if (line.Kind(i + 1) == 1) {
      return 0;
    }
    // The first word is offered whole and again from its second character, past the letter that
    // may be the directional.
    if (RulesReadsAnyCode(table, line.W(i).first, {5, 21, 34, 38})) {
      line.Add(i);
      line.Add(i, 1);
      return 1;
    }
  }
  return 0;
}
