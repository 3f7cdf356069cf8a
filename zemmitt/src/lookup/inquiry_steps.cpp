// The steps of an address inquiry between the request and the work records.
#include "lookup/inquiry_steps.h"

#include <cstring>
#include <initializer_list>

#include "lookup/engine_dispatch.h"
#include "lookup/last_line_validation.h"
#include "platform/text.h"
#include "rules/directional_firm_words.h"
#include "rules/standardize.h"
#include "rules/standardize_rules.h"
#include "scan/alternative_parses.h"
#include "scan/record_scan.h"
#include "scan/scan_classification.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kStepsOptionMilitary = 0x80;
// Set for passes 1 and 2 and for the redo of pass 1. Pass 3 runs without it, which is the one
// difference in options between pass 3 and the pass before it.
constexpr std::uint8_t kStepsOptionTrailingNumbers = 0x40;
constexpr std::uint8_t kStepsOptionKeepStreet = 0x20;
constexpr std::uint8_t kStepsNotesBoxFound = 0x20;
constexpr std::uint8_t kStepsNotesTrailingLeft = 0x40;
constexpr std::uint16_t kStepsWeightDualMisfit = 0x4000;
constexpr std::uint8_t kStepsDirfmtPost = 0x04;
constexpr std::size_t kStepsPmbWordSize = 51;

// Lives for the whole process, not for one request, so a field keeps its last value until a step
// writes it again. The accessors below hand out pointers straight into it.
struct InquiryStepsState {
  SAVED_INPUT saved;
  std::uint8_t puerto_rico;
  char first_key[6];
};

InquiryStepsState g_inquiry_steps{};

// The mark shares the unitfmt byte of pflags, which StepsCopyFlags and CopyBackMatch overwrite. A
// caller that needs it later has to read it before those writes.
bool StepsXrefListed(const ENGINE_REQ* q) { return (q->pflags[PFLAG_UNITFMT] & PFLAG_XREF_LISTED) != 0; }

// True for an empty text as well, since the loop then finds nothing to object to.
bool StepsOnlyBlanks(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ') return false;
  }
  return true;
}

void StepsUpper(char* text) {
  for (; *text != '\0'; ++text) {
    *text = platform::ToUpperAscii(*text);
  }
}

// One line of the private-mailbox rule; state carries over between lines.
// rebuilt receives the line without the designator and the number.
void PmbLine(ENGINE_REQ* q, char* line, char* rebuilt, int* state) {
  // The line is changed in place and stays in capitals even when no mailbox is found. The
  // comparisons with PMB and YOUNG below depend on it.
  StepsUpper(line);
  char word[kStepsPmbWordSize] = {};
  const std::size_t length = std::strlen(line);
  // The loop runs one place past the last character so that the closing NUL ends the last word
  // just as a blank would. For "12 MAIN ST PMB 34", the first three words go to rebuilt, PMB sets
  // state 1, and 34 is taken at the NUL with state 2, leaving "12 MAIN ST".
  for (std::size_t i = 0; i <= length; ++i) {
    const char ch = line[i];
    if (ch != ' ' && ch != '\0') {
      bounded_append_prefix(word, &line[i], 1, sizeof word);
      continue;
    }
    // State 0 means no designator yet, 1 a designator still waiting for its number, and 2 a number
    // taken. From state 2 on, words are only copied, so a second PMB stays in the text as an
    // ordinary word.
    if (*state == 1) {
      // A word of nine or more characters, or YOUNG, is refused as a mailbox number. Clearing pmb
      // withdraws the designator, which extract_pmb would otherwise take as a sign that its work
      // is done.
      if (std::strlen(word) >= 9 || std::strcmp(word, "YOUNG") == 0) {
        std::memset(q->pmb, 0, sizeof q->pmb);
        *state = 0;
      } else if (std::strcmp(word, "#") != 0) {
        // One leading # is dropped, so "PMB #34" and "PMB 34" both give 34. A # standing alone is
        // passed over and state 1 goes on waiting, so "PMB # 34" gives 34 too.
        bounded_copy(q->pmbnum, word[0] == '#' ? word + 1 : word, sizeof q->pmbnum);
        *state = 2;
      }
    } else if ((std::strcmp(word, "PMB") == 0 || std::strcmp(word, "PMB#") == 0) && *state != 2) {
      bounded_copy(q->pmb, "PMB", sizeof q->pmb);
      *state = 1;
    } else {
      bounded_append(rebuilt, word, kStepsPmbWordSize);
      // rebuilt holds 50 characters and a NUL, so the separating blank is added only while there
      // is room for it.
      if (std::strlen(rebuilt) < 50) bounded_append(rebuilt, " ", kStepsPmbWordSize);
    }
    word[0] = '\0';
  }
  // Each word was followed by a blank, so the one after the last word is taken off here.
  const std::size_t end = std::strlen(rebuilt);
  if (end > 0 && rebuilt[end - 1] == ' ') rebuilt[end - 1] = '\0';
}

// The line and its saved copy take the rebuilt text.
void PmbStoreLine(char* line, char* saved, const char* rebuilt) {
  bounded_copy(saved, rebuilt, sizeof g_inquiry_steps.saved.iadl1);
  bounded_copy(line, rebuilt, sizeof g_inquiry_steps.saved.iadl1);
}

void StepsCopyFlags(ENGINE_REQ* q, const PARSED_ADDR* p, bool listed) {
  // options and notes go in twice, at places 7 and 8 and again at 9 and 10. The copy replaces the
  // whole unitfmt byte, so the cross-reference mark is put back afterwards.
  const std::uint8_t bytes[11] = {p->have,    static_cast<std::uint8_t>(p->spare), p->dlvkind, p->numfmt,
                                  p->suffmt,  p->dirfmt, p->unitfmt, p->options, p->notes, p->options, p->notes};
  std::memcpy(q->pflags, bytes, sizeof bytes);
  if (listed) q->pflags[PFLAG_UNITFMT] |= PFLAG_XREF_LISTED;
}

// The result of one pass and its weights, for the choice between passes.
struct PassOutcome {
  std::uint8_t state = RESULT_NOT_FOUND;
  WEIGHT_REC weights{};
};

void RunPass(bool first_pass, bool* dual) {
  const EngineRecords r = engine_records();
  standardize_input();
  // The number is kept right after parsing, before the scan and the alternative parses get to work
  // on the parsed address.
  if ((r.match->ctlflags & LAST_LINE_UNIQUE_ZIP) != 0) {
    bounded_copy(unique_zip_primary_number(), r.request->ppnum, sizeof r.request->ppnum);
  }
  // Only the first pass decides whether the address is dual. Later passes leave the flag alone, so
  // match_address judges them all by the same rule.
  if (first_pass) *dual = (r.parsed->notes & kStepsNotesBoxFound) != 0;
  scan_address_records(r.parsed, r.match);
  try_alternative_parses(static_cast<std::uint32_t>(-1), r.parsed, r.match);
}

void RedoFirstPass() {
  const EngineRecords r = engine_records();
  // The work records hold the later pass at this point. The first pass is not stored anywhere in
  // full, so it is run again with the same option, though without the alternative parses.
  // standardize_input refills the cleared record from the request.
  std::memset(r.parsed, 0, sizeof *r.parsed);
  r.parsed->options |= kStepsOptionTrailingNumbers;
  standardize_input();
  scan_address_records(r.parsed, r.match);
}

// The choice between the first and the later pass (dual flag set).
void ChoosePass(const PassOutcome& first, const PassOutcome& later) {
  const EngineRecords r = engine_records();
  // Neither reading found anything, for example 21 and 21, so the answer is 10. The code must be
  // set in the match context too, because CopyBackMatch later copies retcc from there over the
  // request's.
  if (first.state <= RESULT_NOT_FOUND && later.state <= RESULT_NOT_FOUND) {
    r.parsed->notmil = 'D';
    r.request->retcc = RESULT_UNRESOLVED_DUAL;
    r.match->retcc = RESULT_UNRESOLVED_DUAL;
    return;
  }
  bool redo;
  // An exact or default match (31 or more) beats anything lower, and after that any match beats
  // none. With 22 first and 31 later, the later pass stands and needs no work, as its results are
  // already in the records. With 22 first and 21 later, the first is redone.
  if (first.state < RESULT_EXACT && later.state >= RESULT_EXACT) {
    redo = false;
  } else if (first.state >= RESULT_EXACT && later.state < RESULT_EXACT) {
    redo = true;
  } else if (first.state <= RESULT_NOT_FOUND && later.state > RESULT_NOT_FOUND) {
    redo = false;
  } else if (first.state > RESULT_NOT_FOUND && later.state <= RESULT_NOT_FOUND) {
    redo = true;
  } else {
    // Both passes are on the same level, such as 22 and 22, so the last-line score decides. A tie
    // goes to the first pass: 100 against 100 means a redo.
    redo = first.weights.llscore >= later.weights.llscore;
  }
  if (redo) RedoFirstPass();
}

// A secondary number that is a directional alone, given without a
// designator and without a post-directional, which the exact street record
// holds as its post-directional (no secondary range), is the
// post-directional the street match used: it becomes the post-directional
// and is not written again as a secondary (204 S RIDGE E is 204 S RIDGE AVE
// E, never 204 S RIDGE AVE E # E).
void TakeUsedPostDirectional() {
  const EngineRecords r = engine_records();
  PARSED_ADDR* p = r.parsed;
  const ADDR_DETAIL& d = r.result->detail;
  if (r.match->retcc != RESULT_EXACT || p->ppst2[0] != '\0' || p->punit[0] != '\0' || p->psnum2[0] != '\0') return;
  if (d.post_dir2[0] == '\0' || d.sec_low[0] != '\0' || d.sec_high[0] != '\0') return;
  const char* post = directional_text(directional_match(p->psnum, -1, 1, nullptr), 1);
  // The texts must agree. E against a record with E is moved to the post-directional, while E
  // against a record with W stays a secondary number.
  if (post == nullptr || std::strcmp(post, d.post_dir2) != 0) return;
  bounded_copy(p->ppst2, post, sizeof p->ppst2);
  p->dirfmt |= kStepsDirfmtPost;
  // The number has to go from all three places: the parsed text, its bit in have, and the matched
  // number of the result record. CopyBackMatch runs next and carries the first two into the
  // request.
  p->psnum[0] = '\0';
  p->have &= static_cast<std::uint8_t>(~HAVE_SECONDARY);
  r.result->msnum[0] = '\0';
}

void CopyBackMatch() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const PARSED_ADDR* p = r.parsed;
  const MATCH_CTX* m = r.match;
  // Below an exact match the result record does not settle one address, so the county is emptied
  // rather than left from an earlier request or pass.
  if (m->retcc >= RESULT_EXACT) {
    bounded_copy(q->county, r.result->detail.county_no, sizeof q->county);
  } else {
    q->county[0] = '\0';
  }
  bounded_copy(q->ppnum, p->ppnum, sizeof q->ppnum);
  bounded_copy(q->psnum, p->psnum, sizeof q->psnum);
  bounded_copy(q->psnum2, p->psnum2, sizeof q->psnum2);
  // Only these five flag bytes are refreshed. The others keep what standardize_input stored
  // through StepsCopyFlags.
  q->pflags[0] = p->have;
  q->pflags[3] = p->numfmt;
  q->pflags[4] = p->suffmt;
  q->pflags[5] = p->dirfmt;
  q->pflags[6] = p->unitfmt;
  std::memcpy(q->numberkey, p->numkey, sizeof q->numberkey);
  std::memcpy(q->streetkey, p->namekey, sizeof q->streetkey);
  bounded_copy(q->ppre1, p->ppre1, sizeof q->ppre1);
  bounded_copy(q->ppre2, p->ppre2, sizeof q->ppre2);
  bounded_copy(q->ppnam, p->ppnam, sizeof q->ppnam);
  bounded_copy(q->psuf1, p->psuf1, sizeof q->psuf1);
  bounded_copy(q->psuf2, p->psuf2, sizeof q->psuf2);
  bounded_copy(q->ppst1, p->ppst1, sizeof q->ppst1);
  bounded_copy(q->ppst2, p->ppst2, sizeof q->ppst2);
  bounded_copy(q->punit, p->punit, sizeof q->punit);
  bounded_copy(q->punit2, p->punit2, sizeof q->punit2);
  q->nread = m->nread;
  q->retcc = m->retcc;
  q->pattern = m->pattern;
  q->respn = m->respn;
  q->multikind = m->respkind;
}

}  // namespace

SAVED_INPUT* engine_saved_input() { return &g_inquiry_steps.saved; }
std::uint8_t* engine_puerto_rico_flag() { return &g_inquiry_steps.puerto_rico; }
char* engine_first_last_line_key() { return g_inquiry_steps.first_key; }

void load_last_line() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  PARSED_ADDR* p = r.parsed;
  // The caller's city, state, ZIP and urbanization are parsed in mode '4' and the results are
  // stored in the request. That copy matters later: match_address clears the parsed record between
  // passes, and standardize_input reloads the last line from the request.
  p->action = q->mode;
  p->mode = '4';
  p->altcount = 0;
  bounded_copy(p->city, q->ictyi, sizeof p->city);
  bounded_copy(p->statename, q->istai, sizeof p->statename);
  bounded_copy(p->zip, q->izipc, sizeof p->zip);
  bounded_copy(p->urbin, q->iprurb, sizeof p->urbin);
  standardize_address(p);
  bounded_copy(q->zip5, p->zip, sizeof q->zip5);
  bounded_copy(q->vcity, p->city, sizeof q->vcity);
  bounded_copy(q->vcityname, p->cityname, sizeof q->vcityname);
  std::memcpy(q->vstabbr, p->state, sizeof q->vstabbr);
  bounded_copy(q->vstate, p->statename, sizeof q->vstate);
  bounded_copy(q->urbname, p->urb, sizeof q->urbname);
  q->iaddon[0] = '\0';
  // An add-on of -1 means none and leaves the text empty. Others are written with leading zeros,
  // so 45 becomes "0045".
  if (p->addon != -1) print_message(q->iaddon, sizeof q->iaddon, "%04d", static_cast<int>(p->addon));
  q->pflags[0] = p->have;
  bounded_copy(r.match->vcity, p->city, 29);
  std::memcpy(r.match->vstate, p->state, 3);
}

void validate_last_line() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  PARSED_ADDR* p = r.parsed;
  MATCH_CTX* m = r.match;
  // Mode '1' selects this use of last_line_step; result_last_line calls the same step with '3'. It
  // needs the fields that load_last_line left in the parsed record.
  p->mode = '1';
  last_line_step(p, m, r.result, r.city_zip, r.city_name, q);
  // Copied again because the step works on the parsed city, and standardize_input will reload the
  // city from this field.
  bounded_copy(q->vcity, p->city, sizeof q->vcity);
  bounded_copy(m->vcity, p->city, 29);
  std::memcpy(g_inquiry_steps.first_key, r.city_zip->entries[0].last_line_key, sizeof g_inquiry_steps.first_key);
  // Either source is enough: the state parsed from the input, or that of the first entry in the
  // ZIP Code record.
  g_inquiry_steps.puerto_rico =
      (std::strncmp(p->state, "PR", 2) == 0 || std::strncmp(r.city_zip->entries[0].state_abbrev, "PR", 2) == 0) ? 1
                                                                                                               : 0;
  q->retcc = m->retcc;
  q->llclass = m->ctlflags;
  // Set only for result 51. With another result the field keeps the value it had before.
  if (q->retcc == RESULT_LAST_LINE_VALID) q->zipflag = r.city_zip->yn_flag;
  std::memcpy(q->finance, m->finlist[0], sizeof q->finance);
  bounded_copy(q->citykey, m->citykey, sizeof q->citykey);
  bounded_copy(q->urbcode, m->urbkey, sizeof q->urbcode);
  bounded_copy(q->ziplow, m->lowzip, sizeof q->ziplow);
  bounded_copy(q->ziphigh, m->highzip, sizeof q->ziphigh);
}

int extract_pmb(ENGINE_REQ* request) {
  // standardize_input calls this on every pass. Once a designator is recorded, the lines have been
  // handled and pmbnum must survive, so later calls leave at once.
  if (std::strcmp(request->pmb, "PMB") == 0) return 0;
  SAVED_INPUT& saved = g_inquiry_steps.saved;
  int state = 0;
  char first[kStepsPmbWordSize] = {};
  if (request->iadl1[0] != '\0') {
    PmbLine(request, request->iadl1, first, &state);
    if (state == 2) {
      PmbStoreLine(request->iadl1, saved.iadl1, first);
      return 0;
    }
  }
  const bool designatorOnFirst = state == 1;
  char third[kStepsPmbWordSize] = {};
  if (request->iadl3[0] == '\0') return 0;
  PmbLine(request, request->iadl3, third, &state);
  // Without a number neither line is replaced, so the rebuilt texts are dropped and the street
  // keeps its words.
  if (state != 2) return 0;
  PmbStoreLine(request->iadl3, saved.iadl3, third);
  *engine_call_flags() |= ENGINE_CALL_PMB_LINE3;
  // The designator that ended line 1 belongs to the number on line 3: it
  // leaves line 1 too, or the street would be read with it.
  if (designatorOnFirst) PmbStoreLine(request->iadl1, saved.iadl1, first);
  return 0;
}

void standardize_input() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  PARSED_ADDR* p = r.parsed;
  // This comes before the lines are copied into the parsed record, so that the mailbox is not
  // parsed as part of the address.
  extract_pmb(q);
  for (char* line : {q->iadl1, q->iadl2, q->iadl3}) {
    if (StepsOnlyBlanks(line)) line[0] = '\0';
  }
  // The parsed record may just have been cleared for another pass, so the last line is restored
  // from the request each time.
  bounded_copy(p->zip, q->zip5, sizeof p->zip);
  bounded_copy(p->city, q->vcity, sizeof p->city);
  bounded_copy(p->cityname, q->vcityname, sizeof p->cityname);
  std::memcpy(p->state, q->vstabbr, sizeof p->state);
  bounded_copy(p->statename, q->vstate, sizeof p->statename);
  bounded_copy(p->urb, q->urbname, sizeof p->urb);
  p->have = q->pflags[0];
  p->action = q->mode;
  p->mode = '3';
  bounded_copy(p->adl1, q->iadl1, sizeof p->adl1);
  bounded_copy(p->adl2, q->iadl2, sizeof p->adl2);
  bounded_copy(p->adl3, q->iadl3, sizeof p->adl3);
  // Added to the options the caller has already set, which tell the passes apart. They must be set
  // before this call.
  if ((r.match->ctlflags & LAST_LINE_MILITARY_ZIP) != 0) p->options |= kStepsOptionMilitary;
  // Read now, because StepsCopyFlags overwrites the byte that holds it.
  const bool listed = StepsXrefListed(q);
  standardize_address(p);
  bounded_copy(q->ppnum, p->ppnum, sizeof q->ppnum);
  bounded_copy(q->sadl1, p->adl1, sizeof q->sadl1);
  bounded_copy(q->psnum, p->psnum, sizeof q->psnum);
  bounded_copy(q->psnum2, p->psnum2, sizeof q->psnum2);
  bounded_copy(q->prote, p->prote, sizeof q->prote);
  bounded_copy(q->sadl2, p->adl2, sizeof q->sadl2);
  bounded_copy(q->punit, p->punit, sizeof q->punit);
  bounded_copy(q->punit2, p->punit2, sizeof q->punit2);
  bounded_copy(q->sadl3, p->adl3, sizeof q->sadl3);
  bounded_copy(q->ppre1, p->ppre1, sizeof q->ppre1);
  bounded_copy(q->ppre2, p->ppre2, sizeof q->ppre2);
  bounded_copy(q->psuf1, p->psuf1, sizeof q->psuf1);
  bounded_copy(q->psuf2, p->psuf2, sizeof q->psuf2);
  bounded_copy(q->ppst1, p->ppst1, sizeof q->ppst1);
  bounded_copy(q->ppst2, p->ppst2, sizeof q->ppst2);
  bounded_copy(q->ppnam, p->ppnam, sizeof q->ppnam);
  bounded_copy(q->secline, p->secline, sizeof q->secline);
  bounded_copy(q->line3text, p->line3, sizeof q->line3text);
  std::memcpy(q->numberkey, p->numkey, sizeof q->numberkey);
  std::memcpy(q->streetkey, p->namekey, sizeof q->streetkey);
  std::memcpy(q->numberkey2, p->numkey2, sizeof q->numberkey2);
  std::memcpy(q->seckey, p->seckey, sizeof q->seckey);
  // CopyBackMatch later writes unitfmt back to pflags without looking at the old byte, so the mark
  // must be in the parsed record as well to outlast it.
  if (listed) p->unitfmt |= PFLAG_XREF_LISTED;
  StepsCopyFlags(q, p, listed);
  bounded_copy(q->dadl2, p->adl2, sizeof q->dadl2);
  bounded_copy(q->dadl3, p->adl3, sizeof q->dadl3);
}

void match_address() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  bool dual = false;
  PassOutcome first;
  PassOutcome later;
  int pass = 1;
  r.parsed->options |= kStepsOptionTrailingNumbers;
  RunPass(true, &dual);
  bool choose = false;
  for (;;) {
    const std::uint8_t state = r.match->retcc;
    // A dual address stops early only on 31 or more without the misfit flag, while a plain one
    // stops on 22. So 22 ends the search for a plain address but sends a dual one on to pass 2.
    const bool accepted = dual ? state >= RESULT_EXACT && (r.result->wfull.flags & kStepsWeightDualMisfit) == 0
                               : state >= RESULT_MULTIPLE;
    if (accepted) break;
    // The state and weights are copied by value, since the next pass writes to the same match
    // context and result record.
    if (pass == 1) first = PassOutcome{state, r.result->wfull};
    // A plain address has no rival reading to weigh, so the outcome of its third pass stands,
    // found or not.
    if (pass == 3 && !dual) break;
    if (pass == 2 || pass == 3) {
      later = PassOutcome{state, r.result->wfull};
      // After pass 2 any match, even 22, is enough to go to the choice. With 21 or less the loop
      // goes on to consider pass 3, whose outcome then replaces this one in later.
      if (later.state > RESULT_NOT_FOUND || pass == 3) {
        choose = true;
        break;
      }
    }
    if (pass == 1 && dual) {
      // Clearing the record would lose the add-on, which is put back only for an address with the
      // cross-reference mark.
      const std::int32_t kept = r.parsed->addon;
      const bool listed = StepsXrefListed(q);
      std::memset(r.parsed, 0, sizeof *r.parsed);
      r.parsed->options |= kStepsOptionKeepStreet | kStepsOptionTrailingNumbers;
      if (listed) r.parsed->addon = kept;
      pass = 2;
      RunPass(false, &dual);
      continue;
    }
    pass = 3;
    // No third run takes place here. For a dual address, later still holds pass 2, so the choice
    // is between passes 1 and 2.
    if (q->finance[0] == 0x42 || (r.parsed->notes & kStepsNotesTrailingLeft) == 0) {
      choose = true;
      break;
    }
    // Leaves without a choice: the last pass run stands as it is, even for a dual address.
    if ((*engine_call_flags() & ENGINE_CALL_POSTDIR_CONFLICT) != 0) break;
    std::memset(r.parsed, 0, sizeof *r.parsed);
    r.parsed->options = dual ? kStepsOptionKeepStreet : 0;
    RunPass(false, &dual);
  }
  // ChoosePass may run the scan again, so the post-directional step and the copy to the request
  // have to follow it. choose can be set for a plain address too, hence the test of dual.
  if (choose && dual) ChoosePass(first, later);
  TakeUsedPostDirectional();
  CopyBackMatch();
}

void result_last_line() {
  const EngineRecords r = engine_records();
  ENGINE_REQ* q = r.request;
  const MATCH_CTX* m = r.match;
  r.parsed->mode = '3';
  // Runs the last-line step a second time, now with the match in place, and takes the city and
  // state texts for the output from the match context.
  last_line_step(r.parsed, r.match, r.result, r.city_zip, r.city_name, q);
  bounded_copy(q->dctya, m->vcity, sizeof q->dctya);
  bounded_copy(q->dstaa, m->vstate, sizeof q->dstaa);
  bounded_copy(q->dctys, m->zipcity, sizeof q->dctys);
  bounded_copy(q->dstas, m->zipstate, sizeof q->dstas);
  bounded_copy(q->abcty, m->abbrcity, sizeof q->abcty);
  bounded_copy(q->dprurb, m->urbname, sizeof q->dprurb);
  // If the match context gives no urbanization name, the one parsed from the input is used.
  if (q->dprurb[0] == '\0' && r.parsed->urb[0] != '\0') bounded_copy(q->dprurb, r.parsed->urb, sizeof q->dprurb);
  // Taken again after validate_last_line, so that the request shows the flags as this second step
  // leaves them.
  q->llclass = m->ctlflags;
  q->auto_zone_ind = m->autozone;
}

}  // namespace zemmitt
