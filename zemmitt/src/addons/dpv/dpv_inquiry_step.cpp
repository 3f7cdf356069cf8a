// The DPV step that z4adrinq runs after a match when DPV is configured.
#include "addons/dpv/dpv_inquiry_step.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "addons/dpv/dpv_binding.h"
#include "exports/inquiry_transfer.h"

namespace zemmitt {
namespace {

// Turns an inquiry's match and the request's parsed units into a DPV query, asks DPV, and asks a
// second time when the footnotes move a unit into the PMB fields. The units are first gathered as
// a short list of pairs and then spread over the query's fields. Codes and footnotes are read
// between the two DPV calls through the same null handle, so that order must hold. After a second
// call the address lines are rebuilt and the result is stored, and only then is the confirmation
// read and handed on with the query.
constexpr std::uint16_t kDpvStepRetryFlag = 0x0400;  // the result record's flag word
constexpr int kDpvStepTableLacs = 2;
constexpr int kDpvStepTablePmb = 18;
constexpr std::size_t kDpvStepFootnoteWidth = 9;

struct DpvStepPair {
  std::string_view designator;
  std::string_view number;
};

// Holds up to three pairs; add does not check the bound and relies on DpvStepUnitList adding at
// most one pair in each of its three steps. The views point into parm and request, so the list
// must be used before those fields are rewritten.
struct DpvStepUnits {
  DpvStepPair pairs[3];
  int count = 0;
  void add(std::string_view designator, std::string_view number) { pairs[count++] = {designator, number}; }
};

// A field's text, read within its width (the field need not be terminated).
template <std::size_t N>
std::string_view DpvStepText(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

// Copies at most max characters of text into a terminated field.
template <std::size_t N>
void DpvStepPut(char (&field)[N], std::string_view text, std::size_t max = N - 1) {
  const std::size_t length = std::min({text.size(), max, N - 1});
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

DpvStepUnits DpvStepUnitList(const ZIP4_PARM* parm, const ENGINE_REQ* request) {
  DpvStepUnits units;
  if (parm->retcc > RESULT_MULTIPLE) {
    const ADDR_REC& first = parm->stack[0];
    std::string_view designator = DpvStepText(first.unit);
    if (parm->llk_ind != 'Y' && parm->llk_ind != 'S' && designator.empty()) designator = DpvStepText(request->punit);
    std::string_view number = DpvStepText(parm->msnum);
    // Equal ends of the record's range name a single unit, so that number stands in for the empty
    // one. Two empty ends are equal as well, and then a designator taken from the request above
    // gives way to the record's.
    if (number.empty() && DpvStepText(first.sec_low) == DpvStepText(first.sec_high)) {
      number = DpvStepText(first.sec_low);
      designator = DpvStepText(first.unit);
    }
    // Added even when both parts are empty, so after a match the second unit cannot slide into the
    // first place.
    units.add(designator, number);
  } else if (request->punit[0] != '\0' || request->psnum[0] != '\0') {
    units.add(DpvStepText(request->punit), DpvStepText(request->psnum));
  }
  if (request->punit2[0] != '\0' || request->psnum2[0] != '\0') {
    units.add(DpvStepText(request->punit2), DpvStepText(request->psnum2));
  }
  if (request->pmb[0] != '\0' || request->pmbnum[0] != '\0') {
    units.add(DpvStepText(request->pmb), DpvStepText(request->pmbnum));
  }
  return units;
}

void DpvStepPutUnits(const DpvStepUnits& units, DPV_QUERY_REC* query) {
  if (units.count == 0) return;
  const DpvStepPair& first = units.pairs[0];
  if (units.count == 1 && first.designator == "PMB") {
    DpvStepPut(query->pmb, first.number, 8);
    return;
  }
  DpvStepPut(query->unit, first.designator, 4);
  DpvStepPut(query->secondary, first.number, 8);
  // With three pairs the third fills the PMB and the middle one is not passed; with two, the
  // second is passed only when its designator is "#" or "PMB".
  if (units.count == 3) {
    DpvStepPut(query->pmb, units.pairs[2].number, 8);
  } else if (units.count == 2 && (units.pairs[1].designator == "#" || units.pairs[1].designator == "PMB")) {
    DpvStepPut(query->pmb, units.pairs[1].number, 8);
  }
}

bool DpvStepBothSet(const char* designator, const char* number) { return designator[0] != '\0' && number[0] != '\0'; }

void DpvStepSecondUnitToPmb(ENGINE_REQ* request, DPV_QUERY_REC* query) {
  DpvStepPut(request->punit2, "PMB");
  DpvStepPut(request->pmb, "PMB");
  DpvStepPut(request->pmbnum, DpvStepText(request->psnum2));
  DpvStepPut(query->pmb, DpvStepText(request->psnum2));
}

const char* DpvStepFootnotes() {
  const char* text = dpv_footnote_text(nullptr, -1);
  return text != nullptr ? text : "";
}

}  // namespace

DPV_QUERY_REC dpv_query_of_inquiry(const ZIP4_PARM* parm, const ENGINE_REQ* request) {
  DPV_QUERY_REC query{};
  DpvStepPutUnits(DpvStepUnitList(parm, request), &query);
  DpvStepPut(query.dline, DpvStepText(parm->dadl1));
  DpvStepPut(query.zip, DpvStepText(parm->zipc));
  DpvStepPut(query.addon, DpvStepText(parm->addon));
  // Below RESULT_EXACT the number comes from ppnum, and rec_type stays zero from the
  // initialisation above.
  if (parm->retcc < RESULT_EXACT) {
    DpvStepPut(query.primary, DpvStepText(parm->ppnum));
    query.military[0] = 'N';
    query.unique[0] = 'N';
  } else {
    DpvStepPut(query.primary, DpvStepText(parm->mpnum));
    query.rec_type[0] = parm->stack[0].rec_type;
    query.military[0] = parm->foot.y == 'Y' ? 'Y' : 'N';
    query.unique[0] = parm->foot.q == 'Q' ? 'Y' : 'N';
  }
  query.match_code[0] = parm->retcc;
  const auto* result = reinterpret_cast<const CANDIDATE_REC*>(request->recs);
  query.retry = (result->wfull.flags & kDpvStepRetryFlag) != 0 ? 1 : 0;
  std::memcpy(query.carr_rt, parm->stack[0].carr_rt, 4);
  query.carr_rt[4] = '\0';
  return query;
}

bool move_unit_to_pmb(const char* footnotes, ENGINE_REQ* request, DPV_QUERY_REC* query) {
  const std::string_view text(footnotes, strnlen(footnotes, kDpvStepFootnoteWidth));
  const bool cc = text.find("CC") != std::string_view::npos;
  const bool r1 = text.find("R1") != std::string_view::npos;
  const bool rr = text.find("RR") != std::string_view::npos;
  bool changed = false;
  if (cc && DpvStepBothSet(request->punit, request->psnum) && request->punit2[0] == '\0' &&
      std::strcmp(request->punit, "#") != 0) {
    DpvStepPut(request->punit, "PMB");
    DpvStepPut(request->pmb, "PMB");
    DpvStepPut(request->pmbnum, DpvStepText(request->psnum));
    DpvStepPut(query->pmb, DpvStepText(request->psnum));
    DpvStepPut(query->unit, "PMB");
    changed = true;
  }
  // The step above needs an empty punit2 and the ones below need it set, so one call moves at most
  // one unit.
  const bool secondSet = DpvStepBothSet(request->punit2, request->psnum2);
  // R1 shuts out the RR and CC rule: with "R1RR" and a second designator of "#" nothing changes,
  // while "RR" alone would move that unit.
  if (r1) {
    if (secondSet && std::strcmp(request->punit2, "#") != 0) {
      DpvStepSecondUnitToPmb(request, query);
      changed = true;
    }
  } else if ((rr || cc) && secondSet) {
    DpvStepSecondUnitToPmb(request, query);
    changed = true;
  }
  return changed;
}

void run_inquiry_dpv_step(ZIP4_PARM* parm, ENGINE_REQ* request) {
  DPV_QUERY_REC query = dpv_query_of_inquiry(parm, request);
  const int answer = dpv_describe_query(nullptr, &query);
  // move_unit_to_pmb stands last because it rewrites the request, which must stay as it was when
  // an earlier condition fails.
  if (answer != 'N' && dpv_get_code(nullptr, kDpvStepTableLacs) == 'Y' &&
      dpv_get_code(nullptr, kDpvStepTablePmb) != 'Y' && move_unit_to_pmb(DpvStepFootnotes(), request, &query)) {
    dpv_describe_query(nullptr, &query);
    rebuild_lines_with_unit(request, &query);
    store_inquiry_result(parm, REQUEST_ADDRESS_INQUIRY);
  }
  drop_unconfirmed_addon(nullptr, query, dpv_is_confirmed(nullptr, 0), parm);
}

}  // namespace zemmitt
