// Delivery-point key: input normalisation and the key build.
#include "addons/dpv/dpv_key.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "platform/ascii.h"
#include "rules/word_automaton.h"
#include "z4/data_tables.h"

namespace zemmitt {
namespace dp_key_detail {

namespace wa = word_automaton;
namespace ascii = platform::ascii;

// Normalises a primary number, unit, secondary number and ZIP+4 and packs them into one 64-bit
// number, stored as eight bytes. The setters clean their text into the object and raise the
// changed flag only when the stored field differs. dp_key_build then joins the normalised parts
// into one text, from which key_of takes digits and letters, and clears the flag. The value read
// back is that of the last build, so a build must follow the setters. Calls with a null object
// share one default object without locking.
constexpr wa::VocabularyRow kSecondaryWords[] = {
    {"EAST", "E", nullptr, false},  {"WEST", "W", nullptr, false},  {"NORTH", "N", nullptr, false},
    {"SOUTH", "S", nullptr, false}, {"UPPER", "U", nullptr, false}, {"LOWER", "L", nullptr, false},
};
constexpr auto kSecondaryWordClasses = wa::ClassTable(wa::Letters::kAnyCase);
constexpr auto kSecondaryWordAutomaton =
    wa::Build<wa::StateCount(kSecondaryWords), wa::Letters::kAnyCase>(kSecondaryWords);

// Row 0 is a filler so that a digit can be used directly as the row number.
constexpr const char* kRepeatedDigitForms[Z4_DPV_REPEATED_DIGIT_ROWS] = {
    "", "1111", "2222", "3333", "4444", "5555", "6666", "7777", "8888", "9999"};

dp_key default_key{};

dp_key* or_default(dp_key* key) { return key != nullptr ? key : &default_key; }
const dp_key* or_default(const dp_key* key) { return key != nullptr ? key : &default_key; }

// Copies text into field as the setters do; true when the field changed.
bool copy_field(char* field, const char* text) {
  if (text == nullptr) text = "";
  while (ascii::IsSpace(*text)) ++text;
  bool changed = false;
  int n = 0;
  for (; n < kDpKeyFieldSize - 1 && text[n] != '\0'; ++n) {
    char c = text[n];
    if (ascii::IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
    // Compared before the old character is overwritten. Trailing blanks are cut only afterwards,
    // so setting "12 " over a stored "12" still counts as a change.
    if (field[n] != c) changed = true;
    field[n] = c;
  }
  if (field[n] != '\0') changed = true;  // a longer old text is cleared
  std::memset(field + n, 0, static_cast<std::size_t>(kDpKeyFieldSize - n));
  while (n > 0 && ascii::IsSpace(field[n - 1])) field[--n] = '\0';
  return changed;
}

const char* skip_leading_zeros(const char* text) {
  while (*text == '0') ++text;
  return text;
}

// The one-half fraction after a blank ("<ws>1<punct>2") becomes 9<punct>9.
void replace_half_fractions(std::string& part) {
  // In "12 1/2" the match starts at position 2 and gives "12 9/9". key_of drops the blank and the
  // slash, so the number read is 1299 and does not collide with house number 1212.
  for (std::size_t i = part.size(); i >= 4; --i) {
    const std::size_t at = i - 4;
    if (ascii::IsSpace(part[at]) && part[at + 1] == '1' && ascii::IsPunctuation(part[at + 2]) &&
        part[at + 3] == '2') {
      part[at + 1] = '9';
      part[at + 3] = '9';
    }
  }
}

std::string primary_part(const char* primary) {
  // Zeros go first because the tests below look at the leading digit: "005" becomes "5" and then
  // "500".
  std::string part = skip_leading_zeros(primary);
  if (part.size() >= 4 && !ascii::AllDigits(part)) replace_half_fractions(part);
  if (part.size() >= 4) {
    int length = 0;
    // Matches a prefix, so "11112" qualifies too; only its first four characters are replaced and
    // the rest stays.
    const int digit = repeated_digits_match(part.c_str(), 0, &length);
    if (digit != 0) part.replace(0, 4, repeated_digits_replacement(digit, 1));
  }
  if (part.size() == 1 && ascii::IsDigit(part[0])) part += "00";
  return part;
}

std::string secondary_part(const char* secondary) {
  std::string part = skip_leading_zeros(secondary);
  if (part.empty()) return part;
  // The first letter of each word is also its short form, so cutting "EAST" to one character gives
  // "E".
  if (secondary_word_match(part.c_str(), 0, nullptr) != 0) {
    part.resize(1);
  } else if (part.size() >= 3 && part[0] == '1' && !ascii::IsAlnum(part[1]) && part[2] == '2' &&
             (part.size() == 3 || ascii::IsSpace(part[3]))) {
    // "1/2" becomes "9/9" when the text ends there or a blank follows; "1/25" is left as it is.
    part[0] = '9';
    part[2] = '9';
  }
  return part;
}

std::uint64_t zip4_number(const char* zip4) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9 && ascii::IsDigit(zip4[i]); ++i) value = value * 10 + static_cast<unsigned>(zip4[i] - '0');
  return value;
}

// The last 7 digits of text as a number and the codes of its last 2 letters.
std::uint64_t key_of(std::uint64_t zip4, const std::string& text) {
  std::uint64_t number = 0;
  std::uint64_t scale = 1;
  int digits = 0;
  unsigned letters[2] = {0, 0};  // b, then a
  int letter_count = 0;
  // Walks from the end and counts digits and letters separately, so their order relative to each
  // other does not matter and other characters are skipped.
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    if (ascii::IsDigit(*c) && digits < 7) {
      number += static_cast<std::uint64_t>(*c - '0') * scale;
      scale *= 10;
      ++digits;
    } else if (ascii::IsUpper(*c) && letter_count < 2) {
      letters[letter_count++] = static_cast<unsigned>(*c - 64);
    }
  }
  // The parts cannot overlap: the letters give at most 27 * 26 + 26 = 728, below 1000, and the
  // number stays below 10000000. With nine ZIP+4 digits the total stays below 10^19, which fits 64
  // bits. For ZIP+4 zero, "123AB" gives 123 * 1000 + 27 * 1 + 2 = 123029.
  return (zip4 * 10000000u + number) * 1000u + 27u * letters[1] + letters[0];
}

}  // namespace dp_key_detail

dp_key* dp_key_create() {
  auto* key = new (std::nothrow) dp_key;
  if (key != nullptr) std::memset(key, 0, sizeof *key);
  return key;
}

void dp_key_destroy(dp_key* key) {
  if (key == nullptr || key == &dp_key_detail::default_key) {
    std::memset(&dp_key_detail::default_key, 0, sizeof(dp_key));
    return;
  }
  delete key;
}

dp_key* dp_key_set_primary(dp_key* key, const char* text) {
  key = dp_key_detail::or_default(key);
  if (dp_key_detail::copy_field(key->primary, text)) key->flags |= kDpKeyChanged;
  key->flags &= ~kDpKeyDesignatorConsumed;
  return key;
}

dp_key* dp_key_set_unit(dp_key* key, const char* text) {
  key = dp_key_detail::or_default(key);
  if (dp_key_detail::copy_field(key->unit, text)) key->flags |= kDpKeyChanged;
  key->flags &= ~kDpKeyDesignatorConsumed;
  return key;
}

dp_key* dp_key_set_secondary(dp_key* key, const char* text) {
  key = dp_key_detail::or_default(key);
  if (dp_key_detail::copy_field(key->secondary, text)) key->flags |= kDpKeyChanged;
  // An emptied secondary leaves the flag standing. After a build with unit "APT" and secondary
  // "5", clearing the secondary and building again therefore leaves "APT" out, until another
  // setter clears the flag.
  if (key->secondary[0] != '\0') key->flags &= ~kDpKeyDesignatorConsumed;
  return key;
}

dp_key* dp_key_set_zip4(dp_key* key, const char* text) {
  namespace ascii = platform::ascii;
  key = dp_key_detail::or_default(key);
  key->flags &= ~kDpKeyDesignatorConsumed;
  if (text == nullptr) text = "";
  std::uint64_t value = 0;
  for (int i = 0; i < 9 && text[i] != '\0'; ++i) {
    // Blanks are skipped while the value is still zero, yet each uses up one of the nine
    // positions. A hyphen ends the number, so "12345-6789" is stored as "000012345".
    if (ascii::IsSpace(text[i]) && value == 0) continue;
    if (!ascii::IsDigit(text[i])) break;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  // An empty field counts as zero, so setting zero on a new object writes nothing; dp_key_build
  // fills in the zeros later.
  if (value != dp_key_detail::zip4_number(key->zip4)) {
    std::memset(key->zip4, 0, sizeof key->zip4);
    std::string digits = std::to_string(value);
    digits.insert(0, 9 - digits.size(), '0');
    std::memcpy(key->zip4, digits.data(), 9);
    key->flags |= kDpKeyChanged;
  }
  return key;
}

const char* dp_key_primary(const dp_key* key) { return dp_key_detail::or_default(key)->primary; }
const char* dp_key_unit(const dp_key* key) { return dp_key_detail::or_default(key)->unit; }
const char* dp_key_secondary(const dp_key* key) { return dp_key_detail::or_default(key)->secondary; }
bool dp_key_changed(const dp_key* key) { return (dp_key_detail::or_default(key)->flags & kDpKeyChanged) != 0; }

dp_key* dp_key_build(dp_key* key) {
  key = dp_key_detail::or_default(key);
  std::string text;
  if (key->primary[0] != '\0') text = dp_key_detail::primary_part(key->primary);
  if (key->secondary[0] != '\0') {
    text += dp_key_detail::secondary_part(key->secondary);
    if (key->unit[0] != '\0') key->flags |= kDpKeyDesignatorConsumed;
  } else if ((key->flags & kDpKeyDesignatorConsumed) == 0) {
    text += key->unit;
  }
  if (key->zip4[0] == '\0') std::memcpy(key->zip4, "000000000", 9);
  const std::uint64_t value = dp_key_detail::key_of(dp_key_detail::zip4_number(key->zip4), text);
  // The most significant byte goes first, so comparing the bytes in order ranks keys as their
  // numbers do.
  for (int i = 0; i < 8; ++i) key->value[i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
  key->flags &= ~kDpKeyChanged;
  return key;
}

const dp_key* dp_key_bytes(const dp_key* key) { return dp_key_detail::or_default(key); }

std::uint64_t dp_key_value(const dp_key* key) {
  key = dp_key_detail::or_default(key);
  std::uint64_t value = 0;
  for (std::uint8_t byte : key->value) value = value << 8 | byte;
  return value;
}

int repeated_digits_match(const char* text, int whole, int* matched_length) {
  int digit = 0;
  if (text != nullptr && platform::ascii::IsDigit(text[0]) && text[0] != '0' &&
      std::strncmp(text, dp_key_detail::kRepeatedDigitForms[text[0] - '0'], 4) == 0) {
    digit = text[0] - '0';
  }
  if (matched_length != nullptr) *matched_length = digit != 0 ? 4 : 0;
  // The length has already been stored, so "11112" with whole set answers 0 but still reports a
  // length of 4.
  if (whole != 0 && digit != 0 && text[4] != '\0') return 0;
  return digit;
}

int secondary_word_match(const char* text, int whole, int* matched_length) {
  return word_automaton::Recognise(dp_key_detail::kSecondaryWordAutomaton, dp_key_detail::kSecondaryWordClasses, text,
                                   -1, whole, matched_length);
}

const char* repeated_digits_replacement(int digit, int column) {
  // This bound guards both tables. primary_part passes only a digit that has matched, so it does
  // not meet the null answer.
  if (digit < 0 || digit >= Z4_DPV_REPEATED_DIGIT_ROWS || column < 0 || column > 1) return nullptr;
  return column == 0 ? dp_key_detail::kRepeatedDigitForms[digit] : Z4_DPV_REPEATED_DIGIT_REPLACEMENTS[digit];
}

}  // namespace zemmitt
