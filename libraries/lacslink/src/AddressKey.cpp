/*
 * Reduces an address to one 64-bit number and a digest of that number's eight bytes. Build is the
 * entry point: it brings the unit and the primary number into a fixed spelling, has TranslateZip
 * shorten the ZIP+4 text through the table, and lets ComputeNumber pack digits and letters behind
 * that prefix. The table has to be set before Build is called.
 */
#include <array>
#include <string_view>

#include "lacslink/AddressBuilder.h"
#include "lacslink/KeyPrimary.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

namespace {

constexpr std::array<std::string_view, 6> kKeySecondaryWords = {"EAST", "WEST", "NORTH", "SOUTH", "UPPER", "LOWER"};

}  // namespace

void CLACSLinkHashKey::TranslateZip(const std::string& zip9Text, std::string& out) {
  // With "123456789" and a table value of "42" the result is "1234542"; a number that is not in
  // the table keeps its full text.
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
  // Read from the right, so digits end up right-aligned and those beyond seven are dropped from
  // the left. "12B" gives "0000012" with last = 'B' and beforeLast still blank. Lower-case letters
  // are skipped, which is why Build converts to upper case first.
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
  primary = NormaliseKeyPrimary(TrimmedText(primary));
  // A half such as "1/2" becomes "9/9", so its digits count as 99 and not as 12.
  if (secondary.size() == 3 && secondary[0] == '1' && !platform::ascii::IsAlnum(secondary[1]) &&
      secondary[2] == '2') {
    secondary[0] = '9';
    secondary[2] = '9';
  }
  // The designator enters the number only when there is no unit number.
  if (!secondary.empty()) designator.clear();
  m_number = ComputeNumber(primary + designator + secondary, prefix);
  std::uint8_t bytes[8];
  // Most significant byte first, so the digest does not depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(m_number >> (56 - 8 * i));
  (void)m_digest.SetFromBytes(bytes, sizeof bytes);
  result = CGenericError();
}

}  // namespace LACSLink
