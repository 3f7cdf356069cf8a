// The early-warning and out-of-range-alias lists on written files: line
// length and header found from the file, ZIP Codes found by binary search,
// streets compared without blanks, and the alias rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ams_test_files.h"
#include "data/special_lists.h"
#include "fresh_library.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/ams_lists.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using testkit::AmsEwsLine;
using testkit::AmsListSpec;
using testkit::AmsOraLine;

class SpecialListTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // The open lists live in the library and not in the fixture, so they are closed here, before the
  // folder and settings go. The results are ignored, as a test may not have opened both.
  void TearDown() override {
    ews_file_op('C', nullptr, nullptr);
    ora_file_op('C', nullptr, nullptr, nullptr, nullptr);
  }
  int OpenEws(const std::vector<unsigned char>& bytes) {
    dir_.WriteFile("ews/ews.txt", bytes);
    config_set("EWSPATH", -1, dir_.Join("ews").c_str(), -1);
    // The file and its setting must exist before the open. The lower-case letter here and the
    // upper-case one for the other list are both accepted.
    return ews_file_op('o', nullptr, nullptr);
  }
  int OpenOra(const std::vector<unsigned char>& bytes) {
    dir_.WriteFile("ora/ora.txt", bytes);
    config_set("ORAPATH", -1, dir_.Join("ora").c_str(), -1);
    return ora_file_op('O', nullptr, nullptr, nullptr, nullptr);
  }
  testkit::TempDir dir_;
};

// Sorted by ZIP Code, as the binary search needs. Streets within 62701 are in no order, so the
// lookup has to try the lines of that ZIP Code one by one.
const std::vector<AmsEwsLine> kEwsLines = {
    {"02134", "N MAIN ST"}, {"62701", "ELM ST"}, {"62701", "OAK  AVE"}, {"62701", "1ST ST"},
    {"62702", "PINE CT"},   {"90210", "RODEO DR"},
};

TEST_F(SpecialListTest, EarlyWarningLookupsInEveryLineForm) {
  struct Form {
    const char* name;
    AmsListSpec spec;
  };
  // The forms differ in line end, header and width, none of which is passed to the open; it must
  // work them out from the bytes.
  const Form forms[] = {
      {"LF", {{}, false, 88}},
      {"CR LF", {{}, true, 86}},
      {"header, CR LF", {"EWS FILE 202401", true, 100}},
      {"header, LF", {"HEADER", false, 87}},
  };
  struct Lookup {
    const char* zip;
    const char* address;
    int result;
  };
  // Case and blanks do not count in the street, and the first five digits give the ZIP Code, so
  // 627011234 means 62701. 00001 and 90211 lie before the first and after the last line, where a
  // search could run off an end. An address of one word has no street to compare.
  const Lookup lookups[] = {
      {"2134", "123 N Main St", 0},    // ZIP Code below 10000, street without blanks
      {"02134", "9 NMAINST", 0},       {"62701", "12  elm st", 0},    {"62701", "5 OAK AVE", 0},
      {"62701", "7 1ST ST", 0},        {"62701", "7 ELM", 1},         {"62701", "ELM ST", 1},  // the first word is the number
      {"62702", "1 PINE CT", 0},       {"62702", "1 ELM ST", 1},      {"90210", "1 RODEO DR", 0},
      {"90211", "1 RODEO DR", 1},      {"00001", "1 N MAIN ST", 1},   {"62701", "12", 1},
      {"627011234", "1 ELM ST", 0},    {"", "1 ELM ST", 1},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    ASSERT_EQ(OpenEws(testkit::AmsEwsListBytes(kEwsLines, form.spec)), 0);
    // S tells whether a list is open: 0 now, 1 after the close below.
    EXPECT_EQ(ews_file_op('S', nullptr, nullptr), 0);
    for (const Lookup& l : lookups) {
      EXPECT_EQ(ews_file_op('L', l.zip, l.address), l.result) << l.zip << " " << l.address;
    }
    EXPECT_EQ(ews_file_op('l', "62701", "1 ELM ST"), 0);
    EXPECT_EQ(ews_file_op('x', "62701", "1 ELM ST"), 0);  // another letter does nothing
    EXPECT_EQ(ews_file_op('C', nullptr, nullptr), 0);
    EXPECT_EQ(ews_file_op('L', "62701", "1 ELM ST"), 1);
    EXPECT_EQ(ews_file_op('S', nullptr, nullptr), 1);
  }
}

TEST_F(SpecialListTest, LineLengthAndHeaderComeFromTheFile) {
  // The result counts the line end, so 86 + 2 gives 88, and 0 means that no line end was found. A
  // lone CR also ends a line.
  const std::string line86(86, 'x');
  EXPECT_EQ(special_line_length((line86 + "\r\n").c_str(), 88), 88u);
  EXPECT_EQ(special_line_length((line86 + "y\n").c_str(), 88), 88u);
  EXPECT_EQ(special_line_length((line86 + "yy\r\n").c_str(), 90), 90u);
  EXPECT_EQ(special_line_length((line86 + "yyyy\r").c_str(), 91), 91u);
  EXPECT_EQ(special_line_length(("12\n" + line86 + "yy\n").c_str(), 92), 92u);  // an earlier LF does not count
  EXPECT_EQ(special_line_length(line86.c_str(), 86), 0u);
}

TEST_F(SpecialListTest, AHeaderIsNotTheFirstZipCode) {
  // The header sorts after the ZIP Codes, so counting it as a line would upset the search. With
  // one real line, 62700 and 62702 must miss on either side of it.
  ASSERT_EQ(OpenEws(testkit::AmsEwsListBytes({{"62701", "ELM ST"}}, {"ZZZZZ HEADER", false, 90})), 0);
  EXPECT_EQ(ews_file_op('L', "62701", "1 ELM ST"), 0);
  EXPECT_EQ(ews_file_op('L', "62700", "1 ELM ST"), 1);
  EXPECT_EQ(ews_file_op('L', "62702", "1 ELM ST"), 1);
}

TEST_F(SpecialListTest, AFullStreetFieldIsComparedWithinItsWidth) {
  // A street that fills all 83 bytes has no terminator inside its field.
  const std::string full(83, 'A');
  ASSERT_EQ(OpenEws(testkit::AmsEwsListBytes({{"62701", full}, {"62701", "B"}}, {{}, false, 88})), 0);
  // The match must use the whole field: one letter more or one fewer in the address is a miss.
  EXPECT_EQ(ews_file_op('L', "62701", ("1 " + full).c_str()), 0);
  EXPECT_EQ(ews_file_op('L', "62701", ("1 " + full + "B").c_str()), 1);
  EXPECT_EQ(ews_file_op('L', "62701", ("1 " + full.substr(1)).c_str()), 1);
}

TEST_F(SpecialListTest, FilesThatCannotBeListsAreNotOpened) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  // 87 bytes is one too few, and 300 bytes without a line end give no line length.
  const std::vector<Case> cases = {
      {"fewer than 88 bytes", std::vector<unsigned char>(87, '1')},
      {"no line end after 87", std::vector<unsigned char>(300, '1')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_last_error();
    EXPECT_EQ(OpenEws(c.bytes), 1);
    Z4_ERROR error = last_error_record();
    EXPECT_EQ(error.iErrorCode, 1);
    EXPECT_EQ(error.iFileCode, 11);
    // A refused open leaves no list open, so a lookup fails as well.
    EXPECT_EQ(ews_file_op('L', "11111", "1 A"), 1);
  }
  clear_last_error();
  config_set("ORAPATH", -1, dir_.Join("missing").c_str(), -1);
  EXPECT_EQ(ora_file_op('O', nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(last_error_record().iFileCode, 21);
  clear_last_error();
  dir_.MakeDir("ora/ora.txt");  // a folder, not a regular file
  config_set("ORAPATH", -1, dir_.Join("ora").c_str(), -1);
  EXPECT_EQ(ora_file_op('O', nullptr, nullptr, nullptr, nullptr), 1);
  config_set("ORAPATH", -1, "", -1);
  EXPECT_EQ(ora_file_op('O', nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(SpecialListTest, OutOfRangeAliasRules) {
  const std::vector<AmsOraLine> lines = {
      {"62701", "OLD RD", "MAIN ST", ' '},  {"62701", "OLD RD", "ELM ST", 'C'}, {"62701", "RIVER RD", "MAIN ST", 'A'},
      {"62701", "LAKE DR", "SHORE DR", 'X'}, {"62702", "OLD RD", "MAIN ST", 'C'},
  };
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf);
    ASSERT_EQ(OpenOra(testkit::AmsOraListBytes(lines, {{}, crlf, 95})), 0);
    struct Lookup {
      const char* address;
      const char* matched;
      int result;
    };
    // For OLD RD with ELM ST the blank-coded line first counts as a match, then the C line takes
    // it back. The matched ZIP Code 62799 stands in no line, so agreement with it is not required.
    const Lookup lookups[] = {
        {"10 OLD RD", "10 MAIN ST", 0},    // an alias line without a cancelling code
        {"10 OLD RD", "10 ELM ST", 1},     // 'C' with the matched street ends the lookup, found cleared
        {"10 River Rd", "10 MAIN ST", 1},  // 'A' cancels too
        {"10 RIVER RD", "10 ELM ST", 0},
        {"10 LAKE DR", "10 SHORE DR", 0},  // other letters do not cancel
        {"10 PINE ST", "10 MAIN ST", 1},
    };
    for (const Lookup& l : lookups) {
      EXPECT_EQ(ora_file_op('L', "62701", l.address, "62799", l.matched), l.result) << l.address << " / " << l.matched;
    }
    // The answers are the reverse of those for 62701, since the sole OLD RD line here has code C
    // for MAIN ST: it cancels for that street and counts as an alias when the matched street is
    // ELM ST.
    EXPECT_EQ(ora_file_op('L', "62702", "1 OLD RD", "62702", "1 MAIN ST"), 1);
    EXPECT_EQ(ora_file_op('L', "62702", "1 OLD RD", "62702", "1 ELM ST"), 0);
  }
}

}  // namespace
}  // namespace zemmitt
