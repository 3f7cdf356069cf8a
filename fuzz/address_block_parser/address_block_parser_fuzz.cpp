// Arbitrary addresses through the address-block parser over the sample
// dictionary and City-State data set: as a block (lines split at line
// feeds, a leading "X-X-X-X" layout descriptor included) or as separate
// fields (split at the byte 0x1D), then every step the matching module
// drives: the last-line search, the repair of field lines, the delivery-line
// choice, the walk over readings and units, the moves to other lines, the
// line tests and the comparisons with candidate names. Nothing may crash,
// read outside its data or run without bound.
//
// The input is a flags byte and then the text: bit 0 field input, bit 1
// without City-State data, bit 2 the lowest line is accepted as the last
// line, bit 3 no component search, bits 4 to 6 the arguments of
// ApplyAnswerKind, bit 7 compare type 2 instead of 0.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "fuzz_setup.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "testing/parser_harness.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;

constexpr std::size_t kMaxInput = 4096;
// Lines whose tests and moves are tried one by one (the others are still
// parsed and searched).
constexpr int kLinesTried = 16;
constexpr char kFieldSeparator = '\x1D';

// Made once, on the first input, and kept to the end of the process.
testkit::SampleAddressData& Data() {
  static testkit::SampleAddressData data;
  return data;
}

// Every question about the current reading, its units and the lines.
void ReadEverything(P::CAddressBlockParser& parser, int compareType) {
  std::string text;
  std::pair<std::string, std::string> pound;
  AddressMatching::DataTypes::CAddressNumber number;
  DF::CNormStringKeyList keys;
  P::CAvailableTokenList tokens;
  AddressMatching::DataTypes::CPhoneticKey key;
  AddressMatching::DataTypes::CStreetMatchScore score;
  for (bool reading = parser.SelectFirstAlternative(); reading; reading = parser.SelectNextAlternative()) {
    for (bool unit = parser.SelectFirstUnit(); unit; unit = parser.SelectNextUnit()) {
      parser.GetUnitDesignatorText(text);
      parser.GetUnitNumber(number);
      parser.IsUnitOnSelectedLine();
    }
    parser.SelectLastUnit();
    parser.GetPrimaryNumber(number);
    parser.GetPreDirectionalText(text);
    parser.GetStreetKeys(keys);
    parser.GetStreetTokens(tokens);
    parser.GetStreetText(text);
    parser.GetStreetPhoneticKey(key);
    parser.GetSuffixText(text);
    parser.GetSuffixTokens(tokens);
    parser.GetPostDirectionalText(text);
    parser.IsPostDirectionalO();
    parser.GetRouteNumber(text);
    parser.GetMailboxDesignatorId();
    parser.GetMailboxNumber(text);
    parser.HasMailbox();
    parser.GetPoundUnit(pound);
    parser.GetExtraText(text);
    parser.GetSecondaryExtraText(text);
    parser.GetUrbanization(text);
    parser.GetTotalUnitCount();
    parser.HasUnitWithDesignatorId();
    parser.IsSelectedLineComplete();
    parser.IsSelectedLineBoxLine();
    parser.IsSelectedLineStreetComplete();
    parser.HasDualAddressForm();
    parser.ScoreStreet(keys, score, compareType);
    parser.ScoreAlternateLine(keys, score, compareType);
    parser.ScoreUrbanization(keys, score);
  }
  for (int line = -1; line <= parser.GetLineCount() && line < kLinesTried; ++line) {
    parser.GetLineText(text, line);
    parser.IsLineTaken(line);
    parser.IsUnitLine(line, true);
    parser.IsDesignatorCodeLine(line);
    parser.IsUnitInsideSelectedLine(line);
    parser.FindPrecedingLine(line);
    const DF::CNormStringKeyList lineKeys = P::TextToKeyList(text);
    parser.ScoreAlternateLine(lineKeys, score, compareType);
    parser.ScoreUrbanization(lineKeys, score);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testkit::SampleAddressData& sample = Data();
  if (!sample.Loaded()) __builtin_trap();
  if (size == 0 || size > kMaxInput) return 0;
  const std::uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool fields = (flags & 0x01) != 0;
  const int compareType = (flags & 0x80) != 0 ? 2 : 0;

  P::CTokenListProcessor processor;
  testkit::ParserHarness harness(processor, (flags & 0x02) != 0 ? nullptr : &sample.cityState);
  P::CAddressBlockParser& parser = harness.Parser();
  std::deque<std::string> lines;
  int firmLine = -1;
  if (fields) {
    std::vector<std::string> pieces = fuzzing::Split(text, kFieldSeparator);
    pieces.resize(5);
    firmLine = pieces[1].empty() ? -1 : 1;
    lines.assign(pieces.begin(), pieces.end());
  } else {
    const std::string separator = "\n";
    for (const std::string& piece : fuzzing::Split(text, '\n')) {
      if (piece.rfind("X-X-X-X", 0) == 0) {
        parser.LoadLayoutMap(text, separator);
      } else {
        lines.push_back(piece);
      }
    }
  }
  parser.SetBlockInput(fields ? 0 : 1);
  parser.SetLines(lines);
  if (fields) parser.SetFirmLine(firmLine);
  harness.MarkRepeatedLines(lines);
  parser.PrepareLastLine(1, true, (flags & 0x04) != 0, (flags & 0x08) == 0,
                         (flags & 0x02) != 0 ? nullptr : &sample.cityState, P::GetSemanticStringTable());
  if (fields) parser.RepairAddressLines();

  if (parser.ChooseDeliveryLine()) {
    ReadEverything(parser, compareType);
    parser.ApplyAnswerKind((flags & 0x10) != 0, (flags & 0x20) != 0, (flags & 0x40) != 0);
    // Every move to another line ends: each one goes further up.
    while (parser.ChooseNextLine(true)) ReadEverything(parser, compareType);
  }
  for (int line = 0; line < parser.GetLineCount() && line < kLinesTried; ++line) {
    parser.ClearAlternateLine();
    if (parser.SelectLine(line)) ReadEverything(parser, compareType);
  }
  return 0;
}
