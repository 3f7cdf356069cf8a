// The rural-route and highway-contract line: the route word, the route
// number and the box word and number found in the input, the ZIP Codes to
// search (the input's, else those of its city), and the outcome written to
// the result-side buffer and the lookup result.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_workspace.h"
#include "control/route_matching.h"
#include "control/zip_block_table.h"
#include "database/access/box_entries.h"
#include "database/access/six_bit_code.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_result_inputs.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Recognises a route line in a word group, turns it into a route request and answers it from the
// directory. MatchRuralRouteLine clears the workspace, has the words found and the request filled,
// then walks the input's ZIP Codes and, if those do not settle it, the city's. It answers 0 with a
// result written, 1 when the group is no route line and 2 when no route was settled on; the
// alternate-ZIP retry gives its own answer. The steps pass their data through the shared route
// workspace and route block, so the reset has to come first. Words are indexed from the end of a
// group: in RR 2 BOX 15, RR is 3 and 15 is 0, so index minus one is the next word read.
constexpr int kRouteWordClass = 5;
constexpr int kBoxWordClass = 4;
constexpr int kJoinedNumberSubCode = 3;
constexpr int kReadingOrderSubCode = 73;
constexpr int kRouteFlagFour = 0x04;
constexpr int kLongestRouteNumber = 3;
constexpr int kLongestBoxNumber = 10;
// These four go into the route block's code. 163 stands for a failed walk as well as for a missing
// prefix index or a table that takes no more ZIP Codes, so it does not tell these cases apart.
constexpr std::int32_t kRoutesUndecided = 160;
constexpr std::int32_t kNoRouteZipToSearch = 162;
constexpr std::int32_t kNoRouteIndex = 163;
constexpr std::int32_t kResultAlreadyCoded = 165;

// What a walk over the ZIP Codes left to do: a value to answer, or go on
// with the city's ZIP Codes.
constexpr int kSearchTheCity = -100;

bool IsRouteSpelling(const std::string& text) { return text == "RR" || text == "HC"; }

bool HoldsLetter(const std::string& text, char letter) { return text.find(letter) != std::string::npos; }

// The input's add-on readings in the form the box walk compares.
void TakeInputAddOns(const AFBUF& afbuf, RouteRequest& request) {
  request.addOnGiven = afbuf.addon_read != 0 ? 1 : 0;
  request.addOns = InputZipReadings{};
  if (afbuf.addon_read == 0) return;
  request.addOns.present = 1;
  // The count is held to 0 through 8 before it bounds the copy, and the clamped value is the one
  // passed on as addOnCount.
  const int n = std::clamp(afbuf.addon_count, 0, 8);
  for (int i = 0; i < n; ++i) {
    request.addOns.addOns[i][0] = afbuf.addon_packed[i][0];
    request.addOns.addOns[i][1] = afbuf.addon_packed[i][1];
  }
  request.addOns.addOnCount = n;
}

// Writes only as many bytes as the source has and leaves the rest of the target as it was, so the
// target must be at least as long, and a shorter pattern over a longer one needs the target zeroed
// first.
void CopyPattern(const PoBoxNumberText::Text& from, std::array<std::uint8_t, RouteRequest::kTextBytes>& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

// The box text of the result in input codes, for the lookup result's
// writer.
std::array<std::uint8_t, 12> CodedBoxText(const std::array<char, 10>& text) {
  // Ten characters at most go into twelve zeroed bytes, so the coded text is followed by at least
  // two zero bytes even when the box text fills its array.
  std::array<std::uint8_t, 12> coded{};
  for (std::size_t k = 0; k < text.size() && text[k] != '\0'; ++k)
    coded[k] = EncodeInputCharacter(static_cast<unsigned char>(text[k]));
  return coded;
}

// The lookup result and the current record name a highway contract by the
// kind its writer gives "HC" (12) and a rural route by 11; the route data,
// the dictionary's route words and the route request have it the other way
// (11 highway contract, 12 rural route).
int ResultRouteType(int routeType) { return routeType == kHighwayContractType ? kRuralRouteType : kHighwayContractType; }

// The first reading of each of the first count positions of a packed input
// pattern (a plain byte, or a run of bytes with bit 7 set, the last also
// with bit 6), as characters.
std::string FirstReadingText(const std::array<std::uint8_t, RouteRequest::kTextBytes>& pattern, int count) {
  std::string text;
  // Counts positions, not bytes: with the bytes 0x81, 0x82, 0xC3, 0x04 and a count of 2, code 1 is
  // taken, the inner loop moves to 0xC3, which ends the run, and code 4 becomes the second
  // character. A zero byte ends the pattern early.
  for (std::size_t k = 0; k < pattern.size() && static_cast<int>(text.size()) < count && pattern[k] != 0; ++k) {
    text += SixBitCharacterCode[pattern[k] & 0x3F];
    if ((pattern[k] & 0x80) == 0) continue;
    while (k < pattern.size() && (pattern[k] & 0x40) == 0) ++k;
  }
  return text;
}

}  // namespace

// Answers null for a group or word index out of range, negative ones included. The callers rely on
// this when they step to index minus one or minus two without checking first.
const WordAlternative* LineKindStage::RouteLineWord(int group, int index) {
  const InputTextTable& table = TextTable();
  if (group < 0 || group >= std::min(table.groupCount, kMaxWordGroups)) return nullptr;
  const ::WordGroup& g = *table.WordGroup(group);
  if (index < 0 || index >= std::min(g.wordCount, kMaxGroupWords)) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

// Looks for the first route word and the first box word in reading order and keeps what an earlier
// group already supplied, so the two words may come from neighbouring groups. True once both are
// known.
bool LineKindStage::ScanRouteLineGroup(int group, RouteLineWords& words) {
  const LexiconEntryList& lexicon = Lexicon();
  const int count = std::min(TextTable().WordGroup(group)->wordCount, kMaxGroupWords);
  for (int i = count - 1; i >= 0; --i) {
    const WordAlternative& w = *RouteLineWord(group, i);
    // The word's share of the lexicon list is cut to the list's bounds, so a word without matches,
    // or one whose range runs over the end, simply has fewer entries to try.
    const int first = std::max(w.lexiconFirst, 0);
    const int last = std::min(w.lexiconFirst + w.lexiconCount, lexicon.count);
    bool routeHere = false;
    for (int e = first; e < last; ++e) {
      const LexiconEntry& entry = lexicon.entries[static_cast<std::size_t>(e)];
      if (entry.code == nullptr) continue;
      // Only the first route entry counts, as routeWord is set from then on. Its subclass, value,
      // flags and length are kept because TakeRouteRequest decides from them how the number is
      // read.
      if (entry.code->cls == kRouteWordClass && words.routeWord < 0) {
        words.routeGroup = group;
        words.routeWord = i;
        words.subCode = entry.code->subclass;
        words.value = entry.code->value;
        words.flags = entry.flags;
        words.readingLength = entry.length;
        routeHere = true;
        const WordAlternative* next = RouteLineWord(group, i - 1);
        if (words.subCode != kJoinedNumberSubCode || next == nullptr || next->length != 1) break;
      } else if (entry.code->cls == kBoxWordClass && words.boxWord < 0 && !routeHere) {
        words.boxGroup = group;
        words.boxWord = i;
        break;
      }
    }
    if (words.routeWord >= 0 && words.boxWord >= 0) return true;
  }
  return words.routeWord >= 0 && words.boxWord >= 0;
}

void LineKindStage::FindShortBoxWord(RouteLineWords& words) {
  // A word of one or two letters without dictionary matches between the
  // route number and a number stands for the box word: RR 2 B 15, and
  // with the number joined to the route word, RR2 B 15.
  const bool joined = words.subCode == kJoinedNumberSubCode || words.subCode == kReadingOrderSubCode ||
                      (words.subCode == 2 && (words.flags & kRouteFlagFour) != 0);
  // The word that holds the route number: the route word itself when the number is joined to it,
  // else the next one. In RR 2 B 15 the route word is 3, the number 2, B is 1 and 15 is 0; in RR2
  // B 15 the route word is 2 and is its own number word, so B is again 1 and 15 is 0.
  const int numberWord = joined ? words.routeWord : words.routeWord - 1;
  const WordAlternative* shortWord = RouteLineWord(words.routeGroup, numberWord - 1);
  const WordAlternative* number = RouteLineWord(words.routeGroup, numberWord - 2);
  if (shortWord == nullptr || number == nullptr) return;
  // A word known to the dictionary has a meaning of its own and is not taken for a box word, nor
  // is one with anything but letters. The word after it has to be digits.
  if (shortWord->lexiconCount > 0 || shortWord->length > 2 || shortWord->kind != kWordLetters) return;
  if (number->kind != kWordDigits) return;
  words.boxGroup = words.routeGroup;
  words.boxWord = numberWord - 1;
}

// Searches the given group and the one after it. A route word is required; a missing box word is
// not a failure, since a route may be given alone.
bool LineKindStage::FindRouteLineWords(int group, RouteLineWords& words) {
  const int groups = std::min(TextTable().groupCount, kMaxWordGroups);
  if (group < 0 || group >= groups) return false;
  for (int g = group; g < std::min(group + 2, groups); ++g)
    if (ScanRouteLineGroup(g, words)) break;
  if (words.routeWord < 0) return false;
  if (words.boxWord < 0) FindShortBoxWord(words);
  return true;
}

// Last attempt at a box word, outside the route word's group: the following group is tried before
// the preceding one, and the first box word in reading order wins. With none found, words stays
// unchanged.
void LineKindStage::FindRouteBoxWordNearby(RouteLineWords& words) {
  const LexiconEntryList& lexicon = Lexicon();
  const int groups = std::min(TextTable().groupCount, kMaxWordGroups);
  for (const int g : {words.routeGroup + 1, words.routeGroup - 1}) {
    if (g < 0 || g >= groups) continue;
    const int count = std::min(TextTable().WordGroup(g)->wordCount, kMaxGroupWords);
    for (int i = count - 1; i >= 0; --i) {
      if (RouteLineWord(g, i)->HasLexiconCode(lexicon, kBoxWordClass, 0) == 0) continue;
      words.boxGroup = g;
      words.boxWord = i;
      return;
    }
  }
}

// The position passed in is the last one of the number, not its start, as the callers'
// LastPosition() shows. On false the request keeps the number it had.
bool LineKindStage::ReadRouteNumber(int first, int length) {
  RouteRequest& request = BinaryWorkspace().route.request;
  PoBoxNumberText text;
  int count = length;
  LoadBoxNumberInto(text, first, count);
  if (text.length <= 0 || text.length > kLongestRouteNumber) return false;
  // CopyPattern does not clear what lies beyond its source, so the old number has to go first.
  request.number.fill(0);
  CopyPattern(text.digitText, request.number);
  request.numberLength = text.length;
  const InputTextTable& table = TextTable();
  // Stores the start of the word that covers the number; for a number joined to its route word
  // this is the start of the whole word.
  if (first >= 0 && first < table.positionCount) BinaryWorkspace().routeNumberPosition = table.WordCovering(first).first;
  return true;
}

// Takes the word after the box word as the box number. If there is none, or it is longer than ten
// characters or reads as empty, the request's box fields stay untouched; the line still counts as
// having a box, because that is judged by the box word alone.
void LineKindStage::ReadRouteBoxNumber(const RouteLineWords& words) {
  RouteRequest& request = BinaryWorkspace().route.request;
  const WordAlternative* number = RouteLineWord(words.boxGroup, words.boxWord - 1);
  if (number == nullptr || number->length <= 0 || number->length > kLongestBoxNumber) return;
  PoBoxNumberText text;
  int count = number->length;
  LoadBoxNumberInto(text, number->LastPosition(), count);
  if (text.length <= 0) return;
  // Two forms of the same number are kept: the digit form also goes into the current record, while
  // the letter form supplies the box text that is reported.
  CopyPattern(text.digitText, request.boxDigits);
  CopyPattern(text.letterText, request.boxLetters);
  request.boxLength = text.length;
  request.separator = text.hyphenCount > 0 ? 1 : 0;
  BinaryWorkspace().boxNumberPosition = number->first;
  BinaryWorkspace().boxNumberLength = text.length;
}

// Reads the route number from the word after the route word. A number that is missing or too long
// does not reject the line; the request then goes on with a number length of 0.
void LineKindStage::ReadRouteNumberFromNeighbour(const RouteLineWords& words) {
  const WordAlternative* next = RouteLineWord(words.routeGroup, words.routeWord - 1);
  if (next == nullptr) return;
  // One punctuation character may stand between route word and number, as in RR # 2; the number
  // behind it may then have two characters at most, against three without it.
  if (next->length == 1 && next->kind == kWordPunctuation) {
    const WordAlternative* beyond = RouteLineWord(words.routeGroup, words.routeWord - 2);
    if (beyond != nullptr && beyond->length <= 2) ReadRouteNumber(beyond->LastPosition(), beyond->length);
    return;
  }
  if (next->length <= kLongestRouteNumber) ReadRouteNumber(next->LastPosition(), next->length);
}

// Fills the route request from the words found, each dictionary subclass having its own way of
// giving type and number. False means the line is not treated as a route line, and the caller then
// ends with 1.
bool LineKindStage::TakeRouteRequest(RouteLineWords& words) {
  RouteRequest& request = BinaryWorkspace().route.request;
  const InputTextTable& table = TextTable();
  const WordAlternative& routeWord = *RouteLineWord(words.routeGroup, words.routeWord);
  const ::WordGroup& group = *table.WordGroup(words.routeGroup);
  const std::string routeText = table.AlternativeText(&routeWord);
  // RR 2 BOX 15 has four words and the plain spelling, so the flag is not set here; a fifth word
  // or any other spelling of the route word sets it.
  if (in_.lookup.currentResult != nullptr && (group.wordCount > 4 || !IsRouteSpelling(routeText))) in_.lookup.currentResult->routeSpellingFlag = 1;
  int subCode = words.subCode;
  // Flagged this way, subclass 2 is read like subclass 73, with the number inside the route word
  // rather than in the next one. FindShortBoxWord makes the same distinction, and the two have to
  // agree.
  if (subCode == 2 && (words.flags & kRouteFlagFour) != 0) subCode = kReadingOrderSubCode;
  switch (subCode) {
    case 2:
    case 6:
    case 7:
    case 8:
    case 78:
      request.type = words.value;
      request.kindCode = subCode;
      ReadRouteNumberFromNeighbour(words);
      break;
    case kJoinedNumberSubCode: {
      // The dictionary value carries both type and number: values below 6 are rural routes with
      // that number, higher ones highway contracts with the number plus 5. Value 4 gives rural
      // route 4, value 7 gives highway contract 2.
      const int digit = words.value < 6 ? words.value : words.value - 5;
      request.type = words.value < 6 ? kRuralRouteType : kHighwayContractType;
      request.number.fill(0);
      request.number[0] = static_cast<std::uint8_t>(kFirstDigitCode + digit);
      request.numberLength = 1;
      request.kindCode = kJoinedNumberSubCode;
      // The words left in the group decide how strictly the kind is compared: with an R in the
      // route word, a group of two words accepts any kind, and one of three does so only if its
      // first word holds a T.
      if (HoldsLetter(routeText, 'R')) {
        if (group.wordCount == 2) request.kindCode = kAnyRouteKind;
        if (group.wordCount == 3) {
          const WordAlternative* firstWord = RouteLineWord(words.routeGroup, group.wordCount - 1);
          request.kindCode = HoldsLetter(table.AlternativeText(firstWord), 'T') ? kAnyRouteKind : kJoinedNumberSubCode;
        }
      }
      break;
    }
    case 4:
    case 5: {
      // These subclasses read no route number, so other words may not follow unnoticed: the route
      // word or a box word of the same group has to end the group. Without a box word, more than
      // two words also reject the line.
      const bool routeLast = words.routeWord == 0 || group.wordCount == 0 ||
                             (words.boxGroup == words.routeGroup && words.boxWord == 0);
      if (!routeLast || (words.boxWord < 0 && group.wordCount > 2)) return false;
      request.type = kHighwayContractType;
      request.kindCode = subCode;
      break;
    }
    case kReadingOrderSubCode: {
      // What the word has beyond its dictionary reading is the number: a word of 4 with a reading
      // of 2 leaves 2 characters, the last at first + 1. More than two reject the line, and none
      // leaves the route without a number.
      const int length = routeWord.length - words.readingLength;
      if (length > 2) return false;
      request.type = words.value;
      request.kindCode = kReadingOrderSubCode;
      if (length > 0) ReadRouteNumber(routeWord.first + length - 1, length);
      break;
    }
    default:
      return false;
  }
  // The wider search waits until the request is accepted, so a box word from a neighbouring group
  // does not affect the tests above.
  if (words.boxWord < 0) FindRouteBoxWordNearby(words);
  if (words.boxWord >= 0) ReadRouteBoxNumber(words);
  NoteRouteLineRecord(request);
  return true;
}

// Copies the request into the current record, with the route type turned round to the numbering
// used there. It runs after the box number is read, since it copies the box digits too.
void LineKindStage::NoteRouteLineRecord(const RouteRequest& request) {
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  BinaryMatchWorkspace::CurrentRecord& record = binary.currentRecord;
  record.routeKind = ResultRouteType(request.type);
  record.routeText = {};
  const std::string number = FirstReadingText(request.number, request.numberLength);
  // Copying one character less than the array holds keeps its last byte zero, so the text stays
  // terminated.
  number.copy(record.routeText.data(), std::min(number.size(), record.routeText.size() - 1));
  const InputTextTable& table = TextTable();
  const std::int32_t at = binary.routeNumberPosition;
  record.routeEndPosition = at > 0 && at < table.positionCount ? table.WordCovering(at).LastPosition() : 0;
  std::copy(request.boxDigits.begin(), request.boxDigits.end(), record.packedNumber.begin());
}

// Starts each line from an empty state. Clearing the route block also forgets a remembered route,
// which would otherwise answer for a later line.
void LineKindStage::ResetRouteLine() {
  RouteWorkspace& route = BinaryWorkspace().route;
  route = RouteWorkspace{};
  // A kind of -1 and a flag byte of 255 mark values not set yet, as opposed to the zeros of a
  // fresh workspace.
  route.request.kindCode = -1;
  route.flagByte = 255;
  BinaryWorkspace().zipBlocks.Clear();
  const AFBUF& afbuf = Afbuf();
  if (afbuf.zip_present != 0 && afbuf.zip > 0) {
    char text[8] = {};
    // Always five digits with leading zeros: 1234 becomes 01234.
    std::snprintf(text, sizeof text, "%05d", static_cast<int>(afbuf.zip % 100000));
    std::memcpy(route.request.inputZipText.data(), text, route.request.inputZipText.size());
  }
  Bfbuf().route_block = RouteResultBlock{};
}

int LineKindStage::MatchRuralRouteLine(int group) {
  ResetRouteLine();
  RouteLineWords words;
  // The words must be found before the request is filled, because TakeRouteRequest uses the route
  // word without testing it for null.
  if (!FindRouteLineWords(group, words) || !TakeRouteRequest(words)) return 1;
  // Taken after TakeRouteRequest, which may still add a box word from a neighbouring group.
  const bool hasBox = words.boxWord >= 0;
  RouteWorkspace& route = BinaryWorkspace().route;
  route.lineGroup = words.routeGroup;
  Afbuf().route_request = route.request;
  route.foundZip = 0;
  const AFBUF& afbuf = Afbuf();
  if (afbuf.zip_present != 0 && afbuf.zip > 0) {
    // 2 ends the search with a code already set, 1 means there are ZIP Codes to walk, and 0 goes
    // straight to the city.
    const int searched = CollectInputRouteZips();
    if (searched == 2) return 2;
    if (searched == 1) {
      const int answer = WriteRouteOutcome(RunRouteWalk(), false, hasBox);
      if (answer != kSearchTheCity) return answer;
    }
  }
  return SearchRouteCity(hasBox);
}

// Puts the input's ZIP Code into the table if the route index lists it; otherwise those of the
// candidate list that it does list. The index test matters because the walk fails as a whole on a
// ZIP Code whose record it cannot find.
int LineKindStage::CollectInputRouteZips() {
  RouteResultBlock& block = Bfbuf().route_block;
  const std::int32_t zip = Afbuf().zip;
  std::int32_t length = 0;
  GetRuralRouteZipIndexEntry(zip, &length);
  if (length > 0) {
    std::uint32_t size = 0;
    // The prefix is the first three digits: 12345 gives 123. Without an index entry for it there
    // is no block to load, so the search ends here and does not try the city.
    GetRuralRouteScfIndexEntry(zip / 100, nullptr, &size, nullptr);
    if (size == 0) {
      BinaryWorkspace().zipBlocks.keys[0] = ZipBlockTable::kDroppedKey;
      block.code = kNoRouteIndex;
      return 2;
    }
    if (AddZipBlockKey(zip) == 0) block.code = kNoRouteIndex;
    return 1;
  }
  int added = 0;
  ZipIndexList& candidates = Bfbuf().zip_list_a;
  for (auto it = candidates.Begin(); it != candidates.End(); ++it) {
    std::int32_t candidateLength = 0;
    GetRuralRouteZipIndexEntry(it->Zip(), &candidateLength);
    if (candidateLength <= 0) continue;
    // A candidate the table has no room for leaves its code behind but does not stop the others;
    // only those added count towards the answer.
    if (AddZipBlockKey(it->Zip()) == 0) {
      block.code = kNoRouteIndex;
      continue;
    }
    ++added;
  }
  return added > 0 ? 1 : 0;
}

// Sets matchCount for WriteRouteOutcome: -1 after a directory failure, 0 when no single route was
// found, 1 when one was chosen. It has to be zeroed here because choosing a route increments it.
int LineKindStage::RunRouteWalk() {
  RouteWorkspace& route = BinaryWorkspace().route;
  TakeInputAddOns(Afbuf(), route.request);
  route.matchCount = 0;
  const int walked = WalkRuralRouteBlocks();
  if (walked < 0) route.matchCount = -1;
  return walked;
}

// Collecting the city's ZIP Codes empties the table first, so the input's entries are not walked
// again as leftovers. If there is nothing to walk, a route remembered from the input's ZIP Code is
// still a valid answer.
int LineKindStage::SearchRouteCity(bool hasBox) {
  RouteResultBlock& block = Bfbuf().route_block;
  const bool collected = CollectRouteZipBlocks() != 0;
  const ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  const std::vector<std::int32_t> zips = collected ? table.Zips() : std::vector<std::int32_t>{};
  if (zips.empty()) {
    if (block.remembered != 0) return WriteRememberedRoute(hasBox);
    block.code = kNoRouteZipToSearch;
    return 2;
  }
  const int answer = WriteRouteOutcome(RunRouteWalk(), true, hasBox);
  // The value -100 is only a signal between these methods and must not reach the caller.
  return answer == kSearchTheCity ? 2 : answer;
}

// Answers with the route alone, kept from a walk that did not confirm the box. The input's box
// text is passed along when a box word was given, though the record kind stays route only.
int LineKindStage::WriteRememberedRoute(bool hasBox) {
  RouteResultBlock& block = Bfbuf().route_block;
  RouteWorkspace& route = BinaryWorkspace().route;
  block.zip = block.rememberedZip;
  block.addOn = block.rememberedAddOn;
  block.flagByte = block.rememberedFlagByte;
  block.recordKind = kRouteOnlyKind;
  if (hasBox) block.boxPresent = 1;
  if (in_.lookup.currentResult != nullptr) in_.lookup.currentResult->addonLow = in_.lookup.currentResult->addonHigh = block.addOn;
  WriteRouteResult(block.zip, block.addOn, kRouteOnlyKind, hasBox ? route.outputBoxText.data() : nullptr);
  return 0;
}

// Turns the walk's state into the final answer, or into -100 when the city should be searched. A
// confirmed box wins at once; a route without its box is the fallback.
int LineKindStage::WriteRouteOutcome(int walked, bool citySearch, bool hasBox) {
  RouteResultBlock& block = Bfbuf().route_block;
  RouteWorkspace& route = BinaryWorkspace().route;
  // A result that already has a code is not overwritten; the route block is cleared of its match
  // so that it does not contradict it.
  if (in_.lookup.currentResult != nullptr && in_.lookup.currentResult->resultCode != 0) {
    block.code = kResultAlreadyCoded;
    block.zip = block.addOn = block.recordKind = block.secondaryRangeWord = 0;
    return 2;
  }
  (void)walked;
  if (route.matchCount > 0) {
    block.zip = route.foundZip;
    block.addOn = route.foundAddOn;
    block.flagByte = route.flagByte;
    block.text = route.text;
    if (route.secondaryUnconfirmed == 0) {
      block.recordKind = kRouteAndBoxKind;
      block.secondaryFlag = 1;
      if (citySearch && in_.lookup.currentResult != nullptr) in_.lookup.currentResult->addonLow = in_.lookup.currentResult->addonHigh = route.foundAddOn;
      WriteRouteResult(route.foundZip, route.foundAddOn, kRouteAndBoxKind, route.outputBoxText.data());
      return 0;
    }
    // For a line without a box the route alone is complete. With a box, say RR 2 BOX 15 where RR 2
    // is found but box 15 is not, the route is put aside and the city may still supply a ZIP Code
    // that has the box.
    if (!citySearch) {
      if (!hasBox) {
        block.recordKind = kRouteOnlyKind;
        WriteRouteResult(route.foundZip, route.foundAddOn, kRouteOnlyKind, nullptr);
        return 0;
      }
      block.remembered = 1;
      block.rememberedZip = route.foundZip;
      block.rememberedAddOn = route.foundAddOn;
      block.rememberedFlagByte = route.flagByte;
      return kSearchTheCity;
    }
    // The route found under the input's ZIP Code takes precedence over one from the city; the
    // city's is used only if none was put aside before.
    if (block.remembered == 0) {
      block.rememberedZip = route.foundZip;
      block.rememberedAddOn = route.foundAddOn;
      block.rememberedFlagByte = route.flagByte;
    }
    return WriteRememberedRoute(hasBox);
  }
  if (!citySearch) return kSearchTheCity;
  if (block.remembered != 0) return WriteRememberedRoute(hasBox);
  // A directory failure comes before the walk's own code, and 160 is the fallback if the walk left
  // none.
  block.code = route.matchCount < 0 ? kNoRouteIndex : route.resultWord != 0 ? route.resultWord : kRoutesUndecided;
  block.secondaryRangeWord = 0;
  block.zip = block.addOn = block.recordKind = 0;
  if (Bfbuf().route_retry != 0) return MatchRouteForAlternateZip(route.lineGroup, 0, 0);
  return 2;
}

// Writes the match into the lookup result and does nothing without one. A box text that is not
// null must have ten readable bytes, since the copy has a fixed length.
void LineKindStage::WriteRouteResult(std::int32_t zip, std::int32_t addOn, std::int32_t kind, const char* boxText) {
  RouteWorkspace& route = BinaryWorkspace().route;
  if (in_.lookup.currentResult == nullptr) return;
  LookupResult& result = *in_.lookup.currentResult;
  result.assignedCodes.zip = zip;
  // A route without an add-on is marked by a special value inside the workspace, which has to
  // become 0 in the result.
  result.assignedCodes.zip4 = addOn == kRouteWithoutAddOn ? 0 : addOn;
  result.assignedCodes.Normalize();
  result.recordTypeCode = kind;
  result.routeText = route.text;
  std::array<char, 10> box{};
  if (boxText != nullptr) std::memcpy(box.data(), boxText, box.size());
  const std::array<std::uint8_t, 12> coded = CodedBoxText(box);
  // Range bounds are passed only for a confirmed box, and the high one only if its first byte is
  // set; a null high bound thus means a single box.
  const bool ranges = kind == kRouteAndBoxKind;
  result.SetRouteMatch(ResultRouteType(route.routeType), route.routeNumber, coded.data(),
                       ranges ? route.rawLow.data() : nullptr, ranges && route.rawHigh[0] != 0 ? route.rawHigh.data() : nullptr,
                       route.lineGroup, kind, vqm::ParseValues{}, TextTable());
  // The box number is the matched address's secondary number, as the
  // answer of a route record reports it.
  SetFixedText(result.nineDigit.matchedSecondaryNumber, FixedText(box));
}
