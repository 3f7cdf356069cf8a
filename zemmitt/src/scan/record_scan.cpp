// The record scan over finance numbers and search patterns.
#include "scan/record_scan.h"

#include <cstring>

#include "data/address_file.h"
#include "data/military.h"
#include "lookup/engine_state.h"
#include "scan/component_comparison.h"
#include "scan/match_trace.h"
#include "scan/record_evaluation.h"
#include "scan/scan_classification.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"

namespace zemmitt {
namespace {

// Walks the address file for one parsed address and leaves the answer in the match context.
// scan_address_records binds the parse, context and record buffer into the shared scan state,
// which the other functions then use without parameters, so it has to run first. scan_patterns
// goes through the finance numbers; for each, a pattern handler prepares the search, ScanKeyRange
// reads the records and hands them to evaluate_record, and classify_scan_result judges the slots
// and stack at the end. Handlers may rewrite the parse, so a copy is kept and put back.
constexpr std::uint8_t kScanHaveRoute = 0x10;
constexpr std::uint8_t kScanHaveStreet = 0x40;
constexpr std::uint8_t kScanHavePrimary = 0x80;
constexpr std::uint8_t kScanDlvPoBox = 0x04;
constexpr std::uint8_t kScanDlvGeneral = 0x01;
constexpr std::uint8_t kScanUniqueZip = 0x01;  // flags6
constexpr int kScanSecondaryRunMax = 9;

// The kept parse and the evaluation memory of the running scan; aborted
// stays set from an abort until the next request, so that the retries of
// an aborted inquiry do not scan again.
struct ScanRun {
  PARSED_ADDR kept;
  std::uint8_t memory[2];
  bool aborted;
};
ScanRun g_scan_run{};

bool ScanIsRouteOrMilitary(const PARSED_ADDR& p) {
  return (p.have & kScanHaveRoute) != 0 || is_military_code(p.namekey[0]) != 0;
}

void ScanUseFinance(int i) {
  MATCH_CTX& k = *scan_state().cur_ctx;
  std::memcpy(k.finance, k.finlist[i], sizeof k.finance);
}

// Clamps the count to 0 through FINANCE_LIST_MAX, so that the loops over finlist stay within that
// bound when nfinance is negative or too large.
int ScanFinanceCount() {
  const int n = scan_state().cur_ctx->nfinance;
  return n < 0 ? 0 : (n > FINANCE_LIST_MAX ? FINANCE_LIST_MAX : n);
}

void ClearRuns(SCAN_STATE& s) {
  std::memset(s.runs, 0, sizeof s.runs);
  s.run_count = s.hyphen_pos = s.alpha_pos = s.run_flags = 0;
}

// Letters are upper case A to Z here; a lower-case letter falls into RUN_OTHER, as a space or
// slash does.
int RunClassOf(char c) {
  if (c >= 'A' && c <= 'Z') return RUN_LETTERS;
  if (c >= '0' && c <= '9') return RUN_DIGITS;
  return c == '-' ? RUN_HYPHEN : RUN_OTHER;
}

// Splits ppnum into runs of letters, digits, hyphens and other characters.
void SplitNumberRuns(SCAN_STATE& s, const char* ppnum) {
  // Needs zeroed runs, since cls 0 marks a run not yet begun. "12-3A" gives the runs 12, -, 3 and
  // A, with hyphen_pos 2, alpha_pos 4 and run_count 4.
  int at = 0;
  for (int i = 0; ppnum[i] != '\0'; ++i) {
    const char c = ppnum[i];
    const int cls = RunClassOf(c);
    NUMBER_RUN* run = &s.runs[at];
    const bool continues = cls != RUN_HYPHEN ? (run->cls == 0 || run->cls == cls) : run->length == 0;
    // Once the last of the NUMBER_RUNS_MAX runs is reached, further characters go into it and
    // change its class instead of running past the array.
    if (!continues && at + 1 < NUMBER_RUNS_MAX) run = &s.runs[++at];
    if (cls == RUN_LETTERS && run->length == 0) s.alpha_pos = i;
    if (cls == RUN_HYPHEN) s.hyphen_pos = i;
    run->cls = cls;
    // The text is cut to leave room for the terminating zero while length goes on counting, so
    // length may exceed what text holds.
    if (run->length < NUMBER_RUN_TEXT - 1) run->text[run->length] = c;
    ++run->length;
  }
  if (s.runs[0].length != 0) s.run_count = at + 1;
}

// Keeps the runs only where they may hold a secondary number.
void KeepSecondaryRuns(SCAN_STATE& s, const PARSED_ADDR& p) {
  // Judges psnum plus what follows the hyphen, or plus a closing letter run. With an empty psnum,
  // "12-34" gives 5 - 2 - 1 = 2 and keeps its runs; "123" gives 0 and loses them.
  int length = static_cast<int>(std::strlen(p.psnum));
  const int total = static_cast<int>(std::strlen(p.ppnum));
  if (s.hyphen_pos != 0) {
    length += total - s.hyphen_pos - 1;
  } else if (s.run_count > 0 && s.runs[s.run_count - 1].cls == RUN_LETTERS) {
    length += s.runs[s.run_count - 1].length;
  } else {
    length = 0;
  }
  if (length == 0 || length >= kScanSecondaryRunMax) ClearRuns(s);
}

void EndAbortedScan(MATCH_CTX& k) {
  k.respn = 0;
  k.retcc = RESULT_NOT_FOUND;
  scan_state().stack_count = 0;
}

bool ScanAborted() {
  if (!engine_take_abort()) return false;
  // Latched here so that a later scan of the same request ends without needing a new signal.
  g_scan_run.aborted = true;
  EndAbortedScan(*scan_state().cur_ctx);
  return true;
}

// Reads and evaluates the records of the key; false when aborted.
bool ScanKeyRange(const std::int32_t* word, std::uint8_t* memory, bool pattern_scan) {
  SCAN_STATE& s = scan_state();
  // 'G' reads the first record by key and 'N' goes on from last_pos, so the letter must be set
  // back for each range.
  s.read_letter = 'G';
  for (;;) {
    // The route scan passes false: it does not poll for an abort and reads to the end of its
    // range, so its caller can ignore the return value.
    if (pattern_scan && ScanAborted()) return false;
    std::memset(&s.rec_buf, 0, sizeof s.rec_buf);
    if (read_next_record() != 0) return true;
    s.read_letter = 'N';
    evaluate_record(word, memory);
    // With a primary number in the parse, a record whose group_toggle is 0 is still evaluated but
    // ends the range early.
    if (pattern_scan && (s.cur_addr->have & kScanHavePrimary) != 0 && s.rec_buf.detail.group_toggle == 0) {
      return true;
    }
  }
}

void RestoreKeptParse(bool restore) {
  if (!restore) return;
  *scan_state().cur_addr = g_scan_run.kept;
  pattern_as_parsed('P', &scan_state().scan_word);
}

// The patterns of one finance number; false when aborted. restore tells
// whether the last pattern asked for the parse to be restored.
bool ScanFinancePatterns(bool* restore) {
  SCAN_STATE& s = scan_state();
  const PATTERN_REC* table = pattern_table();
  for (int i = 0; table[i].id != PATTERN_TABLE_END && pattern_scan_continues() == 1; ++i) {
    if (table[i].handler == nullptr) continue;
    // Zeroed before the pattern runs, because pattern_scan_continues reads it afterwards to see
    // whether this pattern added to the stack.
    s.new_entries = 0;
    const PARSED_ADDR& now = *s.cur_addr;
    // Undoes the previous pattern's rewrite, unless the parse now reads as a route or PO Box
    // address; the next pattern then works on the rewritten parse.
    if (*restore && (now.have & kScanHaveRoute) == 0 && (now.dlvkind & kScanDlvPoBox) == 0) {
      RestoreKeptParse(true);
    }
    g_scan_run.memory[1] = 0;
    s.scan_word = 0;
    s.cur_ctx->pattern = static_cast<std::uint8_t>(table[i].id);
    const int prepared = table[i].handler('P', &s.scan_word);
    *restore = prepared != 0 && table[i].handler('R', &s.scan_word) != 0;
    if (prepared == 0) continue;
    if (!ScanKeyRange(&s.scan_word, g_scan_run.memory, true)) return false;
  }
  return true;
}

const PATTERN_REC* FindPattern(int id) {
  for (const PATTERN_REC* row = pattern_table(); row->id != PATTERN_TABLE_END; ++row) {
    if (row->id == id && row->handler != nullptr) return row;
  }
  return nullptr;
}

}  // namespace

void clear_scan_abort() { g_scan_run.aborted = false; }

bool scan_was_aborted() { return g_scan_run.aborted; }

int pattern_scan_continues() {
  const SCAN_STATE& s = scan_state();
  // With stack_count 2 and verdict 0, new_entries 1 gives 0 and ends the search, while new_entries
  // 0 gives 1. A negative verdict ends it as soon as the stack holds something.
  return (s.stack_count == 0 || s.verdict > 0 || (s.verdict == 0 && s.new_entries == 0)) ? 1 : 0;
}

void reset_scan(int full) {
  SCAN_STATE& s = scan_state();
  SCAN_VALUES& v = scan_values();
  MATCH_CTX& k = *s.cur_ctx;
  k.pattern = PATTERN_NONE;
  // With full 0 the stack, slots and best weights stay, so records of a later finance number
  // compete with those already kept.
  if (full != 0) {
    k.nread = 0;
    s.stack_count = 0;
    v.best_llscore = 0;
    v.best_name_weight = 0;
    v.best_full = WEIGHT_REC{};
    v.best_street = WEIGHT_REC{};
    for (int i = 2; i < CANDIDATE_SLOTS; ++i) std::memset(&k.slots[i], 0, sizeof k.slots[i]);
    for (int i = 0; i < CANDIDATE_SLOTS; ++i) k.slots[i].slotstate = SLOT_EMPTY;
  }
  s.new_entries = 0;
  v.pass_entries = v.addon_taken = v.alt_match = 0;
  if (s.run_count != 0) ClearRuns(s);
  SplitNumberRuns(s, s.cur_addr->ppnum);
  KeepSecondaryRuns(s, *s.cur_addr);
  if (full != 0) trace_clear(nullptr);
}

int read_next_record() {
  SCAN_STATE& s = scan_state();
  const void* argument = s.read_letter == 'N' ? static_cast<const void*>(s.last_pos) : &s.key;
  s.file_has_pattern = s.cur_ctx->pattern != 0 ? 1 : 0;
  address_cache_bypass = s.file_has_pattern;
  ADDR_DETAIL& d = s.rec->detail;
  if (address_file_op(s.read_letter, argument, &d) != 0) return 1;
  std::memcpy(s.last_pos, &d.block, sizeof s.last_pos);
  ++s.cur_ctx->nread;
  // A read may land outside the wanted range, so the key is compared here; the mismatching record
  // has already been counted in nread.
  if (std::memcmp(d.key, &s.key, ADDRESS_RECORD_KEY_SIZE) != 0) {
    trace_add(nullptr, TRACE_KEY_MISMATCH, &d.block);
    return 1;
  }
  const bool route = d.rec_type_bits == REC_HIGHWAY_CONTRACT || d.rec_type_bits == REC_RURAL_ROUTE;
  // Records with number key FF end a range that was started below FF; scan_route_records fetches
  // them in its second pass.
  if ((route || is_military_code(d.key[3]) != 0) && d.number_key[0] == 0xFF && s.key.number[0] != 0xFF) {
    trace_add(nullptr, TRACE_ROUTE_SEQUENCE, &d.block);
    return 1;
  }
  return 0;
}

void scan_route_records() {
  SCAN_STATE& s = scan_state();
  MATCH_CTX& k = *s.cur_ctx;
  k.pattern = PATTERN_ROUTE_SCAN;
  std::memcpy(s.key.finance, k.finance, sizeof s.key.finance);
  std::memcpy(s.key.phonetic, s.cur_addr->namekey, sizeof s.key.phonetic);
  const std::int32_t word = 0;
  std::uint8_t memory[2] = {0, 0};
  // The 00 pass is made when the stack is empty. Its candidates are demoted afterwards, so
  // PickWinner passes over them and a hit of the FF pass can win, while their stack entries remain
  // as possible answers.
  if (s.stack_count == 0) {
    std::memset(s.key.number, 0x00, sizeof s.key.number);
    ScanKeyRange(&word, memory, false);
    for (int i = 0; i < CANDIDATE_SLOTS; ++i) {
      if (k.slots[i].slotstate == SLOT_CANDIDATE) k.slots[i].slotstate = SLOT_DEMOTED;
    }
  }
  std::memset(s.key.number, 0xFF, sizeof s.key.number);
  constexpr std::uint16_t kRouteClearedFlags = 0x0700;
  scan_values().best_full.flags &= static_cast<std::uint16_t>(~kRouteClearedFlags);
  scan_values().best_street.flags &= static_cast<std::uint16_t>(~kRouteClearedFlags);
  memory[0] = memory[1] = 0;
  ScanKeyRange(&word, memory, false);
}

int scan_patterns() {
  SCAN_STATE& s = scan_state();
  PARSED_ADDR& p = *s.cur_addr;
  g_scan_run.kept = p;
  s.scan_word = 0;
  g_scan_run.memory[0] = g_scan_run.memory[1] = 0;
  reset_scan(1);
  const int finances = ScanFinanceCount();
  // Without a primary number, a route or military address may be settled by the route scan inside
  // the classification; the patterns are skipped once that gives more than a multiple result.
  if (ScanIsRouteOrMilitary(p) && (p.have & kScanHavePrimary) == 0) {
    for (int i = 0; i < finances; ++i) {
      ScanUseFinance(i);
      if (classify_scan_result() != 0 && s.cur_ctx->retcc > RESULT_MULTIPLE) return 1;
    }
  }
  if ((p.have & (kScanHaveStreet | kScanHavePrimary)) == 0 && p.dlvkind != kScanDlvGeneral) {
    return classify_scan_result();
  }
  bool restore = false;
  for (int i = 0; i < finances; ++i) {
    ScanUseFinance(i);
    reset_scan(0);
    g_scan_run.memory[0] = 0;
    if (!ScanFinancePatterns(&restore)) return 0;
  }
  RestoreKeptParse(restore);
  return classify_scan_result();
}

std::int32_t scan_address_records(PARSED_ADDR* parsed, MATCH_CTX* match) {
  SCAN_STATE& s = scan_state();
  s.cur_addr = parsed;
  s.cur_ctx = match;
  s.rec = &s.rec_buf;
  if (g_scan_run.aborted) {
    EndAbortedScan(*match);
    return 0;
  }
  scan_patterns();
  CANDIDATE_REC& best = match->slots[0];
  std::memcpy(match->finance, best.detail.key, sizeof match->finance);
  if (match->retcc >= RESULT_MULTIPLE && (best.detail.flags_f & kScanUniqueZip) == 0 &&
      (parsed->ppre1[0] != '\0' || parsed->ppst2[0] != '\0')) {
    if (directional_conflict(&best, parsed, 1) != 0 || directional_conflict(&best, parsed, 0) != 0) {
      match->retcc = RESULT_MULTIPLE;
      match->scanflags |= 0x01;
      match->respkind = 0;
    }
  }
  if (match->retcc <= RESULT_NOT_FOUND) return 0;
  // Looks up the record's own pattern, not match->pattern, which later patterns may have
  // overwritten since the record was found.
  const PATTERN_REC* row = FindPattern(best.pattern);
  if (row == nullptr) return 0;
  match->pattern = static_cast<std::uint8_t>(row->id);
  int mode = 'M';
  if (row->id == 32 && match->retcc == RESULT_DEFAULT) mode = 'R';
  if (row->id == 25) s.run_flags |= RUN_SECONDARY_FITS | RUN_PRIMARY_FITS;
  row->handler(mode, &s.scan_word);
  return 0;
}

}  // namespace zemmitt
