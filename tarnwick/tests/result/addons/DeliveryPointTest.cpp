// The twelve delivery-point barcode digits of an address: ZIP+4, the two
// delivery-point digits from the primary or (on high-rise records) the
// secondary number, and the check digit.
#include <gtest/gtest.h>

#include <string>

#include "result/addons/delivery_point.h"

namespace {

constexpr const char* kZip9 = "123456789  ";

// Cuts or pads with blanks to the exact width, as the constructor gets bare pointers and no
// lengths.
std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// The nine ZIP+4 digits, the delivery point and the digit that brings the
// eleven to a multiple of ten.
std::string Digits(const std::string& zip9, const std::string& point) {
  const std::string eleven = zip9.substr(0, 9) + point;
  int sum = 0;
  for (const char c : eleven) sum += c - '0';
  // For 123456789 and point 12 the sum is 48 and the check digit 2. With point 05 the sum is 50,
  // and the outer remainder turns 10 into 0.
  return eleven + static_cast<char>('0' + (10 - sum % 10) % 10);
}

struct Made {
  bool valid;
  std::string digits;
  bool leadingDash;
};

Made Make(const std::string& primary, const std::string& secondary, const std::string& zip, const char* type) {
  const std::string primaryField = Field(primary, 10);
  const std::string secondaryField = Field(secondary, 8);
  const std::string zipField = Field(zip, 11);
  const ncla::DeliveryPoint point(primaryField.c_str(), secondaryField.c_str(), zipField.c_str(), type);
  return {point.Valid(), std::string(point.Digits().begin(), point.Digits().end()), point.LeadingDash()};
}

// Longer numbers are folded to two digits: in 1234, 12 divides by 4 evenly and 34 leaves 9 over
// 25, giving 09; in 100, 1 leaves a remainder of 1, giving 25 + 0. A single letter is 72 plus its
// place in the alphabet, so A is 73 and Z is 98. A fraction after a number or letter is ignored,
// but alone it gives 00, while an empty field gives 99.
TEST(DeliveryPointTest, HighRiseSecondaryNumbers) {
  const struct {
    std::string secondary;
    std::string point;
  } cases[] = {
      {"", "99"},        {"12", "12"},     {"1234", "09"},   {"10000", "00"},  {"10100", "25"},
      {"7", "07"},       {"99", "99"},     {"100", "25"},    {"A", "73"},      {"Z", "98"},
      {"T", "92"},       {"J", "82"},      {"12B", "22"},    {"1J", "10"},     {"1K", "31"},
      {"1U", "51"},      {"B12", "22"},    {"J1", "01"},     {"1A2", "12"},    {"A1B", "12"},
      {"C1B2", "32"},    {"1B2C", "23"},   {"A1B2C", "23"},  {"1/2", "00"},    {"12 1/2", "12"},
      {"#12", "12"},     {"A 1/2", "73"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondary);
    const Made made = Make("500", c.secondary, kZip9, "H");
    EXPECT_TRUE(made.valid);
    EXPECT_EQ(made.digits, Digits(kZip9, c.point));
  }
}

TEST(DeliveryPointTest, AHighRiseSecondaryThatDoesNotParseIsInvalid) {
  const Made made = Make("500", "1 2", kZip9, "H");
  EXPECT_FALSE(made.valid);
  // The ZIP+4 and a point of 99 are still written, with a blank in place of the check digit. A
  // refused type or ZIP text leaves twelve zeros instead.
  EXPECT_EQ(made.digits, "12345678999 ");
}

TEST(DeliveryPointTest, PrimaryNumbersOfOtherRecords) {
  const struct {
    std::string primary;
    std::string point;
  } cases[] = {
      // Read as a unit number.
      {"123A", "23"}, {"1A", "01"}, {"5", "05"}, {"N123", "23"}, {"123 1/2", "23"}, {"12-34", "34"},
      {"A", "99"},
      // Not read: the last digits that stand together, from the end.
      {"123A B", "23"}, {"1A B", "99"}, {"4 5 6", "06"}, {"12/3 4", "99"}, {"-", "00"},
  };
  for (const char* type : {"S", "F", "G", "P", "R"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(type) + " '" + c.primary + "'");
      // The secondary 4B is there to be ignored: for these record types the point comes from the
      // primary number alone.
      const Made made = Make(c.primary, "4B", kZip9, type);
      EXPECT_TRUE(made.valid);
      EXPECT_EQ(made.digits, Digits(kZip9, c.point));
      EXPECT_FALSE(made.leadingDash);
    }
  }
}

TEST(DeliveryPointTest, ALeadingDashBecomesAZero) {
  const Made made = Make("-12", "", kZip9, "S");
  EXPECT_TRUE(made.valid);
  EXPECT_TRUE(made.leadingDash);
  // With the dash read as a zero the number is 012, whose last two digits are 12.
  EXPECT_EQ(made.digits, Digits(kZip9, "12"));
  // A dash alone stays, and gives 00.
  EXPECT_FALSE(Make("-", "", kZip9, "S").leadingDash);
  // Noted before the record type is looked at.
  const Made refused = Make("-7", "", kZip9, "X");
  EXPECT_FALSE(refused.valid);
  EXPECT_TRUE(refused.leadingDash);
}

// The type must be a known capital letter. The ZIP text is measured without its trailing blanks
// and must be nine or eleven digits, so eight, ten, a letter or a blank in the middle are refused.
TEST(DeliveryPointTest, RefusedTypesAndZipTextsLeaveZeros) {
  const struct {
    std::string zip;
    const char* type;
  } cases[] = {{"123456789", "X"}, {"123456789", "s"}, {"123456789", ""}, {"12345678", "S"},
               {"1234567890", "S"}, {"12345678A", "S"}, {"", "S"}, {"12345 6789", "S"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zip + "/" + c.type);
    const Made made = Make("123", "", c.zip, c.type);
    EXPECT_FALSE(made.valid);
    EXPECT_EQ(made.digits, "000000000000");
  }
}

TEST(DeliveryPointTest, AnElevenDigitZipTextKeepsItsFirstNine) {
  const Made eleven = Make("123A", "", "12345678955", "S");
  EXPECT_TRUE(eleven.valid);
  // The 55 at the end of the given text is dropped and the point is worked out afresh from 123A.
  // The check digit follows the new point: 45 + 2 + 3 = 50 gives 0.
  EXPECT_EQ(eleven.digits, Digits("123456789", "23"));
  EXPECT_EQ(Make("123A", "", "123456789", "S").digits, eleven.digits);
  EXPECT_EQ(Make("", "12", "12345678901", "H").digits, Make("", "12", "123456789", "H").digits);
}

}  // namespace
