// The data set of Zemmitt's inquiry benchmark, shared with the benchmarks
// that hold another library's figures against Zemmitt's: the generated
// sample (testing/sample_bench.h) as an AMS data set with the DPV tables
// of the answered inquiries, the open block that names it, and the class
// each inquiry should get.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/dpv_key.h"
#include "platform/ascii.h"
#include "testing/dpv_tables.h"
#include "testing/sample_ams.h"
#include "testing/sample_bench.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmittbench {

struct ZemmittBenchSet {
  testkit::AmsSettings settings;
  std::vector<testkit::SampleInquiry> inquiries;
  std::string dpvFolder;
  std::int64_t records = 0;
};

inline testkit::Sha256Digest BenchPointDigest(const std::string& zip4, const std::string& primary) {
  zemmitt::dp_key* key = zemmitt::dp_key_create();
  zemmitt::dp_key_set_zip4(key, zip4.c_str());
  zemmitt::dp_key_set_primary(key, primary.c_str());
  zemmitt::dp_key_build(key);
  const std::uint64_t value = zemmitt::dp_key_value(key);
  zemmitt::dp_key_destroy(key);
  return testkit::KeyDigest(value);
}

// The delivery points of the answered inquiries: ZIP+4 and the leading
// number of line 1.
inline void WriteBenchDpv(const testkit::TempDir& dir, ZemmittBenchSet& set) {
  testkit::DpvDataSet dpv;
  dpv.date = "20240110";
  dpv.length = std::size_t{1} << 16;
  for (const char* name : {"dphe.hsa", "dphe.hsc", "dphe.hsd", "dphe.hs1", "dphe.hs2", "dphe.hs3", "dphe.hs4",
                           "dphe.hsx", "dphe.hsy"}) {
    dpv.bitTables[name];
  }
  for (const testkit::SampleInquiry& q : set.inquiries) {
    if (q.answerZip == 0) continue;
    char zip4[10];
    std::snprintf(zip4, sizeof zip4, "%05u%04d", q.answerZip, q.answerAddon);
    const std::string primary = q.line1.substr(0, q.line1.find(' '));
    if (!platform::ascii::IsDigitWord(primary)) continue;
    const testkit::Sha256Digest d = BenchPointDigest(zip4, primary);
    dpv.bitTables["dphe.hsa"].push_back(d);
    dpv.bitTables["dphe.hs1"].push_back(d);
  }
  set.dpvFolder = dir.MakeDir("dpv");
  testkit::WriteDpvDataSet(set.dpvFolder, dpv);
}

// The AMS data set of the description (the benchmarks' own by default)
// below dir/data, its DPV tables below dir/dpv.
inline ZemmittBenchSet WriteZemmittBenchSet(const testkit::TempDir& dir,
                                            const testkit::SampleDescription& description = testkit::SampleBenchDescription()) {
  ZemmittBenchSet set;
  const testkit::AmsSample sample = testkit::WriteAmsSample(dir, "data", description);
  set.settings = sample.settings;
  set.inquiries = sample.inquiries;
  set.records = sample.address.records;
  WriteBenchDpv(dir, set);
  return set;
}

// The open block of the written data set, its paths held by the set.
inline Z4OPEN_PARM ZemmittBenchOpenBlock(const ZemmittBenchSet& set, bool dpv) {
  Z4OPEN_PARM parm{};
  for (const auto& [name, folder] : set.settings) {
    const char* text = folder.c_str();
    if (name == "ADDRESS1") parm.config.address1 = text;
    if (name == "ADDRINDEX") parm.config.addrindex = text;
    if (name == "CITYSTATE") parm.config.citystate = text;
    if (name == "CROSSREF") parm.config.crossref = text;
  }
  parm.config.dpvpath = set.dpvFolder.c_str();
  parm.ewsflag = parm.elotflag = parm.llkflag = parm.stelnkflag = parm.abrstflag = 'N';
  parm.dpvflag = dpv ? 'Y' : 'N';
  parm.rsvd2[0] = parm.rsvd2[1] = 'N';
  return parm;
}

inline void BenchSetField(char* field, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The inquiry's input lines into a cleared block.
inline void FillBenchInquiry(ZIP4_PARM* parm, const testkit::SampleInquiry& q) {
  std::memset(parm, 0, sizeof *parm);
  BenchSetField(parm->iadl1, sizeof parm->iadl1, q.line1);
  BenchSetField(parm->iadl2, sizeof parm->iadl2, q.line2);
  BenchSetField(parm->ictyi, sizeof parm->ictyi, q.city);
  BenchSetField(parm->istai, sizeof parm->istai, q.state);
  BenchSetField(parm->izipc, sizeof parm->izipc, q.zip);
  BenchSetField(parm->iprurb, sizeof parm->iprurb, q.urbanization);
}

// The retcc of the inquiry's class.
inline int BenchExpectedCode(testkit::SampleClass c) {
  switch (c) {
    case testkit::SampleClass::kExact: return 31;
    case testkit::SampleClass::kDefault: return 32;
    case testkit::SampleClass::kMultiple: return 22;
    case testkit::SampleClass::kNotFound: return 21;
  }
  return -1;
}

}  // namespace zemmittbench
