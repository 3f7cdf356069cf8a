// The generated z4 sample (the one the other engine tests of this program
// use, so that the engine's process-wide word table is that of one data
// set), rendered as an Address.cas data folder by its own tool, through
// libQuorbit.so over the real engine: the inquiries of the firm and box
// kinds get the answer the sample model worked out.
// A firm named on the second input line (the bridge's firm line) is coded to
// its firm record, and every spelling of the box words ("P O BOX" among
// them) to its box.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch_road.h"
#include "inquiry_block.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/sample_data.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

constexpr std::uint64_t kSeed = 5;
constexpr std::uint64_t kRecords = 1500;
constexpr std::uint64_t kInquiries = 240;

std::string Zip4Of(const testkit::SampleInquiry& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u-%04d", q.answerZip, q.answerAddon);
  return text;
}

TEST(SampleAnswers, FirmAndBoxInquiriesGetTheModelsZip4ThroughTheBridge) {
  testkit::TempDir dir;
  const std::string folder = dir.Join("cas");
  ASSERT_EQ(testkit::RunProgram({QUORBIT_CAS_SAMPLE, std::to_string(kSeed), std::to_string(kRecords),
                                 std::to_string(kInquiries), folder}),
            0);
  const testkit::SampleModel model =
      testkit::GenerateSample(testkit::SampleDescriptionFor(kSeed, kRecords, kInquiries));
  const std::vector<quorbittest::RoadInquiry> inquiries =
      quorbittest::ParseRoadInquiries(testkit::ReadFile(folder + "/inquiries.txt"));
  ASSERT_EQ(inquiries.size(), model.inquiries.size());

  testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  const char* path = folder.c_str();
  std::memcpy(reinterpret_cast<unsigned char*>(&open) + offsetof(Z4OPEN_PARM, config.address1), &path, sizeof path);
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  ASSERT_EQ(bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open), 0);
  auto inquire = bridge.Function<int(ZIP4_PARM*)>("z4adrinq");

  int firms = 0, boxes = 0, spelledApart = 0;
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const testkit::SampleInquiry& expected = model.inquiries[i];
    if (expected.kind != "firm" && expected.kind != "pobox") continue;
    const quorbittest::RoadInquiry& q = inquiries[i];
    SCOPED_TRACE("inquiry " + std::to_string(i + 1) + ": " + q.line1 + "|" + q.line2 + "|" + q.city + "|" + q.zip);
    ASSERT_EQ(expected.answer, testkit::SampleClass::kExact);
    const auto parm = quorbittest::ZeroBlock();
    quorbittest::FillInquiryBlock(*parm, q, false);
    ASSERT_EQ(inquire(parm.get()), 0);
    EXPECT_EQ(parm->retcc, 31);
    EXPECT_EQ(quorbittest::TextOf(parm->zipc) + "-" + quorbittest::TextOf(parm->addon), Zip4Of(expected));
    EXPECT_EQ(quorbittest::TextOf(parm->dpbc), expected.dpbc);
    if (expected.kind == "firm") {
      ++firms;
      EXPECT_FALSE(q.line2.empty());
    } else {
      ++boxes;
      if (q.line1.rfind("P O ", 0) == 0) ++spelledApart;
    }
  }
  EXPECT_GE(firms, 2);
  EXPECT_GE(boxes, 2);
  EXPECT_GE(spelledApart, 1);
}

}  // namespace
