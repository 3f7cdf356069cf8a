/*
 * Turns single bytes of the block's reserved tail into the settings one lookup runs with. Per-call
 * flags go to the interface and its lookupContext; the DPV table and RDI requests go to the
 * result. The caller's byte alone cannot turn on a table, RDI or SuiteLink: the matching option or
 * open check must agree. Defaults differ by byte, as some need 'Y' to turn on and others 'N' to
 * turn off.
 */
#include "exports/inquiry_switches.h"

#include <array>
#include <cstddef>

#include "exports/inquiry_block.h"
#include "exports/open_options.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {
namespace inquiry_switch_parts {

using namespace inquiry_block;

// Ties a caller's byte in the tail (index) to the option that must be set and the detail-record
// position that takes the request.
struct TableRequest {
  std::size_t index;
  Option option;
  std::size_t request;
};

// The table requests of the block in the order they are taken.
constexpr std::array<TableRequest, 10> kTableRequests{{
    {Z4_RSVD4_ASK_HSV, Option::kDpvTableHsv, DpvDetailRecord::kHsvRequest},
    {Z4_RSVD4_ASK_HSX, Option::kDpvTableHsx, DpvDetailRecord::kHsxRequest},
    {Z4_RSVD4_ASK_HSC, Option::kDpvTableHsc, DpvDetailRecord::kHscRequest},
    {Z4_RSVD4_ASK_HSP, Option::kDpvTableHsp, DpvDetailRecord::kHspRequest},
    {Z4_RSVD4_ASK_HSU, Option::kDpvTableHsu, DpvDetailRecord::kHsuRequest},
    {Z4_RSVD4_ASK_HSN, Option::kDpvTableHsn, DpvDetailRecord::kHsnRequest},
    {Z4_RSVD4_ASK_HST, Option::kDpvTableHst, DpvDetailRecord::kHstRequest},
    {Z4_RSVD4_ASK_HSY, Option::kDpvTableHsy, DpvDetailRecord::kHsyRequest},
    {Z4_RSVD4_ASK_HSR, Option::kDpvTableHsr, DpvDetailRecord::kHsrRequest},
    {Z4_RSVD4_ASK_HSD, Option::kDpvTableHsd, DpvDetailRecord::kHsdRequest},
}};

bool OptionSet(Option position) { return lookupOptions.Get(position) != 0; }

void ApplyDpvSwitch(const ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup, LookupResult& result) {
  // Set anew on each call, so an 'N' from an earlier inquiry on this interface does not carry
  // over.
  lookup.lookupContext.dpvThisCall = 1;
  const char dpv = Tail(parm, Z4_RSVD4_DPV_SWITCH);
  if (dpv == 'N') {
    lookup.lookupContext.dpvThisCall = 0;
    return;
  }
  // A blank or other byte keeps DPV on but leaves the result's table and RDI requests untouched.
  if (dpv != 'Y') return;
  for (const TableRequest& table : kTableRequests) {
    result.dpv.SetRequested(table.request, OptionSet(table.option) && IsYes(parm, table.index));
  }
  // Unlike the tables, RDI needs no 'Y': a blank byte requests it when kRdi is set.
  result.dpv.rdiRequested = OptionSet(Option::kRdi) && Tail(parm, Z4_RSVD4_RDI_FLAG) != 'N';
}

void ApplySuiteLinkSwitch(const ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup) {
  if (!open_options::SuiteLinkOpened()) {
    lookup.lookupContext.suiteLinkThisCall = 0;
  } else if (IsYes(parm, Z4_RSVD4_STELNK_ON)) {
    lookup.lookupContext.suiteLinkThisCall = 1;
  }
}

void ApplyLacsLinkSwitch(const ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup) {
  const bool lacsLink = open_options::LacsLinkOpened();
  // Zero needs both an opened LACSLink and 'N'; a blank byte gives 1.
  lookup.lookupContext.lacsLinkThisCall = lacsLink && Tail(parm, Z4_RSVD4_LLK_OFF) == 'N' ? 0 : 1;
}

}  // namespace inquiry_switch_parts
}  // namespace

void ApplyInquirySwitches(const ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup, LookupResult& result) {
  using namespace inquiry_switch_parts;
  lookup.candidateList = IsYes(parm, Z4_RSVD4_CAND_LIST);
  ApplyDpvSwitch(parm, lookup, result);
  lookup.alternateOrder = IsYes(parm, Z4_RSVD4_ALT_ORDER);
  lookup.lookupContext.standardizationSwitch = IsYes(parm, Z4_RSVD4_ABCTY_PREF) ? 1 : 0;
  ApplySuiteLinkSwitch(parm, lookup);
  ApplyLacsLinkSwitch(parm, lookup);
  lookup.fiveDigitCheck = IsYes(parm, Z4_RSVD4_ZIP5_CHECK);
}
