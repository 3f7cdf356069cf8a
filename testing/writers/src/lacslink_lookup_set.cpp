/*
 * Builds the files of a LACSLink lookup set from a list of old addresses and writes them to a
 * folder. Each address becomes a fixed-width key and then a digest, and the digest sets bits in
 * the presence table and starts the stream that places the key in the six hashed tables. Text
 * tables and blank filler files complete the set. The set's own files then replace built ones, and
 * omitted names are erased last, so an omission wins over both. Digests stay parallel to the set's
 * addresses throughout, including those a table skips.
 */
#include "testing/lacslink_lookup_set.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/tarnwick_record_files.h"

namespace testkit {

namespace {

constexpr std::size_t kLlkKeyZip = 5;
constexpr std::size_t kLlkKeyLine = 50;
constexpr std::size_t kLlkTables = 6;
constexpr std::uint8_t kLlkTaken = 255;
constexpr std::size_t kLlkHeaderText = 80;
// Together with the table count this bounds a key's stream position at 24576, which ends the
// search when keys cannot be separated.
constexpr std::size_t kLlkMaxProbes = 4096;

// One blank record of each table file that the set does not describe.
const std::map<std::string, std::size_t> kLlkFillerWidths = {
    {"llk_nam.dat", 19}, {"llk_suf.dat", 3},  {"llk_crd.dat", 3},  {"llk.hsa", 64},
    {"llk_cln.dat", 49}, {"llk_lln.dat", 4},  {"llk_leftrite.txt", 11}, {"llk_lcd", 6},
    {"llk_pno.dat", 7},  {"llk_dsc.dat", 3},  {"llk_sno.dat", 6},  {"llk_czp.dat", 48},
};

std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         std::uint32_t{bytes[at + 3]};
}

std::string PresenceTable(const LacsLinkLookupSet& set, const std::vector<DpvDigest>& digests) {
  std::string table(set.presenceBytes, '\0');
  // Works as a mask only while presenceBytes is a power of two.
  const std::uint32_t mask = set.presenceBytes - 1;
  for (std::size_t i = 0; i < digests.size(); ++i) {
    if (!set.addresses[i].inPresenceTable) continue;
    const std::vector<std::uint8_t> d(digests[i].begin(), digests[i].end());
    // Nine overlapping windows, starting at bytes 0, 2 and so on to 16; the last one reads up to
    // byte 19 of the digest.
    for (std::size_t k = 0; k <= 16; k += 2) {
      const std::uint32_t at = WordAt(d, k) & mask;
      // The window's low bits choose the byte and its top three bits choose the bit. A first byte
      // of 0xA0 gives 5, so bit 0x04 is set. Or-ing keeps the bits of earlier addresses.
      table[at] = static_cast<char>(static_cast<std::uint8_t>(table[at]) | (0x80u >> (d[k] >> 5)));
    }
  }
  return table;
}

// A key's window stream, digested on as far as it is read.
class LacsLinkStream {
 public:
  LacsLinkStream(const DpvDigest& digest, AddonDigest kind) : bytes_(digest.begin(), digest.end()), last_(digest), kind_(kind) {}
  // Value n: the big-endian word of stream bytes n to n + 3.
  std::uint32_t Value(std::size_t n) {
    // Grows only when a window reaches past the end. The latest digest is digested again and
    // appended, so values already read stay the same.
    while (bytes_.size() < n + 4) {
      last_ = DpvKeyDigest(last_.data(), last_.size(), kind_);
      bytes_.insert(bytes_.end(), last_.begin(), last_.end());
    }
    return WordAt(bytes_, n);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  DpvDigest last_;
  AddonDigest kind_;
};

// The keys' probes through the six tables, placed table by table.
class HashedTables {
 public:
  // The set is held by reference and has to outlive this object. A raw value replaces the bytes
  // worked out from the new code and hint.
  HashedTables(const LacsLinkLookupSet& set, const std::vector<DpvDigest>& digests) : set_(set) {
    for (std::size_t i = 0; i < digests.size(); ++i) {
      if (!set.addresses[i].inHashedTables) continue;
      const LacsLinkOldAddress& a = set.addresses[i];
      keys_.push_back({LacsLinkStream(digests[i], set.digest),
                       a.rawValue ? *a.rawValue : LacsLinkValueBytes(a.newCode, a.hint), 1, 0});
    }
    // Tables go in order, because where a key starts in one table depends on how far it went in
    // the one before.
    for (std::size_t t = 0; t < kLlkTables; ++t) PlaceTable(t);
  }
  const std::array<std::string, kLlkTables>& Tables() const { return tables_; }

 private:
  struct Key {
    LacsLinkStream stream;
    std::array<std::uint8_t, kLlkTables> value;
    // Value 1 for the first table; value 0 of the stream is not used for placing.
    std::size_t start;   // the table's first value
    std::size_t probe;   // further values taken in the table
  };

  std::uint32_t Slot(Key& key) const {
    const std::size_t n = key.start + key.probe;
    // Keys with equal digests follow the same values and meet at every slot, so they end in this
    // error.
    if (n > kLlkMaxProbes * kLlkTables) throw std::runtime_error("LACSLink hashed table too full");
    return key.stream.Value(n) & (set_.hashedBytes - 1);
  }

  void Place(std::size_t t, std::size_t k, std::vector<std::int64_t>& owners) {
    std::string& table = tables_[t];
    while (true) {
      // The reference stays good through the recursion below, since keys_ does not grow once
      // placing has begun.
      Key& key = keys_[k];
      const std::uint32_t slot = Slot(key);
      const auto byte = static_cast<std::uint8_t>(table[slot]);
      if (byte == 0) {
        table[slot] = static_cast<char>(key.value[t]);
        owners[slot] = static_cast<std::int64_t>(k);
        return;
      }
      // Counted before the two cases part, because this key has to leave the slot in both.
      ++key.probe;
      if (byte == kLlkTaken) continue;
      // Another key's byte: the slot is taken from now on, and that key
      // moves on along its own stream.
      const auto other = static_cast<std::size_t>(owners[slot]);
      table[slot] = static_cast<char>(kLlkTaken);
      owners[slot] = -1;
      ++keys_[other].probe;
      // The displaced key settles before the current one goes on. The current key owns no slot
      // meanwhile, so the recursion cannot move its probe.
      Place(t, other, owners);
    }
  }

  void PlaceTable(std::size_t t) {
    tables_[t] = std::string(set_.hashedBytes, '\0');
    std::vector<std::int64_t> owners(set_.hashedBytes, -1);
    for (std::size_t k = 0; k < keys_.size(); ++k) Place(t, k, owners);
    for (Key& key : keys_) {
      // A key moves on by at least four values. From start 1, a probe of 2 leads to start 5, while
      // a probe of 6 leads to 7, the value where the key was just placed.
      key.start += std::max<std::size_t>(key.probe, 4);
      key.probe = 0;
    }
  }

  const LacsLinkLookupSet& set_;
  std::vector<Key> keys_;
  std::array<std::string, kLlkTables> tables_;
};

std::string HeaderFile(const LacsLinkLookupSet& set) {
  const std::string name = set.digestName ? *set.digestName
                                          : (set.digest == AddonDigest::kSha256 ? "SHA-256" : "SHA-1");
  std::string bytes;
  // The digest name goes into record 1 and the date into record 3, so a set with fewer than three
  // header records carries no date.
  for (std::size_t r = 1; r <= set.headerRecords; ++r) {
    std::string text = FixedText("LACSLINK HEADER " + std::to_string(r), kLlkHeaderText);
    if (r == 1) text.replace(72, 8, FixedText(name, 8));
    if (r == 3) text.replace(18, 8, FixedText(set.date, 8));
    bytes += text + "\n";
  }
  return bytes;
}

}  // namespace

std::string LacsLinkKeyText(const std::string& zip, const std::string& line) {
  return FixedText(zip, kLlkKeyZip) + FixedText(line, kLlkKeyLine);
}

// Digests the padded 55-character key, so blanks at the end of the line make no difference to the
// result.
DpvDigest LacsLinkKeyDigest(const std::string& zip, const std::string& line, AddonDigest digest) {
  const std::string key = LacsLinkKeyText(zip, line);
  return DpvKeyDigest(key.data(), key.size(), digest);
}

std::vector<std::uint32_t> LacsLinkStreamValues(const DpvDigest& digest, AddonDigest kind, std::size_t count) {
  LacsLinkStream stream(digest, kind);
  std::vector<std::uint32_t> values;
  // Counts from 1 to match the first value the hashed tables use.
  for (std::size_t n = 1; n <= count; ++n) values.push_back(stream.Value(n));
  return values;
}

std::array<std::uint8_t, 6> LacsLinkValueBytes(std::uint64_t code, std::uint8_t hint) {
  std::array<std::uint8_t, 6> bytes{};
  for (std::size_t i = 0; i < 5; ++i) {
    // The lowest base-254 digit comes first, plus one, which keeps the byte off the free and taken
    // marks. Code 300 gives 47, 2, 1, 1, 1. Five digits hold codes below 254 to the fifth power,
    // which covers any 11-digit code.
    bytes[i] = static_cast<std::uint8_t>(code % 254 + 1);
    code /= 254;
  }
  bytes[5] = hint;
  return bytes;
}

std::map<std::string, std::string> LacsLinkLookupFiles(const LacsLinkLookupSet& set) {
  std::vector<DpvDigest> digests;
  for (const LacsLinkOldAddress& a : set.addresses) digests.push_back(LacsLinkKeyDigest(a.zip, a.line, set.digest));
  std::map<std::string, std::string> files;
  files["llk.hsl"] = PresenceTable(set, digests);
  const HashedTables hashed(set, digests);
  for (std::size_t t = 0; t < kLlkTables; ++t) files["llk.hs" + std::to_string(t + 1)] = hashed.Tables()[t];
  files["llkhdr01.dat"] = HeaderFile(set);
  std::string list;
  std::string records;
  for (const std::string& hint : set.hints) {
    list += hint + "\n";
    records += HintRecord(hint);
  }
  files["llk_hint.lst"] = list;
  files["llk_hint.dat"] = records;
  std::vector<std::string> rows;
  for (const LacsLinkStreetRow& s : set.streets) rows.push_back(StreetNameRecord(s.zip, s.predir, s.name, s.suffix, s.postdir));
  // With no rows the file still gets one blank record, not zero bytes. The X11 and urbanization
  // tables do the same.
  files["llk_strname.txt"] = rows.empty() ? std::string(41, ' ') + "\n" : SortedTable(rows, 0, 5);
  rows.clear();
  for (const LacsLinkTranslationRow& x : set.translations) rows.push_back(X11Record(x.oldCode, x.code, x.newCode));
  files["llk_x11"] = rows.empty() ? std::string(23, ' ') + "\n" : SortedTable(rows, 0, 11);
  rows.clear();
  for (const LacsLinkUrbanizationRow& u : set.urbanizations) rows.push_back(UrbanizationRecord(u.zip4, u.name));
  files["llk_urbx.lst"] = rows.empty() ? std::string(37, ' ') + "\n" : SortedTable(rows, 0, 9);
  for (const auto& [name, width] : kLlkFillerWidths) files[name] = std::string(width, ' ');
  for (const auto& [name, bytes] : set.files) files[name] = bytes;
  for (const std::string& name : set.omitted) files.erase(name);
  return files;
}

void WriteLacsLinkLookupSet(const LacsLinkLookupSet& set, const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : LacsLinkLookupFiles(set)) {
    // Binary mode keeps each newline a single byte, which the fixed record widths rely on. Files
    // already in the folder under other names are left alone.
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace testkit
