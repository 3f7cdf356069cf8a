// The matching engine's operations for the LACSLink conversion.
#include "addons/lacslink/lacslink_candidates.h"

#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/dpv_binding.h"
#include "data/keys.h"
#include "scan/similarity_score.h"
#include "support/config.h"
#include "support/sha2subs.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kLacsAliasFlag = 0x08;      // flags_d: an alias record
constexpr std::uint8_t kLacsPoBoxDelivery = 0x04;  // dlvkind: a PO Box
// lacs_words sizes its buffer from both limits: 12 slots of 30 characters, 360 bytes on the stack.
constexpr int kLacsLineWordWidth = 30;
constexpr int kLacsLineWords = 12;
constexpr int kLacsSimilarEnough = 80;

bool lacs_is_alias(const CANDIDATE_REC& c) { return (c.detail.flags_d & kLacsAliasFlag) != 0; }

// The count stops at the field width, so a field filled to its last byte needs no terminator.
int lacs_length(const char* text, std::size_t width) { return static_cast<int>(strnlen(text, width)); }

// True when text ends with tail (text at least as long).
bool lacs_ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The one non-alias candidate of the first n for which test holds; -1 when
// none or more than one.
template <typename Test>
int lacs_single(const MATCH_CTX& context, int n, Test test) {
  int found = -1;
  for (int k = 0; k < n; ++k) {
    const CANDIDATE_REC& c = context.slots[k];
    if (lacs_is_alias(c) || !test(c)) continue;
    // A second match ends the search: two fitting records leave this rule undecided, and
    // lacs_choose goes on to its next rule.
    if (found >= 0) return -1;
    found = k;
  }
  return found;
}

// Rule for PO Boxes: the longer box number that ends with the shorter ones.
int lacs_choose_box(const MATCH_CTX& context, int n) {
  std::size_t shortest = std::strlen(context.slots[0].mpnum);
  for (int k = 1; k < n; ++k) {
    if (!lacs_is_alias(context.slots[k])) shortest = std::min(shortest, std::strlen(context.slots[k].mpnum));
  }
  // With 12 in slot 0 and 112 in slot 1, shortest is 2, the last two digits agree and 112 is
  // longer, so slot 1 becomes best and the choice is decided.
  int best = 0;
  bool decided = false;
  for (int k = 1; k < n; ++k) {
    if (lacs_is_alias(context.slots[k])) continue;
    const std::string mine(context.slots[k].mpnum);
    const std::string theirs(context.slots[best].mpnum);
    // A number as long as the best one makes a tie and withdraws the decision; a longer number
    // later in the list can still restore it.
    if (mine.size() == theirs.size()) {
      decided = false;
    } else if (mine.compare(mine.size() - shortest, shortest, theirs, theirs.size() - shortest, shortest) == 0 &&
               mine.size() > theirs.size()) {
      best = k;
      decided = true;
    }
  }
  return decided ? best : -1;
}

// The reset comes first so that nothing set for the previous candidate stays in the request; only
// the answer Y counts as a confirmation.
bool lacs_dpv_confirms(const CANDIDATE_REC& c, const char* zip4) {
  dpv_reset_request(nullptr);
  dpv_set_primary(nullptr, c.mpnum);
  dpv_set_secondary(nullptr, c.msnum);
  dpv_set_unit(nullptr, c.detail.unit);
  dpv_set_record_type(nullptr, c.detail.rec_type_bits);
  dpv_set_zip4(nullptr, zip4);
  dpv_set_match_code(nullptr, RESULT_EXACT);
  return dpv_get_code(nullptr, 0) == 'Y';
}

// The candidate the rules choose, -1 when none; may set result flags.
int lacs_choose(const PARSED_ADDR& parsed, const MATCH_CTX& context, int n, LLK_RESULT& result) {
  const std::string hint(result.hint, strnlen(result.hint, sizeof result.hint));
  const int length = static_cast<int>(hint.size());
  // An empty hint also counts as all blanks, since the test passes on length zero. Such hints, and
  // hints of letters alone, favour a single record whose primary number is digits throughout.
  if (llk_all_blanks(hint.c_str(), length) != 0 || llk_all_letters(hint.c_str(), length) != 0) {
    const int k = lacs_single(context, n, [](const CANDIDATE_REC& c) {
      return llk_all_digits(c.mpnum, lacs_length(c.mpnum, sizeof c.mpnum)) != 0;
    });
    if (k >= 0) return k;
  }
  if ((parsed.dlvkind & kLacsPoBoxDelivery) != 0) {
    const int k = lacs_choose_box(context, n);
    if (k >= 0) return k;
  }
  if (!hint.empty()) {
    // The hint is compared with the end of the secondary number, and with the primary number only
    // when the record has no secondary.
    const int k = lacs_single(context, n, [&hint](const CANDIDATE_REC& c) {
      const std::string secondary(c.msnum, strnlen(c.msnum, sizeof c.msnum));
      return lacs_ends_with(secondary.empty() ? std::string(c.mpnum, strnlen(c.mpnum, sizeof c.mpnum)) : secondary, hint);
    });
    if (k >= 0) {
      // The flag tells LlkPlaceHint that the record already carries the hint, so it is not
      // attached a second time.
      result.flags |= LLK_FLAG_CHOSEN_BY_SECONDARY;
      return k;
    }
  }
  if (config_value_is("DPVFLAG", -1, "Y", -1) != 0) {
    char zip4[10] = {};
    // The records came from the translated code if there was a translation, so the ZIP+4 must come
    // from the same one. Only its first nine characters are taken, and the zeroed tenth byte ends
    // the text.
    const char* code = (result.flags & LLK_FLAG_TRANSLATED) != 0 ? result.translated : result.new_code;
    std::memcpy(zip4, code, strnlen(code, 9));
    const int k = lacs_single(context, n, [&zip4](const CANDIDATE_REC& c) { return lacs_dpv_confirms(c, zip4); });
    if (k >= 0) return k;
  }
  return -1;
}

// The words of a text split at blanks.
std::vector<std::string> lacs_words(const char* text) {
  std::vector<std::string> words;
  char slots[kLacsLineWordWidth * kLacsLineWords] = {};  // words are not terminated in their slots
  const int count = split_fixed_words(text, " ", 1, slots, kLacsLineWordWidth, sizeof slots);
  for (int i = 0; i < count; ++i) {
    const char* slot = slots + i * kLacsLineWordWidth;
    words.emplace_back(slot, strnlen(slot, kLacsLineWordWidth));
  }
  return words;
}

// The parts are joined in the order they have on a delivery line, and empty parts are left out so
// that they cannot upset the word-by-word comparison. A name of several words gives one element
// for each.
std::vector<std::string> lacs_entry_words(const LLK_STREET& e) {
  std::vector<std::string> words;
  if (e.predir[0] != '\0') words.emplace_back(e.predir);
  for (std::string& word : lacs_words(e.name)) words.push_back(std::move(word));
  if (e.suffix[0] != '\0') words.emplace_back(e.suffix);
  if (e.postdir[0] != '\0') words.emplace_back(e.postdir);
  return words;
}

// The entry's words in order at the start of the line's words; a first word
// that differs may instead be similar to the line's second word (a house
// number before it) when the line has more words.
bool lacs_entry_matches(const std::vector<std::string>& entry, const std::vector<std::string>& line) {
  if (entry.size() > line.size()) return false;
  std::size_t shift = 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == line[i + shift]) continue;
    if (i != 0 || line.size() <= entry.size()) return false;
    if (similarity_score(entry[0].c_str(), line[1].c_str()) < kLacsSimilarEnough) return false;
    shift = 1;
  }
  return true;
}

}  // namespace

// The slots and stack are whichever ones the context points at; during a conversion these are the
// scratch records, so the inquiry's own are untouched here. The number key is rebuilt last, from
// the primary number now in slot 0.
int take_candidate(PARSED_ADDR* parsed, MATCH_CTX* context, int i) {
  if (i != 0) {
    std::memcpy(&context->slots[0], &context->slots[i], sizeof(CANDIDATE_REC));
    std::memcpy(&context->stack[0], &context->stack[i], sizeof(STACK_ENTRY));
  }
  context->retcc = RESULT_EXACT;
  context->slots[0].slotstate = SLOT_CANDIDATE;
  number_key(context->slots[0].mpnum, parsed->numkey);
  return 0;
}

// The hint, flags and codes are read from the engine's shared result, so LlkConvert must fill them
// before this call. A count of zero or less is treated as no choice.
int choose_lacslink_candidate(PARSED_ADDR* parsed, MATCH_CTX* context, int n) {
  LLK_RESULT& result = llk_result();
  const int k = n > 0 ? lacs_choose(*parsed, *context, n, result) : -1;
  if (k < 0) {
    result.flags |= LLK_FLAG_NOT_CHOSEN;
    return -1;
  }
  take_candidate(parsed, context, k);
  return 0;
}

int street_in_lacslink_list(const LLK_STREET* entries, int count, const LLK_QUERY& query) {
  const std::vector<std::string> line = lacs_words(query.marked);
  const char* zip = query.zip;
  bool seen_own_zip = false;
  int outcome = 1;
  for (int i = 0; i < count; ++i) {
    const LLK_STREET& e = entries[i];
    // Only the last two digits are compared, because the caller's group shares the first three.
    // For 12345, an entry of 12344 or 12346 is passed over, while 12350 ends the search, as does
    // another ZIP Code after the own one.
    if (e.zip[3] != zip[3] || e.zip[4] != zip[4]) {
      if (e.zip[3] > zip[3] || seen_own_zip) return 0;
      outcome = 0;
      continue;
    }
    seen_own_zip = true;
    if (lacs_entry_matches(lacs_entry_words(e), line)) return 1;
    outcome = 0;
  }
  return outcome;
}

// Serves both for the 55-character key and for llk_probe, which hashes one digest to get the next.
void lacslink_digest(std::size_t n, const void* bytes, std::uint8_t* out) {
  SHA256_CTX context;
  sha256_init(&context);
  sha256_update(&context, bytes, n);
  std::uint8_t digest[32];
  sha256_final(digest, &context);
  std::memcpy(out, digest, LLK_DIGEST_SIZE);
}

// The tests run by precedence, since flags can occur together: a key found without its secondary
// part whose records gave no choice returns 14, not 92. An inquiry that was not submitted leaves
// both fields as they were.
int set_lacslink_result(ENGINE_REQ* request, std::uint32_t flags) {
  if ((flags & LLK_FLAG_NOT_SUBMITTED) != 0) return 0;
  const char* code = "A ";
  char indicator = 'Y';
  if ((flags & LLK_FLAG_FOUND) == 0) {
    code = "00";
    indicator = 'N';
  } else if ((flags & (LLK_FLAG_NOT_CHOSEN | LLK_FLAG_NO_RECORD)) != 0) {
    code = "14";
  } else if ((flags & LLK_FLAG_VALUE_NINE) != 0) {
    code = "09";
  } else if ((flags & LLK_FLAG_SECONDARY_DROPPED) != 0) {
    code = "92";
    indicator = 'S';
  }
  std::memcpy(request->llk_rc, code, sizeof request->llk_rc);
  request->llk_ind = indicator;
  return 0;
}

int set_lacslink_result(ENGINE_REQ* request) { return set_lacslink_result(request, llk_result().flags); }

}  // namespace zemmitt
