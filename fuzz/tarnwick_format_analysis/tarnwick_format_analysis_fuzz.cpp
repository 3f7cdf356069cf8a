// The format analysis of address blocks taken from the input, over a
// written word dictionary that the input may damage. The first byte picks
// what is damaged (bits 0-1: nothing, the text area of out.chr, the code
// entries of out.bin, both), whether special routes are skipped (bit 2),
// option 38 (bit 3) and whether the PO Box markers learn anew over this
// dictionary (bit 4). The second byte is the street start, the third the
// length of the block text (lines split at '\n', at most eight; readings
// in brackets as the scanner takes them); the rest damages the written
// files (testkit::DamageFile, regions every 16th part). Every line is
// analysed, then the line designator analyzer looks at each; the lexicon
// never holds more than its 240 entries. Images are exact copies, so a read
// past their end is seen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "control/line_designator_analyzer.h"
#include "control/po_box_markers.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_word_dictionary.h"
#include "written_images.h"

namespace {

using Bytes = testkit::ByteVector;

const std::map<std::string, Bytes>& WrittenFiles() {
  static const std::map<std::string, Bytes> files = [] {
    testkit::DirectoryDescription d;
    d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
    d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
    testkit::AddTarnwickWordDictionary(
        d, testkit::TarnwickWordLists({{{{"ST", "STREET"}, 1, 'N', 3},
                                        {{"AVE", "AVENUE"}, 1, 'N', 4},
                                        {{"MAIN"}, 0, 0, 5},
                                        {{"PO BOX"}, 3, 'N', 1},
                                        {{"BOX"}, 3, 'N', 2},
                                        {{"POB"}, 3, 4, 3},
                                        {{"RR"}, 4, 'N', 1},
                                        {{"HC"}, 5, 'N', 12},
                                        {{"APT"}, 2, 'N', 0},
                                        {{"TPA"}, 2, 'I', 0},
                                        {{"INC"}, 9, 'N', 0},
                                        {{"PA"}, 6, 'N', 0},
                                        {{"ALTO"}, 10, 'N', 8},
                                        {{"GENERAL DELIVERY"}, 16, 'N', 1},
                                        {{"PHB"}, 19, 'N', 0}},
                                       {{{"ATTN"}, 11, 'N', 0}, {{"N", "NORTH"}, 0, 4, 98}, {{"FL"}, 2, 'N', 7}}}));
    return testkit::DirectoryWriter(d).Files();
  }();
  return files;
}

std::vector<std::size_t> Regions(std::size_t size) {
  std::vector<std::size_t> regions;
  for (std::size_t i = 0; i < 16; ++i) regions.push_back(size * i / 16);
  return regions;
}

void PlaceImages(std::uint8_t damage, const std::uint8_t* rest, std::size_t restSize) {
  const auto& files = WrittenFiles();
  DirectoryData& dd = directoryData;
  const auto image = [&](const char* name, bool damaged) {
    const Bytes& written = files.at(name);
    return tarnwicktest::ImageOf(damaged ? testkit::DamageFile(written, Regions(written.size()), rest, restSize) : written,
                                 tarnwicktest::ImageEnd::kExact);
  };
  dd.outNdx = image("out/out.ndx", false);
  dd.outChr = image("out/out.chr", (damage & 1) != 0);
  dd.outBin = image("out/out.bin", (damage & 2) != 0);
  AmsDatabase::MapDirectorySections();
  BuildWordGroupMap();
}

std::vector<std::string> Lines(const std::uint8_t* text, std::size_t size) {
  return fuzzing::Lines(text, size, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t textSize = std::min<std::size_t>(data[2], size - 3);
  const std::uint8_t* text = data + 3;
  PlaceImages(flags & 3, text + textSize, size - 3 - textSize);
  lookupOptions.Set(Option::kProfileNineRules, (flags & 8) != 0 ? 1 : 0);
  if ((flags & 16) != 0) ReleasePoBoxFormMatcher();

  auto table = std::make_unique<InputTextTable>();
  CandidateList scanner(table.get());
  InputLines lines;
  for (std::string line : Lines(text, textSize)) lines.AddLine(line.data(), static_cast<int>(line.size()));
  if (!scanner.ScanLines(lines)) return 0;
  auto afbuf = std::make_unique<AFBUF>();
  afbuf->Clear();
  afbuf->street_start = data[1];
  DirectorySearchStep step(false, nullptr, nullptr);
  FormatAnalyzer analyzer(nullptr, afbuf.get(), table.get(), &step);
  analyzer.Reset();
  for (int calls = 0; calls < 16 && analyzer.format_analysis((flags & 4) != 0) == 0; ++calls) {
  }
  if (analyzer.lexicon->count > LexiconEntryList::kCapacity) std::abort();
  LineDesignatorAnalyzer designators(table.get(), analyzer.lexicon.get(), &analyzer);
  for (int g = 0; g < table->groupCount; ++g) {
    designators.AnalyzeLine(g);
    designators.HasMixedFormats(g);
  }
  designators.AnalyzeSecondLine(1);
  if (analyzer.lexicon->count > LexiconEntryList::kCapacity) std::abort();
  return 0;
}
