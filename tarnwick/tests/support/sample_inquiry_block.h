// The inquiry block of a generated sample inquiry as a host fills it for
// z4adrinq, and the open block of a written sample as a host fills it for
// z4opencfg. For the tests, fuzz targets and benchmarks that go through the
// exports.
#pragma once

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {

// A text into a field of the block, cut to leave room for its terminator.
inline void SetBlockText(char* field, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The switches of an inquiry that asks for everything DPV answers.
inline void AskEveryDpvTable(ZIP4_PARM& parm) {
  parm.rsvd4[Z4_RSVD4_DPV_SWITCH] = 'Y';
  for (const std::size_t ask : {Z4_RSVD4_ASK_HSC, Z4_RSVD4_ASK_HSV, Z4_RSVD4_ASK_HSX,
                                Z4_RSVD4_ASK_HSP, Z4_RSVD4_ASK_HSU, Z4_RSVD4_ASK_HSN,
                                Z4_RSVD4_ASK_HST, Z4_RSVD4_ASK_HSY, Z4_RSVD4_ASK_HSR,
                                Z4_RSVD4_ASK_HSD}) {
    parm.rsvd4[ask] = 'Y';
  }
  parm.rsvd4[Z4_RSVD4_RDI_FLAG] = 'Y';
}

// The block of one inquiry: its input lines, every DPV table asked, the
// candidate list as given; the affinity slot is left as the block holds it.
inline void FillSampleInquiry(ZIP4_PARM& parm, const testkit::SampleInquiry& q, bool candidateList) {
  std::int32_t slot = 0;
  std::memcpy(&slot, parm.rsvd4 + Z4_RSVD4_POOL_SLOT, sizeof slot);
  std::memset(&parm, 0, sizeof parm);
  SetBlockText(parm.iadl1, sizeof parm.iadl1, q.line1);
  SetBlockText(parm.iadl2, sizeof parm.iadl2, q.line2);
  SetBlockText(parm.ictyi, sizeof parm.ictyi, q.city);
  SetBlockText(parm.istai, sizeof parm.istai, q.state);
  SetBlockText(parm.izipc, sizeof parm.izipc, q.zip);
  SetBlockText(parm.iprurb, sizeof parm.iprurb, q.urbanization);
  AskEveryDpvTable(parm);
  parm.rsvd4[Z4_RSVD4_CAND_LIST] = candidateList ? 'Y' : 'N';
  std::memcpy(parm.rsvd4 + Z4_RSVD4_POOL_SLOT, &slot, sizeof slot);
}

// The blocks of a row of sample inquiries; without DPV every DPV switch of
// a block is off.
inline std::vector<ZIP4_PARM> SampleInquiryBlocks(const std::vector<testkit::SampleInquiry>& inquiries,
                                                  bool candidateList, bool dpv) {
  std::vector<ZIP4_PARM> blocks;
  for (const testkit::SampleInquiry& q : inquiries) {
    ZIP4_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    FillSampleInquiry(parm, q, candidateList);
    if (!dpv) std::memset(parm.rsvd4, 0, sizeof parm.rsvd4);
    blocks.push_back(parm);
  }
  return blocks;
}

inline void SetAffinitySlot(ZIP4_PARM& parm, std::int32_t slot) {
  std::memcpy(parm.rsvd4 + Z4_RSVD4_POOL_SLOT, &slot, sizeof slot);
}

inline std::int32_t AffinitySlotOf(const ZIP4_PARM& parm) {
  std::int32_t slot = 0;
  std::memcpy(&slot, parm.rsvd4 + Z4_RSVD4_POOL_SLOT, sizeof slot);
  return slot;
}

// The paths an open block points to; they must outlive the block.
struct SampleOpenPaths {
  explicit SampleOpenPaths(const testkit::TarnwickSampleFolders& folders)
      : directory(folders.directory + "/"),
        dpv(folders.dpv + "/"),
        suiteLink(folders.suiteLink + "/"),
        lacsLink(folders.lacsLink + "/") {}
  std::string directory;
  std::string dpv;
  std::string suiteLink;
  std::string lacsLink;
};

// The open block of a written sample: its directory, DPV on or off with
// every table in memory, the given number of lookup interfaces.
inline Z4OPEN_PARM SampleOpenBlock(const SampleOpenPaths& paths, bool dpv, char interfaces) {
  Z4OPEN_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  parm.config.address1 = paths.directory.c_str();
  parm.config.dpvpath = paths.dpv.c_str();
  parm.ewsflag = parm.elotflag = parm.llkflag = parm.stelnkflag = parm.abrstflag = 'N';
  parm.dpvflag = dpv ? 'Y' : 'N';
  parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS] = interfaces;
  parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
  for (const std::size_t table : {Z4OPEN_RSVD2_TWDPVHSC, Z4OPEN_RSVD2_TWDPVHSV, Z4OPEN_RSVD2_TWDPVHSX,
                                  Z4OPEN_RSVD2_TWDPVHSP, Z4OPEN_RSVD2_TWDPVHSU, Z4OPEN_RSVD2_TWDPVHSN,
                                  Z4OPEN_RSVD2_TWDPVHST, Z4OPEN_RSVD2_TWDPVHSY, Z4OPEN_RSVD2_TWDPVHSD}) {
    parm.rsvd2[table] = 'Y';
  }
  return parm;
}

// SuiteLink and LACSLink (in memory) on as well.
inline void OpenSampleAddOns(Z4OPEN_PARM& parm, const SampleOpenPaths& paths) {
  parm.config.stelnkpath = paths.suiteLink.c_str();
  parm.config.llkpath = paths.lacsLink.c_str();
  parm.llkflag = 'Y';
  parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
}

}  // namespace tarnwicktest
