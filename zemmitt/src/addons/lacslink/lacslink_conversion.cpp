// The LACSLink conversion of an address inquiry.
#include "addons/lacslink/lacslink_conversion.h"

#include <cstring>

#include "addons/lacslink/lacslink_candidates.h"
#include "addons/lacslink/lacslink_engine.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "lookup/inquiry_steps.h"
#include "lookup/last_line_validation.h"
#include "lookup/xref_dpc_lookup.h"
#include "platform/ascii.h"
#include "rules/word_tables.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::size_t kLlkKeyLength = 55;
constexpr std::size_t kLlkZipLength = 5;
constexpr std::size_t kLlkLineInKey = 50;
constexpr std::size_t kLlkDesignatorMax = 4;
constexpr std::uint8_t kLlkLacsStatus = 0x20;  // flags_f: the record is marked for LACSLink
constexpr std::uint8_t kLlkValueNine = 9;
constexpr std::uint8_t kLlkNoHint = 254;
constexpr std::size_t kLlkPrimaryForHalf = 7;
constexpr std::size_t kLlkCodeDigits = 11;
constexpr std::size_t kLlkZip4Digits = 9;
constexpr std::uint8_t kLlkUnitfmtWithoutNumber = 0x10;  // unitfmt: a designator that takes no number
constexpr std::uint8_t kLlkUnitfmtDesignator = 0x80;    // unitfmt: a designator with its number
constexpr std::uint8_t kLlkCtlUniqueZip = 0x40;
constexpr int kLlkScratchSlots = 128;

// The records of a new code, with their positions, found apart from the
// match context's own.
struct LlkScratch {
  CANDIDATE_REC slots[kLlkScratchSlots];
  STACK_ENTRY stack[RESPONSE_STACK_SIZE];
};

LlkScratch& llk_scratch() {
  static LlkScratch scratch;
  return scratch;
}

// The key: 55 characters, the ZIP Code and the line's first 50, blank-padded.
void LlkBuildKey(LLK_QUERY& q, const char* line) {
  std::memset(q.key, ' ', kLlkKeyLength);
  q.key[kLlkKeyLength] = '\0';
  std::memcpy(q.key, q.zip, strnlen(q.zip, kLlkZipLength));
  std::memcpy(q.key + kLlkZipLength, line, strnlen(line, kLlkLineInKey));
}

bool LlkProbeKey(LLK_QUERY& q, LLK_RESULT& r) {
  lacslink_digest(kLlkKeyLength, q.key, r.digests[0]);
  return llk_probe() == 1;
}

// Qualification: 1 with the verify mark, 2 without it, 0 not qualified.
int LlkQualify(const ENGINE_REQ* request, const MATCH_CTX* match) {
  const std::uint8_t code = request->retcc;
  const ADDR_DETAIL& first = match->slots[0].detail;
  if (code <= RESULT_MULTIPLE) return 1;
  if ((first.flags_f & kLlkLacsStatus) != 0) {
    llk_set_footnote("LI");
    return 2;
  }
  if (code == RESULT_DEFAULT && (first.rec_type_bits == REC_HIGHWAY_CONTRACT || first.rec_type_bits == REC_RURAL_ROUTE)) {
    return 1;
  }
  return 0;
}

// The query of the inquiry; false when it has no ZIP Code.
bool LlkBuildQuery(const PARSED_ADDR* parsed, const ENGINE_REQ* request, const MATCH_CTX* match, LLK_QUERY& q) {
  const char* designator = parsed->punit;
  if (request->retcc == RESULT_EXACT || request->retcc == RESULT_DEFAULT) {
    const ADDR_DETAIL& first = match->slots[0].detail;
    bounded_copy_prefix(q.zip, first.zip_code, kLlkZipLength, sizeof q.zip);
    bounded_copy(q.dline, request->dadl1, sizeof q.dline);
    if (first.unit[0] != '\0') designator = first.unit;
  } else {
    bounded_copy_prefix(q.zip, parsed->zip, kLlkZipLength, sizeof q.zip);
    bounded_copy(q.dline, request->sadl1[0] != '\0' ? request->sadl1 : parsed->adl1, sizeof q.dline);
  }
  if (q.zip[0] == '\0') return false;
  llk_mark_line(q.dline, designator, q.marked);
  LlkBuildKey(q, q.marked);
  return true;
}

// The attempt: the key, and without a hit the key without the secondary
// part. True when the tables hold one of them.
bool LlkAttempt(const PARSED_ADDR* parsed, const ENGINE_REQ* request, const MATCH_CTX* match, bool verify) {
  LLK_QUERY& q = llk_query();
  LLK_RESULT& r = llk_result();
  if (!LlkBuildQuery(parsed, request, match, q) || (verify && llk_load_strname_group(q) == 0)) {
    r.flags |= LLK_FLAG_NOT_SUBMITTED;
    return false;
  }
  if (LlkProbeKey(q, r)) return true;
  if (parsed->psnum[0] == '\0') return false;
  char cut[sizeof q.marked];
  bounded_copy(cut, q.marked, sizeof cut);
  char* at = std::strchr(cut, '#');
  if (at == nullptr) at = std::strstr(cut, parsed->psnum);
  if (at == nullptr) return false;
  *at = '\0';
  LlkBuildKey(q, cut);
  if (!LlkProbeKey(q, r)) return false;
  r.flags |= LLK_FLAG_SECONDARY_DROPPED;
  return true;
}

// The records of the new code (translated through llk_x11 when it has
// none) into the scratch area; their number, 0 with flag 0x0008.
int LlkFindRecords(LLK_RESULT& r, LlkScratch& s) {
  std::int16_t count = 0;
  int found = xref_dpc_lookup(r.new_code, s.slots, nullptr, s.stack, &count);
  if (found > 0) return found;
  if (llk_translate_x11() != 0) {
    r.flags |= LLK_FLAG_NO_RECORD;
    return 0;
  }
  r.flags |= LLK_FLAG_TRANSLATED;
  found = xref_dpc_lookup(r.translated, s.slots, nullptr, s.stack, &count);
  if (found == 0) r.flags |= LLK_FLAG_NO_RECORD;
  return found;
}

void LlkAppend(char* field, std::size_t size, const char* text) { bounded_append(field, text, size); }

// The standardization that follows builds the delivery line from the parsed
// input and the record's numbers: a designator that takes no number is
// carried there the way the parser carries one from an input line (as the
// secondary text, marked as a unit without number), so that it stays on the
// new address.
void LlkShowUnitWithoutNumber(PARSED_ADDR* parsed, CANDIDATE_REC& chosen, const char* hint) {
  bounded_copy(chosen.msnum, hint, sizeof chosen.msnum);
  parsed->punit[0] = '\0';
  parsed->unitfmt = static_cast<std::uint8_t>((parsed->unitfmt & ~kLlkUnitfmtDesignator) | kLlkUnitfmtWithoutNumber);
}

// Attaches the hint to the chosen record (scratch slot 0).
void LlkPlaceHint(PARSED_ADDR* parsed, CANDIDATE_REC& chosen, const LLK_RESULT& r) {
  const char* hint = r.hint;
  const std::size_t length = std::strlen(hint);
  if (length == 0 || (r.flags & LLK_FLAG_CHOSEN_BY_SECONDARY) != 0 || r.hint_code == kLlkNoHint ||
      chosen.msnum[0] != '\0') {
    return;
  }
  if (std::strcmp(hint, "1/2") == 0) {
    if (std::strlen(chosen.mpnum) < kLlkPrimaryForHalf) LlkAppend(chosen.mpnum, sizeof chosen.mpnum, " 1/2");
    return;
  }
  if (length > 1 || !platform::ascii::IsLetter(hint[0])) {
    const WORD_TABLE_ROW* row = word_lookup(hint);
    if (row != nullptr && row->code == '3' && row->second_code == 'S') {
      bounded_copy(chosen.detail.unit, hint, sizeof chosen.detail.unit);
      LlkShowUnitWithoutNumber(parsed, chosen, hint);
    } else {
      bounded_copy(parsed->punit, "#", sizeof parsed->punit);
      bounded_copy(chosen.msnum, hint, sizeof chosen.msnum);
    }
    return;
  }
  const std::size_t primary = std::strlen(chosen.mpnum);
  if (primary > 0 && chosen.mpnum[primary - 1] == hint[0]) return;
  char key[kLlkZip4Digits + 1] = {};
  std::memcpy(key, (r.flags & LLK_FLAG_TRANSLATED) != 0 ? r.translated : r.new_code, kLlkZip4Digits);
  if (llk_leftrite_code(key) == 'R') {
    bounded_copy(parsed->punit, "#", sizeof parsed->punit);
    LlkAppend(chosen.msnum, sizeof chosen.msnum, hint);
  } else {
    LlkAppend(chosen.mpnum, sizeof chosen.mpnum, hint);
  }
}

// Standardizes the inquiry again on the new match (response-stack entry 0).
void LlkStandardizeAgain(ENGINE_REQ* request, MATCH_CTX* match) {
  const char operation = request->operation;
  const char mode = request->mode;
  char line1[sizeof request->iadl1];
  std::memcpy(line1, request->iadl1, sizeof line1);
  request->operation = REQUEST_STANDARDIZE;
  request->mode = REQUEST_MODE_INQUIRY;
  request->iadl1_max = request->iadl2_max = request->iadl3_max = static_cast<std::int8_t>(INPUT_LINE_MAX);
  request->pflags[PFLAG_UNITFMT] &= static_cast<std::uint8_t>(~PFLAG_XREF_LISTED);
  request->iadl1[0] = '\0';
  // The one answer is entry 0; the stack-index check of 'S' needs it counted.
  if (request->respn < 1) request->respn = 1;
  const bool unique = (match->ctlflags & kLlkCtlUniqueZip) != 0;
  if (unique) match->ctlflags &= static_cast<std::uint8_t>(~kLlkCtlUniqueZip);
  zip4_engine_dispatch(request);
  if (unique) match->ctlflags |= kLlkCtlUniqueZip;
  request->operation = operation;
  request->mode = mode;
  std::memcpy(request->iadl1, line1, sizeof line1);
}

// Applies the conversion of a key found.
void LlkConvert(PARSED_ADDR* parsed, ENGINE_REQ* request, MATCH_CTX* match) {
  LLK_RESULT& r = llk_result();
  r.value = 0;
  for (int t = 4; t >= 0; --t) r.value = r.value * 254 + static_cast<std::uint64_t>(r.probe[t] - 1);
  if (r.value == kLlkValueNine) {
    r.flags |= LLK_FLAG_VALUE_NINE;
    return;
  }
  print_message(r.new_code, sizeof r.new_code, "%011llu", static_cast<unsigned long long>(r.value));
  r.new_code[kLlkCodeDigits] = '\0';
  LlkScratch& s = llk_scratch();
  const int found = LlkFindRecords(r, s);
  if (found == 0) return;
  r.hint_code = r.probe[5];
  if (r.hint_code == kLlkNoHint) {
    bounded_copy(r.hint, "        ", sizeof r.hint);
  } else {
    const char* word = llk_hint_word(r.hint_code);
    bounded_copy(r.hint, word != nullptr ? word : "", sizeof r.hint);
  }
  CANDIDATE_REC* ownSlots = match->slots;
  STACK_ENTRY* ownStack = match->stack;
  match->slots = s.slots;
  match->stack = s.stack;
  const int taken = found > 1 ? choose_lacslink_candidate(parsed, match, found) : take_candidate(parsed, match, 0);
  match->slots = ownSlots;
  match->stack = ownStack;
  if (taken != 0) return;
  LlkPlaceHint(parsed, s.slots[0], r);
  std::memcpy(ownSlots, s.slots, sizeof(CANDIDATE_REC) * CANDIDATE_SLOTS);
  std::memcpy(ownStack, s.stack, sizeof s.stack);
  LlkStandardizeAgain(request, match);
}

}  // namespace

void llk_mark_line(const char* line, const char* designator, char* out) {
  constexpr std::size_t kOut = sizeof LLK_QUERY::marked;
  bounded_copy(out, line, kOut);
  const std::size_t d = designator != nullptr ? std::strlen(designator) : 0;
  if (d == 0 || d > kLlkDesignatorMax) return;
  char pattern[kLlkDesignatorMax + 3] = " ";
  bounded_append_two(pattern, designator, " ", sizeof pattern);
  const std::size_t n = std::strlen(out);
  const std::size_t p = d + 2;
  for (std::size_t at = n >= p + 1 ? n - p - 1 : 0; at >= 1 && n >= p + 2; --at) {
    if (std::memcmp(out + at, pattern, p) != 0) continue;
    char rest[kOut];
    bounded_copy(rest, out + at + p, sizeof rest);
    out[at] = '\0';
    bounded_append_two(out, " # ", rest, kOut);
    return;
  }
}

int llk_lookup(PARSED_ADDR* parsed, ENGINE_REQ* request, MATCH_CTX* match) {
  if (parsed == nullptr || request == nullptr || match == nullptr) return -1;
  request->llk_ind = ' ';
  if (engine_state().open_count <= 0 || llk_is_open() == 0 || llk_is_unavailable() != 0) return -1;
  llk_query() = LLK_QUERY{};
  llk_result() = LLK_RESULT{};
  llk_set_footnote("");
  const int qualified = LlkQualify(request, match);
  if (qualified == 0) return -1;
  if (LlkAttempt(parsed, request, match, qualified == 1)) {
    llk_result().flags |= LLK_FLAG_FOUND;
    LlkConvert(parsed, request, match);
  }
  set_lacslink_result(request, llk_result().flags);
  return 0;
}

}  // namespace zemmitt
