// Delivery lines taken from the input stand above the fixed last line
// "PITTSBURGH PA 15201" and go through the format analysis; the last line
// is decided as city 0 of state 0 with its ZIP Code. The street line's
// street-name starts are selected and pruned, each entry (at most nine) is
// searched and its matches evaluated over a small written directory, and
// the accepted candidate ZIPs (their choice bytes drawn from the input) go
// through the candidate-ZIP choice and the test whether the entry may be
// stored at once; the pass's best entry is chosen and may replace the
// chosen one. The third ZIP list is built from the city's street
// bitmaps and the searched ZIP Codes are taken out of it.
// The first byte sets options 4, 25, 28, 29, 30, 35, 38 and 63 (one bit
// each); the second picks the street line's word group and start word
// (bits 0-5), the secondary-part word (bit 6) and a search over the three
// ZIP Codes instead of the last line's (bit 7);
// the third and fourth are the candidates' choice bytes; the rest is the
// block text (lines split at '\n', at most five). Nothing reads or writes
// outside a buffer, the workspace never holds more than 128 entries or
// candidates, and a chosen slot is one of the entry's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "database/access/loaded_directory.h"
#include "database/access/street_sections.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "placed_street_directory.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/search/street_analysis_step.h"
#include "street/street_stage.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_search_stage.h"
#include "street/search/street_name_start_stage.h"
#include "support/mail_processing_timeout.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_word_dictionary.h"
#include "written_images.h"

namespace {

using Bytes = testkit::ByteVector;

constexpr int kLineSearches = 9;
constexpr std::int32_t kLastLineZip = 15201;
constexpr Option kOptionBits[8] = {Option::kExtendedSearch, Option::kZipMove, Option::kWideningRules, Option::kWordSpanPenalties, Option::kZipChoiceRules, Option::kSuffixAndUnitRules, Option::kProfileNineRules, Option::kInputAddOnRules};
constexpr std::int32_t kHighestBlockZip = 1023 * 100 + 99;

testkit::DirectoryStreetBlock LineStreets(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const std::string& name : names) block.streets.push_back({{{name}}, {{}}});
  return block;
}

std::map<std::string, Bytes> LineDirectoryFiles() {
  testkit::DirectoryDescription d;
  d.states = {{"PA",
               {{.name = "PITTSBURGH",
                 .zips = {15201, 15203, 15205},
                 .segments = {{0x101, {15201, 15203, 15299}}, {0x102, {15205}}}}}}};
  d.zips = {
      {.zip = 15201,
       .cities = {{0, 0, 0, 0}},
       .streets = testkit::DirectoryStreetData{.block = LineStreets(
           {"12TH ST", "MAIN ST", "PARK AVENUE", "OAK", "CNTY RD E", "10 SOUTH", "EXT RD"})}},
      {.zip = 15203, .cities = {{0, 0, 0, 0}}, .streets = testkit::DirectoryStreetData{.block = LineStreets({"MAIN ST", "OAK"})}},
      {.zip = 15205, .cities = {{0, 0, 0, 0}}, .streets = testkit::DirectoryStreetData{.block = LineStreets({"MAIN AVE", "OAK"})}},
  };
  testkit::AddTarnwickWordDictionary(
      d, testkit::TarnwickWordLists({{{{"ST", "STREET"}, 0, 1, 166},
                                      {{"AVE", "AVENUE"}, 0, 4, 3},
                                      {{"RD"}, 0, 14, 207},
                                      {{"EXT"}, 0, 15, 30},
                                      {{"N", "NORTH"}, 1, 1, 98},
                                      {{"E", "EAST"}, 1, 0, 3},
                                      {{"APT"}, 2, 0, 8},
                                      {{"STE"}, 2, 2, 6},
                                      {{"FL"}, 10, 2, 7},
                                      {{"PA"}, 6, 'N', 0}}}));
  return testkit::DirectoryWriter(d).Files();
}

// The directory put in place once; the images are exact copies, so a read
// past their end is seen.
void PlaceLineDirectory() {
  fuzzing::Once([] {
    static const std::map<std::string, Bytes> files = LineDirectoryFiles();
    tarnwicktest::PlaceStreetDirectory(files, tarnwicktest::ImageEnd::kExact);
  });
}

using fuzzing::Check;

// The accepted candidates become the entry's candidate ZIPs, their choice
// bytes drawn from a and b.
void ListAcceptedCandidates(StreetMatchWorkspace& ws, int entry, std::uint8_t a, std::uint8_t b) {
  StreetNameCandidate& e = ws.entries[static_cast<std::size_t>(entry)];
  const int n = std::min<int>(static_cast<int>(ws.orderList.size()), StreetMatchWorkspace::kZipCandidates);
  ws.zipCandidateCount = n;
  for (int i = 0; i < n; ++i) {
    const int k = ws.orderList[static_cast<std::size_t>(i)];
    e.zipIndexes[static_cast<std::size_t>(i)] = k;
    ZipCandidate& c = ws.zipCandidates[static_cast<std::size_t>(k)];
    const std::uint8_t bits = static_cast<std::uint8_t>(a >> (i % 4) | b << (i % 3));
    c.matchFlags = bits & 0xB9;
    c.bestRecord.firstConfirmed = bits & 1;
    c.bestRecord.levelByte = (bits >> 1) & 1;
    c.bestRecord.levelByteNext = (bits >> 2) & 1;
    c.bestRecord.marks[1] = (bits >> 3) & 1;
    c.bestRecord.needsConfirmation = (bits >> 4) & 1;
    c.stateFlagA = (bits >> 5) & 1;
    c.stateFlagC = (bits >> 6) & 1;
    c.searchEntry.nameNumber = bits >> 7;
  }
}

void ChooseForEntry(ZIP5& engine, int entry) {
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  std::int32_t addOn = 0, zip = 0, score = 0, slot = -1;
  bool unique = false;
  const bool chosen = engine.ChooseZipCandidate(entry, addOn, zip, score, slot, unique);
  Check(slot >= 0 && slot < StreetMatchWorkspace::kZipCandidates);
  if (!chosen) Check(addOn == 0);
  if (chosen && ws.zipCandidateCount > 0) {
    Check(zip == ws.zipCandidates[static_cast<std::size_t>(slot)].Zip());
    ws.TakeZipCandidate(score, slot, entry);
  }
  engine.StreetWorkspace().AcceptEntry((score & 1) != 0, entry, engine.Lexicon(), engine.Afbuf());
}

// The time limit of the street step: expires at the check after the
// budget's last.
int timeChecks = 0;
constexpr int kTimeCheckBudget = 40;
std::int32_t TimeCheck() { return ++timeChecks > kTimeCheckBudget ? 1 : 0; }

// The street step over the line at start: it stores an entry, ends with a
// code, or meets the time limit; the workspace stays within its tables.
void RunStreetStep(ZIP5& engine, int start) {
  timeChecks = 0;
  engine.lookupContext.timeoutCheck = &TimeCheck;
  engine.StreetWorkspace().ResetForLookup();
  int answer = 0;
  bool timedOut = false;
  try {
    answer = engine.street_analysis(start);
  } catch (const MailProcessingTimeoutException&) {
    // The street step's own check sets 120 before it throws; a time-out
    // raised inside the directory search or the binary walk passes through
    // with the code the step had reached.
    timedOut = true;
  }
  engine.lookupContext.timeoutCheck = nullptr;
  const StreetMatchWorkspace& ws = engine.StreetWorkspace();
  Check(answer >= 0 && ws.entryCount >= 0 && ws.entryCount <= StreetMatchWorkspace::kEntries);
  Check(ws.zipCandidateCount >= 0 && ws.zipCandidateCount <= StreetMatchWorkspace::kZipCandidates);
  if (answer == 2 && !timedOut)
    Check(engine.Bfbuf().result_code >= kStreetUnlistedError && engine.Bfbuf().result_code <= 122);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  PlaceLineDirectory();
  lookupOptions = LookupOptions{};
  for (int bit = 0; bit < 8; ++bit) lookupOptions.Set(kOptionBits[bit], (data[0] >> bit) & 1);
  static ZIP5* engine = new ZIP5();
  static LookupResult result;
  engine->lookupContext.currentResult = &result;
  result.zipConfirmed = 0;
  InputLines lines;
  for (std::string line : fuzzing::Lines(data + 4, size - 4, 5)) {
    lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  std::string lastLine = "PITTSBURGH PA 15201";
  lines.AddLine(lastLine.data(), static_cast<int>(lastLine.size()));
  engine->TextTable().Reset();
  CandidateList scanner(&engine->TextTable());
  if (!scanner.ScanLines(lines)) return 0;
  AFBUF& afbuf = engine->Afbuf();
  afbuf.Clear();
  afbuf.zip = kLastLineZip;
  afbuf.zip_present = 1;
  afbuf.city.Init(0, 0);
  afbuf.secondary_present = (data[1] >> 6) & 1;
  BFBUF& bfbuf = engine->Bfbuf();
  bfbuf.Clear();
  bfbuf.best[0] = 0;
  bfbuf.match.zip = kLastLineZip;
  bfbuf.kind_flag_a = 1;
  FormatAnalyzer& analyzer = engine->FormatAnalysis();
  analyzer.Reset();
  for (int calls = 0; calls < 16 && analyzer.format_analysis(true) == 0; ++calls) {
  }
  InputTextTable& table = engine->TextTable();
  if (table.groupCount == 0) return 0;
  const int g = (data[1] & 7) % table.groupCount;
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(g)];
  if (group.wordCount <= 0) return 0;
  const int startWord = (data[1] >> 3 & 7) % group.wordCount;
  RunStreetStep(*engine, group.words[static_cast<std::size_t>(startWord)].first);
  bfbuf.match.zip = kLastLineZip;
  StreetMatchWorkspace& ws = engine->StreetWorkspace();
  ws.ResetForLookup();
  if (ws.BeginLine(group.words[static_cast<std::size_t>(startWord)].first, engine->CandidateMatcher(),
                   engine->BinaryWorkspace(), table, engine->Lexicon(), bfbuf) != 0) {
    return 0;
  }
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) ws.AddGroupAlternatives(engine->Lexicon());
  StreetSearchInput input;
  engine->Street().StreetNameStarts().SelectStreetNameStarts(input);
  const std::int32_t before = ws.entryCount;
  const std::int32_t kept = ws.PruneCandidates(afbuf, engine->Lexicon(), table);
  Check(kept >= 0 && kept <= before && kept == ws.entryCount && kept <= StreetMatchWorkspace::kEntries);
  StreetMatchSummary summary;
  StreetMatchSummary chosen;
  std::list<std::int32_t> searched = {kLastLineZip};
  ZipIndexList zips;
  for (const std::int32_t zip : {15201, 15203, 15205}) zips.Append(ZipIndexEntry().Init(zip, 0));
  zips.Resolve(LoadedDirectory());
  const bool overList = (data[1] & 0x80) != 0;
  for (int i = 0; i < ws.entryCount && i < kLineSearches; ++i) {
    ws.currentEntry = i;
    ws.zipCandidateCount = 0;
    const int found = engine->Street().StreetNameSearch().search_for_street_name(i, overList ? &zips : nullptr, true, 0, false);
    if (found != 0 || ws.nameSearch.resultBlock.matchCount <= 0) continue;
    const int evaluated =
        engine->Street().StreetNameMatchEvaluation().process_street_name_matches(i, 0, 0, 0, summary, chosen, input, 0);
    if (evaluated < 0) continue;
    Check(ws.candidateCount >= 0 && ws.candidateCount <= StreetMatchWorkspace::kZipCandidates);
    ListAcceptedCandidates(ws, i, data[2], data[3]);
    ChooseForEntry(*engine, i);
  }
  std::int32_t best = -1;
  if (ws.ChooseBestEntry(best, afbuf, engine->Lexicon())) {
    Check(best >= 0 && best < ws.entryCount);
    ws.AcceptChosenEntry(best, *engine);
  }
  bfbuf.zip_list_c.Clear();
  ZipIndexList& third = engine->BuildStreetZipList();
  for (auto it = third.Begin(); it != third.End(); ++it) Check(it->Zip() >= 0 && it->Zip() <= kHighestBlockZip);
  engine->ExcludeSearchedZips(third, searched);
  Check(third.ResolvedCount() >= 0);
  return 0;
}
