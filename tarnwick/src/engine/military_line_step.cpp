// The military line step: the APO/FPO/DPO line matched against the street
// names of the input ZIP Code and then of the ZIP Codes of its three-digit
// prefix, and the single candidate that survives the binary street match
// stored as the lookup's result.

#include <cstdint>

#include "engine/afbuf.h"
#include "engine/bfbuf.h"
#include "engine/binary_match_workspace.h"
#include "engine/input_text_table.h"
#include "engine/lookup_options.h"
#include "engine/lookup_result.h"
#include "engine/street_candidate_pool.h"
#include "engine/street_match_records.h"
#include "engine/street_match_workspace.h"
#include "engine/street_name_match_entry.h"
#include "engine/zip5.h"

namespace {

constexpr int kMilitaryStored = 0;
constexpr int kMilitaryNotStored = 2;
constexpr std::int32_t kMilitaryNoSingleCandidate = 24;
constexpr std::int32_t kMilitaryBadStart = 101;
constexpr std::int32_t kMilitaryNoWorkspaceResult = -9;
constexpr std::int32_t kMilitaryNoNamesList = -13;
constexpr std::int32_t kMilitaryAddOnExtra = 20000;
constexpr int kMilitaryOptionExpectedAddOn = 22;
constexpr int kMilitaryFirstStart = 1;
constexpr int kMilitaryMostGroup = 5;

// Takes off the 20000 some add-ons carry: 21234 becomes 1234. Values up to and including 20000
// pass unchanged, so applying it to an already plain add-on does no harm.
std::int32_t MilitaryPlainAddOn(std::int32_t addOn) {
  return addOn > kMilitaryAddOnExtra ? addOn - kMilitaryAddOnExtra : addOn;
}

// The start checked as the line set-up checks it, the workspace's group,
// word and entry pointers set; false for a bad start.
bool MilitaryStartValid(StreetMatchWorkspace& ws, const InputTextTable& table, const LexiconEntryList& lexicon,
                        int start) {
  // Stored before the checks, so a rejected start also remains in the workspace.
  ws.startPosition = start;
  if (start < kMilitaryFirstStart || start > StreetMatchWorkspace::kLastStartPosition || start >= table.positionCount)
    return false;
  const int g = table.WordAt(start);
  if (g < 0 || g > kMilitaryMostGroup || g >= table.groupCount) return false;
  const ::WordGroup& line = *table.WordGroup(g);
  const int index = table.PositionEntry(start)->word;
  // The word index is checked against both the array size and the group's own word count, as
  // entries past wordCount do not belong to the line.
  if (index < 0 || index >= kMaxGroupWords || index >= line.wordCount) return false;
  ws.wordGroup = g;
  ws.startWordIndex = index;
  // From here on the workspace points into the text table and the lexicon, so both must stay in
  // place while the step runs.
  ws.group = &line;
  ws.firstWord = &line.words[0];
  ws.positions = table.PositionEntry(0);
  ws.lexiconEntries = lexicon.entries.data();
  return true;
}

}  // namespace

// Clears the workspace's results, checks the start, finds the box word and then runs up to two
// search passes. A pass that leaves one candidate with an add-on ends the step through
// StoreMilitaryResult. The return value is coarse; bfbuf.result_code tells the failures apart.
int ZIP5::MilitaryLineStep(int start) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  BFBUF& bfbuf = Bfbuf();
  // The fresh query assigned next would lose the key pointer, so it is saved and put back.
  const std::uint8_t* key = ws.nameQuery.key;
  ws.nameQuery = DirectorySearchQuery();
  ws.nameQuery.key = key;
  ws.chosen.Reset();
  ws.stepSearches = 0;
  ws.lineSearches = 0;
  StreetNameMatchEntry entry(&TextTable(), &ws);
  ws.stepResult = 0;
  ws.resultZip = 0;
  ws.resultAddOn = 0;
  // Tested before BinaryWorkspace() is called, since the step writes to that workspace straight
  // away.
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
  int position = 0;
  int found = 0;
  const WordAlternative* foundWord = nullptr;
  int kind = 0;
  // The position, found value and word set here are what BuildMilitaryCandidates works from in
  // both passes.
  if (FindMilitaryBoxWord(ws, position, found, foundWord, kind) < 0) {
    bfbuf.result_code = kMilitaryNoSingleCandidate;
    return kMilitaryNotStored;
  }
  const AFBUF& afbuf = Afbuf();
  const bool hasZip = afbuf.zip != 0;
  const bool expected = lookupOptions.Get(kMilitaryOptionExpectedAddOn) != 0;
  const std::int32_t zipFound = currentResult != nullptr ? currentResult->zipFound : 0;
  // Pass 0 searches the input ZIP Code and pass 1 its prefix. Without a ZIP Code just pass 1 runs.
  // With one, both run, unless the option is set and the result already has zipFound; then pass 0
  // is the sole pass.
  const int lastPass = expected && hasZip && zipFound != 0 ? 0 : 1;
  for (int pass = hasZip ? 0 : 1; pass <= lastPass; ++pass) {
    const std::int8_t searched = SearchMilitaryStreetNames(ws, start, pass == 1);
    // A missing names list lets the next pass try; another non-zero answer ends the search, and
    // the step reports 24.
    if (searched == kMilitaryNoNamesList) {
      bfbuf.result_code = kMilitaryNoSingleCandidate;
      continue;
    }
    if (searched != 0) break;
    // Two or more candidates fail the pass just as none does, because the result must be
    // unambiguous.
    if (BuildMilitaryCandidates(ws, position, found, foundWord, entry) != 1) {
      bfbuf.result_code = kMilitaryNoSingleCandidate;
      continue;
    }
    // Made plain before the comparison with expectedAddOn, so a held 20123 is compared as 123.
    ws.resultAddOn = MilitaryPlainAddOn(ws.resultAddOn);
    if (expected && currentResult != nullptr && currentResult->zipFound != 0 && currentResult->expectedAddOn != 0)
      return ws.resultAddOn == currentResult->expectedAddOn ? StoreMilitaryResult() : kMilitaryStored;
    // A single candidate without an add-on is not stored; the loop goes on to the next pass if
    // there is one.
    if (ws.resultAddOn != 0) {
      ws.startPosition = start;
      return StoreMilitaryResult();
    }
  }
  bfbuf.result_code = kMilitaryNoSingleCandidate;
  return kMilitaryNotStored;
}

// Copies the workspace's ZIP Code, add-on and delivery point into the match and, when there is a
// current result, into that too. The three workspace values must be final before the call.
int ZIP5::StoreMilitaryResult() {
  StreetMatchWorkspace& ws = StreetWorkspace();
  BFBUF& bfbuf = Bfbuf();
  LookupResult* result = currentResult;
  bfbuf.match.zip = ws.resultZip;
  // The city is looked up from match.zip, so that has to be assigned first.
  if (result != nullptr && (ws.resultZip != 0 || result->zipFound != 0)) result->SetCityFromZip(bfbuf.match.zip);
  const std::int32_t addOn = MilitaryPlainAddOn(ws.resultAddOn);
  bfbuf.match.addon = addOn;
  if (addOn != 0) {
    bfbuf.military = 1;
    bfbuf.match.delivery_point = ws.resultDeliveryPoint;
    if (result != nullptr) {
      result->assignedCodes.zip = ws.resultZip;
      result->assignedCodes.zip4 = addOn;
      result->assignedCodes.deliveryPoint = ws.resultDeliveryPoint;
      // Runs after the ZIP Code, add-on and delivery point are all in place, since it works on the
      // assigned codes as a whole.
      result->assignedCodes.Normalize();
      // Delivery point 0 is a real value; a negative one means there is none.
      result->deliveryPointValid = ws.resultDeliveryPoint >= 0 ? 1 : 0;
      result->deliveryPointCopy = ws.resultDeliveryPoint;
    }
  } else {
    // Without an add-on the match loses its delivery point, and the result's assigned codes are
    // left as they were.
    bfbuf.match.delivery_point = -1;
  }
  bfbuf.status_word = 0;
  bfbuf.result_code = 0;
  bfbuf.flag_word = CandidatePool().matchCount;
  return kMilitaryStored;
}
