// The SuiteLink data set of the tarnwick lookup library, written from its
// format.
#include "testing/suitelink_files.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "testing/addon_header_writer.h"
#include "testing/sha256.h"

namespace testkit {
namespace {

// The date's 8 bytes at offset 180 end exactly here.
constexpr std::size_t kSuiteLinkFilesHeaderSize = 188;
constexpr std::size_t kSuiteLinkFilesKindAt = 72;
constexpr std::size_t kSuiteLinkFilesDateAt = 180;
constexpr std::size_t kSuiteLinkFilesTextWidth = 40;
constexpr std::size_t kSuiteLinkFilesWordColumns = 20;

// The position plus one is the code in packed records, so the order must not change. Entries are
// blank-padded to four columns because they are compared with padded text.
constexpr std::array<std::string_view, 25> kSuiteLinkFilesDesignators = {
    "#   ", "APT ", "BLDG", "BSMT", "DEPT", "FL  ", "FRNT", "HNGR", "KEY ", "LBBY", "LOT ", "LOWR", "OFC ",
    "PH  ", "PIER", "REAR", "RM  ", "SIDE", "SLIP", "SPC ", "STE ", "STOP", "TRLR", "UNIT", "UPPR"};
// Index = code; '~' and '*' stand for codes without a character of their own.
constexpr std::string_view kSuiteLinkFilesCode =
    "*ABCDEFGHI|~~r~~&JKLMNOPQR=$ ~~~-/STUVWXYZ~.%~f?0123456789~#@~<>";

std::string SuiteLinkFilesPadded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Exactly width bytes: the text, then zero bytes.
void SuiteLinkFilesPut(std::string& bytes, std::size_t at, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = i < text.size() ? text[i] : '\0';
}

std::string SuiteLinkFilesHeader(const SuiteLinkData& data) {
  std::string bytes(kSuiteLinkFilesHeaderSize, ' ');
  SuiteLinkFilesPut(bytes, kSuiteLinkFilesKindAt, data.digestKind, 7);
  SuiteLinkFilesPut(bytes, kSuiteLinkFilesDateAt, data.date, 8);
  // Comes last, so a headerSize below 188 cuts fields off and a larger one adds blanks.
  bytes.resize(data.headerSize, ' ');
  return bytes;
}

std::string SuiteLinkFilesLcd(const SuiteLinkData& data) {
  AddonHeader header;
  header.present = data.lcdSignature.has_value();
  header.signature = data.lcdSignature.value_or("");
  header.date = data.lcdDate;
  const std::vector<std::uint8_t> bytes = AddonFileBytes(header, TranslationTableBytes(data.lcd));
  return std::string(bytes.begin(), bytes.end());
}

std::string SuiteLinkFilesList(const std::vector<std::string>& lines, const SuiteLinkData& data) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || data.lastLineEnd) text += data.lineEnd;
  }
  return text;
}

int SuiteLinkFilesDesignatorCode(const SuiteLinkSuite& suite) {
  // A code set by the caller wins over the text. Otherwise "STE" is found at index 20 and gives
  // 21, and an unlisted designator gives 0.
  if (suite.designatorCode >= 0) return suite.designatorCode;
  const std::string padded = SuiteLinkFilesPadded(suite.designator, 4);
  for (std::size_t i = 0; i < kSuiteLinkFilesDesignators.size(); ++i)
    if (kSuiteLinkFilesDesignators[i] == padded) return static_cast<int>(i + 1);
  return 0;
}

std::string SuiteLinkFilesRecord(const SuiteLinkSuite& suite, const SuiteLinkData& data) {
  std::string record = SuiteLinkRecordKey(suite.addressValue, suite.keyText, data.sha256);
  // Packed records have 16 bytes: key 8, designator code 1, a zero byte and number 6. Text records
  // have 22: key 8, designator 4, number 8 and the line end.
  if (data.packed) {
    record += static_cast<char>(SuiteLinkFilesDesignatorCode(suite));
    record += '\0';
    record += SuiteLinkPackedNumber(suite.number);
  } else {
    record += SuiteLinkFilesPadded(suite.designator, 4) + SuiteLinkFilesPadded(suite.number, 8) + "\r\n";
  }
  return record;
}

std::string SuiteLinkFilesTable(const SuiteLinkData& data) {
  std::vector<std::string> records;
  for (const SuiteLinkSuite& suite : data.suites) records.push_back(SuiteLinkFilesRecord(suite, data));
  // Sorted by the 8 key bytes as unsigned bytes; records of one key keep
  // their given order.
  std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return std::memcmp(a.data(), b.data(), 8) < 0;
  });
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  // The tail is added after sorting, so it stays at the end whatever it holds.
  return bytes + data.tableTail;
}

bool SuiteLinkFilesIsDigit(char c) { return c >= '0' && c <= '9'; }
bool SuiteLinkFilesIsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The primary number as the key uses it: leading zeros and blanks go,
// repeated-digit numbers and one-digit numbers are rewritten, a slashed
// one-half becomes 9/9.
std::string SuiteLinkFilesPrimary(std::string_view primary) {
  // Ten columns, so that the fixed positions read below exist. "0012" becomes "12", and the test
  // for a non-blank ends the loop when nothing but zeros and blanks was given.
  std::string p = SuiteLinkFilesPadded(primary, 10);
  while (p.find_first_not_of(' ') != std::string::npos && (p[0] == '0' || p[0] == ' ')) p = p.substr(1) + " ";
  static const std::map<char, std::string> kRepeated = {{'1', "2345"}, {'2', "3456"}, {'3', "4567"},
                                                        {'4', "5678"}, {'5', "6789"}, {'6', "2345"},
                                                        {'7', "3456"}, {'8', "4567"}, {'9', "5678"}};
  // Only the first four characters are looked at and replaced: "1111" becomes "2345" and "11112"
  // becomes "23452".
  if (p[0] >= '1' && p[0] <= '9' && p[1] == p[0] && p[2] == p[0] && p[3] == p[0]) p.replace(0, 4, kRepeated.at(p[0]));
  // A lone digit gets two zeros behind it, so "7" becomes "700".
  if (SuiteLinkFilesIsDigit(p[0]) && p.substr(1) == std::string(9, ' ')) p[1] = p[2] = '0';
  const bool other = std::any_of(p.begin(), p.end(), [](char c) { return c != ' ' && !SuiteLinkFilesIsDigit(c); });
  // Looks for a blank, 1, a mark and 2: "12 1/2" becomes "12 9/9". Starting at 6 keeps i + 3
  // within the ten characters.
  for (int i = 6; other && i >= 1; --i) {
    const char between = p[i + 2];
    if (p[i] == ' ' && p[i + 1] == '1' && !SuiteLinkFilesIsUpper(between) && !SuiteLinkFilesIsDigit(between) &&
        p[i + 3] == '2')
      p[i + 1] = p[i + 3] = '9';
  }
  return p;
}

}  // namespace

// The normal form starts in column 21; a longer word is cut to 20.
std::string SuiteLinkNormalLine(const std::string& word, const std::string& normal) {
  return SuiteLinkFilesPadded(word, kSuiteLinkFilesWordColumns) + normal;
}

// Joins nine digits of ZIP+4, seven of the primary number and three for its letters into one
// decimal value. ZIP+4 627042000 with "12B" gives 6270420000000012, then 002.
std::uint64_t SuiteLinkAddressValue(std::string_view zip9, std::string_view primary) {
  const std::string p = SuiteLinkFilesPrimary(primary);
  std::string digits;
  int letters[2] = {0, 0};  // first, second
  int lettersMet = 0;
  // Read from the end, so the last seven digits and the last two letters count. The last letter
  // goes to the second place, which makes a single letter worth 1 to 26.
  for (auto it = p.rbegin(); it != p.rend(); ++it) {
    if (SuiteLinkFilesIsDigit(*it) && digits.size() < 7) digits.insert(digits.begin(), *it);
    if (SuiteLinkFilesIsUpper(*it) && lettersMet < 2) letters[1 - lettersMet++] = *it - 'A' + 1;
  }
  digits.insert(digits.begin(), 7 - digits.size(), '0');
  const std::string text = std::string(zip9.substr(0, 9)) + digits;
  std::uint64_t n = 0;
  for (char c : text) {
    // A character other than a digit in the ZIP+4 ends the number there, and the digits after it,
    // the primary's included, are dropped.
    if (!SuiteLinkFilesIsDigit(c)) break;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Two letters reach at most 26 * 27 + 26 = 728, which fits the three digits that the factor 1000
  // leaves free.
  return n * 1000 + static_cast<std::uint64_t>(letters[0] * 27 + letters[1]);
}

// The bytes to be hashed: the value in 8 bytes, highest first, then the key text cut or padded to
// 40, together 48.
std::string SuiteLinkKeyBytes(std::uint64_t addressValue, std::string_view keyText) {
  std::string bytes;
  for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>((addressValue >> shift) & 0xFF);
  return bytes + SuiteLinkFilesPadded(keyText, kSuiteLinkFilesTextWidth);
}

std::string SuiteLinkRecordKey(std::uint64_t addressValue, std::string_view keyText, bool sha256) {
  const std::string bytes = SuiteLinkKeyBytes(addressValue, keyText);
  // Either digest is cut to its first 8 bytes, so the record layout and the sorting don't depend
  // on the kind.
  if (sha256) {
    const Sha256Digest digest = Sha256(bytes);
    return std::string(reinterpret_cast<const char*>(digest.data()), 8);
  }
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), 8);
}

std::string SuiteLinkPackedNumber(std::string_view number) {
  const std::string padded = SuiteLinkFilesPadded(number, 8);
  std::uint64_t x = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // The code is the character's index in the table. Padding blanks have a code of their own, 28,
    // and a character outside the table counts as 0.
    const std::size_t code = kSuiteLinkFilesCode.find(padded[i]);
    // Eight codes of 6 bits fill 48 bits, the first character on top at shift 42 and the eighth at
    // 0.
    x |= static_cast<std::uint64_t>(code == std::string_view::npos ? 0 : code) << (42 - 6 * i);
  }
  std::string bytes;
  // Written lowest byte first, so the last characters of the number come out in the first byte.
  for (int i = 0; i < 6; ++i) bytes += static_cast<char>((x >> (8 * i)) & 0xFF);
  return bytes;
}

std::map<std::string, std::string> SuiteLinkFiles(const SuiteLinkData& data) {
  std::map<std::string, std::string> files = {
      {"slkhdr01.dat", SuiteLinkFilesHeader(data)},
      {data.lcdName, SuiteLinkFilesLcd(data)},
      {"slknormal.lst", SuiteLinkFilesList(data.normalLines, data)},
      {"slknoise.lst", SuiteLinkFilesList(data.noiseLines, data)},
      {data.packed ? "slk.bin" : "slk.asc", SuiteLinkFilesTable(data)},
  };
  // Files are left out by name after all have been built; a name that isn't in the set has no
  // effect.
  for (const std::string& name : data.omit) files.erase(name);
  return files;
}

std::string WriteSuiteLinkFiles(const TempDir& dir, const std::string& folder, const SuiteLinkData& data) {
  // The folder is made before the files are written into it, and its path is returned.
  const std::string path = dir.MakeDir(folder);
  for (const auto& [name, bytes] : SuiteLinkFiles(data)) dir.WriteFile(folder + "/" + name, bytes);
  return path;
}

}  // namespace testkit
