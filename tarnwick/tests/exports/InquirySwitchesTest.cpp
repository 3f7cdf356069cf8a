// The switches of one address inquiry: read from the caller's block into
// the interface that runs it and into its result, never into another
// interface.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "exports/inquiry_switches.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"

namespace {

// Zeroes the whole block first, then writes just the listed bytes of rsvd4. A switch left out of
// the list therefore reaches ApplyInquirySwitches as 0, which is neither 'Y' nor 'N'. The index is
// not range checked, so pass the Z4_RSVD4_ constants.
ZIP4_PARM SwitchBlockWith(std::initializer_list<std::pair<std::size_t, char>> bytes) {
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  for (const auto& [index, value] : bytes) parm.rsvd4[index] = value;
  return parm;
}

// Writes one value at each listed position of lookupOptions, which all cases share. Both tests
// that call this create their SavedOptions before the first change.
void SetOptionPositions(std::initializer_list<Option> positions, std::uint8_t value) {
  for (const Option position : positions) lookupOptions.Set(position, value);
}

// Applies opposite switches to two interfaces through one shared result.
TEST(InquirySwitchesTest, EachInterfaceKeepsTheSwitchesOfItsOwnInquiry) {
  vqm::AddressLookupInterface first(0, 0);
  vqm::AddressLookupInterface second(0, 0);
  LookupResult result;
  const ZIP4_PARM on = SwitchBlockWith({{Z4_RSVD4_CAND_LIST, 'Y'}, {Z4_RSVD4_ALT_ORDER, 'Y'}, {Z4_RSVD4_ZIP5_CHECK, 'Y'}});
  // The ZIP5_CHECK byte is not listed, so fiveDigitCheck of the second interface is tested with a
  // 0 byte rather than an 'N'.
  const ZIP4_PARM off = SwitchBlockWith({{Z4_RSVD4_CAND_LIST, 'N'}, {Z4_RSVD4_ALT_ORDER, ' '}});
  ApplyInquirySwitches(on, first, result);
  // Runs before the first interface is checked: had this call written its 'N' there, the three
  // EXPECT_TRUE lines below would fail.
  ApplyInquirySwitches(off, second, result);
  EXPECT_TRUE(first.candidateList);
  EXPECT_TRUE(first.alternateOrder);
  EXPECT_TRUE(first.fiveDigitCheck);
  EXPECT_FALSE(second.candidateList);
  EXPECT_FALSE(second.alternateOrder);
  EXPECT_FALSE(second.fiveDigitCheck);
  // Byte 3572 is the standardization switch, not the alternate order.
  const ZIP4_PARM standardize = SwitchBlockWith({{Z4_RSVD4_ABCTY_PREF, 'Y'}});
  // alternateOrder of the first interface is still true from the earlier block, so the false
  // expected next shows that a call clears a switch its block does not ask for.
  ApplyInquirySwitches(standardize, first, result);
  EXPECT_FALSE(first.alternateOrder);
  EXPECT_EQ(first.lookupContext.standardizationSwitch, 1);
  ApplyInquirySwitches(off, first, result);
  EXPECT_EQ(first.lookupContext.standardizationSwitch, 0);
}

TEST(InquirySwitchesTest, TheDpvSwitchTurnsDpvOffOrTakesTheTableRequestsOfOpenTables) {
  tarnwicktest::SavedOptions saved;
  SetOptionPositions({Option::kDpvTableHsx, Option::kDpvTableHsv, Option::kDpvTableHsc, Option::kDpvTableHsp, Option::kDpvTableHsu, Option::kDpvTableHsn, Option::kDpvTableHst, Option::kDpvTableHsy, Option::kDpvTableHsr, Option::kDpvTableHsd, Option::kRdi}, 1);
  // Set back to 0 after the list above, so that the HSU request byte, 'Y' in each case below,
  // meets an option that is off.
  lookupOptions.Set(Option::kDpvTableHsu, 0);
  vqm::AddressLookupInterface lookup(0, 0);
  struct Case {
    const char* name;
    char dpv;
    std::uint8_t dpvThisCall;
    bool requested;
  };
  const Case cases[] = {
      {"'N' turns DPV off even with every request", 'N', 0, false},
      {"'Y' takes the requests", 'Y', 1, true},
      {"any other value leaves the requests as they are", ' ', 1, false},
  };
  for (const Case& c : cases) {
    ZIP4_PARM parm = SwitchBlockWith({{Z4_RSVD4_DPV_SWITCH, c.dpv}});
    // All ten request bytes are 'Y' in every case, which leaves the DPV byte as the sole
    // difference between them.
    for (const std::size_t ask : {Z4_RSVD4_ASK_HSC, Z4_RSVD4_ASK_HSV, Z4_RSVD4_ASK_HSX, Z4_RSVD4_ASK_HSP,
                                  Z4_RSVD4_ASK_HSU, Z4_RSVD4_ASK_HSN, Z4_RSVD4_ASK_HST, Z4_RSVD4_ASK_HSY,
                                  Z4_RSVD4_ASK_HSR, Z4_RSVD4_ASK_HSD}) {
      parm.rsvd4[ask] = 'Y';
    }
    LookupResult result;
    // One interface serves all cases. Starting from 0, the 1 expected for 'Y' and for ' ' must
    // have been written by the call itself.
    lookup.lookupContext.dpvThisCall = 0;
    ApplyInquirySwitches(parm, lookup, result);
    EXPECT_EQ(lookup.lookupContext.dpvThisCall, c.dpvThisCall) << c.name;
    for (const std::size_t request : {DpvDetailRecord::kHscRequest, DpvDetailRecord::kHsvRequest,
                                      DpvDetailRecord::kHsxRequest, DpvDetailRecord::kHsdRequest}) {
      EXPECT_EQ(result.dpv.Requested(request), c.requested) << c.name << " " << request;
    }
    // Option 57 is not set: its table is never asked.
    EXPECT_FALSE(result.dpv.Requested(DpvDetailRecord::kHsuRequest)) << c.name;
    // The RDI tables are asked unless the byte says 'N'.
    EXPECT_EQ(result.dpv.rdiRequested, c.requested) << c.name;
  }
  // The RDI option is still 1 and DPV is 'Y', as in the second case above that did request RDI, so
  // the 'N' byte alone accounts for the false.
  ZIP4_PARM noRdi = SwitchBlockWith({{Z4_RSVD4_DPV_SWITCH, 'Y'}, {Z4_RSVD4_RDI_FLAG, 'N'}});
  LookupResult result;
  ApplyInquirySwitches(noRdi, lookup, result);
  EXPECT_FALSE(result.dpv.rdiRequested);
}

TEST(InquirySwitchesTest, SuiteLinkAndLacsLinkFollowTheirOptionsAndBytes) {
  tarnwicktest::SavedOptions saved;
  struct Case {
    const char* name;
    bool suiteLinkOpen;
    bool lacsLinkOpen;
    char suiteLinkByte;
    char lacsLinkByte;
    // The value the interface holds before the call, telling "turned off" from "left as it was":
    // the first case goes from 1 to 0 although its byte is 'Y'.
    std::uint8_t suiteLinkBefore;
    std::uint8_t suiteLink;
    std::uint8_t lacsLink;
  };
  const Case cases[] = {
      {"SuiteLink closed turns it off", false, false, 'Y', ' ', 1, 0, 1},
      {"SuiteLink open and 'Y' turns it on", true, false, 'Y', ' ', 0, 1, 1},
      {"SuiteLink open and not 'Y' leaves it", true, false, 'N', ' ', 0, 0, 1},
      {"LACSLink open and 'N' turns it off", false, true, ' ', 'N', 1, 0, 0},
      {"LACSLink closed ignores 'N'", false, false, ' ', 'N', 1, 0, 1},
      {"LACSLink open and not 'N' keeps it on", false, true, ' ', 'Y', 1, 0, 1},
  };
  for (const Case& c : cases) {
    // Options set by one case would last into the next: the third opens SuiteLink, and the fourth
    // expects it closed, going from 1 to 0.
    SetOptionPositions({Option::kSuiteLink, Option::kSuiteLinkFromDisk}, 0);
    SetOptionPositions({Option::kLacsLinkInMemory, Option::kLacsLinkFromDisk}, 0);
    if (c.suiteLinkOpen) lookupOptions.Set(Option::kSuiteLink, 1);
    if (c.lacsLinkOpen) lookupOptions.Set(Option::kLacsLinkFromDisk, 1);
    vqm::AddressLookupInterface lookup(0, 0);
    lookup.lookupContext.suiteLinkThisCall = c.suiteLinkBefore;
    // With 0 beforehand, an expected 1 means the call turned LACSLink on, as in the fifth case,
    // where the option is off and the byte is 'N'.
    lookup.lookupContext.lacsLinkThisCall = 0;
    LookupResult result;
    ApplyInquirySwitches(SwitchBlockWith({{Z4_RSVD4_STELNK_ON, c.suiteLinkByte}, {Z4_RSVD4_LLK_OFF, c.lacsLinkByte}}),
                         lookup, result);
    EXPECT_EQ(lookup.lookupContext.suiteLinkThisCall, c.suiteLink) << c.name;
    EXPECT_EQ(lookup.lookupContext.lacsLinkThisCall, c.lacsLink) << c.name;
  }
}

}  // namespace
