// The detail record of entry 0: the block's fields first, then the items
// of the engine's detail text.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "../inquiry_block.h"
#include "detail_record.h"

namespace {

using quorbittest::SetText;
using quorbittest::TextOf;

// Fills the block fields that entry 0 is built from and leaves the stack zeroed. County and
// urbanization are shorter than their targets, so that the zero filling shows in the result.
std::unique_ptr<ZIP4_PARM> AnsweredBlock() {
  auto parm = quorbittest::ZeroBlock();
  SetText(parm->zipc, "62704");
  SetText(parm->cris, "C001");
  SetText(parm->ppre1, "N");
  SetText(parm->psuf2, "ST");
  SetText(parm->ppst2, "SW");
  SetText(parm->mpnum, "151");
  SetText(parm->msnum, "4");
  SetText(parm->punit, "APT");
  SetText(parm->dstas, "IL");
  SetText(parm->county, "5");
  SetText(parm->dprurb, "URB");
  return parm;
}

TEST(DetailRecord, AnEmptyTextLeavesTheBlockValues) {
  auto parm = AnsweredBlock();
  // Two different fill bytes tell the outcomes apart: a field of entry 0 that was cleared reads as
  // zero, one left alone still reads 'x', and a write beyond entry 0 would disturb the 'y' of
  // entry 1.
  std::memset(&parm->stack[0], 'x', sizeof parm->stack[0]);
  std::memset(&parm->stack[1], 'y', sizeof parm->stack[1]);
  quorbit::ApplyDetailData(*parm, "");
  const ADDR_REC& e = parm->stack[0];
  EXPECT_EQ(e.detail_code, 'D');
  EXPECT_EQ(TextOf(e.zip_code), "62704");
  EXPECT_EQ(TextOf(e.carr_rt), "C001");
  EXPECT_EQ(TextOf(e.pre_dir), "N");
  EXPECT_EQ(TextOf(e.suffix), "ST");
  EXPECT_EQ(TextOf(e.post_dir), "SW");
  EXPECT_EQ(TextOf(e.prim_low), "151");
  // The block holds a single primary number and a single secondary number, so each becomes both
  // the low and the high end of its range.
  EXPECT_EQ(TextOf(e.prim_high), "151");
  EXPECT_EQ(TextOf(e.sec_low), "4");
  EXPECT_EQ(TextOf(e.sec_high), "4");
  EXPECT_EQ(TextOf(e.unit), "APT");
  EXPECT_EQ(TextOf(e.state_abbrev), "IL");
  // Both values are filled with zeros on the left, county to three characters and urbanization to
  // six. The filling does not depend on digits: "URB" becomes "000URB".
  EXPECT_EQ(TextOf(e.county_no), "005");
  EXPECT_EQ(TextOf(e.urbanization), "000URB");
  // These fields have no source in the block and must be cleared, or the caller's old bytes would
  // pass for an answer.
  EXPECT_EQ(e.prim_code, '\0');
  EXPECT_EQ(e.sec_code, '\0');
  EXPECT_EQ(e.lacs_status, '\0');
  EXPECT_EQ(TextOf(e.addon_low), "");
  EXPECT_EQ(TextOf(e.finance), "");
  EXPECT_EQ(TextOf(e.update_key), "");
  EXPECT_EQ(e.rec_type, 'x');  // written by the output record, not here
  EXPECT_EQ(parm->stack[1].detail_code, 'y');
}

struct ItemCase {
  const char* detail;
  std::function<void(const ADDR_REC&)> expect;
};

// Items are parted by 0x19 and split at their first '=', so "prim_low=1=2" carries the value
// "1=2". A field that no item overrides keeps what the block gave it, which is why some cases
// expect "151", "4" or "62704".
TEST(DetailRecord, ItemsOverrideByTheirRules) {
  const ItemCase cases[] = {
      {"prim_low=123\x19prim_high=199\x19sec_low=5",
       [](const ADDR_REC& e) {
         // A value made of digits alone is zero-filled to the field's width, ten for the primary
         // numbers and eight for the secondary. "12A" and "100 REAR" are stored as they come, and
         // so are the numbers taken from the block.
         EXPECT_EQ(TextOf(e.prim_low), "0000000123");
         EXPECT_EQ(TextOf(e.prim_high), "0000000199");
         EXPECT_EQ(TextOf(e.sec_low), "00000005");
       }},
      {"prim_low=12A", [](const ADDR_REC& e) { EXPECT_EQ(TextOf(e.prim_low), "12A"); }},
      {"prim_low=1=2", [](const ADDR_REC& e) { EXPECT_EQ(TextOf(e.prim_low), "1=2"); }},
      {"prim_low=100 REAR", [](const ADDR_REC& e) { EXPECT_EQ(TextOf(e.prim_low), "100 REAR"); }},
      {"sec_low=", [](const ADDR_REC& e) {
         // An empty value still counts as an override and blanks the block's "4". The high end is
         // not named here and keeps it, so the two ends can differ.
         EXPECT_EQ(TextOf(e.sec_low), "");
         EXPECT_EQ(TextOf(e.sec_high), "4");
       }},
      {"addon_low=12\x19" "addon_low=", [](const ADDR_REC& e) { EXPECT_EQ(TextOf(e.addon_low), "0012"); }},
      {"addon_high=12345", [](const ADDR_REC& e) { EXPECT_EQ(TextOf(e.addon_high), "1234"); }},
      {"lacs_status=0", [](const ADDR_REC& e) { EXPECT_EQ(e.lacs_status, ' '); }},
      {"lacs_status=1", [](const ADDR_REC& e) { EXPECT_EQ(e.lacs_status, 'L'); }},
      {"lacs_status=", [](const ADDR_REC& e) { EXPECT_EQ(e.lacs_status, 'L'); }},
      {"finance=12345", [](const ADDR_REC& e) { EXPECT_EQ(TextOf(e.finance), "012345"); }},
      {"prim_code=O\x19sec_code=", [](const ADDR_REC& e) {
         EXPECT_EQ(e.prim_code, 'O');
         EXPECT_EQ(e.sec_code, '\0');
       }},
      // Items out of the names' order, after an unknown one.
      {"finance=7\x19nonsense=1\x19prim_high=12\x19lacs_status=0\x19prim_low=3", [](const ADDR_REC& e) {
         // An unknown name is skipped without ending the scan, and a name that comes earlier in
         // the list than the previous item is still found.
         EXPECT_EQ(TextOf(e.finance), "000007");
         EXPECT_EQ(TextOf(e.prim_high), "0000000012");
         EXPECT_EQ(e.lacs_status, ' ');
         EXPECT_EQ(TextOf(e.prim_low), "0000000003");
       }},
      {"zip_code=99999\x19has_default=Y\x19last_key=X\x19nonsense=1\x19prim_low\x19\x19",
       [](const ADDR_REC& e) {
         // A known name does not always override: zip_code is accepted but the block's ZIP stays.
         // "prim_low" without '=' and the empty items at the end change nothing either.
         EXPECT_EQ(TextOf(e.zip_code), "62704");
         EXPECT_EQ(TextOf(e.prim_low), "151");
       }},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.detail);
    // Each case gets a fresh block, since values left by one case would hide a missing fallback in
    // the next.
    auto parm = AnsweredBlock();
    quorbit::ApplyDetailData(*parm, c.detail);
    c.expect(parm->stack[0]);
  }
}

// State and county are written only when the block has a value, so what the caller passed in the
// entry survives. This differs from fields such as finance, which are cleared when no item sets
// them.
TEST(DetailRecord, EmptyBlockFieldsLeaveTheEntryAsPassed) {
  auto parm = quorbittest::ZeroBlock();
  SetText(parm->stack[0].state_abbrev, "NY");
  SetText(parm->stack[0].county_no, "777");
  quorbit::ApplyDetailData(*parm, "");
  EXPECT_EQ(TextOf(parm->stack[0].state_abbrev), "NY");
  EXPECT_EQ(TextOf(parm->stack[0].county_no), "777");
}

TEST(DetailRecord, NameCodes) {
  EXPECT_EQ(quorbit::LookupDetailFieldCode("detail_code"), 0);
  EXPECT_EQ(quorbit::LookupDetailFieldCode("prim_low"), 10);
  EXPECT_EQ(quorbit::LookupDetailFieldCode("last_key"), 28);
  // 29, one past the last code, stands for an unknown name. The match is case-sensitive and covers
  // the whole name, so a mere prefix such as "prim_lo" fails.
  EXPECT_EQ(quorbit::LookupDetailFieldCode("PRIM_LOW"), 29);
  EXPECT_EQ(quorbit::LookupDetailFieldCode("prim_lo"), 29);
  // The second argument must not change the result, whether it lies past the name's own code (11
  // for code 10), equals it, or exceeds the whole list (40).
  EXPECT_EQ(quorbit::LookupDetailFieldCode("prim_low", 11), 10);
  EXPECT_EQ(quorbit::LookupDetailFieldCode("last_key", 28), 28);
  EXPECT_EQ(quorbit::LookupDetailFieldCode("detail_code", 40), 0);
  EXPECT_EQ(quorbit::LookupDetailFieldCode("nonsense", 5), 29);
}

}  // namespace
