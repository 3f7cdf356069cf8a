/*
 * Produces a set of DPV lookup files from a list of points. AddonDpvSetFiles turns each point into
 * a key, hashes it, and uses windows of the digest to pick cells in the membership, byte and
 * nibble tables, then joins the tables with their headers. The byte and nibble maps are read back
 * before the result is returned, so a clash raises an exception. WriteAddonDpvSet puts the files
 * into a folder.
 */
#include "testing/dpv_set_writer.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "testing/sha256.h"

namespace testkit {
namespace {

constexpr std::size_t kPrimaryWidth = 10;
constexpr std::size_t kDesignatorWidth = 5;
constexpr std::size_t kSecondaryWidth = 10;

std::string Padded(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool AllBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

void ShiftLeft(std::string& field) {
  field.erase(0, 1);
  field.push_back(' ');
}

// Strips leading zeros and blanks first, since the later tests look at the start of the field.
// EAST becomes E, and 1/2 on its own becomes 9/9. The limit of ten shifts ends the loop for a
// blank field.
std::string KeyedSecondary(std::string s) {
  for (int i = 0; i < 10 && (s[0] == '0' || s[0] == ' '); ++i) ShiftLeft(s);
  for (const char* word : {"EAST    ", "WEST    ", "NORTH   ", "SOUTH   ", "UPPER   ", "LOWER   "}) {
    if (s.compare(0, 8, word) == 0) {
      s.replace(0, 8, std::string(1, word[0]) + std::string(7, ' '));
      break;
    }
  }
  if (s[0] == '1' && !IsUpper(s[1]) && !IsDigit(s[1]) && s[2] == '2' && AllBlank(s.substr(3))) {
    s[0] = '9';
    s[2] = '9';
  }
  return s;
}

std::string KeyedPrimary(std::string p) {
  while (!AllBlank(p) && (p[0] == '0' || p[0] == ' ')) ShiftLeft(p);
  static const std::map<std::string, std::string> kRepeated = {
      {"1111", "2345"}, {"2222", "3456"}, {"3333", "4567"}, {"4444", "5678"}, {"5555", "6789"},
      {"6666", "2345"}, {"7777", "3456"}, {"8888", "4567"}, {"9999", "5678"}};
  // Only the first four characters are looked up, so 11115 becomes 23455.
  const auto repeated = kRepeated.find(p.substr(0, 4));
  if (repeated != kRepeated.end()) p.replace(0, 4, repeated->second);
  if (IsDigit(p[0]) && AllBlank(p.substr(1))) {
    p[1] = '0';
    p[2] = '0';
  }
  const bool hasOther = std::any_of(p.begin(), p.end(), [](char c) { return !IsDigit(c) && c != ' '; });
  if (hasOther) {
    // Looks for a blank, 1, a separator and 2: 12 1/2 becomes 12 9/9.
    for (int j = 9; j >= 4; --j) {
      if (p[j] == '2' && !IsUpper(p[j - 1]) && !IsDigit(p[j - 1]) && p[j - 2] == '1' && p[j - 3] == ' ') {
        p[j - 2] = '9';
        p[j] = '9';
      }
    }
  }
  return p;
}

int LetterCode(char c) { return c == ' ' ? 0 : c - 'A' + 1; }

// The digest is 20 bytes, so k may go up to 16 here and up to 17 in Window24.
std::uint32_t Window32(const DpvDigest& d, int k) {
  return static_cast<std::uint32_t>(d[k]) << 24 | static_cast<std::uint32_t>(d[k + 1]) << 16 |
         static_cast<std::uint32_t>(d[k + 2]) << 8 | d[k + 3];
}

std::uint32_t Window24(const DpvDigest& d, int k) {
  return static_cast<std::uint32_t>(d[k]) << 16 | static_cast<std::uint32_t>(d[k + 1]) << 8 | d[k + 2];
}

void SetMember(std::vector<std::uint8_t>& table, const DpvDigest& d) {
  // The mask works as a modulo only when the table size is a power of two.
  const std::uint32_t mask = static_cast<std::uint32_t>(table.size()) - 1;
  // Sets one bit for each of nine windows, as a Bloom filter does, so members may share bits. The
  // top three bits of d[k] pick the bit: 0x60 >> 5 is 3, which gives 0x10.
  for (int k = 0; k <= 16; k += 2) table[Window32(d, k) & mask] |= static_cast<std::uint8_t>(0x80u >> (d[k] >> 5));
}

// The byte-map cell read first for a digest: the first window inside the
// table whose cell is not empty, else the first window inside it.
void SetByteValue(std::vector<std::uint8_t>& table, const DpvDigest& d, std::uint8_t value) {
  // Uses the first window inside the table and tries no later one: a cell holding a different
  // value throws. 0 and 0xFF count as free.
  for (int k = 0; k < 18; ++k) {
    const std::uint32_t p = Window24(d, k);
    if (p >= table.size()) continue;
    if (table[p] != 0 && table[p] != 0xFF && table[p] != value) throw std::runtime_error("byte map cell taken");
    table[p] = value;
    return;
  }
  throw std::runtime_error("no byte-map window inside the table");
}

// Passes over windows outside the table and cells holding 0 or 0xFF; a result of 0 means nothing
// was found.
std::uint8_t ReadByteValue(const std::vector<std::uint8_t>& table, const DpvDigest& d) {
  for (int k = 0; k < 18; ++k) {
    const std::uint32_t p = Window24(d, k);
    const std::uint8_t v = p < table.size() ? table[p] : 0;
    if (v != 0 && v != 0xFF) return v;
  }
  return 0;
}

// Each byte holds two codes. The window without its low four bits is the byte index, and bit 3
// picks the half: 0x12B leads to byte 18, low half.
void SetNibble(std::vector<std::uint8_t>& table, const DpvDigest& d, std::uint8_t code) {
  for (int k = 0; k < 17; ++k) {
    const std::uint32_t w = Window32(d, k);
    const std::uint32_t p = w >> 4;
    if (p >= table.size()) continue;
    const bool low = (w & 0x8u) != 0;
    const std::uint8_t old = low ? table[p] & 0x0F : table[p] >> 4;
    if (old != 0 && old != 15 && old != code) throw std::runtime_error("nibble cell taken");
    table[p] = low ? static_cast<std::uint8_t>((table[p] & 0xF0) | code)
                   : static_cast<std::uint8_t>((table[p] & 0x0F) | code << 4);
    return;
  }
  throw std::runtime_error("no nibble-map window inside the table");
}

std::uint8_t ReadNibble(const std::vector<std::uint8_t>& table, const DpvDigest& d) {
  for (int k = 0; k < 17; ++k) {
    const std::uint32_t w = Window32(d, k);
    const std::uint32_t p = w >> 4;
    const std::uint8_t byte = p < table.size() ? table[p] : 0;
    const std::uint8_t n = (w & 0x8u) != 0 ? byte & 0x0F : byte >> 4;
    if (n != 0 && n != 15) return n;
  }
  return 0;
}

DpvDigest PointDigest(const AddonDpvSet& set, const DpvPoint& point) {
  const std::string addOn = DpvTranslatedAddOn(set.translations, point.address.zip4);
  const auto key = DpvKeyBytes(DpvDeliveryPointKey(point.address, addOn));
  return DpvKeyDigest(key.data(), key.size(), set.header.digest);
}

// SetMember's mask needs a power of two, which doubling preserves, so membershipBytes must be one
// already; zero would never grow. From 1024 bytes, 300 members at 8 bytes each need 2400 and get
// 4096.
std::uint32_t MembershipTableBytes(const AddonDpvSet& set, std::size_t members) {
  std::uint64_t bytes = set.membershipBytes;
  while (bytes < static_cast<std::uint64_t>(members) * set.bytesPerMember) bytes *= 2;
  return static_cast<std::uint32_t>(bytes);
}

std::vector<std::uint8_t> MembershipTable(const AddonDpvSet& set, const std::vector<DpvDigest>& digests) {
  std::vector<std::uint8_t> table(MembershipTableBytes(set, digests.size()), 0);
  for (const DpvDigest& d : digests) SetMember(table, d);
  return table;
}

// A file named in headers gets its own header, otherwise the set's. The reference is valid only as
// long as set lives.
const AddonHeader& HeaderOf(const AddonDpvSet& set, const std::string& name) {
  const auto found = set.headers.find(name);
  return found == set.headers.end() ? set.header : found->second;
}

}  // namespace

DpvDigest DpvKeyDigest(const void* key, std::size_t length, AddonDigest digest) {
  DpvDigest out{};
  if (digest == AddonDigest::kSha256) {
    // SHA-256 is cut to the size of DpvDigest, so both choices yield the same length.
    const Sha256Digest full = Sha256(key, length);
    std::copy_n(full.begin(), out.size(), out.begin());
  } else {
    ::SHA1(static_cast<const unsigned char*>(key), length, out.data());
  }
  return out;
}

std::uint64_t DpvDeliveryPointKey(const DpvAddressFields& fields, const std::string& addOn) {
  const std::string z = Padded(fields.zip4, 9);
  std::string s = KeyedSecondary(Padded(fields.secondary, kSecondaryWidth));
  const std::string p = KeyedPrimary(Padded(fields.primary, kPrimaryWidth));
  std::string d = Padded(fields.designator, kDesignatorWidth);
  // A secondary displaces the designator, whose letters and digits then leave the key.
  if (!AllBlank(s)) d = std::string(kDesignatorWidth, ' ');
  const std::string t = p + d + s;
  std::string digits(7, '0');
  int kept = 0;
  char first = ' ';
  char second = ' ';
  // Starting at 22 takes in the first eight characters of the secondary and leaves out its last
  // two. Going right to left makes first the last letter and puts the last digit at the end of
  // digits.
  for (int i = 22; i >= 0; --i) {
    const char c = t[static_cast<std::size_t>(i)];
    if (IsDigit(c) && kept < 7) digits[static_cast<std::size_t>(6 - kept++)] = c;
    if (IsUpper(c)) {
      if (first == ' ') {
        first = c;
      } else if (second == ' ') {
        second = c;
      }
    }
  }
  const std::string number = z.substr(0, 5) + addOn.substr(0, 4) + digits;
  std::uint64_t v = 0;
  // Characters that are not digits count as 0, so a blank ZIP Code still gives a number.
  for (char c : number) v = v * 10 + static_cast<std::uint64_t>(IsDigit(c) ? c - '0' : 0);
  // The letters add at most 27 * 26 + 26 = 728, within the three places freed by the 1000; A
  // followed by B adds 29.
  return v * 1000 + static_cast<std::uint64_t>(27 * LetterCode(second) + LetterCode(first));
}

std::array<std::uint8_t, 8> DpvKeyBytes(std::uint64_t key) {
  std::array<std::uint8_t, 8> bytes{};
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(key >> (56 - 8 * i));
  return bytes;
}

// Gives 0000 on a non-digit, else the first matching entry's add-on, else the text's own last four
// digits. With no match, fewer than five digits make substr throw std::out_of_range.
std::string DpvTranslatedAddOn(const std::vector<TranslationEntry>& entries, const std::string& zip4) {
  std::uint32_t number = 0;
  for (char c : zip4.substr(0, 9)) {
    if (!IsDigit(c)) return "0000";
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  for (const TranslationEntry& entry : entries) {
    if (entry.zip4 == number) {
      char text[8];
      std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(entry.addOn));
      return text;
    }
  }
  return zip4.substr(5, 4);
}

// 12345 gives 12; the text must begin with two digits.
int DpvSegmentOf(const std::string& zip4) { return (zip4[0] - '0') * 10 + (zip4[1] - '0'); }

std::string DpvSegmentName(int segment) {
  char name[16];
  std::snprintf(name, sizeof name, "dph.hsa.z%02d", segment);
  return name;
}

std::vector<std::uint8_t> DpvDetailHeaderBytes(const std::string& tag) {
  std::string text = "DPV DETAIL HEADER  PRODUCT DATA RELEASE 20240115  FLAGS 00000000  ";
  // The result is 80 bytes: 66 of text, the tag at 66 to 69, blanks up to 78 and the newline.
  text.resize(66, ' ');
  text += tag.substr(0, 4);
  text.resize(79, ' ');
  text += "\n";
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::map<std::string, std::vector<std::uint8_t>> AddonDpvSetFiles(const AddonDpvSet& set) {
  std::vector<DpvDigest> deliverable;
  std::map<std::string, std::vector<DpvDigest>> members;
  std::vector<std::uint8_t> hsz(16, 0);
  std::vector<std::uint8_t> hsr(16, 0);
  const bool anyValue = std::any_of(set.points.begin(), set.points.end(), [](const DpvPoint& p) { return p.hszValue; });
  const bool anyCode = std::any_of(set.points.begin(), set.points.end(), [](const DpvPoint& p) { return p.hsrCode; });
  // With no value to store, the map stays at 16 zero bytes instead of its full size.
  if (anyValue) hsz.assign(set.byteMapBytes, 0);
  if (anyCode) hsr.assign(set.nibbleMapBytes, 0);
  std::map<int, std::vector<DpvDigest>> segments;
  for (const DpvPoint& point : set.points) {
    const DpvDigest d = PointDigest(set, point);
    if (point.deliverable) {
      deliverable.push_back(d);
      segments[DpvSegmentOf(point.address.zip4)].push_back(d);
    }
    for (const std::string& table : point.attributes) members[table].push_back(d);
    if (point.hszValue != 0) SetByteValue(hsz, d, point.hszValue);
    if (point.hsrCode != 0) SetNibble(hsr, d, point.hsrCode);
  }
  // Runs after all points are placed. The readers never return 0xFF or nibble 15, so a point
  // asking for one of these ends in a throw.
  for (const DpvPoint& point : set.points) {
    const DpvDigest d = PointDigest(set, point);
    if (point.hszValue != 0 && ReadByteValue(hsz, d) != point.hszValue) throw std::runtime_error("byte map clash");
    if (point.hsrCode != 0 && ReadNibble(hsr, d) != point.hsrCode) throw std::runtime_error("nibble map clash");
  }
  std::map<std::string, std::vector<std::uint8_t>> tables;
  if (set.whole) tables["dph.hsa"] = MembershipTable(set, deliverable);
  // A segment without points still gets a table, all zero.
  for (const int segment : set.segments) tables[DpvSegmentName(segment)] = MembershipTable(set, segments[segment]);
  // An attribute reaches a file only if its name is in this list.
  for (const std::string& table : kDpvMembershipTables) tables["dph." + table] = MembershipTable(set, members[table]);
  tables["dph.hsz"] = hsz;
  tables["dph.hsr"] = hsr;
  std::vector<DpvDigest> rdi9;
  for (const std::string& text : set.rdi9) rdi9.push_back(DpvKeyDigest(text.data(), text.size(), set.header.digest));
  std::vector<DpvDigest> rdi11;
  for (const std::string& text : set.rdi11) rdi11.push_back(DpvKeyDigest(text.data(), text.size(), set.header.digest));
  tables["rts.hs9"] = MembershipTable(set, rdi9);
  tables["rts.hs11"] = MembershipTable(set, rdi11);
  tables["lcd.dnx"] = TranslationTableBytes(set.translations);

  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& [name, data] : tables) files[name] = AddonFileBytes(HeaderOf(set, name), data);
  if (!set.detailTag.empty()) files["dvdhdr01.dat"] = DpvDetailHeaderBytes(set.detailTag);
  // Runs last so that any file, the detail header too, can be left out; a name not in the map is
  // ignored.
  for (const std::string& name : set.omitted) files.erase(name);
  return files;
}

void WriteAddonDpvSet(const AddonDpvSet& set, const std::string& folder) {
  std::filesystem::create_directories(folder);
  // The contents are complete before the first file opens, so a clash writes no file; a failed
  // write throws and leaves the earlier files in place.
  for (const auto& [name, bytes] : AddonDpvSetFiles(set)) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
  }
}

}  // namespace testkit
