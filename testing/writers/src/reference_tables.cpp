/*
 * Produces two tab-separated reference tables, street alternates and street abbreviations, filled
 * up towards the sizes asked for in ReferenceSets. Each starts from a fixed list of rows and adds
 * made-up ones: SpreadZips picks unused ZIP Codes, Shares deals the missing rows out among them
 * and MadeUpStreet names the streets. The result depends on the sets alone, with no random part,
 * so the same request gives the same text. Rows end up in ZIP Code order through stable sorts,
 * which leave rows that compare equal as they were.
 */
#include "testing/reference_tables.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <tuple>

namespace testkit::reftables {

namespace {

constexpr int kFirstAlternateZip = 603;
constexpr int kLastAlternateZip = 99501;
constexpr int kFirstAbbreviationZip = 601;
constexpr int kLastAbbreviationZip = 99824;
constexpr int kWidestZip = 78942;  // 145 rows
constexpr std::size_t kWidestRows = 145;
constexpr std::size_t kFirstZipRows = 7;

// Each word has its short form at the same place in kShortWords, and kWordCount serves both
// arrays, so they must stay equally long.
const char* const kWords[] = {"OAK",   "ELM",    "PINE",   "CEDAR", "MAPLE",  "BIRCH", "WILLOW", "HILL",
                              "LAKE",  "RIVER",  "PARK",   "MEADOW", "SPRING", "STONE", "VALLEY", "FOREST",
                              "RIDGE", "HARBOR", "SUMMIT", "GROVE", "PRAIRIE", "CANYON", "ORCHARD", "BROOK"};
const char* const kShortWords[] = {"OAK", "ELM",  "PINE", "CDR",  "MPL",  "BRCH", "WLW",  "HL",
                                   "LK",  "RIV",  "PARK", "MDW",  "SPG",  "STN",  "VLY",  "FRST",
                                   "RDG", "HBR",  "SMT",  "GRV",  "PRAR", "CYN",  "ORCH", "BRK"};
constexpr std::size_t kWordCount = std::size(kWords);
const char* const kMadeUpSuffixes[] = {"RD", "DR", "BLVD", "AVE", "PKWY", "ST", "LN", "CT", "WAY", "TRL"};
const char* const kDirections[] = {"", "N", "S", "E", "W", "NE", "NW", "SE", "SW"};

// A made-up street of two words and its short form.
void MadeUpStreet(std::size_t n, std::string& full, std::string& shortName) {
  // The number is split as digits in base 24, so different n give different names: 600 gives a =
  // 0, b = 1, c = 1 and OAK ELM 1, while the first 576 names carry no number.
  const std::size_t a = n % kWordCount, b = (n / kWordCount) % kWordCount, c = n / (kWordCount * kWordCount);
  full = std::string(kWords[a]) + " " + kWords[b];
  shortName = std::string(kShortWords[a]) + " " + kShortWords[b];
  if (c > 0) {
    full += " " + std::to_string(c);
    shortName += " " + std::to_string(c);
  }
}

// ZIP Codes spread over [low, high], none of them taken.
std::vector<int> SpreadZips(std::size_t count, int low, int high, const std::set<int>& taken) {
  std::vector<int> zips;
  if (count == 0) return zips;
  // Dividing by count + 1 leaves room at both ends. From 603 to 99501 with count 3 the step is
  // 24724.5, and the ZIP Codes are 25327, 50052 and 74776 if none of them is taken.
  const double step = static_cast<double>(high - low) / static_cast<double>(count + 1);
  int last = low;
  for (std::size_t i = 1; zips.size() < count; ++i) {
    // last + 1 keeps the list strictly rising even when the step is below 1 or taken ZIP Codes
    // pushed the previous one ahead.
    int zip = std::max(last + 1, low + static_cast<int>(step * static_cast<double>(i)));
    while (taken.count(zip) != 0) ++zip;
    if (zip >= high) throw std::runtime_error("reference tables: too many ZIP Codes for the range");
    zips.push_back(zip);
    last = zip;
  }
  return zips;
}

// How many rows each of n ZIP Codes gets so that they hold total rows, at
// most cap each, at least one.
std::vector<std::size_t> Shares(std::size_t total, std::size_t n, std::size_t cap) {
  std::vector<std::size_t> shares(n, 0);
  if (n == 0) return shares;
  // Both bounds are needed: fewer rows than ZIP Codes would leave one empty, and more than n * cap
  // would push one over the cap.
  if (total < n || total > n * cap) throw std::runtime_error("reference tables: rows do not fit the ZIP Codes");
  // The remainder goes one each to the first ZIP Codes: 10 rows for 4 give 3, 3, 2, 2.
  for (std::size_t i = 0; i < n; ++i) shares[i] = total / n + (i < total % n ? 1 : 0);
  return shares;
}

auto AlternateKey(const AlternateRow& r) { return std::make_pair(r.zip, r.addOn); }

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Takes the short form first, then the full form; the braces fill AbbreviationRow by position, so
// the order has to match its declaration.
AbbreviationRow PublishedRow(int zip, std::string sPre, std::string sName, std::string sSuf, std::string sPost,
                             std::string fPre, std::string fName, std::string fSuf, std::string fPost,
                             std::string low = "", std::string high = "", std::string parity = "") {
  return {zip, sPre, sName, sSuf, sPost, fPre, fName, fSuf, fPost, low, high, parity};
}

}  // namespace

// ZIP Codes go out without leading zeros, so 00603 appears as 603. Nothing is escaped, so a field
// must not hold a tab.
std::string AlternateLine(const AlternateRow& r) {
  return std::to_string(r.zip) + "\t" + std::to_string(r.addOn) + "\t" + r.primary + "\t" + r.predir + "\t" +
         r.street + "\t" + r.postdir + "\t" + r.suffix;
}

// Twelve columns, with the last three left empty but still separated when a row has no number
// range.
std::string AbbreviationLine(const AbbreviationRow& r) {
  return std::to_string(r.zip) + "\t" + r.shortPredir + "\t" + r.shortName + "\t" + r.shortSuffix + "\t" +
         r.shortPostdir + "\t" + r.fullPredir + "\t" + r.fullName + "\t" + r.fullSuffix + "\t" + r.fullPostdir +
         "\t" + r.low + "\t" + r.high + "\t" + r.parity;
}

std::string AlternatesText(const std::vector<AlternateRow>& rows) {
  std::string text;
  for (const AlternateRow& row : rows) text += AlternateLine(row) + "\n";
  return text;
}

std::string AbbreviationsText(const std::vector<AbbreviationRow>& rows) {
  std::string text;
  for (const AbbreviationRow& row : rows) text += AbbreviationLine(row) + "\n";
  return text;
}

std::vector<AlternateRow> PublishedAlternates() {
  return {{603, 4953, "17005", "", "CARR 2", "", ""},
          {667, 2314, "47", "", "CALLE 65 DE INFANTERIA", "S", ""},
          {1832, 5734, "10-12", "", "PHOENIX", "", "ROW"},
          {10467, 1930, "15", "W", "MOSHOLU", "N", "PKWY"},
          {44115, 1093, "", "", "MIDLAND BLDG", "", ""},
          {99501, 2357, "320", "W", "5TH", "", "AVE"}};
}

std::vector<AbbreviationRow> PublishedAbbreviations() {
  return {
      PublishedRow(840, "", "CALLE SOL", "", "", "", "CALLE SOL", "", ""),
      PublishedRow(957, "", "RES SAN FERNANDO", "", "", "", "RES SAN FERNANDO APT", "", "", "1", "99", "B"),
      PublishedRow(8049, "", "WHT HORSE", "PIKE", "S", "S", "WHITE HORSE", "PIKE", ""),
      PublishedRow(8809, "", "REGIONAL", "DR", "", "", "COUNTRY CLUB", "DR", ""),
      PublishedRow(11223, "", "BRI", "CT", "", "", "BRIGHTON", "CT", "", "1", "30", "B"),
      PublishedRow(11235, "", "BRI", "CT", "", "", "BRIGHTON", "CT", "", "62", "89", "B"),
      PublishedRow(16802, "", "INFO SCIENCES AND TECH", "", "", "", "INFORMATION SCIENCES AND TEC", "", ""),
      PublishedRow(20011, "", "NH", "AVE", "NW", "", "NEW HAMPSHIRE", "AVE", "NW"),
      PublishedRow(20011, "", "ROCK CRK CH", "RD", "NE", "", "ROCK CREEK CHURCH", "RD", "NE"),
      PublishedRow(20011, "", "ROCK CRK CHUR", "RD", "NW", "", "ROCK CREEK CHURCH", "RD", "NW"),
      PublishedRow(28301, "", "CNTRY CLB", "DR", "", "", "COUNTRY CLUB", "DR", ""),
      PublishedRow(32102, "", "ORMND JNGL DEN", "RD", "", "", "ORMANDS JUNGLE DEN", "RD", "", "1401", "1898", "B"),
      PublishedRow(33178, "NW", "123RD ST", "RD", "", "NW", "123RD STREET", "RD", "", "10600", "12585", "B"),
      PublishedRow(34608, "", "EVERGRN WDS", "TRL", "", "", "EVERGREEN WOODS", "TRL", "", "6900", "6998", "E"),
      PublishedRow(34608, "", "EVERGRN WDS", "TRL", "", "", "EVERGREEN WOODS", "TRL", "", "7030", "7032", "E"),
      PublishedRow(38053, "E", "BIG CRK VW", "CIR", "", "", "BIGCREEK VIEW", "CIR", "E"),
      PublishedRow(40291, "S", "HURSTBRNE", "PKWY", "", "S", "HURSTBOURNE", "PKWY", "", "4700", "4798", "E"),
      PublishedRow(44313, "", "AKR PEN", "RD", "", "", "AKRON PENINSULA", "RD", "", "1500", "3999", "B"),
      PublishedRow(44313, "", "PORTAGE TRL", "EXT", "", "", "PORTAGE TRAIL", "EXT", "", "626", "1299", "B"),
      PublishedRow(46947, "S", "CR 1000", "", "W", "S", "COUNTY ROAD 1000", "", "W", "1500", "1599", "B"),
      PublishedRow(49738, "N", "I 75 BUS", "LOOP", "", "S", "I 75 BUSINESS", "LOOP", ""),
      PublishedRow(49837, "", "LK BLUFF 0.5", "", "", "", "LAKE BLUFF O.5", "", ""),
      PublishedRow(55906, "", "NORTHERN  VLY", "DR", "", "", "NORTHERN VALLEY", "DR", ""),
      PublishedRow(78247, "", "VISTA BLF", "DR", "", "", "VISTA", "BLF", ""),
      PublishedRow(80134, "", "GEN WM TECUMSEH", "RD", "", "", "GENERAL WILLIAM TECUMSEH", "RD", "", "7900", "8699",
                   "B"),
      PublishedRow(87105, "", "CTRL", "AVE", "SW", "", "CENTRAL", "AVE", "NW"),
      PublishedRow(87105, "", "CTRL", "AVE", "SW", "", "CENTRAL", "AVE", "SW"),
      PublishedRow(97006, "NE", "AUTUMN CRK", "WAY", "", "NE", "AUTUMNCREEK", "WAY", "", "629", "799", "B"),
  };
}

std::vector<AlternateRow> FullAlternates(const ReferenceSets& sets) {
  std::vector<AlternateRow> fixed = PublishedAlternates();
  fixed.insert(fixed.end(), sets.extraAlternates.begin(), sets.extraAlternates.end());
  std::set<int> taken;
  for (const AlternateRow& row : fixed) taken.insert(row.zip);
  // The sizes are unsigned, so the comparison comes first: a request smaller than the fixed part
  // adds nothing instead of wrapping round.
  const std::size_t zipCount = sets.alternateZips > taken.size() ? sets.alternateZips - taken.size() : 0;
  const std::size_t rowCount = sets.alternateRows > fixed.size() ? sets.alternateRows - fixed.size() : 0;
  const std::vector<int> zips = SpreadZips(zipCount, kFirstAlternateZip, kLastAlternateZip, taken);
  const std::vector<std::size_t> shares = Shares(rowCount, zips.size(), kWidestRows);
  std::vector<AlternateRow> rows = fixed;
  std::size_t n = 0;
  for (std::size_t z = 0; z < zips.size(); ++z) {
    // n runs on across ZIP Codes, so street names differ throughout the made-up rows; i starts
    // again and sets the add-on.
    for (std::size_t i = 0; i < shares[z]; ++i, ++n) {
      AlternateRow row;
      row.zip = zips[z];
      // At most 145 rows per ZIP Code keep this at 1 + 61 * 144 = 8785, so it has no more than
      // four digits and no repeats within the ZIP Code.
      row.addOn = static_cast<int>(1 + 61 * i);
      row.primary = std::to_string(100 + n % 9000);
      std::string shortName;
      MadeUpStreet(n, row.street, shortName);
      // Every fifth row has a direction; 1 + n % 8 stays within 1 to 8 and so skips the blank
      // entry.
      row.predir = kDirections[n % 5 == 0 ? 1 + n % 8 : 0];
      row.suffix = kMadeUpSuffixes[n % std::size(kMadeUpSuffixes)];
      rows.push_back(std::move(row));
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const AlternateRow& a, const AlternateRow& b) { return AlternateKey(a) < AlternateKey(b); });
  return rows;
}

std::vector<AbbreviationRow> FullAbbreviations(const ReferenceSets& sets) {
  std::vector<AbbreviationRow> fixed = PublishedAbbreviations();
  // Reserved before the spread, since these ZIP Codes get their own number of made-up rows below.
  std::set<int> taken = {kFirstAbbreviationZip, kLastAbbreviationZip, kWidestZip, 20015};
  for (const AbbreviationRow& row : fixed) taken.insert(row.zip);
  for (const AbbreviationRow& row : sets.extraAbbreviations) taken.insert(row.zip);
  taken.insert(20012);  // stays without rows, between 20011 and 20015
  // Made-up rows: the first ZIP Code's seven, the widest ZIP Code's 145, the
  // last ZIP Code's one, one for 20015, and the rest spread.
  std::vector<std::pair<int, std::size_t>> made = {
      {kFirstAbbreviationZip, kFirstZipRows}, {kWidestZip, kWidestRows}, {kLastAbbreviationZip, 1}, {20015, 1}};
  std::size_t madeRows = 0;
  for (const auto& [zip, count] : made) madeRows += count;
  // The made list accounts for 7 + 145 + 1 + 1 = 154 rows, which together with the fixed and extra
  // rows come off the total asked for.
  const std::size_t fixedRows = fixed.size() + sets.extraAbbreviations.size() + madeRows;
  // One is taken off because 20012 is reserved but holds no row, so it must not count as a used
  // ZIP Code.
  const std::size_t zipCount = sets.abbreviationZips > taken.size() - 1 ? sets.abbreviationZips - (taken.size() - 1) : 0;
  const std::size_t rowCount = sets.abbreviationRows > fixedRows ? sets.abbreviationRows - fixedRows : 0;
  const std::vector<int> zips = SpreadZips(zipCount, kFirstAbbreviationZip, kLastAbbreviationZip, taken);
  const std::vector<std::size_t> shares = Shares(rowCount, zips.size(), 20);
  for (std::size_t z = 0; z < zips.size(); ++z) made.push_back({zips[z], shares[z]});
  std::vector<AbbreviationRow> rows = fixed;
  for (const auto& [zip, count] : made) {
    for (std::size_t i = 0; i < count; ++i) {
      AbbreviationRow row;
      row.zip = zip;
      // i starts from 0 for each ZIP Code, so the same streets come back under different ZIP
      // Codes.
      MadeUpStreet(i, row.fullName, row.shortName);
      row.fullSuffix = row.shortSuffix = kMadeUpSuffixes[i % std::size(kMadeUpSuffixes)];
      // One row in seven has a direction, i = 3 being the first with entry 1 + 3 = 4, W. Both
      // forms share it, so only the street name is shortened.
      row.fullPredir = row.shortPredir = kDirections[i % 7 == 3 ? 1 + i % 8 : 0];
      rows.push_back(std::move(row));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const AbbreviationRow& a, const AbbreviationRow& b) { return a.zip < b.zip; });
  // Extra rows go last among their ZIP Code's rows.
  for (const AbbreviationRow& extra : sets.extraAbbreviations) {
    // upper_bound finds the first row of a higher ZIP Code; inserting there keeps the rows sorted
    // for the next search and the extra rows in the order given.
    const auto at = std::upper_bound(rows.begin(), rows.end(), extra.zip,
                                     [](int zip, const AbbreviationRow& r) { return zip < r.zip; });
    rows.insert(at, extra);
  }
  return rows;
}

void WriteReferenceTables(const std::string& folder, const ReferenceSets& sets) {
  WriteText(folder + "/DPAlternates.tsv", AlternatesText(FullAlternates(sets)));
  WriteText(folder + "/StreetAbbreviations.tsv", AbbreviationsText(FullAbbreviations(sets)));
}

}  // namespace testkit::reftables
