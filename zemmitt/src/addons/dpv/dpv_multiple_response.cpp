// Settling a multiple response with DPV.
#include "addons/dpv/dpv_multiple_response.h"

#include <cstdio>
#include <cstring>

#include "addons/dpv/dpv_binding.h"
#include "addons/dpv/dpv_engine.h"
#include "exports/city_browse.h"
#include "exports/inquiry_frame.h"
#include "lookup/engine_records.h"
#include "lookup/engine_state.h"
#include "platform/ascii.h"
#include "scan/firm_name_similarity.h"

namespace zemmitt {
namespace {

// Settles a multiple response by asking DPV about the candidates in the block's stack. They are
// marked for unique ZIP Codes and single addresses, tested in stack order straight against the
// engine, and reduced to one index, with respn itself meaning none. The chosen record is
// standardised into the block first, because the description that follows reads the block's new
// contents to work out the codes. A unique ZIP Code's single address is the fallback when no
// candidate was chosen.
constexpr int kResolveStackSize = 10;

// Both arrays stay false when the block's mpnum is not empty, which shuts off the unique ZIP Code
// handling.
struct ResolveMarks {
  bool unique_zip[kResolveStackSize] = {};
  bool single_address[kResolveStackSize] = {};
};

bool ResolveFoot(char flag, char letter) { return flag == letter; }

bool ResolveEmpty(const char* text) { return text[0] == '\0'; }

bool ResolveUniqueZip(const ADDR_REC& record) {
  CITY_REC city{};
  if (city_browse_step('G', record.zip_code, &city) != 0) return false;
  // The browse may answer with another ZIP Code's record, which must not decide this one.
  if (std::strncmp(city.zip_code, record.zip_code, sizeof city.zip_code) != 0) return false;
  return city.zip_class_code == 'U' || city.unique_zip_ind == 'Y';
}

ResolveMarks ResolveMarkRecords(const ZIP4_PARM* parm, int n) {
  ResolveMarks marks;
  if (!ResolveEmpty(parm->mpnum)) return marks;
  for (int i = 0; i < n; ++i) {
    const ADDR_REC& r = parm->stack[i];
    marks.unique_zip[i] = ResolveUniqueZip(r);
    marks.single_address[i] =
        std::strcmp(r.prim_low, r.prim_high) == 0 && std::strcmp(r.sec_low, r.sec_high) == 0;
  }
  return marks;
}

// Records without the numbers a delivery point needs, passed over when
// footnote O is set.
bool ResolveSkippedUnderO(const ZIP4_PARM* parm, const ADDR_REC& r) {
  if (!ResolveFoot(parm->foot.o, 'O')) return false;
  if (r.rec_type == 'H' && ResolveEmpty(r.sec_low) && ResolveEmpty(r.sec_high)) return true;
  return r.rec_type == 'R' && ResolveEmpty(r.prim_low) && ResolveEmpty(r.prim_high);
}

std::intptr_t ResolveText(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// The candidate sent straight to the engine, without the binding's flags.
bool ResolveDeliveryPoint(const ZIP4_PARM* parm, const ADDR_REC& r) {
  char zip4[16] = {};
  std::snprintf(zip4, sizeof zip4, "%.5s%.4s", r.zip_code, r.addon_low);
  // The lookup call carries no data of its own, so all five values must be set before it.
  call_dpv_interface(nullptr, kDpvSetPrimary, ResolveText(parm->ppnum), 0);
  call_dpv_interface(nullptr, kDpvSetSecondary, ResolveText(parm->psnum), 0);
  call_dpv_interface(nullptr, kDpvSetUnit, ResolveText(r.unit), 0);
  call_dpv_interface(nullptr, kDpvSetRecordType, static_cast<unsigned char>(r.rec_type), 0);
  call_dpv_interface(nullptr, kDpvSetZip4, ResolveText(zip4), 0);
  if (r.rec_type == 'F' && (firm_names_match(r.sec_name, parm->dadl2) == 0 || firm_names_match(r.sec_name, parm->dadl1) == 0)) {
    return false;
  }
  return call_dpv_interface(nullptr, kDpvLookup, 0, 0) != 0;
}

int ResolveChoose(const ZIP4_PARM* parm, const ResolveMarks& marks, int n) {
  // respn is never below n, so it cannot be a tested index: with respn 12 and n 10 the indexes run
  // from 0 to 9 and none is 12.
  const int none = parm->respn;
  int chosen = none;
  int tolerance = 1;
  for (int i = 0; i < n; ++i) {
    const ADDR_REC& r = parm->stack[i];
    if (marks.unique_zip[i] || ResolveSkippedUnderO(parm, r)) continue;
    // An add-on range ends the whole scan, keeping whatever was chosen so far, whereas a failed
    // candidate is only passed over.
    if (std::strcmp(r.addon_low, r.addon_high) != 0) break;
    if (!platform::ascii::IsDigit(r.addon_low[0]) || !ResolveDeliveryPoint(parm, r)) continue;
    if (chosen == none) {
      chosen = i;
    } else if (parm->stack[chosen].rec_type == 'H' && r.rec_type == 'S' && tolerance == 1) {
      // One confirmed S record after a confirmed H leaves the H chosen. A second S, or any other
      // second confirmation, makes the result ambiguous and none is returned.
      tolerance = 2;
    } else {
      return none;
    }
  }
  return chosen;
}

// Under footnote O: the record with the lowest add-on.
int ResolveLowestAddon(const ZIP4_PARM* parm, int n) {
  int candidate = parm->respn;
  for (int i = 0; i < n; ++i) {
    const ADDR_REC& r = parm->stack[i];
    if (ResolveSkippedUnderO(parm, r)) continue;
    if (candidate == parm->respn) {
      candidate = i;
      continue;
    }
    const ADDR_REC& c = parm->stack[candidate];
    if (std::memcmp(r.addon_low, c.addon_low, sizeof r.addon_low) < 0 ||
        std::memcmp(r.addon_high, c.addon_high, sizeof r.addon_high) < 0) {
      candidate = i;
    }
  }
  return candidate;
}

void ResolveStandardize(ZIP4_PARM* parm, int index) {
  dpv_reset_request(nullptr);
  // The mark holds only while this entry is standardised; left at 1 it would still be set for
  // later inquiries.
  engine_state().multiple_response = 1;
  frame_standardize_entry(parm, index);
  engine_state().multiple_response = 0;
}

void ResolveDescribe(const ZIP4_PARM* parm, bool routes) {
  // The letters M and U go through the record type call, in upper case when footnote Y or Q is set
  // and in lower case when not; the record's own type is sent last.
  dpv_set_record_type(nullptr, ResolveFoot(parm->foot.y, 'Y') ? 'M' : 'm');
  dpv_set_record_type(nullptr, ResolveFoot(parm->foot.q, 'Q') ? 'U' : 'u');
  dpv_set_match_code(nullptr, parm->retcc);
  dpv_set_record_type(nullptr, static_cast<unsigned char>(parm->stack[0].rec_type));
  char zip4[16] = {};
  std::snprintf(zip4, sizeof zip4, "%.5s%.4s", parm->zipc, parm->addon);
  dpv_set_zip4(nullptr, zip4);
  dpv_set_primary(nullptr, parm->mpnum);
  dpv_set_unit(nullptr, parm->punit);
  dpv_set_secondary(nullptr, parm->msnum);
  dpv_set_delivery_line(nullptr, parm->dadl1);
  if (routes) {
    dpv_check_c77_route(nullptr, parm->stack[0].carr_rt);
    dpv_check_phantom_route(nullptr, parm->stack[0].carr_rt);
  }
  dpv_get_code(nullptr, 0);
}

// The footnote text written again from the 32 flag bytes.
void ResolveRewriteFootnotes(ZIP4_PARM* parm) {
  // The flags are read as one run of characters from foot.a on, so the struct must hold nothing
  // else. Each set flag takes two characters, A and Q giving A#Q#, and the limit of 32 allows 16
  // of them before the terminator.
  const char* flags = &parm->foot.a;
  std::size_t length = 0;
  for (std::size_t i = 0; i < sizeof parm->foot && length < 32; ++i) {
    if (flags[i] == '\0' || flags[i] == ' ') continue;
    parm->footnotes[length++] = flags[i];
    parm->footnotes[length++] = '#';
  }
  parm->footnotes[length] = '\0';
}

}  // namespace

int dpv_resolve_multiple(ZIP4_PARM* parm) {
  if (parm == nullptr || parm->retcc != RESULT_MULTIPLE || ResolveFoot(parm->foot.k, 'K')) return 0;
  const int n = parm->respn < kResolveStackSize ? parm->respn : kResolveStackSize;
  const ResolveMarks marks = ResolveMarkRecords(parm, n);
  int chosen = ResolveChoose(parm, marks, n);
  if (ResolveFoot(parm->foot.o, 'O') && chosen >= parm->respn) chosen = ResolveLowestAddon(parm, n);
  if (chosen >= 0 && chosen < parm->respn) {
    ResolveStandardize(parm, chosen);
    const ADDR_REC& first = parm->stack[0];
    if (first.rec_type == 'H' && ResolveEmpty(first.sec_low) && ResolveEmpty(first.sec_high)) parm->retcc = 32;
    ResolveDescribe(parm, true);
  } else if (marks.unique_zip[0] && marks.single_address[0]) {
    ResolveStandardize(parm, 0);
    parm->foot.q = 'Q';
    parm->foot.i = ' ';
    ResolveRewriteFootnotes(parm);
    ResolveDescribe(parm, false);
  }
  return parm->retcc > RESULT_MULTIPLE ? 1 : 0;
}

}  // namespace zemmitt
