// The DPV inquiry over a small written DPV set, opened once as a host opens
// the DPV part alone. Each input fills a DPV_INQ_PARM byte for byte (the
// rest zero) and is asked. The call must answer 0 or 9, write only its
// output fields (the confirmation, the "dph.hsc" answer, the confirmation
// copy and the 20 footnote bytes), and write footnotes as pairs of the
// known codes followed by the block's own bytes.
#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "fuzz_setup.h"
#include "testing/dpv_set_writer.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

testkit::AddonDpvSet InquirySet() {
  testkit::AddonDpvSet set;
  set.membershipBytes = 1u << 10;
  const auto point = [](const std::string& zip4, const std::string& primary, const std::string& secondary,
                        std::set<std::string> attributes) {
    return testkit::DeliverablePoint(zip4, primary, secondary.empty() ? "" : "APT", secondary, std::move(attributes));
  };
  set.points = {point("152010001", "123", "", {"hsc", "hsx", "hsv", "hsd"}), point("152010002", "5", "4B", {"hsu"}),
                point("071020005", "12", "", {"hsn", "hst"})};
  set.translations = {{152010002, 77}};
  return set;
}

// The DPV part open over its folder; at exit it is closed before the folder
// is removed.
struct OpenedDpv {
  OpenedDpv() {
    folder = dir.Join("dpv") + "/";
    testkit::WriteAddonDpvSet(InquirySet(), folder);
    open.config.dpvpath = folder.c_str();
    open.rsvd2[736 - 252] = '1';
    open.rsvd2[738 - 252] = '2';
    for (std::size_t at = 731; at <= 744; ++at) {
      if (at != 734 && at != 736 && at != 737 && at != 738) open.rsvd2[at - 252] = 'Y';
    }
    answer = z4DpvOpencfg(&open);
  }
  ~OpenedDpv() {
    if (answer == 0) z4CloseDpv();
  }
  OpenedDpv(const OpenedDpv&) = delete;
  OpenedDpv& operator=(const OpenedDpv&) = delete;

  testkit::TempDir dir;
  std::string folder;
  Z4OPEN_PARM open{};
  int answer = -1;
};

bool OpenOnce() {
  static const OpenedDpv opened;
  return opened.answer == 0;
}

bool IsOutputByte(std::size_t at) {
  return at == offsetof(DPV_INQ_PARM, cmra) || at == offsetof(DPV_INQ_PARM, confirmation) ||
         at == offsetof(DPV_INQ_PARM, confirmcopy) ||
         (at >= offsetof(DPV_INQ_PARM, foot.footnotes) && at < offsetof(DPV_INQ_PARM, foot.footnotes) + 20);
}

bool IsFootnoteCode(const char* code) {
  static const std::set<std::string> kCodes = {"AA", "A1", "BB", "CC", "N1", "M1", "M3", "P1", "P3",
                                               "PB", "RR", "R1", "F1", "G1", "U1", "R7", "TA", "C1"};
  return kCodes.count(std::string(code, 2)) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(OpenOnce());
  auto parm = std::make_unique<DPV_INQ_PARM>();
  std::memset(parm.get(), 0, sizeof *parm);
  if (size > 0) std::memcpy(parm.get(), data, std::min(size, sizeof *parm));
  DPV_INQ_PARM before;
  std::memcpy(&before, parm.get(), sizeof before);
  const int answer = z4DpvAdrInq(parm.get());
  Check(answer == 0 || answer == 9);
  const auto* was = reinterpret_cast<const std::uint8_t*>(&before);
  const auto* now = reinterpret_cast<const std::uint8_t*>(parm.get());
  for (std::size_t at = 0; at < sizeof before; ++at) Check(IsOutputByte(at) || was[at] == now[at]);
  // The footnotes: known codes, then the block's own bytes.
  std::size_t pair = 0;
  while (pair < 10 && std::memcmp(parm->foot.footnotes + 2 * pair, before.foot.footnotes + 2 * pair, 2) != 0) {
    Check(IsFootnoteCode(parm->foot.footnotes + 2 * pair));
    ++pair;
  }
  for (std::size_t rest = pair; rest < 10; ++rest) {
    Check(IsFootnoteCode(parm->foot.footnotes + 2 * rest) ||
                 std::memcmp(parm->foot.footnotes + 2 * rest, before.foot.footnotes + 2 * rest, 2) == 0);
  }
  return 0;
}
