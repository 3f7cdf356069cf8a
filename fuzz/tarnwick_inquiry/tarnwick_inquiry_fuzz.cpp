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

void Require(bool condition) {
  if (!condition) std::abort();
}

InquiryFuzzSample& FuzzSample() {
  static InquiryFuzzSample sample;
  Require(sample.opened);
  return sample;
}

bool Ends(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

#define CHECK_ENDS(field) Require(Ends(field, sizeof(field)))

void CheckEntry(const ADDR_REC& e) {
  CHECK_ENDS(e.zip_code);
  CHECK_ENDS(e.update_key);
  CHECK_ENDS(e.carr_rt);
  CHECK_ENDS(e.pre_dir);
  CHECK_ENDS(e.str_name);
  CHECK_ENDS(e.suffix);
  CHECK_ENDS(e.post_dir);
  CHECK_ENDS(e.prim_low);
  CHECK_ENDS(e.prim_high);
  CHECK_ENDS(e.sec_name);
  CHECK_ENDS(e.unit);
  CHECK_ENDS(e.sec_low);
  CHECK_ENDS(e.sec_high);
  CHECK_ENDS(e.addon_low);
  CHECK_ENDS(e.addon_high);
  CHECK_ENDS(e.finance);
  CHECK_ENDS(e.state_abbrev);
  CHECK_ENDS(e.county_no);
  CHECK_ENDS(e.congress_dist);
  CHECK_ENDS(e.municipality);
  CHECK_ENDS(e.urbanization);
  CHECK_ENDS(e.last_line);
}

// The output texts of a block that started zeroed.
void CheckOutputs(const ZIP4_PARM& p) {
  CHECK_ENDS(p.dadl3);
  CHECK_ENDS(p.dadl1);
  CHECK_ENDS(p.dadl2);
  CHECK_ENDS(p.dlast);
  CHECK_ENDS(p.dprurb);
  CHECK_ENDS(p.dctys);
  CHECK_ENDS(p.dstas);
  CHECK_ENDS(p.abcty);
  CHECK_ENDS(p.dstaa);
  CHECK_ENDS(p.zipc);
  CHECK_ENDS(p.addon);
  CHECK_ENDS(p.dpbc);
  CHECK_ENDS(p.cris);
  CHECK_ENDS(p.county);
  CHECK_ENDS(p.elot_num);
  CHECK_ENDS(p.llk_rc);
  CHECK_ENDS(p.misc);
  CHECK_ENDS(p.ppnum);
  CHECK_ENDS(p.psnum);
  CHECK_ENDS(p.prote);
  CHECK_ENDS(p.punit);
  CHECK_ENDS(p.ppre1);
  CHECK_ENDS(p.ppre2);
  CHECK_ENDS(p.psuf1);
  CHECK_ENDS(p.psuf2);
  CHECK_ENDS(p.ppst1);
  CHECK_ENDS(p.ppst2);
  CHECK_ENDS(p.ppnam);
  CHECK_ENDS(p.mpnum);
  CHECK_ENDS(p.msnum);
  CHECK_ENDS(p.pmb);
  CHECK_ENDS(p.pmbnum);
  CHECK_ENDS(p.footnotes);
  CHECK_ENDS(p.punit2);
  CHECK_ENDS(p.psnum2);
  Require(Ends(p.rsvd2, 3));  // the delivery-point digits before CASS
  for (const ADDR_REC& entry : p.stack) CheckEntry(entry);
}

void FillBlock(FuzzInput& in, ZIP4_PARM& p) {
  in.Fill(p.iadl1, sizeof p.iadl1);
  in.Fill(p.iadl2, sizeof p.iadl2);
  in.Fill(p.iadl3, sizeof p.iadl3);
  in.Fill(p.ictyi, sizeof p.ictyi);
  in.Fill(p.istai, sizeof p.istai);
  in.Fill(p.izipc, sizeof p.izipc);
  in.Fill(p.iprurb, sizeof p.iprurb);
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
  Require(block.GuardsIntact());
  Require(result >= 0 && result <= 2);
  CheckOutputs(p);
  // The PMB kind's terminator lands on the LACSLink switch, after it was read.
  for (const std::size_t at : kTailSwitches) {
    if (at != Z4_RSVD4_LLK_OFF) Require(p.rsvd4[at] == before.rsvd4[at]);
  }
  return 0;
}
