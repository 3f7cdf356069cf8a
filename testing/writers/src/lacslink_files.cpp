/*
 * Builds the files of a LACSLink data set in memory and writes them into a temporary folder. Each
 * key is digested into a 120-byte stream, and LacsWriterTable reads that stream as a chain of
 * overlapping 4-byte windows to find the key one cell in each of six hashed tables. The list files
 * are rows of fixed-width text made from the same set. Cells are picked with a mask, so table
 * sizes have to be powers of two. Omitted names are erased after everything is built, so omitting
 * a file leaves the others unchanged.
 */
#include "testing/lacslink_files.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "testing/sha256.h"

namespace testkit {
namespace {

constexpr std::size_t kLacsWriterDigest = 20;
constexpr std::size_t kLacsWriterLastPosition = 116;  // the last 4-byte window within the sixth digest

// Longer text is cut without an error, so that a row keeps its width whatever the set holds.
std::string LacsWriterColumn(const std::string& text, std::size_t width) {
  std::string column = text.substr(0, width);
  column.resize(width, ' ');
  return column;
}

// Fills one table along the chains of every key.
class LacsWriterTable {
 public:
  // Holds keys by reference, so the vector must outlive the table. streams_, at_ and keys_ share
  // one index.
  LacsWriterTable(std::size_t size, int table, const std::vector<LacsLinkHashKey>& keys)
      : cells_(size, 0), owner_(size, -1), at_(keys.size(), 0), table_(table), keys_(keys) {
    for (const LacsLinkHashKey& k : keys) streams_.push_back(LacsLinkDigestStream(k.key));
  }
  std::string Fill() {
    // Start positions step by four: table 0 starts at position 1, table 5 at 21.
    for (std::size_t k = 0; k < keys_.size(); ++k) Place(static_cast<int>(k), 4 * static_cast<std::size_t>(table_) + 1);
    return std::string(cells_.begin(), cells_.end());
  }

 private:
  std::size_t Cell(int key, std::size_t position) const {
    const auto& s = streams_[static_cast<std::size_t>(key)];
    const std::uint64_t number = (std::uint64_t{s[position]} << 24) | (std::uint64_t{s[position + 1]} << 16) |
                                 (std::uint64_t{s[position + 2]} << 8) | std::uint64_t{s[position + 3]};
    // The mask keeps the low bits: with 1024 cells, the word 0x00012345 gives cell 0x345.
    return static_cast<std::size_t>(number & (cells_.size() - 1));
  }
  // Walks key's chain from position until its value finds a free cell; a
  // value crossed on the way moves on along its own chain.
  void Place(int key, std::size_t position) {
    std::vector<std::pair<int, std::size_t>> pending{{key, position}};
    while (!pending.empty()) {
      auto [k, p] = pending.back();
      pending.pop_back();
      for (;; ++p) {
        // Two equal keys cross at every window they reach, so a duplicate key ends here too.
        if (p > kLacsWriterLastPosition) throw std::runtime_error("LACSLink key chain runs out: " + keys_[k].key);
        const std::size_t cell = Cell(k, p);
        if (cells_[cell] == 255) continue;
        if (cells_[cell] == 0) {
          // 0 means free and 255 means crossed, so a stored value has to lie in 1 to 254 to be
          // told from both.
          cells_[cell] = keys_[static_cast<std::size_t>(k)].values[static_cast<std::size_t>(table_)];
          owner_[cell] = k;
          at_[static_cast<std::size_t>(k)] = p;
          break;
        }
        const int other = owner_[cell];
        // One cell cannot serve two keys, so neither keeps it. The owner is queued from the window
        // after its old one, and the current key walks on first.
        cells_[cell] = 255;
        owner_[cell] = -1;
        pending.emplace_back(other, at_[static_cast<std::size_t>(other)] + 1);
      }
    }
  }

  std::vector<std::uint8_t> cells_;
  std::vector<int> owner_;
  // The window where a key's value now sits; displacement resumes from it.
  std::vector<std::size_t> at_;
  int table_;
  const std::vector<LacsLinkHashKey>& keys_;
  std::vector<std::array<std::uint8_t, 120>> streams_;
};

std::string LacsWriterGrouped(std::vector<std::string> records, const LacsLinkDataSet& set) {
  // Sorting compares whole records, before the line ends are added; otherwise the set's own order
  // stays.
  if (set.sortGroups) std::stable_sort(records.begin(), records.end());
  std::string text;
  for (const std::string& r : records) text += r + set.lineEnd;
  return text;
}

std::string LacsWriterHeader(const LacsLinkDataSet& set) {
  if (set.headerText) return *set.headerText;
  return "LACSLINK HEADER\nPRODUCT LACSLINK\nLACSLINK DATADATE " + set.dataDate + "\n";
}

std::string LacsWriterHints(const LacsLinkDataSet& set) {
  if (set.hintText) return *set.hintText;
  std::string text;
  for (const std::string& word : set.hints) text += word + "\n";
  return text;
}

}  // namespace

std::array<std::uint8_t, 120> LacsLinkDigestStream(const std::string& key) {
  std::array<std::uint8_t, 120> stream{};
  Sha256Digest digest = Sha256(key);
  for (std::size_t d = 0; d < 6; ++d) {
    std::memcpy(stream.data() + d * kLacsWriterDigest, digest.data(), kLacsWriterDigest);
    // Only the 20 bytes kept from a digest feed the next one, so each part of the stream follows
    // from the part before it.
    digest = Sha256(stream.data() + d * kLacsWriterDigest, kLacsWriterDigest);
  }
  return stream;
}

std::map<std::string, std::string> BuildLacsLinkFiles(const LacsLinkDataSet& set) {
  std::map<std::string, std::string> files;
  for (int t = 0; t < 6; ++t) {
    const std::size_t size = set.tableSizes[static_cast<std::size_t>(t)].value_or(set.tableSize);
    files["llk.hs" + std::to_string(t + 1)] = LacsWriterTable(size, t, set.keys).Fill();
  }
  files["llk_hint.lst"] = LacsWriterHints(set);
  files["llk_lcd"] = "LCD\n";
  std::vector<std::string> placements, streets, translations;
  for (const LacsLinkPlacement& p : set.placements) placements.push_back(LacsWriterColumn(p.zip4, 9) + p.code + " ");
  for (const LacsLinkStreet& s : set.streets) {
    streets.push_back(LacsWriterColumn(s.zip, 5) + LacsWriterColumn(s.predir, 2) + LacsWriterColumn(s.name, 28) +
                      LacsWriterColumn(s.suffix, 4) + LacsWriterColumn(s.postdir, 2));
  }
  for (const LacsLinkTranslation& x : set.translations) {
    translations.push_back(LacsWriterColumn(x.oldCode, 11) + " " + LacsWriterColumn(x.newCode, 11) + " ");
  }
  files["llk_leftrite.txt"] = LacsWriterGrouped(placements, set);
  files["llk_strname.txt"] = LacsWriterGrouped(streets, set);
  files["llk_x11"] = LacsWriterGrouped(translations, set);
  files["llkhdr01.dat"] = LacsWriterHeader(set);
  for (const std::string& name : set.omit) files.erase(name);
  return files;
}

std::string WriteLacsLinkFiles(const TempDir& dir, const std::string& folder, const LacsLinkDataSet& set) {
  const std::string path = dir.MakeDir(folder);
  for (const auto& [name, bytes] : BuildLacsLinkFiles(set)) dir.WriteFile(folder + "/" + name, bytes);
  return path;
}

LacsLinkHashKey LacsLinkConversionKey(const std::string& zip, const std::string& line, std::uint64_t newCode,
                                      std::uint8_t hint) {
  LacsLinkHashKey k{zip.substr(0, 5) + line, {}};
  // Pads or cuts to the 55 characters that are digested. A zip shorter than five is not padded
  // first, so the line would move left.
  k.key.resize(55, ' ');
  for (std::size_t t = 0; t < 5; ++t) {
    // Base-254 digits, lowest first, each raised by one to stay clear of 0 and 255. Code 1000
    // gives 239, 4, 1, 1, 1.
    k.values[t] = static_cast<std::uint8_t>(newCode % 254 + 1);
    newCode /= 254;
  }
  k.values[5] = hint;
  return k;
}

}  // namespace testkit
