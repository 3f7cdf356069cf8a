// The address-block parser over the sample dictionary and City-State data
// set: 10,000 generated blocks of every delivery form, each loaded, its last
// line searched and resolved, its delivery line chosen and parsed and its
// readings and units walked, as the matching module prepares an address.
//
//   BM_ParseBlocks   the addresses as free-form blocks
//   BM_ParseFields   the same addresses as separate fields (with the repair
//                    of the two address lines)
//
// Counters: blocks per second on one thread, instructions per block (from
// the hardware counter over the timed loop where the machine has one, else
// from a counted run: "bench_address_block_parser count" under callgrind,
// collecting inside its second pass over the blocks only), allocations and
// bytes allocated per address (counted by the replaced global operator new,
// over the timed loop only), and the peak resident memory of the process
// (KiB). After the benchmarks a line gives the instructions per block beside
// the figure before the token groups were read by span and the goal.
//
// "bench_address_block_parser dump FILE" runs no benchmark: it writes what
// the parser answers for each address of the corpus (as a block, then as
// fields) into FILE, one line per delivery-line choice, reading and line, so
// that two builds can be compared byte for byte.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/TokenListProcessor.h"
#include "testing/address_corpus.h"
#include "testing/counted_allocations.h"
#include "testing/instruction_count.h"
#include "testing/parser_harness.h"

namespace {

namespace P = AddressMatching::Parsing;

constexpr std::size_t kBlocks = 10000;

struct Corpus {
  testkit::SampleAddressData data;
  std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(kBlocks, 20261214);
};

// Made once, by the first benchmark, and kept to the end of the process.
Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

double PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// What the matching attempts read of a chosen line: every reading and every
// unit.
std::int64_t WalkReadings(P::CAddressBlockParser& parser) {
  std::int64_t seen = 0;
  if (!parser.SelectFirstAlternative()) return seen;
  do {
    ++seen;
    for (bool unit = parser.SelectFirstUnit(); unit; unit = parser.SelectNextUnit()) ++seen;
  } while (parser.SelectNextAlternative());
  return seen;
}

// Parses every address of the corpus per iteration; parse(harness, block)
// loads one address and chooses its delivery line.
// Instructions per block of the blocks as free-form blocks: from the
// hardware counter over BM_ParseBlocks' loop, else from a counted run's pass
// over the blocks (-1: not counted).
struct InstructionFigure {
  double figure = -1;
  const char* source = "";
};
InstructionFigure blockInstructions;

// Parses every block of the corpus once, as BM_ParseBlocks does.
void ParseBlocksOnce(const Corpus& corpus, testkit::ParserHarness& harness) {
  for (const testkit::AddressBlock& block : corpus.blocks) {
    if (harness.ParseBlockLines(block.lines)) benchmark::DoNotOptimize(WalkReadings(harness.Parser()));
  }
}

// The instructions per block of the second of two passes, counted by
// callgrind in "bench_address_block_parser count": the first pass fills
// what the parser keeps from block to block, as the timed loop's first
// iteration does.
constexpr const char* kCountedPass = "blockbench::CountedPass*";
constexpr double kInstructionsBefore = 36000;
constexpr double kInstructionsGoal = 18000;

// freeForm: the addresses are parsed as blocks (the counted run's form).
template <class Parse>
void ParseCorpus(benchmark::State& state, bool freeForm, Parse parse) {
  Corpus& corpus = TheCorpus();
  if (!corpus.data.Loaded()) {
    state.SkipWithError("the sample data did not load");
    return;
  }
  P::CTokenListProcessor processor;
  testkit::ParserHarness harness(processor, &corpus.data.cityState);
  std::int64_t blocks = 0;
  testkit::HardwareInstructionCounter instructions;
  const testkit::AllocationCounts before = testkit::ThreadAllocations();
  instructions.Start();
  for (auto _ : state) {
    for (const testkit::AddressBlock& block : corpus.blocks) {
      if (parse(harness, block)) benchmark::DoNotOptimize(WalkReadings(harness.Parser()));
      ++blocks;
    }
  }
  const std::uint64_t counted = instructions.Stop();
  const testkit::AllocationCounts after = testkit::ThreadAllocations();
  const double perAddress = blocks > 0 ? 1.0 / static_cast<double>(blocks) : 0.0;
  state.counters["blocks_per_second"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  if (instructions.Available()) {
    const double figure = static_cast<double>(counted) * perAddress;
    state.counters["instructions_per_block"] = figure;
    if (freeForm) blockInstructions = {figure, "hardware counter"};
  } else if (freeForm && blockInstructions.figure >= 0) {
    state.counters["instructions_per_block"] = blockInstructions.figure;
  }
  state.counters["allocs_per_address"] = static_cast<double>(after.count - before.count) * perAddress;
  state.counters["bytes_per_address"] = static_cast<double>(after.bytes - before.bytes) * perAddress;
  state.counters["peak_rss_kib"] = PeakResidentKiB();
}

void BM_ParseBlocks(benchmark::State& state) {
  ParseCorpus(state, true, [](testkit::ParserHarness& harness, const testkit::AddressBlock& block) {
    return harness.ParseBlockLines(block.lines);
  });
}
BENCHMARK(BM_ParseBlocks)->Unit(benchmark::kMillisecond);

void BM_ParseFields(benchmark::State& state) {
  ParseCorpus(state, false, [](testkit::ParserHarness& harness, const testkit::AddressBlock& b) {
    return harness.ParseFields({b.urbanization, b.firm, b.deliveryLine, b.secondLine,
                                b.city + " " + b.state + " " + b.zip});
  });
}
BENCHMARK(BM_ParseFields)->Unit(benchmark::kMillisecond);

// The dump: every answer a matching attempt can ask of the parser.
std::string NumberText(const AddressMatching::DataTypes::CAddressNumber& number) {
  std::string text = std::to_string(number.GetSectionCount()) + (number.IsInvalid() ? "I[" : "[");
  for (int i = 0; i < number.GetSectionCount(); ++i) {
    text += number.GetSectionText(i) + "/" + std::to_string(number.GetSectionType(i)) + ",";
  }
  return text + "]";
}

std::string KeysText(const AddressMatching::DataFiles::CNormStringKeyList& keys) {
  std::string text = "{";
  for (const auto& key : keys.GetKeys()) {
    text += std::to_string(key.GetId()) + ":" + std::to_string(key.GetForm().GetFormNumber()) + ",";
  }
  return text + "}";
}

std::string ScoreText(const AddressMatching::DataTypes::CStreetMatchScore& score) {
  std::ostringstream out;
  out << score.kind << "/" << score.wordCount << "/" << score.wordCountDifference << "/" << score.letterOrderAverage
      << "/" << score.letterOrderWeight << "/" << score.pluralWords << "/" << score.abbreviatedWords << "/"
      << score.aliasWords << "/" << int(score.droppedLastWord) << int(score.droppedWord) << score.strict;
  return out.str();
}

void DumpUnits(P::CAddressBlockParser& parser, std::ostream& out) {
  std::string text;
  AddressMatching::DataTypes::CAddressNumber number;
  out << " units " << parser.GetUnitCount();
  for (bool unit = parser.SelectFirstUnit(); unit; unit = parser.SelectNextUnit()) {
    parser.GetUnitDesignatorText(text);
    parser.GetUnitNumber(number);
    out << " (" << text << "|" << parser.GetUnitDesignatorId() << "|" << NumberText(number)
        << parser.IsUnitOnSelectedLine() << parser.IsEarlyUnitLine() << ")";
  }
  parser.SelectLastUnit();
}

void DumpReadingParts(P::CAddressBlockParser& parser, std::ostream& out) {
  std::string text;
  AddressMatching::DataTypes::CAddressNumber number;
  AddressMatching::DataFiles::CNormStringKeyList keys;
  P::CAvailableTokenList tokens;
  AddressMatching::DataTypes::CPhoneticKey key;
  parser.GetPrimaryNumber(number);
  out << " number " << NumberText(number);
  parser.GetPreDirectionalText(text);
  out << " pre " << parser.GetPreDirectionalId() << "'" << text << "'";
  parser.GetStreetKeys(keys);
  out << " keys " << KeysText(keys) << parser.GetStreetWordCount();
  parser.GetStreetTokens(tokens);
  out << " words '" << tokens.JoinInputTexts('_') << "'";
  parser.GetStreetText(text);
  out << " street '" << text << "'";
  parser.GetStreetPhoneticKey(key);
  out << " phonetic " << int(key.GetKeyChar());
  parser.GetSuffixText(text);
  out << " suffix " << parser.GetSuffixId() << "'" << text << "'";
  parser.GetSuffixTokens(tokens);
  out << "'" << tokens.JoinInputTexts('_') << "'";
  parser.GetPostDirectionalText(text);
  out << " post " << parser.GetPostDirectionalId() << "'" << text << "'" << parser.IsPostDirectionalO();
  parser.GetRouteNumber(text);
  out << " route '" << text << "'";
  parser.GetMailboxNumber(text);
  out << " box " << parser.GetMailboxDesignatorId() << "'" << text << "'" << parser.HasMailbox();
  std::pair<std::string, std::string> pound;
  parser.GetPoundUnit(pound);
  out << " pound '" << pound.first << "|" << pound.second << "'";
  parser.GetExtraText(text);
  out << " extra '" << text << "'";
  parser.GetSecondaryExtraText(text);
  out << "'" << text << "'";
  parser.GetUrbanization(text);
  out << " urbanization '" << text << "'";
}

void DumpReading(P::CAddressBlockParser& parser, std::ostream& out) {
  const bool marks[] = {parser.GetMark0(), parser.GetMark1(), parser.GetMark2(), parser.GetMark3(),
                        parser.GetMark4(), parser.GetMark5(), parser.GetMark6(), parser.GetMark7(),
                        parser.GetMark8(), parser.GetMark9()};
  out << " reading " << parser.GetCursor().second << " kind " << parser.GetCandidateKind()
      << parser.IsDerivedCandidate() << parser.IsFirstFormCandidate() << " marks ";
  for (const bool mark : marks) out << mark;
  DumpUnits(parser, out);
  DumpReadingParts(parser, out);
  out << " line " << parser.GetTotalUnitCount() << parser.HasUnitWithDesignatorId()
      << parser.HasUnitWithDesignatorWords() << parser.IsSelectedLineComplete() << parser.IsSelectedLineBoxLine()
      << parser.IsSelectedLineStreetComplete() << parser.HasDualAddressForm() << parser.GetFormFound()
      << parser.HasJoinedLine();
  AddressMatching::DataFiles::CNormStringKeyList keys;
  AddressMatching::DataTypes::CStreetMatchScore score;
  parser.GetStreetKeys(keys);
  parser.ScoreStreet(keys, score, 0);
  out << " scores " << ScoreText(score);
  parser.ScoreAlternateLine(keys, score, 0);
  out << " " << ScoreText(score);
  parser.ScoreUrbanization(keys, score);
  out << " " << ScoreText(score) << "\n";
}

void DumpLines(P::CAddressBlockParser& parser, std::ostream& out) {
  std::string text;
  for (int line = -1; line <= parser.GetLineCount(); ++line) {
    parser.GetLineText(text, line);
    out << " line " << line << "'" << text << "'" << parser.IsLineTaken(line) << parser.IsUnitLine(line, true)
        << parser.IsDesignatorCodeLine(line) << parser.IsUnitInsideSelectedLine(line)
        << parser.FindPrecedingLine(line) << parser.GetKindOfLine(line) << "\n";
  }
}

void DumpChoice(P::CAddressBlockParser& parser, std::ostream& out) {
  out << "line " << parser.GetSelectedLine() << " alternate " << parser.GetAlternateLine() << " unit "
      << parser.GetUnitLine() << " urbanization " << parser.GetUrbanizationLine() << " box "
      << parser.GetMailboxLine() << "\n";
  for (bool reading = parser.SelectFirstAlternative(); reading; reading = parser.SelectNextAlternative()) {
    DumpReading(parser, out);
  }
  DumpLines(parser, out);
}

// The chosen line, then each line the matching module may move up to.
void DumpAddress(P::CAddressBlockParser& parser, bool chosen, std::ostream& out) {
  out << "last line " << parser.GetLastLineCity() << "|" << parser.HasLastLineComponents() << "\n";
  if (!chosen) return;
  DumpChoice(parser, out);
  while (parser.ChooseNextLine(true)) DumpChoice(parser, out);
}

int DumpCorpus(const char* path) {
  Corpus& corpus = TheCorpus();
  if (!corpus.data.Loaded()) {
    std::fprintf(stderr, "the sample data did not load\n");
    return 1;
  }
  std::ofstream file(path, std::ios::binary);
  P::CTokenListProcessor processor;
  testkit::ParserHarness harness(processor, &corpus.data.cityState);
  std::ostringstream out;
  for (std::size_t i = 0; i < corpus.blocks.size(); ++i) {
    const testkit::AddressBlock& b = corpus.blocks[i];
    out << "== " << i << " block\n";
    DumpAddress(harness.Parser(), harness.ParseBlockLines(b.lines), out);
    out << "== " << i << " fields\n";
    const bool chosen =
        harness.ParseFields({b.urbanization, b.firm, b.deliveryLine, b.secondLine, b.city + " " + b.state + " " + b.zip});
    DumpAddress(harness.Parser(), chosen, out);
    file << out.str();
    out.str("");
  }
  file.flush();
  if (!file) {
    std::fprintf(stderr, "the dump could not be written to %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

namespace blockbench {

[[gnu::noinline]] void CountedPass(const Corpus& corpus, testkit::ParserHarness& harness) {
  ParseBlocksOnce(corpus, harness);
}

// The two passes of a counted run.
int CountBlocks() {
  Corpus& corpus = TheCorpus();
  if (!corpus.data.Loaded()) return 1;
  P::CTokenListProcessor processor;
  testkit::ParserHarness harness(processor, &corpus.data.cityState);
  ParseBlocksOnce(corpus, harness);
  CountedPass(corpus, harness);
  return 0;
}

}  // namespace blockbench

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return DumpCorpus(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "count") == 0) return blockbench::CountBlocks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!testkit::HardwareInstructionCounter().Available()) {
    const std::int64_t counted = testkit::CountedRunInstructions({testkit::OwnProgramPath(), "count"}, kCountedPass);
    if (counted >= 0) blockInstructions = {static_cast<double>(counted) / static_cast<double>(kBlocks), "counted run"};
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (blockInstructions.figure < 0) {
    std::printf("instructions per block: not counted (no hardware counter, and valgrind did not run)\n");
    return 0;
  }
  std::printf("instructions per block: %.0f (%s; before %.0f, goal %.0f): %s\n", blockInstructions.figure,
              blockInstructions.source, kInstructionsBefore, kInstructionsGoal,
              blockInstructions.figure <= kInstructionsGoal ? "met" : "not met");
  return 0;
}
