#pragma once
// The reference tables of the matching core as the engine loads them.
//
// "DPAlternates.tsv": one row per line, seven tab-separated fields: ZIP Code
// (a number), add-on (1 to 9999), primary number (at most 9 characters),
// pre-directional, street name (1 to 28), post-directional, suffix (at most
// 4); rows ascending by ZIP Code and add-on, each pair once.
// "StreetAbbreviations.tsv": twelve fields: ZIP Code, the short
// pre-directional, street name (2 to 26), suffix and post-directional, the
// full ones (name 3 to 28), the low and high primary numbers and the parity
// ("B", "E" or "O"; the three range fields all set, low below high, or all
// empty; both bounds even in an "E" row, odd in an "O" row); rows in
// nondecreasing ZIP Code order. Within a ZIP Code a full form has one short
// form, and rows that share a full form divide it by range: no primary
// number falls in two of them (a row without a range holds every number),
// so no two rows are alike either.
// Directionals are empty or N, S, E, W, NE, NW, SE, SW; texts are capital
// letters, digits, blanks, "-" and "/" (the street names also "."); the full
// street name never holds two blanks in a row.
//
// The loaded tables are those of the files in $OSTREL_REFERENCE_DIR, else in
// the USData folder beside the engine library, read once, on first use. A
// file that breaks a rule is refused whole and logged with its line; the
// rows shipped within then serve.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "matchinglogic/DPAlternates.h"
#include "matchinglogic/ReferenceTables.h"

namespace AddressMatching::MatchingLogic {

namespace DPAlternates {
// The loaded rows.
std::span<const DPAltEntry> Entries();
// The row of exactly (zip5, plus4), or null.
const DPAltEntry* FindEntry(int zip5, int plus4);
}  // namespace DPAlternates

// The loaded street-name rows.
std::span<const CStreetAbbreviationRow> StreetAbbreviationRows();

// Both loaded tables, as the matching module hands them to its searches.
CReferenceTables LoadedReferenceTables();

// Both tables as read from the files of a folder, as the loaded ones are
// read from theirs: each the shipped rows when its file is missing or
// refused. A refused file is logged with its reason; missing files are
// logged in one line that names them and the folder.
struct CReferenceTableRows {
  std::vector<DPAlternates::DPAltEntry> alternates;
  std::vector<CStreetAbbreviationRow> abbreviations;
};
CReferenceTableRows ReadReferenceTables(const std::string& folder);

// Where a table file breaks a rule: its line (from 1) and what is wrong.
struct CTableFileError {
  std::size_t line = 0;
  std::string reason;
};

// The rows of a file's text; false (rows left empty) at the first line that
// breaks a rule.
bool ParseDPAlternatesText(std::string_view text, std::vector<DPAlternates::DPAltEntry>& rows,
                           CTableFileError& error);
bool ParseStreetAbbreviationsText(std::string_view text, std::vector<CStreetAbbreviationRow>& rows,
                                  CTableFileError& error);

// The rows shipped within the engine.
const std::vector<DPAlternates::DPAltEntry>& ShippedDPAlternates();
const std::vector<CStreetAbbreviationRow>& ShippedStreetAbbreviations();

}  // namespace AddressMatching::MatchingLogic
