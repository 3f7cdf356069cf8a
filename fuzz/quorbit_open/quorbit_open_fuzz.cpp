// libQuorbit.so as a host meets it, over the fake engines. The first byte
// picks what the rest feeds:
//   0  a configuration block (flags, which pointers are null, the folder
//      texts separated by NUL bytes) through z4opencfg, z4geterror and the
//      address browser, on a bridge whose openings never finish, so that
//      every input runs the whole opening;
//   1  an engine date text through the five date exports of an open bridge,
//      each writing into a buffer of exactly its documented size;
//   2  a ZIP Code text through z4ctyget and a version text through
//      z4Tolvanever.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bridge_scenario.h"
#include "z4/z4.h"

namespace {

using quorbittest::BridgeScenario;
using quorbittest::ScenarioFiles;

const ScenarioFiles kFuzzFiles{OSTREL_LIB_QUORBIT, OSTREL_LIB_FAKE_TOLVANE, OSTREL_LIB_FAKE_MORAVEX};

struct FuzzBridges {
  FuzzBridges() : openings(kFuzzFiles, false), open(kFuzzFiles, false) {
    openings.ScriptTolvane("batch=null");
    Z4OPEN_PARM block;
    std::memset(&block, 0, sizeof block);
    block.config.address1 = "/fuzz";
    open.Export<int(Z4OPEN_PARM*)>("z4opencfg")(&block);
  }
  BridgeScenario openings;  // every opening fails at its batch task
  BridgeScenario open;      // opened once
};

FuzzBridges& Bridges() {
  static FuzzBridges bridges;
  return bridges;
}

// Splits the input into NUL-separated texts.
std::vector<std::string> FuzzTexts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      texts.emplace_back();
    } else {
      texts.back() += static_cast<char>(data[i]);
    }
  }
  return texts;
}

void SetFuzzText(Z4OPEN_PARM& block, std::size_t offset, const char* text) {
  std::memcpy(reinterpret_cast<unsigned char*>(&block) + offset, &text, sizeof text);
}

void FuzzOpening(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  BridgeScenario& bridge = Bridges().openings;
  Z4OPEN_PARM block;
  std::memset(&block, 0, sizeof block);
  block.rsvd2[Z4OPEN_RSVD2_NCOAFLAG] = static_cast<char>(data[0]);
  block.rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG] = static_cast<char>(data[1]);
  block.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = static_cast<char>(data[2]);
  unsigned nullMask = data[3] | (data[4] << 8);
  const char* refusals[] = {"refuse=", "refuse=7294", "refuse=7300", "refuse=7301", "refuse=7322"};
  bridge.ScriptTolvane(refusals[data[5] % 5]);
  bridge.ScriptMoravex(refusals[(data[5] / 5) % 5]);
  // fname, the 14 folders, rsvd[0], ncoapath, rsvd[2].
  std::vector<std::string> texts = FuzzTexts(data + 6, size - 6);
  texts.resize(18);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (nullMask & (1u << (i % 16))) continue;
    std::size_t offset =
        i == 0 ? offsetof(Z4OPEN_PARM, fname) : offsetof(Z4OPEN_PARM, config) + (i - 1) * sizeof(const char*);
    SetFuzzText(block, offset, texts[i].c_str());
  }
  bridge.Export<int(Z4OPEN_PARM*)>("z4opencfg")(&block);
  Z4_ERROR error;
  bridge.Export<int(Z4_ERROR*)>("z4geterror")(&error);

  ZIP4_PARM address;
  std::memset(&address, 'A', sizeof address);  // lines without terminators
  bridge.Export<int(ZIP4_PARM*)>("z4AddressBrowser")(&address);
  bridge.Export<int()>("z4AddressBrowserClose")();
  bridge.ClearCalls();
}

void FuzzDates(const std::uint8_t* data, std::size_t size) {
  BridgeScenario& bridge = Bridges().open;
  bridge.ScriptTolvane("date=" + std::string(reinterpret_cast<const char*>(data), size));
  struct {
    const char* name;
    std::size_t size;
  } exports[] = {{"z4date", 10},
                 {"z4ewsdate", 8},
                 {"z4LLKGetDate", 8},
                 {"z4SuiteGetDate", 8},
                 {"z4Tolvanedpvgetdate", 8}};
  for (const auto& e : exports) {
    auto buffer = std::make_unique<char[]>(e.size);
    bridge.Export<int(char*)>(e.name)(buffer.get());
  }
  bridge.ClearCalls();
}

void FuzzTextExports(const std::uint8_t* data, std::size_t size) {
  BridgeScenario& bridge = Bridges().open;
  std::string text(reinterpret_cast<const char*>(data), size);
  CITY_REC city;
  std::memset(&city, 0, sizeof city);
  bridge.Export<int(CITY_REC*, const char*)>("z4ctyget")(&city, text.c_str());
  bridge.ScriptTolvane("version=" + text);
  auto version = std::make_unique<char[]>(7);
  bridge.Export<int(char*)>("z4Tolvanever")(version.get());
  auto own = std::make_unique<char[]>(10);
  bridge.Export<int(char*)>("z4ver")(own.get());
  bridge.ClearCalls();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0:
      FuzzOpening(data + 1, size - 1);
      break;
    case 1:
      FuzzDates(data + 1, size - 1);
      break;
    default:
      FuzzTextExports(data + 1, size - 1);
      break;
  }
  return 0;
}
