// The urbanization of a Puerto Rico address: the lines that may hold it,
// the search of each among the state's names, the name's validity for the
// address's ZIP Code, and the street start moved past it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "database/access/directory_text.h"
#include "database/access/index_list.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"

namespace {

// HandlePuertoRicoUrbanization lists the word groups around the street start and gathers the
// city's ZIP Codes; SearchUrbanizationLines searches the groups in list order and
// EvaluateUrbanizationMatches judges what each search found. List order matters, because the first
// group with a match valid for the address's ZIP Code ends the search. A strong match without that
// support is stored provisionally, and a later group may replace it if it reaches the scores kept
// in the shared search state. Answers go to the AFBUF and, when there is one, to the current
// lookup result. A street start moved during evaluation stays moved even when nothing is stored.
constexpr int kUrbUrbanizationClass = 17;
constexpr int kUrbStreetWordClass = 2;
constexpr int kUrbNumberWordClass = 10;
constexpr int kUrbUrbanizationSearchKind = 2;
constexpr int kUrbUrbanizationSearchLimit = 102;
constexpr int kUrbStrongScore = 85;
constexpr int kUrbUrbanizationNameLength = 32;

// One match recorded with the ZIP Code it is valid for.
struct UrbanizationRecordUrb {
  std::int32_t zip = 0;
  int start = 0;
  std::int32_t entry = 0;
  int length = 0;
  std::int32_t reference = 0;  // the offset of the name the match hit
};

// The first match of a line's result when it is strong.
struct StrongUrbanizationMatchUrb {
  // Only match 0 of a search can fill this; it is the fallback when no match passes the ZIP Code
  // test.
  bool present = false;
  int start = 0;
  int score = 0;
  int length = 0;
  std::int32_t entry = 0;
};

// How a match covers the words of its line from word 0.
struct UrbanizationCoverageUrb {
  // A word the match only partly reaches counts as covered; the rest counts include one separator
  // between the remaining words.
  int covered = 0;
  int restWords = 0;
  int restLetters = 0;
};

// Word 0 is the line's last word as read, so covering starts at the line's end. With word lengths
// 5, 4 and 3 and a match length of 10, the first two words add up to 5 + 1 + 4 = 10 and are
// covered, leaving one word of 3 letters.
UrbanizationCoverageUrb CoverLineUrb(const ::WordGroup& g, int length) {
  UrbanizationCoverageUrb c;
  int letters = 0;
  for (int w = 0; w < g.wordCount && w < kMaxGroupWords; ++w) {
    const int n = g.words[static_cast<std::size_t>(w)].length;
    if (letters < length) {
      letters += (w > 0 ? 1 : 0) + n;
      ++c.covered;
    } else {
      c.restLetters += (c.restWords > 0 ? 1 : 0) + n;
      ++c.restWords;
    }
  }
  return c;
}

// A single covered word needs a score of 85, more words need 66, and an edited match or one with
// key left over is refused. After that a short remainder or a score of 80 is enough; otherwise the
// match must be at least 8 long. Two covered words scoring 70 with two words left pass at length 8
// but not at 7.
bool IsStrongMatchUrb(const UrbanizationCoverageUrb& c, int score, int length, std::int32_t flags) {
  if ((c.covered == 1 && score < kUrbStrongScore) || score < 66 || (flags & kMatchEdited) != 0 ||
      (flags & kMatchKeyLeft) != 0) {
    return false;
  }
  if ((c.restLetters < 6 && c.restWords < 2) || score > 79) return true;
  return length >= 8;
}

bool InLinesUrb(const std::vector<int>& lines, int g) { return std::find(lines.begin(), lines.end(), g) != lines.end(); }

// A position must lie within both the filled part and the fixed size of the table before it may
// index positions.
bool OnTableUrb(const InputTextTable& t, int p) { return p >= 0 && p < t.positionCount && p < kInputTextSize; }

// The span starts at the state's block, so name offsets count from there, but it runs to the end
// of the whole image rather than of the block. It is empty when the block is absent or lies
// outside the image.
std::span<const std::uint8_t> StateNamesUrb(std::int32_t state) {
  const std::uint8_t* block = AmsDatabase::GetStateCityBlock(state);
  const FileImage& chr = directoryData.outChr;
  if (block == nullptr || chr.bytes == nullptr) return {};
  const std::uint8_t* end = chr.bytes.get() + chr.size;
  if (block < chr.bytes.get() || block >= end) return {};
  return {block, static_cast<std::size_t>(end - block)};
}

// The buffer is zeroed and one byte longer than the longest name, so the text stays terminated; an
// offset outside the span gives an empty name.
std::string NameAtUrb(std::span<const std::uint8_t> names, std::int32_t offset) {
  char text[kDirectoryNameLength + 1] = {};
  if (offset < 0 || static_cast<std::size_t>(offset) >= names.size()) return {};
  DecodeDirectoryText(names, offset, text, false);
  return std::string(text, strnlen(text, kDirectoryNameLength));
}

std::string EntryNameUrb(std::int32_t entry, std::int32_t state) {
  std::string name;
  AmsDatabase::GetStateCityName(entry, state, name);
  return name;
}

bool ListHoldsUrb(ZipIndexList& list, std::int32_t zip) { return list.Find(zip) != nullptr; }

}  // namespace

// Accepts a line with no urbanization word on length alone. Three words are the minimum, and a
// three-word line ending in a lexicon word of one or two characters is refused, while a four-word
// line with the same ending passes.
bool ZIP5::IsUrbanizationCandidate(const std::vector<int>& lines, int group) const {
  const InputTextTable& table = *textTable_;
  if (InLinesUrb(lines, group) || group < 0 || group >= table.groupCount || group >= kMaxWordGroups) return false;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(group)];
  if (g.wordCount < 3) return false;
  const WordAlternative& last = g.words[0];
  return !(g.wordCount == 3 && last.length <= 2 && last.lexiconCount >= 1);
}

// Lists the line when one of its words has the urbanization class. If the line also starts with
// such a word and contains CALLE or a hyphen, it is listed twice, so that the search can try it
// from the word before the street part and then from the line's end. The two position outputs stay
// untouched otherwise.
void ZIP5::CollectUrbanizationLine(int lineIndex, std::vector<int>& lines, int& beforeCallePosition,
                                   int& lineEndPosition) {
  const InputTextTable& table = *textTable_;
  if (lineIndex < 0 || lineIndex >= table.groupCount || lineIndex >= kMaxWordGroups) return;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(lineIndex)];
  if (g.wordCount <= 0 || g.wordCount > kMaxGroupWords) return;
  const LexiconEntryList& lexicon = Lexicon();
  bool urbanization = false;
  for (int w = 0; w < g.wordCount && !urbanization; ++w)
    urbanization = g.words[static_cast<std::size_t>(w)].HasLexiconCode(lexicon, kUrbUrbanizationClass, 0) != 0;
  if (!urbanization) return;
  lines.push_back(lineIndex);
  // Words are stored in reverse reading order, so the highest index is the word the line begins
  // with.
  if (g.words[static_cast<std::size_t>(g.wordCount - 1)].HasLexiconCode(lexicon, kUrbUrbanizationClass, 0) == 0) return;
  // CALLE is tried before the hyphen and the first phrase found ends the loop, so the line gets at
  // most one extra listing.
  for (const char* phrase : {"CALLE", "-"}) {
    char text[8] = {};
    std::strncpy(text, phrase, sizeof text - 1);
    const WordAlternative* first = nullptr;
    const WordAlternative* last = nullptr;
    if (!table.FindPhrase(&g, text, first, last) || first == nullptr) continue;
    lines.push_back(lineIndex);
    lineEndPosition = g.words[0].first;
    // One index higher is one word earlier in reading order: the last word of the name standing
    // before the street part.
    const int before = first->index + 1;
    if (before < g.wordCount) beforeCallePosition = g.words[static_cast<std::size_t>(before)].first;
    return;
  }
}

// Overwrites what an earlier line stored, which lets a later, better match replace a provisional
// one. The AFBUF part is written even when there is no current result.
void ZIP5::StoreUrbanization(int position, int length, std::int32_t entry, std::int32_t stateCode,
                             const std::string& name) {
  AFBUF& a = Afbuf();
  a.urbanization_word = position;
  a.urbanization_word2 = length;
  a.code.Load(&LoadedDirectory(), entry, stateCode);
  if (lookupContext.currentResult == nullptr) return;
  // Clearing the array first leaves the copied name terminated, since the copy stops at 32
  // characters or one short of the array, whichever is less.
  lookupContext.currentResult->urbanization.fill('\0');
  name.copy(lookupContext.currentResult->urbanization.data(),
            std::min<std::size_t>(kUrbUrbanizationNameLength, lookupContext.currentResult->urbanization.size() - 1));
  const InputTextTable& table = *textTable_;
  lookupContext.currentResult->urbanizationLine = OnTableUrb(table, position) ? table.WordAt(position) : -1;
}

// Whether the exact urbanization at m of the given length stands at the
// end of a longer line in front of its street, so the street begins after it.
bool ZIP5::UrbanizationEndsStreetStart(const ::WordGroup& g, int m, int length) const {
  const InputTextTable& table = *textTable_;
  const LexiconEntryList& lexicon = *lexicon_;
  const int n = g.wordCount;
  const WordAlternative& word0 = g.words[0];
  // A match starting at a final word that can itself be a street word or a number does not move
  // the street start.
  if (m == word0.first && (word0.HasLexiconCode(lexicon, kUrbStreetWordClass, 0) != 0 ||
                           word0.HasLexiconCode(lexicon, kUrbNumberWordClass, 0) != 0)) {
    return false;
  }
  // Skips the name and the separator after it, giving the first position beyond the match.
  const int q = m + length + 1;
  // Refuses when just three words remain and they are a short word, a punctuation mark and a short
  // word, as in "B-14": that is too little to be a street of its own. If q falls inside the word
  // instead of at its start, t moves up one, the third word no longer exists and the test does not
  // apply.
  if (OnTableUrb(table, q) && table.positions[static_cast<std::size_t>(q)].word == n - 3) {
    int t = n - 3;
    if (q != g.words[static_cast<std::size_t>(t)].first) ++t;
    const auto at = [&](int i) -> const WordAlternative* {
      return i >= 0 && i < n ? &g.words[static_cast<std::size_t>(i)] : nullptr;
    };
    const WordAlternative* tw = at(t);
    const WordAlternative* mark = at(t + 1);
    const WordAlternative* before = at(t + 2);
    if (tw != nullptr && mark != nullptr && before != nullptr && tw->length < 4 && mark->kind == kWordPunctuation &&
        before->length < 4) {
      return false;
    }
  }
  // Looks for an urbanization word inside the matched stretch, going by each word's first lexicon
  // entry only. An entry of value 10 on a word of one or two characters is not enough, and the
  // scan goes on.
  for (int w = 1; w < n; ++w) {
    const WordAlternative& x = g.words[static_cast<std::size_t>(w)];
    if (x.first >= word0.first + length) continue;
    if (x.lexiconCount <= 0 || x.lexiconFirst < 0 || x.lexiconFirst >= lexicon.count) continue;
    const LexiconEntry& e = lexicon.entries[static_cast<std::size_t>(x.lexiconFirst)];
    if (e.code == nullptr || e.code->cls != kUrbUrbanizationClass) continue;
    if (e.code->value != 10 || x.length > 2) return true;
  }
  return false;
}

void ZIP5::HandlePuertoRicoUrbanization() {
  AFBUF& a = Afbuf();
  InputTextTable& table = *textTable_;
  // Cleared before the early returns, so a position from a previous address cannot remain when
  // this step finds nothing.
  a.urbanization_word = 0;
  if (!OnTableUrb(table, a.street_start)) return;
  const int line = table.WordAt(a.street_start);
  const int groups = std::min(table.groupCount, kMaxWordGroups);
  if (line < 0 || line >= groups) return;
  if (line + 2 < groups) a.city.Key().Init(nullptr, 0);
  std::vector<int> lines;
  int beforeCalle = -1;
  int calleEnd = -1;
  // Groups are numbered upward from the last line, so line + 1 stands above the street line. With
  // two or more lines above, the nearest one is tried before the street line, and it is added at
  // the end even without an urbanization word.
  if (groups - line == 1) {
    if (IsUrbanizationCandidate(lines, line)) lines.push_back(line);
  } else if (groups - line == 2) {
    CollectUrbanizationLine(line, lines, beforeCalle, calleEnd);
    CollectUrbanizationLine(line + 1, lines, beforeCalle, calleEnd);
    if (IsUrbanizationCandidate(lines, line)) lines.push_back(line);
  } else {
    CollectUrbanizationLine(line + 1, lines, beforeCalle, calleEnd);
    CollectUrbanizationLine(line, lines, beforeCalle, calleEnd);
    CollectUrbanizationLine(line + 2, lines, beforeCalle, calleEnd);
    if (IsUrbanizationCandidate(lines, line)) lines.push_back(line);
    if (!InLinesUrb(lines, line + 1)) lines.push_back(line + 1);
  }
  const std::int32_t state = a.city.StateIndex();
  const std::span<const std::uint8_t> names = StateNamesUrb(state);
  if (names.empty()) return;
  ZipIndexList cityZips;
  // Without ZIP Codes for the city no match could be confirmed, so both an empty list and a
  // failure end the step here.
  if (AmsDatabase::CollectCityZips(cityZips, a.city.CityEntry(), state) <= 0) return;
  SearchUrbanizationLines(lines, beforeCalle, calleEnd, names, cityZips);
}

void ZIP5::SearchUrbanizationLines(const std::vector<int>& lines, int beforeCalle, int calleEnd,
                                   std::span<const std::uint8_t> names, ZipIndexList& cityZips) {
  AFBUF& a = Afbuf();
  InputTextTable& table = *textTable_;
  // Lives across all lines, so a match on a later line is measured against the best scores of the
  // earlier ones.
  UrbanizationSearchState s;
  bool calleSpent = false;
  for (const int line : lines) {
    if (line < 0 || line >= table.groupCount || line >= kMaxWordGroups) continue;
    const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
    if (g.wordCount <= 0 || g.wordCount > kMaxGroupWords) continue;
    int m = g.words[0].first;
    // The first visit to the doubly listed line starts before its street part; calleSpent makes
    // the second visit start at word 0.
    if (m == calleEnd && !calleSpent) {
      m = beforeCalle;
      calleSpent = true;
    }
    std::int32_t found = 0;
    if (a.city_search.SearchDirectoryForSpan(&found, kUrbUrbanizationSearchKind, kUrbUrbanizationSearchLimit, m, 1, 1,
                                             SearchStep(), table, nullptr, 0, names, nullptr) != 0) {
      return;
    }
    // The reported count may not index past the match buffer, so it is cut to the buffer's
    // capacity.
    found = std::min(found, a.city_search.capacity);
    const UrbanizationLineOutcome outcome = EvaluateUrbanizationMatches(g, m, found, names, cityZips, s);
    if (outcome == UrbanizationLineOutcome::kEndStep) return;
    if (outcome == UrbanizationLineOutcome::kChosen) return;
  }
}

// Returns kChosen once a match valid for the address's ZIP Code is stored, kNextLine when none
// was, even if a strong fallback was stored, and kEndStep when an entry's ZIP Codes cannot be
// collected.
ZIP5::UrbanizationLineOutcome ZIP5::EvaluateUrbanizationMatches(const ::WordGroup& g, int m, int found,
                                                                std::span<const std::uint8_t> names,
                                                                ZipIndexList& cityZips, UrbanizationSearchState& s) {
  AFBUF& a = Afbuf();
  const std::int32_t state = a.city.StateIndex();
  std::vector<UrbanizationRecordUrb> records;
  StrongUrbanizationMatchUrb strong;
  int accepted = 0;
  bool stop = false;
  bool movedCopy = false;
  for (int i = 0; i < found; ++i) {
    const DirectoryMatch& match = a.city_search.matches[static_cast<std::size_t>(i)];
    const int quality = match.score;
    const int bound = match.idealScore;
    const int length = match.keyIndex;
    if (bound <= 0) continue;
    // The percentage of the ideal score plus two points per matched character, which favours
    // longer names: quality 40 of 50 at length 10 gives 80 + 20 = 100.
    const int score = quality * 100 / bound + 2 * length;
    const UrbanizationCoverageUrb cover = CoverLineUrb(g, length);
    // Once one match falls short, stop stays set and the later ones are passed over. Strength is
    // still judged first, so match 0 with quality 75 of 100 and length 10 sets stop, yet can serve
    // as the fallback.
    if (!(bound - quality < 25 && quality > 6 && score >= 50)) stop = true;
    const bool isStrong = IsStrongMatchUrb(cover, score, length, match.flags);
    if (i == 0 && isStrong) strong = {true, m, score, length, match.groupNumber};
    if (stop) continue;
    if (score > s.bestScore) {
      s.bestScore = score;
      s.bestLength = length;
    }
    // The first match scoring 85 or more decides for the whole line whether the copied street
    // start moves; it moves only if enough text for a street remains, so two words of 5 letters
    // together leave it in place.
    if (!movedCopy && score >= kUrbStrongScore) {
      movedCopy = true;
      if (a.street_start_copy == m && (cover.restWords > 2 || (cover.restWords == 2 && cover.restLetters > 5)))
        a.street_start_copy += length + 1;
    }
    const std::int32_t entry = match.groupNumber;
    if (AmsDatabase::GetTrailerMark(entry) != 1) {
      a.urbanization_flag = 1;
      continue;
    }
    // Works as a yes/no mark: it never rises above 1.
    if (i == 0 || accepted == 0) ++accepted;
    // Only an exact match moves the street start. After the move it no longer equals m, so a
    // further exact match on this line cannot move it again.
    if (quality == bound && a.street_start == m) {
      // The name fills the whole line, so the street start goes past the line's end.
      if (g.charCount - 1 == length) {
        a.street_start += length + 1;
      } else if (g.wordCount > 2 && m + length < g.words[static_cast<std::size_t>(g.wordCount - 3)].first &&
                 UrbanizationEndsStreetStart(g, m, length)) {
        a.street_start += length + 1;
      }
    }
    ZipIndexList entryZips;
    // An empty list is acceptable here, as the entry then just confirms nothing; only a negative
    // answer ends the step.
    if (AmsDatabase::CollectCityZips(entryZips, entry, state) < 0) return UrbanizationLineOutcome::kEndStep;
    for (auto it = entryZips.Begin(); it != entryZips.End(); ++it) {
      const std::int32_t zip = it->Zip();
      if (!ListHoldsUrb(cityZips, zip) || zip != a.zip) continue;
      // Allows a match slightly behind the best one: with a best score of 110 at length 12, a
      // score of 95 passes at length 8 (110 < 115, 12 < 13) but not at length 7.
      const bool near = s.bestScore == 0 || (s.bestScore < score + 20 && s.bestLength < length + 5);
      // Recorded score and quality never fall from one record to the next; ties are kept, so
      // several entries can compete below.
      if (!near || s.recordedScore > score || s.recordedQuality > quality) continue;
      records.push_back({zip, m, entry, length, match.nameOffset});
      s.recordedScore = score;
      s.recordedQuality = quality;
      break;
    }
  }
  if (records.empty()) {
    // The fallback is stored but the search goes on. Raising recordedScore means a later line must
    // at least equal it to take its place.
    if (strong.present && strong.score >= s.recordedScore) {
      s.recordedScore = strong.score;
      StoreUrbanization(strong.start, strong.length, strong.entry, state, EntryNameUrb(strong.entry, state));
    }
    if (stop && accepted > 0) a.urbanization_flag = 1;
    return UrbanizationLineOutcome::kNextLine;
  }
  // Prefers a record whose matched text is the entry's own name over one reached through another
  // name; without such a record the first one stands. The entry's own name is stored in both
  // cases.
  const UrbanizationRecordUrb* chosen = &records.front();
  for (const UrbanizationRecordUrb& r : records) {
    if (NameAtUrb(names, r.reference) == EntryNameUrb(r.entry, state)) {
      chosen = &r;
      break;
    }
  }
  StoreUrbanization(chosen->start, chosen->length, chosen->entry, state, EntryNameUrb(chosen->entry, state));
  if (stop && accepted > 0) a.urbanization_flag = 1;
  return UrbanizationLineOutcome::kChosen;
}
