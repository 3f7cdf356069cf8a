#pragma once
// Writes the abbreviated-street pair of the AMS data: "zabrfle.dat", fixed
// length text lines of a base form, a comma and an abbreviated form, and
// "zabrfle.ndx", 8-byte records of a big-endian key number and a big-endian
// line number, sorted by key number (unsigned).
//
// A key number reads the key as base-12 digits ("0"-"9", "D" 10, "N" 11)
// up to its first other character, wrapping at 32 bits.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/tempdir.h"

namespace testkit {

struct AbsEntry {
  std::string key;          // e.g. "123451234" or "12345D001"
  std::string base;
  std::string abbreviated;  // the text after the comma, written as given
};

struct AbsDataSet {
  std::vector<AbsEntry> entries;  // lines in this order; the index is sorted
  std::string lineEnd = "\r\n";   // "\r\n", "\n", "\r" or "" (then every line is lineWidth long)
  std::size_t lineWidth = 0;      // text width before the line end; 0: the longest line
  // Index records added as given (key number, line number), e.g. a line
  // number past the data.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> extraIndex;
};

struct AbsFiles {
  std::string data;
  std::string index;
};

std::uint32_t AbsKeyNumber(const std::string& key);

AbsFiles BuildAbsFiles(const AbsDataSet& set);

// Writes both files into folder (relative to dir, created when needed);
// answers the folder's path.
std::string WriteAbsFiles(const TempDir& dir, const std::string& folder, const AbsDataSet& set);

}  // namespace testkit
