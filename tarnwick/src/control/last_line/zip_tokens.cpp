// The number tokens of the last line: which of the input's ZIP Code spans
// to try, in which order.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <utility>

#include "control/last_line/last_line_stage.h"
#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "support/mail_processing_timeout.h"

namespace {

// Selects the ZIP Code spans of the parsed input worth trying and stores them, best first, in the
// AFBUF. FindZipTokens first removes spans that share an end, then has ExamineToken adjust and
// score each remaining one, and sorts by that score. The spans are edited in place in the input
// table, so their positions and forms may differ afterwards from what was listed. A smaller key
// means an earlier try.
constexpr int kZipDigits = 5;
constexpr int kZipPlusFourDigits = 9;
constexpr int kTwelveDigits = 12;

// Points into the table's span list, so sorting moves these small records and leaves the spans
// where they are.
struct TokenWork {
  CodeSpan* span = nullptr;
  int key = 0;
};

bool ZipTokenInTable(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

// Returns null for an index outside the group, so callers can ask for neighbouring words without
// checking bounds themselves.
const WordAlternative* WordOf(const WordGroup& group, int index) {
  if (index < 0 || index >= group.wordCount || index >= kMaxGroupWords) return nullptr;
  return &group.words[static_cast<std::size_t>(index)];
}

bool IsNumberKind(int kind) { return kind == kWordDigits || kind == kWordNoLettersOrDigits; }

// The number of the first five characters of the text, read up to the first
// non-digit.
int LeadingZip(const std::string& text) {
  // 12/45 gives 12, and a text that does not start with a digit gives 0.
  int value = 0;
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kZipDigits); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void DropDuplicateTokens(CodeSpanList& list, int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      CodeSpan& x = list.spans[static_cast<std::size_t>(i)];
      CodeSpan& y = list.spans[static_cast<std::size_t>(j)];
      // Form 0 marks a dropped span. Of two spans with the same end the larger form stays, so 9
      // beats 5, and on equal forms the earlier one stays.
      if (x.form == 0 || y.form == 0 || x.last != y.last) continue;
      (y.form <= x.form ? y : x).form = 0;
    }
  }
}

// Joins, trims and judges one token; the token's order key, or -1 when it
// is not kept.
int ExamineToken(const InputTextTable& table, CodeSpan& token, bool firstToken) {
  if (!ZipTokenInTable(table, token.first) || !ZipTokenInTable(table, token.last)) return -1;
  const int g = table.WordAt(token.first);
  const WordGroup& group = *table.WordGroup(g);
  const WordAlternative* a = table.AlternativeAt(token.first);
  // Kept because the widening below can move token.last, while the on-file test reads the text
  // only up to the end as listed.
  const int listedHigh = token.last;
  int w = table.PositionEntry(token.last)->word;
  const WordAlternative* before = WordOf(group, a->index - 1);
  // Word indexes grow towards the start of the line, so index - 1 is the word that follows in
  // reading order. A five-digit word followed by a four-character number word becomes one
  // nine-digit token.
  if (token.form == kZipDigits && a->index > 1 && a->length == 5 && before != nullptr && before->length == 4 &&
      IsNumberKind(before->kind)) {
    token.form = kZipPlusFourDigits;
    token.first = before->first;
    a = before;
  }
  if (lookupOptions.Get(Option::kWideningRules) != 0 && token.form == kZipPlusFourDigits && a->index == 0 &&
      a->length == 4) {
    const WordAlternative* next = WordOf(group, a->index + 1);
    const WordAlternative* after1 = WordOf(group, a->index + 2);
    const WordAlternative* after2 = WordOf(group, a->index + 3);
    const WordAlternative* previous = WordOf(group, a->index - 1);
    if (next != nullptr && next->kind == kWordPunctuation && after1 != nullptr && after2 != nullptr &&
        after1->length + after2->length == 4 && previous != nullptr) {
      token.first = previous->first;
      a = previous;
    }
  }
  // Only the list's first span qualifies, and only when its five digits are spread over several
  // words. The following indexes must add up to exactly four characters: lengths 1 and 3 widen the
  // token, whereas 3 and 2 jump from 3 to 5 and never match.
  if (firstToken && g == 0 && token.form == kZipDigits && w != a->index) {
    int sum = 0;
    for (int k = w + 1; k < group.wordCount && k < kMaxGroupWords; ++k) {
      const WordAlternative& alternative = group.words[static_cast<std::size_t>(k)];
      if (alternative.kind == kWordLetters) break;
      sum += alternative.length;
      if (sum == 4) {
        token.form = kZipPlusFourDigits;
        token.last = alternative.LastPosition();
        w = k;
        break;
      }
    }
  }
  // A long token may cover two words, such as 12345 6789, without being split; a five-digit token
  // may cover only one. A split token is ranked as if it stood one group later.
  const bool split = ((token.form == kZipPlusFourDigits || token.form == kTwelveDigits) && w - a->index >= 2) ||
                     (token.form == kZipDigits && w != a->index);
  const int base = split ? g + 1 : g;
  const WordAlternative* high = table.AlternativeAt(token.last);
  // True when word 0 of this group, and of group 0 too for a later group, is not two characters
  // long.
  const bool shortFirstWords = group.words[0].length != 2 && (g == 0 || table.WordGroup(0)->words[0].length != 2);
  // A token starting in a letters word is dropped, and so is a split one ending in a letters word
  // unless the condition above holds.
  if (a->kind == kWordLetters || !(!split || high->kind != kWordLetters || shortFirstWords)) return -1;
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 && a->index >= 2 && g == 1 &&
      DirectoryImageAccessors::IsZipOnFile(LeadingZip(table.PlainText(token.first, listedHigh))) > 0) {
    return -1;
  }
  // Takes a two-letter word off the end of a twelve-digit token. With that word at index 2 and
  // words of 4 and 5 characters below it, the form becomes 9.
  if (token.form == kTwelveDigits && table.WordAt(token.last) == g && high->length == 2 &&
      high->kind == kWordLetters && (high->index == 2 || high->index == 3)) {
    const WordAlternative* justBefore = WordOf(group, high->index - 1);
    const WordAlternative* twoBefore = WordOf(group, high->index - 2);
    const WordAlternative* threeBefore = high->index == 3 ? WordOf(group, high->index - 3) : nullptr;
    if (justBefore != nullptr && twoBefore != nullptr) {
      token.form = twoBefore->length + (threeBefore != nullptr ? threeBefore->length : 0) + justBefore->length;
      token.last = justBefore->LastPosition();
    }
  }
  // A token at word 0 of group 0 scores 0, while an unsplit one at word 1 of group 1 scores 2.
  // Crossing into another group adds one, and so does each digits word beyond the token in its
  // last group.
  int key = base + (a->index != 0 ? 1 : 0) + (table.WordAt(token.last) != g ? 1 : 0);
  const int highGroup = table.WordAt(token.last);
  int wi = table.PositionEntry(token.last)->word;
  int gi = highGroup;
  for (const WordAlternative* next = table.NextAlternative(wi, gi); next != nullptr && gi == highGroup;
       next = table.NextAlternative(wi, gi)) {
    if (next->kind == kWordDigits) ++key;
  }
  return key;
}

}  // namespace

int LastLineStage::FindZipTokens(int& count) {
  InputTextTable& table = TextTable();
  AFBUF& a = Afbuf();
  CodeSpanList& list = table.zipSpans;
  const int n = std::clamp(list.count, 0, CodeSpanList::kCapacity);
  // The outputs are cleared before the early return, so an input without spans leaves no tokens
  // from an earlier call.
  count = 0;
  a.zipTokenCount = 0;
  a.zip_present = 0;
  if (n == 0) return 0;
  DropDuplicateTokens(list, n);
  std::array<TokenWork, CodeSpanList::kCapacity> kept{};
  int keptCount = 0;
  for (int i = 0; i < n; ++i) {
    CodeSpan& token = list.spans[static_cast<std::size_t>(i)];
    if (token.form == 0) continue;
    // The flag refers to list slot 0, even if that span has been dropped and a later one is the
    // first examined.
    const int key = ExamineToken(table, token, i == 0);
    if (key < 0) continue;
    kept[static_cast<std::size_t>(keptCount++)] = {&token, key};
  }
  for (int pass = 0; pass + 1 < keptCount; ++pass) {
    for (int j = 0; j + 1 < keptCount - pass; ++j) {
      // Only a strictly larger key is swapped, so tokens with equal keys keep their listed order.
      if (kept[static_cast<std::size_t>(j)].key > kept[static_cast<std::size_t>(j + 1)].key) {
        std::swap(kept[static_cast<std::size_t>(j)], kept[static_cast<std::size_t>(j + 1)]);
      }
    }
  }
  // When more tokens are kept than fit, those with the largest keys are left out.
  const int stored = std::min(keptCount, AFBUF::kZipTokens);
  for (int i = 0; i < stored; ++i) {
    const CodeSpan& token = *kept[static_cast<std::size_t>(i)].span;
    a.zipTokens[static_cast<std::size_t>(i)] = {token.first, token.last, token.flag, token.form};
  }
  a.zip_present = stored > 0 ? 1 : 0;
  a.zipTokenCount = stored;
  count = stored;
  // Checked last, so the tokens are already stored when the exception is thrown.
  if (in_.lookup.timeoutCheck != nullptr && in_.lookup.timeoutCheck() != 0) throw MailProcessingTimeoutException(0, 0);
  return 0;
}
