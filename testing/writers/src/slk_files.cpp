// The SuiteLink data files, written from their format.
#include "testing/slk_files.h"

#include <algorithm>
#include <cstdio>

#include "testing/sha256.h"

namespace testkit {
namespace {

constexpr std::size_t kSlkWriterHeaderWidth = 80;
constexpr std::size_t kSlkWriterNormalHalf = 20;

// Forces text to exactly width characters: shorter text gains trailing spaces, longer text is cut
// without an error.
std::string SlkWriterPadded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Puts value at column at of an 80-column line.
void SlkWriterPut(std::string& line, std::size_t at, const std::string& value) {
  // The line must reach the end of the value first, because replace throws when its start lies
  // past the end of the string. Text already in that range is overwritten.
  if (line.size() < at + value.size()) line.resize(at + value.size(), ' ');
  line.replace(at, value.size(), value);
}

// Works on three bytes at a time as four 6-bit groups. A 32-byte digest gives ten full triples and
// two bytes over, so 43 characters and one '=', 44 in all.
std::string SlkWriterBase64(const Sha256Digest& digest) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < digest.size(); i += 3) {
    const std::uint32_t b0 = digest[i];
    const std::uint32_t b1 = i + 1 < digest.size() ? digest[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < digest.size() ? digest[i + 2] : 0;
    const std::uint32_t triple = b0 << 16 | b1 << 8 | b2;
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += i + 1 < digest.size() ? kAlphabet[(triple >> 6) & 63] : '=';
    out += i + 2 < digest.size() ? kAlphabet[triple & 63] : '=';
  }
  return out;
}

// Values are applied in the order given, so a later one overwrites an earlier one where they
// overlap. Whatever runs past column 80 is cut at the end.
std::string SlkWriterLine(const std::string& start, const std::vector<std::pair<std::size_t, std::string>>& values) {
  std::string line = start;
  for (const auto& [at, value] : values) SlkWriterPut(line, at, value);
  return SlkWriterPadded(line, kSlkWriterHeaderWidth);
}

// The 13 zero-padded digits fill columns 21 to 33, column 34 stays blank, and the 44 digest
// characters end at column 78. A 1234-byte file gives 0000000001234.
std::string SlkWriterFileLine(const std::string& name, const std::string& bytes) {
  char size[16];
  std::snprintf(size, sizeof size, "%013zu", bytes.size());
  return SlkWriterLine(name, {{21, size}, {35, SlkWriterBase64(Sha256(bytes))}});
}

// Sizes and digests come from the contents in files, so each listed file must be complete before
// this runs.
std::string SlkWriterHeader(const SlkDataSet& set, const std::map<std::string, std::string>& files) {
  const SlkHeaderValues& h = set.header;
  std::vector<std::string> lines = {
      SlkWriterLine("NAME:", {{18, SlkWriterPadded(h.name, 50)}, {68, h.productVersion}, {69, h.dataType}}),
      SlkWriterLine("DVD NUMBER:", {{18, h.dvdId}, {20, "OF"}, {23, h.dvdCount}}),
      SlkWriterLine("RELEASE DATE:", {{18, h.releaseDate}, {27, "SHA-256:"}, {35, h.releaseSha}}),
      SlkWriterLine("RELEASE NUMBER:", {{18, h.releaseId}}),
      SlkWriterLine("DATA DATE:", {{18, h.dataDate}}),
      SlkWriterLine("AMS RELEASE DATE:", {{18, h.amsDate}}),
      SlkWriterLine("FILE COUNT:", {{18, h.fileCount}}),
  };
  const std::pair<const char*, const char*> listed[] = {{"LCD", "slk_lcd"},         {"SLKNINE.LST", "slknine.lst"},
                                                        {"SLKNOISE.LST", "slknoise.lst"}, {"SLKNORMAL.LST", "slknormal.lst"},
                                                        {"SLK.ASC", "slk.asc"},     {"SLK.EBC", ""}};
  for (const auto& [title, name] : listed) {
    const auto it = files.find(name);
    // A name not in the map still gets its line, with size zero and the digest of no bytes.
    lines.push_back(SlkWriterFileLine(title, it != files.end() ? it->second : std::string()));
  }
  for (const std::string& extra : set.extraHeaderLines) lines.push_back(SlkWriterPadded(extra, kSlkWriterHeaderWidth));
  std::string text;
  for (const std::string& line : lines) text += line + set.lineEnd;
  return text;
}

// Each record is 22 bytes: 8 of key, 4 of unit, 8 of secondary and a CR LF that does not follow
// set.lineEnd. The sort is stable, so entries with equal keys stay in input order.
std::string SlkWriterSuites(const SlkDataSet& set) {
  std::vector<std::string> records;
  for (const SlkSuiteEntry& e : set.suites)
    records.push_back(SlkSuiteKey(e.input) + SlkWriterPadded(e.unit, 4) + SlkWriterPadded(e.secondary, 8) + "\r\n");
  // Sorted by the 8 key bytes as unsigned bytes; std::string compares chars
  // as unsigned through char_traits.
  std::stable_sort(records.begin(), records.end(),
                   [](const std::string& a, const std::string& b) { return a.compare(0, 8, b, 0, 8) < 0; });
  std::string text;
  for (const std::string& r : records) text += r;
  return text;
}

}  // namespace

// The key goes in as 8 bytes, highest first, so 0x0102 becomes six zero bytes, then 01 and 02.
// With the name cut or padded to 40, the result is 48 bytes.
std::string SlkHashInput(std::uint64_t key, const std::string& name) {
  std::string input;
  for (int shift = 56; shift >= 0; shift -= 8) input.push_back(static_cast<char>((key >> shift) & 0xFF));
  return input + SlkWriterPadded(name.substr(0, 40), 40);
}

// The key is the first 8 raw digest bytes, not text, so it can contain zero or line-end bytes.
std::string SlkSuiteKey(const std::string& input) {
  const Sha256Digest digest = Sha256(input);
  return std::string(digest.begin(), digest.begin() + 8);
}

std::map<std::string, std::string> BuildSlkFiles(const SlkDataSet& set) {
  std::map<std::string, std::string> files;
  DpvTableFile lcd;
  lcd.data = LcdData(set.lcd);
  lcd.trailer.date = set.lcdDate;
  const std::vector<std::uint8_t> lcdBytes = BuildDpvFile(lcd);
  files["slk_lcd"] = std::string(lcdBytes.begin(), lcdBytes.end());
  std::vector<std::string> nines = set.nines;
  // Only this list is sorted, on a copy; the noise words and normals keep the order of the set.
  std::sort(nines.begin(), nines.end());
  for (const std::string& n : nines) files["slknine.lst"] += SlkWriterPadded(n, set.nineWidth) + set.lineEnd;
  for (const std::string& w : set.noise) files["slknoise.lst"] += SlkWriterPadded(w, set.noiseWidth) + set.lineEnd;
  for (const auto& [word, form] : set.normals)
    files["slknormal.lst"] +=
        SlkWriterPadded(word, kSlkWriterNormalHalf) + SlkWriterPadded(form, kSlkWriterNormalHalf) + set.lineEnd;
  files["slk.asc"] = SlkWriterSuites(set);
  // Must follow the data files, whose bytes it measures and hashes, and precede the omissions
  // below, so an omitted file keeps its true size and digest in the header.
  files["slkhdr01.dat"] = SlkWriterHeader(set, files);
  // Lists without entries are written as empty files.
  for (const char* name : {"slknine.lst", "slknoise.lst", "slknormal.lst"}) files[name];
  for (const std::string& name : set.omit) files.erase(name);
  return files;
}

// Writes whatever BuildSlkFiles leaves after its omissions and returns the path of the folder, not
// of a file.
std::string WriteSlkFiles(const TempDir& dir, const std::string& folder, const SlkDataSet& set) {
  const std::string path = dir.MakeDir(folder);
  for (const auto& [name, bytes] : BuildSlkFiles(set)) dir.WriteFile(folder + "/" + name, bytes);
  return path;
}

}  // namespace testkit
