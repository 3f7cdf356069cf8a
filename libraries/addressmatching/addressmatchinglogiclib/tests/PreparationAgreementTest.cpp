// The parser harness of the test support does by hand what the preparation
// of a parsed input does. Both bring every generated address (as a block,
// with each line separator and with a layout descriptor, and as separate
// fields) into the same parser state; the harness then runs through the
// preparation itself.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "parsing/AddressBlockParser.h"
#include "parsing/TokenListProcessor.h"
#include "testing/address_corpus.h"
#include "testing/matching_preparation.h"
#include "testing/parser_harness.h"

namespace {

namespace P = AddressMatching::Parsing;

// What a parser knows once its address is prepared and its delivery line
// chosen.
std::string ParserState(testkit::ParserHarness& harness, bool chosen) {
  // The state is written out as one text, so that two parsers can be compared with a single string
  // comparison and a failure shows where they part. A field left out here could differ without any
  // test noticing.
  P::CAddressBlockParser& parser = harness.Parser();
  std::ostringstream out;
  out << "chosen " << chosen << " block " << int(parser.IsBlockInput()) << " firm " << parser.GetFirmLine() << "\n";
  for (int i = 0; i < parser.GetLineCount(); ++i) {
    std::string text;
    parser.GetLineText(text, i);
    out << i << (parser.IsLineMarkedUsed(i) ? " used " : " ") << text << " kind " << parser.GetKindOfLine(i) << "\n";
  }
  for (const P::CLastLineComponent& c : parser.GetLastLineComponents()) {
    out << "component " << c.kind << " " << c.line << " " << c.text << "\n";
  }
  const auto& info = parser.GetLastLineInfo();
  out << "last line " << info.GetCityText() << "|" << info.GetStateText() << "|" << info.GetZipText() << "|"
      << info.IsCityFound() << info.HasLocationFlag() << info.GetUserFlag() << "\n";
  std::string street;
  std::string suffix;
  std::string unit;
  parser.GetStreetText(street);
  parser.GetSuffixText(suffix);
  parser.GetUnitDesignatorText(unit);
  out << "delivery " << parser.GetSelectedLine() << " " << harness.DeliveryText() << " / " << street << " / " << suffix
      << " / " << unit << " / " << parser.GetUnitLine() << " " << parser.GetMailboxLine() << " "
      << parser.GetUrbanizationLine() << " " << parser.GetAlternateLine() << "\n";
  return out.str();
}

std::string Joined(const std::vector<std::string>& lines, const std::string& separator) {
  std::string block;
  for (const std::string& line : lines) {
    // The test is on the text so far, not on the position: empty lines at the start add no
    // separator, while an empty line further down still does.
    if (!block.empty()) block += separator;
    block += line;
  }
  return block;
}

class PreparationAgreementTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.Loaded()); }

  testkit::SampleAddressData data;
  P::CTokenListProcessor processor;
};

TEST_F(PreparationAgreementTest, HarnessAndPreparationAgreeOnGeneratedAddresses) {
  // Both harnesses share the token processor and the city and state data, so a difference in state
  // points to the way the input was prepared.
  testkit::ParserHarness byHand(processor, &data.cityState);
  testkit::ParserHarness throughPreparation(processor, &data.cityState);
  testkit::MatchingModulePreparation preparation(&data.cityState);
  // From here on only the second harness goes through the preparation; the first keeps working by
  // hand as the reference.
  throughPreparation.UsePreparation(&preparation);
  const char* const separators[] = {"\r\n", "\n", "\r", "\t", "\n\r"};

  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(600, 20261214);
  int index = 0;
  for (const testkit::AddressBlock& b : blocks) {
    std::string block = Joined(b.lines, separators[index % 5]);
    // Every seventh block, from index 3, gets a layout descriptor. As 7 and 5 have no common
    // factor, the descriptors meet all five separators: indexes 3, 10, 17, 24 and 31 use the
    // fourth, first, third, fifth and second. The number after 20: is where the last line starts,
    // measured before the descriptor is put in front: 150 MAIN ST and a two-character separator
    // give 13.
    if (index % 7 == 3)
      block =
          "X-X-X-X20:" + std::to_string(block.size() - b.lines.back().size()) + ":1" + separators[index % 5] + block;
    // Advanced only now, because the join and the descriptor line must use the same separator.
    ++index;
    // The harnesses are kept for all addresses, so anything a parser carries over from the address
    // before can also show up as a disagreement.
    const bool handChosen = byHand.ParseBlock(block);
    const std::string expected = ParserState(byHand, handChosen);
    const bool chosen = throughPreparation.ParseBlock(block);
    EXPECT_EQ(ParserState(throughPreparation, chosen), expected) << b.form << ": " << block;
    // Preparing a block must leave the result code at -1, which the comparison of parser states
    // would not reveal.
    EXPECT_EQ(preparation.output.ResultCode, -1) << block;

    // The same address as separate fields, with city, state and ZIP Code joined by single blanks
    // into one last line.
    const testkit::ParserFields fields{b.urbanization, b.firm, b.deliveryLine, b.secondLine,
                                       b.city + " " + b.state + " " + b.zip};
    const bool handFields = byHand.ParseFields(fields);
    const std::string expectedFields = ParserState(byHand, handFields);
    const bool fieldsChosen = throughPreparation.ParseFields(fields);
    EXPECT_EQ(ParserState(throughPreparation, fieldsChosen), expectedFields) << b.form << ": " << block;
  }
}

}  // namespace
