/*
 * Builds, while compiling, a sorted table that pairs each listed firm word with its abbreviation,
 * and looks words up in it. The abbreviation comes from the general rule unless a short list of
 * exceptions replaces it. An index by first letter, made from the finished table, narrows each
 * lookup to one run of rows before the binary search.
 */
#include "rules/firm_abbreviations.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "rules/firm_word_list.h"

namespace zemmitt {

namespace firm_abbreviations_detail {

static_assert(std::size(firm_word_list::kWords) == FIRM_ABBREVIATION_ROWS);

// The abbreviation is stored in the row itself because it is computed; the word just points into
// the word list.
struct FirmWordRow {
  const char* word;
  char abbreviation[FIRM_ABBREVIATION_MAX + 1];
};

struct FixedAbbreviation {
  const char* word;
  const char* abbreviation;
};

// The words whose abbreviation does not follow the rule.
constexpr FixedAbbreviation kFixedAbbreviations[] = {
    {"ABACUS", "ABCS"},
    {"ACCOUNTING", "ACCTG"},
    {"ADMINISTRATION", "ADMN"},
    {"AND", "&"},
    {"APPLE", "APPLE"},
    {"CHURCH", "CHURCH"},
    {"COMPANY", "CO"},
    {"EAST", "E"},
    {"ELECTROMECHANICAL", "ELCTRMCHNCL"},
    {"GASTROENTEROLOGIST", "GASTRNTRLGST"},
    {"INCORPORATED", "INC"},
    {"MANUFACTURING", "MFG"},
    {"NORTH", "N"},
    {"OTORHINOLRYNGY", "OTRHNLRYNGY"},
    {"PARK", "PARK"},
    {"VICE", "V"},
    {"WAY", "WAY"},
};

using FirmWordTable = std::array<FirmWordRow, FIRM_ABBREVIATION_ROWS>;

// Returns the table size when the word is absent. The binary search needs the rows in word order.
constexpr std::size_t IndexOf(const FirmWordTable& table, std::string_view word) {
  const auto found = std::lower_bound(table.begin(), table.end(), word,
                                      [](const FirmWordRow& row, std::string_view key) { return row.word < key; });
  return found != table.end() && found->word == word ? static_cast<std::size_t>(found - table.begin()) : table.size();
}

constexpr FirmWordTable BuildTable() {
  FirmWordTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i].word = firm_word_list::kWords[i];
    abbreviate_by_rule(table[i].word, table[i].abbreviation, sizeof table[i].abbreviation);
  }
  for (const FixedAbbreviation& fixed : kFixedAbbreviations) {
    const std::size_t i = IndexOf(table, fixed.word);
    // Reached during constant evaluation, so a misspelt exception stops the build.
    if (i == table.size()) throw "a fixed abbreviation names a word outside the table";
    const std::string_view abbreviation = fixed.abbreviation;
    std::copy(abbreviation.begin(), abbreviation.end(), table[i].abbreviation);
    // Ends the text here even if the rule had written a longer one: COMPANY keeps just CO.
    table[i].abbreviation[abbreviation.size()] = '\0';
  }
  return table;
}

// The strict comparison rejects duplicates as well as misplaced words.
constexpr bool InWordOrder(const FirmWordTable& table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (!(std::string_view(table[i - 1].word) < std::string_view(table[i].word))) return false;
  }
  return true;
}

struct LetterRange {
  int first = 0;
  int count = 0;
};

constexpr std::array<LetterRange, 26> BuildLetterIndex(const FirmWordTable& table) {
  std::array<LetterRange, 26> index{};
  // Walking backwards leaves first at the lowest row of each letter.
  for (std::size_t i = table.size(); i-- > 0;) {
    // Each word must start with A to Z to give a valid index.
    LetterRange& range = index[static_cast<std::size_t>(table[i].word[0] - 'A')];
    range.first = static_cast<int>(i);
    ++range.count;
  }
  return index;
}

constexpr FirmWordTable kTable = BuildTable();
static_assert(InWordOrder(kTable));
constexpr std::array<LetterRange, 26> kLetterIndex = BuildLetterIndex(kTable);

}  // namespace firm_abbreviations_detail

// The whole text must equal a listed word in upper case: VICE gives V, VICES is a different key.
// The result points into the constant table and must not be freed.
const char* firm_word_abbrev(const char* text) {
  if (text == nullptr || text[0] < 'A' || text[0] > 'Z') return nullptr;
  const firm_abbreviations_detail::LetterRange range =
      firm_abbreviations_detail::kLetterIndex[static_cast<std::size_t>(text[0] - 'A')];
  if (range.count == 0) return nullptr;
  const auto begin = firm_abbreviations_detail::kTable.begin() + range.first;
  const auto end = begin + range.count;
  const std::string_view word = text;
  const auto found =
      std::lower_bound(begin, end, word, [](const firm_abbreviations_detail::FirmWordRow& row, std::string_view key) {
        return std::string_view(row.word) < key;
      });
  return found != end && found->word == word ? found->abbreviation : nullptr;
}

// Letter 0 is A. On -1 neither output is written, and either pointer may be null.
int firm_word_letter_range(int letter, int* first, int* count) {
  if (letter < 0 || letter >= 26) return -1;
  const firm_abbreviations_detail::LetterRange range =
      firm_abbreviations_detail::kLetterIndex[static_cast<std::size_t>(letter)];
  if (range.count == 0) return -1;
  if (first != nullptr) *first = range.first;
  if (count != nullptr) *count = range.count;
  return 0;
}

}  // namespace zemmitt
