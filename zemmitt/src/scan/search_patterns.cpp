// The key-only patterns and the street-name patterns.
#include "scan/search_patterns.h"

#include <algorithm>
#include <cstring>

#include "data/keys.h"
#include "rules/directional_firm_words.h"
#include "rules/suffix_unit_words.h"
#include "scan/scan_state.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Row order, not the id, decides which reading is tried first, so moving a row changes which
// answer can win. The end row has a null handler, so a walker must compare the id with
// PATTERN_TABLE_END before it calls.
constexpr PATTERN_REC kPatternTable[PATTERN_TABLE_ROWS] = {
    {0, pattern_as_parsed},
    {20, pattern_trailing_bare_unit},
    {52, pattern_suffix_then_bare_unit},
    {37, pattern_trailing_unit_number},
    {22, pattern_directional_name_suffix},
    {1, pattern_secondary_line_keys},
    {2, pattern_whole_line_keys},
    {33, pattern_line_c_parse},
    {32, pattern_swap_units},
    {25, pattern_split_primary_number},
    {17, pattern_directional_joined},
    {9, pattern_directional_in_name},
    {23, pattern_second_predirectional},
    {18, pattern_spanish_street_forms},
    {19, pattern_suffix_in_name},
    {38, pattern_predirectional_as_name},
    {36, pattern_number_absorbs_name},
    {41, pattern_last_word_to_secondary},
    {40, pattern_trailing_unit_word},
    {8, pattern_unit_inside_name},
    {35, pattern_leading_unit},
    {39, pattern_numbered_street_secondary},
    {50, pattern_road_directional},
    {51, pattern_unit_prefix_in_number},
    {53, pattern_fraction_into_name},
    {34, pattern_suffix_into_name},
    {PATTERN_TABLE_END, nullptr},
};

constexpr std::uint8_t kPatHaveSecondaryLine = 0x01;
constexpr std::uint8_t kPatDlvPoBox = 0x04;
constexpr std::uint8_t kPatDlvHighwayContract = 0x08;
constexpr std::uint8_t kPatDlvRuralRoute = 0x10;
constexpr std::uint8_t kPatSuffix1Present = 0x08;
constexpr std::uint8_t kPatSuffix2Present = 0x04;
constexpr std::uint8_t kPatPredirPresent = 0x08;
constexpr std::uint8_t kPatCompassStreet = 0x08;
constexpr std::uint8_t kPatGeneratedOAlias = 0x08;  // flags5

PARSED_ADDR& PatParse() { return *scan_state().cur_addr; }

void PatNameKey() {
  PARSED_ADDR& p = PatParse();
  name_key(p.ppnam, p.namekey);
  std::memcpy(scan_state().key.phonetic, p.namekey, sizeof scan_state().key.phonetic);
}

void PatBothKeys() {
  PatNameKey();
  PARSED_ADDR& p = PatParse();
  number_key(p.ppnum, p.numkey);
  std::memcpy(scan_state().key.number, p.numkey, sizeof scan_state().key.number);
}

int PatApplied(int verdict) {
  PatBothKeys();
  scan_state().verdict = verdict;
  return 1;
}

// The pre-directional of the street-name patterns: ppre2 when set, else ppre1.
char* PatPredir() {
  // Returns the field itself, not a copy, so handlers also clear it through this pointer. An empty
  // result means that both fields are empty.
  PARSED_ADDR& p = PatParse();
  return p.ppre2[0] != '\0' ? p.ppre2 : p.ppre1;
}

const CANDIDATE_REC& PatBest() { return scan_state().cur_ctx->slots[0]; }

bool PatRouteOrBox(std::uint8_t dlvkind) { return (dlvkind & (kPatDlvPoBox | kPatDlvRuralRoute)) != 0; }

// A leading directional word of 3 or more characters within the first five
// characters of ppnam with text after it: its id and length, else 0.
int PatLeadingDirectionalWord(int* length) {
  const PARSED_ADDR& p = PatParse();
  const int limit = static_cast<int>(std::min<std::size_t>(std::strlen(p.ppnam), 5));
  int matched = 0;
  const int id = directional_match(p.ppnam, limit, 0, &matched);
  // Matches under three letters, such as N or NW, are refused, and so is a name that is nothing
  // but the directional, since no street name would be left. length is written only on success.
  if (id == 0 || matched < 3 || p.ppnam[matched] == '\0') return 0;
  *length = matched;
  return id;
}

}  // namespace

const PATTERN_REC* pattern_table() { return kPatternTable; }

void pattern_set_name_key() { PatNameKey(); }
void pattern_set_both_keys() { PatBothKeys(); }

// Nothing in the parse changes, so 'R' answers 0. The finance part of the key is set here and by
// no other handler in this file, so this pattern has to run before the others.
int pattern_as_parsed(int mode, std::int32_t*) {
  if (mode == 'R') return 0;
  SCAN_STATE& s = scan_state();
  const PARSED_ADDR& p = *s.cur_addr;
  std::memcpy(s.key.finance, s.cur_ctx->finance, sizeof s.key.finance);
  std::memcpy(s.key.phonetic, p.namekey, sizeof s.key.phonetic);
  std::memcpy(s.key.number, p.numkey, sizeof s.key.number);
  s.verdict = 1;
  return 1;
}

int pattern_secondary_line_keys(int mode, std::int32_t*) {
  if (mode == 'R') return 0;
  SCAN_STATE& s = scan_state();
  const PARSED_ADDR& p = *s.cur_addr;
  if ((p.have & kPatHaveSecondaryLine) == 0 || PatRouteOrBox(p.dlvkind) || scan_values().pass_entries != 0) return 0;
  std::memcpy(s.key.phonetic, p.seckey, sizeof s.key.phonetic);
  std::memcpy(s.key.number, p.numkey2, sizeof s.key.number);
  return 1;
}

// Counterpart of pattern_secondary_line_keys: that one needs the secondary-line bit, this one
// needs it clear, so at most one of the two applies to an address.
int pattern_whole_line_keys(int mode, std::int32_t*) {
  if (mode == 'R') return 0;
  SCAN_STATE& s = scan_state();
  const PARSED_ADDR& p = *s.cur_addr;
  if ((p.have & kPatHaveSecondaryLine) != 0 || p.adl2[0] != '\0' || PatRouteOrBox(p.dlvkind) ||
      p.adl1std[0] == '\0' || scan_values().pass_entries != 0) {
    return 0;
  }
  std::memcpy(s.key.phonetic, p.adl1key, sizeof s.key.phonetic);
  std::memcpy(s.key.number, p.numkey2, sizeof s.key.number);
  return 1;
}

// Reads a directional name with a suffix the other way round: name NORTH with psuf2 AVE becomes
// ppre1 N with name AVENUE. The number is untouched, so only the name key is renewed.
int pattern_directional_name_suffix(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  if ((p.notes & kPatCompassStreet) == 0) return 0;
  const int d = directional_match(p.ppnam, -1, 1, nullptr);
  const int sfx = suffix_match(p.psuf2, -1, 1, nullptr);
  if (d == 0 || sfx == 0) return 0;
  bounded_copy(p.ppre1, directional_text(d, 1), sizeof p.ppre1);
  p.dirfmt |= kPatPredirPresent;
  bounded_copy(p.ppnam, suffix_text(sfx, 0), sizeof p.ppnam);
  p.psuf2[0] = '\0';
  p.suffmt &= static_cast<std::uint8_t>(~kPatSuffix2Present);
  PatNameKey();
  scan_state().verdict = 0;
  return 1;
}

int pattern_suffix_into_name(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  const WEIGHT_REC& best = PatBest().wstreet;
  if (best.weight >= 99 && best.penalty == 0) return 0;
  // psuf1 goes first; psuf2 is used only when psuf1 is empty. The suffix is appended as a full
  // word, so PARK with AVE becomes PARK AVENUE, 4 + 1 + 6 = 11 characters against a limit of 28.
  const bool first = p.psuf1[0] != '\0';
  char* target = first ? p.psuf1 : p.psuf2;
  const int sfx = target[0] != '\0' ? suffix_match(target, -1, 1, nullptr) : 0;
  if (sfx == 0) return 0;
  const char* word = suffix_text(sfx, 0);
  if (std::strlen(p.ppnam) + 1 + std::strlen(word) > 28) return 0;
  bounded_append_two(p.ppnam, " ", word, sizeof p.ppnam);
  target[0] = '\0';
  p.suffmt &= static_cast<std::uint8_t>(~(first ? kPatSuffix1Present : kPatSuffix2Present));
  PatNameKey();
  scan_state().verdict = 0;
  return 1;
}

int pattern_predirectional_as_name(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  // Only 'P' looks at pass_entries; 'M' has to repeat the rewrite after a record was found.
  if (mode == 'P' && scan_values().pass_entries != 0) return 0;
  PARSED_ADDR& p = PatParse();
  char* pre = PatPredir();
  const int sfx = suffix_match(p.ppnam, -1, 1, nullptr);
  if (sfx == 0 || pre[0] == '\0') return 0;
  // The mirror of pattern_directional_name_suffix: ppre1 N with name AVENUE becomes name N with
  // psuf2 AVE.
  bounded_copy(p.psuf2, suffix_text(sfx, 1), sizeof p.psuf2);
  bounded_copy(p.ppnam, pre, sizeof p.ppnam);
  pre[0] = '\0';
  return PatApplied(1);
}

int pattern_directional_in_name(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  char* pre = PatPredir();
  char joined[sizeof p.ppnam];
  // A predirectional moves into the name as a separate word, N and MAIN giving N MAIN. 26
  // characters plus a space and a two-letter directional make 29; a longer name falls through to
  // the split below.
  if (pre[0] != '\0' && std::strlen(p.ppnam) <= 26) {
    bounded_copy_append_two(joined, pre, " ", p.ppnam, sizeof joined);
    bounded_copy(p.ppnam, joined, sizeof p.ppnam);
    pre[0] = '\0';
    return PatApplied(1);
  }
  int length = 0;
  const int d = PatLeadingDirectionalWord(&length);
  if (d == 0) return 0;
  // Without a usable predirectional, a glued directional is split off but stays in the name:
  // NORTHGATE, matched length 5, becomes N GATE.
  bounded_copy_append_two(joined, directional_text(d, 1), " ", p.ppnam + length, sizeof joined);
  bounded_copy(p.ppnam, joined, sizeof p.ppnam);
  return PatApplied(1);
}

int pattern_directional_joined(int mode, std::int32_t*) {
  if (scan_values().pass_entries == 1 && PatBest().wstreet.penalty == 0) return 0;
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  char* pre = PatPredir();
  char joined[sizeof p.ppnam];
  if (pre[0] != '\0') {
    // The full word is glued on, N and GATE giving NORTHGATE; 23 name characters and a five-letter
    // word make 28. Only ids 1 to 4 are joined, and other directionals end the pattern.
    if (std::strlen(p.ppnam) >= 24) return 0;
    const int d = directional_match(pre, -1, 1, nullptr);
    if (d < 1 || d > 4) return 0;
    bounded_copy_append(joined, directional_text(d, 0), p.ppnam, sizeof joined);
    bounded_copy(p.ppnam, joined, sizeof p.ppnam);
    pre[0] = '\0';
    return PatApplied(1);
  }
  int length = 0;
  const int d = PatLeadingDirectionalWord(&length);
  if (d == 0) return 0;
  // The reverse reading, NORTHGATE to ppre1 N and name GATE. Both predirectional fields are known
  // to be empty here, so writing ppre1 loses nothing.
  bounded_copy(joined, p.ppnam + length, sizeof joined);
  bounded_copy(p.ppnam, joined, sizeof p.ppnam);
  bounded_copy(p.ppre1, directional_text(d, 1), sizeof p.ppre1);
  return PatApplied(1);
}

int pattern_second_predirectional(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  if (p.ppre1[0] == '\0' || p.ppre2[0] != '\0') return 0;
  int n = 0;
  const int d = directional_match(p.ppnam, -1, 0, &n);
  if (d == 0) return 0;
  if (p.ppnam[n] != '\0') {
    const char after = p.ppnam[n];
    const bool alnum = (after >= 'A' && after <= 'Z') || (after >= 'a' && after <= 'z') || (after >= '0' && after <= '9');
    // One separator is skipped unless it is the last character, so the name cannot end up empty. W
    // MAIN matches one character, skips the space and leaves MAIN.
    if (!alnum && p.ppnam[n + 1] != '\0') ++n;
    char rest[sizeof p.ppnam];
    bounded_copy(rest, p.ppnam + n, sizeof rest);
    bounded_copy(p.ppnam, rest, sizeof p.ppnam);
    bounded_copy(p.ppre2, directional_text(d, 1), sizeof p.ppre2);
  } else {
    // The whole name is a directional, so the first suffix has to supply the street name, and
    // psuf2 moves down into psuf1. Without a known suffix the pattern fails before anything has
    // been changed.
    const int sfx = p.psuf1[0] != '\0' ? suffix_match(p.psuf1, -1, 1, nullptr) : 0;
    if (sfx == 0) return 0;
    bounded_copy(p.ppre2, directional_text(d, 1), sizeof p.ppre2);
    bounded_copy(p.ppnam, suffix_text(sfx, 0), sizeof p.ppnam);
    bounded_copy(p.psuf1, p.psuf2, sizeof p.psuf1);
    p.psuf2[0] = '\0';
  }
  // Two one-letter directionals become one: ppre1 N and ppre2 W give ppre1 NW and an empty ppre2.
  if (p.ppre1[1] == '\0' && p.ppre2[0] != '\0' && p.ppre2[1] == '\0') {
    p.ppre1[1] = p.ppre2[0];
    p.ppre1[2] = '\0';
    p.ppre2[0] = '\0';
  }
  return PatApplied(1);
}

int pattern_suffix_in_name(int mode, std::int32_t* scan_word) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  const std::size_t length = std::strlen(p.ppnam);
  const int d = directional_match(p.ppnam, -1, 1, nullptr);
  if (d != 0 && length < 3) {
    bounded_copy(p.ppnam, directional_text(d, 0), sizeof p.ppnam);
    return PatApplied(1);
  }
  if (mode != 'M' && scan_values().pass_entries != 0 && (PatBest().detail.flags_e & kPatGeneratedOAlias) == 0) return 0;
  if (d != 0 || (p.psuf1[0] != '\0' && p.psuf2[0] != '\0')) return 0;
  const bool freeSecond = p.psuf2[0] == '\0';
  char* slot = freeSecond ? p.psuf2 : p.psuf1;
  for (std::size_t i = 0; i < length; ++i) {
    const int sfx = suffix_match(p.ppnam + i, -1, 1, nullptr);
    if (sfx == 0) continue;
    if (i > 0 && p.ppnam[i - 1] == ' ') {
      p.ppnam[i - 1] = '\0';
    } else if (i > 0) {
      // The suffix was glued to the name, as in PARKAVE, cut at position 4 into PARK and AVE. The
      // scan word bit then makes the evaluation demand that this suffix equal the record's.
      p.ppnam[i] = '\0';
      if (scan_word != nullptr) *scan_word |= freeSecond ? SCAN_WORD_SUFFIX2 : SCAN_WORD_SUFFIX1;
    } else {
      // The whole name is a suffix, so a predirectional must take its place: N with AVENUE becomes
      // name NORTH and suffix AVE. Without one, the search goes on with shorter tails.
      char* field = p.ppre1[0] != '\0' ? p.ppre1 : p.ppre2;
      const int dir = directional_match(field, -1, 1, nullptr);
      if (dir == 0) continue;
      bounded_copy(p.ppnam, directional_text(dir, 0), sizeof p.ppnam);
      field[0] = '\0';
    }
    bounded_copy(slot, suffix_text(sfx, 1), freeSecond ? sizeof p.psuf2 : sizeof p.psuf1);
    return PatApplied(1);
  }
  return 0;
}

int pattern_fraction_into_name(int mode, std::int32_t*) {
  if (mode == 'R') return 1;
  PARSED_ADDR& p = PatParse();
  if (mode == 'P' && ((p.dlvkind & (kPatDlvPoBox | kPatDlvHighwayContract | kPatDlvRuralRoute)) != 0 ||
                      p.ppnum[0] == '\0')) {
    return 0;
  }
  // For ppnum 12 1/2 and name MAIN, the last slash leads back to the space before it, so the name
  // becomes 1/2 MAIN and the number 12.
  const char* slash = std::strrchr(p.ppnum, '/');
  if (slash == nullptr) return 0;
  const char* space = slash;
  while (space > p.ppnum && *space != ' ') --space;
  if (*space != ' ') return 0;
  char joined[30];
  bounded_copy_append_two(joined, space + 1, " ", p.ppnam, sizeof joined);
  bounded_copy(p.ppnam, joined, sizeof p.ppnam);
  p.ppnum[space - p.ppnum] = '\0';
  return PatApplied(0);
}

}  // namespace zemmitt
