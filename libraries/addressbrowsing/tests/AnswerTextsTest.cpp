/*
 * Checks the texts an answer builds from one ZIP+4 range row and the tests that decide whether
 * typed numbers fit that row. Fill loads a RowSpec and a fixed street address into an answer, so
 * the expected texts of the number tests vary with the row and the typed numbers alone. Tables of
 * cases then drive the line, range, comparison and splitting methods, with a new answer for each
 * case. The expectations also pin what a call leaves untouched: a label already built, an old
 * add-on, or lines whose number does not fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "addressbrowsing/BrowsingOutput.h"

namespace {

namespace AB = AddressBrowsing;

// A ZIP+4 range row; empty texts leave a field empty.
struct RowSpec {
  int type = 2;  // H
  const char* low = "";
  const char* high = "";
  // With 1 only even numbers fit: in 100 to 198 the number 150 is accepted and 151 is not. With 0
  // the range asks for no parity.
  int parity = 0;
  const char* secondaryLow = "";
  const char* secondaryHigh = "";
  int secondaryParity = 0;
  // Decides which numbers reach the delivery line. With 1 it shows the row's low and the typed
  // unit, with 2 the typed primary without a unit, and with 0 no number at all, while the last
  // line then drops the add-on.
  int mark = 0;
};

void Fill(AB::CAddressBrowsingAnswer& a, const RowSpec& r) {
  a.m_recordType = r.type;
  a.SetPrimaryRange(r.low, r.high);
  a.m_primaryParity = r.parity;
  a.SetSecondaryRange(r.secondaryLow, r.secondaryHigh);
  a.m_secondaryParity = r.secondaryParity;
  a.m_matchMark = r.mark;
  a.PreDirectional = "N";
  a.StreetName = "MAIN";
  a.Suffix = "ST";
  a.City = "SPRINGFIELD";
  a.State = "IL";
  a.ZipCode = "62704";
  a.AddOn = "1234";
  a.UnitDesignator = "APT";
}

struct LineCase {
  const char* name;
  RowSpec row;
  const char* primary;
  const char* secondary;
  const char* delivery;
  const char* last;
};

TEST(AnswerTextsTest, DeliveryAndLastLines) {
  // The inner braces follow the field order of RowSpec. The first row is type 2 with the single
  // primary 101, parity 0, units 1 to 9, unit parity 0 and mark 1.
  const LineCase cases[] = {
      {"highrise marked 1 takes the low and the typed unit", {2, "101", "", 0, "1", "9", 0, 1}, "", "5",
       "101 N MAIN ST APT 5", "SPRINGFIELD, IL 62704-1234"},
      {"marked 1 without typed unit takes the unit low", {2, "101", "", 0, "1", "9", 0, 1}, "", "", "101 N MAIN ST APT 1",
       "SPRINGFIELD, IL 62704-1234"},
      {"marked 2 takes the typed primary and no unit", {5, "100", "198", 0, "", "", 0, 2}, "150", "5", "150 N MAIN ST",
       "SPRINGFIELD, IL 62704-1234"},
      {"unmarked street row has no number and the five-digit ZIP", {5, "100", "198", 0, "", "", 0, 0}, "150", "",
       "N MAIN ST", "SPRINGFIELD, IL 62704"},
      {"box row puts the number after the name", {3, "1", "99", 0, "", "", 0, 2}, "45", "", "MAIN 45",
       "SPRINGFIELD, IL 62704-1234"},
      {"rural route adds Box and the number", {4, "1", "99", 0, "", "", 0, 2}, "45", "", "MAIN Box 45",
       "SPRINGFIELD, IL 62704-1234"},
      {"rural route unmarked has Box without number", {4, "1", "99", 0, "", "", 0, 0}, "45", "", "MAIN Box",
       "SPRINGFIELD, IL 62704"},
  };
  for (const LineCase& c : cases) {
    // A new answer for each case, since a text built once can be kept, as the label in the next
    // test is.
    AB::CAddressBrowsingAnswer a;
    Fill(a, c.row);
    EXPECT_EQ(std::string(a.GetDeliveryLine(c.primary, c.secondary)), c.delivery) << c.name;
    EXPECT_EQ(std::string(a.GetLastLine()), c.last) << c.name;
    EXPECT_EQ(std::string(a.GetResultText(c.primary, c.secondary)), std::string(c.delivery) + "\r\n" + c.last) << c.name;
  }
}

// An empty city still leaves the comma and blank ahead of the state. The missing add-on leaves no
// hyphen in the last line, but the label keeps its hyphen.
TEST(AnswerTextsTest, LastLineOfAnEmptyCityAndTheLabelWithoutAddOn) {
  AB::CAddressBrowsingAnswer a;
  a.State = "IL";
  a.ZipCode = "62704";
  EXPECT_EQ(std::string(a.GetLastLine()), ", IL 62704");
  // This first call fixes the label, so the add-on has to be set before it.
  EXPECT_EQ(std::string(a.GetZipPlus4Label()), "62704-");
  // The label is kept once built.
  a.AddOn = "9999";
  EXPECT_EQ(std::string(a.GetZipPlus4Label()), "62704-");
}

// The street line joins every part and the firm, while the name line leaves out the
// pre-directional and the firm: "N MAIN ST SW" against "MAIN ST SW".
TEST(AnswerTextsTest, StreetTextsAndCityState) {
  struct Case {
    const char* name;
    const char* pre;
    const char* street;
    const char* suffix;
    const char* post;
    const char* firm;
    const char* line;
    const char* nameLine;
  };
  const Case cases[] = {
      {"all parts", "N", "MAIN", "ST", "SW", "", "N MAIN ST SW", "MAIN ST SW"},
      {"empty parts leave no blanks", "", "MAIN", "", "E", "", "MAIN E", "MAIN E"},
      {"a firm row ends with one blank and the firm", "", "OAK", "AVE", "", "ACME INC", "OAK AVE ACME INC", "OAK AVE"},
  };
  for (const Case& c : cases) {
    AB::CAddressBrowsingAnswer a;
    a.PreDirectional = c.pre;
    a.StreetName = c.street;
    a.Suffix = c.suffix;
    a.PostDirectional = c.post;
    a.Business = c.firm;
    EXPECT_EQ(std::string(a.GetStreetLine()), c.line) << c.name;
    EXPECT_EQ(std::string(a.GetStreetNameLine()), c.nameLine) << c.name;
  }
  // The city stays as it is; the state is appended as a word.
  const struct {
    const char* city;
    const char* state;
    const char* text;
  } cityStates[] = {
      {"SPRINGFIELD", "IL", "SPRINGFIELD IL"},
      {"  SPRINGFIELD", "IL", "  SPRINGFIELD IL"},
      {"SPRINGFIELD  ", "  IL", "SPRINGFIELD IL"},
      {"", "IL", "IL"},
      {"SPRINGFIELD", "", "SPRINGFIELD"},
  };
  for (const auto& c : cityStates) {
    AB::CAddressBrowsingAnswer a;
    a.City = c.city;
    a.State = c.state;
    // Blanks between the two words shrink to one, so "SPRINGFIELD  " and "  IL" give "SPRINGFIELD
    // IL". An empty city or state adds no blank.
    EXPECT_EQ(std::string(a.GetCityState()), c.text) << '"' << c.city << '"';
  }
}

struct NumberCase {
  const char* name;
  RowSpec row;
  const char* typed;
  bool fits;
  // Expected value of the flag PrimaryInRange sets for a row holding one number.
  // SecondaryNumberTests does not read it.
  bool single;
};

TEST(AnswerTextsTest, PrimaryNumberTests) {
  const NumberCase cases[] = {
      // The flag starts true: general delivery leaves it, every other row sets it.
      {"general delivery takes any number", {1, "100", "198", 1}, "7", true, true},
      {"general delivery takes an empty one", {1, "100", "198", 1}, "", true, true},
      {"a row without range takes any number", {2, "", "", 0}, "55", true, false},
      {"inside an even range", {5, "100", "198", 1}, "150", true, false},
      {"odd number in an even range", {5, "100", "198", 1}, "151", false, false},
      {"outside the range", {5, "100", "198", 0}, "200", false, false},
      {"a low without high is a single number", {2, "101", "", 0}, "101", true, true},
      {"another number misses the single number", {2, "101", "", 0}, "102", false, false},
  };
  for (const NumberCase& c : cases) {
    AB::CAddressBrowsingAnswer a;
    Fill(a, c.row);
    // Declared inside the loop because general delivery does not write it and would otherwise show
    // the result of the case before.
    bool single = true;
    EXPECT_EQ(a.PrimaryInRange(c.typed, single), c.fits) << c.name;
    EXPECT_EQ(single, c.single) << c.name;
  }
}

// The primary low matters first: without it unit 12 passes although the row has no units, while
// with the low 101 the same unit is rejected.
TEST(AnswerTextsTest, SecondaryNumberTests) {
  const NumberCase cases[] = {
      {"a row without primary low takes any secondary", {2, "", "", 0, "", "", 0}, "12", true, false},
      {"a row without secondary range rejects a typed unit", {2, "101", "", 0, "", "", 0}, "12", false, false},
      {"and accepts an empty one", {2, "101", "", 0, "", "", 0}, "", true, false},
      {"inside the unit range", {2, "101", "", 0, "1", "20", 0}, "12", true, false},
      {"outside the unit range", {2, "101", "", 0, "1", "20", 0}, "21", false, false},
  };
  for (const NumberCase& c : cases) {
    AB::CAddressBrowsingAnswer a;
    Fill(a, c.row);
    EXPECT_EQ(a.SecondaryInRange(c.typed), c.fits) << c.name;
  }
}

// Both cases pass "150" as the argument, so only the stored number can make the difference: 151 is
// odd and misses the even range 100 to 198.
TEST(AnswerTextsTest, ApplyNumbersWritesTheLinesOnlyWhenTheStoredPrimaryFits) {
  struct Case {
    const char* stored;
    bool written;
  };
  for (const Case& c : {Case{"150", true}, Case{"151", false}}) {
    AB::CAddressBrowsingAnswer a;
    Fill(a, RowSpec{5, "100", "198", 1, "", "", 0, 2});
    // A marker text, which tells a line left alone from one that was cleared.
    a.AddressLine1 = "before";
    a.m_typedPrimary = c.stored;
    a.ApplyNumbers("150", "");
    EXPECT_EQ(a.AddressLine1, c.written ? "150 N MAIN ST" : "before") << c.stored;
    EXPECT_EQ(a.LastLine, c.written ? "SPRINGFIELD, IL 62704-1234" : "") << c.stored;
  }
}

TEST(AnswerTextsTest, SameStreetComparesEveryPartWithCase) {
  AB::CAddressBrowsingAnswer a;
  Fill(a, RowSpec{});
  struct Case {
    const char* name;
    // Changes one part of the copy, so a failing case names the part that was compared wrongly.
    void (*change)(AB::CAddressBrowsingAnswer&);
    bool same;
  };
  const Case cases[] = {
      {"a copy", [](AB::CAddressBrowsingAnswer&) {}, true},
      {"other ranges", [](AB::CAddressBrowsingAnswer& b) { b.SetPrimaryRange("1", "9"); }, true},
      {"letter case", [](AB::CAddressBrowsingAnswer& b) { b.StreetName = "Main"; }, false},
      {"pre-directional", [](AB::CAddressBrowsingAnswer& b) { b.PreDirectional = "S"; }, false},
      {"suffix", [](AB::CAddressBrowsingAnswer& b) { b.Suffix = "AVE"; }, false},
      {"post-directional", [](AB::CAddressBrowsingAnswer& b) { b.PostDirectional = "E"; }, false},
      {"state", [](AB::CAddressBrowsingAnswer& b) { b.State = "MO"; }, false},
      {"city", [](AB::CAddressBrowsingAnswer& b) { b.City = "CHATHAM"; }, false},
  };
  for (const Case& c : cases) {
    AB::CAddressBrowsingAnswer b(a);
    c.change(b);
    EXPECT_EQ(a.IsSameStreet(&b), c.same) << c.name;
  }
  // A null street counts as a different one.
  EXPECT_FALSE(a.IsSameStreet(nullptr));
}

TEST(AnswerTextsTest, SplitZipPlus4) {
  struct Case {
    const char* text;
    const char* zip;
    const char* addOn;
  };
  const Case cases[] = {
      {"62704-1234", "62704", "1234"},
      {"62704", "62704", "old"},  // the add-on stays
      {"62704-", "62704", ""},
      {"", "", "old"},
  };
  for (const Case& c : cases) {
    AB::CAddressBrowsingAnswer a;
    // The old values tell a field that was emptied from one that was not written: "62704-" empties
    // the add-on, "62704" leaves it, and an empty text still empties the ZIP Code.
    a.AddOn = "old";
    a.ZipCode = "old";
    a.SplitZipPlus4(c.text);
    EXPECT_EQ(a.ZipCode, c.zip) << c.text;
    EXPECT_EQ(a.AddOn, c.addOn) << c.text;
  }
}

}  // namespace
