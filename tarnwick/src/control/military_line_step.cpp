// The military line step: the APO/FPO/DPO line matched against the street
// names of the input ZIP Code and then of the ZIP Codes of its three-digit
// prefix, and the single candidate that survives the binary street match
// stored as the lookup's result.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_match_entry.h"

namespace {

constexpr int kMilitaryStored = 0;
constexpr int kMilitaryNotStored = 2;
constexpr std::int32_t kMilitaryNoSingleCandidate = 24;
constexpr std::int32_t kMilitaryBadStart = 101;
constexpr std::int32_t kMilitaryNoWorkspaceResult = -9;
constexpr std::int32_t kMilitaryNoNamesList = -13;
constexpr std::int32_t kMilitaryAddOnExtra = 20000;
constexpr int kMilitaryFirstStart = 1;
constexpr int kMilitaryMostGroup = 5;
constexpr int kMilitaryStepSignKind = 5;
constexpr std::int32_t kMilitaryRecordTypeBits = 0x3F;

std::int32_t MilitaryPlainAddOn(std::int32_t addOn) {
  return addOn > kMilitaryAddOnExtra ? addOn - kMilitaryAddOnExtra : addOn;
}

// The start checked as the line set-up checks it, the workspace's group,
// word and entry pointers set; false for a bad start.
bool MilitaryStartValid(StreetMatchWorkspace& ws, const InputTextTable& table, const LexiconEntryList& lexicon,
                        int start) {
  ws.startPosition = start;
  if (start < kMilitaryFirstStart || start > StreetMatchWorkspace::kLastStartPosition || start >= table.positionCount)
    return false;
  const int g = table.WordAt(start);
  if (g < 0 || g > kMilitaryMostGroup || g >= table.groupCount) return false;
  const ::WordGroup& line = *table.WordGroup(g);
  const int index = table.PositionEntry(start)->word;
  if (index < 0 || index >= kMaxGroupWords || index >= line.wordCount) return false;
  ws.wordGroup = g;
  ws.startWordIndex = index;
  ws.group = &line;
  ws.firstWord = &line.words[0];
  ws.positions = table.PositionEntry(0);
  ws.lexiconEntries = lexicon.entries.data();
  return true;
}

// The first position of the box number: the word printed after the box
// word (after a one-position sign that follows the box word); without a box
// word, the start word when it lies after the unit name's key; -1 when the
// line has no box number.
int MilitaryBoxNumberPosition(const ::WordGroup& line, const WordAlternative* boxWord, int startWord, int keyStart) {
  const int words = std::min(line.wordCount, kMaxGroupWords);
  const auto word = [&line, words](int i) -> const WordAlternative* {
    return i >= 0 && i < words ? &line.words[static_cast<std::size_t>(i)] : nullptr;
  };
  if (boxWord != nullptr) {
    const WordAlternative* number = word(boxWord->index - 1);
    if (number != nullptr && number->length == 1 && number->kind == kMilitaryStepSignKind && word(number->index - 1) != nullptr)
      number = word(number->index - 1);
    return number != nullptr ? number->first : -1;
  }
  const WordAlternative* start = word(startWord);
  return start != nullptr && start->first < keyStart ? start->first : -1;
}

// The six-bit record type of the last listed candidate: the low bits of
// the code its street record was assigned with (17 a range); 0 without one.
std::int32_t MilitaryRecordType(const StreetMatchWorkspace& ws) {
  const int listed = ws.zipCandidateCount;
  if (listed < 1 || listed > StreetNameCandidate::kIndexes) return 0;
  const int slot = ws.entries[0].zipIndexes[static_cast<std::size_t>(listed - 1)];
  if (slot < 0 || slot >= StreetMatchWorkspace::kZipCandidates) return 0;
  const std::int32_t code = ws.zipCandidates[static_cast<std::size_t>(slot)].recordCode;
  return code < 0 ? 0 : code & kMilitaryRecordTypeBits;
}

}  // namespace

int ZIP5::MilitaryLineStep(int start) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  BFBUF& bfbuf = Bfbuf();
  const std::uint8_t* key = ws.nameQuery.key;
  ws.nameQuery = DirectorySearchQuery();
  ws.nameQuery.key = key;
  ws.chosen.Reset();
  ws.stepSearches = 0;
  ws.lineSearches = 0;
  StreetNameMatchEntry entry;
  ws.stepResult = 0;
  ws.resultZip = 0;
  ws.resultAddOn = 0;
  if (binaryWorkspace_ == nullptr) {
    ws.stepResult = kMilitaryNoWorkspaceResult;
    bfbuf.result_code = kMilitaryNoWorkspaceResult;
    return kMilitaryNotStored;
  }
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  binary.resultCode = 0;
  binary.status = 0;
  CandidatePool().matchCount = 0;
  binary.streetIndex = -1;
  if (!MilitaryStartValid(ws, TextTable(), Lexicon(), start)) {
    ws.stepResult = kMilitaryBadStart;
    bfbuf.result_code = kMilitaryBadStart;
    return kMilitaryNotStored;
  }
  int keyStart = 0;
  int found = 0;
  const WordAlternative* foundWord = nullptr;
  int kind = 0;
  if (FindMilitaryBoxWord(ws, keyStart, found, foundWord, kind) < 0) {
    bfbuf.result_code = kMilitaryNoSingleCandidate;
    return kMilitaryNotStored;
  }
  const int boxPosition = MilitaryBoxNumberPosition(*ws.group, foundWord, ws.startWordIndex, keyStart);
  const AFBUF& afbuf = Afbuf();
  const bool hasZip = afbuf.zip != 0;
  const bool expected = lookupOptions.Get(Option::kPartialProfileRules) != 0;
  const std::int32_t zipFound = lookupContext.currentResult != nullptr ? lookupContext.currentResult->zipFound : 0;
  const int lastPass = expected && hasZip && zipFound != 0 ? 0 : 1;
  for (int pass = hasZip ? 0 : 1; pass <= lastPass; ++pass) {
    const std::int8_t searched = SearchMilitaryStreetNames(ws, keyStart, pass == 1);
    if (searched == kMilitaryNoNamesList) {
      bfbuf.result_code = kMilitaryNoSingleCandidate;
      continue;
    }
    if (searched != 0) break;
    if (BuildMilitaryCandidates(ws, boxPosition, found, foundWord, entry) != 1) {
      bfbuf.result_code = kMilitaryNoSingleCandidate;
      continue;
    }
    ws.resultAddOn = MilitaryPlainAddOn(ws.resultAddOn);
    if (expected && lookupContext.currentResult != nullptr && lookupContext.currentResult->zipFound != 0 &&
        lookupContext.currentResult->expectedAddOn != 0)
      return ws.resultAddOn == lookupContext.currentResult->expectedAddOn ? StoreMilitaryResult() : kMilitaryStored;
    if (ws.resultAddOn != 0) {
      ws.startPosition = start;
      return StoreMilitaryResult();
    }
  }
  bfbuf.result_code = kMilitaryNoSingleCandidate;
  return kMilitaryNotStored;
}

int ZIP5::StoreMilitaryResult() {
  StreetMatchWorkspace& ws = StreetWorkspace();
  BFBUF& bfbuf = Bfbuf();
  LookupResult* result = lookupContext.currentResult;
  bfbuf.match.zip = ws.resultZip;
  if (result != nullptr && (ws.resultZip != 0 || result->zipFound != 0)) result->SetCityFromZip(bfbuf.match.zip);
  const std::int32_t addOn = MilitaryPlainAddOn(ws.resultAddOn);
  bfbuf.match.addon = addOn;
  if (addOn != 0) {
    bfbuf.military = 1;
    bfbuf.match.delivery_point = ws.resultDeliveryPoint;
    bfbuf.match.record_type_code = MilitaryRecordType(ws);
    if (result != nullptr) {
      result->assignedCodes.zip = ws.resultZip;
      result->assignedCodes.zip4 = addOn;
      result->assignedCodes.deliveryPoint = ws.resultDeliveryPoint;
      result->assignedCodes.Normalize();
      result->deliveryPointValid = ws.resultDeliveryPoint >= 0 ? 1 : 0;
      result->deliveryPointCopy = ws.resultDeliveryPoint;
      result->recordTypeCode = bfbuf.match.record_type_code;
      // A military address: the DPV step answers it by footnote F1.
      result->militaryAddress = 1;
    }
  } else {
    bfbuf.match.delivery_point = -1;
  }
  bfbuf.status_word = 0;
  bfbuf.result_code = 0;
  bfbuf.flag_word = CandidatePool().matchCount;
  return kMilitaryStored;
}
