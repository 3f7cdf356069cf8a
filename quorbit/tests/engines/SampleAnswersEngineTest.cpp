// The generated z4 sample (the one the other engine tests of this program
// use, so that the engine's process-wide word table is that of one data
// set), rendered as an Address.cas data folder by its own tool, through
// libQuorbit.so over the real engine: the inquiries of the firm and box
// kinds get the answer the sample model worked out.
// A firm named on the second input line (the bridge's firm line) is coded to
// its firm record, and every spelling of the box words ("P O BOX" among
// them) to its box. With every product on, each inquiry of every kind gets
// its answer with DPV (class, ZIP+4, delivery-point digits and DPV code),
// but where the bridge's own rules give another: a unit on the second input
// line is the firm line's, so the building answers as its default; a
// high-rise default's delivery-point digits are those of its empty unit;
// DPV drops the candidates of a street in several ZIP Codes whose points it
// does not confirm, so the inquiry without a ZIP Code is not found.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "batch_road.h"
#include "inquiry_block.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"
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
      testkit::GenerateLinkedSample(testkit::SampleDescriptionFor(kSeed, kRecords, kInquiries)).model;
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

// Opens the bridge on the folder with every product of the folder on, as
// quorbit_host does: each folder of the opening names it.
int OpenEveryProduct(testkit::LoadedLibrary& bridge, const std::string& folder) {
  static Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  const char* path = folder.c_str();
  for (const std::size_t at : {offsetof(Z4OPEN_PARM, config.address1), offsetof(Z4OPEN_PARM, config.elot),
                               offsetof(Z4OPEN_PARM, config.llkpath), offsetof(Z4OPEN_PARM, config.dpvpath),
                               offsetof(Z4OPEN_PARM, config.ewspath), offsetof(Z4OPEN_PARM, config.stelnkpath),
                               offsetof(Z4OPEN_PARM, config.abrstpath), offsetof(Z4OPEN_PARM, config.rsvd)}) {
    std::memcpy(reinterpret_cast<unsigned char*>(&open) + at, &path, sizeof path);
  }
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  return bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open);
}

int ReturnCodeOf(testkit::SampleClass answer) {
  switch (answer) {
    case testkit::SampleClass::kExact: return 31;
    case testkit::SampleClass::kDefault: return 32;
    default: return 21;
  }
}

TEST(SampleAnswers, EveryKindGetsItsAnswerWithDpvButWhereTheBridgesRulesDiffer) {
  testkit::TempDir dir;
  const std::string folder = dir.Join("cas");
  ASSERT_EQ(testkit::RunProgram({QUORBIT_CAS_SAMPLE, std::to_string(kSeed), std::to_string(kRecords),
                                 std::to_string(kInquiries), folder}),
            0);
  const testkit::SampleLinkedModel linked =
      testkit::GenerateLinkedSample(testkit::SampleDescriptionFor(kSeed, kRecords, kInquiries));
  const std::vector<quorbittest::RoadInquiry> inquiries =
      quorbittest::ParseRoadInquiries(testkit::ReadFile(folder + "/inquiries.txt"));
  ASSERT_EQ(inquiries.size(), linked.model.inquiries.size());
  ASSERT_TRUE(linked.lacsLink.added && linked.suiteLink.added);

  testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  ASSERT_EQ(OpenEveryProduct(bridge, folder), 0);
  auto inquire = bridge.Function<int(ZIP4_PARM*)>("z4adrinq");
  std::map<std::string, int> agreed, firmLine, defaultDigits, unconfirmed;
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const testkit::SampleInquiry& expected = linked.model.inquiries[i];
    const char code = linked.dpv[i].code;
    const quorbittest::RoadInquiry& q = inquiries[i];
    SCOPED_TRACE("inquiry " + std::to_string(i + 1) + " (" + expected.kind + "): " + q.line1 + "|" + q.line2 + "|" +
                 q.city + "|" + q.zip);
    const auto parm = quorbittest::ZeroBlock();
    quorbittest::FillInquiryBlock(*parm, q, false);
    ASSERT_EQ(inquire(parm.get()), 0);
    const bool withZip4 = (expected.answer == testkit::SampleClass::kExact ||
                           expected.answer == testkit::SampleClass::kDefault) && code != 'N';
    const std::string zip4 = quorbittest::TextOf(parm->zipc) + "-" + quorbittest::TextOf(parm->addon);
    const std::string dpbc = quorbittest::TextOf(parm->dpbc);
    const char dpv = parm->rsvd4[Z4_RSVD4_DPV_IND] == ' ' ? '\0' : parm->rsvd4[Z4_RSVD4_DPV_IND];
    if (expected.kind == "highrise-unit" && !q.line2.empty()) {
      // The unit is on the firm line: the building's number answers as its
      // default, never as the unit.
      EXPECT_EQ(parm->retcc, 32);
      EXPECT_EQ(dpv, 'D');
      EXPECT_NE(zip4, Zip4Of(expected));
      ++firmLine[expected.kind];
      continue;
    }
    if (expected.answer == testkit::SampleClass::kMultiple) {
      EXPECT_EQ(parm->retcc, 21);
      EXPECT_TRUE(quorbittest::TextOf(parm->addon).empty()) << zip4;
      ++unconfirmed[expected.kind];
      continue;
    }
    EXPECT_EQ(parm->retcc, ReturnCodeOf(expected.answer));
    EXPECT_EQ(dpv, code == ' ' ? '\0' : code);
    if (!withZip4) {
      EXPECT_TRUE(quorbittest::TextOf(parm->addon).empty()) << zip4;
      ++agreed[expected.kind];
      continue;
    }
    EXPECT_EQ(zip4, Zip4Of(expected));
    if (parm->retcc == 32 && dpbc.rfind("99", 0) == 0 && dpbc != expected.dpbc) {
      ++defaultDigits[expected.kind];
      continue;
    }
    EXPECT_EQ(dpbc, expected.dpbc);
    ++agreed[expected.kind];
  }
  for (const char* kind : {"street", "highrise-unit", "firm", "pobox", "zip-move", "not-found", "lacslink",
                           "suitelink"}) {
    EXPECT_GT(agreed[kind], 0) << kind;
  }
  EXPECT_GT(firmLine["highrise-unit"], 0);
  EXPECT_GT(defaultDigits["street-default"], 0);
  EXPECT_GT(unconfirmed["multiple"], 0);
}

}  // namespace
