/*
 * Fixes which texts the readers of XML Schema values accept, and what they make of them. Dates and
 * decimals become objects that keep their text, with a null pointer for a refused one. Integers,
 * doubles and booleans come back as optionals that are empty on refusal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lexical.h"
#include "plenzor/webservices/record.h"

namespace plenzor::ws {
namespace {

TEST(WebServiceLexical, DateTimeForms) {
  // The pairs sit on both sides of a rule. 2024 is a leap year, but 1900 is not, being divisible
  // by 100 and not by 400. A year may have five digits but no leading zero, hour 24 is taken with
  // zero minutes and seconds, and an offset ends at 14:00.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"2026-12-15T18:00:00", true},      {"2026-12-15T18:00:00Z", true},
      {"2026-12-15T18:00:00.125+01:00", true}, {"-0044-03-15T12:00:00", true},
      {"12026-01-01T00:00:00", true},     {"2024-02-29T00:00:00", true},
      {" 2026-01-01T00:00:00 ", true},    {"2026-01-01T24:00:00", true},
      {"2023-02-29T00:00:00", false},     {"1900-02-29T00:00:00", false},
      {"0000-01-01T00:00:00", false},     {"02026-01-01T00:00:00", false},
      {"2026-13-01T00:00:00", false},     {"2026-04-31T00:00:00", false},
      {"2026-01-01T24:00:01", false},     {"2026-01-01T10:60:00", false},
      {"2026-01-01T10:00:00+14:01", false}, {"2026-01-01T10:00:00.", false},
      {"2026-01-01 10:00:00", false},     {"2026-01-01", false},
      {"", false},                        {"2026-01-01T10:00:00Zjunk", false},
  };
  for (const auto& c : cases) {
    const auto value = XsDateTime::Parse(c.text);
    EXPECT_EQ(value != nullptr, c.valid) << c.text;
  }
  // The text that is kept is the trimmed one.
  EXPECT_EQ(XsDateTime::Parse(" 2026-01-01T00:00:00\n")->Text(), "2026-01-01T00:00:00");
}

TEST(WebServiceLexical, DecimalFormsKeepTheirText) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"0", true},  {"-1.50", true}, {"+.5", true},  {"12.", true}, {"00012.3400", true},
               {"", false},  {".", false},    {"1e5", false}, {"1.2.3", false}, {"--1", false},
               {"NaN", false}, {"1 000", false}};
  for (const auto& c : cases) EXPECT_EQ(XsDecimal::Parse(c.text) != nullptr, c.valid) << c.text;
  // Nothing is normalised: the zeros at both ends survive, so a decimal can be sent back exactly
  // as it came.
  EXPECT_EQ(XsDecimal::Parse("00012.3400")->Text(), "00012.3400");
}

// The caller passes the limits, and both ends belong to the range. The 64-bit rows matter most,
// since one above INT64_MAX must be noticed as an overflow and not wrap around.
TEST(WebServiceLexical, IntegersHonourTheirRange) {
  const struct {
    const char* text;
    std::int64_t low, high;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"2147483647", INT32_MIN, INT32_MAX, 2147483647},  {"2147483648", INT32_MIN, INT32_MAX, std::nullopt},
      {"-2147483648", INT32_MIN, INT32_MAX, INT32_MIN},  {"+7", INT32_MIN, INT32_MAX, 7},
      {" 42\n", INT32_MIN, INT32_MAX, 42},               {"255", 0, 255, 255},
      {"256", 0, 255, std::nullopt},                     {"-1", 0, 255, std::nullopt},
      {"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
      {"9223372036854775808", INT64_MIN, INT64_MAX, std::nullopt},
      {"", 0, 9, std::nullopt}, {"+-1", -9, 9, std::nullopt}, {"1.0", 0, 9, std::nullopt},
      {"0x10", 0, 99, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lexical::ParseInteger(c.text, c.low, c.high), c.value) << c.text;
}

TEST(WebServiceLexical, DoublesReadAndWriteTheSchemaForms) {
  EXPECT_EQ(lexical::ParseDouble("-12.5E-1"), -1.25);
  EXPECT_EQ(lexical::ParseDouble("INF"), INFINITY);
  EXPECT_EQ(lexical::ParseDouble("-INF"), -INFINITY);
  EXPECT_TRUE(std::isnan(*lexical::ParseDouble("NaN")));
  // A number too large for a double becomes infinity instead of being refused.
  EXPECT_EQ(lexical::ParseDouble("1e999"), INFINITY);
  for (const char* bad : {"inf", "nan", "1e", "e5", ".", "0x1p3", "1,5", ""})
    EXPECT_EQ(lexical::ParseDouble(bad), std::nullopt) << bad;
  // Written and read back, each value must be exactly the same, down to 5e-324, the smallest
  // positive double.
  for (double value : {0.1, -39.78, 1e300, 5e-324})
    EXPECT_EQ(lexical::ParseDouble(lexical::FormatDouble(value)), value);
  EXPECT_EQ(lexical::FormatDouble(-INFINITY), "-INF");
}

TEST(WebServiceLexical, GuidAndBooleanForms) {
  EXPECT_TRUE(lexical::IsGuid("70d6e223-D073-4177-97DA-453B270FC1B6"));
  EXPECT_FALSE(lexical::IsGuid("{70D6E223-D073-4177-97DA-453B270FC1B6}"));
  // This text has the right length of 36 and four hyphens, but in the wrong places, so counting
  // them would not be enough.
  EXPECT_FALSE(lexical::IsGuid("70D6E223D073-4177-97DA-453B270FC1B6-"));
  EXPECT_FALSE(lexical::IsGuid("G0D6E223-D073-4177-97DA-453B270FC1B6"));
  EXPECT_EQ(lexical::ParseBoolean("1"), true);
  EXPECT_EQ(lexical::ParseBoolean(" false "), false);
  EXPECT_EQ(lexical::ParseBoolean("True"), std::nullopt);
  EXPECT_EQ(lexical::ParseBoolean("yes"), std::nullopt);
}

}  // namespace
}  // namespace plenzor::ws
