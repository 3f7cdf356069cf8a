// Address lines 1 and 2 and the firm field composed from the texts of an
// assembled answer, by the output preferences.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// 123 MAIN ST APT 5, as the assembly leaves it.
ML::CMatchingOutput AssembledStreet() {
  // The entries read as element code, offset and length within their own text: {6, 4, 4} is MAIN,
  // four characters from offset 4 of "123 MAIN ST". The secondary entries count from the start of
  // "APT 5", not from the joined line, so changing either text means changing its offsets too.
  ML::CMatchingOutput output;
  output.MatchType = 10;
  output.StreetName = "MAIN";
  output.PrimaryAddressLine = "123 MAIN ST";
  output.PrimaryLineEntries = {{3, 0, 3}, {6, 4, 4}, {7, 9, 2}};
  output.SecondaryText = "APT 5";
  output.SecondaryEntries = {{9, 0, 3}, {8, 4, 1}};
  return output;
}

// One case for GoldenLines: two functions that alter the standard answer and the default
// preferences, then the expected result. The elements fields hold the text FormatElementList
// gives, code:offset:length joined by commas, and firm is compared with Business.
struct AddressLinesRow {
  const char* name;
  std::function<void(ML::CMatchingOutput&)> output;
  std::function<void(ML::CMatchingPrefs&)> prefs;
  const char* line1;
  const char* elements1;
  const char* line2;
  const char* elements2;
  const char* firm;
};

// The unit's offsets are moved behind the primary line: "123 MAIN ST" has 11 characters, a space
// follows, so the unit starts at 12 and its "5" at 12 + 4 = 16. Entries 495 and 496 span the whole
// primary part and the whole unit.
const char* const kStreetElements = "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1";
const char* const kPrimaryElements = "495:0:11,3:0:3,6:4:4,7:9:2";
// With the unit on a line of its own nothing is shifted, so the offsets are those AssembledStreet
// gives, behind a 496 entry for all five characters.
const char* const kUnitElements = "496:0:5,9:0:3,8:4:1";

// NoChange and Defaults fill the function slots of a row that varies only the other side;
// GoldenLines calls both slots without a test for an empty function.
void NoChange(ML::CMatchingOutput&) {}
void Defaults(ML::CMatchingPrefs&) {}
void WithPmb(ML::CMatchingOutput& o) { o.PMBInfo = "PMB 12"; }
// The flag matters as much as the text: with FirmLine alone, and default preferences, the firm is
// expected in Business instead of on an address line.
void WithFirm(ML::CMatchingOutput& o) {
  o.FirmLine = "ACME CORP";
  o.FirmLineFlag = 1;
}
void WithDual(ML::CMatchingOutput& o) {
  o.DualAddressLine = "456 OAK AVE";
  o.DualLineEntries = {{3, 0, 3}, {6, 4, 3}, {7, 8, 3}};
}

// The rows work best read in pairs that differ in one setting. The PMB rows show that the element
// list depends on the route as well as the text: PMB_OUTPUT 0 adds 232:18:6 (17 characters and a
// space come before it), PMB_OUTPUT 2 gives the same line with no entry for the PMB, and a PMB set
// apart becomes 112:0:6.
const std::vector<AddressLinesRow>& AddressLinesRows() {
  static const std::vector<AddressLinesRow> rows = {
      {"unit in the delivery line, moved up to line 1", NoChange, Defaults, "123 MAIN ST APT 5", kStreetElements, "",
       "", ""},
      {"primary address kept on line 2", NoChange, [](ML::CMatchingPrefs& p) { p.PRIMARY_ADDRESS_OUTPUT = 1; }, "",
       "", "123 MAIN ST APT 5", kStreetElements, ""},
      {"unit on its own line (1)", NoChange, [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 1; }, "APT 5",
       kUnitElements, "123 MAIN ST", kPrimaryElements, ""},
      {"unit on its own line (2)", NoChange, [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 2; }, "APT 5",
       kUnitElements, "123 MAIN ST", kPrimaryElements, ""},
      {"line order swaps the lines", NoChange, [](ML::CMatchingPrefs& p) { p.lineOrderOption = true; },
       "123 MAIN ST APT 5", kStreetElements, "", "", ""},
      {"PMB_OUTPUT 0 after the unit", WithPmb, Defaults, "123 MAIN ST APT 5 PMB 12",
       "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1,232:18:6", "", "", ""},
      {"PMB_OUTPUT 2 on the primary line", WithPmb, [](ML::CMatchingPrefs& p) { p.PMB_OUTPUT = 2; },
       "123 MAIN ST APT 5 PMB 12", kStreetElements, "", "", ""},
      {"PMB_OUTPUT 1 apart without the in-line flag", WithPmb, [](ML::CMatchingPrefs& p) { p.PMB_OUTPUT = 1; },
       "PMB 12", "112:0:6", "123 MAIN ST APT 5", kStreetElements, ""},
      {"PMB_OUTPUT 1 on the primary line with the in-line flag",
       [](ML::CMatchingOutput& o) {
         WithPmb(o);
         o.PMBInLine = 1;
       },
       [](ML::CMatchingPrefs& p) { p.PMB_OUTPUT = 1; }, "123 MAIN ST APT 5 PMB 12", kStreetElements, "", "", ""},
      {"a box answer's PMB stays apart whatever PMB_OUTPUT",
       [](ML::CMatchingOutput& o) {
         // Only the match type changes here. PMB_OUTPUT 2 joins the PMB to the line for type 10,
         // but type 4 overrides that preference.
         WithPmb(o);
         o.MatchType = 4;
       },
       [](ML::CMatchingPrefs& p) { p.PMB_OUTPUT = 2; }, "PMB 12", "112:0:6", "123 MAIN ST APT 5", kStreetElements,
       ""},
      {"FIRM_OUTPUT 0 puts the firm line above", WithFirm, Defaults, "ACME CORP", "112:0:9", "123 MAIN ST APT 5",
       kStreetElements, ""},
      {"FIRM_OUTPUT 2 keeps the firm apart", WithFirm, [](ML::CMatchingPrefs& p) { p.FIRM_OUTPUT = 2; },
       "123 MAIN ST APT 5", kStreetElements, "", "", "ACME CORP"},
      {"FIRM_OUTPUT 1 apart while no other first line", WithFirm, [](ML::CMatchingPrefs& p) { p.FIRM_OUTPUT = 1; },
       "123 MAIN ST APT 5", kStreetElements, "", "", "ACME CORP"},
      {"FIRM_OUTPUT 1 joins the lines beside another first line",
       [](ML::CMatchingOutput& o) {
         WithFirm(o);
         o.AlternateInputLine1 = "ATTN BOB";
       },
       [](ML::CMatchingPrefs& p) { p.FIRM_OUTPUT = 1; }, "ACME CORP", "112:0:9", "123 MAIN ST APT 5",
       kStreetElements, "ATTN BOB"},
      {"a firm line off lines 2 and 3 is the firm", [](ML::CMatchingOutput& o) { o.FirmLine = "ACME CORP"; },
       Defaults, "123 MAIN ST APT 5", kStreetElements, "", "", "ACME CORP"},
      {"a firm line forces the unit into the delivery line (1)", WithFirm,
       [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 1; }, "ACME CORP", "112:0:9", "123 MAIN ST APT 5",
       kStreetElements, ""},
      {"a firm line forces the unit into the delivery line (2)", WithFirm,
       [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 2; }, "ACME CORP", "112:0:9", "123 MAIN ST APT 5",
       kStreetElements, ""},
      {"dual line above the delivery line", WithDual, Defaults, "456 OAK AVE", "497:0:11", "123 MAIN ST APT 5",
       kStreetElements, ""},
      {"dual line left out", WithDual, [](ML::CMatchingPrefs& p) { p.dualLineOption = false; },
       "123 MAIN ST APT 5", kStreetElements, "", "", ""},
      {"a dual line forces the unit into the delivery line", WithDual,
       [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 1; }, "456 OAK AVE", "497:0:11", "123 MAIN ST APT 5",
       kStreetElements, ""},
      {"remainder and extraneous PMB on line 1",
       [](ML::CMatchingOutput& o) {
         // The extraneous PMB comes first although it is set second: "# 7", a space and "REAR"
         // make 8 characters, covered by one 112 entry.
         o.RemainderLine = "REAR";
         o.ExtraneousPMB = "# 7";
       },
       Defaults, "# 7 REAR", "112:0:8", "123 MAIN ST APT 5", kStreetElements, ""},
      {"an extraneous text inside the unit is not repeated", [](ML::CMatchingOutput& o) { o.ExtraneousPMB = "APT 5"; },
       Defaults, "123 MAIN ST APT 5", kStreetElements, "", "", ""},
      {"extra words kept", [](ML::CMatchingOutput& o) { o.ExtraInfo = "BLDG 2"; }, Defaults,
       "123 MAIN ST APT 5 BLDG 2", kStreetElements, "", "", ""},
      {"extra words dropped", [](ML::CMatchingOutput& o) { o.ExtraInfo = "BLDG 2"; },
       [](ML::CMatchingPrefs& p) { p.KEEP_EXTRA_PRIMARY_DATA = 0; }, "123 MAIN ST APT 5", kStreetElements, "", "",
       ""},
      {"second alternate line above", [](ML::CMatchingOutput& o) { o.AlternateInputLine2 = "TOWER"; }, Defaults,
       "TOWER", "112:0:5", "123 MAIN ST APT 5", kStreetElements, ""},
      {"a street name ending in the alternate line's word does not repeat it",
       [](ML::CMatchingOutput& o) {
         // Only StreetName gets the extra word; PrimaryAddressLine still reads "123 MAIN ST". The
         // row therefore shows that the repeat is found through the street name and not through
         // the composed line.
         o.StreetName = "MAIN TOWER";
         o.AlternateInputLine2 = "TOWER";
       },
       Defaults, "123 MAIN ST APT 5", kStreetElements, "", "", ""},
      {"an alternate line already on line 1 is not repeated",
       [](ML::CMatchingOutput& o) {
         // The two texts differ by a space on purpose: "#7" has to count as a repeat of "# 7".
         o.ExtraneousPMB = "# 7";
         o.AlternateInputLine2 = "#7";
       },
       Defaults, "# 7", "112:0:3", "123 MAIN ST APT 5", kStreetElements, ""},
  };
  return rows;
}

// Each row starts from a fresh answer and fresh preferences, so no setting leaks into the next.
// The checks are EXPECTs under a trace with the row's name, so one failing row is identified and
// the rest still run.
TEST(AddressLinesTest, GoldenLines) {
  for (const AddressLinesRow& row : AddressLinesRows()) {
    SCOPED_TRACE(row.name);
    ML::CMatchingOutput output = AssembledStreet();
    row.output(output);
    ML::CMatchingPrefs prefs;
    row.prefs(prefs);
    // Composes in place: the texts and entries set up above are the input, and the address lines,
    // their entry lists and Business in the same object are the result.
    Matcher::BuildAddressLines(prefs, output);
    EXPECT_EQ(output.AddressLine1, row.line1);
    EXPECT_EQ(ML::FormatElementList(output.Line1Entries), row.elements1);
    EXPECT_EQ(output.AddressLine2, row.line2);
    EXPECT_EQ(ML::FormatElementList(output.Line2Entries), row.elements2);
    EXPECT_EQ(output.Business, row.firm);
  }
}

TEST(AddressLinesTest, InputLinesKeepTheDualLineApartInsteadOfForcing) {
  ML::CMatchingOutput output = AssembledStreet();
  WithDual(output);
  ML::CMatchingPrefs prefs;
  prefs.UNIT_OUTPUT = 1;
  prefs.inputLinesOption = true;
  Matcher::BuildAddressLines(prefs, output);
  EXPECT_EQ(output.ExtraBlockLine, "456 OAK AVE");
  EXPECT_EQ(output.AddressLine1, "APT 5");
  EXPECT_EQ(output.AddressLine2, "123 MAIN ST");
}

TEST(AddressLinesTest, ShortLinesRecomposeAbove35Characters) {
  struct Row {
    const char* primary;
    const char* line1;
    const char* line2;
  };
  const Row rows[] = {
      // 30 + " APT 5": 36 characters.
      {"12345 NORTHWESTERN PARKWAY EXT", "APT 5", "12345 NORTHWESTERN PARKWAY EXT"},
      // 29 + " APT 5": 35 characters.
      {"1234 NORTHWESTERN PARKWAY EXT", "1234 NORTHWESTERN PARKWAY EXT APT 5", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.primary);
    ML::CMatchingOutput output = AssembledStreet();
    output.PrimaryAddressLine = row.primary;
    // The entries from AssembledStreet describe "123 MAIN ST" and would not fit the replaced text.
    // This test compares the lines only.
    output.PrimaryLineEntries.clear();
    ML::CMatchingPrefs prefs;
    prefs.shortLineOption = true;
    Matcher::BuildAddressLines(prefs, output);
    EXPECT_EQ(output.AddressLine1, row.line1);
    EXPECT_EQ(output.AddressLine2, row.line2);
  }
}

}  // namespace
