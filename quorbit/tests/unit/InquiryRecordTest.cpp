// The records an address inquiry hands the batch task: the field lists and
// the input record made from the block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../inquiry_block.h"
#include "inquiry_record.h"

namespace {

using quorbittest::SetText;

// Splits at every 0x1D and keeps empty names. It starts with one empty name, so a list that ends
// in the delimiter yields an extra empty name at the end.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names(1);
  for (char c : list) {
    if (c == '\x1D') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  return names;
}

TEST(FieldLists, InputListNamesSixFieldsWithoutATrailingDelimiter) {
  // The literals are broken after each \x1D because a hex escape takes in all hex digits that
  // follow, and the F of FLD is one.
  EXPECT_EQ(quorbit::InputFieldList(),
            "FLD_RECORD_ID\x1D" "FLD_BUSINESS\x1D" "FLD_ADDRESSLINE1\x1D" "FLD_ADDRESSLINE2\x1D"
            "FLD_LASTLINE\x1D" "FLD_URBANIZATION");
}

// The three geocode names go in at index 40 and push every later name back by three: the second PO
// box name moves from 41 to 44 and the total from 53 to 56. Code that reads the output by position
// has to allow for this shift.
TEST(FieldLists, OutputListPlacesTheGeocodeNamesAfterTheResidenceField) {
  struct Case {
    bool geocode;
    std::size_t names;
    std::size_t residence;
    std::size_t secondPoBox;
  };
  for (const Case& c : {Case{false, 53, 39, 41}, Case{true, 56, 39, 44}}) {
    SCOPED_TRACE(c.geocode);
    std::string list = quorbit::BuildOutputFieldList(c.geocode);
    ASSERT_EQ(list.back(), '\x1D');
    std::vector<std::string> names = SplitNames(list);
    // An assertion that ends the test, because the fixed indexes below would read outside the
    // vector if names were missing.
    ASSERT_EQ(names.size(), c.names + 1);  // the final delimiter opens an empty name
    EXPECT_EQ(names.back(), "");
    EXPECT_EQ(names.front(), "FLD_RECORD_ID");
    EXPECT_EQ(names[10], "FLD_PO_BOX_DELIVERY_ONLY_ZIP");
    EXPECT_EQ(names[c.residence], "FLD_IS_RESIDENCE");
    EXPECT_EQ(names[c.secondPoBox], "FLD_PO_BOX_DELIVERY_ONLY_ZIP");
    EXPECT_EQ(names[c.names - 1], "FLD_ZIP4_RAW_DATA");
    EXPECT_EQ(names[c.names - 2], "FLD_CASS_ORIG_DP");
    if (c.geocode) {
      EXPECT_EQ(names[40], "FLD_GEOCODE_LATITUDE");
      EXPECT_EQ(names[41], "FLD_GEOCODE_LONGITUDE");
      EXPECT_EQ(names[42], "FLD_GEOCODE_FOOTNOTE");
    }
    // The name after the geocode group sits at 40 without the group and at 43 with it.
    EXPECT_EQ(names[c.residence + 1 + (c.geocode ? 3 : 0)], "FLD_IS_FIVE_DIGIT_CODED");
  }
}

// The zip text goes to izipc and the zipc text to the field of that name, so a case that fills
// both shows which one was read.
struct LastLineCase {
  const char* name;
  char productFlag;
  const char* city;
  const char* state;
  const char* zip;
  const char* zipc;
  const char* expected;
};

// With flag '1' the state follows the city directly, and one blank comes before the ZIP if either
// state or izipc is non-empty: "X" with only a ZIP gives "X 62704", and a city alone gets no
// blank. With the other flags tested, city, state and zipc are joined by blanks even when zipc is
// empty.
TEST(InputRecord, LastLineFollowsTheProductFlag) {
  const LastLineCase cases[] = {
      {"city, state and ZIP run together", '1', "SPRINGFIELD", "IL", "62704", "", "SPRINGFIELDIL 62704"},
      {"whole last line in the city field", '1', "SPRINGFIELD IL 62704", "", "", "", "SPRINGFIELD IL 62704"},
      {"state without ZIP ends in a blank", '1', "SPRINGFIELD", "IL", "", "", "SPRINGFIELDIL "},
      {"blank fields count as filled", '1', "X", "  ", "   ", "", "X   " "   "},
      {"ZIP without state", '1', "X", "", "62704", "", "X 62704"},
      {"other flag takes zipc, not izipc", '0', "SPRINGFIELD", "IL", "99999", "62704", "SPRINGFIELD IL 62704"},
      {"other flag with empty zipc", '2', "SPRINGFIELD", "IL", "", "", "SPRINGFIELD IL "},
  };
  for (const LastLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto parm = quorbittest::ZeroBlock();
    SetText(parm->ictyi, c.city);
    SetText(parm->istai, c.state);
    SetText(parm->izipc, c.zip);
    SetText(parm->zipc, c.zipc);
    EXPECT_EQ(quorbit::BuildInputLastLine(*parm, c.productFlag), c.expected);
  }
}

TEST(InputRecord, LinesGoToTheirFieldsAndEmptyFieldsLeaveOnlyDelimiters) {
  auto parm = quorbittest::ZeroBlock();
  // A zeroed block still yields all six fields: the record id "1", five delimiters around empty
  // values and the closing 0x1E. Positions therefore hold whatever is missing.
  EXPECT_EQ(quorbit::BuildInputRecord(*parm, '1'), std::string("1\x1D\x1D\x1D\x1D\x1D\x1E"));

  SetText(parm->iadl1, "151 MAIN ST");
  SetText(parm->iadl2, "ACME INC");
  SetText(parm->iadl3, "STE 4");
  SetText(parm->ictyi, "SPRINGFIELD IL");
  SetText(parm->iprurb, "URB LAS GLADIOLAS");
  // The second input line goes out first, as the business name, followed by the first line and
  // then the third. Reordering the block's lines in a caller would put the firm in an address
  // field.
  EXPECT_EQ(quorbit::BuildInputRecord(*parm, '1'),
            "1\x1D" "ACME INC\x1D" "151 MAIN ST\x1D" "STE 4\x1D" "SPRINGFIELD IL\x1D" "URB LAS GLADIOLAS\x1E");
}

TEST(InputRecord, AFieldWithoutTerminatorEndsAtItsWidth) {
  auto parm = quorbittest::ZeroBlock();
  // As wide as the field itself, so SetText leaves no terminator and the reader has to stop at the
  // field's size.
  std::string full1(sizeof parm->iadl1, 'A');
  SetText(parm->iadl1, full1);     // runs into iadl2 when read to a NUL
  SetText(parm->iadl2, "FIRM");
  SetText(parm->istai, "ILX");     // all three bytes, then izipc
  SetText(parm->izipc, "62704");
  SetText(parm->ictyi, "C");
  std::string record = quorbit::BuildInputRecord(*parm, '1');
  // The doubled delimiter is the empty third line. The last line is "C", the three bytes "ILX", a
  // blank and the ZIP; the delimiter before 0x1E belongs to the empty urbanization.
  EXPECT_EQ(record, "1\x1D" "FIRM\x1D" + full1 + "\x1D\x1D" "CILX 62704\x1D\x1E");
}

}  // namespace
