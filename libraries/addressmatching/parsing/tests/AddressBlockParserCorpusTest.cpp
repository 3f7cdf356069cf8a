// Generated address blocks of every delivery form through the parser, as
// blocks and as separate fields: the last line resolves, the delivery line
// is a line no other role took, and a plain two-line block delivers its
// first line.

#include <gtest/gtest.h>

#include <string>

#include "AddressBlockParserSupport.h"

namespace parsertest {
namespace {

std::string Upper(const std::string& text) { return platform::ToUpperAscii(text); }

TEST_F(ParserTest, GeneratedBlocks) {
  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(600, 20261214);
  int plain = 0;
  for (const testkit::AddressBlock& b : blocks) {
    std::string name = b.form + ":";
    for (const std::string& line : b.lines) name += " | " + line;

    const bool chosen = harness->ParseBlockLines(b.lines);
    EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound()) << name;
    ASSERT_TRUE(chosen) << name;
    const int delivery = Parser().GetSelectedLine();
    for (const P::CLastLineComponent& c : Parser().GetLastLineComponents()) EXPECT_NE(c.line, delivery) << name;
    EXPECT_FALSE(Parser().IsLineMarkedUsed(delivery)) << name;
    if (b.lines.size() == 2 && Upper(b.lines[0]) == Upper(b.deliveryLine)) {
      ++plain;
      EXPECT_EQ(Upper(harness->DeliveryText()), Upper(b.deliveryLine)) << name;
    }

    const testkit::ParserFields fields{b.urbanization, b.firm, b.deliveryLine, b.secondLine,
                                       b.city + " " + b.state + " " + b.zip};
    EXPECT_TRUE(harness->ParseFields(fields)) << name;
    EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound()) << name;
    EXPECT_GE(Parser().GetSelectedLine(), 1) << name;
    EXPECT_LE(Parser().GetSelectedLine(), 3) << name;
  }
  EXPECT_GT(plain, 50);
}

}  // namespace
}  // namespace parsertest
