// Where on the street line a street name may begin: the walk over the
// words from the start word, the rules for unit designator, private-mailbox
// and category-8, 9 and 10 entries, and the fallback at the end.

#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/search/street_start_line.h"

namespace {

constexpr int kStartsMailboxCategory = 19;
constexpr int kStartsRunOnZipLow = 70700;
constexpr int kStartsRunOnZipHigh = 70799;
constexpr int kStartsReversedMailboxSubcategory = 78;
constexpr int kStartsStreetLineTypeValue = 9;
constexpr int kStartsMostMailboxText = 10;

// Whether entry e is passed over after the entry before it: a lower score
// than the word's first entry in the same category as the one before,
// except for the first word's four-position detail-82 entry in the ZIP
// Codes 70700 to 70799.
bool StartsEndsEntryLoop(const LexiconEntry& e, const LexiconEntry& before, int firstScore, int zip, int wordIndex) {
  // Only a drop in score within one category counts. After a category-2 entry scored 90, a
  // category-2 entry scored 70 ends the caller's loop, while a category-1 entry scored 70 is still
  // tried, since its category differs from the one before.
  if (e.score >= firstScore || CategoryOf(e) != CategoryOf(before)) return false;
  const bool excepted = zip >= kStartsRunOnZipLow && zip <= kStartsRunOnZipHigh && wordIndex == 0 && e.length == 4 &&
                        DetailOf(e) == 82;
  return !excepted;
}

}  // namespace

// Candidates are added to the workspace through the line as the words are walked, and a rule may
// end the walk by returning true. The mailbox fields and the run-on mark are cleared first, so a
// group without words still leaves none of the previous group's values behind.
int ZIP5::SelectStreetNameStarts(StreetSearchInput& input) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  ws.mailboxStart = 0;
  ws.mailboxLength = 0;
  ws.mailboxWord = 0;
  ws.runOn = 0;
  const StreetStartLine line(*textTable_, *lexicon_, ws);
  if (line.Count() == 0) return ws.entryCount;
  const int initial = afbuf_->street_start_copy;
  // The copied start is taken only when it was moved back and still points into the current group;
  // otherwise its word index would be looked up in the wrong line. The second argument is the
  // offset of the start inside its word, so a start in mid-word is kept.
  if (afbuf_->StreetStartMovedBack() && initial >= 0 && initial < textTable_->positionCount &&
      textTable_->WordAt(initial) == ws.wordGroup) {
    const int word = textTable_->PositionEntry(initial)->word;
    line.Add(word, initial - line.W(word).first);
  }
  // Zero doubles as "none yet": the first plain word that reaches the switch sets it, and a number
  // sign that opens a designator span clears it again. Category-1 entries read it.
  int letterPosition = 0;
  for (int i = line.Start(); i < line.Count(); ++i) {
    const WordAlternative& w = line.W(i);
    // Words of several positions with lexicon entries are decided by their entries alone.
    // One-position words and words without entries fall through to the directional test and the
    // choice by kind.
    if (w.lexiconCount >= 1 && w.length > 1) {
      const int first = std::max(w.lexiconFirst, 0);
      const int end = std::min(first + w.lexiconCount, LexiconEntryList::kCapacity);
      for (int e = first; e < end; ++e) {
        const LexiconEntry& entry = lexicon_->entries[static_cast<std::size_t>(e)];
        // The break gives up all remaining entries of the word, not just this one, so the order of
        // the entries in the lexicon list matters.
        if (e > first && StartsEndsEntryLoop(entry, lexicon_->entries[static_cast<std::size_t>(e - 1)],
                                       lexicon_->entries[static_cast<std::size_t>(first)].score, afbuf_->zip, w.index)) {
          break;
        }
        if (StartsForEntry(i, entry, letterPosition, input)) return ws.entryCount;
        // A designator rule may leave the line (group index -1): the walk
        // still ends with the words it has.
      }
      continue;
    }
    if (StartsAtDirectionalPrefix(i) == 1) return ws.entryCount;
    switch (w.kind) {
      case 0:
      case 6:
      case 7:
      case 8:
      case 9:
        if (letterPosition == 0) letterPosition = w.first;
        // The last word is added only if nothing else has become a candidate, so a line of plain
        // words still yields a start.
        if (i == line.Count() - 1 && ws.entryCount == 0) {
          line.Add(i);
        } else if (w.kind == 0 && w.length == 1 && w.index == 0 && line.Count() >= 4 && line.Detail(i + 1, 0) == 53 &&
                   line.Detail(i + 2, 18) == 3) {
          line.Add(i);
        }
        break;
      case kWordPunctuation:
        // A number sign opens a designator span only past the start word, which guarantees a word
        // before it, and only while no span is open. The street is then recorded at the word
        // before the sign and the designator at the sign itself. A mailbox word after the sign is
        // left to the mailbox rule.
        if (line.Class(i) == kClassNumberSign && i > line.Start() && ws.spanState.designatorActive == 0 &&
            !line.Has(i + 1, kStartsMailboxCategory)) {
          letterPosition = 0;
          ws.spanState.designatorActive = 1;
          ws.spanState.group = ws.wordGroup;
          ws.spanState.streetWord = line.Index(i - 1);
          ws.spanState.streetStart = line.W(i - 1).first;
          ws.spanState.designatorStart = w.first;
          ws.spanState.designatorWord = w.index;
        }
        break;
      default:
        break;
    }
  }
  // Reached only when no rule ended the walk early; the early returns above leave the candidates
  // as they stand, without the fallback.
  ApplyStartFallback(line.Start(), line.Count() - line.Start());
  return ws.entryCount;
}

// True makes the walk stop and skips the fallback. Only categories 5 and 9 and the default case
// can answer true; the others add their starts and let the walk go on.
bool ZIP5::StartsForEntry(int i, const LexiconEntry& entry, int letterPosition, StreetSearchInput& input) {
  const StreetStartLine line(*textTable_, *lexicon_, *streetWorkspace_);
  const int n = line.Count();
  switch (CategoryOf(entry)) {
    case 0:
      StartsForCategory0(entry, n - 1, n - line.Start(), i, input);
      return false;
    case 1:
      StartsForCategory1(entry, n - 1, letterPosition, i);
      return false;
    case 2:
      StartsForDesignator(i, entry);
      return false;
    case 5:
      return line.Kind(i + 1) != kWordPunctuation && SubcategoryOf(entry) == 4 && StartsAroundWord(i, entry) > 0;
    case 8:
      StartsForCategory8(i);
      return false;
    case 9:
      // Category 9 has its own rule only with the suffix-and-unit option on and for details other
      // than 4, 195 and 196. Everything else in the category is treated like category 8.
      if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && line.Has(i, 9) && line.Kind(i) != 3 &&
          DetailOf(entry) != 4 && DetailOf(entry) != 195 && DetailOf(entry) != 196) {
        return StartsForCategory9(i, entry, input);
      }
      StartsForCategory8(i);
      return false;
    case 10:
      if (streetWorkspace_->spanState.levelActive == 0) {
        // The level search follows the flag the lookup set at its start.
        if (lookupContext.currentResult != nullptr)
          candidateMatcher_->levelSearchFlag = lookupContext.currentResult->standardizedFlag;
        if (locateStreetNameSpan) locateStreetNameSpan(line.W(i).first);
      }
      return false;
    case 12:
    case 13:
    case 15:
      return false;
    case kStartsMailboxCategory:
      StartsForMailbox(i, entry);
      return false;
    default:
      return StartsAtDirectionalPrefix(i) == 1;
  }
}

void ZIP5::StartsForCategory8(int i) {
  const StreetStartLine line(*textTable_, *lexicon_, *streetWorkspace_);
  if (line.HasAny(i + 1, 0) && line.Count() > 3) line.Add(i);
}

// False lets the walk continue, true ends it with the candidates found so far. The early case for
// the second word of a long line hands over to the category-8 rule and so never ends the walk.
bool ZIP5::StartsForCategory9(int i, const LexiconEntry& entry, StreetSearchInput& input) {
  const StreetStartLine line(*textTable_, *lexicon_, *streetWorkspace_);
  const int n = line.Count();
  const int start = line.Start();
  if (line.Index(i) == 1 && n - start >= 6 && line.KindIs(i + 1, {1, 2, 3}) && DetailOf(entry) == 9) {
    StartsForCategory8(i);
    return false;
  }
  if (StartsFromWord(i, i, entry, input) == 0) return false;
  const int remaining = n - start;
  // Short lines, or lines with more than six candidates, get at most the start word in addition.
  // Others also try the end of the line: with 12 words from word 0, word 11 is tried if it is a
  // long plain word, then words 10, 9, 8 and 7. Ten remaining words keep these indexes past the
  // start word.
  if (remaining < 10 || streetWorkspace_->entryCount > 6) {
    if (remaining >= 6 && line.Length(start) >= 5 && line.Kind(start) == 0) line.Add(start);
    return true;
  }
  const int last = n - 1;
  if (line.Index(last) > 0 && line.Length(last) >= 5 && line.Kind(last) == 0) line.Add(last);
  for (int back = 1; back <= 4; ++back) line.Add(last - back);
  return true;
}

void ZIP5::StartsForDesignator(int i, const LexiconEntry& entry) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  const StreetStartLine line(*textTable_, *lexicon_, ws);
  const int n = line.Count();
  const int detail = DetailOf(entry);
  const bool spanSet = ws.spanState.designatorActive != 0;
  const auto locate = [&](int position) {
    if (locateDesignatorSpan) locateDesignatorSpan(position);
  };
  // The word the later checks use: the designator word, or the word of
  // kind 1 before a designator word of kind 0. The walk itself does not
  // move back.
  int t = i;
  // With a span already open, or no usable word in front, the locator runs only for detail 6, or
  // for detail 8 on the first word with no span open. The index test must come before the look at
  // word i - 1.
  if (spanSet || line.Index(i) == 0 || line.Has(i - 1, 0)) {
    if ((!spanSet && line.Index(i) == 0 && detail == 8) || detail == 6) locate(line.W(i).first);
  } else {
    if (line.Kind(i) == 0 && line.HasAny(i, 0) && line.Kind(i - 1) == 1) {
      t = i - 1;
    } else if (!(detail == 17 && n > 4 && line.Index(i) != 0 && ws.group->shape == kStartsStreetLineTypeValue)) {
      locate(line.W(i).first);
    }
    if (line.Index(t) == 1 && n == 2 && line.Length(t - 1) == 1 && line.Kind(t - 1) == 0 && detail == 21) {
      ws.wordGroup = -1;
    }
  }
  // The steps above only place the designator span. Starts are added below, and only when a word
  // follows the designator and the word at t itself reads as category 2.
  if (i >= n - 1 || !line.Has(t, 2)) return;
  const int next = t + 1;
  const int start = line.Start();
  if (line.Has(next, 0)) {
    if (i == start && detail == 3) line.Add(t);
  } else if (line.HasAny(next, 0)) {
    line.Add(next, 0, 1);
    line.Add(t + 2);
  } else if (line.Has(next, 1)) {
    line.Add(next, 0, 2);
    line.Add(t + 2);
  } else if (line.Index(t) == 1 && line.Index(next) > 0 && line.Kind(t - 1) == 1 && detail == 1 && line.Has(next, 18)) {
    line.Add(t - 1);
    line.Add(t);
    line.Add(next);
  } else {
    if (line.Index(t) == 0 || (line.Class(t - 1) == kClassNumberSign && i - 1 > start) ||
        (line.HasEntries(t - 1) && line.Has(t - 1, 0))) {
      line.Add(t);
    }
    const int left = n - start;
    // Two designators in a row are skipped together: with t = 0, a kind-9 word 1, a category-2
    // word 2 and a category-0 word 3, the start is word 4. The last comparison requires more than
    // four words, so word 4 exists.
    if (line.Kind(next) == 9 && line.Index(next) + 1 < left && line.Has(t + 2, 2) && line.Index(t + 2) + 1 < left &&
        line.Has(t + 3, 0) && line.Index(t + 3) + 1 < left) {
      line.Add(t + 4);
    } else {
      line.Add(next);
    }
  }
}

// Needs at least two words after the mailbox word. From there on every path adds the word after it
// as a start; the paths differ in whether the mailbox and its number are recorded.
void ZIP5::StartsForMailbox(int i, const LexiconEntry& entry) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  const StreetStartLine line(*textTable_, *lexicon_, ws);
  const InputTextTable& table = *textTable_;
  if (i + 2 >= line.Count() || !line.Has(i, kStartsMailboxCategory)) return;
  // With the profile-nine rules on, only the text PMB counts as a mailbox; with them off, every
  // word of this category does.
  const bool mailbox = table.AlternativeText(&line.W(i)) == "PMB" || lookupOptions.Get(Option::kProfileNineRules) == 0;
  if (!mailbox) {
    line.Add(i + 1);
    return;
  }
  ws.mailboxStart = line.W(i).first;
  ws.mailboxLength = line.Length(i);
  ws.mailboxWord = line.Index(i);
  if (i == 0) {
    line.Add(i + 1);
    return;
  }
  // From here p moves back to the word where the mailbox number begins, and length grows or is
  // replaced along with it. A previous word of several positions that has lexicon entries is not
  // taken as a number, and no mailbox text is written.
  int p = i - 1;
  int length = line.Length(p);
  if (length <= 1 || !line.HasEntries(p)) {
    if (line.Index(i) == 2 && length == 1 && line.Class(p) == kClassNumberSign && line.KindIs(i - 2, {1, 2, 8})) {
      p = i - 2;
      length = line.Length(p);
    }
    if (line.Index(p) == 2) {
      if (line.Kind(p - 1) == kWordPunctuation && line.Length(p - 1) == 1 && line.Class(p - 1) == kClassHyphen &&
          line.KindIs(p - 2, {0, 1, 2}) && !line.HasEntries(p - 2)) {
        length += line.Length(p - 2);
        p -= 2;
      }
    } else if (line.Index(p) == 1) {
      if (line.Kind(p) == kWordPunctuation &&
          (line.Kind(p - 1) == 1 || (line.Kind(p - 1) == 9 && line.Length(p - 1) < 5))) {
        length = line.Length(p - 1);
        p -= 1;
      } else if (line.Kind(p - 1) == 0 && !line.HasEntries(p - 1)) {
        // The extra one counts the separator between the two words: lengths 2 and 3 give 6.
        length += 1 + line.Length(p - 1);
        p -= 1;
      }
    }
    const WordAlternative& front = line.W(p);
    const int slash = AlternativeSplitAtSlash(table.AlternativeText(&front), front.length);
    // With a slash, only the part after it is kept. A word packed at 20 with length 5 and a split
    // of 2 is read from 23, with length 2.
    const int textIndex = slash >= 0 ? front.packedStart + front.length - slash : front.packedStart;
    if (slash >= 0) length = slash;
    if (lookupContext.currentResult != nullptr && textIndex >= 0 && textIndex < kInputTextSize) {
      // The decoding reads a few bytes ahead: it is given a copy that ends.
      std::array<std::uint8_t, kStartsMostMailboxText + 1> coded{};
      for (int k = 0; k < kStartsMostMailboxText && textIndex + k < kInputTextSize; ++k) {
        coded[static_cast<std::size_t>(k)] = table.packedText[static_cast<std::size_t>(textIndex + k)];
      }
      lookupContext.currentResult->SetDecodedText(coded.data(), length, line.Index(i));
      lookupContext.currentResult->pmbKind = 2;
      // The position that goes with the mailbox: the one just above the
      // number word (in front of it in reading order), or, for a number
      // written after a slash, the word's start less the slash's offset.
      lookupContext.currentResult->pmbPosition = front.first - slash;
    }
  }
  if (lookupContext.currentResult != nullptr && lookupContext.currentResult->workText[0] != '\0' &&
      SubcategoryOf(entry) == kStartsReversedMailboxSubcategory) {
    lookupContext.currentResult->ReverseWorkText();
  }
  line.Add(i + 1);
}
