// Field kinds: the fixed-width text of each kind, reading a field's text
// back, and the errors of values and texts that do not fit.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar.h"
#include "fields.h"
#include "number_text.h"
#include "testing/tempdir.h"

namespace ferrolin {
namespace {

constexpr double k20240105 = 1704412800.0;  // 2024-01-05 00:00:00 UTC

std::unique_ptr<MDField> Make(const char* type, int width, int precision = 0) {
  auto field = createField("F", type, width, precision);
  EXPECT_NE(field, nullptr);
  return field;
}

std::string Format(MDField& field, const char* text, double number) {
  field.setValue(FieldValue{text, number});
  std::string record = "<";
  field.format(record);
  return record.substr(1);
}

struct FormatCase {
  const char* type;
  int width;
  int precision;
  const char* text;
  double number;
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.type << "(" << c.width << "," << c.precision << ") \"" << c.text << "\" " << c.number;
}

class FieldFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FieldFormat, GivesTheFixedWidthText) {
  const FormatCase& c = GetParam();
  auto field = Make(c.type, c.width, c.precision);
  EXPECT_EQ(Format(*field, c.text, c.number), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldFormat,
    ::testing::Values(
        // Text kinds pad with blanks and cut longer values.
        FormatCase{"A", 5, 0, "AB", 0, "AB   "}, FormatCase{"A", 5, 0, "ABCDEFG", 0, "ABCDE"},
        FormatCase{"A", 5, 0, "", 0, "     "}, FormatCase{"AN", 5, 0, "12", 0, "12   "},
        // Zero-fill: digits only, or the flag from a non-zero number.
        FormatCase{"ZAN", 5, 0, "123", 0, "00123"}, FormatCase{"ZAN", 5, 0, "12A", 0, "12A  "},
        FormatCase{"ZAN", 5, 0, "", 0, "     "}, FormatCase{"ZAN", 5, 0, "12A", 1, "0012A"},
        FormatCase{"ZAN", 5, 0, "", 1, "00000"}, FormatCase{"ZAN", 5, 0, "12A", std::nan(""), "0012A"},
        FormatCase{"ZAN", 5, 0, "12345", 0, "12345"},
        // Numbers: implied decimals, rounding half away from zero.
        FormatCase{"N", 4, 2, "", -1.23, "-123"}, FormatCase{"N", 5, 2, "", 12.345, "01235"},
        FormatCase{"N", 5, 2, "", 0.004, "00000"}, FormatCase{"N", 5, 2, "", 0.125, "00013"},
        FormatCase{"N", 5, 2, "", -0.125, "-0013"}, FormatCase{"N", 5, 2, "", 0.124, "00012"},
        FormatCase{"N", 5, 2, "", -1.0, "     "}, FormatCase{"N", 5, 0, "", 12.9, "00012"},
        FormatCase{"N", 5, 0, "", -3, "-0003"}, FormatCase{"N", 5, 0, "", 99999, "99999"},
        FormatCase{"N", 5, 0, "", -1.0, "     "}, FormatCase{"N", 3, 0, "ignored", 7, "007"},
        // Dates: 0 blank, -1 the fixed date, -2 the raw text, else the UTC date.
        FormatCase{"DATE", 8, 0, "", 0, "        "}, FormatCase{"DATE", 8, 0, "", -1, "00010101"},
        FormatCase{"DATE", 8, 0, "2024", -2, "00002024"}, FormatCase{"DATE", 8, 0, "", k20240105, "20240105"},
        FormatCase{"DATE", 8, 0, "", k20240105 + 86399.5, "20240105"},
        FormatCase{"DATE", 10, 0, "", k20240105, "0020240105"}, FormatCase{"DATE", 8, 0, "", -86400, "19691231"},
        FormatCase{"DATETIME", 20, 0, "", k20240105, "2024-01-05T00:00:00Z"},
        FormatCase{"DATETIME", 25, 0, "", k20240105 + 3723, "2024-01-05T01:02:03Z     "},
        FormatCase{"DATETIME", 20, 0, "", 0, "                    "},
        FormatCase{"DATETIME", 20, 0, "x", -1, "00000000000000010101"}));

// A value wider than its field would shift every later byte of the record:
// it is refused, and nothing is appended.
TEST(FieldFormat, RefusesValuesThatDoNotFit) {
  struct Case {
    const char* type;
    int width;
    int precision;
    const char* text;
    double number;
  };
  const Case cases[] = {
      {"N", 5, 2, "", 123456.78},          // 12345678
      {"N", 5, 0, "", 1234567},            // no longer cut to 12345
      {"N", 5, 0, "", -12345},             // the sign needs a place too
      {"N", 5, 0, "", 1e300},              // beyond 64 bits
      {"N", 5, 2, "", std::nan("")},       // no number at all
      {"N", 5, 2, "", std::numeric_limits<double>::infinity()},
      {"ZAN", 5, 0, "1234567", 0},         // zero-filled text is not cut
      {"ZAN", 5, 0, "ABCDEFG", 1},         //
      {"DATE", 8, 0, "123456789", -2},     // raw text
      {"DATE", 6, 0, "", k20240105},       // the year needs four places
      {"DATE", 7, 0, "", -1},              // 00010101
      {"DATETIME", 19, 0, "", k20240105},  // 20 characters
      {"DATE", 8, 0, "", 1e300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text + " " + std::to_string(c.number));
    auto field = Make(c.type, c.width, c.precision);
    field->setValue(FieldValue{c.text, c.number});
    std::string record = "kept";
    try {
      field->format(record);
      ADD_FAILURE() << "formatted as " << record;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("does not fit field F"), std::string::npos) << e.what();
    }
    EXPECT_EQ(record, "kept");
  }
}

// The number of a numeric field as printf's "%0*lld" spells it, or nothing
// when that is wider than the field: n is the value truncated (precision 0)
// or scaled and rounded half away from zero at the last implied decimal.
std::optional<std::string> PrintedNumber(double value, int width, int precision) {
  const double scaled = precision <= 0 ? value : value * std::pow(10.0, precision + 1.0);
  if (!(std::fabs(scaled) < 9.2e18)) return std::nullopt;
  long long n = static_cast<long long>(scaled);
  if (precision > 0) n = n / 10 + (n % 10) / 5;
  char text[64];
  std::snprintf(text, sizeof text, "%0*lld", width, n);
  if (static_cast<int>(std::strlen(text)) > width) return std::nullopt;
  return std::string(text);
}

// The date of a date field as gmtime and printf's "%0*d%02d%02d" give it.
std::optional<std::string> PrintedDate(double value, int width) {
  const auto seconds = static_cast<std::time_t>(value);
  std::tm parts{};
  if (::gmtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%0*d%02d%02d", width - 4, parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  if (static_cast<int>(std::strlen(text)) > width) return std::nullopt;
  return std::string(text);
}

// The field's text through format and through the record writer's
// writeValue, which must agree; nothing when the value is refused.
std::optional<std::string> Formatted(MDField& field, double value) {
  std::optional<std::string> formatted;
  try {
    formatted = Format(field, "", value);
  } catch (const std::runtime_error&) {
  }
  std::string written(static_cast<std::size_t>(field.width()), '?');
  try {
    field.writeValue(FieldValue{"", value}, written.data());
    EXPECT_EQ(formatted, written);
  } catch (const std::runtime_error&) {
    EXPECT_EQ(formatted, std::nullopt);
  }
  return formatted;
}

TEST(FieldFormat, NumbersAndDatesAreWhatPrintfGives) {
  std::mt19937_64 random(20240105);
  for (int i = 0; i < 20000; ++i) {
    const int width = 1 + static_cast<int>(random() % 20);
    const int precision = static_cast<int>(random() % 7);
    const int digits = static_cast<int>(random() % 20);
    const double value = (static_cast<double>(random() % 2000001) - 1000000.0) * std::pow(10.0, digits - 10);
    SCOPED_TRACE("N(" + std::to_string(width) + "," + std::to_string(precision) + ") " + std::to_string(value));
    auto number = Make("N", width, precision);
    EXPECT_EQ(Formatted(*number, value), PrintedNumber(value, width, precision));
  }
  for (int i = 0; i < 20000; ++i) {
    const int width = 5 + static_cast<int>(random() % 11);
    const double seconds = static_cast<double>(static_cast<long long>(random() % 40000000000ULL) - 5000000000LL);
    if (seconds >= -2 && seconds <= 0) continue;  // the values with a meaning of their own
    SCOPED_TRACE("DATE(" + std::to_string(width) + ") " + std::to_string(seconds));
    auto date = Make("DATE", width);
    EXPECT_EQ(Formatted(*date, seconds), PrintedDate(seconds, width));
  }
}

// Dates of the years 1 to 9999 take a quicker conversion; it gives every
// day what the general one gives, and the days around the range take the
// general one.
TEST(Calendar, TheQuickConversionGivesEveryDayTheSameDate) {
  for (std::int64_t days = -719162 - 3; days <= 2932896 + 3; ++days) {
    const CivilDate quick = FastCivilFromDays(days);
    const CivilDate general = CivilFromDays(days);
    if (quick.year != general.year || quick.month != general.month || quick.day != general.day) {
      FAIL() << days << ": " << quick.year << "-" << quick.month << "-" << quick.day << " instead of " << general.year
             << "-" << general.month << "-" << general.day;
    }
  }
}

// Eight digits made in the lanes of one word: every four-digit half, each
// next to others, and random numbers, as printf's "%08u" spells them.
TEST(NumberText, EightDigitWordsAreWhatPrintfGives) {
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t half = 0; half < 10000; ++half) {
    numbers.insert(numbers.end(), {half, half * 10000, half * 10000 + 9999 - half, half * 10000 + half});
  }
  std::mt19937 random(20240107);
  for (int i = 0; i < 100000; ++i) numbers.push_back(random() % 100000000);
  for (const std::uint32_t number : numbers) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08u", number);
    const std::uint64_t word = EightDigitChars(number);
    char chars[8];
    std::memcpy(chars, &word, sizeof chars);
    if (std::string(chars, 8) != expected) FAIL() << number << " gives " << std::string(chars, 8);
  }
}

// Fixed-width digits of every width from 1 to 16 with the numbers at the
// edges of each power of ten and random ones, written between guard bytes
// that stay untouched.
TEST(NumberText, FixedDigitsAreWhatPrintfGivesAndStayInTheirWidth) {
  std::mt19937_64 random(20240108);
  for (int width = 1; width <= kMaxFixedDigits; ++width) {
    const std::uint64_t limit = kPowersOfTen[width];
    std::vector<std::uint64_t> numbers = {0, 1, limit - 1, limit / 2, limit - limit / 10};
    for (int power = 1; power < width; ++power) {
      numbers.push_back(kPowersOfTen[power] - 1);
      numbers.push_back(kPowersOfTen[power]);
      numbers.push_back(kPowersOfTen[power] + 1);
    }
    for (int i = 0; i < 2000; ++i) numbers.push_back(random() % limit);
    for (const std::uint64_t number : numbers) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*llu", width, static_cast<unsigned long long>(number));
      std::string bytes(static_cast<std::size_t>(width) + 32, '#');
      PutFixedDigits(bytes.data() + 16, number, width);
      ASSERT_EQ(bytes, std::string(16, '#') + expected + std::string(16, '#')) << width << " " << number;
    }
  }
}

// Every day of the years 1 to 9999, at a different second of the day each
// time, as "yyyymmdd" of the general calendar conversion; the seconds just
// outside those years are left to the general conversion.
TEST(Calendar, EightCharDatesOfEveryDayAreThoseOfTheGeneralConversion) {
  std::int64_t second = 0;
  for (std::int64_t days = kFirstQuickDay; days <= kLastQuickDay; ++days) {
    const CivilDate date = CivilFromDays(days);
    const char expected[8] = {
        static_cast<char>('0' + date.year / 1000),    static_cast<char>('0' + date.year / 100 % 10),
        static_cast<char>('0' + date.year / 10 % 10), static_cast<char>('0' + date.year % 10),
        static_cast<char>('0' + date.month / 10),     static_cast<char>('0' + date.month % 10),
        static_cast<char>('0' + date.day / 10),       static_cast<char>('0' + date.day % 10)};
    second = (second + 7919) % kSecondsPerDay;
    char text[10] = "#########";
    if (!PutEightCharDate(text + 1, days * kSecondsPerDay + second) ||
        std::string(text + 1, 8) != std::string(expected, 8) || text[0] != '#' || text[9] != '\0') {
      FAIL() << days << " gives " << text << " instead of " << std::string(expected, 8);
    }
  }
  char text[8];
  for (const std::int64_t outside :
       {kFirstQuickDay * kSecondsPerDay - 1, (kLastQuickDay + 1) * kSecondsPerDay,
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_FALSE(PutEightCharDate(text, outside)) << outside;
  }
}

// The date writer that keeps the year it wrote last gives what the
// conversion gives: every day of the years 1 to 9999 forwards and
// backwards (each year kept in turn, entered at its first and its last
// day), and random days of far-apart years (a new year almost every time).
TEST(Calendar, DatesWrittenWithTheYearKeptAreThoseOfTheConversion) {
  std::vector<std::int64_t> days;
  for (std::int64_t day = kFirstQuickDay; day <= kLastQuickDay; ++day) days.push_back(day);
  for (std::int64_t day = kLastQuickDay; day >= kFirstQuickDay; --day) days.push_back(day);
  std::mt19937_64 random(20240109);
  for (int i = 0; i < 200000; ++i) {
    days.push_back(kFirstQuickDay + static_cast<std::int64_t>(random() % (kLastQuickDay - kFirstQuickDay + 1)));
  }
  EightCharDateMemory memory;
  std::int64_t second = 0;
  for (const std::int64_t day : days) {
    second = (second + 7919) % kSecondsPerDay;
    const std::int64_t seconds = day * kSecondsPerDay + second;
    char expected[8];
    ASSERT_TRUE(PutEightCharDate(expected, seconds));
    char text[10] = "#########";
    memory.put(text + 1, seconds);
    if (std::string(text + 1, 8) != std::string(expected, 8) || text[0] != '#' || text[9] != '\0') {
      FAIL() << day << " gives " << text << " instead of " << std::string(expected, 8);
    }
  }
}

TEST(FieldRead, NumbersTakeTheirImpliedDecimals) {
  auto field = Make("N", 5, 2);
  field->readText("01234");
  EXPECT_DOUBLE_EQ(field->getNumber(), 12.34);
  EXPECT_EQ(field->getString(), "01234");
  field->readText("-0123");
  EXPECT_DOUBLE_EQ(field->getNumber(), -1.23);
  field->readText("  123");  // blanks before the number or after it are no part of it
  EXPECT_DOUBLE_EQ(field->getNumber(), 1.23);
  auto whole = Make("N", 5, 0);
  whole->readText("12   ");
  EXPECT_DOUBLE_EQ(whole->getNumber(), 12);
}

// The library writes an empty number as blanks; it reads them back as the
// empty value.
TEST(FieldRead, BlankNumberIsTheEmptyValue) {
  for (int precision : {0, 2}) {
    auto field = Make("N", 5, precision);
    field->setValue(FieldValue{"", 7});
    field->readText("     ");
    EXPECT_EQ(field->getNumber(), -1.0);
    EXPECT_EQ(field->getString(), "     ");
  }
}

TEST(FieldRead, TextWithoutNumberIsRefusedAndKeepsTheValue) {
  struct Case {
    int width;
    int precision;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {5, 2, "ABCDE", "invalid stold argument"},
      {2, 3, "12", "invalid string position"},
      {6, 0, "1e9999", "stold argument out of range"},
      {5, 0, "", "invalid stold argument"},
      // A written number is its digits: other characters after them are a
      // damaged field, not a number followed by a note.
      {8, 2, "00012xyz", "not a number: \"00012xyz\""},
      {5, 0, "12 34", "not a number: \"12 34\""},
  };
  for (const Case& c : cases) {
    auto field = Make("N", c.width, c.precision);
    field->setValue(FieldValue{"", 42});
    try {
      field->readText(c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(field->getNumber(), 42);
  }
}

TEST(FieldRead, TextKindsKeepTheTextUntrimmed) {
  auto field = Make("A", 5);
  field->readText("AB   ");
  EXPECT_EQ(field->getString(), "AB   ");
  EXPECT_EQ(field->getNumber(), 0.0);
}

// Dates read from a file hold the same kind of value that the host writes
// (seconds since 1970), so what is read is written back unchanged.
TEST(FieldRead, DatesKeepOneRepresentation) {
  auto date = Make("DATE", 8);
  date->readText("20240105");
  EXPECT_EQ(date->getNumber(), k20240105);
  EXPECT_EQ(date->getString(), "20240105");

  auto stamp = Make("DATETIME", 25);
  stamp->readText("2024-01-05T10:00:00Z     ");
  EXPECT_EQ(stamp->getNumber(), k20240105 + 36000);

  struct Case {
    const char* type;
    int width;
    const char* text;
    double value;  // -2: kept as raw text
  };
  const Case cases[] = {
      {"DATE", 8, "        ", 0},     {"DATE", 8, "00010101", -1},    {"DATE", 8, "00002024", -2},
      {"DATE", 8, "19700101", -2},    {"DATE", 8, "2024XX05", -2},    {"DATE", 8, "20240230", -2},
      {"DATE", 8, "  2024  ", -2},    {"DATE", 10, "0020240105", k20240105},
      {"DATE", 8, "19691231", -86400}, {"DATETIME", 20, "00000000000000010101", -1},
      {"DATETIME", 20, "2024-01-05T24:00:00Z", -2}, {"DATETIME", 20, "garbage             ", -2},
      {"DATETIME", 20, " 999-01-01T00:00:00Z", -30641760000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto field = Make(c.type, c.width);
    field->readText(c.text);
    EXPECT_EQ(field->getNumber(), c.value);
    EXPECT_EQ(field->getString(), c.text);
  }
}

TEST(FieldRead, ReadsItsWidthAtTheOffsetAndRefusesAShortField) {
  testkit::TempDir dir;
  const std::string path = dir.WriteFile("t.seg", "xxx0123456789");
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  auto field = Make("N", 5, 2);
  field->read(fd, 3, path);
  EXPECT_DOUBLE_EQ(field->getNumber(), 12.34);
  EXPECT_THROW(field->read(fd, 10, path), std::runtime_error);
  EXPECT_DOUBLE_EQ(field->getNumber(), 12.34);
  auto text = Make("A", 6);
  text->read(fd, 0, path);
  EXPECT_EQ(text->getString(), "xxx012");
  ::close(fd);
}

TEST(CreateField, TypeTextsSelectTheKind) {
  struct Case {
    const char* type;
    int precision;
    const char* kind;
  };
  const Case cases[] = {
      {"A", 0, "A"},         {"AN", 0, "AN"},          {"an", 0, "AN"},        {"", 0, "AN"},
      {"X", 0, "AN"},        {"ZAN", 0, "AN - ZeroFill"}, {"N", 2, "N"},       {"DATE", 3, "AN - DATE"},
      {"DATETIME", 0, "AN - DATETIME"},
  };
  for (const Case& c : cases) {
    auto field = createField("name", c.type, 8, c.precision);
    ASSERT_NE(field, nullptr) << c.type;
    EXPECT_STREQ(field->typeName(), c.kind) << c.type;
    EXPECT_EQ(field->name(), "name");
    EXPECT_EQ(field->width(), 8);
    if (auto* numeric = dynamic_cast<MDNumericField*>(field.get())) {
      EXPECT_EQ(numeric->precision(), std::string(c.type) == "N" ? c.precision : 0) << c.type;
    }
  }
}

TEST(CreateField, RefusesWidthsOutsideWhatTheKindHolds) {
  EXPECT_EQ(createField("f", "A", 0, 0), nullptr);
  EXPECT_EQ(createField("f", "A", -5, 0), nullptr);
  EXPECT_EQ(createField("f", "A", 1536, 0), nullptr);
  EXPECT_NE(createField("f", "A", 1535, 0), nullptr);
  EXPECT_EQ(createField("f", "N", 68, 0), nullptr);
  EXPECT_NE(createField("f", "N", 67, 0), nullptr);
  EXPECT_EQ(createField("f", "DATE", 16, 0), nullptr);
  EXPECT_EQ(createField("f", "DATETIME", 32, 0), nullptr);
  EXPECT_NE(createField("f", "DATETIME", 31, 0), nullptr);
}

TEST(MDFieldName, ComparesIgnoringLetterCase) {
  auto field = createField("mdfTxtString", "A", 512, 0);
  EXPECT_TRUE(field->nameEquals("MDFTXTSTRING"));
  EXPECT_TRUE(field->nameEquals("mdftxtstring"));
  EXPECT_FALSE(field->nameEquals("mdfTxtStrings"));
  EXPECT_FALSE(field->nameEquals("mdfTxtStrin"));
}

}  // namespace
}  // namespace ferrolin
