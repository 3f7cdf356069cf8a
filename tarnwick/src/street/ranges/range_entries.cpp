// Range entries of street records and the add-on of a house number in them.
#include "street/ranges/range_entries.h"


#include "database/access/bcd_number.h"
#include "database/access/packed_decimal.h"
#include "database/access/street_data_records.h"
#include "street/ranges/range_statistics.h"

namespace {

// What an entry holds before the number is looked at.
struct DecodedRangeEntry {
  // Both ends are three BCD digits, so 0x199 stands for 199 and packed values compare in the order
  // of the numbers.
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::uint16_t code = 0;
  std::uint8_t flags = 0;
  std::uint8_t parity = 0;
};

// The high nibble of the first byte is dropped, since a list entry keeps flags there: 0x31 0x99
// gives 0x199.
std::uint16_t TwelveBitsAt(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>((bytes[0] & 0x0F) << 8 | bytes[1]);
}

std::uint16_t CodeAt(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]); }

// Bytes 31 00 41 98 25 (hex) with addOnHigh 0x12 give low 0x100, high 0x198, code 0x1225, flags
// 0x34 and parity 0x30.
DecodedRangeEntry DecodeListEntry(const std::uint8_t* e, std::uint8_t addOnHigh) {
  DecodedRangeEntry d;
  d.low = TwelveBitsAt(e);
  d.high = TwelveBitsAt(e + 2);
  d.code = static_cast<std::uint16_t>(addOnHigh << 8 | e[4]);
  d.flags = static_cast<std::uint8_t>((e[0] & 0xF0) + (e[2] >> 4));
  d.parity = e[0] & kRangeParity;
  return d;
}

DecodedRangeEntry DecodeDetailEntry(std::span<const std::uint8_t> entry, RangeEntryKind kind) {
  const std::uint8_t* e = entry.data();
  DecodedRangeEntry d;
  switch (kind) {
    case RangeEntryKind::kNumericEntry:
      // Starting at the second byte of the 24-bit end leaves just its last three digits.
      d.low = TwelveBitsAt(e + 7);
      d.high = TwelveBitsAt(e + 10);
      break;
    case RangeEntryKind::kTextEntry:
      d.low = LowRangeTextDigits12(entry);
      d.high = HighRangeTextDigits12(entry);
      break;
    case RangeEntryKind::kFractionEntry:
      d.low = TwelveBitsAt(e + 8);
      d.high = TwelveBitsAt(e + 12);
      break;
    // Unknown kinds do not get here, because ComputeRangeAddon returns first when the entry size
    // is 0.
    default:
      d.low = GridLowTail(e);
      d.high = GridHighTail(e);
      break;
  }
  d.code = CodeAt(e);
  d.flags = e[4];
  d.parity = d.flags & kRangeParity;
  return d;
}

bool IsEvenDigit(std::uint32_t packed) { return (packed & 1) == 0; }

// The add-on by the entry's method, v the code's value, h the hundreds
// below; clears the hundreds counters where the method does not use them.
std::int32_t AddonByMethod(std::uint8_t method, std::int32_t v, bool even, RangeAddon& out) {
  const std::int32_t h = out.hundredsBelow;
  bool keep = true;
  std::int32_t addOn = 0;
  switch (method) {
    case 0x10: case 0x20: case 0x30: addOn = v; keep = false; break;
    case 0x34: addOn = v; break;
    // Method 4 on one side gives the code to numbers of that side and the next add-on to the
    // others.
    case 0x14: addOn = even ? v + 1 : v; keep = false; break;
    case 0x24: addOn = even ? v : v + 1; keep = false; break;
    case 0x15: case 0x25: addOn = v + h; break;
    // Two add-ons are used up per hundred: v 1201, two hundreds below and an even number give 1201
    // + 4 + 1 = 1206.
    case 0x16: addOn = v + 2 * h + (even ? 1 : 0); break;
    case 0x26: addOn = v + 2 * h + (even ? 0 : 1); break;
    // Other combinations leave the add-on 0, which callers read as not covered.
    default: keep = false; break;
  }
  if (!keep) out.hundredsBelow = out.hundredsAbove = 0;
  return addOn;
}

bool HasUnreadableDigit(std::uint32_t packed) {
  for (int shift = 0; shift < 32; shift += 4) {
    if (((packed >> shift) & 0xF) == 0xF) return true;
  }
  return false;
}

std::uint32_t StepBcd(std::uint32_t value, bool up) {
  BcdNumber number(value);
  if (up) number.Add(1); else number.Decrement();
  return number.Bcd();
}

}  // namespace

std::size_t RangeEntrySize(RangeEntryKind kind) {
  switch (kind) {
    case RangeEntryKind::kSecondaryListEntry: return 5;
    case RangeEntryKind::kNumericEntry: return 12;
    case RangeEntryKind::kTextEntry: return 26;
    case RangeEntryKind::kFractionEntry: return 14;
    case RangeEntryKind::kGridEntry: return 16;
  }
  return 0;
}

RangeAddon ComputeRangeAddon(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                             std::uint16_t a, RangeEntryKind kind, std::uint8_t addOnHigh) {
  RangeAddon out;
  const std::size_t need = RangeEntrySize(kind);
  const bool fromList = kind == RangeEntryKind::kSecondaryListEntry;
  // The size check has to come before decoding, which reads fixed offsets without checking them.
  if (need == 0 || (fromList ? listEntry.size() : entry.size()) < need) return out;
  const DecodedRangeEntry d = fromList ? DecodeListEntry(listEntry.data(), addOnHigh) : DecodeDetailEntry(entry, kind);
  out.flags = d.flags;
  out.parity = d.parity;
  const bool even = IsEvenDigit(a);
  // Methods 4 and 6 also serve numbers off the entry's side, so the parity reported becomes that
  // of the number: flags 0x14 with an even number report the even side.
  if ((d.flags & 0x05) == 0x04 && !(even ? (d.parity & kRangeEvenSide) : (d.parity & kRangeOddSide))) {
    out.parity = (d.parity & kRangeEvenSide) ? kRangeOddSide : kRangeEvenSide;
  }
  // With bits 0x04 and 0x08 set, a number off the entry's side is not covered within 0x100 of the
  // high end. For flags 0x1C and high 0x299, 0x250 is refused (0x49 away) but 0x150 goes on (0x149
  // away).
  if ((d.flags & 0x0C) == 0x0C && d.high - a <= 256 &&
      (((d.flags & kRangeOddSide) && even) || ((d.flags & kRangeEvenSide) && !even))) {
    return out;
  }
  out.hundredsAbove = static_cast<std::uint8_t>((d.high - a) / 256);
  // Below, the hundreds digits are subtracted; above, the whole difference is cut to hundreds.
  // From low 0x199 to 0x205 is one step, while from 0x299 to high 0x350 is none.
  const std::int32_t below = a / 256 - d.low / 256;
  out.hundredsBelow = static_cast<std::uint8_t>(below > 0 ? below : 0);
  const std::uint8_t method = d.flags & 0x37;
  // These methods cover one side only; the hundreds counts stay set although the add-on is 0.
  if (((method == 0x10 || method == 0x15) && even) || ((method == 0x20 || method == 0x25) && !even)) return out;
  // This has to precede the BCD conversion of the whole code, as 0xE is no decimal digit. Code
  // 0x12E4 gives marker 12.
  if ((d.code & 0xFF) == kMarkerCodeLowByte) {
    out.marker = BcdToInt(static_cast<std::uint16_t>(d.code >> 8));
    out.addOn = kMarkerAddon;
    return out;
  }
  out.addOn = AddonByMethod(method, BcdToInt(d.code), even, out);
  return out;
}

void AdjustRangeParity(std::uint8_t flags, std::uint8_t parity, std::uint32_t& low, std::uint32_t& high) {
  constexpr std::uint32_t kHundreds = ~0xFFu;
  // Under methods 4 and 5 a high end in a lower hundred is lifted into the low end's hundred: low
  // 0x250 and high 0x199 make high 0x299.
  if ((flags & 0x06) == 0x04 && (low & kHundreds) > (high & kHundreds)) {
    high = (low & kHundreds) | (high & 0xFF);
  }
  if (!(flags & 0x04) || (flags & 0x01)) return;
  if ((parity & kRangeParity) == kRangeParity) return;
  const bool oddSide = (parity & kRangeOddSide) != 0;
  // Ends move inward only: on the odd side 0x100 to 0x200 becomes 0x101 to 0x199. A range of one
  // number of the wrong parity ends with low above high.
  if (IsEvenDigit(low) == oddSide) low = StepBcd(low, true);
  if (IsEvenDigit(high) == oddSide) high = StepBcd(high, false);
}

void SetAddonRange(std::int32_t addOn, std::uint32_t low, std::uint32_t high, StreetRecordDetail& detail,
                   std::uint8_t flags, std::uint8_t parity, std::uint32_t n, bool hasFraction) {
  detail.addOnLow = addOn;
  detail.addOnHigh = addOn;
  if (hasFraction || HasUnreadableDigit(n)) return;
  const std::int32_t s = (static_cast<std::int32_t>(high) - static_cast<std::int32_t>(low)) / 256;
  // Ends less than 0x100 apart, or in reverse order, keep the single add-on stored above.
  if (s <= 0) return;
  // The order of these tests matters, since method 5 also has bit 0x04 and method 6 has both 0x02
  // and 0x04.
  if (flags & 0x01) {
    detail.addOnHigh = addOn + s / 256;
  } else if (flags & 0x02) {
    detail.addOnHigh = (parity & kRangeEvenSide) && !IsEvenDigit(n) ? addOn + 1 : addOn;
  } else if (flags & 0x04) {
    detail.addOnHigh = (parity & kRangeParity) ? addOn + s / 256 : addOn + 2 * (s / 256);
  }
}

std::int8_t DeliveryPointOf(std::uint32_t n, std::uint32_t low, std::uint32_t high, bool lowDigitsUnknown,
                            bool numberAbsent) {
  if (n == 0 && low == 0 && high == 0 && numberAbsent) return 99;
  if (lowDigitsUnknown) return -1;
  // 0x1234 gives 34. The result fits the signed byte as long as both nibbles are decimal digits.
  return static_cast<std::int8_t>((n >> 4 & 0xF) * 10 + (n & 0xF));
}

std::size_t PrintPackedNumber(std::uint32_t number, std::span<char> text) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  char digits[8];
  std::size_t count = 0;
  // Digits come out last first and are reversed below; testing after the first step makes 0 print
  // as "0".
  do {
    digits[count++] = kHexDigits[number & 0xF];
    number >>= 4;
  } while (number != 0);
  std::size_t length = 0;
  while (count > 0 && length + 1 < text.size()) text[length++] = digits[--count];
  // When the text is too small the last digits are lost, not the leading ones; an empty span is
  // left untouched.
  if (!text.empty()) text[length] = '\0';
  return length;
}

void FormatRangeEnd(bool replace, std::uint32_t end, std::uint16_t tail, std::uint8_t fractionMark,
                    RangeEndText& text) {
  // End 0x012345 with tail 0x678 prints as 12678.
  const std::uint32_t printed = replace ? (end & ~0xFFFu) | (tail & 0xFFFu) : end;
  std::size_t length = PrintPackedNumber(printed, text);
  if (fractionMark != 0 && length + 1 < text.size()) {
    text[length++] = 'f';
    text[length] = '\0';
  }
}
