// The search patterns that depend on where the address is or on one kind
// of street: Spanish street-name forms in Puerto Rico, a house number that
// absorbs a letter or a word, a two-number street name read as street and
// secondary number, a directional glued to a county or state road, and the
// components of the parse of the joined address lines.
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "rules/standardize.h"
#include "rules/suffix_unit_words.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kSpatRouteOrBox = 0x04 | 0x08 | 0x10;  // dlvkind
constexpr std::uint8_t kSpatHaveSecondary = 0x20;
constexpr std::uint8_t kSpatJoinedLinesDiffer = 0x80;  // notes3

struct SpatSpanishForm {
  const char* short_form;
  const char* long_form;
};

constexpr SpatSpanishForm kSpatSpanishForms[] = {
    {"STA", "SANTA"}, {"FCO", "FRANCISCO"}, {"FDZ", "FERNANDEZ"}, {"C.", "CALLE"},
    {"C/", "CALLE"},  {"C", "CALLE"},       {"CLL", "CALLE"},
};

constexpr const char* kSpatRoadPrefixes[] = {"COUNTY RD", "COUNTY HIGHWAY", "STATE RD", "STATE HIGHWAY"};

PARSED_ADDR& SpatParse() { return *scan_state().cur_addr; }

bool SpatPuertoRico(const PARSED_ADDR& p) { return std::strcmp(p.state, "PR") == 0; }

// The long form of a word of length n that is a short form, or null.
const char* SpatLongForm(const char* word, std::size_t n) {
  for (const SpatSpanishForm& f : kSpatSpanishForms) {
    if (std::strlen(f.short_form) == n && std::strncmp(word, f.short_form, n) == 0) return f.long_form;
  }
  return nullptr;
}

// The first word of ppnam that is a short form, replaced when the name
// still fits.
bool SpatReplaceShortForm(PARSED_ADDR& p) {
  const char* text = p.ppnam;
  for (std::size_t start = 0; text[start] != '\0';) {
    std::size_t end = start;
    while (text[end] != '\0' && text[end] != ' ') ++end;
    const char* longForm = SpatLongForm(text + start, end - start);
    // The replacement is made only if the name still fits: C LUNA grows to 6 - 1 + 5 = 10
    // characters as CALLE LUNA. Otherwise the next word is tried.
    if (longForm != nullptr && std::strlen(text) - (end - start) + std::strlen(longForm) <= sizeof p.ppnam - 1) {
      char rebuilt[sizeof p.ppnam];
      bounded_copy_prefix(rebuilt, text, start, sizeof rebuilt);
      bounded_append_two(rebuilt, longForm, text + end, sizeof rebuilt);
      bounded_copy(p.ppnam, rebuilt, sizeof p.ppnam);
      return true;
    }
    start = text[end] == ' ' ? end + 1 : end;
  }
  return false;
}

// The long form of the first word of psuf2 that is a short form, or null.
const char* SpatSuffixShortForm(const char* suffix) {
  for (std::size_t start = 0; suffix[start] != '\0';) {
    std::size_t end = start;
    while (suffix[end] != '\0' && suffix[end] != ' ') ++end;
    const char* longForm = SpatLongForm(suffix + start, end - start);
    if (longForm != nullptr) return longForm;
    start = suffix[end] == ' ' ? end + 1 : end;
  }
  return nullptr;
}

bool SpatStartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// strchr also finds the terminating null, so without the first test a null character would count
// as a member.
bool SpatIsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Removes the last n characters of ppnam.
void SpatCutEnd(PARSED_ADDR& p, std::size_t n) { p.ppnam[std::strlen(p.ppnam) - n] = '\0'; }

}  // namespace

// Takes the street name, suffixes, postdirectionals and secondary fields from the joined-lines
// parse, while ppnum and the predirectionals stay. The keys are made from p after the copies, so
// the number key still follows its own ppnum.
int pattern_line_c_parse(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = SpatParse();
  if ((p.notes3 & kSpatJoinedLinesDiffer) == 0) return 0;
  const PARSED_ADDR* joined = joined_lines_scratch();
  bounded_copy(p.ppst1, joined->ppst1, sizeof p.ppst1);
  bounded_copy(p.ppst2, joined->ppst2, sizeof p.ppst2);
  bounded_copy(p.psuf1, joined->psuf1, sizeof p.psuf1);
  bounded_copy(p.psuf2, joined->psuf2, sizeof p.psuf2);
  bounded_copy(p.ppnam, joined->ppnam, sizeof p.ppnam);
  bounded_copy(p.punit, joined->punit, sizeof p.punit);
  bounded_copy(p.punit2, joined->punit2, sizeof p.punit2);
  bounded_copy(p.psnum, joined->psnum, sizeof p.psnum);
  bounded_copy(p.psnum2, joined->psnum2, sizeof p.psnum2);
  pattern_set_both_keys();
  scan_state().verdict = 1;
  return 1;
}

int pattern_spanish_street_forms(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  if (mode != 'M' && scan_values().pass_entries != 0) {
    // A best record with weight 100 or more and no penalty ends the attempt; 'M' skips this test
    // so that the rewrite can be repeated once a record was found.
    const WEIGHT_REC& best = scan_state().cur_ctx->slots[0].wstreet;
    if (best.penalty == 0 && best.weight >= 100) return 0;
  }
  PARSED_ADDR& p = SpatParse();
  if (!SpatPuertoRico(p) || p.ppnam[0] == '\0' || std::strlen(p.ppnam) >= 25) return 0;
  // Three rewrites are tried in order and at most one is made: a short form in the name (C LUNA to
  // CALLE LUNA), one in psuf2 moved behind the name (SOL with C to SOL CALLE), or CALLE put in
  // front (SOL to CALLE SOL).
  if (!SpatReplaceShortForm(p)) {
    const char* longForm = SpatSuffixShortForm(p.psuf2);
    if (longForm != nullptr) {
      bounded_append_two(p.ppnam, " ", longForm, sizeof p.ppnam);
      p.psuf2[0] = '\0';
    } else if (!SpatStartsWith(p.ppnam, "CALLE")) {
      char prefixed[sizeof p.ppnam];
      bounded_copy_append(prefixed, "CALLE ", p.ppnam, sizeof prefixed);
      bounded_copy(p.ppnam, prefixed, sizeof p.ppnam);
    } else {
      // A name that already begins with CALLE gets no second one. The test compares letters, not
      // words, so CALLEJON counts too.
      return 0;
    }
  }
  pattern_set_both_keys();
  return 1;
}

int pattern_number_absorbs_name(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  if (mode == 'P' && scan_values().pass_entries != 0) return 0;
  PARSED_ADDR& p = SpatParse();
  char joined[2 * sizeof p.ppnam];
  // In Puerto Rico a one-letter postdirectional without a unit is read as the front of the house
  // number: B and 12 become B12, if both together have at most 9 characters.
  if (p.ppnum[0] != '\0' && p.ppst2[0] != '\0' && p.ppst2[1] == '\0' && p.punit[0] == '\0' && SpatPuertoRico(p)) {
    if (std::strlen(p.ppst2) + std::strlen(p.ppnum) > 9) return 0;
    bounded_copy_append(joined, p.ppst2, p.ppnum, sizeof joined);
    bounded_copy(p.ppnum, joined, sizeof p.ppnum);
    p.ppst2[0] = '\0';
  } else {
    if (p.ppnum[0] == '\0' || p.ppre1[0] != '\0' || p.ppre2[0] != '\0') return 0;
    // The name joins the number and the suffix takes over as street name: 12, A and AVE become
    // number 12 A (2 + 1 + 1 = 4 characters) and name AVENUE. A known suffix is required, or no
    // name would remain.
    char* field = p.psuf1[0] != '\0' ? p.psuf1 : p.psuf2;
    const int s = field[0] != '\0' ? suffix_match(field, -1, 1, nullptr) : 0;
    if (s == 0 || std::strlen(p.ppnum) + 1 + std::strlen(p.ppnam) > 9) return 0;
    bounded_copy_append_two(joined, p.ppnum, " ", p.ppnam, sizeof joined);
    bounded_copy(p.ppnum, joined, sizeof p.ppnum);
    bounded_copy(p.ppnam, suffix_text(s, 0), sizeof p.ppnam);
    field[0] = '\0';
  }
  pattern_set_both_keys();
  scan_state().verdict = 0;
  return 1;
}

int pattern_numbered_street_secondary(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = SpatParse();
  if (mode == 'P' && (SpatPuertoRico(p) || SpatStartsWith(p.zip, "006") || SpatStartsWith(p.zip, "007") ||
                      SpatStartsWith(p.zip, "009"))) {
    return 0;
  }
  // The last word moves to the secondary number if it and the text before it are both digit words:
  // 42 105 becomes name 42 and psnum 105, or psnum2 when psnum is taken.
  char* space = std::strrchr(p.ppnam, ' ');
  if (space == nullptr) return 0;
  const char* last = space + 1;
  const std::string_view before(p.ppnam, static_cast<std::size_t>(space - p.ppnam));
  if (std::strlen(last) >= 9 || !platform::ascii::IsDigitWord(last) || !platform::ascii::IsDigitWord(before)) {
    return 0;
  }
  bounded_copy(p.psnum[0] == '\0' ? p.psnum : p.psnum2, last, sizeof p.psnum);
  p.have |= kSpatHaveSecondary;
  *space = '\0';
  // ppnum is untouched, so renewing the name key is enough.
  pattern_set_name_key();
  scan_state().verdict = 0;
  return 1;
}

int pattern_road_directional(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = SpatParse();
  if ((p.dlvkind & kSpatRouteOrBox) != 0) return 0;
  bool road = false;
  for (const char* prefix : kSpatRoadPrefixes) road = road || SpatStartsWith(p.ppnam, prefix);
  if (!road) return 0;
  const std::size_t length = std::strlen(p.ppnam);
  // The shortest prefix, STATE RD, has 8 characters, so both indexes lie inside the name.
  const char t[3] = {p.ppnam[length - 2], p.ppnam[length - 1], '\0'};
  int result = 0;
  // COUNTY RD 12NE gives ppst2 NE and name COUNTY RD 12. t keeps the old letters, but the
  // one-letter step below then changes nothing, because ppst2 is filled and result is 1.
  if (p.ppst2[0] == '\0' && (std::strcmp(t, "NE") == 0 || std::strcmp(t, "SE") == 0 || std::strcmp(t, "NW") == 0 ||
                             std::strcmp(t, "SW") == 0)) {
    bounded_copy(p.ppst2, t, sizeof p.ppst2);
    SpatCutEnd(p, 2);
    result = 1;
  }
  // N counts only after a digit, since otherwise a road name that merely ends in N would lose a
  // letter.
  if ((platform::ascii::IsDigit(t[0]) && t[1] == 'N') || SpatIsOneOf(t[1], "SEW")) {
    if (p.ppst2[0] == '\0') {
      p.ppst2[0] = t[1];
      p.ppst2[1] = '\0';
      SpatCutEnd(p, 1);
      result = 1;
    } else if (SpatIsOneOf(t[1], "NS") && SpatIsOneOf(p.ppst2[0], "EW") && result == 0) {
      // The cut letter joins a postdirectional already there: STATE RD 5N with ppst2 W becomes
      // STATE RD 5 with NW. former is saved because ppst2[0] is overwritten first.
      const char former = p.ppst2[0];
      p.ppst2[0] = t[1];
      p.ppst2[1] = former;
      p.ppst2[2] = '\0';
      SpatCutEnd(p, 1);
      result = 1;
    }
  }
  return result;
}

}  // namespace zemmitt
