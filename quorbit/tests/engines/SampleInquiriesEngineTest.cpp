// Every inquiry of the generated z4 sample, rendered as an Address.cas data
// folder by its own tool, through libQuorbit.so over the real engine and
// through the batch road (the same engine's batch task fed the same record
// by this test): the block's ZIP Code, add-on, carrier route, delivery
// point, record type and DPV indicator are the batch task's own fields as
// the output record's reading converts them. Each row opens the bridge with
// a product flag that builds the last line in its own way from the block.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "batch_road.h"
#include "inquiry_block.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using quorbittest::BatchRoad;

// A one-byte field as its bytes: none for a zero byte, a blank stays.
std::string FlagBytes(char flag) { return flag == '\0' ? std::string() : std::string(1, flag); }

// The block's fields the batch fields become: ZIP Code (first five
// characters) and add-on (of a ten-character ZIP+4; its first position
// blank on error 422), route (first four characters), delivery point (first
// three characters), each number right-aligned with '0' in its width; the
// first bytes of record type and DPV indicator. An empty field stays empty.
struct Converted {
  std::string zipc, addon, cris, dpbc, recordType, dpvIndicator;
};

std::string ZeroPadded(const std::string& text, std::size_t width) {
  const std::string cut = text.substr(0, width);
  return cut.empty() ? cut : std::string(width - cut.size(), '0') + cut;
}

Converted ConvertBatchFields(const std::vector<std::string>& f) {
  const std::string& zip = f[BatchRoad::kZipCode];
  Converted c;
  c.zipc = ZeroPadded(zip, 5);
  c.addon = zip.size() == 10 ? zip.substr(6) : std::string();
  if (f[BatchRoad::kErrorCode] == "422") {
    if (c.addon.empty()) c.addon = " ";
    c.addon[0] = ' ';
  }
  c.cris = f[BatchRoad::kCarrierRoute].substr(0, 4);
  c.dpbc = ZeroPadded(f[BatchRoad::kDpc], 3);
  c.recordType = f[BatchRoad::kRecordType].substr(0, 1);
  c.dpvIndicator = f[BatchRoad::kDpvIndicator].substr(0, 1);
  return c;
}

Converted FromBlock(const ZIP4_PARM& parm) {
  using quorbittest::TextOf;
  return {TextOf(parm.zipc),
          TextOf(parm.addon),
          TextOf(parm.cris),
          TextOf(parm.dpbc),
          FlagBytes(parm.stack[0].rec_type),
          FlagBytes(parm.rsvd4[Z4_RSVD4_DPV_IND])};
}

struct LastLineForm {
  const char* name;
  char productFlag;
};

void PrintTo(const LastLineForm& form, std::ostream* out) { *out << form.name; }

class SampleInquiries : public ::testing::TestWithParam<LastLineForm> {};

TEST_P(SampleInquiries, EveryInquiryGetsTheBatchTasksOwnFieldsThroughTheBridge) {
  testkit::TempDir dir;
  const std::string folder = dir.Join("cas");
  ASSERT_EQ(testkit::RunProgram({QUORBIT_CAS_SAMPLE, "5", "1500", "240", folder}), 0);
  const std::vector<quorbittest::RoadInquiry> inquiries =
      quorbittest::ParseRoadInquiries(testkit::ReadFile(folder + "/inquiries.txt"));
  ASSERT_GE(inquiries.size(), 40u);

  testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  const char* path = folder.c_str();
  std::memcpy(reinterpret_cast<unsigned char*>(&open) + offsetof(Z4OPEN_PARM, config.address1), &path, sizeof path);
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  open.rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG] = GetParam().productFlag;
  ASSERT_EQ(bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open), 0);
  auto inquire = bridge.Function<int(ZIP4_PARM*)>("z4adrinq");
  BatchRoad road(OSTREL_LIB_TOLVANE, folder);

  std::size_t withZip4 = 0, withDpv = 0;
  std::map<std::string, int> types;
  std::vector<std::string> batch;
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const quorbittest::RoadInquiry& q = inquiries[i];
    SCOPED_TRACE("inquiry " + std::to_string(i + 1) + ": " + q.line1 + "|" + q.line2 + "|" + q.city + "|" + q.zip);
    const auto parm = quorbittest::ZeroBlock();
    quorbittest::FillInquiryBlock(*parm, q, GetParam().productFlag == '1');
    ASSERT_EQ(inquire(parm.get()), 0);
    ASSERT_EQ(road.Run(BatchRoad::RecordOf(q), batch), 0);
    ASSERT_EQ(batch.size(), BatchRoad::FieldNames().size());
    const Converted expected = ConvertBatchFields(batch);
    const Converted got = FromBlock(*parm);
    EXPECT_EQ(got.zipc, expected.zipc);
    EXPECT_EQ(got.addon, expected.addon);
    EXPECT_EQ(got.cris, expected.cris);
    EXPECT_EQ(got.dpbc, expected.dpbc);
    EXPECT_EQ(got.recordType, expected.recordType);
    EXPECT_EQ(got.dpvIndicator, expected.dpvIndicator);
    if (expected.addon.size() == 4 && expected.addon[0] != ' ') ++withZip4;
    if (expected.dpvIndicator == "Y") ++withDpv;
    ++types[expected.recordType];
  }
  // The sample is answered, not refused wholesale: many inquiries get a
  // ZIP+4 and a confirmed point, over several record types.
  EXPECT_GT(withZip4, inquiries.size() / 3);
  EXPECT_GT(withDpv, inquiries.size() / 4);
  EXPECT_GE(types.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(LastLines, SampleInquiries,
                         ::testing::Values(LastLineForm{"ZipCodeField", '\0'}, LastLineForm{"InquiryZipCode", '1'}),
                         [](const ::testing::TestParamInfo<LastLineForm>& info) { return info.param.name; });

}  // namespace
