// The address change over written LACSLink sets: ranges from the
// reverse-nine file (option 68) or the directory's reverse lookup, one
// candidate per distinct delivery point, the choice rules in their order,
// and the finished record with its city, check digit and lines.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addons/lacslink/address_change.h"
#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "directory_fixture.h"
#include "directory_samples.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"
#include "ncla_files.h"
#include "reverse_lookup_samples.h"
#include "testing/lacslink_reverse9_writer.h"

namespace {

using ncla::AddressChange;

// Cuts the blanks that fill a fixed-width field. An all-blank field becomes empty, since npos + 1
// is 0 and the erase takes the whole text. Blanks at the front stay, which the last line without a
// city relies on.
template <std::size_t N>
std::string ChangeText(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The caller's unit is passed as eight characters filled with blanks, so "0005" becomes "0005" and
// four blanks. The temporary string lives until the end of the constructor call that takes its
// pointer.
std::string EightChars(const std::string& text) {
  std::string padded = text;
  padded.resize(8, ' ');
  return padded;
}

// A range of N MAIN ST in ZIP+4 12345-1234, with both odd and even numbers. The tests vary the
// primary and secondary limits, and change single fields afterwards where a case needs it.
testkit::LacsLinkRange ChangeStreet(const std::string& low, const std::string& high,
                                    const std::string& secondaryLow = "", const std::string& secondaryHigh = "") {
  testkit::LacsLinkRange r;
  r.zip4 = "123451234";
  r.recordType = 'S';
  r.preDirectional = "N";
  r.streetName = "MAIN";
  r.suffix = "ST";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryOddEven = 'B';
  r.secondaryLow = secondaryLow;
  r.secondaryHigh = secondaryHigh;
  r.addOnLow = 1234;
  r.addOnHigh = 1234;
  r.lastLine = "L00001";
  r.carrierRoute = "C007";
  return r;
}

// A range holding one box number, given as both its low and high limit.
testkit::LacsLinkRange ChangeBox(const std::string& number) {
  testkit::LacsLinkRange r = ChangeStreet(number, number);
  r.recordType = 'P';
  r.preDirectional = "";
  r.streetName = "PO BOX";
  r.suffix = "";
  return r;
}

class AddressChangeTest : public tarnwicktest::LacsLinkFilesTest {
 protected:
  // Turns option 68 on for the fixture's lifetime, so the ranges come from the reverse-nine file.
  // The tests accordingly pass no reverse lookup.
  AddressChangeTest() : reverseNine_(Option::kLacsReverseNine, 1) {}

  // Clears the record library and points the folder and file names at the new set, so that a loop
  // can write one set after another without meeting the previous case. The set is taken by value
  // because the city for "L00001" is added to it here.
  void WriteSet(testkit::LacsLinkAddressChangeSet set) {
    tarnwicktest::ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
    set.lastLineCities.push_back({"L00001", "PA", "PITTSBURGH", "PITTSBURGH"});
    testkit::WriteLacsLinkAddressChangeSet(set, folder.path());
  }

  tarnwicktest::OptionScope reverseNine_;
};

// The key is the ZIP+4 and the two-digit delivery point, here 04. Numbers 100 to 102 and 106 do
// not end in 04, and without the reverse-nine file even a fitting range cannot be found.
TEST_F(AddressChangeTest, WithoutADeliveryPointThereIsNoCandidate) {
  const struct {
    const char* name;
    std::vector<testkit::LacsLinkRange> ranges;
    bool omitFile;
  } cases[] = {
      {"no range of the ZIP+4", {}, false},
      {"ranges without the delivery point",
       {ChangeStreet("0000000100", "0000000102"), ChangeStreet("106", "106")},
       false},
      {"no reverse-nine file", {ChangeStreet("104", "104")}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LacsLinkAddressChangeSet set;
    set.ranges = c.ranges;
    // Adds number 104 under the neighbouring ZIP+4 to each case. It fits the delivery point, so a
    // lookup that mixed up the two ZIP+4 codes would find a candidate.
    set.ranges.push_back([] {
      testkit::LacsLinkRange other = ChangeStreet("104", "104");
      other.zip4 = "123451235";
      return other;
    }());
    if (c.omitFile) set.omitted = {"llk_rv9.esd"};
    WriteSet(set);
    const AddressChange change("12345123404", EightChars("").c_str(), nullptr, 0);
    EXPECT_EQ(change.Status(), ncla::kAddressNoCandidate);
    EXPECT_EQ(change.GetResult(), nullptr);
  }
}

// Within 100 to 110 the delivery point 04 leaves just 104. The cases vary the caller's unit, which
// loses its leading zeros ("0005" becomes "5"), and the source of the city: first the last-line
// number, then the ZIP Code, then none.
TEST_F(AddressChangeTest, ASingleCandidateIsFinished) {
  const struct {
    const char* name;
    std::string callerSecondary;
    std::optional<testkit::LacsLinkCity> zipCity;
    bool lastLineCity;
    std::string secondary, line, city, lastLine;
  } cases[] = {
      {"the city of the last-line number", "", std::nullopt, true, "", "104 N MAIN ST", "PITTSBURGH",
       "PITTSBURGH, PA 12345-1234"},
      {"the caller's unit", "0005", std::nullopt, true, "5", "104 N MAIN ST # 5", "PITTSBURGH",
       "PITTSBURGH, PA 12345-1234"},
      {"the city of the ZIP Code", "", testkit::LacsLinkCity{"12345", "OH", "AKRN", "AKRON"}, false, "",
       "104 N MAIN ST", "AKRON", "AKRON, OH 12345-1234"},
      {"no city", "", std::nullopt, false, "", "104 N MAIN ST", "", ",    12345-1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LacsLinkAddressChangeSet set;
    set.ranges = {ChangeStreet("0000000100", "0000000110")};
    // "L00099" has no city in the set, so the search has to fall back to the ZIP Code's city.
    // Without that one too, city and state stay blank and the last line is a comma, four blanks
    // and the ZIP+4.
    if (!c.lastLineCity) set.ranges[0].lastLine = "L00099";
    if (c.zipCity) set.zipCities.push_back(*c.zipCity);
    WriteSet(set);
    const AddressChange change("12345123404", EightChars(c.callerSecondary).c_str(), nullptr, 0);
    ASSERT_EQ(change.Status(), ncla::kAddressChanged);
    const auto r = change.GetResult();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ChangeText(r->primaryNumber), "104");
    EXPECT_EQ(ChangeText(r->preDirectional), "N");
    EXPECT_EQ(ChangeText(r->streetName), "MAIN");
    EXPECT_EQ(ChangeText(r->suffix), "ST");
    EXPECT_EQ(ChangeText(r->secondaryNumber), c.secondary);
    // 1+2+3+4+5+1+2+3+4+0+4 = 29: check digit 1.
    EXPECT_EQ(ChangeText(r->zip), "123451234041");
    EXPECT_EQ(ChangeText(r->carrierRoute), "C007");
    EXPECT_EQ(ChangeText(r->recordType), "S");
    EXPECT_EQ(ChangeText(r->cityName), c.city);
    EXPECT_EQ(ChangeText(r->deliveryLine), c.line);
    EXPECT_EQ(ChangeText(r->lastLine), c.lastLine);
  }
}

// The parts joined by single blanks come to 59 characters, too many for the delivery line. The
// status is the ambiguous one, yet a result is returned, unlike an undecided choice, and its line
// status gives the reason. Code that reads the result must therefore check the status as well.
TEST_F(AddressChangeTest, ADeliveryLineThatCannotFitIsNoConversion) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges = {ChangeStreet("1234567890", "1234567890", "12345678", "12345678")};
  set.ranges[0].streetName = "ABCDEFGHIJKLMNOPQRSTUVWXYZBC";
  set.ranges[0].suffix = "BLVD";
  set.ranges[0].secondaryDescriptor = "APT";
  WriteSet(set);
  const AddressChange change("12345123490", EightChars("").c_str(), nullptr, 0);
  EXPECT_EQ(change.Status(), ncla::kAddressAmbiguous);
  ASSERT_NE(change.GetResult(), nullptr);
  EXPECT_EQ(change.GetResult()->LineStatus(), ncla::kLineTooLong);
}

// The wide range narrows to 104 for delivery point 04, and the other two give the same number with
// and without leading zeros. Candidates are compared by the finished address, so the three ranges
// leave one and no choice rule is needed.
TEST_F(AddressChangeTest, RangesGivingTheSameAddressGiveOneCandidate) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges = {ChangeStreet("0000000100", "0000000110"), ChangeStreet("0000000104", "0000000104"),
                ChangeStreet("104", "104")};
  WriteSet(set);
  const AddressChange change("12345123404", EightChars("").c_str(), nullptr, 0);
  EXPECT_EQ(change.Status(), ncla::kAddressChanged);
  EXPECT_EQ(change.Candidates().size(), 1u);
}

// Each case leaves several candidates for one delivery point and shows which rule settles it. An
// earlier rule that decides makes the later ones unnecessary; when none decides, the status is 1
// and there is no result.
TEST_F(AddressChangeTest, TheChoiceRulesDecideInTheirOrder) {
  const struct {
    const char* name;
    // Boxes 12 and 112 both fit point 12, and the longer number wins; in the padded pair the first
    // difference is 0 against 1 in the eighth character, and 112 wins again. Boxes 112 and 212
    // have equal lengths, so neither wins this way. Among 12A, 21 and 2A the one all-digit
    // primary, 21, is taken.
    std::vector<testkit::LacsLinkRange> ranges;
    // With secondaries 104, 14 and none, the unit "14" ends one secondary and picks it. "2" ends
    // no secondary but ends primary 12, so the candidate without a secondary wins and takes the
    // unit. "4" ends both 104 and 14, which leaves the choice open.
    std::string key, callerSecondary;
    // The confirmed points settle what the numbers cannot. One confirmed candidate wins outright;
    // when 12 and 112 are both confirmed, a second round with the caller's unit finds just 12 with
    // unit 4.
    std::vector<testkit::LacsLinkConfirmedPoint> confirmed;
    std::int32_t status;
    std::string primary, secondary, line;
  } cases[] = {
      {"PO Boxes with zeros before their first difference",
       {ChangeBox("-000000012"), ChangeBox("-000000112")},
       "12345123412",
       "",
       {},
       0,
       "0000000112",
       "",
       "PO BOX 0000000112"},
      {"the longer PO Box number",
       {ChangeBox("12"), ChangeBox("112")},
       "12345123412",
       "",
       {},
       0,
       "112",
       "",
       "PO BOX 112"},
      {"PO Boxes of one length leave it to confirmation",
       {ChangeBox("112"), ChangeBox("212")},
       "12345123412",
       "",
       {{"123451234", "212", "", ""}},
       0,
       "212",
       "",
       "PO BOX 212"},
      {"PO Boxes of one length without confirmation",
       {ChangeBox("112"), ChangeBox("212")},
       "12345123412",
       "",
       {},
       1,
       "",
       "",
       ""},
      {"the only number among lettered primaries",
       {ChangeStreet("12A", "12A"), ChangeStreet("21", "21"), ChangeStreet("2A", "2A")},
       "12345123421",
       "12B",
       {},
       0,
       "21",
       "12B",
       "21 N MAIN ST # 12B"},
      {"the secondary ending in the caller's unit",
       {ChangeStreet("12", "12", "104", "104"), ChangeStreet("12", "12", "14", "14"), ChangeStreet("12", "12")},
       "12345123412",
       "14",
       {},
       0,
       "12",
       "14",
       "12 N MAIN ST # 14"},
      {"the primary ending in the caller's unit",
       {ChangeStreet("12", "12", "104", "104"), ChangeStreet("12", "12", "14", "14"), ChangeStreet("12", "12")},
       "12345123412",
       "2",
       {},
       0,
       "12",
       "2",
       "12 N MAIN ST # 2"},
      {"two secondaries ending in the caller's unit",
       {ChangeStreet("12", "12", "104", "104"), ChangeStreet("12", "12", "14", "14"), ChangeStreet("12", "12")},
       "12345123412",
       "4",
       {},
       1,
       "",
       "",
       ""},
      {"one confirmed candidate",
       {ChangeStreet("12", "12"), ChangeStreet("112", "112")},
       "12345123412",
       "",
       {{"123451234", "112", "", ""}},
       0,
       "112",
       "",
       "112 N MAIN ST"},
      {"two confirmed, then one with the caller's unit",
       {ChangeStreet("12", "12"), ChangeStreet("112", "112")},
       "12345123412",
       "4",
       {{"123451234", "12", "", ""}, {"123451234", "112", "", ""}, {"123451234", "12", "", "4"}},
       0,
       "12",
       "4",
       "12 N MAIN ST # 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LacsLinkAddressChangeSet set;
    set.ranges = c.ranges;
    set.confirmed = c.confirmed;
    WriteSet(set);
    const AddressChange change(c.key.c_str(), EightChars(c.callerSecondary).c_str(), nullptr, 0);
    EXPECT_EQ(change.Status(), c.status);
    // An undecided choice gives no record at all, so the field checks below would have nothing to
    // read.
    if (c.status != ncla::kAddressChanged) {
      EXPECT_EQ(change.GetResult(), nullptr);
      continue;
    }
    const auto r = change.GetResult();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ChangeText(r->primaryNumber), c.primary);
    EXPECT_EQ(ChangeText(r->secondaryNumber), c.secondary);
    EXPECT_EQ(ChangeText(r->deliveryLine), c.line);
  }
}

// "PH" stands in the secondary number with no descriptor beside it. It moves to the descriptor and
// the number is left blank, so the line ends in "PH" and not in "# PH".
TEST_F(AddressChangeTest, AUnitWordWithoutDesignatorBecomesTheDesignator) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges = {ChangeStreet("0000000100", "0000000110", "PH", "PH")};
  WriteSet(set);
  const AddressChange change("12345123404", EightChars("").c_str(), nullptr, 0);
  ASSERT_EQ(change.Status(), ncla::kAddressChanged);
  const auto r = change.GetResult();
  EXPECT_EQ(ChangeText(r->secondaryDescriptor), "PH");
  EXPECT_EQ(ChangeText(r->secondaryNumber), "");
  EXPECT_EQ(ChangeText(r->deliveryLine), "104 N MAIN ST PH");
}

// The record is held by shared pointer, so a caller may keep it after the change is destroyed.
// GetRecord gives the same record, not a second copy.
TEST_F(AddressChangeTest, TheResultOutlivesTheChange) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges = {ChangeStreet("104", "104")};
  WriteSet(set);
  std::shared_ptr<ncla::TRecord> kept;
  {
    const AddressChange change("12345123404", EightChars("").c_str(), nullptr, 1);
    kept = change.GetResult();
    EXPECT_EQ(change.GetRecord(), kept);
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(ChangeText(kept->deliveryLine), "104 N MAIN ST");
}

// Option 68 off: the ranges come from the directory's ZIP+4 reverse lookup.
class DirectoryAddressChangeTest : public ::testing::Test {
 protected:
  // Turns option 68 off and the collection of reverse lookups on before the database opens. The
  // name files are closed before the new directory is written, and the constructor waits for the
  // loader so that no test starts on a half-loaded directory.
  DirectoryAddressChangeTest() : reverseNine_(Option::kLacsReverseNine, 0), collect_(Option::kReverseLookup, 1) {
    Zip4DetailRecord::CloseNameFiles();
    const testkit::WrittenDirectory written =
        testkit::DirectoryWriter(tarnwicktest::ReverseLookupDirectory()).Write(scope_.Work().Join("dir"));
    database_.emplace(tarnwicktest::SettingsFor(written));
    database_->WaitForLoader();
  }
  // The database is closed before the name files are. The members go afterwards in reverse order:
  // the database object first, then the two option scopes, and the directory state last.
  ~DirectoryAddressChangeTest() override {
    if (database_) database_->Close();
    Zip4DetailRecord::CloseNameFiles();
  }

  tarnwicktest::DirectoryStateScope scope_;
  tarnwicktest::OptionScope reverseNine_;
  tarnwicktest::OptionScope collect_;
  std::optional<AmsDatabase> database_;
};

// The second engine is given no settings and works on the database that the fixture opened, hence
// the check of the status first. Point 03 gives 103 in the odd range 101 to 197, while 04 would
// need an even number and finds nothing. Without a reverse lookup there is no source of ranges,
// and the answer is no candidate, not a failure.
TEST_F(DirectoryAddressChangeTest, TheDetailRecordsOfTheZip4AreConverted) {
  ASSERT_EQ(DatabaseStatus.load(), kStatusOpen);
  AmsDatabase engine(nullptr);
  // 1280 holds LAST 101-197, odd.
  const AddressChange change("15201128003", EightChars("").c_str(), engine.ReverseLookup(), 0);
  ASSERT_EQ(change.Status(), ncla::kAddressChanged);
  EXPECT_EQ(ChangeText(change.GetResult()->deliveryLine), "103 LAST");
  EXPECT_EQ(ChangeText(change.GetResult()->zip).substr(0, 11), "15201128003");
  const AddressChange even("15201128004", EightChars("").c_str(), engine.ReverseLookup(), 0);
  EXPECT_EQ(even.Status(), ncla::kAddressNoCandidate);
  const AddressChange none("15201128003", EightChars("").c_str(), nullptr, 0);
  EXPECT_EQ(none.Status(), ncla::kAddressNoCandidate);
}

// The walker's result list is shared between steps, so it can hold the ranges of another ZIP+4.
// Point 03 would fit the collected range as 103, which makes a wrong use of the old list visible
// as a candidate.
TEST_F(DirectoryAddressChangeTest, WithoutCollectionAnotherZip4sRangesAreNotUsed) {
  ASSERT_EQ(DatabaseStatus.load(), kStatusOpen);
  AmsDatabase engine(nullptr);
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  // Another step collected 1280 (LAST 101-197, odd); without collection the
  // conversion of 1281 must not take LAST 103 for it.
  walker.Lookup(tarnwicktest::Zip4Of(1280), false);
  ASSERT_EQ(walker.GetResultList().size(), 1u);
  // Switched off only after the list has been filled, so the conversion starts with one stale
  // entry in it.
  lookupOptions.Set(Option::kReverseLookup, 0);
  const AddressChange change("15201128103", EightChars("").c_str(), &walker, 0);
  EXPECT_EQ(change.Status(), ncla::kAddressNoCandidate);
  // The conversion leaves the list empty, so the range of 1280 is gone for later steps too.
  EXPECT_TRUE(walker.GetResultList().empty());
}

}  // namespace
