// Rural routes, highway contracts, PO boxes and general delivery.
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "rules/standardize_rules.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Finds rural routes, highway contracts, PO boxes and general delivery in a word list, separates
// them from a street address on the same line and stores their numbers. The early rules only
// settle what a word means by changing its class: po_box_rule turns box words into CLS_PO_BOX,
// which box_number_rule then looks for. route_number_rule sets HAVE_ROUTE, without which
// route_box_number_rule does nothing. Bit 0x20 of parsed->notes is shared by general_delivery_rule
// and po_box_rule: once a line has been divided, both leave it alone. The last two functions only
// classify a line.
bool IsRouteWord(const TOKEN_REC& w) { return w.cls == CLS_RURAL_ROUTE || w.cls == CLS_HWY_CONTRACT; }

// Both texts matter later: route_box_number_rule finds the word by RURAL ROUTE, and
// route_number_rule tests the long text for RR.
void MakeRuralRouteWord(TOKEN_REC& w) {
  w.cls = CLS_RURAL_ROUTE;
  bounded_copy(w.text, "RURAL ROUTE", TOKEN_TEXT_SIZE);
  bounded_copy(w.longtext, "RR", TOKEN_TEXT_SIZE);
}

// R # 12 ... : from the fourth word on, the first closed word comes before
// any empty slot or suffix and is the last word.
bool RouteBoxTailIsOneGroup(const TOKEN_REC* list) {
  for (int j = 3; j < TOKEN_LIST_SLOTS; ++j) {
    const TOKEN_REC& w = list[j];
    if (w.cls == CLS_EMPTY || w.cls == CLS_SUFFIX) return false;
    // R 12 BOX 34 passes, as 34 is closed and last; with a further word after 34 it fails.
    if (token_closed(w)) return token_at(list, j + 1).cls == CLS_EMPTY;
  }
  return false;
}

int LastLiveToken(const TOKEN_REC* list) {
  int last = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (token_live(list[i])) last = i;
  }
  return last;
}

int FirstLiveToken(const TOKEN_REC* list) { return next_live_token(list, -1); }

// The first live closed word after index that is not "#".
int BoxNumberAfter(const TOKEN_REC* list, int index) {
  for (int j = index + 1; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    if (token_live(list[j]) && token_closed(list[j]) && !token_text_is(list[j], "#")) return j;
  }
  return -1;
}

// The box stays: the words before the first PO box word and the words after
// its number are consumed.
void KeepBoxPart(TOKEN_REC* list) {
  // Counts from the first PO box word, while po_box_rule passes on the last one it saw. The list
  // must hold at least one, or every live word would be consumed.
  int first_box = 0;
  while (first_box < TOKEN_LIST_SLOTS && list[first_box].cls != CLS_PO_BOX) ++first_box;
  for (int j = 0; j < first_box; ++j) {
    if (token_live(list[j])) consume_token(list[j]);
  }
  const int number = BoxNumberAfter(list, first_box);
  // A box without a number keeps all the words after it.
  if (number < 0) return;
  for (int j = number + 1; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    if (token_live(list[j])) consume_token(list[j]);
  }
}

// The street part stays: the box word and its number go.
void KeepStreetPart(TOKEN_REC* list, int box, int groups, bool route_seen) {
  consume_token(list[box]);
  int j = box + 1;
  while (j < TOKEN_LIST_SLOTS && token_text_is(list[j], "#")) consume_token(list[j++]);
  int number = -1;
  for (; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    if (token_live(list[j]) && token_closed(list[j])) {
      number = j;
      break;
    }
  }
  if (number < 0) return;
  // With the box after the street, or with a route on the line, everything from the box word to
  // its number goes, glued parts included.
  if (box != 0 || route_seen) {
    for (int k = box; k <= number; ++k) {
      if (token_live(list[k])) consume_token(list[k]);
    }
  } else if (groups != 3) {
    // With the box first, its number goes only if another number follows. PO BOX 12 34 MAIN ST
    // keeps 34 MAIN ST, but in PO BOX 12 MAIN ST the 12 stays as the house number.
    const int after = next_live_token(list, number);
    if (after >= 0 && list[after].cls == CLS_NUMBER) consume_token(list[number]);
  }
}

void FinishPoBoxRule(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_BOX) w.cls = CLS_PO_BOX;
    // Words already marked A keep that mark; every other consumed word gets X.
    if (w.cls == CLS_CONSUMED && w.mark != 'A') w.mark = 'X';
  }
}

// Counts the closed live words from index on.
int ClosedLiveFrom(const TOKEN_REC* list, int index, int* first) {
  int count = 0;
  *first = -1;
  for (int j = index; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    if (!token_live(list[j]) || !token_closed(list[j])) continue;
    if (count++ == 0) *first = j;
  }
  return count;
}

void RouteWordToName(TOKEN_REC& w) {
  w.cls = CLS_NAME;
  use_long_text(w);
}

bool IsRouteNumber(const TOKEN_REC& w) {
  // The length is checked before it is used in length - 1, which would wrap around for an empty
  // text. The first character is not tested for being a digit.
  const std::size_t length = std::strlen(w.text);
  return w.cls == CLS_NUMBER && token_closed(w) && length >= 1 && length <= 3 &&
         platform::ascii::AllDigits(std::string_view(w.text + 1, length - 1));
}

void TakeRouteNumber(TOKEN_REC* list, int route, int number, PARSED_ADDR* parsed) {
  if ((parsed->have & HAVE_ROUTE) == 0) {
    parsed->have |= HAVE_ROUTE;
    parsed->dlvkind = DELIVERY_ROUTE;
    const std::size_t length = std::strlen(list[number].text);
    // Fills the route number with zeros on the left to three digits: 12 becomes 012. IsRouteNumber
    // must have passed the word first, as a length over three would write in front of prote.
    std::memcpy(parsed->prote, "000", 4);
    std::memcpy(parsed->prote + 3 - length, list[number].text, length);
  }
  consume_token(list[number]);
  // The class is read before the route word is consumed.
  if (list[route].cls == CLS_HWY_CONTRACT) standardize_lists().route_kind = 'H';
  consume_token(list[route]);
}

// With one closed word before the route word: a lone group after the route
// number means that word was no house number.
void UndoHouseNumber(TOKEN_REC* list, int route, PARSED_ADDR* parsed) {
  int first = -1;
  const int count = ClosedLiveFrom(list, route + 2, &first);
  // In 12 RR 2 34 the lone 34 after the route is the box number, so 12 is no longer held as a
  // house number. The same goes for two closed words of which the first is BOX.
  const bool lone = count == 1 && (list[first].cls == CLS_NAME || list[first].cls == CLS_NUMBER);
  if (lone || (count == 2 && token_long_is(list[first], "BOX"))) {
    parsed->ppnum[0] = '\0';
    parsed->have &= static_cast<std::uint8_t>(~HAVE_PRIMARY);
    list[0].cls = CLS_NAME;
  }
}

bool FirstGroupHoldsNumber(const TOKEN_REC* list) {
  int i = FirstLiveToken(list);
  if (i < 0) return false;
  const TOKEN_REC& first = list[i];
  // A leading directional is stepped over when a complete number follows, either closed or with
  // one glued character, as in N 12A MAIN.
  if ((first.cls == CLS_COMPASS || first.cls == CLS_DIAGONAL) && token_closed(first)) {
    const int next = next_live_token(list, i);
    const TOKEN_REC& n = token_at(list, next);
    const TOKEN_REC& after = token_at(list, next + 1);
    if (n.cls == CLS_NUMBER && (token_closed(n) || (token_closed(after) && std::strlen(after.text) == 1))) i = next;
  }
  for (; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    // An ordinal such as 5TH names a street, so it does not count as a house number.
    if (list[i].cls == CLS_NUMBER) return list[i].kind != 'S';
    if (token_closed(list[i])) return false;
  }
  return false;
}

}  // namespace

void rural_route_from_r(TOKEN_REC* list, PARSED_ADDR* /*parsed*/) {
  TOKEN_REC& first = list[0];
  // RD in first place cannot be the ending of a street name and is read as a rural route.
  if (first.cls == CLS_SUFFIX && token_long_is(first, "RD")) {
    MakeRuralRouteWord(first);
    return;
  }
  const TOKEN_REC& second = list[1];
  const TOKEN_REC& third = list[2];
  if (!token_text_is(first, "R") || second.cls != CLS_NUMBER || !token_closed(second) ||
      std::strlen(second.text) > 3 || third.cls == CLS_CONSUMED) {
    return;
  }
  bool route = false;
  // R 12 BOX 34 is a route with its box, provided that a single group follows the BOX or # word.
  if (token_text_is(third, "#") || token_text_is(third, "BOX")) {
    route = RouteBoxTailIsOneGroup(list);
  } else if (third.cls == CLS_EMPTY || third.cls == CLS_NUMBER) {
    const TOKEN_REC& fourth = list[3];
    // Accepts R 12, R 12 34 and R 12 34 A. A name word in third place, as in R 12 MAIN ST, leaves
    // the R as it is.
    route = fourth.cls == CLS_EMPTY || (std::strlen(fourth.text) == 1 && token_at(list, 4).cls == CLS_EMPTY);
  }
  if (route) MakeRuralRouteWord(first);
}

void general_delivery_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->notes & 0x20) != 0) return;
  int used = 0;
  int word = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    ++used;
    if (list[i].cls == CLS_NAME && std::strncmp(list[i].text, "GENERAL DELIVERY", 16) == 0) word = i;
  }
  // With two slots or fewer there is no second address to separate. The phrase must also stand at
  // one end of the line, as it could not be cut out cleanly from the middle.
  if (word < 0 || used <= 2 || (word != 0 && word != LastLiveToken(list))) return;
  parsed->notes |= 0x20;
  parsed->notes2 |= 0x80;
  if ((parsed->options & OPTION_STREET_STAYS) == 0) {
    drop_token(list[word]);
    return;
  }
  for (int i = 0; i < used; ++i) {
    if (i == word) continue;
    list[i].cls = CLS_CONSUMED;
    if (list[i].mark != 'A') list[i].mark = 'X';
  }
}

void po_box_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->notes & 0x20) != 0) return;
  parsed->notmil = '\0';
  int box = -1;
  int groups = 0;
  bool route_seen = false;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (!token_live(w)) continue;
    if (w.cls == CLS_PO_BOX) {
      const int next = next_live_token(list, i);
      // A suffix right after the box word changes the reading. After PO BOX the suffix gets back
      // its original text as a name word; any other box word becomes part of a name itself.
      if (next >= 0 && list[next].cls == CLS_SUFFIX) {
        if (token_text_is(w, "PO BOX")) {
          list[next].cls = CLS_NAME;
          std::memcpy(list[next].text, list[next].orig, TOKEN_TEXT_SIZE);
        } else {
          to_name_word_long(w);
        }
      }
    }
    // Tested again because the step above may have turned the word into a name.
    if (w.cls == CLS_PO_BOX) {
      box = i;
      // The box word counts as one group even when it is glued to its number; a closed one is
      // counted by the general test below.
      if (!token_closed(w)) ++groups;
    }
    if (IsRouteWord(w)) route_seen = true;
    if (token_closed(w) && !token_text_is(w, "#")) ++groups;
  }
  if (list[0].cls == CLS_BOX) {
    // BOX 45 makes two groups and is a PO box. With any other count the leading BOX is treated as
    // a number sign.
    if (groups == 2) {
      list[0].cls = CLS_PO_BOX;
      FinishPoBoxRule(list);
      return;
    }
    list[0].cls = CLS_NUMBER_SIGN;
    bounded_copy(list[0].text, "#", TOKEN_TEXT_SIZE);
  }
  if (box >= 0) {
    const bool first_is_box = list[0].cls == CLS_PO_BOX;
    // Nothing to divide: either the line holds just the box and its number, or the box word is the
    // last live word and has no number after it.
    if ((first_is_box && groups < 3) || (!first_is_box && box == LastLiveToken(list))) {
      FinishPoBoxRule(list);
      return;
    }
    parsed->notes |= 0x20;
    if ((parsed->options & OPTION_STREET_STAYS) == 0) {
      KeepBoxPart(list);
    } else {
      KeepStreetPart(list, box, groups, route_seen);
    }
  }
  FinishPoBoxRule(list);
}

void hc_after_unit_rule(TOKEN_REC* list, PARSED_ADDR* /*parsed*/) {
  for (int i = 1; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (list[i].cls != CLS_HWY_CONTRACT) continue;
    const TOKEN_REC& before = list[i - 1];
    // After # or a unit designator the word is the number of that unit, not a route. Only the
    // first highway contract word past slot 0 is looked at.
    if (token_text_is(before, "#") || before.cls == CLS_DESIGNATOR) {
      list[i].cls = CLS_NUMBER;
      use_long_text(list[i]);
    }
    return;
  }
}

void route_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  int closed_before = 0;
  int route = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (IsRouteWord(list[i])) {
      route = i;
      break;
    }
    if (token_live(list[i]) && token_closed(list[i])) ++closed_before;
  }
  if (route < 0) return;
  TOKEN_REC& word = list[route];
  if (word.cls == CLS_RURAL_ROUTE) {
    // After a unit designator RR is the name of the unit, as in APT RR.
    if (route >= 1 && list[route - 1].cls == CLS_DESIGNATOR && token_long_is(word, "RR")) {
      word.cls = CLS_NAME;
      bounded_copy(word.text, "RR", TOKEN_TEXT_SIZE);
      return;
    }
    // With a house number already known, ROUTE means a highway, as in 12 ROUTE 5.
    if (token_long_is(word, "ROUTE") && (parsed->have & HAVE_PRIMARY) != 0) {
      word.cls = CLS_HIGHWAY;
      bounded_copy(word.text, "ROUTE", TOKEN_TEXT_SIZE);
      return;
    }
  }
  int number = -1;
  for (int j = route + 1; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) {
    if (!token_live(list[j])) continue;
    if (token_text_is(list[j], "#")) {
      // Number signs between the route word and its number are consumed, so RR # 2 reads like RR
      // 2.
      consume_token(list[j]);
      continue;
    }
    number = j;
    break;
  }
  // Without a number this reads slot 0, which has no effect because number < 0 is tested first. A
  // directional after the number, as in ROUTE 5 N, makes the route word part of a street name.
  const char after = token_at(list, number + 1).cls;
  if (number < 0 || after == CLS_COMPASS || after == CLS_DIAGONAL || !IsRouteNumber(list[number])) {
    RouteWordToName(word);
    return;
  }
  // Two or more closed words in front already form an address of their own, so everything from the
  // route word on is dropped.
  if (closed_before > 1) {
    for (int j = route; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) drop_token(list[j]);
    return;
  }
  TakeRouteNumber(list, route, number, parsed);
  if (closed_before == 1) UndoHouseNumber(list, route, parsed);
}

void general_delivery_box_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->options & OPTION_STREET_STAYS) != 0) return;
  int general = -1;
  int box = -1;
  int closed = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (token_text_is(list[i], "GENERAL DELIVERY")) {
      // A second GENERAL DELIVERY or a second box makes the line ambiguous, and it is left alone.
      if (general >= 0) return;
      general = i;
    }
    if (token_long_is(list[i], "BOX")) {
      if (box >= 0) return;
      box = i;
    }
    if (token_closed(list[i])) ++closed;
  }
  if (general < 0 || box < 0 || closed >= 5 || box >= closed) return;
  const TOKEN_REC& after = token_at(list, box + 1);
  // Only a number or a name of at most three characters is accepted as the box number.
  if (!(after.cls == CLS_NUMBER || (after.cls == CLS_NAME && std::strlen(after.text) < 4))) return;
  std::memcpy(list[general].longtext, list[general].orig, TOKEN_TEXT_SIZE);
  parsed->dlvkind = DELIVERY_PO_BOX;
  consume_token(list[box]);
  take_primary_number(list, box + 1, parsed);
  StandardizeLists& lists = standardize_lists();
  if (move_words_to_list(list, lists.line2) > 0) {
    parsed->have |= HAVE_SECOND_LINE;
  } else if (move_words_to_list(list, lists.line3) > 0) {
    parsed->have2 |= HAVE2_LINE3;
  }
}

static bool HoldsPoBoxWord(const TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (list[i].cls == CLS_PO_BOX) return true;
  }
  return false;
}

void box_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  // Tested first because the loop below consumes # words, which must stay on a line without a PO
  // box.
  if (!HoldsPoBoxWord(list)) return;
  int box = -1;
  int closed = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_PO_BOX) {
      // With a house number already known, the box word counts only if a number comes right after
      // it.
      if ((parsed->ppnum[0] != '\0' || (parsed->have & HAVE_PRIMARY) != 0) &&
          token_at(list, i + 1).cls != CLS_NUMBER) {
        return;
      }
      box = i;
    }
    if (token_live(w) && token_text_is(w, "#")) consume_token(w);
    if (token_live(w) && token_closed(w)) ++closed;
  }
  if (box < 0) return;
  const int number = next_live_token(list, box);
  if (number < 0) {
    // A box word with nothing live after it is an ordinary name.
    list[box].cls = CLS_NAME;
    return;
  }
  if ((parsed->dlvkind & (DELIVERY_PO_BOX | DELIVERY_ROUTE)) == 0) {
    // The line is just a box and its number. Whatever stands after the number is consumed, so none
    // of it can be read as a street.
    if (list[0].cls == CLS_PO_BOX && closed == 2) {
      consume_token(list[box]);
      take_primary_number(list, number, parsed);
      parsed->dlvkind = DELIVERY_PO_BOX;
      for (int j = number + 1; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY; ++j) consume_token(list[j]);
      return;
    }
    // After a street the box number is a secondary number: 12 MAIN ST BOX 5 stores 5 in psnum. In
    // mode 1 the box word becomes a name instead.
    if (box != FirstLiveToken(list)) {
      if (parsed->mode == '1') {
        list[box].cls = CLS_NAME;
      } else {
        consume_token(list[box]);
        take_secondary_number(list, number, parsed);
      }
      return;
    }
    if (closed != 2 || (parsed->have & HAVE_PRIMARY) != 0) {
      list[box].cls = CLS_NAME;
      return;
    }
    parsed->dlvkind = DELIVERY_PO_BOX;
  }
  // Reached for a lone box and for a line whose kind is already known, so RR 2 BOX 45 stores 45 as
  // the primary number.
  consume_token(list[box]);
  take_primary_number(list, number, parsed);
}

void route_box_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->have & HAVE_ROUTE) == 0 || (parsed->have & HAVE_PRIMARY) != 0) return;
  // On a route a secondary number without a primary one is taken as the box number and moves to
  // ppnum.
  if ((parsed->have & HAVE_SECONDARY) != 0) {
    bounded_copy(parsed->ppnum, parsed->psnum, sizeof parsed->ppnum);
    parsed->psnum[0] = '\0';
    parsed->have = static_cast<std::uint8_t>((parsed->have & ~HAVE_SECONDARY) | HAVE_PRIMARY);
    return;
  }
  int route = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY && route < 0; ++i) {
    // The route word is found by its text and not by its class, since TakeRouteNumber has already
    // consumed it.
    if (token_text_is(list[i], "RURAL ROUTE") || token_text_is(list[i], "HWY CONTRACT")) route = i;
  }
  int first_closed = -1;
  if (route < 0 || ClosedLiveFrom(list, route + 1, &first_closed) != 1) return;
  const int first = FirstLiveToken(list);
  if (first < 0) return;
  const TOKEN_REC& w = list[first];
  // With exactly one closed word after the route, the first live word of the list is taken as the
  // box number unless it is BOX itself.
  if ((w.cls == CLS_NAME || w.cls == CLS_NUMBER) && !token_long_is(w, "BOX")) take_primary_number(list, first, parsed);
}

int is_delivery_line(const TOKEN_REC* list) {
  const TOKEN_REC& first = list[0];
  if (first.cls == CLS_BOX || first.cls == CLS_PO_BOX) return 1;
  if (IsRouteWord(first)) {
    // Up to two consumed words, such as number signs, may stand between the route word and its
    // number.
    if (list[1].cls == CLS_NUMBER) return 1;
    if (list[1].cls == CLS_CONSUMED && list[2].cls == CLS_NUMBER) return 1;
    if (list[1].cls == CLS_CONSUMED && list[2].cls == CLS_CONSUMED && list[3].cls == CLS_NUMBER) return 1;
  }
  const int live = count_live_tokens(list);
  if (live > 1 && FirstGroupHoldsNumber(list)) return 1;
  // A single live word makes a delivery line only for these two texts.
  if (live == 1 && (token_text_is(first, "GENERAL DELIVERY") || token_text_is(first, "POSTMASTER"))) return 1;
  return 0;
}

int is_unit_line(const TOKEN_REC* list) {
  if (list[0].cls != CLS_DESIGNATOR) return 0;
  int count = 1;
  for (int i = 1; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& w = list[i];
    if (!token_live(w)) continue;
    if (w.cls == CLS_NUMBER && w.kind == 'S') break;
    // A group starts right after the designator, after a closed word or after a consumed one, so
    // glued parts such as 5 and A in 5A count once.
    const bool group_start = i == 1 || token_closed(list[i - 1]) || list[i - 1].cls == CLS_CONSUMED;
    if (group_start && (w.cls == CLS_NUMBER || !token_closed(w))) ++count;
  }
  // The designator and one number group make two: APT 5 is a unit line, APT 5 12 is not. A
  // designator with flag S is enough without a number.
  return count == 2 || (count == 1 && list[0].flag == 'S') ? 1 : 0;
}

}  // namespace zemmitt
