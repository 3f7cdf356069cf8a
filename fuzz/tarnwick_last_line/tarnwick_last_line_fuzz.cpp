// Feeds arbitrary address blocks to the last-line steps, over a written
// directory of a few states, cities, ZIP Code prefixes and foreign regions.
// The first eight bytes choose the options (6, 11, 18, 22, 25, 26, 28, 38)
// and the decided last-line values the checks read; the rest, split at line
// feeds, are the lines. The lines then run through the whole first control
// step.
// Whatever they hold, the token list keeps within its five entries and the
// table, every step answers within its codes and nothing reads or writes
// outside a buffer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "control/foreign_region_filter.h"
#include "control/last_line/last_line_stage.h"
#include "control/last_line_records.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/mail_processing_timeout.h"
#include "lookup/zip5.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_name_lists.h"
#include "written_images.h"

namespace {

using fuzzing::Check;

// FilterEachWord tries each of these types on each word. A type for which
// ForeignRegionFilter::Create answers null is passed over, so a number without a filter does no
// harm in this list.
constexpr std::array<int, 8> kRegionTypes = {1, 7, 50, 145, 162, 200, 110, 0};
// The two quote marks close themselves, so IsInsideBrackets is also asked with the same character
// as open and close.
constexpr std::array<std::pair<char, char>, 6> kBracketPairs = {
    {{'(', ')'}, {'<', '>'}, {'{', '}'}, {'[', ']'}, {'"', '"'}, {'\'', '\''}}};

// An engine that carries its own result. The member is built before the constructor body runs, so
// currentResult points at a finished object and holds for as long as the engine lives. A copied
// engine would still point at the result of the one it was copied from.
class FuzzEngine : public ZIP5 {
 public:
  FuzzEngine() { lookupContext.currentResult = &result; }
  LookupResult result;
};

// The count handed out, the stored count and zip_present must agree. The caller starts count at
// -1, so a search that leaves it unset fails the first check. Both ends of a token are positions
// in the table, at most positionCount - 1.
void CheckTokens(FuzzEngine& engine, int count) {
  const AFBUF& a = engine.Afbuf();
  const InputTextTable& table = engine.TextTable();
  Check(count >= 0 && count <= AFBUF::kZipTokens && a.zipTokenCount == count);
  Check(a.zip_present == (count > 0 ? 1 : 0));
  for (int i = 0; i < count; ++i) {
    const ZipToken& t = a.zipTokens[static_cast<std::size_t>(i)];
    Check(t.lowest >= 0 && t.lowest < table.positionCount && t.highest >= 0 && t.highest < table.positionCount);
    Check(t.digitCount > 0);
  }
}

// PackZipReadings takes no token, so it has to follow the ReadZipDigits call for the same one; a
// negative answer skips the packing. The two flags exclude each other, because a code of zeros
// throughout cannot also begin with 001.
void ReadEachToken(FuzzEngine& engine) {
  const AFBUF& a = engine.Afbuf();
  for (int i = 0; i < a.zipTokenCount; ++i) {
    if (engine.LastLine().ReadZipDigits(a.zipTokens[static_cast<std::size_t>(i)].highest) < 0) continue;
    engine.LastLine().PackZipReadings();
    Check(a.zip_all_zero <= 1 && a.zip_prefix_001 <= 1 && (a.zip_all_zero & a.zip_prefix_001) == 0);
  }
}

// Here knobs starts at the second input byte, so the highest index used, 4, is still within the
// eight bytes the entry point demands. The answers are not compared; the calls are made for what
// they read around each word.
void FilterEachWord(FuzzEngine& engine, const std::uint8_t* knobs) {
  const InputTextTable& table = engine.TextTable();
  DirectoryMatch match;
  match.status = knobs[0] % 3;
  match.callerWords[0] = knobs[1] % 9;
  for (int g = 0; g < table.groupCount; ++g) {
    const WordGroup& group = *table.WordGroup(g);
    for (int w = 0; w < group.wordCount && w < kMaxGroupWords; ++w) {
      const WordAlternative& word = group.words[static_cast<std::size_t>(w)];
      // Length and first position come from the word itself, while the knob values need not fit
      // it: a knobs[3] of 200 gives 600, and a knobs[4] of 200 gives 90.
      const ForeignMatch m{word.length, knobs[2] % 4, 0, 0, word.first, knobs[3] * 3, knobs[4] % 110};
      for (const int type : kRegionTypes) {
        const auto filter = ForeignRegionFilter::Create(type);
        if (filter != nullptr) filter->Accept(m, match, engine.Afbuf(), table);
      }
      for (const auto& [open, close] : kBracketPairs) engine.IsInsideBrackets(word, open, close);
      CityMatch city;
      city.highPosition = word.LastPosition();
      city.length = word.length;
      engine.LastLine().ReadsChicagoJunction(city, "CHICAGO HT");
      engine.LastLine().ReadsIllinoisEnding(city, "IL", false);
      engine.LastLine().ReadsNewMexico(city, "N MEX", 2, "TEXICO", false);
    }
  }
}

// Overwrites the decided values with knob values, so it has to run after the steps that work them
// out. The remainder less 2 lets a position fall up to two places outside the table at either end:
// with 20 positions span is 24, a knob of 0 gives -2 and one of 23 gives 21.
void CheckLastLine(FuzzEngine& engine, const std::uint8_t* knobs) {
  AFBUF& a = engine.Afbuf();
  const int span = engine.TextTable().positionCount + 4;
  a.zip_kind = knobs[0] % 5;
  a.state_position = knobs[1] % span - 2;
  a.city_position = knobs[2] % span - 2;
  a.city_end_position = knobs[3] % span - 2;
  a.zip_end_position = knobs[4] % span - 2;
  a.unreadable_zip_digits = knobs[5] % 3;
  a.city_match_word = knobs[6] & 1;
  a.city_word_flag = (knobs[6] >> 1) & 1;
  a.stateCandidates[0].fromZipList = (knobs[6] >> 2) & 1;
  a.zip_on_file = (knobs[6] >> 3) & 1;
  engine.LastLineIsDoubtful();
  engine.StateWordIsZipWord();
  engine.WordsBeforeCity();
  Check(a.zip_present == 0 || a.zip_present == 1);
}

// Sixteen comparisons on one pair, with the eight bytes used twice, so the second half meets the
// same records again with a later index and the state the first half left. A byte of 0x35 gives
// city 1, state 1, exact 0x80, length 6, points 26 of 60 and quality 81.
void CompareCities(FuzzEngine& engine, const std::uint8_t* knobs) {
  CityMatchPair pair;
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t k = knobs[i % 8];
    // Fetched anew in each round, because the comparison is given the whole pair and the record to
    // fill is whichever one is current by then.
    CityMatch& c = *pair.current;
    c = CityMatch{};
    c.cityIndex = k % 4;
    c.stateCode = (k >> 2) % 3;
    c.exact = (k & 0x10) != 0 ? 0x80 : 0;
    c.length = 3 + k % 5;
    c.points = 20 + (k >> 3) % 40;
    c.maxPoints = 60;
    c.quality = 60 + (k * 7) % 70;
    c.prefixDigitsMatched = (k >> 1) % 4;
    c.suffixDigits = (k >> 4) % 3;
    c.startWordGroup = k % 8;
    const int answer = engine.LastLine().CompareCityMatch(pair, (k & 0x20) != 0, i);
    Check(answer >= -1 && answer <= 1);
    Check(engine.Afbuf().cityAlternativeCount >= 0 && engine.Afbuf().cityAlternativeCount <= AFBUF::kCityAlternatives);
  }
}

// Index, counted from zero, of CANADA in FuzzStateNames: the six names before it are domestic.
// Adding or moving a name there means changing this number too.
constexpr std::int32_t kFirstForeign = 6;

// The written directory's images, placed once for the whole run.
void PlaceDirectory() {
  // The directory data is global and shared by all inputs, so it is placed a single time. The
  // images, cycle and format are set before the sections are mapped and the index is built from
  // them.
  fuzzing::Once([] {
    testkit::DirectoryDescription d;
    d.states = {{"AE", {{.name = "APO", .zips = {9001}}}},
                {"PA", {{.name = "PITTSBURGH", .zips = {15201, 15202}}, {.name = "ASPINWALL", .zips = {15215}}}},
                {"IL", {{.name = "CHICAGO HT", .zips = {60411}}, {.name = "KELLY", .zips = {60412}}}}};
    // Each city is named by its state's index and its own index within that state, as listed
    // above: {1, 1} is ASPINWALL in PA. Reordering the states or cities changes what these pairs
    // mean.
    d.zips = {{.zip = 9001, .cities = {{0, 0}}, .flags = 0x40},
              {.zip = 15201, .cities = {{1, 0}}},
              {.zip = 15202, .cities = {{1, 0, 0, 1}}},
              {.zip = 15215, .cities = {{1, 1}}},
              {.zip = 60411, .cities = {{2, 0}}},
              {.zip = 60412, .cities = {{2, 1}}}};
    // Three-digit prefix, number of states, then their indexes. Prefix 152 lists both PA and IL
    // although its ZIP Codes are all in PA, so one prefix leaves two states to choose from.
    d.scfs = {{90, 1, {0}}, {152, 2, {1, 2}}, {604, 1, {2}}, {6, 1, {1}}};
    d.regions = std::vector<testkit::DirectoryRegion>{{1, 0, 1}, {2, 5, 20}, {3, 0, 162}, {4, 0, 200}};
    const auto files = testkit::DirectoryWriter(d).Files();
    DirectoryData& dd = directoryData;
    const std::pair<FileImage*, const char*> named[] = {{&dd.outNdx, "out/out.ndx"},
                                                        {&dd.outChr, "out/out.chr"},
                                                        {&dd.outBin, "out/out.bin"},
                                                        {&dd.outZip, "out/out.zip"}};
    for (const auto& [image, name] : named) *image = tarnwicktest::ImageOf(files.at(name), tarnwicktest::ImageEnd::kExact);
    dd.cycle = static_cast<std::int8_t>(d.cycle);
    dd.formatVersion = static_cast<std::int8_t>(d.format);
    dd.newFormat = true;
    AmsDatabase::MapDirectorySections();
    BuildStateCityIndexAndSegmentMap();
  });
}

// Built at the first call and kept for the run. Each name gets a group of its own, so IL and ILL
// count as two entries, and the order of the list decides which are foreign.
const std::vector<std::uint8_t>& FuzzStateNames() {
  static const std::vector<std::uint8_t> names = [] {
    std::vector<testkit::TarnwickDirectoryGroup> groups;
    for (const char* name : {"AE", "PA", "IL", "ILL", "NY", "N MEX", "CANADA", "ONTARIO", "MEXICO", "GREECE"})
      groups.push_back(testkit::TarnwickDirectoryGroup::Names({name}));
    return testkit::TarnwickGroupDirectory(groups);
  }();
  return names;
}

const std::vector<std::uint8_t>& FuzzSpecialNames() {
  static const std::vector<std::uint8_t> names = testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"APO"}), testkit::TarnwickDirectoryGroup::Names({"FPO"})});
  return names;
}

// The state and city steps for each token (or the first word group).
void StateAndCity(FuzzEngine& engine) {
  AFBUF& a = engine.Afbuf();
  // Without a token the steps still run once, with index 0.
  const int tries = a.zipTokenCount > 0 ? a.zipTokenCount : 1;
  for (int t = 0; t < tries; ++t) {
    // Each try starts from empty candidates, alternatives and reject mark, so the counts checked
    // below belong to this token alone. Only an answer of 0 from the state step leads on to the
    // city step.
    a.ClearStateArea();
    a.cityAlternativeCount = 0;
    a.last_line_reject = 0;
    const int r = engine.LastLine().FindStateCandidates(t);
    Check(r >= -1 && r <= 2);
    Check(a.stateCandidateCount >= 0 && a.stateCandidateCount <= AFBUF::kStateCandidates);
    if (r != 0) continue;
    const int c = engine.LastLine().city_processor(nullptr);
    Check(c >= -1 && c <= 2);
    Check(engine.lookupContext.stepTimer.Depth() == 0);
    Check(a.cityAlternativeCount >= 0 && a.cityAlternativeCount <= AFBUF::kCityAlternatives);
  }
}

// The whole first control step over the same lines, on a fresh engine: it
// answers within its codes, closes its timer and leaves positions and the
// ZIP Code kind in range.
void ControlStep(InputLines& lines) {
  // A new engine keeps the values forced by CheckLastLine and CompareCities out of this run, so
  // the lines must be scanned and the name lists set again.
  FuzzEngine engine;
  if (!engine.Candidates().ScanLines(lines)) return;
  engine.Afbuf().Clear();
  engine.Bfbuf().Clear();
  engine.LastLine().stateNames = FuzzStateNames();
  engine.LastLine().specialNames = FuzzSpecialNames();
  engine.LastLine().firstForeignCode = kFirstForeign;
  const int r = engine.a_control_processor(&lines);
  const AFBUF& a = engine.Afbuf();
  const InputTextTable& table = engine.TextTable();
  Check(r >= -1 && r <= 1);
  Check(engine.lookupContext.stepTimer.Depth() == 0);
  Check(engine.result.terminationCode >= 0 && engine.result.terminationCode < 256);
  Check(a.zip_kind >= 0 && a.zip_kind <= 4);
  // With an empty table the upper limit is still 1, so both -1 and 0 pass.
  Check(a.street_start >= -1 && a.street_start < std::max(table.positionCount, 1));
  Check(a.zip_spans.count >= 0 && a.zip_spans.count <= CodeSpanList::kCapacity);
  Check(engine.result.inputZip.back() == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  // The options are global, so they go back to their defaults before the bits of the first byte
  // are applied; otherwise an input could depend on the one before it.
  lookupOptions = LookupOptions{};
  lookupOptions.Set(Option::kForeignRegionFilter, data[0] & 1);
  lookupOptions.Set(Option::kStreetMatchRules, (data[0] >> 1) & 1);
  lookupOptions.Set(Option::kWideningRules, (data[0] >> 2) & 1);
  lookupOptions.Set(Option::kProfileNineRules, (data[0] >> 3) & 1);
  lookupOptions.Set(Option::kForeignRegions, (data[0] >> 4) & 1);
  lookupOptions.Set(Option::kSixStateCandidates, (data[0] >> 5) & 1);
  lookupOptions.Set(Option::kZipMove, (data[0] >> 6) & 1);
  lookupOptions.Set(Option::kPartialProfileRules, (data[0] >> 7) & 1);
  PlaceDirectory();
  InputLines lines;
  for (std::string& line : fuzzing::Lines(data + 8, size - 8)) {
    lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  FuzzEngine engine;
  if (!engine.Candidates().ScanLines(lines)) return 0;
  engine.Afbuf().Clear();
  engine.Bfbuf().Clear();
  int count = -1;
  engine.LastLine().FindZipTokens(count);
  CheckTokens(engine, count);
  ReadEachToken(engine);
  engine.LastLine().stateNames = FuzzStateNames();
  engine.LastLine().specialNames = FuzzSpecialNames();
  engine.LastLine().firstForeignCode = kFirstForeign;
  // ReadEachToken leaves the readings of a later token behind when there are several, so the first
  // token is read and packed again before the state search starts with it.
  if (count > 0) {
    engine.LastLine().ReadZipDigits(engine.Afbuf().zipTokens[0].highest);
    engine.LastLine().PackZipReadings();
  }
  StateAndCity(engine);
  FilterEachWord(engine, data + 1);
  CheckLastLine(engine, data + 1);
  // Takes the input from its first byte, not its second, so the option bits also shape the first
  // city record.
  CompareCities(engine, data);
  ControlStep(lines);
  return 0;
}
