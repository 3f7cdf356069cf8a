/*
 * Builds a text and a class for each of its characters from a packed low and high range and an
 * input string, then derives a delivery code from them. The constructor runs a Builder that copies
 * the range's segments, except the first one in which low and high differ, which it fills from the
 * input. DeliveryDigits reads the finished arrays, so the constructor settles all it depends on.
 * Input is addressed by position, not by byte, since one position may be a prefixed byte or a
 * whole span of alternatives.
 */
#include "street/secondary/text_pair_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/access/six_bit_code.h"
#include "lookup/lookup_options.h"

namespace {

constexpr int kTextPairInputBytes = 40;
constexpr std::uint8_t kTextPairPrefix = 32;
// Each byte of a span has the top bit set, the last one also 0x40, and the low six bits are the
// code. Bytes 0x93, 0xD5 form one span with alternatives 0x13 and 0x15.
constexpr std::uint8_t kTextPairSpanMember = 0x80;
constexpr std::uint8_t kTextPairSpanClose = 0x40;
constexpr std::uint8_t kTextPairCodeBits = 0x3F;
constexpr std::int32_t kLongestDeliveryText = 10;

// One input position: a character, or a span of alternatives [begin, end).
struct TextPairPosition {
  bool exists = false;
  bool span = false;
  std::uint8_t code = 0;
  int begin = 0, end = 0;
};

// The bound is tested before the byte is read, so input that fills all 40 bytes needs no
// terminator.
bool InTextPairInput(const std::uint8_t* text, int at) { return at < kTextPairInputBytes && text[at] != 0; }

// The position starting at the byte and the byte after it.
TextPairPosition TextPairPositionStartingAt(const std::uint8_t* text, int at, int& next) {
  TextPairPosition position;
  if (!InTextPairInput(text, at)) return position;
  const std::uint8_t first = text[at];
  if (first == kTextPairPrefix) {
    // A prefix with nothing behind it is no position, and next stays unchanged as for every
    // missing position.
    if (!InTextPairInput(text, at + 1)) return position;
    next = at + 2;
    position = {true, false, static_cast<std::uint8_t>(text[at + 1] & kTextPairCodeBits), at + 1, at + 2};
    return position;
  }
  if ((first & kTextPairSpanMember) == 0) {
    next = at + 1;
    return {true, false, first, at, at + 1};
  }
  int end = at;
  while (InTextPairInput(text, end) && (text[end] & kTextPairSpanMember) != 0) {
    if ((text[end++] & kTextPairSpanClose) != 0) break;
  }
  next = end;
  // A span reports the code of its last byte; the callers look through begin to end when that one
  // does not suit.
  return {true, true, static_cast<std::uint8_t>(text[end - 1] & kTextPairCodeBits), at, end};
}

// Positions differ in width, so the bytes are walked from the start on each call. A null text, a
// negative index or an index past the input gives a position that does not exist.
TextPairPosition TextPairPositionOf(const std::uint8_t* text, std::int32_t index) {
  if (text == nullptr || index < 0) return {};
  int at = 0;
  for (std::int32_t i = 0; i < index; ++i) {
    int next = at;
    if (!TextPairPositionStartingAt(text, at, next).exists) return {};
    at = next;
  }
  int next = at;
  return TextPairPositionStartingAt(text, at, next);
}

bool IsTextPairDigit(std::uint8_t code) { return code >= kPackedZero && code <= kPackedNine; }

bool LiesBetween(std::uint8_t m, std::uint8_t a, std::uint8_t b) { return m >= std::min(a, b) && m <= std::max(a, b); }

// The letter values of the mixed rule, A to Z; -1 for any other character.
int DeliveryLetterValue(char c) {
  static constexpr int kValues[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  21, 22, 23,
                                      24, 25, 26, 27, 28, 29, 30, 41, 42, 43, 44, 45, 46};
  if (c < 'A' || c > 'Z') return -1;
  return kValues[c - 'A'];
}

bool IsDeliveryDigitChar(char c) { return c >= '0' && c <= '9'; }

// The remainder of a negative value is negative in C++, so the modulus is added before reducing
// again: -5 by 4 gives 3.
int NonNegativeRemainder(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

}  // namespace

struct TextPairTable::Builder {
  TextPairTable& table;
  const std::uint8_t* input;
  const std::uint8_t* lowField;
  const std::uint8_t* highField;
  std::int32_t capacity;
  // out is the next table slot, range the next packed character and consumed the next input
  // position. remaining falls only while the open segment takes input.
  std::int32_t remaining = 0;
  std::int32_t consumed = 0;
  std::int32_t out = 0;
  std::int32_t range = 0;
  std::int32_t highest = -1;
  std::int32_t openSegment = -1;
  std::int32_t openClass = 0;

  void Write(std::uint8_t code, std::uint8_t charClass) {
    // The last slot stays zero as terminator, so capacity 5 holds four characters. A slot below 0
    // is dropped silently, and out advances in any case so that later characters keep their
    // places.
    if (out >= 0 && out < capacity - 1) {
      table.characters[static_cast<std::size_t>(out)] =
          static_cast<std::uint8_t>(SixBitCharacterCode[code & kTextPairCodeBits]);
      table.classes[static_cast<std::size_t>(out)] = charClass;
      highest = std::max(highest, out);
    } else if (out >= capacity - 1) {
      table.leftover = 1;  // no room left before the terminator
    }
    ++out;
  }

  // Finds the first segment whose length or characters differ between low and high. All segments
  // before it have equal lengths, so one running index serves both fields. Without a difference
  // openSegment stays -1 and everything is copied.
  void FindOpenSegment(const CandidateRangeSide& low, const CandidateRangeSide& high) {
    std::int32_t k = 0;
    const std::int32_t count = std::clamp(high.segmentCount, 0, kPackedFieldCharacters);
    for (std::int32_t s = 0; s < count; ++s) {
      const RangeSegment& h = high.segments[static_cast<std::size_t>(s)];
      const std::int32_t lowLength = s < low.segmentCount ? low.segments[static_cast<std::size_t>(s)].length : 0;
      bool differs = lowLength != h.length;
      for (std::int32_t i = 0; i < h.length && !differs; ++i, ++k) {
        std::uint8_t a = 0, b = 0;
        ReadRangeCharacter(lowField, k, a);
        ReadRangeCharacter(highField, k, b);
        differs = a != b;
      }
      if (differs) {
        openSegment = s;
        openClass = h.charClass;
        return;
      }
    }
  }

  void CopySegment(const RangeSegment& segment) {
    for (std::int32_t i = 0; i < segment.length; ++i, ++range) {
      std::uint8_t code = 0;
      const std::int32_t charClass = ReadRangeCharacter(table.side.packedField, range, code);
      // Hyphens and periods use up a range character but neither a table slot nor an input
      // position.
      if (code == kPackedHyphen || code == kPackedPeriod) continue;
      Write(code, static_cast<std::uint8_t>(charClass));
      ++consumed;
    }
  }

  // Equal ends settle the letter whatever the input says. Otherwise the closing alternative is
  // tried first, and among the earlier ones the last that lies between the ends wins: with ends B
  // and F, members C, E and closing H give E.
  std::uint8_t ResolveLetter(const TextPairPosition& span, std::int32_t k) const {
    std::uint8_t low = 0, high = 0;
    ReadRangeCharacter(lowField, k, low);
    ReadRangeCharacter(highField != nullptr ? highField : lowField, k, high);
    if (low == high) return low;
    if (LiesBetween(span.code, low, high)) return span.code;
    std::uint8_t found = kNoFittingAlternative;
    for (int at = span.begin; at < span.end - 1; ++at) {
      const std::uint8_t m = input[at] & kTextPairCodeBits;
      if (LiesBetween(m, low, high)) found = m;
    }
    return found;
  }

  void TakeOpenSegment(const RangeSegment& segment) {
    // Under the option the segment may take all the input there is.
    const std::int32_t limit = lookupOptions.Get(Option::kOpenSegmentLimit) != 0 ? remaining : segment.length;
    std::int32_t taken = 0;
    while (remaining > 0 && taken < limit) {
      const TextPairPosition position = TextPairPositionOf(input, consumed);
      if (!position.exists) break;
      std::uint8_t code = position.code;
      if (position.span) {
        code = segment.charClass == kOtherClass
                   ? ResolveLetter(position, range + taken)
                   : ResolveAlternative(input + position.begin, position.end - position.begin, range + taken, lowField,
                                        highField);
      }
      // The kind can be judged only after a span is resolved. A letter segment ends at the first
      // digit and a digit segment at the first character that is not a digit.
      if (segment.charClass == kOtherClass ? IsTextPairDigit(code) : !IsTextPairDigit(code)) break;
      Write(code, static_cast<std::uint8_t>(segment.charClass));
      ++consumed;
      ++taken;
      --remaining;
    }
    // Advances by the whole segment even when fewer characters were taken, so the next segment
    // reads its own range characters.
    range += segment.length;
  }

  // Adds one further position at most. For a span the wanted kind is the opposite of a digit open
  // segment, so a letter, and a digit in other cases; if the closing code is of the wrong kind,
  // the last fitting alternative replaces it.
  void AppendLeftover() {
    const TextPairPosition position = TextPairPositionOf(input, consumed);
    if (!position.exists) return;
    if (!position.span) {
      if (position.code != 0) Write(position.code, position.code < 48 ? kOtherClass : kDigitClass);
      return;
    }
    const bool wantLetter = openSegment >= 0 && openClass != kOtherClass;
    std::uint8_t code = position.code;
    if (IsTextPairDigit(code) == wantLetter) {
      code = 0;
      for (int at = position.begin; at < position.end; ++at) {
        const std::uint8_t m = input[at] & kTextPairCodeBits;
        if (IsTextPairDigit(m) != wantLetter) code = m;
      }
    }
    if (code != 0) Write(code, wantLetter ? kOtherClass : kDigitClass);
  }

  // Right alignment can leave gaps. If a last segment of two sits in slots 3 and 4 and an open
  // first segment of three took one character, slots 0, 3, 4 move to 0, 1, 2 and the rest is
  // zeroed. Both arrays move together so that classes stay with their characters.
  void Compact() {
    std::size_t kept = 0;
    for (std::int32_t i = 0; i <= highest; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (table.characters[at] == 0) continue;
      table.characters[kept] = table.characters[at];
      table.classes[kept] = table.classes[at];
      ++kept;
    }
    for (std::size_t i = kept; i <= static_cast<std::size_t>(std::max(highest, 0)) && i < table.characters.size();
         ++i) {
      table.characters[i] = 0;
      table.classes[i] = 0;
    }
  }
};

TextPairTable::TextPairTable(const std::uint8_t* input, std::int32_t count, std::int32_t capacity, RangeEnd low,
                             RangeEnd high, std::int32_t endPosition, std::int32_t alignment, std::int32_t givenRank)
    : rank(givenRank),
      mode(alignment),
      classes(static_cast<std::size_t>(std::max(capacity, 0)), 0),
      characters(static_cast<std::size_t>(std::max(capacity, 0)), 0) {
  Builder b{*this, input, low.field, high.field, capacity};
  static const CandidateRangeSide kNoSide{};
  if (high.field != nullptr) {
    // The high side gives the layout when there is one. With a low field alone there is nothing to
    // compare, so no segment is open and all are copied.
    side = high.side != nullptr ? *high.side : kNoSide;
    b.FindOpenSegment(low.side != nullptr ? *low.side : kNoSide, side);
  } else {
    side = low.side != nullptr ? *low.side : kNoSide;
  }
  const std::int32_t segments = std::clamp(side.segmentCount, 0, kPackedFieldCharacters);
  std::int32_t prefixes = 0;
  for (std::int32_t i = 0; i < count && input != nullptr && i < kTextPairInputBytes && input[i] != 0; ++i) {
    prefixes += input[i] == kTextPairPrefix ? 1 : 0;
  }
  // A prefix byte is not a position of its own, so it must not count as input still to be taken.
  b.remaining = count - prefixes;
  std::int32_t first = 0;
  if (segments > 0 && mode == kAlignRight) {
    first = segments - 1;
    b.out = b.range = endPosition - side.segments[static_cast<std::size_t>(first)].length;
  } else if (segments > 1 && mode == kAlignFromSecondSegment) {
    first = 1;
    b.out = b.range = side.segments[0].length;
  }
  for (std::int32_t step = 0; step < segments; ++step) {
    const std::int32_t s = (first + step) % segments;
    // The segments are visited in a ring from first. On reaching segment 0 after others, writing
    // and reading go back to the start; the segments after it carry on from there.
    if (s == 0 && step > 0 && mode != kAlignFromStart) b.out = b.range = 0;
    const RangeSegment& segment = side.segments[static_cast<std::size_t>(s)];
    if (s == b.openSegment) {
      b.TakeOpenSegment(segment);
    } else {
      b.CopySegment(segment);
    }
  }
  if (mode == kAlignRight) b.Compact();
  if (b.remaining > 0) {
    leftover = 1;
    if (mode == kAlignFromStart) b.AppendLeftover();
  }
  const auto text = reinterpret_cast<const char*>(characters.data());
  length = characters.empty() ? 0 : static_cast<std::int32_t>(strnlen(text, characters.size()));
  // The closing hyphen is left out of the length but stays in the characters, where DeliveryDigits
  // still reads it.
  if (length > 0 && text[length - 1] == '-') --length;
}

// Past twelve characters or without a field it yields character 0 and the other class, so callers
// can compare fields of unequal length without a check of their own.
std::int32_t TextPairTable::ReadRangeCharacter(const std::uint8_t* field, std::int32_t k, std::uint8_t& character) {
  if (field == nullptr || k >= 12) {
    character = 0;
    return kOtherClass;
  }
  const std::int32_t charClass = GetPackedCharacter(field, k, character);
  return charClass == 0 ? kOtherClass : charClass;
}

// Chooses the digit of a span that fits range position k. With ends 12 and 17 and k 1, members 5,
// 9 and closing 8 give 5. A fitting closing member beats a single earlier one, but two or more
// fitting earlier ones are ambiguous and give no alternative.
std::uint8_t TextPairTable::ResolveAlternative(const std::uint8_t* span, std::int32_t spanBytes, std::int32_t k,
                                               const std::uint8_t* low, const std::uint8_t* high) {
  if (span == nullptr || spanBytes <= 0) return kNoFittingAlternative;
  const std::int32_t lowCount = PackedCharacterCount(low);
  const std::int32_t highCount = PackedCharacterCount(high);
  bool equalPrefix = lowCount == highCount;
  for (std::int32_t i = 0; i < k && equalPrefix; ++i) {
    std::uint8_t a = 0, b = 0;
    ReadRangeCharacter(low, i, a);
    ReadRangeCharacter(high, i, b);
    equalPrefix = a == b;
  }
  const std::int32_t lowPosition = k + lowCount - highCount;
  std::uint8_t lowChar = kPackedZero, highChar = 0;
  if (lowPosition >= 0) ReadRangeCharacter(low, lowPosition, lowChar);
  ReadRangeCharacter(high, k, highChar);
  const int end = spanBytes - 1;
  const std::uint8_t closing = span[end] & kTextPairCodeBits;
  auto fits = [&](std::uint8_t m) {
    // Once the ends differ in length or before this character, they no longer bound it and any
    // digit fits.
    if (!equalPrefix) return IsTextPairDigit(m);
    if (lowChar < highChar) return m >= lowChar && m <= highChar;
    // With the low character above the high one the allowed digits wrap around: for 8 and 2 these
    // are 8 and below, or 2 and above.
    return IsTextPairDigit(m) && (m <= lowChar || m >= highChar);
  };
  if (equalPrefix && lowChar == highChar) return lowChar;
  int counted = 0;
  std::uint8_t remembered = 0;
  for (int at = 0; at < end; ++at) {
    const std::uint8_t m = span[at] & kTextPairCodeBits;
    if (!fits(m)) continue;
    ++counted;
    remembered = m;
  }
  const bool closingFits =
      equalPrefix && lowChar > highChar ? (closing <= lowChar || closing >= highChar) : fits(closing);
  if (counted == 0) return closingFits ? closing : kNoFittingAlternative;
  if (fits(closing)) remembered = closing;
  return counted > 1 ? kNoFittingAlternative : remembered;
}

namespace {

// The end of the part of the text the code is taken from.
std::size_t DeliveryRelevantEnd(const char* text, std::size_t size) {
  std::size_t lastBlank = size;
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == ' ') lastBlank = i;
    if (text[i] == '!' || text[i] == '/') {
      if (lastBlank != size) return lastBlank;
      // Without a blank before the mark, the character just before it is dropped too: "51/2"
      // leaves "5", while "12 1/2" is cut at its blank and leaves "12".
      return i == 0 ? 0 : i - 1;
    }
  }
  return size;
}

// Needs at least one character. With only 0x80 set an even last digit is refused, with only 0x40
// an odd one; both or neither accept either kind.
std::uint8_t DigitsOnlyDeliveryCode(const char* text, std::size_t end, std::uint8_t flags) {
  const int last = text[end - 1] - '0';
  if ((flags & 0xC0) != 0xC0) {
    if (last % 2 == 0 && (flags & 0x80) != 0) return kNoDeliveryDigits;
    if (last % 2 == 1 && (flags & 0x40) != 0) return kNoDeliveryDigits;
  }
  int digits[4] = {};  // thousands, hundreds, tens, units
  int filled = 0;
  for (std::size_t i = end; i > 0 && filled < 4; --i) {
    if (IsDeliveryDigitChar(text[i - 1])) digits[3 - filled++] = text[i - 1] - '0';
  }
  const int lastTwo = digits[2] * 10 + digits[3];
  if (digits[0] == 0 && digits[1] == 0) return static_cast<std::uint8_t>(lastTwo);
  // For 3145 the last two digits give 45 % 25 = 20 and the leading ones 1 - 2 * 3 = -5, which is 3
  // by 4, so the code is 20 + 75 = 95.
  return static_cast<std::uint8_t>(lastTwo % 25 + 25 * NonNegativeRemainder(digits[1] - 2 * digits[0], 4));
}

// Combines one letter value with one digit. "12B" ends in a letter, so 2 + 10 * 2 = 22; "B15" ends
// in a digit, so 5 + 10 * 2 = 25. Trailing '?' are ignored when the last character is sought, and
// nothing but '?' gives no code.
std::uint8_t MixedDeliveryCode(const char* text, std::size_t size) {
  std::size_t at = size;
  while (at > 0 && text[at - 1] == '?') --at;
  if (at == 0) return kNoDeliveryDigits;
  const char last = text[at - 1];
  if (!IsDeliveryDigitChar(last)) {
    if (last == '&') return 99;
    const int value = DeliveryLetterValue(last);
    if (value < 0) return kNoDeliveryDigits;
    int digit = 0;
    for (std::size_t i = size; i > 0; --i) {
      if (IsDeliveryDigitChar(text[i - 1])) {
        digit = text[i - 1] - '0';
        break;
      }
    }
    return static_cast<std::uint8_t>((value + 10 * digit) % 100);
  }
  bool unknownSeen = false;
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '?') {
      unknownSeen = true;
      continue;
    }
    if (IsDeliveryDigitChar(text[i])) continue;
    if (text[i] == '&') return 99;
    // A '?' before the first other character makes its value 0, so "?A5" gives just 5.
    const int value = unknownSeen ? 0 : DeliveryLetterValue(text[i]);
    if (value < 0) return kNoDeliveryDigits;
    return static_cast<std::uint8_t>((last - '0' + 10 * value) % 100);
  }
  return unknownSeen ? static_cast<std::uint8_t>(last - '0') : kNoDeliveryDigits;
}

}  // namespace

// Fills text only when a code was found; an empty relevant part returns 0 and a refusal returns
// kNoDeliveryDigits, both leaving text untouched. textLength is set in every case.
std::uint8_t TextPairTable::DeliveryDigits(std::uint8_t flags, std::int32_t& textLength, char* text) {
  const auto chars = reinterpret_cast<const char*>(characters.data());
  const std::size_t size = characters.empty() ? 0 : strnlen(chars, characters.size());
  length = static_cast<std::int32_t>(size);
  if (size > 0 && chars[size - 1] == '-') --length;
  textLength = length;
  const std::size_t end = DeliveryRelevantEnd(chars, size);
  int kinds = 0;
  // Bit 1 stands for digits and bit 2 for anything else, so 3 means a mixture.
  for (std::size_t i = 0; i < end; ++i) kinds |= classes[i] == kDigitClass ? 1 : 2;
  if (kinds == 0) return 0;
  std::uint8_t code = 0;
  if (kinds == 1) {
    code = DigitsOnlyDeliveryCode(chars, end, flags);
  } else if (kinds == 2) {
    std::size_t last = end;
    while (last > 0 && classes[last - 1] == kDigitClass) --last;
    // Text without digits takes its code from the last relevant character: 'A', which is 65, gives
    // 73.
    code = static_cast<std::uint8_t>(static_cast<unsigned char>(chars[last - 1]) + 8);
  } else {
    code = MixedDeliveryCode(chars, size);
  }
  if (code == kNoDeliveryDigits) return code;
  // The caller's buffer must hold 10 bytes. Shorter text is padded with zeros, but text of 10 or
  // more characters fills it without a terminator.
  const std::size_t copied = std::min<std::size_t>(size, kLongestDeliveryText);
  std::memcpy(text, chars, copied);
  std::memset(text + copied, 0, kLongestDeliveryText - copied);
  return code;
}
