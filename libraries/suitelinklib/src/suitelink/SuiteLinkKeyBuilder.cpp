/*
 * Turns a ZIP+4 and a primary number into the 64-bit address key used to look up suite records.
 * BuildKey first replaces the ZIP+4's add-on if the correction table lists that ZIP+4, then
 * normalises the primary number, and last packs both into one integer. The table is probed by an
 * interpolation search, which needs it in ascending order of its first element. Without a table
 * the ZIP+4 passes through unchanged.
 */
#include "suitelink/SuiteLinkKeyBuilder.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "lacslink/KeyPrimary.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace Ostrel::SuiteLinkLib {

namespace {

namespace ascii = platform::ascii;

constexpr std::int64_t kHighestZip4 = 999999999;

// The decimal integer at the start of a text (white space and a sign
// allowed before it), held within 64 bits; 0 without digits.
std::int64_t KeyLeadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && ascii::IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && ascii::IsDigit(text[i]); ++i) {
    // Stops while one more digit still fits, so an overlong number yields the value of its leading
    // digits.
    if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) break;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::int64_t KeyElementZip4(const CorrectionIterator& it) { return std::get<0>(*it); }

}  // namespace

// Gives a one-element range at an entry equal to key, or {last, last}. The bounds lowest and
// highest tighten after each probe: with 11 entries, key 500 and bounds 0 and 1000, the first
// probe is 0.5 * 10, index 5.
std::pair<CorrectionIterator, CorrectionIterator> InterpolationSearch(const CorrectionIterator& first,
                                                                      const CorrectionIterator& last,
                                                                      std::int64_t key, std::int64_t lowest,
                                                                      std::int64_t highest) {
  if (last - first <= 0) return {last, last};
  std::int64_t lo = 0;
  std::int64_t hi = last - first - 1;
  for (;;) {
    double probe = static_cast<double>(key - lowest) / static_cast<double>(highest - lowest) *
                   static_cast<double>(hi - lo);
    // Equal bounds make this infinite or NaN, and a key outside the bounds lands outside lo..hi;
    // both are pulled back so that the index stays valid.
    if (!std::isfinite(probe) || probe < 0) probe = 0;
    if (probe > static_cast<double>(hi - lo)) probe = static_cast<double>(hi - lo);
    const std::int64_t i = lo + static_cast<std::int64_t>(probe);
    const CorrectionIterator at = first + i;
    const std::int64_t element = KeyElementZip4(at);
    if (element < key) {
      if (i == hi) return {last, last};
      lo = i + 1;
      lowest = element;
    } else if (element > key) {
      if (i == lo) return {last, last};
      hi = i - 1;
      highest = element;
    } else {
      return {at, at + 1};
    }
  }
}

std::string SuiteLinkKeyBuilder::RemapZip4(const std::string& zip4) const {
  if (corrections_ == nullptr) return zip4;
  const std::int64_t key = zip4.empty() ? 0 : KeyLeadingInteger(zip4);
  const auto found = InterpolationSearch(corrections_->begin(), corrections_->end(), key, 0, kHighestZip4);
  if (found.first == found.second) return zip4;
  char addOn[16];
  // The zero padding keeps nine digits: 123456789 with a correction of 42 becomes 123450042.
  std::snprintf(addOn, sizeof addOn, "%04d", std::get<1>(*found.first));
  return zip4.substr(0, 5) + addOn;
}

std::string SuiteLinkKeyBuilder::NormalisePrimary(const std::string& primary) {
  return LACSLink::NormaliseKeyPrimary(AddressMatching::Parsing::TrimmedCopy(platform::ToUpperAscii(primary)));
}

// Reads the primary number from the right, keeping its last seven digits and last two capitals.
// For 123456789 and "12A" the number is 1234567890000012, with A as the right letter and a blank
// as the left. A non-digit in the ZIP+4, or a number beyond 64 bits, makes the numeric part 0,
// leaving just the letters.
std::uint64_t SuiteLinkKeyBuilder::EncodeKey(const std::string& primary, const std::string& zip4) {
  std::string digits = "0000000";
  int position = 6;
  char right = ' ';
  char left = ' ';
  int letters = 0;
  for (auto it = primary.rbegin(); it != primary.rend(); ++it) {
    if (ascii::IsDigit(*it)) {
      if (position >= 0) digits[static_cast<std::size_t>(position--)] = *it;
    } else if (letters < 2 && ascii::IsUpper(*it)) {
      (letters++ == 0 ? right : left) = *it;
    }
  }
  const std::string number = zip4 + digits;
  std::uint64_t value = 0;
  if (ascii::AllDigits(number)) {
    for (const char c : number) {
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
        value = 0;
        break;
      }
      value = value * 10 + digit;
    }
  }
  return value * 1000 + 27 * LACSLink::KeyLetterValue(left) + LACSLink::KeyLetterValue(right);
}

ErrorHandling::CGenericError SuiteLinkKeyBuilder::BuildKey(ErrorHandling::CGenericError& error,
                                                           const std::string& zip4, const std::string& primary,
                                                           std::uint64_t& key) const {
  const std::string corrected = RemapZip4(zip4);
  key = EncodeKey(NormalisePrimary(primary), corrected);
  error = ErrorHandling::CGenericError::NoError();
  return error;
}

}  // namespace Ostrel::SuiteLinkLib
