// The line-format scoring: a line's seventeen counters become at most six
// (format, score) candidates in its word group, best first.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "control/format_analyzer.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"

namespace {

// WriteCandidates applies this cap in order of format number, before sorting by score.
constexpr int kMostCandidates = 6;

using Scores = std::array<int, kLineFormats>;

// The line's words as the scoring names them.
struct ScoredLine {
  // The references are borrowed, so a ScoredLine must not outlive the table, lexicon and group it
  // was built from.
  const InputTextTable& table;
  const LexiconEntryList& lexicon;
  const WordGroup& group;
  int n;

  // Returns null for a position the line lacks, so SecondWord or ThirdWord can be asked of a
  // one-word line; the helpers below accept that null.
  const WordAlternative* At(int index) const {
    return index >= 0 && index < n && index < kMaxGroupWords ? &group.words[static_cast<std::size_t>(index)] : nullptr;
  }
  const WordAlternative* FirstWord() const { return At(n - 1); }
  const WordAlternative* SecondWord() const { return At(n - 2); }
  const WordAlternative* ThirdWord() const { return At(n - 3); }
  const WordAlternative* LastWord() const { return At(0); }
  const WordAlternative* BeforeLast() const { return At(1); }
  bool HasClass(const WordAlternative* w, int cls) const {
    return w != nullptr && w->HasLexiconCode(lexicon, cls, 1) != 0;
  }
  static int Kind(const WordAlternative* w) { return w == nullptr ? -1 : w->kind; }
  static int Length(const WordAlternative* w) { return w == nullptr ? 0 : w->length; }
  static bool KindIn(const WordAlternative* w, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), Kind(w)) != kinds.end();
  }
  // Passes false as the last argument of CanReadAs, where CanReadAt in the categories passes true,
  // so the two are not interchangeable.
  bool Reads(int p, char ch) const { return p >= 0 && p < table.positionCount && table.CanReadAs(p, ch, false); }
  bool AnyReads(const WordAlternative* w, char ch) const {
    if (w == nullptr) return false;
    for (int p = w->first; p < w->first + w->length; ++p)
      if (Reads(p, ch)) return true;
    return false;
  }
  bool ReadsWord(const WordAlternative* w, const char* text) const {
    return w != nullptr && w->first < table.positionCount && table.MatchWordBackwards(w->first, text, false, 0);
  }
  // The value of the word's first lexicon entry, or -1 when the word, its entry range or the code
  // is absent.
  int FirstValue(const WordAlternative* w) const {
    if (w == nullptr || w->lexiconCount <= 0 || w->lexiconFirst < 0 || w->lexiconFirst >= lexicon.count) return -1;
    const LexiconCode* code = lexicon.entries[static_cast<std::size_t>(w->lexiconFirst)].code;
    return code == nullptr ? -1 : code->value;
  }
};

bool AllZero(const Scores& s) {
  return std::all_of(s.begin(), s.end(), [](int v) { return v == 0; });
}

// Collects nonzero scores in format order, then bubble-sorts them downwards. Scores of 6 for
// format 0 and 18 for formats 2 and 3 come out as 2, 3, 0. With nothing scored, formatCount
// becomes 0.
void WriteCandidates(WordGroup& group, const Scores& s) {
  int count = 0;
  for (int k = 0; k < kLineFormats && count < kMostCandidates; ++k) {
    if (s[static_cast<std::size_t>(k)] == 0) continue;
    group.formats[static_cast<std::size_t>(count)] = {k, s[static_cast<std::size_t>(k)]};
    ++count;
  }
  group.formatCount = count;
  if (count < 2) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i) {
      auto& a = group.formats[static_cast<std::size_t>(i)];
      auto& b = group.formats[static_cast<std::size_t>(i + 1)];
      // The strict comparison leaves equal scores in format order and also lets the loop end,
      // since ties are never swapped.
      if (a[1] < b[1]) {
        std::swap(a, b);
        swapped = true;
      }
    }
    // Two entries are in order after one pass.
    if (count < 3) break;
  }
}

}  // namespace

// Turns formatCounter into scores mostly in steps of 6 and hands them to WriteCandidates. Shapes 3
// to 5 have a short branch of their own; the rest go through numbered steps whose later conditions
// read earlier scores, so their order is part of the result. Adjustments common to both branches
// follow.
void FormatAnalyzer::ScoreFormats() {
  auto& F = formatCounter;
  // Negative counters are raised to 0 in the member itself, so the change outlasts this call.
  for (int& f : F) f = std::max(f, 0);
  const ScoredLine line{*table, *lexicon, *group, std::clamp(group->wordCount, 0, kMaxGroupWords)};
  const int n = line.n;
  // Leaves before WriteCandidates, so the group's existing formats stay untouched.
  if (n == 0 || (F[12] != 0 && line.HasClass(line.FirstWord(), 11))) return;
  Scores S{};
  const bool optionZero = lookupOptions.Get(Option::kPartialDirectory) != 0;
  const bool pr = afbuf->puerto_rico != 0;
  const int g = groupIndex;
  const WordAlternative* first = line.FirstWord();
  const WordAlternative* second = line.SecondWord();
  const WordAlternative* third = line.ThirdWord();
  const WordAlternative* last = line.LastWord();
  const WordAlternative* beforeLast = line.BeforeLast();
  if (shape == 3 || shape == 4 || shape == 5) {
    // P means the line ends in a word of kind 1 or 3, or a kind 0 word under three letters, with
    // another word before it. It raises formats 2 and 15 from 12 to 18 when that earlier word has
    // the fitting class.
    const bool P = (ScoredLine::KindIn(last, {1, 3}) || (ScoredLine::Kind(last) == 0 && ScoredLine::Length(last) < 3)) && n >= 2;
    if (F[9] != 0) S[9] = 18;
    // In these shapes format 0 gets at least 12 even when its counter is 0.
    S[0] = F[0] != 0 ? 18 : 12;
    if (F[15] != 0) {
      if (P && line.HasClass(beforeLast, 19)) S[15] = 18;
      else if (line.HasClass(first, 19)) S[15] = 12;
    }
    if (F[2] != 0) {
      const WordAlternative* w2 = line.At(2);
      // The longer alternative covers a five-word line whose second and third words can end in P
      // and O, the two letters standing apart.
      const WordAlternative* w3 = line.At(3);
      if ((P && line.HasClass(beforeLast, 3)) ||
          (n == 5 && ScoredLine::Kind(last) == 8 && categoryCount[4] == 1 && line.HasClass(beforeLast, 3) &&
           ScoredLine::Kind(first) == 1 && w2 != nullptr && line.Reads(w2->first, 'O') && w3 != nullptr &&
           line.Reads(w3->first, 'P')))
        S[2] = 18;
      else if (line.HasClass(first, 3))
        S[2] = 12;
    }
    // The class test comes before the letter reads and is false for null, so beforeLast can be
    // dereferenced. The letters ask for a word ending in HC.
    if (F[3] != 0 && P && line.HasClass(beforeLast, 5) && line.Reads(beforeLast->first, 'C') &&
        line.Reads(beforeLast->first + 1, 'H'))
      S[3] = 18;
  } else {
    bool skipSeven = false;
    // 1.
    if (F[3] != 0 && F[1] != 0) {
      // Gives 24 for shape 8 or at least four words, and 12 otherwise.
      S[3] = 12 + (shape == 8 || n >= 4 ? 12 : 0);
    } else if (F[1] != 0 && S[2] == 0) {
      if (n >= 4 && ScoredLine::Length(second) == 1 && table->NumberEndsNonZero(*second) && line.HasClass(third, 4) &&
          (line.AnyReads(first, 'R') || line.AnyReads(first, 'F')))
        S[3] = 6;
      else
        S[2] = 6;
    }
    // 2.
    if (F[2] != 0 && S[3] == 0) {
      if (n >= 5 && line.HasClass(second, 3) && line.ReadsWord(second, "PO") && ScoredLine::Kind(third) == 0 &&
          ScoredLine::Length(third) >= 2 && !line.HasClass(third, 4)) {
        // After a second word PO, a longer kind 0 word without a class 4 entry favours format 0,
        // so 24 is set against 6 for format 2.
        S[0] = 24;
        S[2] = 6;
      } else {
        S[2] = 12;
      }
    } else if (F[2] != 0 && S[3] != 0 && S[2] == 0) {
      S[2] = 6;
    }
    // 3.
    if (F[15] != 0) S[15] = S[3] == 0 ? 12 : 6;
    // 4.
    if (optionZero) {
      // With the option on, format 3 takes its 6 without the context tests of the other branch.
      if (S[3] == 0 && F[3] != 0) S[3] = 6;
    } else if (S[3] == 0 && S[2] == 0 && S[15] == 0 && F[3] != 0) {
      if ((pr && n <= 4 && F[4] != 0) ||
          (pr && n >= 2 && n <= 4 && ScoredLine::KindIn(last, {1, 3}) && ScoredLine::KindIn(beforeLast, {1, 3}) &&
           ScoredLine::Length(second) > 3)) {
        S[0] = 6;
      } else if (n < 4 && F[4] != 0) {
        if (ScoredLine::Kind(first) == 5) {
          if (S[4] == 0) S[4] = 6;
        } else if (n == 3 && ScoredLine::Kind(second) == 5 && ScoredLine::Length(third) >= 2) {
          S[0] = 6;
        } else {
          S[3] = 6;
        }
      } else {
        bool twoLetterNinetyEight = false;
        // Skips the last word and the first two: with n 5 it looks at indexes 1 and 2.
        for (int i = 1; i <= n - 3; ++i) {
          const WordAlternative* w = line.At(i);
          if (ScoredLine::Length(w) == 2 && line.FirstValue(w) == 98) twoLetterNinetyEight = true;
        }
        if (n >= 4 && ScoredLine::Kind(second) == 0 && ScoredLine::Length(third) >= 2 && twoLetterNinetyEight)
          S[0] = 6;
        else
          S[3] = 6;
      }
    }
    // 5.
    if (F[9] != 0 && S[2] == 0 && S[15] == 0) S[9] = (shape == 1 && F[7] == 0) || F[4] != 0 ? 18 : 12;
    // 6.
    const bool firstEleven = line.HasClass(first, 11);
    const bool fifteenFirst = g > 0 && line.HasClass(first, 15) && S[2] == 0 && S[3] == 0 && n >= 2 &&
                              ScoredLine::KindIn(second, {1, 3});
    if (shape == 6 || (shape == 7 && !firstEleven)) {
      // Format 2 is raised before the lines below test it, so a 12 becomes 24 and also blocks
      // formats 4 and 10 here.
      if (S[2] != 0 || (F[1] != 0 && S[3] == 0)) S[2] += 12;
      if (F[4] != 0 && S[3] == 0 && S[2] == 0) S[4] = line.HasClass(first, 2) ? 18 : 6;
      if (F[10] != 0 && S[2] == 0) {
        if (g == 0) {
          if (S[15] == 0) S[10] = 18;
        } else if (S[3] == 0 && S[15] == 0 && line.HasClass(first, 6)) {
          S[10] = 18;
        }
      }
      if (fifteenFirst) S[0] = F[0] != 0 ? 18 : 12;
      // The first group after group 0 gets a fallback of 6 for format 0, when formats 2 and 3 have
      // nothing either.
      if (g == 1 && S[0] == 0 && S[2] == 0 && S[3] == 0) S[0] = 6;
      if (optionZero && g == 1 && F[0] != 0 &&
          ((S[2] == 0 && S[3] <= 6 && n >= 4) || (S[3] >= 12 && F[1] != 0 && S[2] < 12 && n >= 7))) {
        S[0] = 12;
        skipSeven = true;
      }
    } else if (shape == 8 && !firstEleven) {
      if (F[10] != 0 && F[10] >= F[2] && F[10] >= F[15] && F[1] != 0)
        S[10] += 12;
      else if (S[2] != 0 && S[3] == 0 && F[2] > F[15])
        S[2] += 6;
      if (fifteenFirst) {
        S[0] = F[0] != 0 ? 18 : 12;
        skipSeven = true;
      } else if (g > 0 && n >= 6 && (F[4] != 0 || (S[3] == 0 && F[0] != 0))) {
        S[0] = 12;
        skipSeven = true;
      }
    }
    // 7.
    if (!skipSeven && S[0] == 0 && F[0] != 0) S[0] = 6 + (F[13] != 0 ? 6 : 0);
    // 8.
    if (shape == 1 && !firstEleven) {
      // Counter 2 must exceed counter 15 strictly; a tie leaves the earlier score.
      if (F[2] != 0 && F[3] == 0 && F[2] > F[15]) S[2] = 18;
      if (F[3] != 0 && F[1] != 0)
        S[3] = 18;
      else if (S[3] == 0 && F[1] != 0 && S[2] == 0 && S[15] == 0)
        S[2] = 18;
      if (F[8] != 0) S[8] = 12;
      if (F[7] != 0 && F[10] == 0) S[7] = 12;
      if (F[9] != 0 && S[9] == 0) S[9] = 12;
      if (line.HasClass(first, 17) && F[14] != 0) S[14] = 12;
    }
  }
  // 5.
  if (optionZero && g == 1 && S[0] == 0 && F[0] != 0 && S[3] >= 12 && S[2] < 12 && n >= 7) S[0] = 12;
  // 6.
  if (AllZero(S) && g > 0)
    for (const int k : {0, 4, 6, 7, 8, 9})
      if (F[static_cast<std::size_t>(k)] != 0) S[static_cast<std::size_t>(k)] = 6;
  // 7.
  if (*std::max_element(S.begin(), S.end()) < 13) {
    // Runs when no score reaches 13: formats 0 and 9 gain 6 if already scored, so a 12 becomes 18.
    // Format 0 is not created by this part.
    if (F[13] != 0 && g > 0) {
      if (S[0] != 0) S[0] += 6;
      if (S[9] != 0) S[9] += 6;
    }
    if (S[0] == 0 && F[13] != 0 && F[0] != 0) S[0] = 12;
  }
  // 8.
  if (g > 0 && AllZero(S)) {
    bool strongEarlier = false;
    // Starts at 1, so group 0 has no say. For group 1 the loop is empty and the fallback depends
    // on FirstWordCanBeNumber alone.
    for (int l = 1; l < g && l < kMaxWordGroups; ++l) {
      const WordGroup& earlier = table->groups[static_cast<std::size_t>(l)];
      for (int i = 0; i < std::clamp(earlier.formatCount, 0, kMostCandidates); ++i) {
        const auto& pair = earlier.formats[static_cast<std::size_t>(i)];
        if ((pair[0] == 0 || pair[0] == 2 || pair[0] == 3 || pair[0] == 7 || pair[0] == 9) && pair[1] >= 18)
          strongEarlier = true;
      }
    }
    if ((g == 1 || !strongEarlier) && FirstWordCanBeNumber()) S[0] = 6;
  }
  // 9.
  if (S[4] != 0 && n >= 2 && ScoredLine::Kind(first) != 3 && line.HasClass(first, 2)) {
    // A score of 6 falls to 0 here and the format drops out of the candidates; an 18 becomes 12.
    // Format 11 below copies the lowered value.
    if (S[0] != 0) S[0] -= 6;
    if (S[9] != 0) S[9] -= 6;
  }
  // 10, 11.
  if (S[0] != 0 && F[11] != 0) S[11] = S[0];
  // This score is a sum of counters, not a step of 6: counters of 1 and 2 give 3. Being set last,
  // it does not affect the all-zero fallbacks above.
  if (F[5] != 0) S[5] = F[2] + F[5];
  WriteCandidates(*group, S);
}
