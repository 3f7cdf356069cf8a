// Street lines through z4adrinq over a small data set that the sample
// writers render: numbered streets (written glued or spelled out, before HWY
// and before other suffixes), a post-directional given without the suffix,
// and names only like the input's under another suffix.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "testing/sample_ams.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

struct StreetLineStreet {
  const char* preDir;
  const char* name;
  const char* suffix;
  const char* postDir;
  int addon;  // of the range 600-698 (both sides)
};

// One city (ELMBURG IL 60001) and one range 600-698 on each street.
testkit::SampleModel StreetLineModel(const std::vector<StreetLineStreet>& streets) {
  testkit::SampleModel model;
  testkit::SampleCity city;
  city.name = "ELMBURG";
  city.state = "IL";
  city.finance = 100001;
  city.zips = {60001};
  model.cities = {city};
  testkit::SampleZip zip;
  zip.zip = 60001;
  model.zips = {zip};
  for (const StreetLineStreet& s : streets) {
    testkit::SampleRange r;
    r.zip = 60001;
    r.preDir = s.preDir;
    r.name = s.name;
    r.suffix = s.suffix;
    r.postDir = s.postDir;
    r.primaryLow = "600";
    r.primaryHigh = "698";
    r.parity = 3;
    r.addon = s.addon;
    r.carrierRoute = "C001";
    model.ranges.push_back(r);
  }
  return model;
}

struct StreetLineCase {
  const char* line1;
  const char* addon;
  const char* dadl1;
  const char* post = nullptr;  // the parsed post-directional, when the case names one
};

class StreetLineInquiry : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    const testkit::SampleModel model = StreetLineModel({{"SE", "1ST", "HWY", "", 11},
                                                        {"", "21ST", "HWY", "", 21},
                                                        {"", "2ND", "ST", "", 2},
                                                        {"N", "100TH", "AVE", "", 100},
                                                        {"S", "RIDGE", "AVE", "E", 31},
                                                        {"", "MAPLE", "", "W", 41},
                                                        {"", "HERONHAVEN", "CIR", "N", 51},
                                                        {"", "MAGNOLIAVIEW", "CT", "", 61}});
    settings_ = testkit::WriteAmsDataSet(dir_, "data", testkit::RenderAmsSample(model));
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    ASSERT_EQ(z4opencfg(&parm), 0);
  }
  void TearDown() override { z4remove(); }

  // Asks for each line 1 in ELMBURG IL 60001: an exact answer with the
  // add-on and the standardized line, and no second line.
  void ExpectLines(const std::vector<StreetLineCase>& cases) {
    for (const StreetLineCase& c : cases) {
      SCOPED_TRACE(c.line1);
      inquirytest::SetInput(parm_.get(), c.line1, "ELMBURG", "IL", "60001");
      ASSERT_EQ(z4adrinq(parm_.get()), 0);
      EXPECT_EQ(parm_->retcc, 31);
      EXPECT_STREQ(parm_->addon, c.addon);
      EXPECT_STREQ(parm_->dadl1, c.dadl1);
      EXPECT_STREQ(parm_->dadl2, "");
      if (c.post != nullptr) {
        EXPECT_STREQ(parm_->ppst2, c.post);
        EXPECT_STREQ(parm_->psnum, "");
      }
    }
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_ = std::make_unique<ZIP4_PARM>();
};

// The data files numbered streets as their number with the ordinal flag:
// written glued, spelled out or as a bare number, the inquiry finds them and
// writes them glued.
TEST_F(StreetLineInquiry, NumberedStreetsMatchWrittenGluedOrSpelledOut) {
  ExpectLines({{"612 2ND ST", "0002", "612 2ND ST"},
               {"612 SECOND STREET", "0002", "612 2ND ST"},
               {"640 N 100TH AVE", "0100", "640 N 100TH AVE"},
               {"605 SE FIRST HWY", "0011", "605 SE 1ST HWY"},
               {"605 SE 1 HWY", "0011", "605 SE 1ST HWY"},
               {"610 TWENTY FIRST HWY", "0021", "610 21ST HWY"}});
}

// An ordinal ending glued to its number is never a word of its own: the ST
// of 1ST does not start the phrase ST HWY (state highway).
TEST_F(StreetLineInquiry, AnOrdinalBeforeHwyKeepsItsEnding) {
  ExpectLines({{"605 SE 1ST HWY", "0011", "605 SE 1ST HWY"},
               {"605 se 1st hwy", "0011", "605 SE 1ST HWY"},
               {"610 21ST HWY", "0021", "610 21ST HWY"},
               {"610 21ST HIGHWAY", "0021", "610 21ST HWY"}});
}

// A post-directional that the street match used is written once, in its
// place after the suffix, never again as a secondary.
TEST_F(StreetLineInquiry, PostDirectionalWithoutTheSuffixIsWrittenOnce) {
  ExpectLines({{"604 S RIDGE E", "0031", "604 S RIDGE AVE E", "E"},
               {"604 S RIDGE AVE E", "0031", "604 S RIDGE AVE E", "E"},
               {"604 SOUTH RIDGE EAST", "0031", "604 S RIDGE AVE E", "E"},
               {"608 MAPLE W", "0041", "608 MAPLE W", "W"}});
}

// A name only like the input's (a letter missing, changed or added) is
// taken under the input's own suffix, and an exact name under another
// suffix; the two differences together are another street, not found.
TEST_F(StreetLineInquiry, ANameOnlyLikeTheInputsIsNotTakenUnderAnotherSuffix) {
  const struct {
    const char* line1;
    int retcc;
    const char* addon;
  } rows[] = {
      {"604 HERONHAVEN CIR N", 31, "0051"}, {"604 HERONHAVEN DR N", 31, "0051"},
      {"604 HRONHAVEN CIR N", 31, "0051"},  {"604 HRONHAVEN DR", 21, ""},
      {"604 HERONHAVEN DR", 31, "0051"},    {"604 MAGNOLIAVIEW LN", 31, "0061"},
      {"604 MAGNOLIAHAVEO LN", 21, ""},     {"604 MAGNOLIAVIEX CT", 31, "0061"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line1);
    inquirytest::SetInput(parm_.get(), row.line1, "ELMBURG", "IL", "60001");
    ASSERT_EQ(z4adrinq(parm_.get()), 0);
    EXPECT_EQ(parm_->retcc, row.retcc);
    EXPECT_STREQ(parm_->addon, row.addon);
  }
}

}  // namespace
}  // namespace zemmitt
