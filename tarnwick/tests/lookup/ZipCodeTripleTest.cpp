// ZIP Code, add-on and delivery point: clamping, formatting and the digit
// count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lookup/zip_code_triple.h"

namespace {

struct Triple {
  std::int32_t zip, zip4, point;
};

// A bad part takes the parts after it along. A ZIP of 100000 clears everything, an add-on of 10004
// clears add-on and delivery point, and a point of 100 clears only itself to -1, which means none.
// Add-ons up to 10003 are kept, and a ZIP of 0 is in range, so its other parts stay.
TEST(ZipCodeTripleTest, OutOfRangeValuesAreClamped) {
  const struct {
    Triple given, kept;
  } cases[] = {
      {{100000, 1234, 5}, {0, 0, -1}},        {{-1, 1234, 5}, {0, 0, -1}},      {{12345, 10003, 7}, {12345, 10003, 7}},
      {{12345, 10004, 7}, {12345, 0, -1}},    {{12345, -1, 7}, {12345, 0, -1}}, {{12345, 1234, 100}, {12345, 1234, -1}},
      {{12345, 1234, -2}, {12345, 1234, -1}}, {{0, 0, -1}, {0, 0, -1}},         {{99999, 0, 99}, {99999, 0, 99}},
      {{0, 1234, 5}, {0, 1234, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.given.zip) + " " + std::to_string(c.given.zip4) + " " +
                 std::to_string(c.given.point));
    const ZipCodeTriple built(c.given.zip, c.given.zip4, c.given.point, 'X');
    EXPECT_EQ(built.zip, c.kept.zip);
    EXPECT_EQ(built.zip4, c.kept.zip4);
    EXPECT_EQ(built.deliveryPoint, c.kept.point);
    EXPECT_EQ(built.flag, 'X');
    // The same values go in a second time by plain assignment, which checks nothing until
    // Normalize is called; both ways must end alike.
    ZipCodeTriple changed;
    changed.zip = c.given.zip;
    changed.zip4 = c.given.zip4;
    changed.deliveryPoint = c.given.point;
    changed.Normalize();
    EXPECT_EQ(changed.zip, c.kept.zip);
    EXPECT_EQ(changed.zip4, c.kept.zip4);
    EXPECT_EQ(changed.deliveryPoint, c.kept.point);
  }
}

// An add-on of 0 ends the text after the ZIP, even with a delivery point present. Only separator 1
// writes dashes; 2 behaves like 0. Padding is a minimum width, so add-on 10003 prints all five
// digits.
TEST(ZipCodeTripleTest, FormatsWithAndWithoutSeparators) {
  const struct {
    Triple triple;
    std::uint8_t separator;
    std::string text;
  } cases[] = {
      {{12345, 0, 7}, 0, "12345"},           {{12345, 1, -1}, 0, "123450001"}, {{12345, 1, 7}, 0, "12345000107"},
      {{12345, 1, 7}, 1, "12345-0001-07"},   {{1234, 0, 5}, 1, "01234"},       {{1234, 5, 6}, 1, "01234-0005-06"},
      {{12345, 10003, -1}, 0, "1234510003"}, {{0, 0, -1}, 1, "00000"},         {{12345, 1, 7}, 2, "12345000107"},
  };
  for (const auto& c : cases) {
    const ZipCodeTriple triple(c.triple.zip, c.triple.zip4, c.triple.point, ' ');
    // Old text in the string shows that Format replaces it and does not append.
    std::string out = "old";
    EXPECT_EQ(&triple.Format(out, c.separator), &out);
    EXPECT_EQ(out, c.text);
  }
}

// Five digits for a ZIP, four more for a non-zero add-on and two for a point other than -1, so
// point 0 counts. A point counts without an add-on too (5 + 2 = 7), where Format would leave it
// out. A ZIP of 0 gives 0 whatever follows.
TEST(ZipCodeTripleTest, DigitCountFollowsThePartsPresent) {
  const struct {
    Triple triple;
    int digits;
  } cases[] = {{{0, 1234, 5}, 0}, {{12345, 0, 5}, 7}, {{12345, 0, -1}, 5}, {{12345, 1, -1}, 9}, {{12345, 1, 0}, 11}};
  for (const auto& c : cases) {
    ZipCodeTriple triple;
    triple.zip = c.triple.zip;
    triple.zip4 = c.triple.zip4;
    triple.deliveryPoint = c.triple.point;
    EXPECT_EQ(triple.DigitCount(), c.digits) << c.triple.zip << " " << c.triple.zip4 << " " << c.triple.point;
  }
}

}  // namespace
