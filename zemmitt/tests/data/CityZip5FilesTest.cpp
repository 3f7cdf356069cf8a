// The City-State and ZIP5 readers on files that the AMS data writer builds:
// every record form read back as described, stepping in key order, and
// records that do not fit their fields refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ams_test_files.h"
#include "data/city_state_file.h"
#include "data/zip5_file.h"
#include "fresh_library.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/ams_city.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using testkit::AmsCityRecord;
using testkit::AmsZip5Entry;
using testkit::AmsZip5Record;

// Builds a plain record with one ZIP Code and one finance number, which the tests then alter. The
// city key is the sound byte in decimal, filled to five digits: 0xC1 is 193, which gives C00193.
// The other three sound bytes must match those in Get, or the lookups would use a different key.
AmsCityRecord City(const std::string& state, std::uint8_t sound, const std::string& name) {
  AmsCityRecord r;
  r.state = state;
  r.soundCode = {sound, 0x20, 0x00, 0x00};
  r.name = name;
  r.cityKey = "C" + std::string(5 - std::to_string(sound).size(), '0') + std::to_string(sound);
  r.zips = {62701};
  r.finances = {171234};
  return r;
}

class CityStateFileTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // TearDown runs before the members are destroyed, so the reader lets go of its files before dir_
  // goes away. It also runs after a failed assertion.
  void TearDown() override { city_state_file_op('C', nullptr, nullptr); }
  // Builds the data file and its index from the same records and points the CITYSTATE folder at
  // them. It has to come before the 'O' call that opens them.
  void Write(const std::vector<AmsCityRecord>& records, testkit::AmsIndexSpec spec = testkit::AmsCityIndexSpec()) {
    const testkit::AmsRecordFiles files = testkit::WriteAmsCityFiles(records, spec);
    amstest::UseFolder(dir_, "CITYSTATE", "cs");
    amstest::PutFile(dir_, "cs/ctystate.dat", files.data);
    amstest::PutFile(dir_, "cs/ctystate.ndx", files.index);
  }
  // The key is six bytes, two of state and four of sound code. 'G' finds the record for it and
  // leaves the reader there, so that 'N' goes on to the one behind it.
  static int Get(const std::string& state, std::uint8_t sound, CITY_DETAIL* out) {
    const std::uint8_t key[6] = {
        static_cast<std::uint8_t>(state[0]), static_cast<std::uint8_t>(state[1]), sound, 0x20, 0, 0};
    return city_state_file_op('G', key, out);
  }
  testkit::TempDir dir_;
};

// The records differ in how they store ZIP Codes and finance numbers. The list is in key order,
// state first and then sound code, and the 'N' calls below rely on that order.
TEST_F(CityStateFileTest, EveryRecordFormComesBackAsDescribed) {
  AmsCityRecord one = City("IL", 0xC1, "SPRINGFIELD");
  one.classCode = 2;
  AmsCityRecord list = City("IL", 0xC2, "CHAMPAIGN");
  list.zips = {61820, 61821, 61822};  // bit 5: a list, one finance number
  AmsCityRecord counted = City("IL", 0xC3, "ST. LOUIS");
  counted.zips = {62201};
  counted.finances = {171111, 172222};  // bit 6: a list and a finance count
  AmsCityRecord plain = City("WI", 0xC1, "MADISON");
  plain.plainName = true;
  Write({one, list, counted, plain});
  ASSERT_EQ(city_state_file_op('O', nullptr, nullptr), 0);

  CITY_DETAIL d{};
  ASSERT_EQ(Get("IL", 0xC1, &d), 0);
  EXPECT_STREQ(d.state_abbrev, "IL");
  EXPECT_EQ(d.sound_code[0], 0xC1);
  EXPECT_EQ(d.class_code, '2');
  EXPECT_STREQ(d.zip_low, "62701");
  EXPECT_STREQ(d.zip_high, "62701");
  // A record with a single ZIP Code has no list, so the count is 0 and the low and high values
  // both hold that ZIP Code.
  EXPECT_EQ(d.zip_count, 0);
  EXPECT_EQ(d.finance_count, 1);
  // Finance numbers are packed two digits to a byte, so 171234 is 0x17 0x12 0x34.
  EXPECT_EQ(std::vector<std::uint8_t>(d.finances[0], d.finances[0] + 3), (std::vector<std::uint8_t>{0x17, 0x12, 0x34}));
  EXPECT_STREQ(d.city_key, "C00193");
  EXPECT_STREQ(d.city_name, "SPRINGFIELD");

  ASSERT_EQ(city_state_file_op('N', nullptr, &d), 0);
  EXPECT_STREQ(d.city_name, "CHAMPAIGN");
  EXPECT_EQ(d.zip_count, 3);
  EXPECT_STREQ(d.zips[1], "61821");
  // With a list, the low and high values are its first and last ZIP Code.
  EXPECT_STREQ(d.zip_low, "61820");
  EXPECT_STREQ(d.zip_high, "61822");
  EXPECT_EQ(d.finance_count, 1);

  ASSERT_EQ(city_state_file_op('N', nullptr, &d), 0);
  EXPECT_STREQ(d.city_name, "ST. LOUIS");
  // A second finance number puts the record in list form, so even its single ZIP Code is now
  // counted.
  EXPECT_EQ(d.zip_count, 1);
  EXPECT_STREQ(d.zip_high, "62201");
  EXPECT_STREQ(d.zips[1], "61821");  // the list beyond the count is left as it was
  EXPECT_EQ(d.finance_count, 2);
  EXPECT_EQ(d.finances[1][0], 0x17);
  EXPECT_EQ(d.finances[1][1], 0x22);

  ASSERT_EQ(city_state_file_op('N', nullptr, &d), 0);
  EXPECT_STREQ(d.state_abbrev, "WI");
  EXPECT_STREQ(d.city_name, "MADISON");
  EXPECT_EQ(city_state_file_op('N', nullptr, &d), 1);  // the end of the file
  EXPECT_STREQ(d.city_name, "MADISON");

  ASSERT_EQ(Get("IL", 0xC2, &d), 0);  // between keys: the next
  EXPECT_STREQ(d.city_name, "CHAMPAIGN");
  EXPECT_EQ(Get("WY", 0x00, &d), 1);  // above the highest key
}

// The five records between the first and the last each break one rule: too many finance numbers,
// too many ZIP Codes, a list with a count of 0, a name of 32 characters, and a count larger than
// the data. The last record has a name of 31 characters, which still fits.
TEST_F(CityStateFileTest, RecordsThatDoNotFitTheirFieldsAreRefused) {
  AmsCityRecord good = City("IL", 0xC1, "SPRINGFIELD");
  AmsCityRecord manyFinances = City("IL", 0xC2, "A");
  manyFinances.finances.assign(21, 171234);
  AmsCityRecord manyZips = City("IL", 0xC3, "B");
  manyZips.zips.assign(601, 60000);
  AmsCityRecord noZips = City("IL", 0xC4, "C");
  noZips.zipList = true;
  noZips.zipCountField = 0;
  AmsCityRecord longName = City("IL", 0xC5, std::string(32, 'N'));
  AmsCityRecord shortRecord = City("IL", 0xC6, "D");
  shortRecord.zipCountField = 9;  // more ZIP Codes than the record holds
  shortRecord.zipList = true;
  AmsCityRecord last = City("IL", 0xC7, std::string(31, 'L'));
  Write({good, manyFinances, manyZips, noZips, longName, shortRecord, last});
  ASSERT_EQ(city_state_file_op('O', nullptr, nullptr), 0);
  CITY_DETAIL d{};
  ASSERT_EQ(Get("IL", 0xC1, &d), 0);
  // A refused record is still stepped over, so each 'N' call meets the next bad record and the
  // call after the loop reaches the good one.
  for (int i = 0; i < 5; ++i) {
    // Clearing first proves that each refusal reports its own diagnostic and does not show the one
    // before.
    amstest::ClearDiagnostic();
    EXPECT_EQ(city_state_file_op('N', nullptr, &d), 1) << i;
    EXPECT_EQ(amstest::LastDiagnostic().cls, DIAG_CLASS_CORRUPT) << i;
    EXPECT_STREQ(d.city_name, "SPRINGFIELD") << i;  // the output stays as it was
  }
  ASSERT_EQ(city_state_file_op('N', nullptr, &d), 0);
  EXPECT_EQ(std::string(d.city_name), std::string(31, 'L'));
}

// Each of these calls returns the same 1, so the location in the diagnostic is what tells them
// apart: a stamp that is not accepted, an index with no FILECOMPAT value, and an unknown operation
// letter.
TEST_F(CityStateFileTest, TheCompatibilityStampAndUnknownLetters) {
  testkit::AmsIndexSpec spec = testkit::AmsCityIndexSpec();
  spec.values = {{"FILECOMPAT", "12/2001"}};
  Write({City("IL", 0xC1, "X")}, spec);
  clear_last_error();
  EXPECT_EQ(city_state_file_op('O', nullptr, nullptr), 1);
  EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_COMPATIBILITY);
  EXPECT_EQ(last_error_record().iFileCode, FILE_CTYSTATE_NDX);
  EXPECT_EQ(amstest::LastDiagnostic().location, 266);
  spec.values = {{"RELDATE", "202401"}};
  Write({City("IL", 0xC1, "X")}, spec);
  EXPECT_EQ(city_state_file_op('O', nullptr, nullptr), 1);
  EXPECT_EQ(amstest::LastDiagnostic().location, 255);
  EXPECT_EQ(city_state_file_op('Q', nullptr, nullptr), 1);
  EXPECT_EQ(amstest::LastDiagnostic().location, 229);
}

// Builds a record with one complete entry that has its own state and last line key. The tests add
// entries to it or take parts away.
AmsZip5Record Zip5(std::uint32_t zip) {
  AmsZip5Record r;
  r.zip = zip;
  r.finance = 171234;
  r.zipClass = 2;
  r.countyNo = "167";
  r.countyName = "SANGAMON";
  AmsZip5Entry e;
  e.name = "SPRINGFIELD";
  e.state = "IL";
  e.lastLineKey = "L12345";
  e.facility = 'P';
  r.entries.push_back(e);
  return r;
}

class Zip5FileTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Closes the files even when an assertion ended the test early, and before dir_ is destroyed.
  void TearDown() override { zip5_file_op('C', nullptr, nullptr); }
  void Write(const std::vector<AmsZip5Record>& records, testkit::AmsIndexSpec spec = testkit::AmsZip5IndexSpec()) {
    const testkit::AmsRecordFiles files = testkit::WriteAmsZip5Files(records, spec);
    amstest::UseFolder(dir_, "CITYSTATE", "cs");
    amstest::PutFile(dir_, "cs/zip5fle.dat", files.data);
    amstest::PutFile(dir_, "cs/zip5fle.ndx", files.index);
  }
  testkit::TempDir dir_;
  // The output starts as all zeros, so a test can tell a field that was never written from one
  // that was read.
  ZIP5_DETAIL d_{};
};

// The first entry carries everything itself, the alias refers to another entry, and the third has
// its own state and key. The second record leaves out the optional offsets to show what stands in
// for them.
TEST_F(Zip5FileTest, EveryPartOfARecordComesBackAsDescribed) {
  AmsZip5Record r = Zip5(62701);
  r.yes = true;
  r.extraCode = 0x5A;
  r.xrefOffset = 0x01020304;
  r.elotOffset = 70000;
  r.elotLength = 300;
  AmsZip5Entry alias;
  alias.name = "SPFLD";
  alias.refIndex = 0x80;
  alias.zipLow = 62701;
  alias.zipHigh = 62709;
  alias.mailingName = true;
  alias.autoZone = 2;
  alias.facility = 'N';
  alias.lastLineIndex = 0;
  r.entries.push_back(alias);
  AmsZip5Entry other;
  other.name = "LELAND GROVE";
  other.state = "IA";
  other.lastLineKey = "L99999";
  other.autoZone = 3;
  r.entries.push_back(other);
  AmsZip5Record none = Zip5(62703);
  none.xrefOffset.reset();
  Write({r, none});
  ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);

  ASSERT_EQ(zip5_file_op('R', "62701", &d_), 0);
  EXPECT_STREQ(d_.zip_code, "62701");
  EXPECT_EQ(d_.finance[0], 0x17);
  EXPECT_EQ(d_.zip_class, '2');
  EXPECT_EQ(d_.yn_flag, 'Y');
  EXPECT_EQ(d_.extra_code, 0x5A);
  // The offset is stored with its high byte first, so 0x01020304 comes back as 1, 2, 3, 4.
  EXPECT_EQ(std::vector<std::uint8_t>(d_.xref_offset, d_.xref_offset + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  // The unary plus gives EXPECT_EQ a temporary value to bind to instead of the field itself. The
  // number 70000 does not fit in 16 bits, so a narrower read would show here.
  EXPECT_EQ(+d_.elot_offset, 70000);
  EXPECT_EQ(+d_.elot_length, 300);
  ASSERT_EQ(+d_.entry_count, 3);
  const ZIP5_ENTRY& first = d_.entries[0];
  EXPECT_STREQ(first.city_name, "SPRINGFIELD");
  // An entry without a range of its own gets the record's ZIP Code as both ends.
  EXPECT_STREQ(first.zip_low, "62701");
  EXPECT_STREQ(first.zip_high, "62701");
  EXPECT_STREQ(first.state_abbrev, "IL");
  EXPECT_STREQ(first.last_line_key, "L12345");
  EXPECT_STREQ(first.county_no, "167");
  // The county name is filled with spaces to 25 characters: 8 letters and 17 spaces.
  EXPECT_EQ(std::string(first.county_name), "SANGAMON" + std::string(17, ' '));
  // The value 255 in an index means that the entry refers to no other entry.
  EXPECT_EQ(first.ref_index, 255);
  EXPECT_EQ(first.last_line_index, 255);
  // No zone was set for this entry and it reads 'D'. The values 2 and 3 in the later entries read
  // 'B' and 'A'.
  EXPECT_EQ(first.auto_zone_ind, 'D');
  EXPECT_EQ(first.mailing_name_ind, 'N');
  EXPECT_EQ(first.facility_cd, 'P');
  const ZIP5_ENTRY& second = d_.entries[1];
  EXPECT_STREQ(second.city_name, "SPFLD");
  EXPECT_EQ(second.ref_index, 0x80);
  EXPECT_STREQ(second.zip_high, "62709");
  EXPECT_STREQ(second.state_abbrev, "IL");  // taken from the first entry
  // The alias has last line index 0, so the key comes from entry 0.
  EXPECT_STREQ(second.last_line_key, "L12345");
  EXPECT_STREQ(second.county_no, "167");
  EXPECT_EQ(second.mailing_name_ind, 'Y');
  EXPECT_EQ(second.auto_zone_ind, 'B');
  EXPECT_EQ(second.last_line_index, 0);
  EXPECT_STREQ(d_.entries[2].state_abbrev, "IA");
  EXPECT_EQ(d_.entries[2].auto_zone_ind, 'A');

  ASSERT_EQ(zip5_file_op('N', nullptr, &d_), 0);
  EXPECT_STREQ(d_.zip_code, "62703");
  // A missing cross-reference offset is given as 0xFF bytes, and a missing eLOT offset as -1.
  EXPECT_EQ(d_.xref_offset[0], 0xFF);
  EXPECT_EQ(+d_.elot_offset, -1);
  EXPECT_EQ(zip5_file_op('N', nullptr, &d_), 1);
  // 'R' wants exactly this ZIP Code and fails when it is absent, while 'G' takes the next higher
  // one, here 62703.
  EXPECT_EQ(zip5_file_op('R', "62702", &d_), 1);
  ASSERT_EQ(zip5_file_op('G', "62702", &d_), 0);
  EXPECT_STREQ(d_.zip_code, "62703");
}

// The reader writes only the parts that a record has. A caller who reuses the output therefore
// still sees the old state and city name here, and must clear the structure first if that matters.
TEST_F(Zip5FileTest, AnEntryWithoutItsOwnPartsKeepsWhatTheOutputHeld) {
  AmsZip5Record r = Zip5(62701);
  r.entries[0].state.reset();
  r.entries[0].lastLineKey.reset();
  r.entries[0].name.clear();
  Write({r});
  ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
  std::strcpy(d_.entries[0].state_abbrev, "MO");
  std::strcpy(d_.entries[0].city_name, "BEFORE");
  ASSERT_EQ(zip5_file_op('R', "62701", &d_), 0);
  EXPECT_STREQ(d_.entries[0].state_abbrev, "MO");
  EXPECT_STREQ(d_.entries[0].city_name, "BEFORE");
}

// The record holds 151 entries, and the marked one has index 149, the last that is kept. The extra
// entry is dropped without an error, and the count reports 150.
TEST_F(Zip5FileTest, AtMost150EntriesAreRead) {
  AmsZip5Record r = Zip5(62701);
  r.entries.assign(151, r.entries[0]);
  r.entries[149].name = "LAST KEPT";
  Write({r});
  ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
  ASSERT_EQ(zip5_file_op('R', "62701", &d_), 0);
  EXPECT_EQ(+d_.entry_count, 150);
  EXPECT_STREQ(d_.entries[149].city_name, "LAST KEPT");
}

// The two refusals have different causes and diagnostics. The first record is too long to be read
// and gives the read class, while the second is read but ends before its announced entries and
// gives the corrupt class.
TEST_F(Zip5FileTest, RecordsThatDoNotFitAreRefused) {
  AmsZip5Record tooLong = Zip5(62701);
  tooLong.entries.assign(150, tooLong.entries[0]);
  for (AmsZip5Entry& e : tooLong.entries) {  // 50 bytes an entry: 7,547 in all
    e.name = std::string(62, 'E');
    e.refIndex = 1;
    e.zipLow = 62701;
    e.zipHigh = 62702;
    e.lastLineIndex = 0;
  }
  AmsZip5Record cut = Zip5(62702);
  cut.entryCountField = 3;  // three entries announced, one written
  AmsZip5Record good = Zip5(62703);
  Write({tooLong, cut, good});
  ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
  amstest::ClearDiagnostic();
  EXPECT_EQ(zip5_file_op('R', "62701", &d_), 1);
  EXPECT_EQ(amstest::LastDiagnostic().cls, DIAG_CLASS_READ);
  EXPECT_EQ(zip5_file_op('R', "62702", &d_), 1);
  EXPECT_EQ(amstest::LastDiagnostic().cls, DIAG_CLASS_CORRUPT);
  EXPECT_EQ(d_.zip_code[0], '\0');  // the output stays as it was
  // The refused 'R' for 62702 still leaves the reader at that record, so the next step gives
  // 62703.
  ASSERT_EQ(zip5_file_op('N', nullptr, &d_), 0);
  EXPECT_STREQ(d_.zip_code, "62703");
}

// This reader accepts the stamp 12/2001, which the City-State reader refuses, and turns down
// 08/2000. The two files are checked separately.
TEST_F(Zip5FileTest, TheCompatibilityStamp) {
  testkit::AmsIndexSpec spec = testkit::AmsZip5IndexSpec();
  spec.values = {{"FILECOMPAT", "12/2001"}};
  Write({Zip5(62701)}, spec);
  EXPECT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
  // The files are closed before Write replaces them, so the next 'O' has to read the new stamp.
  EXPECT_EQ(zip5_file_op('C', nullptr, nullptr), 0);
  spec.values = {{"FILECOMPAT", "08/2000"}};
  Write({Zip5(62701)}, spec);
  clear_last_error();
  EXPECT_EQ(zip5_file_op('O', nullptr, nullptr), 1);
  EXPECT_EQ(last_error_record().iFileCode, FILE_ZIP5FLE_NDX);
  EXPECT_EQ(amstest::LastDiagnostic().location, 342);
  EXPECT_EQ(zip5_file_op('Z', nullptr, &d_), 1);
  EXPECT_EQ(amstest::LastDiagnostic().location, 303);
}

}  // namespace
}  // namespace zemmitt
