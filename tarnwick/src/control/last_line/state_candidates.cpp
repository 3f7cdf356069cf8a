// The state step of the last line: the words above a ZIP Code token that
// name a state (or a foreign region), checked against the states the ZIP
// Code's prefix stands for.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/foreign_region_filter.h"
#include "control/foreign_region_finder.h"
#include "control/last_line/last_line_stage.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_text.h"
#include "database/access/index_list.h"
#include "database/access/six_bit_code.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"

namespace {

// The indexed text of the three-letter special words.
constexpr std::int32_t kSpecialWordText = 6;

constexpr int kMostStarts = 5;
constexpr int kMostKept = 5;
// Bounds only the candidates read from the text. The prefix list can later raise the total to six,
// so the AFBUF's candidate array must hold six.
constexpr int kMostTextCandidates = 4;
constexpr int kPrefixListRoom = 30;
constexpr std::int32_t kStateSearchKind = 1;
constexpr std::int32_t kSpecialSearchKind = 3;
constexpr std::int32_t kTooManyStates = 3;
constexpr std::int32_t kStateSearchFailed = 4;
constexpr std::int32_t kForeignDestination = 7;
constexpr std::int32_t kSpecialSearchFailed = 11;

// Six points per key character make 100 percent: a score of 18 over 4 characters gives 1800 / 24 =
// 75. A match without key characters gives 0 instead of dividing by zero.
int Percentage(const DirectoryMatch& m) { return m.keyIndex > 0 ? m.score * 100 / (m.keyIndex * 6) : 0; }

bool InTable(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

// The word after the one at p in its group's order, or null.
const WordAlternative* NextWordOf(const InputTextTable& table, int p) {
  // The position must lie in the table, since the entry is dereferenced unchecked. The last word
  // of a group has no successor, even when another group follows.
  const InputPosition& entry = *table.PositionEntry(p);
  const WordGroup& group = *table.WordGroup(entry.group);
  const int k = entry.word + 1;
  return k < group.wordCount && k < kMaxGroupWords ? &group.words[static_cast<std::size_t>(k)] : nullptr;
}

// Character positions strictly between a and b.
int CharactersBetween(const InputTextTable& table, int a, int b) {
  // Both ends are excluded: from 10 to 14 with one separator between them the count is 2. It is 0
  // when b does not lie above a.
  int count = 0;
  for (int p = a + 1; p < b && p < table.positionCount; ++p) {
    if (table.positions[static_cast<std::size_t>(p)].cls != kClassSeparator) ++count;
  }
  return count;
}

// The decoded state or region name of a match, in reading order.
std::string StateNameOf(std::span<const std::uint8_t> names, std::int32_t nameRef) {
  std::string codes;
  AppendCountedText(names, nameRef, codes);
  return DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size());
}

}  // namespace

std::span<const std::uint8_t> LastLineStage::StateNameBlock() const {
  return stateNames.empty() ? StateNameBlockOfDirectory() : stateNames;
}

std::int32_t LastLineStage::FirstForeignCode() const {
  // Tests stateNames and not the code itself, so the names and their first foreign code come from
  // the same source. Setting firstForeignCode alone has no effect.
  return stateNames.empty() ? DirectoryImageAccessors::GetFirstForeignCode() : firstForeignCode;
}

std::span<const std::uint8_t> LastLineStage::SpecialNameBlock() const {
  return specialNames.empty() ? IndexedTextBlock(kSpecialWordText) : specialNames;
}

// Works in two passes: the first keeps the matches whose state the ZIP Code prefix allows, the
// second turns the kept ones, or all matches when none was kept, into candidates. Foreign regions
// are handled in the second pass and can end the search.
int LastLineStage::CollectStateCandidates(const DirectoryMatch* matches, int n, const ZipPrefixState* prefixStates,
                                 int prefixCount, int start, int tokenPosition, int junk, int t, bool lastStart,
                                 std::vector<int>& starts) {
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  const std::int32_t firstForeign = FirstForeignCode();
  const bool hasTokens = a.zipTokenCount > 0;
  const ZipToken* token = hasTokens && t >= 0 && t < a.zipTokenCount ? &a.zipTokens[static_cast<std::size_t>(t)] : nullptr;
  // True for a five-digit token not filling exactly five positions: lowest 3 and highest 8 differ
  // by 5, not 4. Such a token later excuses stray characters before the state.
  const bool oddWidth = token != nullptr && token->digitCount == 5 && token->highest - token->lowest != 4;
  const auto findPrefixState = [&](std::int32_t code) {
    for (int j = 0; j < prefixCount; ++j) {
      if (prefixStates[j].stateCode == code) return j;
    }
    return -1;
  };
  const WordAlternative* startWord = InTable(table, start) ? table.AlternativeAt(start) : nullptr;
  // Restriction to the states of the ZIP Code prefix.
  std::array<int, kMostKept> kept{};
  std::array<int, kMostKept> keptEntry{};
  int keptCount = 0;
  if (n > 0 && prefixCount > 0) {
    const std::int32_t reference = matches[0].score;
    int longest = 0;
    for (int i = 0; i < n; ++i) {
      const DirectoryMatch& m = matches[i];
      if (m.keyIndex < 1) {
        a.last_line_reject = kStateSearchFailed;
        return -1;
      }
      // The first six matches are looked at whatever their score; from the seventh on, the first
      // one scoring below the leading match ends the pass.
      if (i >= 6 && m.score < reference) break;
      longest = std::max(longest, m.keyIndex);
      const int p = Percentage(m);
      bool check = (m.flags & kMatchKeyLeft) == 0;
      // A match with key characters left over must come within three characters of the longest so
      // far and reach 25 percent. With a longest of 10, a match of 7 characters passes and one of
      // 6 does not.
      if (!check && m.keyIndex >= longest - 3 && p > 24) {
        const std::int32_t code = m.groupNumber & 0xFF;
        const bool weakForeign =
            lookupOptions.Get(Option::kForeignRegionFilter) != 0 && code >= firstForeign && m.keyIndex > 5 && p < 40;
        // Four key characters found on a two-letter word count as weak up to score 9, which is 37
        // percent.
        const bool shortWeak = m.keyIndex == 4 && m.score <= 9 && startWord != nullptr && startWord->length == 2;
        // A weak region in first place must not set the length bar that the state matches after it
        // are measured against.
        if (weakForeign && i == 0) longest = 0;
        check = !weakForeign && !shortWeak;
      }
      if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && m.score == 1 && reference == 11) check = false;
      if (!check) continue;
      const int entry = findPrefixState(m.groupNumber & 0xFF);
      if (entry < 0) continue;
      a.stateFromZipPrefix = 1;
      // A sixth fitting match is a failure, not a truncation: too many states remain to choose
      // from.
      if (keptCount == kMostKept) {
        a.last_line_reject = kTooManyStates;
        return -1;
      }
      kept[static_cast<std::size_t>(keptCount)] = i;
      keptEntry[static_cast<std::size_t>(keptCount++)] = entry;
    }
  }
  // When no match fits the prefix, all matches come back into play, but under the stricter
  // percentages below.
  const bool restricted = keptCount > 0;
  const int considered = restricted ? keptCount : n;
  int added = 0;
  const std::int32_t reference = considered > 0 ? matches[restricted ? kept[0] : 0].score : 0;
  for (int k = 0; k < considered; ++k) {
    const DirectoryMatch& m = matches[restricted ? kept[static_cast<std::size_t>(k)] : k];
    if (m.keyIndex < 1) {
      a.last_line_reject = kStateSearchFailed;
      return -1;
    }
    if (k >= 6 && m.score < reference) break;
    const std::int32_t code = m.groupNumber & 0xFF;
    if (code <= 2 && startWord != nullptr) {
      const WordAlternative* next = NextWordOf(table, start);
      if (next != nullptr && next->length == 3) {
        std::int32_t found = 0;
        // The second query object is needed because matches still points into the results of
        // city_search, which the loop goes on reading.
        IndexList& query = a.city_search2;
        if (query.SearchDirectoryForSpan(&found, kSpecialSearchKind, 114, next->first, 1, 1, SearchStep(), table,
                                         nullptr, 0, SpecialNameBlock(), nullptr) != 0) {
          a.last_line_reject = kSpecialSearchFailed;
          return -1;
        }
        if (found > 0 && (query.matches[0].flags & kMatchWhole) != 0) {
          // Only the state code is stored and stateCandidateCount is not updated, so the caller
          // has to go by the answer 2.
          a.stateCandidates[0].stateCode = code;
          return 2;
        }
      }
    }
    const int p = Percentage(m);
    // Bit 1 marks a start directly after the ZIP Code token while prefix states exist, bit 2 a
    // match with key characters left over. Without restriction, either bit demands more than three
    // matched characters.
    const int flags = (prefixCount > 0 && start == tokenPosition + 1 ? 1 : 0) | ((m.flags & kMatchKeyLeft) != 0 ? 2 : 0);
    if (code < firstForeign) {
      bool add = false;
      if (restricted) {
        // A single prefix state vouches for a match of any percentage, several ask for 20. More
        // than two stray characters raise the demand to 45 in both cases.
        add = (prefixCount == 1 || p >= 20) && !(junk > 2 && p < 45);
      } else if (prefixCount == 0) {
        add = (flags == 0 || m.keyIndex > 3) && p >= 45;
      } else {
        // The prefix has states but none was matched, so the text must be convincing: 50 percent
        // right beside the token, or a full score across one to four stray characters when the
        // token has an odd width.
        add = (flags == 0 || m.keyIndex > 3) &&
              ((junk == 0 && p >= 50) || (junk >= 1 && junk <= 4 && oddWidth && m.score == m.idealScore));
      }
      if (!add) continue;
      if (added == kMostTextCandidates) {
        a.last_line_reject = kTooManyStates;
        return -1;
      }
      // keptEntry runs parallel to kept, so k finds the prefix state that admitted this match.
      // Unrestricted candidates carry -1.
      const std::int32_t prefix = restricted ? prefixStates[keptEntry[static_cast<std::size_t>(k)]].prefixNumber : -1;
      a.stateCandidates[static_cast<std::size_t>(added++)] = {m.nameOffset, start,   m.score, m.idealScore,
                                                            m.keyIndex,   p,       prefix,  code,
                                                            0,            t,       restricted ? 1 : 0, junk,
                                                            flags,        0};
      a.lineCursor = start + m.keyIndex;
      continue;
    }
    const std::int32_t type = DirectoryImageAccessors::GetRegionKind(code - firstForeign);
    const ForeignMatch foreign{m.keyIndex, flags, added, t, start, tokenPosition, p};
    const auto filter = ForeignRegionFilter::Create(type);
    // Accept means that the filter takes the match out: it is skipped and neither ends the search
    // nor becomes a candidate.
    if (filter != nullptr && filter->Accept(foreign, m, a, table)) continue;
    const RegionSearch search{&SearchStep(), &table, StateNameBlock(), &a.city_search2, firstForeign};
    const auto finder = ForeignRegionFinder::Create(type, search);
    const std::int32_t region = finder != nullptr ? finder->FindOne(start, code) : code;
    // A region matched by more than three characters, or of a kind with a finder, ends the search.
    // Reject code 7 and the pseudo ZIP+4 are set only for more than six characters or a full
    // score; otherwise -1 leaves last_line_reject as it was.
    if (m.keyIndex > 3 || finder != nullptr) {
      if (m.keyIndex > 6 || m.score == m.idealScore) {
        a.last_line_reject = kForeignDestination;
        ApplyRegionCodes(region, firstForeign);
      }
      return -1;
    }
    if (type == 1 || (type >= 10 && type <= 91)) {
      // A short region name on the last start hands the caller one more start, the next word of
      // the group. The caller's loop picks it up because it rereads the size of starts.
      if (lastStart) {
        const WordAlternative* next = startWord != nullptr ? NextWordOf(table, start) : nullptr;
        if (next != nullptr) starts.push_back(next->first);
      } else if (start == 0) {
        return 0;
      }
    }
  }
  a.singleZipState = added == 1 && restricted ? 1 : 0;
  int count = added;
  const bool listWanted =
      prefixCount == 1 || prefixCount == 2 || (prefixCount == 4 && lookupOptions.Get(Option::kSixStateCandidates) != 0);
  // The prefix's own states are added only when no match was restricted to them, and without a
  // text candidate only on the last start, so that every earlier start is tried first.
  if (listWanted && !restricted && (added > 0 || lastStart)) {
    const int limit = lookupOptions.Get(Option::kSixStateCandidates) != 0 ? 6 : 4;
    const StateCandidate first = a.stateCandidates[0];
    // Text candidates keep the front places and count towards the limit: three of them with a
    // limit of 4 leave room for one prefix state.
    for (int j = 0; j < prefixCount && count < limit; ++j) {
      StateCandidate entry;
      entry.fromZipList = 1;
      entry.stateCode = prefixStates[j].stateCode;
      entry.prefixNumber = prefixStates[j].prefixNumber;
      entry.zipTokenIndex = t;
      entry.junkCount = 0;
      if (count > 0) {
        entry.startPosition = first.startPosition;
        entry.matchedChars = first.matchedChars;
        entry.percent = first.percent;
      }
      a.stateCandidates[static_cast<std::size_t>(count++)] = entry;
    }
  }
  a.stateCandidateCount = count;
  return count != 0 ? 1 : 0;
}

// Gathers the start positions around the token or group, then searches the state names from each
// in turn until CollectStateCandidates answers something other than 0. The order of starts is thus
// the order of preference.
int LastLineStage::FindStateCandidates(int t) {
  AFBUF& a = Afbuf();
  InputTextTable& table = TextTable();
  const bool hasTokens = a.zipTokenCount > 0;
  if (hasTokens && (t < 0 || t >= a.zipTokenCount)) return 1;
  if (!hasTokens && (t < 0 || t >= table.groupCount)) return 1;
  std::vector<int> starts;
  int anchor = 0;
  int mode = 0;
  const ZipToken* token = hasTokens ? &a.zipTokens[static_cast<std::size_t>(t)] : nullptr;
  if (hasTokens) {
    const ZipToken& first = a.zipTokens[0];
    // Tries the very end of the line first for a foreign region: the first token needs five
    // digits, at least six positions below it, and an end near the group's length. Length 12 with
    // highest 10 differs by 2 and passes.
    if (lookupOptions.Get(Option::kForeignRegions) != 0 && t == 0 && table.GroupLength(0) - first.highest <= 2 &&
        first.digitCount == 5 && first.lowest >= 6) {
      const int s = table.SeekPosition(0, 0);
      if (s < 0) return 1;
      starts.push_back(s);
    }
    anchor = token->highest;
  } else {
    anchor = table.GroupStart(t);
    mode = 2;
  }
  if (!InTable(table, anchor)) return 1;
  const int e = table.SeekPosition(anchor, mode);
  if (e < 0) return 1;
  starts.push_back(e);
  const int g = table.SeekPosition(e, 1);
  if (g > 0) starts.push_back(g);
  // A result of 0 is not added as a start but still serves as the base of the next seek; only a
  // negative one stops the chain.
  if (g >= 0) {
    const int h = table.SeekPosition(g, 3);
    if (h > 0) starts.push_back(h);
  }
  // The cap applies before the searches; starts that CollectStateCandidates appends later are not
  // bound by it.
  if (starts.size() > static_cast<std::size_t>(kMostStarts)) starts.resize(kMostStarts);
  std::array<ZipPrefixState, kPrefixListRoom> prefixStates{};
  int prefixCount = 0;
  IndexList& query = a.city_search;
  if (hasTokens) {
    prefixCount = ZipPrefixStates(prefixStates.data());
    const int above = table.SeekPosition(token->highest, 0);
    if (InTable(table, above)) {
      const WordAlternative* word = table.AlternativeAt(above);
      if (word->length == 2 && word->kind == kWordLetters) a.twoLetterBeforeZip = 1;
    }
    const WordAlternative* first = table.AlternativeAt(starts[0]);
    if (first->length == 2 && first->kind == kWordLetters) query.request.lastBytes[0] = 0;
    // Tested only here, so twoLetterBeforeZip is set even when the prefix table fails.
    if (prefixCount < 0) return -1;
  }
  const int searchMode = lookupOptions.Get(Option::kForeignRegions) != 0 ? 102 : 114;
  const int tokenPosition = hasTokens ? token->highest : -1;
  int result = 0;
  std::size_t i = 0;
  // Runs by index and not by iterator, since CollectStateCandidates may append to starts and move
  // its storage.
  for (; i < starts.size(); ++i) {
    const int start = starts[i];
    std::int32_t found = 0;
    if (query.SearchDirectoryForSpan(&found, kStateSearchKind, searchMode, start, 1, 1, SearchStep(), table, nullptr,
                                     0, StateNameBlock(), nullptr) != 0) {
      a.last_line_reject = kStateSearchFailed;
      return -1;
    }
    // Keeps the reading loops inside the match list when the search reports more hits than it has
    // room for.
    found = std::min(found, query.capacity);
    const int junk = found > 0 && hasTokens ? CharactersBetween(table, tokenPosition, start) : 0;
    result = CollectStateCandidates(query.matches.data(), found, prefixStates.data(), std::max(prefixCount, 0), start,
                                    tokenPosition, junk, t, i + 1 >= starts.size(), starts);
    // Without any ZIP Code, a lone ILL may really be digits. If the position at the first word's
    // length less one, 4 for a word of five, can be read as a 4, the candidate is passed over.
    if (!hasTokens && a.zip_present == 0 && a.stateCandidateCount == 1 &&
        a.stateCandidates[0].fromZipList == 0 && a.stateCandidates[0].matchedChars == 3 &&
        StateNameOf(StateNameBlock(), a.stateCandidates[0].nameRef) == "ILL") {
      const int p = table.WordGroup(t)->words[0].length - 1;
      if (InTable(table, p) && table.CanReadAs(p, '4', false)) {
        // Must be cleared before going on: if this was the last start, a leftover 1 would count as
        // success and starts[i] would be read past its end.
        result = 0;
        continue;
      }
    }
    if (result != 0) break;
  }
  if (result < 0) return -1;
  // The answers swap meaning here: 0 from CollectStateCandidates, nothing found, becomes 1, and
  // its 1 becomes 0. Returning now also ensures that i still names the start that succeeded.
  if (result == 0) return 1;
  a.state_position = starts[i];
  a.lineCursor = starts[i];
  return result == 2 ? 2 : 0;
}

int LastLineStage::FindState(int index) {
  AFBUF& a = Afbuf();
  // Cleared before the search, because FindStateCandidates reads the candidate count even after a
  // start that stored none.
  a.ClearStateArea();
  a.cityAlternativeCount = 0;
  a.city_found = 0;
  a.city_search_hit = 0;
  a.city_word_flag = 0;
  const int r = FindStateCandidates(index);
  // Answers 1, 2 and -1 pass through unchanged, without a city search and with last_line_position
  // untouched.
  if (r != 0) return r;
  a.last_line_position = a.state_position;
  return SearchLineCity() < 0 ? -1 : 0;
}
