#pragma once
// What the host tests of the bridge share: the files of each scenario, the
// exports' types and the configuration blocks they open with.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridge_scenario.h"
#include "z4/z4.h"

namespace quorbittest {

inline std::string FakeTolvane() { return OSTREL_LIB_FAKE_TOLVANE; }
inline std::string FakeMoravex() { return OSTREL_LIB_FAKE_MORAVEX; }

// The full fakes beside the bridge, unless named otherwise.
inline ScenarioFiles Files(std::string tolvane = FakeTolvane(), std::string moravex = FakeMoravex()) {
  return ScenarioFiles{OSTREL_LIB_QUORBIT, std::move(tolvane), std::move(moravex)};
}

using OpenFn = int(Z4OPEN_PARM*);
using ErrorFn = int(Z4_ERROR*);
using BufferFn = int(char*);
using BrowserFn = int(ZIP4_PARM*);
using VoidIntFn = int();
using InquiryFn = int(ZIP4_PARM*);
using MultipleLinesFn = int(ZIP4_PARM*, std::int32_t, std::int32_t);

// Sets a reserved text pointer of a configuration; the packed block's
// pointers are written byte-wise.
inline void SetReserved(CONFIG_PARM& config, std::size_t index, const char* text) {
  std::memcpy(reinterpret_cast<unsigned char*>(&config) + offsetof(CONFIG_PARM, rsvd) + index * sizeof text, &text,
              sizeof text);
}

// A configuration block with the flags the bridge reads; texts are the
// caller's.
struct OpenBlock {
  Z4OPEN_PARM parm{};
  OpenBlock(char ncoaFlag = '0', char productFlag = '1', char logFlag = '1') {
    std::memset(&parm, 0, sizeof parm);
    parm.rsvd2[Z4OPEN_RSVD2_NCOAFLAG] = ncoaFlag;
    parm.rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG] = productFlag;
    parm.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = logFlag;
  }
  OpenBlock& Address(const char* folder) {
    parm.config.address1 = folder;
    return *this;
  }
  OpenBlock& NcoaPath(const char* folder) {
    SetReserved(parm.config, Z4OPEN_RSVD_NCOAPATH, folder);
    return *this;
  }
  Z4OPEN_PARM* get() { return &parm; }
};

inline int Open(const BridgeScenario& scenario, OpenBlock block) {
  return scenario.Export<OpenFn>("z4opencfg")(block.get());
}

// Lines of a fake's record that contain part.
inline std::vector<std::string> CallsWith(const std::vector<std::string>& calls, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    if (call.find(part) != std::string::npos) found.push_back(call);
  }
  return found;
}

inline Z4_ERROR LastError(const BridgeScenario& scenario) {
  Z4_ERROR error;
  std::memset(&error, 0x55, sizeof error);
  scenario.Export<ErrorFn>("z4geterror")(&error);
  return error;
}

}  // namespace quorbittest
