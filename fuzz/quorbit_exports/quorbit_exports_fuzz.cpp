// libQuorbit.so's exports that read a host's block, as a host calls them on
// a bridge opened with NCOALink and every product on, over the fake
// engines. The first byte picks the export; the rest fills its block (texts
// without terminators where the input is long enough, flags and numbers as
// they come):
//   0  z4adrmultiplelinesinq: the input fields and flags of a ZIP4_PARM,
//      the two line counts and the batch task's output record;
//   1  z4DpvAdrInq: a whole ZIP4_PARM;
//   2  z4DpvOpencfg: the flags of a Z4OPEN_PARM and its texts (or nulls);
//   3  z4adrget, z4adrgetByZip and z4adrnxt: an ADDR_REC and a key text;
//   4  z4ctynxt: a CITY_REC;
//   5  z4getzip: a GET_ZIPCODE_STRUCT;
//   6  z4streetNamesByCityZip and z4streetRangesByStreetName: an ADDR_REC
//      and a CITY_REC;
//   7  z4LoadAllScf and z4DpvLoadToMemory: a number each.
// Every block sits between guard bytes. The exports that answer without
// the engine must leave their blocks as they were; the inquiry must end
// every text it writes inside its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge_scenario.h"
#include "fuzz_bridge.h"
#include "fuzz_setup.h"
#include "testing/fuzz_blocks.h"
#include "z4/z4.h"

namespace {

using quorbittest::BridgeScenario;
using testkit::FuzzInput;
using testkit::GuardedBlock;
using testkit::WrittenTexts;

const quorbittest::ScenarioFiles kExportFuzzFiles{OSTREL_LIB_QUORBIT, OSTREL_LIB_FAKE_TOLVANE,
                                                  OSTREL_LIB_FAKE_MORAVEX};

using fuzzing::Check;

BridgeScenario& Bridge() { return quorbittest::FuzzBridge(kExportFuzzFiles); }

// A block filled from the input, with a copy of what the host passed.
template <typename Block>
struct HostBlock {
  explicit HostBlock(FuzzInput& in) : before(*block.get()) {
    in.Raw(block.get(), sizeof(Block));
    before = WrittenTexts<Block>(*block.get());
  }
  Block* get() { return block.get(); }
  // The call left the block and its guards alone.
  void CheckUntouched() const { Check(block.GuardsIntact() && before.Unchanged(*block.get())); }

  GuardedBlock<Block> block;
  WrittenTexts<Block> before;
};

void CheckInquiryTexts(const WrittenTexts<ZIP4_PARM>& written, const ZIP4_PARM& p) {
  const auto ends = [&](const char* field, std::size_t size) { Check(written.Ends(p, field, size)); };
  ends(p.dadl1, sizeof p.dadl1);
  ends(p.dadl2, sizeof p.dadl2);
  ends(p.dadl3, sizeof p.dadl3);
  ends(p.dlast, sizeof p.dlast);
  ends(p.dprurb, sizeof p.dprurb);
  ends(p.dctya, sizeof p.dctya);
  ends(p.abcty, sizeof p.abcty);
  ends(p.dstas, sizeof p.dstas);
  ends(p.dstaa, sizeof p.dstaa);
  ends(p.zipc, sizeof p.zipc);
  ends(p.addon, sizeof p.addon);
  ends(p.dpbc, sizeof p.dpbc);
  ends(p.cris, sizeof p.cris);
  ends(p.county, sizeof p.county);
  ends(p.misc, sizeof p.misc);
  ends(p.pmbnum, sizeof p.pmbnum);
  ends(p.llk_rc, sizeof p.llk_rc);
  ends(p.stack[0].zip_code, sizeof p.stack[0].zip_code);
  ends(p.stack[0].str_name, sizeof p.stack[0].str_name);
  ends(p.stack[0].last_line, sizeof p.stack[0].last_line);
  ends(p.rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE);
  ends(p.rsvd4 + Z4_RSVD4_COUNTY_NAME, Z4_COUNTY_NAME_SIZE);
  ends(p.rsvd2 + Z4_RSVD2_ORIG_DP, Z4_ORIG_DP_SIZE);
}

void FuzzMultipleLines(FuzzInput& in) {
  BridgeScenario& bridge = Bridge();
  GuardedBlock<ZIP4_PARM> block;
  ZIP4_PARM& p = *block.get();
  for (char* field : {p.iadl1, p.iadl2, p.iadl3, p.ictyi}) in.Fill(field, 51);
  in.Fill(p.istai, sizeof p.istai);
  in.Fill(p.izipc, sizeof p.izipc);
  in.Fill(p.iprurb, sizeof p.iprurb);
  in.Fill(p.misc, sizeof p.misc);
  for (std::size_t flag : {Z4_RSVD4_ABADL_PREF, Z4_RSVD4_GEO_FLAG, Z4_RSVD4_RDI_FLAG, Z4_RSVD4_ABCTY_PREF,
                           Z4_RSVD4_DPV_ENH}) {
    p.rsvd4[flag] = in.Byte();
  }
  const std::int32_t lines = in.Int32();
  const std::int32_t width = in.Int32();
  bridge.ScriptTolvane("record=" + in.Text());
  const WrittenTexts<ZIP4_PARM> written(p);
  const int answer =
      bridge.Export<int(ZIP4_PARM*, std::int32_t, std::int32_t)>("z4adrmultiplelinesinq")(&p, lines, width);
  Check(block.GuardsIntact());
  Check(answer >= -1 && answer <= 2);
  CheckInquiryTexts(written, p);
}

void FuzzDpvInquiry(FuzzInput& in) {
  HostBlock<ZIP4_PARM> block(in);
  Check(Bridge().Export<int(ZIP4_PARM*)>("z4DpvAdrInq")(block.get()) == 0);
  block.CheckUntouched();
}

void SetOpenText(Z4OPEN_PARM& parm, std::size_t offset, const char* text) {
  std::memcpy(reinterpret_cast<unsigned char*>(&parm) + offset, &text, sizeof text);
}

void FuzzDpvOpening(FuzzInput& in) {
  HostBlock<Z4OPEN_PARM> block(in);
  Z4OPEN_PARM& parm = *block.get();
  // The raw bytes of the pointers are replaced: fname and the configuration
  // folders become texts of the input or null.
  const unsigned nullMask = in.Unsigned() | (in.Unsigned() << 8);
  std::vector<std::string> texts(1 + sizeof(CONFIG_PARM) / sizeof(const char*));
  for (std::string& text : texts) text = in.Text();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const char* text = (nullMask & (1u << (i % 16))) != 0 ? nullptr : texts[i].c_str();
    SetOpenText(parm, i == 0 ? offsetof(Z4OPEN_PARM, fname)
                             : offsetof(Z4OPEN_PARM, config) + (i - 1) * sizeof(const char*),
                text);
  }
  block.before = WrittenTexts<Z4OPEN_PARM>(parm);
  Check(Bridge().Export<int(Z4OPEN_PARM*)>("z4DpvOpencfg")(&parm) == 0);
  block.CheckUntouched();
}

void FuzzAddressBrowse(FuzzInput& in) {
  HostBlock<ADDR_REC> block(in);
  const std::string key = in.Text();
  BridgeScenario& bridge = Bridge();
  Check(bridge.Export<int(ADDR_REC*, const char*)>("z4adrget")(block.get(), key.c_str()) == 2);
  Check(bridge.Export<int(ADDR_REC*, const char*)>("z4adrgetByZip")(block.get(), key.c_str()) == 0);
  Check(bridge.Export<int(ADDR_REC*)>("z4adrnxt")(block.get()) == 0);
  block.CheckUntouched();
}

void FuzzCityNext(FuzzInput& in) {
  HostBlock<CITY_REC> block(in);
  Check(Bridge().Export<int(CITY_REC*)>("z4ctynxt")(block.get()) == 1);
  block.CheckUntouched();
}

void FuzzZipRange(FuzzInput& in) {
  HostBlock<GET_ZIPCODE_STRUCT> block(in);
  Check(Bridge().Export<int(GET_ZIPCODE_STRUCT*)>("_Z8z4getzipP18GET_ZIPCODE_STRUCT")(block.get()) == 0);
  block.CheckUntouched();
}

void FuzzStreetLists(FuzzInput& in) {
  HostBlock<ADDR_REC> address(in);
  HostBlock<CITY_REC> city(in);
  BridgeScenario& bridge = Bridge();
  Check(bridge.Export<int(ADDR_REC*, CITY_REC*)>("_Z22z4streetNamesByCityZipP8ADDR_RECP8CITY_REC")(
            address.get(), city.get()) == 1);
  Check(bridge.Export<int(ADDR_REC*)>("_Z26z4streetRangesByStreetNameP8ADDR_REC")(address.get()) == 1);
  address.CheckUntouched();
  city.CheckUntouched();
}

void FuzzLoads(FuzzInput& in) {
  BridgeScenario& bridge = Bridge();
  bridge.Export<void(int)>("_Z12z4LoadAllScfi")(in.Int32());
  bridge.Export<void(int)>("z4DpvLoadToMemory")(in.Int32());
  // The bridge still answers inquiries afterwards.
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  Check(bridge.Export<int(ZIP4_PARM*)>("z4adrinq")(&parm) >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr void (*const kCases[])(FuzzInput&) = {FuzzMultipleLines, FuzzDpvInquiry, FuzzDpvOpening,
                                                         FuzzAddressBrowse, FuzzCityNext,   FuzzZipRange,
                                                         FuzzStreetLists,   FuzzLoads};
  return fuzzing::RunChosenCase(data, size, kCases);
}
