// The PO Box step and the route ZIP Codes over a small written directory
// with one of its PO Box or route images damaged by the input. The first
// byte picks the image (pob.ndx, pob.bin, rrt.ndx, rrt.bin, out.bin, none),
// the second the way: bit 0 option 0, bit 1 option 38, bit 2 option 63,
// bits 3-4 the input ZIP Code (none, 15201, 15202, 15301), bit 5 the last
// line's city, bit 6 the keyword's word (the second or the first). The
// bytes up to the first '\n' (at most 60) are the box line; the rest
// damages the image (testkit::DamageFile), its regions every 64th part of
// it; bit 7 of the way asks for a highway contract when the line is taken
// as a route line. The same line then goes through the military line step
// over the written APO ZIP Codes and their unit streets: bits 3-4 of the
// way pick its input ZIP Code (none, 09021, 09031, 15201), bit 6 the unit
// word, the input's last byte the start word. Images are exact heap
// blocks, so a read outside one is caught.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "binary_walk_streets.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/line_kind/second_control_step.h"
#include "control/route_matching.h"
#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/directory_data.h"
#include "database/open/directory_release.h"
#include "database/open/state_city_name_index.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_workspace.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

using testkit::ByteVector;
using testkit::PoBoxEntry;

constexpr const char* kImages[] = {"pob/pob.ndx", "pob/pob.bin", "rrt/rrt.ndx", "rrt/rrt.bin", "out/out.bin",
                                   "out/out.ndx", "out/out.zip"};
constexpr std::size_t kDamageable = 5;  // the last two are never damaged
constexpr std::int32_t kInputZips[] = {0, 15201, 15202, 15301};
constexpr std::size_t kLongestLine = 60;
constexpr std::int32_t kMilitaryZips[] = {0, 9021, 9031, 15201};

// A unit street of boxes low..high (packed BCD) with its add-on.
testkit::DirectoryStreet UnitStreet(const std::string& name, std::uint32_t low, std::uint32_t high,
                                    std::uint16_t addOn) {
  return {{{name}}, {tarnwicktest::WalkRecord(0, 0, 0, low, high, addOn)}};
}

testkit::DirectoryStreetData UnitStreets(std::vector<testkit::DirectoryStreet> streets) {
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  block.streets = std::move(streets);
  return testkit::DirectoryStreetData{.block = block};
}

testkit::DirectoryPoBox BoxesOf(const std::vector<ByteVector>& records, int firstText) {
  testkit::DirectoryPoBox box;
  std::size_t textAt = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (static_cast<int>(i) == firstText) textAt = 28 + box.body.size();
    box.body.insert(box.body.end(), records[i].begin(), records[i].end());
  }
  box.entries = static_cast<std::uint16_t>(records.size());
  box.nibbles = 0x31;
  box.lastLine = "PITTSB";
  if (firstText >= 0) box.firstTextRecord = static_cast<std::uint16_t>(textAt);
  return box;
}

testkit::DirectoryDescription FuzzDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA", {{"PITTSBURGH", {15201, 15202, 15203}}, {"AVALON", {15301}}}}, {"AE", {{"APO", {9021, 9031}}}}};
  d.scfs = {{.number = 90, .kind = 1, .info = {1}}};
  testkit::DirectoryPoBox more = BoxesOf({PoBoxEntry(0, 0x0907, 0, "150", ""), PoBoxEntry(0x60, 0x0030, 0x0045, "10", "20")}, -1);
  more.groups = 2;
  more.moreGroups = {{PoBoxEntry(0x08, 0x12E4, 0, "7", ""), 1}};
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {{.rural = true, .boxes = 1, .boxEntries = testkit::RouteBoxEntry(0x0101, 0x03, {"1", "99"}), .number = 2},
                   {.rural = false, .number = 14}};
  d.zips = {{.zip = 15201,
             .cities = {{0, 0, 0, 1}},
             .poBox = BoxesOf({PoBoxEntry(0, 0x0123, 0, "123", ""), PoBoxEntry(0xA0, 0x0200, 0, "1", "99"),
                               PoBoxEntry(0, 0x0700, 0, "12A", ""), PoBoxEntry(0x20, 0x0800, 0, "A1", "A9")},
                              2),
             .routes = routes},
            {.zip = 15202, .cities = {{0, 0, 0, 1}}, .poBox = more},
            {.zip = 15203, .cities = {{0, 0, 0, 1}}, .routes = routes},
            {.zip = 15301, .cities = {{0, 1, 0, 1}}, .poBox = BoxesOf({PoBoxEntry(0, 0x0555, 0, "123", "")}, -1)},
            {.zip = 9021,
             .cities = {{1, 0, 0, 1}},
             .streets = UnitStreets({UnitStreet("PSC 2050", 0x4001, 0x4999, 0x1234), UnitStreet("UNIT 3050", 0x1, 0x499, 0x3001)})},
            {.zip = 9031,
             .cities = {{1, 0, 0, 1}},
             .streets = UnitStreets({UnitStreet("PSC 2051", 0x4001, 0x4999, 0x2234), UnitStreet("UNIT 3050", 0x1, 0x199, 0x3101)})}};
  d.poBoxScfsWithoutBlock = {153};
  return d;
}

const std::map<std::string, ByteVector>& Files() {
  static const std::map<std::string, ByteVector> files = testkit::DirectoryWriter(FuzzDirectory()).Files();
  return files;
}

FileImage* DirectoryImage(std::size_t i) {
  DirectoryData& dd = directoryData;
  FileImage* images[] = {&dd.pobNdx, &dd.pobBin, &dd.rrtNdx, &dd.rrtBin, &dd.outBin, &dd.outNdx, &dd.outZip};
  return images[i];
}

void Sink(std::int64_t value) {
  static volatile std::int64_t sink = 0;
  sink = sink + value;
}

using fuzzing::Check;

// The line as a route line: its second word (reading order) as the route
// number and its last word as the box, walked over the route ZIP Codes of
// the last line, of 15201 and 15203 and of the input ZIP Code alone.
void RunRoutes(ZIP5& engine, std::uint8_t way) {
  const ::WordGroup& group = engine.TextTable().groups[0];
  RouteWorkspace& route = engine.BinaryWorkspace().route;
  route = RouteWorkspace{};
  route.request.type = (way & 0x80) != 0 ? kHighwayContractType : kRuralRouteType;
  route.request.kindCode = (way & 0x04) != 0 ? kAnyRouteKind : 2;
  PoBoxNumberText text;
  if (group.wordCount >= 2) {
    const WordAlternative& number = group.words[static_cast<std::size_t>(std::min(group.wordCount, kMaxGroupWords) - 2)];
    int count = number.length;
    engine.LineKind().LoadBoxNumberInto(text, number.LastPosition(), count);
    route.request.number = text.digitText;
    route.request.numberLength = std::min(text.length, 3);
  }
  if (group.wordCount >= 1) {
    const WordAlternative& box = group.words[0];
    int count = box.length;
    engine.LineKind().LoadBoxNumberInto(text, box.LastPosition(), count);
    route.request.boxDigits = text.digitText;
    route.request.boxLetters = text.letterText;
    route.request.boxLength = text.length;
    route.request.separator = text.hyphenCount;
  }
  route.request.addOnGiven = (way & 0x01) != 0 ? 1 : 0;
  route.request.addOns.present = route.request.addOnGiven;
  route.request.addOns.addOnCount = 1;
  route.request.addOns.addOns[0][0] = 0x01;
  route.request.addOns.addOns[0][1] = 0x01;
  const RouteRequest request = route.request;
  if (engine.LineKind().CollectRouteZipBlocks() != 0) Sink(engine.LineKind().WalkRuralRouteBlocks());
  for (const std::int32_t zip : {15201, 15203}) {
    route.request = request;
    engine.BinaryWorkspace().zipBlocks.Clear();
    engine.LineKind().AddZipBlockKey(zip);
    const int kind = engine.LineKind().WalkRuralRouteBlocks();
    Check(kind == -1 || kind == 0 || kind == 20 || kind == 36);
    route.request = request;
    Sink(engine.LineKind().MatchRuralRouteForZip(zip));
  }
  Sink(static_cast<std::int64_t>(route.results.size()) + route.foundAddOn + route.resultWord);
}

// The line as a route line read from its words: its first word (reading
// order) as the route word of a sub-code the input chooses, a box word
// when there are four words; then the walk for the alternate ZIP Code and
// the route-number spans of every word.
void RunRouteLine(ZIP5& engine, std::uint8_t way) {
  static constexpr std::uint8_t kSubCodes[] = {2, 3, 4, 5, 6, 73, 78, 9};
  ::WordGroup& group = engine.TextTable().groups[0];
  const int words = std::min(group.wordCount, kMaxGroupWords);
  if (words < 1) return;
  LexiconEntryList& list = engine.Lexicon();
  const auto give = [&list](WordAlternative& w, const LexiconCode& code, int length, int flags) {
    LexiconEntry entry;
    entry.score = 100;
    entry.length = length;
    entry.flags = flags;
    w.lexiconFirst = list.count;
    w.lexiconCount = list.Append(entry, code) ? 1 : 0;
  };
  WordAlternative& routeWord = group.words[static_cast<std::size_t>(words - 1)];
  const std::uint8_t subCode = kSubCodes[(way >> 2) & 0x07];
  give(routeWord, LexiconCode{5, subCode, static_cast<std::uint8_t>((way & 0x80) != 0 ? 11 : way % 12)},
       std::max(routeWord.length - (way & 0x03), 0), (way & 0x40) != 0 ? 4 : 0);
  if (words >= 4) give(group.words[1], LexiconCode{4, 'N', 0}, group.words[1].length, 0);
  engine.Bfbuf().route_retry = (way & 0x10) != 0 ? 1 : 0;
  engine.Afbuf().alternate_zip = (way & 0x20) != 0 ? 15201 : 15203;
  const int answer = engine.LineKind().MatchRuralRouteLine(0);
  Check(answer == 0 || answer == 1 || answer == 2);
  const RouteResultBlock& block = engine.Bfbuf().route_block;
  Check(answer != 0 || block.recordKind == 20 || block.recordKind == 36);
  Sink(block.zip + block.addOn + block.code);
  Sink(engine.LineKind().MatchRouteForAlternateZip(1, 0, 0));
  for (int i = 0; i < words; ++i) {
    int length = 1 + (way & 0x07);
    std::uint8_t fraction = 0;
    engine.LineKind().ExtendRouteSpan(length, group.words[static_cast<std::size_t>(i)], fraction);
    Check(length >= 1 && length < 40);
    Sink(length + fraction);
  }
}

// The street index and street data of the APO ZIP Codes, as the open
// leaves them.
void PlaceMilitaryStreets() {
  DirectoryData& dd = directoryData;
  dd.strrefNdx = tarnwicktest::ImageOf(Files().at("str/strref.ndx"), tarnwicktest::ImageEnd::kExact);
  const auto common = Files().find("str/commonstreets.bin");
  if (common != Files().end()) dd.commonStreetsBin = tarnwicktest::ImageOf(common->second, tarnwicktest::ImageEnd::kExact);
  dd.cycle7 = true;
  SetRecordLayoutByFormat();
  BuildWordGroupMap();
  const auto fileName = [](int file) { return "str/strbin.00" + std::to_string(file); };
  MapStreetSections([&](int file) -> std::uint64_t {
    const auto found = Files().find(fileName(file));
    return found == Files().end() ? 0 : found->second.size();
  });
  for (int file = 0; file < kStreetDataFiles; ++file) {
    const auto found = Files().find(fileName(file));
    if (found != Files().end())
      tarnwicktest::LoadStreetParts(found->second, dd.streetFiles[static_cast<std::size_t>(file)],
                                    tarnwicktest::ImageEnd::kExact);
  }
}

// The line as a military line: the word before the last (reading order)
// is the box word, the first a unit word of the value the way gives when
// bit 6 is set; the step runs from a start word the input chooses.
void RunMilitary(ZIP5& engine, std::uint8_t way, std::uint8_t start) {
  ::WordGroup& group = engine.TextTable().groups[0];
  const int words = std::min(group.wordCount, kMaxGroupWords);
  if (words < 1) return;
  LexiconEntryList& list = engine.Lexicon();
  const auto give = [&list](WordAlternative& w, const LexiconCode& code) {
    LexiconEntry entry;
    entry.score = 100;
    entry.length = w.length;
    w.lexiconFirst = list.count;
    w.lexiconCount = list.Append(entry, code) ? 1 : 0;
  };
  for (int i = 0; i < words; ++i) group.words[static_cast<std::size_t>(i)].lexiconCount = 0;
  if (words >= 2) give(group.words[1], LexiconCode{4, 'N', 0});
  if ((way & 0x40) != 0 && words >= 3)
    give(group.words[static_cast<std::size_t>(words - 1)], LexiconCode{6, 'N', static_cast<std::uint8_t>(way & 0x07)});
  AFBUF& afbuf = engine.Afbuf();
  afbuf.zip = kMilitaryZips[(way >> 3) & 0x03];
  afbuf.zip_present = afbuf.zip != 0 ? 1 : 0;
  afbuf.city.Init(0, (way & 0x20) != 0 ? 0 : 1);
  const WordAlternative& first = group.words[static_cast<std::size_t>(start % words)];
  const int position = (start & 0x80) != 0 ? first.first + (start & 0x0F) - 4 : first.first;
  const int answer = engine.SecondControl().MilitaryLine().MilitaryLineStep(position);
  const BFBUF& bfbuf = engine.Bfbuf();
  Check(answer == 0 || answer == 2);
  Check(answer != 0 || bfbuf.result_code == 0);
  Check(answer != 0 || bfbuf.military == 0 || bfbuf.match.zip == 9021 || bfbuf.match.zip == 9031);
  Check(answer == 0 || bfbuf.result_code == 24 || bfbuf.result_code == 101 || bfbuf.result_code == -9);
  Sink(bfbuf.match.zip + bfbuf.match.addon + engine.StreetWorkspace().stepResult);
}

// The box line through the readings, the captures, the route ZIP Codes and
// the PO Box step.
void RunLine(ZIP5& engine, const std::string& line, std::uint8_t way, std::uint8_t start) {
  InputLines lines;
  std::string text = line;
  lines.AddLine(text.data(), static_cast<int>(text.size()));
  if (!engine.Candidates().ScanLines(lines)) return;
  InputTextTable& table = engine.TextTable();
  AFBUF& afbuf = engine.Afbuf();
  afbuf.Clear();
  afbuf.zip = kInputZips[(way >> 3) & 0x03];
  afbuf.zip_present = afbuf.zip != 0 ? 1 : 0;
  afbuf.city.Init((way & 0x20) != 0 ? 0 : -1, (way & 0x20) != 0 ? 0 : -1);
  std::array<char, 64> out{};
  for (int p = -1; p <= table.positionCount; p += 3) {
    Sink(engine.EnumerateReadings(p, 3, out.data(), static_cast<int>(out.size()), 16, (p & 1) != 0, false));
    Sink(engine.EnumerateReadings(p, 9, out.data(), 12, 16, true, true));
    Sink(engine.PositionClassPattern(p, 10));
    int n = 4;
    engine.LineKind().CaptureBoxNumber(p, n);
    std::uint8_t packed = 0;
    std::uint8_t second = 0;
    n = 12;
    engine.LineKind().CaptureBoxNumberText(p, n, packed, second, (p & 2) != 0);
    Sink(packed + second + n);
  }
  Sink(engine.LineKind().CollectRouteZipBlocks());
  Sink(static_cast<std::int64_t>(engine.BinaryWorkspace().zipBlocks.Zips().size()));
  ::WordGroup& group = table.groups[0];
  const int word = (way & 0x40) != 0 || group.wordCount < 2 ? 0 : 1;
  if (group.wordCount < 1) return;
  WordAlternative& keyword = group.words[static_cast<std::size_t>(word)];
  LexiconEntryList& list = engine.Lexicon();
  LexiconEntry entry;
  entry.score = 100;
  entry.length = keyword.length;
  keyword.lexiconFirst = list.count;
  keyword.lexiconCount = list.Append(entry, LexiconCode{3, 'N', 0}) ? 1 : 0;
  const int answer = engine.LineKind().MatchPoBox(keyword.first);
  const PoBoxResult& result = engine.BinaryWorkspace().poBox.result;
  Check(answer == 0 || answer == 2);
  Check(answer != 0 || (result.recordTypeCode == 48 && result.present == 1));
  Sink(result.zip + result.addOn + result.resultCode);
  RunRoutes(engine, way);
  RunRouteLine(engine, way);
  RunMilitary(engine, way, start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t way = data[1];
  const std::uint8_t start = data[size - 1];
  std::size_t lineEnd = 2;
  while (lineEnd < size && lineEnd - 2 < kLongestLine && data[lineEnd] != '\n') ++lineEnd;
  const std::string line(reinterpret_cast<const char*>(data + 2), lineEnd - 2);
  const std::size_t rest = std::min(lineEnd + 1, size);
  const std::size_t damaged = data[0] % (kDamageable + 1);
  const LookupOptions saved = lookupOptions;
  lookupOptions.Set(Option::kPartialDirectory, (way & 0x01) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kProfileNineRules, (way & 0x02) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kInputAddOnRules, (way & 0x04) != 0 ? 1 : 0);
  for (std::size_t i = 0; i < std::size(kImages); ++i) {
    const ByteVector& original = Files().at(kImages[i]);
    if (i != damaged) {
      *DirectoryImage(i) = tarnwicktest::ImageOf(original, tarnwicktest::ImageEnd::kExact);
      continue;
    }
    std::vector<std::size_t> regions;
    for (std::size_t at = 0; at < original.size() && regions.size() < 64;
         at += std::max<std::size_t>(original.size() / 64, 1))
      regions.push_back(at);
    if (regions.empty()) regions.push_back(0);
    *DirectoryImage(i) = tarnwicktest::ImageOf(testkit::DamageFile(original, regions, data + rest, size - rest),
                                               tarnwicktest::ImageEnd::kExact);
  }
  DirectoryData& dd = directoryData;
  dd.formatVersion = 6;
  dd.cycle = 11;
  dd.newFormat = true;
  AmsDatabase::MapDirectorySections();
  PlaceMilitaryStreets();
  BuildStateCityIndexAndSegmentMap();
  MakeBlockCacheSlots(2);
  MakeBlockCacheLocks();
  {
    ZIP5 engine;
    AllocateBlockCaches(engine.Database().ScfList());
    LookupResult result;
    engine.lookupContext.currentResult = &result;
    RunLine(engine, line, way, start);
    engine.Database().ReleaseCurrentBlocks();
  }
  for (const BlockCache* cache : {&blockCaches.poBox, &blockCaches.ruralRoute})
    for (const BlockCacheSlot& slot : cache->slots) Check(slot.holders == 0);
  ReleaseStateCityIndexAndSegmentMap();
  ReleaseBlockCaches();
  ReleaseDirectoryData();
  lookupOptions = saved;
  return 0;
}
