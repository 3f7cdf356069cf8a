// The street-line word patterns, the word lookups in the directory's word
// tables and the process-wide common-word ids.
#include "control/street_word_classifier.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>

#include "control/word_search_memo.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/input_code.h"

namespace {

constexpr int kStreetLineClass = 0;
constexpr int kRouteLineClass = 3;
constexpr int kClassifiedScore = 18;
// A table number selects both the names searched through WordTable and the code bytes read through
// GetOutBinEntry, so the two must always be given the same number.
constexpr int kSuffixTable = 0;
constexpr int kDirectionalTable = 1;
constexpr int kUnitTable = 2;
constexpr int kRouteBoxTable = 4;
constexpr int kRouteTable = 5;
constexpr int kFirstUnitWordTable = 9;
constexpr int kSecondUnitTable = 10;
constexpr int kMixedWordTable = 12;
constexpr int kDirectionalWordTable = 18;
constexpr int kWordSearchKind = 114;
constexpr std::uint8_t kCommonEntryFlags = 240;

StreetWordCodeLists& CommonIds() {
  static StreetWordCodeLists lists;
  return lists;
}

// Set once the ids of the open directory are published; cleared when the
// directory is released, so that the next directory's words are looked up.
// Trivially destroyed: a library closed at process exit may clear it after
// the lists themselves are gone.
std::atomic<bool>& CommonIdsLoaded() {
  // The flag is kept apart from the lists so that clearing it touches no object with a destructor.
  static std::atomic<bool> loaded{false};
  return loaded;
}

std::mutex& CommonIdsMutex() {
  static std::mutex mutex;
  return mutex;
}

// The word table's names: text n of the indexed text area to the end of
// out.chr.
std::span<const std::uint8_t> WordTable(int table) {
  const std::uint8_t* at = GetIndexedTextEntry(table);
  const std::span<const std::uint8_t> whole = directoryData.outChr.View();
  // The pointer is checked against the loaded file before the subtraction, so the offset is always
  // valid. A missing table gives an empty span, which both lookup functions treat as word not
  // found.
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

}  // namespace

// The first classifier built after a directory is opened also loads the shared common-word ids.
// That uses request_ and searchStep_, so it has to happen in the body, after the members are set,
// and it overwrites the matches held in request.
StreetWordClassifier::StreetWordClassifier(InputTextTable* table, IndexList* request, LexiconEntryList* lexicon,
                                           AmsDatabase* database, DirectorySearchStep* searchStep,
                                           WordSearchMemo* wordSearches)
    : table_(table),
      request_(request),
      database_(database),
      lexicon_(lexicon),
      searchStep_(searchStep),
      wordSearches_(wordSearches) {
  if (CommonIdsLoaded().load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(CommonIdsMutex());
  // Another thread may have loaded the ids while this one waited for the lock. The lock itself
  // gives the ordering, so a relaxed read is enough.
  if (CommonIdsLoaded().load(std::memory_order_relaxed)) return;
  LoadCommonWordIds(*this);
  // The release store comes after the lists are filled and pairs with the acquire load above, so a
  // thread that sees true also sees the complete lists.
  CommonIdsLoaded().store(true, std::memory_order_release);
}

// Only the flag is cleared; the old ids stay in the lists until the next constructor replaces
// them. The lists are read without a lock, so call this when no classifier is at work.
void StreetWordClassifier::ForgetCommonWordIds() { CommonIdsLoaded().store(false, std::memory_order_release); }

const StreetWordCodeLists& StreetWordClassifier::CommonWordIds() { return CommonIds(); }

void StreetWordClassifier::LoadCommonWordIds(StreetWordClassifier& classifier) {
  StreetWordCodeLists lists;
  const auto find = [&classifier](const char* word, int table) {
    std::int32_t id = -1;
    // A word the directory lacks is stored as -1 and still takes its slot, so the slots after it
    // keep their meaning.
    return classifier.FindWordId(word, id, table) ? id : -1;
  };
  // The order of the words in these four loops fixes the slots that IsCommonSuffix and
  // IsCommonDirectional use. LN, DR, RD, ST become slots 0 to 3; changing the order here means
  // changing it there.
  for (const char* word : {"SE", "SW", "NE", "NW"}) lists.twoLetterDirectionals.push_back(find(word, kDirectionalTable));
  for (const char* word : {"E", "W", "N", "S"}) lists.oneLetterDirectionals.push_back(find(word, kDirectionalTable));
  for (const char* word : {"CIR", "TRL", "WAY"}) lists.threeLetterSuffixes.push_back(find(word, kSuffixTable));
  for (const char* word : {"LN", "DR", "RD", "ST"}) lists.twoLetterSuffixes.push_back(find(word, kSuffixTable));
  CommonIds() = std::move(lists);
}

// Looks a plain word up and accepts only a perfect first match. id is left untouched on failure.
// The matches in request_ are overwritten.
bool StreetWordClassifier::FindWordId(const std::string& text, std::int32_t& id, int table) {
  const std::span<const std::uint8_t> names = WordTable(table);
  if (names.empty() || text.empty()) return false;
  std::string key;
  // The query keeps a pointer into key, so key has to live until the search has run.
  AppendReversedCode(text, key);
  DirectorySearchCandidateList list;
  list.candidates = std::span<DirectoryMatch>(request_->matches);
  list.names = names;
  DirectorySearchQuery query;
  query.key = reinterpret_cast<const std::uint8_t*>(key.data());
  query.keyLength = static_cast<std::int32_t>(key.size());
  query.kind = kWordSearchKind;
  query.earlyExit = 1;
  query.candidates = &list;
  if (searchStep_->Run(query, request_->capacity, false, false, 0, nullptr) != 0 || list.count <= 0) return false;
  const DirectoryMatch& first = request_->matches[0];
  // Six points per character make a full match: WAY must score 18, and anything less is a
  // different or longer-reaching entry that must not supply the id.
  if (first.score != 6 * static_cast<std::int32_t>(text.size())) return false;
  id = first.groupNumber;
  return true;
}

// Searches the packed text of w in one word table and appends each accepted match to the lexicon.
// Returns true if at least one entry was added. Entries from earlier lookups of the same word
// stay, so a caller that gives up has to undo them, which ResetGroup does for a whole group.
bool StreetWordClassifier::LookupWord(WordAlternative& w, int table, bool allowFlag4, bool strict) {
  const std::span<const std::uint8_t> names = WordTable(table);
  if (names.empty() || w.length <= 0 || w.first < 0 || w.first + w.length > table_->positionCount) return false;
  const int k0 = table_->positions[static_cast<std::size_t>(w.first)].packedIndex;
  int end = table_->positions[static_cast<std::size_t>(w.first + w.length - 1)].packedIndex;
  // A character with several readings takes several packed bytes, and packedIndex names the first.
  // The end moves on to the closing byte so that the key holds all readings: with k0 = 3 and a
  // last character at bytes 7 to 9, the key is 7 bytes long.
  if ((table_->packedText[static_cast<std::size_t>(end)] & (kReadingOpens | kReadingCloses)) == kReadingOpens) {
    while (end + 1 < kInputTextSize && (table_->packedText[static_cast<std::size_t>(end)] & kReadingCloses) == 0) ++end;
  }
  if (end < k0) return false;
  DirectorySearchCandidateList list;
  list.candidates = std::span<DirectoryMatch>(request_->matches);
  list.names = names;
  DirectorySearchQuery query;
  query.key = table_->packedText.data() + k0;
  query.keyLength = end - k0 + 1;
  query.kind = kWordSearchKind;
  query.earlyExit = 1;
  query.candidates = &list;
  // The memo is optional; without one the search runs directly with the same query and capacity.
  const std::int32_t answer = wordSearches_ != nullptr ? wordSearches_->Run(*searchStep_, query, request_->capacity)
                                                      : searchStep_->Run(query, request_->capacity, false, false, 0, nullptr);
  if (answer != 0) return false;
  const int found = std::clamp(list.count, 0, request_->capacity);
  bool added = false;
  for (int i = 0; i < found; ++i) {
    const DirectoryMatch& m = request_->matches[static_cast<std::size_t>(i)];
    const std::uint8_t* bytes = AmsDatabase::GetOutBinEntry(m.groupNumber, table);
    // Without code bytes there is nothing to store, and a match of no characters would divide by
    // zero in the score below.
    if (bytes == nullptr || m.keyIndex <= 0) continue;
    const LexiconCode code{bytes[0], bytes[1], bytes[2]};
    const bool exact = (m.flags & kLexiconFlagExact) != 0;
    bool accepted = false;
    if ((m.flags & kLexiconFlagFour) != 0) {
      // A match with this flag counts only where the caller allows it, and only when it falls
      // exactly 3 points short of its ideal score.
      accepted = allowFlag4 && m.idealScore - m.score == 3;
    } else if ((m.flags & kLexiconFlagEight) != 0) {
      const WordAlternative* before = w.index > 0 ? &group_->words[static_cast<std::size_t>(w.index - 1)] : nullptr;
      // Two ways in: a particular two-character entry for word 1 behind a word of kind 1, or a
      // score exactly 8 below the ideal. 10 out of 18 passes the second way, while 4 out of 12 is
      // ruled out by name.
      accepted = (code.cls == 2 && code.value == 7 && m.keyIndex == 2 && m.status == 0 &&
                  m.firstCharacterIndicator == 0 && w.index == 1 && table_->positions[static_cast<std::size_t>(w.first)].group > 0 &&
                  w.length == 2 && before != nullptr && before->kind == 1) ||
                 (m.idealScore - m.score == 8 && !(m.score == 4 && m.idealScore == 12));
    } else {
      // Without either flag every character of the word has to match fully, so a four-letter word
      // needs 24 points.
      accepted = m.score == 6 * w.length;
    }
    if (!accepted) continue;
    // Entry 99 without the exact flag is taken only as the word's first entry, never beside one
    // already found.
    if (w.lexiconCount > 0 && m.groupNumber == 99 && !exact) continue;
    if (table == kSuffixTable && (m.flags & kLexiconFlagFour) != 0 && code.subclass == 8 && code.value == 66) continue;
    // strict does not tighten the lookup: when true it lifts this filter and the next one, so more
    // entries are let in.
    if (!strict && table == kDirectionalTable && !exact && code.subclass == 2) continue;
    if (!strict && table == kUnitTable &&
        (code.subclass == 3 || (m.groupNumber == 25 && m.score != m.idealScore && !exact)))
      continue;
    LexiconEntry entry;
    // Percentage plus twice the matched length, so longer words win among equals: a perfect
    // four-letter match gets 100 + 8 = 108. AddCommonWordEntry uses the same scale.
    entry.score = m.score * 100 / (m.keyIndex * 6) + 2 * m.keyIndex;
    entry.length = m.keyIndex;
    entry.flags = m.flags;
    entry.entryNumber = m.groupNumber;
    entry.quality = m.score;
    entry.qualityBound = m.idealScore;
    // The index is read before Append, which moves the count. If Append refuses, the loop stops
    // but entries already added remain valid.
    const int at = lexicon_->count;
    if (!lexicon_->Append(entry, code)) break;
    if (w.lexiconCount++ == 0) w.lexiconFirst = at;
    added = true;
  }
  return added;
}

// Writes the entry of a perfect match without a search: LN gets score 104 and quality 12 of 12. If
// no code bytes exist the entry carries a default code, unlike LookupWord, which skips such a
// match.
void StreetWordClassifier::AddCommonWordEntry(WordAlternative& w, std::int32_t id, int table) {
  const std::uint8_t* bytes = AmsDatabase::GetOutBinEntry(id, table);
  const LexiconCode code = bytes == nullptr ? LexiconCode{} : LexiconCode{bytes[0], bytes[1], bytes[2]};
  LexiconEntry entry;
  entry.score = 2 * w.length + 100;
  entry.length = w.length;
  entry.flags = kCommonEntryFlags;
  entry.entryNumber = id;
  entry.quality = entry.qualityBound = 6 * w.length;
  const int at = lexicon_->count;
  if (!lexicon_->Append(entry, code)) return;
  if (w.lexiconCount++ == 0) w.lexiconFirst = at;
}

bool StreetWordClassifier::TextIs(const WordAlternative& w, StreetKeyword word) const {
  // The table entry and the input both hold the last letter first, so index i means the same
  // letter in both and no reversal is needed.
  const std::string& packed = StreetKeywordTable::Entry(word);
  if (w.length != static_cast<int>(packed.size()) || w.first < 0 || w.first + w.length > table_->positionCount)
    return false;
  for (int i = 0; i < w.length; ++i) {
    const std::uint8_t byte =
        table_->packedText[static_cast<std::size_t>(table_->positions[static_cast<std::size_t>(w.first + i)].packedIndex)];
    // A run of several readings opens with a byte that does not also close.
    if ((byte & (kReadingOpens | kReadingCloses)) == kReadingOpens) return false;
    // Only the low six bits are compared, so marks in the higher bits do not disturb the result.
    if ((byte & 0x3F) != static_cast<std::uint8_t>(packed[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

bool StreetWordClassifier::ReadsAny(const WordAlternative& w, std::initializer_list<StreetKeyword> words) const {
  return std::any_of(words.begin(), words.end(), [&](StreetKeyword k) { return TextIs(w, k); });
}

// Tests and records in one: on success an entry has been added to the lexicon. Calling it again
// for the same word adds a second one, so callers keep the answer or go straight to LookupWord
// afterwards.
bool StreetWordClassifier::IsCommonSuffix(WordAlternative& w) {
  const StreetWordCodeLists& ids = CommonIds();
  // The pairs are in the order of testing; the number is the slot given by LoadCommonWordIds. A
  // slot of -1 is passed over, which leaves the word to the table search.
  const std::pair<StreetKeyword, std::size_t> two[] = {
      {StreetKeyword::kSt, 3}, {StreetKeyword::kDr, 1}, {StreetKeyword::kRd, 2}, {StreetKeyword::kLn, 0}};
  for (const auto& [word, slot] : two) {
    if (slot < ids.twoLetterSuffixes.size() && ids.twoLetterSuffixes[slot] >= 0 && TextIs(w, word)) {
      AddCommonWordEntry(w, ids.twoLetterSuffixes[slot], kSuffixTable);
      return true;
    }
  }
  const StreetKeyword three[] = {StreetKeyword::kCir, StreetKeyword::kTrl, StreetKeyword::kWay};
  for (std::size_t slot = 0; slot < 3; ++slot) {
    if (slot < ids.threeLetterSuffixes.size() && ids.threeLetterSuffixes[slot] >= 0 && TextIs(w, three[slot])) {
      AddCommonWordEntry(w, ids.threeLetterSuffixes[slot], kSuffixTable);
      return true;
    }
  }
  return false;
}

// Adds an entry on success, as IsCommonSuffix does. One-letter and two-letter words can share the
// loop because TextIs demands equal length, so at most one of them fits.
bool StreetWordClassifier::IsCommonDirectional(WordAlternative& w) {
  const StreetWordCodeLists& ids = CommonIds();
  const StreetKeyword one[] = {StreetKeyword::kE, StreetKeyword::kW, StreetKeyword::kN, StreetKeyword::kS};
  const StreetKeyword two[] = {StreetKeyword::kSe, StreetKeyword::kSw, StreetKeyword::kNe, StreetKeyword::kNw};
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (slot < ids.oneLetterDirectionals.size() && ids.oneLetterDirectionals[slot] >= 0 && TextIs(w, one[slot])) {
      AddCommonWordEntry(w, ids.oneLetterDirectionals[slot], kDirectionalTable);
      return true;
    }
    if (slot < ids.twoLetterDirectionals.size() && ids.twoLetterDirectionals[slot] >= 0 && TextIs(w, two[slot])) {
      AddCommonWordEntry(w, ids.twoLetterDirectionals[slot], kDirectionalTable);
      return true;
    }
  }
  return false;
}

// Keeps a lone character that can be read as O out of the directional table searches.
bool StreetWordClassifier::SingleO(const WordAlternative& w) const {
  return w.length == 1 && w.first >= 0 && w.first < table_->positionCount && table_->CanReadAs(w.first, 'O', true);
}

bool StreetWordClassifier::LookupSuffix(WordAlternative& w, bool skipCommon) {
  if (w.kind != 0 || w.length < 2) return false;
  if (!skipCommon && IsCommonSuffix(w)) return true;
  // skipCommon does double duty: it passes over the common words and also lets LookupWord accept
  // the matches 3 points short.
  return LookupWord(w, kSuffixTable, skipCommon, false);
}

bool StreetWordClassifier::LookupDirectional(WordAlternative& w, bool skipCommon) {
  if (w.kind != 0) return false;
  if (!skipCommon && IsCommonDirectional(w)) return true;
  // The O test comes after the common words, so it blocks only the table search.
  if (SingleO(w)) return false;
  return LookupWord(w, kDirectionalTable, skipCommon, false);
}

bool StreetWordClassifier::LookupUnitWord(WordAlternative& w, bool allow, bool unitOption) {
  // A one-character word of kind 5 counts as a unit word without any lexicon entry, so true does
  // not guarantee that lexiconCount has grown.
  if (w.kind == 5) return w.length == 1;
  if (w.kind != 0) return false;
  // The second table is searched only when the first added nothing. unitOption applies to the
  // first alone, where it lifts the unit filter in LookupWord.
  return LookupWord(w, kUnitTable, allow, unitOption) || LookupWord(w, kSecondUnitTable, allow, false);
}

bool StreetWordClassifier::LookupTable9(WordAlternative& w, bool allow) {
  return w.kind == 0 && LookupWord(w, kFirstUnitWordTable, allow, false);
}

bool StreetWordClassifier::LookupTable12(WordAlternative& w, bool allow) {
  return (w.kind == 6 || w.kind == 9) && LookupWord(w, kMixedWordTable, allow, false);
}

// Unlike LookupDirectional this does not test the kind of the word; callers that care do so first.
bool StreetWordClassifier::IsDirectional(WordAlternative& w) {
  return IsCommonDirectional(w) || (!SingleO(w) && LookupWord(w, kDirectionalTable, false, false));
}

bool StreetWordClassifier::IsSuffix(WordAlternative& w) {
  return w.kind == 0 && w.length >= 2 && (IsCommonSuffix(w) || LookupWord(w, kSuffixTable, false, false));
}

// The result is dropped on purpose: the pattern has already been decided and the word only gains
// an entry if one exists. The same goes for TryDirectionalInTable1.
void StreetWordClassifier::TrySuffixInTable0(WordAlternative& w, bool allow) {
  if (w.kind == 0 && w.length >= 2 && !IsCommonSuffix(w)) LookupWord(w, kSuffixTable, allow, false);
}

void StreetWordClassifier::TryDirectionalInTable1(WordAlternative& w) {
  if (w.kind == 0 && !IsCommonDirectional(w) && !SingleO(w)) LookupWord(w, kDirectionalTable, false, false);
}

void StreetWordClassifier::MarkStreetLine() {
  group_->formatCount = 1;
  group_->formats[0] = {kStreetLineClass, kClassifiedScore};
}

// Takes back all that a failed pattern added, by cutting the lexicon to its length at the start of
// ClassifyGroup. Word counts must go to 0 with it, or they would refer to entries that no longer
// exist.
void StreetWordClassifier::ResetGroup() {
  group_->formatCount = 0;
  lexicon_->count = savedCount_;
  for (WordAlternative& w : group_->words) w.lexiconCount = 0;
}

// Tries to classify group g from its word pattern alone. Words are numbered from the end of the
// line, so in 100 N MAIN ST W(0) is ST and W(3) is 100. The kind of W(n - 1), the word read first,
// chooses between the rural route test and the street patterns. Returns true with one format set,
// or false with the lexicon as it was.
bool StreetWordClassifier::ClassifyGroup(int g, bool unitOption) {
  if (g < 0 || g >= kMaxWordGroups || g >= table_->groupCount) return false;
  groupIndex_ = g;
  group_ = table_->WordGroup(g);
  // Saved before the first lookup, since ResetGroup needs it to undo the entries.
  savedCount_ = lexicon_->count;
  if (table_->WordFlagByte(g) != 0) return false;
  const int n = group_->wordCount;
  if (n < 1 || n > kMaxGroupWords) return false;
  const int k = W(n - 1).kind;
  if (k == 0) {
    if (ClassifyRuralRoute()) return true;
    ResetGroup();
    return false;
  }
  if (k != 1 && k != 9) return false;
  if (n > 1 && TextIs(W(0), StreetKeyword::kFl)) return false;
  bool classified = false;
  switch (n) {
    case 2:
      // With one word besides the leading one, that word alone must be found in the suffix table
      // or, for kinds 6 and 9, in the mixed-word table.
      classified = (Kind(0, 0) && W(0).length >= 2 && LookupWord(W(0), kSuffixTable, true, false)) ||
                   ((Kind(0, 9) || Kind(0, 6)) && LookupWord(W(0), kMixedWordTable, true, false));
      if (classified) MarkStreetLine();
      break;
    case 3:
      classified = ClassifyThreeWords(unitOption);
      break;
    case 4:
      classified = ClassifyFourWords(unitOption);
      break;
    case 5:
      classified = ClassifyFiveWords(unitOption);
      break;
    case 6:
      classified = ClassifySixWords(unitOption);
      break;
    default:
      return false;
  }
  // The patterns add entries while they are still testing and may return false at any point; this
  // one reset cleans up for all of them.
  if (!classified) ResetGroup();
  return classified;
}

bool StreetWordClassifier::ClassifyThreeWords(bool) {
  WordAlternative &w0 = W(0), &w1 = W(1);
  // A common suffix at the end settles the pattern, as in 100 MAIN ST. The directional lookup for
  // the word before it only adds detail.
  if (IsCommonSuffix(w0)) {
    if (w1.kind == 0 && !IsCommonDirectional(w1) && !SingleO(w1)) LookupWord(w1, kDirectionalTable, false, false);
    MarkStreetLine();
    return true;
  }
  const bool h = ReadsAny(w1, {StreetKeyword::kHwy, StreetKeyword::kHighway});
  // These words can stand before the name or number of the street, as HIGHWAY does in 100 HIGHWAY
  // 5, so they are looked for in W(1) and not at the end.
  if (!(TextIs(w1, StreetKeyword::kAvenue) || h ||
        ReadsAny(w1, {StreetKeyword::kVia, StreetKeyword::kRoad, StreetKeyword::kFm, StreetKeyword::kRoute,
                      StreetKeyword::kPr}))) {
    if ((w1.kind != 0 && w1.kind != 6) || w0.kind != 0) return false;
    // EST and SHR at the end are first tried as directionals. If that works, the suffix is sought
    // in the word before.
    bool d = ReadsAny(w0, {StreetKeyword::kEst, StreetKeyword::kShr}) ? LookupDirectional(w0, false) : false;
    WordAlternative& x = d ? w1 : w0;
    if (TextIs(x, StreetKeyword::kWest)) return false;
    bool s = false, t = false;
    if (x.kind == 0 && x.length >= 2) {
      s = LookupWord(x, kSuffixTable, true, false);
      // t marks a suffix whose first entry covers a different length than the whole word, which is
      // weaker evidence.
      t = s && lexicon_->entries[static_cast<std::size_t>(x.lexiconFirst)].length != x.length;
    }
    if (!d && w1.kind == 0) d = LookupDirectional(w1, false);
    // A suffix of full length is enough by itself. With a partial suffix, or none, a directional
    // must have been found as well.
    if (!(s ? (d || !t) : d)) return false;
    MarkStreetLine();
    return true;
  }
  if (w1.kind == 0 && w1.length >= 2 && !IsCommonSuffix(w1)) LookupWord(w1, kSuffixTable, false, false);
  if (w0.kind != 1 && !IsDirectional(w0) && h) TrySuffixInTable0(w0);
  MarkStreetLine();
  return true;
}

bool StreetWordClassifier::ClassifyFourWords(bool) {
  WordAlternative &w0 = W(0), &w1 = W(1), &w2 = W(2);
  // Kept in b because the call has already added an entry; the later test uses b to avoid looking
  // W(0) up twice.
  const bool b = IsCommonSuffix(w0);
  // A line such as 100 N HIGHWAY 5: the number at the end requires ROAD, HIGHWAY or HWY before it,
  // and W(2) may be a directional.
  if (w0.kind == 1) {
    if (!ReadsAny(w1, {StreetKeyword::kRoad, StreetKeyword::kHighway, StreetKeyword::kHwy})) return false;
    TrySuffixInTable0(w1);
    TryDirectionalInTable1(w2);
    MarkStreetLine();
    return true;
  }
  // Covers a number with directionals on both sides, as in 100 N 200 E, and a highway with one
  // behind its number, as in 100 HIGHWAY 5 N.
  if (w1.kind == 1 && w0.kind == 0 && IsDirectional(w0)) {
    if (w2.kind == 0 && IsDirectional(w2)) {
      MarkStreetLine();
      return true;
    }
    if (ReadsAny(w2, {StreetKeyword::kHighway, StreetKeyword::kHwy})) {
      TrySuffixInTable0(w2);
      MarkStreetLine();
      return true;
    }
  }
  if (ReadsAny(w0, {StreetKeyword::kEast, StreetKeyword::kFrnt}) || TextIs(w1, StreetKeyword::kFrnt)) return false;
  if (!b && !LookupSuffix(w0, false)) {
    // The last word is no suffix, so it has to be a directional following one, as in 100 MAIN ST
    // N.
    if (LookupDirectional(w0, false) && LookupSuffix(w1, false) && !TextIs(w1, StreetKeyword::kFrnt)) {
      MarkStreetLine();
      return true;
    }
    return false;
  }
  if ((w1.kind != 0 && w1.kind != 6) || w2.kind != 0) return false;
  // From here the suffix is certain, as in 100 N MAIN ST. The remaining lookups only add entries
  // and cannot make the pattern fail.
  if (!LookupDirectional(w2, false)) LookupWord(w2, kDirectionalWordTable, false, false);
  if (!(w1.kind == 6 && LookupTable12(w1, true))) {
    LookupSuffix(w1, false);
    LookupDirectional(w1, false);
  }
  MarkStreetLine();
  return true;
}

bool StreetWordClassifier::ClassifyFiveWords(bool unitOption) {
  WordAlternative &w0 = W(0), &w1 = W(1), &w2 = W(2), &w3 = W(3);
  // Matches lines such as 100 N COUNTY ROAD 5, where W(3) is the directional and W(1) the road
  // word.
  if (w0.kind == 1 && ReadsAny(w1, {StreetKeyword::kRoad, StreetKeyword::kHighway, StreetKeyword::kHwy}) &&
      w3.kind == 0 && IsDirectional(w3)) {
    TrySuffixInTable0(w1);
    MarkStreetLine();
    return true;
  }
  if (ReadsAny(w3, {StreetKeyword::kAve, StreetKeyword::kAvenue})) {
    // AVENUE directly behind the house number, as in 100 AVENUE B APT 5, is accepted only if W(1)
    // is a unit word.
    const bool unit = (w1.kind == 5 && w1.length == 1) ||
                      (w1.kind == 0 && (LookupWord(w1, kUnitTable, false, unitOption) ||
                                        LookupWord(w1, kSecondUnitTable, false, false)));
    if (!unit) return false;
    TrySuffixInTable0(w3);
    TryDirectionalInTable1(w2);
    MarkStreetLine();
    return true;
  }
  if (ReadsAny(w0, {StreetKeyword::kPlaza, StreetKeyword::kFrnt, StreetKeyword::kEast})) return false;
  if (!IsSuffix(w0)) {
    // A directional at the end needs a suffix before it, as in 100 N MAIN ST E; the other two
    // words are optional detail.
    if (LookupDirectional(w0, false)) {
      if (!LookupSuffix(w1, false)) return false;
      LookupSuffix(w2, false);
      // A directional before the name as well: the line's predirectional.
      LookupDirectional(w3, false);
      MarkStreetLine();
      return true;
    }
    if (TextIs(w1, StreetKeyword::kTrl) && LookupUnitWord(w0, false, unitOption) && w1.kind == 0 && w1.length >= 2 &&
        LookupWord(w1, kSuffixTable, true, false)) {
      MarkStreetLine();
      return true;
    }
    // The usual form is 100 MAIN ST APT 5, with the suffix in W(2) and the unit word in W(1).
    // Failing that, a directional in W(3) can stand in for the suffix, as in 100 N BROADWAY APT 5.
    if (w2.kind == 0 && w2.length >= 2 && LookupWord(w2, kSuffixTable, true, false) &&
        LookupUnitWord(w1, false, unitOption)) {
      LookupDirectional(w3, false);
    } else if (!(LookupDirectional(w3, false) && LookupUnitWord(w1, false, unitOption))) {
      return false;
    }
    if (w1.length == 8) LookupTable9(w1, false);
    MarkStreetLine();
    return true;
  }
  // With a suffix at the end, a directional in W(3) is the last condition, as in 100 N OAK HILL
  // RD. What follows decides only which further entries are added.
  if (!LookupDirectional(w3, false)) return false;
  if ((!TextIs(w1, StreetKeyword::kEast) && LookupSuffix(w1, false)) || LookupDirectional(w1, false) || w2.kind != 0) {
    MarkStreetLine();
    return true;
  }
  if (ReadsAny(w3, {StreetKeyword::kE, StreetKeyword::kW})) TryDirectionalInTable1(w2);
  MarkStreetLine();
  return true;
}

bool StreetWordClassifier::ClassifySixWords(bool unitOption) {
  WordAlternative &w0 = W(0), &w1 = W(1), &w2 = W(2), &w3 = W(3), &w4 = W(4);
  if (w0.kind == 0 && TextIs(w1, StreetKeyword::kTrl)) return false;
  // The six-word form of a numbered road between directionals, such as 100 N COUNTY ROAD 5 E.
  if (w1.kind == 1 && ReadsAny(w2, {StreetKeyword::kRoad, StreetKeyword::kHighway, StreetKeyword::kHwy}) &&
      w0.kind == 0 && IsDirectional(w0) && w4.kind == 0 && IsDirectional(w4)) {
    TrySuffixInTable0(w2);
    MarkStreetLine();
    return true;
  }
  if (w2.kind != 0) return false;
  // Runs once the pattern is certain and always returns true, so it can end a return expression.
  // The lookups inside are optional detail.
  const auto finish = [&](bool withDirectionalLookup) {
    TrySuffixInTable0(w3);
    if (withDirectionalLookup) {
      LookupDirectional(w4, false);
    } else {
      TryDirectionalInTable1(w4);
    }
    if (w1.length == 8 && w1.kind == 0) LookupWord(w1, kFirstUnitWordTable, false, false);
    MarkStreetLine();
    return true;
  };
  // EAST is taken here as a directional behind the suffix, as in 100 MAIN ST EAST APT 5, and not
  // offered to the suffix table.
  if (TextIs(w2, StreetKeyword::kEast)) {
    TryDirectionalInTable1(w2);
    return LookupUnitWord(w1, false, unitOption) && finish(true);
  }
  // The plain form is 100 N MAIN ST APT 5: suffix in W(2), unit word in W(1). Both must be found
  // before finish may run.
  if (w2.length >= 2 && (IsCommonSuffix(w2) || LookupWord(w2, kSuffixTable, false, false)) &&
      LookupUnitWord(w1, false, unitOption))
    return finish(false);
  return false;
}

// Recognises lines such as RR 2 BOX 5, where the route word is W(3), its number W(2) and the box
// word W(1). Entries added before a failure are left for ClassifyGroup to undo.
bool StreetWordClassifier::ClassifyRuralRoute() {
  const int n = group_->wordCount;
  if (!(n >= 2 && n <= 4) && !(n == 6 && Kind(1, 5))) return false;
  WordAlternative& last = W(n - 1);
  if (last.kind != 0 || last.length != 2) return false;
  // Positions run from the last letter to the first, so in a two-letter word the first letter is
  // one position further on.
  const int firstLetter = last.first + 1;
  if (!table_->CanReadAs(firstLetter, 'R', true) && !table_->CanReadAs(firstLetter, 'H', true)) return false;
  if (IsSuffix(W(0)) || W(n - 2).kind != 1) return false;
  WordAlternative* remembered = nullptr;
  for (int i = 0; i <= n - 2; ++i) {
    WordAlternative& w = W(i);
    // This is the first letter of the word in reading order. A word that may begin with P rules
    // the pattern out; one that may begin with B is remembered, and the one nearest the route word
    // wins.
    const int p = w.first + w.length - 1;
    if (p < 0 || p >= table_->positionCount) continue;
    if (table_->CanReadAs(p, 'P', true)) return false;
    if (table_->CanReadAs(p, 'B', true)) remembered = &w;
  }
  // Two or three words may do without a box word, but with four or six one must have been
  // remembered.
  if (!((n < 4 || remembered != nullptr) && LookupWord(last, kRouteTable, false, false))) return false;
  group_->formatCount = 1;
  group_->formats[0] = {kRouteLineClass, kClassifiedScore};
  // The format is already set at this point. If the box word is not in its table, the false
  // returned here makes ClassifyGroup reset it.
  return remembered == nullptr || LookupWord(*remembered, kRouteBoxTable, false, false);
}
