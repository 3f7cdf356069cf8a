// Street lines taken from the input go through the format analysis, the
// street-name start selection and the street-name search over a small
// written directory (a word dictionary of suffix, directional, unit, level,
// number and mailbox words, and the street-name lists of three ZIP Codes).
// The first byte sets options 26, 29, 35 and 38 (bits 0-3), the Puerto
// Rico flag (bit 4), whether the searches run over a ZIP list (bit 5) and
// the ZIP Code of the lookup (bits 6-7); the second byte picks the street
// line and its start word; the rest is the block text (lines split at
// '\n', at most six). The workspace never holds more than 128 candidates,
// and every line ends after a bounded number of searches. The matches of
// each search go through the street-name match evaluation, whose accepted
// candidates stay within the workspace and carry a level, and each
// accepted candidate is looked up with its street's profile, checked
// against the street's record types and matched by the binary street
// match over the house number (MAIN ST, 2ND ST and 12TH ST have ranged
// records); the input bytes
// are also read as a directory name's packed text (any count, any code)
// for the rule tests over the line's words.
// Each searched candidate then has the readings around it taken: its name
// matches, the grid and text house numbers (the street taken to hold both
// kinds of records, the second byte as the grid S mask, bit 2 of the first
// byte giving the street directionals and bit 5 putting the number in the
// street name's word), the street name's end (bit 4 searching suffixes)
// with the span handed on as number and unit, and the number spans with
// their readings; every list stays within its room. The candidate's
// outcome is then recorded in its match detail under the status the second
// byte gives, with the number's suffix letter at a position and a number
// length the input picks (bit 0 of the first byte setting the private-
// mailbox flag): the number as entered keeps its ten characters and
// terminator, the unit texts at most eight codes, and the length word
// grows by at most one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "database/access/loaded_directory.h"
#include "database/access/street_sections.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "placed_street_directory.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_evaluation_input.h"
#include "street/candidates/street_match_records.h"
#include "street/numbers/house_number_stage.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_search_stage.h"
#include "street/search/street_name_start_stage.h"
#include "street/secondary/secondary_stage.h"
#include "street/secondary/unit_text_collection.h"
#include "street/street_stage.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_word_dictionary.h"
#include "written_images.h"

namespace {

using Bytes = testkit::ByteVector;

constexpr int kMostSearches = 12;
constexpr std::int32_t kZips[] = {15201, 15203, 15205, 15213};

// A record of suffix code 20 (or none) with one numeric range of house
// numbers low..high (packed BCD) and its add-on.
testkit::StreetRecord RangedRecord(std::uint8_t suffix, std::uint32_t low, std::uint32_t high, std::uint16_t addOn) {
  testkit::StreetRecord record{.suffix = suffix};
  record.ranges = {{.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = 0x30}};
  return record;
}

// The records of the named streets that the binary street match walks:
// MAIN ST of six records (more than the record-type gate lets through
// without a number), 2ND ST and 12TH ST of one; the others one empty
// record.
std::vector<testkit::StreetRecord> RecordsOf(const std::string& name) {
  if (name == "MAIN ST") {
    std::vector<testkit::StreetRecord> records;
    for (std::uint32_t i = 0; i < 6; ++i)
      records.push_back(RangedRecord(20, 0x100 + i * 0x100, 0x198 + i * 0x100, static_cast<std::uint16_t>(0x1001 + i)));
    return records;
  }
  if (name == "2ND ST") return {RangedRecord(20, 0x1, 0x99, 0x2001)};
  if (name == "12TH ST") return {RangedRecord(0, 0x100, 0x9998, 0x3001)};
  return {{}};
}

testkit::DirectoryStreetBlock NamedStreets(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const std::string& name : names) block.streets.push_back({{{name}}, RecordsOf(name)});
  return block;
}

std::map<std::string, Bytes> WrittenFiles() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15203, 15205}}}}};
  std::vector<std::string> many;
  for (int i = 0; i < 140; ++i) many.push_back("OAK" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i / 26));
  d.zips = {
      {.zip = 15201,
       .cities = {{0, 0, 0, 0}},
       .streets = testkit::DirectoryStreetData{.block = NamedStreets(
           {"12TH ST", "2ND ST", "BAYFRONT", "MAIN ST", "NORTHBROOK", "PARK AVENUE", "VLGE", "CNTY RD E",
            "COUNTY RD 12", "NE", "ONE", "RECREATION ROAD III", "10 SOUTH", "15TH", "DANIEL ST", "AV E", "CO"})}},
      {.zip = 15203, .cities = {{0, 0, 0, 0}}, .streets = testkit::DirectoryStreetData{.block = NamedStreets({"MAIN AVE", "MAIN ST"})}},
      {.zip = 15205, .cities = {{0, 0, 0, 0}}, .streets = testkit::DirectoryStreetData{.block = NamedStreets(many)}},
  };
  testkit::AddTarnwickWordDictionary(
      d, testkit::TarnwickWordLists({{{{"ST", "STREET"}, 0, 1, 166},
                                      {{"AVE", "AVENUE"}, 0, 4, 3},
                                      {{"BRK"}, 0, 0, 13},
                                      {{"RD"}, 0, 14, 207},
                                      {{"CT"}, 0, 5, 27},
                                      {{"N", "NORTH"}, 1, 1, 98},
                                      {{"E", "EAST"}, 1, 0, 3},
                                      {{"APT"}, 2, 0, 8},
                                      {{"FRNT"}, 2, 1, 2},
                                      {{"STE"}, 2, 2, 6},
                                      {{"FL"}, 10, 2, 7},
                                      {{"BLDG"}, 10, 0, 118},
                                      {{"ACME"}, 8, 0, 1},
                                      {{"INC"}, 9, 0, 9},
                                      {{"ONE"}, 13, 0, 1},
                                      {{"PMB"}, 19, 78, 0},
                                      {{"PA"}, 6, 'N', 0},
                                      {{"CALLE"}, 0, 12, 53}}}));
  return testkit::DirectoryWriter(d).Files();
}

// The directory put in place once, as the open leaves it; the images are
// exact copies, so a read past their end is seen.
void PlaceDirectory() {
  fuzzing::Once([] {
    static const std::map<std::string, Bytes> files = WrittenFiles();
    tarnwicktest::PlaceStreetDirectory(files, tarnwicktest::ImageEnd::kExact);
  });
}

std::vector<std::string> Lines(const std::uint8_t* text, std::size_t size) {
  return fuzzing::Lines(text, size, 6);
}

void CheckCount(const StreetMatchWorkspace& ws) {
  if (ws.entryCount < 0 || ws.entryCount > StreetMatchWorkspace::kEntries) std::abort();
}

// The accepted candidates of an evaluation: within the workspace, each
// listed once in the order, each with a level.
void CheckAccepted(const StreetMatchWorkspace& ws) {
  if (ws.candidateCount < 0 || ws.candidateCount > StreetMatchWorkspace::kZipCandidates) std::abort();
  if (static_cast<int>(ws.orderList.size()) != ws.candidateCount) std::abort();
  for (const std::int32_t i : ws.orderList) {
    if (i < 0 || i >= ws.candidateCount) std::abort();
    const int level = ws.zipCandidates[static_cast<std::size_t>(i)].level;
    if (level != 0 && level != 1 && level != 6 && level != 12 && level != 18) std::abort();
  }
}

// The bytes as a directory name's packed text, and the rule tests over
// the words of the line.
void RunRuleTests(ZIP5& engine, const ::WordGroup& group, const std::uint8_t* data, std::size_t size) {
  engine.DirectoryName().SetDirectoryName(std::span<const std::uint8_t>(data, size), 0);
  if (engine.DirectoryName().directoryNameLength < 0 || engine.DirectoryName().directoryNameLength > 32) std::abort();
  if (engine.DirectoryName().directoryNameText.size() !=
      static_cast<std::size_t>(engine.DirectoryName().directoryNameLength))
    std::abort();
  const int words = std::min(group.wordCount, kMaxGroupWords);
  for (int w = 0; w < words; ++w) {
    const WordAlternative& word = group.words[static_cast<std::size_t>(w)];
    int index = 0;
    int weak = 0;
    engine.Street().StreetNameRules().LastLetterAgrees(word.first);
    engine.Street().StreetNameRules().IsRejectedCountyRoadOrOne(word, word.first);
    engine.Street().StreetNameRules().CountRouteWords(word, index, w & 1);
    engine.Street().StreetNameRules().WordAfterRejects(word, true);
    engine.Street().StreetNameRules().NextWordRejects(&engine.Street().StreetNameRules().WordBeside(word, 1), word);
    engine.Street().StreetNameRules().CheckNameSpan(word, w + 1, 12, 20, 30, weak, 0);
    engine.Street().StreetNameRules().AreaWordRejects(word);
    engine.Street().StreetNameRules().HasQualifyingSuffix(word);
  }
}

// The candidate's outcome recorded in its match detail.
void RecordCandidateDetail(ZIP5& engine, const StreetNameCandidate& name, StreetSearchInput& input,
                           std::uint8_t flags, std::uint8_t mask) {
  const InputTextTable& table = engine.TextTable();
  engine.lookupContext.privateMailbox = flags & 1;
  input.suffixLetterPosition = table.positionCount > 0 ? mask % table.positionCount : 0;
  input.numberLength = static_cast<std::int32_t>(mask >> 3) - 4;
  input.suffixText = (flags & 64) != 0 ? "A" : "";
  input.suffixPresent = input.hyphenFlag = (flags & 128) != 0 ? 1 : 0;
  input.directionalCode = mask & 7;
  input.directionalAllowed = 1;
  StreetRecordCandidate record;
  record.assignmentResult = mask;
  record.primaryRange.lowNibble2 = flags & 7;
  record.primaryRange.lowNibble3 = (flags >> 3) & 7;
  record.detail.rangeFlag = (mask & 64) != 0 ? 1 : 0;
  engine.BinaryWorkspace().ChosenCandidate().assignmentResult = mask;
  StreetCandidateMatcher& matcher = engine.CandidateMatcher();
  if ((mask & 1) != 0 && matcher.choices.size() < 2) matcher.choices.emplace_back();
  const std::int32_t before = input.numberLength;
  StreetMatchDetail detail;
  engine.FillStreetMatchDetail(detail, input, record, name.start, name.matchedLength);
  if (input.numberLength != before && input.numberLength != before + 1) std::abort();
  for (const auto& text : detail.numberTexts) {
    if (text[10] != '\0' || text[11] != '\0') std::abort();
  }
  for (const int type : {0, 1, 2}) {
    StreetMatchDetail unit;
    unit.textLength = mask & 15;
    engine.Secondary().FillUnitText(unit, type, (flags & 2) != 0, true);
    if (unit.textLength != (mask & 15) && (unit.textLength < 0 || unit.textLength > kMostUnitCodes)) std::abort();
    if (unit.packedText[kMostUnitCodes] != 0 || unit.secondUnitText[kMostUnitCodes] != 0) std::abort();
  }
}

// The readings around candidate i of the workspace.
void ReadAroundCandidate(ZIP5& engine, int i, std::uint8_t flags, std::uint8_t mask) {
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  const StreetNameCandidate& name = ws.entries[static_cast<std::size_t>(i)];
  if (ws.group == nullptr) return;
  ZipCandidate zip;
  zip.searchEntry.keyIndex = name.matchedLength;
  zip.searchEntry.flags = (flags & 32) != 0 ? 0x04 : 0;
  StreetEvaluation evaluation;
  StreetEvaluationInput mode;
  mode.modeBits = (flags & 8) != 0 ? StreetEvaluationInput::kOneLetterNeighbour : 0;
  engine.CollectAlternativeMatches(mode, name.start, *ws.group, evaluation);
  if (evaluation.nameMatchCount < 0 || evaluation.nameMatchCount > StreetEvaluation::kNameMatches) std::abort();
  if (evaluation.alternativeMatchCount > StreetEvaluation::kAlternativeMatches) std::abort();
  StreetSearchInput input;
  input.statistics.gridSeen = input.statistics.textSeen = 1;
  input.gridSMask = mask;
  input.preDirectionals.count = (flags & 4) != 0 ? 1 : 0;
  input.postDirectionals.count = (flags & 2) != 0 ? 1 : 0;
  const int grid = engine.Street().Numbers().FindGridHouseNumber(zip, name, input);
  if (grid < 0 || grid > 4 || input.gridReadingCount > StreetSearchInput::kGridReadings) std::abort();
  if (input.preDirectionalAlternativeCount > StreetMatchSlots::kPreDirectionalSlots) std::abort();
  const int text = engine.Street().Numbers().FindTextHouseNumber(zip, name, input);
  if (text < 0 || text > 1 || input.textLength > StreetSearchInput::kTextCharacters) std::abort();
  if (text == 1 && input.positionCount != input.textLength) std::abort();
  input.alternativeSearch = (flags & 1) != 0 ? 1 : 0;
  input.suffixSearch = (flags & 16) != 0 ? 1 : 0;
  input.preferredSuffixCode = 98;
  engine.LocateStreetNameEnd(name, input, zip);
  if (input.suffixCodeCount > StreetSearchInput::kSuffixCodes) std::abort();
  if (input.directionalCodeCount > StreetSearchInput::kDirectionalCodes) std::abort();
  engine.Street().Numbers().EvaluateNumberForms(zip, name, input);
  StreetEvaluation spans;
  const int count = engine.Street().Numbers().EvaluateNumberSpans(zip, name, spans);
  if (count < 0 || count > StreetEvaluation::kSpanRecords || spans.recordCount != count) std::abort();
  for (int s = 0; s < count; ++s) {
    if (spans.records[static_cast<std::size_t>(s)].readingCount > 4) std::abort();
  }
  input.TakeNumberSpans(spans);
  if (input.formCount != count || input.readings.size() < static_cast<std::size_t>(count)) std::abort();
  for (int s = 0; s < count; ++s) {
    const NumberReading& form = input.readings[static_cast<std::size_t>(s)];
    if (form.alternatives.size() > 4) std::abort();
    for (const NumberAlternative& a : form.alternatives) {
      if (a.bcd.size() != static_cast<std::size_t>((form.digitCount + 1) / 2)) std::abort();
    }
  }
  RecordCandidateDetail(engine, name, input, flags, mask);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  PlaceDirectory();
  const std::uint8_t flags = data[0];
  lookupOptions.Set(Option::kStreetMatchRules, (flags & 1) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kWordSpanPenalties, (flags & 2) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kSuffixAndUnitRules, (flags & 4) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kProfileNineRules, (flags & 8) != 0 ? 1 : 0);
  static ZIP5* engine = new ZIP5();
  InputLines lines;
  for (std::string line : Lines(data + 2, size - 2)) lines.AddLine(line.data(), static_cast<int>(line.size()));
  engine->TextTable().Reset();
  CandidateList scanner(&engine->TextTable());
  if (!scanner.ScanLines(lines)) return 0;
  AFBUF& afbuf = engine->Afbuf();
  afbuf.Clear();
  afbuf.puerto_rico = (flags & 16) != 0 ? 1 : 0;
  afbuf.zip = kZips[flags >> 6];
  BFBUF& bfbuf = engine->Bfbuf();
  bfbuf.Clear();
  bfbuf.best[0] = 0;
  bfbuf.match.zip = kZips[flags >> 6];
  FormatAnalyzer& analyzer = engine->FormatAnalysis();
  analyzer.Reset();
  for (int calls = 0; calls < 16 && analyzer.format_analysis(true) == 0; ++calls) {
  }
  InputTextTable& table = engine->TextTable();
  if (table.groupCount == 0) return 0;
  const int g = (data[1] & 7) % table.groupCount;
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(g)];
  if (group.wordCount <= 0) return 0;
  const int startWord = (data[1] >> 3) % group.wordCount;
  StreetMatchWorkspace& ws = engine->StreetWorkspace();
  ws.ResetForLookup();
  if (ws.BeginLine(group.words[static_cast<std::size_t>(startWord)].first, engine->CandidateMatcher(),
                   engine->BinaryWorkspace(), table, engine->Lexicon(), bfbuf) != 0) {
    return 0;
  }
  StreetSearchInput input;
  const int count = engine->Street().StreetNameStarts().SelectStreetNameStarts(input);
  CheckCount(ws);
  if (count != ws.entryCount) std::abort();
  ZipIndexList zips;
  ZipIndexEntry entry;
  for (const std::int32_t zip : kZips) zips.Append(entry.Init(zip, 0));
  zips.Resolve(LoadedDirectory());
  StreetMatchSummary summary;
  StreetMatchSummary chosen;
  for (int i = 0; i < ws.entryCount && i < kMostSearches; ++i) {
    const int searched =
        engine->Street().StreetNameSearch().search_for_street_name(i, (flags & 32) != 0 ? &zips : nullptr, true, 0, false);
    CheckCount(ws);
    if (ws.entries[static_cast<std::size_t>(i)].searchKey.size() > 192) std::abort();
    if (searched != 0 || ws.nameSearch.resultBlock.matchCount <= 0) continue;
    ws.currentEntry = i;
    const int result = engine->Street().StreetNameMatchEvaluation().process_street_name_matches(
        i, (data[1] >> 6) & 1, 0, data[1] & 31, summary, chosen, input, (data[1] & 0x80) != 0 ? 18 : 0);
    if (result < -12 || result > 200) std::abort();
    CheckAccepted(ws);
  }
  for (int i = 0; i < ws.entryCount && i < kMostSearches; ++i) ReadAroundCandidate(*engine, i, flags, data[1]);
  RunRuleTests(*engine, group, data + 2, size - 2);
  return 0;
}
