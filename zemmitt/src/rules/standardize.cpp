// The standardization pass: the choice of the delivery line, the fixed
// sequence of rules, the assembly of the fields, the re-parse of joined
// lines and the street and number keys.
#include "rules/standardize.h"

#include <algorithm>
#include <cstring>

#include "data/keys.h"
#include "data/military.h"
#include "platform/ascii.h"
#include "rules/standardize_rules.h"
#include "rules/word_tables.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr std::size_t kJoinedTextSize = 103;
constexpr std::size_t kAdl1StdSize = 50;   // 49 characters
constexpr std::size_t kSeclineSize = 41;   // 40 characters

// Every text field the pass reads ends within its width.
void TerminateInputFields(PARSED_ADDR* p) {
  // The last byte is overwritten whatever it holds, so a field filled to its full width loses its
  // last character. The strlen and strcmp calls further on rely on this terminator.
  p->adl1[sizeof p->adl1 - 1] = '\0';
  p->adl2[sizeof p->adl2 - 1] = '\0';
  p->adl3[sizeof p->adl3 - 1] = '\0';
  p->secline[sizeof p->secline - 1] = '\0';
  p->line3[sizeof p->line3 - 1] = '\0';
  p->ppnam[sizeof p->ppnam - 1] = '\0';
  p->ppnum[sizeof p->ppnum - 1] = '\0';
  p->psnum[sizeof p->psnum - 1] = '\0';
  p->psnum2[sizeof p->psnum2 - 1] = '\0';
  p->psuf2[sizeof p->psuf2 - 1] = '\0';
  p->punit[sizeof p->punit - 1] = '\0';
  p->punit2[sizeof p->punit2 - 1] = '\0';
  p->leftover[sizeof p->leftover - 1] = '\0';
  p->zip[sizeof p->zip - 1] = '\0';
  p->city[sizeof p->city - 1] = '\0';
  p->state[sizeof p->state - 1] = '\0';
  p->statename[sizeof p->statename - 1] = '\0';
  p->urbin[sizeof p->urbin - 1] = '\0';
}

void CutClassifyMark(TOKEN_REC* list, char* text, PARSED_ADDR* parsed) {
  tokenize_line(list, text);
  classify_words(list, parsed);
  mark_ordinals(list, parsed);
}

// Exchanges text and word list together, so each list still matches its line. other_list is a
// reference to lists.line2 or lists.line3, so the shared pointers themselves change and no words
// are copied. other_text must be at least as wide as adl1, since that many bytes are copied both
// ways.
void SwapWithLine1(PARSED_ADDR* parsed, char* other_text, TOKEN_REC*& other_list) {
  StandardizeLists& lists = standardize_lists();
  char text[sizeof parsed->adl1];
  std::memcpy(text, parsed->adl1, sizeof text);
  std::memcpy(parsed->adl1, other_text, sizeof text);
  std::memcpy(other_text, text, sizeof text);
  std::swap(lists.line1, other_list);
  parsed->have |= HAVE_STREET;
  parsed->notes |= 0x01;
}

// Step 5: with options 0x01 the delivery line may stand on line 3 or 2.
bool ChooseDeliveryLine(PARSED_ADDR* parsed) {
  StandardizeLists& lists = standardize_lists();
  const int line2_length = normalize_line(parsed->adl2);
  const int line3_length = normalize_line(parsed->adl3);
  if (line2_length == 0 && line3_length == 0) return false;
  // Without the option the lines stay where they are, and the swap mark is cleared from notes.
  if ((parsed->options & OPTION_SEARCH_LINES) == 0) {
    parsed->notes &= static_cast<std::uint8_t>(~0x01);
    return false;
  }
  if (is_delivery_line(lists.line1) == 1) return false;
  std::uint8_t remembered = parsed->numfmt;
  CutClassifyMark(lists.line3, parsed->adl3, parsed);
  if (is_delivery_line(lists.line3) == 1) {
    SwapWithLine1(parsed, parsed->adl3, lists.line3);
    return true;
  }
  remembered = parsed->numfmt;
  CutClassifyMark(lists.line2, parsed->adl2, parsed);
  if (is_delivery_line(lists.line2) == 0 && is_unit_line(lists.line2) == 0 && parsed->adl1[0] != '\0') {
    parsed->numfmt = remembered;
    return false;
  }
  SwapWithLine1(parsed, parsed->adl2, lists.line2);
  return true;
}

void PrepareSecondAndThirdLines(PARSED_ADDR* parsed, bool resume) {
  StandardizeLists& lists = standardize_lists();
  clear_token_list(lists.line2);
  clear_token_list(lists.line3);
  if (normalize_line(parsed->adl2) == 0 && (!resume || parsed->secline[0] == '\0')) {
    if ((parsed->numfmt & 0xC0) == 0) {
      bounded_copy(parsed->adl1std, parsed->adl1, kAdl1StdSize);
    } else {
      parsed->adl1std[0] = '\0';
      assemble_text('N', lists.line1, parsed->adl1std, kAdl1StdSize);
    }
    name_key(parsed->adl1std, parsed->adl1key);
  } else {
    parsed->have |= HAVE_SECOND_LINE;
    lists.line_kind = LINE_KIND_SECOND;
    tokenize_line(lists.line2, resume ? parsed->secline : parsed->adl2);
    mark_ordinals(lists.line2, parsed);
    classify_words(lists.line2, parsed);
  }
  if (normalize_line(parsed->adl3) > 0 || (resume && parsed->line3[0] != '\0')) {
    parsed->have2 |= HAVE2_LINE3;
    lists.line_kind = LINE_KIND_THIRD;
    tokenize_line(lists.line3, resume ? parsed->line3 : parsed->adl3);
    mark_ordinals(lists.line3, parsed);
    classify_words(lists.line3, parsed);
  }
}

void CleanNumbers(PARSED_ADDR* parsed) {
  clean_number_text(parsed->psnum, sizeof parsed->psnum);
  clean_number_text(parsed->ppnum, sizeof parsed->ppnum);
}

void StreetNameRules(TOKEN_REC* list, PARSED_ADDR* parsed) {
  // These run after the number, route, box and unit rules, on the words as those rules left them.
  // Only extract_directionals_and_suffixes is handed the parsed address; the others get the word
  // list alone.
  suffix_before_name_rule(list);
  fill_name_gap(list);
  choose_name_word(list);
  join_compass_letters(list);
  limit_suffix_words(list);
  extract_directionals_and_suffixes(list, parsed);
  expand_leading_abbreviation(list);
}

// The 24 rules on line 1 in their order.
void RunLineOneRules(TOKEN_REC* list, PARSED_ADDR* parsed) {
  rural_route_from_r(list, parsed);
  general_delivery_rule(list, parsed);
  po_box_rule(list, parsed);
  highway_rule(list);
  if (parsed->mode != '1') split_fractions(list);
  build_primary_number(list, parsed);
  hc_after_unit_rule(list, parsed);
  route_number_rule(list, parsed);
  general_delivery_box_rule(list, parsed);
  box_number_rule(list, parsed);
  find_unit_designator(list, parsed);
  floor_number_rule(list, parsed);
  // The second run sees the words as the route, box, unit and floor rules left them, which the
  // first run could not.
  build_primary_number(list, parsed);
  route_box_number_rule(list, parsed);
  trailing_secondary_rule(list, parsed);
  split_unit_from_secondary(parsed);
  CleanNumbers(parsed);
  StreetNameRules(list, parsed);
}

// The same without the general-delivery and floor rules, for the re-parse.
void RunJoinedLineRules(TOKEN_REC* list, PARSED_ADDR* scratch) {
  // Keep this sequence in step with RunLineOneRules: reparse_joined_lines compares the two results
  // field by field, and a rule changed in one place only would show up as a difference between the
  // lines.
  rural_route_from_r(list, scratch);
  po_box_rule(list, scratch);
  highway_rule(list);
  if (scratch->mode != '1') split_fractions(list);
  build_primary_number(list, scratch);
  hc_after_unit_rule(list, scratch);
  route_number_rule(list, scratch);
  box_number_rule(list, scratch);
  find_unit_designator(list, scratch);
  build_primary_number(list, scratch);
  route_box_number_rule(list, scratch);
  trailing_secondary_rule(list, scratch);
  split_unit_from_secondary(scratch);
  CleanNumbers(scratch);
  StreetNameRules(list, scratch);
}

// Returns post when it lies on the other axis from letter, otherwise '\0': 'E' with 'S' gives 'S',
// while 'E' with 'W' or a letter that is no compass point gives '\0'.
char CrossingOf(char letter, char post) {
  if (letter == 'E' || letter == 'W') return post == 'N' || post == 'S' ? post : '\0';
  if (letter == 'N' || letter == 'S') return post == 'E' || post == 'W' ? post : '\0';
  return '\0';
}

// 1234E 500 S: the compass letter of the primary number is the pre-directional.
void MoveCompassLetterOfPrimary(PARSED_ADDR* p) {
  // In the example ppnam is "500", ppnum "1234E" and ppst2 "S". E and S cross, so ppre1 becomes
  // "E" and ppnum "1234". With "W" as the post-directional nothing moves. This has to happen
  // before build_number_key reads ppnum.
  if (p->ppnam[0] < '1' || p->ppnam[0] > '9') return;
  // Any other directional or suffix already found rules the move out.
  if (p->ppre1[0] != '\0' || p->ppre2[0] != '\0' || p->psuf1[0] != '\0' || p->psuf2[0] != '\0' ||
      p->ppst1[0] != '\0' || (p->numfmt & 0x40) != 0) {
    return;
  }
  const std::size_t number_length = std::strlen(p->ppnum);
  const std::size_t post_length = std::strlen(p->ppst2);
  if (number_length == 0 || post_length == 0) return;
  const char letter = p->ppnum[number_length - 1];
  if (CrossingOf(letter, p->ppst2[post_length - 1]) == '\0') return;
  p->ppre1[0] = letter;
  p->ppre1[1] = '\0';
  p->ppnum[number_length - 1] = '\0';
  p->notes3 |= 0x08;
}

void FinishStreetName(PARSED_ADDR* p) {
  const SUFFIX_TABLE_ROW* suffix = suffix_abbrev_lookup(p->ppnam);
  if (suffix != nullptr) bounded_copy(p->ppnam, suffix->long_form, sizeof p->ppnam);
  MoveCompassLetterOfPrimary(p);
  if (p->ppnam[0] == '\0') return;
  p->have |= HAVE_STREET;
  p->suffmt |= 0x80;
  const std::size_t length = std::strlen(p->ppnam);
  // Marks a name ending in a single letter set off by a space: "MAIN B" qualifies, while "ST B" is
  // too short at four characters.
  if (length > 4 && platform::ascii::IsLetter(p->ppnam[length - 1]) && p->ppnam[length - 2] == ' ') p->notes |= 0x04;
}

void FinishLineThree(PARSED_ADDR* p, bool resume) {
  StandardizeLists& lists = standardize_lists();
  if (!resume && (p->have2 & HAVE2_LINE3) == 0) return;
  if (!resume) {
    lists.line_kind = LINE_KIND_THIRD;
    split_fractions(lists.line3);
    line3_unit_rule(lists.line3, p);
    line3_leading_number_rule(lists.line3, p);
    line3_unit_at_end_rule(lists.line3, p);
  }
  // On resume this field was also the source of the words, so it may be emptied only after
  // PrepareSecondAndThirdLines has cut it.
  p->line3[0] = '\0';
  assemble_text('N', lists.line3, p->line3, sizeof p->line3);
  // The raw form is written on a first pass only; a resumed pass leaves the earlier one in place.
  if (!resume) {
    p->line3raw[0] = '\0';
    assemble_text('U', lists.line3, p->line3raw, sizeof p->line3raw);
  }
  if (p->line3[0] != '\0') {
    p->have2 |= HAVE2_LINE3;
  } else {
    p->have2 &= static_cast<std::uint8_t>(~HAVE2_LINE3);
  }
}

void FinishLineTwo(PARSED_ADDR* p, bool resume) {
  StandardizeLists& lists = standardize_lists();
  if (!resume && (p->have & HAVE_SECOND_LINE) == 0) return;
  if (!resume) {
    lists.line_kind = LINE_KIND_SECOND;
    split_fractions(lists.line2);
  }
  p->secline[0] = '\0';
  assemble_text('N', lists.line2, p->secline, kSeclineSize);
  if (!resume) {
    p->secraw[0] = '\0';
    assemble_text('U', lists.line2, p->secraw, sizeof p->secraw);
  }
  // On a first pass a raw text alone is enough to count as a second line, even when the
  // standardized one came out empty.
  const bool present = p->secline[0] != '\0' || (!resume && p->secraw[0] != '\0');
  if (present) {
    p->have |= HAVE_SECOND_LINE;
    name_key(p->secline, p->seckey);
  } else {
    p->have &= static_cast<std::uint8_t>(~HAVE_SECOND_LINE);
  }
}

// Steps 9 to 17 after the rules.
void AssembleFields(PARSED_ADDR* p, bool swapped, bool resume) {
  StandardizeLists& lists = standardize_lists();
  p->have &= static_cast<std::uint8_t>(~HAVE_STREET);
  p->suffmt &= static_cast<std::uint8_t>(~0x80);
  p->ppnam[0] = '\0';
  assemble_text('V', lists.line1, p->ppnam, sizeof p->ppnam);
  collect_leftover_words(lists.line1, p->leftover);
  // Must come before FinishStreetName, which may rewrite ppnam: the scratch name does not go
  // through that step, so a later comparison could report a false difference.
  if (!swapped) check_joined_lines(joined_lines_scratch(), p);
  FinishStreetName(p);
  FinishLineThree(p, resume);
  FinishLineTwo(p, resume);
  if (!resume) {
    lists.line_kind = LINE_KIND_DELIVERY;
    // An address with both a route and a street name keeps the route as its street, and the name
    // moves to the free secondary line. This relies on FinishLineTwo having settled
    // HAVE_SECOND_LINE.
    if ((p->have & HAVE_ROUTE) != 0 && (p->have & HAVE_STREET) != 0 && (p->have & HAVE_SECOND_LINE) == 0) {
      p->have |= HAVE_SECOND_LINE;
      p->dirfmt |= 0x10;
      bounded_copy(p->secline, p->ppnam, kSeclineSize);
      p->ppnam[0] = '\0';
      p->have &= static_cast<std::uint8_t>(~HAVE_STREET);
      p->suffmt &= static_cast<std::uint8_t>(~0x80);
    }
  }
  build_street_key(p);
  build_number_key(p);
}

bool SameField(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

void standardize_address(PARSED_ADDR* parsed) {
  if (parsed == nullptr) return;
  StandardizeLists& lists = standardize_lists();
  // A swap for the previous address may have left these pointers crossed, so each call starts from
  // the fixed order. storage[3] is reserved for the re-parse.
  lists.line1 = lists.storage[0];
  lists.line2 = lists.storage[1];
  lists.line3 = lists.storage[2];
  TerminateInputFields(parsed);
  switch (parsed->mode) {
    case '1':
    case '3':
      standardize_delivery_lines(parsed);
      break;
    case '2':
      standardize_delivery_lines(parsed);
      standardize_last_line(parsed);
      break;
    case '4':
      standardize_last_line(parsed);
      break;
    default:
      break;
  }
}

void standardize_delivery_lines(PARSED_ADDR* p) {
  StandardizeLists& lists = standardize_lists();
  const bool resume = p->mode == '1';
  std::memset(p->namekey, 0, sizeof p->namekey);
  std::memset(p->numkey, 0, sizeof p->numkey);
  std::memset(p->numkey2, 0, sizeof p->numkey2);
  std::memset(p->seckey, 0, sizeof p->seckey);
  // Only the last-line flags survive; the street, number, route and second-line flags are earned
  // anew in this pass.
  p->have &= HAVE_STATE | HAVE_CITY | HAVE_ZIP;
  p->dlvkind = 0;
  p->numfmt = 0;
  p->suffmt = 0;
  p->dirfmt = 0;
  p->unitfmt = 0;
  p->spare = '0';
  lists.line_kind = LINE_KIND_DELIVERY;
  lists.route_kind = '\0';
  clear_token_list(lists.line1);
  clear_token_list(lists.line2);
  clear_token_list(lists.line3);
  if (!resume && normalize_line(p->adl1) > 0) {
    p->have |= HAVE_STREET;
    tokenize_line(lists.line1, p->adl1);
  }
  classify_words(lists.line1, p);
  mark_ordinals(lists.line1, p);
  if ((p->options & OPTION_MILITARY) != 0) {
    military_rule(lists.line1, p);
    // Any value but 'D' after military_rule ends the pass here, before the other lines are
    // prepared and the keys are built.
    if (p->notmil != 'D') return;
    p->notmil = '\0';
  }
  const bool swapped = !resume && ChooseDeliveryLine(p);
  PrepareSecondAndThirdLines(p, resume);
  // 0xF1 covers the second-line, route, secondary, street and primary bits. With only city, state
  // or ZIP flags set, the rules and the assembly are skipped.
  if ((p->have & 0xF1) != 0) {
    // PrepareSecondAndThirdLines may have left line_kind on the second or third line.
    lists.line_kind = LINE_KIND_DELIVERY;
    RunLineOneRules(lists.line1, p);
    AssembleFields(p, swapped, resume);
  }
  if (street_is_compass_word(p) == 1) p->notes |= 0x08;
}

PARSED_ADDR* joined_lines_scratch() {
  static PARSED_ADDR scratch;
  return &scratch;
}

void check_joined_lines(PARSED_ADDR* scratch, PARSED_ADDR* parsed) {
  normalize_line(parsed->adl1);
  normalize_line(parsed->adl2);
  normalize_line(parsed->adl3);
  if (parsed->adl3[0] == '\0') return;
  reparse_joined_lines(scratch, parsed, parsed->adl1, parsed->adl3);
  scratch->adl3[0] = '\0';
}

void reparse_joined_lines(PARSED_ADDR* scratch, PARSED_ADDR* parsed, const char* first, const char* second) {
  StandardizeLists& lists = standardize_lists();
  // The caller is in the middle of its own pass, so line_kind is put back once the joined line is
  // assembled.
  const int saved_kind = lists.line_kind;
  TOKEN_REC* list = lists.storage[3];
  clear_token_list(list);
  char text[kJoinedTextSize] = {};
  // The block is wiped before first and second are read, so neither they nor parsed may point into
  // scratch.
  std::memset(scratch, 0, sizeof *scratch);
  bounded_copy_append_two(text, first, " ", second, sizeof text);
  scratch->action = parsed->action;
  scratch->options = parsed->options;
  scratch->mode = parsed->mode;
  std::memcpy(scratch->adl2, parsed->adl2, sizeof scratch->adl2);
  std::memcpy(scratch->adl3, parsed->adl3, sizeof scratch->adl3);
  scratch->have = 0;
  scratch->spare = '0';
  lists.line_kind = LINE_KIND_DELIVERY;
  tokenize_line(list, text);
  mark_ordinals(list, scratch);
  classify_words(list, scratch);
  RunJoinedLineRules(list, scratch);
  scratch->ppnam[0] = '\0';
  assemble_text('S', list, scratch->ppnam, sizeof scratch->ppnam);
  lists.line_kind = saved_kind;
  if (SameField(parsed->psnum, scratch->psnum) && SameField(parsed->psuf1, scratch->psuf1) &&
      SameField(parsed->psuf2, scratch->psuf2) && SameField(parsed->ppnam, scratch->ppnam) &&
      SameField(parsed->psnum2, scratch->psnum2) && SameField(parsed->ppst1, scratch->ppst1) &&
      SameField(parsed->ppst2, scratch->ppst2)) {
    return;
  }
  const bool scratch_bare = scratch->psnum[0] == '\0' && scratch->psnum2[0] == '\0' && scratch->psuf1[0] == '\0' &&
                            scratch->psuf2[0] == '\0' && scratch->ppst1[0] == '\0' && scratch->ppst2[0] == '\0';
  // 0x1C takes in the PO box and route bits. If the joined parse gains psnum "4", an address with
  // none of these bits is flagged, but a PO box is not, because the scratch is not bare. With one
  // of the bits set, only a bare scratch raises the flag.
  if ((parsed->dlvkind & 0x1C) == 0 || scratch_bare) parsed->notes3 |= 0x80;
}

void build_street_key(PARSED_ADDR* p) {
  // A route outranks a PO box, and a PO box outranks a street name. When none is present, namekey
  // keeps the zeros set at the start of the pass.
  if ((p->have & HAVE_ROUTE) != 0) {
    p->namekey[0] = standardize_lists().route_kind == 'H' ? 0xF0 : 0xFF;
    p->namekey[1] = 0;
    // At most three characters of the route number go into bytes 2 and 3, between two zero bytes;
    // byte 0 tells an 'H' route from the others.
    pack_bcd(p->namekey + 2, 2, p->prote, static_cast<std::uint16_t>(strnlen(p->prote, 3)));
    p->namekey[4] = 0;
  } else if ((p->dlvkind & DELIVERY_PO_BOX) != 0) {
    // All PO boxes share this key, whatever their box number.
    std::memset(p->namekey, 0x99, NAME_KEY_SIZE);
  } else if ((p->have & HAVE_STREET) != 0) {
    if (std::strcmp(p->ppnam, "GENERAL DELIVERY") == 0) {
      // General delivery turns from a street name into a delivery kind: dlvkind is replaced as a
      // whole and the name is emptied. A second call then finds no street and leaves the key
      // alone.
      std::memset(p->namekey, 0xF1, NAME_KEY_SIZE);
      p->dlvkind = DELIVERY_GENERAL;
      p->ppnam[0] = '\0';
      p->have &= static_cast<std::uint8_t>(~HAVE_STREET);
    } else {
      name_key(p->ppnam, p->namekey);
    }
  }
}

void build_number_key(PARSED_ADDR* p) {
  // Without a primary number both keys keep the zeros from the start of the pass; otherwise they
  // are equal.
  if ((p->have & HAVE_PRIMARY) == 0) return;
  number_key(p->ppnum, p->numkey);
  std::memcpy(p->numkey2, p->numkey, sizeof p->numkey2);
}

int street_is_compass_word(const PARSED_ADDR* p) {
  // Asks for a suffix after the name and no directional before it: "NORTH" with psuf2 "AVE" gives
  // 1, but with "E" in ppre1 it gives 0.
  if (p->ppre1[0] != '\0' || p->ppre2[0] != '\0' || p->psuf2[0] == '\0') return 0;
  if (std::strchr(p->ppnam, ' ') != nullptr || std::strlen(p->ppnam) >= 10) return 0;
  for (const char* word : {"EAST", "NORTH", "SOUTH", "WEST"}) {
    if (std::strcmp(p->ppnam, word) == 0) return 1;
  }
  return 0;
}

}  // namespace zemmitt
