// Reading the two table files: one row per line, tab-separated fields,
// every rule checked before a row is kept.

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <tuple>

#include "StreetFormRules.h"
#include "platform/ascii.h"
#include "referencetables/ReferenceTableFiles.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::array<std::string_view, 8> kDirectionals = {"N", "S", "E", "W", "NE", "NW", "SE", "SW"};
constexpr std::size_t kAlternateFields = 7;
constexpr std::size_t kAbbreviationFields = 12;
constexpr int kMaxZip = 99999;
constexpr int kMaxAddOn = 9999;

// The lines of a text without their line ends; a last empty line is no row.
std::vector<std::string_view> LinesOf(std::string_view text) {
  // An empty line in the middle is kept as a line. It then has one field and is refused, and line
  // numbers stay those of the file.
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    // Without a final newline, find gives npos and min turns it into the text's end, so the last
    // line still counts. For "a\nb" the ends are 1 and 3, and from = 4 stops the loop.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// Splits at every tab and keeps empty fields, so n tabs give n + 1 fields. A row whose last fields
// are empty still needs its closing tabs to reach the expected count.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

// A decimal number of 1 to 5 digits without a leading zero, within [low, high].
std::optional<int> NumberField(std::string_view text, int low, int high) {
  // At most five digits fit an int, which is why the result of from_chars needs no check. The
  // leading-zero rule refuses "00603" as well as a plain "0".
  if (text.empty() || text.size() > 5 || text.front() == '0' || !platform::ascii::AllDigits(text)) return {};
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return {};
  return value;
}

// An empty text passes; the callers set the minimum length.
bool TextOf(std::string_view text, std::string_view extra) {
  return std::all_of(text.begin(), text.end(), [&](char c) {
    return platform::ascii::IsUpper(c) || platform::ascii::IsDigit(c) || c == ' ' || extra.find(c) != std::string_view::npos;
  });
}

bool Directional(std::string_view text) {
  return text.empty() || std::find(kDirectionals.begin(), kDirectionals.end(), text) != kDirectionals.end();
}

// A text of the tables: allowed characters, no blank at either end, a
// length within [low, high].
bool TableText(std::string_view text, std::size_t low, std::size_t high, std::string_view extra) {
  // The length comes first, and the ends are looked at only when there are any: a low of 0 lets an
  // empty field through.
  if (text.size() < low || text.size() > high || !TextOf(text, extra)) return false;
  return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

// Both bounds of an even-only or odd-only range are of its parity.
bool BoundsOfParity(int low, int high, bool odd) {
  // Both numbers are positive here, so % 2 gives 0 or 1. For 6901 to 6998 neither value of odd
  // fits both bounds, so such a range can only be a "B" row.
  return (low % 2 == 1) == odd && (high % 2 == 1) == odd;
}

// Passed by value, but it writes through the reference into the caller's error. Fail returns false
// so that a reader can record the reason and give up in one statement.
struct LineCheck {
  CTableFileError& error;
  std::size_t line;
  bool Fail(const std::string& reason) {
    error = {line, reason};
    return false;
  }
};

bool ReadAlternate(const std::vector<std::string_view>& f, LineCheck check, DPAlternates::DPAltEntry& row) {
  if (f.size() != kAlternateFields) return check.Fail("7 tab-separated fields expected");
  const auto zip = NumberField(f[0], 1, kMaxZip);
  const auto addOn = NumberField(f[1], 1, kMaxAddOn);
  if (!zip || !addOn) return check.Fail("ZIP Code or add-on is not a number in range");
  if (!TableText(f[2], 0, 9, "-/")) return check.Fail("primary number");
  if (!Directional(f[3]) || !Directional(f[5])) return check.Fail("directional");
  if (!TableText(f[4], 1, 28, "-/")) return check.Fail("street name");
  if (!TableText(f[6], 0, 4, "")) return check.Fail("suffix");
  // The order changes here: the file has the post-directional (f[5]) before the suffix (f[6]), the
  // constructor takes the suffix first. Both are strings, so a swap would still compile.
  row = DPAlternates::DPAltEntry(*zip, *addOn, std::string(f[2]), std::string(f[3]), std::string(f[4]),
                                 std::string(f[6]), std::string(f[5]));
  return true;
}

bool ReadAbbreviation(const std::vector<std::string_view>& f, LineCheck check, CStreetAbbreviationRow& row) {
  if (f.size() != kAbbreviationFields) return check.Fail("12 tab-separated fields expected");
  const auto zip = NumberField(f[0], 1, kMaxZip);
  if (!zip) return check.Fail("ZIP Code is not a number in range");
  if (!Directional(f[1]) || !Directional(f[4]) || !Directional(f[5]) || !Directional(f[8])) {
    return check.Fail("directional");
  }
  if (!TextOf(f[2], "-./") || f[2].size() < 2 || f[2].size() > 26 || f[2].front() == ' ' || f[2].back() == ' ') {
    return check.Fail("short street name");
  }
  if (!TableText(f[6], 3, 28, "-./")) return check.Fail("full street name");
  // Asked of the full name alone; a short name such as "NORTHERN  VLY" is accepted with its two
  // blanks.
  if (f[6].find("  ") != std::string_view::npos) return check.Fail("two blanks in a row in the full street name");
  if (!TableText(f[3], 0, 4, "") || !TableText(f[7], 0, 4, "")) return check.Fail("suffix");
  // One filled range field is enough to require all three: a low bound alone fails because the
  // empty high bound is no number.
  const bool anyRange = !f[9].empty() || !f[10].empty() || !f[11].empty();
  if (anyRange) {
    // kMaxZip serves here as the largest five-digit number; these are primary numbers, not ZIP
    // Codes.
    const auto low = NumberField(f[9], 1, kMaxZip);
    const auto high = NumberField(f[10], 1, kMaxZip);
    if (!low || !high || *low >= *high || (f[11] != "B" && f[11] != "E" && f[11] != "O")) {
      return check.Fail("primary range");
    }
    if (f[11] != "B" && !BoundsOfParity(*low, *high, f[11] == "O")) {
      return check.Fail("the bounds of an even or odd range are not of its parity");
    }
  }
  // The bounds stay text in the row. StreetFormRules converts them again without checks and relies
  // on those made above.
  row = CStreetAbbreviationRow(*zip, std::string(f[1]), std::string(f[2]), std::string(f[3]), std::string(f[4]),
                               std::string(f[5]), std::string(f[6]), std::string(f[7]), std::string(f[8]),
                               std::string(f[9]), std::string(f[10]), std::string(f[11]));
  return true;
}

// Shared by both tables: read turns the fields into a row, ordered says whether a row may follow
// the one before. Rows are gathered in out and handed over at the end, so a failure on any line
// leaves the caller's vector empty.
template <typename Row, typename Read, typename Ordered>
bool ParseRows(std::string_view text, std::vector<Row>& rows, CTableFileError& error, Read read, Ordered ordered) {
  rows.clear();
  const std::vector<std::string_view> lines = LinesOf(text);
  std::vector<Row> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Row row;
    if (!read(FieldsOf(lines[i]), LineCheck{error, i + 1}, row)) return false;
    // Comparing neighbours is enough, because both orders passed in are transitive.
    if (!out.empty() && !ordered(out.back(), row)) {
      error = {i + 1, "out of order or repeated"};
      return false;
    }
    out.push_back(std::move(row));
  }
  if (out.empty()) {
    error = {0, "no rows"};
    return false;
  }
  rows = std::move(out);
  return true;
}

}  // namespace

bool ParseDPAlternatesText(std::string_view text, std::vector<DPAlternates::DPAltEntry>& rows,
                           CTableFileError& error) {
  // Strict, and by ZIP Code first: a second 603, 4953 is refused even when the rest of the row
  // differs.
  return ParseRows(text, rows, error, ReadAlternate, [](const auto& before, const auto& row) {
    return std::tie(before.ZipCode, before.AddOn) < std::tie(row.ZipCode, row.AddOn);
  });
}

bool ParseStreetAbbreviationsText(std::string_view text, std::vector<CStreetAbbreviationRow>& rows,
                                  CTableFileError& error) {
  // Equal ZIP Codes may follow each other here. The order must be established before the next
  // check, which forgets its streets whenever the ZIP Code changes and so needs the rows of one
  // ZIP Code together.
  if (!ParseRows(text, rows, error, ReadAbbreviation,
                 [](const auto& before, const auto& row) { return before.ZipCode <= row.ZipCode; })) {
    return false;
  }
  if (CheckStreetFormsOfEachZip(rows, error)) return true;
  // ParseRows has already filled rows by now, so they must be emptied to keep the promise of a
  // refused text.
  rows.clear();
  return false;
}

}  // namespace AddressMatching::MatchingLogic
