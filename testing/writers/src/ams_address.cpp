/*
 * Codes address records into blocks of 2,048 bytes and writes them as test data with an index of
 * the blocks. AmsCode turns a record into its differences from AmsModel, which mirrors what a
 * decoder holds after the earlier records of the block, and returns the bytes with the next model.
 * AmsAddressBlockEncoder commits both only when the bytes fit, and Finish resets the model, so
 * each block decodes on its own. WriteAmsAddressFile drives the encoder from a generator, spreads
 * the blocks over the part folders and indexes each block by its last record's key.
 */
#include "testing/ams_address.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "testing/ams_text.h"

namespace testkit {

namespace {

// Blocks are padded to this size, and the block offsets and record length of the index are
// computed from it.
constexpr std::size_t kAmsBlock = 2048;

// The abbreviations that the coding writes as their place in these lists.
constexpr std::string_view kAmsDirections = "N E S W NE NW SE SW";
constexpr std::string_view kAmsDesignators =
    "APT BLDG BSMT DEPT FL FRNT HNGR LBBY LOT LOWR OFC PH PIER REAR RM SIDE SLIP SPC STE STOP TRLR UNIT UPPR";
// The order is part of the coding: a word's place goes into the output byte, and the first eight
// places also have a one-byte tag for suffix2. A word inserted in the middle would renumber all
// those after it.
constexpr std::string_view kAmsSuffixes =
    "ST AVE RD DR CT LN PL BLVD CIR WAY TER HWY HL TRL PARK PKWY CRK RDG VW PLZ LK VLY CTR PT PIKE SQ CV "
    "RUN HLS EXT GRV MALL VIS ML LOOP RIV SPGS HOLW CLB HTS VLG MDWS PNES BCH FRST BRK GLN BRG IS ALY "
    "GDNS MNR BND SHR CYN MTN FRY TPKE EST GRN BR PATH EXPY TRCE KNLS STA HVN ROW FWY SPG LKS BLF XING "
    "BYP WALK LNDG PASS RNCH FLS HBR CRES FLD ORCH CLFS PLNS MLS SHRS FRD NCK FRK DL ISLE CP SPUR COR DM "
    "FRG CSWY CRSE WLS CORS PLN TRFY KY UN STRM TRAK PR OVAL LDG FLT RPDS CTS SHLS LGT BTM SMT MSN FRKS "
    "BYU DV ARC ANX MT RST FLDS FT VIA PRT JCT STRA VL RADL GTWY LCKS FALL INLT ISS CPE LF SHL TUNL BG "
    "CMN RTE CRST XRD CURV MEWS SKWY PSGE MTWY RUE KNL LAND RAMP OPAS WALL MDW PNE BLFS BGS BRKS CIRS "
    "CTRS CVS DRS ESTS EXTS FLTS FRDS FRGS GDN GLNS GRNS GRVS HBRS JCTS KYS LCK LGTS MNRS MTNS PRTS PTS "
    "RDS RPD SQS STS TRWY UNS UPAS VLGS VLYS VWS WAYS WL RDGS CLF XRDS CMNS";
// The carrier-route type letters by their code.
constexpr std::string_view kAmsRouteLetters = "BCGHR ";

// The place of a word in a list of blank-separated words.
int AmsIndexIn(std::string_view list, std::string_view word, const char* what) {
  // The index counts words, not characters: in the direction list "E" starts at character 2 but
  // gives 1.
  int index = 0;
  for (std::size_t at = 0; at < list.size(); ++index) {
    const std::size_t end = std::min(list.find(' ', at), list.size());
    // An empty word never matches, so it ends in the exception; callers that allow an empty field
    // test for it first.
    if (!word.empty() && list.substr(at, end - at) == word) return index;
    at = end + 1;
  }
  throw std::invalid_argument(std::string("not in the ") + what + " table: " + std::string(word));
}

// The blank is a valid letter here and has code 5, after R with 4.
int AmsRouteLetterIndex(char letter) {
  const std::size_t at = kAmsRouteLetters.find(letter);
  if (at == std::string_view::npos) throw std::invalid_argument("carrier route type letter");
  return static_cast<int>(at);
}

// A number the coding can carry as such: digits, no leading zero, below
// 2^31.
std::optional<std::uint32_t> AmsCodedNumber(std::string_view text) {
  // Nine digits at most keep the value below 2^31 without an overflow check in the loop. "0"
  // passes, but "007" does not, because its zeros would be lost; callers then write the number as
  // text.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

int AmsMinimalBytes(std::uint32_t value) {
  // Zero still takes one byte, 255 takes one and 256 takes two. The limit of four also keeps the
  // shift below the 32 bits of the value.
  int n = 1;
  while (n < 4 && (value >> (8 * n)) != 0) ++n;
  return n;
}

void AmsPutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The first byte holds the size of the high number in its low half and the size of the difference
// in its high half. High 300 with difference 20 gives 12 01 2C 14 in hex. A missing difference has
// size 0, while a difference of 0 takes one byte, so the range 5 to 5 stays distinct from the
// single number 5.
void AmsPutNumberPair(std::vector<std::uint8_t>& out, std::uint32_t high, std::optional<std::uint32_t> difference) {
  const int h = AmsMinimalBytes(high);
  const int d = difference ? AmsMinimalBytes(*difference) : 0;
  out.push_back(static_cast<std::uint8_t>(d << 4 | h));
  AmsPutBigEndian(out, high, h);
  if (difference) AmsPutBigEndian(out, *difference, d);
}

void AmsPutTextPair(std::vector<std::uint8_t>& out, std::string_view high, std::string_view low) {
  // Each length has half a byte, so 15 is the most it can hold.
  if (high.size() > 15 || low.size() > 15) throw std::invalid_argument("number text longer than 15 characters");
  out.push_back(static_cast<std::uint8_t>(low.size() << 4 | high.size()));
  out.insert(out.end(), high.begin(), high.end());
  out.insert(out.end(), low.begin(), low.end());
}

void AmsPutText(std::vector<std::uint8_t>& out, std::string_view text, std::size_t n) {
  if (text.size() != n)
    throw std::invalid_argument("field of " + std::to_string(n) + " characters: " + std::string(text));
  out.insert(out.end(), text.begin(), text.end());
}

// A number in one byte (bit 7 set, below 128) or two bytes big-endian.
void AmsPutShortNumber(std::vector<std::uint8_t>& out, unsigned value) {
  // Bit 7 of the first byte tells the two forms apart: 5 becomes 85 hex, while 300 becomes 01 2C,
  // whose first byte stays below 80 hex because larger values are refused.
  if (value < 128) {
    out.push_back(static_cast<std::uint8_t>(0x80 | value));
  } else {
    if (value > 0x7FFF) throw std::invalid_argument("number too large");
    AmsPutBigEndian(out, value, 2);
  }
}

// Leading zeros are accepted and vanish in the value; an empty text gives 0.
unsigned AmsDigitsValue(std::string_view text) {
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw std::invalid_argument("digits expected: " + std::string(text));
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// Three bytes of finance number are followed by the street key from byte 3. Both the key tag
// inside a block and the index key start from these seven bytes.
std::array<std::uint8_t, 7> AmsRecordKey(const AmsAddressRecord& r) {
  std::array<std::uint8_t, 7> key{};
  const std::vector<std::uint8_t> finance = AmsPackedDigits(r.finance, 3);
  std::copy(finance.begin(), finance.end(), key.begin());
  std::copy(r.streetKey.begin(), r.streetKey.end(), key.begin() + 3);
  return key;
}

int AmsTypeBitIndex(std::uint8_t bits) {
  for (int i = 0; i < 8; ++i) {
    // The type byte 8 gives 3; zero or a byte with several bits set matches no power of two and
    // ends in the exception.
    if (bits == (1u << i)) return i;
  }
  throw std::invalid_argument("a record type is one bit");
}

// A dictionary of the coding as the writer keeps it: the values of the
// slots, the count of values entered since the block began.
struct AmsDictionary {
  std::array<std::string, 16> slots;
  int count = 0;
  int Find(const std::string& value) const {
    // Only slots that have been entered are searched, so a slot not yet filled cannot match a
    // value.
    const int filled = std::min(count, 16);
    for (int i = 0; i < filled; ++i) {
      if (slots[static_cast<std::size_t>(i)] == value) return i;
    }
    return -1;
  }
  // The slots form a ring: the 17th value overwrites slot 0. A decoder has to enter values in the
  // same order, because references carry only the slot number.
  void Enter(const std::string& value) { slots[static_cast<std::size_t>(count++ % 16)] = value; }
};

enum class AmsNumberKind { kNone, kNumeric, kText };

// What the decoder holds after the records coded so far in the block.
struct AmsModel {
  // Holds the record as a decoder would see it, which can differ from the record passed in where a
  // field cannot be cleared.
  AmsAddressRecord last;
  std::array<std::uint8_t, 7> key{};
  std::uint16_t addonHigh = 0;
  AmsNumberKind kind = AmsNumberKind::kNone;
  std::uint32_t low = 0, high = 0;
  bool range = false;
  AmsDictionary streets, secondaries, zips, routes;
  AmsModel() {
    // No valid record has type 0, so the first record of a block always writes its type tag.
    last.typeBits = 0;
    last.addonHigh = 0;
  }
};

// The flags belong to the dictionary value, so the same text with other flags takes a slot of its
// own. "MAIN" with flags 2 is kept as "2|MAIN".
std::string AmsNameValue(const std::string& text, int flags) { return std::to_string(flags) + "|" + text; }

}  // namespace

// Reduces a house number to five bytes for the index key. Digits win over letters before them and
// stop at a letter after them: "N6W23" gives 6. Other characters are skipped, so "12-34" gives
// 1234, and a blank ends the scan. Without digits, the first five letters are used and the rest of
// the key stays zero.
std::array<std::uint8_t, 5> AmsNumberKey(std::string_view number) {
  std::array<std::uint8_t, 5> key{};
  std::string collected;
  bool digits = false;
  for (std::size_t i = 0; i < number.size() && number[i] != ' '; ++i) {
    const char c = number[i];
    const bool isDigit = c >= '0' && c <= '9';
    const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (isDigit) {
      // The first digit discards the letters collected before it.
      if (!digits) collected.clear();
      digits = true;
      if (collected.size() < 10) collected += c;
    } else if (isLetter) {
      if (digits) break;
      if (collected.size() < 10) collected += c;
    }
    // Looks one character ahead, so the scan stops right before a slash: "1/2" gives 1.
    if (i + 1 < number.size() && number[i + 1] == '/') break;
  }
  if (digits) {
    std::uint64_t value = 0;
    for (char c : collected) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    const std::vector<std::uint8_t> packed = AmsPackedDigits(value, 5);
    std::copy(packed.begin(), packed.end(), key.begin());
    return key;
  }
  for (std::size_t i = 0; i < collected.size() && i < 5; ++i) key[i] = AmsEbcdicLetter(collected[i]);
  return key;
}

// Extends the seven bytes of AmsRecordKey by five bytes for the high primary number, which makes
// the twelve bytes of an index key.
std::array<std::uint8_t, 12> AmsAddressSearchKey(const AmsAddressRecord& r) {
  std::array<std::uint8_t, 12> key{};
  const std::array<std::uint8_t, 7> recordKey = AmsRecordKey(r);
  std::copy(recordKey.begin(), recordKey.end(), key.begin());
  if (r.primaryHigh.empty() && r.primaryLow.empty()) {
    const bool route = (r.typeBits & (8 | 16)) != 0;
    const bool military = r.streetKey[0] >= 242 && r.streetKey[0] <= 246;
    // Compared byte by byte, a tail of FF places the record after the numbered ones with the same
    // first seven bytes, and a tail of 00 places it before them.
    std::fill(key.begin() + 7, key.end(), route || military ? 0xFF : 0x00);
    return key;
  }
  const std::array<std::uint8_t, 5> number = AmsNumberKey(r.primaryHigh);
  std::copy(number.begin(), number.end(), key.begin() + 7);
  return key;
}

// ---------------------------------------------------------------------------

struct AmsAddressBlockEncoder::State {
  std::vector<std::uint8_t> block;
  std::size_t records = 0;
  AmsModel model;
};

namespace {

struct AmsCoded {
  std::vector<std::uint8_t> bytes;
  AmsModel next;
};

// Writes the high add-on so that the first byte tells the form: 40 stands for 10000, 41 to 63 for
// a change of -11 to 11, and 0 to 39 is the upper byte of a full value. Going from 100 to 103
// writes 55. The limit of 9999 (270F hex) keeps that upper byte at 39 or less.
void AmsCodeHead(const AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& out) {
  if (r.addonHigh == 10000) {
    out.push_back(40);
    return;
  }
  if (r.addonHigh > 9999) throw std::invalid_argument("add-on above 9999");
  const int change = static_cast<int>(r.addonHigh) - static_cast<int>(m.addonHigh);
  // There is no change to count from after 10000, so the next value is written in full.
  if (m.addonHigh != 10000 && change >= -11 && change <= 11) {
    out.push_back(static_cast<std::uint8_t>(52 + change));
  } else {
    out.push_back(static_cast<std::uint8_t>(r.addonHigh >> 8));
    out.push_back(static_cast<std::uint8_t>(r.addonHigh & 0xFF));
  }
}

// The number code and its item; updates the model's numbers.
// A change of the leading-zero flag codes the numbers again, so that they
// are written anew with or without the zero.
int AmsCodeNumbers(AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& item) {
  // This reads the record before from m.last, so AmsCode may replace m.last only after this call.
  const bool force = r.leadingZero != m.last.leadingZero;
  const bool none = r.primaryHigh.empty() && r.primaryLow.empty();
  if (none) {
    // Code 0 means nothing changed. When the zero flag flips, code 1 is written even if there was
    // no number before.
    if (m.kind == AmsNumberKind::kNone && !force) return 0;
    m.kind = AmsNumberKind::kNone;
    m.low = m.high = 0;
    return 1;
  }
  const std::optional<std::uint32_t> high = r.primaryText ? std::nullopt : AmsCodedNumber(r.primaryHigh);
  const std::optional<std::uint32_t> low = r.primaryText ? std::nullopt : AmsCodedNumber(r.primaryLow);
  // A low number above the high one, or one that is not a plain number, sends the whole pair to
  // the text form, as does a low number without a high one.
  const bool numeric = high && (r.primaryLow.empty() || (low && *low <= *high));
  if (!numeric) {
    const bool same = !force && m.kind == AmsNumberKind::kText && m.last.primaryHigh == r.primaryHigh &&
                      m.last.primaryLow == r.primaryLow;
    if (same) return 0;
    AmsPutTextPair(item, r.primaryHigh, r.primaryLow);
    m.kind = AmsNumberKind::kText;
    return 3;
  }
  const bool range = !r.primaryLow.empty();
  if (m.kind == AmsNumberKind::kNumeric && !force) {
    const bool sameRange = range == m.range;
    if (sameRange && *high == m.high && (!range || *low == m.low)) return 0;
    // Codes 4 and 5 need no item, since both ends move by the same step. After 100 to 198, the
    // range 199 to 297 has risen by 99 and gets code 5.
    for (const auto& [code, step] : {std::pair{4, 1u}, std::pair{5, 99u}}) {
      if (sameRange && *high == m.high + step && (!range || *low == m.low + step)) {
        m.high += step;
        m.low += step;
        return code;
      }
    }
    // The subtraction wraps when the number falls, so the next condition tests the order as well
    // as the size of the rise.
    const std::uint32_t rise = *high - m.high;
    if (*high >= m.high && rise <= 255) {
      if (!range) {
        item.push_back(static_cast<std::uint8_t>(rise));
        m.high = *high;
        m.low = 0;
        m.range = false;
        return 6;
      }
      // Both the rise and the width must fit a byte. After a high number of 150, the range 100 to
      // 198 is written as 48 and 98 under code 7.
      if (*high - *low <= 255) {
        item.push_back(static_cast<std::uint8_t>(rise));
        item.push_back(static_cast<std::uint8_t>(*high - *low));
        m.high = *high;
        m.low = *low;
        m.range = true;
        return 7;
      }
    }
  }
  // The full form works from any state and is the fallback after text, after no number, after a
  // zero-flag change, or when the change is too large for the short codes.
  AmsPutNumberPair(item, *high, range ? std::optional<std::uint32_t>(*high - *low) : std::nullopt);
  m.kind = AmsNumberKind::kNumeric;
  m.high = *high;
  if (range) m.low = *low;
  m.range = range;
  return 2;
}

// A name field: a new value (returns its item for the layout byte's name
// part), a reference tag, or a clearing tag.
void AmsCodeName(AmsDictionary& dictionary, const std::string& text, int flags, const std::string& before,
                 int flagsBefore, std::uint8_t referenceTag, std::uint8_t clearTag, std::vector<std::uint8_t>& newItem,
                 std::vector<std::uint8_t>& tags, bool* isNew) {
  *isNew = false;
  // Nothing is written for an unchanged name; the decoder keeps the one it has.
  if (text == before && flags == flagsBefore) return;
  if (text.empty()) {
    tags.push_back(clearTag);
    return;
  }
  const std::string value = AmsNameValue(text, flags);
  // The reference tag has its low four bits free for the slot: street slot 3 becomes 83 hex and
  // secondary slot 3 becomes 93. A reference does not enter the value again, so the ring does not
  // move.
  if (const int slot = dictionary.Find(value); slot >= 0) {
    tags.push_back(static_cast<std::uint8_t>(referenceTag | slot));
    return;
  }
  newItem = AmsNameItem(text, flags);
  dictionary.Enter(value);
  *isNew = true;
}

// Each tag carries the bits that changed, not the new value: flagsE going from 01 to 03 writes 6C
// 02. Flag bytes without a change are left out.
void AmsCodeFlags(const AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& tags) {
  auto a = [](const AmsAddressRecord& x) {
    return static_cast<std::uint8_t>((x.flagsA & 0x0C) | (x.leadingZero ? 0x02 : 0));
  };
  auto f = [](const AmsAddressRecord& x) {
    // Bit 40 hex comes from countyAsText and not from flagsF, so the bit always agrees with how
    // the county is written.
    return static_cast<std::uint8_t>((x.flagsF & ~0x40) | (x.countyAsText ? 0x40 : 0));
  };
  const std::pair<std::uint8_t, std::uint8_t> changes[] = {
      {0x68, static_cast<std::uint8_t>(a(m.last) ^ a(r))},
      {0x6B, static_cast<std::uint8_t>((m.last.flagsD ^ r.flagsD) & 0x7B)},
      {0x6C, static_cast<std::uint8_t>(m.last.flagsE ^ r.flagsE)},
      {0x6D, static_cast<std::uint8_t>(f(m.last) ^ f(r))},
      {0x6E, static_cast<std::uint8_t>(m.last.flagsG ^ r.flagsG)},
      {0x6F, static_cast<std::uint8_t>(m.last.flagsH ^ r.flagsH)},
  };
  for (const auto& [tag, change] : changes) {
    if (change != 0) tags.insert(tags.end(), {tag, change});
  }
}

void AmsCodeKeyAndType(AmsModel& m, const AmsAddressRecord& r, bool firstInBlock, std::vector<std::uint8_t>& tags) {
  const std::array<std::uint8_t, 7> key = AmsRecordKey(r);
  std::size_t same = 0;
  while (!firstInBlock && same < 7 && key[same] == m.key[same]) ++same;
  // The tag's low bits count the key bytes that follow, and the bytes before them are kept from
  // the last key. If the first five agree, 72 hex and two bytes are written. The first record of a
  // block always writes 77 and the whole key.
  if (same < 7) {
    tags.push_back(static_cast<std::uint8_t>(0x70 | (7 - same)));
    tags.insert(tags.end(), key.begin() + static_cast<std::ptrdiff_t>(same), key.end());
  }
  m.key = key;
  if (r.typeBits != m.last.typeBits) tags.push_back(static_cast<std::uint8_t>(0x60 | AmsTypeBitIndex(r.typeBits)));
}

void AmsCodeZipAndRoute(AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& tags) {
  // An empty ZIP has no tag of its own, so it leaves the decoder's value in place; the same holds
  // for the carrier route below.
  if (r.zip != m.last.zip && !r.zip.empty()) {
    if (const int slot = m.zips.Find(r.zip); slot >= 0) {
      tags.push_back(static_cast<std::uint8_t>(0xA0 | slot));
    } else {
      tags.push_back(0xFD);
      const std::vector<std::uint8_t> packed = AmsPackedDigits(AmsDigitsValue(r.zip), 3);
      tags.insert(tags.end(), packed.begin(), packed.end());
      m.zips.Enter(r.zip);
    }
  }
  if (r.carrierRoute != m.last.carrierRoute && !r.carrierRoute.empty()) {
    if (r.carrierRoute.size() != 4) throw std::invalid_argument("carrier route of four characters");
    if (const int slot = m.routes.Find(r.carrierRoute); slot >= 0) {
      tags.push_back(static_cast<std::uint8_t>(0xB0 | slot));
    } else {
      // The route letter goes into the tag and the three digits follow as a short number: "R012"
      // becomes 7C 8C.
      tags.push_back(static_cast<std::uint8_t>(0x78 | AmsRouteLetterIndex(r.carrierRoute[0])));
      AmsPutShortNumber(tags, AmsDigitsValue(r.carrierRoute.substr(1)));
      m.routes.Enter(r.carrierRoute);
    }
  }
}

void AmsCodeDirectionsAndSuffixes(const AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& tags) {
  const AmsAddressRecord& b = m.last;
  auto direction = [](const std::string& d) { return AmsIndexIn(kAmsDirections, d, "direction"); };
  if (r.preDir1 != b.preDir1) {
    tags.push_back(r.preDir1.empty() ? 0xF7 : static_cast<std::uint8_t>(0x40 | direction(r.preDir1)));
  }
  if (r.postDir2 != b.postDir2) {
    tags.push_back(r.postDir2.empty() ? 0xF6 : static_cast<std::uint8_t>(0x48 | direction(r.postDir2)));
  }
  // The two fields share one byte, so a change of either writes both. Place 8 means none: "S"
  // before and nothing after gives 28 hex.
  if (r.preDir2 != b.preDir2 || r.postDir1 != b.postDir1) {
    const int pre = r.preDir2.empty() ? 8 : direction(r.preDir2);
    const int post = r.postDir1.empty() ? 8 : direction(r.postDir1);
    tags.insert(tags.end(), {0xF5, static_cast<std::uint8_t>(pre << 4 | post)});
  }
  if (r.suffix1 != b.suffix1) {
    if (r.suffix1.empty()) {
      tags.push_back(0xF4);
    } else {
      tags.insert(tags.end(), {0xF2, static_cast<std::uint8_t>(AmsIndexIn(kAmsSuffixes, r.suffix1, "suffix"))});
    }
  }
  if (r.suffix2 != b.suffix2) {
    if (r.suffix2.empty()) {
      // The first eight suffixes take one byte and the others two: "BLVD" is 57, while "CIR" is F1
      // 08. A word missing from the list throws.
      tags.push_back(0xF3);
    } else if (const int i = AmsIndexIn(kAmsSuffixes, r.suffix2, "suffix"); i < 8) {
      tags.push_back(static_cast<std::uint8_t>(0x50 | i));
    } else {
      tags.insert(tags.end(), {0xF1, static_cast<std::uint8_t>(i)});
    }
  }
}

void AmsCodeSecondaryRange(const AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& tags) {
  const AmsAddressRecord& b = m.last;
  if (r.secondaryLow == b.secondaryLow && r.secondaryHigh == b.secondaryHigh && r.secondaryText == b.secondaryText &&
      r.secondaryParity == b.secondaryParity) {
    return;
  }
  if (r.secondaryLow.empty() && r.secondaryHigh.empty()) {
    tags.push_back(0xFA);
    return;
  }
  const std::optional<std::uint32_t> high = r.secondaryText ? std::nullopt : AmsCodedNumber(r.secondaryHigh);
  const std::optional<std::uint32_t> low = r.secondaryText ? std::nullopt : AmsCodedNumber(r.secondaryLow);
  const bool numeric = high && (r.secondaryLow.empty() || (low && *low <= *high));
  // The tag itself carries the parity in its low two bits and the text form in bit 4. The range
  // 101 to 120 with parity 0 becomes 58 11 78 13 in hex; there are no step codes here, so any
  // change writes the pair in full.
  tags.push_back(static_cast<std::uint8_t>(0x58 | (numeric ? 0 : 4) | (r.secondaryParity & 3)));
  if (numeric) {
    AmsPutNumberPair(tags, *high, r.secondaryLow.empty() ? std::nullopt : std::optional<std::uint32_t>(*high - *low));
  } else {
    AmsPutTextPair(tags, r.secondaryHigh, r.secondaryLow);
  }
}

void AmsCodeUnitAndPlaces(const AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& tags) {
  const AmsAddressRecord& b = m.last;
  if (r.unit != b.unit) {
    if (r.unit.empty()) {
      tags.push_back(0xF0);
    } else {
      tags.insert(tags.end(), {0xEF, static_cast<std::uint8_t>(AmsIndexIn(kAmsDesignators, r.unit, "designator"))});
    }
  }
  // County, urbanization and last line have no clearing tag, unlike the unit, congress and state
  // code, so an empty value writes nothing.
  if (r.county != b.county && !r.county.empty()) {
    tags.push_back(0xEB);
    if (r.countyAsText) {
      AmsPutText(tags, r.county, 3);
    } else {
      // As a number, the county "031" takes the single byte 9F.
      AmsPutShortNumber(tags, AmsDigitsValue(r.county));
    }
  }
  if (r.urbanization != b.urbanization && !r.urbanization.empty()) {
    tags.push_back(0xED);
    AmsPutText(tags, r.urbanization, 6);
  }
  if (r.lastLine != b.lastLine && !r.lastLine.empty()) {
    tags.push_back(0xEE);
    AmsPutText(tags, r.lastLine, 6);
  }
  if (r.congress != b.congress) {
    if (r.congress.empty()) {
      tags.push_back(0xEA);
    } else {
      tags.push_back(0xE9);
      AmsPutText(tags, r.congress, 2);
    }
  }
  if (r.stateCode != b.stateCode) {
    if (r.stateCode == 0) {
      tags.push_back(0xE8);
    } else {
      tags.insert(tags.end(), {0xE7, static_cast<std::uint8_t>(r.stateCode)});
    }
  }
  // These two tags are not compared with the record before; they are repeated on each record that
  // has them.
  if (r.yes) tags.push_back(0xE5);
  if (r.tagEC) tags.push_back(0xEC);
}

// The standard street is written as a whole: a change in one of its four parts repeats the name
// with all the others. An empty name clears the group, whatever the other three hold.
void AmsCodeStandardStreet(const AmsModel& m, const AmsAddressRecord& r, std::vector<std::uint8_t>& tags) {
  const AmsAddressRecord& b = m.last;
  if (r.stdStreetName == b.stdStreetName && r.stdPreDir == b.stdPreDir && r.stdSuffix == b.stdSuffix &&
      r.stdPostDir == b.stdPostDir) {
    return;
  }
  if (r.stdStreetName.empty()) {
    tags.push_back(0xF9);
    return;
  }
  const bool directions = !r.stdPreDir.empty() || !r.stdPostDir.empty();
  const bool suffix = !r.stdSuffix.empty();
  tags.push_back(0xF8);
  // The flags in the name item announce what follows it: 4 for the direction byte and 2 for the
  // suffix byte.
  const std::vector<std::uint8_t> item = AmsNameItem(r.stdStreetName, (directions ? 4 : 0) | (suffix ? 2 : 0));
  tags.insert(tags.end(), item.begin(), item.end());
  if (directions) {
    int byte = 0;
    // Each half of the byte has a bit for presence, since direction 0 is "N". "N" before and "SW"
    // after give 8F.
    if (!r.stdPreDir.empty()) byte |= 0x80 | AmsIndexIn(kAmsDirections, r.stdPreDir, "direction") << 4;
    if (!r.stdPostDir.empty()) byte |= 0x08 | AmsIndexIn(kAmsDirections, r.stdPostDir, "direction");
    tags.push_back(static_cast<std::uint8_t>(byte));
  }
  if (suffix) tags.push_back(static_cast<std::uint8_t>(AmsIndexIn(kAmsSuffixes, r.stdSuffix, "suffix")));
}

// Works on a copy of the model and leaves the one passed in untouched, so the caller can drop the
// result when the bytes do not fit. The order of the output is head, layout byte, the items the
// layout byte announces, then the tags.
AmsCoded AmsCode(const AmsModel& before, const AmsAddressRecord& r, bool firstInBlock) {
  AmsCoded coded{{}, before};
  AmsModel& m = coded.next;
  std::vector<std::uint8_t>& out = coded.bytes;
  AmsCodeHead(before, r, out);
  std::vector<std::uint8_t> numberItem;
  const int numberCode = AmsCodeNumbers(m, r, numberItem);
  std::vector<std::uint8_t> streetItem, secondaryItem, tags;
  bool newStreet = false, newSecondary = false;
  AmsCodeName(m.streets, r.streetName, r.streetNameFlags, before.last.streetName, before.last.streetNameFlags, 0x80,
              0xFC, streetItem, tags, &newStreet);
  std::vector<std::uint8_t> secondaryTags;
  AmsCodeName(m.secondaries, r.secondaryName, r.secondaryNameFlags, before.last.secondaryName,
              before.last.secondaryNameFlags, 0x90, 0xFB, secondaryItem, secondaryTags, &newSecondary);
  // The layout byte carries only whether the toggle changed, not its value.
  const bool flip = r.groupToggle != before.last.groupToggle;
  // From the top: new street, new secondary, two bits of parity, the toggle change and three bits
  // of number code. A new street with parity 1 and number code 2 gives 92 hex.
  out.push_back(static_cast<std::uint8_t>((newStreet ? 0x80 : 0) | (newSecondary ? 0x40 : 0) |
                                          (r.primaryParity & 3) << 4 | (flip ? 0x08 : 0) | numberCode));
  out.insert(out.end(), numberItem.begin(), numberItem.end());
  out.insert(out.end(), streetItem.begin(), streetItem.end());
  out.insert(out.end(), secondaryItem.begin(), secondaryItem.end());

  std::vector<std::uint8_t> rest;
  AmsCodeFlags(before, r, rest);
  AmsCodeKeyAndType(m, r, firstInBlock, rest);
  AmsCodeZipAndRoute(m, r, rest);
  rest.insert(rest.end(), tags.begin(), tags.end());
  rest.insert(rest.end(), secondaryTags.begin(), secondaryTags.end());
  AmsCodeDirectionsAndSuffixes(before, r, rest);
  AmsCodeSecondaryRange(before, r, rest);
  AmsCodeUnitAndPlaces(before, r, rest);
  AmsCodeStandardStreet(before, r, rest);
  // The low add-on is not remembered between records, so each record with a value other than 0
  // writes it again.
  if (r.addonLow != 0) {
    rest.push_back(0xFE);
    AmsPutBigEndian(rest, r.addonLow, 2);
  }
  out.insert(out.end(), rest.begin(), rest.end());
  // Comes after the coding steps, because they compare the record with the last one still held in
  // the model.
  m.last = r;
  m.addonHigh = r.addonHigh;
  // Fields that the coding cannot clear keep the value before.
  for (auto field : {&AmsAddressRecord::county, &AmsAddressRecord::lastLine, &AmsAddressRecord::urbanization,
                     &AmsAddressRecord::zip, &AmsAddressRecord::carrierRoute}) {
    // If this record leaves the ZIP empty after 12345, the decoder still holds 12345. Keeping it
    // here means that a following record with 12345 rightly needs no tag.
    if ((r.*field).empty()) m.last.*field = before.last.*field;
  }
  return coded;
}

}  // namespace

AmsAddressBlockEncoder::AmsAddressBlockEncoder() : state_(new State) {}
// Pairs with the new in the constructor; the state is held by a plain pointer.
AmsAddressBlockEncoder::~AmsAddressBlockEncoder() { delete state_; }

// Returns false and changes nothing when the record does not fit. The caller then takes the block
// with Finish and adds the same record again, which codes it anew against an empty model. A record
// that could not fit even an empty block throws instead.
bool AmsAddressBlockEncoder::Add(const AmsAddressRecord& record) {
  AmsCoded coded = AmsCode(state_->model, record, state_->records == 0);
  if (coded.bytes.size() > kAmsBlock) throw std::invalid_argument("a record longer than a block");
  if (state_->block.size() + coded.bytes.size() > kAmsBlock) return false;
  state_->block.insert(state_->block.end(), coded.bytes.begin(), coded.bytes.end());
  state_->model = std::move(coded.next);
  ++state_->records;
  return true;
}

std::size_t AmsAddressBlockEncoder::used() const { return state_->block.size(); }
std::size_t AmsAddressBlockEncoder::count() const { return state_->records; }

// Hands over the block and leaves the encoder ready for the next one.
std::vector<std::uint8_t> AmsAddressBlockEncoder::Finish() {
  std::vector<std::uint8_t> block = std::move(state_->block);
  // A record's first byte is at most 63, so the FF padding cannot be taken for the start of
  // another record.
  block.resize(kAmsBlock, 0xFF);
  state_->block.clear();
  state_->records = 0;
  // Dictionaries and the last record must not carry over, or the next block would refer to values
  // that only this one contains.
  state_->model = AmsModel{};
  return block;
}

AmsRawBlock& AmsRawBlock::Bytes(std::initializer_list<int> bytes) {
  for (int b : bytes) bytes_.push_back(static_cast<std::uint8_t>(b));
  return *this;
}

AmsRawBlock& AmsRawBlock::Bytes(const std::vector<std::uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

AmsRawBlock& AmsRawBlock::Name(std::string_view text, int flags, bool plain) {
  return Bytes(AmsNameItem(text, flags, plain));
}

// A negative low means a single number without a range. High 300 and low 280 are stored as the
// high number and the difference 20.
AmsRawBlock& AmsRawBlock::NumberPair(std::uint32_t high, std::int64_t low) {
  AmsPutNumberPair(bytes_, high,
                   low < 0 ? std::nullopt : std::optional<std::uint32_t>(high - static_cast<std::uint32_t>(low)));
  return *this;
}

AmsRawBlock& AmsRawBlock::TextPair(std::string_view high, std::string_view low) {
  AmsPutTextPair(bytes_, high, low);
  return *this;
}

// Works on a copy, so the builder can go on adding bytes afterwards.
std::vector<std::uint8_t> AmsRawBlock::Block() const {
  if (bytes_.size() > kAmsBlock) throw std::invalid_argument("raw block longer than 2,048 bytes");
  std::vector<std::uint8_t> block = bytes_;
  block.resize(kAmsBlock, 0xFF);
  return block;
}

namespace {

// The data parts as one stream of bytes cut at the described part sizes (a
// cut may fall inside a block).
class AmsPartWriter {
 public:
  // Keeps a reference to the spec, which must outlive the writer, and creates the first part at
  // once.
  explicit AmsPartWriter(const AmsAddressFileSpec& spec) : spec_(spec) { OpenPart(0); }
  void Write(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      // Moves on when the current part is full; a part of size 0 is created and passed over. The
      // last part, or one without a described size, takes all that remains.
      if (part_ + 1 < spec_.partFolders.size() && part_ < spec_.partBytes.size() && inPart_ >= spec_.partBytes[part_]) {
        OpenPart(part_ + 1);
        continue;
      }
      std::size_t n = bytes.size() - at;
      if (part_ + 1 < spec_.partFolders.size() && part_ < spec_.partBytes.size()) {
        // With a first part of 3,000 bytes, the second block of 2,048 is cut: 952 bytes go to the
        // first part and 1,096 to the next.
        n = std::min<std::size_t>(n, static_cast<std::size_t>(spec_.partBytes[part_] - inPart_));
      }
      out_.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
      at += n;
      inPart_ += static_cast<std::int64_t>(n);
    }
  }
  void Close() {
    // Parts that received nothing still exist, empty.
    while (part_ + 1 < spec_.partFolders.size()) OpenPart(part_ + 1);
    // The close flushes the last bytes, so the stream is tested after it; the destructor would not
    // report a failure.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write zadrfle.dat");
  }

 private:
  void OpenPart(std::size_t part) {
    if (out_.is_open()) {
      out_.close();
      if (!out_) throw std::runtime_error("cannot write zadrfle.dat");
    }
    part_ = part;
    inPart_ = 0;
    out_.open(spec_.partFolders.at(part) + "/zadrfle.dat", std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot create zadrfle.dat in " + spec_.partFolders[part]);
  }
  const AmsAddressFileSpec& spec_;
  std::ofstream out_;
  std::size_t part_ = 0;
  std::int64_t inPart_ = 0;
};

}  // namespace

// Codes the records in the order the generator gives them, without sorting. The generator fills
// the record and returns false at the end; the same record object is passed to it each time.
AmsAddressFileStats WriteAmsAddressFile(const AmsAddressFileSpec& spec, const AmsAddressGenerator& next) {
  if (spec.partFolders.empty()) throw std::invalid_argument("no folder for zadrfle.dat");
  AmsAddressFileStats stats;
  AmsPartWriter parts(spec);
  AmsAddressBlockEncoder encoder;
  std::vector<AmsIndexEntry> entries;
  AmsAddressRecord record;
  AmsAddressRecord last;
  auto finishBlock = [&] {
    // The entry holds the key of the last record in the block and the block's offset in the whole
    // stream, regardless of the cuts between parts. The third block starts at 4096.
    const std::array<std::uint8_t, 12> key = AmsAddressSearchKey(last);
    entries.push_back(AmsIndexEntry{std::vector<std::uint8_t>(key.begin(), key.end()),
                                    static_cast<std::int32_t>(stats.blocks * static_cast<std::int64_t>(kAmsBlock))});
    parts.Write(encoder.Finish());
    ++stats.blocks;
  };
  while (next(record)) {
    // A refused record belongs to the next block, so the current one is finished while last still
    // names its final record.
    if (!encoder.Add(record)) {
      finishBlock();
      if (!encoder.Add(record)) throw std::invalid_argument("a record does not fit an empty block");
    }
    // A count of one means that this record has just opened a block; stats.records is still its
    // number, counted from zero.
    if (encoder.count() == 1) stats.firstRecordOfBlock.push_back(stats.records);
    last = record;
    ++stats.records;
  }
  // Writes the partly filled last block, and avoids a block of pure padding when there were no
  // records.
  if (encoder.count() > 0) finishBlock();
  parts.Close();
  AmsIndexSpec index;
  // Must equal the length of the key from AmsAddressSearchKey.
  index.keyLength = 12;
  index.blockSize = spec.indexBlockSize;
  index.recordLength = static_cast<int>(kAmsBlock);
  index.middle = spec.middle;
  index.values = spec.values;
  const std::vector<std::uint8_t> bytes = WriteAmsIndex(index, entries);
  std::ofstream out(spec.indexFolder + "/zadrfle.ndx", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write zadrfle.ndx");
  return stats;
}

AmsAddressFileStats WriteAmsAddressFile(const AmsAddressFileSpec& spec, const std::vector<AmsAddressRecord>& records) {
  std::size_t at = 0;
  // The position is captured by reference and has to advance between calls; each record is copied,
  // so the vector stays unchanged.
  return WriteAmsAddressFile(spec, [&](AmsAddressRecord& r) {
    if (at == records.size()) return false;
    r = records[at++];
    return true;
  });
}

}  // namespace testkit
