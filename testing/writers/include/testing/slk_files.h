#pragma once
// Writes the SuiteLink data files of the AMS data from their format:
//   "slk_lcd"       the LCD data (6-byte records of ZIP+4 and add-on) with
//                   the scrambled trailer of the DPV tables;
//   "slknine.lst"   9-digit ZIP+4 lines, sorted;
//   "slknoise.lst"  noise words, one per line, in 20 columns;
//   "slknormal.lst" a word in columns 1-20 and its normal form in 21-40;
//   "slk.asc"       22-byte records sorted by their first 8 bytes: the first
//                   8 bytes of the SHA-256 of a 48-byte input (8 key bytes
//                   and a 40-column name), the unit in 4 columns, the
//                   secondary in 8, and a line end;
//   "slkhdr01.dat"  80-column header lines: the data set's name, disc,
//                   dates and release, the file count and one line per
//                   data file with its name, size and the Base64 text of
//                   its SHA-256.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/dpv_tables.h"
#include "testing/tempdir.h"

namespace testkit {

struct SlkSuiteEntry {
  std::string input;      // 48 bytes, see SlkHashInput
  std::string unit;       // written in 4 columns, blank-padded
  std::string secondary;  // written in 8 columns, blank-padded
};

struct SlkHeaderValues {
  std::string name = "USPS SUITELINK PRODUCT";  // 50 columns from column 18
  std::string productVersion = "2";
  std::string dataType = "A";
  std::string dvdId = "1";
  std::string dvdCount = "1";
  std::string releaseDate = "20261201";  // YYYYMMDD
  std::string releaseSha = "RELEASE-DIGEST-PLACEHOLDER-OF-44-CHARACTERS=";
  std::string releaseId = "0412";
  std::string dataDate = "20261115";
  std::string amsDate = "20261201";
  std::string fileCount = "6";
};

struct SlkDataSet {
  std::vector<std::string> nines;  // ZIP+4 texts, sorted by the writer
  std::vector<std::string> noise;
  std::vector<std::pair<std::string, std::string>> normals;  // word, normal form
  std::vector<SlkSuiteEntry> suites;
  std::vector<LcdRecord> lcd;
  std::string lcdDate = "20261201";
  std::string lineEnd = "\r\n";
  std::size_t nineWidth = 9;     // text columns before the line end
  std::size_t noiseWidth = 20;
  SlkHeaderValues header;
  std::vector<std::string> extraHeaderLines;  // appended as given, blank-padded to 80
  std::set<std::string> omit;                 // file names not written
};

// File name -> bytes.
std::map<std::string, std::string> BuildSlkFiles(const SlkDataSet& set);

// Writes the files into folder (relative to dir, created when needed);
// answers the folder's path.
std::string WriteSlkFiles(const TempDir& dir, const std::string& folder, const SlkDataSet& set);

// The 48-byte input: the key's 8 bytes, most significant first, and name
// cut or blank-padded to 40 columns.
std::string SlkHashInput(std::uint64_t key, const std::string& name);

// The 8 bytes under which an input is stored.
std::string SlkSuiteKey(const std::string& input);

}  // namespace testkit
