// The hosts' printed result blocks read back by field, and the form their
// values are compared in: the two hosts print an unset letter, the
// footnotes and a failure each their own way.
#include <gtest/gtest.h>

#include <string>

#include "result_blocks.h"

namespace {

struct FormCase {
  const char* name;
  std::string zemmitt, quorbit;
  bool same;
};

TEST(ComparedForm, ValuesThatMeanTheSameCompareEqualAndOthersDoNot) {
  const FormCase cases[] = {
      {"lacslink", "   ", "- ", true},
      {"lacslink", std::string("\0 ", 2), "- ", true},
      {"lacslink", "  09", "- 09", true},
      {"lacslink", "Y 09", "- 09", false},
      {"level", "-", "", true},
      {"level", "S", "-", false},
      {"dpv", "Y AAN1", "Y AAN1", true},
      {"dpv", "  A1", "- A1", true},
      {"dpv", "Y AAN1", "- AAN1", false},
      {"footnotes", "N#", "N", true},
      {"footnotes", "A#N#", "NA", true},
      {"footnotes", "", "", true},
      {"footnotes", "N#", "F", false},
      {"footnotes", "N#", "", false},
      {"zip4", "43001-0157", "43001-0157", true},
      {"zip4", "43001-0157", "43001-0158", false},
      {"line1", "129 W FERNHAVEN CT ", "129 W FERNHAVEN CT", true},
      {"line1", "129 W FERNHAVEN CT", "129 FERNHAVEN CT", false},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": [" + c.zemmitt + "] [" + c.quorbit + "]");
    EXPECT_EQ(z4compare::ComparedForm(c.name, c.zemmitt) == z4compare::ComparedForm(c.name, c.quorbit), c.same);
  }
}

TEST(ReadBlocks, FieldsByInquiryAndAFailureWhateverItsWording) {
  const std::string zemmitt =
      "inquiry 1\n  retcc 31 (exact)\n  zip4 43001-0157\n  line2 \n"
      "inquiry 2: z4adrinq failed\ninquiry 2\n  retcc 21 (notfound)\n"
      "3 inquiries\n";
  const std::string quorbit = "inquiry 2: z4adrinq failed (-1)\ninquiry 2\n  retcc 21 (notfound)\n";
  const auto z = z4compare::ReadBlocks(zemmitt);
  const auto q = z4compare::ReadBlocks(quorbit);
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z.at(1).at("zip4"), "43001-0157");
  EXPECT_EQ(z.at(1).at("line2"), "");
  EXPECT_EQ(z4compare::ClassOf(z.at(1)), "exact");
  EXPECT_EQ(z.at(1).count("failure"), 0u);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(z.at(2), q.at(2));
  EXPECT_EQ(z4compare::ClassOf(q.at(2)), "notfound");
}

}  // namespace
