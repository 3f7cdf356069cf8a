// libQuorbit.so's inquiries over the fake engines, as a host calls them.
// The first byte picks what the rest feeds:
//   even  an address inquiry: the block's input fields and flags (filled to
//         their last byte, so without terminators when the input is long
//         enough), then the batch task's output record; 'Y' as the
//         abbreviation flag reads the record by the list without geocode
//         fields, any other value by the list with them;
//   odd   a cross-reference inquiry and three scrolls: the key fields, the
//         number of records and the texts the records' getters return.
// The block sits between guard bytes; every text the bridge changes must
// end inside its field, and nothing may change outside the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge_scenario.h"
#include "fuzz_bridge.h"
#include "testing/fuzz_blocks.h"
#include "z4/z4.h"

namespace {

using quorbittest::BridgeScenario;
using quorbittest::ScenarioFiles;

const ScenarioFiles kInquiryFuzzFiles{OSTREL_LIB_QUORBIT, OSTREL_LIB_FAKE_TOLVANE, OSTREL_LIB_FAKE_MORAVEX};

BridgeScenario& OpenBridge() { return quorbittest::FuzzBridge(kInquiryFuzzFiles); }

using testkit::FuzzInput;
using FuzzBlock = testkit::GuardedBlock<ZIP4_PARM>;
using WrittenTexts = testkit::WrittenTexts<ZIP4_PARM>;

void CheckGuards(const FuzzBlock& block) {
  if (!block.GuardsIntact()) std::abort();
}

#define CHECK_ENDS(field) \
  if (!written.Ends(p, field, sizeof(field))) std::abort()

void CheckEntry(const WrittenTexts& written, const ZIP4_PARM& p, const ADDR_REC& entry) {
  CHECK_ENDS(entry.zip_code);
  CHECK_ENDS(entry.carr_rt);
  CHECK_ENDS(entry.pre_dir);
  CHECK_ENDS(entry.str_name);
  CHECK_ENDS(entry.suffix);
  CHECK_ENDS(entry.post_dir);
  CHECK_ENDS(entry.prim_low);
  CHECK_ENDS(entry.prim_high);
  CHECK_ENDS(entry.unit);
  CHECK_ENDS(entry.sec_low);
  CHECK_ENDS(entry.sec_high);
  CHECK_ENDS(entry.addon_low);
  CHECK_ENDS(entry.addon_high);
  CHECK_ENDS(entry.finance);
  CHECK_ENDS(entry.state_abbrev);
  CHECK_ENDS(entry.county_no);
  CHECK_ENDS(entry.congress_dist);
  CHECK_ENDS(entry.urbanization);
  CHECK_ENDS(entry.last_line);
}

void FuzzAddressInquiry(FuzzInput& in) {
  BridgeScenario& bridge = OpenBridge();
  FuzzBlock block;
  ZIP4_PARM& p = *block.get();
  testkit::FillInquiryInput(in, p);
  in.Fill(p.misc, sizeof p.misc);
  in.Fill(p.zipc, sizeof p.zipc);
  p.rsvd4[Z4_RSVD4_ABADL_PREF] = in.Byte();
  p.rsvd4[Z4_RSVD4_GEO_FLAG] = in.Byte();
  p.rsvd4[Z4_RSVD4_RDI_FLAG] = in.Byte();
  p.rsvd4[Z4_RSVD4_ABCTY_PREF] = in.Byte();
  p.rsvd4[Z4_RSVD4_DPV_ENH] = in.Byte();
  bridge.ScriptTolvane("record=" + in.Text());
  const WrittenTexts written(p);
  bridge.Export<int(ZIP4_PARM*)>("z4adrinq")(&p);
  CheckGuards(block);
  CHECK_ENDS(p.dadl1);
  CHECK_ENDS(p.dadl2);
  CHECK_ENDS(p.dadl3);
  CHECK_ENDS(p.dlast);
  CHECK_ENDS(p.dprurb);
  CHECK_ENDS(p.dctya);
  CHECK_ENDS(p.abcty);
  CHECK_ENDS(p.dstas);
  CHECK_ENDS(p.dstaa);
  CHECK_ENDS(p.zipc);
  CHECK_ENDS(p.addon);
  CHECK_ENDS(p.dpbc);
  CHECK_ENDS(p.cris);
  CHECK_ENDS(p.county);
  CHECK_ENDS(p.misc);
  CHECK_ENDS(p.pmbnum);
  CHECK_ENDS(p.llk_rc);
  if (!written.Ends(p, p.rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE)) std::abort();
  if (!written.Ends(p, p.rsvd4 + Z4_RSVD4_COUNTY_NAME, Z4_COUNTY_NAME_SIZE)) std::abort();
  if (!written.Ends(p, p.rsvd2 + Z4_RSVD2_ORIG_DP, Z4_ORIG_DP_SIZE)) std::abort();
  CheckEntry(written, p, p.stack[0]);
}

void FuzzCrossReference(FuzzInput& in) {
  BridgeScenario& bridge = OpenBridge();
  FuzzBlock block;
  ZIP4_PARM& p = *block.get();
  in.Fill(p.iadl1, sizeof p.iadl1);
  in.Fill(p.zipc, sizeof p.zipc);
  in.Fill(p.addon, sizeof p.addon);
  bridge.ScriptMoravex("rv9=" + std::to_string(static_cast<unsigned char>(in.Byte()) % 40));
  bridge.ScriptMoravex(std::string("rv9-result=") + (in.Byte() == 'F' ? "3" : ""));
  for (const char* getter : {"StreetName", "City", "State", "Urbanization", "PrimaryLow", "SecondaryHigh", "Unit",
                             "LastLine", "Reserved1", "Reserved2", "CarrierRoute"}) {
    bridge.ScriptMoravex(std::string("rv9.") + getter + "=" + in.Text());
  }
  const WrittenTexts written(p);
  bridge.Export<int(ZIP4_PARM*)>("z4xrfinq")(&p);
  for (int i = 0; i < 3; ++i) bridge.Export<int(ZIP4_PARM*)>("z4scroll")(&p);
  CheckGuards(block);
  for (const ADDR_REC& entry : p.stack) CheckEntry(written, p, entry);
  CHECK_ENDS(p.zipc);
  CHECK_ENDS(p.addon);
  CHECK_ENDS(p.dctya);
  CHECK_ENDS(p.dpbc);
  CHECK_ENDS(p.mpnum);
  CHECK_ENDS(p.dstas);
  CHECK_ENDS(p.dstaa);
  bridge.ClearCalls();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzInput in(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    FuzzAddressInquiry(in);
  } else {
    FuzzCrossReference(in);
  }
  return 0;
}
