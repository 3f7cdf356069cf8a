// Delivery and last lines of the line builder: line 1 by record type, units
// moving to line 2 or falling back to shorter forms, secondary text, the
// military line and the last line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/military.h"
#include "result/line_builder.h"

namespace zemmitt {
namespace {

// Fills a line record and a parsed address by hand, runs build_address_lines on them and compares
// the finished lines. The tests use mode '4' for delivery lines and mode '2' for the last line.
// Each test starts with new objects and line widths of 50, then changes the fields it is about
// before calling Build. The truncation setting lives outside the record and a build can change it,
// so the fixture saves it first and puts it back afterwards.
class DeliveryLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = line_truncation();
    r_ = std::make_unique<LINE_REC>();
    p_ = std::make_unique<PARSED_ADDR>();
    r_->width1 = 50;
    r_->width2 = 50;
    r_->width3 = 50;
  }
  void TearDown() override { set_line_truncation(saved_); }
  void Build(char mode) {
    p_->mode = mode;
    EXPECT_EQ(build_address_lines(p_.get(), r_.get()), 0);
  }
  // Sets only the fields named here. Units, secondary text, widths and flags1 keep their values,
  // while a test that needs other flags2 or inflags must assign them after this call.
  void StreetRecord(const char* primary, const char* street, const char* suffix) {
    r_->rectype = REC_STREET;
    r_->flags2 = 0x20;  // the primary number is written
    r_->inflags = 0x80;
    std::strcpy(r_->primary, primary);
    std::strcpy(r_->street, street);
    std::strcpy(r_->suffix, suffix);
  }
  bool saved_ = false;
  std::unique_ptr<LINE_REC> r_;
  std::unique_ptr<PARSED_ADDR> p_;
};

// The 0x80 bit of inflags decides whether the box number is written: "PO BOX 123" with it, "PO
// BOX" without. Route numbers lose their leading zeros, but "000" keeps one digit and gives "RR
// 0". The leading-zero flag adds a zero to "123" and leaves "0123" alone.
TEST_F(DeliveryLinesTest, BoxAndRouteLines) {
  struct {
    std::uint8_t rectype;
    std::uint8_t inflags;
    std::uint8_t flags1;
    const char* route;
    const char* primary;
    const char* line1;
  } cases[] = {
      {REC_PO_BOX, 0x80, 0, "", "123", "PO BOX 123"},
      {REC_PO_BOX, 0x00, 0, "", "123", "PO BOX"},
      {REC_PO_BOX, 0x80, LINE_F1_LEADING_ZERO, "", "123", "PO BOX 0123"},
      {REC_PO_BOX, 0x80, LINE_F1_LEADING_ZERO, "", "0123", "PO BOX 0123"},
      {REC_RURAL_ROUTE, 0x80, 0, "005", "12", "RR 5 BOX 12"},
      {REC_RURAL_ROUTE, 0x00, 0, "000", "12", "RR 0"},
      {REC_HIGHWAY_CONTRACT, 0x80, 0, "120", "7", "HC 120 BOX 7"},
      {REC_GENERAL_DELIVERY, 0x80, 0, "", "7", "GENERAL DELIVERY"},
  };
  for (const auto& c : cases) {
    // A new record keeps the last row's route, flags and lines out of this one; the widths must
    // then be set again.
    r_ = std::make_unique<LINE_REC>();
    r_->width1 = r_->width2 = 50;
    r_->rectype = c.rectype;
    r_->inflags = c.inflags;
    r_->flags1 = c.flags1;
    std::strcpy(r_->route, c.route);
    std::strcpy(r_->primary, c.primary);
    Build('4');
    EXPECT_STREQ(r_->line1, c.line1) << c.line1;
  }
}

TEST_F(DeliveryLinesTest, HighwayContractWithoutBoxCarriesTheSecondaryTextTwice) {
  r_->rectype = REC_HIGHWAY_CONTRACT;
  std::strcpy(r_->route, "002");
  std::strcpy(r_->sectext, "STAR RT");
  Build('4');
  EXPECT_STREQ(r_->line1, "HC 2 STAR RT");
  EXPECT_STREQ(r_->line2, "STAR RT");

  r_->rectype = REC_RURAL_ROUTE;
  Build('4');
  EXPECT_STREQ(r_->line1, "RR 2");
  EXPECT_STREQ(r_->line2, "STAR RT");
}

TEST_F(DeliveryLinesTest, MilitaryLine) {
  r_->rectype = REC_STREET;
  r_->milcode = MILITARY_CODE_PSC;
  // The number is packed two digits to a byte: 00 12 34 reads as 001234 and is written without its
  // leading zeros as 1234.
  r_->milnum[0] = 0x00;
  r_->milnum[1] = 0x12;
  r_->milnum[2] = 0x34;
  Build('4');
  EXPECT_STREQ(r_->line1, "PSC 1234");
  // The first build had neither this bit nor a number, hence no BOX part.
  r_->inflags = 0x80;
  std::strcpy(r_->primary, "5");
  Build('4');
  EXPECT_STREQ(r_->line1, "PSC 1234 BOX 5");
}

TEST_F(DeliveryLinesTest, StreetLineWithUnit) {
  StreetRecord("100", "MAIN", "ST");
  std::strcpy(r_->unit, "APT");
  std::strcpy(r_->secnum, "12");
  Build('4');
  EXPECT_STREQ(r_->line1, "100 MAIN ST APT 12");
  EXPECT_STREQ(r_->line2, "");
  EXPECT_FALSE(line_truncation());
}

TEST_F(DeliveryLinesTest, UnitMovesToLineTwoOrFallsBackToShorterForms) {
  struct {
    std::uint8_t width1;
    std::int32_t width2;
    std::uint8_t inflags;
    const char* line1;
    const char* line2;
  } cases[] = {
      {15, 6, 0x80, "100 MAIN ST", "APT 12"},       // line 1 full: the unit goes to line 2
      {16, 5, 0x80, "100 MAIN ST # 12", ""},        // line 2 too narrow
      {16, 50, 0x81, "100 MAIN ST # 12", ""},       // the input has its own secondary line
      {15, 5, 0x80, "100 MAIN ST #12", ""},
      {14, 5, 0x80, "100 MAIN ST 12", ""},
      {13, 5, 0x80, "100 MAIN ST", ""},
  };
  for (const auto& c : cases) {
    r_ = std::make_unique<LINE_REC>();
    StreetRecord("100", "MAIN", "ST");
    std::strcpy(r_->unit, "APT");
    std::strcpy(r_->secnum, "12");
    r_->width1 = c.width1;
    r_->width2 = c.width2;
    // Must follow StreetRecord, which sets inflags to 0x80 and would wipe out the 0x81 of the
    // third row.
    r_->inflags = c.inflags;
    Build('4');
    // The braces turn the byte into an int, so a failure prints a number and not a character.
    EXPECT_STREQ(r_->line1, c.line1) << int{c.width1};
    EXPECT_STREQ(r_->line2, c.line2) << int{c.width1};
  }
}

TEST_F(DeliveryLinesTest, PrimaryNumberOnlyWithExactlyOneRangeBit) {
  // Neither bit and both bits (0x20 and 0x40 together) each drop the number.
  for (std::uint8_t flags2 : {0x00, 0x60}) {
    StreetRecord("100", "MAIN", "ST");
    r_->flags2 = flags2;
    r_->flags1 = 0;
    Build('4');
    EXPECT_STREQ(r_->line1, "MAIN ST");
  }
  // A % in the stored number stands for a half and is written as " 1/2".
  StreetRecord("12%", "MAIN", "ST");
  r_->flags2 = 0x40;
  r_->flags1 = 0;
  Build('4');
  EXPECT_STREQ(r_->line1, "12 1/2 MAIN ST");
}

// A secondary number without a unit word is written bare, and the second unit follows it on the
// same line.
TEST_F(DeliveryLinesTest, BareSecondaryNumberAndSecondUnit) {
  StreetRecord("100", "MAIN", "ST");
  std::strcpy(r_->secnum, "5");
  p_->unitfmt = 0x10;
  std::strcpy(r_->unit2, "RM");
  std::strcpy(r_->secnum2, "7");
  Build('4');
  EXPECT_STREQ(r_->line1, "100 MAIN ST 5 RM 7");
}

TEST_F(DeliveryLinesTest, SecondUnitTriesTheOtherLines) {
  StreetRecord("100", "MAIN", "ST");
  std::strcpy(r_->unit2, "#");
  std::strcpy(r_->secnum2, "7");
  r_->width1 = 13;
  Build('4');
  EXPECT_STREQ(r_->line1, "100 MAIN ST");
  EXPECT_STREQ(r_->line2, "#7");
}

TEST_F(DeliveryLinesTest, SecondaryTextAndLineThree) {
  StreetRecord("100", "MAIN", "ST");
  std::strcpy(r_->sectext, "2 FLOOR");
  std::strcpy(r_->line3text, "ATTN DESK");
  // This flag turns the leading 2 into 2ND; the words flag used further down turns 3 into THREE.
  r_->flags1 = LINE_F1_SECONDARY_ORDINALS;
  set_line_truncation(false);
  Build('4');
  EXPECT_STREQ(r_->line2, "2ND FLOOR");
  EXPECT_STREQ(r_->line3, "ATTN DESK");

  // Without the street build in between, the secondary-text bits stay set.
  r_->rectype = REC_PO_BOX;
  r_->flags1 = LINE_F1_SECONDARY_WORDS;
  std::strcpy(r_->sectext, "3 FLOOR");
  Build('4');
  EXPECT_STREQ(r_->line2, "THREE FLOOR");
  EXPECT_NE(r_->flags1 & LINE_F1_SECONDARY_WORDS, 0);
}

TEST_F(DeliveryLinesTest, InputSecondaryTextTurnsTruncationOn) {
  StreetRecord("100", "MAIN", "ST");
  std::strcpy(r_->sectext, "BUILDING FORTY");
  r_->flags3 = LINE_F3_INPUT_SECONDARY;
  r_->width2 = 8;
  // Starts from off, so the setting found on at the end comes from the build. The 14 characters of
  // the text are then cut to the width of 8.
  set_line_truncation(false);
  Build('4');
  EXPECT_STREQ(r_->line2, "BUILDING");
  EXPECT_TRUE(line_truncation());
}

TEST_F(DeliveryLinesTest, AltoStaysOnTheLine) {
  StreetRecord("100", "MAIN", "ST");
  // ALTO stands only in the parsed input line, not in the record, so the builder must look at
  // both.
  std::strcpy(p_->adl1, "100 MAIN ST ALTO");
  Build('4');
  EXPECT_STREQ(r_->line1, "100 MAIN ST ALTO");
}

TEST_F(DeliveryLinesTest, WidthsBeyondTheLineAreHeldToFifty) {
  StreetRecord("100", "MAIN", "ST");
  r_->width1 = 255;
  std::strcpy(r_->street, "ABCDEFGHIJKLMNOPQRSTUVWXYZ AB");
  std::strcpy(r_->unit, "APT");
  std::strcpy(r_->secnum, "12345678");
  std::strcpy(r_->unit2, "RM");
  std::strcpy(r_->secnum2, "12345678");
  Build('4');
  // The stored name is cut to 28 characters; the second unit no longer fits
  // on line 1 and goes to line 2.
  EXPECT_STREQ(r_->line1, "100 ABCDEFGHIJKLMNOPQRSTUVWXYZ A ST APT 12345678");
  EXPECT_STREQ(r_->line2, "RM 12345678");
}

TEST_F(DeliveryLinesTest, LastLine) {
  std::strcpy(r_->city, "SPRINGFIELD");
  std::strcpy(r_->state, "IL");
  std::strcpy(r_->zip, "62701");
  set_line_truncation(false);
  Build('2');
  EXPECT_STREQ(r_->lastline, "SPRINGFIELD IL 62701");
  EXPECT_TRUE(line_truncation());
  // The same record is built again: the last line is written anew, not appended to, and the add-on
  // follows the ZIP Code after a hyphen.
  std::strcpy(r_->zip4, "1234");
  Build('2');
  EXPECT_STREQ(r_->lastline, "SPRINGFIELD IL 62701-1234");
}

// City, state and ZIP+4 would take 28 + 1 + 30 + 1 + 10 = 70 characters. The cut at 50 leaves 21
// characters of the state and nothing of the ZIP Code.
TEST_F(DeliveryLinesTest, LastLineStaysWithinFifty) {
  std::strcpy(r_->city, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
  std::strcpy(r_->state, "ARMED FORCES EUROPE MIDDLE EAS");
  std::strcpy(r_->zip, "62701");
  std::strcpy(r_->zip4, "1234");
  Build('2');
  EXPECT_EQ(std::strlen(r_->lastline), 50u);
  EXPECT_EQ(std::string(r_->lastline), "ABCDEFGHIJKLMNOPQRSTUVWXYZAB ARMED FORCES EUROPE M");
}

}  // namespace
}  // namespace zemmitt
