/*
 * Decodes coded bytes into short terminated texts. A group of several bytes gives one character,
 * so input and output positions are counted separately and an output can be shorter than its
 * input.
 */
#include "result/record/coded_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "database/access/six_bit_code.h"

namespace {

constexpr std::size_t kLongestShortText = 10;

}  // namespace

int DecodeCodedText(char* out, const std::uint8_t* in) {
  if (in == nullptr) return 0;
  // The count of coded bytes, at most 10, limits the characters written. Groups use up input
  // faster than output, so the loop also stops at the zero byte.
  std::size_t count = 0;
  while (count < kLongestShortText && in[count] != 0) ++count;
  std::size_t at = 0;
  std::size_t length = 0;
  for (; length < count && in[at] != 0; ++length, ++at) out[length] = DecodeLastAlternative(in, at);
  out[length] = '\0';
  return static_cast<int>(at);
}

void SetPrimaryNumberTexts(const std::uint8_t* text, const std::uint8_t* reading, int length, char* numberText,
                           char* readingText) {
  if (text == nullptr || text[0] == 0 || length <= 0) {
    numberText[0] = '\0';
    if (reading != nullptr) readingText[0] = '\0';
    return;
  }
  const std::size_t most = std::min<std::size_t>(static_cast<std::size_t>(length), kLongestShortText);
  std::size_t j = 0;
  std::size_t i = 0;
  std::size_t k = 0;
  std::size_t readingLength = 0;
  for (; k < most && text[j] != 0; ++k, ++j) {
    numberText[k] = DecodePreferZeroOrOne(text, j);
    // When the reading has ended, the number still goes on. With five number characters and three
    // read ones, readingLength stays 3 and the reading is ended there.
    if (reading == nullptr || reading[i] == 0) continue;
    readingText[k] = DecodeLastAlternative(reading, i);
    readingLength = k + 1;
    ++i;
  }
  numberText[k] = '\0';
  if (reading != nullptr) readingText[std::min(k, readingLength)] = '\0';
}
