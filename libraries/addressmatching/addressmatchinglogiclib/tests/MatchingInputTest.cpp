/*
 * Checks how CMatchingInput, a set of public text fields, is cleared, normalized and asked for its
 * last line. FullInput gives the first tests an input with loose blanks and lower case, so that a
 * change by Clear or Normalize is visible. Country and ExtraFields stand apart, as neither call
 * touches them. HasNoAddressFields ignores the address block, and GetLastLine joins city, state
 * and ZIP when no last line is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "matchinglogic/MatchingInput.h"

namespace {

using AddressMatching::MatchingLogic::CMatchingInput;

CMatchingInput FullInput() {
  CMatchingInput input;
  input.ExtraFields = {{13, "ACME"}};
  input.AddressBlock = " block ";
  input.AddressLine1 = " 123 main st ";
  input.AddressLine2 = "apt 5\t";
  input.Business = "acme";
  input.Urbanization = "urb las flores";
  input.PrimaryNumber = "123";
  input.StreetName = "main";
  input.ExtraComponent = " x ";
  input.City = " springfield";
  input.State = "il";
  input.ZipCode = "62704 ";
  input.Country = " usa ";
  input.FullName = "john q public";
  // Static, because the input keeps this address after the function has returned.
  static const int record = 0;
  input.SourceRecord = &record;
  return input;
}

TEST(MatchingInputTest, ClearKeepsTheCountryAndTheExtraFields) {
  CMatchingInput input = FullInput();
  input.Clear();
  EXPECT_EQ(input.Country, " usa ");
  ASSERT_EQ(input.ExtraFields.size(), 1u);
  EXPECT_EQ(input.ExtraFields[0].text, "ACME");
  EXPECT_EQ(input.SourceRecord, nullptr);
  EXPECT_TRUE(input.AddressBlock.empty());
  EXPECT_TRUE(input.ExtraComponent.empty());
  EXPECT_TRUE(input.FullName.empty());
  EXPECT_TRUE(input.HasNoAddressFields());
  // LastLine was never filled, so the empty result shows that City, State and ZipCode are gone.
  EXPECT_EQ(input.GetLastLine(), "");
}

TEST(MatchingInputTest, NormalizeTrimsAndCapitalisesAllButTheCountry) {
  CMatchingInput input = FullInput();
  input.Normalize();
  EXPECT_EQ(input.AddressBlock, "BLOCK");
  EXPECT_EQ(input.AddressLine1, "123 MAIN ST");
  // A tab at the end is trimmed like a blank.
  EXPECT_EQ(input.AddressLine2, "APT 5");
  EXPECT_EQ(input.ExtraComponent, "X");
  EXPECT_EQ(input.City, "SPRINGFIELD");
  EXPECT_EQ(input.ZipCode, "62704");
  EXPECT_EQ(input.FullName, "JOHN Q PUBLIC");
  EXPECT_EQ(input.Country, " usa ");
  EXPECT_EQ(input.ExtraFields[0].text, "ACME");
  // Bytes outside ASCII are left as they are.
  input.City = "ni\xC3\xB1o";
  // The bytes C3 B1 form one letter in UTF-8. They must pass unchanged, while the ASCII letter
  // after them still becomes 'O'.
  input.Normalize();
  EXPECT_EQ(input.City, "NI\xC3\xB1O");
}

// The input already has a block, country, full name and street name, and none of these counts as
// an address field. A single character in one of the eight listed fields is enough to change the
// answer. A new input is made for each field, so no earlier one can be the cause.
TEST(MatchingInputTest, AnyAddressFieldMakesFieldInput) {
  std::string CMatchingInput::*const fields[] = {&CMatchingInput::AddressLine1, &CMatchingInput::AddressLine2,
                                                 &CMatchingInput::Business,     &CMatchingInput::Urbanization,
                                                 &CMatchingInput::LastLine,     &CMatchingInput::City,
                                                 &CMatchingInput::State,        &CMatchingInput::ZipCode};
  for (auto field : fields) {
    CMatchingInput input;
    input.AddressBlock = "123 MAIN ST\nSPRINGFIELD IL";
    input.Country = "US";
    input.FullName = "JOHN";
    input.StreetName = "MAIN";
    EXPECT_TRUE(input.HasNoAddressFields());
    // One character set by count: GCC 12 at -O3 reports a false overlap
    // (-Wrestrict) for a text assigned through the member pointer.
    (input.*field).assign(1, 'X');
    EXPECT_FALSE(input.HasNoAddressFields());
  }
}

TEST(MatchingInputTest, LastLineFromItsParts) {
  struct Case {
    const char* lastLine;
    const char* city;
    const char* state;
    const char* zip;
    const char* expected;
  };
  // A given last line wins over the parts. Otherwise the parts are trimmed and joined by single
  // blanks without the empty ones, unless the city already ends in state and ZIP: "SPRINGFIELD IL
  // 62701" stays as it is. That ending must start a word, so "SPRINGFIELDIL 62701" gets both
  // again, and the spelled-out ILLINOIS is added a second time too.
  const Case cases[] = {
      {"ALTON IL", "SPRINGFIELD", "IL", "62701", "ALTON IL"},
      {"", "SPRINGFIELD", "IL", "62701", "SPRINGFIELD IL 62701"},
      {"", "SPRINGFIELD IL 62701", "IL", "62701", "SPRINGFIELD IL 62701"},
      {"", "IL 62701", "IL", "62701", "IL 62701"},
      {"", "SPRINGFIELDIL 62701", "IL", "62701", "SPRINGFIELDIL 62701 IL 62701"},
      {"", "SPRINGFIELD ILLINOIS 62701", "ILLINOIS", "62701", "SPRINGFIELD ILLINOIS 62701 ILLINOIS 62701"},
      {"", "SPRINGFIELD 62701", "", "62701", "SPRINGFIELD 62701"},
      {"", "SPRINGFIELD ", " IL ", " 62701", "SPRINGFIELD IL 62701"},
      {"", "", "IL", "62701", "IL 62701"},
      {"", "SPRINGFIELD", "", "", "SPRINGFIELD"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    CMatchingInput input;
    input.LastLine = c.lastLine;
    input.City = c.city;
    input.State = c.state;
    input.ZipCode = c.zip;
    EXPECT_EQ(input.GetLastLine(), c.expected) << c.city << "|" << c.state << "|" << c.zip;
  }
}

TEST(MatchingInputTest, SettersAndCopies) {
  CMatchingInput input;
  input.SetAddressBlock("A\nB");
  input.SetAddressLine1("1 MAIN ST");
  input.SetAddressLine2("APT 5");
  // The texts are read from the copy, so one check covers the setters and the copy constructor.
  const CMatchingInput copy(input);
  EXPECT_EQ(copy.AddressBlock, "A\nB");
  EXPECT_EQ(copy.AddressLine1, "1 MAIN ST");
  EXPECT_EQ(copy.AddressLine2, "APT 5");
}

}  // namespace
