/*
 * Builds the address change files of a LACSLink set and writes them to a folder. Ranges are packed
 * into 26-byte records that refer to street names, numbers and other texts by record number, and
 * Rv9Components hands out those numbers as the ranges are encoded. All ranges therefore have to be
 * packed before a component file is produced. Confirmed delivery points go into a bit table
 * instead, keyed with their translated add-on. Values without a code raise an exception, so a set
 * with one produces no files.
 */
#include "testing/lacslink_reverse9_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "testing/dpv_set_writer.h"
#include "testing/tarnwick_record_files.h"

namespace testkit {

namespace {

// The order is the encoding: a character's place is its code, from 0 for a blank to 39 for Z.
// Forty codes let three characters fit in two bytes, as 40 cubed is 64000.
constexpr std::string_view kRv9Alphabet = " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kRv9RecordTypes = " FGHPRS";
constexpr std::string_view kRv9OddEven = " BEO";
// The index is the packed code, so entries must not be reordered, and the count of nine is the
// multiplier used in Rv9Record.
const std::vector<std::string> kRv9Directionals = {"", "E", "N", "NE", "NW", "S", "SE", "SW", "W"};

struct Rv9Component {
  std::string name;
  // Width in characters before packing. A width of 28 packs into nine pairs and one single byte,
  // 19 bytes in all.
  std::size_t textWidth;
};
const Rv9Component kRv9StreetNames{"llk_nam.dat", 28};
const Rv9Component kRv9Suffixes{"llk_suf.dat", 4};
const Rv9Component kRv9Routes{"llk_crd.dat", 4};
const Rv9Component kRv9LastLines{"llk_lln.dat", 6};
const Rv9Component kRv9Primaries{"llk_pno.dat", 10};
const Rv9Component kRv9Descriptors{"llk_dsc.dat", 4};
const Rv9Component kRv9Secondaries{"llk_sno.dat", 8};

std::uint64_t Rv9Index(std::string_view table, char c) {
  const std::size_t at = table.find(c);
  // Also stops lower-case letters, which have no code here.
  if (at == std::string_view::npos) throw std::invalid_argument("no code for a character of a range");
  return at;
}

std::uint64_t Rv9Directional(const std::string& text) {
  const auto at = std::find(kRv9Directionals.begin(), kRv9Directionals.end(), text);
  if (at == kRv9Directionals.end()) throw std::invalid_argument("no code for directional " + text);
  return static_cast<std::uint64_t>(at - kRv9Directionals.begin());
}

// The component files' texts in order of first use.
class Rv9Components {
 public:
  // The record number of the text (0 for a blank one).
  std::uint64_t Number(const Rv9Component& component, const std::string& text) {
    // Record 0 stands for no text, so blanks take up no record in the component file.
    if (text.find_first_not_of(' ') == std::string::npos) return 0;
    std::vector<std::string>& texts = texts_[component.name];
    // Compared at full width, so texts that differ only in blanks at the end share one number.
    const std::string padded = FixedText(text, component.textWidth);
    const auto at = std::find(texts.begin(), texts.end(), padded);
    // Numbers count from 1. MAIN, OAK, MAIN as the first street names give 1, 2, 1.
    if (at != texts.end()) return static_cast<std::uint64_t>(at - texts.begin()) + 1;
    texts.push_back(padded);
    return texts.size();
  }
  std::string File(const Rv9Component& component) const {
    std::string bytes;
    const auto found = texts_.find(component.name);
    // A component that no range used gives an empty file.
    if (found == texts_.end()) return bytes;
    for (const std::string& text : found->second) bytes += LacsLinkPackedText(text, component.textWidth);
    return bytes;
  }

 private:
  std::map<std::string, std::vector<std::string>> texts_;
};

std::string Rv9Record(const LacsLinkRange& range, Rv9Components& components) {
  // Each step multiplies by the number of values the next part can take, so a reader takes the
  // parts off from the last one back. Pre-directional N (2) and record type S (6) end in 2 * 7 + 6
  // = 20; 20 % 7 gives 6 and 20 / 7 gives 2. A part has to stay below its multiplier or it spills
  // into the one before, which leaves room for 24 different descriptors.
  std::uint64_t a = range.addOnLow;
  a = a * 420000 + components.Number(kRv9Primaries, range.primaryLow);
  a = a * 4 + Rv9Index(kRv9OddEven, range.primaryOddEven);
  a = a * 25 + components.Number(kRv9Descriptors, range.secondaryDescriptor);
  a = a * 200000 + components.Number(kRv9Secondaries, range.secondaryLow);
  a = a * 9 + Rv9Directional(range.preDirectional);
  a = a * 7 + Rv9Index(kRv9RecordTypes, range.recordType);
  std::uint64_t b = range.addOnHigh;
  // High numbers draw on the same component files as the low ones, so a range with equal ends
  // stores its text once.
  b = b * 420000 + components.Number(kRv9Primaries, range.primaryHigh);
  b = b * 200000 + components.Number(kRv9Secondaries, range.secondaryHigh);
  b = b * 4 + Rv9Index(kRv9OddEven, range.secondaryOddEven);
  b = b * 210 + components.Number(kRv9Suffixes, range.suffix);
  b = b * 9 + Rv9Directional(range.postDirectional);
  // Written in six bytes, which holds about four million street names above the routes and last
  // lines.
  std::uint64_t s = components.Number(kRv9StreetNames, range.streetName);
  s = s * 2000 + components.Number(kRv9Routes, range.carrierRoute);
  s = s * 35000 + components.Number(kRv9LastLines, range.lastLine);
  const auto zip4 = static_cast<std::uint32_t>(std::stoul(range.zip4));
  return BigEndianField(zip4, 4) + BigEndianField(a, 8) + BigEndianField(b, 8) + BigEndianField(s, 6);
}

std::string Rv9TranslatedAddOn(const std::string& zip4, const std::map<std::string, std::uint16_t>& translations) {
  // Anything other than nine digits gets a zero add-on, and the translations are not searched.
  if (zip4.size() != 9 || zip4.find_first_not_of("0123456789") != std::string::npos) return "0000";
  const auto found = translations.find(zip4);
  if (found == translations.end()) return zip4.substr(5, 4);
  char text[8];
  // Keeps leading zeros, so add-on 7 becomes 0007.
  std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(found->second));
  return std::string(text, 4);
}

std::uint32_t Rv9Window(const DpvDigest& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

std::string Rv9BitTable(const LacsLinkAddressChangeSet& set) {
  // Zero needs its own test because it passes the bit test, and the mask would then wrap to all
  // ones.
  if (set.bitTableBytes == 0 || (set.bitTableBytes & (set.bitTableBytes - 1)) != 0) {
    throw std::invalid_argument("the bit table's size is a power of two");
  }
  std::string table(set.bitTableBytes, '\0');
  const std::uint32_t mask = set.bitTableBytes - 1;
  for (const LacsLinkConfirmedPoint& point : set.confirmed) {
    const auto key = LacsLinkPointKey(point, set.translations);
    const DpvDigest d = DpvKeyDigest(key.data(), key.size(), set.digest);
    for (std::size_t at = 0; at <= 16; at += 2) {
      auto& cell = table[Rv9Window(d, at) & mask];
      // The top three bits of the window's first byte pick the bit: 0xE0 gives 7 and sets 0x01.
      // Points that share a byte add their bits to it.
      cell = static_cast<char>(static_cast<std::uint8_t>(cell) | (0x80u >> (d[at] >> 5)));
    }
  }
  return table;
}

}  // namespace

std::string LacsLinkPackedText(const std::string& text, std::size_t width) {
  const std::string padded = FixedText(text, width);
  std::string bytes;
  std::size_t at = 0;
  for (; at + 3 <= width; at += 3) {
    // "A1 " has codes 14, 5 and 0, which make 22400 + 200 + 0 = 22600, or bytes 0x58 0x48.
    const std::uint64_t word = Rv9Index(kRv9Alphabet, padded[at]) * 1600 + Rv9Index(kRv9Alphabet, padded[at + 1]) * 40 +
                               Rv9Index(kRv9Alphabet, padded[at + 2]);
    bytes += BigEndianField(word, 2);
  }
  // The one or two characters left over take a whole byte each.
  for (; at < width; ++at) bytes += static_cast<char>(Rv9Index(kRv9Alphabet, padded[at]));
  return bytes;
}

std::array<std::uint8_t, 8> LacsLinkPointKey(const LacsLinkConfirmedPoint& point,
                                             const std::map<std::string, std::uint16_t>& translations) {
  // The point keeps its own ZIP+4 in the fields; only the add-on passed beside them is translated.
  const DpvAddressFields fields{point.zip4, point.primary, point.descriptor, point.secondary};
  return DpvKeyBytes(DpvDeliveryPointKey(fields, Rv9TranslatedAddOn(point.zip4, translations)));
}

std::map<std::string, std::string> LacsLinkAddressChangeFiles(const LacsLinkAddressChangeSet& set) {
  Rv9Components components;
  std::vector<std::string> records;
  for (const LacsLinkRange& range : set.ranges) records.push_back(Rv9Record(range, components));
  // Raw ranges skip the packing and register no texts, so their fields can hold numbers that no
  // component record backs.
  for (const LacsLinkRawRange& raw : set.rawRanges) {
    records.push_back(BigEndianField(raw.zip4, 4) + BigEndianField(raw.a, 8) + BigEndianField(raw.b, 8) +
                      BigEndianField(raw.s, 6));
  }
  std::map<std::string, std::string> files;
  files["llk_rv9.esd"] = SortedTable(records, 0, 4);
  for (const Rv9Component* c : {&kRv9StreetNames, &kRv9Suffixes, &kRv9Routes, &kRv9LastLines, &kRv9Primaries,
                                &kRv9Descriptors, &kRv9Secondaries}) {
    files[c->name] = components.File(*c);
    const auto extra = set.extraComponents.find(c->name);
    if (extra != set.extraComponents.end()) {
      // Extra records go in as given, after the numbered ones, so the numbers already stored in
      // ranges stay valid.
      for (const std::string& record : extra->second) files[c->name] += record;
    }
  }
  std::vector<std::string> sides;
  for (const auto& [zip4, side] : set.sides) sides.push_back(LeftRightRecord(zip4, side));
  files["llk_leftrite.txt"] = SortedTable(sides, 0, 9);
  std::vector<std::string> translations;
  for (const auto& [zip4, addOn] : set.translations) {
    // The ZIP+4 is turned from text to a number here, so a key that does not start with a number
    // throws.
    translations.push_back(LcdRecord(static_cast<std::uint32_t>(std::stoul(zip4)), addOn));
  }
  files["llk_lcd"] = SortedTable(translations, 0, 4);
  std::vector<std::string> lastLines;
  for (const LacsLinkCity& c : set.lastLineCities) {
    lastLines.push_back(LastLineCityStateRecord(c.key, c.state, c.abbreviation, c.city));
  }
  files["llk_cln.dat"] = SortedTable(lastLines, 0, 6);
  std::vector<std::string> zips;
  for (const LacsLinkCity& c : set.zipCities)
    zips.push_back(ZipCrossCityStateRecord(c.key, c.state, c.city, c.abbreviation));
  files["llk_czp.dat"] = SortedTable(zips, 0, 5);
  files["llk.hsa"] = Rv9BitTable(set);
  for (const std::string& name : set.omitted) files.erase(name);
  return files;
}

void WriteLacsLinkAddressChangeSet(const LacsLinkAddressChangeSet& set, const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : LacsLinkAddressChangeFiles(set)) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Writing to a stream that failed to open also sets its error state, so this catches a bad
    // path as well as a failed write.
    if (!out) throw std::runtime_error("cannot write " + name);
  }
}

}  // namespace testkit
