#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "result/inquiry/detail_record.h"
#include "result/inquiry/ocr_detail_record_stage.h"

namespace {

constexpr int kReadingPlaces = static_cast<int>(detail_fields::kReadingWidth);
constexpr std::size_t kMostLetterReadings = 4;
constexpr std::uint8_t kReadingsCodeMask = 0x3F;

struct PlaceReadings {
  std::array<char, 3> texts{' ', ' ', ' '};
};

// A code without a character becomes '?', so no zero byte gets into the fixed-width texts.
char ReadingCharOf(int code) {
  const char ch = InputCodeChar(code);
  return ch == '\0' ? '?' : ch;
}

bool IsReadingDigitCode(int code) { return code >= kFirstDigitCode && code < kFirstDigitCode + 10; }

// The codes of p's run in the packed text: one byte without the opening
// flag, or the bytes up to the closing one.
std::vector<int> PositionCodes(const InputTextTable& table, int p) {
  std::vector<int> codes;
  // p is not checked here; FillLineReadings passes only values from 0 to kInputTextSize - 1. A
  // packedIndex outside the text gives no codes, which ReadingsOfPlace shows as '?'.
  int k = table.positions[static_cast<std::size_t>(p)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return codes;
  const bool run = (table.packedText[static_cast<std::size_t>(k)] & kReadingOpens) != 0;
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t byte = table.packedText[static_cast<std::size_t>(k)];
    codes.push_back(byte & kReadingsCodeMask);
    // Without the opening flag the first byte is the whole run. A run that never closes ends with
    // the text.
    if (!run || (byte & kReadingCloses) != 0) break;
  }
  return codes;
}

// The first, second and third reading of p: its letter readings (at most
// four, in scan order; mode 3 turns them into reading order, as the
// reading-order text holds them), then its first digit reading while fewer
// than three letters were read.
PlaceReadings ReadingsOfPlace(const InputTextTable& table, int p, bool reordered) {
  PlaceReadings place;
  const std::vector<int> codes = PositionCodes(table, p);
  if (codes.empty() || codes[0] == kInputUnknownCode) {
    place.texts[0] = '?';
    return place;
  }
  std::vector<int> readings;
  std::vector<int> digits;
  // Letters past the fourth are dropped before the reversal below, so the letters A, B, C, D, E
  // show as A, B, C in scan order but as D, C, B when reordered.
  for (const int code : codes) {
    if (IsReadingDigitCode(code)) {
      digits.push_back(code);
    } else if (readings.size() < kMostLetterReadings) {
      readings.push_back(code);
    }
  }
  if (reordered) std::reverse(readings.begin(), readings.end());
  // The digit follows the letters wherever it stood in the run: the codes of 8, B, 3 give 'B', '8'
  // and a blank.
  if (readings.size() < 3 && !digits.empty()) readings.push_back(digits[0]);
  if (readings.empty()) {
    place.texts[0] = '?';
    return place;
  }
  for (std::size_t k = 0; k < place.texts.size() && k < readings.size(); ++k)
    place.texts[k] = ReadingCharOf(readings[k]);
  return place;
}

struct ConfusionPair {
  char letter;
  char alternative;
};

constexpr std::array<ConfusionPair, 22> kConfusionPairsA = {
    {{'J', 'I'}, {'J', 'T'}, {'P', 'F'}, {'B', 'E'}, {'H', 'B'}, {'C', 'O'}, {'V', 'W'}, {'U', 'O'},
     {'V', 'Y'}, {'H', 'E'}, {'G', 'S'}, {'G', 'E'}, {'R', 'E'}, {'K', 'R'}, {'K', 'X'}, {'D', 'R'},
     {'N', 'K'}, {'N', 'M'}, {'Q', 'O'}, {'Q', 'D'}, {'W', 'V'}, {'M', 'O'}}};
constexpr std::array<ConfusionPair, 9> kConfusionPairsB = {
    {{'N', 'M'}, {'N', 'R'}, {'U', 'H'}, {'D', 'H'}, {'G', 'E'}, {'Q', 'O'}, {'Q', 'D'}, {'W', 'V'}, {'M', 'O'}}};

constexpr int kConfusionBlankLimit = 7;
constexpr int kLoneLetterLast = 56;
constexpr int kNumeralLast = 50;

// Tries the pairs in table order and writes only into blank readings, so the order decides what
// fits. With table A a lone reading 'Q' gets 'O' as second and 'D' as third. A second reading
// added here can itself match a later pair, but not an earlier one: 'D' gets 'R', and since {'R',
// 'E'} was already passed, the third stays blank.
void AddPairAlternatives(char* first, char* second, char* third, int i, std::span<const ConfusionPair> pairs) {
  for (const ConfusionPair& pair : pairs) {
    if (first[i] == pair.letter) {
      if (second[i] == ' ') {
        second[i] = pair.alternative;
      } else if (second[i] != pair.alternative && third[i] == ' ') {
        third[i] = pair.alternative;
      }
    }
    if (second[i] == pair.letter && third[i] == ' ') third[i] = pair.alternative;
  }
}

// Over the places of the first text up to its 7th blank: a lone letter
// among the first words loses its third reading, a numeral of split I's
// further on is joined, and each letter gains the alternatives it is
// confused with.
void AddConfusionAlternatives(char* first, char* second, char* third, std::span<const ConfusionPair> pairs) {
  int blanks = 0;
  for (int i = 0; i < kReadingPlaces; ++i) {
    if (first[i] == ' ' && ++blanks >= kConfusionBlankLimit) break;
    const bool lone = i >= 1 && i <= kLoneLetterLast && first[i] != ' ' && first[i - 1] == ' ' && first[i + 1] == ' ' &&
                      first[i + 2] != ' ';
    if (lone && blanks <= 2) {
      third[i] = ' ';
    } else if (blanks > 2 && i < kNumeralLast) {
      OcrDetailRecordStage::JoinSplitNumeral(first, second, third, i);
    }
    AddPairAlternatives(first, second, third, i, pairs);
  }
}

}  // namespace

void OcrDetailRecordStage::FillLineReadings(DetailRecord& record, int line, int mode) const {
  const InputTextTable& table = TextTable();
  for (std::size_t k = 0; k < detail_fields::kLineReadings.size(); ++k) {
    const int group = line + static_cast<int>(k);
    if (group < 0 || group >= table.groupCount || group >= kMaxWordGroups) break;
    std::array<char*, 3> texts{};
    for (std::size_t t = 0; t < texts.size(); ++t)
      texts[t] = record.bytes.data() + detail_fields::kLineReadings[k][t].position;
    const ::WordGroup& words = table.groups[static_cast<std::size_t>(group)];
    int place = 0;
    for (int w = std::min(words.wordCount, kMaxGroupWords) - 1; w >= 0 && place < kReadingPlaces; --w) {
      const WordAlternative& word = words.words[static_cast<std::size_t>(w)];
      for (int p = word.first + word.length - 1; p >= word.first && place < kReadingPlaces; --p, ++place) {
        if (p < 0 || p >= kInputTextSize) continue;
        const PlaceReadings readings = ReadingsOfPlace(table, p, mode == kReadingModeReordered);
        for (std::size_t t = 0; t < texts.size(); ++t) texts[t][place] = readings.texts[t];
      }
      ++place;  // the blank after the word
    }
    if (mode == kReadingModeAlternativesA) AddReadingAlternativesA(texts[0], texts[1], texts[2]);
    if (mode == kReadingModeAlternativesB) AddReadingAlternativesB(texts[0], texts[1], texts[2]);
  }
}

void OcrDetailRecordStage::AddReadingAlternativesA(char* first, char* second, char* third) {
  AddConfusionAlternatives(first, second, third, kConfusionPairsA);
}

void OcrDetailRecordStage::AddReadingAlternativesB(char* first, char* second, char* third) {
  AddConfusionAlternatives(first, second, third, kConfusionPairsB);
}

bool OcrDetailRecordStage::AnyTextHasChar(const char* first, const char* second, const char* third, int position,
                                          char ch) {
  if (position < 0 || position >= kReadingPlaces) return false;
  return first[position] == ch || second[position] == ch || third[position] == ch;
}

void OcrDetailRecordStage::JoinSplitNumeral(char* first, char* second, char* third, int position) {
  auto isI = [&](int k) { return AnyTextHasChar(first, second, third, k, 'I'); };
  auto blank = [&](int k) { return k >= 0 && k < kReadingPlaces && first[k] == ' '; };
  const int i = position;
  if (!isI(i) || !blank(i + 1) || !isI(i + 2)) return;
  const bool numeral = (isI(i + 3) && blank(i + 4) && blank(i + 5)) || (blank(i + 3) && blank(i + 4)) ||
                       (blank(i + 3) && isI(i + 4) && blank(i + 5) && blank(i + 6));
  if (!numeral) return;
  for (char* text : {first, second, third}) {
    std::memmove(text + i + 1, text + i + 2, static_cast<std::size_t>(kReadingPlaces - i - 2));
    text[kReadingPlaces - 1] = ' ';
  }
}
