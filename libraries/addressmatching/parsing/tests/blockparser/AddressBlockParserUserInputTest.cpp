// Addresses as a new user types them: last lines in lower and mixed case,
// delivery lines ending in a word that is also a state's name, stray
// punctuation around numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AddressBlockParserSupport.h"

namespace parsertest {
namespace {

struct BlockCase {
  std::vector<std::string> lines;
  int deliveryLine;
  const char* reading;
};

// The readings of the delivery line, in order.
std::vector<std::string> DeliveryReadings(P::CAddressBlockParser& parser) {
  const P::CParseCandidateList* info = parser.GetSelectedLineInfo();
  return info != nullptr ? parsesupport::DescribeAll(*info) : std::vector<std::string>{};
}

bool Holds(const std::vector<std::string>& readings, const std::string& reading) {
  return std::find(readings.begin(), readings.end(), reading) != readings.end();
}

// The city word at the end of the street line is dropped (and the rules that
// compare words with the last line's texts see them) whatever case the last
// line was typed in.
TEST_F(ParserTest, LastLinesInAnyCaseReadAsInCapitals) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST SPRINGFIELD", "SPRINGFIELD IL 62701"}));
  const std::vector<std::string> capitals = DeliveryReadings(Parser());
  ASSERT_TRUE(Holds(capitals, "k1; P:123; S:MAIN ST")) << ::testing::PrintToString(capitals);
  const std::vector<std::vector<std::string>> blocks = {
      {"123 MAIN ST SPRINGFIELD", "Springfield IL 62701"},
      {"123 MAIN ST SPRINGFIELD", "springfield il 62701"},
      {"123 Main St Springfield", "Springfield, Il 62701"},
      {"123 main st springfield", "SPRINGFIELD IL 62701"},
  };
  for (const std::vector<std::string>& lines : blocks) {
    ASSERT_TRUE(harness->ParseBlockLines(lines)) << lines[1];
    EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound()) << lines[1];
    EXPECT_EQ(Parser().GetLastLineCity(), "SPRINGFIELD") << lines[1];
    EXPECT_EQ(DeliveryReadings(Parser()), capitals) << lines[0] << " / " << lines[1];
  }
}

// The repair of field input that cuts the resolved city, state and ZIP Code
// from the end of an address line compares them in capitals.
TEST_F(ParserTest, RepairCutsATrailingLastLineInAnyCase) {
  for (const char* line : {"123 MAIN ST SPRINGFIELD IL 62704", "123 Main St Springfield Il 62704",
                           "123 main st springfield il 62704"}) {
    ASSERT_TRUE(harness->ParseFields({"", "", line, "", "Springfield IL 62704"})) << line;
    EXPECT_TRUE(harness->repaired) << line;
    EXPECT_EQ(Reading(), "k1; P:123; S:MAIN; T:ST") << line;
  }
}

TEST_F(ParserTest, ADeliveryLineEndingInAStateNameStaysTheDeliveryLine) {
  const BlockCase cases[] = {
      {{"321 S. WASHINGTON", "SPRINGFIELD IL 62704"}, 0, "k1; P:321; <:S; S:WASHINGTON"},
      {{"321 S WASHINGTON", "SPRINGFIELD IL 62704"}, 0, "k1; P:321; <:S; S:WASHINGTON"},
      {{"45 VIRGINIA", "SPRINGFIELD IL 62704"}, 0, "k1; P:45; S:VIRGINIA"},
      {{"9 N MAINE", "CHICAGO IL 60601"}, 0, "k1; P:9; <:N; S:MAINE"},
  };
  for (const BlockCase& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines(c.lines)) << c.lines[0];
    EXPECT_EQ(Components(), "20:1") << c.lines[0];
    EXPECT_EQ(Parser().GetSelectedLine(), c.deliveryLine) << c.lines[0];
    EXPECT_EQ(Reading(), c.reading) << c.lines[0];
  }
}

// Quotes and brackets around a number are no part of it; hyphens, slashes,
// periods and number signs are.
TEST_F(ParserTest, NumbersLoseStrayPunctuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"(233 MAIN ST)", "[233][MAIN][ST)]"},
      {"'45 \"B\"", "[45][\"B\"]"},
      {"APT 5'", "[APT][5]"},
      {"APT \"12\"", "[APT][12]"},
      {"[12] 1/2", "[12][1/2]"},
      {"12-34 N-5", "[12-34][N-5]"},
      {"4.5 MAIN", "[4.5][MAIN]"},
      {"O'BRIEN", "[O'BRIEN]"},
  };
  for (const auto& [line, words] : cases) {
    P::CPhoneticTokenGroup group;
    processor.Tokenize(line, group);
    std::string out;
    for (const P::CParseToken& t : group.GetTokens()) out += "[" + t.GetInputText() + "]";
    EXPECT_EQ(out, words) << line;
  }
}

TEST_F(ParserTest, StrayPunctuation) {
  const BlockCase cases[] = {
      {{"123 MAIN ST", "APT 5'", "SPRINGFIELD IL 62704"}, 0, "k1; P:123; S:MAIN; T:ST"},
      {{"(233 MAIN ST", "SPRINGFIELD IL 62704"}, 0, "k1; P:233; S:MAIN; T:ST"},
      {{"'45 MAIN ST", "SPRINGFIELD IL 62704"}, 0, "k1; P:45; S:MAIN; T:ST"},
  };
  for (const BlockCase& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines(c.lines)) << c.lines[0];
    EXPECT_EQ(Components(), std::to_string(20) + ":" + std::to_string(c.lines.size() - 1)) << c.lines[0];
    EXPECT_EQ(Parser().GetSelectedLine(), c.deliveryLine) << c.lines[0];
    EXPECT_EQ(Reading(), c.reading) << c.lines[0];
  }
}

}  // namespace
}  // namespace parsertest
