// The format analysis: the walk over the lines and their words, the
// dictionary searches and the evaluation of their matches.
#include "control/format_analyzer.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "control/po_box_markers.h"
#include "control/street_word_classifier.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/lookup_options.h"

// Fixed codes that EvaluateMatches points code at in place of the dictionary's own three bytes.
// They are static members, so the pointer stays valid after the loop has gone on to another match.
const LexiconCode FormatAnalyzer::kFixedCodeN{5, 'N', 11};
const LexiconCode FormatAnalyzer::kFixedCodeI{5, 'I', 11};

namespace {

constexpr int kStreetStartLimit = 1200;
// UsableLine turns down a line with more words or positions than these two limits, and
// PrepareGroup then passes over it without a search.
constexpr int kMostLineWords = 19;
constexpr int kMostLinePositions = 63;
constexpr int kLastStartLine = 5;
constexpr int kLastStartWord = 19;
constexpr int kReadableLimit = 20;
// Distance from the first to the last position of a long search key, so a key covers at most 32
// positions.
constexpr int kSearchedPositions = 31;
constexpr int kMostRunBytes = 4;
constexpr int kWordSearchKind = 102;
constexpr int kMostWordRounds = 64;
// Quality lost for each word boundary a match crosses. The score divides quality by six per
// position, so one boundary costs as much as one position's full share.
constexpr int kBoundaryDeduction = 6;
constexpr int kLongestThreshold = 32;

// Weights of the line formats by the line's shape.
constexpr std::int8_t kShapeWeights[10][kLineFormats] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 2, 1, 2, 2, 2, 2, 1, 1, 2, 2, 1, 1},
    {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1}, {1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// Weights of the line formats by a match's category.
constexpr std::int8_t kCategoryWeights[26][kLineFormats] = {
    {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 0
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0},               // 1
    {0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 2
    {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 3
    {0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 4
    {0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 5
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0},               // 6
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0},               // 7
    {0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 8
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0},               // 9
    {0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 10
    {-6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, 6, -6, -6, -6, -6},  // 11
    {},                                                                // 12
    {},                                                                // 13
    {},                                                                // 14
    {},                                                                // 15
    {0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0},               // 16
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0},               // 17
    {},                                                                // 18
    {0, -6, -6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},             // 19
    {0, -6, -6, -6, -6, -6, -6, 0, -6, -6, -6, -6, 0, 0, 0, 0, 0},     // 20
    {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0},               // 21
    {0, 0, 0, 0, 0, 0, 0, 6, 0, 3, 0, 0, 0, 0, 0, 0, 0},               // 22
    {0, 0, 0, 0, 0, 0, 0, 3, 0, 6, 0, 0, 0, 0, 0, 0, 0},               // 23
    {6, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},               // 24
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},               // 25
};

// Lowest scores of an accepted match by its length.
constexpr std::uint8_t kFlagEightThresholds[kLongestThreshold + 1] = {
    177, 83, 46, 60, 45, 56, 66, 71, 66, 71, 76, 73, 78, 82, 80, 85, 90,
    92,  94, 96, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128};
// Used for matches without flag eight. The values are lower than those above at lengths 2 and 5 to
// 9 and equal elsewhere; at length 6, for example, a score of 45 is enough here where a flag-eight
// match needs 66.
constexpr std::uint8_t kOtherThresholds[kLongestThreshold + 1] = {
    177, 83, 44, 60, 45, 45, 45, 60, 60, 66, 76, 73, 78, 82, 80, 85, 90,
    92,  94, 96, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128};

// The directory image from the address to its end.
std::span<const std::uint8_t> DictionaryFrom(const std::uint8_t* at) {
  // An address outside the loaded image gives an empty span, which RunSearch reports as a failed
  // search instead of reading beyond the image.
  const std::span<const std::uint8_t> whole = directoryData.outChr.View();
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

// Takes over the raw search result. The search's score becomes quality here, because
// EvaluateMatches works out a score of its own from quality and length.
FormatMatch MatchOf(const DirectoryMatch& m) {
  FormatMatch match;
  match.endCode = m.status;
  match.startCode = m.firstCharacterIndicator;
  match.slashCount = m.callerWords[0];
  match.entryNumber = m.groupNumber;
  match.quality = m.score;
  match.qualityBound = m.idealScore;
  match.length = m.keyIndex;
  match.flags = m.flags;
  return match;
}

bool UsableLine(const WordGroup& g) {
  return g.wordCount >= 1 && g.wordCount <= kMostLineWords && g.charCount >= 1 &&
         g.charCount <= kMostLinePositions && g.readablePercent != 0;
}

}  // namespace

// Reset reads the table, the address buffer and the lexicon at once, so the table and buffer must
// be valid and filled before an analyzer is made.
FormatAnalyzer::FormatAnalyzer(AmsDatabase* database_, AFBUF* afbuf_, InputTextTable* table_,
                               DirectorySearchStep* searchStep_)
    : table(table_),
      lexicon(std::make_unique<LexiconEntryList>()),
      afbuf(afbuf_),
      database(database_),
      searchStep(searchStep_) {
  Reset();
}

FormatAnalyzer::~FormatAnalyzer() = default;

// Zeroes what is gathered per line. countedScore_ and countedFirstLength_ are left alone here,
// since EvaluateMatches clears them at the start of each run.
void FormatLineCounters::ClearLineState() {
  formatCounter.fill(0);
  categoryCount.fill(0);
  readingOrderSearch = previousWordKind = lastCategory = 0;
  matchCount = counted = score = matchLength = quality = qualityBound = exact = 0;
  countedLength = countedFlag8 = offset = flag4 = flag8 = 0;
  code = nullptr;
}

// Empties the lexicon and picks the line to begin with: the one holding the street start when that
// is a usable position, else one chosen by line status.
void FormatAnalyzer::Reset() {
  lexicon->count = 0;
  specialRoute = 0;
  nextEntry = lexicon->entries.data();
  word = nullptr;
  group = nullptr;
  shape = 0;
  ClearLineState();
  startPosition = endPosition = 0;
  markerFlag = pbpFound = 0;
  pbpPosition = 0;
  const int groups = std::clamp(table->groupCount, 0, kMaxWordGroups);
  // The cast turns a negative street start into a huge number, so the single upper-limit test
  // below rejects it as well.
  const auto start = static_cast<unsigned>(afbuf->street_start);
  int position = -1;
  if (start < kStreetStartLimit && static_cast<int>(start) < table->positionCount) {
    const InputPosition& p = table->positions[start];
    if (p.group >= 0 && p.group <= kLastStartLine && p.group < groups && p.word <= kLastStartWord &&
        p.word < table->groups[static_cast<std::size_t>(p.group)].wordCount)
      position = static_cast<int>(start);
  }
  if (position < 0) {
    position = 0;
    for (int g = 0; g < std::min(groups, kAnalysedLines); ++g)
      if (table->groups[static_cast<std::size_t>(g)].status > 1) position = table->groups[static_cast<std::size_t>(g)].words[0].first;
  }
  groupIndex = position >= 0 && position < kInputTextSize ? table->positions[static_cast<std::size_t>(position)].group : 0;
}

// Checks neither index, so the caller must pass an existing line and word. The shape is clamped
// because it picks one of the ten rows of kShapeWeights.
void FormatAnalyzer::SelectWord(int g, int w) {
  groupIndex = g;
  group = table->WordGroup(g);
  shape = std::clamp(group->shape, 0, 9);
  word = &group->words[static_cast<std::size_t>(w)];
  startPosition = word->first;
}

// Handles one line per call. Returns 0 when a line was finished and groupIndex moved past it, 1
// when no line is left, and 2 when a search failed; in that last case groupIndex stays on the line
// and its status is not set to 3.
int FormatAnalyzer::format_analysis(bool skipSpecialRoutes) {
  if (groupIndex >= table->groupCount || groupIndex > kAnalysedLines || groupIndex < 0) return 1;
  if (PrepareGroup() == 0) return 1;
  // A line at or below the readable limit gets no search and no special route; it goes straight to
  // the scoring with cleared counters.
  if (group->readablePercent > kReadableLimit) {
    // The street classifier runs only when the PO box markers did not recognise the line. Either
    // one succeeding replaces the word searches and the format scoring, and specialRoute then
    // stays set until Reset.
    if (!skipSpecialRoutes && (RecognisePoBox() || ClassifyStreetLine())) {
      specialRoute = 1;
      FinishGroup(true);
      return 0;
    }
    if (SearchGroupWords() != 0) return 2;
  }
  FinishGroup(false);
  return 0;
}

// Without shared markers the line merely counts as not recognised, and the analysis goes on.
bool FormatAnalyzer::RecognisePoBox() {
  PoBoxMarkers* markers = PoBoxMarkers::Shared(database);
  return markers != nullptr && markers->Recognise(*lexicon, *table, groupIndex);
}

bool FormatAnalyzer::ClassifyStreetLine() {
  // The classifier works on this object's request, lexicon and word searches, so it is built for
  // the one call and leaves its results there.
  if (lookupOptions.Get(Option::kProfileNineRules) == 0) return false;
  StreetWordClassifier classifier(table, &request, lexicon.get(), database, searchStep, &wordSearches);
  return classifier.ClassifyGroup(groupIndex, false);
}

// Moves groupIndex to the next usable line and sets group, shape, word and nextEntry for it.
// Returns 0 when the lines run out first.
int FormatAnalyzer::PrepareGroup() {
  ClearLineState();
  const int groups = std::min(table->groupCount, kMaxWordGroups);
  for (;;) {
    group = table->WordGroup(groupIndex);
    shape = std::clamp(group->shape, 0, 9);
    if (UsableLine(*group)) break;
    // A line not yet finished loses its old formats before scoring; one already at status 3 keeps
    // them.
    if (group->status < 3) group->formatCount = 0;
    ScoreFormats();
    group->status = 3;
    const int previous = groupIndex++;
    if (groupIndex >= groups || previous >= kAnalysedLines) return 0;
  }
  group->formatCount = 0;
  word = &group->words[0];
  // With a full list this points at the last entry, not past the end of the array.
  nextEntry = lexicon->entries.data() + std::min(lexicon->count, LexiconEntryList::kCapacity - 1);
  return 1;
}

void FormatAnalyzer::FinishGroup(bool scoringSkipped) {
  if (!scoringSkipped) ScoreFormats();
  group->status = 3;
  ++groupIndex;
}

// Gives null for any index outside the line, so callers can ask for a neighbour at index - 1 or
// index + 1 without testing for the line's ends.
const WordAlternative* FormatAnalyzer::WordAtIndex(int index) const {
  if (group == nullptr || index < 0 || index >= group->wordCount || index >= kMaxGroupWords) return nullptr;
  return &group->words[static_cast<std::size_t>(index)];
}

// Sets the positions the line's searches may cover. Positions run against the reading order: a
// word's first position is its last character as read, and the word at index 0 is the last of the
// line.
void FormatAnalyzer::ChooseSpan() {
  const int lineOfWord = table->positions[static_cast<std::size_t>(word->first)].group;
  const auto lineOf = [this](int p) {
    return p >= 0 && p < table->positionCount ? table->positions[static_cast<std::size_t>(p)].group : -1;
  };
  const int streetStart = afbuf->street_start;
  // The street start is used only if it lies on this line and the line also holds the city's end,
  // or the ZIP Code when spanFlag is set. A missing street start gives line -1, which fails the
  // comparison, so it is not used as an index below.
  const bool fromStreetStart =
      ((afbuf->city_end_position > 0 && lineOfWord == lineOf(afbuf->city_end_position)) ||
       (group->spanFlag != 0 && lineOfWord == lineOf(afbuf->zip_position))) &&
      lineOf(streetStart) == groupIndex;
  if (fromStreetStart) {
    // Saved before word changes, because the end is measured from the line's first word in both
    // cases. With a first position of 40 and a charCount of 12 the end is 50, wherever the street
    // starts.
    const int before = word->first;
    const int w = table->positions[static_cast<std::size_t>(streetStart)].word;
    if (w >= 0 && w < group->wordCount) {
      word = &group->words[static_cast<std::size_t>(w)];
      startPosition = streetStart;
      endPosition = group->charCount + before - 2;
      return;
    }
  }
  startPosition = word->first;
  endPosition = word->first + group->charCount - 2;
}

// Searches word by word until AdvanceWord says the line is done. Returns -1 without a dictionary
// and 1 when a search failed; format_analysis treats both as failure.
int FormatAnalyzer::SearchGroupWords() {
  if (GetIndexedTextEntry(0) == nullptr) return -1;
  offset = 0;
  ChooseSpan();
  // The bound ends the walk even if the advance should keep finding more to search.
  for (int rounds = 0; rounds < kMostWordRounds * kMaxGroupWords; ++rounds) {
    // These must be cleared before each search, since AdvanceWord reads countedLength and
    // countedFlag8 to decide how far to move; old values would skip text.
    countedLength = countedFlag8 = matchCount = 0;
    readingOrderSearch = 0;
    if (SearchWord() != 0) return 1;
    if (!AdvanceWord()) return 0;
  }
  return 0;
}

bool FormatAnalyzer::HasEntryOfClasses(const WordAlternative& w, std::initializer_list<int> classes) const {
  for (const int cls : classes)
    if (w.HasLexiconCode(*lexicon, cls, 0) != 0) return true;
  return false;
}

// The walk's advance after a word's search: false when the line is done.
bool FormatAnalyzer::AdvanceWord() {
  // Stored before word moves on, because SearchWord asks for the kind of the word searched before
  // an ampersand.
  previousWordKind = word->kind;
  const int n = group->wordCount;
  const int entries = word->lexiconCount;
  const auto nextWord = [this, n]() {
    if (word->index >= n - 1 || word->index + 1 >= kMaxGroupWords) return false;
    word = &group->words[static_cast<std::size_t>(word->index + 1)];
    startPosition = word->first;
    offset = 0;
    return true;
  };
  if (entries == 0 || countedFlag8 != 0 || countedLength <= word->length) {
    // The walk stays inside the word only after a flag-eight match from the ordinary search that
    // leaves a rest, and only if the word has none of the listed classes. In a word of 9, a match
    // of 5 makes the next search start at offset 5; a further match of 4 reaches 9 and moves to
    // the next word.
    if (entries == 0 || countedFlag8 == 0 || readingOrderSearch != 0 ||
        HasEntryOfClasses(*word, {7, 8, 9, 12, 14}) ||
        (n > 1 && word->index == 0 && HasEntryOfClasses(*word, {10})) || countedLength <= 0 ||
        offset + countedLength >= word->length)
      return nextWord();
    startPosition += countedLength;
    offset += countedLength;
    return true;
  }
  // The counted match ran past its word, so the words it covered are skipped. The 1 is the gap
  // between words: a match of 9 over two words of 4 leaves 9 - 5 = 4, then 4 - 5 = -1, and the
  // walk stops at the third word.
  offset = 0;
  int remainder = countedLength;
  for (;;) {
    remainder -= word->length + 1;
    if (!nextWord()) return false;
    if (remainder <= 0 || startPosition >= endPosition) break;
  }
  return startPosition <= endPosition;
}

// The word's kind decides which searches run and in what order. Returns 1 only when a search
// failed; a word without matches returns 0.
int FormatAnalyzer::SearchWord() {
  const int kind = word->kind;
  const bool longWord = word->length > 2;
  const auto mixedStart = [this]() {
    const auto cls = [this](int p) {
      return p >= 0 && p < table->positionCount ? table->positions[static_cast<std::size_t>(p)].cls : 0;
    };
    const int a = cls(word->first), b = cls(word->first + 1);
    return (a == kClassMixedReadings || a == kClassUnrecognised) && (b == kClassMixedReadings || b == kClassUnrecognised);
  };
  int evaluated = 0;
  switch (kind) {
    case 4:
      return 0;
    case 5: {
      const int cls = table->positions[static_cast<std::size_t>(startPosition)].cls;
      // A kind 5 word is not searched. As the last word of the line in reading order it adds
      // nothing; elsewhere a number sign or an ampersand adds its weights directly, without the
      // line's shape.
      if (word->index == 0) return 0;
      if (cls == kClassNumberSign) {
        AddWeights(2, false);
        ++categoryCount[2];
      } else if (cls == kClassAmpersand && previousWordKind != 1) {
        AddWeights(7, false);
      }
      return 0;
    }
    case 0:
    case 2:
    case 3:
    case 6:
    case 9:
      if (OrdinarySearch(evaluated) != 0) return 1;
      // For kind 2 the reading-order text is a second try, made when no match of the ordinary
      // search passed.
      if (evaluated == 0 && kind == 2) return ReadingOrderSearch(evaluated);
      return 0;
    case 1:
      // Kind 1 is searched only if it is longer than two, its two lowest positions are both mixed
      // or unrecognised, and it is not the line's first word as read.
      if (longWord && mixedStart() && word->index < group->wordCount - 1) return OrdinarySearch(evaluated);
      return 0;
    case 7:
    case 8:
      if (longWord) {
        // Kinds 7 and 8 try the reading order first. A passed match ends the work; otherwise the
        // mark is cleared so that later steps do not take the word for one matched in reading
        // order.
        if (ReadingOrderSearch(evaluated) != 0) return 1;
        if (evaluated != 0) return 0;
        readingOrderSearch = 0;
      }
      if (kind == 8 || (longWord && mixedStart())) return OrdinarySearch(evaluated);
      return 0;
    default:
      return 0;
  }
}

// Searches the packed text from startPosition, at most to endPosition. evaluated receives the
// number of matches that passed, while the return value reports only a failed search.
int FormatAnalyzer::OrdinarySearch(int& evaluated) {
  readingOrderSearch = 0;
  evaluated = 0;
  if (startPosition > endPosition || startPosition < 0 || endPosition >= table->positionCount) return 0;
  // A slash at the start would become part of the key, so one such position is stepped over.
  if (table->CanReadAs(startPosition, '/', false)) {
    ++startPosition;
    if (startPosition > endPosition) return 0;
  }
  const int k0 = table->positions[static_cast<std::size_t>(startPosition)].packedIndex;
  int k1 = 0;
  if (endPosition - startPosition < kSearchedPositions + 1) {
    k1 = table->positions[static_cast<std::size_t>(endPosition)].packedIndex;
    // A position with several readings takes several packed bytes. If the key's last byte opens
    // such a run, the key is extended to the closing byte, by at most four bytes, so that it does
    // not end in the middle of the alternatives.
    if ((table->packedText[static_cast<std::size_t>(k1)] & (kReadingOpens | kReadingCloses)) == kReadingOpens) {
      for (int more = 0; more < kMostRunBytes && k1 + 1 < kInputTextSize; ++more) {
        ++k1;
        if ((table->packedText[static_cast<std::size_t>(k1)] & kReadingCloses) != 0) break;
      }
    }
  } else {
    k1 = table->positions[static_cast<std::size_t>(startPosition + kSearchedPositions)].packedIndex;
  }
  if (k1 < k0) return 0;
  if (RunSearch(table->packedText.data() + k0, k1 - k0 + 1) != 0) return 1;
  evaluated = EvaluateMatches();
  return 0;
}

// The key runs from the word's reading start to startPosition, which is the word's end as read.
// The mark is set before the evaluation, because it switches off the digit bonus and changes the
// recorded offset.
int FormatAnalyzer::ReadingOrderSearch(int& evaluated) {
  readingOrderSearch = 1;
  evaluated = 0;
  const int a = word->readingStart;
  const int b = table->positions[static_cast<std::size_t>(startPosition)].readingIndex;
  if (a < 0 || b < a || b >= kInputTextSize) return 0;
  if (RunSearch(table->readingOrderText.data() + a, b - a + 1) != 0) return 1;
  evaluated = EvaluateMatches();
  return 0;
}

// Fills request.matches and matchCount for EvaluateMatches. Returns 1 when the dictionary is
// absent, the search reports an error or the timeout mark is set afterwards; matchCount is then 0.
int FormatAnalyzer::RunSearch(const std::uint8_t* key, int length) {
  matchCount = 0;
  request.request.text = key;
  request.request.length = length;
  request.request.kind = 2;
  request.request.timeoutMark = 0;
  const std::span<const std::uint8_t> names = DictionaryFrom(GetIndexedTextEntry(0));
  if (names.empty()) return 1;
  DirectorySearchCandidateList list;
  // The list writes straight into the request's match array, so each search overwrites the matches
  // of the one before.
  list.candidates = std::span<DirectoryMatch>(request.matches);
  list.names = names;
  DirectorySearchQuery query;
  query.key = key;
  query.keyLength = length;
  query.kind = kWordSearchKind;
  query.candidates = &list;
  const std::int32_t result = wordSearches.Run(*searchStep, query, request.capacity);
  if (result != 0 || request.request.timeoutMark != 0) return 1;
  matchCount = std::clamp(list.count, 0, request.capacity);
  request.resultBlock.matchCount = matchCount;
  return 0;
}

// Charges a match for each word boundary it crosses. From a word of 4 with offset 0, a match of 9
// and quality 50 drops to 44; a next word of 4 brings the covered length to 4 + 5 = 9 and the loop
// ends.
int FormatAnalyzer::DeductQuality(const FormatMatch& match) const {
  int q = match.quality;
  int covered = word->length - offset;
  int index = word->index;
  // A two-character match with end code 2 that fills a two-character word pays for one boundary
  // although it crosses none.
  bool slashPair = match.endCode == 2 && match.length == 2 && word->length == 2;
  while (match.length > covered || slashPair) {
    slashPair = false;
    q -= kBoundaryDeduction;
    if (q <= kBoundaryDeduction) return 0;
    const WordAlternative* next = WordAtIndex(index + 1);
    if (next == nullptr) break;
    ++index;
    covered += next->length + 1;
  }
  return q;
}

bool FormatAnalyzer::CanRead(int p, char ch) const {
  return p >= 0 && p < table->positionCount && table->CanReadAs(p, ch, true);
}

// Looks through at most six recorded formats of the line. A line number out of range, such as -1
// for the line before the first, gives false.
bool FormatAnalyzer::LineHasFormat(int g, std::initializer_list<int> formats) const {
  if (g < 0 || g >= kMaxWordGroups) return false;
  const WordGroup& line = table->groups[static_cast<std::size_t>(g)];
  for (int i = 0; i < std::clamp(line.formatCount, 0, 6); ++i)
    for (const int f : formats)
      if (line.formats[static_cast<std::size_t>(i)][0] == f) return true;
  return false;
}

// Exceptions for matches that scored too low. It relies on code and score already being set for
// this match, so it can be called only after the score is worked out.
bool FormatAnalyzer::AcceptBelowThreshold(const FormatMatch& match, bool& classTwoMark) {
  const WordAlternative* after = WordAtIndex(word->index - 1);
  const bool afterNumber = after != nullptr && (after->kind == 1 || after->kind == 3);
  const bool placed = word->index != 0 && groupIndex > 0 && score > 25;
  const bool lastLetterS = word->first < table->positionCount && table->CanReadAs(word->first, 'S', false);
  const bool exactMatch = (match.flags & kLexiconFlagExact) != 0;
  // How far the raw quality, before boundary deductions, falls short of the best the match could
  // reach.
  const int slack = match.qualityBound - match.quality;
  // A class 3 match must be exact, or 7 long with a shortfall of 12, be followed by a number word,
  // and not end in a possible S; the line before must not have format 1 or 2.
  if (code->cls == 3 && (exactMatch || (match.length == 7 && slack == 12)) && placed &&
      !LineHasFormat(groupIndex - 1, {1, 2}) && !lastLetterS && afterNumber)
    return true;
  if (code->cls == 19 && exactMatch && placed && !LineHasFormat(groupIndex - 1, {15}) && afterNumber) return true;
  if (AcceptClassTwoMatch(match, classTwoMark) != 0) return true;
  return code->cls == 0 && code->value == 1 && slack == 8 && word->index != 0 && groupIndex > 0 && score > 65 &&
         match.length == 7 && match.slashCount == 1;
}

// True drops the match before it is counted or recorded. A negative category has to stop here,
// because the category is used as an array index afterwards.
bool FormatAnalyzer::SkipCategory(int category, int digitPositions) const {
  if (category < 0) return true;
  if (category == 19 && table->multiReadingCount == 0 && digitPositions > 0) return true;
  if (category == 2 && code->value == 21 && code->subclass == 4 && word->length <= 4 && flag8 != 0) return true;
  // Drops a 4-long match inside a longer word when the word read after it already has a class 0
  // code as its first entry. Those words have been searched by then, since the walk goes from
  // index 0 upwards.
  if (category == 0 && code->value == 96 && word->length > 5 && matchLength == 4 && word->index != 0) {
    const WordAlternative* after = WordAtIndex(word->index - 1);
    if (after != nullptr && after->lexiconCount > 0 && after->lexiconFirst >= 0 &&
        after->lexiconFirst < lexicon->count) {
      const LexiconCode* first = lexicon->entries[static_cast<std::size_t>(after->lexiconFirst)].code;
      if (first != nullptr && first->cls == 0) return true;
    }
  }
  return false;
}

// Adds the category's row to the format counters, multiplied by the shape's row if asked. Category
// 3 on a line of shape 6 adds 6 * 2 = 12 to format 2; without the shape it adds 6.
void FormatAnalyzer::AddWeights(int category, bool withShape) {
  if (category < 0 || category >= 26) return;
  for (int f = 0; f < kLineFormats; ++f) {
    const int w = kCategoryWeights[category][f];
    formatCounter[static_cast<std::size_t>(f)] += withShape ? kShapeWeights[shape][f] * w : w;
  }
}

// Makes the match the one that later matches of this word are compared with, and whose length
// tells AdvanceWord how far to go.
void FormatAnalyzer::CountMatch(int category) {
  AddWeights(category, true);
  countedLength = matchLength;
  countedScore_ = score;
  countedFlag8 = flag8;
  lastCategory = category;
  counted = 1;
  ++categoryCount[static_cast<std::size_t>(category)];
}

void FormatAnalyzer::RecordEntry(const FormatMatch& match) {
  LexiconEntry entry;
  // A reading-order key begins at the word's other end, so the offset is counted back from there:
  // a match of 3 in a word of 7 gets offset 4.
  entry.offset = readingOrderSearch != 0 ? word->length - match.length : offset;
  entry.score = score;
  entry.length = match.length;
  entry.flags = match.flags;
  entry.entryNumber = match.entryNumber;
  entry.quality = match.quality;
  entry.qualityBound = match.qualityBound;
  const int at = lexicon->count;
  // When the list does not take the entry, the word's count stays as it was, so the word's range
  // covers stored entries only.
  if (!lexicon->Append(entry, *code)) return;
  if (++word->lexiconCount == 1) word->lexiconFirst = at;
  nextEntry = lexicon->entries.data() + std::min(lexicon->count, LexiconEntryList::kCapacity - 1);
}

// Turns the last search's matches into format weights and lexicon entries and returns how many
// passed. Weights come from the first match and from matches equal to the counted one; others may
// still be recorded as entries.
int FormatAnalyzer::EvaluateMatches() {
  int passed = 0;
  countedScore_ = 0;
  countedFlag8 = 0;
  countedFirstLength_ = 0;
  bool classTwoMark = false;
  for (int i = 0; i < matchCount; ++i) {
    const FormatMatch match = MatchOf(request.matches[static_cast<std::size_t>(i)]);
    quality = DeductQuality(match);
    int digitPositions = 0;
    if (readingOrderSearch == 0 && match.length > 2) {
      for (int p = word->first; p < word->first + word->length && p < table->positionCount; ++p)
        if (table->positions[static_cast<std::size_t>(p)].cls == kClassDigit) ++digitPositions;
      // Digits in the word raise the quality by one each if match and digits together fit into it:
      // a word of 8 with 2 digits and a match of 6 gains 2.
      if (match.length + digitPositions <= word->length) quality += digitPositions;
    }
    // Must come before the score, which divides by the length.
    if (match.length <= 0) break;
    const std::uint8_t* bytes = AmsDatabase::GetOutBinEntry(match.entryNumber, -1);
    if (bytes == nullptr) continue;
    evaluatedCode_ = LexiconCode{bytes[0], bytes[1], bytes[2]};
    code = &evaluatedCode_;
    matchLength = match.length;
    qualityBound = match.qualityBound;
    exact = match.flags & kLexiconFlagExact;
    flag4 = (match.flags & kLexiconFlagFour) != 0 ? 1 : 0;
    flag8 = (match.flags & kLexiconFlagEight) != 0 ? 1 : 0;
    // Twice the length plus the quality as a percentage of six per position. A match of 5 with
    // quality 24 scores 10 + 2400 / 30 = 90.
    score = 2 * match.length + quality * 100 / (6 * match.length);
    const int threshold = (flag8 != 0 ? kFlagEightThresholds : kOtherThresholds)[std::min(match.length, kLongestThreshold)];
    if (score < threshold && !AcceptBelowThreshold(match, classTwoMark)) {
      // A weak flag-eight match is merely skipped, but a weak match without that flag ends the
      // evaluation of all that follow.
      if (flag8 != 0) continue;
      break;
    }
    if (flag8 != 0) {
      // Flag-eight matches need a further check: 0 drops the match, 2 keeps it under the fixed
      // code, and any other verdict keeps its own code.
      const int verdict = flag4 != 0 ? CheckPartialMatch(match, classTwoMark) : CheckFlaggedMatch(classTwoMark);
      if (verdict == 0) continue;
      if (verdict == 2) code = &kFixedCodeI;
    }
    int category = CategorizeMatch(afbuf->street_start);
    if (SkipCategory(category, digitPositions)) continue;
    ++passed;
    if (i == 0 || (score == countedScore_ && match.length == countedLength)) {
      const WordAlternative* after = WordAtIndex(word->index - 1);
      const int n = group->wordCount;
      // This two-character code changes to category 5 when a word already counted in category 4 is
      // on the line and the word read after it has no entry, or when it opens the line before a
      // word of kind 1, 3 or 5.
      if (code->cls == 0 && code->subclass == 5 && code->value == 98 && flag8 == 0 && match.length == 2 &&
          ((categoryCount[4] > 0 && word->index != 0 && after != nullptr && after->lexiconCount == 0) ||
           (word->index == n - 1 && word->index != 0 && after != nullptr &&
            (after->kind == 1 || after->kind == 3 || after->kind == 5)))) {
        category = 5;
        code = &kFixedCodeN;
      }
      CountMatch(category);
    }
    // Added for each passed match of the category, counted or not, on top of the weights from
    // CountMatch.
    if (category == 3) formatCounter[2] += 6;
    if (category == 19) formatCounter[15] += 6;
    if (i != 0 && category != lastCategory) {
      const bool weaker =
          (score < countedScore_ && !(flag4 != 0 && word->index == 1 && groupIndex == 1 && lastCategory == 2 &&
                                      code->cls == 0 && match.length >= countedLength)) ||
          (score >= countedScore_ && match.length < countedLength);
      // A weaker match of another category is still recorded if it lies within 10 points of a
      // counted flag-eight match and lacks that flag itself. Against a counted 100, a 92 stays and
      // an 85 is dropped.
      if (weaker && (countedScore_ - score > 10 || countedFlag8 == 0 || flag8 != 0)) continue;
    }
    // Nothing has been counted, yet the match's length is noted so that AdvanceWord can go on
    // behind it within the long word.
    if (countedLength == 0 && word->length >= match.length + 2 && IsLongWordBeforeNumber(match)) {
      countedLength = match.length;
      countedFlag8 = flag8;
      ++categoryCount[static_cast<std::size_t>(category)];
    } else if (category == 10 && word->kind == 6) {
      ++categoryCount[10];
    }
    RecordEntry(match);
  }
  return passed;
}

bool FormatAnalyzer::HasStrongCode1(const WordAlternative& w) const { return HasLexiconCode(w, 1, 0, true) != 0; }

bool FormatAnalyzer::HasStrongCode0(const WordAlternative& w) const { return HasLexiconCode(w, 0, 0, true) != 0; }

// The first entry of the class that passes the offset test decides, and later ones are not looked
// at. Modes 0 to 2 ask for any entry, one without flag four, or one with it; modes 3 to 5 ask the
// same of entries at offset 0.
int FormatAnalyzer::HasLexiconCode(const WordAlternative& w, int cls, int mode, bool strict) const {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || lexicon->count < w.lexiconFirst + w.lexiconCount) return 0;
  const bool fromFirstPosition = mode >= 3 && mode <= 5;
  for (int i = w.lexiconFirst; i < w.lexiconFirst + w.lexiconCount; ++i) {
    const LexiconEntry& e = lexicon->entries[static_cast<std::size_t>(i)];
    if (e.code == nullptr || e.code->cls != cls) continue;
    if (fromFirstPosition && e.offset != 0) continue;
    // Strict replaces the mode's flag test: the entry must score at least 100, be as long as the
    // word and not carry flag eight.
    if (strict) return e.score >= 100 && e.length >= w.length && (e.flags & kLexiconFlagEight) == 0 ? 1 : 0;
    switch (mode % 3) {
      case 0:
        return 1;
      case 1:
        return (e.flags & kLexiconFlagFour) == 0 ? 1 : 0;
      default:
        return (e.flags & kLexiconFlagFour) != 0 ? 1 : 0;
    }
  }
  return 0;
}
