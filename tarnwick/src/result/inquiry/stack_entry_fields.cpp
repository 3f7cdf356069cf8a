// The field rules the stack entries and detail records share: padded range
// numbers and the primary parity code.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lookup/lookup_result.h"
#include "result/inquiry/response_stack.h"
#include "support/fixed_text.h"

namespace {
namespace entry_fields {

constexpr std::int32_t kFirmHighriseType = 57;
constexpr std::int32_t kHighriseType = 49;
constexpr std::int32_t kHighriseDefaultType = 50;
constexpr std::int32_t kStreetNumberType = 33;
constexpr std::int32_t kBothSidesType1 = 36;
constexpr std::int32_t kBothSidesType2 = 48;
constexpr std::uint8_t kEvenParity = 0x20;
constexpr std::uint8_t kOddParity = 0x10;
constexpr std::uint8_t kBothParity = 0x30;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool DigitsOnly(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

char ParityLetter(int value) { return value % 2 != 0 ? 'O' : 'E'; }

// The parity of the rightmost digit of the text; without one, of the code of
// its rightmost letter; without either, of its first character ('E' for an
// empty text).
char ParityOfRangeText(std::string_view low) {
  if (low.empty()) return 'E';
  // Letters after the number are passed over: "12A" is judged by its 2 and gives 'E', while "A"
  // has no digit and gives 'O' from its code 65.
  for (auto it = low.rbegin(); it != low.rend(); ++it)
    if (IsDigit(*it)) return ParityLetter(*it - '0');
  for (auto it = low.rbegin(); it != low.rend(); ++it)
    if (*it >= 'A' && *it <= 'Z') return ParityLetter(static_cast<unsigned char>(*it));
  return ParityLetter(static_cast<unsigned char>(low.front()));
}

// The code the result's parity byte stands for; 0 for none of the three.
char CodeOfParityByte(std::uint8_t parity) {
  switch (parity) {
    case kEvenParity:
      return 'E';
    case kOddParity:
      return 'O';
    case kBothParity:
      return 'B';
    default:
      return 0;
  }
}

}  // namespace entry_fields
}  // namespace

bool FormatPaddedText(char* target, std::string_view source, char fill, std::size_t width) {
  if (source.empty() || width == 0) return false;
  const std::size_t places = width - 1;
  const char pad = fill == '0' ? '0' : ' ';
  // A source that is too long loses its rightmost characters, because the copy starts at its
  // front. With width 5, "123456" becomes "1234"; with fill '0', "12" becomes "0012".
  const std::size_t kept = std::min(source.size(), places);
  const std::size_t padding = places - kept;
  std::fill(target, target + padding, pad);
  std::memcpy(target + padding, source.data(), kept);
  target[padding + kept] = '\0';
  return true;
}

void PadField(std::string_view source, char* target, std::size_t width, char fill) {
  if (width == 0) return;
  // Emptying the target first matters for an empty source: it passes as digits only, and
  // FormatPaddedText then returns without writing. The source must not lie in the target, as its
  // first byte would be lost here.
  target[0] = '\0';
  // Text after an embedded zero byte is dropped, so a view over a whole fixed field can be passed.
  source = source.substr(0, source.find('\0'));
  if (entry_fields::DigitsOnly(source)) {
    FormatPaddedText(target, source, fill, width);
    return;
  }
  const std::size_t kept = std::min(source.size(), width - 1);
  std::memcpy(target, source.data(), kept);
  target[kept] = '\0';
}

// The order of the cases decides, as several types appear in more than one test. A case that finds
// no letter leaves the caller's value standing.
void PrimaryOddEvenCode(std::string_view low, const LookupResult& result, char& target) {
  using namespace entry_fields;
  const std::int32_t type = result.recordTypeCode & 0x3F;
  const std::string_view number = FixedText(result.parsed.parsedPrimaryNumber);
  // An empty number also counts as digits only, so type 49 without a primary number takes the 'B'
  // case.
  const bool digits = DigitsOnly(number);
  if (type == kFirmHighriseType || (type == kHighriseType && digits)) {
    target = 'B';
  } else if ((type == kHighriseType || type == kHighriseDefaultType) && !digits) {
    // A number with a letter or other sign in it gives no plain parity, so the range's low text is
    // used instead.
    target = ParityOfRangeText(low);
  } else if (type == kStreetNumberType || type == kHighriseDefaultType) {
    // Type 50 arrives here only with a number of digits or none. For type 33 the last character
    // may be a letter, and taking away '0' (48) keeps its parity: "12A" gives 'O' from 'A' (65).
    if (!number.empty()) target = ParityLetter(number.back() - '0');
  } else if (type == kBothSidesType1 || type == kBothSidesType2 || result.uniqueZip != 0) {
    // The unique-ZIP match is tested after the types above, so it does not override their letters,
    // but it does come before the result's own parity byte.
    target = 'B';
  } else if (const char code = CodeOfParityByte(result.primaryParityCode); code != 0) {
    target = code;
  }
  // This runs after every case and replaces whatever letter was chosen, so it has to stay last.
  if (FixedText(result.primaryLow) == "-" && FixedText(result.primaryHigh) == "-") target = ' ';
}
