// The LACSLink conversion: the header read once per process, the tables
// check, the address key with the unit designator replaced, the presence
// test, the table lookup and the retry without the secondary number, with
// the return codes they end in. Over data sets written from the format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "lacslink_set.h"
#include "testing/tarnwick_record_files.h"

namespace {

using testkit::AddonDigest;
using testkit::LacsLinkLookupSet;
using testkit::LacsLinkOldAddress;

// A key stored with this code ends in the return code 09, which shows that the key was found
// without any new address in the set.
constexpr std::uint64_t kCodeNine = 9;

// The header's date and digest kind are shared by all lookups of the process, so the state is
// reset on both sides of every test.
class LacsLinkLookupTest : public tarnwicktest::LacsLinkSetTest {
 protected:
  LacsLinkLookupTest() { lacs::Lookup::ResetState(); }
  ~LacsLinkLookupTest() override { lacs::Lookup::ResetState(); }

  // Holds copies, because the lookup that owns the key and the return code is gone when Run
  // returns.
  struct Outcome {
    bool converted;
    std::int32_t status;
    std::string text;
    std::string key;
  };
  static Outcome Run(const std::string& line, const std::string& primary, const std::string& secondary,
                     const std::string& designator, const std::string& zip = "15201") {
    lacs::Lookup lookup(false, true);
    const bool converted = lookup.Convert(line, primary, secondary, designator, zip, nullptr);
    return {converted, lookup.Status(), lookup.GetOutput().returnCode, std::string(lookup.Key().View())};
  }
  static std::string KeyOf(const std::string& zip, const std::string& line) { return testkit::LacsLinkKeyText(zip, line); }
};

TEST_F(LacsLinkLookupTest, TheHeaderGivesTheDateAndDigestKindOncePerProcess) {
  // The rows pair the header's digest name with the kind the lookup expects. A date is accepted
  // only from a header of eight records whose kind is the expected one. With seven records the
  // kind is not taken over either: SHA-256 is named, yet the flag stays false.
  const struct {
    std::string name;
    std::size_t records;
    bool expectSha256;
    std::string date;
    bool sha256;
  } cases[] = {
      {"SHA-1", 8, false, "20240115", false},
      {"SHA-256", 8, true, "20240115", true},
      // The other kind than the DPV data set's: the date is refused, the
      // header's kind is kept.
      {"SHA-256", 8, false, "99999999", true},
      {"SHA-1", 8, true, "99999999", false},
      {"SHA-256", 7, true, "99999999", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.records));
    lacs::Lookup::ResetState();
    LacsLinkLookupSet set;
    set.digestName = c.name;
    set.headerRecords = c.records;
    WriteSet(set);
    { const lacs::Lookup lookup(c.expectSha256, true); }
    // Date and kind are static and outlive the lookup that read them, which has already been
    // destroyed here.
    EXPECT_EQ(lacs::Lookup::DataDate(), c.date);
    EXPECT_EQ(lacs::Lookup::UsesSha256(), c.sha256);
  }
  // Read once: a later header is not read until the state is reset.
  lacs::Lookup::ResetState();
  // Blanks mean that no header has been looked at yet; "99999999" means that one was refused or
  // could not be read.
  EXPECT_EQ(lacs::Lookup::DataDate(), "        ");
  LacsLinkLookupSet set;
  WriteSet(set);
  { const lacs::Lookup first(false, true); }
  set.date = "20250101";
  WriteSet(set);
  { const lacs::Lookup second(false, true); }
  // The second lookup found the date of 2025 on disk and still kept the first one.
  EXPECT_EQ(lacs::Lookup::DataDate(), "20240115");
}

TEST_F(LacsLinkLookupTest, AMissingHeaderIsReadByALaterLookupOnceItIsThere) {
  LacsLinkLookupSet set;
  set.omitted = {"llkhdr01.dat"};
  WriteSet(set);
  { const lacs::Lookup lookup(false, true); }
  // A missing header is not remembered as read, so the next lookup tries again. No reset stands
  // between the two lookups.
  EXPECT_EQ(lacs::Lookup::DataDate(), "99999999");
  set.omitted.clear();
  WriteSet(set);
  { const lacs::Lookup lookup(false, true); }
  EXPECT_EQ(lacs::Lookup::DataDate(), "20240115");
}

TEST_F(LacsLinkLookupTest, AClosedTableStopsTheConversionAndLeavesTheOutputAlone) {
  for (const std::string missing : {"llk.hsl", "llkhdr01.dat", "llk_lcd", "llk_strname.txt"}) {
    SCOPED_TRACE(missing);
    lacs::Lookup::ResetState();
    LacsLinkLookupSet set;
    // With every table open this address would end in 09, so the empty outcome below comes from
    // the missing file alone.
    set.addresses = {{"15201", "12 OAK RD", kCodeNine}};
    set.omitted = {missing};
    // The folder is emptied so that a file left by the previous case cannot take the place of the
    // one omitted now.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
    WriteSet(set);
    const Outcome outcome = Run("12 OAK RD", "12", "", "");
    EXPECT_FALSE(outcome.converted);
    // The status is invalid and the text stays empty, so a caller can tell a set that cannot be
    // used from an address that was not found (00).
    EXPECT_EQ(outcome.status, lacs::kLacsInvalid);
    EXPECT_EQ(outcome.text, "");
  }
}

TEST_F(LacsLinkLookupTest, TheLastDesignatorOfTheLineBecomesANumberSign) {
  // Only the last designator is replaced: in "APT 12 APT 4" the first APT stays. A blank after the
  // designator is ignored, and the unit's own name is lost, so APT 4 and STE 4 give the same key.
  const struct {
    std::string line, designator, secondary, keyed;
  } cases[] = {
      {"12 OAK RD APT 4", "APT", "4", "12 OAK RD # 4"},
      {"APT 12 APT 4", "APT", "4", "APT 12 # 4"},
      {"12 OAK RD APT 4", "APT ", "4", "12 OAK RD # 4"},
      {"12 OAK RD STE 4", "STE", "4", "12 OAK RD # 4"},
      // Without a secondary number, or a designator not in the line, the
      // line is the key as it is.
      {"12 OAK RD APT", "APT", "", "12 OAK RD APT"},
      {"12 OAK RD UNIT 4", "APT", "4", "12 OAK RD UNIT 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    lacs::Lookup::ResetState();
    LacsLinkLookupSet set;
    // The table holds only the expected key, so a 09 proves that the lookup built exactly this
    // text.
    set.addresses = {{"15201", c.keyed, kCodeNine}};
    WriteSet(set);
    const Outcome outcome = Run(c.line, "12", c.secondary, c.designator);
    EXPECT_EQ(outcome.key, KeyOf("15201", c.keyed));
    EXPECT_EQ(outcome.status, lacs::kLacsCodeNine);
    EXPECT_EQ(outcome.text, "09");
    EXPECT_FALSE(outcome.converted);
  }
}

TEST_F(LacsLinkLookupTest, ReturnCodesOfKeysThatAreNotConverted) {
  LacsLinkLookupSet set;
  set.digest = AddonDigest::kSha256;
  set.addresses = {
      {"15201", "12 OAK RD", kCodeNine},
      // In the presence table only.
      {"15201", "14 OAK RD", 1, 254, true, false},
      {"15201", "20 ELM ST", 1, 254, true, false},
      // Cut before the designator for the retry.
      {"15202", "7 PINE LN", kCodeNine},
  };
  WriteSet(set);
  // "7 PINE LN APT 3" is first keyed as "7 PINE LN # 3", which is absent, then as "7 PINE LN",
  // which is found. With no designator there is no place to cut, so "7 PINE LN 3" keeps its key. A
  // designator without a number is enough for a retry, and the blanks before it are cut off too.
  const struct {
    std::string line, secondary, designator, zip;
    std::int32_t status;
    std::string text, key;
  } cases[] = {
      {"12 OAK RD", "", "", "15201", lacs::kLacsCodeNine, "09", "1520112 OAK RD"},
      // Absent without a unit: "00" at once.
      {"99 OAK RD", "", "", "15201", lacs::kLacsNoRecord, "00", "1520199 OAK RD"},
      // Present but not in the hashed tables: "00" after the retry.
      {"14 OAK RD", "", "", "15201", lacs::kLacsNoRecord, "00", "1520114 OAK RD"},
      // Absent with a unit: the retry keys the line cut before the designator.
      {"7 PINE LN APT 3", "3", "APT", "15202", lacs::kLacsCodeNine, "09", "152027 PINE LN"},
      {"7 PINE LN 3", "3", "", "15202", lacs::kLacsNoRecord, "00", "152027 PINE LN 3"},
      {"7 PINE LN  APT", "", "APT", "15202", lacs::kLacsCodeNine, "09", "152027 PINE LN"},
      // A ZIP Code of fewer than five characters keys nothing.
      {"12 OAK RD", "", "", "1520", lacs::kLacsNoRecord, "00", ""},
  };
  { const lacs::Lookup reader(true, true); }
  // Run expects SHA-1, but the reader above has already accepted the SHA-256 header, and later
  // lookups go on with that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome outcome = Run(c.line, "1", c.secondary, c.designator, c.zip);
    EXPECT_FALSE(outcome.converted);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.text, c.text);
    // Keys are blank-filled to 55 characters, so a key that was never built compares as 55 blanks.
    EXPECT_EQ(outcome.key, testkit::FixedText(c.key, 55));
  }
}

TEST_F(LacsLinkLookupTest, KeysAreHashedWithTheHeadersKindEvenWhenItDiffersFromTheExpectedOne) {
  LacsLinkLookupSet set;
  set.digest = AddonDigest::kSha256;
  set.addresses = {{"15201", "12 OAK RD", kCodeNine}};
  WriteSet(set);
  lacs::Lookup lookup(false, true);
  EXPECT_EQ(lacs::Lookup::DataDate(), "99999999");
  // The refused date does not stop the conversion. Hashing with the expected SHA-1 would miss this
  // key, so the 09 shows that the header's kind was used.
  EXPECT_FALSE(lookup.Convert("12 OAK RD", "12", "", "", "15201", nullptr));
  EXPECT_EQ(lookup.GetOutput().returnCode, "09");
}

TEST_F(LacsLinkLookupTest, TextsMatchExactlyOrWithFewDifferences) {
  // Exact means equal to the last blank. Otherwise the lengths must agree and a long text may
  // differ a little: one difference passes in 12 or 14 characters, but not in 4 or 5, and two fail
  // in 13. Blank or empty texts match only when exact is set.
  const struct {
    std::string input, table;
    bool exact, matches;
  } cases[] = {
      {"MAIN", "MAIN", true, true},
      {"MAIN", "MAIN ", true, false},
      {"MAIN", "MAIM", false, false},
      {"MAIN STREETS", "MAIN STREETX", false, true},
      {"MAIN STREETS", "MAIN STREETS", false, true},
      {"MAIN STREET", "MAIN STREETS", false, false},
      {"ELM A", "ELM B", false, false},
      {"A", "B", false, false},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMX", false, true},
      {"ABCDEFGHIJKLM", "XBCDEFGHIJKLX", false, false},
      {"", "", false, false},
      {"   ", "   ", false, false},
      {"", "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + "|" + c.table);
    EXPECT_EQ(lacs::Lookup::TextMatches(c.input, c.table, c.exact), c.matches);
  }
}

class LacsLinkStreetTest : public LacsLinkLookupTest {
 protected:
  // Each row is ZIP Code, predirectional, name, suffix and postdirectional.
  void WriteStreets(const std::vector<testkit::LacsLinkStreetRow>& streets) {
    LacsLinkLookupSet set;
    set.streets = streets;
    WriteSet(set);
  }
};

TEST_F(LacsLinkStreetTest, AStreetOfTheZipCodeIsFoundByNameSuffixAndDirections) {
  WriteStreets({
      {"15200", "", "OAK", "RD", ""},
      {"15201", "S", "OAK", "RD", "NE"},
      {"15201", "", "ELM", "", "S"},
      {"15201", "", "MAPLE RIDGE", "DR", ""},
      {"15202", "", "PINE", "", ""},
  });
  // The numbers that IsLacsStreet takes for directions; 0 stands for none.
  enum { N = 1, S = 2, E = 3, W = 4, NE = 5, NW = 6, SE = 7, SW = 8 };
  // The suffix may come inside the name or apart, and a missing one is accepted. A direction also
  // matches when it is one letter of a two-letter direction: N or E fits the NE of OAK RD, W fits
  // nothing there. A record without directions, such as PINE, accepts any. The inexact search
  // takes RIDGF for RIDGE because only one of 14 characters differs.
  const struct {
    std::string name, suffix, zip;
    bool exact;
    int post, pre;
    bool lacs;
  } cases[] = {
      {"OAK RD", "", "15201", true, 0, 0, true},
      {"OAK", "RD", "15201", true, 0, 0, true},
      {"OAK", "AVE", "15201", true, 0, 0, false},
      {"OAK", "", "15201", true, 0, 0, true},
      {"OAK RD", "", "15201", true, 0, S, true},
      // Through the record's postdirectional.
      {"OAK RD", "", "15201", true, 0, N, true},
      {"OAK RD", "", "15201", true, 0, W, false},
      {"OAK RD", "", "15201", true, E, 0, true},
      {"OAK RD", "", "15201", true, W, 0, false},
      {"OAK RD", "", "15201", true, W, NE, false},
      // The record has only the postdirectional S.
      {"ELM", "", "15201", true, 0, 0, true},
      {"ELM", "", "15201", true, N, 0, false},
      {"ELM", "", "15201", true, SW, 0, true},
      {"PINE", "", "15201", true, 0, 0, false},
      {"PINE", "", "15202", true, W, 0, true},
      {"MAPLE RIDGF DR", "", "15201", false, 0, 0, true},
      {"MAPLE RIDGF DR", "", "15201", true, 0, 0, false},
      {"", "", "15201", false, 0, 0, false},
      {"OAK RD", "", "1520", true, 0, 0, false},
      {"OAK RD", "", "15203", true, 0, 0, false},
      {"OAK RD", "", "15201", true, 9, 0, true},
  };
  // One lookup serves all rows, so a search may not depend on what the one before it found.
  lacs::Lookup lookup(false, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + "|" + c.suffix + "|" + c.zip + "|" + std::to_string(c.post) + "|" + std::to_string(c.pre));
    EXPECT_EQ(lookup.IsLacsStreet(c.name, c.suffix, c.zip, c.exact, c.post, c.pre), c.lacs);
  }
}

TEST_F(LacsLinkStreetTest, TheDirectionalRulesOfAStreetRecord) {
  enum { N = 1, S = 2, E = 3, W = 4, NE = 5, NW = 6, SE = 7, SW = 8 };
  // Given directions may fit the record straight or crosswise, but each needs a side of its own.
  // With SE and W on record, post S and pre W fit crosswise. Post S and pre E fail: both are in
  // SE, and W takes neither. Two different two-letter directions do not match through a shared
  // letter, so NE refuses SE.
  const struct {
    std::string recordPre, recordPost;
    int post, pre;
    bool matches;
  } cases[] = {
      {"S", "NE", 0, N, true},
      {"", "", W, 0, true},
      {"", "S", N, 0, false},
      {"", "NW", N, 0, true},
      {"N", "NW", N, S, false},
      {"N", "NW", N, NE, true},
      {"SE", "W", S, W, true},
      {"SE", "W", S, E, false},
      {"SE", "W", E, 0, true},
      {"SE", "W", N, 0, false},
      {"", "W", N, 0, false},
      {"NE", "", 0, E, true},
      {"NE", "", 0, SE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordPre + "|" + c.recordPost + "|" + std::to_string(c.post) + "|" + std::to_string(c.pre));
    // Every case writes another street file under the same name, so the library is reset first.
    // Folder and file names are then set again before the lookup opens its tables.
    tarnwicktest::ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
    WriteStreets({{"15201", c.recordPre, "OAK", "", c.recordPost}});
    lacs::Lookup lookup(false, true);
    EXPECT_EQ(lookup.IsLacsStreet("OAK", "", "15201", true, c.post, c.pre), c.matches);
  }
}

}  // namespace
