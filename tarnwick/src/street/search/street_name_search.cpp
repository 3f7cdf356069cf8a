// The street-name search of one street-name candidate: its key (the packed
// readings from its start to the end of its line, at most 32 positions),
// one variant key made at its first search, and the directory search of the
// key over the street-name lists of one ZIP Code or several.

#include <algorithm>
#include <string>

#include "addons/dirsearch/search_key.h"
#include "database/access/loaded_directory.h"
#include "database/access/six_bit_code.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_search_stage.h"
#include "street/search/street_start_line.h"
#include "street/search/street_suffix_table.h"

namespace {

// Turns one candidate of the shared workspace into a directory query and runs it. Positions run
// against the writing: position 0 of a key is the last letter of the last written word, so words
// are compared and rebuilt backwards and a line's highest-numbered word is written first.
// search_for_street_name sets the limits, span, ZIP Codes and key in that order, since each step
// uses what the earlier ones left in the workspace or candidate. It may then put one variant
// candidate right behind the current one. RunStreetNameSearch runs the current candidate's key and
// turns the outcome into a result code; the variant waits for a call with its own index.
constexpr int kSearchMostKeyPositions = 32;
constexpr int kSearchStreetNameKind = 110;
constexpr int kSearchResultRoom = 32;
constexpr std::uint8_t kSearchBlankCode = 28;
constexpr std::uint8_t kSearchHyphenCode = 32;
constexpr int kSearchVariantRoom = 192;
// An entry qualifies for the suffix rewrite when 0x80 is set and both 0x02 and 0x04 are clear. The
// unit-word test looks at 0x80 alone.
constexpr int kSearchCodeFlagsMask = 0x86;
constexpr int kSearchExactFlag = 0x80;
constexpr int kSearchSuffixClass = 0;
constexpr int kSearchDirectionalClass = 1;
constexpr int kSearchUnitClass = 2;

bool SearchOpensRun(std::uint8_t byte) { return (byte & kReadingOpens) != 0; }

// The packed index of position p, or -1.
int SearchPackedIndexOf(const InputTextTable& table, int p) {
  // Positions and packed bytes number differently because a position with several readings takes
  // several bytes. An index outside the packed text also gives -1, so callers need only test the
  // sign.
  if (p < 0 || p >= table.positionCount) return -1;
  const int k = table.PositionEntry(p)->packedIndex;
  return k >= 0 && k < kInputTextSize ? k : -1;
}

// The last position of group g (its last letter before the separator).
int SearchGroupLastPosition(const InputTextTable& table, int g) {
  // charCount includes the separator, hence the 2: with a first position of 10 and a charCount of
  // 8 the group covers 10 to 17, and its last letter is at 16.
  const ::WordGroup& group = *table.WordGroup(g);
  return group.words[0].first + group.charCount - 2;
}

// The bytes of the first p positions of key (a run counting with all its
// bytes), bounded by the key.
std::size_t SearchBytesOfPositions(const std::string& key, int p) {
  // Needed wherever a position count has to cut a key. With one plain byte, a run of three bytes
  // and one plain byte, p = 2 gives 4 and p = 3 gives 5; p = 9 also gives 5, as the result stops
  // at the key's size.
  std::size_t at = 0;
  for (int i = 0; i < p && at < key.size(); ++i) {
    // A byte carrying both flags is a whole position by itself, so only a byte that opens without
    // closing starts a scan. The scan stops on the closing byte and the increment after it steps
    // past that byte.
    if ((static_cast<std::uint8_t>(key[at]) & (kReadingOpens | kReadingCloses)) == kReadingOpens) {
      while (at < key.size() && (static_cast<std::uint8_t>(key[at]) & kReadingCloses) == 0) ++at;
    }
    ++at;
  }
  return std::min(at, key.size());
}

// The word's codes from its last letter back.
std::string SearchBackwardsCodes(const char* word) {
  std::string codes;
  for (std::size_t i = std::char_traits<char>::length(word); i > 0; --i) {
    codes += static_cast<char>(EncodeDirectoryCharacter(static_cast<unsigned char>(word[i - 1])));
  }
  return codes;
}

// The key from its first position reads as the abbreviation from its last
// letter back; a run of readings matches when any reading does.
bool SearchKeyReadsAbbreviation(const std::string& key, const char* abbreviation) {
  // This is a prefix test: the key may go on after the abbreviation. An empty abbreviation would
  // match any key, which is why the caller rules out an empty one first.
  const std::string wanted = SearchBackwardsCodes(abbreviation);
  std::size_t at = 0;
  for (const char code : wanted) {
    if (at >= key.size()) return false;
    bool matched = false;
    const auto byte = [&]() { return static_cast<std::uint8_t>(key[at]); };
    if ((byte() & (kReadingOpens | kReadingCloses)) == kReadingOpens) {
      // The scan goes on to the closing byte even after a reading has matched, so that the next
      // letter is compared with the next position and not with another reading of this one.
      for (; at < key.size(); ++at) {
        if ((byte() & kCodeMask) == static_cast<std::uint8_t>(code)) matched = true;
        if ((byte() & kReadingCloses) != 0) break;
      }
    } else {
      matched = (byte() & kCodeMask) == static_cast<std::uint8_t>(code);
    }
    if (!matched) return false;
    ++at;
  }
  return true;
}

// The lexicon entries of a word, bounded by the list.
std::pair<int, int> SearchEntryRange(const WordAlternative& word) {
  const int first = std::clamp(word.lexiconFirst, 0, LexiconEntryList::kCapacity);
  // The range is half open. A negative count gives an empty range, and a range that runs over the
  // list is cut at its capacity, so a loop over it stays inside the entries.
  return {first, std::clamp(first + std::max(word.lexiconCount, 0), first, LexiconEntryList::kCapacity)};
}

// The suffix index of an entry: for a suffix entry its number in the
// dictionary's suffix list, else none (213).
int SearchSuffixIndexOf(const LexiconEntry& entry) {
  // Returning the row count for "none" lets the caller use one comparison, suffix <
  // kStreetSuffixRows, to reject both other categories and numbers beyond the table.
  return CategoryOf(entry) == kSearchSuffixClass ? entry.entryNumber : kStreetSuffixRows;
}

}  // namespace

// The hyphen must be the word next to the candidate's in index order, with at least two more words
// beyond it: in a group of 5, index 1 leaves 3 words and passes, while index 2 leaves 2 and fails.
// positions is the start of the whole position array, as it is indexed by an absolute position.
bool StreetNameCandidate::HasHyphenWord(const WordGroup& group, const InputPosition* positions) const {
  if (word == nullptr || positions == nullptr) return false;
  const int index = word->index;
  if (group.wordCount - index - 1 <= 2 || index + 1 >= kMaxGroupWords) return false;
  const int p = group.words[static_cast<std::size_t>(index + 1)].first;
  return p >= 0 && p < kInputTextSize && positions[p].cls == kClassHyphen;
}

// Corrects a wrong ordinal ending in place. The key is backwards, so key[0] and key[1] are the
// ending, key[2] is the number's last digit and key[3] the character written before it. available
// counts the bytes readable from key, which may be more than the search key holds.
void StreetNameSearchStage::FixOrdinalSuffix(std::uint8_t* key, std::size_t available) {
  if (key == nullptr || available < 4) return;
  const std::uint8_t digit = key[2];
  // Digits keep their character values here, 0x30 upwards, so both of these bits are set. A letter
  // such as T, 35 or 0x23, fails.
  if ((digit & 0x30) != 0x30) return;
  const auto is = [&](std::uint8_t a, std::uint8_t b) { return key[0] == a && key[1] == b; };
  // Only the four ordinal endings are replaced; other letters after a digit stay as they are.
  if (!is(35, 34) && !is(4, 21) && !is(4, 25) && !is(8, 35)) return;
  std::uint8_t right0 = 8;
  std::uint8_t right1 = 35;  // TH
  // A 1 before the last digit keeps TH, as in 11TH, 12TH and 13TH. So 112ST becomes 112TH, while
  // 22TH has a 2 there and becomes 22ND.
  if (key[3] != '1') {
    if (digit == '1') {
      right0 = 35;
      right1 = 34;  // ST
    } else if (digit == '2') {
      right0 = 4;
      right1 = 21;  // ND
    } else if (digit == '3') {
      right0 = 4;
      right1 = 25;  // RD
    }
  }
  key[0] = right0;
  key[1] = right1;
}

bool StreetNameSearchStage::IsJoinableUnitWord(const WordAlternative& word, const LexiconEntry& entry) const {
  return word.index == 0 && word.HasLexiconCode(in_.lexicon, kSearchUnitClass, 0) != 0 &&
         (entry.flags & kSearchExactFlag) != 0;
}

// Rewrites the unit word in full and joins it to the word written before it by also dropping the
// blank between them. A four-position entry with subcode 2 after LAKE gives LAKEFRONT with a
// length change of 5 - 4 - 1 = 0; with subcode 13 the change is 4 - 4 - 1 = -1. Other subcodes
// return false and leave the outputs untouched.
bool StreetNameSearchStage::MakeUnitWordVariant(int positions, int subcode, const std::string& key, std::string& out,
                                                int& length, int& lengthChange) const {
  const char* word = subcode == 13 ? "SIDE" : subcode == 2 ? "FRONT" : nullptr;
  if (word == nullptr) return false;
  const std::size_t skipped = std::min(SearchBytesOfPositions(key, positions) + 1, key.size());
  out = SearchBackwardsCodes(word) + key.substr(skipped);
  if (out.size() > kSearchVariantRoom) out.resize(kSearchVariantRoom);
  length = static_cast<int>(out.size());
  lengthChange = static_cast<int>(std::char_traits<char>::length(word)) - positions - 1;
  return true;
}

// Sorts a numeric-looking name into class 0 to 3 by the word's kind, its length and the lexicon
// codes of the word written before it; 0 means no class. RunStreetNameSearch stores the result in
// the candidate and also uses it to turn down some searches over several ZIP Codes.
int StreetNameSearchStage::NumericNameClass(const StreetNameCandidate& candidate) const {
  if (candidate.word == nullptr) return 0;
  const WordAlternative& a = *candidate.word;
  const StreetStartLine line(in_.textTable, in_.lexicon, in_.streetWorkspace);
  const InputTextTable& table = in_.textTable;
  const int s = candidate.start;
  const int n = a.length;
  const int next = a.index + 1;
  const auto cls = [&](int p) { return p >= 0 && p < table.positionCount ? table.PositionEntry(p)->cls : 0; };
  const auto letterClass = [&](int p) { return cls(p) == kClassLetter || cls(p) == kClassLetterReadings; };
  // A candidate at the end of its line has no next word; the bounds test makes that read as having
  // no code.
  const auto nextHas = [&](int c) { return line.In(next) && line.W(next).HasLexiconCode(in_.lexicon, c, 0) != 0; };
  const bool hasTwelve = a.HasLexiconCode(in_.lexicon, 12, 0) != 0;
  const auto codeTest = [&]() {
    return hasTwelve || a.LexiconEntryValue(in_.lexicon, kSearchSuffixClass, 1, 6) == 98 ? 2 : 0;
  };
  if (a.kind == 1) {
    if (n == 1 || n == 2) return !nextHas(0) && !nextHas(5) ? 1 : 0;
    if (n == 3) {
      if (nextHas(0) || nextHas(5) || cls(s) == kClassUnrecognised || cls(s + 1) == kClassUnrecognised ||
          cls(s + 2) == kClassUnrecognised) {
        return 0;
      }
      // Read from the highest position down, this is the number 151, which gets class 2; other
      // three-position numbers that reach this line get class 1.
      const auto reads = [&](int p, char ch) { return p < table.positionCount && table.CharacterAt(p, 0, false) == ch; };
      return reads(s + 2, '1') && reads(s + 1, '5') && reads(s, '1') ? 2 : 1;
    }
    if (n == 4 || n == 5) {
      if (nextHas(0)) return 0;
      return !nextHas(5) && hasTwelve ? 2 : 0;
    }
    // Only the lowest position, the last written character, is tested. If it is unrecognised the
    // class is 3, and a search over several ZIP Codes then ends with 126.
    if (n == 6) return cls(s) == kClassUnrecognised ? 3 : 0;
    return 0;
  }
  if (a.kind == 6 || a.kind == 9) {
    // last is the first written character. The tests want the characters ahead of a two-letter
    // ending not to be letters: for 125TH they look at the 1, the 2 and the 5 and give 2, while
    // 25TH goes on to the lexicon test.
    const int last = s + n - 1;
    if (n == 3) return letterClass(last) ? 0 : codeTest();
    if (n == 4) return letterClass(last) || letterClass(last - 1) ? 0 : codeTest();
    if (n == 5) return !letterClass(last) && !letterClass(last - 1) && !letterClass(last - 2) ? 2 : 0;
  }
  return 0;
}

int StreetNameSearchStage::search_for_street_name(int i, ZipIndexList* zipList, bool ignored, int reserved,
                                                  bool passThrough) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  InputTextTable& table = in_.textTable;
  if (i < 0 || i >= ws.entryCount) return -10;
  StreetNameCandidate& candidate = ws.entries[static_cast<std::size_t>(i)];
  // The match list is shared between searches, and one over several ZIP Codes leaves it ordered by
  // quality, so the sorted order is put back before it is used again.
  ws.nameSearch.RestoreSortedOrder();
  DirectorySearchQuery& query = ws.nameQuery;
  query = DirectorySearchQuery();
  query.comparatorOption = 0;
  query.earlyExit = ignored ? 1 : 0;
  query.earlyExitFlag = 1;
  query.callerValue = reserved;
  ws.namePassThrough = passThrough ? 1 : 0;
  ws.searchMarker = 0;
  // 2. Optional limits, from the line's first word and the directional
  // word after it.
  const int g = ws.wordGroup >= 0 ? ws.wordGroup
                                  : (candidate.start >= 0 && candidate.start < table.positionCount ? table.WordAt(candidate.start) : -1);
  if (g < 0 || g >= table.groupCount) return ws.stepResult = candidate.searchResult = -10;
  const ::WordGroup& group = *table.WordGroup(g);
  const int k = std::min(group.wordCount, kMaxGroupWords);
  if (k < 1) return ws.stepResult = candidate.searchResult = -10;
  const WordAlternative& lastWord = group.words[static_cast<std::size_t>(k - 1)];
  // In 12 N MAIN ST the words are ST, MAIN, N and 12 with indexes 0 to 3. If 12 has one of these
  // kinds the first limit is 2, and the directional N makes the second limit 1.
  if (k >= 2 && (lastWord.kind == 1 || lastWord.kind == 3 || lastWord.kind == 9)) {
    query.optionalLimit = lastWord.length;
    if (k >= 3 && group.words[static_cast<std::size_t>(k - 2)].lexiconCount > 0) {
      const WordAlternative& before = group.words[static_cast<std::size_t>(k - 2)];
      if (before.HasLexiconCode(in_.lexicon, kSearchDirectionalClass, 0) != 0) {
        const auto range = SearchEntryRange(before);
        const bool flaggedFirst =
            range.second > range.first &&
            (in_.lexicon.entries[static_cast<std::size_t>(range.first)].flags & kLexiconFlagFour) != 0;
        // Outside Puerto Rico a single character that can be read as O sets no second limit, even
        // though the lexicon has it as a directional.
        const bool lone = before.length == 1 && in_.afbuf.puerto_rico == 0 && before.first < table.positionCount &&
                          table.CanReadAs(before.first, 'O', false);
        if (!lone && !flaggedFirst) query.optionalLimit2 = before.length;
      } else if (before.length == 1) {
        // A single character that has lexicon entries but is no directional cancels the first
        // limit too.
        query.optionalLimit = 0;
      }
    }
  }
  // 3. The span's end: the line's last letter, or the next line's.
  int end = SearchGroupLastPosition(table, g);
  const int gIndex = table.WordAt(group.words[0].first);
  const bool hasNext = gIndex < table.groupCount - 1;
  const ::WordGroup* next = hasNext ? table.WordGroup(gIndex + 1) : nullptr;
  const auto nextLast = [&]() -> const WordAlternative& {
    return next->words[static_cast<std::size_t>(std::clamp(next->wordCount - 1, 0, kMaxGroupWords - 1))];
  };
  bool extend = false;
  if (next != nullptr && next->wordCount > 0) {
    // With a limit set, the span grows only if the next group has several words and its first
    // written word is of kind 1. Without one, CALLE next to this line, an urbanization word in a
    // group of several words, or a first written word of nonzero kind is enough.
    if (query.optionalLimit != 0) {
      extend = next->wordCount > 1 && nextLast().kind == 1;
    } else {
      const WordAlternative& nextFirst = next->words[0];
      const bool calle = in_.afbuf.puerto_rico != 0 && group.wordCount < 4 && nextFirst.lexiconCount > 0 &&
                         nextFirst.HasLexiconCode(in_.lexicon, kSearchSuffixClass, 0) != 0 &&
                         table.MatchWordBackwards(nextFirst.first, "CALLE", true, 0);
      const int urbanization = in_.afbuf.urbanization_word;
      bool urbanizationWord = false;
      if (in_.afbuf.puerto_rico != 0 && urbanization > 0 && urbanization < table.positionCount) {
        const InputPosition& at = *table.PositionEntry(urbanization);
        urbanizationWord = at.word != 0 && table.WordGroup(at.group)->wordCount > 1;
      }
      extend = calle || urbanizationWord || nextLast().kind != 0;
    }
  }
  if (extend) {
    // The limits were measured on this line's first written words. Once the span ends in the next
    // group those words are no longer at its end, so both limits are cleared.
    query.optionalLimit = 0;
    query.optionalLimit2 = 0;
    end = SearchGroupLastPosition(table, gIndex + 1);
  }
  const ::WordGroup& spanGroup = extend ? *next : group;
  // Must come after the extension, which may have cleared the limit tested here. The word chosen
  // marks the one hyphen that the hyphen variant keeps.
  const bool nextCounts = next != nullptr && next->wordCount > 0 && (query.optionalLimit == 0 || next->wordCount > 1);
  const WordAlternative& hyphenLast = nextCounts ? nextLast() : lastWord;
  // 4. At most 32 positions; none is an empty span.
  const int start = candidate.start;
  // The cut takes the highest positions, which are the first written ones; the characters at the
  // candidate's start are kept.
  if (end - start + 1 > kSearchMostKeyPositions) end = start + kSearchMostKeyPositions - 1;
  if (end - start + 1 < 1) return ws.stepResult = candidate.searchResult = -10;
  // 5. The ZIP Codes.
  const ZipIndexList* zips = zipList;
  const bool severalZips = zipList != nullptr;
  ws.severalZips = severalZips ? 1 : 0;
  if (!severalZips) {
    candidate.ownZip = 1;
    const std::int32_t zip = in_.bfbuf.match.zip;
    // A ZIP Code without street names gives -1, and one whose entry does not resolve gives -11.
    // Both are stored in the candidate only, while the -10 exits for a bad group or span also set
    // the workspace's step result.
    if (in_.database.GetZipStreetNames(zip, false, false) == nullptr) return candidate.searchResult = -1;
    // The input ZIP Code alone, resolved as a list of it would be.
    ZipIndexEntry entry;
    entry.Init(zip, 0).ResolveOffset(LoadedDirectory());
    if (entry.referenceWord == 0) return candidate.searchResult = -11;
    ws.nameZips.clear();
    ws.nameZips.push_back({entry.zip, 1});
  } else {
    if (zips->ResolvedCount() <= 0) return candidate.searchResult = -11;
    ws.nameZips.clear();
    zips->ForEachLivePair([&](const ZipReferencePair& pair) { ws.nameZips.push_back({pair.zip, 1}); });
  }
  // 6.
  query.kind = kSearchStreetNameKind;
  query.secondSelector = 5;
  ws.AimNameSearch();
  // 7. The key, built once.
  if (candidate.searchKey.empty()) {
    const int first = SearchPackedIndexOf(table, start);
    const int last = SearchPackedIndexOf(table, end);
    if (first < 0 || last < first) return ws.stepResult = candidate.searchResult = -10;
    int keyEnd = last;
    bool multiReading = false;
    for (int b = first; b <= last; ++b) multiReading = multiReading || (table.packedText[static_cast<std::size_t>(b)] & kReadingOpens) != 0;
    // When the last position has several readings, its packed index is only the first byte of the
    // run. Up to four more bytes are taken, stopping at the closing one, so that the key does not
    // end inside a run.
    if (SearchOpensRun(table.packedText[static_cast<std::size_t>(last)])) {
      for (int more = 1; more <= 4 && last + more < kInputTextSize; ++more) {
        keyEnd = last + more;
        if ((table.packedText[static_cast<std::size_t>(keyEnd)] & kReadingCloses) != 0) break;
      }
    }
    int keyStart = first;
    // A leading blank is dropped unless it is the whole key.
    if (table.packedText[static_cast<std::size_t>(keyStart)] == kSearchBlankCode && keyStart < keyEnd) ++keyStart;
    // The ordinal correction reads fixed byte offsets, which match positions only if each one
    // takes a single byte, hence the tests for several readings. It changes the packed text itself
    // before the copy below, so the key and later readers of that text see the same ending.
    if (keyEnd - keyStart + 1 > 2 && table.multiReadingCount == 0 && !multiReading) {
      FixOrdinalSuffix(&table.packedText[static_cast<std::size_t>(keyStart)],
                       static_cast<std::size_t>(kInputTextSize - keyStart));
    }
    candidate.searchKey.assign(reinterpret_cast<const char*>(&table.packedText[static_cast<std::size_t>(keyStart)]),
                               static_cast<std::size_t>(keyEnd - keyStart + 1));
  }
  // 8. One variant, at the first search only.
  if (candidate.variantAllowed != 0) {
    // Cleared before anything is tried, so a candidate that yields no variant is not examined
    // again at its next search.
    candidate.variantAllowed = 0;
    std::string variant;
    int variantLength = 0;
    int change = 0;
    bool made = false;
    const std::string& key = candidate.searchKey;
    if (candidate.HasHyphenWord(spanGroup, table.PositionEntry(0))) {
      for (std::size_t b = 0; b < key.size(); ++b) {
        const bool hyphen = (static_cast<std::uint8_t>(key[b]) & kCodeMask) == kSearchHyphenCode &&
                            (static_cast<std::uint8_t>(key[b]) & (kReadingOpens | kReadingCloses)) == 0;
        // Drops a hyphen together with the blank after it and leaves the blank before it. AB - CD
        // is seven bytes backwards and becomes AB CD with five, a change of -2. The hyphen two
        // positions below the chosen word's first is kept.
        if (hyphen && static_cast<int>(b) + start != hyphenLast.first - 2) {
          ++b;
          change -= 2;
          continue;
        }
        variant += key[b];
      }
      made = true;
    } else if (candidate.word != nullptr) {
      const WordAlternative& word = *candidate.word;
      const auto [firstEntry, endEntry] = SearchEntryRange(word);
      // A suffix entry that fails one of its tests passes on to the next entry. The first entry
      // without the wanted flag pattern, or a unit word, ends the loop whether or not a variant
      // was made.
      for (int e = firstEntry; e < endEntry && !made; ++e) {
        const LexiconEntry& entry = in_.lexicon.entries[static_cast<std::size_t>(e)];
        if ((entry.flags & kSearchCodeFlagsMask) == kSearchExactFlag && word.index + 2 < group.wordCount) {
          const int suffix = SearchSuffixIndexOf(entry);
          if (suffix < kStreetSuffixRows) {
            const StreetSuffixRow& row = *StreetSuffixAt(suffix);
            const WordAlternative* following =
                word.index + 1 < kMaxGroupWords ? &group.words[static_cast<std::size_t>(word.index + 1)] : nullptr;
            if (row.abbreviation[0] == '\0' || !SearchKeyReadsAbbreviation(key, row.abbreviation)) continue;
            if (lookupOptions.Get(Option::kStreetMatchRules) != 0 &&
                word.LexiconEntryValue(in_.lexicon, kSearchSuffixClass, 1, 6) == 58 && following != nullptr &&
                following->HasLexiconCode(in_.lexicon, kSearchSuffixClass, 1) != 0 &&
                following->LexiconEntryValue(in_.lexicon, kSearchSuffixClass, 1, 5) == 10) {
              continue;
            }
            // With join set, the blank between the suffix and the directional written before it is
            // dropped as well. That takes one more byte from the key and one more from the length
            // change.
            const bool join = row.separateWord == 0 && following != nullptr &&
                              following->HasLexiconCode(in_.lexicon, kSearchDirectionalClass, 1) != 0 &&
                              entry.length >= 3;
            if (row.fullName[0] == '\0') continue;
            // The abbreviation's length is in positions, so it is turned into bytes before the key
            // is cut. A row giving AVENUE for a three-letter AVE changes the length by 6 - 3 = 3,
            // or by 2 with join.
            const std::size_t skipped = std::min(SearchBytesOfPositions(key, entry.length) + (join ? 1 : 0), key.size());
            variant = SearchBackwardsCodes(row.fullName) + key.substr(skipped);
            change = static_cast<int>(std::char_traits<char>::length(row.fullName)) - entry.length - (join ? 1 : 0);
            made = true;
            continue;
          }
          if (IsJoinableUnitWord(word, entry)) {
            made = MakeUnitWordVariant(entry.length, DetailOf(entry), key, variant, variantLength, change);
          }
          if (IsJoinableUnitWord(word, entry)) break;
          continue;
        }
        if (word.index == 0 && word.HasLexiconCode(in_.lexicon, kSearchUnitClass, 0) != 0 &&
            (entry.flags & kSearchExactFlag) != 0) {
          made = MakeUnitWordVariant(entry.length, DetailOf(entry), key, variant, variantLength, change);
        }
        break;
      }
    }
    if (made && variant.size() > static_cast<std::size_t>(kSearchVariantRoom)) variant.resize(kSearchVariantRoom);
    // 9a. The variant follows the candidate; a full list takes none.
    if (made && ws.entryCount < StreetMatchWorkspace::kEntries) {
      // Moves entries from the end down so that none is overwritten before it is copied. With i =
      // 1 and four entries, 3 goes to 4 and 2 to 3, which frees 2. Entry i does not move, so the
      // candidate reference still holds.
      for (int at = ws.entryCount; at > i + 1; --at) {
        ws.entries[static_cast<std::size_t>(at)] = ws.entries[static_cast<std::size_t>(at - 1)];
      }
      StreetNameCandidate& inserted = ws.entries[static_cast<std::size_t>(i + 1)];
      inserted = candidate;
      inserted.variantAllowed = 0;
      inserted.searchKey = variant;
      inserted.lengthChange = change;
      inserted.kind = 4;
      ++ws.entryCount;
    }
  }
  return RunStreetNameSearch(ws.entries[static_cast<std::size_t>(i)], severalZips);
}

// Needs the limits, ZIP Codes and key already in place. Returns 0 for a completed search, -6 or -1
// when the search gives no usable result, and 106 or 126 when a search over several ZIP Codes is
// too undecided.
int StreetNameSearchStage::RunStreetNameSearch(StreetNameCandidate& candidate, bool severalZips) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const InputTextTable& table = in_.textTable;
  DirectorySearchQuery& query = ws.nameQuery;
  // The query points into the candidate's own string, so the key must not change and the candidate
  // must not move while the query is in use.
  query.key = reinterpret_cast<const std::uint8_t*>(candidate.searchKey.data());
  query.keyLength = static_cast<std::int32_t>(candidate.searchKey.size());
  candidate.numericClass = NumericNameClass(candidate);
  if (candidate.numericClass != 0 && severalZips && candidate.word != nullptr && candidate.word->kind == 1) {
    for (int p = candidate.start; p < candidate.start + candidate.word->length && p < table.positionCount; ++p) {
      // Returns before the counters are raised, so a number with an unrecognised character costs
      // no search.
      if (p >= 0 && table.PositionEntry(p)->cls == kClassUnrecognised) return 126;
    }
  }
  ++ws.stepSearches;
  ++ws.lineSearches;
  query.earlyExit = 1;
  query.earlyExitFlag = 1;
  // The step keeps the search mode (option kCompactLists) it was built with; the
  // street-name lists take the optional limits.
  const std::int32_t result = in_.searchStep.Run(query, kSearchResultRoom, true, ws.namePassThrough != 0, 1, nullptr);
  ws.lastSearchCode = result;
  if (result == 9) return -6;
  if (result != 0) return -1;
  const std::int32_t count = ws.nameCandidates.count;
  // The count can be larger than the number of matches held, so it is limited to the capacity
  // before others use it as a list length. The tests below still use the full count.
  ws.nameSearch.resultBlock.matchCount = std::clamp(count, 0, ws.nameSearch.capacity);
  // A search of the input's own ZIP Code keeps the sorted order and returns 0 whatever the count;
  // the limits below apply to several ZIP Codes only.
  if (!severalZips) {
    ws.nameSearch.RestoreSortedOrder();
    return 0;
  }
  if ((count & 0xFF) == 0xFF) return -6;
  ws.nameSearch.SortByQuality();
  // Ranks 1 and 32 are compared after the quality sort. If score and ideal score are equal at
  // both, at least 32 matches tie for best and no name stands out, which gives 106.
  if (count >= 128) {
    const DirectoryMatch& best = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[0])];
    const DirectoryMatch& later = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[31])];
    if (best.score == later.score && best.idealScore == later.idealScore) return 106;
  }
  return 0;
}
