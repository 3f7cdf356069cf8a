#pragma once
// Writer of the two reference table files, "DPAlternates.tsv" and
// "StreetAbbreviations.tsv", from their row layouts: one row per line,
// tab-separated fields.
//
// The full-size sets hold as many rows as the engine's tables (9,681
// alternates over 2,273 ZIP Codes, 30,716 street rows over 9,458 ZIP
// Codes), keep their order, uniqueness, lengths and alphabets, carry the
// published rows in place (the first and last rows, the rows with primary
// ranges and the examples) and take extra rows of the caller's (such as
// corpus streets) at their places. The generated rows are made-up streets
// of ZIP Codes that no published row uses.

#include <cstddef>
#include <string>
#include <vector>

namespace testkit::reftables {

// ZIP Code, add-on, primary, pre-directional, street, post-directional, suffix.
struct AlternateRow {
  int zip = 0;
  int addOn = 0;
  std::string primary, predir, street, postdir, suffix;
};

// ZIP Code; short pre, name, suffix, post; full pre, name, suffix, post;
// low, high, parity.
struct AbbreviationRow {
  int zip = 0;
  std::string shortPredir, shortName, shortSuffix, shortPostdir;
  std::string fullPredir, fullName, fullSuffix, fullPostdir;
  std::string low, high, parity;
};

std::string AlternateLine(const AlternateRow& row);
std::string AbbreviationLine(const AbbreviationRow& row);
// The text of a file: each row's line and a line feed.
std::string AlternatesText(const std::vector<AlternateRow>& rows);
std::string AbbreviationsText(const std::vector<AbbreviationRow>& rows);

// The published rows.
std::vector<AlternateRow> PublishedAlternates();
std::vector<AbbreviationRow> PublishedAbbreviations();

struct ReferenceSets {
  std::size_t alternateRows = 9681;
  std::size_t alternateZips = 2273;
  std::size_t abbreviationRows = 30716;
  std::size_t abbreviationZips = 9458;
  std::vector<AlternateRow> extraAlternates;       // at their ZIP+4's place; replacing a generated row
  std::vector<AbbreviationRow> extraAbbreviations;  // at the end of their ZIP Code's rows
};

// The rows, sorted, with the published and extra rows among generated ones.
std::vector<AlternateRow> FullAlternates(const ReferenceSets& sets);
std::vector<AbbreviationRow> FullAbbreviations(const ReferenceSets& sets);

// Writes both files into a folder (which must exist).
void WriteReferenceTables(const std::string& folder, const ReferenceSets& sets);

}  // namespace testkit::reftables
