#include <array>
#include <string_view>
#include <utility>

#include "lacslink/AddressBuilder.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

namespace {

constexpr std::array<std::string_view, 6> kKeySecondaryWords = {"EAST", "WEST", "NORTH", "SOUTH", "UPPER", "LOWER"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kKeyRepeatedPrimaries = {{
    {"1111", "2345"},
    {"2222", "3456"},
    {"3333", "4567"},
    {"4444", "5678"},
    {"5555", "6789"},
    {"6666", "2345"},
    {"7777", "3456"},
    {"8888", "4567"},
    {"9999", "5678"},
}};

// The position of a character in " ABC...Z".
std::uint64_t KeyLetterValue(char c) { return c == ' ' ? 0 : static_cast<std::uint64_t>(c - 'A' + 1); }

bool KeyIsPunctuation(char c) { return !platform::ascii::IsAlnum(c) && c != ' '; }

// 1/2 inside a primary that holds something else than digits becomes 9/9:
// the last such fraction counting from the end.
void KeyMarkPrimaryFraction(std::string& primary) {
  if (platform::ascii::AllDigits(primary) || primary.size() < 3) return;
  for (std::size_t i = primary.size() - 1; i >= 2; --i) {
    if (primary[i] == '2' && KeyIsPunctuation(primary[i - 1]) && primary[i - 2] == '1') {
      primary[i] = '9';
      primary[i - 2] = '9';
      return;
    }
  }
}

}  // namespace

void CLACSLinkHashKey::TranslateZip(const std::string& zip9Text, std::string& out) {
  const std::int32_t n = ParseLeadingInt32(zip9Text);
  std::string value;
  if (m_lcdTable->FindByNumber(n, value)) {
    out = zip9Text.substr(0, 5) + value;
  } else {
    out = zip9Text;
  }
}

std::uint64_t CLACSLinkHashKey::ComputeNumber(const std::string& text, const std::string& prefix) {
  std::string digits = "0000000";
  int p = 6;
  int letters = 0;
  char last = ' ';
  char beforeLast = ' ';
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (platform::ascii::IsDigit(c)) {
      if (p >= 0) digits[static_cast<std::size_t>(p--)] = c;
    } else if (platform::ascii::IsUpper(c) && letters < 2) {
      (letters++ == 0 ? last : beforeLast) = c;
    }
  }
  const std::uint64_t v = ParseUInt64OrZero(prefix + digits);
  return v * 1000 + 27 * KeyLetterValue(beforeLast) + KeyLetterValue(last);
}

void CLACSLinkHashKey::Build(CGenericError& result, std::string zip9Text, std::string primary,
                             std::string designator, std::string secondary) {
  if (m_lcdTable == nullptr) {
    result = CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::OutOfSequence);
    return;
  }
  std::string prefix;
  TranslateZip(zip9Text, prefix);
  secondary = platform::ToUpperAscii(secondary);
  primary = platform::ToUpperAscii(primary);
  designator = platform::ToUpperAscii(designator);
  secondary = TrimmedText(secondary);
  for (std::string_view word : kKeySecondaryWords) {
    if (secondary == word) {
      secondary = std::string(1, word[0]);
      break;
    }
  }
  primary = TrimmedText(primary);
  TrimLeftChar(primary, '0');
  if (primary.size() == 1 && platform::ascii::IsDigit(primary[0])) primary += "00";
  for (const auto& [from, to] : kKeyRepeatedPrimaries) {
    if (primary == from) {
      primary = std::string(to);
      break;
    }
  }
  KeyMarkPrimaryFraction(primary);
  if (secondary.size() == 3 && secondary[0] == '1' && !platform::ascii::IsAlnum(secondary[1]) &&
      secondary[2] == '2') {
    secondary[0] = '9';
    secondary[2] = '9';
  }
  if (!secondary.empty()) designator.clear();
  m_number = ComputeNumber(primary + designator + secondary, prefix);
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(m_number >> (56 - 8 * i));
  (void)m_digest.SetFromBytes(bytes, sizeof bytes);
  result = CGenericError();
}

}  // namespace LACSLink
