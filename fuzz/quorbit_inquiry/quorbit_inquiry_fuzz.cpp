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
#include <utility>
#include <vector>

#include "bridge_scenario.h"
#include "quorbit_test_support.h"
#include "z4/z4.h"

namespace {

using quorbittest::BridgeScenario;
using quorbittest::ScenarioFiles;

const ScenarioFiles kInquiryFuzzFiles{OSTREL_LIB_QUORBIT, OSTREL_LIB_FAKE_TOLVANE, OSTREL_LIB_FAKE_MORAVEX};

BridgeScenario* MakeBridge() {
  auto* made = new BridgeScenario(kInquiryFuzzFiles, false);
  if (quorbittest::Open(*made, quorbittest::OpenBlock('1', '1', '0').Address("/fuzz").NcoaPath("/fuzz-ncoa")) != 0) {
    std::abort();
  }
  made->ScriptTolvane("quiet=1");
  // Each batch task takes its output list from the inquiry that sets it
  // up: the first task (lines not abbreviated) with the geocode fields,
  // the second without them. An input's abbreviation byte then picks the
  // list and its geocode byte what the call asks for.
  for (const auto& [abbreviation, geocode] : {std::pair{'N', 'Y'}, std::pair{'Y', 'N'}}) {
    ZIP4_PARM priming;
    std::memset(&priming, 0, sizeof priming);
    priming.rsvd4[Z4_RSVD4_ABADL_PREF] = abbreviation;
    priming.rsvd4[Z4_RSVD4_GEO_FLAG] = geocode;
    if (made->Export<int(ZIP4_PARM*)>("z4adrinq")(&priming) != 0) std::abort();
  }
  return made;
}

BridgeScenario& OpenBridge() {
  static BridgeScenario* const bridge = MakeBridge();
  // The bridge goes at exit before the fakes' records, which were made
  // while it opened.
  static const bool unloads = std::atexit([] { delete bridge; }) == 0;
  (void)unloads;
  return *bridge;
}

// Reads the input one part after another.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  char Byte() { return size_ == 0 ? '\0' : Take(1)[0]; }
  // A text up to the next NUL (or the end); may hold no NUL itself.
  std::string Text() {
    std::size_t length = 0;
    while (length < size_ && data_[length] != 0) ++length;
    std::string text = Take(length);
    if (size_ > 0) Take(1);
    return text;
  }
  // Fills a field with the next bytes, up to its whole size.
  void Fill(char* field, std::size_t fieldSize) {
    std::size_t length = static_cast<unsigned char>(Byte()) % (fieldSize + 1);
    std::string bytes = Take(length);
    std::memcpy(field, bytes.data(), bytes.size());
  }
  std::string Rest() { return Take(size_); }

 private:
  std::string Take(std::size_t length) {
    length = length < size_ ? length : size_;
    std::string part(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    size_ -= length;
    return part;
  }
  const std::uint8_t* data_;
  std::size_t size_;
};

constexpr std::size_t kGuard = 64;
constexpr unsigned char kGuardByte = 0xA5;

struct GuardedBlock {
  GuardedBlock() : bytes(kGuard + sizeof(ZIP4_PARM) + kGuard, kGuardByte) {
    std::memset(parm(), 0, sizeof(ZIP4_PARM));
  }
  ZIP4_PARM* parm() { return reinterpret_cast<ZIP4_PARM*>(bytes.data() + kGuard); }
  void CheckGuards() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (bytes[i] != kGuardByte || bytes[bytes.size() - 1 - i] != kGuardByte) std::abort();
    }
  }
  std::vector<unsigned char> bytes;
};

// A text the bridge wrote must end inside its field; a field it left alone
// may hold whatever the caller put there.
class WrittenTexts {
 public:
  explicit WrittenTexts(const ZIP4_PARM& before) : before_(before) {}
  void Check(const ZIP4_PARM& after, const char* field, std::size_t size) const {
    const std::size_t offset = static_cast<std::size_t>(field - reinterpret_cast<const char*>(&after));
    const char* old = reinterpret_cast<const char*>(&before_) + offset;
    if (std::memcmp(old, field, size) != 0 && std::memchr(field, '\0', size) == nullptr) std::abort();
  }

 private:
  ZIP4_PARM before_;
};
#define CHECK_ENDS(field) written.Check(p, field, sizeof(field))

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
  GuardedBlock block;
  ZIP4_PARM& p = *block.parm();
  in.Fill(p.iadl1, sizeof p.iadl1);
  in.Fill(p.iadl2, sizeof p.iadl2);
  in.Fill(p.iadl3, sizeof p.iadl3);
  in.Fill(p.ictyi, sizeof p.ictyi);
  in.Fill(p.istai, sizeof p.istai);
  in.Fill(p.izipc, sizeof p.izipc);
  in.Fill(p.iprurb, sizeof p.iprurb);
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
  block.CheckGuards();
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
  written.Check(p, p.rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE);
  written.Check(p, p.rsvd4 + Z4_RSVD4_COUNTY_NAME, Z4_COUNTY_NAME_SIZE);
  written.Check(p, p.rsvd2 + Z4_RSVD2_ORIG_DP, Z4_ORIG_DP_SIZE);
  CheckEntry(written, p, p.stack[0]);
}

void FuzzCrossReference(FuzzInput& in) {
  BridgeScenario& bridge = OpenBridge();
  GuardedBlock block;
  ZIP4_PARM& p = *block.parm();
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
  block.CheckGuards();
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
