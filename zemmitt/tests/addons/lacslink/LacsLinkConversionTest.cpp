// The LACSLink conversion of address inquiries over a written data set and
// LACSLink directory: the return codes A, 09, 14, 92 and 00, the new
// address standardized with its hint (number, letter before or after the
// number, fraction, designator), the translation of a new code, the street
// list check of an unmatched address, and the marked delivery line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/lacslink_conversion.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "testing/ams_dataset.h"
#include "testing/lacslink_files.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

testkit::LacsLinkHashKey LlkKey(const std::string& line, std::uint64_t code,
                                std::uint8_t hint = testkit::kLacsLinkNoHint) {
  return testkit::LacsLinkConversionKey("62701", line, code, hint);
}

class LacsLinkConversion : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    std::vector<testkit::AmsAddressRecord> records = inquirytest::SpringfieldRecords();
    testkit::AmsAddressRecord old = inquirytest::Street("OLD", "100", "198", 1500, "", "RD");
    old.flagsF = 0x20;  // marked for LACSLink
    records.push_back(old);
    records.push_back(inquirytest::Street("HIGH", "1000000", "1000098", 1003));  // 7-character numbers
    records.push_back(inquirytest::Street("HIGH", "100000", "100098", 1004));    // 6-character numbers
    records.push_back(inquirytest::Street("LAKE", "170B", "170B", 1005));        // one number ending in a letter
    // Two suites of one building share an add-on and delivery-point digits.
    records.push_back(inquirytest::GroupedWithNext(inquirytest::HighRise("600", "APT", "400", "410", 1600)));
    records.push_back(inquirytest::HighRise("600", "STE", "1", "9", 1600));
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    testkit::LacsLinkDataSet llk;
    llk.hints = {"5", "A", "B", "1/2", "BSMT", "405"};
    llk.keys = {
        LlkKey("120 OLD RD", 62701100050ULL),
        LlkKey("122 OLD RD", 9),
        LlkKey("126 OLD RD", 62701999900ULL),
        LlkKey("128 OLD RD", 62701888800ULL),
        LlkKey("130 OLD RD", 62701100052ULL, 1),
        LlkKey("132 OLD RD", 62701100054ULL, 2),
        LlkKey("134 OLD RD", 62701100156ULL, 3),
        LlkKey("136 OLD RD", 62701100058ULL, 4),
        LlkKey("140 OLD RD", 62701100062ULL),
        LlkKey("142 OLD RD", 62701100060ULL, 5),   // BSMT
        LlkKey("144 OLD RD", 62701100300ULL, 4),   // 1/2 on 1000000
        LlkKey("146 OLD RD", 62701100400ULL, 4),   // 1/2 on 100000
        LlkKey("148 OLD RD", 62701100570ULL, 3),   // B on 170B
        LlkKey("150 OLD RD", 62701100570ULL, 2),   // A on 170B
        LlkKey("152 OLD RD", 62701160005ULL),      // two suites, no hint
        LlkKey("154 OLD RD", 62701160005ULL, 6),   // two suites, hint 405
        LlkKey("156 OLD RD", 62701160005ULL, 1),   // two suites, hint 5
        LlkKey("200 FARM RD", 62701100064ULL),
        LlkKey("300 BARN RD", 62701100066ULL),
    };
    llk.translations = {{"62701888800", "62701100050"}};
    llk.placements = {{"627011001", 'R'}};
    llk.streets = {{"62701", "", "FARM", "RD", ""}};
    set.lacsLink = llk;
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    ASSERT_EQ(Open('Y'), 0);
  }
  void TearDown() override { z4remove(); }

  // Opens over the written set with LACSLink on ('Y') or off ('N').
  int Open(char llkflag) {
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    for (const auto& [name, folder] : settings_) {
      if (name == "LLKPATH") parm.config.llkpath = folder.c_str();
    }
    parm.llkflag = llkflag;
    return z4opencfg(&parm);
  }

  ZIP4_PARM* Ask(const char* line) {
    parm_ = std::make_unique<ZIP4_PARM>();
    inquirytest::SetInput(parm_.get(), line, "SPRINGFIELD", "IL", "62701");
    EXPECT_EQ(z4adrinq(parm_.get()), 0);
    return parm_.get();
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_;
};

struct LlkCase {
  const char* line;
  const char* rc;  // llk_rc
  char indicator;
  int retcc;
  const char* dadl1;
  const char* addon;
};

TEST_F(LacsLinkConversion, ReturnCodesAndNewAddressesFollowTheirCaseTable) {
  const LlkCase cases[] = {
      {"120 OLD RD", "A ", 'Y', 31, "150 N MAIN ST", "1000"},      // converted
      {"128 OLD RD", "A ", 'Y', 31, "150 N MAIN ST", "1000"},      // through the translated code
      {"140 OLD RD APT 5", "92", 'S', 31, "162 N MAIN ST", "1000"},  // found without the unit
      {"122 OLD RD", "09", 'Y', 31, "122 OLD RD", "1500"},         // the value 9: no new address
      {"126 OLD RD", "14", 'Y', 31, "126 OLD RD", "1500"},         // no record of the new code
      {"124 OLD RD", "00", 'N', 31, "124 OLD RD", "1500"},         // not in the tables
      {"200 FARM RD", "A ", 'Y', 31, "164 N MAIN ST", "1000"},     // unmatched, its street listed
      // a new code held by two records (APT 405 and STE 5 of one building,
      // both with delivery-point digits 05): the hint chooses when exactly
      // one secondary number ends in it, otherwise none is chosen (14)
      {"152 OLD RD", "14", 'Y', 31, "152 OLD RD", "1500"},
      {"154 OLD RD", "A ", 'Y', 31, "600 OAK AVE APT 405", "1600"},
      {"156 OLD RD", "14", 'Y', 31, "156 OLD RD", "1500"},
  };
  for (const LlkCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ZIP4_PARM* p = Ask(c.line);
    EXPECT_EQ(std::string(p->llk_rc, 2), c.rc);
    EXPECT_EQ(p->llk_ind, c.indicator);
    EXPECT_EQ(p->retcc, c.retcc);
    EXPECT_STREQ(p->dadl1, c.dadl1);
    EXPECT_STREQ(p->addon, c.addon);
  }
}

TEST_F(LacsLinkConversion, AMarkedRecordCarriesTheFootnoteLI) {
  EXPECT_EQ(std::string(Ask("120 OLD RD")->footnotes).rfind("LI", 0), 0u);
  EXPECT_EQ(std::string(Ask("124 OLD RD")->footnotes).rfind("LI", 0), 0u);
  EXPECT_EQ(std::string(Ask("200 FARM RD")->footnotes).find("LI"), std::string::npos);
}

// The footnote belongs to the inquiry that set it: after a close, an open
// without LACSLink does not report it on its answers.
TEST_F(LacsLinkConversion, TheFootnoteLIDoesNotOutliveTheClose) {
  ASSERT_EQ(std::string(Ask("120 OLD RD")->footnotes).rfind("LI", 0), 0u);
  ASSERT_EQ(z4close(), 0);
  ASSERT_EQ(Open('N'), 0);
  const ZIP4_PARM* p = Ask("150 N MAIN ST");
  EXPECT_EQ(p->retcc, 31);
  EXPECT_EQ(std::string(p->footnotes).find("LI"), std::string::npos) << p->footnotes;
}

TEST_F(LacsLinkConversion, AddressesThatDoNotQualifyKeepABlankIndicator) {
  for (const char* line : {"150 N MAIN ST", "300 BARN RD"}) {  // matched without the mark; street not listed
    SCOPED_TRACE(line);
    const ZIP4_PARM* p = Ask(line);
    EXPECT_EQ(p->llk_ind, ' ');
    EXPECT_EQ(p->llk_rc[0], '\0');
  }
}

struct HintCase {
  const char* line;
  const char* mpnum;
  const char* msnum;
  const char* dadl1;
};

TEST_F(LacsLinkConversion, HintsArePlacedOnTheNewAddress) {
  const HintCase cases[] = {
      {"130 OLD RD", "152", "5", "152 N MAIN ST # 5"},      // a number: the secondary number
      {"132 OLD RD", "154A", "", "154A N MAIN ST"},         // a letter after the number
      {"134 OLD RD", "256", "B", "256 N MAIN ST # B"},      // a letter placed on the right
      {"136 OLD RD", "158 1/2", "", "158 1/2 N MAIN ST"},   // a fraction
      // a fraction only on a number shorter than 7 characters
      {"144 OLD RD", "1000000", "", "1000000 HIGH ST"},
      {"146 OLD RD", "100000 1/2", "", "100000 1/2 HIGH ST"},
      // a letter the number already ends in is not appended again
      {"148 OLD RD", "170B", "", "170B LAKE ST"},
      {"150 OLD RD", "170BA", "", "170BA LAKE ST"},
      // a designator that takes no number stays on the new address, shown
      // as an inquiry for it would be
      {"142 OLD RD", "160", "BSMT", "160 N MAIN ST BSMT"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ZIP4_PARM* p = Ask(c.line);
    EXPECT_EQ(std::string(p->llk_rc, 2), "A ");
    EXPECT_STREQ(p->mpnum, c.mpnum);
    EXPECT_STREQ(p->msnum, c.msnum);
    EXPECT_STREQ(p->dadl1, c.dadl1);
  }
}

struct MarkCase {
  const char* line;
  const char* designator;
  const char* marked;
};

TEST(LacsLinkMarkedLine, TheLastDesignatorInsideTheLineIsMarked) {
  const MarkCase cases[] = {
      {"100 MAIN ST APT 5", "APT", "100 MAIN ST # 5"},
      {"100 APT ST APT 5", "APT", "100 APT ST # 5"},      // the last occurrence
      {"100 MAIN ST APT", "APT", "100 MAIN ST APT"},      // ends the line: no character after it
      {"100 MAIN ST APT ", "APT", "100 MAIN ST APT "},    // its blank is the last character
      {"APT 5 MAIN ST", "APT", "APT 5 MAIN ST"},          // no blank before it
      {"100 MAIN ST SUITE 5", "SUITE", "100 MAIN ST SUITE 5"},  // five characters
      {"100 MAIN ST APT 5", "", "100 MAIN ST APT 5"},
      {"1 A 2", "A", "1 # 2"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.line);
    char out[65];
    llk_mark_line(c.line, c.designator, out);
    EXPECT_STREQ(out, c.marked);
  }
}

}  // namespace
}  // namespace zemmitt
