// The record of one candidate address: the texts of its header's codes and
// the street name read from the ZIP's street names, as a name list or, with
// option 51, as the compact street-name list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"
#include "result/inquiry/address_record.h"
#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vqm::AddressRecord;
using vqm::HeaderInfo;

// Builds a header with the four codes that the tests vary and fixed values for the rest. The fixed
// key, flag 'L' and kind 'A' let a test check that they pass unchanged from the header into the
// record.
HeaderInfo Header(std::int32_t group, std::int32_t suffix, std::int32_t pre, std::int32_t post) {
  HeaderInfo header;
  header.number = group;
  header.firstByte = suffix;
  header.lowNibble2 = pre;
  header.lowNibble3 = post;
  // A last-line key of seven characters, as the street data holds them.
  std::memcpy(header.code.code, "1234567", 7);
  // The seven key bytes above are copied without a terminating zero, so a reader has to take them
  // by length.
  header.code.flag = 'L';
  header.kind = 'A';
  return header;
}

// Takes all 33 bytes of the name, not just those up to the first zero, so a comparison also
// catches bytes left behind by a longer earlier name.
std::string Name(const AddressRecord& record) { return std::string(record.streetName, 33); }
// The text must not be longer than 33 characters: the subtraction is unsigned and would wrap to a
// huge count.
std::string PaddedName(const std::string& text) { return text + std::string(33 - text.size(), '\0'); }

class AddressRecordTest : public ::testing::Test {
 protected:
  // Call this before building a record, because the constructor already reads the street name, and
  // the option decides which list format it expects.
  void UseCompactLists(bool on) { lookupOptions.Set(Option::kCompactLists, on ? 1 : 0); }

  const tarnwicktest::LoadedWordTables tables_;
  const tarnwicktest::SavedOptions options_;
  tarnwicktest::FakeDirectory directory_;
  // Entries are numbered from 0, so 0 to 2 exist and 3 is the first number past the end. Entry 0
  // has two texts; the tests expect the first, "ELM".
  const Bytes nameList_ = testkit::TarnwickTextBlock({{"ELM", "ELM ALT"}, {"MAIN"}, {"OAK"}});
};

// A default record starts with header number -1, which names no entry in a list, and with a name
// field of 33 zero bytes.
TEST_F(AddressRecordTest, AnEmptyRecordHasTheFirstValues) {
  const AddressRecord record;
  EXPECT_EQ(record.firstByte, 0);
  EXPECT_EQ(record.word1, -1);
  EXPECT_EQ(record.word2, -1);
  EXPECT_EQ(record.blankByte, ' ');
  EXPECT_EQ(record.zip, 0);
  EXPECT_EQ(record.financeNumber, 0);
  EXPECT_EQ(record.alternateFlag1, 0);
  EXPECT_EQ(record.alternateFlag2, 0);
  EXPECT_EQ(record.header.number, -1);
  EXPECT_EQ(record.header.kind, 'D');
  EXPECT_EQ(Name(record), PaddedName(""));
  EXPECT_STREQ(record.suffix, "");
  EXPECT_TRUE(record.directoryData.empty());
  EXPECT_TRUE(record.ranges.empty());
}

TEST_F(AddressRecordTest, TheHeadersCodesGiveTheTexts) {
  UseCompactLists(false);
  // Directional codes outside the known ones give an empty text instead of an error: 9 before the
  // name and 15 after it yield "", while 1 yields "N" and 8 yields "SW". Suffix codes 0 and 200
  // likewise give "".
  const struct {
    std::int32_t group, suffix, pre, post;
    const char *name, *suffixText, *preText, *postText;
  } cases[] = {
      {1, 108, 1, 8, "MAIN", "ST", "N", "SW"},  {0, 1, 0, 0, "ELM", "AVE", "", ""},
      {2, 235, 5, 0, "OAK", "PARKS", "NE", ""}, {2, 200, 9, 15, "OAK", "", "", ""},
      {2, 0, 0, 3, "OAK", "", "", "E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AddressRecord record(Header(c.group, c.suffix, c.pre, c.post), nameList_, &directory_);
    EXPECT_EQ(Name(record), PaddedName(c.name));
    EXPECT_STREQ(record.suffix, c.suffixText);
    EXPECT_STREQ(record.predirectional, c.preText);
    EXPECT_STREQ(record.postdirectional, c.postText);
    // The key has no terminating zero, so the string is built from exactly seven bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.lastLineCode.code), 7), "1234567");
    EXPECT_EQ(record.lastLineCode.flag, 'L');
    EXPECT_EQ(record.header.kind, 'A');
    EXPECT_EQ(record.header.number, c.group);
  }
}

TEST_F(AddressRecordTest, WithoutOptionFiftyOneTheNameComesFromANameList) {
  UseCompactLists(false);
  // The list ends at entry 2, so number 3 is the nearest miss past the end.
  AddressRecord record(Header(3, 108, 0, 0), nameList_, &directory_);
  // No entry 3: the name stays as it was.
  EXPECT_EQ(Name(record), PaddedName(""));
  // The five bytes include the terminating zero. "KEPT" is a visible mark: if a failed load
  // cleared or overwrote the name, the comparisons below would show it.
  std::memcpy(record.streetName, "KEPT", 5);
  record.header.number = 7;
  record.LoadStreetName();
  EXPECT_STREQ(record.streetName, "KEPT");
  // A negative number has to be refused as well as one past the end, without touching the name.
  record.header.number = -1;
  record.LoadStreetName();
  EXPECT_STREQ(record.streetName, "KEPT");
  // A list that does not open with a marker has no entries.
  const Bytes unmarked = testkit::TarnwickStreetNameList({{{"ELM"}, {}, false}});
  record.directoryData = unmarked;
  // Number 0 would be valid in a list with entries, so the unchanged name comes from the missing
  // marker and not from the number.
  record.header.number = 0;
  record.LoadStreetName();
  EXPECT_STREQ(record.streetName, "KEPT");
  // An entry cut by the end of the data gives what the data holds.
  const Bytes cut(nameList_.begin(), nameList_.begin() + 3);
  // The number is still 0. The full 33-byte comparison shows that the partial "M" replaces "KEPT"
  // completely, with no "EPT" left after it.
  record.directoryData = cut;
  record.LoadStreetName();
  EXPECT_EQ(Name(record), PaddedName("M"));
}

TEST_F(AddressRecordTest, WithOptionFiftyOneTheNameComesFromTheStreetNameList) {
  UseCompactLists(true);
  // Entry 1 of the list below holds no text but refers to group 4. The name for number 1 is
  // therefore found through the directory, as "BROADWAY".
  directory_.commonStreets[4] = testkit::TarnwickCommonStreetGroup({"BROADWAY"});
  const Bytes list = testkit::TarnwickStreetNameList(
      {{{"ELM"}, {}, false}, {{}, 4, false}, {{"OAK", "OAK ALT"}, {}, true}, {{"PINE"}, {}, false}}, {{4, 2}});
  // The numbers cover a plain entry, a reference, an entry with an alternate text and the entry
  // after it. Then come the two misses: 4, one past the last entry, and -1.
  const struct {
    std::int32_t group;
    std::string name;
  } cases[] = {{0, "ELM"}, {1, "BROADWAY"}, {2, "OAK"}, {3, "PINE"}, {4, ""}, {-1, ""}};
  for (const auto& c : cases) {
    const AddressRecord record(Header(c.group, 108, 0, 0), list, &directory_);
    EXPECT_EQ(Name(record), PaddedName(c.name)) << c.group;
  }
  // A reference the directory cannot resolve, and a name list read as a
  // street-name list, leave the name as it was.
  const AddressRecord withoutDirectory(Header(1, 108, 0, 0), list, nullptr);
  EXPECT_EQ(Name(withoutDirectory), PaddedName(""));
  // With the option off, these same bytes give "ELM" for number 0, so the option must match the
  // format of the data passed in.
  const AddressRecord fromNameList(Header(0, 108, 0, 0), nameList_, &directory_);
  EXPECT_EQ(Name(fromNameList), PaddedName(""));
}

TEST_F(AddressRecordTest, ClearingEmptiesTheRecordAndItsRanges) {
  UseCompactLists(false);
  // Fills texts through the constructor and further fields by hand, so that Clear has something to
  // reset in each of the places checked below.
  AddressRecord record(Header(1, 108, 1, 2), nameList_, &directory_);
  record.zip = 12345;
  record.state[0] = 'N';
  record.ranges.resize(3);
  record.ranges[0].lowText = "101";
  record.alternateFlag2 = 1;
  record.Clear();
  EXPECT_EQ(record.zip, 0);
  EXPECT_TRUE(record.ranges.empty());
  EXPECT_EQ(Name(record), PaddedName(""));
  EXPECT_STREQ(record.state, "");
  EXPECT_STREQ(record.predirectional, "");
  EXPECT_EQ(record.header.number, -1);
  EXPECT_EQ(record.lastLineCode.code[0], 0);
  // Clear also drops the directory pointer, so the record has to be given one again before it can
  // resolve a reference.
  EXPECT_EQ(record.directory, nullptr);
  EXPECT_EQ(record.alternateFlag2, 0);
}

TEST_F(AddressRecordTest, RefreshingReadsTheTextsAgain) {
  UseCompactLists(false);
  AddressRecord record(Header(0, 108, 0, 0), nameList_, &directory_);
  // Changing the header alone does not change the texts already read; they follow only when
  // RefreshTexts runs.
  record.header.number = 2;
  record.header.firstByte = 98;
  record.header.lowNibble2 = 3;
  record.header.code.Init("ABC", 'Q');
  record.RefreshTexts();
  EXPECT_EQ(Name(record), PaddedName("OAK"));
  EXPECT_STREQ(record.suffix, "RD");
  EXPECT_STREQ(record.predirectional, "E");
  // The three-character code is followed by zeros up to seven bytes. The expected string needs its
  // explicit length, since it would otherwise end at the first zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.lastLineCode.code), 7), std::string("ABC\0\0\0\0", 7));
  EXPECT_EQ(record.lastLineCode.flag, 'Q');
  // The list holds shared pointers, and make_shared copies the record here, so the check also
  // covers the name of a copied record.
  const vqm::AddressRecordList list = {std::make_shared<AddressRecord>(record)};
  EXPECT_EQ(Name(*list[0]), PaddedName("OAK"));
}

}  // namespace
