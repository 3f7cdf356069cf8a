/*
 * Answers questions about one word: which dictionary matches it has and what kinds of characters
 * it is made of. A word holds only a start and a count into the shared LexiconEntryList that
 * Append fills; EntriesOf turns the pair into a bounded run, which the class queries scan in list
 * order, so the order of appending can decide an answer. The remaining members look at input
 * positions, which are numbered from the right end of the text.
 */
#include "lookup/word_lexicon.h"

#include <algorithm>
#include <string_view>

#include "lookup/input_text_table.h"

namespace {

constexpr int kWordKindEarlyMix = 6;
constexpr int kWordKindLateMix = 9;

// The word's entries of the list, bounded by the list's capacity.
struct EntryRun {
  const LexiconEntry* begin;
  const LexiconEntry* end;
};

// Both ends are clamped, so a bad start or count shortens the run instead of leaving the array:
// start 235 with count 10 gives the five entries 235 to 239, and a negative count gives none.
EntryRun EntriesOf(const WordAlternative& w, const LexiconEntryList& list) {
  const int first = std::clamp(w.lexiconFirst, 0, LexiconEntryList::kCapacity);
  const int last = std::clamp(w.lexiconFirst + std::max(w.lexiconCount, 0), first, LexiconEntryList::kCapacity);
  return {list.entries.data() + first, list.entries.data() + last};
}

// A stored class is never negative, so -1 keeps an entry without a code from matching a real
// class.
int ClassOf(const LexiconEntry& entry) { return entry.code != nullptr ? entry.code->cls : -1; }

const LexiconEntry* FirstOfClass(const WordAlternative& w, const LexiconEntryList& list, int cls) {
  const EntryRun run = EntriesOf(w, list);
  for (const LexiconEntry* entry = run.begin; entry != run.end; ++entry) {
    if (ClassOf(*entry) == cls) return entry;
  }
  return nullptr;
}

bool HasFlagFour(const LexiconEntry& entry) { return (entry.flags & kLexiconFlagFour) != 0; }

int FieldBySelector(const LexiconEntry& entry, int selector) {
  switch (selector) {
    case 0:
      return entry.score;
    case 1:
      return entry.length;
    case 2:
      return entry.offset;
    case 3:
      return entry.flags;
    case 4:
      return entry.code != nullptr ? entry.code->cls : -1;
    case 5:
      return entry.code != nullptr ? entry.code->subclass : -1;
    case 6:
      return entry.code != nullptr ? entry.code->value : -1;
    default:
      return -1;
  }
}

}  // namespace

// Matches are counted from 1, and an n below 1 means the first. The answer is -1 when the run has
// too few matches or the selector is unknown.
int WordAlternative::LexiconEntryValue(const LexiconEntryList& list, int cls, int n, int selector) const {
  const EntryRun run = EntriesOf(*this, list);
  const int wanted = std::max(n, 1);
  int seen = 0;
  for (const LexiconEntry* entry = run.begin; entry != run.end; ++entry) {
    if (ClassOf(*entry) == cls && ++seen == wanted) return FieldBySelector(*entry, selector);
  }
  return -1;
}

// Modes 3 to 5 ask the same as 0 to 2 but consider only matches at the start of the word. The
// first entry that qualifies decides: in mode 1 a flagged entry gives 0 even if an unflagged one
// follows.
int WordAlternative::HasLexiconCode(const LexiconEntryList& list, int cls, int mode) const {
  const bool fromFirstPosition = mode >= 3 && mode <= 5;
  const EntryRun run = EntriesOf(*this, list);
  for (const LexiconEntry* entry = run.begin; entry != run.end; ++entry) {
    if (fromFirstPosition && entry->offset != 0) continue;
    if (ClassOf(*entry) != cls) continue;
    switch (mode) {
      case 0:
      case 3:
        return 1;
      case 1:
      case 4:
        return HasFlagFour(*entry) ? 0 : 1;
      case 2:
      case 5:
        return HasFlagFour(*entry) ? 1 : 0;
      default:
        return 0;
    }
  }
  return 0;
}

bool WordAlternative::IsWholeWordClassTwo(const LexiconEntryList& list) const {
  const LexiconEntry* entry = FirstOfClass(*this, list, 2);
  return entry != nullptr && !HasFlagFour(*entry) && entry->length == length && kind == kWordLetters;
}

// Judged by the first class 0 entry alone; a word without such an entry also gives true.
bool WordAlternative::NoUnflaggedClassZero(const LexiconEntryList& list) const {
  const LexiconEntry* entry = FirstOfClass(*this, list, 0);
  return entry == nullptr || HasFlagFour(*entry);
}

// For "AB/cd" and wordLength 5 the slash is at 2 and the right part has 5 - 2 - 1 = 2 characters,
// so the answer is 2; "AB/CD" gives -1.
int AlternativeSplitAtSlash(std::string_view text, int wordLength) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return -1;
  const std::string_view left = text.substr(0, slash);
  const long rightLength = std::max(0L, static_cast<long>(wordLength) - static_cast<long>(slash) - 1);
  const std::string_view right = text.substr(slash + 1, static_cast<std::size_t>(rightLength));
  const bool leftHasDigit = left.find_first_of("0123456789") != std::string_view::npos;
  const bool rightHasCapital = right.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
  return left.size() > 1 && !leftHasDigit && !rightHasCapital ? static_cast<int>(slash) : -1;
}

// Walks leftwards from the word's right end. In "12NW" it passes W and N, sets count to 2 and
// finds the digit '2' next, so it returns true. count is also written when the run length is
// wrong, but not when the kind is.
bool WordAlternative::TrailingDirectionLength(const InputTextTable& table, int& count) const {
  if (kind != kWordKindEarlyMix && kind != kWordKindLateMix) return false;
  int walked = 0;
  while (walked < length && first + walked < table.positionCount && table.CanReadAsCompassLetter(first + walked)) {
    ++walked;
  }
  count = walked;
  if (walked < 1 || walked > 2 || first + walked >= table.positionCount) return false;
  const char next = table.CharacterAt(first + walked, 0, false);
  return next >= '0' && next <= '9';
}

bool WordAlternative::HasSlashPosition(const InputTextTable& table) const {
  for (int q = first; q < first + length && q < table.positionCount; ++q) {
    if (table.PositionEntry(q)->cls == kClassSlash) return true;
  }
  return false;
}

int WordAlternative::CountLetterPositions(const InputPosition* entry) const {
  int count = 0;
  for (int i = 0; i < length; ++i) {
    if (entry[i].cls == kClassLetter) ++count;
  }
  return count;
}

// Groups that may be read as digits extend a run too: the classes digit, mixed, letter, digit give
// 2. entry must point to the word's first position, with length entries readable.
int WordAlternative::LongestDigitRun(const InputPosition* entry) const {
  int longest = 0;
  int run = 0;
  for (int i = 0; i < length; ++i) {
    const int cls = entry[i].cls;
    run = cls == kClassDigit || cls == kClassMixedReadings || cls == kClassDigitReadings ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool WordAlternative::StartsWithDirection(const InputTextTable& table) const {
  const int p = LastPosition();
  return p >= 0 && p < table.positionCount && table.CanReadAsCompassLetter(p);
}

bool LexiconEntryList::Append(const LexiconEntry& entry, const LexiconCode& code) {
  if (count < 0 || count >= kCapacity) return false;
  const auto at = static_cast<std::size_t>(count);
  codes[at] = code;
  entries[at] = entry;
  // Pointing at the list's own copy frees the caller's code from having to outlive the entry.
  entries[at].code = &codes[at];
  ++count;
  return true;
}
