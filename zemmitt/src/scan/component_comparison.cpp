// Directional and suffix comparison of the record evaluation.
#include "scan/component_comparison.h"

#include <algorithm>
#include <cstring>

#include "lookup/engine_dispatch.h"
#include "rules/directional_firm_words.h"
#include "scan/scan_state.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

bool ComponentEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

bool ComponentEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Equal over the length of the shorter text.
bool ComponentPrefixEqual(const char* a, const char* b) {
  // Only the shorter text is compared, so ST agrees with STREET while AVE and AVN do not agree. An
  // empty text gives length 0 and agrees with whatever it is compared to.
  const std::size_t n = std::min(std::strlen(a), std::strlen(b));
  return std::strncmp(a, b, n) == 0;
}

// The record is looked up anew on every call, so scan_state().rec must point to a buffer before
// any comparison that sets flags or adds penalties.
WEIGHT_REC& ComponentWeight() { return scan_state().rec->wfull; }

// Reached only after an inner component was compared and found equal; when neither side has one,
// the callers return 0 earlier and the flag stays as it was.
int ComponentsAgree() {
  ComponentWeight().flags &= static_cast<std::uint16_t>(~WFLAG_NO_INNER_COMPARED);
  return 0;
}

struct LeadingTypeWord {
  const char* first[2];
  const char* second[2];
};

// The columns are not alike: the first text needs a blank after the word, while the second may end
// right after AVENUE, AVE or CIRCLE. AVENUE B with AVENUE answers 1, but with the two exchanged
// the answer is 0.
constexpr LeadingTypeWord kLeadingTypeWords[] = {
    {{"AVENUE ", "AVE "}, {"AVENUE", "AVE"}},
    {{"CALLE ", "CLL "}, {"CALLE ", "CLL "}},
    {{"CIRCLE ", "CIR "}, {"CIRCLE", "CIR "}},
    {{"COURT ", nullptr}, {"COURT ", nullptr}},
};

bool BeginsWithOneOf(const char* text, const char* const (&prefixes)[2]) {
  for (const char* prefix : prefixes) {
    if (prefix != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0) return true;
  }
  return false;
}

}  // namespace

int match_inner_directional(char* record_outer, const char* record_inner, char* input_outer, const char* input_inner) {
  if (ComponentEmpty(record_inner)) {
    // Nothing was compared here, so the flag is left alone.
    if (ComponentEmpty(input_inner)) return 0;
    if (!ComponentEqual(record_outer, input_inner)) return 1;
  } else if (!ComponentEmpty(input_inner)) {
    if (!ComponentEqual(record_inner, input_inner)) return 1;
  } else {
    // The record's inner directional may stand as the input's outer one. On a match that copy is
    // emptied, because it is now used up and must not count a second time.
    if (!ComponentEqual(record_inner, input_outer)) return 1;
    input_outer[0] = '\0';
  }
  return ComponentsAgree();
}

int match_inner_suffix(char* record_suffix, const char* record_sufname, char* input_suffix, const char* input_psuf1) {
  const bool recordInner = !ComponentEmpty(record_sufname);
  const bool inputInner = !ComponentEmpty(input_psuf1);
  if (recordInner && inputInner) {
    if (!ComponentPrefixEqual(record_sufname, input_psuf1)) return 1;
  } else if (recordInner) {
    // With no inner suffix in the input its outer suffix is tried, this time in full length, and
    // emptied once it has served.
    if (!ComponentEqual(record_sufname, input_suffix)) return 1;
    input_suffix[0] = '\0';
  } else if (!inputInner) {
    return 0;
  } else if (!ComponentPrefixEqual(record_suffix, input_psuf1)) {
    return 1;
  }
  return ComponentsAgree();
}

int match_swapped_directional(char* record_pre, char* record_post, char* input_pre, char* input_post) {
  char* record_side = nullptr;
  char* input_side = nullptr;
  // A swap needs exactly one directional on each side, in opposite places: record N before the
  // name and input N after it. If either side has both, or the two stand in the same place, the
  // answer is 1.
  if (!ComponentEmpty(record_pre) && ComponentEmpty(record_post) && !ComponentEmpty(input_post) &&
      ComponentEmpty(input_pre)) {
    record_side = record_pre;
    input_side = input_post;
  } else if (!ComponentEmpty(record_post) && ComponentEmpty(record_pre) && !ComponentEmpty(input_pre) &&
             ComponentEmpty(input_post)) {
    record_side = record_post;
    input_side = input_pre;
  } else {
    return 1;
  }
  if (!ComponentEqual(record_side, input_side)) return 1;
  // Emptied only after the texts proved equal, so a failed comparison leaves all four buffers
  // unchanged.
  record_side[0] = input_side[0] = '\0';
  ComponentWeight().flags |= WFLAG_SWAPPED_DIRECTIONAL;
  return 0;
}

void weigh_component(const char* record_value, const char* input_value, char* common, int width) {
  WEIGHT_REC& w = ComponentWeight();
  const bool recordHas = !ComponentEmpty(record_value);
  const bool inputHas = !ComponentEmpty(input_value);
  if (recordHas && !inputHas) {
    ++w.missing;
    ++w.penalty;
    // The common value is built over several records: the first one stores its value, an equal one
    // keeps it, a different one empties it. N, N, S gives N, N, empty; empty is not COMMON_UNSET,
    // so it stays empty from then on.
    if (common[0] == COMMON_UNSET) {
      bounded_copy(common, record_value, static_cast<std::size_t>(width));
    } else if (!ComponentEqual(common, record_value)) {
      common[0] = '\0';
    }
  } else if (recordHas) {
    if (!ComponentEqual(record_value, input_value)) {
      ++w.mismatch;
      w.penalty = static_cast<std::uint16_t>(w.penalty + 4);
    }
  } else if (!inputHas) {
    // A record without the component rules out a value common to all, so the marker or stored
    // value is cleared.
    common[0] = '\0';
  } else {
    ++w.extra;
    w.penalty = static_cast<std::uint16_t>(w.penalty + 4);
  }
}

int directional_conflict(const CANDIDATE_REC* record, const PARSED_ADDR* parsed, int pre) {
  const char* d = pre != 0 ? parsed->ppre1 : parsed->ppst2;
  // A secondary number that reads as a directional stands in for a missing post-directional, but
  // only when there is no secondary line.
  if (pre == 0 && d[0] == '\0' && parsed->psnum[0] != '\0' && parsed->secline[0] == '\0' &&
      directional_match(parsed->psnum, -1, 1, nullptr) != 0) {
    d = parsed->psnum;
  }
  const char* r = pre != 0 ? record->detail.pre_dir1 : record->detail.post_dir2;
  if (d[0] == '\0' || r[0] == '\0') return 0;
  // A single input letter must occur in the record's directional: N accepts NE and conflicts with
  // S. A longer input must contain the record's: NE accepts N or E and conflicts with NW.
  const bool conflict = d[1] == '\0' ? std::strchr(r, d[0]) == nullptr : std::strstr(d, r) == nullptr;
  if (!conflict) return 0;
  if (pre == 0) *engine_call_flags() |= ENGINE_CALL_POSTDIR_CONFLICT;
  return 1;
}

int shares_leading_type_word(const char* a, const char* b) {
  for (const LeadingTypeWord& row : kLeadingTypeWords) {
    if (BeginsWithOneOf(a, row.first) && BeginsWithOneOf(b, row.second)) return 1;
  }
  return 0;
}

}  // namespace zemmitt
