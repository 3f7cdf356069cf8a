// Every inquiry of the generated z4 sample, rendered as an Address.cas data
// folder by its own tool, through libQuorbit.so over the real engine and
// through the batch road (the same engine's batch task fed the same record
// by this test): the block's ZIP Code, add-on, carrier route, delivery
// point, record type and DPV indicator are the batch task's own fields as
// the output record's reading converts them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "batch_road.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using Fields = std::map<std::string, std::string>;

int RunSampleTool(const char* program, std::initializer_list<const char*> arguments) {
  pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child == -1 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string ReadSampleText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A block field's text: up to its zero byte or its width, trailing blanks
// dropped.
template <std::size_t N>
std::string Trimmed(const char (&field)[N]) {
  std::string text(field, ::strnlen(field, N));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string FlagText(char flag) { return flag == '\0' || flag == ' ' ? std::string() : std::string(1, flag); }

std::string FirstFlag(const std::string& field) { return FlagText(field.empty() ? '\0' : field[0]); }

void SetInquiryField(char* field, std::size_t size, const std::string& text) {
  std::snprintf(field, size, "%s", text.c_str());
}

// The block's fields the batch fields become: ZIP Code (first five
// characters) and add-on (of a ten-character ZIP+4; its first position blank
// on error 422), route, delivery point (first three characters), each
// number right-aligned with '0' in its width; the first letters of record
// type and DPV indicator (a blank flag is none).
struct Converted {
  std::string zipc, addon, cris, dpbc, recordType, dpvIndicator;
};

std::string ZeroPadded(const std::string& text, std::size_t width) {
  const std::string cut = text.substr(0, width);
  return cut.empty() ? cut : std::string(width - cut.size(), '0') + cut;
}

Converted ConvertBatchFields(const Fields& f) {
  const std::string& zip = f.at("FLD_ZIPCODE");
  Converted c;
  c.zipc = ZeroPadded(zip, 5);
  c.addon = zip.size() == 10 ? zip.substr(6) : std::string();
  if (f.at("FLD_ERRORCODE") == "422" && !c.addon.empty()) c.addon[0] = ' ';
  c.cris = f.at("FLD_CARRIER_ROUTE").substr(0, 4);
  c.dpbc = ZeroPadded(f.at("FLD_DPC"), 3);
  c.recordType = FirstFlag(f.at("FLD_RECORD_TYPE"));
  c.dpvIndicator = FirstFlag(f.at("FLD_DPV_INDICATOR"));
  while (!c.addon.empty() && c.addon.back() == ' ') c.addon.pop_back();
  return c;
}

Converted FromBlock(const ZIP4_PARM& parm) {
  return {Trimmed(parm.zipc),
          Trimmed(parm.addon),
          Trimmed(parm.cris),
          Trimmed(parm.dpbc),
          FlagText(parm.stack[0].rec_type),
          FlagText(parm.rsvd4[Z4_RSVD4_DPV_IND])};
}

TEST(SampleInquiries, EveryInquiryGetsTheBatchTasksOwnFieldsThroughTheBridge) {
  testkit::TempDir dir;
  const std::string folder = dir.Join("cas");
  ASSERT_EQ(RunSampleTool(QUORBIT_CAS_SAMPLE, {"5", "1500", "240", folder.c_str()}), 0);
  const std::vector<quorbittest::RoadInquiry> inquiries =
      quorbittest::ParseRoadInquiries(ReadSampleText(folder + "/inquiries.txt"));
  ASSERT_GE(inquiries.size(), 40u);

  testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  const char* path = folder.c_str();
  std::memcpy(reinterpret_cast<unsigned char*>(&open) + offsetof(Z4OPEN_PARM, config.address1), &path, sizeof path);
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  ASSERT_EQ(bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open), 0);
  auto inquire = bridge.Function<int(ZIP4_PARM*)>("z4adrinq");
  quorbittest::BatchRoad road(OSTREL_LIB_TOLVANE, folder);

  std::size_t withZip4 = 0, withDpv = 0;
  std::map<std::string, int> types;
  for (std::size_t i = 0; i < inquiries.size(); ++i) {
    const quorbittest::RoadInquiry& q = inquiries[i];
    SCOPED_TRACE("inquiry " + std::to_string(i + 1) + ": " + q.line1 + "|" + q.line2 + "|" + q.city);
    static ZIP4_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    SetInquiryField(parm.iadl1, sizeof parm.iadl1, q.line1);
    SetInquiryField(parm.iadl2, sizeof parm.iadl2, q.line2);
    SetInquiryField(parm.ictyi, sizeof parm.ictyi, q.city);
    SetInquiryField(parm.istai, sizeof parm.istai, q.state);
    SetInquiryField(parm.izipc, sizeof parm.izipc, q.zip);
    SetInquiryField(parm.iprurb, sizeof parm.iprurb, q.urbanization);
    ASSERT_EQ(inquire(&parm), 0);
    Fields batch;
    ASSERT_EQ(road.Run(quorbittest::BatchRoad::RecordOf(q), batch), 0);
    const Converted expected = ConvertBatchFields(batch);
    const Converted got = FromBlock(parm);
    EXPECT_EQ(got.zipc, expected.zipc);
    EXPECT_EQ(got.addon, expected.addon);
    EXPECT_EQ(got.cris, expected.cris);
    EXPECT_EQ(got.dpbc, expected.dpbc);
    EXPECT_EQ(got.recordType, expected.recordType);
    EXPECT_EQ(got.dpvIndicator, expected.dpvIndicator);
    if (expected.addon.size() == 4) ++withZip4;
    if (expected.dpvIndicator == "Y") ++withDpv;
    ++types[expected.recordType];
  }
  // The sample is answered, not refused wholesale: many inquiries get a
  // ZIP+4 and a confirmed point, over several record types.
  EXPECT_GT(withZip4, inquiries.size() / 3);
  EXPECT_GT(withDpv, inquiries.size() / 4);
  EXPECT_GE(types.size(), 5u);
}

}  // namespace
