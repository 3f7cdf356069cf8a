// The abbreviated-street and geolocator exports called from many threads
// with no lock of the host: each call holds the library's lock, so every
// thread gets the answers a single thread gets for its own blocks.
// These cases also run under ThreadSanitizer (tools/check).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_test_data.h"
#include "fixed_fields.h"
#include "fresh_library.h"
#include "testing/abs_files.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "testing/threads.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

// A finished inquiry of 62701 with the add-on and delivery line given.
ZIP4_PARM SubInquiry(const std::string& addon, const std::string& line) {
  ZIP4_PARM parm{};
  test::PutField(parm.dadl1, line);
  test::PutField(parm.dctys, "SPRINGFIELD");
  test::PutField(parm.zipc, "62701");
  test::PutField(parm.addon, addon);
  test::PutField(parm.mpnum, "1234");
  test::PutField(parm.psuf2, "BLVD");
  test::PutField(parm.punit, "APT");
  test::PutField(parm.msnum, "5");
  parm.retcc = 31;
  parm.stack[0].rec_type = 'H';
  return parm;
}

struct SubCase {
  const char* addon;
  const char* line;
};

const SubCase kSubCases[] = {
    {"1234", "1234 MARTIN LUTHER KING JUNIOR BLVD APT 5"},
    {"5678", "1234 MAIN BLVD APT 5"},
    {"4321", "1234 MARTIN LUTHER KING JUNIOR BLVD APT 5"},
    {"9999", "1234 ELM ST BLVD APT 5"},
};
constexpr int kSubCaseCount = static_cast<int>(std::size(kSubCases));

// z4ABSQuery, z4GEOLOCQuery and z4GEOLOCInfo for case k; the answers as
// one text.
std::string RunSubCase(int k) {
  ZIP4_PARM parm = SubInquiry(kSubCases[k].addon, kSubCases[k].line);
  ABS_REC abs{};
  std::string out = std::to_string(z4ABSQuery(&parm, &abs));
  out += ":" + test::FieldText(abs.addr.str_name) + ":" + test::FieldText(abs.abbr_line) + ";";
  GEOLOC_RESULT geo{};
  out += std::to_string(z4GEOLOCQuery(&parm, &geo));
  out += ":" + std::string(1, geo.status) + ":" + std::to_string(geo.count);
  for (int i = 0; i < geo.count && i < GEOLOC_MAX_ENTRIES; ++i) {
    const GEOLOC_ENTRY& e = geo.entries[i];
    out += ":" + test::FieldText(e.code) + "," + test::FieldText(e.name) + "," + test::FieldText(e.latitude) + "," + test::FieldText(e.longitude);
  }
  GEOLOC_INFO info{};
  out += ";" + std::to_string(z4GEOLOCInfo(&info));
  out += ":" + test::FieldText(info.codes);
  return out;
}

// Springfield with the abbreviated-street files and the geolocator, both
// turned on through the configuration file.
class SubEngineThreads : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    testkit::AbsDataSet streets;
    streets.entries = {{"627011234", "MARTIN LUTHER KING JUNIOR", "MLK JR"},
                       {"627015678", "MAIN", "MAIN STREET LONG"},
                       {"627019999", "ELM ST", "ELM RD"}};
    streets.lineWidth = 60;
    set.abbreviatedStreets = streets;
    testkit::GeolocDataSet geo;
    geo.records = {{"627011234", "C1", "SPRINGFIELD", "39.781721", "-89.650148"},
                   {"627011234", "C2", "CAPITOL", "39.798", "-89.654"},
                   {"627015678", "C3", "MAIN", "39.8", "-89.6"}};
    set.geolocator = geo;
    testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", set);
    all.emplace_back("ABRSTFLAG", "y");
    all.emplace_back("GEOLOCFLAG", "Y");
    dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
    const std::string conf = dir_.Join("conf");
    Z4OPEN_PARM parm{};
    parm.fname = conf.c_str();
    ASSERT_EQ(z4opencfg(&parm), 0);
  }
  void TearDown() override { z4remove(); }

  testkit::TempDir dir_;
};

TEST_F(SubEngineThreads, EightThreadsEachGetTheAnswersOfTheirOwnBlocks) {
  std::vector<std::string> alone;
  for (int k = 0; k < kSubCaseCount; ++k) alone.push_back(RunSubCase(k));
  ASSERT_EQ(alone[0].rfind("1:MLK JR:1234 MLK JR BLVD APT 5;0:Y:2:C1,SPRINGFIELD,39.781721,-89.650148:", 0), 0u)
      << alone[0];
  ASSERT_EQ(alone[2].rfind("0::;0:", 0), 0u) << alone[2];
  constexpr int kThreads = 8;
  constexpr int kRounds = 12;
  const std::vector<int> wrong = testkit::OnThreads(kThreads, [&alone](int t) {
    int mismatches = 0;
    for (int round = 0; round < kRounds; ++round) {
      const int k = (t + round) % kSubCaseCount;
      if (RunSubCase(k) != alone[static_cast<std::size_t>(k)]) ++mismatches;
    }
    return mismatches;
  });
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace zemmitt
