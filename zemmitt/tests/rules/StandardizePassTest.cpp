// The standardization pass as a whole: modes, the choice of the delivery
// line, the joined-line check and the assembly of the fields.
#include <gtest/gtest.h>

#include <cstring>

#include "data/keys.h"
#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

TEST(StandardizeAddress, LinesAreSwappedWhenTheDeliveryLineIsBelow) {
  // Option 0x01 allows the swap. The record itself changes: adl1 and adl2 trade places and bit
  // 0x01 of notes records it.
  const PARSED_ADDR parsed = Standardize(Delivery("JOHN SMITH", 0x01, "123 MAIN ST"));
  EXPECT_STREQ(parsed.adl1, "123 MAIN ST");
  EXPECT_STREQ(parsed.adl2, "JOHN SMITH");
  EXPECT_EQ(Summary(parsed), "num=123 name=MAIN suf=ST line2=JOHN SMITH key=D4 20 00 00");
  EXPECT_EQ(parsed.notes & 0x01, 0x01);
  EXPECT_EQ(parsed.have & 0x01, 0x01);

  // When the delivery line is the third one, it trades places with the first and the second stays
  // where it was.
  const PARSED_ADDR third = Standardize(Delivery("JOHN SMITH", 0x01, "ACME", "PO BOX 7"));
  EXPECT_STREQ(third.adl1, "PO BOX 7");
  EXPECT_STREQ(third.adl3, "JOHN SMITH");
  EXPECT_STREQ(third.ppnum, "7");

  // Without the option the lines keep their order, even though the second is plainly the street
  // address.
  const PARSED_ADDR kept = Standardize(Delivery("JOHN SMITH", 0, "123 MAIN ST"));
  EXPECT_STREQ(kept.adl1, "JOHN SMITH");
  EXPECT_EQ(kept.notes & 0x01, 0);
}

TEST(StandardizeAddress, ASwapIsUndoneByTheNextCall) {
  // This result is dropped on purpose. The pass keeps its lists between calls, and a swap left in
  // them would put the next call's APT 2 in the wrong line.
  Standardize(Delivery("JOHN SMITH", 0x01, "123 MAIN ST"));
  const PARSED_ADDR next = Standardize(Delivery("45 OAK AVE", 0, "APT 2"));
  EXPECT_EQ(Summary(next), "num=45 name=OAK suf=AVE line2=APT 2 key=D6 70 00 00");
}

TEST(StandardizeAddress, JoinedLinesThatParseDifferentlyAreNoted) {
  // The third line is also tried joined to the first. APT 5 then parses as a unit, so it ends in
  // the unit fields, the note is set, and the have2 bit for a third line stays clear.
  const PARSED_ADDR parsed = Standardize(Delivery("123 MAIN ST", 0, "", "APT 5"));
  EXPECT_EQ(parsed.notes3 & 0x80, 0x80);
  EXPECT_STREQ(parsed.punit, "APT");
  EXPECT_STREQ(parsed.psnum, "5");
  EXPECT_EQ(parsed.have2 & 0x80, 0);
  const PARSED_ADDR same = Standardize(Delivery("123 MAIN ST", 0, "", "JOHN"));
  EXPECT_EQ(same.notes3 & 0x80, 0x80);  // JOHN joins the street name
  // Here the extra 5 does not set the note, unlike the two lines before.
  const PARSED_ADDR none = Standardize(Delivery("123 MAIN ST APT 5", 0, "", "5"));
  EXPECT_EQ(none.notes3 & 0x80, 0);
}

TEST(StandardizeAddress, KeepsRawAndStandardFormsOfTheOtherLines) {
  // The standard form of line three turns TWENTY FIRST into 21, while the raw form keeps the
  // words. Neither form keeps the lower case of the input.
  const PARSED_ADDR parsed = Standardize(Delivery("123 MAIN ST", 0, "north wing", "TWENTY FIRST CENTURY FOX"));
  EXPECT_STREQ(parsed.secline, "NORTH WING");
  EXPECT_STREQ(parsed.secraw, "NORTH WING");
  EXPECT_STREQ(parsed.line3, "21 CENTURY FOX");
  EXPECT_STREQ(parsed.line3raw, "TWENTY FIRST CENTURY FOX");
  std::uint8_t key[4] = {};
  name_key("NORTH WING", key);
  // The second line has its own key, made from its text by the same function as street names.
  EXPECT_EQ(Hex(parsed.seckey, 4), Hex(key, 4));
  EXPECT_EQ(parsed.have & 0x01, 0x01);
  EXPECT_EQ(parsed.have2 & 0x80, 0x80);
}

TEST(StandardizeAddress, StandardLineOneAndItsKeyWithoutASecondLine) {
  const PARSED_ADDR plain = Standardize(Delivery("123 MAIN ST"));
  EXPECT_STREQ(plain.adl1std, "123 MAIN ST");
  const PARSED_ADDR spelled = Standardize(Delivery("123 EIGHTY FIFTH ST"));
  // The standard line keeps the words as written, although the street name field for such a line
  // holds 85. The key follows the standard line, so it is built from the words as well.
  EXPECT_STREQ(spelled.adl1std, "123 EIGHTY FIFTH ST");
  std::uint8_t key[4] = {};
  name_key("123 EIGHTY FIFTH ST", key);
  EXPECT_EQ(Hex(spelled.adl1key, 4), Hex(key, 4));
  const PARSED_ADDR ordinal = Standardize(Delivery("123 3RD ST"));
  EXPECT_STREQ(ordinal.adl1std, "123 3RD ST");
}

TEST(StandardizeAddress, ModesChooseThePasses) {
  Lines lines = Delivery("123 MAIN ST");
  // Mode '4' must leave the delivery fields empty although adl1 is filled, while mode '2' handles
  // both parts of the same record.
  lines.mode = '4';
  PARSED_ADDR last = MakeParsed(lines);
  bounded_copy(last.city, "BOSTON 02108", sizeof last.city);
  standardize_address(&last);
  EXPECT_STREQ(last.ppnum, "");
  EXPECT_STREQ(last.ppnam, "");
  EXPECT_STREQ(last.zip, "02108");

  lines.mode = '2';
  PARSED_ADDR both = MakeParsed(lines);
  bounded_copy(both.city, "BOSTON 02108", sizeof both.city);
  standardize_address(&both);
  EXPECT_STREQ(both.ppnum, "123");
  EXPECT_STREQ(both.zip, "02108");

  // An unknown mode runs neither pass, so the number stays empty.
  lines.mode = 'Q';
  PARSED_ADDR none = MakeParsed(lines);
  standardize_address(&none);
  EXPECT_STREQ(none.ppnum, "");
  EXPECT_EQ(none.spare, '\0');
  // A null record must be accepted. There is no result to check, so the test is that the call
  // returns.
  standardize_address(nullptr);
}

TEST(StandardizeAddress, ModeOneRestandardizesTheSecondAndThirdLinesOnly) {
  Lines lines = Delivery("999 OTHER RD");
  lines.mode = '1';
  PARSED_ADDR parsed = MakeParsed(lines);
  // Mode '1' takes its input from the result fields secline and line3, not from adl2 and adl3.
  // Runs of blanks shrink to one, but the case is left alone, and 999 in line one is ignored.
  bounded_copy(parsed.secline, "apt   5", sizeof parsed.secline);
  bounded_copy(parsed.line3, "REAR", sizeof parsed.line3);
  standardize_address(&parsed);
  EXPECT_STREQ(parsed.ppnum, "");
  EXPECT_STREQ(parsed.secline, "apt 5");
  EXPECT_STREQ(parsed.line3, "REAR");
  EXPECT_EQ(parsed.have & 0x01, 0x01);
  EXPECT_EQ(parsed.have2 & 0x80, 0x80);
}

TEST(StandardizeAddress, TheStreetNameIsCutToItsField) {
  const PARSED_ADDR parsed = Standardize(Delivery("12 ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGH"));
  EXPECT_LE(std::strlen(parsed.ppnam), 28u);
  // The third word would bring the name to 32 characters, over the limit of 28. The cut falls
  // between words, so UVWXYZABCD goes to the leftover whole, with everything after it.
  EXPECT_STREQ(parsed.ppnam, "ABCDEFGHIJ KLMNOPQRST");
  EXPECT_STREQ(parsed.leftover, "UVWXYZABCD EFGH");
}

TEST(StandardizeAddress, UnterminatedInputFieldsAreCutAtTheirWidth) {
  PARSED_ADDR parsed{};
  parsed.mode = '2';
  // The fields are filled to the last byte with no terminator. The pass must stop at each field's
  // width, and strlen below is valid only because the results are terminated.
  std::memset(parsed.adl1, '7', sizeof parsed.adl1);
  std::memset(parsed.adl2, 'B', sizeof parsed.adl2);
  std::memset(parsed.city, 'C', sizeof parsed.city);
  std::memset(parsed.zip, '1', sizeof parsed.zip);
  standardize_address(&parsed);
  EXPECT_EQ(std::strlen(parsed.adl1), 50u);
  EXPECT_LE(std::strlen(parsed.secline), 40u);
  EXPECT_LE(std::strlen(parsed.city), 50u);
}

}  // namespace
