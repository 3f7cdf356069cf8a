// The street candidate matcher over address blocks taken from the input,
// analysed over a written word dictionary of street, unit, level, box and
// mailbox words. The first byte sets options 38, 26 and 28 (bits 0-2), the
// Puerto Rico flag (bit 3), the level search flag (bit 4) and the format
// analyzer's mark (bit 5); the second is the current group, the third and
// fourth the span of the pass, the fifth the length of the block text
// (lines split at '\n', at most six; readings in brackets as the scanner
// takes them); the rest picks words and spans for the locators and the
// builders, a house-number token and a trim, and sets the city end and
// ZIP positions. Every choice stays within its buffers (40 text bytes and
// 10 classes, one more for a designator letter), the number-sign record
// within its 20 signs and a token within its 10 positions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "control/line_designator_analyzer.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_word_dictionary.h"
#include "written_images.h"

namespace {

void PlaceDictionary() {
  fuzzing::Once([] {
    testkit::DirectoryDescription d;
    d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
    d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
    testkit::AddTarnwickWordDictionary(
        d, testkit::TarnwickWordLists({{{{"ST", "STREET"}, 0, 'N', 3},
                                        {{"AVE", "AVENUE"}, 0, 'N', 4},
                                        {{"RD"}, 0, 'N', 5},
                                        {{"N", "NORTH"}, 1, 1, 2},
                                        {{"APT"}, 2, 'N', 8},
                                        {{"TPA"}, 2, 'I', 8},
                                        {{"STE"}, 2, 'N', 11},
                                        {{"REAR"}, 2, 'N', 3},
                                        {{"FRNT"}, 2, 'N', 2},
                                        {{"BLD"}, 2, 4, 21},
                                        {{"UNIT"}, 2, 'N', 19},
                                        {{"HALL"}, 0, 'N', 17},
                                        {{"FL", "FLOOR"}, 10, 'N', 1},
                                        {{"BSMT"}, 10, 'N', 2},
                                        {{"CONCOURSE"}, 10, 'N', 3},
                                        {{"PO BOX"}, 3, 'N', 1},
                                        {{"BOX"}, 3, 'N', 2},
                                        {{"PMB"}, 19, 'N', 0},
                                        {{"PISO"}, 10, 'N', 1},
                                        {{"CALLE"}, 0, 'N', 189}}}));
    const auto files = testkit::DirectoryWriter(d).Files();
    directoryData.outNdx = tarnwicktest::ImageOf(files.at("out/out.ndx"), tarnwicktest::ImageEnd::kExact);
    directoryData.outChr = tarnwicktest::ImageOf(files.at("out/out.chr"), tarnwicktest::ImageEnd::kExact);
    directoryData.outBin = tarnwicktest::ImageOf(files.at("out/out.bin"), tarnwicktest::ImageEnd::kExact);
    AmsDatabase::MapDirectorySections();
    BuildWordGroupMap();
  });
}

std::vector<std::string> Lines(const std::uint8_t* text, std::size_t size) {
  return fuzzing::Lines(text, size, 6);
}

// The input's control bytes after the text, read in turn; 0 once used up.
class ControlBytes : public fuzzing::ByteReader {
 public:
  using ByteReader::ByteReader;
  // A signed position around the table, reaching past both ends.
  int Position() { return (Byte() << 3 | Byte() >> 5) - 40; }
};

void CheckChoices(const StreetCandidateMatcher& matcher) {
  for (const StreetChoice& c : matcher.choices) {
    // Records and the combination of two choices extend texts by design.
    if (c.fromRecord != 0 || c.exactOnly != 0) continue;
    if (c.text.size() > 41 || c.secondText.size() > 41 || c.thirdText.size() > 11) std::abort();
    if (c.extraText1.size() > 10 || c.extraText2.size() > 40 || c.extraText3.size() > 40) std::abort();
  }
  if (matcher.numberSigns->count < 0 || matcher.numberSigns->count > NumberSignSpanRecord::kCapacity) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  PlaceDictionary();
  const std::uint8_t flags = data[0];
  const std::size_t textSize = std::min<std::size_t>(data[4], size - 5);
  const std::uint8_t* text = data + 5;
  ControlBytes control(text + textSize, size - 5 - textSize);
  lookupOptions.Set(Option::kProfileNineRules, (flags & 1) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kStreetMatchRules, (flags & 2) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kWideningRules, (flags & 4) != 0 ? 1 : 0);

  auto table = std::make_unique<InputTextTable>();
  CandidateList scanner(table.get());
  InputLines lines;
  for (std::string line : Lines(text, textSize)) lines.AddLine(line.data(), static_cast<int>(line.size()));
  if (!scanner.ScanLines(lines)) return 0;
  auto afbuf = std::make_unique<AFBUF>();
  afbuf->Clear();
  DirectorySearchStep step(false, nullptr, nullptr);
  FormatAnalyzer analyzer(nullptr, afbuf.get(), table.get(), &step);
  analyzer.Reset();
  for (int calls = 0; calls < 16 && analyzer.format_analysis(false) == 0; ++calls) {
  }
  LineDesignatorAnalyzer designators(table.get(), analyzer.lexicon.get(), &analyzer);
  for (int g = 0; g < table->groupCount; ++g) designators.AnalyzeLine(g);

  afbuf->puerto_rico = (flags & 8) != 0 ? 1 : 0;
  afbuf->city_end_position = control.Byte() % 64;
  afbuf->zip_position = control.Byte() % 64;
  if ((flags & 32) != 0) {
    analyzer.pbpFound = 1;
    analyzer.pbpPosition = control.Position();
  }
  auto bfbuf = std::make_unique<BFBUF>();
  auto binary = std::make_unique<BinaryMatchWorkspace>();
  // The workspace is large: one serves every input, reset as for a lookup.
  static const auto workspace = std::make_unique<StreetMatchWorkspace>();
  workspace->ResetForLookup();
  StreetCandidateMatcher matcher(nullptr, bfbuf.get(), table.get(), analyzer.lexicon.get(), workspace.get(), afbuf.get(),
                                 binary.get(), &analyzer, &designators);
  matcher.levelSearchFlag = (flags & 16) != 0 ? 1 : 0;
  const int currentGroup = static_cast<std::int8_t>(data[1]) % 8;
  workspace->wordGroup = currentGroup;
  workspace->routeStarts[0] = control.Position();
  workspace->mailboxStart = control.Position();
  workspace->mailboxWord = control.Byte() % 8;
  workspace->mailboxLength = control.Byte() % 8;

  // The locators as the second control step and the street search use them.
  for (int g = 0; g < table->groupCount; ++g) {
    const WordGroup& group = table->groups[static_cast<std::size_t>(g)];
    if (group.wordCount <= 0) continue;
    const int start = group.words[0].first;
    for (int i = 0; i < group.formatCount && i < 6; ++i) {
      if (group.formats[static_cast<std::size_t>(i)][0] == 4) matcher.LocateDesignatorSpan(start);
      if (group.formats[static_cast<std::size_t>(i)][0] == 6) matcher.LocateStreetNameSpan(start);
    }
    matcher.FindDesignatorInGroup(bfbuf->span_state, g);
    const WordAlternative& picked = group.words[static_cast<std::size_t>(control.Byte() % group.wordCount)];
    matcher.IsDesignatorWord(picked, g);
    matcher.RejectsStreetWord(picked, g, currentGroup);
    matcher.RejectsSpan(picked, group.wordCount, g, currentGroup);
    if ((control.Byte() & 1) != 0) matcher.MarkDesignatorFromWord(picked);
  }
  matcher.LocateDesignatorSpan(control.Position());
  matcher.LocateStreetNameSpan(control.Position());

  // The passes.
  for (int pass = 0; pass < 3; ++pass) {
    matcher.CompareCandidates(currentGroup, static_cast<std::int8_t>(data[2]) + pass, data[3] % 16);
    CheckChoices(matcher);
  }
  const int last = control.Position();
  const int count = control.Byte() % 48 - 4;
  const int mode = control.Byte();
  matcher.AddCandidatesFromInput(last, count, (mode & 1) != 0, mode >> 4, (mode & 2) != 0, (mode & 4) != 0,
                                 (mode & 8) != 0);
  CheckChoices(matcher);
  // A house-number token of the input's bytes, then the first choice trimmed.
  HouseNumberToken token;
  token.count = control.Byte() % 11;
  for (auto& cls : token.classes) cls = static_cast<std::uint8_t>(control.Byte() % 16);
  for (std::size_t i = 0; i < token.readings.size(); ++i) {
    token.readings[i] = static_cast<std::uint8_t>(control.Byte());
    token.text[i] = static_cast<std::uint8_t>(48 + i % 10);
  }
  token.form = control.Byte() % 3;
  token.position = control.Position();
  if ((mode & 32) != 0) matcher.ClearCandidates();
  matcher.AddHouseNumberChoice(token);
  if (token.count < 0 || token.count > HouseNumberToken::kPositions) std::abort();
  CheckChoices(matcher);
  if ((mode & 64) != 0 && !matcher.choices.empty()) {
    // The trimmed choice is a part of the first choice, which may have been
    // a combination of two.
    const StreetChoice first = matcher.choices.front();
    matcher.TrimFirstChoice(control.Byte() % 14 - 2);
    if (matcher.choices.size() > 1) std::abort();
    if (!matcher.choices.empty() && (!first.text.starts_with(matcher.choices[0].text) ||
                                     !first.secondText.starts_with(matcher.choices[0].secondText))) {
      std::abort();
    }
  } else {
    CheckChoices(matcher);
  }
  if (matcher.choices.size() >= 2) matcher.CombineLeadingChoices();
  std::int32_t changed = 0;
  if (!matcher.choices.empty()) matcher.FilterChoicesByText(matcher.choices.back().text, changed, (mode & 16) != 0);
  matcher.ResetForLookup();
  matcher.ClearSpanCopy();
  return 0;
}
