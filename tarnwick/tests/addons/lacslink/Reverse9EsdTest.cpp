// The reverse-nine file over written sets: the records of one ZIP+4 in file
// order, the unpacking of the packed numbers and texts, missing component
// files, damaged references, and both access modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/reverse9_esd.h"
#include "database/data_files/file_mapper.h"
#include "ncla_files.h"
#include "testing/lacslink_reverse9_writer.h"
#include "testing/tarnwick_record_files.h"

namespace {

using ncla::FileMapper;
using ncla::Reverse9Esd;
using ncla::Reverse9ExpandedRecord;

// Checks lookups in the reverse-nine file by writing a small set into the fixture's folder,
// opening a Reverse9Esd on it and comparing the fixed-width fields it fills. The set is written
// before the reader is constructed, because whether the file opened is already settled at that
// point. Ordinary sets go through the writer's ranges, while rawRanges hand over the three packed
// numbers directly, which allows values such as damaged references. FindFirst starts the walk of a
// ZIP+4 and FindNext carries it on, both with the full eleven-character key. Tests that loop over
// this array repeat their expectations for the memory image and for stream reads.
constexpr std::int32_t kRv9Modes[] = {FileMapper::kMemoryImage, FileMapper::kStreamReads};

// Takes all N characters by count, since the fields are compared at full width: blank fill stays
// in the result, and so does a NUL, which the packed-text test expects as a first character.
template <std::size_t N>
std::string Rv9Text(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

// Only the ZIP+4 and the primary range vary. The fixed parts differ within each pair (NW and SE,
// 1A and 9Z, E and O, 1234 and 1240), so a reader that swapped low with high or primary with
// secondary would fail the comparison.
testkit::LacsLinkRange Rv9MainStreet(const std::string& zip4, const std::string& low, const std::string& high) {
  testkit::LacsLinkRange r;
  r.zip4 = zip4;
  r.recordType = 'H';
  r.preDirectional = "NW";
  r.streetName = "MAIN";
  r.suffix = "ST";
  r.postDirectional = "SE";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryOddEven = 'E';
  r.secondaryDescriptor = "APT";
  r.secondaryLow = "1A";
  r.secondaryHigh = "9Z";
  r.secondaryOddEven = 'O';
  r.addOnLow = 1234;
  r.addOnHigh = 1240;
  r.lastLine = "L00042";
  r.carrierRoute = "C012";
  return r;
}

class Reverse9EsdTest : public tarnwicktest::LacsLinkFilesTest {
 protected:
  void WriteSet(const testkit::LacsLinkAddressChangeSet& set) {
    testkit::WriteLacsLinkAddressChangeSet(set, folder.path());
  }
  // Every record FindFirst and FindNext give for the key.
  std::vector<std::shared_ptr<Reverse9ExpandedRecord>> FindAll(Reverse9Esd& file, const std::string& key) {
    std::vector<std::shared_ptr<Reverse9ExpandedRecord>> found;
    auto out = std::make_shared<Reverse9ExpandedRecord>();
    // The key goes to FindNext as well, because each call writes it into the record it fills. The
    // call that ends the loop also gets a record, which is dropped.
    for (bool more = file.FindFirst(key.c_str(), out); more; more = file.FindNext(key.c_str(), out)) {
      found.push_back(out);
      // The list shares ownership of the record just pushed, so the next call needs an object of
      // its own; reusing this one would make the entries all show the last record.
      out = std::make_shared<Reverse9ExpandedRecord>();
    }
    return found;
  }
};

TEST_F(Reverse9EsdTest, TheRecordsOfAZip4ComeInFileOrder) {
  // The ZIP+4 first in the file and in its middle, three records each.
  testkit::LacsLinkAddressChangeSet set;
  // The third ZIP+4 gives the middle one records behind it, so its walk has to stop at the change
  // of ZIP+4 and not merely at the end of the file.
  for (const std::string zip4 : {"100001000", "123451234", "999990001"}) {
    for (const std::string low : {"100", "200", "300"}) set.ranges.push_back(Rv9MainStreet(zip4, low, low));
  }
  WriteSet(set);
  for (const std::int32_t mode : kRv9Modes) {
    // The first nine digits select the records. The last two differ between the keys and match
    // nothing stored; they only have to come back in Key.
    for (const std::string key : {"10000100099", "12345123401"}) {
      SCOPED_TRACE(key + " mode " + std::to_string(mode));
      Reverse9Esd file(tarnwicktest::kReverse9Number, mode);
      ASSERT_TRUE(file.IsOpen());
      const auto found = FindAll(file, key);
      ASSERT_EQ(found.size(), 3u);
      EXPECT_EQ(Rv9Text(found[0]->PrimaryLow), "100       ");
      EXPECT_EQ(Rv9Text(found[1]->PrimaryLow), "200       ");
      EXPECT_EQ(Rv9Text(found[2]->PrimaryLow), "300       ");
      EXPECT_EQ(Rv9Text(found[2]->Key), key);
    }
  }
}

TEST_F(Reverse9EsdTest, AWrittenRangeReadsBackFieldByField) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges.push_back(Rv9MainStreet("123451234", "102A", "198A"));
  // At 26 characters this name leaves two blanks in the 28-character field, and its hyphen, slash
  // and period take the packing beyond letters and digits.
  set.ranges.back().streetName = "MARTIN LUTHER KING JR-1/2.";
  WriteSet(set);
  for (const std::int32_t mode : kRv9Modes) {
    SCOPED_TRACE(mode);
    Reverse9Esd file(tarnwicktest::kReverse9Number, mode);
    const auto found = FindAll(file, "12345123407");
    ASSERT_EQ(found.size(), 1u);
    const Reverse9ExpandedRecord& r = *found[0];
    EXPECT_EQ(Rv9Text(r.RecordType), "H");
    EXPECT_EQ(Rv9Text(r.PreDirectional), "NW");
    EXPECT_EQ(Rv9Text(r.StreetName), "MARTIN LUTHER KING JR-1/2.  ");
    EXPECT_EQ(Rv9Text(r.Suffix), "ST  ");
    EXPECT_EQ(Rv9Text(r.PostDirectional), "SE");
    EXPECT_EQ(Rv9Text(r.PrimaryLow), "102A      ");
    EXPECT_EQ(Rv9Text(r.PrimaryHigh), "198A      ");
    EXPECT_EQ(Rv9Text(r.PrimaryOddEven), "E");
    EXPECT_EQ(Rv9Text(r.SecondaryDescriptor), "APT ");
    EXPECT_EQ(Rv9Text(r.SecondaryLow), "1A      ");
    EXPECT_EQ(Rv9Text(r.SecondaryHigh), "9Z      ");
    EXPECT_EQ(Rv9Text(r.SecondaryOddEven), "O");
    EXPECT_EQ(Rv9Text(r.AddOnLow), "1234");
    EXPECT_EQ(Rv9Text(r.AddOnHigh), "1240");
    EXPECT_EQ(Rv9Text(r.LastLine), "L00042");
    EXPECT_EQ(Rv9Text(r.CarrierRoute), "C012");
    EXPECT_EQ(Rv9Text(r.Key), "12345123407");
  }
}

// The first number is a chain of remainders and quotients: modulo 7 gives the record type, then 9
// the pre-directional, 200000 the low secondary, 25 the descriptor, 4 the odd/even code and 420000
// the low primary, with the add-on as the rest. Here the remainder 1 reads as F, the next 2 as N,
// and the 5 is a record number in the secondary file. The ull factor keeps the product in 64 bits.
TEST_F(Reverse9EsdTest, PackedNumbersAreTakenApartLowestDigitFirst) {
  // A: record type F, pre-directional N, secondary record 5, no descriptor,
  // odd, no primary, add-on 1234.
  const std::uint64_t a = 1 + 7 * (2 + 9 * (5 + 200000 * (0 + 25 * (3 + 4 * (0 + 420000ull * 1234)))));
  testkit::LacsLinkAddressChangeSet set;
  // B: an add-on rest of five digits keeps its first four.
  const std::uint64_t b = 9 * 210 * 4 * 200000ull * 420000 * 12345;
  // The second ZIP+4 carries three zero numbers. A reference of 0 means no component record, so
  // its texts are blank, while the add-on, being a plain number, reads 0000.
  set.rawRanges = {{123451234, a, b, 0}, {123451235, 0, 0, 0}};
  // References count from 1: the low secondary 5 picks the fifth text, 5B.
  set.extraComponents["llk_sno.dat"] = {testkit::LacsLinkPackedText("1", 8), testkit::LacsLinkPackedText("2", 8),
                                        testkit::LacsLinkPackedText("3", 8), testkit::LacsLinkPackedText("4", 8),
                                        testkit::LacsLinkPackedText("5B", 8)};
  WriteSet(set);
  Reverse9Esd file(tarnwicktest::kReverse9Number, FileMapper::kStreamReads);
  auto out = std::make_shared<Reverse9ExpandedRecord>();
  ASSERT_TRUE(file.FindFirst("12345123400", out));
  EXPECT_EQ(Rv9Text(out->RecordType), "F");
  EXPECT_EQ(Rv9Text(out->PreDirectional), "N ");
  EXPECT_EQ(Rv9Text(out->SecondaryLow), "5B      ");
  EXPECT_EQ(Rv9Text(out->SecondaryDescriptor), "    ");
  EXPECT_EQ(Rv9Text(out->PrimaryOddEven), "O");
  EXPECT_EQ(Rv9Text(out->PrimaryLow), std::string(10, ' '));
  EXPECT_EQ(Rv9Text(out->AddOnLow), "1234");
  EXPECT_EQ(Rv9Text(out->AddOnHigh), "1234");
  EXPECT_EQ(Rv9Text(out->PrimaryHigh), std::string(10, ' '));

  auto zero = std::make_shared<Reverse9ExpandedRecord>();
  ASSERT_TRUE(file.FindFirst("12345123500", zero));
  EXPECT_EQ(Rv9Text(zero->RecordType), " ");
  EXPECT_EQ(Rv9Text(zero->PreDirectional), "  ");
  EXPECT_EQ(Rv9Text(zero->SecondaryLow), std::string(8, ' '));
  EXPECT_EQ(Rv9Text(zero->PrimaryOddEven), " ");
  EXPECT_EQ(Rv9Text(zero->StreetName), std::string(28, ' '));
  EXPECT_EQ(Rv9Text(zero->AddOnLow), "0000");
  EXPECT_EQ(Rv9Text(zero->AddOnHigh), "0000");
}

TEST_F(Reverse9EsdTest, PackedTextsUseTheFortySymbols) {
  // Street-name records: the word 23016 is "ABC"; a word from 64000 has no
  // first symbol (NUL); a single byte past the symbols is a blank.
  const std::string abc = testkit::BigEndianField(23016, 2) + std::string(16, '\0') + "\x0e";
  // A word holds three symbols in base 40, highest first: 23016 = 14 * 1600 + 15 * 40 + 16, so 14
  // is A, 15 is B and 16 is C. 64000 is 40 * 1600, which puts the first digit one past the last
  // symbol. Nine words and a single byte make up the 28 characters.
  const std::string high = testkit::BigEndianField(64000 + 40 * 14 + 15, 2) + std::string(16, '\0') + "\x28";
  testkit::LacsLinkAddressChangeSet set;
  set.extraComponents["llk_nam.dat"] = {abc, high};
  // The third number holds the last line modulo 35000, then the carrier route modulo 2000, then
  // the street name. These products leave the first two at 0 and name street records 1 and 2.
  set.rawRanges = {{100010001, 0, 0, 35000ull * 2000 * 1}, {100010002, 0, 0, 35000ull * 2000 * 2}};
  WriteSet(set);
  Reverse9Esd file(tarnwicktest::kReverse9Number, FileMapper::kMemoryImage);
  auto out = std::make_shared<Reverse9ExpandedRecord>();
  ASSERT_TRUE(file.FindFirst("10001000100", out));
  // The eight zero words in between decode to blanks, and the closing byte 0x0e is 14, the A in
  // the last position.
  EXPECT_EQ(Rv9Text(out->StreetName), "ABC" + std::string(24, ' ') + "A");
  ASSERT_TRUE(file.FindFirst("10001000200", out));
  EXPECT_EQ(Rv9Text(out->StreetName), std::string(1, '\0') + "AB" + std::string(25, ' '));
}

TEST_F(Reverse9EsdTest, FindNextAfterTheLastRecordSetsOnlyTheKey) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges.push_back(Rv9MainStreet("123451234", "100", "100"));
  WriteSet(set);
  Reverse9Esd file(tarnwicktest::kReverse9Number, FileMapper::kStreamReads);
  auto first = std::make_shared<Reverse9ExpandedRecord>();
  ASSERT_TRUE(file.FindFirst("12345123401", first));
  auto next = std::make_shared<Reverse9ExpandedRecord>();
  EXPECT_FALSE(file.FindNext("12345123402", next));
  // The key comes from the caller, not from a record: this one ends in 02 although the walk began
  // with 01.
  EXPECT_EQ(Rv9Text(next->Key), "12345123402");
  EXPECT_EQ(Rv9Text(next->StreetName), std::string(28, ' '));
  EXPECT_FALSE(file.FindNext("12345123402", next));
  // A key without digits is ZIP+4 0, which no record carries.
  EXPECT_FALSE(file.FindFirst("ABCDEFGHIJK", first));
}

// A reference into an absent file leaves a blank text and the record is still found, unlike a
// reference beyond the end of a file that is present, which makes the lookup fail.
TEST_F(Reverse9EsdTest, MissingComponentFilesLeaveTheirTextsBlank) {
  testkit::LacsLinkAddressChangeSet set;
  set.ranges.push_back(Rv9MainStreet("123451234", "100", "200"));
  set.omitted = {"llk_nam.dat", "llk_suf.dat", "llk_crd.dat", "llk_lln.dat",
                 "llk_pno.dat", "llk_dsc.dat", "llk_sno.dat"};
  WriteSet(set);
  Reverse9Esd file(tarnwicktest::kReverse9Number, FileMapper::kMemoryImage);
  auto out = std::make_shared<Reverse9ExpandedRecord>();
  ASSERT_TRUE(file.FindFirst("12345123401", out));
  // Codes and add-ons sit in the packed numbers themselves, so they survive without any component
  // file.
  EXPECT_EQ(Rv9Text(out->RecordType), "H");
  EXPECT_EQ(Rv9Text(out->PostDirectional), "SE");
  EXPECT_EQ(Rv9Text(out->PrimaryOddEven), "E");
  EXPECT_EQ(Rv9Text(out->AddOnLow), "1234");
  EXPECT_EQ(Rv9Text(out->AddOnHigh), "1240");
  EXPECT_EQ(Rv9Text(out->PrimaryLow), std::string(10, ' '));
  EXPECT_EQ(Rv9Text(out->StreetName), std::string(28, ' '));
  EXPECT_EQ(Rv9Text(out->LastLine), std::string(6, ' '));
}

TEST_F(Reverse9EsdTest, AReferenceOutsideItsComponentFileFindsNothing) {
  // Each raw record names record 20 of a component file that holds one or
  // two.
  const struct {
    const char* name;
    // Each product shifts the 20 past the lower parts of its number, leaving those at 0. For the
    // carrier route, 35000 * 20 = 700000 has remainder 0 for the last line and quotient 20 for the
    // route.
    std::uint64_t a, b, s;
  } cases[] = {
      {"low secondary", 7 * 9 * 20, 0, 0},
      {"descriptor", 7 * 9 * 200000ull * 20, 0, 0},
      {"low primary", 7 * 9 * 200000ull * 25 * 4 * 20, 0, 0},
      {"suffix", 0, 9 * 20, 0},
      {"high secondary", 0, 9 * 210 * 4 * 20, 0},
      {"high primary", 0, 9 * 210 * 4 * 200000ull * 20, 0},
      {"last line", 0, 0, 20},
      {"carrier route", 0, 0, 35000 * 20},
      {"street name", 0, 0, 35000ull * 2000 * 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case writes a different set into the same folder, so the library is reset first and
    // then given the folder and the file names again.
    tarnwicktest::ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
    testkit::LacsLinkAddressChangeSet set;
    // This sound range fills the component files, so they exist but are far shorter than 20
    // records. It also serves as the control record below.
    set.ranges.push_back(Rv9MainStreet("100000001", "1", "1"));
    set.rawRanges = {{123451234, c.a, c.b, c.s}};
    WriteSet(set);
    for (const std::int32_t mode : kRv9Modes) {
      Reverse9Esd file(tarnwicktest::kReverse9Number, mode);
      auto out = std::make_shared<Reverse9ExpandedRecord>();
      EXPECT_FALSE(file.FindFirst("12345123401", out)) << mode;
      // The same reader and the same output record are used right after the failed lookup, so one
      // damaged record must not spoil the others.
      EXPECT_TRUE(file.FindFirst("10000000101", out)) << mode;
    }
  }
}

TEST_F(Reverse9EsdTest, WithoutTheFileNothingIsFound) {
  Reverse9Esd none(0, FileMapper::kProcessDefault);
  EXPECT_FALSE(none.IsOpen());
  Reverse9Esd missing(tarnwicktest::kReverse9Number, FileMapper::kProcessDefault);
  EXPECT_FALSE(missing.IsOpen());
  // No set was written here, yet the path is known: it is composed from the folder and the file
  // name even when opening fails.
  EXPECT_EQ(missing.GetPath(), folder.path() + "/llk_rv9.esd");
  auto out = std::make_shared<Reverse9ExpandedRecord>();
  EXPECT_FALSE(missing.FindFirst("12345123401", out));
  EXPECT_FALSE(missing.FindNext("12345123401", out));
  // Even with no file open, the failed lookups leave the caller's key in the record.
  EXPECT_EQ(Rv9Text(out->Key), "12345123401");
}

}  // namespace
