// Arbitrary inquiries through tarnwick's exports, as a host makes them,
// over a small generated z4 sample written as a directory tree and opened
// once with z4opencfg (DPV, SuiteLink and LACSLink on, two lookup
// interfaces). The first byte picks the export:
//   even  z4adrinq: the block's input fields (filled to their last byte, so
//         without terminators when the input is long enough), then the
//         tail switches and the affinity slot;
//   odd   z4adrmultiplelinesinq: the same block, then a count and as many
//         lines (each up to the next '\n').
// The block sits between guard bytes. The call answers 0, 1 or 2; every
// text it writes ends inside its field (the city may fill its field, the
// footnote codes and the box kind are not terminated), the switches it
// reads stay as the caller set them (but the LACSLink switch, see below), and nothing outside the block changes.
#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_setup.h"
#include "sample_inquiry_block.h"
#include "testing/fuzz_blocks.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

constexpr std::size_t kMostBytes = 2000;
constexpr int kMostLines = 14;

using testkit::FuzzInput;
using FuzzBlock = testkit::GuardedBlock<ZIP4_PARM>;

// The switches of the tail a caller sets.
constexpr std::size_t kTailSwitches[] = {
    Z4_RSVD4_DPV_SWITCH,    Z4_RSVD4_CAND_LIST, Z4_RSVD4_ASK_HSC,  Z4_RSVD4_ASK_HSV,
    Z4_RSVD4_ASK_HSX,   Z4_RSVD4_ABCTY_PREF,     Z4_RSVD4_ALT_ORDER,   Z4_RSVD4_STELNK_ON,
    Z4_RSVD4_LLK_OFF,  Z4_RSVD4_RDI_FLAG,       Z4_RSVD4_ZIP5_CHECK,   Z4_RSVD4_ASK_HSP,
    Z4_RSVD4_ASK_HSU,   Z4_RSVD4_ASK_HSN,    Z4_RSVD4_ASK_HST,  Z4_RSVD4_ASK_HSY,
    Z4_RSVD4_ASK_HSR,   Z4_RSVD4_ASK_HSD};

// The sample written and the library opened once for the run.
struct InquiryFuzzSample {
  InquiryFuzzSample() {
    // As "z4_tarnwick_sample 7 0 15" writes it, whose inquiries.txt gave the
    // seeds.
    sample = testkit::WriteTarnwickSample(dir, "data", testkit::SampleDescriptionFor(7, 0, 15));
    paths = std::make_unique<tarnwicktest::SampleOpenPaths>(sample.folders);
    Z4OPEN_PARM open = tarnwicktest::SampleOpenBlock(*paths, true, '2');
    tarnwicktest::OpenSampleAddOns(open, *paths);
    opened = z4opencfg(&open) == 0;
  }
  testkit::TempDir dir;
  testkit::TarnwickSample sample;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> paths;
  bool opened = false;
};

using fuzzing::Check;
using fuzzing::CheckTerminated;
using fuzzing::Terminated;

InquiryFuzzSample& FuzzSample() {
  static InquiryFuzzSample sample;
  Check(sample.opened);
  return sample;
}

void CheckEntry(const ADDR_REC& e) {
  CheckTerminated(e.zip_code, e.update_key, e.carr_rt, e.pre_dir, e.str_name, e.suffix, e.post_dir, e.prim_low,
                  e.prim_high, e.sec_name, e.unit, e.sec_low, e.sec_high, e.addon_low, e.addon_high, e.finance,
                  e.state_abbrev, e.county_no, e.congress_dist, e.municipality, e.urbanization, e.last_line);
}

// The output texts of a block that started zeroed.
void CheckOutputs(const ZIP4_PARM& p) {
  CheckTerminated(p.dadl3, p.dadl1, p.dadl2, p.dlast, p.dprurb, p.dctys, p.dstas, p.abcty, p.dstaa, p.zipc, p.addon,
                  p.dpbc, p.cris, p.county, p.elot_num, p.llk_rc, p.misc, p.ppnum, p.psnum, p.prote, p.punit, p.ppre1,
                  p.ppre2, p.psuf1, p.psuf2, p.ppst1, p.ppst2, p.ppnam, p.mpnum, p.msnum, p.pmb, p.pmbnum, p.footnotes,
                  p.punit2, p.psnum2);
  Check(Terminated(p.rsvd2, 3));  // the delivery-point digits before CASS
  for (const ADDR_REC& entry : p.stack) CheckEntry(entry);
}

void FillBlock(FuzzInput& in, ZIP4_PARM& p) {
  testkit::FillInquiryInput(in, p);
  for (const std::size_t at : kTailSwitches) p.rsvd4[at] = in.Byte();
  tarnwicktest::SetAffinitySlot(p, in.Int());
}

// count texts, each with its terminator, one after the other.
std::string LinesOf(FuzzInput& in, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += in.Text('\n');
    lines += '\0';
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMostBytes) return 0;
  FuzzSample();
  FuzzInput in(data + 1, size - 1);
  FuzzBlock block;
  ZIP4_PARM& p = *block.get();
  FillBlock(in, p);
  const ZIP4_PARM before = p;
  int result = 0;
  if (data[0] % 2 == 0) {
    result = z4adrinq(&p);
  } else {
    const int count = in.Unsigned() % (kMostLines + 1);
    const std::string lines = LinesOf(in, count);
    result = z4adrmultiplelinesinq(&p, lines.data(), count);
  }
  Check(block.GuardsIntact());
  Check(result >= 0 && result <= 2);
  CheckOutputs(p);
  // The PMB kind's terminator lands on the LACSLink switch, after it was read.
  for (const std::size_t at : kTailSwitches) {
    if (at != Z4_RSVD4_LLK_OFF) Check(p.rsvd4[at] == before.rsvd4[at]);
  }
  return 0;
}
