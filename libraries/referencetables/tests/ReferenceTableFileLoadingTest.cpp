/*
 * Checks the reference tables from both ends: lookups in the tables loaded once per process, and
 * the reading of single folders and texts. The lookup cases write full-size files to a temporary
 * folder and point OSTREL_REFERENCE_DIR at it before their first call, because whatever that call
 * reads serves until the process ends. The other cases go through ReadReferenceTables or the parse
 * functions, which leave the loaded tables alone. The cases on broken rules compare the line
 * reported as well as the refusal, and for many street rules part of the reason too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FullSizeTableFiles.h"
#include "datatypes/AddressNumber.h"
#include "referencetables/ReferenceTableFiles.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/reference_tables.h"
#include "testing/tempdir.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace rt = testkit::reftables;

TEST(ReferenceTableFileLoadingTest, AlternatesAreFoundOnlyByTheirExactZipPlus4) {
  FullSizeFiles files;
  // The count shows that the written files were loaded. The rows found below are among the shipped
  // ones too, so without it the case would also pass on the fallback.
  ASSERT_EQ(ML::DPAlternates::Entries().size(), 9681u);
  // The misses surround the hits: 1929 and 1931 lie on either side of the add-on 1930, and 600 and
  // 99999 lie outside the first and last ZIP Code. A search that settled for the nearest row would
  // fail.
  const struct {
    int zip;
    int addOn;
    const char* street;  // null: nothing found
  } cases[] = {
      {603, 4953, "CARR 2"},     {99501, 2357, "5TH"},   {99501, 2358, nullptr},          {600, 1, nullptr},
      {44115, 1093, "MIDLAND BLDG"}, {10467, 1930, "MOSHOLU"}, {10467, 1931, nullptr}, {10467, 1929, nullptr},
      {99999, 1, nullptr},
  };
  for (const auto& c : cases) {
    const ML::DPAlternates::DPAltEntry* row = ML::DPAlternates::FindEntry(c.zip, c.addOn);
    if (c.street == nullptr) {
      EXPECT_EQ(row, nullptr) << c.zip << "-" << c.addOn;
      continue;
    }
    // Stops the test on a null, which the next line would dereference.
    ASSERT_NE(row, nullptr) << c.zip << "-" << c.addOn;
    EXPECT_EQ(row->StreetName, c.street);
  }
  // Addresses are compared, not contents: the result points into the loaded table itself. The
  // first and the last row are also where a search is most easily off by one.
  EXPECT_EQ(&ML::DPAlternates::Entries().front(), ML::DPAlternates::FindEntry(603, 4953));
  EXPECT_EQ(&ML::DPAlternates::Entries().back(), ML::DPAlternates::FindEntry(99501, 2357));
  // Suffix before post-directional, an empty primary kept empty.
  const auto* mosholu = ML::DPAlternates::FindEntry(10467, 1930);
  // Were the last two columns of the file confused, this would read "15 W MOSHOLU N PKWY".
  EXPECT_EQ(mosholu->PrimaryNumber + " " + mosholu->Predirectional + " " + mosholu->StreetName + " " +
                mosholu->Suffix + " " + mosholu->Postdirectional,
            "15 W MOSHOLU PKWY N");
  EXPECT_EQ(ML::DPAlternates::FindEntry(44115, 1093)->PrimaryNumber, "");
}

// A row that no table can hold, since the parser admits ZIP Codes from 1 up. If a search writes to
// its output without finding anything, the short name gives it away.
ML::CStreetAbbreviationRow Sentinel() {
  ML::CStreetAbbreviationRow row;
  row.ZipCode = -1;
  row.ShortName = "UNTOUCHED";
  return row;
}

TEST(ReferenceTableFileLoadingTest, AStreetIsFoundByItsZipCodeItsExactFullFormAndARangeThatHoldsItsNumber) {
  FullSizeFiles files;
  const auto rows = ML::StreetAbbreviationRows();
  // Far more rows than are shipped, so a fallback would stop the case here.
  ASSERT_EQ(rows.size(), 30716u);
  // The lowest and highest ZIP Code; the cases with 600 and 99825 ask just outside them.
  EXPECT_EQ(rows.front().ZipCode, 601);
  EXPECT_EQ(rows.back().ZipCode, 99824);
  // Most misses change one thing in a row that exists: letter case, an extra blank, the
  // directional spelled out, or the ZIP Code. EVERGREEN WOODS has the even ranges 6900 to 6998 and
  // 7030 to 7032, so 7000 falls in the gap and 6951 has the wrong parity. An empty number finds no
  // ranged row, yet it finds NEW HAMPSHIRE, whose row has no range. BRIGHTON runs from 1 to 30
  // with both ends included, so 30 is found and 31 is not.
  const struct {
    int zip;
    const char* number;
    const char* pre;
    const char* name;
    const char* suffix;
    const char* post;
    const char* shortName;  // null: nothing found
  } cases[] = {
      {20011, "100", "", "NEW HAMPSHIRE", "AVE", "NW", "NH"},
      {20011, "", "", "NEW HAMPSHIRE", "AVE", "NW", "NH"},
      {20011, "100", "", "new hampshire", "AVE", "NW", nullptr},
      {20011, "100", "", "NEW  HAMPSHIRE", "AVE", "NW", nullptr},
      {20011, "100", "", "NEW HAMPSHIRE ", "AVE", "NW", nullptr},
      {20011, "100", "", "NEW HAMPSHIRE", "AVE", "NORTHWEST", nullptr},
      {20011, "5", "", "ROCK CREEK CHURCH", "RD", "NE", "ROCK CRK CH"},
      {20011, "5", "", "ROCK CREEK CHURCH", "RD", "NW", "ROCK CRK CHUR"},
      {87105, "1", "", "CENTRAL", "AVE", "NW", "CTRL"},
      {87105, "1", "", "CENTRAL", "AVE", "SW", "CTRL"},
      {87105, "1", "", "CENTRAL", "AVE", "", nullptr},
      {34608, "6950", "", "EVERGREEN WOODS", "TRL", "", "EVERGRN WDS"},
      {34608, "7032", "", "EVERGREEN WOODS", "TRL", "", "EVERGRN WDS"},
      {34608, "7000", "", "EVERGREEN WOODS", "TRL", "", nullptr},
      {34608, "6951", "", "EVERGREEN WOODS", "TRL", "", nullptr},
      {34608, "", "", "EVERGREEN WOODS", "TRL", "", nullptr},
      {11223, "1", "", "BRIGHTON", "CT", "", "BRI"},
      {11223, "17", "", "BRIGHTON", "CT", "", "BRI"},
      {11223, "30", "", "BRIGHTON", "CT", "", "BRI"},
      {11223, "31", "", "BRIGHTON", "CT", "", nullptr},
      {49837, "1", "", "LAKE BLUFF O.5", "", "", "LK BLUFF 0.5"},
      {49837, "1", "", "LAKE BLUFF 0.5", "", "", nullptr},
      {16802, "1", "", "INFORMATION SCIENCES AND TEC", "", "", "INFO SCIENCES AND TECH"},
      {16802, "1", "", "INFORMATION SCIENCES AND TECH", "", "", nullptr},
      {55906, "1", "", "NORTHERN VALLEY", "DR", "", "NORTHERN  VLY"},
      {601, "1", "", "OAK OAK", "RD", "", "OAK OAK"},
      {99824, "1", "", "OAK OAK", "RD", "", "OAK OAK"},
      {600, "1", "", "OAK OAK", "RD", "", nullptr},
      {99825, "1", "", "OAK OAK", "RD", "", nullptr},
      {20012, "1", "", "OAK OAK", "RD", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.zip) + " " + c.number + " " + c.name + " " + c.post);
    AddressMatching::DataTypes::CAddressNumber number;
    number.Parse(c.number);
    // A new one for each case, so that a row found earlier cannot pass for the result of a miss.
    ML::CStreetAbbreviationRow out = Sentinel();
    const bool found = ML::FindStreetAbbreviation(rows, c.zip, number, c.pre, c.name, c.suffix, c.post, out);
    EXPECT_EQ(found, c.shortName != nullptr);
    EXPECT_EQ(out.ShortName, c.shortName != nullptr ? c.shortName : "UNTOUCHED");
    // After a miss the ZIP Code is still the sentinel's -1, so it is compared for hits alone.
    if (found) {
      EXPECT_EQ(out.ZipCode, c.zip);
    }
  }
}

TEST(ReferenceTableFileLoadingTest, ExtraRowsOfTheCallerStandAmongTheGeneratedOnes) {
  rt::ReferenceSets sets;
  sets.extraAlternates = {{62704, 1002, "151", "", "MAIN", "", "ST"}};
  sets.extraAbbreviations = {{62704, "", "MN", "ST", "", "", "MAIN", "ST", "", "", "", ""}};
  FullSizeFiles files(sets);
  // Read by folder and not through the loaded tables: those may already hold the files of another
  // case, and a first load from here would give the extra rows to the cases that follow.
  const ML::CReferenceTableRows tables = ML::ReadReferenceTables(files.dir.path());
  ASSERT_NE(ML::FindDPAlternate(tables.alternates, 62704, 1002), nullptr);
  // The same total as in the first case, which adds no rows: the extra row does not make the table
  // longer.
  EXPECT_EQ(tables.alternates.size(), 9681u);
  AddressMatching::DataTypes::CAddressNumber number;
  number.Parse("151");
  ML::CStreetAbbreviationRow out;
  EXPECT_TRUE(ML::FindStreetAbbreviation(tables.abbreviations, 62704, number, "", "MAIN", "ST", "", out));
  EXPECT_EQ(out.ShortName, "MN");
}

TEST(ReferenceTableFileLoadingTest, ARefusedFileLeavesTheShippedRows) {
  testkit::TempDir dir;
  dir.WriteFile("DPAlternates.tsv", "603\t4953\t17005\t\tCARR 2\t\t\n603\t4953\t1\t\tDUP\t\t\n");
  const ML::CReferenceTableRows tables = ML::ReadReferenceTables(dir.path());
  EXPECT_EQ(tables.alternates.size(), ML::ShippedDPAlternates().size());
  // This row is shipped but does not stand in the file, so finding it shows where the rows came
  // from.
  EXPECT_NE(ML::FindDPAlternate(tables.alternates, 10467, 1930), nullptr);
  // The two tables fall back independently, one for a refused file and the other for a missing
  // one.
  EXPECT_EQ(tables.abbreviations.size(), ML::ShippedStreetAbbreviations().size()) << "no file: shipped";
}

TEST(ReferenceTableFileLoadingTest, MissingFilesAreLoggedInOneLineWithTheFolderSearched) {
  const struct {
    std::vector<const char*> present;
    const char* missing;  // nullptr: no line
  } cases[] = {
      {{}, "DPAlternates.tsv and StreetAbbreviations.tsv"},
      {{"DPAlternates.tsv"}, "StreetAbbreviations.tsv"},
      {{"StreetAbbreviations.tsv"}, "DPAlternates.tsv"},
      {{"DPAlternates.tsv", "StreetAbbreviations.tsv"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing != nullptr ? c.missing : "none missing");
    testkit::FreshConfiguration fresh;  // so that the logger writes to the capture
    testkit::LogCapture log{"WARN"};
    testkit::TempDir dir;
    // One field instead of 7 or 12, so a file that is present is refused. The rows are then the
    // shipped ones in every case, and what differs is the log.
    for (const char* name : c.present) dir.WriteFile(name, "refused\n");
    const ML::CReferenceTableRows tables = ML::ReadReferenceTables(dir.path());
    EXPECT_EQ(tables.alternates.size(), ML::ShippedDPAlternates().size());
    // A refusal is logged in other words and drops out here, which is why the case with both files
    // present expects no line at all.
    const std::vector<std::string> lines = log.LinesWith("not found");
    if (c.missing == nullptr) {
      EXPECT_TRUE(lines.empty()) << log.Text();
      continue;
    }
    // One line even when both files are missing; it also guards lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    // The semicolon after the folder makes sure that the path was logged to its end.
    EXPECT_NE(lines[0].find(std::string(c.missing) + " not found in the folder searched, " + dir.path() + ";"),
              std::string::npos)
        << lines[0];
  }
}

TEST(ReferenceTableFileLoadingTest, EveryBrokenRuleRefusesTheWholeAlternatesFile) {
  const std::string good = "603\t4953\t17005\t\tCARR 2\t\t\n1832\t5734\t10-12\t\tPHOENIX\t\tROW\n";
  const struct {
    const char* name;
    std::string text;
    std::size_t line;
  } cases[] = {
      {"good", good, 0},
      {"out of order", "1832\t5734\t10-12\t\tPHOENIX\t\tROW\n603\t4953\t17005\t\tCARR 2\t\t\n", 2},
      {"repeated", good + "1832\t5734\t1\t\tX\t\t\n", 3},
      {"six fields", "603\t4953\t17005\t\tCARR 2\t\n", 1},
      {"add-on 0", "603\t0\t17005\t\tCARR 2\t\t\n", 1},
      {"add-on 10000", "603\t10000\t17005\t\tCARR 2\t\t\n", 1},
      {"leading zero", "00603\t4953\t17005\t\tCARR 2\t\t\n", 1},
      {"primary of 10", "603\t4953\t1234567890\t\tCARR 2\t\t\n", 1},
      {"lower case", "603\t4953\t17005\t\tCarr 2\t\t\n", 1},
      {"empty street", "603\t4953\t17005\t\t\t\t\n", 1},
      {"street of 29", "603\t4953\t1\t\tABCDEFGHIJKLMNOPQRSTUVWXYZABC\t\t\n", 1},
      {"directional", "603\t4953\t1\tNORTH\tCARR 2\t\t\n", 1},
      {"suffix of 5", "603\t4953\t1\t\tCARR 2\t\tBLVDS\n", 1},
      {"empty file", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ML::DPAlternates::DPAltEntry> rows;
    ML::CTableFileError error;
    const bool ok = ML::ParseDPAlternatesText(c.text, rows, error);
    EXPECT_EQ(ok, std::string(c.name) == "good");
    if (ok) {
      EXPECT_EQ(rows.size(), 2u);
      // ROW is the last column of the file; this checks that it arrives as the suffix.
      EXPECT_EQ(rows[1].Suffix, "ROW");
      continue;
    }
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(error.line, c.line);
  }
}

TEST(ReferenceTableFileLoadingTest, EveryBrokenRuleRefusesTheWholeStreetFile) {
  // A street without a range, which therefore holds every number.
  const std::string a = "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t\t\t\n";
  // Even numbers 6900 to 6998; the range cases below place a second row against this one.
  const std::string b = "34608\t\tEVERGRN WDS\tTRL\t\t\tEVERGREEN WOODS\tTRL\t\t6900\t6998\tE\n";
  // EVERGREEN WOODS TRL of 34608 again: its short name, then the range fields.
  const auto woods = [](const char* shortName, const char* range) {
    // range has to bring two tabs of its own, as it fills three fields: "6900\t6998\tE" for a
    // range, "\t\t" for none.
    return std::string("34608\t\t") + shortName + "\tTRL\t\t\tEVERGREEN WOODS\tTRL\t\t" + range + "\n";
  };
  // Another street of the same ZIP Code, put between two rows to show that a clash is found beyond
  // the neighbouring line.
  const std::string elsewhere = "34608\t\tOAK\tRD\t\t\tOAK MILL\tRD\t\t\t\t\n";
  const struct {
    const char* name;
    std::string text;
    std::size_t line;     // 0: accepted
    // An empty string is found in every reason, so cases without a text here check the line alone.
    const char* why = "";  // part of the reason given
  } cases[] = {
      {"good", a + b, 0},
      {"ZIP Codes going down", b + a, 2},
      {"equal ZIP Codes", a + "601\t\tELM OAK\tRD\t\t\tELM\tRD\t\t\t\t\n", 0},
      {"a row twice", a + b + b, 3},
      {"eleven fields", "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t\t\n", 1},
      {"short name of 1", "601\t\tO\tRD\t\t\tOAK\tRD\t\t\t\t\n", 1},
      {"full name of 2", "601\t\tOK\tRD\t\t\tOA\tRD\t\t\t\t\n", 1},
      {"trailing blank", "601\t\tOAK \tRD\t\t\tOAK\tRD\t\t\t\t\n", 1},
      {"low only", "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t1\t\t\n", 1},
      {"low above high", "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t9\t1\tB\n", 1},
      {"parity X", "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t1\t9\tX\n", 1},
      {"number of 6", "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t1\t123456\tB\n", 1},
      {"comma", "601\t\tOAK, OAK\tRD\t\t\tOAK\tRD\t\t\t\t\n", 1},
      {"two blanks in the full name", "601\t\tOAK OAK\tRD\t\t\tOAK  ELM\tRD\t\t\t\t\n", 1, "two blanks"},
      {"two blanks in the short name kept", "55906\t\tNORTHERN  VLY\tDR\t\t\tNORTHERN VALLEY\tDR\t\t\t\t\n", 0},
      {"even range with an odd low", woods("EVERGRN WDS", "6901\t6998\tE"), 1, "parity"},
      {"even range with an odd high", woods("EVERGRN WDS", "6900\t6999\tE"), 1, "parity"},
      {"odd range with an even low", woods("EVERGRN WDS", "6900\t6999\tO"), 1, "parity"},
      {"odd range with an even high", woods("EVERGRN WDS", "6901\t6998\tO"), 1, "parity"},
      {"odd range with odd bounds", woods("EVERGRN WDS", "6901\t6999\tO"), 0},
      {"both range with any bounds", woods("EVERGRN WDS", "6901\t6998\tB"), 0},
      {"a street divided by range", b + woods("EVERGRN WDS", "7030\t7032\tE"), 0},
      {"a second short form of a street", b + woods("EVERGREEN WDS", "7030\t7032\tE"), 2, "second short form"},
      {"the same street in another ZIP Code, its own short form", a + "602\t\tOK\tRD\t\t\tOAK\tRD\t\t\t\t\n", 0},
      {"a street twice without range", a + "601\t\tOAK OAK\tRD\t\t\tOAK\tRD\t\t\t\t\n", 2, "repeats line 1"},
      {"a street with and without range", b + woods("EVERGRN WDS", "\t\t"), 2, "line 1"},
      {"a street without and with range", woods("EVERGRN WDS", "\t\t") + b, 2, "line 1"},
      {"ranges overlapping", b + woods("EVERGRN WDS", "6990\t7032\tE"), 2, "shares primary numbers with line 1"},
      {"ranges meeting at one number", b + woods("EVERGRN WDS", "6998\t7032\tE"), 2, "line 1"},
      {"ranges side by side", b + woods("EVERGRN WDS", "7000\t7032\tE"), 0},
      {"even and odd ranges over the same span", b + woods("EVERGRN WDS", "6901\t6999\tO"), 0},
      {"an odd range inside a both range", woods("EVERGRN WDS", "6900\t6998\tB") + woods("EVERGRN WDS", "6951\t6961\tO"),
       2, "line 1"},
      {"a both range that reaches an even one", b + woods("EVERGRN WDS", "6997\t7001\tB"), 2, "line 1"},
      {"a both range beside an even one", b + woods("EVERGRN WDS", "6999\t7001\tB"), 0},
      {"an overlap two lines apart", b + elsewhere + woods("EVERGRN WDS", "6950\t6960\tE"), 3, "line 1"},
      {"an overlap behind a wide range", b + woods("EVERGRN WDS", "7000\t7032\tE") + woods("EVERGRN WDS", "6000\t9000\tE"),
       3, "line 1"},
      {"ranges that meet before a wide one comes",
       woods("EVERGRN WDS", "50\t60\tB") + woods("EVERGRN WDS", "55\t58\tB") + woods("EVERGRN WDS", "1\t100\tB"), 2,
       "line 1"},
      {"the earliest line at fault is named", b + elsewhere + elsewhere + woods("EVERGRN WDS", "6950\t6960\tE"), 3,
       "repeats line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ML::CStreetAbbreviationRow> rows;
    ML::CTableFileError error;
    const bool ok = ML::ParseStreetAbbreviationsText(c.text, rows, error);
    EXPECT_EQ(ok, c.line == 0) << error.line << " " << error.reason;
    if (!ok) {
      // The rules between rows run after the rows have been read, so this also checks that they
      // are emptied again.
      EXPECT_TRUE(rows.empty());
      EXPECT_EQ(error.line, c.line);
      EXPECT_NE(error.reason.find(c.why), std::string::npos) << error.reason;
    }
  }
}

TEST(ReferenceTableFileLoadingTest, TheWrittenFullSizeFilesKeepEveryRule) {
  std::vector<ML::DPAlternates::DPAltEntry> alternates;
  std::vector<ML::CStreetAbbreviationRow> streets;
  ML::CTableFileError error;
  // Parsed directly, because the loader would answer a refused file with the shipped rows; this
  // way a fault in the generated text shows its line and reason.
  EXPECT_TRUE(ML::ParseDPAlternatesText(rt::AlternatesText(rt::FullAlternates({})), alternates, error))
      << error.line << " " << error.reason;
  EXPECT_TRUE(ML::ParseStreetAbbreviationsText(rt::AbbreviationsText(rt::FullAbbreviations({})), streets, error))
      << error.line << " " << error.reason;
  // Sets count each ZIP Code once, however many rows it has, so these totals pin how the generated
  // rows spread over ZIP Codes.
  std::set<int> zips;
  for (const auto& row : streets) zips.insert(row.ZipCode);
  EXPECT_EQ(zips.size(), 9458u);
  // The set is used again for the other table; without this the street ZIP Codes would be counted
  // along.
  zips.clear();
  for (const auto& row : alternates) zips.insert(row.ZipCode);
  EXPECT_EQ(zips.size(), 2273u);
}

}  // namespace
