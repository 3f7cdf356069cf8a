#pragma once
// Writes the LACSLink directory: the six hash tables "llk.hs1" to
// "llk.hs6", the hint list "llk_hint.lst", "llk_lcd", the grouped text files
// "llk_leftrite.txt" (9-character ZIP+4 and a placement code, 11 bytes),
// "llk_strname.txt" (ZIP Code 5, pre-directional 2, street name 28, suffix
// 4, post-directional 2; 41 bytes) and "llk_x11" (old 11-digit code, one
// unused character, new 11-digit code, one unused character; 24 bytes), each
// record followed by the line end and the records sorted, and the header
// "llkhdr01.dat" whose third line carries the data date at offset 18.
//
// Hash tables: a key's chain is the stream of six 20-byte digests (digest 0
// the first 20 bytes of SHA-256 of the key text, digest k + 1 those of
// digest k); for table t its positions run from 4t + 1 to 116, and at each
// the four bytes from there (big-endian) masked by the table size - 1 name a
// cell. A key's value goes into the first free cell of its chain; a key that
// crosses another key's value cell turns that cell into 255 (probe on) and
// moves that value on along its own key's chain. Cells left free read 0.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testing/tempdir.h"

namespace testkit {

struct LacsLinkHashKey {
  std::string key;                     // the key text, e.g. ZIP Code and line
  std::array<std::uint8_t, 6> values;  // the byte of each table, 1-254
};

struct LacsLinkPlacement {
  std::string zip4;  // nine characters
  char code = 'R';
};

struct LacsLinkStreet {
  std::string zip, predir, name, suffix, postdir;  // padded with blanks to their widths
};

struct LacsLinkTranslation {
  std::string oldCode, newCode;  // eleven digits each
};

struct LacsLinkDataSet {
  std::size_t tableSize = 1024;  // a power of two
  std::array<std::optional<std::size_t>, 6> tableSizes;  // per table, else tableSize
  std::vector<LacsLinkHashKey> keys;
  std::vector<std::string> hints;         // each written with a line feed after it
  std::optional<std::string> hintText;    // written instead of hints
  std::string dataDate = "20240101";
  std::optional<std::string> headerText;  // written instead of the three header lines
  std::vector<LacsLinkPlacement> placements;
  std::vector<LacsLinkStreet> streets;
  std::vector<LacsLinkTranslation> translations;
  std::string lineEnd = "\n";             // after each grouped record: "\n", "\r", "\r\n" or ""
  bool sortGroups = true;                 // false keeps the records in the order given
  std::vector<std::string> omit;          // file names not written
};

// The hint code that names no hint.
inline constexpr std::uint8_t kLacsLinkNoHint = 254;

// The key of a delivery line: the five-digit ZIP Code and the line, blank-padded
// to 55 characters; its value the new 11-digit code in base 254 (each digit
// plus one, lowest first) and the hint code (1-253: the hint list's word,
// kLacsLinkNoHint for none).
LacsLinkHashKey LacsLinkConversionKey(const std::string& zip, const std::string& line, std::uint64_t newCode,
                                      std::uint8_t hint = kLacsLinkNoHint);

// The six digests of a key's chain, laid end to end.
std::array<std::uint8_t, 120> LacsLinkDigestStream(const std::string& key);

// File name to bytes.
std::map<std::string, std::string> BuildLacsLinkFiles(const LacsLinkDataSet& set);

// Writes the files into folder (relative to dir); answers the folder's path.
std::string WriteLacsLinkFiles(const TempDir& dir, const std::string& folder, const LacsLinkDataSet& set);

}  // namespace testkit
