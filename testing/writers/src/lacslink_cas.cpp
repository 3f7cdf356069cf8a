/*
 * Turns address conversion data into 24 numbered tables and packs them into one container.
 * Conversions feed a bit filter and six digit tables that are probed by digest, while address
 * records are packed as numbers that refer to shared base-40 text tables. BuildLacsLinkTables
 * controls the order, since packing adds the texts and must finish before the text tables are
 * emitted. WriteCasContainer then adds the head and a short header for each table.
 */
#include "testing/lacslink_cas.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>

#include "testing/bytes.h"
#include "testing/sha256.h"

namespace testkit::lacslink {

namespace {

// A character's position is its base-40 digit. The space comes first, so padding encodes as zeros.
constexpr std::string_view kCasAlphabet = " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kCasRecordLetters = "FGHPRS";
constexpr std::string_view kCasOddEven = "BEO";
constexpr std::array<std::string_view, 8> kCasDirectionals = {"E", "N", "NE", "NW", "S", "SE", "SW", "W"};

// Base-40 tables: number, bytes per entry, characters per entry.
struct CasTextTable {
  int number;
  std::size_t entryBytes;
  std::size_t characters;
};
// Three characters take two bytes and leftover ones a byte each: 28 characters are nine groups and
// one extra, hence 19 bytes.
constexpr CasTextTable kCasDpvQualifiers{1, 3, 4};
constexpr CasTextTable kCasDesignators{4, 3, 4};
constexpr CasTextTable kCasLastLineKeys{14, 4, 6};
constexpr CasTextTable kCasStreetNames{15, 19, 28};
constexpr CasTextTable kCasPrimaries{16, 7, 10};
constexpr CasTextTable kCasSecondaries{18, 6, 8};
constexpr CasTextTable kCasSuffixes{20, 3, 4};

std::uint8_t CasAlphabetIndex(char c) {
  const std::size_t at = kCasAlphabet.find(c);
  if (at == std::string_view::npos) throw std::invalid_argument(std::string("not in the base-40 alphabet: ") + c);
  return static_cast<std::uint8_t>(at);
}

// Codes count from 1, leaving 0 for a blank: in "BEO" the letter E gives 2. Other characters
// throw.
std::uint64_t CasCharIndex(std::string_view letters, char c) {
  if (c == ' ') return 0;
  const std::size_t at = letters.find(c);
  if (at == std::string_view::npos) throw std::invalid_argument(std::string("unknown code ") + c);
  return at + 1;
}

std::uint64_t CasDirectional(const std::string& text) {
  if (text.empty()) return 0;
  for (std::size_t i = 0; i < kCasDirectionals.size(); ++i) {
    if (text == kCasDirectionals[i]) return i + 1;
  }
  throw std::invalid_argument("unknown directional " + text);
}

// The entries of one base-40 table, numbered from 1 in order of first use.
class CasTextEntries {
 public:
  explicit CasTextEntries(CasTextTable shape) : shape_(shape) {}
  // Returns a 1-based index, with 0 kept for empty text. The comparison uses the full text, so two
  // texts that differ only beyond the table's width get separate entries with equal bytes.
  std::uint64_t IndexOf(const std::string& text) {
    if (text.empty()) return 0;
    const auto it = std::find(texts_.begin(), texts_.end(), text);
    if (it != texts_.end()) return static_cast<std::uint64_t>(it - texts_.begin()) + 1;
    texts_.push_back(text);
    return texts_.size();
  }
  CasTable Table() const {
    CasTable table{static_cast<std::uint32_t>(shape_.number), {}};
    for (const std::string& text : texts_) {
      // Fixed-width entries in index order, so entry n starts at (n - 1) times the width; the
      // third 7-byte primary is at 14.
      const std::vector<std::uint8_t> bytes = Base40Bytes(text, shape_.characters);
      table.bytes.insert(table.bytes.end(), bytes.begin(), bytes.end());
    }
    return table;
  }
  int Number() const { return shape_.number; }

 private:
  CasTextTable shape_;
  std::vector<std::string> texts_;
};

std::uint32_t CasBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The 40 bytes the digit tables are probed from: the first 20 bytes of the
// key's digest and of the digest of those 20 bytes.
std::array<std::uint8_t, 40> CasProbeBuffer(const Conversion& c) {
  const Sha256Digest first = Sha256(LookupKeyText(c.zip, c.deliveryLine));
  const Sha256Digest second = Sha256(first.data(), 20);
  std::array<std::uint8_t, 40> buffer{};
  std::copy_n(first.begin(), 20, buffer.begin());
  std::copy_n(second.begin(), 20, buffer.begin() + 20);
  return buffer;
}

std::array<std::uint8_t, 6> CasDigits(const Conversion& c) {
  std::array<std::uint8_t, 6> digits{};
  std::uint64_t v = c.value;
  // Base-254 digits, lowest first, each raised by one so that 0 can mean an empty slot and 255 a
  // step. The value 1000 is 3 * 254 + 238 and gives 239, 4, 1, 1, 1.
  for (int i = 0; i < 5; ++i, v /= 254) digits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v % 254 + 1);
  if (v != 0) throw std::invalid_argument("value too large for five digits");
  if (c.hintIndex == 0 || c.hintIndex == 255) throw std::invalid_argument("hint index must be 1 to 254");
  digits[5] = c.hintIndex;
  return digits;
}

// One digit table: a byte per slot; a slot two keys want with different
// digits becomes 255 and both move one byte along their key.
class CasDigitTable {
 public:
  // The size must be a power of two for the mask in SlotOf. The buffers are kept by reference and
  // must outlive the table.
  CasDigitTable(std::uint32_t size, const std::vector<std::array<std::uint8_t, 40>>& buffers)
      : bytes_(size, 0), buffers_(buffers) {}

  // Forces a key to step past this position; keys already placed in the slot are moved on as well.
  void Skip(std::size_t conversion, std::size_t cursor) { MarkStep(SlotOf(conversion, cursor)); }

  void Place(std::size_t conversion, std::size_t cursor, std::uint8_t digit) {
    // A probe window needs four bytes, so 36 is the last usable cursor. Two conversions with the
    // same key but different digits clash at one window after another and end up here.
    if (cursor + 4 > 40) throw std::logic_error("digit table too crowded: use a larger size");
    const std::uint32_t slot = SlotOf(conversion, cursor);
    std::uint8_t& byte = bytes_[slot];
    if (byte == 0) {
      byte = digit;
      owners_[slot] = {{conversion, cursor, digit}};
    } else if (byte == 255) {
      Place(conversion, cursor + 1, digit);
    } else if (byte == digit) {
      // Keys that agree on the digit can share the slot, but each is recorded as an owner because
      // a later clash has to move them together.
      owners_[slot].push_back({conversion, cursor, digit});
    } else {
      // The slot turns into a step before the new key moves on, so the earlier owners are moved
      // too and do not read a foreign digit.
      MarkStep(slot);
      Place(conversion, cursor + 1, digit);
    }
  }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  struct Owner {
    std::size_t conversion;
    std::size_t cursor;
    std::uint8_t digit;
  };

  std::uint32_t SlotOf(std::size_t conversion, std::size_t cursor) const {
    return CasBigEndian32(buffers_[conversion].data() + cursor) & static_cast<std::uint32_t>(bytes_.size() - 1);
  }

  void MarkStep(std::uint32_t slot) {
    // The owners are copied and removed, and the slot set to 255, before anything is placed again.
    // Place can recurse into further clashes, and a moved key that hits this slot again must see
    // the step marker.
    const std::vector<Owner> moved = owners_[slot];
    owners_.erase(slot);
    bytes_[slot] = 255;
    for (const Owner& o : moved) Place(o.conversion, o.cursor + 1, o.digit);
  }

  std::vector<std::uint8_t> bytes_;
  const std::vector<std::array<std::uint8_t, 40>>& buffers_;
  std::map<std::uint32_t, std::vector<Owner>> owners_;
};

std::vector<CasTable> CasDigitTables(const LacsLinkData& data) {
  std::vector<std::array<std::uint8_t, 40>> buffers;
  for (const Conversion& c : data.conversions) buffers.push_back(CasProbeBuffer(c));
  std::vector<CasTable> tables;
  for (int i = 0; i < 6; ++i) {
    CasDigitTable table(data.digitTableSize, buffers);
    for (std::size_t c = 0; c < data.conversions.size(); ++c) {
      // Tables 0 to 5 start probing at bytes 1, 5, 9, 13, 17 and 21, which spreads them over the
      // 40-byte buffer.
      const std::size_t start = 1 + 4 * static_cast<std::size_t>(i);
      const int skips = data.conversions[c].skips[static_cast<std::size_t>(i)];
      // The cap at 37 is one past the last window. In the sixth table, 20 skips from byte 21 stop
      // at 37, so windows 21 to 36 become steps and no digit is placed.
      const std::size_t end = std::min<std::size_t>(start + static_cast<std::size_t>(skips), 37);
      for (std::size_t k = start; k < end; ++k) table.Skip(c, k);
      if (end + 4 > 40) continue;  // stepped to the key's end: the key finds nothing
      table.Place(c, end, CasDigits(data.conversions[c])[static_cast<std::size_t>(i)]);
    }
    tables.push_back({static_cast<std::uint32_t>(8 + i), table.Bytes()});
  }
  return tables;
}

CasTable CasBitTable(std::uint32_t number, std::uint32_t size, const std::vector<Sha256Digest>& digests) {
  CasTable table{number, std::vector<std::uint8_t>(size, 0)};
  for (const Sha256Digest& d : digests) SetProbeBits(table.bytes, d);
  return table;
}

struct CasPackedRecord {
  std::uint32_t key;
  std::uint64_t low;
  std::uint64_t high;
  std::uint64_t street;
};

CasPackedRecord CasPack(const AddressRecord& a, std::map<int, CasTextEntries>& texts) {
  // Finds or adds the text in the table for this shape, so packing a record also grows the text
  // tables.
  auto index = [&](const CasTextTable& shape, const std::string& text) {
    return texts.try_emplace(shape.number, shape).first->second.IndexOf(text);
  };
  // Mixed-radix packing: each step multiplies by the next field's range and adds its index, so an
  // index must stay below its factor or it spills into the field before it. A pre-directional N
  // with record type S ends in 2 * 7 + 6 = 20. The factors multiply to 5.292e14, so a low side
  // number of 34858 or more overflows 64 bits.
  std::uint64_t low = a.lowSideNumber;
  low = low * 420000 + index(kCasPrimaries, a.primaryLow);
  low = low * 4 + CasCharIndex(kCasOddEven, a.primaryOddEven);
  low = low * 25 + index(kCasDesignators, a.designator);
  low = low * 200000 + index(kCasSecondaries, a.secondaryLow);
  low = low * 9 + CasDirectional(a.preDirectional);
  low = low * 7 + CasCharIndex(kCasRecordLetters, a.recordType);
  std::uint64_t high = a.highSideNumber;
  high = high * 420000 + index(kCasPrimaries, a.primaryHigh);
  high = high * 200000 + index(kCasSecondaries, a.secondaryHigh);
  high = high * 4 + CasCharIndex(kCasOddEven, a.secondaryOddEven);
  high = high * 210 + index(kCasSuffixes, a.suffix);
  high = high * 9 + CasDirectional(a.postDirectional);
  // Only the low 48 bits of this number are written to table 17.
  std::uint64_t street = index(kCasStreetNames, a.streetName);
  street = street * 2000 + index(kCasDpvQualifiers, a.dpvQualifier);
  street = street * 35000 + index(kCasLastLineKeys, a.lastLineKey);
  return {a.zip4, low, high, street};
}

// The rows are a copy, so the caller's data keeps its order; rows with equal keys stay in input
// order.
template <typename Row, typename Less, typename Write>
CasTable CasSortedTable(std::uint32_t number, std::vector<Row> rows, Less less, Write write) {
  std::stable_sort(rows.begin(), rows.end(), less);
  ByteWriter w;
  for (const Row& row : rows) write(w, row);
  return {number, w.Take()};
}

}  // namespace

std::vector<std::uint8_t> Base40Bytes(const std::string& text, std::size_t characters) {
  std::string padded = text.substr(0, characters);
  padded.resize(characters, ' ');
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  for (; i + 3 <= characters; i += 3) {
    // The largest group is 39 * 1600 + 39 * 40 + 39 = 63999, which fits two bytes. "ABC" has
    // digits 14, 15 and 16 and gives 23016, or 0x59 0xE8.
    const unsigned v = CasAlphabetIndex(padded[i]) * 1600u + CasAlphabetIndex(padded[i + 1]) * 40u +
                       CasAlphabetIndex(padded[i + 2]);
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  for (; i < characters; ++i) bytes.push_back(CasAlphabetIndex(padded[i]));
  return bytes;
}

std::string LookupKeyText(const std::string& zip, const std::string& deliveryLine) {
  // Always 55 characters, five for the ZIP and fifty for the line, so equal inputs hash alike
  // whatever their trailing blanks.
  std::string z = zip.substr(0, 5);
  z.resize(5, ' ');
  std::string line = deliveryLine.substr(0, 50);
  line.resize(50, ' ');
  return z + line;
}

// Sets one bit for each of nine windows at even offsets, the last reading bytes 16 to 19. Keys can
// share bits, so a lookup may hit a key that was not added but will not miss one that was. The
// table size must be a power of two.
void SetProbeBits(std::vector<std::uint8_t>& table, const std::array<std::uint8_t, 32>& digest) {
  const std::uint32_t mask = static_cast<std::uint32_t>(table.size() - 1);
  for (int j = 0; j < 9; ++j) {
    const std::uint8_t* p = digest.data() + 2 * j;
    table[CasBigEndian32(p) & mask] |= static_cast<std::uint8_t>(0x80u >> (p[0] >> 5));
  }
}

std::vector<CasTable> BuildLacsLinkTables(const LacsLinkData& data) {
  std::vector<CasTable> tables(24);
  // Numbers are set up front, so tables that get no content below, such as 2 and 7, still appear
  // under their own number.
  for (std::uint32_t n = 0; n < 24; ++n) tables[n].number = n;

  tables[0] = CasSortedTable(
      0, data.lastLines, [](const LastLineRecord& a, const LastLineRecord& b) { return a.key < b.key; },
      [](ByteWriter& w, const LastLineRecord& r) {
        w.Text(r.key, 6).Text(r.state, 2).Text(r.cityAbbreviation, 13).Text(r.city, 28);
      });
  {
    std::vector<Sha256Digest> keys;
    for (const Conversion& c : data.conversions) keys.push_back(Sha256(LookupKeyText(c.zip, c.deliveryLine)));
    tables[3] = CasBitTable(3, data.lookupFilterSize, keys);
  }
  {
    ByteWriter w;
    for (const std::string& line : data.hints) w.Bytes(line).U8('\n');
    tables[5] = {5, w.Take()};
  }
  tables[6] = CasSortedTable(
      6, data.lcd, [](const auto& a, const auto& b) { return a.first < b.first; },
      [](ByteWriter& w, const auto& r) { w.U32BE(r.first).U16BE(r.second); });
  for (CasTable& digits : CasDigitTables(data)) tables[digits.number] = std::move(digits);

  std::map<int, CasTextEntries> texts;
  // Creating the seven text tables first puts them in the result even when no address uses them,
  // and lets at() below reject a number that is not a text table.
  for (const CasTextTable& shape : {kCasDpvQualifiers, kCasDesignators, kCasLastLineKeys, kCasStreetNames,
                                    kCasPrimaries, kCasSecondaries, kCasSuffixes}) {
    texts.try_emplace(shape.number, shape);
  }
  // Extra texts go in before the addresses and so take the lowest indexes.
  for (const auto& [number, text] : data.extraTexts) texts.at(number).IndexOf(text);
  std::vector<CasPackedRecord> packed;
  for (const AddressRecord& a : data.addresses) packed.push_back(CasPack(a, texts));
  // Must follow the packing loop, which is still adding texts.
  for (const auto& [number, entries] : texts) tables[static_cast<std::size_t>(number)] = entries.Table();
  tables[17] = CasSortedTable(
      17, packed, [](const CasPackedRecord& a, const CasPackedRecord& b) { return a.key < b.key; },
      [](ByteWriter& w, const CasPackedRecord& r) {
        w.U32BE(r.key).U64BE(r.low).U64BE(r.high);
        // Writes the street number as six big-endian bytes, making a row 4 + 8 + 8 + 6 = 26 bytes.
        for (int shift = 40; shift >= 0; shift -= 8) w.U8(static_cast<std::uint8_t>(r.street >> shift));
      });
  {
    ByteWriter w;
    for (const StreetLine& s : data.streets) {
      w.Text(s.zip, 5).Text(s.preDirectional, 2).Text(s.streetName, 28).Text(s.suffix, 4).Text(s.postDirectional, 2);
      w.U8('\n');
    }
    tables[19] = {19, w.Take()};
  }
  tables[21] = CasSortedTable(
      21, data.urbanizations, [](const auto& a, const auto& b) { return a.first < b.first; },
      [](ByteWriter& w, const auto& r) { w.Text(r.first, 9).Text(r.second, 28); });
  tables[22] = CasSortedTable(
      22, data.alternates, [](const auto& a, const auto& b) { return a.first < b.first; },
      [](ByteWriter& w, const auto& r) { w.Text(r.first, 11).U8(' ').Text(r.second, 11).U8(' '); });
  {
    std::vector<Sha256Digest> numbers;
    for (std::uint64_t n : data.addressNumbers) numbers.push_back(KeyDigest(n));
    tables[23] = CasBitTable(23, data.addressFilterSize, numbers);
  }
  return tables;
}

std::vector<std::uint8_t> WriteCasContainer(const CasContainer& container) {
  ByteWriter w;
  w.U32LE(container.version).Text(container.signature, 4, '\0');
  w.U16LE(container.year).U8(container.month).U8(container.day);
  w.U32LE(0).U16LE(container.releaseYear).U8(container.releaseMonth).U8(container.releaseDay);
  // Holds the index of the last table, not the count, unless the container sets its own value; an
  // empty container gives 0.
  const std::uint32_t last =
      container.lastEntry.value_or(container.tables.empty() ? 0 : static_cast<std::uint32_t>(container.tables.size() - 1));
  w.U32LE(last);
  for (const CasTable& t : container.tables) {
    w.U32LE(t.number).U32LE(static_cast<std::uint32_t>(t.bytes.size())).Bytes(t.bytes);
  }
  // The file length at offset 12 was written as 0 and is known only now.
  w.PatchU32LE(12, static_cast<std::uint32_t>(w.size()));
  return w.Take();
}

std::size_t CasEntryDataOffset(const CasContainer& container, std::size_t index) {
  // Skips the 24-byte head and, for each earlier table, 8 header bytes plus its data; the data of
  // table 0 starts at 32.
  std::size_t at = 24;
  for (std::size_t i = 0; i < index; ++i) at += 8 + container.tables[i].bytes.size();
  return at + 8;
}

std::vector<std::uint8_t> WriteLacsLinkCas(const LacsLinkData& data) {
  CasContainer container;
  container.tables = BuildLacsLinkTables(data);
  return WriteCasContainer(container);
}

}  // namespace testkit::lacslink
