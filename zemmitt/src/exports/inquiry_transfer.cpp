// The road of an address inquiry between the ZIP4_PARM and the engine.
#include "exports/inquiry_transfer.h"

#include <cstring>

#include "addons/lacslink/lacslink_engine.h"
#include "data/address_file.h"
#include "data/military.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "result/line_builder.h"
#include "result/stack_entries.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Moves an inquiry between the caller's ZIP4_PARM and the one request block in engine_state().
// load_inquiry_input clears and fills the block; after the dispatch, store_inquiry_result copies
// lines, codes, footnotes and candidates back, and its later steps deliberately overwrite earlier
// ones. Paging rests on next_stack_index, which the store sets to 1 and scroll_candidates
// advances, so further pages need the request and response stack of the same inquiry. The last two
// functions rework a result from a DPV query.
constexpr int kTransferPage = 10;
constexpr const char* kTransferInfoZip = "64093";
constexpr std::size_t kTransferFootnotesMax = 32;

// Copies a caller's field of width bytes, which need not be terminated.
void CopyCallerField(char* dst, const char* src, std::size_t width) {
  // At most width - 1 characters are read, which leaves room for the terminator. With a width of
  // 6, six unterminated characters give the first five.
  const std::size_t length = strnlen(src, width - 1);
  std::memcpy(dst, src, length);
  dst[length] = '\0';
}

bool TransferFlagOn(const char* name) { return config_value_is(name, -1, "Y", -1) != 0; }

// Fills ZIP, route and add-on for a multiple answer, by the value of multikind: 0 gives zip5,
// above 0 a ZIP with footnote E, above 1 a route as well. It writes into r->foot, so it must run
// before StoreFootnotes copies the letters.
void StoreMultipleZip(ZIP4_PARM* p, ENGINE_REQ* r, const CANDIDATE_REC* res) {
  const bool recordZip = r->fincount > 0 || is_military_code(res->detail.key[3]) != 0;
  if (r->multikind > 0) {
    bounded_copy(p->zipc, recordZip ? res->detail.zip_code : r->zip5, sizeof p->zipc);
    // Footnote A marks a delivered ZIP that differs from a non-empty zip5, for example 12345
    // against 12346.
    if (r->zip5[0] != '\0' && std::strcmp(r->zip5, p->zipc) != 0) r->foot['A' - 'A'] = 'A';
    r->foot['E' - 'A'] = 'E';
  }
  if (r->multikind > 1) {
    bounded_copy(p->cris, recordZip ? res->detail.carr_rt : "", sizeof p->cris);
    if (TransferFlagOn("TRPFLAG")) {
      bounded_copy(p->cris, res->detail.carr_rt, sizeof p->cris);
      // respn can be larger than the number of slots the request holds, so the loop is capped.
      const int slots = r->respn < CANDIDATE_SLOTS ? r->respn : CANDIDATE_SLOTS;
      for (int i = 0; i < slots; ++i) {
        const std::uint16_t high = candidate_slot(r, i)->detail.addon_high;
        // The first slot with an add-on wins, printed with four digits: 45 becomes "0045". "ND" is
        // written only once the last slot has none either.
        if (high != ADDON_NONE) {
          print_message(p->addon, sizeof p->addon, "%04d", static_cast<int>(high));
          break;
        }
        if (i == slots - 1) bounded_copy(p->addon, "ND", sizeof p->addon);
      }
    }
  }
  if (r->multikind == 0) bounded_copy(p->zipc, r->zip5, sizeof p->zipc);
  // Comes last so that zip5 wins over the record's ZIP when footnote X is set and the input ZIP
  // has nine characters.
  if (r->foot['X' - 'A'] == 'X' && std::strlen(r->izipc) == 9) bounded_copy(p->zipc, r->zip5, sizeof p->zipc);
}

// Builds the footnote text from the LACSLink footnote followed by each letter and a '#'. With no
// LACSLink text, the letters A and E give "A#E#".
void StoreFootnotes(ZIP4_PARM* p, const ENGINE_REQ* r) {
  std::memcpy(&p->foot, r->foot, sizeof p->foot);
  char text[LLK_FOOTNOTE_MAX + 1 + 64] = {};
  llk_copy_footnote(text);
  char letter[3] = {};
  for (const char f : r->foot) {
    // The length is tested before the pair is added, so a text of 31 characters still grows to 33,
    // and one of 32 takes no more.
    if (f == 0 || f == ' ' || std::strlen(text) >= kTransferFootnotesMax) continue;
    letter[0] = f;
    letter[1] = '#';
    bounded_append(text, letter, sizeof text);
  }
  bounded_copy(p->footnotes, text, sizeof p->footnotes);
}

// For a delivery point code only, replaces the number ranges of up to ten stack entries with the
// candidates' own numbers. Low and high get the same text, since each entry stands for one number
// rather than a range.
void StoreCodeValues(ZIP4_PARM* p, const ENGINE_REQ* r, char operation) {
  if (operation != REQUEST_DPC_INQUIRY) return;
  const int count = r->respn < kTransferPage ? r->respn : kTransferPage;
  for (int j = 0; j < count; ++j) {
    const CANDIDATE_REC* slot = reinterpret_cast<const CANDIDATE_REC*>(r->recs) + j;
    ADDR_REC& e = p->stack[j];
    const struct {
      bool negative;
      const char* number;
      char* low;
      char* high;
      std::size_t size;
      int width;
    } parts[2] = {{(slot->detail.flags_a & 0x02) != 0, slot->mpnum, e.prim_low, e.prim_high, sizeof e.prim_low, 10},
                  {(slot->detail.flags_f & 0x02) != 0, slot->msnum, e.sec_low, e.sec_high, sizeof e.sec_low, 8}};
    for (const auto& part : parts) {
      char text[32] = {};
      if (part.negative) {
        // One leading zero is dropped behind the minus sign: "0123" becomes "-123".
        bounded_copy_append(text, "-", part.number[0] == '0' ? part.number + 1 : part.number, sizeof text);
      } else if (part.number[0] != '\0' && strspn(part.number, "0123456789") == std::strlen(part.number)) {
        unsigned long long value = 0;  // a primary number has up to 10 digits
        for (std::size_t i = 0; i < 10 && part.number[i] != '\0'; ++i) {
          value = value * 10 + static_cast<unsigned>(part.number[i] - '0');
        }
        // Pure digits are padded with zeros to the part's width: primary "123" becomes
        // "0000000123", secondary "12" becomes "00000012". Other texts, such as "12A" or an empty
        // one, are copied unchanged.
        print_message(text, sizeof text, "%0*llu", part.width, value);
      } else {
        bounded_copy(text, part.number, sizeof text);
      }
      bounded_copy(part.low, text, part.size);
      bounded_copy(part.high, text, part.size);
    }
  }
}

// Turns the answer into a list of settings when the first candidate has the information ZIP and
// dadl2 holds the agreed text; any other result is left alone. It replaces retcc, respn and stack
// texts, so it has to be the last step of the store.
void AnswerInterfaceInformation(ZIP4_PARM* p, const ENGINE_REQ* r) {
  const CANDIDATE_REC* res = reinterpret_cast<const CANDIDATE_REC*>(r->recs);
  if (std::strcmp(res->detail.zip_code, kTransferInfoZip) != 0 || std::strcmp(r->dadl2, "AMS API INFO") != 0) return;
  p->retcc = RESULT_MULTIPLE;
  p->respn = kTransferPage;
  // Covers all ten entries, also 6 and 9, which get no text below.
  for (ADDR_REC& e : p->stack) bounded_copy(e.pre_dir, "  ", sizeof e.pre_dir);
  const struct {
    int entry;
    const char* label;
    const char* setting;
  } switches[] = {{0, "DPV", "DPVFLAG"},     {1, "LLK", "LLKFLAG"}, {2, "SLK", "SLNKFLAG"},
                  {3, "ABRST", "ABRSTFLAG"}, {4, "EWS", "EWSFLAG"}, {5, "ORA", "ORAFLAG"}};
  char text[64];
  for (const auto& s : switches) {
    // Gives a line such as "DPV Enabled: Y", written to both str_name and sec_name of the entry.
    print_message(text, sizeof text, "%s Enabled: %c", s.label, TransferFlagOn(s.setting) ? 'Y' : 'N');
    bounded_copy(p->stack[s.entry].str_name, text, sizeof p->stack[s.entry].str_name);
    bounded_copy(p->stack[s.entry].sec_name, text, sizeof p->stack[s.entry].sec_name);
  }
  print_message(text, sizeof text, "DATA DATE: %s", engine_state().data_date);
  bounded_copy(p->stack[7].str_name, text, sizeof p->stack[7].str_name);
  bounded_copy(p->stack[7].sec_name, text, sizeof p->stack[7].sec_name);
  print_message(text, sizeof text, "API: %s", ENGINE_VERSION_TEXT);
  bounded_copy(p->stack[8].str_name, text, sizeof p->stack[8].str_name);
  bounded_copy(p->stack[8].sec_name, text, sizeof p->stack[8].sec_name);
}

}  // namespace

int load_inquiry_input(const ZIP4_PARM* parm) {
  ENGINE_REQ* r = &engine_state().request;
  // Wipes the previous answer, its candidate count and the operation letter, so callers must set
  // the operation after this call.
  std::memset(r, 0, sizeof *r);
  r->mode = REQUEST_MODE_INQUIRY;
  r->iadl1_max = r->iadl2_max = r->iadl3_max = static_cast<std::int8_t>(INPUT_LINE_MAX);
  CopyCallerField(r->iadl1, parm->iadl1, sizeof r->iadl1);
  CopyCallerField(r->iadl2, parm->iadl2, sizeof r->iadl2);
  CopyCallerField(r->iadl3, parm->iadl3, sizeof r->iadl3);
  CopyCallerField(r->iprurb, parm->iprurb, sizeof r->iprurb);
  CopyCallerField(r->ictyi, parm->ictyi, sizeof r->ictyi);
  CopyCallerField(r->istai, parm->istai, sizeof r->istai);
  CopyCallerField(r->izipc, parm->izipc, sizeof r->izipc);
  return 1;
}

void store_inquiry_result(ZIP4_PARM* parm, char operation) {
  ZIP4_PARM* p = parm;
  ENGINE_REQ* r = &engine_state().request;
  const CANDIDATE_REC* res = candidate_slot(r, 0);
  bounded_copy(p->dadl1, r->dadl1, sizeof p->dadl1);
  bounded_copy(p->dadl2, r->dadl2, sizeof p->dadl2);
  bounded_copy(p->dadl3, r->dadl3, sizeof p->dadl3);
  bounded_copy(p->dprurb, r->dprurb, sizeof p->dprurb);
  bounded_copy(p->dlast, r->dlast, sizeof p->dlast);
  bounded_copy(p->dctys, r->dctys, sizeof p->dctys);
  bounded_copy(p->dstas, r->dstas, sizeof p->dstas);
  bounded_copy(p->dctya, r->dctya, sizeof p->dctya);
  bounded_copy(p->dstaa, r->dstaa, sizeof p->dstaa);
  bounded_copy(p->abcty, r->abcty, sizeof p->abcty);
  p->auto_zone_ind = r->auto_zone_ind;
  p->mlevl = r->mlevl;
  bounded_copy(p->misc, r->misc, sizeof p->misc);
  bounded_copy(p->ppnum, r->ppnum, sizeof p->ppnum);
  bounded_copy(p->psnum, r->psnum, sizeof p->psnum);
  bounded_copy(p->prote, r->prote, sizeof p->prote);
  bounded_copy(p->punit, r->punit, sizeof p->punit);
  bounded_copy(p->ppre1, r->ppre1, sizeof p->ppre1);
  bounded_copy(p->ppre2, r->ppre2, sizeof p->ppre2);
  bounded_copy(p->psuf1, r->psuf1, sizeof p->psuf1);
  bounded_copy(p->psuf2, r->psuf2, sizeof p->psuf2);
  bounded_copy(p->ppst1, r->ppst1, sizeof p->ppst1);
  bounded_copy(p->ppst2, r->ppst2, sizeof p->ppst2);
  bounded_copy(p->ppnam, r->ppnam, sizeof p->ppnam);
  bounded_copy(p->punit2, r->punit2, sizeof p->punit2);
  bounded_copy(p->psnum2, r->psnum2, sizeof p->psnum2);
  bounded_copy(p->addon, r->addon, sizeof p->addon);
  // Cleared first because some branches below write only the ZIP and would otherwise leave an
  // older route standing.
  std::memset(p->zipc, 0, sizeof p->zipc);
  std::memset(p->cris, 0, sizeof p->cris);
  // Without an exact or better result, values from an earlier use of the caller's block must not
  // remain.
  if (r->retcc < RESULT_EXACT) {
    std::memset(p->county, 0, sizeof p->county);
    std::memset(p->mpnum, 0, sizeof p->mpnum);
    std::memset(p->msnum, 0, sizeof p->msnum);
  } else {
    bounded_copy(p->county, r->county, sizeof p->county);
    bounded_copy(p->mpnum, res->mpnum, sizeof p->mpnum);
    bounded_copy(p->msnum, res->msnum, sizeof p->msnum);
  }
  // RESULT_MULTIPLE is tested first, so the next branch sees only the other codes below
  // RESULT_EXACT. Those deliver zip5 and no route; the rest take both from the record.
  if (r->retcc == RESULT_MULTIPLE) {
    StoreMultipleZip(p, r, res);
  } else if (r->retcc < RESULT_EXACT) {
    bounded_copy(p->zipc, r->zip5, sizeof p->zipc);
  } else {
    bounded_copy(p->zipc, res->detail.zip_code, sizeof p->zipc);
    bounded_copy(p->cris, res->detail.carr_rt, sizeof p->cris);
  }
  bounded_copy(p->dpbc, r->dpbc, sizeof p->dpbc);
  StoreFootnotes(p, r);
  p->retcc = static_cast<std::int8_t>(r->retcc);
  p->respn = r->respn;
  if (r->llk_rc[0] != '\0') bounded_copy_prefix(p->llk_rc, r->llk_rc, 2, sizeof p->llk_rc);
  p->llk_ind = r->llk_ind;
  if (r->retcc >= RESULT_EXACT) {
    // Needs at least four characters, and exactly four are taken.
    if (strnlen(r->elot_num, sizeof r->elot_num) > 3) bounded_copy_prefix(p->elot_num, r->elot_num, 4, sizeof p->elot_num);
    p->elot_code = r->elot_code;
    // An exact or better result counts as at least one candidate, even if the engine reported
    // none.
    if (p->respn < 1) p->respn = 1;
  }
  if (r->pmb[0] != '\0') {
    bounded_copy(p->pmb, r->pmb, sizeof p->pmb);
    bounded_copy(p->pmbnum, r->pmbnum, sizeof p->pmbnum);
  }
  // The formatter gets a copy, so the candidate slot keeps its contents.
  ADDR_DETAIL first = res->detail;
  format_address_entry(&p->stack[0], &first);
  if (operation != REQUEST_STANDARDIZE) {
    // Entry 0 is already filled, so paging starts at 1 and this call fills at most entries 1 to 9.
    // A standardize request skips it and leaves the paging position of the inquiry as it was.
    engine_state().next_stack_index = 1;
    scroll_candidates(p);
  }
  // Must follow the paging, which writes the same range fields.
  StoreCodeValues(p, r, operation);
  p->rsvd2[0] = r->llexact;
  p->rsvd2[1] = r->zipflag;
  AnswerInterfaceInformation(p, r);
}

int scroll_candidates(ZIP4_PARM* parm) {
  EngineState& state = engine_state();
  const ENGINE_REQ& r = state.request;
  const STACK_ENTRY* stack = engine_response_stack();
  const int count = r.respn < RESPONSE_STACK_SIZE ? r.respn : RESPONSE_STACK_SIZE;
  if (state.next_stack_index < 0) state.next_stack_index = 0;
  // The page slot follows from the position. With 23 candidates, the store fills slots 1 to 9, the
  // next call slots 0 to 9 with candidates 10 to 19, and the third slots 0 to 2. Further calls
  // change nothing and return 0.
  int slot = state.next_stack_index % kTransferPage;
  while (state.next_stack_index < count) {
    const STACK_ENTRY& entry = stack[state.next_stack_index];
    const ADDRESS_POSITION position{entry.block, entry.offset};
    ADDR_DETAIL detail{};
    // The position advances only after a successful read, so a failed candidate is the first one
    // tried next time.
    if (address_file_op('E', &position, &detail) != 0) return 1;
    format_address_entry(&parm->stack[slot], &detail);
    ++slot;
    ++state.next_stack_index;
    if (state.next_stack_index % kTransferPage == 0) break;
  }
  return 0;
}

void rebuild_lines_with_unit(ENGINE_REQ* request, const DPV_QUERY_REC* query) {
  // Must come before engine_records(), so that the records fetched belong to this request.
  engine_set_current_request(request);
  const EngineRecords r = engine_records();
  if (r.parsed == nullptr || r.line == nullptr) return;
  // The units go into both records before the lines are built. The new lines land in the request
  // only; copying them to a ZIP4_PARM is left to the caller.
  bounded_copy(r.parsed->punit, query->unit, sizeof r.parsed->punit);
  bounded_copy(r.line->unit, query->unit, sizeof r.line->unit);
  bounded_copy(r.parsed->punit2, request->punit2, sizeof r.parsed->punit2);
  bounded_copy(r.line->unit2, request->punit2, sizeof r.line->unit2);
  r.parsed->mode = '4';
  build_address_lines(r.parsed, r.line);
  bounded_copy(request->dadl1, r.line->line1, sizeof request->dadl1);
  bounded_copy(request->dadl3, r.line->line3, sizeof request->dadl3);
}

void drop_unconfirmed_addon(const RTSWITCH_SET* ignore, DPV_QUERY_REC query, bool confirmed, ZIP4_PARM* parm) {
  if (engine_state().ignore_dpv_restriction != 0 || query.match_code[0] < RESULT_EXACT) return;
  const bool boxRoute = std::strncmp(query.carr_rt, "R777", 4) == 0 || std::strncmp(query.carr_rt, "R779", 4) == 0;
  if (confirmed && !boxRoute) return;
  // On these two routes confirmation does not count: a confirmed R777 result still loses its codes
  // unless the ignore set contains '7'.
  if (boxRoute && rtswitch_any(ignore) != 0 && rtswitch_is_on(ignore, '7') != 0) return;
  std::memset(parm->addon, 0, sizeof parm->addon);
  std::memset(parm->dpbc, 0, sizeof parm->dpbc);
  std::memset(parm->elot_num, 0, sizeof parm->elot_num);
  parm->elot_code = 0;
  // strstr finds an empty text at the very start, which would cut the last line after five
  // characters. The substitute "\x01" makes an empty ZIP find nothing instead.
  char* at = std::strstr(parm->dlast, parm->zipc[0] != '\0' ? parm->zipc : "\x01");
  if (at == nullptr) return;
  // Keeps the five ZIP digits and zeroes the rest of the field: "DENVER CO 80202-1234" becomes
  // "DENVER CO 80202".
  for (char* c = at + 5; c < parm->dlast + sizeof parm->dlast; ++c) *c = '\0';
}

}  // namespace zemmitt
