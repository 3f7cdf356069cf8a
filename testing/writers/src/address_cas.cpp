/*
 * Turns an address description into the bytes of a binary address file, and also returns where the
 * parts landed and which id each text got. Work runs in two passes: the words of the description
 * are first gathered into a sorted table that fixes their ids, then the string table, the
 * City-State block and the ZIP+4 area are appended to one byte writer. Sizes and offsets not yet
 * known are written as zeros and patched once the data they describe is in place. The ZIP+4 area
 * plans its finance areas before writing the first, because an alias can point into another area.
 * Input that does not fit a field's width is mostly refused with std::invalid_argument.
 */
#include "testing/address_cas.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>

#include "testing/packed_numbers.h"

namespace testkit {

namespace {

// State word ids by state index.
constexpr std::int32_t kStateIds[] = {
    76,   78,   107,  161,  162,  166,  167,  168,  385,  574,  638,  794,  867,  1129, 1231, 1276,
    1313, 1370, 1373, 1401, 1466, 1496, 1499, 1607, 1628, 1650, 1660, 1661, 1664, 1711, 1718, 1740,
    1746, 1747, 1761, 1804, 1815, 1816, 1817, 1818, 1819, 1827, 1828, 1850, 1851, 1871, 1898, 1932,
    2066, 2162, 2265, 2266, 2389, 2396, 2489, 2503, 2518, 2519, 2541, 2553, 2563, 2577};

// Five-digit codes run from 0 to 99999, and the tables indexed by ZIP Code hold one entry for each
// of them, used or not.
constexpr std::int32_t kZipCodes = 100000;
// Three characters of 27 possible values give 27 * 27 * 27 = 19683 buckets, and one more word
// closes the last bucket.
constexpr std::size_t kPrefixTableWords = 19684;
// Numbers take ids 0 to 999999 and ordinals 1000001 to 1000500, so texts start right above them.
// The limits in CasNumberOrOrdinalId must move together with this value, or ids would collide.
constexpr std::int32_t kFirstTextId = 1000501;
// Bytes of one location record as WriteFinanceBlock writes it: 4 + 4 + 2 + 1 + 1 + 2 + 1 + 3.
// References to locations are multiples of this, so a change to the record must change it too.
constexpr std::size_t kLocationSize = 18;
// A two-byte field, seven section offsets and one end offset: 2 + 7 * 4 + 4 = 34.
constexpr std::size_t kFinanceHeaderSize = 34;

[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument("Address.cas writer: " + what); }

// The result is the position in kStateIds, 0 to 61, so reordering that list changes the bytes of
// every state field. An unknown id throws, since there is no spare index to stand for it.
std::uint8_t StateIndex(std::int32_t stateId) {
  for (std::size_t i = 0; i < std::size(kStateIds); ++i) {
    if (kStateIds[i] == stateId) return static_cast<std::uint8_t>(i);
  }
  Invalid("no state has the word id " + std::to_string(stateId));
}

// Splits at spaces alone: leading, trailing and repeated spaces yield no empty words, while a tab
// stays part of its word. An empty text gives an empty list.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The empty text counts as not numeric, which lets callers pass the result on to std::stoul
// without a separate check.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The texts of the string table and the ids of all words.
class WordTable {
 public:
  // Numbers and ordinals have ids computed from their spelling, so they are kept out of the table.
  // "12" adds nothing here, while "MAIN" does.
  void Use(std::string_view word) {
    if (CasNumberOrOrdinalId(word) < 0) texts_.insert(std::string(word));
  }
  void UseWords(std::string_view words) {
    for (const std::string& w : SplitWords(words)) Use(w);
  }
  // Inserts the text as it stands, even a number or one with spaces. A number added this way takes
  // a place in the table and an id in the sequence, yet Id still answers with the number's own
  // value.
  void UseText(std::string_view word) { texts_.insert(std::string(word)); }
  // The set iterates in byte order, so a text's id minus kFirstTextId is its position in the
  // string section. This must run after the last Use, since a later insertion would have no id and
  // would shift the positions behind it.
  void Finish() {
    std::int32_t id = kFirstTextId;
    for (const std::string& t : texts_) ids_[t] = id++;
  }
  // Numbers and ordinals are answered before the table is consulted, in step with Use. A text that
  // was not collected throws, which exposes a gap in the collecting pass instead of writing a
  // wrong id.
  std::int32_t Id(std::string_view word) const {
    const std::int32_t number = CasNumberOrOrdinalId(word);
    if (number >= 0) return number;
    const auto it = ids_.find(std::string(word));
    if (it == ids_.end()) Invalid("the word \"" + std::string(word) + "\" is not in the string table");
    return it->second;
  }
  std::vector<std::int32_t> Ids(std::string_view words) const {
    std::vector<std::int32_t> ids;
    for (const std::string& w : SplitWords(words)) ids.push_back(Id(w));
    return ids;
  }
  const std::set<std::string>& texts() const { return texts_; }
  const std::map<std::string, std::int32_t>& ids() const { return ids_; }

 private:
  std::set<std::string> texts_;
  std::map<std::string, std::int32_t> ids_;
};

// Follows the same conditions as WriteRecord: the first and second key are written just when their
// number is not negative, so their words are gathered under that test too.
void UseRecordWords(WordTable& words, const CasPlus4Record& r) {
  for (const CasKey& k : r.nameKeys) words.Use(k.word);
  if (r.firstKeyNumber >= 0) words.Use(r.firstKey.word);
  if (r.secondKeyNumber >= 0) words.Use(r.secondKey.word);
}

void CollectStringTableWords(WordTable& words, const CasStringTable& strings) {
  for (const std::string& w : strings.words) words.UseText(w);
  for (const CasSemanticEntry& e : strings.semanticEntries) {
    // Goes through Use, so a form that is a number needs no text; the words of the loop above are
    // stored whatever they look like.
    for (const CasSemanticForm& f : e.forms) words.Use(f.word);
  }
  for (const auto* map : {&strings.multiWordMap, &strings.urbanizationMap}) {
    for (const CasWordMapEntry& e : *map) {
      // Both spellings are gathered: the words split at spaces, and the texts whole. WriteWordMap
      // later picks one of the two, and either choice then finds its ids.
      words.UseWords(e.words);
      for (const std::string& t : e.texts) words.UseText(t);
    }
  }
}

// Has to reach each word that the writers look up later, because WordTable::Id throws on a text it
// lacks. Records that come from generateRecords are not visited here, so their text words must
// enter by another way, such as the string table's own word list.
void CollectWords(WordTable& words, const AddressCas& cas) {
  CollectStringTableWords(words, cas.strings);
  for (const CasFinanceArea& area : cas.financeAreas) {
    for (const CasStreet& street : area.streets) {
      words.UseWords(street.name);
      for (const CasLocation& location : street.locations) {
        for (const CasPlus4Record& r : location.records) UseRecordWords(words, r);
        for (const CasAlias& a : location.aliases) words.UseWords(a.streetWords);
      }
    }
  }
  for (const CasCity& city : cas.cities) {
    words.UseWords(city.name);
    words.UseWords(city.secondName);
    for (const CasCityName& n : city.stateNames) words.UseWords(n.name);
  }
  for (const CasCounty& county : cas.counties) words.UseWords(county.name);
}

// A key given in the description wins. Otherwise the callback derives it from the first word of
// the name, and an empty name gets key 0 without needing the callback.
char PhoneticKeyOf(char given, std::string_view name, const AddressCas& cas) {
  if (given != 0) return given;
  const std::vector<std::string> words = SplitWords(name);
  if (words.empty()) return 0;
  if (!cas.phoneticKey) Invalid("\"" + std::string(name) + "\" needs a phonetic key: set AddressCas::phoneticKey");
  return cas.phoneticKey(words.front());
}

// Section headers.

std::size_t Section(ByteWriter& w, std::int32_t version, std::string_view name) {
  return BeginSection(w, version, name);
}

// Bit-packed values.

void WriteKey(BitWriter& bits, const WordTable& words, const CasKey& key) {
  // Id throws for an unknown word and returns no negative value, so the conversion to unsigned
  // keeps the number.
  const auto id = static_cast<std::uint32_t>(words.Id(key.word));
  if (id > 0xFFFFFF) Invalid("the id of \"" + key.word + "\" does not fit 24 bits");
  // A prefix code tells the three shapes apart: bit 0 for form 255 (25 bits in total), bits 10 for
  // form 0 (26 bits), bits 11 for other forms (34 bits). In the last shape the form fills the low
  // eight bits under the id, so id 5 with form 3 gives 5 * 256 + 3 = 1283.
  if (key.form == 255) {
    bits.Bit(false).Bits(id, 24);
  } else if (key.form == 0) {
    bits.Bit(true).Bit(false).Bits(id, 24);
  } else {
    bits.Bit(true).Bit(true).Bits((std::uint64_t{id} << 8) | key.form, 32);
  }
}

// Picks the short plain encoding for a number below 65536 and otherwise cuts the text into
// sections. For example, "12A-3" becomes number 12, letter A, separator "-" and number 3, followed
// by the end mark.
void WriteNumberText(BitWriter& bits, std::string_view text) {
  PackedNumberWriter w(bits);
  // The length test runs before std::stoul, so a very long digit string cannot make the conversion
  // overflow. "65535" is written plain, while "65536" goes through the sections.
  if (AllDigits(text) && text.size() <= 5 && std::stoul(std::string(text)) < 65536) {
    w.Plain(static_cast<std::uint32_t>(std::stoul(std::string(text))));
    return;
  }
  w.Sectioned();
  std::size_t i = 0;
  // Returns the end of the digit run that starts at the given position, or that position itself
  // when no digit is there. A position at the end of the text is allowed.
  auto digitsAt = [&](std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '-' || c == '.') {
      w.Separator(c);
      ++i;
    } else if (c >= '0' && c <= '9') {
      const std::size_t end = digitsAt(i);
      // A slash makes a fraction just when a digit follows it. In "1/2" the first run ends at 1
      // and the second at 3, so the whole text is one fraction; in "1/A" the 1 is an ordinary
      // number and "/A" is handled as a word.
      if (end < text.size() && text[end] == '/' && digitsAt(end + 1) > end + 1) {
        const std::size_t denominatorEnd = digitsAt(end + 1);
        const std::string_view fraction = text.substr(i, denominatorEnd - i);
        // The lookup takes the fraction as spelled. A negative index means it is not among the
        // common ones, and then numerator and denominator are written out.
        const int common = PackedNumberWriter::CommonFractionIndex(fraction);
        if (common >= 0) {
          w.CommonFraction(static_cast<unsigned>(common));
        } else {
          w.Fraction(static_cast<unsigned>(std::stoul(std::string(text.substr(i, end - i)))),
                     static_cast<unsigned>(std::stoul(std::string(text.substr(end + 1, denominatorEnd - end - 1)))));
        }
        i = denominatorEnd;
      } else {
        // Nine digits reach at most 999,999,999, which fits the 32-bit argument; ten digits might
        // not.
        if (end - i > 9) Invalid("the number \"" + std::string(text) + "\" has a section of more than 9 digits");
        w.Number(static_cast<std::uint32_t>(std::stoul(std::string(text.substr(i, end - i)))));
        i = end;
      }
    } else {
      // The current character is neither a separator nor a digit, so this run takes at least one
      // character and the outer loop moves on. A slash is no separator, so it stays inside the
      // word.
      std::size_t end = i;
      while (end < text.size() && text[end] != ' ' && text[end] != '-' && text[end] != '.' &&
             !(text[end] >= '0' && text[end] <= '9')) {
        ++end;
      }
      const std::string_view word = text.substr(i, end - i);
      // The one-letter section covers capitals A to Z; any other single character is stored as a
      // word of length one.
      if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') {
        w.Letter(word[0]);
      } else {
        if (word.size() > 14) Invalid("the number \"" + std::string(text) + "\" has a word of more than 14 characters");
        w.Word(word);
      }
      i = end;
    }
  }
  w.End();
}

// An empty high number means a range of one value. The head tells the reader whether a second
// number follows, so the flag passed here and the test on the last line must agree.
void WriteRange(BitWriter& bits, const CasRange& range) {
  if (range.low.empty()) Invalid("a range needs a low number");
  if (range.oddEven > 3) Invalid("an odd/even code above 3");
  PackedNumberWriter(bits).RangeHead(range.oddEven, !range.high.empty());
  WriteNumberText(bits, range.low);
  if (!range.high.empty()) WriteNumberText(bits, range.high);
}

// Packs the route as the letter's place times 1000 plus the three digits: in "C012" the C is
// fourth, giving 4012. The largest value, 5999 for "G999", fits the 13 bits WriteRecord spends on
// it. An empty route becomes 0, which no real route yields.
std::uint32_t RouteNumber(std::string_view route) {
  if (route.empty()) return 0;
  static constexpr std::string_view kLetters = "BHRCG";
  const std::size_t letter = kLetters.find(route[0]);
  if (route.size() != 4 || letter == std::string_view::npos || !AllDigits(route.substr(1))) {
    Invalid("the carrier route \"" + std::string(route) + "\" is not a letter B, H, R, C or G and three digits");
  }
  return static_cast<std::uint32_t>((letter + 1) * 1000 + std::stoul(std::string(route.substr(1))));
}

// Writes a fixed head, whose last part is a set of flags, and then the optional fields those flags
// announce. A reader can find the fields just by the flags, so each flag test must match the test
// that guards its field further down.
void WriteRecord(BitWriter& bits, const WordTable& words, const CasPlus4Record& r) {
  static constexpr std::string_view kTypes = "FGHPRS";
  // The index 0 to 5 is the type code. Code 6 is left free because WriteFinanceBlock uses it to
  // close a block of records.
  const std::size_t type = kTypes.find(r.type);
  if (type == std::string_view::npos) Invalid(std::string("the record type '") + r.type + "'");
  if (r.nameKeys.size() > 15) Invalid("a ZIP+4 record holds at most 15 name keys");
  // These limits are the 12, 7 and 20 bits that the fields get below.
  if (r.county > 0xFFF || r.district > 0x7F || r.financeNumber > 0xFFFFF) Invalid("a ZIP+4 field out of range");
  std::uint32_t flags = 0;
  const std::size_t keys = r.nameKeys.size();
  // The low two bits hold the number of keys up to 2. The value 3 means that a four-bit count
  // stands before the keys, which is why 15 keys is the limit: two keys cost no count, five keys
  // give flag value 3 and then the count 5.
  flags |= keys <= 2 ? static_cast<std::uint32_t>(keys) : 3u;
  if (r.secondaryCode >= 0) flags |= 0x004;
  if (r.secondary) flags |= 0x008;
  if (r.firstKeyNumber >= 0) flags |= 0x010;
  if (r.primary) flags |= 0x020;
  if (r.addOnLow >= 0) flags |= 0x040;
  if (r.lacs) flags |= 0x080;
  if (r.flag8) flags |= 0x100;
  if (r.secondKeyNumber >= 0) flags |= 0x200;

  bits.Bits(type, 3).Bits(RouteNumber(r.carrierRoute), 13).Bits(r.county, 12).Bits(r.district, 7);
  bits.Bits(r.financeNumber, 20).Bits(flags, 10);
  if (r.addOnLow >= 0) {
    // A negative high add-on stands for a single value. It is replaced by the low one, so it takes
    // the same short form as a range whose ends are equal: 15 bits instead of 29.
    const std::int32_t high = r.addOnHigh < 0 ? r.addOnLow : r.addOnHigh;
    if (r.addOnLow > 0x3FFF || high > 0x3FFF) Invalid("an add-on above 14 bits");
    if (high == r.addOnLow) {
      bits.Bit(false).Bits(static_cast<std::uint32_t>(r.addOnLow), 14);
    } else {
      bits.Bit(true).Bits(static_cast<std::uint32_t>(r.addOnLow), 14).Bits(static_cast<std::uint32_t>(high), 14);
    }
  }
  // From here on the order is fixed by the format and differs from the order of the flag bits:
  // primary range, first key, second key, secondary range, secondary code, name keys.
  if (r.primary) WriteRange(bits, *r.primary);
  if (r.firstKeyNumber >= 0) {
    bits.Bits(static_cast<std::uint32_t>(r.firstKeyNumber), 16);
    WriteKey(bits, words, r.firstKey);
  }
  if (r.secondKeyNumber >= 0) {
    bits.Bits(static_cast<std::uint32_t>(r.secondKeyNumber), 16);
    WriteKey(bits, words, r.secondKey);
  }
  if (r.secondary) WriteRange(bits, *r.secondary);
  if (r.secondaryCode >= 0) bits.Bits(static_cast<std::uint32_t>(r.secondaryCode), 12);
  if (keys > 2) bits.Bits(keys, 4);
  for (const CasKey& k : r.nameKeys) WriteKey(bits, words, k);
}

// The prefix bucket of a text: its first three characters, each clamped to
// "@".."Z" as the table's lookup does.
std::int32_t PrefixBucket(std::string_view text) {
  // Short texts are padded with "@", which counts as 0. "AB" becomes 1 * 729 + 2 * 27 + 0 = 783.
  char c[3] = {'@', '@', '@'};
  for (std::size_t i = 0; i < 3 && i < text.size(); ++i) c[i] = text[i];
  for (int i = 0; i < 3; ++i) {
    // As a signed value, a byte of 0x80 or above is negative and falls into the branch for
    // characters below "@".
    const auto ch = static_cast<signed char>(c[i]);
    if (ch < '@') {
      c[i] = '@';
      // Filling the rest with "Z" puts the text at the end of the range before the next letter.
      // "A1B" becomes A, @, Z = 729 + 0 + 26 = 755, just under the 756 of "AA", as the sort order
      // wants.
      for (int j = i + 1; j < 3; ++j) c[j] = 'Z';
      break;
    }
    if (ch > 'Z') {
      c[i] = 'Z';
      // The mirrored case: the character counts as "Z" and the rest as "@", so "Ab" becomes 729 +
      // 26 * 27 + 0 = 1431.
      for (int j = i + 1; j < 3; ++j) c[j] = '@';
      break;
    }
  }
  return (c[0] - 64) * 729 + (c[1] - 64) * 27 + (c[2] - 64);
}

// Entry b receives the position of the first text whose bucket is b or higher, so the texts of
// bucket b lie from table[b] up to, but not including, table[b + 1]. With just "AB" and "AC"
// (buckets 783 and 784), entries 0 to 783 hold 0, entry 784 holds 1 and the rest hold 2.
std::vector<std::int32_t> PrefixTable(const std::set<std::string>& texts) {
  std::vector<std::int32_t> table(kPrefixTableWords);
  std::int32_t bucket = 0;
  std::int32_t index = 0;
  for (const std::string& text : texts) {
    const std::int32_t b = PrefixBucket(text);
    // After a text of bucket b the variable stands at b + 1, so another text of the same bucket is
    // fine and a lower one is not. Such a drop would break the ranges; a byte of 0x80 or above can
    // cause it, as the set sorts it last but its bucket is low.
    if (b < bucket - 1) Invalid("the text \"" + text + "\" sorts out of its prefix bucket");
    while (bucket <= b) table[static_cast<std::size_t>(bucket++)] = index;
    ++index;
  }
  while (bucket < static_cast<std::int32_t>(kPrefixTableWords)) table[static_cast<std::size_t>(bucket++)] = index;
  return table;
}

// Writes the number of entries, then for each its id, its word count and the word ids. If an entry
// has texts they replace its words, and each text is looked up whole, even with spaces inside.
void WriteWordMap(ByteWriter& w, const WordTable& words, const std::vector<CasWordMapEntry>& entries) {
  w.I32LE(static_cast<std::int32_t>(entries.size()));
  for (const CasWordMapEntry& e : entries) {
    std::vector<std::int32_t> ids;
    if (e.texts.empty()) {
      ids = words.Ids(e.words);
    } else {
      for (const std::string& t : e.texts) ids.push_back(words.Id(t));
    }
    w.I32LE(e.id).I32LE(static_cast<std::int32_t>(ids.size()));
    for (const std::int32_t id : ids) w.I32LE(id);
  }
}

// The string-table area at the writer's end; offsets in the layout are
// absolute.
void WriteStringTableArea(ByteWriter& w, const CasStringTable& strings, const WordTable& words, CasLayout& layout) {
  const std::size_t s = w.size();
  layout.stringTable = s;
  std::int32_t stringCount = 0;
  std::int32_t stringSize = 0;
  for (const std::string& t : words.texts()) {
    ++stringCount;
    // The extra byte is the zero that ends each text in the string section.
    stringSize += static_cast<std::int32_t>(t.size() + 1);
  }
  std::int32_t formTotal = 0;
  for (const CasSemanticEntry& e : strings.semanticEntries) formTotal += static_cast<std::int32_t>(e.forms.size());

  // The last four bytes are the area's size, patched at the end at s + 12; the five section
  // offsets follow at s + 16.
  w.Bytes("QV42").I32LE(strings.directoryVersion).Bytes("STBL").U32LE(0);
  w.Fill(20);  // the five section offsets, set below
  w.I32LE(stringCount).I32LE(stringSize).I32LE(static_cast<std::int32_t>(strings.semanticEntries.size()));
  w.I32LE(formTotal).Fill(12);

  // Opens a section, notes its absolute position for the layout and patches its offset from the
  // area start into its directory slot; slot 4, for example, lies at s + 32.
  auto begin = [&](std::size_t slot, std::string_view name, std::size_t& where) {
    where = w.size();
    w.PatchU32LE(s + 16 + 4 * slot, static_cast<std::uint32_t>(where - s));
    return Section(w, strings.sectionVersion, name);
  };
  std::size_t at = begin(0, "BLOB", layout.blob);
  // Must run over the same set that Finish numbered, so that the position of a text here matches
  // its id and the prefix table.
  for (const std::string& t : words.texts()) w.Bytes(t).U8(0);
  EndSection(w, at);

  at = begin(1, "SEMT", layout.semantic);
  for (const CasSemanticEntry& e : strings.semanticEntries) {
    w.U32LE(e.classBits).I32LE(static_cast<std::int32_t>(e.forms.size()));
    for (const CasSemanticForm& f : e.forms) w.I32LE(words.Id(f.word)).U16LE(f.roles);
  }
  EndSection(w, at);

  at = begin(2, "PRLK", layout.prefixTable);
  // A table supplied by the caller is written as given, without being checked against the texts;
  // just its length is tested. An empty one asks for the computed table.
  const std::vector<std::int32_t> prefix =
      strings.prefixTable.empty() ? PrefixTable(words.texts()) : strings.prefixTable;
  if (prefix.size() != kPrefixTableWords) Invalid("the prefix table needs 19,684 words");
  for (const std::int32_t v : prefix) w.I32LE(v);
  EndSection(w, at);

  at = begin(3, "MWRD", layout.multiWordMap);
  WriteWordMap(w, words, strings.multiWordMap);
  EndSection(w, at);

  at = begin(4, "URB ", layout.urbanizationMap);
  WriteWordMap(w, words, strings.urbanizationMap);
  EndSection(w, at);

  w.PatchU32LE(s + 12, static_cast<std::uint32_t>(w.size() - s));
}

// City-State block.

class NameTable {
 public:
  // Keeps a reference to the word table, which must therefore outlive this object and be finished
  // before the first Add.
  explicit NameTable(const WordTable& words) : words_(words) {}
  // Index of the name's first id and its word count.
  std::pair<std::uint32_t, std::uint32_t> Add(std::string_view name) {
    const std::vector<std::int32_t> ids = words_.Ids(name);
    // A name with the same list of ids shares the earlier copy. Just whole lists are compared, so
    // "NEW YORK" is not found inside "NEW YORK MILLS". An empty name yields a count of 0.
    const auto it = known_.find(ids);
    if (it != known_.end()) return {it->second, static_cast<std::uint32_t>(ids.size())};
    const auto index = static_cast<std::uint32_t>(ids_.size());
    ids_.insert(ids_.end(), ids.begin(), ids.end());
    known_[ids] = index;
    return {index, static_cast<std::uint32_t>(ids.size())};
  }
  const std::vector<std::int32_t>& ids() const { return ids_; }

 private:
  const WordTable& words_;
  std::vector<std::int32_t> ids_;
  std::map<std::vector<std::int32_t>, std::uint32_t> known_;
};

// One name under which a city is listed. The flag takes the top bit of flagAndCount and the number
// of words the lower seven, so a flagged name of two words gives 0x82.
struct StateReference {
  char letter = 0;
  std::uint16_t city = 0;
  std::uint8_t flagAndCount = 0;
  std::uint32_t nameIndex = 0;
  std::uint8_t stateIndex = 0;
};

// Resolves cities, names and references first and then writes the sections from those lists.
// Version 1 of the block leaves out the sections "ZIP2" and "CIDX" and so has five directory slots
// instead of seven.
void WriteCityState(ByteWriter& w, const AddressCas& cas, const WordTable& words, CasLayout& layout) {
  const std::size_t c = w.size();
  layout.cityState = c;
  const bool full = cas.cityStateVersion != 1;
  const bool shortRecords = cas.citySectionVersion == 1;
  // Cities are referred to by their 16-bit position in the description.
  if (cas.cities.size() > 0xFFFF) Invalid("more than 65,535 cities");

  NameTable names(words);
  struct CityRecord {
    std::pair<std::uint32_t, std::uint32_t> first, second;
    std::uint8_t state = 0;
  };
  std::vector<CityRecord> records(cas.cities.size());
  std::vector<StateReference> references;
  // The ordered map fixes the order of the ZIP2 lists, and the set drops a city that names the
  // same ZIP Code twice.
  std::map<std::int32_t, std::set<std::uint16_t>> zipCities;
  for (std::size_t i = 0; i < cas.cities.size(); ++i) {
    const CasCity& city = cas.cities[i];
    CityRecord& r = records[i];
    r.state = StateIndex(city.stateId);
    r.first = names.Add(city.name);
    // A missing second name is stored as index 0 with count 0, so the count is what tells it from
    // a real name at index 0.
    r.second = city.secondName.empty() ? std::make_pair(0u, 0u) : names.Add(city.secondName);
    if (r.first.second > 255 || r.second.second > 255) Invalid("a city name of more than 255 words");
    std::vector<CasCityName> listed = city.stateNames;
    // A city without listed names is listed under its main name, so that it still appears in its
    // state's section.
    if (listed.empty()) listed.push_back({city.name, false, 0});
    for (const CasCityName& n : listed) {
      const auto name = names.Add(n.name);
      // The count shares its byte with the flag and has seven bits; the main names above have a
      // whole byte, hence their higher limit.
      if (name.second > 127) Invalid("a listed city name of more than 127 words");
      StateReference ref;
      ref.letter = PhoneticKeyOf(n.phoneticKey, n.name, cas);
      ref.city = static_cast<std::uint16_t>(i);
      ref.flagAndCount = static_cast<std::uint8_t>((n.flag ? 0x80 : 0) | name.second);
      ref.nameIndex = name.first;
      ref.stateIndex = r.state;
      references.push_back(ref);
    }
    for (const CasCityZip& z : city.zips) zipCities[z.zip].insert(static_cast<std::uint16_t>(i));
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> countyNames;
  for (const CasCounty& county : cas.counties) countyNames.push_back(names.Add(county.name));

  // ZIP2 lists, one per ZIP Code served by a city.
  std::map<std::int32_t, std::uint16_t> zip2Index;
  if (full) {
    // The right side is evaluated before operator[] inserts the key, so size() still gives the old
    // count and the lists are numbered 0, 1, 2 in ZIP Code order.
    for (const auto& [zip, cities] : zipCities) zip2Index[zip] = static_cast<std::uint16_t>(zip2Index.size());
  }

  // Directory.
  w.Bytes("QV42").I32LE(cas.cityStateVersion).Bytes("CYST").U32LE(0);
  const std::size_t offsets = w.size();
  // Seven or five offsets of four bytes, matching the number of begin calls below.
  w.Fill(full ? 28 : 20);
  std::size_t slot = 0;
  // Directory slots are handed out in the order of the calls, so moving a section also moves its
  // offset to another slot.
  auto begin = [&](std::string_view name, std::int32_t version, std::uint32_t count, std::size_t& where) {
    where = w.size();
    w.PatchU32LE(offsets + 4 * slot++, static_cast<std::uint32_t>(where - c));
    return BeginCountedSection(w, version, name, count);
  };

  // "ZIP ".
  std::vector<std::uint8_t> zipTable(static_cast<std::size_t>(kZipCodes) * 10, 0);
  // A finance area of 0xFFFF marks a ZIP Code that no entry describes. It cannot clash with a real
  // one, since WriteZip4Area refuses more than 65,535 areas and the highest index is 65534.
  for (std::int32_t z = 0; z < kZipCodes; ++z) {
    zipTable[static_cast<std::size_t>(z) * 10] = 0xFF;
    zipTable[static_cast<std::size_t>(z) * 10 + 1] = 0xFF;
  }
  // Fills one ten-byte entry, low bytes first: finance area (2), position (4), value (2), state
  // index (1), and a last byte with the kind in six bits and the two flags above it.
  auto setZip = [&](const CasZipCode& e) {
    if (e.zip < 0 || e.zip >= kZipCodes) Invalid("a ZIP Code outside 0..99999");
    std::uint8_t* p = zipTable.data() + static_cast<std::size_t>(e.zip) * 10;
    const auto code = static_cast<std::uint16_t>(e.financeArea);
    const auto position = static_cast<std::uint32_t>(e.financePosition);
    // A negative value asks for the number of the ZIP Code's list in "ZIP2". It becomes 0 if there
    // is no such list, as in block version 1, where the index stays empty.
    std::int32_t value = e.zipValue;
    if (value < 0) {
      const auto it = zip2Index.find(e.zip);
      value = it == zip2Index.end() ? 0 : it->second;
    }
    p[0] = static_cast<std::uint8_t>(code);
    p[1] = static_cast<std::uint8_t>(code >> 8);
    for (int b = 0; b < 4; ++b) p[2 + b] = static_cast<std::uint8_t>(position >> (8 * b));
    p[6] = static_cast<std::uint8_t>(value);
    p[7] = static_cast<std::uint8_t>(value >> 8);
    p[8] = StateIndex(e.stateId);
    p[9] = static_cast<std::uint8_t>((e.kind & 0x3F) | (e.flagB ? 0x40 : 0) | (e.flagA ? 0x80 : 0));
  };
  // Remembers which ZIP Codes are already filled. Explicit entries go in first and so win over
  // what the cities say.
  std::set<std::int32_t> explicitZips;
  for (const CasZipCode& e : cas.zipCodes) {
    setZip(e);
    explicitZips.insert(e.zip);
  }
  for (const CasCity& city : cas.cities) {
    for (const CasCityZip& z : city.zips) {
      // When several cities share a ZIP Code, the first city in the description supplies its
      // finance area and state; insert reports the later ones as present.
      if (!explicitZips.insert(z.zip).second) continue;
      setZip({z.zip, z.financeArea, z.financePosition, 0, false, false, city.stateId, -1});
    }
  }
  std::size_t at = begin("ZIP ", 1, kZipCodes, layout.zipSection);
  w.Bytes(zipTable);
  EndSection(w, at);

  // "ZIP2".
  if (full) {
    at = begin("ZIP2", 1, static_cast<std::uint32_t>(zip2Index.size()), layout.zip2Section);
    w.U32LE(0);
    const std::size_t entries = w.size();
    w.Fill(zip2Index.size() * 6);
    std::size_t n = 0;
    // Walks the same map that zip2Index was numbered from, so entry n here belongs to index n
    // there. Each six-byte entry holds the list's offset in the section and its length.
    for (const auto& [zip, cities] : zipCities) {
      w.PatchU32LE(entries + 6 * n, static_cast<std::uint32_t>(w.size() - at));
      w.PatchU16LE(entries + 6 * n + 4, static_cast<std::uint16_t>(cities.size()));
      for (const std::uint16_t id : cities) w.U16LE(id);
      ++n;
    }
    EndSection(w, at);
  }

  // "CITY".
  at = begin("CITY", cas.citySectionVersion, static_cast<std::uint32_t>(cas.cities.size()), layout.citySection);
  w.U16LE(0);
  // The short record lacks the byte with the two flags and the four-bit value: 4 + 2 + 1 + 2 + 8 =
  // 17 bytes, or 18 with it.
  const std::size_t recordSize = shortRecords ? 17 : 18;
  const std::size_t cityRecords = w.size();
  w.Fill(recordSize * cas.cities.size());
  for (std::size_t i = 0; i < cas.cities.size(); ++i) {
    const CasCity& city = cas.cities[i];
    const CityRecord& r = records[i];
    ByteWriter rec;
    // The ZIP list of a city is appended behind the whole record table, so the current end of the
    // writer is where this city's list will start. The record has to be built before the list is
    // written.
    rec.U32LE(static_cast<std::uint32_t>(w.size() - at)).U16LE(static_cast<std::uint16_t>(city.zips.size()));
    rec.U8(r.state);
    if (!shortRecords) {
      rec.U8(static_cast<std::uint8_t>((city.flagA ? 0x80 : 0) | (city.flagB ? 0x40 : 0) | (city.value & 0x0F)));
    }
    rec.U8(static_cast<std::uint8_t>(r.first.second)).U8(static_cast<std::uint8_t>(r.second.second));
    rec.U32LE(r.first.first).U32LE(r.second.first);
    if (rec.size() != recordSize) Invalid("a city record of the wrong size");
    w.PatchBytes(cityRecords + i * recordSize, rec.bytes());
    for (const CasCityZip& z : city.zips) {
      // ZIP Codes need far fewer than 31 bits, which leaves the top bit free for the mark.
      w.U32LE(static_cast<std::uint32_t>(z.zip) | (z.mark ? 0x80000000u : 0u));
      w.U16LE(static_cast<std::uint16_t>(z.financeArea)).I32LE(z.financePosition);
    }
  }
  EndSection(w, at);

  // "SATE": per state its letter groups and references.
  at = begin("SATE", 1, 64, layout.stateSection);
  w.U32LE(0);
  const std::size_t stateTable = w.size();
  // 64 entries of 11 bytes. The loop below fills the 62 known states, and the rest stay zero.
  w.Fill(704);
  // The stable sort keeps names with the same letter in the order of the cities.
  auto byLetter = [](std::vector<StateReference> refs) {
    std::stable_sort(refs.begin(), refs.end(),
                     [](const StateReference& a, const StateReference& b) { return a.letter < b.letter; });
    return refs;
  };
  // Expects the references sorted by letter, because a new group starts whenever the letter
  // differs from the last one. Unsorted input would give several groups for one letter. Returns
  // the offset of the group table in its section and the number of groups.
  auto writeGroups = [&](std::size_t section, const std::vector<StateReference>& refs, bool withState) {
    // Groups first, then the entries of each group.
    std::vector<std::pair<char, std::vector<StateReference>>> groups;
    for (const StateReference& r : refs) {
      if (groups.empty() || groups.back().first != r.letter) groups.push_back({r.letter, {}});
      groups.back().second.push_back(r);
    }
    const std::size_t groupStart = w.size();
    // Seven bytes per group: the letter, the offset of its entries and their number. The heads are
    // patched as the entries are appended behind them.
    w.Fill(groups.size() * 7);
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const std::size_t entry = groupStart + g * 7;
      ByteWriter head;
      head.U8(static_cast<std::uint8_t>(groups[g].first)).U32LE(static_cast<std::uint32_t>(w.size() - section));
      head.U16LE(static_cast<std::uint16_t>(groups[g].second.size()));
      w.PatchBytes(entry, head.bytes());
      for (const StateReference& r : groups[g].second) {
        // Eight bytes per entry. The state index is added where entries of different states stand
        // together, as in "CIDX"; in "SATE" the table position already tells the state.
        w.U16LE(r.city).U8(0).U8(r.flagAndCount).U32LE(r.nameIndex);
        if (withState) w.U8(r.stateIndex);
      }
    }
    return std::make_pair(groupStart - section, groups.size());
  };
  for (std::uint8_t s = 0; s < 62; ++s) {
    std::vector<StateReference> refs;
    for (const StateReference& r : references) {
      if (r.stateIndex == s) refs.push_back(r);
    }
    // A state without names keeps its zeros, so its group count reads as 0.
    if (refs.empty()) continue;
    const auto [groupOffset, groupCount] = writeGroups(at, byLetter(refs), false);
    if (groupCount > 255) Invalid("a state with more than 255 letter groups");
    // The first four bytes of the entry stay zero; the number of references, the group offset and
    // the group count follow at 4, 6 and 10.
    const std::size_t entry = stateTable + s * 11u;
    w.PatchU16LE(entry + 4, static_cast<std::uint16_t>(std::min<std::size_t>(refs.size(), 0xFFFF)));
    w.PatchU32LE(entry + 6, static_cast<std::uint32_t>(groupOffset));
    w.PatchU8(entry + 10, static_cast<std::uint8_t>(groupCount));
  }
  EndSection(w, at);

  // "CIDX": every listed name of the indexed cities.
  if (full) {
    std::vector<StateReference> indexed;
    for (const StateReference& r : references) {
      if (cas.cities[r.city].indexed) indexed.push_back(r);
    }
    at = begin("CIDX", 1, static_cast<std::uint32_t>(indexed.size()), layout.cityIndexSection);
    const std::size_t groupHeader = w.size();
    w.Fill(8);
    const auto [groupOffset, groupCount] = writeGroups(at, byLetter(indexed), true);
    w.PatchU32LE(groupHeader, static_cast<std::uint32_t>(groupOffset));
    w.PatchU32LE(groupHeader + 4, static_cast<std::uint32_t>(groupCount));
    EndSection(w, at);
  }

  // "CNTY" and "NAME".
  at = begin("CNTY", 1, static_cast<std::uint32_t>(cas.counties.size()), layout.countySection);
  for (std::size_t i = 0; i < cas.counties.size(); ++i) {
    if (countyNames[i].second > 255) Invalid("a county name of more than 255 words");
    w.U16LE(static_cast<std::uint16_t>(cas.counties[i].code)).U8(static_cast<std::uint8_t>(countyNames[i].second));
    w.U32LE(countyNames[i].first);
  }
  EndSection(w, at);
  // Comes last so that the table holds the names of cities, listed names and counties. The indexes
  // written earlier point into this list, which must not be reordered.
  at = begin("NAME", 1, static_cast<std::uint32_t>(names.ids().size()), layout.nameSection);
  for (const std::int32_t id : names.ids()) w.I32LE(id);
  EndSection(w, at);

  w.PatchU32LE(c + 12, static_cast<std::uint32_t>(w.size() - c));
}

// ZIP+4 area.

struct AreaPlan {
  std::vector<std::size_t> order;           // description indexes in written order
  std::vector<char> keys;                   // by description index
  std::vector<std::int32_t> runStart;       // first location record of each street, by description index
  std::vector<std::uint16_t> streetDirectory;  // directory index of each street's run, by description index
  std::vector<std::int32_t> directory;      // location-record offset of each directory entry
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint16_t> extraDirectory;  // (street, location)
};

// A byte offset into the area's location records, which also serves as a street or location id.
// For a street whose run starts at record 4, location 2 gives (4 + 2) * 18 = 108. The plan's
// runStart must be filled first.
std::int32_t LocationOffset(const AreaPlan& plan, std::int32_t street, std::int32_t location) {
  return (plan.runStart[static_cast<std::size_t>(street)] + location) * static_cast<std::int32_t>(kLocationSize);
}

// Guards the indexing of plans and streets that follows its calls, so it has to run before them.
// The location may equal the number of locations, which lets an empty street be named with
// location 0.
void CheckRef(const AddressCas& cas, std::int32_t area, const CasLocationRef& ref) {
  if (area < 0 || area >= static_cast<std::int32_t>(cas.financeAreas.size()) ||
      !cas.financeAreas[static_cast<std::size_t>(area)].hasData) {
    Invalid("a location reference to a finance area without data");
  }
  const auto& streets = cas.financeAreas[static_cast<std::size_t>(area)].streets;
  if (ref.street < 0 || ref.street >= static_cast<std::int32_t>(streets.size()) || ref.location < 0 ||
      ref.location > static_cast<std::int32_t>(streets[static_cast<std::size_t>(ref.street)].locations.size())) {
    Invalid("a location reference outside its street");
  }
}

// Lets a generator callback write records straight into the bit stream one at a time, so a huge
// block needs no list in memory. It counts the records for the layout and holds references, so it
// must not outlive the block being written.
class BlockSink : public CasPlus4Sink {
 public:
  BlockSink(BitWriter& bits, const WordTable& words) : bits_(bits), words_(words) {}
  void Add(const CasPlus4Record& record) override {
    WriteRecord(bits_, words_, record);
    ++count;
  }
  std::size_t count = 0;

 private:
  BitWriter& bits_;
  const WordTable& words_;
};

// Running maxima over the finance blocks, written into the ZIP+4 header at the end. The location
// run starts at 1, so that field is at least 1 even without streets.
struct Largest {
  std::int64_t streetBlock = 0, locationRun = 1, zip4Block = 0, aliasBlock = 0;
};

// Builds the parts in separate writers first, because the header in front needs their sizes. It
// takes the plans of the other areas too, for aliases that point there, and hands back the street
// block's length and the start of its phonetic index for the "FINC" entry.
void WriteFinanceBlock(ByteWriter& w, const AddressCas& cas, std::size_t code,
                       const std::vector<AreaPlan>& plans, const WordTable& words, CasFinanceLayout& layout,
                       Largest& largest, std::int32_t& fincLength, std::int32_t& phoneticStart) {
  const CasFinanceArea& area = cas.financeAreas[code];
  const AreaPlan& plan = plans[code];
  const std::size_t streets = area.streets.size();
  layout.streets.assign(streets, {});

  // ZIP+4 and alias blocks of every location, in written order.
  ByteWriter zip4;
  ByteWriter alias;
  struct Block {
    std::size_t offset = 0, length = 0, records = 0;
  };
  std::vector<std::vector<Block>> blocks(streets);
  // Blocks are laid out in the planned order but kept under the description's street index, so
  // later loops can find them either way.
  for (const std::size_t s : plan.order) {
    const CasStreet& street = area.streets[s];
    blocks[s].resize(street.locations.size());
    for (std::size_t l = 0; l < street.locations.size(); ++l) {
      const CasLocation& loc = street.locations[l];
      Block& block = blocks[s][l];
      if (loc.type < 0 || loc.type > 7) Invalid("a location type outside 0..7");
      // Types 0 and 7 carry ZIP+4 records; types 1 to 6 carry aliases. The same split decides
      // below which area a block offset belongs to.
      if (loc.type == 0 || loc.type == 7) {
        BitWriter bits;
        BlockSink sink(bits, words);
        for (const CasPlus4Record& r : loc.records) sink.Add(r);
        if (loc.generateRecords) loc.generateRecords(sink);
        // Code 6 is no record type, so it ends the list. Padding to a byte lets the next block
        // start at a whole offset.
        bits.Bits(6, 3).AlignToByte();
        // The offset is the size before the append, so this has to stay above the next line.
        block = {zip4.size(), bits.bytes().size(), sink.count};
        zip4.Bytes(bits.bytes());
        largest.zip4Block = std::max<std::int64_t>(largest.zip4Block, static_cast<std::int64_t>(block.length));
      } else {
        block.offset = alias.size();
        for (const CasAlias& a : loc.aliases) {
          const std::int32_t targetArea = a.target.financeArea < 0 ? static_cast<std::int32_t>(code) : a.target.financeArea;
          CheckRef(cas, targetArea, a.target);
          const AreaPlan& target = plans[static_cast<std::size_t>(targetArea)];
          std::int32_t reference;
          // A type 2 alias names its target by finance area in the low 16 bits and ZIP directory
          // index in the high 16: area 3 with index 5 gives 5 * 65536 + 3 = 327683. This form can
          // reach another area.
          if (loc.type == 2) {
            const auto extra = target.extraDirectory.find({a.target.street, a.target.location});
            // Location 0 uses the street's own directory entry. For other locations WriteZip4Area
            // has already added an entry, so the lookup succeeds and the iterator is used just in
            // that case.
            const std::uint16_t index = a.target.location == 0
                                            ? target.streetDirectory[static_cast<std::size_t>(a.target.street)]
                                            : extra->second;
            reference = static_cast<std::int32_t>(static_cast<std::uint32_t>(targetArea) |
                                                  (std::uint32_t{index} << 16));
          } else {
            if (targetArea != static_cast<std::int32_t>(code)) {
              Invalid("an alias of a location of type other than 2 names another finance area");
            }
            // Other types store a plain byte offset without an area, which is why the target has
            // to lie in this one.
            reference = LocationOffset(target, a.target.street, a.target.location);
          }
          if (a.target.count < 0 || a.target.count > 255) Invalid("an alias names more than 255 records");
          largest.locationRun = std::max<std::int64_t>(largest.locationRun, a.target.count);
          const std::vector<std::int32_t> ids = words.Ids(a.streetWords);
          std::vector<std::uint8_t> range, number;
          // The range and the number each get their own bit stream, padded to bytes, since the
          // record stores their lengths in whole bytes.
          if (a.range) {
            BitWriter bits;
            WriteRange(bits, *a.range);
            bits.AlignToByte();
            range = bits.bytes();
          }
          if (!a.number.empty()) {
            BitWriter bits;
            WriteNumberText(bits, a.number);
            bits.AlignToByte();
            number = bits.bytes();
          }
          if (ids.size() > 255 || range.size() > 255 || number.size() > 255) Invalid("an alias record too long");
          // Eight fixed bytes, then word ids, range and number. The three lengths in the fixed
          // part let a reader skip to the next alias.
          alias.I32LE(reference).U8(static_cast<std::uint8_t>(a.target.count));
          alias.U8(static_cast<std::uint8_t>(ids.size())).U8(static_cast<std::uint8_t>(range.size()));
          alias.U8(static_cast<std::uint8_t>(number.size()));
          for (const std::int32_t id : ids) alias.I32LE(id);
          alias.Bytes(range).Bytes(number);
        }
        block.length = alias.size() - block.offset;
        block.records = loc.aliases.size();
        largest.aliasBlock = std::max<std::int64_t>(largest.aliasBlock, static_cast<std::int64_t>(block.length));
      }
      // The offset shares its word with the high bit and has 31 bits; the length shares its word
      // with the three-bit type and has 29.
      if (block.offset > 0x7FFFFFFF || block.length > 0x1FFFFFFF) Invalid("a block beyond the record's fields");
    }
  }

  // Location records and street entries.
  ByteWriter locations;
  ByteWriter streetBlock;
  std::vector<std::size_t> entryOffset(streets);
  for (const std::size_t s : plan.order) {
    const CasStreet& street = area.streets[s];
    // ZIP entries store positions within a street in single bytes, so a longer street could not be
    // addressed.
    if (street.locations.size() > 255) Invalid("a street of more than 255 locations");
    largest.locationRun = std::max<std::int64_t>(largest.locationRun, static_cast<std::int64_t>(street.locations.size()));
    const std::int32_t run = LocationOffset(plan, static_cast<std::int32_t>(s), 0);
    for (std::size_t l = 0; l < street.locations.size(); ++l) {
      const CasLocation& loc = street.locations[l];
      const Block& block = blocks[s][l];
      if (loc.zip < 0 || loc.zip > 0xFFFFFF) Invalid("a location number beyond 24 bits");
      locations.U32LE(static_cast<std::uint32_t>(block.offset) | (loc.highBit ? 0x80000000u : 0u));
      locations.U32LE(static_cast<std::uint32_t>(block.length) | (static_cast<std::uint32_t>(loc.type) << 29));
      locations.U16LE(static_cast<std::uint16_t>(loc.recordNumber)).U8(loc.wordCode1).U8(loc.wordCode2);
      locations.U16LE(static_cast<std::uint16_t>(loc.number16)).U8(loc.form).U24LE(static_cast<std::uint32_t>(loc.zip));
    }
    const std::vector<std::int32_t> ids = words.Ids(street.name);
    if (ids.size() > 255) Invalid("a street name of more than 255 words");
    entryOffset[s] = streetBlock.size();
    // One and two words are told by the code alone; other counts use code 2 and an extra count
    // byte. The code sits in the top two bits, above the 30-bit offset that WriteZip4Area has
    // checked.
    const std::uint32_t wordCode = ids.size() == 1 ? 0u : ids.size() == 2 ? 1u : 2u;
    streetBlock.U32LE(static_cast<std::uint32_t>(run) | (wordCode << 30));
    streetBlock.U16LE(static_cast<std::uint16_t>(street.locations.size()));
    if (wordCode == 2) streetBlock.U8(static_cast<std::uint8_t>(ids.size()));
    for (const std::int32_t id : ids) streetBlock.I32LE(id);
  }
  phoneticStart = static_cast<std::int32_t>(streetBlock.size());
  // The planned order is sorted by key, so streets with the same key stand together and form one
  // index entry: the key, the number of streets and the offset of the first.
  for (std::size_t i = 0; i < plan.order.size();) {
    const char key = plan.keys[plan.order[i]];
    std::size_t j = i;
    while (j < plan.order.size() && plan.keys[plan.order[j]] == key) ++j;
    streetBlock.U8(static_cast<std::uint8_t>(key)).U16LE(static_cast<std::uint16_t>(j - i));
    streetBlock.I32LE(static_cast<std::int32_t>(entryOffset[plan.order[i]]));
    i = j;
  }
  // Includes the phonetic index at the end of the block, not just the street entries.
  fincLength = static_cast<std::int32_t>(streetBlock.size());
  largest.streetBlock = std::max<std::int64_t>(largest.streetBlock, fincLength);

  // Street index: each alias block and the street that owns it.
  std::vector<std::pair<std::int32_t, std::int32_t>> streetIndex;
  for (const std::size_t s : plan.order) {
    const CasStreet& street = area.streets[s];
    for (std::size_t l = 0; l < street.locations.size(); ++l) {
      const CasLocation& loc = street.locations[l];
      // An empty alias block has the same offset as the block after it, so listing it would make
      // that offset belong to two streets.
      if (loc.type == 0 || loc.type == 7 || blocks[s][l].length == 0) continue;
      streetIndex.emplace_back(static_cast<std::int32_t>(blocks[s][l].offset), static_cast<std::int32_t>(entryOffset[s]));
    }
  }
  std::sort(streetIndex.begin(), streetIndex.end());

  // Base-to-alias table.
  std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> baseToAlias;
  for (const std::size_t s : plan.order) {
    const CasStreet& street = area.streets[s];
    for (std::size_t l = 0; l < street.locations.size(); ++l) {
      const CasLocation& loc = street.locations[l];
      if (loc.aliasLocations.empty()) continue;
      std::vector<std::int32_t> ids;
      for (const CasLocationRef& ref : loc.aliasLocations) {
        // The table stores bare location offsets with no area number, so base and alias must share
        // this finance area.
        if (ref.financeArea >= 0 && ref.financeArea != static_cast<std::int32_t>(code)) {
          Invalid("a base location's alias in another finance area");
        }
        CheckRef(cas, static_cast<std::int32_t>(code), ref);
        ids.push_back(LocationOffset(plan, ref.street, ref.location));
      }
      if (ids.size() > 0xFFFF) Invalid("a base location with more than 65,535 aliases");
      baseToAlias.emplace_back(LocationOffset(plan, static_cast<std::int32_t>(s), static_cast<std::int32_t>(l)), ids);
    }
  }
  std::sort(baseToAlias.begin(), baseToAlias.end());

  // Assemble: header, directory, street block, locations, ZIP+4 area, alias
  // area, street index, base-to-alias table.
  const std::size_t f = w.size();
  // Adds up the positions of the parts before the first byte is written. The order and entry sizes
  // here must match the writes below: 6 bytes for a directory entry, 8 for a street index entry.
  std::size_t at = kFinanceHeaderSize;
  const std::size_t directory = at;
  at += plan.directory.size() * 6;
  const std::size_t streetOffset = at;
  at += streetBlock.size();
  const std::size_t locationOffset = at;
  at += locations.size();
  const std::size_t zip4Offset = at;
  at += zip4.size();
  const std::size_t aliasOffset = at;
  at += alias.size();
  const std::size_t indexOffset = at;
  at += streetIndex.size() * 8;
  const std::size_t baseOffset = at;
  w.U16LE(area.reserved);
  for (const std::size_t v : {directory, streetOffset, locationOffset, zip4Offset, aliasOffset, indexOffset, baseOffset}) {
    w.U32LE(static_cast<std::uint32_t>(v));
  }
  const std::size_t baseEndField = w.size();
  w.U32LE(0);
  for (const std::int32_t offset : plan.directory) w.U16LE(0).I32LE(offset);
  w.Bytes(streetBlock.bytes()).Bytes(locations.bytes()).Bytes(zip4.bytes()).Bytes(alias.bytes());
  for (const auto& [block, entry] : streetIndex) w.I32LE(block).I32LE(entry);
  // Without aliases not even a count is written, so the table's offset equals the end offset and
  // shows it to be empty.
  if (!baseToAlias.empty()) {
    w.I32LE(static_cast<std::int32_t>(baseToAlias.size()));
    for (const auto& [base, ids] : baseToAlias) {
      w.I32LE(base).U16LE(static_cast<std::uint16_t>(ids.size()));
      for (const std::int32_t id : ids) w.I32LE(id);
    }
  }
  w.PatchU32LE(baseEndField, static_cast<std::uint32_t>(w.size() - f));

  // The header holds offsets from the block start; the layout holds positions in the whole output,
  // hence the added f.
  layout.block = f;
  layout.zipDirectory = f + directory;
  layout.streetBlock = f + streetOffset;
  layout.phoneticIndex = f + streetOffset + static_cast<std::size_t>(phoneticStart);
  layout.locationArea = f + locationOffset;
  layout.zip4Area = f + zip4Offset;
  layout.aliasArea = f + aliasOffset;
  layout.streetIndex = f + indexOffset;
  layout.baseToAlias = f + baseOffset;
  layout.end = w.size();
  // The layout follows the order of the description, while the bytes follow the phonetic order.
  for (std::size_t s = 0; s < streets; ++s) {
    CasStreetLayout& sl = layout.streets[s];
    sl.entry = layout.streetBlock + entryOffset[s];
    sl.streetId = LocationOffset(plan, static_cast<std::int32_t>(s), 0);
    sl.directoryIndex = plan.streetDirectory[s];
    const CasStreet& street = area.streets[s];
    for (std::size_t l = 0; l < street.locations.size(); ++l) {
      const Block& block = blocks[s][l];
      CasLocationLayout ll;
      ll.source = LocationOffset(plan, static_cast<std::int32_t>(s), static_cast<std::int32_t>(l));
      ll.record = layout.locationArea + static_cast<std::size_t>(ll.source);
      const bool records = street.locations[l].type == 0 || street.locations[l].type == 7;
      ll.block = (records ? layout.zip4Area : layout.aliasArea) + block.offset;
      ll.blockLength = block.length;
      ll.recordCount = block.records;
      sl.locations.push_back(ll);
    }
  }
}

// Plans the areas, adds the directory entries that aliases need, writes the header and index
// sections, and then writes the finance blocks while patching their index entries. The plans must
// be complete before the first block, as a block can refer to a later area.
void WriteZip4Area(ByteWriter& w, const AddressCas& cas, const WordTable& words, CasLayout& layout) {
  const std::size_t b = w.size();
  layout.zip4 = b;
  const std::size_t areas = cas.financeAreas.size();
  if (areas > 0xFFFF) Invalid("more than 65,535 finance areas");

  // Plans: street order by phonetic key, location runs and ZIP directories.
  std::vector<AreaPlan> plans(areas);
  for (std::size_t a = 0; a < areas; ++a) {
    const CasFinanceArea& area = cas.financeAreas[a];
    AreaPlan& plan = plans[a];
    const std::size_t streets = area.streets.size();
    plan.keys.resize(streets);
    plan.runStart.resize(streets);
    plan.streetDirectory.resize(streets);
    for (std::size_t s = 0; s < streets; ++s) {
      plan.keys[s] = PhoneticKeyOf(area.streets[s].phoneticKey, area.streets[s].name, cas);
      plan.order.push_back(s);
    }
    // Stable, so streets with the same key keep the order of the description.
    std::stable_sort(plan.order.begin(), plan.order.end(),
                     [&](std::size_t x, std::size_t y) { return plan.keys[x] < plan.keys[y]; });
    std::int32_t run = 0;
    for (const std::size_t s : plan.order) {
      // Runs follow one another without gaps. Streets with 2, 0 and 3 locations start at records
      // 0, 2 and 2, which makes their directory offsets 0, 36 and 36.
      plan.runStart[s] = run;
      plan.streetDirectory[s] = static_cast<std::uint16_t>(plan.directory.size());
      plan.directory.push_back(run * static_cast<std::int32_t>(kLocationSize));
      run += static_cast<std::int32_t>(area.streets[s].locations.size());
    }
    // The street entry keeps two bits of this word for its word code, leaving 30 for the offset.
    if (std::int64_t{run} * static_cast<std::int64_t>(kLocationSize) > 0x3FFFFFFF) {
      Invalid("a finance area's location records pass the 30-bit street id");
    }
  }
  for (std::size_t a = 0; a < areas; ++a) {
    for (const CasStreet& street : cas.financeAreas[a].streets) {
      for (const CasLocation& loc : street.locations) {
        // Type 2 aliases refer to directory entries, and the streets have one just for their first
        // location. Targets further along a street get an extra entry here, shared by the aliases
        // that name the same place.
        if (loc.type != 2) continue;
        for (const CasAlias& alias : loc.aliases) {
          const std::int32_t target = alias.target.financeArea < 0 ? static_cast<std::int32_t>(a) : alias.target.financeArea;
          CheckRef(cas, target, alias.target);
          if (alias.target.location == 0) continue;
          AreaPlan& plan = plans[static_cast<std::size_t>(target)];
          const auto key = std::make_pair(alias.target.street, alias.target.location);
          if (plan.extraDirectory.count(key) == 0) {
            // The index is the size before the push, so the two lines must stay in this order.
            plan.extraDirectory[key] = static_cast<std::uint16_t>(plan.directory.size());
            plan.directory.push_back(LocationOffset(plan, alias.target.street, alias.target.location));
          }
        }
      }
    }
  }
  // Indexes were cut to 16 bits above, before the final size was known. Checking here rejects a
  // directory in which one could have wrapped.
  for (const AreaPlan& plan : plans) {
    if (plan.directory.size() > 0xFFFF) Invalid("a ZIP directory of more than 65,535 entries");
  }

  // ZIP entries: each run of consecutive locations of one ZIP Code.
  struct ZipEntry {
    std::uint16_t code, index;
    std::uint8_t count, first;
  };
  std::map<std::int32_t, std::vector<ZipEntry>> zipEntries;
  for (std::size_t a = 0; a < areas; ++a) {
    const CasFinanceArea& area = cas.financeAreas[a];
    if (!area.hasData) continue;
    for (const std::size_t s : plans[a].order) {
      const auto& locs = area.streets[s].locations;
      for (std::size_t l = 0; l < locs.size();) {
        std::size_t end = l;
        while (end < locs.size() && locs[end].zip == locs[l].zip) ++end;
        // Location records may hold numbers up to 24 bits; those beyond the five-digit codes get
        // no ZIP entry.
        if (locs[l].zip >= 0 && locs[l].zip < kZipCodes) {
          // The count field receives the end of the run, measured from the street's first
          // location, not the run's own length. ZIP Codes 10001, 10001, 10002 give (count 2, first
          // 0) and (count 3, first 2). Both fit a byte because WriteFinanceBlock refuses a street
          // of more than 255 locations.
          zipEntries[locs[l].zip].push_back({static_cast<std::uint16_t>(a), plans[a].streetDirectory[s],
                                             static_cast<std::uint8_t>(end), static_cast<std::uint8_t>(l)});
        }
        l = end;
      }
    }
  }

  // Header, "FINC", "UZIP".
  w.Bytes("QV42").I32LE(2).Bytes("ZIP4").U32LE(0);
  const std::size_t headerFields = w.size();
  // Six fields, patched at the very end: the offsets of "FINC" and "UZIP" and the four maxima.
  w.Fill(24);
  layout.finc = w.size();
  std::size_t at = BeginCountedSection(w, 2, "FINC", static_cast<std::uint32_t>(areas));
  const std::size_t fincEntries = w.size();
  w.Fill(areas * 12);
  EndSection(w, at);
  layout.uzip = w.size();
  // The section's count field carries the longest list of entries under one ZIP Code, not the
  // number of ZIP Codes.
  std::size_t most = 0;
  for (const auto& [zip, entries] : zipEntries) most = std::max(most, entries.size());
  at = BeginCountedSection(w, 2, "UZIP", static_cast<std::uint32_t>(most));
  const std::size_t zipTable = w.size();
  // An offset of -1 with length 0xFFFF marks a ZIP Code without entries; those that have some are
  // patched in the loop below.
  for (std::int32_t z = 0; z < kZipCodes; ++z) w.I32LE(-1).U16LE(0xFFFF);
  for (const auto& [zip, entries] : zipEntries) {
    if (entries.size() > 0xFFFF) Invalid("a ZIP Code with more than 65,535 ZIP entries");
    w.PatchU32LE(zipTable + static_cast<std::size_t>(zip) * 6, static_cast<std::uint32_t>(w.size() - at));
    w.PatchU16LE(zipTable + static_cast<std::size_t>(zip) * 6 + 4, static_cast<std::uint16_t>(entries.size()));
    for (const ZipEntry& e : entries) w.U16LE(e.code).U16LE(e.index).U8(e.count).U8(e.first);
  }
  EndSection(w, at);

  // Finance blocks.
  Largest largest;
  layout.financeAreas.assign(areas, {});
  for (std::size_t a = 0; a < areas; ++a) {
    const std::size_t entry = fincEntries + a * 12;
    if (!cas.financeAreas[a].hasData) {
      // An area without data is marked by two words of all ones; its third word stays 0 and its
      // layout stays empty.
      w.PatchU32LE(entry, 0xFFFFFFFFu);
      w.PatchU32LE(entry + 4, 0xFFFFFFFFu);
      continue;
    }
    std::int32_t streetLength = 0;
    std::int32_t phoneticStart = 0;
    const std::size_t f = w.size();
    WriteFinanceBlock(w, cas, a, plans, words, layout.financeAreas[a], largest, streetLength, phoneticStart);
    w.PatchU32LE(entry, static_cast<std::uint32_t>(f - b));
    w.PatchU32LE(entry + 4, static_cast<std::uint32_t>(streetLength));
    w.PatchU32LE(entry + 8, static_cast<std::uint32_t>(phoneticStart));
  }
  for (const auto& [zip, entries] : zipEntries) {
    for (const ZipEntry& e : entries) largest.locationRun = std::max<std::int64_t>(largest.locationRun, e.count);
  }

  w.PatchU32LE(b + 12, static_cast<std::uint32_t>(w.size() - b));
  w.PatchU32LE(headerFields, static_cast<std::uint32_t>(layout.finc - b));
  w.PatchU32LE(headerFields + 4, static_cast<std::uint32_t>(layout.uzip - b));
  w.PatchU32LE(headerFields + 8, static_cast<std::uint32_t>(largest.streetBlock));
  w.PatchU32LE(headerFields + 12, static_cast<std::uint32_t>(largest.locationRun));
  w.PatchU32LE(headerFields + 16, static_cast<std::uint32_t>(largest.zip4Block));
  w.PatchU32LE(headerFields + 20, static_cast<std::uint32_t>(largest.aliasBlock));
}

}  // namespace

std::vector<CasKey> CasKeys(std::string_view words) {
  std::vector<CasKey> keys;
  // The vector made by SplitWords lives until the loop ends, so its strings can be moved into the
  // keys instead of copied.
  for (std::string& w : SplitWords(words)) keys.emplace_back(std::move(w));
  return keys;
}

// Gives the id that follows from the spelling alone, or -1 for a word that needs a table entry.
// "42" yields 42 and "21ST" yields 1000001 + 21 = 1000022. Collecting, writing and the lookup on
// the result share this function, so they agree on what is a text.
std::int32_t CasNumberOrOrdinalId(std::string_view word) {
  if (word.empty() || word[0] < '0' || word[0] > '9') return -1;
  if (AllDigits(word)) {
    if (word.size() > 7) return -1;
    const unsigned long n = std::stoul(std::string(word));
    // "1000000" has seven digits and gets past the length test, but its value is too high, so it
    // is treated as a text.
    return n <= 999999 ? static_cast<std::int32_t>(n) : -1;
  }
  if (word.size() < 3) return -1;
  const std::string_view suffix = word.substr(word.size() - 2);
  const std::string_view digits = word.substr(0, word.size() - 2);
  // The suffix is not matched against the number, so "2TH" gets the same id as "2ND".
  if (suffix != "TH" && suffix != "ST" && suffix != "ND" && suffix != "RD") return -1;
  if (!AllDigits(digits) || digits.size() > 4) return -1;
  const unsigned long n = std::stoul(std::string(digits));
  // The highest ordinal, 499, gives 1000500, one below the first text id.
  return n <= 499 ? static_cast<std::int32_t>(1000001 + n) : -1;
}

// Answers as the writer's own lookup does, but returns -1 for an unknown word instead of throwing.
std::int32_t WrittenAddressCas::WordId(std::string_view word) const {
  const std::int32_t number = CasNumberOrOrdinalId(word);
  if (number >= 0) return number;
  const auto it = textIds.find(std::string(word));
  return it == textIds.end() ? -1 : it->second;
}

std::vector<std::int32_t> WrittenAddressCas::WordIds(std::string_view words) const {
  std::vector<std::int32_t> ids;
  for (const std::string& w : SplitWords(words)) ids.push_back(WordId(w));
  return ids;
}

// The words must be gathered and numbered before the first area is written, since the areas store
// ids. The file head is written with empty offsets, which are patched once the three areas have
// their places.
WrittenAddressCas WriteAddressCas(const AddressCas& cas) {
  WordTable words;
  CollectWords(words, cas);
  words.Finish();

  WrittenAddressCas out;
  ByteWriter w;
  FilePrefix prefix;
  prefix.head = {cas.version, "CASS", cas.dataDate, 0, cas.releaseDate};
  WriteFilePrefix(w, prefix);
  WriteStringTableArea(w, cas.strings, words, out.layout);
  WriteCityState(w, cas, words, out.layout);
  WriteZip4Area(w, cas, words, out.layout);

  // The three offsets start four bytes earlier in a version 1 head. They are stored as string
  // table, ZIP+4, City-State, although the City-State block is written before the ZIP+4 area.
  const std::size_t offsets = cas.version == 1 ? 16 : 20;
  w.PatchU32LE(offsets, static_cast<std::uint32_t>(out.layout.stringTable));
  w.PatchU32LE(offsets + 4, static_cast<std::uint32_t>(out.layout.zip4));
  w.PatchU32LE(offsets + 8, static_cast<std::uint32_t>(out.layout.cityState));
  PatchFileLength(w);
  out.bytes = w.Take();
  out.textIds = words.ids();
  return out;
}

// Produces just the string table, so the ids cover the words of that table alone. In bare form the
// output starts directly with the area; otherwise a version 4 head goes in front.
WrittenAddressCas WriteStringTableFile(const CasStringTable& strings, bool bare, PackedDate dataDate,
                                       PackedDate releaseDate) {
  WordTable words;
  CollectStringTableWords(words, strings);
  words.Finish();

  WrittenAddressCas out;
  ByteWriter w;
  if (!bare) {
    FilePrefix prefix;
    prefix.head = {4, "CASS", dataDate, 0, releaseDate};
    WriteFilePrefix(w, prefix);
  }
  WriteStringTableArea(w, strings, words, out.layout);
  if (!bare) {
    w.PatchU32LE(20, static_cast<std::uint32_t>(out.layout.stringTable));
    // Both other areas are absent, so their offsets point at the end of the file.
    w.PatchU32LE(24, static_cast<std::uint32_t>(w.size()));
    w.PatchU32LE(28, static_cast<std::uint32_t>(w.size()));
    PatchFileLength(w);
  }
  out.bytes = w.Take();
  out.textIds = words.ids();
  return out;
}

}  // namespace testkit
