// Every inquiry of a generated sample data set through z4adrinq: the result
// class, ZIP+4 and delivery-point digits the generator worked out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine_test_data.h"
#include "inquiry_test_data.h"
#include "testing/sample_ams.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// Builds a sample data set per seed, writes it into a temporary folder, opens the library on it
// and puts each generated inquiry through one reused parameter block. The answer is copied out of
// the block and compared with what the generator recorded, while the match level and footnote are
// read from the block itself. The library has to be opened before the first inquiry and is closed
// at the end of each seed's round, so the next seed opens its own files.
int SampleExpectedCode(testkit::SampleClass answer) {
  switch (answer) {
    case testkit::SampleClass::kExact: return 31;
    case testkit::SampleClass::kDefault: return 32;
    case testkit::SampleClass::kMultiple: return 22;
    case testkit::SampleClass::kNotFound: return 21;
  }
  // Reached only for a value outside the four classes; -1 equals none of their codes, so the
  // comparison fails unless the library itself answers -1.
  return -1;
}

// Holds copies, so the values outlast the clearing of the block for the next inquiry.
struct SampleOutcome {
  int code = 0;
  std::string zip4;
  std::string dpbc;
};

SampleOutcome AskSample(ZIP4_PARM* parm, const testkit::SampleInquiry& q) {
  // The block still holds the previous inquiry's input and answer; without the clearing, an old
  // add-on could pass for a new one.
  std::memset(parm, 0, sizeof *parm);
  inquirytest::SetField(parm->iadl1, sizeof parm->iadl1, q.line1.c_str());
  inquirytest::SetField(parm->iadl2, sizeof parm->iadl2, q.line2.c_str());
  inquirytest::SetField(parm->ictyi, sizeof parm->ictyi, q.city.c_str());
  inquirytest::SetField(parm->istai, sizeof parm->istai, q.state.c_str());
  inquirytest::SetField(parm->izipc, sizeof parm->izipc, q.zip.c_str());
  inquirytest::SetField(parm->iprurb, sizeof parm->iprurb, q.urbanization.c_str());
  // A fatal ASSERT needs a function returning void, so a failed call is recorded here and the
  // outcome is still returned.
  EXPECT_EQ(z4adrinq(parm), 0);
  SampleOutcome out;
  out.code = parm->retcc;
  // Without an add-on zip4 stays empty, which is also what SampleExpectedZip4 gives for an inquiry
  // with no answer.
  if (parm->addon[0] != '\0') out.zip4 = std::string(parm->zipc) + "-" + parm->addon;
  out.dpbc = parm->dpbc;
  return out;
}

testkit::SampleDescription SampleSetOf(std::uint64_t seed) {
  testkit::SampleDescription d;
  d.seed = seed;
  d.cities = 10;
  d.zipsPerCity = 3;
  d.streetsPerZip = 20;
  d.blocksPerStreet = 5;
  d.highRises = 6;
  d.firms = 6;
  d.poBoxRuns = 4;
  d.ruralRoutes = 3;
  d.highwayContracts = 2;
  d.generalDeliveries = 2;
  d.militaryBoxes = 2;
  d.puertoRicoStreets = 3;
  d.uniqueZips = 2;
  d.aliases = 3;
  d.zipMoves = 3;
  d.inquiriesPerKind = 20;
  return d;
}

// The match level of each kind of inquiry and a footnote it must carry.
struct SampleKindOutput {
  char level;
  // 0 means that no footnote is checked for the kind.
  char footnote;
};
const std::map<std::string, SampleKindOutput> kSampleKindOutput = {
    {"street", {'S', 0}},           {"highrise-unit", {'H', 0}},    {"street-default", {'S', 'H'}},
    {"firm", {'F', 0}},             {"pobox", {'B', 0}},            {"rural-route", {'R', 0}},
    {"highway-contract", {'C', 0}}, {"general-delivery", {'G', 0}}, {"military", {'M', 'Y'}},
    {"puerto-rico", {'S', 0}},      {"unique-zip", {'S', 'Q'}},     {"alias", {'S', 'P'}},
    {"zip-move", {'S', 'Z'}},       {"multiple", {'X', 'I'}},       {"not-found", {'X', 'F'}},
};

std::string SampleExpectedZip4(const testkit::SampleInquiry& q) {
  if (q.answerZip == 0) return "";
  char text[16];
  // Both parts are zero-padded: ZIP 1234 with add-on 7 gives "01234-0007".
  std::snprintf(text, sizeof text, "%05u-%04d", q.answerZip, q.answerAddon);
  return text;
}

// Two seeds, each about 6,200 records and inquiries of every kind.
TEST(SampleInquiries, EveryInquiryGetsItsClassZipPlusFourAndDigits) {
  for (const std::uint64_t seed : {7u, 11u}) {
    SCOPED_TRACE(seed);
    testkit::TempDir dir;
    const testkit::SampleModel sample = testkit::GenerateSample(SampleSetOf(seed));
    testkit::AmsDataSet set = testkit::RenderAmsSample(sample);
    // Guards against a sample too small to prove much.
    ASSERT_GT(set.addresses.size(), 5000u);
    const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings);
    ASSERT_EQ(z4opencfg(&parm), 0);
    auto block = std::make_unique<ZIP4_PARM>();
    std::map<std::string, int> kinds;
    for (const testkit::SampleInquiry& q : sample.inquiries) {
      SCOPED_TRACE(q.kind + ": " + q.line1 + "|" + q.line2 + "|" + q.city + "|" + q.state + "|" + q.zip + "|" +
                   q.urbanization);
      const SampleOutcome out = AskSample(block.get(), q);
      const std::string zip4 = SampleExpectedZip4(q);
      EXPECT_EQ(out.code, SampleExpectedCode(q.answer));
      EXPECT_EQ(out.zip4, zip4);
      // The digits are compared only where a ZIP+4 is expected.
      if (!zip4.empty()) {
        EXPECT_EQ(out.dpbc, q.dpbc);
      }
      ++kinds[q.kind];
      const auto expected = kSampleKindOutput.find(q.kind);
      ASSERT_NE(expected, kSampleKindOutput.end());
      EXPECT_EQ(block->mlevl, expected->second.level);
      const char footnote = expected->second.footnote;
      // strchr finds the terminator when asked for 0, so such a check could never fail.
      if (footnote != 0) {
        EXPECT_NE(std::strchr(block->footnotes, footnote), nullptr) << block->footnotes;
      }
    }
    EXPECT_EQ(kinds.size(), 15u);  // every kind of the answer file is asked
    z4remove();
  }
}

}  // namespace
}  // namespace zemmitt
