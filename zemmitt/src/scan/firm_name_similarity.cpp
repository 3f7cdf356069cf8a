// Firm-name similarity: the character similarity of the whole names, a
// word distance over the names' word lists, and the character similarity of
// the lists' normal forms joined; the lowest of the three is left out.
#include "scan/firm_name_similarity.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "rules/directional_firm_words.h"
#include "rules/firm_abbreviations.h"
#include "scan/similarity_score.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// In ascending order: the noise-word search stops at the first word that
// begins with a later letter.
constexpr const char* kFirmNoiseWords[] = {"&",  "A",  "ALSO", "AN", "AND", "AT", "BY",  "FOR",
                                           "MISS", "MR", "MRS", "MS", "OF",  "RN", "SIR", "THE"};

// Business-word ids that are dropped from the end of a firm name.
constexpr int kFirmTrailingWordIds[] = {1, 3, 11, 13, 20, 22, 29, 32, 45, 49, 51,
                                        56, 59, 63, 65, 67, 68, 79, 80, 89, 111};

constexpr int kFirmWordsMax = 32;
constexpr std::size_t kFirmWordTextSize = 65;  // 64 characters
constexpr std::size_t kFirmNormalSize = 32;
constexpr std::size_t kFirmJoinedSize = 64;
constexpr int kFirmWordCost = 3;    // a word added or dropped
constexpr int kFirmChangeCost = 2;  // a word replaced

struct FirmWord {
  char text[kFirmWordTextSize];
  int length;
  char normal[kFirmNormalSize];
};

struct FirmWordList {
  FirmWord words[kFirmWordsMax];
  int count;
  char joined[kFirmJoinedSize];
};

void firm_normal_form(const char* word, int length, char* out) {
  if (const char* abbrev = firm_word_abbrev(word); abbrev != nullptr) {
    bounded_copy(out, abbrev, kFirmNormalSize);
    return;
  }
  const int id = firm_word_match(word, length, 1, nullptr);
  const char* business = id != 0 ? firm_word_text(id, 1) : nullptr;
  bounded_copy(out, business != nullptr ? business : word, kFirmNormalSize);
}

// Builds the list of text; false when a word is longer than 64 characters.
bool build_firm_word_list(const char* text, FirmWordList* list) {
  list->count = 0;
  list->joined[0] = '\0';
  const char* p = text;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ') ++p;
    const auto length = static_cast<int>(p - start);
    if (length == 0) continue;
    if (length >= static_cast<int>(kFirmWordTextSize)) return false;
    if (is_noise_word(start, length) != 0 || list->count == kFirmWordsMax) continue;
    FirmWord& w = list->words[list->count++];
    std::memcpy(w.text, start, static_cast<std::size_t>(length));
    w.text[length] = '\0';
    w.length = length;
    firm_normal_form(w.text, length, w.normal);
    if (list->count == 1) {
      bounded_copy(list->joined, w.normal, kFirmJoinedSize);
    } else {
      bounded_append_two(list->joined, " ", w.normal, kFirmJoinedSize);
    }
  }
  return true;
}

bool is_trailing_business_word(const FirmWord& w) {
  const int id = firm_word_match(w.text, w.length, 1, nullptr);
  return std::find(std::begin(kFirmTrailingWordIds), std::end(kFirmTrailingWordIds), id) !=
             std::end(kFirmTrailingWordIds) &&
         id != 0;
}

void drop_trailing_business_words(FirmWordList* list) {
  while (list->count >= 2 && is_trailing_business_word(list->words[list->count - 1])) {
    --list->count;
    if (char* blank = std::strrchr(list->joined, ' '); blank != nullptr) *blank = '\0';
  }
}

bool firm_words_equal(const FirmWord& a, const FirmWord& b) {
  return std::strcmp(a.text, b.text) == 0 || std::strcmp(a.normal, b.normal) == 0;
}

// The weighted edit distance between the input's words (rows) and the
// record's words (columns).
int firm_word_distance(const FirmWordList& rows, const FirmWordList& cols) {
  int previous[kFirmWordsMax + 1];
  int current[kFirmWordsMax + 1];
  for (int j = 0; j <= cols.count; ++j) previous[j] = kFirmWordCost * j;
  for (int i = 1; i <= rows.count; ++i) {
    current[0] = kFirmWordCost * i;
    for (int j = 1; j <= cols.count; ++j) {
      const int change = firm_words_equal(rows.words[i - 1], cols.words[j - 1]) ? 0 : kFirmChangeCost;
      current[j] = std::min({previous[j] + kFirmWordCost, current[j - 1] + kFirmWordCost, previous[j - 1] + change});
    }
    std::copy(current, current + cols.count + 1, previous);
  }
  return previous[cols.count];
}

// The mean of the two higher scores; on a tie for lowest the first of
// word, raw, joined is left out.
int firm_mean_without_lowest(int word, int raw, int joined) {
  if (word <= raw && word <= joined) return (raw + joined) / 2;
  if (raw <= joined) return (word + joined) / 2;
  return (word + raw) / 2;
}

}  // namespace

int is_noise_word(const char* text, int length) {
  if (text == nullptr) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (length == 0) return 0;
  for (const char* word : kFirmNoiseWords) {
    if (word[0] < text[0]) continue;
    if (word[0] > text[0]) return 0;
    if (static_cast<int>(std::strlen(word)) == length && std::strncmp(word, text, static_cast<std::size_t>(length)) == 0) {
      return 1;
    }
  }
  return 0;
}

int firm_name_similarity(const char* record_name, const char* input_name) {
  const char* a = record_name != nullptr ? record_name : "";
  const char* b = input_name != nullptr ? input_name : "";
  const int raw = similarity_score(b, a);
  if (raw == 100) return 100;
  FirmWordList input_words;
  FirmWordList record_words;
  if (!build_firm_word_list(b, &input_words) || !build_firm_word_list(a, &record_words)) return 0;
  drop_trailing_business_words(&input_words);
  drop_trailing_business_words(&record_words);
  const int distance = firm_word_distance(input_words, record_words);
  const int most = std::max(input_words.count, record_words.count);
  const int least = std::min(input_words.count, record_words.count);
  const int scale = std::max(1, kFirmWordCost * most - least);
  const int word_score = 100 - (distance * 100) / scale;
  const int joined_score = similarity_score(input_words.joined, record_words.joined);
  int mean = firm_mean_without_lowest(word_score, raw, joined_score);
  if (mean >= 66) --mean;
  return mean;
}

int firm_names_match(const char* a, const char* b) {
  return firm_name_similarity(a, b) >= FIRM_SIMILAR_MIN ? 1 : 0;
}

}  // namespace zemmitt
