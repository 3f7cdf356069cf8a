// Unit designators and secondary numbers on line 1 and line 3.
#include <cstring>

#include "platform/ascii.h"
#include "rules/standardize_rules.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr std::size_t kUnitNumberMax = 8;

// written is compared with the start of the secondary number, and designator is what goes to the
// unit field in its place.
struct UnitSpelling {
  const char* written;
  const char* designator;
  int kind;  // 1 takes a number, 2 takes none
};

// Longest written forms first; the first row that begins a secondary number wins.
constexpr UnitSpelling kUnitSpellings[] = {
    {"APARTMNT", "APT", 1}, {"BASEMENT", "BSMT", 2}, {"BUILDING", "BLDG", 1}, {"PENTHOUS", "PH", 2},
    {"APARTMT", "APT", 1},  {"BASEMNT", "BSMT", 2},  {"PENTHSE", "PH", 2},   {"TRAILER", "TRLR", 1},
    {"BASEMT", "BSMT", 2},  {"BASMNT", "BSMT", 2},   {"HANGER", "HNGR", 1},  {"OFFICE", "OFC", 2},
    {"PNTHSE", "PH", 2},    {"APART", "APT", 1},     {"BASMT", "BSMT", 2},   {"BSMNT", "BSMT", 2},
    {"FLOOR", "FL", 1},     {"FRONT", "FRNT", 2},    {"HANGR", "HNGR", 1},   {"LOBBY", "LBBY", 2},
    {"LOWER", "LOWR", 2},   {"PNTHS", "PH", 2},      {"SUITE", "STE", 1},    {"TRLRS", "TRLR", 1},
    {"UPPER", "UPPR", 2},   {"BLDG", "BLDG", 1},     {"BSMT", "BSMT", 2},    {"DEPT", "DEPT", 1},
    {"FRNT", "FRNT", 2},    {"HNGR", "HNGR", 1},     {"LBBY", "LBBY", 2},    {"LOWR", "LOWR", 2},
    {"PEIR", "PIER", 1},    {"PIER", "PIER", 1},     {"REAR", "REAR", 2},    {"ROOM", "RM", 1},
    {"SIDE", "SIDE", 2},    {"SLIP", "SLIP", 1},     {"STOP", "STOP", 1},    {"TRLR", "TRLR", 1},
    {"UNIT", "UNIT", 1},    {"UPPR", "UPPR", 2},     {"APT", "APT", 1},      {"FLO", "FL", 1},
    {"FLR", "FL", 1},       {"LOT", "LOT", 1},       {"OFC", "OFC", 2},      {"SLP", "SLIP", 1},
    {"STE", "STE", 1},      {"FL", "FL", 1},         {"LT", "LOT", 1},       {"PH", "PH", 2},
    {"RM", "RM", 1},        {"SL", "SLIP", 1},
};
static_assert(sizeof kUnitSpellings / sizeof kUnitSpellings[0] == 54, "the split table has 54 rows");

// Reads the state from the record itself, not from the flag in the shared lists that
// classify_words uses.
bool UnitRulesInPuertoRico(const PARSED_ADDR* parsed) { return std::strcmp(parsed->statename, "PR") == 0; }

bool WordStartsWithLetter(const TOKEN_REC& w) { return platform::ascii::IsUpper(w.text[0]); }

// kRevert turns the designator into a name word; kLeave lets the remaining tests decide.
enum class LookAhead { kLeave, kRevert };

// The words after a designator at i decide whether it is a name word.
LookAhead LookAheadAfterDesignator(TOKEN_REC* list, int i, int* skip, PARSED_ADDR* parsed) {
  const bool puerto_rico = UnitRulesInPuertoRico(parsed);
  // Counts the closed words passed so far. In Puerto Rico, LOT followed by the name words LA and
  // PALMA reaches two, so LOT becomes part of the name.
  int closed = 0;
  for (int j = i + 1; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    const TOKEN_REC& x = list[j];
    const std::size_t length = std::strlen(x.text);
    // A designator directly after another is remembered, and mark_unit_word then refuses it, so it
    // does not replace the first one.
    if (j == i + 1 && x.cls == CLS_DESIGNATOR) *skip = j;
    if (puerto_rico) {
      if (x.cls != CLS_NAME || length < 2) return LookAhead::kLeave;
    } else {
      // A short word that is not a name, or a closed word of up to eight characters starting with
      // a letter, can be a secondary number, so the designator stands.
      if ((x.cls != CLS_NAME && length <= 8) || (token_closed(x) && WordStartsWithLetter(x) && length < 9)) {
        return LookAhead::kLeave;
      }
      // A word of ten or more characters goes to the leftover with the word before it. When j is i
      // + 1 that earlier word is the designator itself, so the caller must test slot i again.
      if (length > 9) {
        bounded_copy_append_two(parsed->leftover, list[j - 1].text, " ", x.text, sizeof parsed->leftover);
        std::memset(&list[j - 1], 0, sizeof(TOKEN_REC));
        std::memset(&list[j], 0, sizeof(TOKEN_REC));
        return closed >= 2 ? LookAhead::kRevert : LookAhead::kLeave;
      }
    }
    if (token_closed(x)) ++closed;
  }
  return closed >= 2 ? LookAhead::kRevert : LookAhead::kLeave;
}

// A designator with nothing but directions or consumed words before it is taken for the start of a
// street name.
bool OnlyConsumedOrDirectionalsBefore(const TOKEN_REC* list, int i) {
  for (int k = 0; k < i; ++k) {
    if (list[k].cls != CLS_CONSUMED && list[k].cls != CLS_COMPASS && list[k].cls != CLS_DIAGONAL) return false;
  }
  return true;
}

// A suffix further on means the designator lies inside the street name: in 12 FRONT ST, a FRONT
// classed as designator goes back to being a name word.
bool SuffixAfter(const TOKEN_REC* list, int i) {
  for (int k = i + 1; k < TOKEN_LIST_SLOTS && list[k].cls != CLS_EMPTY; ++k) {
    if (list[k].cls == CLS_SUFFIX) return true;
  }
  return false;
}

bool NumberTestMarks(const TOKEN_REC& designator, const TOKEN_REC& next, const PARSED_ADDR* parsed) {
  const std::size_t length = std::strlen(next.text);
  // Flag 'S' designators can stand without a number, so the next word must look more like one
  // here. The others accept nearly anything of up to eight characters except a closed suffix.
  if (designator.flag == 'S') {
    if (next.cls == CLS_NUMBER || !token_closed(designator)) return true;
    if (UnitRulesInPuertoRico(parsed)) return length == 1;
    return token_closed(next) && WordStartsWithLetter(next) && next.cls != CLS_DIAGONAL && length < 9;
  }
  return !(next.cls == CLS_SUFFIX && token_closed(next)) && length <= 8;
}

bool IsCommonSuffixWord(const TOKEN_REC& w) { return w.cls == CLS_SUFFIX && (w.flag == '2' || w.flag == '3'); }

// kEndRule leaves find_unit_designator at once, skipping its number sign passes too.
enum class DesignatorScan { kGoOn, kEndRule };

// One designator word of the scan; u is the last word marked.
DesignatorScan ScanDesignator(TOKEN_REC* list, int i, int* skip, int* u, PARSED_ADDR* parsed) {
  TOKEN_REC& w = list[i];
  // APT NUMBER 5 is read as APT 5. The word must be consumed before the next live word is looked
  // up.
  if (token_text_is(token_at(list, i + 1), "NUMBER")) consume_token(list[i + 1]);
  const int next = next_live_token(list, i);
  if (next >= 0 && token_text_is(list[next], "#")) {
    consume_token(list[next]);
    // The mark '3' ties the sign to this designator; without it the later pass would store the
    // sign as a second designator.
    list[next].mark = '3';
    *u = mark_unit_word(list, i, *skip, *u);
    return DesignatorScan::kGoOn;
  }
  if (next >= 0) {
    // The look-ahead comes last because it can change the list and the leftover, so it must not
    // run when a cheaper test has already decided.
    if (i > 0 && (OnlyConsumedOrDirectionalsBefore(list, i) || SuffixAfter(list, i) ||
                  LookAheadAfterDesignator(list, i, skip, parsed) == LookAhead::kRevert)) {
      if (list[i].cls != CLS_EMPTY) revert_to_name_word(list, i);
      return DesignatorScan::kGoOn;
    }
    if (list[i].cls == CLS_EMPTY) return DesignatorScan::kGoOn;
    // Looked up again, since the look-ahead may have cleared the word found before.
    const int after = next_live_token(list, i);
    if (after >= 0 && NumberTestMarks(w, list[after], parsed)) {
      *u = mark_unit_word(list, i, *skip, *u);
    } else {
      revert_to_name_word(list, i);
    }
    return DesignatorScan::kGoOn;
  }
  if (w.flag == 'S') {
    // With the option set and no number sign marked, the trailing designator stays in the line in
    // its long form and the rule ends. Otherwise it is marked like the rest.
    if ((parsed->options & OPTION_KEEP_TRAILING) != 0 && (*u < 0 || !token_text_is(list[*u], "#"))) {
      use_long_text(w);
      parsed->notes |= 0x42;
      return DesignatorScan::kEndRule;
    }
    *u = mark_unit_word(list, i, *skip, *u);
  } else if (token_text_is(w, "FL") || (i > 0 && IsCommonSuffixWord(list[i - 1]))) {
    *u = mark_unit_word(list, i, *skip, *u);
  } else {
    revert_to_name_word(list, i);
  }
  return DesignatorScan::kGoOn;
}

// Glued words form one group, counted when it starts with a number or a glued word: 12 A5 gives
// two groups, 12 and A5.
int CountNumberGroupsAfter(const TOKEN_REC* list, int u) {
  int groups = 0;
  bool in_group = false;
  for (int k = u + 1; k < TOKEN_LIST_SLOTS && list[k].cls != CLS_EMPTY; ++k) {
    if (!token_live(list[k])) continue;
    if (!in_group && (list[k].cls == CLS_NUMBER || !token_closed(list[k]))) ++groups;
    in_group = !token_closed(list[k]);
  }
  return groups;
}

// A further designator with mark '0' at k goes to the designator fields.
void TakeFurtherDesignator(TOKEN_REC* list, int k, PARSED_ADDR* parsed) {
  char* unit = parsed->punit2;
  char* number = parsed->psnum2;
  // The pair already found moves to the second fields and the new one takes the first. With APT 5
  // stored, a further BLDG 2 leaves APT 5 in punit2 and psnum2 and BLDG 2 in punit and psnum.
  if (parsed->punit[0] != '\0' || parsed->psnum[0] != '\0') {
    std::memcpy(parsed->punit2, parsed->punit, sizeof parsed->punit2);
    std::memcpy(parsed->psnum2, parsed->psnum, sizeof parsed->psnum2);
    unit = parsed->punit;
    number = parsed->psnum;
  }
  bounded_copy(unit, list[k].text, sizeof parsed->punit);
  list[k].mark = '3';
  number[0] = '\0';
  int j = k + 1;
  for (; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    // A word that would push the number past eight characters is left out, but the loop still runs
    // to the end of the glued group.
    if (strnlen(number, kUnitNumberMax + 1) + std::strlen(list[j].text) <= kUnitNumberMax) {
      bounded_append(number, list[j].text, kUnitNumberMax + 1);
    }
    if (token_closed(list[j])) break;
  }
  // The second walk consumes the words just collected and stops before the next designator marked
  // '0', which is still waiting for its turn.
  j = k + 1;
  while (j < TOKEN_LIST_SLOTS && token_text_is(list[j], "#")) ++j;
  for (; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY && list[j].mark != '0'; ++j) {
    const bool closed = token_closed(list[j]);
    consume_token(list[j]);
    if (closed) break;
  }
}

// Step 4: a designator at the end without a number is dropped.
void DropEmptyDesignator(TOKEN_REC* list, int u, PARSED_ADDR* parsed) {
  TOKEN_REC& w = list[u];
  char* unit = nullptr;
  char* number = nullptr;
  // The second field is tried first because a further designator may have moved this one there.
  if (std::strcmp(parsed->punit2, w.text) == 0) {
    unit = parsed->punit2;
    number = parsed->psnum2;
  } else if (std::strcmp(parsed->punit, w.text) == 0) {
    unit = parsed->punit;
    number = parsed->psnum;
  }
  if (unit == nullptr || number[0] != '\0') return;
  // The number of a floor may stand before the word, as in 3 FL, so the floor rule gets a chance
  // before the designator is given up.
  if (token_text_is(w, "FL")) {
    floor_number_rule(list, parsed);
    if (parsed->psnum[0] != '\0' && unit == parsed->punit) return;
  }
  consume_token(w);
  if (!token_text_is(w, "#")) w.mark = 'X';
  unit[0] = '\0';
}

void TakeDesignator(TOKEN_REC* list, int u, bool u_was_last, PARSED_ADDR* parsed) {
  TOKEN_REC& w = list[u];
  bounded_copy(parsed->punit, w.text, sizeof parsed->punit);
  w.mark = '3';
  // 0x80 goes with a filled punit; 0x10, set again below for flag 'S', tells that the designator
  // can stand alone.
  parsed->unitfmt = static_cast<std::uint8_t>((parsed->unitfmt | 0x80) & ~0x10);
  if (w.flag == 'S') {
    if (u > 0 && token_text_is(list[u - 1], "#")) list[u - 1].mark = '3';
    parsed->unitfmt |= 0x10;
    // With a standalone designator in front and a single number group behind it, as in REAR 12
    // MAIN ST, the number is not taken and stays for the street address.
    if (u == 0 && CountNumberGroupsAfter(list, u) < 2) return;
  }
  take_secondary_number(list, next_live_token(list, u), parsed);
  const StandardizeLists& lists = standardize_lists();
  // Designators marked before u still carry '0'. Each one handled gets '3', and a full second line
  // stops the loop.
  for (int k = 0; k < TOKEN_LIST_SLOTS && list[k].cls != CLS_EMPTY; ++k) {
    if (k == u || list[k].mark != '0') continue;
    int line2_words = 0;
    while (line2_words < TOKEN_LIST_SLOTS && lists.line2[line2_words].cls != CLS_EMPTY) ++line2_words;
    if (line2_words >= TOKEN_LIST_SLOTS) break;
    TakeFurtherDesignator(list, k, parsed);
  }
  if (w.flag != 'S' && u_was_last) DropEmptyDesignator(list, u, parsed);
}

// The floor step: "3 FL" or "3RD FL" gives the secondary number 3. is_floor
// tells the floor word of the list.
template <class IsFloorWord>
bool FloorStep(TOKEN_REC* list, PARSED_ADDR* parsed, IsFloorWord is_floor) {
  int closed = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& w = list[i];
    // The floor word may already be consumed as a taken designator, so mark '3' counts too. 3 FL
    // reaches two and passes; 3FL alone reaches one and does not.
    if (token_closed(w) && (token_live(w) || w.mark == '3')) ++closed;
    if (!is_floor(w) || closed <= 1) continue;
    if (i >= 1 && list[i - 1].cls == CLS_NUMBER) {
      take_secondary_number(list, i - 1, parsed);
      return true;
    }
    // Handles 3RD FL: the ending sits between number and floor word, and kind 'S' confirms that
    // the number is an ordinal.
    if (i >= 2 && list[i - 2].cls == CLS_NUMBER && list[i - 2].kind == 'S') {
      take_secondary_number(list, i - 2, parsed);
      return true;
    }
  }
  return false;
}

bool Line3RulesRun(const PARSED_ADDR* parsed) {
  return (parsed->dlvkind & (DELIVERY_PO_BOX | DELIVERY_ROUTE)) == 0 && (parsed->have & HAVE_SECONDARY) == 0;
}

// The first word group after leading "#" words; false when the line starts
// with a name word (no "#" before it).
bool CollectLeadingGroup(const TOKEN_REC* list, char* collected, std::size_t size, int* last, bool* number) {
  int i = 0;
  bool hash = false;
  while (i < TOKEN_LIST_SLOTS && token_text_is(list[i], "#")) {
    hash = true;
    ++i;
  }
  // A plain name is refused without a sign before it: # B can be a unit, B alone cannot.
  if (token_at(list, i).cls == CLS_NAME && !hash) return false;
  collected[0] = '\0';
  *number = false;
  *last = i;
  for (; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& w = list[i];
    *last = i;
    if (w.cls == CLS_NUMBER) *number = true;
    // A hyphen is kept just between two parts: one that leads the group or ends it is left out.
    if (!token_text_is(w, "-") || (collected[0] != '\0' && !token_closed(w))) bounded_append(collected, w.text, size);
    if (token_closed(w)) break;
  }
  return true;
}

void TakeWholeLine3(TOKEN_REC* list, const char* collected, PARSED_ADDR* parsed) {
  bounded_copy(parsed->psnum, collected, sizeof parsed->psnum);
  parsed->have |= HAVE_SECONDARY;
  parsed->have2 &= static_cast<std::uint8_t>(~HAVE2_LINE3);
  // The line counts as used up, so words outside the collected group are gone for later steps as
  // well.
  clear_token_list(list);
}

}  // namespace

int mark_unit_word(TOKEN_REC* list, int index, int skip, int current) {
  // Returns the index that is now the last marked word, so the caller must store the result; for
  // the skipped word nothing changes.
  if (index == skip) return current;
  consume_token(list[index]);
  list[index].mark = '0';
  return index;
}

void revert_to_name_word(TOKEN_REC* list, int index) {
  TOKEN_REC& w = list[index];
  w.cls = CLS_NAME;
  // A word made a designator by the military rule has no long text: it keeps its own.
  if (w.longtext[0] != '\0') use_long_text(w);
}

// Marks the candidates in one scan, then lets the last one marked fill the fields, and finally
// deals with number signs that belong to no designator. The sign passes run for routes too.
void find_unit_designator(TOKEN_REC* list, PARSED_ADDR* parsed) {
  int u = -1;
  int skip = -1;
  if ((parsed->have & HAVE_ROUTE) == 0) {
    for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
      const TOKEN_REC& w = list[i];
      // A box word ends the rule before TakeDesignator, so no designator field is filled.
      if (w.cls == CLS_PO_BOX || w.cls == CLS_BOX) return;
      if (!token_live(w)) continue;
      if (token_text_is(w, "#")) {
        // A sign whose long text is SPACE needs a number behind it to count as a designator;
        // otherwise it becomes a name word.
        if (!token_long_is(w, "SPACE") || token_at(list, i + 1).cls == CLS_NUMBER) {
          u = mark_unit_word(list, i, skip, u);
        } else {
          revert_to_name_word(list, i);
        }
      } else if (w.cls == CLS_DESIGNATOR) {
        if (ScanDesignator(list, i, &skip, &u, parsed) == DesignatorScan::kEndRule) return;
      }
    }
    // Whether u is the last live word is worked out before the call, because taking the number
    // consumes words.
    if (u >= 0) TakeDesignator(list, u, next_live_token(list, u) < 0, parsed);
  }
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& next = token_at(list, i + 1);
    // Signs already used have mark '3'. If several others qualify, the last one stays in the
    // second fields.
    if (token_text_is(list[i], "#") && list[i].mark != '3' && next.cls != CLS_EMPTY && std::strlen(next.text) < 9) {
      bounded_copy(parsed->punit2, "#", sizeof parsed->punit2);
      bounded_copy(parsed->psnum2, next.text, sizeof parsed->psnum2);
    }
  }
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    // Live signs are consumed here so that they do not end up in the street text.
    if (token_live(list[i]) && token_text_is(list[i], "#")) consume_token(list[i]);
  }
  if (parsed->punit[0] != '\0' && parsed->punit2[0] != '\0' &&
      (std::strcmp(parsed->punit, "#") == 0) != (std::strcmp(parsed->punit2, "#") == 0)) {
    parsed->notes3 |= 0x10;
  }
}

void floor_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  // Needs the designator already stored in punit and its word marked '3', so it does nothing
  // before TakeDesignator has run.
  if (std::strcmp(parsed->punit, "FL") != 0 || parsed->psnum[0] != '\0') return;
  FloorStep(list, parsed, [](const TOKEN_REC& w) { return w.mark == '3' && token_text_is(w, "FL"); });
}

void trailing_secondary_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  int last = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (token_live(list[i])) last = i;
  }
  if (last < 0) return;
  // s moves back to the head of the last glued group, so 5A is judged and taken as a whole. At
  // least two slots must lie before it.
  int s = last;
  while (s > 0 && token_live(list[s - 1]) && !token_closed(list[s - 1])) --s;
  if (s <= 1) return;
  const TOKEN_REC& head = list[s];
  // A closed word that is neither a number nor a single character is more likely part of the name
  // and is left alone.
  if (token_closed(head) && head.cls != CLS_NUMBER && std::strlen(head.text) != 1) return;
  int p = s - 1;
  while (p >= 0 && !token_live(list[p])) --p;
  if (p < 1) return;
  const TOKEN_REC& before = list[p];
  int start = s;
  bool take = false;
  static constexpr const char* kStreetEnds[] = {"AVE", "RD", "LN", "BLDG", "PIER", "AND", "COUNTY", "EXIT", "LOOP"};
  if (before.cls == CLS_SUFFIX || before.cls == CLS_NAME) {
    take = true;
    // After these words a number or letter may belong to the street itself, as in RD 5, so they
    // need the further tests below.
    for (const char* end : kStreetEnds) take = take && !token_text_is(before, end);
  } else if (std::strchr("129#", before.cls) == nullptr) {
    return;
  }
  // AVE passes when a name or number precedes it: MAIN AVE B gives up B, while the B of AVE B has
  // already been kept by the test on s.
  if (!take && token_text_is(before, "AVE")) {
    for (int k = 0; k < p && !take; ++k) take = list[k].cls == CLS_NAME || list[k].cls == CLS_NUMBER;
  }
  if (!take) {
    const int q = p - 1;
    if (q <= 0) return;
    const TOKEN_REC& w = list[q];
    if (w.cls == CLS_NAME && (token_text_is(w, "COUNTY") || token_text_is(w, "STATE") || token_text_is(w, "TOWNSHIP"))) {
      // The number names the road, so just what is glued to it is taken: in 12 COUNTY RD 5B the 5
      // stays and B is the secondary number.
      start = s + 1;
    } else if (w.cls != CLS_SUFFIX && w.cls != CLS_NAME) {
      return;
    }
  }
  // With this option the words stay in the street, and the note alone records that a trailing
  // number was seen.
  if ((parsed->options & OPTION_KEEP_TRAILING) != 0) {
    parsed->notes |= 0x40;
    return;
  }
  take_secondary_number(list, start, parsed);
}

void split_unit_from_secondary(PARSED_ADDR* parsed) {
  // A standalone designator without a number becomes the secondary number itself: BSMT moves from
  // punit to psnum, and 0x80 is cleared with the emptied field.
  if ((parsed->unitfmt & 0x10) != 0 && (parsed->have & HAVE_SECONDARY) == 0) {
    bounded_copy(parsed->psnum, parsed->punit, sizeof parsed->psnum);
    parsed->have |= HAVE_SECONDARY;
    parsed->unitfmt &= static_cast<std::uint8_t>(~0x80);
    parsed->punit[0] = '\0';
    return;
  }
  if (parsed->punit[0] != '\0' || (parsed->have & HAVE_SECONDARY) == 0 || !platform::ascii::IsUpper(parsed->psnum[0])) {
    return;
  }
  // The order of rows matters: SLIP3 must meet SLIP before SL, or IP3 would remain as the number.
  for (const UnitSpelling& row : kUnitSpellings) {
    const std::size_t length = std::strlen(row.written);
    if (std::strncmp(parsed->psnum, row.written, length) != 0) continue;
    // The remainder lies inside psnum, so it goes through a separate buffer before psnum is
    // overwritten.
    char rest[sizeof parsed->psnum];
    const char* from = parsed->psnum + length;
    while (*from == '-') ++from;
    bounded_copy(rest, from, sizeof rest);
    for (char* slash = std::strchr(rest, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/')) {
      // Text from the first slash that is no fraction is cut off: STE12/A gives STE and 12, while
      // the slash of 1/2 stays. The test on rest prevents reading before its start.
      const bool fraction = slash > rest && platform::ascii::IsDigit(slash[-1]) && platform::ascii::IsDigit(slash[1]) &&
                            slash[-1] < slash[1];
      if (!fraction) {
        *slash = '\0';
        break;
      }
    }
    bounded_copy(parsed->psnum, rest, sizeof parsed->psnum);
    bounded_copy(parsed->punit, row.designator, sizeof parsed->punit);
    parsed->unitfmt |= static_cast<std::uint8_t>(row.kind == 2 ? 0x90 : 0x80);
    return;
  }
}

void line3_unit_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if (!Line3RulesRun(parsed)) return;
  int used = 0;
  while (used < TOKEN_LIST_SLOTS && list[used].cls != CLS_EMPTY) ++used;
  // Searches from the end, so the last designator with a usable number wins and an unusable one
  // passes the search on to the one before it.
  for (int d = used - 1; d >= 0; --d) {
    if (list[d].cls != CLS_DESIGNATOR) continue;
    // j skips signs and consumed words, so in APT # 5 the number starts at the 5.
    int j = d + 1;
    while (j < used && (list[j].cls == CLS_CONSUMED || !platform::ascii::IsAlnum(list[j].text[0]))) ++j;
    char collected[100] = {};
    bool acceptable = false;
    int end = j;
    for (; end < used; ++end) {
      const TOKEN_REC& w = list[end];
      bounded_append(collected, w.text, sizeof collected);
      // A name word serves as the number just on a line of one or two words, such as APT B. Longer
      // lines need a number in the group.
      acceptable = acceptable || w.cls == CLS_NUMBER || (w.cls == CLS_NAME && used < 3);
      if (token_closed(w)) break;
    }
    if (j >= used || !acceptable || std::strlen(collected) > kUnitNumberMax) continue;
    bounded_copy(parsed->psnum, collected, sizeof parsed->psnum);
    bounded_copy(parsed->punit, list[d].text, sizeof parsed->punit);
    parsed->have |= HAVE_SECONDARY;
    parsed->unitfmt |= 0x80;
    // end equals used when the last group was not closed, hence the second bound.
    for (int k = d; k <= end && k < used; ++k) consume_token(list[k]);
    return;
  }
}

void line3_leading_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if (!Line3RulesRun(parsed)) return;
  char collected[TOKEN_TEXT_SIZE * 2] = {};
  int last = 0;
  bool number = false;
  if (!CollectLeadingGroup(list, collected, sizeof collected, &last, &number)) return;
  const TOKEN_REC& w = list[last];
  // The designator must be the first word or directly follow a sign, so that it is the entire
  // group.
  const bool single_designator = w.cls == CLS_DESIGNATOR && w.flag == 'S' && (last == 0 || token_text_is(list[last - 1], "#"));
  // Accepts a single character, as in # 5, or a standalone designator, and just when nothing live
  // follows, because the whole line is cleared afterwards.
  if (!(std::strlen(collected) == 1 || single_designator) || next_live_token(list, last) >= 0 ||
      std::strlen(collected) > kUnitNumberMax) {
    return;
  }
  if (single_designator && std::strlen(collected) != 1) parsed->unitfmt |= 0x10;
  TakeWholeLine3(list, collected, parsed);
}

void line3_unit_at_end_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if (!Line3RulesRun(parsed)) return;
  char collected[TOKEN_TEXT_SIZE * 2] = {};
  int last = 0;
  bool number = false;
  if (!CollectLeadingGroup(list, collected, sizeof collected, &last, &number)) return;
  // The leading group is collected before this step because taking the floor number may consume
  // its words.
  FloorStep(list, parsed, [](const TOKEN_REC& w) { return w.cls == CLS_DESIGNATOR && token_text_is(w, "FL"); });
  int end = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (token_live(list[i])) end = i;
  }
  // A line such as 12 REAR, with REAR classed as a designator, passes: the group 12 holds a number
  // and the last live word is a designator, so 12 becomes the secondary number.
  if (end < 0 || list[end].cls != CLS_DESIGNATOR || !number) return;
  TakeWholeLine3(list, collected, parsed);
}

}  // namespace zemmitt
