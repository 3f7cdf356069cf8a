// The city-state step: for each state candidate, the state's city names are
// searched from a few start positions above the state word, every city
// found is scored, and the best city is stored for the later steps.
#include <algorithm>
#include <array>
#include <string>

#include "control/last_line/last_line_stage.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_text.h"
#include "database/access/index_list.h"
#include "database/access/loaded_directory.h"
#include "database/access/six_bit_code.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"

namespace {

constexpr int kMostCityStarts = 4;
// These three codes tell a caller that receives -1 why the step failed; they are written to
// last_line_reject before the return.
constexpr std::int32_t kCitySearchFailed = 11;
constexpr std::int32_t kTooManyCities = 13;
constexpr std::int32_t kNoCityBlock = 17;
constexpr std::int32_t kCityQueryKind = 2;
constexpr std::int32_t kSpecialQueryKind = 3;

bool OnTable(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

bool IsCharacterPosition(const InputTextTable& table, int p) {
  // p is used as an index without a check, so callers must keep it on the table. The range test
  // relies on the classes from ampersand to hyphen being numbered in one run.
  const int cls = table.positions[static_cast<std::size_t>(p)].cls;
  return cls != kClassSeparator && !(cls >= kClassAmpersand && cls <= kClassHyphen);
}

bool IsUnreadable(const InputTextTable& table, int p) { return *table.PackedTextAt(p) == kInputUnknownCode; }

bool IsOneLikeCode(std::uint8_t code) {
  const std::uint8_t c = code & 0x3F;
  return c == 9 || c == 19 || c == 35 || c == 49;
}

std::string DecodedStateName(std::span<const std::uint8_t> names, std::int32_t offset) {
  std::string codes;
  AppendCountedText(names, offset, codes);
  return DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size());
}

// The state's city names, from its block to the end of out.chr.
std::span<const std::uint8_t> StateCityNames(std::int32_t state) {
  const std::uint8_t* block = DirectoryImageAccessors::GetStateCityBlock(state);
  const FileImage& chr = directoryData.outChr;
  // A missing block or image gives an empty span. city_processor turns that into a rejection,
  // while SearchLineCity just reports no city.
  if (block == nullptr || chr.bytes == nullptr) return {};
  const std::uint8_t* end = chr.bytes.get() + chr.size;
  return block < end ? std::span<const std::uint8_t>(block, static_cast<std::size_t>(end - block))
                     : std::span<const std::uint8_t>();
}

// The characters of the bottom line printed after the city: each later
// word with the blank before it; 0 when the city is not on the bottom line.
std::int32_t BottomLineTail(const InputTextTable& table, int cityLow) {
  if (!OnTable(table, cityLow) || table.WordAt(cityLow) != 0) return 0;
  const WordAlternative* city = table.AlternativeAt(cityLow);
  if (city == nullptr) return 0;
  const ::WordGroup& line = *table.WordGroup(0);
  std::size_t tail = 0;
  // Words are numbered from the right end of the line, so those printed after the city have lower
  // indexes. Two later words of 2 and 5 characters give 3 + 6 = 9.
  for (int w = std::min(city->index, kMaxGroupWords) - 1; w >= 0; --w) {
    tail += table.AlternativeText(&line.words[static_cast<std::size_t>(w)]).size() + 1;
  }
  return static_cast<std::int32_t>(tail);
}

constexpr std::int32_t kLineCitySearchFailed = 4;
constexpr int kLineCityLeastPercent = 60;

// Word kinds of letters and digits mixed.
bool IsMixedKind(int kind) { return kind == 2 || kind == 6 || kind == 8 || kind == 9; }

}  // namespace

int LastLineStage::SearchLineCity() {
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  // The three answers are cleared first, so an early return with 0 leaves them saying that no city
  // was found. Only a failed search returns -1.
  a.city_found = 0;
  a.city_search_hit = 0;
  a.city_word_flag = 0;
  if (a.stateCandidateCount < 1) return 0;
  const StateCandidate& state = a.stateCandidates[0];
  std::array<int, kMostCityStarts> starts{};
  if (CityStartPositions(starts.data(), state) < 1) return 0;
  const std::span<const std::uint8_t> cityNames = StateCityNames(state.stateCode);
  if (cityNames.empty()) return 0;
  std::int32_t found = 0;
  // Only the first start is tried here, and nothing is compared with the ZIP Code; this is a quick
  // look, not the full evaluation of city_processor.
  if (a.city_search.SearchDirectoryForSpan(&found, kCityQueryKind, 102, starts[0], 1, 1, SearchStep(), table, nullptr,
                                           0, cityNames, nullptr) != 0) {
    a.last_line_reject = kLineCitySearchFailed;
    return -1;
  }
  found = std::min(found, a.city_search.capacity);
  if (found < 1 || a.city_search.matches.empty()) return 0;
  a.city_search_hit = 1;
  std::size_t best = a.city_search.order.empty() ? 0 : static_cast<std::size_t>(a.city_search.order[0]);
  // A ranked index beyond the stored matches falls back to match 0, which the test for an empty
  // list above guarantees to exist.
  if (best >= a.city_search.matches.size()) best = 0;
  const DirectoryMatch& m = a.city_search.matches[best];
  // A full score is six points per position. For 5 positions 18 of 30 points make 60 percent and
  // count as found, while 17 make 56 and do not.
  if (m.keyIndex > 0 && m.score * 100 / (m.keyIndex * 6) >= kLineCityLeastPercent) a.city_found = 1;
  if (IsMixedKind(table.AlternativeAt(starts[0])->kind) && (m.flags & kMatchKeyLeft) == 0) a.city_word_flag = 1;
  return 0;
}

bool LastLineStage::StateWordEndsGroup() const {
  const InputTextTable& table = TextTable();
  const int start = Afbuf().stateCandidates[0].startPosition;
  if (!OnTable(table, start)) return false;
  const int g = table.WordAt(start);
  if (table.AlternativeCount(g) == 0) return false;
  // The words are compared by their index in the group, so the answer is true when the state word
  // is the group's last and no city word can follow in it.
  return table.AlternativeAt(start)->index == table.LastAlternative(g)->index;
}

// Writes the starts to out in the order they should be tried and returns their number, 0 if there
// is none. The array must have room for kMostCityStarts entries.
int LastLineStage::CityStartPositions(int* out, const StateCandidate& state) {
  const InputTextTable& table = TextTable();
  const AFBUF& a = Afbuf();
  const bool fromText = state.fromZipList == 0;
  // The anchor is the highest position of the state word, and the city is looked for from there
  // upwards.
  int anchor = state.startPosition + state.matchedChars - 1;
  if (!fromText) {
    // A state from the ZIP list has no word in the text, so its ZIP token serves as anchor. An
    // index outside the tokens gives no start.
    if (state.zipTokenIndex < 0 || state.zipTokenIndex >= a.zipTokenCount) return 0;
    anchor = a.zipTokens[static_cast<std::size_t>(state.zipTokenIndex)].highest;
  } else if (state.points == state.maxPoints && StateWordEndsGroup() && state.junkCount != 0) {
    // With a perfect state word at the end of its group and junk below it, the anchor moves to
    // below the junk: a start of 12 with 3 junk characters gives 8.
    anchor = state.startPosition - state.junkCount - 1;
  }
  if (!OnTable(table, anchor) || !OnTable(table, state.startPosition)) return 0;
  int b = table.SeekPosition(anchor, 0);
  if (b < 0) return 0;
  const int c = table.AlternativeAt(state.startPosition)->length;
  const int e = table.WordAt(b);
  const WordGroup& group = *table.WordGroup(e);
  const WordAlternative* atB = table.AlternativeAt(b);
  const int m = atB->length;
  const bool digit = m > 0 && table.IsDigitAt(b);
  // next is null when the word at b is the last of its group, so the uses below test it first.
  const WordAlternative* next =
      atB->index + 1 < group.wordCount ? &group.words[static_cast<std::size_t>(atB->index + 1)] : nullptr;
  // The found word lies in another group than the state. It is kept if the state word is at least
  // as long, and passed over for the next word if it is a short digit word followed by one of the
  // state word's length.
  if (table.WordAt(state.startPosition) != e) {
    int reanchor = -1;
    if (group.wordCount > 1 && c >= m) {
      reanchor = b;
    } else if (group.wordCount > 2 && m <= 5 && digit && next != nullptr && next->length == c) {
      reanchor = next->first;
    }
    if (reanchor > 0) {
      b = table.SeekPosition(reanchor, 0);
      if (b < 0) return 0;
    }
  }
  // Two characters at b as well as in the state word look like another abbreviation, so in a group
  // of more than three words the start moves on to a longer next word.
  if (c == 2 && m == 2 && group.wordCount > 3 && next != nullptr && next->length > 2) {
    b = table.SeekPosition(next->first, 0);
    if (b < 0) return 0;
  }
  int count = 0;
  // The main start goes first because callers stop at the first start that is accepted.
  out[count++] = b;
  // A doubtful character at the main start gives a second start one position higher, which leaves
  // that character out of the city. The group must be at least half readable for this.
  if (fromText && table.GroupAt(b)->readablePercent >= 50 && OnTable(table, b + 2)) {
    const bool unrecognised = table.positions[static_cast<std::size_t>(b)].cls == kClassUnrecognised;
    const bool oneLike = table.AlternativeAt(b)->length >= 3 && IsOneLikeCode(*table.PackedTextAt(b)) &&
                         IsOneLikeCode(*table.PackedTextAt(b + 2));
    if (unrecognised || oneLike) out[count++] = b + 1;
  }
  const int after = table.SeekPosition(b, 1);
  if (after > 0) out[count++] = after;
  // This last start is added only while fewer than three exist, so no more than three are ever
  // written.
  if (fromText && count < 3 && state.flags != 0 && a.zip_present != 0 && state.restricted != 0 &&
      state.startPosition >= 1) {
    const int extra = table.SeekPosition(state.startPosition - 1, 0);
    if (extra >= 0 && count < kMostCityStarts) out[count++] = extra;
  }
  return count;
}

// Returns 1 when a city is stored, 0 when none is good enough, 2 when a special name is found
// instead, and -1 on failure with last_line_reject telling the cause, except where the evaluation
// gave up on a match.
int LastLineStage::city_processor(void*) {
  in_.lookup.stepTimer.Start("city_processor");
  // Each return after the timer starts goes through stop or giveUp, otherwise the timer would keep
  // running. A new exit must do the same.
  const auto stop = [this](int answer) {
    in_.lookup.stepTimer.Stop();
    return answer;
  };
  AFBUF& a = Afbuf();
  const InputTextTable& table = TextTable();
  CityMatchPair pair;
  a.zipTokenPosition = 0;
  const bool hasZip = a.zip_present != 0;
  int zipWordGroup = 0;
  if (hasZip && a.stateCandidateCount > 0) {
    const int t = a.stateCandidates[0].zipTokenIndex;
    if (t >= 0 && t < a.zipTokenCount) a.zipTokenPosition = a.zipTokens[static_cast<std::size_t>(t)].highest;
    int p = a.zipTokenPosition;
    // Steps down over four character positions from the highest one of the ZIP token, passing
    // separators and the marks between ampersand and hyphen. Without such marks, 4 leads to 0, the
    // far end of a five-digit ZIP Code.
    for (int step = 0; step < 4 && p > 0; ++step) {
      --p;
      while (p > 0 && !IsCharacterPosition(table, p)) --p;
    }
    if (OnTable(table, p)) {
      zipWordGroup = table.WordAt(p);
      // Two unknown characters at the low end mean that the last two ZIP digits were not read, so
      // their readings are dropped.
      if (OnTable(table, p + 1) && IsUnreadable(table, p) && IsUnreadable(table, p + 1)) a.zip2_count = 0;
    }
  }
  bool stateFixed = false;
  bool fullAgreement = false;
  int acceptedStart = -1;
  const StateCandidate* acceptedState = nullptr;
  int firstStart = -1;
  std::array<int, kMostCityStarts> starts{};
  if (StreetIndexCities(pair, zipWordGroup)) {
    a.streetIndexCityUsed = 1;
    acceptedStart = a.cityStartPosition;
    acceptedState = &a.stateCandidates[0];
  }
  // A city from the street index leaves this loop without a pass, and full agreement ends it
  // early. All states share one pair, so cities of later states compete with those found before.
  for (int k = 0; k < a.stateCandidateCount && !fullAgreement && a.streetIndexCityUsed == 0; ++k) {
    const StateCandidate& state = a.stateCandidates[static_cast<std::size_t>(k)];
    // Once a cleanly spelled state has given a city, states derived from the ZIP Code are tried
    // only if two of their characters matched.
    if (stateFixed && state.fromZipList != 0 && state.matchedChars != 2) continue;
    if (state.matchedChars == 3 && OnTable(table, a.zipTokenPosition) && table.CanReadAs(a.zipTokenPosition, '4', false) &&
        state.fromZipList == 0 && DecodedStateName(StateNameBlock(), state.nameRef) == "ILL") {
      continue;
    }
    a.state_position = state.startPosition;
    const int count = CityStartPositions(starts.data(), state);
    // The first start of any state is remembered as the city position for the case that no start
    // is accepted.
    if (count > 0 && firstStart < 0) firstStart = starts[0];
    const std::span<const std::uint8_t> cityNames = StateCityNames(state.stateCode);
    if (cityNames.empty()) {
      a.last_line_reject = kNoCityBlock;
      return stop(-1);
    }
    for (int s = 0; s < count; ++s) {
      const int start = starts[static_cast<std::size_t>(s)];
      a.cityStartPosition = start;
      const int g = table.WordAt(start);
      const std::uint32_t bit = 1u << (static_cast<unsigned>(g) % 32u);
      // Special names are looked up once per word group, across all states and starts. The mask
      // has 32 bits, so groups 32 apart share one.
      if ((a.triedWordGroups & bit) == 0) {
        a.triedWordGroups |= bit;
        const WordGroup& group = *table.WordGroup(g);
        int w = group.wordCount - 1;
        while (w > 0 && group.words[static_cast<std::size_t>(w)].kind == kWordUnrecognised) --w;
        // Only a three-character word is looked up, taken as the last word of the group that is
        // not unrecognised. A group without words gives w = -1 and no search.
        if (w >= 0 && group.words[static_cast<std::size_t>(w)].length == 3) {
          std::int32_t found = 0;
          if (a.city_search2.SearchDirectoryForSpan(&found, kSpecialQueryKind, 114,
                                                    group.words[static_cast<std::size_t>(w)].first, 1, 1,
                                                    SearchStep(), table, nullptr, 0, SpecialNameBlock(), nullptr) != 0) {
            a.last_line_reject = kCitySearchFailed;
            return stop(-1);
          }
          // Only a whole match of a special name ends the step; a partial one leaves the ordinary
          // city search to go on.
          if (found > 0 && (a.city_search2.matches[0].flags & kMatchWhole) != 0) return stop(2);
        }
      }
      std::int32_t found = 0;
      a.city_search.request.lastBytes[0] = 1;
      a.city_search.request.lastBytes[1] = 1;
      if (a.city_search.SearchDirectoryForSpan(&found, kCityQueryKind, 102, start, 1, 1, SearchStep(), table,
                                               nullptr, 0, cityNames, nullptr) != 0) {
        a.last_line_reject = kCitySearchFailed;
        return stop(-1);
      }
      // The count is cut to the capacity because it is passed on as the length of the matches
      // array.
      found = std::min(found, a.city_search.capacity);
      const int r = EvaluateCityMatches(a.city_search.matches.data(), found, state, pair, start, zipWordGroup,
                                        cityNames);
      if (r < 0) return stop(-1);
      if (r == 0) continue;
      const bool recheck = r == 1 && s == 0 && count >= 2 && pair.best->weak != 0 && state.matchedChars == 2 &&
                           table.AlternativeAt(start)->length == 2 && OnTable(table, start + 1) &&
                           *table.PackedTextAt(start) == *table.PackedTextAt(state.startPosition) &&
                           *table.PackedTextAt(start + 1) == *table.PackedTextAt(state.startPosition + 1);
      // A weak two-character city that repeats the state's own two characters is probably the
      // abbreviation read again, so the next start is tried first. Its match stays in pair and can
      // still win if nothing better follows.
      if (recheck) continue;
      acceptedStart = start;
      acceptedState = &state;
      if (state.junkCount == 0 && state.flags != 2) stateFixed = true;
      if (r == 2) {
        fullAgreement = true;
        if (CurrentResult() != nullptr) CurrentResult()->cityZipAgreement = 1;
      } else if (s == 0 && count > 1 && pair.best->weak != 0 && pair.best->prefixDigitsMismatched == 1 &&
                 pair.best->prefixDigitsMatched > 1 && CurrentResult() != nullptr) {
        // A weak match with exactly one prefix digit wrong and at least two right is marked with
        // 2, apart from the 1 of full agreement.
        CurrentResult()->cityZipAgreement = 2;
      }
      // One accepted start is enough for this state; the outer loop still goes on to the next
      // state.
      break;
    }
  }
  const auto giveUp = [&]() {
    a.cityAlternativeCount = 0;
    return stop(0);
  };
  // The reference is taken only now, because each exchange during the search can put another
  // record in the best place.
  const CityMatch& best = *pair.best;
  if (best.equalCount == 0) return giveUp();
  // This test needs the start tried last, so it must stay ahead of the assignment to
  // cityStartPosition below.
  if (a.cityStartPosition == a.state_position && a.unreadable_zip_digits != 0 && best.length == 2 &&
      best.remaining > 0) {
    return giveUp();
  }
  a.cityStartPosition = acceptedStart >= 0 ? acceptedStart : firstStart;
  // An inexact name needs support from the ZIP Code. A name under four positions may have no wrong
  // prefix digit, and with three or more unreadable digits the city fails unless its suffix is
  // pinned (at three) or the state came from the ZIP prefix.
  if (best.exact == 0) {
    if (best.length < 4 && best.prefixDigitsMismatched > 0) return giveUp();
    if (a.unreadable_zip_digits > 3 && a.stateFromZipPrefix == 0) return giveUp();
    if (a.unreadable_zip_digits >= 3 && best.suffixUnpinned != 0 && a.stateFromZipPrefix == 0) return giveUp();
  }
  const bool startsInZipGroup = OnTable(table, a.cityStartPosition) && table.WordAt(a.cityStartPosition) == zipWordGroup;
  // The city stands if it starts in the word group of the ZIP Code, leaves fewer than three
  // characters unread, or has fewer than two unreadable digits against it.
  if (!(startsInZipGroup || best.remaining < 3 || a.unreadable_zip_digits < 2)) return giveUp();
  // CompareCityMatch can count equals without recording them. Several equal cities without a list
  // leave nothing to choose from later, so this is a rejection.
  if (best.equalCount >= 2 && a.cityAlternativeCount == 0) {
    a.last_line_reject = kTooManyCities;
    return stop(-1);
  }
  // TakeCityAsBest leaves a list even when the best stands alone. It is dropped here, before the
  // tests below take a list as a sign of several cities.
  if (best.equalCount == 1) a.cityAlternativeCount = 0;
  // The chosen match's two flags: a prefix digit mismatched, the suffix
  // pinned none of the city's ZIP Codes; either makes the last line
  // doubtful.
  a.city_match_flag_a = best.prefixDigitsMismatched != 0 ? 1 : 0;
  a.city_match_flag_b = best.suffixUnpinned != 0 ? 1 : 0;
  a.last_line_doubtful = a.city_match_flag_a != 0 || a.city_match_flag_b != 0 ? 1 : 0;
  if (a.last_line_doubtful != 0 && best.stateRestricted != 0) {
    a.fiveDigitZip = 0;
    // The number is rebuilt only if each part has a single reading: "606" and "14" give 60614.
    // Otherwise it stays 0.
    if (a.zip3_count == 1 && a.zip2_count == 1) {
      const std::string digits = std::string(a.zip3_readings[0], 3) + std::string(a.zip2_readings[0], 2);
      // std::stoi stops at the first character that is not a digit, so "606/4" would pass as 606
      // without this test.
      if (digits.find('/') == std::string::npos) a.fiveDigitZip = std::stoi(digits);
    }
  }
  if (best.oneZipCity != 0 || hasZip) {
    // CompareCityMatch clears the matched ZIP Code when tied cities differ in it, so matchedZip
    // can be 0 here although a ZIP Code was read.
    a.cityOnlyZip = best.onlyZip;
    a.matchedZip = best.matchedZip;
  }
  a.cityNameBlock = best.nameBlock;
  // The city's ZIP Codes do not confirm the ZIP Code read: a prefix digit
  // disagrees, or the suffix pins none of them.
  a.city_match_word = best.prefixDigitsMismatched != 0 || best.zipNotPinned != 0 ? 1 : 0;
  a.lineCursor = a.lineCursorCopy = best.highPosition;
  // Where the city lies: its lowest position, its first letter (the last
  // line's position) and what the bottom line holds after it.
  a.city_position = a.cityStartPosition;
  a.cityMark = a.city_position;
  a.city_end_position = a.last_line_position = best.highPosition;
  a.last_line_tail_length = BottomLineTail(table, a.city_position);
  a.city.Set(best.cityIndex, best.stateCode, &LoadedDirectory());
  a.city_word = best.scoreByte8;
  // The input spells the city otherwise than the directory.
  a.city_name_differs = best.points != best.maxPoints ? 1 : 0;
  a.cityFlagBit = best.flagBit;
  if (a.cityAlternativeCount == 0) {
    a.cityHasOneZip = best.oneZipCity;
    a.cityWeakMatch = best.weak;
  } else {
    // With several cities still open no single one may look chosen, so the key and the entry set
    // above are emptied again and the one-ZIP mark is cleared.
    a.city.Key().Init(nullptr, 0);
    a.cityHasOneZip = 0;
    a.city.SetCityEntry(-1);
  }
  if (best.nameRef >= 0) {
    a.cityNameRef = best.nameRef;
    a.cityStateRef = best.stateRef;
  }
  a.city_exact = best.points == best.maxPoints ? 1 : 0;
  // The state of the accepted city, when the input spelled it, is the
  // found state the parsed input reads.
  if (acceptedState != nullptr && acceptedState->fromZipList == 0 && OnTable(table, acceptedState->startPosition)) {
    // The length is that of the whole word on the table and can differ from the number of
    // characters matched. acceptedState points into the candidates held in a, so it is still valid
    // after the loop.
    a.stateSearch = {acceptedState->stateCode, acceptedState->startPosition,
                     table.AlternativeAt(acceptedState->startPosition)->length, 0};
  }
  return stop(1);
}
