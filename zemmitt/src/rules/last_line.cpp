// The last-line pass: ZIP Code forms, a ZIP Code or state written into the
// city line, military and special cities, alternative city names and the
// urbanization.
#include <cstring>

#include "platform/ascii.h"
#include "rules/standardize.h"
#include "rules/standardize_rules.h"
#include "rules/word_tables.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Puts the city, state, ZIP Code and urbanization fields of an address into standard form.
// standardize_last_line drives the pass: it cuts the city text into words, looks for a ZIP Code
// and a state among them, works out alternative city names and joins the words that are left into
// the city again. The ZIP Code and state steps consume the words they use, so they must run before
// the city steps or those words would stay in the city name. The HAVE bits in parsed->have carry
// what was found from step to step.
constexpr std::size_t kZipDigits = 5;
constexpr std::size_t kStatePhraseLimit = 31;
constexpr std::size_t kCityTextLimit = 51;
constexpr std::size_t kCityNameSize = 29;

bool ZipTextDigitsOnly(const char* text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (!platform::ascii::IsDigit(text[i])) return false;
  }
  return true;
}

void RecordZip(PARSED_ADDR* parsed, const char* text, const char* addon) {
  // The first ZIP Code recorded wins. A later call changes nothing, though parse_zip_text still
  // returns 1 and its caller still consumes the word.
  if ((parsed->have & HAVE_ZIP) != 0) return;
  parsed->have |= HAVE_ZIP;
  char zip[kZipDigits + 1];
  bounded_copy(zip, text, sizeof zip);
  bounded_copy(parsed->zip, zip, sizeof parsed->zip);
  // An add-on that starts with 0000 or 9999 is not stored, so parsed->addon keeps the -1 that
  // standardize_last_line gave it.
  if (addon != nullptr && std::strncmp(addon, "0000", 4) != 0 && std::strncmp(addon, "9999", 4) != 0) {
    parsed->addon = static_cast<std::int32_t>(leading_digits_value(addon, 4));
  }
}

void AddAlternativeCity(PARSED_ADDR* parsed, const char* text) {
  // Once the table is full, further alternatives are dropped without a sign to the caller.
  if (parsed->altcount < 0 || parsed->altcount >= ALTERNATIVE_CITY_MAX) return;
  std::memset(parsed->altcity[parsed->altcount], 0, sizeof parsed->altcity[0]);
  bounded_copy(parsed->altcity[parsed->altcount], text, kCityNameSize);
  ++parsed->altcount;
}

// The alternative spelled with the long words of a table, when any word changed.
template <class Lookup>
void AlternativeByTable(const TOKEN_REC* list, PARSED_ADDR* parsed, Lookup long_word) {
  // The words are replaced in a copy because rebuild_city still needs the list as it stands. The
  // copy takes TOKEN_LIST_STORAGE records, so list must point to an array of at least that many.
  TOKEN_REC copy[TOKEN_LIST_STORAGE];
  std::memcpy(copy, list, sizeof copy);
  bool changed = false;
  for (int i = 0; i < TOKEN_LIST_SLOTS && copy[i].cls != CLS_EMPTY; ++i) {
    if (!token_live(copy[i])) continue;
    const char* word = long_word(copy[i].text);
    if (word == nullptr) continue;
    bounded_copy(copy[i].text, word, TOKEN_TEXT_SIZE);
    changed = true;
  }
  if (!changed) return;
  char text[kCityNameSize] = {};
  assemble_text('S', copy, text, sizeof text);
  AddAlternativeCity(parsed, text);
}

}  // namespace

int parse_zip_text(PARSED_ADDR* parsed, const char* text) {
  const std::size_t length = std::strlen(text);
  if (length == kZipDigits && ZipTextDigitsOnly(text, 0, length)) {
    RecordZip(parsed, text, nullptr);
    return 1;
  }
  // Nine digits or more hold the add-on right after the ZIP Code: 627011234 gives 62701 and 1234.
  if (length >= 9 && length <= 12 && ZipTextDigitsOnly(text, 0, length)) {
    RecordZip(parsed, text, text + kZipDigits);
    return 1;
  }
  // The same with a dash: 62701-1234 is accepted at length 10, while 62701-123 has length 9 and is
  // refused.
  if (length >= 10 && length <= 13 && ZipTextDigitsOnly(text, 0, kZipDigits) && text[kZipDigits] == '-' &&
      ZipTextDigitsOnly(text, kZipDigits + 1, length)) {
    RecordZip(parsed, text, text + kZipDigits + 1);
    return 1;
  }
  return 0;
}

void zip_from_city_words(TOKEN_REC* list, PARSED_ADDR* parsed) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (!token_live(w)) continue;
    const TOKEN_REC& next = token_at(list, i + 1);
    // Two number words are tried as one text first, so that 62701 followed by 1234 gives the
    // add-on too. If the joined text has no ZIP Code form, as with 62701 and 12, the first word is
    // tried alone below.
    if (w.cls == CLS_NUMBER && next.cls == CLS_NUMBER) {
      char joined[2 * TOKEN_TEXT_SIZE];
      bounded_copy_append(joined, w.text, next.text, sizeof joined);
      if (parse_zip_text(parsed, joined) == 1) {
        consume_token(w);
        consume_token(list[i + 1]);
        return;
      }
    }
    if (parse_zip_text(parsed, w.text) == 1) {
      consume_token(w);
      return;
    }
  }
}

void lookup_state_text(PARSED_ADDR* parsed) {
  if ((parsed->have & HAVE_STATE) == 0) return;
  // The bit is set again only when the table knows the state, so an unknown name leaves it clear
  // and state_from_city_words gets its turn.
  parsed->have &= static_cast<std::uint8_t>(~HAVE_STATE);
  const STATE_TABLE_ROW* row = state_name_lookup(parsed->statename);
  if (row == nullptr) return;
  bounded_copy(parsed->state, row->abbreviation, sizeof parsed->state);
  bounded_copy(parsed->statename, row->name, sizeof parsed->statename);
  parsed->have |= HAVE_STATE;
}

void state_from_city_words(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->have & HAVE_STATE) != 0) return;
  int names[TOKEN_LIST_SLOTS];
  int count = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    if (list[i].cls == CLS_NAME) names[count++] = i;
  }
  if (count <= 1) return;
  // The longest phrase is tried first, so CHARLESTON WEST VIRGINIA gives WEST VIRGINIA and not
  // VIRGINIA. Skipping k >= count leaves at least one name word for the city.
  for (int k = 4; k >= 1; --k) {
    if (k >= count) continue;
    char phrase[kStatePhraseLimit] = {};
    for (int m = count - k; m < count; ++m) {
      const char* word = list[names[m]].text;
      const std::size_t blank = phrase[0] != '\0' ? 1 : 0;
      // A word that would take the phrase past 30 characters is left out of it.
      if (std::strlen(phrase) + blank + std::strlen(word) < kStatePhraseLimit) {
        bounded_append_two(phrase, blank != 0 ? " " : "", word, sizeof phrase);
      }
    }
    const STATE_TABLE_ROW* row = state_name_lookup(phrase);
    if (row == nullptr) continue;
    for (int m = count - k; m < count; ++m) consume_token(list[names[m]]);
    parsed->have |= HAVE_STATE;
    bounded_copy(parsed->state, row->abbreviation, sizeof parsed->state);
    bounded_copy(parsed->statename, row->name, sizeof parsed->statename);
    return;
  }
  TOKEN_REC& last = list[names[count - 1]];
  // Without a table match, a last word of two characters other than SF still leaves the city. It
  // goes into statename only, and HAVE_STATE stays clear.
  if (std::strlen(last.text) == 2 && !token_text_is(last, "SF")) {
    bounded_copy(parsed->statename, last.text, sizeof parsed->statename);
    consume_token(last);
  }
}

void city_alternatives(TOKEN_REC* list, PARSED_ADDR* parsed) {
  char text[kCityTextLimit] = {};
  for (int i = 0; i < TOKEN_LIST_SLOTS && token_live(list[i]); ++i) {
    const std::size_t blank = text[0] != '\0' ? 1 : 0;
    if (std::strlen(text) + blank + std::strlen(list[i].text) < kCityTextLimit) {
      bounded_append_two(text, blank != 0 ? " " : "", list[i].text, sizeof text);
    }
  }
  // The city is kept without the state, because the state is added to text only for the lookup.
  char saved[kCityTextLimit];
  std::memcpy(saved, text, sizeof saved);
  if ((parsed->have & HAVE_STATE) != 0 && std::strlen(text) + 1 + std::strlen(parsed->state) < kCityTextLimit) {
    bounded_append_two(text, " ", parsed->state, sizeof text);
  }
  if (text[0] == '\0') return;
  const LAST_LINE_ABBREV_ROW* row = last_line_abbrev_lookup(text);
  if (row != nullptr) {
    // The whole city goes into the first word and the other words are consumed below, so
    // rebuild_city yields just the city of the row. The city as written is kept in cityname and as
    // the first alternative.
    bounded_copy(list[0].text, row->city, TOKEN_TEXT_SIZE);
    bounded_copy(parsed->cityname, saved, sizeof parsed->cityname);
    parsed->altcount = 0;
    AddAlternativeCity(parsed, saved);
    if (row->state[0] != '\0') {
      bounded_copy(parsed->state, row->state, sizeof parsed->state);
      parsed->have |= HAVE_STATE;
    }
    for (int i = 1; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) consume_token(list[i]);
    return;
  }
  parsed->cityname[0] = '\0';
  assemble_text('S', list, parsed->cityname, sizeof parsed->cityname);
  AlternativeByTable(list, parsed, [](const char* word) -> const char* {
    const CITY_WORD_ROW* city_word = city_word_lookup(word);
    return city_word != nullptr ? city_word->word : nullptr;
  });
  AlternativeByTable(list, parsed, [](const char* word) -> const char* {
    const SUFFIX_TABLE_ROW* suffix = suffix_abbrev_lookup(word);
    return suffix != nullptr ? suffix->long_form : nullptr;
  });
}

void rebuild_city(TOKEN_REC* list, PARSED_ADDR* parsed) {
  // Without any word the city text is left untouched.
  if (list[0].cls == CLS_EMPTY) return;
  parsed->city[0] = '\0';
  assemble_text('S', list, parsed->city, sizeof parsed->city);
  if (parsed->city[0] != '\0') {
    parsed->have |= HAVE_CITY;
  } else {
    parsed->have &= static_cast<std::uint8_t>(~HAVE_CITY);
  }
}

void normalize_urbanization(PARSED_ADDR* parsed) {
  bounded_copy(parsed->urb, parsed->urbin, sizeof parsed->urb);
  if (normalize_line(parsed->urb) == 0) return;
  std::size_t out = 0;
  for (std::size_t i = 0; parsed->urb[i] != '\0'; ++i) {
    const char c = parsed->urb[i];
    // Drops leading blanks and all but the first of a run of blanks. Working in place is possible
    // because out never passes i.
    if (c == ' ' && (out == 0 || parsed->urb[out - 1] == ' ')) continue;
    parsed->urb[out++] = c;
  }
  parsed->urb[out] = '\0';
}

void standardize_last_line(PARSED_ADDR* parsed) {
  StandardizeLists& lists = standardize_lists();
  parsed->addon = -1;
  parsed->have &= static_cast<std::uint8_t>(~(HAVE_STATE | HAVE_CITY | HAVE_ZIP));
  lists.line_kind = LINE_KIND_DELIVERY;
  // The ZIP Code is parsed from a copy because RecordZip writes five digits and a terminator into
  // parsed->zip before it reads the add-on. Read from the field itself, the add-on of 627011234
  // would begin with that terminator.
  char zip[sizeof parsed->zip];
  std::memcpy(zip, parsed->zip, sizeof zip);
  if (parse_zip_text(parsed, zip) == 0) parsed->zip[0] = '\0';
  // Set for now, so that lookup_state_text runs; it clears the bit again if the name is unknown.
  if (parsed->statename[0] != '\0') parsed->have |= HAVE_STATE;
  clear_token_list(lists.line1);
  normalize_line(parsed->city);
  normalize_line(parsed->statename);
  tokenize_line(lists.line1, parsed->city);
  lookup_state_text(parsed);
  zip_from_city_words(lists.line1, parsed);
  state_from_city_words(lists.line1, parsed);
  city_alternatives(lists.line1, parsed);
  rebuild_city(lists.line1, parsed);
  normalize_urbanization(parsed);
  // Neither the ZIP field nor the city words held a ZIP Code.
  if (parsed->zip[0] == '\0') parsed->notes3 |= 0x40;
}

}  // namespace zemmitt
