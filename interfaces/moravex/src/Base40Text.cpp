/*
 * Checks and decodes fixed-length base-40 texts. Both functions split the character count the same
 * way, into whole words and then single bytes, so the check covers just the bytes that decoding
 * reads. Neither knows the buffer's size: the caller must supply enough bytes.
 */
#include "Base40Text.h"

#include <string>

namespace MoravexLib {
namespace {

constexpr unsigned kBase40 = 40;
constexpr unsigned kBase40WordLimit = kBase40 * kBase40 * kBase40;

// A count of 3 therefore reads three bytes, one word and one single byte, and gives four
// characters.
int EffectiveBase40Count(int count) { return count == 3 ? 4 : count; }

char Base40Character(unsigned index) { return index < kBase40 ? kBase40Alphabet[index] : ' '; }

unsigned Base40Word(const std::uint8_t* bytes, int w) { return (unsigned{bytes[2 * w]} << 8) | bytes[2 * w + 1]; }

}  // namespace

bool IsWellFormedBase40Text(const std::uint8_t* bytes, int count) {
  count = EffectiveBase40Count(count);
  if (count <= 0) return true;
  const int words = count / 3;
  for (int w = 0; w < words; ++w) {
    if (Base40Word(bytes, w) >= kBase40WordLimit) return false;
  }
  for (int i = 0; i < count - 3 * words; ++i) {
    if (bytes[2 * words + i] >= kBase40) return false;
  }
  return true;
}

platform::CString DecodeBase40Text(const std::uint8_t* bytes, int count) {
  count = EffectiveBase40Count(count);
  if (count <= 0) return platform::CString();
  const int words = count / 3;
  std::string text;
  text.reserve(static_cast<std::size_t>(count));
  for (int w = 0; w < words; ++w) {
    const unsigned word = Base40Word(bytes, w);
    // The first character is the highest digit: 42182 gives 26, 14 and 22, which is MAI.
    text += Base40Character(word / (kBase40 * kBase40));
    text += Base40Character((word / kBase40) % kBase40);
    text += Base40Character(word % kBase40);
  }
  for (int i = 0; i < count - 3 * words; ++i) text += Base40Character(bytes[2 * words + i]);
  return platform::CString(text);
}

}  // namespace MoravexLib
