// The steps that finish an inquiry's result.
#include "result/result_steps.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "data/address_file.h"
#include "data/xref_file.h"
#include "lookup/engine_dispatch.h"
#include "lookup/inquiry_steps.h"
#include "lookup/last_line_validation.h"
#include "result/delivery_point_digits.h"
#include "result/line_builder.h"
#include "result/result_footnotes.h"
#include "result/result_lines.h"
#include "scan/address_number_range.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Finishes an inquiry on the block and records that engine_records() hands out, so its steps pass
// results to one another through shared state. Resolving a shared add-on runs nested engine
// requests on the same block: each list entry is standardized into candidate slot 0, tested there,
// and the chosen one is standardized again as the answer. Footnotes are settled in the match
// context and then copied over the request's, and the match level reads the request's copy, so it
// belongs after them. The remaining steps restore input text to the output or trim it.
constexpr std::uint8_t kStepsSharedAddon = 0x80;     // flags5
constexpr std::uint8_t kStepsAddonResolved = 0x02;   // flags4
constexpr std::uint8_t kStepsNotTheSingle = 0x08;    // flags4
// Masks for wfull.flags: either bit moves the match level to the second pair of letter columns.
constexpr std::uint16_t kStepsLevelFlagA = 0x0400;
constexpr std::uint16_t kStepsLevelFlagB = 0x0004;
constexpr std::size_t kStepsUnitLineSize = 65;

// Match-level letters by record kind, four columns each.
struct MatchLevelRow {
  std::uint8_t kind;
  char letters[5];
};
// Column 0 is the plain result, 1 is RESULT_DEFAULT, and 2 and 3 are the same pair with a level
// flag set. A high-rise default with a flag gives column 3, 'A'. A '?' is stored in mlevl like any
// other letter.
constexpr MatchLevelRow kMatchLevelRows[] = {
    {REC_GENERAL_DELIVERY, "G???"}, {2, "P???"},          {REC_PO_BOX, "B?O?"}, {REC_HIGHWAY_CONTRACT, "CKJ?"},
    {REC_RURAL_ROUTE, "RDQ?"},      {REC_STREET, "SSEE"}, {REC_HIGH_RISE, "HLIA"}, {REC_FIRM, "F?V?"},
};

void StepsUpperCopy(char* dst, const char* src, std::size_t size) {
  bounded_copy(dst, src, size);
  // The cast matters because toupper is undefined for negative values, which a plain char above
  // 127 can have.
  for (char* c = dst; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

// Re-standardizes response-stack entry i into the block; the dispatcher's
// result.
std::uint8_t StandardizeEntry(ENGINE_REQ* q, int i) {
  q->iadl1[0] = static_cast<char>(i);
  q->operation = REQUEST_STANDARDIZE;
  return zip4_engine_dispatch(q);
}

// Tests the primary number of slot 0 against the record's secondary range, since here it may
// really be a unit number. The low two bits of flags_c pick the parity code, so 2 gives 'E'. A
// range test result of 0 counts as inside.
bool EntryQualifies(const CANDIDATE_REC* res) {
  RANGE_TEST test{};
  bounded_copy(test.number, res->mpnum, sizeof test.number);
  bounded_copy(test.low, res->detail.sec_low, sizeof test.low);
  bounded_copy(test.high, res->detail.sec_high, sizeof test.high);
  test.oddeven = "XOEB"[res->detail.flags_c & 3];
  return test_number_in_range(&test) == 0 && res->detail.flags_e == 0 &&
         (res->detail.flags_d & kStepsAddonResolved) == 0;
}

// The letter goes into the match context as well: the inquiry's footnote
// step copies the context's letters over the request's, which would drop
// the letters of the resolution.
void SetSharedFootnote(ENGINE_REQ* q, char letter) {
  q->foot[footnote_slot(letter)] = letter;
  MATCH_CTX* match = engine_records().match;
  if (match != nullptr) match->foot[footnote_slot(letter)] = letter;
}

// Standardizes the chosen entry as the one result.
// The stack still holds the whole list while the entry is standardized
// (the stack index must lie below respn); then the answer is the one entry.
int TakeSharedEntry(ENGINE_REQ* q, int chosen) {
  q->retcc = RESULT_EXACT;
  // A failure leaves before respn is cut to 1.
  if (StandardizeEntry(q, chosen) == RESULT_FAILURE) return 0;
  q->respn = 1;
  const EngineRecords r = engine_records();
  CANDIDATE_REC* res = candidate_slot(q, 0);
  // msnum must take the number before mpnum is overwritten. With mpnum "12" and prim_high "400",
  // the result is secondary number "12" at primary number "400"; in the other order both would
  // read "400".
  bounded_copy_prefix(res->msnum, res->mpnum, 9, sizeof res->msnum);
  bounded_copy(res->mpnum, res->detail.prim_high, sizeof res->mpnum);
  // Saved now because build_record_lines writes dadl2 anew.
  if (q->mode != 'O') bounded_copy(res->detail.sec_name, q->dadl2, sizeof res->detail.sec_name);
  finish_candidates(q, r.match, r.parsed);
  build_record_lines();
  lookup_elot(q);
  result_last_line();
  build_result_last_line();
  if (res->detail.unit[0] != '\0' && res->mpnum[0] != '\0') {
    // Composed in a separate buffer because dadl1 is both source and target: "400 MAIN ST" with
    // unit "APT" and number "12" becomes "400 MAIN ST APT 12".
    char line[kStepsUnitLineSize] = {};
    bounded_copy_append_two(line, q->dadl1, " ", res->detail.unit, sizeof line);
    bounded_append_two(line, " ", res->msnum, sizeof line);
    bounded_copy(q->dadl1, line, sizeof q->dadl1);
  }
  // This bit, together with the letters N, P and S, is what set_match_level needs for 'W'.
  res->detail.flags_d |= kStepsAddonResolved;
  for (char letter : {'N', 'P', 'S'}) SetSharedFootnote(q, letter);
  q->retcc = RESULT_EXACT;
  return 1;
}

}  // namespace

// The city and state come from the validated fields vcityname and vstate, while dlast takes ictyi
// alone, with no state or ZIP Code added.
int reset_to_input() {
  ENGINE_REQ* q = engine_records().request;
  bounded_copy(q->dctys, q->vcityname, sizeof q->dctys);
  bounded_copy(q->dctya, q->vcityname, sizeof q->dctya);
  bounded_copy(q->dstas, q->vstate, sizeof q->dstas);
  bounded_copy(q->dstaa, q->vstate, sizeof q->dstaa);
  bounded_copy(q->dlast, q->ictyi, sizeof q->dlast);
  bounded_copy(q->dprurb, q->iprurb, sizeof q->dprurb);
  bounded_copy(q->dadl1, q->iadl1, sizeof q->dadl1);
  bounded_copy(q->dadl2, q->iadl2, sizeof q->dadl2);
  bounded_copy(q->dadl3, q->iadl3, sizeof q->dadl3);
  std::memset(q->elot_num, 0, sizeof q->elot_num);
  q->elot_code = 0;
  std::memset(q->county, 0, sizeof q->county);
  std::memset(q->citykey, 0, sizeof q->citykey);
  std::memset(q->urbcode, 0, sizeof q->urbcode);
  std::memset(q->finance, 0, sizeof q->finance);
  std::memset(q->dpbc, 0, sizeof q->dpbc);
  q->auto_zone_ind = 0;
  std::memset(q->foot, 0, sizeof q->foot);
  q->respn = 0;
  q->multikind = 0;
  std::memset(q->addon, 0, sizeof q->addon);
  q->retcc = RESULT_NOT_FOUND;
  std::memset(q->recs, 0, sizeof(CANDIDATE_REC) * CANDIDATE_SLOTS);
  return 1;
}

// One qualifying entry wins outright. Among several, the only one without kStepsNotTheSingle wins:
// if entries 0, 1 and 2 qualify and just entry 1 lacks the bit, entry 1 is chosen; if two lack it,
// the answer is RESULT_MULTIPLE.
int resolve_shared_addon() {
  ENGINE_REQ* q = engine_records().request;
  CANDIDATE_REC* res = candidate_slot(q, 0);
  char key[16] = {};
  print_message(key, sizeof key, "%.5s%.4s", res->detail.zip_code, q->addon);
  // An empty add-on or "ND" makes the key shorter than nine characters, and the step ends before
  // it changes the block.
  if (std::strlen(key) != 9) return 0;
  q->operation = REQUEST_XREF_INQUIRY;
  address_cache_bypass = 0;
  if (xref_file_op('R', key, &res->detail, engine_response_stack(), &q->respn) != 0) return 0;
  int qualifying = 0;
  int first = -1;
  int single = -1;
  bool single_spoiled = false;
  // The stack size bounds the loop even if respn counts more entries.
  for (int i = 0; i < q->respn && i < RESPONSE_STACK_SIZE; ++i) {
    if (StandardizeEntry(q, i) == RESULT_FAILURE) return 0;
    if (!EntryQualifies(res)) continue;
    if (qualifying++ == 0) first = i;
    if ((res->detail.flags_d & kStepsNotTheSingle) == 0 && !single_spoiled) {
      if (single < 0) {
        single = i;
      } else {
        single = -1;
        // Remembers that two unmarked entries were seen; without it a third would find single at
        // -1 and be taken.
        single_spoiled = true;
      }
    }
  }
  if (qualifying == 0) return 0;
  int chosen = qualifying == 1 ? first : single;
  if (chosen < 0) {
    // This counts as a set result, hence the return of 1.
    q->dadl1[0] = '\0';
    q->retcc = RESULT_MULTIPLE;
    SetSharedFootnote(q, 'I');
    return 1;
  }
  return TakeSharedEntry(q, chosen);
}

int xref_recode_needed(const MATCH_CTX* match, const ENGINE_REQ* request) {
  if ((match->ctlflags & LAST_LINE_UNIQUE_ZIP) == 0) return 0;
  const CANDIDATE_REC* res = reinterpret_cast<const CANDIDATE_REC*>(request->recs);
  if (res->detail.offset == -1) return 1;
  if ((request->pflags[PFLAG_UNITFMT] & PFLAG_XREF_LISTED) == 0) return 0;
  char addon[16] = {};
  // Both sides are compared as text, so the number is padded to four digits: 42 becomes "0042".
  print_message(addon, sizeof addon, "%4.4i", static_cast<int>(res->detail.addon_high));
  return std::strcmp(addon, request->iaddon) != 0 ? 1 : 0;
}

int drop_zero_addon(ENGINE_REQ* request) {
  if (std::strcmp(request->addon, "0000") == 0) request->addon[0] = '\0';
  const std::size_t length = std::strlen(request->dlast);
  // The length test keeps the pointer inside dlast; "12345-0000" becomes "12345".
  if (length >= 5 && std::strcmp(request->dlast + length - 5, "-0000") == 0) request->dlast[length - 5] = '\0';
  return 0;
}

int copy_footnotes() {
  const EngineRecords r = engine_records();
  set_footnotes(r.parsed, r.match, r.line, r.result);
  // The whole array is replaced, so a letter set only in the request is lost here.
  std::memcpy(r.request->foot, r.match->foot, sizeof r.request->foot);
  return 0;
}

// The first test that fits decides, so the order is the priority. A block of -1 means no matched
// record; if no test fits then, mlevl keeps its earlier value.
void set_match_level() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const CANDIDATE_REC* res = r.result;
  if (q->retcc < RESULT_EXACT) {
    q->mlevl = q->retcc == RESULT_UNRESOLVED_DUAL ? 'Y' : 'X';
    return;
  }
  const bool resolved = q->foot[footnote_slot('N')] == 'N' && q->foot[footnote_slot('P')] == 'P' &&
                        q->foot[footnote_slot('S')] == 'S';
  if ((res->detail.flags_d & kStepsAddonResolved) != 0 && resolved) {
    q->mlevl = 'W';
  } else if (std::strcmp(q->addon, "ND") == 0) {
    q->mlevl = 'N';
  } else if (std::strcmp(q->iadl1, "POSTMASTER ") == 0) {
    q->mlevl = 'P';
  } else if ((r.match->ctlflags & LAST_LINE_MILITARY_ZIP) != 0) {
    q->mlevl = 'M';
  } else if (res->detail.block != -1) {
    const int column = (q->retcc == RESULT_DEFAULT ? 1 : 0) +
                       ((res->wfull.flags & (kStepsLevelFlagA | kStepsLevelFlagB)) != 0 ? 2 : 0);
    // The blank remains for a record kind that has no row.
    q->mlevl = ' ';
    for (const MatchLevelRow& row : kMatchLevelRows) {
      if (row.kind == res->detail.rec_type_bits) q->mlevl = row.letters[column];
    }
  } else if ((q->llclass & LAST_LINE_PO_BOX_ZIP) != 0) {
    q->mlevl = 'T';
  } else if ((r.match->ctlflags & LAST_LINE_UNIQUE_ZIP) != 0) {
    q->mlevl = 'U';
  }
}

void keep_unmatched_lines() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const std::uint8_t ctl = r.match->ctlflags;
  if ((ctl & (LAST_LINE_UNIQUE_ZIP | LAST_LINE_MILITARY_ZIP)) != 0 && r.result->detail.block == -1) {
    const char* order[3];
    if (q->iadl1[0] == '\0' && q->iadl3[0] != '\0') {
      order[0] = q->iadl3; order[1] = q->iadl2; order[2] = q->iadl1;
    } else if (q->iadl1[0] != '\0' || q->iadl2[0] == '\0') {
      order[0] = q->iadl1; order[1] = q->iadl2; order[2] = q->iadl3;
    } else {
      order[0] = q->iadl2; order[1] = q->iadl1; order[2] = q->iadl3;
    }
    char lines[3][51];
    for (int i = 0; i < 3; ++i) StepsUpperCopy(lines[i], order[i], sizeof lines[i]);
    bounded_copy(q->dadl1, lines[0], sizeof q->dadl1);
    bounded_copy(q->dadl2, lines[1], sizeof q->dadl2);
    bounded_copy(q->dadl3, lines[2], sizeof q->dadl3);
    bounded_copy(r.line->line1, lines[0], sizeof r.line->line1);
    bounded_copy(r.line->line2, lines[1], sizeof r.line->line2);
    bounded_copy(r.line->line3, lines[2], sizeof r.line->line3);
    return;
  }
  // A unique ZIP Code with a matched record keeps only the input add-on, in the line record.
  if ((ctl & LAST_LINE_UNIQUE_ZIP) != 0) bounded_copy(r.line->zip4, q->iaddon, sizeof r.line->zip4);
}

}  // namespace zemmitt
