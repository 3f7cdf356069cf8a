// The number, range and short texts of a lookup result decoded from coded
// directory text.

#include <cctype>
#include <cstdio>
#include <cstring>

#include "database/access/six_bit_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "result/record/coded_text.h"

namespace {

// Decodes coded directory bytes into the fixed character fields of a result. Numbers come as one
// code per byte ended by 0, ranges as a packed field with a count in the top four bits followed by
// six-bit codes. The box, route and secondary setters decode both ends of a range and copy the low
// end when the high one is missing. SetSecondaryRange then derives parity from the decoded texts,
// so decoding has to come first.
constexpr int kResultNumberLength = 10;
constexpr std::size_t kWorkTextLimit = 15;
constexpr std::uint8_t kTripleBlankCode = 28;
constexpr std::uint8_t kTripleHyphenCode = 32;

constexpr std::uint8_t kSecondaryEven = 64;
constexpr std::uint8_t kSecondaryOdd = 128;
constexpr std::uint8_t kSecondaryBoth = 192;

int CodedNumberLength(const std::uint8_t* text) {
  int length = 0;
  while (length < kResultNumberLength && text[length] != 0) ++length;
  return length;
}

// The code of character k of a length-nibble text: six bits from bit
// 4 + 6k of the field read most significant bit first.
std::uint8_t LengthNibbleCode(const std::uint8_t* packed, int k) {
  const int bit = 4 + 6 * k;
  const int byte = bit / 8;
  // Two bytes are joined because a code may straddle them: character 0 takes the low four bits of
  // byte 0 and the top two of byte 1. Ten codes end at bit 64, so the field is at most eight bytes
  // and nothing past them is read.
  const unsigned pair = (static_cast<unsigned>(packed[byte]) << 8) | (byte + 1 < 8 ? packed[byte + 1] : 0u);
  return static_cast<std::uint8_t>((pair >> (10 - bit % 8)) & 0x3F);
}

// The range text of a length-nibble field; a missing field gives the
// fallback text (empty when none).
template <std::size_t N>
void DecodeRangeText(const std::uint8_t* packed, std::array<char, N>& out) {
  out.fill('\0');
  if (packed != nullptr) DecodeLengthNibbleText(packed, out.data());
}

// The last digit of a text, or -1.
int LastRangeDigit(std::string_view text) {
  // Searching from the end skips trailing letters, so 12B gives 2.
  for (auto at = text.rbegin(); at != text.rend(); ++at) {
    if (std::isdigit(static_cast<unsigned char>(*at)) != 0) return *at - '0';
  }
  return -1;
}

}  // namespace

int DecodeLengthNibbleText(const std::uint8_t* packed, char* out) {
  out[0] = '\0';
  if (packed[0] < 0x10) return 0;
  // The count nibble can reach 15 but is capped at 10, so out needs room for 11 characters with
  // the terminator.
  const int count = std::min(packed[0] >> 4, kResultNumberLength);
  for (int k = 0; k < count; ++k) out[k] = DecodeMasked(LengthNibbleCode(packed, k));
  out[count] = '\0';
  // Returns the bytes used, rounded up: three characters take 4 + 18 = 22 bits, hence 3 bytes.
  return (4 + 6 * count + 7) / 8;
}

int LookupResult::DecodeCodedText(char* out, const std::uint8_t* in) const { return ::DecodeCodedText(out, in); }

void LookupResult::SetPrimaryNumberTexts(const std::uint8_t* text, const std::uint8_t* reading, int length) {
  ::SetPrimaryNumberTexts(text, reading, length, numberText.data(), numberAsRead.data());
}

void LookupResult::SetWorkText(std::string_view text, std::int32_t value) {
  workText.fill('\0');
  text = text.substr(0, text.find('\0'));
  // A text over 15 characters is dropped, not cut. The work text is then empty and workTextValue
  // keeps its earlier value.
  if (text.empty() || text.size() > kWorkTextLimit) return;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A hyphen is copied as it is, while other characters are taken as codes and decoded.
    workText[k] = text[k] == '-' ? '-' : DecodeMasked(static_cast<std::uint8_t>(text[k]));
  }
  workTextValue = value;
}

void LookupResult::SetDecodedText(const std::uint8_t* coded, int length, std::int32_t value) {
  workText.fill('\0');
  if (coded == nullptr || coded[0] == 0 || length < 1 || length > 7) return;
  std::size_t written = 0;
  for (int read = 0; read < length && coded[read] != 0 && written < kWorkTextLimit;) {
    // The codes for blank, hyphen, blank collapse into a single hyphen.
    if (coded[read] == kTripleBlankCode && coded[read + 1] == kTripleHyphenCode && coded[read + 2] == kTripleBlankCode) {
      workText[written++] = '-';
      read += 3;
      // The triple does not count against the length: with length 4, two characters, the triple
      // and two more give five characters of output.
      length += 3;
    } else {
      workText[written++] = DecodeMasked(coded[read++]);
    }
  }
  workTextValue = value;
}

void LookupResult::SetPoBoxMatch(const std::uint8_t* box, const std::uint8_t* low, const std::uint8_t* high,
                                 std::int32_t value) {
  if (box != nullptr) SetPrimaryNumberTexts(box, nullptr, CodedNumberLength(box));
  DecodeRangeText(low, primaryLow);
  if (high != nullptr) {
    DecodeRangeText(high, primaryHigh);
  } else {
    primaryHigh = primaryLow;
  }
  SetFixedText(streetName, "PO BOX");
  poBoxValue = value;
}

void LookupResult::SetRouteMatch(int type, int number, const std::uint8_t* box, const std::uint8_t* low,
                                 const std::uint8_t* high, std::int32_t routeGroup, std::int32_t value,
                                 const vqm::ParseValues& parse, const InputTextTable& table) {
  const char* name = type == 11 ? "RR" : type == 12 ? "HC" : "INVALID";
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%s %d", name, number);
  SetFixedText(streetName, FixedText(text));
  routeValue = routeGroup;
  rangeValue = value;
  // A null or empty box leaves the number texts as they were.
  if (box != nullptr && box[0] != 0) SetPrimaryNumberTexts(box, nullptr, CodedNumberLength(box));
  DecodeRangeText(low, primaryLow);
  if (high != nullptr) {
    DecodeRangeText(high, primaryHigh);
  } else {
    primaryHigh = primaryLow;
  }
  const int position = parse.urbanizationPosition;
  if (position < 0 || position >= kInputTextSize) return;
  const int group = table.WordAt(position);
  // The urbanization is reconsidered only if its word lies in a valid group other than the route's
  // own.
  if (group <= 0 || group >= kMaxWordGroups || group == routeGroup) return;
  const int groupEnd = table.GroupStart(group) + table.GroupLength(group);
  // With a group starting at 4 and 10 long, the end is 14: a parsed length of 10 gives 13 and
  // clears the urbanization, 11 gives 14 and keeps it.
  if (parse.urbanizationLength + 3 < groupEnd) urbanization.fill('\0');
}

void LookupResult::SetSecondaryRange(const std::uint8_t* low, const std::uint8_t* high, std::uint8_t parity,
                                     bool storeParity) {
  // Without storeParity the code already in the result decides below whether parity is derived.
  if (storeParity) secondaryParityCode = parity;
  DecodeRangeText(low, secondaryLow);
  if (high != nullptr) {
    DecodeRangeText(high, secondaryHigh);
  } else {
    secondaryHigh = secondaryLow;
  }
  // One of the three known codes is kept; any other value is replaced by what the range shows.
  if (secondaryParityCode == kSecondaryEven || secondaryParityCode == kSecondaryOdd ||
      secondaryParityCode == kSecondaryBoth) {
    return;
  }
  const std::string_view lowText = FixedText(secondaryLow);
  const std::string_view highText = FixedText(secondaryHigh);
  if (lowText.empty() || highText.empty()) return;
  const int lowDigit = LastRangeDigit(lowText);
  const int highDigit = LastRangeDigit(highText);
  if (lowDigit < 0 || highDigit < 0) {
    secondaryParityCode = kSecondaryBoth;
  } else if (lowDigit % 2 != highDigit % 2) {
    // Ends of different parity cover both sides: 100 to 199 gives both, 101 to 199 gives odd. A
    // range end without a digit also counts as both.
    secondaryParityCode = kSecondaryBoth;
  } else {
    secondaryParityCode = lowDigit % 2 == 1 ? kSecondaryOdd : kSecondaryEven;
  }
}

void LookupResult::SetScf(const vqm::ParseValues& parse) {
  if (assignedCodes.zip != 0) {
    // The first three of five digits: 90210 gives 902, and 501, which stands for 00501, gives 5.
    scfCode = assignedCodes.zip / 100;
    return;
  }
  scfCode = 0;
  // More than one candidate is ambiguous, so the code stays 0.
  if (parse.scfCandidates.empty() || parse.ruralState || parse.candidateCount > 1) return;
  for (const auto& candidate : parse.scfCandidates) {
    if (candidate.word == parse.currentWord) {
      scfCode = candidate.value;
      return;
    }
  }
}

void LookupResult::SetGeneralDeliveryName(int kind) {
  // Kind 0 also names the preferred street, kind 1 leaves that name alone, and other kinds change
  // nothing.
  if (kind == 0) {
    SetFixedText(streetName, "GENERAL DELIVERY");
    SetFixedText(preferredStreet.name, "GENERAL DELIVERY");
  } else if (kind == 1) {
    SetFixedText(streetName, "POSTMASTER");
  }
}
