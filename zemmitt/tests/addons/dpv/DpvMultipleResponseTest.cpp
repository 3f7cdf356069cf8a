// z4DpvResolveMultiResp over the Springfield streets: 500 OAK AVE without
// its apartment lies in two ranges of apartments (add-ons 1200 and 1201),
// so the inquiry answers 22 until DPV tells the two apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dpv_test_data.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

class DpvMultipleResponse : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override { z4remove(); }
  // Opens with DPV tables holding 500 (with and without the designator APT
  // the candidates carry) in the given add-ons of 62701.
  int Open(const std::vector<const char*>& addons, bool unique_zip = false) {
    testkit::AmsDataSet data = inquirytest::SpringfieldSet();
    if (unique_zip) {
      testkit::AmsZip5Record unique = enginetest::Zip5Record(62702);
      unique.zipClass = 3;
      unique.entries[0].facility = 'P';
      data.zips.erase(std::remove_if(data.zips.begin(), data.zips.end(),
                                     [](const testkit::AmsZip5Record& z) { return z.zip == 62702; }),
                      data.zips.end());
      data.zips.push_back(unique);
    }
    settings_ = testkit::WriteAmsDataSet(dir_, "data", data);
    const std::string folder = dir_.MakeDir("dpv");
    testkit::DpvDataSet set = dpvtest::BindingDataSet();
    std::vector<testkit::Sha256Digest> points;
    for (const char* addon : addons) {
      const std::string zip4 = std::string("62701") + addon;
      points.push_back(dpvtest::PointDigest(zip4.c_str(), "500"));
      points.push_back(dpvtest::PointDigest(zip4.c_str(), "500", "APT"));
    }
    for (const char* table : {"dphe.hsa", "dphe.hs1"}) set.bitTables[table] = points;
    for (const char* table : {"dphe.hsc", "dphe.hs2", "dphe.hsx", "dphe.hsy"}) set.bitTables[table] = {};
    set.valueTables.clear();
    testkit::WriteDpvDataSet(folder, set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.dpvflag = 'Y';
    parm.config.dpvpath = folder.c_str();
    return z4opencfg(&parm);
  }
  void Ask(const char* line1) {
    inquirytest::SetInput(parm_.get(), line1, "SPRINGFIELD", "IL", "62701");
    ASSERT_EQ(z4adrinq(parm_.get()), 0);
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_ = std::make_unique<ZIP4_PARM>();
};

TEST_F(DpvMultipleResponse, TheOneConfirmedCandidateBecomesTheAnswer) {
  ASSERT_EQ(Open({"1201"}), 0);
  Ask("500 OAK AVE");
  ASSERT_EQ(parm_->retcc, 22);
  ASSERT_EQ(parm_->respn, 2);
  EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), 1);
  EXPECT_GT(parm_->retcc, 22);
  EXPECT_STREQ(parm_->dadl1, "500 OAK AVE");
  EXPECT_STREQ(parm_->addon, "1201");
  EXPECT_STREQ(parm_->dlast, "SPRINGFIELD IL 62701-1201");
  EXPECT_EQ(z4DpvGetCode(0), 'Y');
}

struct UnsettledCase {
  const char* name;
  std::vector<const char*> confirmed;
};

TEST_F(DpvMultipleResponse, NoneOrSeveralConfirmedLeaveTheResponse) {
  const UnsettledCase cases[] = {{"both confirmed", {"1200", "1201"}}, {"none confirmed", {}}};
  for (const UnsettledCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Open(c.confirmed), 0);
    Ask("500 OAK AVE");
    ASSERT_EQ(parm_->retcc, 22);
    const std::string dadl1 = parm_->dadl1;
    EXPECT_EQ(z4DpvResolveMultiRespSTD(parm_.get()), 0);
    EXPECT_EQ(parm_->retcc, 22);
    EXPECT_EQ(parm_->dadl1, dadl1);
    z4remove();
  }
}

// Both candidates confirmed: a high-rise record followed by a street record
// is tolerated once and the high-rise record stands; any other pair of
// types leaves the response ambiguous.
TEST_F(DpvMultipleResponse, HighRiseThenStreetToleratesTheSecondConfirmation) {
  const struct {
    char first;
    char second;
    int answer;
  } cases[] = {{'H', 'S', 1}, {'S', 'H', 0}, {'S', 'S', 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.first) + c.second);
    ASSERT_EQ(Open({"1200", "1201"}), 0);
    Ask("500 OAK AVE");
    ASSERT_EQ(parm_->retcc, 22);
    ASSERT_EQ(parm_->respn, 2);
    ASSERT_STREQ(parm_->stack[0].addon_low, "1200");
    parm_->stack[0].rec_type = c.first;
    parm_->stack[1].rec_type = c.second;
    EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), c.answer);
    if (c.answer == 1) {
      EXPECT_STREQ(parm_->addon, "1200");
      EXPECT_GT(parm_->retcc, 22);
    } else {
      EXPECT_EQ(parm_->retcc, 22);
    }
    z4remove();
  }
}

TEST_F(DpvMultipleResponse, FootnoteOChoosesTheLowestAddonAndDpvStillRules) {
  ASSERT_EQ(Open({}), 0);
  Ask("500 OAK AVE");
  ASSERT_EQ(parm_->retcc, 22);
  parm_->foot.o = 'O';
  EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), 1);
  EXPECT_GT(parm_->retcc, 22);
  EXPECT_STREQ(parm_->dadl1, "500 OAK AVE");
  EXPECT_STREQ(parm_->stack[0].addon_low, "1200");
  EXPECT_STREQ(parm_->addon, "");  // not a delivery point: the ZIP+4 goes
  EXPECT_STREQ(parm_->dlast, "SPRINGFIELD IL 62701");
}

// Nothing confirmed, no matched primary number, and a first candidate in a
// unique ZIP Code (62702 in the caller's stack) that names one address: it
// becomes the answer under footnote Q, footnote I goes, and the footnote
// text is written anew.
TEST_F(DpvMultipleResponse, UniqueZipSingleAddressIsTheDefault) {
  for (const bool unique : {true, false}) {
    SCOPED_TRACE(unique ? "unique ZIP Code" : "standard ZIP Code");
    ASSERT_EQ(Open({}, unique), 0);
    Ask("500 OAK AVE");
    ASSERT_EQ(parm_->retcc, 22);
    parm_->mpnum[0] = '\0';
    std::strcpy(parm_->stack[0].zip_code, "62702");
    std::strcpy(parm_->stack[0].sec_low, "5");
    std::strcpy(parm_->stack[0].sec_high, "5");
    parm_->foot.i = 'I';
    EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), unique ? 1 : 0);
    if (unique) {
      EXPECT_GT(parm_->retcc, 22);
      EXPECT_EQ(parm_->foot.q, 'Q');
      EXPECT_EQ(parm_->foot.i, ' ');
      EXPECT_NE(std::strstr(parm_->footnotes, "Q#"), nullptr) << parm_->footnotes;
      EXPECT_EQ(std::strstr(parm_->footnotes, "I#"), nullptr) << parm_->footnotes;
    } else {
      EXPECT_EQ(parm_->retcc, 22);
      EXPECT_EQ(parm_->foot.i, 'I');
    }
    z4remove();
  }
}

TEST_F(DpvMultipleResponse, BlocksItDoesNotSettle) {
  EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), 0);  // not open
  ASSERT_EQ(Open({"1201"}), 0);
  EXPECT_EQ(z4DpvResolveMultiResp(nullptr), 0);
  Ask("500 OAK AVE");
  parm_->foot.k = 'K';
  EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), 0);
  EXPECT_EQ(parm_->retcc, 22);
  parm_->foot.k = ' ';
  parm_->ppnum[0] = '\0';
  EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), 0);
  EXPECT_EQ(parm_->retcc, 22);
  Ask("150 N MAIN ST");  // a single answer is no multiple response
  EXPECT_EQ(z4DpvResolveMultiResp(parm_.get()), 0);
  EXPECT_EQ(parm_->retcc, 31);
  EXPECT_STREQ(parm_->dadl1, "150 N MAIN ST");
}

}  // namespace
}  // namespace zemmitt
