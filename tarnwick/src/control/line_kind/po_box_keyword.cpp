// The PO Box line before the directory search: the guard against a line
// the ZIP Code already settles, the keyword among the words of its group,
// the box number after it (or inside it), and the search in the PO Box
// ZIP Code the last line names.

#include <algorithm>
#include <cstdint>
#include <string>

#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_workspace.h"
#include "control/zip_block_table.h"
#include "database/access/box_entries.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Prepares a PO Box line for the directory search: it decides whether the line may be one at all,
// finds the keyword in the word group and loads the box number next to it into the shared PO Box
// workspace. The word after the keyword has the index below it, since words and positions run from
// the end of the line back. MatchPoBox calls the steps in the order guard, preparation, keyword,
// number, after clearing the workspace they fill. MatchPoBoxForInputZip comes last, as a fallback
// search in a single ZIP Code.
constexpr int kKeywordClass = 3;
constexpr int kBoxOnlyClass = 4;
constexpr int kLookupModeUnflagged = 1;
constexpr int kKeywordKind = 3;
constexpr int kSignKind = 5;
constexpr int kUnrecognisedKind = 4;
constexpr int kSeparatedWordKind = 9;
constexpr int kNamedKeywordSubCode = 78;
constexpr int kBoxInKeywordSubCode = 73;
constexpr int kLongestBoxPositions = 10;
constexpr std::int32_t kPoBoxBlockMissing = 74;
constexpr std::int32_t kPoBoxStopped = 76;
constexpr int kPrefixRuleFlag = 0x80;

bool IsBoxKeywordClass(int cls) { return cls == kKeywordClass || cls == kBoxOnlyClass; }

// The first entry of the word of class 3 or 4, or null.
const LexiconEntry* KeywordEntryOf(const LexiconEntryList& list, const WordAlternative& w) {
  const int last = std::min(w.lexiconFirst + w.lexiconCount, list.count);
  for (int e = std::max(w.lexiconFirst, 0); e < last; ++e) {
    const LexiconEntry& entry = list.entries[static_cast<std::size_t>(e)];
    if (entry.code != nullptr && IsBoxKeywordClass(entry.code->cls)) return &entry;
  }
  return nullptr;
}

// Whether the word's first dictionary match has class 4.
bool FirstEntryIsBoxOnly(const LexiconEntryList& list, const WordAlternative& w) {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count) return false;
  const LexiconCode* code = list.entries[static_cast<std::size_t>(w.lexiconFirst)].code;
  return code != nullptr && code->cls == kBoxOnlyClass;
}

}  // namespace

// True makes MatchPoBox give up before anything is loaded. It can happen only with the
// partial-directory option on and an input ZIP Code that is on file.
bool LineKindStage::PoBoxGuardRefuses(int g) {
  const AFBUF& afbuf = Afbuf();
  if (lookupOptions.Get(Option::kPartialDirectory) == 0) return false;
  if (afbuf.zip_present == 0 || afbuf.zip == 0 || afbuf.zip_on_file == 0) return false;
  if (afbuf.addon_read != 0) return true;
  const ::WordGroup& group = *TextTable().WordGroup(g);
  for (int i = 0; i < std::min(group.wordCount, kMaxGroupWords); ++i)
    if (FirstEntryIsBoxOnly(Lexicon(), group.words[static_cast<std::size_t>(i)])) return true;
  return false;
}

// Leaves two things for later steps: the flag that makes MatchPoBoxFromLastLine refuse, and the
// city codes that GroupCodeMatchesInput compares.
void LineKindStage::PreparePoBoxLine(int g, int keywordIndex) {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const AFBUF& afbuf = Afbuf();
  const ::WordGroup& group = *TextTable().WordGroup(g);
  // Any word of the group can set this, not just the keyword. With 5 words and the keyword at
  // index 2, 5 - 2 - 1 = 2 words lie beyond it and the line can be flagged; at index 3 only one
  // does and it is not.
  bool boxOnlyWord = false;
  for (int i = 0; i < std::min(group.wordCount, kMaxGroupWords); ++i)
    boxOnlyWord = boxOnlyWord || FirstEntryIsBoxOnly(Lexicon(), group.words[static_cast<std::size_t>(i)]);
  // The words before the keyword's own further words: more than one, beside
  // a settled ZIP Code, makes the line no PO Box line.
  if (afbuf.zip_present != 0 && afbuf.zip == afbuf.fiveDigitZip && afbuf.zip_on_file != 0 && boxOnlyWord &&
      group.wordCount - keywordIndex - 1 > 1)
    Bfbuf().noPoBoxFlag = 1;
  w.inputCityCodes.clear();
  if (afbuf.zip_kind == 1 || afbuf.zip_kind == 2) return;
  const auto add = [&w](const RecordLocator& city) {
    if (city.CityEntry() < 0) return;
    std::array<std::uint8_t, 6> code{};
    std::copy(city.Key().code, city.Key().code + 5, code.begin());
    if (std::any_of(code.begin(), code.end(), [](std::uint8_t b) { return b != 0; })) w.inputCityCodes.push_back(code);
  };
  add(afbuf.city);
  if (!w.inputCityCodes.empty()) return;
  for (int i = 0; i < std::min(afbuf.cityAlternativeCount, AFBUF::kCityAlternatives); ++i)
    add(afbuf.cityAlternatives[static_cast<std::size_t>(i)]);
}

int LineKindStage::FindPoBoxKeyword(int g, int from, const LexiconEntry*& entry) {
  const ::WordGroup& group = *TextTable().WordGroup(g);
  const LexiconEntryList& list = Lexicon();
  const int count = std::min(group.wordCount, kMaxGroupWords);
  int remembered = -1;
  const LexiconEntry* rememberedEntry = nullptr;
  for (int i = std::max(from, 0); i < count; ++i) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
    const LexiconEntry* e = KeywordEntryOf(list, w);
    if (e == nullptr) continue;
    const bool last = i == count - 1;
    // A neighbour with a class 4 code takes precedence, and the loop goes on to it.
    if (!last && group.words[static_cast<std::size_t>(i + 1)].HasLexiconCode(list, kBoxOnlyClass, kLookupModeUnflagged) != 0)
      continue;
    // A kind-3 word with index 0 is only a fallback: the last one seen is returned if no other
    // keyword qualifies.
    if (w.index == 0 && w.kind == kKeywordKind) {
      remembered = i;
      rememberedEntry = e;
      continue;
    }
    const int start = w.first + e->offset;
    const std::string text = TextTable().PlainText(start, start + e->length - 1);
    // Only sub-code 78 spelled PO BOX with an index below 3 counts as the plain form; anything
    // else marks the result as a variant.
    if (e->code->subclass != kNamedKeywordSubCode || text != "PO BOX" || w.index >= 3) {
      if (in_.lookup.currentResult != nullptr) in_.lookup.currentResult->keywordVariantFlag = 1;
    }
    entry = e;
    return i;
  }
  entry = rememberedEntry;
  return remembered;
}

// Fills the box, its mode and the retry fields from the words below the keyword. Mode 1 is one
// form of the number; mode 2 adds the number word alone as a second form, which
// SearchPoBoxDirectory may try. An early return leaves no number loaded.
void LineKindStage::LoadPoBoxNumberAfterKeyword(int g, int keywordIndex, const LexiconEntry& entry) {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const ::WordGroup& group = *TextTable().WordGroup(g);
  const WordAlternative& keyword = group.words[static_cast<std::size_t>(keywordIndex)];
  const auto word = [&group](int i) -> const WordAlternative* {
    return i >= 0 && i < std::min(group.wordCount, kMaxGroupWords) ? &group.words[static_cast<std::size_t>(i)] : nullptr;
  };
  const int subCode = entry.code->subclass;
  if (subCode == kBoxInKeywordSubCode) {
    int length = entry.offset;
    const WordAlternative* next = word(keywordIndex - 1);
    // For a keyword of index 1 the number continues into the next word only while the whole stays
    // below 8 positions: 2 and 4 give 2 + 4 + 1 = 7 and are joined, 2 and 5 are not.
    if (keyword.index == 1 && next != nullptr && length + next->length + 1 < 8) length += next->length + 1;
    int count = length;
    if (length > 0) LoadBoxNumberInto(w.box, keyword.LastPosition() - entry.length, count);
    w.boxNumberMode = 1;
    return;
  }
  if (!((subCode >= 0 && subCode <= 5) || subCode == kNamedKeywordSubCode) || keyword.index < 1) return;
  int n = keywordIndex - 1;
  const WordAlternative* number = word(n);
  if (number->length == 1 && number->kind == kSignKind && word(n - 1) != nullptr &&
      word(n - 1)->length <= kLongestBoxPositions)
    number = word(--n);
  // A longer word is a number only as a kind-9 word whose part before its
  // last inner separator is short enough (the loading shortens it).
  if (number->length > kLongestBoxPositions) {
    const int separator =
        number->kind == kSeparatedWordKind ? TextTable().FindInnerSeparator(number->LastPosition(), number->length) : -1;
    if (separator < 0 || number->LastPosition() - separator > kLongestBoxPositions) return;
  }
  int length = number->length;
  int first = number->LastPosition();
  const WordAlternative* sign = word(n - 1);
  const WordAlternative* after = word(n - 2);
  if (sign != nullptr && sign->length == 1 && sign->kind == kSignKind && after != nullptr &&
      length + after->length < kLongestBoxPositions) {
    // The extra 3 covers the sign and a separator on each side: words of 3 and 4 give 10
    // positions. The retry lets the search fall back to the first word when the joined number is
    // too long for a ZIP Code.
    length += after->length + 3;
    w.retryPosition = first;
    w.retry = 1;
  } else if (sign != nullptr && sign->kind != kUnrecognisedKind && sign->kind != kSignKind && sign->index == 0 &&
             length + sign->length <= 8) {
    // The joined form goes into the box and the first word alone into second. Lengths 4 and 3 pass
    // the limit of 8 and load 4 + 3 + 1 = 8 positions. The count is a copy because loading can
    // shorten it.
    int secondCount = number->length;
    LoadBoxNumberInto(w.second, first, secondCount);
    length += sign->length + 1;
    w.boxNumberMode = 2;
  } else if (number->index >= 2) {
    length = JoinNumberWords(group, n);
  }
  int count = length;
  LoadBoxNumberInto(w.box, first, count);
  if (w.boxNumberMode == 0) w.boxNumberMode = 1;
}

int LineKindStage::StopPoBox() {
  PoBoxResult& r = BinaryWorkspace().poBox.result;
  r.resultCode = kPoBoxStopped;
  r.addOn = 0;
  r.recordTypeCode = 0;
  return 2;
}

bool LineKindStage::PoBoxStopSet() const { return in_.lookup.currentResult != nullptr && in_.lookup.currentResult->stopWord != 0; }

// Tries po_box_zip after the last line's candidates have failed. A return of 2 without a new code
// leaves the caller's refusal standing.
int LineKindStage::MatchPoBoxForInputZip(int wordGroup) {
  PoBoxWorkspace& w = BinaryWorkspace().poBox;
  const std::int32_t zip = Afbuf().po_box_zip;
  std::int32_t onFile = 0, shortest = 0, longest = 0, flags = 0, groups = 0;
  if (zip <= 0 || BoxEntries::GetPoBoxZipIndexEntry(zip, &onFile, &shortest, &longest, &flags, &groups) == nullptr ||
      onFile == 0 || !PoBoxZipAcceptable(zip, flags, shortest))
    return 2;
  std::uint32_t size = 0;
  GetPoBoxScfIndexEntry(zip / 100, nullptr, &size);
  // The last line's candidates are still in the table and would be searched too.
  BinaryWorkspace().zipBlocks.Clear();
  if (size == 0 || AddZipBlockKey(zip) == 0) return RefusePoBox(kPoBoxBlockMissing);
  w.candidateZipCount = 1;
  // PoBoxZipAcceptable has already ruled out differing digits, so this only settles positions that
  // were unreadable or had several readings.
  if ((flags & kPrefixRuleFlag) != 0) ApplyZipPrefixToBoxNumber(zip);
  const int found = SearchPoBoxDirectory(false, 0);
  if (PoBoxStopSet()) return StopPoBox();
  if (found <= 0) return 2;
  w.wordGroup = wordGroup;
  WritePoBoxResult();
  return 0;
}
