// The ZIP+4 detail record: its setters, the ten-place normalisation of the
// range ends, its order and equality, and the state of a ZIP Code from the
// state-of-prefix table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/reverse/zip4_detail_record.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

// The state-of-prefix table is process-wide: each case starts and ends
// without one.
class PrefixTableScope {
 public:
  // A table left loaded would make the next OpenNameFiles answer true without reading its folder,
  // and a case would then see another case's prefixes.
  PrefixTableScope() { Zip4DetailRecord::CloseNameFiles(); }
  ~PrefixTableScope() { Zip4DetailRecord::CloseNameFiles(); }
  // A copy's destructor would close the table while the first scope is still in use.
  PrefixTableScope(const PrefixTableScope&) = delete;
  PrefixTableScope& operator=(const PrefixTableScope&) = delete;
};

Zip4DetailRecord Cleared() {
  Zip4DetailRecord r;
  // Clear does not touch the indexes or the district, so these stay as the constructor left them.
  r.Clear();
  return r;
}

TEST(Zip4DetailRecordTest, GrossEndsAreNormalisedToTenPlacesWithTheirKeys) {
  struct Case {
    const char* text;
    const char* stored;
  };
  // Digits and blanks count alike for the padding: "1 2" gets seven zeros in front. A letter
  // prevents it, and an empty text stays empty instead of becoming ten zeros.
  const Case cases[] = {
      {"123", "0000000123"},
      {"1 2", "00000001 2"},
      {"12A", "12A"},
      {"   ABCDEFG", "ABCDEFG"},         // ten characters with a letter: the blanks go
      {"123456789012", "123456789012"},  // longer digits stay
      {"            AB", "  AB"},        // at most ten blanks are taken
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Zip4DetailRecord r = Cleared();
    r.SetGrossLow(c.text);
    EXPECT_EQ(r.PrimaryLow, c.stored);
    EXPECT_EQ(r.PrimaryLowKey, c.stored);
  }
}

TEST(Zip4DetailRecordTest, TheKeyTailWidthIsTenLessTheKeysCommonPrefix) {
  struct Case {
    const char* low;
    const char* high;
    int width;
  };
  // In ten places 100 and 199 share 00000001, eight places, which leaves 2. Keys of unequal length
  // give 0 even when they share nothing, as 12A against 0000001234; two empty keys are equally
  // long and give the full 10.
  const Case cases[] = {{"100", "199", 2}, {"100", "100", 0}, {"12A", "12B", 8},
                        {"12A", "1234", 0}, {"", "", 10}, {"5", "12345678901", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.low) + "-" + c.high);
    Zip4DetailRecord r = Cleared();
    r.SetGrossLow(c.low);
    r.SetGrossHigh(c.high);
    EXPECT_EQ(r.KeyTailWidth, c.width);
  }
}

TEST(Zip4DetailRecordTest, MergingPutsBcdValuesIntoTheTrailingDigits) {
  Zip4DetailRecord r = Cleared();
  r.SetGrossLow("100");
  r.SetGrossHigh("199");
  // The value is BCD, so 0x42 stands for the digits 42. With a tail width of 2 they follow the
  // first eight places of the high key, 00000001.
  r.MergePrimaryHigh(0x42);
  EXPECT_EQ(r.PrimaryHigh, "0000000142");
  r.MergePrimaryLow(0x23);
  EXPECT_EQ(r.PrimaryLow, "0000000123");
  // A low below the value takes the whole value, the key's leading places
  // kept.
  r.SetGrossLow("100");
  // Both ends are set anew because the merges above left 123 and 142 in them.
  r.SetGrossHigh("199");
  r.MergePrimaryHigh(0x198);
  EXPECT_EQ(r.PrimaryHigh, "0000000198");
  // A value shorter than the tail is filled with zeros: 7 becomes 07 behind the key's 00000001,
  // and nothing of the 198 set before remains.
  r.SetPrimaryHighHex(0x7);
  EXPECT_EQ(r.PrimaryHigh, "0000000107");
  r.SetPrimaryLowHex(0x150);
  EXPECT_EQ(r.PrimaryLow, "0000000150");
}

TEST(Zip4DetailRecordTest, APrimaryHighTakesTheKeysLeadingPlacesWithoutPassingItsEnd) {
  Zip4DetailRecord r = Cleared();
  r.SetGrossLow("5");
  r.SetGrossHigh("123456789012");  // twelve places, width 0: every place is the key's
  // The result has ten places, not the key's twelve: the key's last two digits, 1 and 2, are
  // dropped.
  r.SetPrimaryHighText("7");
  EXPECT_EQ(r.PrimaryHigh, "1234567890");
  // A text with a letter is not padded and takes no places from the key.
  r.SetPrimaryHighText("7A");
  EXPECT_EQ(r.PrimaryHigh, "7A");
  EXPECT_EQ(r.PrimaryHighKey, "123456789012");
}

TEST(Zip4DetailRecordTest, PlainSettersFormTheirTexts) {
  Zip4DetailRecord r = Cleared();
  struct RoomCase {
    const char* text;
    const char* stored;
  };
  // Room numbers are padded to eight places, where range ends take ten; a letter again prevents
  // it.
  for (const RoomCase& c : {RoomCase{"12", "00000012"}, RoomCase{"12B", "12B"}, RoomCase{"12345678", "12345678"},
                            RoomCase{"", ""}}) {
    r.SetRoomLow(c.text);
    EXPECT_EQ(r.RoomLow, c.stored) << c.text;
  }
  struct DistrictCase {
    std::uint8_t district;
    const char* text;
    int county;
  };
  r.SetCountyCode(17);
  // The order matters: the county 17 set before the loop has to survive districts 0 and 7, and '>'
  // then replaces it with 999.
  for (const DistrictCase& c : {DistrictCase{0, "AL", 17}, DistrictCase{7, "07", 17}, DistrictCase{'>', "99", 999}}) {
    r.SetCongressionalDistrict(c.district);
    EXPECT_EQ(r.CongressionalDistrict, c.text);
    EXPECT_EQ(r.GetCountyCode(), c.county);
  }
  struct RouteCase {
    std::uint16_t code;
    const char* text;
  };
  // The top four bits choose the letter, 3 for R and 7 for G, with a blank for 0, 8 and 15. The
  // low twelve are a binary number, not BCD: 0x123 is 291, and 0x999 is 2457, which makes the text
  // five characters long.
  for (const RouteCase& c : {RouteCase{0x3001, "R001"}, RouteCase{0x0005, " 005"}, RouteCase{0x7123, "G291"},
                             RouteCase{0x8005, " 005"}, RouteCase{0xF999, " 2457"}}) {
    r.SetCarrierRoute(c.code);
    EXPECT_EQ(r.CarrierRoute, c.text);
  }
  // Only the low sixteen bits count: 65578 gives 42, not its last four decimal digits, 5578.
  r.SetAddonLow(0x10000 + 42);
  r.SetAddonHigh(9999);
  r.SetFinanceNumber(1234);
  // Only the part after the last bar is kept.
  r.SetPrimaryName("OLD|NEW|MAIN");
  r.SetLeftTrimmedField("  APT");
  EXPECT_EQ(r.AddonLow, "0042");
  EXPECT_EQ(r.AddonHigh, "9999");
  EXPECT_EQ(r.FinanceNumber, "001234");
  EXPECT_EQ(r.PrimaryName, "MAIN");
  EXPECT_EQ(r.RoomKeyword, "APT");
  // Street sets no name of its own, so the PO BOX of the case before it must still be there.
  for (const auto& [type, name] : std::vector<std::pair<const char*, const char*>>{
           {"General Delivery", "GENERAL DELIVERY"}, {"P O Box", "PO BOX"}, {"Street", "PO BOX"}}) {
    r.SetType(type);
    EXPECT_EQ(r.PrimaryName, name) << type;
  }
  // Codes 3 to 6 have their own letters; 0 falls back to D.
  for (const auto& [code, letter] : std::vector<std::pair<std::uint8_t, char>>{
           {3, 'A'}, {4, 'P'}, {5, 'C'}, {6, 'O'}, {'D', 'D'}, {0, 'D'}}) {
    r.SetDetailCode(code);
    EXPECT_EQ(r.GetTypeLetter(), letter);
  }
}

TEST(Zip4DetailRecordTest, ClearingKeepsTheIndexesAndTheDistrict) {
  Zip4DetailRecord r;
  r.SetStateByIndex(3);
  r.SetCityEntry(4);
  r.SetHeaderGroup(5);
  r.SetHeaderOrdinal(6);
  r.SetCongressionalDistrict(7);
  r.SetType("Firm");
  r.SetGrossLow("1");
  r.SetParity('O');
  r.SetDetailCode(3);
  r.Clear();
  EXPECT_EQ(r.StateIndex, 3);
  EXPECT_EQ(r.CityEntry, 4);
  EXPECT_EQ(r.HeaderGroup, 5);
  EXPECT_EQ(r.HeaderOrdinal, 6);
  EXPECT_EQ(r.CongressionalDistrict, "07");
  // The index is still 3 while the name is empty, so after clearing the two no longer agree.
  EXPECT_EQ(r.StateName, "");
  EXPECT_EQ(r.Type, "");
  EXPECT_EQ(r.PrimaryLow, "");
  // Clearing gives 0, whereas setting two empty ends would give 10.
  EXPECT_EQ(r.KeyTailWidth, 0);
  EXPECT_EQ(r.PrimaryOddEvenFlag3, ' ');
  EXPECT_EQ(r.DetailCode, 'D');
}

TEST(Zip4DetailRecordTest, StatesComeFromTheStateTable) {
  struct Case {
    int index;
    const char* name;
    const char* abbreviation;
  };
  const Case cases[] = {{0, "AA", "AA"},        {3, "ALABAMA", "AL"}, {12, "DISTRICT OF COLUMBIA", "DC"},
                        {53, "VIRGIN ISLANDS", "VI"}, {58, "FEDERATED STATES OF MICRONESIA", "FM"},
                        {61, "PALAU", "PW"}};
  for (const Case& c : cases) {
    Zip4DetailRecord r = Cleared();
    r.SetStateByIndex(c.index);
    EXPECT_EQ(r.StateIndex, c.index);
    EXPECT_EQ(r.StateName, c.name);
    EXPECT_EQ(r.StateAbbreviation, c.abbreviation);
  }
  Zip4DetailRecord r = Cleared();
  r.SetStateByIndex(3);
  // 61 is the last valid index. Outside the table the index becomes -1 but the earlier name stays,
  // so a filled StateName does not prove a valid index.
  for (const int outside : {62, 255, -1}) {
    r.SetStateByIndex(outside);
    EXPECT_EQ(r.StateIndex, -1);
    EXPECT_EQ(r.StateName, "ALABAMA");
  }
}

TEST(Zip4DetailRecordTest, TheStateOfAZipCodeComesFromItsPrefix) {
  PrefixTableScope scope;
  testkit::TempDir dir;
  testkit::DirectoryDescription d;
  d.scfStates = {{152, 40}, {153, 62}, {154, 200}};
  const std::string folder = testkit::DirectoryWriter(d).Write(dir.Join("dir")).folder;
  // Without a folder nothing is loaded, and a later walker loads the table.
  EXPECT_FALSE(Zip4DetailRecord::OpenNameFiles(""));
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), -1);
  EXPECT_TRUE(Zip4DetailRecord::OpenNameFiles(folder));
  struct Case {
    std::uint32_t zip4;
    int state;
    const char* abbreviation;
  };
  // 62 and above are no state of the table; neither is an unlisted prefix.
  const Case cases[] = {{152011234, 40, "OH"}, {153010000, -1, ""}, {154010000, -1, ""}, {155010000, -1, ""}};
  for (const Case& c : cases) {
    // With a new record for each case, the OH of the first cannot linger in the later ones.
    Zip4DetailRecord r = Cleared();
    // The prefix is the first three of nine digits: 152011234 gives 152, listed above with state
    // 40.
    r.SetZip4(c.zip4);
    EXPECT_EQ(r.Zip4, c.zip4);
    EXPECT_EQ(r.StateIndex, c.state) << c.zip4;
    EXPECT_EQ(r.StateAbbreviation, c.abbreviation);
  }
  // Nine digits at most: a larger number keeps the state.
  Zip4DetailRecord r = Cleared();
  r.SetZip4(152011234);
  r.SetZip4(1000000000);
  EXPECT_EQ(r.Zip4, 1000000000u);
  EXPECT_EQ(r.StateAbbreviation, "OH");
  // Loaded once: another folder reads nothing.
  EXPECT_TRUE(Zip4DetailRecord::OpenNameFiles(dir.Join("elsewhere")));
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), 40);
}

TEST(Zip4DetailRecordTest, WithoutTheStateFileNoPrefixHasAState) {
  PrefixTableScope scope;
  testkit::TempDir dir;
  EXPECT_FALSE(Zip4DetailRecord::OpenNameFiles(dir.Join("none")));
  // 0 and 999 are the ends of the three-digit prefixes, 1000 and -1 lie just outside.
  for (const int prefix : {0, 152, 999, 1000, -1}) EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(prefix), -1);
  Zip4DetailRecord r = Cleared();
  r.SetZip4(152011234);
  EXPECT_EQ(r.StateIndex, -1);
  EXPECT_EQ(r.StateName, "");
  // Closing without a loaded table is allowed, and the scope's destructor does it once more.
  Zip4DetailRecord::CloseNameFiles();
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), -1);
}

TEST(Zip4DetailRecordTest, EqualityIgnoresRoutesAndFinanceNumbersAndOrderComparesSignedBytes) {
  Zip4DetailRecord a = Cleared();
  a.SetPrimaryName("MAIN");
  a.SetGrossLow("100");
  a.SetGrossHigh("198");
  a.SetType("Street");
  Zip4DetailRecord b = a;
  b.SetCarrierRoute(0x3001);
  b.SetFinanceNumber(12);
  EXPECT_TRUE(a.IsEqual(b));
  // The order ignores route and finance number too, so neither record comes before the other.
  EXPECT_FALSE(a.IsBefore(b));
  EXPECT_FALSE(b.IsBefore(a));
  b.SetDetailCode(3);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_TRUE(b.IsBefore(a));  // 3 before 'D'
  Zip4DetailRecord c = a;
  c.SetPrimaryName("MAI");
  EXPECT_TRUE(c.IsBefore(a));  // a proper prefix first
  Zip4DetailRecord d = a;
  // As a signed byte 0xC9 is -55, below 'M' at 77; unsigned it would be 201 and sort last. The
  // escape ends before the M, which is no hex digit.
  d.SetPrimaryName("\xC9MAIN");
  EXPECT_TRUE(d.IsBefore(a));  // bytes compare as signed values
  Zip4DetailRecord e = a;
  // The base/alternate mark counts for the order but not for equality, so IsEqual cannot be
  // replaced by testing that neither record is before the other.
  e.SetBaseAlternate('A');
  EXPECT_TRUE(a.IsEqual(e));
  EXPECT_TRUE(a.IsBefore(e));  // a blank before 'A'
}

}  // namespace
