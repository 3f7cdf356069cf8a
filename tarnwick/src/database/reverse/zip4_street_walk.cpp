// The street side of the reverse lookup: the street-name groups, the street
// headers of a group, the primary header of an alias or alternate, the
// gross ranges of a header and the stepping through segments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "database/access/coded_words.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "database/reverse/zip4_walk_bytes.h"

namespace {

// Walks a street-name group down to the ranges that can hold the wanted add-on. WalkStreetHeaders
// puts a header's texts into current_; WalkGrossRanges then passes its ranges to the holdout walk,
// the range record walk or WalkOwnAddOn, by count and flags. An alias or alternate header leads on
// to the ranges of its primary header. The walks share current_ and alias_, so both must be set
// before the ranges are walked, and a block that cannot be read ends the walk through Fail.
constexpr std::uint8_t kSharedGroup = 0x7F;
constexpr std::uint8_t kLongGroup = 0x40;
constexpr std::size_t kHeaderIndexEntry = 4;
constexpr std::size_t kNarrowHeader = 17, kWideHeader = 22;
constexpr std::size_t kHeaderLastLineAt = 17;
constexpr std::uint8_t kAliasHeader = 0x80, kAlternateHeader = 0x40, kRangedAlternateHeader = 0x10;
constexpr std::uint8_t kCollectedReference = 0x06;
constexpr std::uint8_t kHoldoutRange = 0x80, kExtendedRangeBit = 0x40;
constexpr std::size_t kRangeExtensionBytes = 3;
constexpr std::size_t kRangeTextPlaces = 10;
constexpr std::uint32_t kLastSegment = 0x99;
constexpr std::uint32_t kHundred = 0x100;
constexpr std::uint16_t kGeneralDelivery = 0x9999;
// A street's headers, and a header's gross ranges, are at most this many:
// a damaged count cannot hold the walk for long.
constexpr std::uint32_t kMostHeaders = 65536;

std::size_t GrossRangeBytes(int grossSize) { return 6u + 2u * static_cast<std::size_t>(grossSize); }

// The value is packed decimal, so printing it in hexadecimal shows the house number: 0x1234 gives
// "1234", or "0000001234" with the pad.
std::string RangeHexText(std::uint32_t value, bool zeroPad) {
  char text[16];
  std::snprintf(text, sizeof text, zeroPad ? "%010X" : "%X", value);
  return text;
}

// Ten nibbles, high first: 10-13 are directions, 1-9, 14 and 15 digits
// that start the value, 0 a digit once it has started.
std::string RangeNibbleText(const std::uint8_t* bytes) {
  static constexpr char kDirections[] = "NSWE";
  std::string text;
  bool started = false;
  for (int i = 0; i < 5; ++i) {
    bool blanks = true;
    for (const int nibble : {bytes[i] >> 4, bytes[i] & 0x0F}) {
      char c = ' ';
      if (nibble >= 10 && nibble <= 13) {
        c = kDirections[nibble - 10];
      } else if (nibble != 0) {
        c = static_cast<char>('0' + nibble);
        started = true;
      } else if (started) {
        c = '0';
      }
      if (c != ' ') blanks = false;
      text += c;
    }
    // A direction starts the value only once its byte is done, so bytes A0 05 give "N 05": the
    // zero beside the direction stays blank, the later one is a digit.
    if (!blanks) started = true;
  }
  return text;
}

std::string CodeText(const std::uint8_t* bytes) {
  std::string text;
  for (std::size_t i = 0; i < kRangeTextPlaces; ++i) text += DecodeWhole(bytes[i]);
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The first byte marks a half and the next three are packed decimal: 01 00 01 23 gives "123 1/2".
std::string HalfText(const std::uint8_t* bytes) {
  std::string text = RangeHexText(zip4walk::Big24(bytes + 1), false);
  if (bytes[0] != 0) text += " 1/2";
  return text;
}

void TrimTrailingBlanks(std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

// The high clipped to the low's hundred block.
std::string ClipHighToHundred(const std::string& low, std::string high) {
  // Each turn drops the first digit, sets the tens to 9 and keeps the last digit, and with it the
  // parity. For low "950" and high "1049" the loop gives "099", and the lead copied below makes it
  // "999".
  while (high.size() > 2 && high.size() > low.size()) {
    const std::size_t n = high.size();
    high = high.substr(1, n - 3) + '9' + high[n - 1];
  }
  if (high.size() > 2) {
    const std::size_t lead = std::min(high.size() - 2, low.size());
    high.replace(0, lead, low, 0, lead);
  }
  return high;
}

}  // namespace

std::uint32_t Zip4ReverseLookup::BcdToBinary(std::uint32_t value) {
  std::uint32_t number = 0;
  for (int shift = 28; shift >= 0; shift -= 4) number = number * 10 + ((value >> shift) & 0x0F);
  return number;
}

// Repairs packed decimal after an addition that left a digit above 9. Digits go low to high so
// that the next one sees the carry: 0x99 + 1 is 0x9A, then 0xA0, then 0x100.
std::uint32_t Zip4ReverseLookup::DecimalAdjust(std::uint32_t value) {
  int digits = 0;
  for (std::uint32_t v = value; v != 0; v >>= 4) ++digits;
  for (int i = 0; i < digits; ++i) {
    const int shift = 4 * i;
    if (((value >> shift) & 0x0F) > 9) value += 6u << shift;
  }
  return value;
}

// Steps from the range's own segment to the wanted one in packed decimal. With 'S' two segments
// share a hundred, one per parity; with 'O' each takes the next hundred; 'Y' allows a single step.
// From segment 01 to 03 with 'S', parity 'O' and 0x101 to 0x399, two steps give 0x200 to 0x299,
// still 'O'. On false, low may already have moved.
bool Zip4ReverseLookup::StepToSegment(std::uint8_t wanted, std::uint8_t start, char& parity, char algorithm,
                                      std::uint32_t& low, std::uint32_t& high) {
  if (low > high) return false;
  int n = 0;
  std::uint32_t segment = start;
  for (;;) {
    segment = DecimalAdjust(segment + 1);
    if (segment > kLastSegment) return false;
    // The extra count keeps n even for 'O', so an 'E' or 'O' parity is not turned and the hundred
    // is not raised twice.
    if (algorithm == 'O') {
      low = DecimalAdjust(low + kHundred);
      if (low > high) return false;
      ++n;
    }
    ++n;
    if (segment == wanted) {
      const bool odd = n % 2 == 1;
      if (parity == 'B') parity = odd ? 'O' : 'E';
      else if (odd) parity = parity == 'E' ? 'O' : 'E';
      if (n > 1) low &= ~0xFFu;
      if (algorithm != 'Y') {
        const std::uint32_t base = low & ~0xFFu;
        high = high - low > kLastSegment ? base + kLastSegment : base + (high & 0xFF);
      }
      return true;
    }
    if (algorithm == 'Y') return false;
    if (n % 2 == 1) low = DecimalAdjust(low + kHundred);
    if (low > high) return false;
  }
}

// A record too short for its type, or an unknown type, leaves both texts empty. Each value takes
// three bytes for type 0, five for 1, ten for 2 and four for 3.
void Zip4ReverseLookup::DecodeGrossRange(std::span<const std::uint8_t> record, std::string& low, std::string& high,
                                         int grossType, bool zeroPad) {
  low.clear();
  high.clear();
  if (record.size() < 6) return;
  const std::uint8_t* v = record.data() + 6;
  const std::size_t values = record.size() - 6;
  switch (grossType) {
    case 0:
      if (values < 6) return;
      low = RangeHexText(zip4walk::Big24(v), zeroPad);
      high = RangeHexText(zip4walk::Big24(v + 3), zeroPad);
      break;
    case 1:
      if (values < 10) return;
      low = RangeNibbleText(v);
      high = RangeNibbleText(v + 5);
      break;
    case 2:
      if (values < 20) return;
      low = CodeText(v);
      high = CodeText(v + 10);
      break;
    case 3:
      if (values < 8) return;
      low = HalfText(v);
      high = HalfText(v + 4);
      break;
    default:
      return;
  }
  low.resize(std::min(low.size(), kRangeTextPlaces));
  high.resize(std::min(high.size(), kRangeTextPlaces));
}

std::optional<std::string> Zip4ReverseLookup::FindGroupName(std::uint32_t wanted) const {
  std::span<const std::uint8_t> names;
  std::size_t p = 0;
  const std::span<const std::uint8_t> list = names_;
  for (std::uint32_t g = 0; p < list.size(); ++g) {
    const std::uint8_t head = list[p];
    // Tested before the long form, since 0x7F holds the long bit too. Entries vary in length, so
    // the list has to be walked from its start to count groups.
    if ((head & kSharedGroup) == kSharedGroup) {
      if (p + 3 > list.size()) return std::nullopt;
      if (g == wanted) {
        std::int32_t length = 0;
        const std::uint8_t* shared = AmsDatabase::GetCommonStreetName(list.data() + p, &length);
        if (shared == nullptr) return std::nullopt;
        names = {shared, static_cast<std::size_t>(length)};
        break;
      }
      p += 3;
      continue;
    }
    std::size_t count = head & 0x3F;
    ++p;
    if ((head & kLongGroup) != 0) {
      if (p >= list.size()) return std::nullopt;
      // Head 0x41 followed by 0x2C gives 1 * 256 + 44, so 300 bytes are skipped to reach the next
      // head.
      count = count * 256 + list[p++];
    }
    if (g == wanted) {
      names = list.subspan(p);
      break;
    }
    p += count;
  }
  // The first byte is the name's length and must fit in the bytes left; the characters after it
  // are stored last to first.
  if (names.empty() || static_cast<std::size_t>(names[0]) + 1 > names.size()) return std::nullopt;
  std::string name;
  for (std::size_t i = 1; i <= names[0]; ++i) name += DecodeMasked(names[i]);
  ReverseText(name);
  return name;
}

// The key is set even when the lookup fails; the city name, cityText_ and preferred last line then
// stay as they were.
void Zip4ReverseLookup::ApplyKeyLastLine(const std::uint8_t* packed) {
  char key[6] = {};
  UnpackSixBitCodes(key, packed);
  current_.SetLastLineKey(std::string(key, 6));
  std::int32_t city = -1, state = -1;
  if (AmsDatabase::FindZipCityByKey(Zip(), packed, &city, &state) != 0) return;
  std::string name;
  if (AmsDatabase::GetStateCityName(city, state, name)) current_.SetCityName(name);
  cityText_ = current_.CityName;
  ApplyPreferredLastLine(city);
}

// Serves headers that carry no key. ResolveZipCity runs first because GetEntryKey needs the city
// and state it yields.
void Zip4ReverseLookup::ApplyZipLastLine() {
  std::int32_t state = -1;
  const std::int32_t city = AmsDatabase::ResolveZipCity(-1, state, Zip());
  std::uint8_t packed[5] = {};
  AmsDatabase::GetEntryKey(city, state, packed);
  char key[6] = {};
  UnpackSixBitCodes(key, packed);
  current_.SetLastLineKey(std::string(key, 6));
}

// The sum of the header's two primary position parts.
std::int64_t Zip4ReverseLookup::PrimaryPosition(const std::uint8_t* header) {
  return std::int64_t{zip4walk::LittleSigned16(header + 5)} + zip4walk::LittleSigned16(header + 3);
}

// Reads alias_ and rangedAlternate_, so both must already be set from this same header.
void Zip4ReverseLookup::SetHeaderTexts(const std::uint8_t* r, bool alternate) {
  if (alias_) current_.SetAliasType(static_cast<std::uint8_t>(r[16] >> 5));
  current_.SetBaseAlternate(alternate || rangedAlternate_ ? 'A' : 'B');
  std::string suffix, suffixAlt;
  GetSuffixNameAndAbbreviation(r[0], suffixAlt, suffix);
  current_.SetSuffix(suffix);
  current_.SetSuffixAlt(suffixAlt);
  const int pre = r[1] & 0x0F, post = r[2] & 0x0F;
  current_.SetPreDirection(pre != 0 && GetDirectionalText(pre) != nullptr ? GetDirectionalText(pre) : "");
  current_.SetPostDirection(post != 0 && GetDirectionalText(post) != nullptr ? GetDirectionalText(post) : "");
}

// The alias range of an alias header with gross ranges (its first range,
// zero-padded); empty for any other header.
void Zip4ReverseLookup::DecodeAliasRange(const std::uint8_t* header) {
  aliasLow_.clear();
  aliasHigh_.clear();
  if (header == nullptr) return;
  const std::span<const std::uint8_t> range = BlockFrom(std::int64_t{bin_->grossRanges} + zip4walk::Little24(header + 7));
  // The zero pad matters because WalkGrossRanges compares these texts as strings: unpadded, "950"
  // would sort after "1049".
  DecodeGrossRange(range.first(std::min(range.size(), GrossRangeBytes(header[2] >> 4))), aliasLow_, aliasHigh_,
                   header[1] >> 4, true);
}

void Zip4ReverseLookup::WalkStreetHeaders(std::uint32_t group, std::uint8_t district, bool lastLine,
                                          std::set<std::uint32_t>& references) {
  group_ = static_cast<std::int32_t>(group);
  const std::uint8_t* entry = BlockAt(static_cast<std::int64_t>(bin_->headerIndex) + kHeaderIndexEntry * std::int64_t{group},
                                      kHeaderIndexEntry);
  if (entry == nullptr) return Fail();
  const std::uint32_t first = zip4walk::Little16(entry), count = std::min(zip4walk::Little16(entry + 2), kMostHeaders);
  const std::size_t size = lastLine ? kWideHeader : kNarrowHeader;
  std::int64_t at = static_cast<std::int64_t>(bin_->headers) + static_cast<std::int64_t>(first * size);
  for (std::uint32_t k = 0; k < count; ++k, at += static_cast<std::int64_t>(size)) {
    const std::uint8_t* r = BlockAt(at, size);
    if (r == nullptr || failed_) return Fail();
    headerOrdinal_ = static_cast<std::int32_t>(k);
    const std::uint8_t flags = r[10];
    alias_ = (flags & kAliasHeader) != 0;
    const bool alternate = (flags & kAlternateHeader) != 0;
    rangedAlternate_ = (flags & kRangedAlternateHeader) != 0;
    if (alias_ && alternate) return Fail();
    SetHeaderTexts(r, alternate);
    const std::uint32_t rangesAt = zip4walk::Little24(r + 7);
    const std::int32_t rangeCount = zip4walk::LittleSigned16(r + 11);
    const int type = r[1] >> 4, grossSize = r[2] >> 4;
    DecodeAliasRange(alias_ && rangeCount != 0 ? r : nullptr);
    // The reference has 29 bits, leaving the top three of byte 16 to the alias type: bytes 34 12
    // 00 21 give 0x01001234.
    if (alias_ || (flags & kCollectedReference) != 0)
      references.insert(static_cast<std::uint32_t>(r[13] | r[14] << 8 | r[15] << 16) | (r[16] & 0x1Fu) << 24);
    if (alias_) current_.SetDetailCode(static_cast<std::uint8_t>(r[16] >> 5));
    if (lastLine) ApplyKeyLastLine(r + kHeaderLastLineAt); else ApplyZipLastLine();
    if (rangeCount != 0) WalkGrossRanges(district, rangesAt, rangeCount, grossSize, type);
    const std::uint8_t* positioned = r;
    // Here the slot after a ranged alternate holds the primary's position. Moving at makes the
    // loop pass over it, while count and headerOrdinal_ take the pair as one header.
    if (format7_ && rangedAlternate_) {
      at += static_cast<std::int64_t>(size);
      positioned = BlockAt(at, size);
      if (positioned == nullptr) return Fail();
    }
    if (alias_ || alternate || (format7_ && rangedAlternate_))
      WalkPrimaryHeader(district, PrimaryPosition(positioned), lastLine);
  }
}

// position counts headers, not bytes. The street texts stay those of the alias or alternate, so
// matches are recorded under its name, and alias_ stays set, so the alias range still limits what
// is walked.
void Zip4ReverseLookup::WalkPrimaryHeader(std::uint8_t district, std::int64_t position, bool lastLine) {
  const std::size_t size = lastLine ? kWideHeader : kNarrowHeader;
  if (position < 0) return Fail();
  const std::uint8_t* q = BlockAt(static_cast<std::int64_t>(bin_->headers) + position * static_cast<std::int64_t>(size), size);
  if (q == nullptr) return Fail();
  const std::uint32_t rangesAt = zip4walk::Little24(q + 7);
  if (lastLine) ApplyKeyLastLine(q + kHeaderLastLineAt);
  WalkGrossRanges(district, rangesAt, zip4walk::LittleSigned16(q + 11), q[2] >> 4, q[1] >> 4);
}

void Zip4ReverseLookup::WalkGrossRanges(std::uint8_t district, std::uint32_t index, std::int32_t count, int size,
                                        int type) {
  std::int64_t at = static_cast<std::int64_t>(bin_->grossRanges) + index;
  if (count < 1) return;
  const std::size_t step0 = GrossRangeBytes(size);
  // Kept across the ranges: one with neither parity bit takes over the letter left by an earlier
  // range.
  char parity = ' ';
  for (std::int32_t i = 0; i < std::min<std::int32_t>(count, static_cast<std::int32_t>(kMostHeaders)); ++i) {
    const std::uint8_t* p = BlockAt(at, step0);
    if (p == nullptr || failed_) return Fail();
    const bool holdout = (p[5] & kHoldoutRange) != 0;
    // A holdout with the extension bit is three bytes longer than its size nibble says: size 3
    // gives 12 bytes, or 15 extended.
    const std::size_t step = step0 + (holdout && (p[5] & kExtendedRangeBit) != 0 ? kRangeExtensionBytes : 0);
    current_.SetParity(' ');
    const std::uint32_t binCount = zip4walk::Little16(p + 2);
    std::string low, high;
    DecodeGrossRange({p, step0}, low, high, type, false);
    TrimTrailingBlanks(low);
    TrimTrailingBlanks(high);
    current_.SetGrossLow(low);
    current_.SetGrossHigh(high);
    // Two ranges overlap when each starts no later than the other ends; a range outside is
    // skipped, but at still moves on.
    const bool outsideAlias =
        alias_ && !(aliasLow_ <= current_.PrimaryHighKey && current_.PrimaryLowKey <= aliasHigh_);
    if (!outsideAlias) {
      // The first two bytes have two uses: with a count they go to the record walks, without one
      // they are the add-on itself.
      if (binCount != 0 && holdout) WalkHoldouts(district, zip4walk::Big16(p), binCount);
      else if (binCount != 0) WalkRangeRecords(district, zip4walk::Big16(p), binCount, p[4]);
      else WalkOwnAddOn(district, {p, step0}, holdout, parity, low, high);
    }
    at += static_cast<std::int64_t>(step);
  }
}

// Matches a range whose add-on is the wanted one, or whose segment can be stepped up to it within
// the same sector, as from 0x1201 to 0x1203.
void Zip4ReverseLookup::WalkOwnAddOn(std::uint8_t district, std::span<const std::uint8_t> range, bool holdout,
                                     char& parity, const std::string& low, const std::string& high) {
  const std::uint8_t* p = range.data();
  const std::uint32_t addOn = zip4walk::Big16(p);
  char algorithm = ' ';
  if (!holdout) {
    // Byte 4 is laid out differently for holdouts. Here 0x01 overrides 0x02, which overrides 0x04:
    // 0x16 gives odd parity and 'S'.
    parity = zip4walk::ParityOfBits(p[4], 0x10, 0x20, parity);
    algorithm = (p[4] & 0x04) != 0 ? 'Y' : 'N';
    if ((p[4] & 0x01) != 0) algorithm = 'O';
    else if ((p[4] & 0x02) != 0) algorithm = 'S';
  } else {
    parity = zip4walk::ParityOfBits(p[4], 0x80, 0x40, parity);
    algorithm = (p[4] & 0x01) != 0 ? 'Y' : 'N';
  }
  current_.SetParity(parity);
  const bool stepping = algorithm == 'Y' || algorithm == 'S' || algorithm == 'O';
  bool found = false;
  if (addOn == addOn_) {
    found = true;
    // The add-on covers only the range's first hundred, so 101 to 399 is reported as 101 to 199.
    if (algorithm == 'S' || algorithm == 'O') current_.SetPrimaryHighText(ClipHighToHundred(low, high));
  } else if (stepping && (addOn >> 8) != 0 && (addOn >> 8) == sector_ && (addOn & 0xFF) < segment_) {
    // Read in base 16 to get back the packed decimal StepToSegment works on: "1234" becomes
    // 0x1234.
    std::uint32_t lowValue = static_cast<std::uint32_t>(std::strtoul(low.c_str(), nullptr, 16));
    std::uint32_t highValue = static_cast<std::uint32_t>(std::strtoul(high.c_str(), nullptr, 16));
    if (StepToSegment(segment_, static_cast<std::uint8_t>(addOn), parity, algorithm, lowValue, highValue)) {
      current_.SetPrimaryLowHex(lowValue);
      current_.SetPrimaryHighHex(highValue);
      found = true;
    }
  }
  if (!found) return;
  if (addOn_ == kGeneralDelivery) current_.SetType("General Delivery");
  else if (holdout) current_.SetType("Highrise");
  // Set again because StepToSegment may have turned the parity since.
  current_.SetParity(parity);
  CompleteRecord(district, 5);
  if (holdout) ForgetHoldoutType();
}

// A holdout's type and firm name belong to its record alone: the entry's
// later ranges are streets again.
void Zip4ReverseLookup::ForgetHoldoutType() {
  current_.SetType("Street");
  current_.SetFirmName("");
}
