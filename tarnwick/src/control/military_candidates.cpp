// The candidates of a military line: the exact street-name matches of the
// line's search as candidate ZIP slots, each walked by the binary street
// match with the line's box number, and the number items that carry the
// box number.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/process_street_binary.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_profile_scan.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_match_entry.h"

namespace {

// Both the refusal of a larger search and the bound of the loop that fills the slots, so 128
// scored matches are still walked and 129 end the step with 106.
constexpr int kMilitaryMostMatches = 128;
constexpr int kMilitaryNoMatch = 103;
constexpr int kMilitaryTooManyMatches = 106;
constexpr int kMilitaryNothingFilled = 109;
constexpr int kMilitaryTimedOut = -6;
constexpr int kMilitaryNoWorkspace = -9;
constexpr std::int32_t kMilitaryExactMatch = 0x80;
// A bit of the pool's match count, not a number to compare with: a count of 0x80 or 0x81 has it
// set, 0x7F has not.
constexpr std::int32_t kMilitaryStopCount = 0x80;
constexpr int kMilitaryReadingPositions = 9;
constexpr int kMilitaryReadingRoom = 40;
constexpr int kMilitarySignKind = 5;

// The packed digits of a number of `digits` digits, the most significant
// first, an odd count leaving the first digit alone in the first byte.
std::vector<std::uint8_t> MilitaryBcd(std::int64_t number, int digits) {
  std::vector<std::uint8_t> bcd(static_cast<std::size_t>((digits + 1) / 2), 0);
  for (int d = 0; d < digits; ++d) {
    const auto digit = static_cast<std::uint8_t>(number % 10);
    number /= 10;
    std::uint8_t& byte = bcd[bcd.size() - 1 - static_cast<std::size_t>(d / 2)];
    byte = static_cast<std::uint8_t>(byte | (d % 2 == 0 ? digit : digit << 4));
  }
  return bcd;
}

// The match entry's number items as the forms of the search input that
// the binary street match reads.
void MilitaryItemsToForms(const StreetNameMatchEntry& entry, StreetSearchInput& input) {
  // One reading more than there are items, so formCount stays a valid index even when every item
  // yields a form.
  input.readings.assign(StreetNameMatchEntry::kNumberItems + 1, NumberReading{});
  input.formCount = 0;
  for (const StreetNameMatchEntry::NumberItem& item : entry.numberItems) {
    // Items without a reading are passed over and not copied as blanks; the forms therefore lie
    // without gaps, and formCount is both their number and the next free index.
    if (item.count < 1) continue;
    NumberReading& form = input.readings[static_cast<std::size_t>(input.formCount)];
    form.digitCount = item.digits[0];
    for (int a = 0; a < item.count; ++a) {
      NumberAlternative alternative;
      alternative.bcd = MilitaryBcd(item.numbers[static_cast<std::size_t>(a)], item.digits[static_cast<std::size_t>(a)]);
      alternative.firstCharacter = static_cast<char>('0' + (alternative.bcd.empty() ? 0 : alternative.bcd[0] >> 4));
      form.alternatives.push_back(std::move(alternative));
    }
    if (input.formCount == 0) input.firstFormPosition = item.position;
    ++input.formCount;
  }
  // An entry without any usable number still goes to the street match, marked as a line whose
  // number is missing.
  input.numberMissing = input.formCount == 0 ? 1 : 0;
}

// The word of the group whose first position is p, or null.
const WordAlternative* MilitaryWordAt(const ::WordGroup& group, int p) {
  const int words = std::min(group.wordCount, kMaxGroupWords);
  for (int i = 0; i < words; ++i) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
    // A word of length 0 is treated as covering its first position, so it can still be found.
    if (p >= w.first && p < w.first + std::max(w.length, 1)) return &w;
  }
  return nullptr;
}

}  // namespace

int ZIP5::LoadNumberAlternatives(StreetMatchWorkspace& ws, StreetNameMatchEntry& entry, const WordAlternative& word,
                                 bool before) {
  entry.numberItems = {};
  const InputTextTable& table = TextTable();
  // Word indexes grow towards the left of the printed line, so index + 1 is the word printed
  // before this one.
  const WordAlternative* earlier =
      before && ws.group != nullptr && word.index + 1 < std::min(ws.group->wordCount, kMaxGroupWords)
          ? &ws.group->words[static_cast<std::size_t>(word.index + 1)]
          : nullptr;
  if (!ws.routeStarts.empty()) ws.routeStarts[0] = earlier != nullptr ? earlier->first : word.first;
  StreetNameMatchEntry::NumberItem& item = entry.numberItems[0];
  item.position = word.first;
  item.length = word.length;
  // The one item of the word loses a letter at either end.
  const auto isLetter = [&table](int p) {
    return p >= 0 && p < table.positionCount && table.PositionEntry(p)->cls == kClassLetter;
  };
  // At most one letter is dropped, the first position being tried before the last. A letter at 12
  // in a word of four positions leaves 13 to 15. With letters at both ends one remains, and the
  // digit test below refuses such a reading. A word of one position is left whole.
  if (item.length > 1 && isLetter(item.position)) {
    ++item.position;
    --item.length;
  } else if (item.length > 1 && isLetter(item.position + item.length - 1)) {
    --item.length;
  }
  int loaded = 0;
  for (StreetNameMatchEntry::NumberItem& it : entry.numberItems) {
    if (it.length < 1 || it.position < 0 || it.position >= table.positionCount) continue;
    // Nine positions at most: each reading then fits its share of the text buffer, and its value
    // fits the 64-bit number with ease.
    if (it.length > kMilitaryReadingPositions) continue;
    std::array<char, StreetNameMatchEntry::NumberItem::kAlternatives * kMilitaryReadingRoom> texts{};
    const int n = EnumerateReadings(it.position, it.length, texts.data(), static_cast<int>(texts.size()),
                                    StreetNameMatchEntry::NumberItem::kAlternatives, false, false);
    if (n < 1 || n > StreetNameMatchEntry::NumberItem::kAlternatives) continue;
    it.count = 0;
    for (int a = 0; a < n; ++a) {
      // The readings stand back to back without terminators, each exactly as long as the item: for
      // a length of 4 the third begins at offset 8.
      const char* text = texts.data() + static_cast<std::ptrdiff_t>(a) * it.length;
      std::int64_t number = 0;
      bool digits = true;
      for (int c = 0; c < it.length && digits; ++c) {
        digits = std::isdigit(static_cast<unsigned char>(text[c])) != 0;
        number = number * 10 + (text[c] - '0');
      }
      // The value summed from a reading with another character is meaningless and is dropped here;
      // the readings kept move up, so numbers and digits stay parallel up to count.
      if (!digits) continue;
      it.numbers[static_cast<std::size_t>(it.count)] = number;
      it.digits[static_cast<std::size_t>(it.count)] = it.length;
      ++it.count;
    }
    if (it.count > 0) ++loaded;
  }
  // Cleared once the numbers are read, so the candidate loop reuses them for later slots until the
  // flag is set again.
  entry.pendingFlag = 0;
  return loaded;
}

int ZIP5::BuildMilitaryCandidates(StreetMatchWorkspace& ws, int boxPosition, int foundFlag,
                                  const WordAlternative* found, StreetNameMatchEntry& entry) {
  static_cast<void>(foundFlag);
  static_cast<void>(found);
  // What an earlier pass left must go first, since the line step can call this twice, once for the
  // input ZIP Code and once for its prefix.
  ws.scratchRecord.Reset();
  for (int k = 0; k < ws.FilledZipCandidates() && k < StreetMatchWorkspace::kZipCandidates; ++k)
    ws.zipCandidates[static_cast<std::size_t>(k)] = ZipCandidate();
  ws.zipCandidateCount = 0;
  ws.slotFields[3] = 0;
  ws.nameSearch.selection.clear();
  const std::int32_t scored = ws.nameSearch.ScoreAndOrder(false);
  if (scored <= 0) return kMilitaryNoMatch;
  if (scored > kMilitaryMostMatches) return kMilitaryTooManyMatches;
  int filled = 0;
  for (DirectoryMatch* match : ws.nameSearch.selection) {
    if (filled >= kMilitaryMostMatches || filled >= scored) break;
    ws.currentMatch = match;
    // The first match without the exact flag ends the filling; matches ordered behind it are not
    // looked at, whatever their flags.
    if ((match->flags & kMilitaryExactMatch) == 0) break;
    ZipCandidate& slot = ws.zipCandidates[static_cast<std::size_t>(filled)];
    slot = ZipCandidate();
    slot.InitFromMatch(*match, {});
    slot.onFile = Database().GetZipStreetNames(match->directoryNumber, false, false) != nullptr ? 1 : 0;
    ++filled;
  }
  ws.slotFields[3] = filled;

  const ::WordGroup* group = ws.group;
  // Null when the line has no box number (position -1); the number items are then not loaded for
  // any slot.
  const WordAlternative* boxWord = group != nullptr ? MilitaryWordAt(*group, boxPosition) : nullptr;
  bool before = false;
  if (boxWord != nullptr && boxWord->index + 1 < std::min(group->wordCount, kMaxGroupWords)) {
    const WordAlternative& w = group->words[static_cast<std::size_t>(boxWord->index + 1)];
    // True for a one-position sign printed directly before the box number, which makes the loader
    // record the sign's position as the route start.
    before = w.length == 1 && w.kind == kMilitarySignKind;
  }
  StreetCandidatePool& pool = CandidatePool();
  int survivors = 0;
  entry.ResetForStreet();
  for (int k = 0; k < filled; ++k) {
    if (binaryWorkspace_ == nullptr) return kMilitaryNoWorkspace;
    BinaryMatchWorkspace& binary = BinaryWorkspace();
    ZipCandidate& slot = ws.zipCandidates[static_cast<std::size_t>(k)];
    const std::int32_t zip = slot.searchEntry.directoryNumber;
    const std::int32_t record = slot.searchEntry.groupNumber;
    if (record < 0) continue;
    // The input is new for each candidate, so the number forms must be copied into it again even
    // when the entry's numbers are reused.
    StreetSearchInput input;
    pool.Clear();
    if (Database().SelectZipStreetHeader(zip) == nullptr) {
      binary.resultCode = -1;
      return -1;
    }
    binary.zip = zip;
    binary.streetIndex = record;
    std::int32_t scanResult = 0;
    StreetProfileScan scan;
    scan.Init(input, Database(), pool, scanResult);
    binary.resultCode = scan.Run(zip, record);
    // The stop word is tested after the scan and again after the walk, before the results of
    // either are used.
    if (lookupContext.currentResult != nullptr && lookupContext.currentResult->stopWord == 1) return kMilitaryTimedOut;
    if (binary.resultCode == 0) {
      if ((k == 0 || entry.pendingFlag != 0) && boxWord != nullptr) LoadNumberAlternatives(ws, entry, *boxWord, before);
      MilitaryItemsToForms(entry, input);
      CopySecondaryNumberList(binary, Afbuf());
      ResetBinaryPass(binary, slot.bestRecord, 1);
      binary.ReferenceCandidate().grade = 1;
      // Zeroed just before the walk, so that a count above 0 afterwards comes from this candidate
      // alone.
      pool.matchCount = 0;
      // The constructor does the whole walk; its outcome is read from the binary workspace and the
      // pool.
      ProcessStreetBinary walk(*this, input, binary, pool, Database());
      if (lookupContext.currentResult != nullptr && lookupContext.currentResult->stopWord == 1)
        return kMilitaryTimedOut;
      if (binary.resultCode == 0 && pool.matchCount > 0) {
        const StreetRecordCandidate& chosen = binary.ChosenCandidate();
        // Every survivor overwrites these three values. They can be relied on only when the method
        // returns 1, because then a single candidate wrote them.
        ws.resultZip = zip;
        ws.resultAddOn = static_cast<std::int32_t>(chosen.detail.addOn);
        ws.resultDeliveryPoint = chosen.detail.deliveryPoint;
        if (ws.zipCandidateCount < StreetNameCandidate::kIndexes)
          ws.entries[0].zipIndexes[static_cast<std::size_t>(ws.zipCandidateCount++)] = k;
        FillStreetMatchDetail(slot.matchDetail, input, chosen, 0, 0);
        std::int32_t code = chosen.assignmentResult;
        std::uint8_t level = 0;
        // The evaluation may change the code and the chosen candidate, so both are stored in the
        // slot only after it. The line step later takes the low six bits of recordCode as the
        // record type.
        EvaluateRecordResult(input, binary, code, level, zip);
        slot.recordCode = static_cast<std::int8_t>(code);
        slot.bestRecord = binary.ChosenCandidate();
        slot.addOn = ws.resultAddOn;
        slot.hasMatchDetail = 1;
        ++survivors;
        if ((pool.matchCount & kMilitaryStopCount) != 0) break;
      }
    }
    const std::int32_t result = binary.resultCode;
    if (result != 0) {
      // The last nonzero result is remembered for the case that no candidate survives. An
      // ambiguous match, the level 18 result and the codes -9 to -1 end the search at once; other
      // codes let the next candidate try.
      ws.stepResult = result;
      if (result == kBinaryLevel18Stands) return result;
      if (result == kBinaryAmbiguous || (result >= -9 && result <= -1)) return result;
    }
  }
  // 1 is the only answer the line step accepts; two or more survivors count as ambiguous, even if
  // they agree on the add-on.
  if (survivors == 1) return 1;
  if (survivors == 0) return filled == 0 ? kMilitaryNothingFilled : ws.stepResult;
  ws.stepResult = kBinaryAmbiguous;
  return kBinaryAmbiguous;
}
