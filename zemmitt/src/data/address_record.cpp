/*
 * Turns the chained, difference-coded records of one data block into full ADDR_DETAIL records. The
 * work has two stages that share the single decoder: decode_address_record walks a record's bytes,
 * updates running numbers and flags, and merely notes where changed fields lie;
 * expand_address_record later turns those notes into text. A caller can therefore pass over many
 * records cheaply and expand just the one it wants. Since a record states only what differs from
 * the one before, decoding has to start at the block's beginning, after reset_address_block, and
 * the block's bytes must stay in place until the expansion.
 */
#include "data/address_record.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/keys.h"
#include "data/military.h"
#include "data/nibble_text.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr int kBlockEnd = static_cast<int>(ADDRESS_BLOCK_SIZE);

// The place of an entry in these tables is the number stored in the data, so entries must not be
// reordered or removed.
const char* const kRecordDirections[8] = {"N", "E", "S", "W", "NE", "NW", "SE", "SW"};
const char kRecordRouteLetters[8] = {'B', 'C', 'G', 'H', 'R', ' ', ' ', ' '};
const char* const kRecordDesignators[23] = {"APT",  "BLDG", "BSMT", "DEPT", "FL",   "FRNT", "HNGR", "LBBY",
                                            "LOT",  "LOWR", "OFC",  "PH",   "PIER", "REAR", "RM",   "SIDE",
                                            "SLIP", "SPC",  "STE",  "STOP", "TRLR", "UNIT", "UPPR"};
// Empty entries hold their places so that later codes still fit: 35 is NY and 64 is PW.
const char* const kRecordStates[65] = {"",   "AL", "AK", "AZ", "AR", "CA", "",   "CO", "CT", "DE", "DC", "FL", "GA",
                                       "GU", "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI",
                                       "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH",
                                       "OK", "OR", "PA", "PR", "RI", "AS", "SC", "SD", "TN", "TX", "UT", "VT", "VA",
                                       "VI", "WA", "WV", "WI", "WY", "",   "AA", "AE", "AP", "FM", "MH", "MP", "PW"};
const char* const kRecordSuffixes[201] = {
    "ST",   "AVE",  "RD",   "DR",   "CT",   "LN",   "PL",   "BLVD", "CIR",  "WAY",  "TER",  "HWY",  "HL",   "TRL",
    "PARK", "PKWY", "CRK",  "RDG",  "VW",   "PLZ",  "LK",   "VLY",  "CTR",  "PT",   "PIKE", "SQ",   "CV",   "RUN",
    "HLS",  "EXT",  "GRV",  "MALL", "VIS",  "ML",   "LOOP", "RIV",  "SPGS", "HOLW", "CLB",  "HTS",  "VLG",  "MDWS",
    "PNES", "BCH",  "FRST", "BRK",  "GLN",  "BRG",  "IS",   "ALY",  "GDNS", "MNR",  "BND",  "SHR",  "CYN",  "MTN",
    "FRY",  "TPKE", "EST",  "GRN",  "BR",   "PATH", "EXPY", "TRCE", "KNLS", "STA",  "HVN",  "ROW",  "FWY",  "SPG",
    "LKS",  "BLF",  "XING", "BYP",  "WALK", "LNDG", "PASS", "RNCH", "FLS",  "HBR",  "CRES", "FLD",  "ORCH", "CLFS",
    "PLNS", "MLS",  "SHRS", "FRD",  "NCK",  "FRK",  "DL",   "ISLE", "CP",   "SPUR", "COR",  "DM",   "FRG",  "CSWY",
    "CRSE", "WLS",  "CORS", "PLN",  "TRFY", "KY",   "UN",   "STRM", "TRAK", "PR",   "OVAL", "LDG",  "FLT",  "RPDS",
    "CTS",  "SHLS", "LGT",  "BTM",  "SMT",  "MSN",  "FRKS", "BYU",  "DV",   "ARC",  "ANX",  "MT",   "RST",  "FLDS",
    "FT",   "VIA",  "PRT",  "JCT",  "STRA", "VL",   "RADL", "GTWY", "LCKS", "FALL", "INLT", "ISS",  "CPE",  "LF",
    "SHL",  "TUNL", "BG",   "CMN",  "RTE",  "CRST", "XRD",  "CURV", "MEWS", "SKWY", "PSGE", "MTWY", "RUE",  "KNL",
    "LAND", "RAMP", "OPAS", "WALL", "MDW",  "PNE",  "BLFS", "BGS",  "BRKS", "CIRS", "CTRS", "CVS",  "DRS",  "ESTS",
    "EXTS", "FLTS", "FRDS", "FRGS", "GDN",  "GLNS", "GRNS", "GRVS", "HBRS", "JCTS", "KYS",  "LCK",  "LGTS", "MNRS",
    "MTNS", "PRTS", "PTS",  "RDS",  "RPD",  "SQS",  "STS",  "TRWY", "UNS",  "UPAS", "VLGS", "VLYS", "VWS",  "WAYS",
    "WL",   "RDGS", "CLF",  "XRDS", "CMNS"};

// The block has one byte more than a data block. It holds 0xFF, which ends the tag loop when a
// chain runs up to the block's end; loaded_block -1 means that no block is loaded.
ADDRESS_DECODER g_decoder = [] {
  ADDRESS_DECODER d{};
  d.loaded_block = -1;
  d.block[ADDRESS_BLOCK_SIZE] = 0xFF;
  return d;
}();

// Reading the block during decoding: every read checks that its bytes lie
// inside the block.
class BlockReader {
 public:
  BlockReader(const std::uint8_t* block, int at) : block_(block), at_(at) {}
  int at() const { return at_; }
  // Byte, Skip and BigEndian test this before they move, so a failed read leaves the position
  // where it was.
  bool Has(int n) const { return n >= 0 && at_ + n <= kBlockEnd; }
  std::uint8_t Peek() const { return block_[at_]; }  // at_ <= kBlockEnd: the sentinel ends the chain
  bool Byte(std::uint8_t* out) {
    if (!Has(1)) return false;
    *out = block_[at_++];
    return true;
  }
  bool Skip(int n) {
    if (!Has(n)) return false;
    at_ += n;
    return true;
  }
  // Most significant byte first: 0x01 0x2C gives 300.
  bool BigEndian(int n, std::uint32_t* out) {
    if (!Has(n)) return false;
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) value = value << 8 | block_[at_++];
    *out = value;
    return true;
  }

 private:
  const std::uint8_t* block_;
  int at_;
};

// State 0 leaves the field as the previous record had it, 1 takes a new value from the tag or from
// the data at the noted place, and 2 empties it. State 3 is a dictionary reference or, for
// suffix2, an index within the tag.
void NoteField(FIELD_NOTE* note, std::uint8_t state, std::uint8_t tag, int at) {
  note->state = state;
  note->tag = tag;
  note->at = static_cast<std::int16_t>(at);
}

void AddToDictionary(DICTIONARY* dictionary, std::uint8_t tag, int at) {
  // The sixteen slots are used in turn, so the seventeenth value replaces the first. Only the
  // place in the block is kept, not the text.
  NoteField(&dictionary->slots[dictionary->count % 16], 1, tag, at);
  ++dictionary->count;
}

// Notes a value from a dictionary slot; false when this block has not
// filled the slot.
bool NoteFromDictionary(FIELD_NOTE* note, const DICTIONARY& dictionary, int slot) {
  // Until sixteen values have come, count is also the number of filled slots; from then on each
  // slot holds a value of this block.
  if (dictionary.count < 16 && slot >= dictionary.count) return false;
  const FIELD_NOTE& entry = dictionary.slots[slot];
  // The entry's own tag is passed on rather than the referring one, because a route's letter is in
  // the tag that first gave it.
  NoteField(note, 3, entry.tag, entry.at);
  return true;
}

bool SkipNameItem(BlockReader& r) {
  std::uint8_t x;
  if (!r.Byte(&x)) return false;
  // The low five bits give the length in bytes, and 0 moves the length to the next byte: 0x85
  // skips 5 bytes, 0xC0 0x28 skips 40. The top three bits are flags that callers read for
  // themselves.
  int n = x & 31;
  if (n == 0) {
    std::uint8_t m;
    if (!r.Byte(&m)) return false;
    n = m;
  }
  return r.Skip(n);
}

// A number-pair item: counts 1-4 read a value, others skip that many bytes
// and leave the value. *lowPresent tells whether a difference was given.
bool ReadNumberPair(BlockReader& r, std::int32_t* low, std::int32_t* high, bool* lowPresent) {
  std::uint8_t x;
  if (!r.Byte(&x)) return false;
  // Low half for the high number, high half for the difference: 0x12 0x03 0xE8 0x0A reads the high
  // number 1000 in two bytes and the difference 10 in one, which makes the low number 990.
  const int highBytes = x & 15;
  const int differenceBytes = x >> 4;
  std::uint32_t value = 0;
  if (highBytes >= 1 && highBytes <= 4) {
    if (!r.BigEndian(highBytes, &value)) return false;
    *high = static_cast<std::int32_t>(value);
  } else if (!r.Skip(highBytes)) {
    return false;
  }
  *lowPresent = differenceBytes != 0;
  if (differenceBytes >= 1 && differenceBytes <= 4) {
    // The subtraction is done unsigned, so that odd data wraps around instead of overflowing a
    // signed number.
    if (!r.BigEndian(differenceBytes, &value)) return false;
    *low = static_cast<std::int32_t>(static_cast<std::uint32_t>(*high) - value);
  } else if (!r.Skip(differenceBytes)) {
    return false;
  }
  return true;
}

void CopyRecordText(char* field, std::size_t size, const std::uint8_t* text, std::size_t length) {
  // The text in the block has no terminator, so the length rules; text that would fill the field
  // completely loses its end to make room for one.
  const std::size_t n = length < size ? length : size - 1;
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// A text-pair item: the high text, then the low text; false when it runs
// past the block.
bool ReadTextPair(BlockReader& r, const std::uint8_t* block, char* high, std::size_t highSize, char* low,
                  std::size_t lowSize) {
  std::uint8_t x;
  if (!r.Byte(&x)) return false;
  const int highLength = x & 15;
  const int lowLength = x >> 4;
  const int at = r.at();
  // Checks both texts against the block's end in one step, before either is copied. A length byte
  // of 0x23 means three high characters followed by two low ones.
  if (!r.Skip(highLength + lowLength)) return false;
  CopyRecordText(high, highSize, block + at, static_cast<std::size_t>(highLength));
  CopyRecordText(low, lowSize, block + at + highLength, static_cast<std::size_t>(lowLength));
  return true;
}

// Adds as unsigned numbers for a defined wrap-around, since the amounts come from the data.
void AddToRunningNumber(std::int32_t* value, std::uint32_t amount) {
  *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(*value) + amount);
}

// The head byte carries the add-on. Codes below 40 are the high part of a full number: 12 followed
// by 0x34 is 12 * 256 + 52 = 3124. Code 40 means none, and 41 to 63 change the previous add-on by
// -11 to +11, so 53 is the next one up. The caller has already refused codes of 64 and more.
bool DecodeAddOn(ADDRESS_DECODER& d, BlockReader& r, std::uint8_t code) {
  ADDR_DETAIL& rec = d.record;
  if (code < 40) {
    std::uint8_t low;
    if (!r.Byte(&low)) return false;
    rec.addon_high = static_cast<std::uint16_t>(code * 256 + low);
  } else if (code == 40) {
    rec.addon_high = ADDON_NONE;
  } else {
    rec.addon_high = static_cast<std::uint16_t>(rec.addon_high + code - 52);
  }
  return true;
}

// Applies the layout byte's three-bit number code. Codes 2 and 3 give a number outright, 4 to 7
// move the running low and high and leave the kind alone, and 0 changes nothing. number_state
// tells ExpandNumbers whether the text must be made anew.
bool DecodeNumberCode(ADDRESS_DECODER& d, BlockReader& r, int code) {
  ADDR_DETAIL& rec = d.record;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  bool lowPresent = false;
  switch (code) {
    case 0:
      return true;
    case 1:
      d.low = d.high = 0;
      d.kind = NUMBER_NONE;
      d.number_state = 2;
      return true;
    case 2:
      if (!ReadNumberPair(r, &d.low, &d.high, &lowPresent)) return false;
      d.kind = NUMBER_NUMERIC;
      break;
    case 3:
      if (!ReadTextPair(r, d.block, rec.prim_high, sizeof rec.prim_high, rec.prim_low, sizeof rec.prim_low)) {
        return false;
      }
      lowPresent = rec.prim_low[0] != '\0';
      d.kind = NUMBER_ALPHANUMERIC;
      break;
    case 4:
      // Codes 4 and 5 shift the whole range: from 101-199, adding 1 gives 102-200, and adding 99
      // to that gives 201-299.
      AddToRunningNumber(&d.low, 1);
      AddToRunningNumber(&d.high, 1);
      d.number_state = 1;
      return true;
    case 5:
      AddToRunningNumber(&d.low, 99);
      AddToRunningNumber(&d.high, 99);
      d.number_state = 1;
      return true;
    case 6:
      if (!r.Byte(&first)) return false;
      AddToRunningNumber(&d.high, first);
      // The record has a single number here; the zero is not shown, because the low flag is
      // cleared with it.
      d.low = 0;
      rec.flags_b &= static_cast<std::uint8_t>(~FLAG_B_PRIMARY_LOW);
      d.number_state = 1;
      return true;
    default:  // 7
      if (!r.Byte(&first) || !r.Byte(&second)) return false;
      AddToRunningNumber(&d.high, first);
      // The second byte counts back from the new high number: a high of 100 with bytes 50 and 8
      // becomes 142-150.
      d.low = static_cast<std::int32_t>(static_cast<std::uint32_t>(d.high) - second);
      rec.flags_b |= FLAG_B_PRIMARY_LOW;
      d.number_state = 1;
      return true;
  }
  rec.flags_b |= FLAG_B_PRIMARY;
  // An item without a low part must also drop the flag inherited from the previous record, or its
  // old low number would be shown again.
  rec.flags_b = lowPresent ? (rec.flags_b | FLAG_B_PRIMARY_LOW) : (rec.flags_b & ~FLAG_B_PRIMARY_LOW);
  d.number_state = 1;
  return true;
}

// Tags 0x68-0x6F: the flag byte a tag changes, or null for an invalid one.
std::uint8_t* FlagByte(ADDR_DETAIL& rec, std::uint8_t tag) {
  // Tags 0x69 and 0x6A change no flag byte and make the record invalid.
  switch (tag & 7) {
    case 0:
      return &rec.flags_a;
    case 3:
      return &rec.flags_d;
    case 4:
      return &rec.flags_e;
    case 5:
      return &rec.flags_f;
    case 6:
      return &rec.flags_g;
    case 7:
      return &rec.flags_h;
    default:
      return nullptr;
  }
}

// The tags 0x40-0xBF; false when the record is invalid.
bool DecodeLowTag(ADDRESS_DECODER& d, BlockReader& r, std::uint8_t tag) {
  ADDR_DETAIL& rec = d.record;
  const int slot = tag & 15;
  switch (tag >> 3) {
    case 0x40 >> 3:
      // The direction is in the tag itself, so no data follows: 0x42 has index 2, which is S.
      NoteField(&d.pre_dir1, 1, tag, 0);
      return true;
    case 0x48 >> 3:
      NoteField(&d.post_dir2, 1, tag, 0);
      return true;
    case 0x50 >> 3:
      // State 3 without a dictionary: the tag's low three bits reach the first eight suffixes, so
      // 0x51 is AVE.
      NoteField(&d.suffix2, 3, tag, 0);
      return true;
    case 0x58 >> 3: {
      // Noted at the length byte, since ExpandSecondaryRange reads the item again from there.
      // Number and text items are both as long as the two halves of that byte add up to, so
      // skipping needs no knowledge of the kind.
      NoteField(&d.secondary_range, 1, tag, r.at());
      std::uint8_t x;
      return r.Byte(&x) && r.Skip((x >> 4) + (x & 15));
    }
    case 0x60 >> 3:
      // Exactly one type bit is set, replacing the earlier type: 0x63 gives 0x08.
      rec.rec_type_bits = static_cast<std::uint8_t>(1u << (tag & 7));
      return true;
    case 0x68 >> 3: {
      std::uint8_t* flags = FlagByte(rec, tag);
      // The value holds the bits that change, not the new flags: 0x81 with a value of 0x01 becomes
      // 0x80. Applying it twice would undo it, so a record must be decoded once only per pass.
      std::uint8_t value;
      if (flags == nullptr || !r.Byte(&value)) return false;
      *flags ^= value;
      return true;
    }
    case 0x70 >> 3: {
      const int n = tag & 7;
      const int at = r.at();
      if (!r.Skip(n)) return false;
      // New bytes replace the end of the seven-byte key and the front stays: tag 0x72 rewrites
      // only the last two bytes.
      std::memcpy(rec.key + 7 - n, d.block + at, static_cast<std::size_t>(n));
      // SearchAddressKey compares the key again only when this count is not zero, and then clears
      // it.
      ++d.key_changes;
      return true;
    }
    case 0x78 >> 3: {
      const int at = r.at();
      std::uint8_t first;
      // A first byte with its top bit set is the whole number; otherwise a second byte belongs to
      // it.
      if (!r.Byte(&first) || ((first & 0x80) == 0 && !r.Skip(1))) return false;
      NoteField(&d.route, 1, tag, at);
      AddToDictionary(&d.routes, tag, at);
      return true;
    }
    default:
      break;
  }
  switch (tag >> 4) {
    case 0x8:
      return NoteFromDictionary(&d.street, d.street_names, slot);
    case 0x9:
      return NoteFromDictionary(&d.secondary_name, d.secondary_names, slot);
    case 0xA:
      return NoteFromDictionary(&d.zip, d.zips, slot);
    default:
      return NoteFromDictionary(&d.route, d.routes, slot);
  }
}

// Notes a field whose data of n bytes follows the tag.
bool NoteFieldData(FIELD_NOTE* note, BlockReader& r, std::uint8_t tag, int n) {
  NoteField(note, 1, tag, r.at());
  return r.Skip(n);
}

// The tags 0xC0-0xFE; false when the record is invalid.
bool DecodeHighTag(ADDRESS_DECODER& d, BlockReader& r, std::uint8_t tag) {
  ADDR_DETAIL& rec = d.record;
  switch (tag) {
    case 0xE5:
      d.yes = true;
      return true;
    case 0xE7:
      // One byte serves both notes: it is stored as the code and also looked up for the
      // abbreviation.
      NoteField(&d.state_name, 1, tag, r.at());
      return NoteFieldData(&d.state_code, r, tag, 1);
    case 0xE8:
      // Clears the code alone; the abbreviation keeps its earlier value.
      NoteField(&d.state_code, 2, tag, 0);
      return true;
    case 0xE9:
      return NoteFieldData(&d.congress, r, tag, 2);
    case 0xEA:
      NoteField(&d.congress, 2, tag, 0);
      return true;
    case 0xEB: {
      // The flag decides how many bytes follow. Tag 0x6D of the same record can change it, so it
      // has to come before this tag.
      if ((rec.flags_f & FLAG_F_COUNTY_TEXT) != 0) return NoteFieldData(&d.county, r, tag, 3);
      NoteField(&d.county, 1, tag, r.at());
      std::uint8_t first;
      return r.Byte(&first) && ((first & 0x80) != 0 || r.Skip(1));
    }
    case 0xEC:
      rec.flags_d |= FLAG_D_TAG_EC;
      return true;
    case 0xED:
      return NoteFieldData(&d.urbanization, r, tag, 6);
    case 0xEE:
      return NoteFieldData(&d.last_line, r, tag, 6);
    case 0xEF:
      return NoteFieldData(&d.unit, r, tag, 1);
    case 0xF0:
      NoteField(&d.unit, 2, tag, 0);
      return true;
    case 0xF1:
      return NoteFieldData(&d.suffix2, r, tag, 1);
    case 0xF2:
      return NoteFieldData(&d.suffix1, r, tag, 1);
    case 0xF3:
      NoteField(&d.suffix2, 2, tag, 0);
      return true;
    case 0xF4:
      NoteField(&d.suffix1, 2, tag, 0);
      return true;
    case 0xF5:
      return NoteFieldData(&d.dir_pair, r, tag, 1);
    case 0xF6:
      NoteField(&d.post_dir2, 2, tag, 0);
      return true;
    case 0xF7:
      NoteField(&d.pre_dir1, 2, tag, 0);
      return true;
    case 0xF8: {
      NoteField(&d.standard_street, 1, tag, r.at());
      // At the very end of the block this reads the sentinel byte instead of going past the
      // buffer, and SkipNameItem then refuses the record.
      const std::uint8_t lengthByte = d.block[r.at() < kBlockEnd ? r.at() : kBlockEnd];
      if (!SkipNameItem(r)) return false;
      // Two optional bytes follow the name: a direction pair when the length byte has 0x80, then a
      // suffix when it has 0x40.
      return ((lengthByte & 0x80) == 0 || r.Skip(1)) && ((lengthByte & 0x40) == 0 || r.Skip(1));
    }
    case 0xF9:
      NoteField(&d.standard_street, 2, tag, 0);
      return true;
    case 0xFA:
      NoteField(&d.secondary_range, 2, tag, 0);
      return true;
    case 0xFB:
      NoteField(&d.secondary_name, 2, tag, 0);
      return true;
    case 0xFC:
      NoteField(&d.street, 2, tag, 0);
      return true;
    case 0xFD: {
      const int at = r.at();
      if (!NoteFieldData(&d.zip, r, tag, 3)) return false;
      // Entered only after the three bytes were found to lie inside the block.
      AddToDictionary(&d.zips, tag, at);
      return true;
    }
    case 0xFE: {
      std::uint32_t value;
      if (!r.BigEndian(2, &value)) return false;
      rec.addon_low = static_cast<std::uint16_t>(value);
      rec.flags_b |= FLAG_B_ADDON_LOW;
      return true;
    }
    default:
      return false;  // 0xC0-0xE4, 0xE6
  }
}

// The name goes into the dictionary as well as into the record, so that later records of the block
// can refer to it by slot.
bool DecodeName(BlockReader& r, FIELD_NOTE* note, DICTIONARY* dictionary) {
  NoteField(note, 1, 0, r.at());
  AddToDictionary(dictionary, 0, r.at());
  return SkipNameItem(r);
}

// ---------------------------------------------------------------------------
// Expansion.

// Bytes [at, at + n) of the block, or null when they do not lie inside it.
const std::uint8_t* NotedBlockBytes(const ADDRESS_DECODER& d, int at, int n) {
  return at >= 0 && n >= 0 && at + n <= kBlockEnd ? d.block + at : nullptr;
}

// Exactly n digits of value (its last n), terminated.
void FormatRecordDigits(char* out, std::uint32_t value, int n) {
  // Fills from the right, with leading zeros: 7 in three places is 007, and 1234 is cut to 234.
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out[n] = '\0';
}

void FormatRecordDecimal(char* field, std::size_t size, std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  bounded_copy(field, text, size);
}

// Decodes the name item at a note into field; the item's length byte, or
// -1 when the item does not lie in the block.
int ExpandName(const ADDRESS_DECODER& d, const FIELD_NOTE& note, char* field, std::size_t size) {
  const std::uint8_t* item = NotedBlockBytes(d, note.at, 1);
  if (item == nullptr) return -1;
  const std::uint8_t* cursor = item + 1;
  // On success the cursor ends behind the name, but it is local here; callers that need the bytes
  // after the name must find that place themselves.
  if (unpack_nibble_text(&cursor, d.block + kBlockEnd, field, size, item[0] & 31) < 0) return -1;
  return item[0];
}

bool ExpandZip(ADDRESS_DECODER& d) {
  // States 1 and 3 both point at packed digits in the block, so a dictionary reference needs no
  // separate path.
  if (d.zip.state != 1 && d.zip.state != 3) return true;
  const std::uint8_t* bytes = NotedBlockBytes(d, d.zip.at, 3);
  if (bytes == nullptr) return false;
  char digits[8];
  unpack_bcd(bytes, 3, digits, 5);
  // The length is given outright, so the copy does not depend on a terminator in digits.
  CopyRecordText(d.record.zip_code, sizeof d.record.zip_code, reinterpret_cast<const std::uint8_t*>(digits), 5);
  return true;
}

bool ExpandStreet(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  if (d.street.state == 2) {
    rec.str_name[0] = '\0';
    rec.flags_a &= 0x3F;
    rec.flags_b &= static_cast<std::uint8_t>(~FLAG_B_STREET_NAME);
  } else if (d.street.state == 1 || d.street.state == 3) {
    const int lengthByte = ExpandName(d, d.street, rec.str_name, sizeof rec.str_name);
    if (lengthByte < 0) return false;
    // The top two bits of the name's length byte become the top two bits of flags_a; the mask
    // keeps the other six.
    rec.flags_a = static_cast<std::uint8_t>((rec.flags_a & 0x3F) | (lengthByte & 0xC0));
    rec.flags_b |= FLAG_B_STREET_NAME;
  }
  return true;
}

void ExpandNumbers(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  // Without a number change since the last expansion, the texts and the number key in the record
  // still hold.
  if (d.number_state == 0) return;
  const bool leadingZero = (rec.flags_a & FLAG_A_LEADING_ZERO) != 0;
  switch (d.kind) {
    case NUMBER_NONE:
      rec.prim_low[0] = '\0';
      rec.prim_high[0] = '\0';
      // Also drops the two low bits that decode_address_record took from the layout byte, as they
      // have no meaning without a number.
      rec.flags_b &= static_cast<std::uint8_t>(~(0x03 | FLAG_B_PRIMARY | FLAG_B_PRIMARY_LOW));
      // Not idle after the clearing: with the leading-zero flag set, the empty high number becomes
      // "0" and counts as present again.
      if (leadingZero) add_leading_zero();
      break;
    case NUMBER_NUMERIC:
      FormatRecordDecimal(rec.prim_high, sizeof rec.prim_high, d.high);
      if ((rec.flags_b & FLAG_B_PRIMARY_LOW) != 0) {
        FormatRecordDecimal(rec.prim_low, sizeof rec.prim_low, d.low);
      } else {
        rec.prim_low[0] = '\0';
      }
      // The zero has to be added before packing, because the key is made from the text of the high
      // number.
      if (leadingZero) add_leading_zero();
      pack_bcd(rec.number_key, NUMBER_KEY_SIZE, rec.prim_high, static_cast<std::uint16_t>(std::strlen(rec.prim_high)));
      break;
    case NUMBER_ALPHANUMERIC:
      if (leadingZero) add_leading_zero();
      number_key(rec.prim_high, rec.number_key);
      break;
  }
}

bool ExpandSecondaryName(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  if (d.secondary_name.state == 2) {
    rec.sec_name[0] = '\0';
    rec.flags_c &= static_cast<std::uint8_t>(~(FLAG_C_SECONDARY_NAME | 0x80));
    rec.flags_a &= 0xCF;
  } else if (d.secondary_name.state == 1 || d.secondary_name.state == 3) {
    const int lengthByte = ExpandName(d, d.secondary_name, rec.sec_name, sizeof rec.sec_name);
    if (lengthByte < 0) return false;
    // The flag bits are moved to their places in the record: for a length byte of 0xA4, 0x20
    // becomes 0x80 in flags_c and 0x80 becomes 0x20 in flags_a.
    rec.flags_c = static_cast<std::uint8_t>((rec.flags_c & 0x7F) | FLAG_C_SECONDARY_NAME | ((lengthByte & 0x20) << 2));
    rec.flags_a = static_cast<std::uint8_t>((rec.flags_a & 0xCF) | ((lengthByte & 0xC0) >> 2));
  }
  return true;
}

bool ExpandSecondaryRange(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  constexpr std::uint8_t kRangeBits = 0x03 | FLAG_C_SECONDARY_HIGH | FLAG_C_SECONDARY_LOW;
  if (d.secondary_range.state == 2) {
    rec.sec_low[0] = '\0';
    rec.sec_high[0] = '\0';
    rec.flags_c &= static_cast<std::uint8_t>(~kRangeBits);
    return true;
  }
  if (d.secondary_range.state != 1) return true;
  // Reads again, from its length byte, the item that DecodeLowTag only skipped.
  BlockReader r(d.block, d.secondary_range.at);
  bool lowPresent;
  // Bit 4 of the tag chooses text over numbers and its two low bits go into flags_c: 0x5D is a
  // text range with the value 1.
  if ((d.secondary_range.tag & 4) != 0) {
    if (!ReadTextPair(r, d.block, rec.sec_high, sizeof rec.sec_high, rec.sec_low, sizeof rec.sec_low)) return false;
    lowPresent = rec.sec_low[0] != '\0';
  } else {
    // Unlike the primary numbers, these do not run on from record to record; each item starts from
    // zero.
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (!ReadNumberPair(r, &low, &high, &lowPresent)) return false;
    FormatRecordDecimal(rec.sec_high, sizeof rec.sec_high, high);
    if (lowPresent) {
      FormatRecordDecimal(rec.sec_low, sizeof rec.sec_low, low);
    } else {
      rec.sec_low[0] = '\0';
    }
  }
  rec.flags_c = static_cast<std::uint8_t>((rec.flags_c & ~kRangeBits) | (d.secondary_range.tag & 3) |
                                          FLAG_C_SECONDARY_HIGH | (lowPresent ? FLAG_C_SECONDARY_LOW : 0));
  return true;
}

bool ExpandStandardStreet(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  if (d.standard_street.state == 2) {
    rec.std_pre_dir[0] = rec.std_str_name[0] = rec.std_suffix[0] = rec.std_post_dir[0] = '\0';
    rec.flags_a &= static_cast<std::uint8_t>(~FLAG_A_STANDARD_STREET);
    return true;
  }
  if (d.standard_street.state != 1) return true;
  const int lengthByte = ExpandName(d, d.standard_street, rec.std_str_name, sizeof rec.std_str_name);
  if (lengthByte < 0) return false;
  rec.flags_a |= FLAG_A_STANDARD_STREET;
  // Emptied first, because the item may bring none of the three and the previous street's parts
  // must not remain.
  rec.std_pre_dir[0] = rec.std_post_dir[0] = rec.std_suffix[0] = '\0';
  // The direction and suffix bytes follow the name item.
  const std::uint8_t* item = d.block + d.standard_street.at;
  const std::uint8_t* cursor = item + 1;
  // Unpacks without an output field, just to move the cursor behind the name, where the optional
  // bytes start.
  unpack_nibble_text(&cursor, d.block + kBlockEnd, nullptr, 0, item[0] & 31);
  int at = static_cast<int>(cursor - d.block);
  if ((lengthByte & 0x80) != 0) {
    const std::uint8_t* direction = NotedBlockBytes(d, at++, 1);
    if (direction == nullptr) return false;
    // Bits 0x80 and 0x08 say which directions are present, and the three bits below each give the
    // index: 0x8A is N before the name and S after it.
    if ((*direction & 0x80) != 0) bounded_copy(rec.std_pre_dir, kRecordDirections[(*direction >> 4) & 7], 3);
    if ((*direction & 0x08) != 0) bounded_copy(rec.std_post_dir, kRecordDirections[*direction & 7], 3);
  }
  if ((lengthByte & 0x40) != 0) {
    const std::uint8_t* suffix = NotedBlockBytes(d, at, 1);
    // The table has 201 suffixes; a higher number makes the expansion fail.
    if (suffix == nullptr || *suffix >= 201) return false;
    bounded_copy(rec.std_suffix, kRecordSuffixes[*suffix], sizeof rec.std_suffix);
  }
  return true;
}

// Two fields share one flag bit, so emptying a field clears the bit only when the other is empty
// too. When a record empties both, the second call sees the first field already empty and clears
// it.
void SetRecordDirection(char* field, std::uint8_t* flags, std::uint8_t bit, const char* other, int index) {
  if (index < 0) {
    field[0] = '\0';
    if (other[0] == '\0') *flags &= static_cast<std::uint8_t>(~bit);
  } else {
    bounded_copy(field, kRecordDirections[index & 7], 3);
    *flags |= bit;
  }
}

bool ExpandDirections(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  if (d.pre_dir1.state != 0) {
    SetRecordDirection(rec.pre_dir1, &rec.flags_c, FLAG_C_PRE_DIR, rec.pre_dir2,
                       d.pre_dir1.state == 2 ? -1 : d.pre_dir1.tag);
  }
  if (d.dir_pair.state == 1) {
    const std::uint8_t* byte = NotedBlockBytes(d, d.dir_pair.at, 1);
    if (byte == nullptr) return false;
    // Each half is an index or 8 for none: 0x83 empties pre_dir2 and sets post_dir1 to W.
    const int pre = *byte >> 4;
    const int post = *byte & 15;
    SetRecordDirection(rec.pre_dir2, &rec.flags_c, FLAG_C_PRE_DIR, rec.pre_dir1, pre == 8 ? -1 : pre);
    SetRecordDirection(rec.post_dir1, &rec.flags_c, FLAG_C_POST_DIR, rec.post_dir2, post == 8 ? -1 : post);
  }
  if (d.post_dir2.state != 0) {
    SetRecordDirection(rec.post_dir2, &rec.flags_c, FLAG_C_POST_DIR, rec.post_dir1,
                       d.post_dir2.state == 2 ? -1 : d.post_dir2.tag);
  }
  return true;
}

// A suffix or unit from a noted byte: false when the byte is out of range.
bool ExpandIndexed(const ADDRESS_DECODER& d, const FIELD_NOTE& note, char* field, std::size_t size, std::uint8_t* flags,
                   std::uint8_t bit, const char* const* table, int count) {
  if (note.state == 2) {
    field[0] = '\0';
    *flags &= static_cast<std::uint8_t>(~bit);
    return true;
  }
  int index;
  if (note.state == 1) {
    const std::uint8_t* byte = NotedBlockBytes(d, note.at, 1);
    if (byte == nullptr || *byte >= count) return false;
    index = *byte;
  } else if (note.state == 3) {
    // Only tags 0x50 to 0x57 get here, and their three-bit index fits the suffix table without a
    // check.
    index = note.tag & 7;
  } else {
    return true;
  }
  bounded_copy(field, table[index], size);
  *flags |= bit;
  return true;
}

bool ExpandRoute(ADDRESS_DECODER& d) {
  if (d.route.state != 1 && d.route.state != 3) return true;
  const std::uint8_t* bytes = NotedBlockBytes(d, d.route.at, 1);
  if (bytes == nullptr || ((bytes[0] & 0x80) == 0 && NotedBlockBytes(d, d.route.at, 2) == nullptr)) return false;
  // 0x85 is route 5, while 0x01 0x2C is 300, which with tag 0x79 gives C300. Only the last three
  // digits of a larger number are written.
  const std::uint32_t number = (bytes[0] & 0x80) != 0 ? (bytes[0] & 0x7Fu) : (bytes[0] << 8 | bytes[1]);
  d.record.carr_rt[0] = kRecordRouteLetters[d.route.tag & 7];
  FormatRecordDigits(d.record.carr_rt + 1, number, 3);
  return true;
}

bool ExpandCounty(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  if (d.county.state != 1) return true;
  if ((rec.flags_f & FLAG_F_COUNTY_TEXT) != 0) {
    const std::uint8_t* bytes = NotedBlockBytes(d, d.county.at, 3);
    if (bytes == nullptr) return false;
    // No terminator is copied: the byte behind is already zero, from reset_address_block or from
    // FormatRecordDigits.
    std::memcpy(rec.county_no, bytes, 3);
    return true;
  }
  const std::uint8_t* bytes = NotedBlockBytes(d, d.county.at, 1);
  if (bytes == nullptr || ((bytes[0] & 0x80) == 0 && NotedBlockBytes(d, d.county.at, 2) == nullptr)) return false;
  const std::uint32_t number = (bytes[0] & 0x80) != 0 ? (bytes[0] & 0x7Fu) : (bytes[0] << 8 | bytes[1]);
  FormatRecordDigits(rec.county_no, number, 3);
  return true;
}

// A fixed number of characters from a note into a terminated field.
bool ExpandCharacters(const ADDRESS_DECODER& d, const FIELD_NOTE& note, char* field, int n) {
  if (note.state == 2) {
    // Emptying needs only the terminator, as PadTextFields zeroes the rest of the field later.
    field[0] = '\0';
  } else if (note.state == 1) {
    const std::uint8_t* bytes = NotedBlockBytes(d, note.at, n);
    if (bytes == nullptr) return false;
    std::memcpy(field, bytes, static_cast<std::size_t>(n));
    field[n] = '\0';
  }
  return true;
}

bool ExpandState(ADDRESS_DECODER& d) {
  ADDR_DETAIL& rec = d.record;
  if (d.state_code.state == 2) {
    rec.state_code = 0;
  } else if (d.state_code.state == 1) {
    const std::uint8_t* byte = NotedBlockBytes(d, d.state_code.at, 1);
    if (byte == nullptr) return false;
    rec.state_code = *byte;
  }
  if (d.state_name.state == 1) {
    const std::uint8_t* byte = NotedBlockBytes(d, d.state_name.at, 1);
    if (byte == nullptr) return false;
    // An unknown code gives an empty abbreviation and does not fail the record; the code itself
    // stays in state_code as read.
    bounded_copy(rec.state_abbrev, *byte >= 1 && *byte <= 64 ? kRecordStates[*byte] : "", sizeof rec.state_abbrev);
  }
  return true;
}

void FillEmptyNumberKey(ADDR_DETAIL& rec) {
  // A record with a number already has its key from ExpandNumbers.
  if ((rec.flags_b & (FLAG_B_PRIMARY | FLAG_B_PRIMARY_LOW)) != 0) return;
  const bool route = (rec.rec_type_bits & (REC_HIGHWAY_CONTRACT | REC_RURAL_ROUTE)) != 0;
  // Routes and military addresses without a number get 0xFF bytes, which sort behind packed
  // digits; others get zeros and sort first. The search in SearchAddressKey makes the same
  // distinction when it meets a record without a number.
  std::memset(rec.number_key, route || is_military_code(rec.key[3]) ? 0xFF : 0x00, sizeof rec.number_key);
}

// Zeroes what follows the terminator of a text field, so that a record
// reads the same byte for byte however it was reached.
template <std::size_t N>
void PadRecordField(char (&field)[N]) {
  // A short value can leave the tail of a longer one behind: CT written over BLVD may keep the D
  // after its terminator. A field filled to its last byte is not touched.
  const std::size_t length = strnlen(field, N);
  if (length < N) std::memset(field + length, 0, N - length);
}

void PadTextFields(ADDR_DETAIL& r) {
  PadRecordField(r.zip_code), PadRecordField(r.str_name), PadRecordField(r.prim_low), PadRecordField(r.prim_high);
  PadRecordField(r.pre_dir1), PadRecordField(r.pre_dir2), PadRecordField(r.suffix1), PadRecordField(r.suffix2);
  PadRecordField(r.post_dir1), PadRecordField(r.post_dir2), PadRecordField(r.sec_name), PadRecordField(r.sec_low);
  PadRecordField(r.sec_high), PadRecordField(r.carr_rt), PadRecordField(r.std_pre_dir), PadRecordField(r.std_str_name);
  PadRecordField(r.std_suffix), PadRecordField(r.std_post_dir), PadRecordField(r.unit), PadRecordField(r.last_line);
  PadRecordField(r.urbanization), PadRecordField(r.congress_dist), PadRecordField(r.state_abbrev);
}

// Runs at a block's start and after a successful expansion, not after each decode. Notes of
// records that were passed over thus pile up, and the next expansion applies the latest one for
// each field.
void ResetNotes(ADDRESS_DECODER& d) {
  for (FIELD_NOTE* note : {&d.zip, &d.street, &d.secondary_name, &d.secondary_range, &d.standard_street, &d.pre_dir1,
                           &d.dir_pair, &d.post_dir2, &d.suffix1, &d.suffix2, &d.unit, &d.route, &d.county,
                           &d.last_line, &d.urbanization, &d.congress, &d.state_code, &d.state_name}) {
    *note = FIELD_NOTE{};
  }
  d.number_state = 0;
}

}  // namespace

ADDRESS_DECODER& address_decoder() { return g_decoder; }

const char* record_direction_abbrev(int index) { return kRecordDirections[index & 7]; }
// An index outside the table gives null here and in record_designator_abbrev, but an empty string
// in record_state_abbrev; the direction and route lookups use the low three bits of whatever they
// get.
const char* record_suffix_abbrev(int index) { return index >= 0 && index < 201 ? kRecordSuffixes[index] : nullptr; }
const char* record_designator_abbrev(int index) {
  return index >= 0 && index < 23 ? kRecordDesignators[index] : nullptr;
}
const char* record_state_abbrev(int index) { return index >= 0 && index <= 64 ? kRecordStates[index] : ""; }
char record_route_type_letter(int index) { return kRecordRouteLetters[index & 7]; }

// Prepares decoding from the first record without reading anything: the caller must have put the
// block's bytes into the buffer. The record is emptied because the first one states its
// differences from nothing.
void reset_address_block(std::int32_t block) {
  ADDRESS_DECODER& d = g_decoder;
  d.loaded_block = block;
  d.cursor = 0;
  d.record = ADDR_DETAIL{};
  ResetNotes(d);
  d.yes = false;
  // Zero counts are enough to empty the dictionaries, since NoteFromDictionary refuses slots that
  // this block has not filled.
  d.street_names.count = d.secondary_names.count = d.zips.count = d.routes.count = 0;
  d.low = d.high = 0;
  d.kind = NUMBER_NONE;
  d.key_changes = 0;
  d.block[ADDRESS_BLOCK_SIZE] = 0xFF;
}

// Returns 1 at the end of the chain as well as for a bad record. The cursor moves only on success,
// but running values and flags may have changed by then, so a failure in the middle of a record
// calls for a fresh start from reset_address_block.
int decode_address_record() {
  ADDRESS_DECODER& d = g_decoder;
  if (d.cursor < 0 || d.cursor > kBlockEnd) return 1;
  BlockReader r(d.block, d.cursor);
  std::uint8_t head;
  // A head byte is below 64. The 0xFF that fills a short block, or the sentinel behind a full one,
  // therefore ends the chain here.
  if (!r.Byte(&head) || head >= 64 || !DecodeAddOn(d, r, head)) return 1;
  // Layout bits from the top: street name, secondary name, two bits for flags_b, group change, and
  // a three-bit number code. 0x9C means a new street, the value 1, a new group and code 4.
  std::uint8_t layout;
  if (!r.Byte(&layout)) return 1;
  ADDR_DETAIL& rec = d.record;
  // The low add-on, its flag, the 0xEC flag and the yes mark belong to one record only, so they
  // are cleared here rather than inherited.
  rec.addon_low = 0;
  rec.flags_b = static_cast<std::uint8_t>((rec.flags_b & ~(FLAG_B_ADDON_LOW | 0x03)) | ((layout >> 4) & 3));
  rec.flags_d &= static_cast<std::uint8_t>(~FLAG_D_TAG_EC);
  d.yes = false;
  if ((layout & 0x08) != 0) rec.group_toggle = static_cast<std::uint8_t>(rec.group_toggle ^ 0xFF);
  // Number, street and secondary name carry no tags of their own: they must be read in exactly
  // this order, before the tagged fields.
  if (!DecodeNumberCode(d, r, layout & 7)) return 1;
  if ((layout & 0x80) != 0 && !DecodeName(r, &d.street, &d.street_names)) return 1;
  if ((layout & 0x40) != 0 && !DecodeName(r, &d.secondary_name, &d.secondary_names)) return 1;
  for (;;) {
    // Looks without consuming, because a byte below 0x40 is the next record's head and must be
    // left for the next call.
    const std::uint8_t tag = r.Peek();
    if (tag < 0x40 || tag == 0xFF) break;  // the next record's head, or the end of the chain
    // Cannot fail: the byte behind the block is 0xFF, so any other tag lies inside it.
    r.Skip(1);
    const bool ok = tag < 0xC0 ? DecodeLowTag(d, r, tag) : DecodeHighTag(d, r, tag);
    if (!ok) return 1;
  }
  d.cursor = r.at();
  return 0;
}

// Brings the record's text up to the last decoded position. On failure the record may be partly
// updated and the notes remain, so its contents should not be used.
int expand_address_record() {
  ADDRESS_DECODER& d = g_decoder;
  ADDR_DETAIL& rec = d.record;
  if (!ExpandZip(d) || !ExpandStreet(d)) return 1;
  ExpandNumbers(d);
  if (!ExpandSecondaryName(d) || !ExpandSecondaryRange(d) || !ExpandStandardStreet(d) || !ExpandDirections(d)) {
    return 1;
  }
  if (!ExpandIndexed(d, d.suffix1, rec.suffix1, sizeof rec.suffix1, &rec.flags_b, FLAG_B_SUFFIX1, kRecordSuffixes,
                     201) ||
      !ExpandIndexed(d, d.suffix2, rec.suffix2, sizeof rec.suffix2, &rec.flags_b, FLAG_B_SUFFIX2, kRecordSuffixes,
                     201) ||
      !ExpandIndexed(d, d.unit, rec.unit, sizeof rec.unit, &rec.flags_d, FLAG_D_UNIT, kRecordDesignators, 23)) {
    return 1;
  }
  if (!ExpandRoute(d) || !ExpandCounty(d) || !ExpandCharacters(d, d.last_line, rec.last_line, 6) ||
      !ExpandCharacters(d, d.urbanization, rec.urbanization, 6) ||
      !ExpandCharacters(d, d.congress, rec.congress_dist, 2) || !ExpandState(d)) {
    return 1;
  }
  // Has to follow ExpandNumbers, which settles the flags that tell whether there is a number.
  FillEmptyNumberKey(rec);
  rec.yn_flag = d.yes ? 'Y' : 'N';
  PadTextFields(rec);
  ResetNotes(d);
  return 0;
}

void add_leading_zero() {
  ADDR_DETAIL& rec = g_decoder.record;
  auto prefixZero = [](char* field, std::size_t size) {
    // Makes a second call harmless: StopsWithinKey may already have added the zero before the
    // expansion of the same record adds it. 12A becomes 012A just once.
    if (field[0] == '0') return;
    char text[16] = "0";
    bounded_append(text, field, sizeof text);
    bounded_copy(field, text, size);
  };
  // Without this test, the empty low field of a single number would turn into "0".
  if ((rec.flags_b & FLAG_B_PRIMARY_LOW) != 0) prefixZero(rec.prim_low, sizeof rec.prim_low);
  rec.flags_b |= FLAG_B_PRIMARY;
  prefixZero(rec.prim_high, sizeof rec.prim_high);
}

}  // namespace zemmitt
