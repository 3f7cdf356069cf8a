// The military rule of the standardization pass: a box type (UNIT, PSC,
// CMR, UMR, OMC) with its number and a box number, or a ship.
#include <cstring>

#include "data/keys.h"
#include "data/military.h"
#include "rules/standardize_rules.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Recognizes a military address in a word list and fills the number, name and key fields from it.
// military_rule looks for the first ship or box-type word: a ship goes to ShipRule, while a box
// type needs a closed number after it and may have its box number before or after. Every refusal
// goes through NotMilitary, which sets parsed->notmil to D. Words that were used are marked M or
// A, and collect_leftover_words runs last on the list.
constexpr std::size_t kMilitaryBoxNumberMax = 9;
constexpr std::size_t kShipNameMax = 28;

bool IsBoxTypeWord(const TOKEN_REC& w) { return military_box_code(w.text, nullptr) == 1; }
bool IsNumberSignOrBox(const TOKEN_REC& w) { return token_text_is(w, "#") || token_text_is(w, "BOX"); }

void TakeMilitaryBoxNumber(TOKEN_REC* list, int k, PARSED_ADDR* parsed) {
  TOKEN_REC& w = list[k];
  if (std::strlen(w.text) < kMilitaryBoxNumberMax + 1) {
    bounded_copy(parsed->ppnum, w.text, sizeof parsed->ppnum);
    w.mark = 'M';
    // Joins the following words to the number, so 12 and A give 12A. It stops at a box-type word,
    // since the box number may come first, as in BOX 123 PSC 4.
    for (int m = k + 1; m < TOKEN_LIST_SLOTS && list[m].cls != CLS_EMPTY && !IsBoxTypeWord(list[m]); ++m) {
      // A joined number of more than nine characters is given up as a whole, not cut.
      if (std::strlen(parsed->ppnum) + std::strlen(list[m].text) > kMilitaryBoxNumberMax) {
        parsed->ppnum[0] = '\0';
        break;
      }
      bounded_append(parsed->ppnum, list[m].text, sizeof parsed->ppnum);
      list[m].mark = 'M';
    }
  }
  if (parsed->ppnum[0] == '\0') return;
  parsed->have |= HAVE_PRIMARY;
  number_key(parsed->ppnum, parsed->numkey);
  std::memcpy(parsed->numkey2, parsed->numkey, sizeof parsed->numkey2);
}

// Line 2 becomes the secondary line as given.
bool TakeSecondLineAsGiven(PARSED_ADDR* parsed) {
  if (normalize_line(parsed->adl2) == 0) return false;
  parsed->have |= HAVE_SECOND_LINE;
  bounded_copy(parsed->secline, parsed->adl2, sizeof parsed->secline);
  bounded_copy(parsed->secraw, parsed->adl2, sizeof parsed->secraw);
  parsed->dirfmt |= 0x10;
  return true;
}

void ShipRule(TOKEN_REC* list, int prefix, PARSED_ADDR* parsed) {
  parsed->ppnam[0] = '\0';
  int m = prefix;
  bool fits = true;
  for (; m < TOKEN_LIST_SLOTS && list[m].cls != CLS_EMPTY; ++m) {
    const TOKEN_REC& w = list[m];
    if (!token_live(w)) continue;
    // The test starts after the prefix, so the ship word itself cannot end the name.
    if (m > prefix && (w.cls == CLS_NUMBER || IsNumberSignOrBox(w))) break;
    const char* text = w.longtext[0] != '\0' ? w.longtext : w.text;
    const std::size_t blank = parsed->ppnam[0] != '\0' ? 1 : 0;
    // Once a word does not fit, fits stays false and no later word is added, so the name is never
    // left with a gap.
    fits = fits && std::strlen(parsed->ppnam) + blank + std::strlen(text) <= kShipNameMax;
    if (fits) bounded_append_two(parsed->ppnam, blank != 0 ? " " : "", text, sizeof parsed->ppnam);
  }
  for (; m < TOKEN_LIST_SLOTS && list[m].cls != CLS_EMPTY; ++m) {
    if (list[m].cls != CLS_NUMBER) continue;
    bounded_copy(parsed->psnum, list[m].text, sizeof parsed->psnum);
    parsed->have |= HAVE_SECONDARY;
    break;
  }
  // The key leaves out the first word: USS NIMITZ is keyed by NIMITZ.
  const char* name = std::strchr(parsed->ppnam, ' ');
  name_key(name != nullptr ? name + 1 : "", parsed->namekey);
  if (TakeSecondLineAsGiven(parsed)) name_key(parsed->secline, parsed->seckey);
}

void NotMilitary(PARSED_ADDR* parsed) { parsed->notmil = 'D'; }

}  // namespace

void units_to_name_words(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (list[i].cls != CLS_DESIGNATOR) continue;
    list[i].cls = CLS_NAME;
    list[i].mark = '\0';
    list[i].flag = '\0';
  }
}

void military_rule(TOKEN_REC* list, PARSED_ADDR* parsed) {
  std::uint8_t code = 0;
  int box_type = -1;
  for (int i = 0; i < TOKEN_LIST_SLOTS && box_type < 0; ++i) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_EMPTY) return NotMilitary(parsed);
    if (w.cls == CLS_SHIP) return ShipRule(list, i, parsed);
    if (military_box_code(w.text, &code) == 1) {
      // Must come before the class is set below, or this word would be turned into a name word as
      // well.
      units_to_name_words(list);
      w.cls = CLS_DESIGNATOR;
      w.mark = 'M';
      box_type = i;
    } else if (IsNumberSignOrBox(w) && i + 1 < TOKEN_LIST_SLOTS && list[i + 1].cls != CLS_EMPTY) {
      TakeMilitaryBoxNumber(list, i + 1, parsed);
    }
  }
  if (box_type < 0) return NotMilitary(parsed);
  int j = box_type + 1;
  while (j < TOKEN_LIST_SLOTS && (list[j].cls == CLS_CONSUMED || token_text_is(list[j], "#"))) ++j;
  if (j >= TOKEN_LIST_SLOTS) return NotMilitary(parsed);
  TOKEN_REC& number = list[j];
  if (number.cls != CLS_NUMBER || !token_closed(number)) return NotMilitary(parsed);
  pack_bcd(parsed->namekey, 4, number.text, static_cast<std::uint16_t>(std::strlen(number.text)));
  // The first byte has to be free for the box-type code, so a number whose packed digits reach it
  // is refused.
  if (parsed->namekey[0] != 0) return NotMilitary(parsed);
  parsed->namekey[0] = code;
  number.mark = 'A';
  parsed->numfmt = 0;
  parsed->suffmt = 0;
  parsed->dirfmt = 0;
  parsed->unitfmt = 0;
  // HAVE_PRIMARY is kept because a box number written before the box type has already been taken.
  parsed->have &= HAVE_PRIMARY | HAVE_ZIP | HAVE_CITY | HAVE_STATE;
  for (int k = j + 1; k < TOKEN_LIST_SLOTS && list[k].cls != CLS_EMPTY; ++k) {
    if (!token_live(list[k]) || IsNumberSignOrBox(list[k])) continue;
    TakeMilitaryBoxNumber(list, k, parsed);
    break;
  }
  // Comes after the resets above, which would wipe the HAVE_SECOND_LINE and dirfmt bits it sets.
  TakeSecondLineAsGiven(parsed);
  collect_leftover_words(list, parsed->leftover);
}

}  // namespace zemmitt
