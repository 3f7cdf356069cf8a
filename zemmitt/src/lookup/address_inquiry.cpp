// The address inquiry and its closing steps.
#include "lookup/address_inquiry.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "addons/lacslink/lacslink_conversion.h"
#include "data/military.h"
#include "data/xref_file.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "lookup/inquiry_steps.h"
#include "lookup/last_line_validation.h"
#include "result/delivery_point_digits.h"
#include "result/listed_address.h"
#include "result/result_footnotes.h"
#include "result/result_lines.h"
#include "result/result_steps.h"
#include "scan/input_alternatives.h"
#include "scan/record_scan.h"
#include "scan/scan_classification.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Set in the parse options before the first match; MatchValidatedAddress clears it to try the
// address again without the swap.
constexpr std::uint8_t kInquiryOptionSwap = 0x01;
constexpr std::uint8_t kInquiryOptionTrailingNumbers = 0x40;
constexpr std::uint8_t kInquiryNotesSwapped = 0x01;
constexpr std::uint8_t kInquiryHaveZip = 0x08;
constexpr std::uint8_t kInquiryMovedZip = 0x40;    // flags6: the county field holds the new ZIP Code
constexpr std::uint8_t kInquirySharedAddon = 0x80; // flags5
// Five ZIP Code digits, four add-on digits and the terminator: "12345" and "6789" make
// "123456789", which fills the key exactly. RecodeThroughXref relies on the add-on starting at key
// + 5.
constexpr std::size_t kInquiryKeySize = 10;
constexpr const char* kInquiryInfoZip = "64093";

bool InquiryFlagOn(const char* name) { return config_value_is(name, -1, "Y", -1) != 0; }

// Changes the text in place. The cast to unsigned char is needed because toupper is undefined for
// negative char values other than EOF.
void InquiryUpper(char* text) {
  for (; *text != '\0'; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// Block and offset both -1 mean the record has no position in the address file. Such an answer can
// be RESULT_EXACT and still go through UnmatchedOutput.
bool InquiryMadeUp(const ADDR_DETAIL& d) { return d.block == -1 && d.offset == -1; }

// Needs the input lines already trimmed and not yet parsed. The clearing also empties vcityname,
// vstate and zip5, which run_address_inquiry fills later from the parse. FollowZipMove and
// GiveInputBack read this copy, so it must be taken before matching.
void SaveInput(const ENGINE_REQ* q) {
  SAVED_INPUT* s = engine_saved_input();
  std::memset(s, 0, sizeof *s);
  bounded_copy(s->iadl1, q->iadl1, sizeof s->iadl1);
  bounded_copy(s->iadl2, q->iadl2, sizeof s->iadl2);
  bounded_copy(s->iadl3, q->iadl3, sizeof s->iadl3);
  bounded_copy(s->ictyi, q->ictyi, sizeof s->ictyi);
  bounded_copy(s->istai, q->istai, sizeof s->istai);
  bounded_copy(s->izipc, q->izipc, sizeof s->izipc);
  bounded_copy(s->iprurb, q->iprurb, sizeof s->iprurb);
}

// Whether the input ZIP+4 of a unique ZIP Code is listed in the
// cross-reference file.
void MarkListedInput(ENGINE_REQ* q) {
  char key[kInquiryKeySize] = {};
  bounded_copy_append(key, q->zip5, q->iaddon, sizeof key);
  // The lookup gets a local record and list, so this test leaves the request's result record and
  // response stack alone.
  ADDR_DETAIL scratch{};
  STACK_ENTRY list[RESPONSE_STACK_SIZE];
  std::int16_t count = 0;
  if (xref_file_op('R', key, &scratch, list, &count) == 0 && count >= 1) {
    q->pflags[PFLAG_UNITFMT] |= PFLAG_XREF_LISTED;
  } else {
    q->pflags[PFLAG_UNITFMT] &= static_cast<std::uint8_t>(~PFLAG_XREF_LISTED);
  }
}

// Both records get the note because FinishResult later derives the request's footnotes from the
// match context.
void SetZipMoveFootnote() {
  const EngineRecords r = engine_records();
  r.match->foot[footnote_slot('Z')] = 'Z';
  r.request->foot[footnote_slot('Z')] = 'Z';
}

bool SameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The re-run keeps its answer when the parse names the moved record.
bool MovedRecordFits(const PARSED_ADDR* p, const ADDR_DETAIL& d, std::uint8_t state) {
  // The record's own spelling must agree in all seven street parts, but counts only for an exact
  // or default answer. The standard spelling below is accepted whatever the state, on four parts:
  // first pre-direction, name, second post-direction and second suffix.
  const bool parts = SameText(p->ppre1, d.pre_dir1) && SameText(p->ppre2, d.pre_dir2) &&
                     SameText(p->ppnam, d.str_name) && SameText(p->ppst1, d.post_dir1) &&
                     SameText(p->ppst2, d.post_dir2) && SameText(p->psuf1, d.suffix1) && SameText(p->psuf2, d.suffix2);
  if ((state == RESULT_EXACT || state == RESULT_DEFAULT) && parts) return true;
  return SameText(p->ppre1, d.std_pre_dir) && SameText(p->ppnam, d.std_str_name) &&
         SameText(p->ppst2, d.std_post_dir) && SameText(p->psuf2, d.std_suffix);
}

// A record that moved to another ZIP Code: the inquiry runs once more for
// the new ZIP Code.
void FollowZipMove() {
  // Follows one move only. The steps depend on their order: take the new ZIP Code from the old
  // result, empty the last line, repeat the entry steps, put the saved lines back, then validate
  // and match.
  EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  if (r.match->retcc < RESULT_EXACT || (r.result->detail.flags_f & kInquiryMovedZip) == 0) return;
  char moved[8] = {};
  // The county field holds packed decimal here, two digits to a byte, so five digits take three
  // bytes. It must be read before the result detail is zeroed below.
  unpack_bcd(reinterpret_cast<const std::uint8_t*>(r.result->detail.county_no), 3, moved, 5);
  // The old city, state and add-on belong to the ZIP Code the record has left. Emptying them makes
  // the re-run rest on the new ZIP Code alone.
  for (char* field : {q->ictyi, q->istai, q->izipc, q->zip5, q->vcity, q->vcityname, q->vstabbr, q->vstate, q->iaddon}) {
    field[0] = '\0';
  }
  q->pflags[PFLAG_UNITFMT] = 0;
  // This clears the parse, the match context and the city records, and resets retcc. Options and
  // notes of the first run are therefore gone, and the records are fetched again afterwards.
  engine_repeat_entry_steps();
  r = engine_records();
  bounded_copy(q->izipc, moved, 6);
  const SAVED_INPUT* s = engine_saved_input();
  bounded_copy(q->iadl1, s->iadl1, sizeof q->iadl1);
  bounded_copy(q->iadl2, s->iadl2, sizeof q->iadl2);
  bounded_copy(q->iadl3, s->iadl3, sizeof q->iadl3);
  std::memset(&r.result->detail, 0, sizeof r.result->detail);
  load_last_line();
  validate_last_line();
  q->fincount = static_cast<std::int16_t>(r.city_name->finance_count);
  match_address();
  const ADDR_DETAIL& d = r.result->detail;
  // A record that has itself moved again is kept as the answer without the name comparison; its
  // move is not followed.
  const bool movedAgain = q->retcc >= RESULT_EXACT && (d.flags_f & kInquiryMovedZip) != 0;
  if (!movedAgain && !MovedRecordFits(r.parsed, d, q->retcc)) {
    q->respn = 0;
    q->retcc = RESULT_NOT_FOUND;
  }
  // Set after the re-run, because the repeated entry steps zero the match context and would wipe
  // an earlier note.
  SetZipMoveFootnote();
}

// Up to three re-runs of the inquiry with other forms of the input.
void RunInputAlternatives() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  INPUT_ALTERNATIVES& alternatives = input_alternatives();
  while (q->retcc <= RESULT_MULTIPLE) {
    if (next_input_alternative() != 1) break;
    // Counted before the test, so with a limit of 3 the fourth alternative raises the counter to 4
    // and leaves the loop without being matched.
    if (++alternatives.reruns > INPUT_RERUNS_MAX) break;
    // The entry steps clear the work area for operations other than 'S', so the operation is set
    // before they run.
    q->operation = REQUEST_ADDRESS_INQUIRY;
    engine_repeat_entry_steps();
    load_last_line();
    validate_last_line();
    if (q->retcc == RESULT_LAST_LINE_VALID) match_address();
  }
}

// The city and ZIP Code that the military alternative changed go back; an
// unanswered inquiry validates its own last line once more.
void RestoreChangedLastLine() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const INPUT_ALTERNATIVES& a = input_alternatives();
  // Two empty saved fields mean there is nothing to put back. clear_input_alternatives runs at the
  // start of each inquiry, ahead of this test.
  if (a.saved_city[0] == '\0' && a.saved_zip[0] == '\0') return;
  if (SameText(q->ictyi, a.saved_city) && SameText(q->izipc, a.saved_zip)) return;
  bounded_copy(q->ictyi, a.saved_city, sizeof q->ictyi);
  bounded_copy(q->izipc, a.saved_zip, sizeof q->izipc);
  // A matched inquiry gets only its input fields back. Otherwise the last line is validated again,
  // so that the last-line flags read by SettleLastLineExact and UnmatchedLastLine describe the
  // restored city and ZIP Code.
  if (q->retcc >= RESULT_EXACT) return;
  // Validation writes its own result code, so the code of the match is kept here and put back in
  // both records.
  const std::uint8_t earlier = q->retcc;
  r.match->llmatch = 0;
  load_last_line();
  validate_last_line();
  q->retcc = earlier;
  r.match->retcc = earlier;
}

// Matches with the swap option first. If the parse notes a swap and the result is below
// RESULT_MULTIPLE, it matches once more without it. The move is followed next, then the
// alternatives run if there is still no single answer, and the changed last line is restored last.
void MatchValidatedAddress() {
  const EngineRecords r = engine_records();
  r.parsed->options |= kInquiryOptionSwap;
  match_address();
  if ((r.parsed->notes & kInquiryNotesSwapped) != 0 && r.match->retcc < RESULT_MULTIPLE) {
    r.parsed->options &= static_cast<std::uint8_t>(~kInquiryOptionSwap);
    match_address();
  }
  FollowZipMove();
  RunInputAlternatives();
  RestoreChangedLastLine();
}

// The version and the data date of the library for the keyword inquiry.
void AnswerInformationQuery() {
  const EngineRecords r = engine_records();
  // Both the ZIP Code and the keyword must agree exactly; other inquiries pass unchanged. A date
  // written to msnum also keeps FinishResult out of its shared add-on branch, which requires an
  // empty msnum.
  if (!SameText(r.result->detail.zip_code, kInquiryInfoZip) || !SameText(r.request->dadl2, "Vorl ENGINE")) return;
  bounded_copy(r.result->mpnum, ENGINE_VERSION_TEXT, sizeof r.result->mpnum);
  bounded_copy(r.result->msnum, engine_state().data_date, sizeof r.result->msnum);
}

void SettleLastLineExact() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  if (q->retcc < RESULT_EXACT) {
    // A 'Y' or 'N' already decided for an address that was not found stands.
    if (q->retcc == RESULT_NOT_FOUND && (q->llexact == 'Y' || q->llexact == 'N')) return;
    // Bits 0x01 and 0x04 of llmatch must both be clear, and the parse must hold a city name and a
    // ZIP Code. An llmatch of 0x02 passes this mask, while 0x04 or 0x06 gives 'N'.
    const bool confirmed = (r.match->llmatch & 0x05) == 0 && r.parsed->cityname[0] != '\0' && r.parsed->zip[0] != '\0';
    q->llexact = confirmed ? 'Y' : 'N';
    return;
  }
  finish_candidates(q, r.match, r.parsed);
  lookup_elot(q);
  result_last_line();
  build_result_last_line();
  q->llexact = 'Y';
}

// A PO Box or route answer outside the validated ZIP Code and last line
// does not stand.
void CheckBoxAndRoute() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const ADDR_DETAIL& d = r.result->detail;
  const std::uint8_t kind = d.rec_type_bits;
  if ((kind != REC_PO_BOX && kind != REC_RURAL_ROUTE && kind != REC_HIGHWAY_CONTRACT) || q->retcc < 23) return;
  const bool otherZip = std::strncmp(q->zip5, d.zip_code, 5) != 0;
  const bool noLastLine = r.parsed->state[0] == '\0' || r.parsed->city[0] == '\0';
  const bool otherKey = std::memcmp(engine_first_last_line_key(), d.last_line, 6) != 0;
  // Both grounds for rejection need a different ZIP Code. With zip5 "12345" and a record in
  // "12346", the answer falls if no last-line name matched, or if the city or state is missing and
  // the six-byte last-line key differs too.
  if (((r.match->ctlflags & LAST_LINE_NO_NAME_MATCHED) != 0 && otherZip) || (noLastLine && otherZip && otherKey)) {
    q->retcc = RESULT_NOT_FOUND;
    r.match->retcc = RESULT_NOT_FOUND;
    q->addon[0] = '\0';
  }
}

void GiveInputBack(ENGINE_REQ* q) {
  const SAVED_INPUT* s = engine_saved_input();
  if (q->pflags[PFLAG_UNITFMT] == 0) bounded_copy(q->iadl1, s->iadl1, sizeof q->iadl1);
  bounded_copy(q->iadl2, s->iadl2, sizeof q->iadl2);
  bounded_copy(q->iadl3, s->iadl3, sizeof q->iadl3);
  bounded_copy(q->ictyi, s->ictyi, sizeof q->ictyi);
  bounded_copy(q->istai, s->istai, sizeof q->istai);
  bounded_copy(q->izipc, s->izipc, sizeof q->izipc);
  bounded_copy(q->iprurb, s->iprurb, sizeof q->iprurb);
  bounded_copy(q->vcityname, s->vcityname, sizeof q->vcityname);
  bounded_copy(q->vstate, s->vstate, sizeof q->vstate);
  bounded_copy(q->zip5, s->zip5, sizeof q->zip5);
}

// Leaves out blanks so that "SAINT LOUIS" and "SAINTLOUIS" compare equal. Stops at size - 1
// characters, keeping room for the terminator.
void CompactName(const char* text, char* out, std::size_t size) {
  std::size_t n = 0;
  for (; *text != '\0' && n + 1 < size; ++text) {
    if (*text != ' ') out[n++] = *text;
  }
  out[n] = '\0';
}

// "SPRINGFIELD", "IL" and "62701" give "SPRINGFIELD IL 62701". The precisions cap the text at 39
// characters, well inside the buffer; trimming removes the blanks that an empty city or ZIP Code
// leaves at the ends.
void FormatLastLine(ENGINE_REQ* q, const char* zip) {
  char text[64] = {};
  print_message(text, sizeof text, "%.30s %.2s %.5s", q->vcityname, q->vstate, zip);
  trim_trailing_space(text);
  trim_leading_space(text);
  bounded_copy(q->dlast, text, sizeof q->dlast);
}

void UnmatchedLastLine() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  MATCH_CTX* m = r.match;
  // Equal low and high ZIP Codes mean the search was narrowed to one. If the input ZIP Code is not
  // listed but the city agrees with the filed name, that one ZIP Code replaces the input's and
  // footnote A is set.
  if (q->retcc == RESULT_NOT_FOUND && SameText(m->lowzip, m->highzip) && (m->llmatch & LAST_LINE_ZIP_NOT_LISTED) != 0) {
    char given[64];
    char filed[64];
    CompactName(r.parsed->city, given, sizeof given);
    CompactName(r.city_name->city_name, filed, sizeof filed);
    if (SameText(given, filed)) {
      FormatLastLine(q, m->zip);
      bounded_copy(r.parsed->zip, m->zip, sizeof r.parsed->zip);
      bounded_copy(q->zip5, m->zip, sizeof q->zip5);
      q->llexact = 'Y';
      q->foot[footnote_slot('A')] = 'A';
    } else {
      FormatLastLine(q, q->zip5);
    }
  } else if (q->retcc == RESULT_MULTIPLE && q->multikind > 0) {
    FormatLastLine(q, r.result->detail.zip_code);
  } else {
    InquiryUpper(q->ictyi);
    bounded_copy(q->dlast, q->ictyi, sizeof q->dlast);
  }
}

// Output from the input when nothing (or only a made-up record) matched.
void UnmatchedOutput() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const PARSED_ADDR* p = r.parsed;
  char* override = engine_line1_override();
  override[0] = '\0';
  if ((q->pflags[2] & 0x15) != 0 && (p->notes & 0x20) == 0 && (p->have & 0x40) == 0 && (p->notes & 0x10) == 0) {
    // With bit 0x01 of pflags[0] set, the line is rebuilt only if secline does not already occur
    // in adl1. An empty secline counts as occurring.
    if ((q->pflags[0] & 0x01) == 0 || std::strstr(p->adl1, p->secline) == nullptr) build_unmatched_line1();
  }
  // A made-up exact record stops here and keeps the output already built for it.
  if (q->retcc > RESULT_MULTIPLE) return;
  bounded_copy(q->dctys, q->vcityname, sizeof q->dctys);
  bounded_copy(q->dctya, q->vcityname, sizeof q->dctya);
  bounded_copy_prefix(q->dstas, q->vstate, 2, sizeof q->dstas);
  bounded_copy_prefix(q->dstaa, q->vstate, 2, sizeof q->dstaa);
  UnmatchedLastLine();
  bounded_copy(q->dprurb, q->iprurb, sizeof q->dprurb);
  InquiryUpper(q->iadl2);
  InquiryUpper(q->iadl3);
  bounded_copy(q->dadl2, q->iadl2, sizeof q->dadl2);
  bounded_copy(q->dadl3, q->iadl3, sizeof q->dadl3);
  drop_zero_addon(q);
  if (override[0] != '\0') {
    bounded_copy(q->dadl1, override, sizeof q->dadl1);
  } else {
    InquiryUpper(q->iadl1);
    bounded_copy(q->dadl1, q->iadl1, sizeof q->dadl1);
  }
  q->addon[0] = '\0';
  q->dpbc[0] = '\0';
}

void AppendPrivateMailbox(ENGINE_REQ* q) {
  if (q->pmb[0] == '\0') return;
  char* line = (*engine_call_flags() & ENGINE_CALL_PMB_LINE3) != 0 ? q->dadl3 : q->dadl1;
  if (line[0] != '\0') bounded_append(line, " ", sizeof q->dadl1);
  bounded_append(line, q->pmb, sizeof q->dadl1);
  bounded_append(line, " ", sizeof q->dadl1);
  bounded_append(line, q->pmbnum, sizeof q->dadl1);
}

// Step 20 and the shortcut of step 13: the LACSLink conversion.
void RunLacsLink() {
  const EngineRecords r = engine_records();
  llk_lookup(r.parsed, r.request, r.match);
}

// Steps 12 to 16: the matched output, the box and route check, footnotes
// and match level. False when a shared add-on's answer went through
// LACSLink, which ends the inquiry.
bool FinishResult() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  if (q->retcc == RESULT_MULTIPLE) q->dprurb[0] = '\0';
  if (q->retcc >= RESULT_EXACT) {
    if ((r.result->detail.flags_e & kInquirySharedAddon) != 0 && r.result->msnum[0] == '\0') {
      const char first = q->iadl1[0];
      resolve_shared_addon();
      q->iadl1[0] = first;
      q->operation = REQUEST_ADDRESS_INQUIRY;
      set_match_level();
      if (InquiryFlagOn("LLKFLAG") && q->retcc >= RESULT_EXACT) {
        RunLacsLink();
        return false;
      }
    }
    build_inquiry_lines();
    keep_unmatched_lines();
  }
  // Comes before the footnotes and the match level so that both see the final code. A rejected
  // answer has its lines already built; UnmatchedOutput later replaces them from the input.
  CheckBoxAndRoute();
  if (q->fincount >= 2 && std::strlen(q->zip5) != 5 && q->retcc == RESULT_LAST_LINE_INVALID) {
    r.match->foot[footnote_slot('I')] = 'I';
    r.match->foot[footnote_slot('V')] = 'V';
    std::memcpy(q->foot, r.match->foot, sizeof q->foot);
  } else {
    copy_footnotes();
  }
  set_match_level();
  if (q->retcc >= RESULT_EXACT && q->mode == 'O') build_record_lines();
  return true;
}

// Cross-reference re-coding of a unique ZIP Code's answer.
void RecodeThroughXref(ENGINE_REQ* q, const MATCH_CTX* m) {
  if (q->retcc < RESULT_EXACT || q->llk_ind == 'Y' || q->llk_ind == 'S' || xref_recode_needed(m, q) == 0) return;
  const EngineRecords r = engine_records();
  const bool listed = (q->pflags[PFLAG_UNITFMT] & PFLAG_XREF_LISTED) != 0;
  char key[kInquiryKeySize] = {};
  // An input add-on that MarkListedInput found in the file takes precedence over the one the match
  // produced.
  bounded_copy_append(key, q->zip5, listed ? q->iaddon : q->addon, sizeof key);
  ADDR_DETAIL scratch{};
  STACK_ENTRY list[RESPONSE_STACK_SIZE];
  std::int16_t count = 0;
  if (xref_file_op('R', key, &scratch, list, &count) != 0 || count < 1) {
    // The match stands but is lowered to a default answer; add-on, county and last line stay as
    // they were.
    q->retcc = RESULT_DEFAULT;
    return;
  }
  r.result->detail = scratch;
  // Slot 0 is the result record, so the new detail must be stored before this test reads it.
  q->retcc = is_default_record(candidate_slot(q, 0), 0) != 0 ? RESULT_DEFAULT : RESULT_EXACT;
  bounded_copy_prefix(q->addon, key + 5, 4, sizeof q->addon);
  // The delivery point digits depend on the add-on, so they are computed after it has been
  // replaced.
  compute_dpbc(q, m, r.result, q->ppnum, q->psnum, q->addon, q->dpbc);
  bounded_copy(q->county, r.result->detail.county_no, sizeof q->county);
  lookup_elot(q);
  result_last_line();
  build_result_last_line();
}

}  // namespace

// Trims and saves the input, validates the last line, then matches. An invalid last line only gets
// the input standardized. The result is then settled and finished, the input fields are restored,
// and output comes from the input where no real record matched. The order matters: UnmatchedOutput
// reads the restored fields. The request must already be bound by the dispatcher.
void run_address_inquiry() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  PARSED_ADDR* p = r.parsed;
  clear_input_alternatives();
  *engine_puerto_rico_flag() = 0;
  for (char* field : {q->iadl1, q->iadl2, q->iadl3, q->ictyi, q->istai, q->iprurb, q->izipc}) trim_trailing_space(field);
  SaveInput(q);
  SAVED_INPUT* s = engine_saved_input();
  load_last_line();
  // City, state and ZIP Code are saved as parsed, before validation and the re-runs can change
  // them.
  bounded_copy(s->vcityname, p->cityname, sizeof s->vcityname);
  std::memcpy(s->vstate, p->state, sizeof s->vstate);
  s->vstate[sizeof s->vstate - 1] = '\0';
  bounded_copy(s->zip5, p->zip, sizeof s->zip5);
  validate_last_line();
  q->fincount = static_cast<std::int16_t>(r.city_name->finance_count);
  if (q->iaddon[0] != '\0' && (r.match->ctlflags & LAST_LINE_UNIQUE_ZIP) != 0) MarkListedInput(q);
  if ((p->have & kInquiryHaveZip) == 0) s->zip5[0] = '\0';
  if (q->retcc == RESULT_LAST_LINE_VALID) {
    MatchValidatedAddress();
    if (scan_was_aborted()) {
      // An interrupted scan may have left a partial answer, so the code and the response count are
      // both reset.
      q->retcc = RESULT_NOT_FOUND;
      q->respn = 0;
    }
  } else {
    p->options |= kInquiryOptionTrailingNumbers;
    standardize_input();
  }
  AnswerInformationQuery();
  SettleLastLineExact();
  // False means LACSLink has already run on a shared add-on's answer, so a second conversion and
  // the restoring of the input are skipped.
  if (!FinishResult()) return;
  GiveInputBack(q);
  const ADDR_DETAIL& d = r.result->detail;
  if (q->retcc == RESULT_EXACT && d.rec_type_bits == REC_GENERAL_DELIVERY && InquiryMadeUp(d)) {
    bounded_copy(q->dadl1, q->iadl1, sizeof q->dadl1);
    InquiryUpper(q->dadl1);
  }
  if (q->retcc <= RESULT_MULTIPLE || (q->retcc == RESULT_EXACT && InquiryMadeUp(d))) UnmatchedOutput();
  if (InquiryFlagOn("LLKFLAG")) RunLacsLink();
  AppendPrivateMailbox(q);
}

// The dispatcher calls this after each operation, so a missing request or another operation must
// pass through. Re-coding comes first; the listed-address checks then may withdraw the answer, and
// the military test looks at the code that remains.
void run_inquiry_closing_steps() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  if (q == nullptr || q->operation != REQUEST_ADDRESS_INQUIRY) return;
  RecodeThroughXref(q, r.match);
  // G marks a second line that came out shorter than its input. Otherwise the slot is cleared,
  // which removes an earlier G.
  q->foot[footnote_slot('G')] = std::strlen(q->dadl2) < std::strlen(q->iadl2) ? 'G' : 0;
  if (InquiryFlagOn("EWSFLAG") && check_listed_address(LISTED_EARLY_WARNING) != 0) {
    reset_to_input();
    // Set after the reset, so the note does not depend on what the reset does to the footnotes.
    q->foot[footnote_slot('R')] = 'R';
  }
  if (InquiryFlagOn("ORAFLAG") && check_listed_address(LISTED_OUT_OF_RANGE_ALIAS) != 0) {
    reset_to_input();
    q->foot[footnote_slot('W')] = 'W';
  }
  if (q->retcc >= RESULT_EXACT && is_military_code(r.result->detail.key[3]) != 0) {
    r.result->detail.rec_type_bits = REC_STREET;
  }
}

}  // namespace zemmitt
