#pragma once
// Writes the SuiteLink data set of the tarnwick lookup library from its
// format:
//   "slkhdr01.dat"   188 bytes: the digest kind at byte 72 ("SHA-256" or
//                    anything else for SHA-1) and the data date at 180;
//   "lcd"            the ZIP+4 translation table of the add-on data sets
//                    (translation_table_writer.h) behind the optional signed
//                    header of their files (addon_header_writer.h);
//   "slknormal.lst"  a word in columns 1-19, column 20 unread, its normal
//                    form from column 21;
//   "slknoise.lst"   a noise word in columns 1-19;
//   "slk.asc"        22-byte records: 8 key bytes, designator (4),
//                    number (8), two unread bytes;
//   "slk.bin"        16-byte records: 8 key bytes, designator code, an
//                    unread byte, eight 6-bit codes in 6 bytes.
// A suite record's key is the first 8 bytes of the SHA-1 or SHA-256 digest
// of 48 bytes: the address value (most significant byte first) and a key
// text blank-filled to 40 characters. The writer keeps its own copies of
// the key rules, the designator codes and the 64-character code.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testing/tempdir.h"
#include "testing/translation_table_writer.h"

namespace testkit {

// One suite record. keyText is the normalised firm (its words sorted and
// joined by one blank) or one word of it.
struct SuiteLinkSuite {
  std::uint64_t addressValue = 0;
  std::string keyText;
  std::string designator;  // 4 columns, blank-filled (text records)
  std::string number;      // 8 columns, blank-filled
  // The code of a packed record; -1 takes the code of the designator text
  // (0 when it is none of the 25 designators).
  int designatorCode = -1;
};

using SuiteLinkLcdEntry = TranslationEntry;

struct SuiteLinkData {
  // slkhdr01.dat: the 7 bytes at offset 72 and the 8 at 180, exactly as
  // given (cut or zero-filled); headerSize cuts the file.
  std::string digestKind = "SHA-1  ";
  std::string date = "20261201";
  std::size_t headerSize = 188;

  // lcd: no signature writes the file without a header; a signature is
  // written exactly as given.
  std::optional<std::string> lcdSignature;
  std::string lcdDate = "20261201";
  std::string lcdName = "lcd";
  std::vector<SuiteLinkLcdEntry> lcd;

  std::vector<std::string> normalLines;
  std::vector<std::string> noiseLines;
  std::string lineEnd = "\r\n";
  bool lastLineEnd = true;

  bool sha256 = false;  // the digest of the record keys
  bool packed = false;  // slk.bin instead of slk.asc
  std::vector<SuiteLinkSuite> suites;
  std::string tableTail;  // raw bytes after the last record

  std::set<std::string> omit;  // file names not written
};

// File name -> bytes.
std::map<std::string, std::string> SuiteLinkFiles(const SuiteLinkData& data);
// Writes the files into folder (relative to dir, created when needed) and
// answers its path.
std::string WriteSuiteLinkFiles(const TempDir& dir, const std::string& folder, const SuiteLinkData& data);

// A normal-list line: word in 20 columns, then the normal form.
std::string SuiteLinkNormalLine(const std::string& word, const std::string& normal);

// The address value of a ZIP+4 (9 digits, add-on already translated) and a
// primary number (10 columns, blank-filled).
std::uint64_t SuiteLinkAddressValue(std::string_view zip9, std::string_view primary);
// The 48 bytes that are hashed.
std::string SuiteLinkKeyBytes(std::uint64_t addressValue, std::string_view keyText);
// The first 8 bytes of their digest.
std::string SuiteLinkRecordKey(std::uint64_t addressValue, std::string_view keyText, bool sha256);
// The six bytes of eight characters in the 64-character code.
std::string SuiteLinkPackedNumber(std::string_view number);

}  // namespace testkit
