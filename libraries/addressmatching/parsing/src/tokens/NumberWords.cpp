/*
 * Translates number words, known token ids and compass letters into digit text or ids by searching
 * small constant tables from the front. The functions share no changing state and can be called in
 * any order. Those that take words raise ASCII case first, and a miss comes back as false, an
 * empty string or -1.
 */
#include "parsing/NumberWords.h"

#include <string_view>

#include "platform/text.h"

namespace AddressMatching::Parsing {

namespace {

// The views point at string literals, so a pair or a pointer to one stays valid for the whole run.
struct NumberWordPair {
  std::string_view word;
  std::string_view text;
};

struct SpelledToken {
  int id;
  std::string_view text;
};

// Ids of the string-table data, in id order.
constexpr SpelledToken kSpelledTokens[] = {
    {926, "8"},    {927, "18TH"}, {928, "8TH"},  {949, "11TH"},  {1097, "15TH"}, {1098, "5TH"},
    {1112, "1ST"}, {1117, "5"},   {1165, "4"},   {1167, "14TH"}, {1168, "4TH"},  {1821, "9"},
    {1822, "19TH"}, {1823, "9TH"}, {1853, "1"},  {2206, "2ND"},  {2221, "7"},    {2222, "17TH"},
    {2223, "7TH"}, {2247, "6"},   {2248, "16TH"}, {2249, "6TH"}, {2388, "10"},   {2390, "10TH"},
    {2403, "3RD"}, {2404, "13TH"}, {2407, "3"},  {2458, "12TH"}, {2459, "20TH"}, {2461, "2"}};

// Searched in this order; the misspellings TWELEVE and NINTY of older data
// are kept beside the right spellings.
constexpr NumberWordPair kNumberWords[] = {
    {"ONE", "1"},         {"TWO", "2"},           {"THREE", "3"},       {"FOUR", "4"},
    {"FIVE", "5"},        {"SIX", "6"},           {"SEVEN", "7"},       {"EIGHT", "8"},
    {"NINE", "9"},        {"TEN", "10"},          {"ELEVEN", "11"},     {"TWELEVE", "12"},
    {"TWELVE", "12"},     {"THIRTEEN", "13"},     {"FOURTEEN", "14"},   {"FIFTEEN", "15"},
    {"SIXTEEN", "16"},    {"SEVENTEEN", "17"},    {"EIGHTEEN", "18"},   {"NINETEEN", "19"},
    {"TWENTY", "20"},     {"THIRTY", "30"},       {"FORTY", "40"},      {"FOURTY", "40"},
    {"FIFTY", "50"},      {"SIXTY", "60"},        {"SEVENTY", "70"},    {"EIGHTY", "80"},
    {"NINTY", "90"},      {"NINETY", "90"},       {"THIRTIETH", "30th"}, {"FORTIETH", "40th"},
    {"FIFTIETH", "50th"}, {"SIXTIETH", "60th"},   {"SEVENTIETH", "70th"}, {"EIGHTIETH", "80th"},
    {"NINETIETH", "90th"}, {"", ""}};

// Holds only the leading digit, so that a unit can be appended: TWENTY is 2 here but 20 in
// kNumberWords.
constexpr NumberWordPair kTens[] = {{"TWENTY", "2"}, {"THIRTY", "3"},  {"FOURTY", "4"}, {"FORTY", "4"},
                              {"FIFTY", "5"},  {"SIXTY", "6"},   {"SEVENTY", "7"}, {"EIGHTY", "8"},
                              {"NINTY", "9"},  {"NINETY", "9"},  {"", ""}};

// Cardinals and ordinals share this table, so the unit word alone decides whether a composed
// number carries an ordinal ending.
constexpr NumberWordPair kUnits[] = {{"ONE", "1"},      {"TWO", "2"},      {"THREE", "3"},    {"FOUR", "4"},
                               {"FIVE", "5"},     {"SIX", "6"},      {"SEVEN", "7"},    {"EIGHT", "8"},
                               {"NINE", "9"},     {"FIRST", "1ST"},  {"SECOND", "2ND"}, {"THIRD", "3RD"},
                               {"FOURTH", "4TH"}, {"FIFTH", "5TH"},  {"SIXTH", "6TH"},  {"SEVENTH", "7TH"},
                               {"EIGHTH", "8TH"}, {"NINTH", "9TH"},  {"NINETH", "9TH"}, {"", ""}};

struct Directional {
  std::string_view text;
  std::int16_t id;
};

constexpr Directional kDirectionals[] = {{"N", 1826},  {"S", 2264},  {"E", 910},   {"W", 2552},
                                         {"NW", 1832}, {"NE", 1829}, {"SE", 2267}, {"SW", 2270}};

// The match is exact, so callers pass upper case. An empty word finds the closing pair of empty
// strings rather than returning null, so a non-null result may still have no text.
template <std::size_t N>
const NumberWordPair* Find(const NumberWordPair (&table)[N], std::string_view word) {
  for (const NumberWordPair& pair : table) {
    if (pair.word == word) return &pair;
  }
  return nullptr;
}

}  // namespace

// Goes by semantic id, not by the token's own text: id 1822 gives 19TH. Aliases and unlisted ids
// give false and leave text empty.
bool SpelledTokenText(const CParseToken& token, std::string& text) {
  text.clear();
  if (token.IsAlias()) return false;
  for (const SpelledToken& spelled : kSpelledTokens) {
    if (spelled.id == token.GetSemanticId()) {
      text = spelled.text;
      break;
    }
  }
  return !text.empty();
}

// Accepts any case, but returns the table's spelling unchanged: Forty gives 40, and Thirtieth
// gives 30th with a lower-case ending, unlike the upper-case endings in kUnits.
std::string NumberWordToDigits(const std::string& word) {
  const NumberWordPair* pair = Find(kNumberWords, platform::ToUpperAscii(word));
  return pair != nullptr ? std::string(pair->text) : std::string();
}

// Joins the two table texts: TWENTY and FIRST give 2 and 1ST, so 21ST; SIXTY and FOUR give 64. If
// either word is not found the result is empty, never half a number.
std::string ComposeTensAndUnits(const std::string& tensWord, const std::string& unitWord) {
  const NumberWordPair* tens = Find(kTens, platform::ToUpperAscii(tensWord));
  // An empty tens word matches the closing pair. Without the test on its text, an empty word with
  // FIVE would give 5.
  if (tens == nullptr || tens->text.empty()) return std::string();
  const NumberWordPair* unit = Find(kUnits, platform::ToUpperAscii(unitWord));
  if (unit == nullptr || unit->text.empty()) return std::string();
  return std::string(tens->text) + std::string(unit->text);
}

// Knows only the one- and two-letter forms: nw gives 1832, while NORTH is turned away by its
// length and gives -1.
std::int16_t DirectionalSemanticId(const std::string& text) {
  if (text.size() != 1 && text.size() != 2) return -1;
  const std::string upper = platform::ToUpperAscii(text);
  for (const Directional& d : kDirectionals) {
    if (d.text == upper) return d.id;
  }
  return -1;
}

}  // namespace AddressMatching::Parsing
