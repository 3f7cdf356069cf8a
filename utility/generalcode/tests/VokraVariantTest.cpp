/*
 * Checks how a VokraVariant turns into bool, int, text and one character, and how it is reset to
 * narrow text. Small builders create a value of a chosen alternative, and tables pair such values
 * with the expected result. Failure messages print the text or alternative index, since a bare
 * mismatch would not tell which row failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "generalcode/VokraVariant.h"

namespace {

const std::string kToString = "Invalid VokraVariant to string conversion: ";

// The index picks the alternative directly, without overload resolution, so these numbers must
// follow the order of alternatives in VokraVariant; index 0 is the narrow text.
VokraVariant Int16(std::int16_t v) { return VokraVariant(std::in_place_index<1>, v); }
VokraVariant Int32(std::int32_t v) { return VokraVariant(std::in_place_index<2>, v); }
VokraVariant Int64(std::int64_t v) { return VokraVariant(std::in_place_index<3>, v); }
VokraVariant Float(float v) { return VokraVariant(std::in_place_index<4>, v); }
VokraVariant Double(double v) { return VokraVariant(std::in_place_index<5>, v); }
VokraVariant Wide(std::u16string v) { return VokraVariant(std::in_place_index<6>, std::move(v)); }
VokraVariant Char(char v) { return VokraVariant(std::in_place_index<7>, v); }
VokraVariant Bool(bool v) { return VokraVariant(std::in_place_index<8>, v); }

// The text of the runtime error a conversion raises; "" when none.
template <typename F>
std::string ErrorOf(F convert) {
  try {
    convert();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Empty text converts to false, 0 and NUL without raising an error.
TEST(VokraVariantTest, NewValueHoldsEmptyNarrowText) {
  VokraVariant v;
  EXPECT_EQ(v.index(), 0u);
  EXPECT_EQ(v.ToStdString(), "");
  EXPECT_FALSE(v.ToBool());
  EXPECT_EQ(v.ToInt(), 0);
  EXPECT_EQ(v.ToChar(), '\0');
}

TEST(VokraVariantTest, AssignStdStringReplacesAnyAlternative) {
  VokraVariant v = Wide(u"wide");
  v.AssignStdString("narrow");
  EXPECT_EQ(v.index(), 0u);
  EXPECT_EQ(v.ToStdString(), "narrow");
  v = Double(2.5);
  v.AssignStdString("12");
  EXPECT_EQ(v.ToInt(), 12);
}

TEST(VokraVariantTest, TextToBool) {
  struct Case {
    const char* text;
    bool value;
  };
  // Letter case is ignored for the word. A number may have leading blanks and a sign but must
  // reach the end of the text, so " 7" is true while "1 " and "2x" are false; one beyond 32 bits
  // is false too.
  const Case cases[] = {
      {"TRUE", true}, {"True", true},  {"T", true},    {"t", true},    {"1", true},      {"-1", true},
      {"12", true},   {" 7", true},    {"+3", true},   {"FALSE", false}, {"F", false},   {"f", false},
      {"0", false},   {"00", false},   {"2x", false},  {"1 ", false},  {"", false},      {"yes", false},
      {"trUE", true}, {"99999999999", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VokraVariant(std::string(c.text)).ToBool(), c.value) << '"' << c.text << '"';
    // Widening char by char is enough because every case is ASCII.
    EXPECT_EQ(Wide(std::u16string(c.text, c.text + std::char_traits<char>::length(c.text))).ToBool(), c.value)
        << "wide \"" << c.text << '"';
  }
}

TEST(VokraVariantTest, ToBoolOfNumbersCharactersAndBooleans) {
  EXPECT_TRUE(Int16(-3).ToBool());
  EXPECT_FALSE(Int16(0).ToBool());
  EXPECT_TRUE(Int32(7).ToBool());
  EXPECT_FALSE(Int64(4294967296LL).ToBool());  // only the low 32 bits count
  EXPECT_TRUE(Int64(4294967297LL).ToBool());
  // Fractions are dropped toward zero before the test: 0.9 becomes 0 and is false, -1.2 becomes -1
  // and is true.
  EXPECT_FALSE(Float(0.9f).ToBool());
  EXPECT_TRUE(Float(-1.2f).ToBool());
  EXPECT_FALSE(Double(-0.99).ToBool());
  EXPECT_TRUE(Double(1e20).ToBool());
  EXPECT_FALSE(Double(std::nan("")).ToBool());
  EXPECT_TRUE(Char('T').ToBool());
  EXPECT_TRUE(Char('t').ToBool());
  EXPECT_TRUE(Char('1').ToBool());
  EXPECT_FALSE(Char('y').ToBool());
  EXPECT_FALSE(Char('Y').ToBool());
  EXPECT_TRUE(Bool(true).ToBool());
  EXPECT_FALSE(Bool(false).ToBool());
}

TEST(VokraVariantTest, ToInt) {
  struct Case {
    VokraVariant value;
    std::int32_t expected;
  };
  // Unlike ToBool, text here may have a tail: "12abc" gives 12. Text out of range gives 0, whereas
  // a floating value out of range stops at the nearest limit. The byte 0xE9 gives 233 - 256 = -23,
  // which holds where char is signed.
  const Case cases[] = {
      {VokraVariant(std::string("12abc")), 12},
      {VokraVariant(std::string("abc")), 0},
      {VokraVariant(std::string("99999999999")), 0},
      {VokraVariant(std::string("  -45")), -45},
      {VokraVariant(std::string("-2147483648")), std::numeric_limits<std::int32_t>::min()},
      {VokraVariant(std::string("2147483648")), 0},
      {Wide(u" 31st"), 31},
      {Int16(-300), -300},
      {Int32(123456), 123456},
      {Int64(4294967301LL), 5},  // the low 32 bits
      {Int64(-1), -1},
      {Double(-2.7), -2},
      {Float(3.9f), 3},
      {Double(1e20), std::numeric_limits<std::int32_t>::max()},
      {Double(-1e20), std::numeric_limits<std::int32_t>::min()},
      {Double(std::nan("")), 0},
      {Char(static_cast<char>(0xE9)), -23},
      {Char('A'), 65},
      {Bool(true), 1},
      {Bool(false), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToInt(), c.expected) << "alternative " << c.value.index();
}

TEST(VokraVariantTest, ToStdString) {
  struct Case {
    VokraVariant value;
    std::string expected;
  };
  // Floating values are written with six decimals; those used here are exact in binary, so no
  // rounding blurs the expected text.
  const Case cases[] = {
      {VokraVariant(std::string("text")), "text"},
      {Int16(-32768), "-32768"},
      {Int32(42), "42"},
      {Int64(-5), "-5"},
      {Int64(9000000000LL), "9000000000"},
      {Float(1.5f), "1.500000"},
      {Double(-0.25), "-0.250000"},
      {Double(1e20), "100000000000000000000.000000"},
      {Wide(u"\u0141"), "\x41"},  // each unit cut to its low byte
      {Wide(u"AB"), "AB"},
      {Char('x'), "x"},
      {Bool(true), "true"},
      {Bool(false), "false"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToStdString(), c.expected) << "alternative " << c.value.index();
}

TEST(VokraVariantTest, ToChar) {
  struct Case {
    VokraVariant value;
    char expected;
  };
  // Text gives its first unit, or NUL when empty; a wide unit keeps its low byte, so 0x0142 gives
  // 0x42. Numbers are codes up to 255, with the fraction dropped: 65.9 gives 65, 'A'.
  const Case cases[] = {
      {VokraVariant(std::string("xyz")), 'x'},
      {VokraVariant(std::string()), '\0'},
      {Int32(255), static_cast<char>(0xFF)},
      {Int32(0), '\0'},
      {Int16(65), 'A'},
      {Int64(9), '\t'},
      {Double(65.9), 'A'},
      {Float(0.0f), '\0'},
      {Wide(u"\u0142x"), static_cast<char>(0x42)},
      {Wide(u""), '\0'},
      {Char('q'), 'q'},
      {Bool(true), 't'},
      {Bool(false), 'f'},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToChar(), c.expected) << "alternative " << c.value.index();
}

TEST(VokraVariantTest, ValuesThatAreNoCharacterRaiseWrappedErrors) {
  // The range is checked on the full value: cutting 4294967296 + 65 to 32 bits would give 'A', and
  // truncating -0.5 first would give NUL.
  const VokraVariant bad[] = {
      Int32(256), Int32(-1), Int16(300), Int16(-1),      Int64(4294967296LL + 65), Int64(-1),
      Double(256.0), Double(-0.5), Float(1000.0f), Double(std::nan("")),
  };
  for (const VokraVariant& v : bad) {
    // A conversion that raises nothing yields "" and so fails this comparison as well.
    EXPECT_EQ(ErrorOf([&v] { v.ToChar(); }), kToString + "Invalid conversion") << "alternative " << v.index();
  }
}

}  // namespace
