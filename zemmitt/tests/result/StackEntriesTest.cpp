// The interface's blocks of a record. The address entry of a detail record:
// street names by record type, the street parts built once, right-justified
// ranges, add-ons, codes and indicators. The city entry block of a ZIP Code
// record: class letters, finance number, the entry's fields, the last-line
// name scan and the preferred and abbreviation entries.
#include "result/stack_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/military.h"
#include "result/line_builder.h"

namespace zemmitt {
namespace {

// These tests turn internal records into the interface's blocks and compare the fields. One
// fixture builds a ZIP Code record entry by entry for format_city_entry, the other a street record
// for format_address_entry. Both fill the output block with 'x' before the call, so a field the
// formatter skips shows up as a mismatch. Formatting an address also changes the source record:
// built names and padded ranges are written back, and a flag bit keeps the names from being built
// again.
class StackEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_ = std::make_unique<CITY_ZIP_REC>();
    std::strcpy(zip_->zip_code, "62701");
    // Two decimal digits are packed in each byte, so 12 34 56 in hex reads "123456" in the block.
    zip_->finance[0] = 0x12;
    zip_->finance[1] = 0x34;
    zip_->finance[2] = 0x56;
    zip_->zip_class = '2';
  }
  // Adds an entry: name, mailing-name indicator, abbreviation index, preferred index.
  void Entry(const char* name, char mailing, std::uint8_t abbrev = 0xFF, std::uint8_t preferred = 0xFF) {
    // Appends at the end and raises the count, so an entry's index is its place in the order of
    // the calls. Tests rely on this when they pass an index to Entry or Format.
    ZIP5_ENTRY& e = zip_->entries[zip_->entry_count++];
    std::strcpy(e.city_name, name);
    e.mailing_name_ind = mailing;
    e.ref_index = abbrev;
    e.last_line_index = preferred;
    e.facility_cd = 'P';
    e.auto_zone_ind = 'B';
    std::strcpy(e.state_abbrev, "IL");
    std::strcpy(e.last_line_key, "C12345");
  }
  CITY_REC Format(int k) {
    CITY_REC out;
    std::memset(&out, 'x', sizeof out);
    format_city_entry(&out, zip_.get(), k);
    return out;
  }
  std::unique_ptr<CITY_ZIP_REC> zip_;
};

TEST_F(StackEntriesTest, FillsTheBlockFromTheRecordAndTheEntry) {
  Entry("SPRINGFIELD", 'Y');
  const CITY_REC out = Format(0);
  EXPECT_EQ(out.detail_code, 'D');
  EXPECT_STREQ(out.zip_code, "62701");
  EXPECT_EQ(out.zip_class_code, 'M');
  EXPECT_STREQ(out.finance, "123456");
  EXPECT_STREQ(out.city_name, "SPRINGFIELD");
  EXPECT_STREQ(out.state_abbrev, "IL");
  EXPECT_STREQ(out.last_line_num, "C12345");
  EXPECT_STREQ(out.last_line_name, "SPRINGFIELD");
  EXPECT_EQ(out.facility_cd, 'P');
  EXPECT_EQ(out.mailing_name_ind, 'Y');
  EXPECT_EQ(out.auto_zone_ind, 'B');
  // The fields from here on have no value in this record but are still set, to a blank or an empty
  // string, so no 'x' remains.
  EXPECT_EQ(out.city_delv_ind, ' ');
  EXPECT_EQ(out.unique_zip_ind, ' ');
  EXPECT_STREQ(out.city_key, "");
  EXPECT_STREQ(out.county_no, "");
  EXPECT_STREQ(out.county_name, "");
  EXPECT_STREQ(out.city_abbrev, "");
}

TEST_F(StackEntriesTest, ClassLetters) {
  Entry("SPRINGFIELD", 'Y');
  // Classes 1 and 4 share the letter P, and a digit or blank outside 1 to 4 gives a blank.
  const std::pair<char, char> cases[] = {{'1', 'P'}, {'2', 'M'}, {'3', 'U'}, {'4', 'P'}, {'5', ' '}, {' ', ' '}};
  for (const auto& [digit, letter] : cases) {
    zip_->zip_class = digit;
    EXPECT_EQ(Format(0).zip_class_code, letter) << digit;
  }
}

TEST_F(StackEntriesTest, LastLineNameScansTheMailingNames) {
  Entry("ALPHA", 'N');
  Entry("BETA", 'Y');
  Entry("GAMMA", 'Y');
  EXPECT_STREQ(Format(0).last_line_name, "GAMMA");  // each differing mailing name overwrites
  // With this entry the scan runs BETA, GAMMA, ALPHA and stops, because ALPHA is also entry 0's
  // name; DELTA is not reached. Formatting entry 1 shows that the comparison is with entry 0 and
  // not with the entry asked for.
  Entry("ALPHA", 'Y');
  Entry("DELTA", 'Y');
  EXPECT_STREQ(Format(1).last_line_name, "ALPHA");  // entry 0's name ends the scan
}

TEST_F(StackEntriesTest, PreferredEntryAndAbbreviation) {
  Entry("SPRINGFIELD", 'Y');
  // 0x82 is the abbreviation bit 0x80 plus index 2, so city_abbrev comes from the third entry.
  // Preferred index 0 supplies the last-line name.
  Entry("SPRINGFLD", 'N', 0x82, 0);
  Entry("SPRINGFIELD HEIGHTS", 'N');
  const CITY_REC out = Format(1);
  EXPECT_STREQ(out.city_name, "SPRINGFLD");
  EXPECT_STREQ(out.last_line_name, "SPRINGFIELD");
  EXPECT_STREQ(out.city_abbrev, "SPRINGFIELD H");  // at most 13 characters

  zip_->entries[1].ref_index = 0x02;  // a link, not an abbreviation
  EXPECT_STREQ(Format(1).city_abbrev, "");
}

TEST_F(StackEntriesTest, IndexesOutsideTheEntriesAreIgnored) {
  // With one entry in the record, indexes 5 and 7 both point past the end. They must give empty
  // fields and not the content of unused entries.
  Entry("SPRINGFIELD", 'N', 0x85, 7);
  const CITY_REC out = Format(0);
  EXPECT_STREQ(out.city_abbrev, "");
  EXPECT_STREQ(out.last_line_name, "");
  // An entry number past the end still fills what belongs to the ZIP Code record and leaves the
  // entry's fields empty.
  const CITY_REC none = Format(3);
  EXPECT_STREQ(none.zip_code, "62701");
  EXPECT_STREQ(none.city_name, "");
  EXPECT_EQ(none.facility_cd, '\0');
  zip_->entry_count = 100000;  // a count beyond the record is held to its entries
  EXPECT_STREQ(Format(0).city_name, "SPRINGFIELD");
}

// The record is kept between calls to Format, so a test that formats twice works on values the
// first call has already padded or built.
class AddressEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_ = std::make_unique<ADDR_DETAIL>();
    ADDR_DETAIL& r = *record_;
    r.key[0] = 0x17;
    r.key[1] = 0x12;
    r.key[2] = 0x34;
    r.rec_type_bits = REC_STREET;
    std::strcpy(r.zip_code, "62701");
    r.addon_high = 1234;
    // A low add-on of 0 means the record has a single add-on, and the block then shows the high
    // one in both fields.
    r.addon_low = 0;
    std::strcpy(r.str_name, "MAIN");
    std::strcpy(r.suffix2, "ST");
    std::strcpy(r.prim_low, "45");
    std::strcpy(r.prim_high, "123");
    std::strcpy(r.carr_rt, "C001");
    std::strcpy(r.unit, "APT");
    std::strcpy(r.last_line, "C00001");
    std::strcpy(r.county_no, "167");
    std::strcpy(r.urbanization, "U00001");
    std::strcpy(r.congress_dist, "13");
    std::strcpy(r.state_abbrev, "IL");
  }
  ADDR_REC Format() {
    ADDR_REC out;
    std::memset(&out, 'x', sizeof out);
    format_address_entry(&out, record_.get());
    return out;
  }
  std::unique_ptr<ADDR_DETAIL> record_;
};

TEST_F(AddressEntryTest, StreetRecordFillsEveryField) {
  // Bit 0x02 of flags_b gives the primary range code E, and the two low bits of flags_c together
  // give the secondary code B.
  record_->flags_b = 0x02;
  record_->flags_c = 0x03;
  std::strcpy(record_->sec_low, "1");
  std::strcpy(record_->sec_high, "20");
  const ADDR_REC out = Format();
  EXPECT_EQ(out.detail_code, 'D');
  EXPECT_STREQ(out.zip_code, "62701");
  EXPECT_STREQ(out.update_key, "");
  EXPECT_EQ(out.action_code, 'A');
  EXPECT_EQ(out.rec_type, 'S');
  EXPECT_STREQ(out.carr_rt, "C001");
  EXPECT_STREQ(out.str_name, "MAIN");
  EXPECT_STREQ(out.suffix, "ST");
  // Primary numbers are filled with zeros to ten characters, secondary numbers to eight.
  EXPECT_STREQ(out.prim_low, "0000000045");
  EXPECT_STREQ(out.prim_high, "0000000123");
  EXPECT_EQ(out.prim_code, 'E');
  EXPECT_STREQ(out.sec_low, "00000001");
  EXPECT_STREQ(out.sec_high, "00000020");
  EXPECT_EQ(out.sec_code, 'B');
  EXPECT_STREQ(out.unit, "APT");
  EXPECT_STREQ(out.addon_low, "1234");
  EXPECT_STREQ(out.addon_high, "1234");
  EXPECT_EQ(out.base_alt_code, ' ');
  EXPECT_EQ(out.lacs_status, ' ');
  EXPECT_STREQ(out.finance, "171234");
  EXPECT_STREQ(out.state_abbrev, "IL");
  EXPECT_STREQ(out.county_no, "167");
  EXPECT_STREQ(out.congress_dist, "13");
  EXPECT_STREQ(out.municipality, "");
  EXPECT_STREQ(out.urbanization, "U00001");
  EXPECT_STREQ(out.last_line, "C00001");
  // The record itself is completed.
  EXPECT_STREQ(record_->prim_high, "0000000123");
  EXPECT_STREQ(record_->std_str_name, "MAIN");
  // Bit 0x01 records that the street name and suffix have been built.
  EXPECT_NE(record_->flags_a & 0x01, 0);
}

// The leading-zero flag puts a dash in the first place of a padded number: "45" becomes
// "0000000045" and then "-000000045". A number that already fills ten places keeps its first
// digit, and "12A" is not padded because it isn't all digits. An empty low number takes the high
// one.
TEST_F(AddressEntryTest, RangesKeepLeadingZeroAsDashAndCopyTheHigh) {
  struct Case {
    const char* low;
    const char* high;
    bool leadingZero;
    const char* outLow;
    const char* outHigh;
  };
  const Case cases[] = {
      {"45", "123", true, "-000000045", "-000000123"},
      {"", "12A", false, "12A", "12A"},
      {"", "7", false, "0000000007", "0000000007"},
      {"9", "", false, "9", ""},  // no high number: both untouched
      {"1234567890", "1234567890", true, "1234567890", "1234567890"},
  };
  for (const Case& c : cases) {
    std::strcpy(record_->prim_low, c.low);
    std::strcpy(record_->prim_high, c.high);
    // Assigning the whole byte also clears the built bit left by the previous pass.
    record_->flags_a = c.leadingZero ? 0x02 : 0x00;
    const ADDR_REC out = Format();
    EXPECT_STREQ(out.prim_low, c.outLow) << c.high;
    EXPECT_STREQ(out.prim_high, c.outHigh) << c.high;
  }
  std::strcpy(record_->sec_low, "");
  std::strcpy(record_->sec_high, "05");
  record_->flags_f = 0x02;  // the secondary leading-zero bit is the status byte's
  // "05" is padded to "00000005", and the dash then replaces the first zero; the empty low number
  // has taken the same value.
  EXPECT_STREQ(Format().sec_low, "-0000005");
}

TEST_F(AddressEntryTest, AddonsAndIndicators) {
  struct Case {
    std::uint16_t high;
    std::uint16_t low;
    const char* outLow;
    const char* outHigh;
  };
  // 10000 is no four-digit add-on and leaves both fields empty, while 7 is padded to "0007".
  const Case cases[] = {{10000, 0, "", ""}, {1234, 0, "1234", "1234"}, {1240, 1200, "1200", "1240"},
                        {7, 0, "0007", "0007"}, {12345, 0, "1234", "1234"}};  // five digits keep four
  for (const Case& c : cases) {
    record_->addon_high = c.high;
    record_->addon_low = c.low;
    const ADDR_REC out = Format();
    EXPECT_STREQ(out.addon_low, c.outLow) << c.high;
    EXPECT_STREQ(out.addon_high, c.outHigh) << c.high;
  }
  record_->flags_d = 0x02;
  record_->flags_f = 0x20 | 0x40;
  const ADDR_REC out = Format();
  EXPECT_EQ(out.base_alt_code, 'A');
  EXPECT_EQ(out.lacs_status, 'L');
  // With these status bits set the county number is left out, although the record still holds
  // "167".
  EXPECT_STREQ(out.county_no, "");
}

TEST_F(AddressEntryTest, StreetNameByRecordType) {
  struct Case {
    std::uint8_t type;
    std::uint8_t route[2];
    const char* street;
    char letter;
  };
  // The route number is packed in two key bytes: 01 23 in hex reads 123 and 00 05 reads 5. A route
  // of zero still prints one digit. Type 2 keeps the street name but has no letter.
  const Case cases[] = {
      {REC_GENERAL_DELIVERY, {0, 0}, "GENERAL DELIVERY", 'G'},
      {REC_PO_BOX, {0, 0}, "PO BOX", 'P'},
      {REC_RURAL_ROUTE, {0x00, 0x05}, "RR 5", 'R'},
      {REC_HIGHWAY_CONTRACT, {0x01, 0x23}, "HC 123", 'R'},
      {REC_RURAL_ROUTE, {0x00, 0x00}, "RR 0", 'R'},
      {REC_HIGH_RISE, {0, 0}, "MAIN", 'H'},
      {REC_FIRM, {0, 0}, "MAIN", 'F'},
      {2, {0, 0}, "MAIN", ' '},
  };
  for (const Case& c : cases) {
    // Rebuilds the record for each case. Otherwise the built bit from the previous pass would keep
    // the old street name.
    SetUp();
    record_->rec_type_bits = c.type;
    record_->key[3] = c.type == REC_HIGHWAY_CONTRACT ? 0xF0 : 0xFF;
    record_->key[5] = c.route[0];
    record_->key[6] = c.route[1];
    const ADDR_REC out = Format();
    EXPECT_STREQ(out.str_name, c.street) << int{c.type};
    EXPECT_EQ(out.rec_type, c.letter) << int{c.type};
  }
}

// The first pre-directional keeps its own field. The second is spelled out and joined with name,
// suffix and post-directional into "NORTH PARK AVE SOUTH", and the parts used up are emptied in
// the record.
TEST_F(AddressEntryTest, NamePartsMoveIntoTheBuiltStreetName) {
  std::strcpy(record_->pre_dir1, "W");
  std::strcpy(record_->pre_dir2, "N");
  std::strcpy(record_->str_name, "PARK");
  std::strcpy(record_->suffix2, "AVE");
  std::strcpy(record_->post_dir1, "S");
  const ADDR_REC out = Format();
  EXPECT_STREQ(out.pre_dir, "W");
  EXPECT_STREQ(out.str_name, "NORTH PARK AVE SOUTH");
  EXPECT_STREQ(out.suffix, "");
  EXPECT_STREQ(record_->pre_dir2, "");
  EXPECT_STREQ(record_->post_dir1, "");
  EXPECT_STREQ(record_->std_str_name, "NORTH PARK AVE SOUTH");
}

TEST_F(AddressEntryTest, BuiltPartsAreKeptButTheSecondaryNameIsRestandardized) {
  // The built bit protects "KEPT NAME" and "RD" from being replaced by MAIN and ST. The secondary
  // name is handled apart from it, and bits 0x30 are cleared once that is done.
  record_->flags_a = 0x01 | 0x10;  // built; ordinal endings for the secondary name
  std::strcpy(record_->std_str_name, "KEPT NAME");
  std::strcpy(record_->std_suffix, "RD");
  std::strcpy(record_->sec_name, "FLOOR 42");
  const ADDR_REC out = Format();
  EXPECT_STREQ(out.str_name, "KEPT NAME");
  EXPECT_STREQ(out.suffix, "RD");
  EXPECT_STREQ(out.sec_name, "FLOOR 42ND");
  EXPECT_EQ(record_->flags_a & 0x30, 0);
  EXPECT_EQ(record_->flags_a & 0x01, 0x01);
}

TEST_F(AddressEntryTest, MilitaryRecordNamesItsBox) {
  // The code in byte 3 decides, not the record type, which stays a street. The box number is read
  // from the packed digits 00 12 34 after it and printed without leading zeros.
  record_->key[3] = MILITARY_CODE_PSC;
  record_->key[4] = 0x00;
  record_->key[5] = 0x12;
  record_->key[6] = 0x34;
  record_->rec_type_bits = REC_STREET;
  build_stack_street_name(record_.get());
  EXPECT_STREQ(record_->std_str_name, "PSC 1234");
  EXPECT_EQ(record_->flags_a & 0x01, 0x01);
  std::strcpy(record_->std_str_name, "PSC 9");  // built once
  build_stack_street_name(record_.get());
  EXPECT_STREQ(record_->std_str_name, "PSC 9");
  EXPECT_STREQ(Format().str_name, "PSC 9");
}

// The width is a minimum: ten characters padded to five stay as they are. The text grows in place,
// so the buffer needs the width plus one byte for the end of the string.
TEST(PadLeft, FillsTheFrontUpToTheWidth) {
  char text[12] = "123";
  pad_left(text, '0', 10);
  EXPECT_STREQ(text, "0000000123");
  pad_left(text, '0', 5);
  EXPECT_STREQ(text, "0000000123");
  char empty[4] = "";
  pad_left(empty, ' ', 3);
  EXPECT_STREQ(empty, "   ");
}

}  // namespace
}  // namespace zemmitt
