// The city entry block of a ZIP Code record: class letters, finance number,
// the entry's fields, the last-line name scan and the preferred and
// abbreviation entries.
#include "app/stack_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace zemmitt {
namespace {

class StackEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_ = std::make_unique<CITY_ZIP_REC>();
    std::strcpy(zip_->zip_code, "62701");
    zip_->finance[0] = 0x12;
    zip_->finance[1] = 0x34;
    zip_->finance[2] = 0x56;
    zip_->zip_class = '2';
  }
  // Adds an entry: name, mailing-name indicator, abbreviation index, preferred index.
  void Entry(const char* name, char mailing, std::uint8_t abbrev = 0xFF, std::uint8_t preferred = 0xFF) {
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
  EXPECT_EQ(out.city_delv_ind, ' ');
  EXPECT_EQ(out.unique_zip_ind, ' ');
  EXPECT_STREQ(out.city_key, "");
  EXPECT_STREQ(out.county_no, "");
  EXPECT_STREQ(out.county_name, "");
  EXPECT_STREQ(out.city_abbrev, "");
}

TEST_F(StackEntriesTest, ClassLetters) {
  Entry("SPRINGFIELD", 'Y');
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
  Entry("ALPHA", 'Y');
  Entry("DELTA", 'Y');
  EXPECT_STREQ(Format(1).last_line_name, "ALPHA");  // entry 0's name ends the scan
}

TEST_F(StackEntriesTest, PreferredEntryAndAbbreviation) {
  Entry("SPRINGFIELD", 'Y');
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
  Entry("SPRINGFIELD", 'N', 0x85, 7);
  const CITY_REC out = Format(0);
  EXPECT_STREQ(out.city_abbrev, "");
  EXPECT_STREQ(out.last_line_name, "");
  const CITY_REC none = Format(3);
  EXPECT_STREQ(none.zip_code, "62701");
  EXPECT_STREQ(none.city_name, "");
  EXPECT_EQ(none.facility_cd, '\0');
  zip_->entry_count = 100000;  // a count beyond the record is held to its entries
  EXPECT_STREQ(Format(0).city_name, "SPRINGFIELD");
}

}  // namespace
}  // namespace zemmitt
