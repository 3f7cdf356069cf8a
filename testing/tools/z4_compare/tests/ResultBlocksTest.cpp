// The hosts' printed result blocks read back by field, the form their
// values are compared in (the hosts print an unset letter, the footnotes
// and a failure each their own way), a block's agreement with an answer
// line, and the named rules by which the bridge parts from the answers.
#include <gtest/gtest.h>

#include <string>

#include "result_blocks.h"

namespace {

// The two values are std::string rather than const char* because a row may hold a zero byte:
// std::string("\0 ", 2) keeps both characters, where a plain C string would end at the first.
struct FormCase {
  const char* name;
  std::string zemmitt, quorbit;
  bool same;
};

// The field name steers the form. Under footnotes, "A#N#" and "NA" must meet although their
// letters come in another order; under line1, a missing W must still tell two streets apart while
// a trailing blank must not. For lacslink, "  09" and "- 09" both come down to 09, but "Y 09"
// keeps its Y and differs.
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
  // Inquiry 2 has two header lines, the failed call and then an ordinary block, and both belong to
  // block 2. The closing "3 inquiries" must start no block, hence the size of 2 expected below.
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
  // The whole maps are compared, so the extra "(-1)" in one of the failure lines must leave no
  // trace in the block.
  EXPECT_EQ(z.at(2), q.at(2));
  EXPECT_EQ(z4compare::ClassOf(q.at(2)), "notfound");
}

struct AgreementCase {
  const char* block;
  const char* answer;
  bool answered, classSame, zip4Same, dpbcSame, dpvSame;
};

// Rows against the exact block change one item: -0158 for -0157 clears zip4Same alone, 58 for 57
// clears dpbcSame alone. The row ending in \r\n requires that a line end stay out of the last
// field, and the answers with three fields or none must count as not answered, in which case the
// four item columns go unchecked.
TEST(AgreementWith, EachItemOfTheAnswerIsComparedAsTheHostsCompareIt) {
  const char* exact = "inquiry 1\n  retcc 31 (exact)\n  zip4 43001-0157\n  dpbc 57\n  dpv Y AABB\n";
  const char* unconfirmed = "inquiry 1\n  retcc 31 (exact)\n  zip4 43001-0157\n  dpbc 57\n  dpv - \n";
  // The digits 99 count or not depending on the answer: "pobox|default||" has no ZIP+4 and agrees
  // whatever they are, while against 43001-0000 they are compared and match, though the ZIP+4 does
  // not.
  const char* fiveDigits = "inquiry 1\n  retcc 32 (default)\n  zip4 43001\n  dpbc 99\n";
  const AgreementCase cases[] = {
      {exact, "street|exact|43001-0157|57|Y", true, true, true, true, true},
      {exact, "street|exact|43001-0157|57|Y\r\n", true, true, true, true, true},
      {exact, "street|exact|43001-0157|57", true, true, true, true, true},
      {exact, "street|default|43001-0157|57|Y", true, false, true, true, true},
      {exact, "street|exact|43001-0158|57|Y", true, true, false, true, true},
      {exact, "street|exact|43001-0157|58|Y", true, true, true, false, true},
      {exact, "street|exact|43001-0157|57|N", true, true, true, true, false},
      {exact, "street|exact|43001-0157|57|", true, true, true, true, false},
      {unconfirmed, "street|exact|43001-0157|57|", true, true, true, true, true},
      {unconfirmed, "street|exact|43001-0157|57|Y", true, true, true, true, false},
      // Without a ZIP+4 in the answer the digits are not asked; a block
      // with only a ZIP Code has no ZIP+4.
      {fiveDigits, "pobox|default||", true, true, true, true, true},
      {fiveDigits, "pobox|default|43001-0000|99", true, true, false, true, true},
      // A block without a DPV line is not held to a DPV code.
      {fiveDigits, "pobox|default|||N", true, true, true, true, true},
      {exact, "street|exact|43001-0157", false, false, false, false, false},
      {exact, "", false, false, false, false, false},
  };
  for (const AgreementCase& c : cases) {
    SCOPED_TRACE(std::string(c.block) + " against [" + c.answer + "]");
    const auto blocks = z4compare::ReadBlocks(c.block);
    // A fatal check, since at(1) below needs the block: a text that gave no block ends the whole
    // test here, and the rows after it do not run.
    ASSERT_EQ(blocks.size(), 1u);
    const z4compare::AnswerAgreement a = z4compare::AgreementWith(blocks.at(1), c.answer);
    EXPECT_EQ(a.answered, c.answered);
    if (!c.answered) {
      EXPECT_FALSE(a.All());
      continue;
    }
    EXPECT_EQ(a.kind, std::string(c.answer).substr(0, std::string(c.answer).find('|')));
    EXPECT_EQ(a.classSame, c.classSame);
    EXPECT_EQ(a.zip4Same, c.zip4Same);
    EXPECT_EQ(a.dpbcSame, c.dpbcSame);
    EXPECT_EQ(a.dpvSame, c.dpvSame);
    // With answered known to be true, All() must equal the four columns taken together;
    // "street|default|43001-0157|57|Y" fails it by the class alone.
    EXPECT_EQ(a.All(), c.classSame && c.zip4Same && c.dpbcSame && c.dpvSame);
  }
}

struct RuleCase {
  const char* host;
  const char* block;
  const char* answer;
  const char* inquiry;
  const char* rule;  // empty: none (agreement or a miss)
};

// Each rule has one row where it applies, and near it rows that break one of its conditions and
// expect the empty string. A block that agrees with its answer must give the empty string too, as
// there is no difference to explain.
TEST(RuleDifferenceOf, OnlyTheBridgesNamedRulesExplainADifference) {
  // Serves two rules. Against the unit's answer 60003-0249 it gives the building's 60003-0002, the
  // firm line case; against 60003-0002 with digits 504 it differs by its 991 alone, the default
  // digits case.
  const char* buildingDefault = "inquiry 1\n  retcc 32 (default)\n  zip4 60003-0002\n  dpbc 991\n  dpv D AAN1\n";
  const char* unitExact = "inquiry 1\n  retcc 31 (exact)\n  zip4 60003-0249\n  dpbc 012\n  dpv Y AABB\n";
  // Differs from the next inquiry only in where APT 301 stands, which decides between the firm
  // line rule and a miss.
  const char* unitOnLine2 = "150 HOLLYMONT LN|APT 301|ELMBURG|IL|60003|";
  const char* unitOnLine1 = "150 HOLLYMONT LN APT 301||ELMBURG|IL|60003|";
  const char* building = "150 HOLLYMONT LN||ELMBURG|IL|60003|";
  // Explained when the answer is multiple; against "street|exact|30001-0003|012|Y" the same block
  // stays a miss, because the rule covers multiple answers and no others.
  const char* notFound = "inquiry 1\n  retcc 21 (notfound)\n  zip4 \n  dpbc \n  dpv - A1\n";
  const char* multiple = "inquiry 1\n  retcc 22 (multiple)\n  zip4 \n  dpbc \n  dpv - \n";
  const char* shared = "201 FERNDALE ST||HARWOOD|GA||";
  const char* generalDelivery = "inquiry 1\n  retcc 31 (exact)\n  zip4 60001-9999\n  dpbc 999\n  dpv Y AAG1\n";
  // Its digits 993 match the answer, but its add-on 0355 is neither the answer's 0354 nor 9999, so
  // the add-on rule must not cover it.
  const char* generalDeliveryRange = "inquiry 1\n  retcc 31 (exact)\n  zip4 60001-0355\n  dpbc 993\n  dpv Y AAG1\n";
  const char* delivery = "GENERAL DELIVERY||ELMBURG|IL|60001|";
  const char* movedNotFound = "inquiry 1\n  retcc 21 (notfound)\n  zip4 60001\n  dpbc \n  dpv - A1\n";
  // The inquiry it is paired with gives 60001 while this block shows 60002, so the inquiry's own
  // ZIP Code was not kept and the moved street rule must not apply.
  const char* movedElsewhere = "inquiry 1\n  retcc 21 (notfound)\n  zip4 60002\n  dpbc \n  dpv - A1\n";
  // The closing N is the one-letter post-directional the rule needs. The next inquiry is the same
  // line without it, and movedOtherZip keeps the N but asks in 60002, so that the 60001 of
  // movedNotFound is no longer the inquiry's own ZIP Code.
  const char* movedPostDirectional = "149 WALNUTDALE PL N||HARWOOD|IL|60001|";
  const char* moved = "149 WALNUTDALE PL||HARWOOD|IL|60001|";
  const char* movedOtherZip = "149 WALNUTDALE PL N||HARWOOD|IL|60002|";
  const RuleCase cases[] = {
      {"quorbit_host", buildingDefault, "highrise-unit|exact|60003-0249|012|Y", unitOnLine2, "firm line"},
      // The unit on line 1 is the address's own: answering the building is a miss.
      {"quorbit_host", buildingDefault, "highrise-unit|exact|60003-0249|012|Y", unitOnLine1, ""},
      {"zemmitt_host", buildingDefault, "highrise-unit|exact|60003-0249|012|Y", unitOnLine2, ""},
      {"quorbit_host", unitExact, "highrise-unit|exact|60003-0249|012|Y", unitOnLine2, ""},
      {"quorbit_host", buildingDefault, "street-default|default|60003-0002|504|D", building, "default digits"},
      {"tarnwick_host", buildingDefault, "street-default|default|60003-0002|504|D", building, ""},
      // Another ZIP+4, DPV code or class is not the digits rule.
      {"quorbit_host", buildingDefault, "street-default|default|60003-0003|504|D", building, ""},
      {"quorbit_host", buildingDefault, "street-default|default|60003-0002|504|Y", building, ""},
      {"quorbit_host", unitExact, "street-default|exact|60003-0249|504|Y", building, ""},
      {"quorbit_host", buildingDefault, "street-default|default|60003-0002|991|D", building, ""},
      {"quorbit_host", notFound, "multiple|multiple|||", shared, "unconfirmed candidates"},
      {"quorbit_host", multiple, "multiple|multiple|||", shared, ""},
      {"quorbit_host", notFound, "street|exact|30001-0003|012|Y", shared, ""},
      {"zemmitt_host", notFound, "multiple|multiple|||", shared, ""},
      {"tarnwick_host", generalDelivery, "general-delivery|exact|60001-0354|993|Y", delivery, "general delivery add-on"},
      // Another ZIP Code, class or DPV code, or the add-on of the range, is not the rule.
      {"tarnwick_host", generalDelivery, "general-delivery|exact|60002-0354|993|Y", delivery, ""},
      {"tarnwick_host", generalDelivery, "general-delivery|default|60001-0354|993|Y", delivery, ""},
      {"tarnwick_host", generalDelivery, "general-delivery|exact|60001-0354|993|N", delivery, ""},
      {"tarnwick_host", generalDeliveryRange, "general-delivery|exact|60001-0354|993|Y", delivery, ""},
      {"tarnwick_host", generalDelivery, "street|exact|60001-0354|993|Y", delivery, ""},
      {"quorbit_host", generalDelivery, "general-delivery|exact|60001-0354|993|Y", delivery, ""},
      {"tarnwick_host", movedNotFound, "zip-move|exact|43001-0250|492|Y", movedPostDirectional,
       "moved street below exact"},
      // Without the post-directional, with another ZIP Code kept or given,
      // another class, another kind or another host, it is not the rule.
      {"tarnwick_host", movedNotFound, "zip-move|exact|43001-0250|492|Y", moved, ""},
      {"tarnwick_host", movedNotFound, "zip-move|exact|43001-0250|492|Y", movedOtherZip, ""},
      {"tarnwick_host", movedNotFound, "zip-move|exact|60001-0250|492|Y", movedPostDirectional, ""},
      {"tarnwick_host", movedElsewhere, "zip-move|exact|43001-0250|492|Y", movedPostDirectional, ""},
      {"tarnwick_host", movedNotFound, "street|exact|43001-0250|492|Y", movedPostDirectional, ""},
      {"quorbit_host", movedNotFound, "zip-move|exact|43001-0250|492|Y", movedPostDirectional, ""},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ": " + c.block + " against [" + c.answer + "] for [" + c.inquiry + "]");
    const auto blocks = z4compare::ReadBlocks(c.block);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(z4compare::RuleDifferenceOf(c.host, blocks.at(1), c.answer, c.inquiry), c.rule);
  }
}

}  // namespace
