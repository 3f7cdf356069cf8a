// The record writer: every value it writes is the text its field object
// formats, each field in its own bytes, and a value the field refuses is
// refused with the field's error.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "line_buffer.h"
#include "page_end_text.h"
#include "record_writer.h"
#include "table_fixtures.h"
#include "tables.h"
#include "testing/tempdir.h"

namespace ferrolin {
namespace {

// The field object's own text of a value, or nothing when it refuses it.
std::optional<std::string> FieldText(MDField& field, const FieldValue& value) {
  field.setValue(value);
  std::string text;
  try {
    field.format(text);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  return text;
}

// What the writer of one field appends after lines already pending, or
// nothing when it raises the field's error. The lines before stay as they
// were; a refused record leaves nothing behind.
std::optional<std::string> WrittenText(const std::vector<std::unique_ptr<MDField>>& one, const FieldValue& value) {
  RecordWriter writer;
  writer.build(one);
  const auto width = static_cast<std::size_t>(one.front()->width());
  EXPECT_EQ(writer.fieldBytes(), width);
  const std::string before(32, '#');
  LineBuffer lines;
  lines.append(before);
  std::optional<std::string> written;
  try {
    writer.appendLine(&value, lines);
    const std::string_view line(lines.data() + before.size(), lines.size() - before.size());
    EXPECT_EQ(line.size(), width + 2);
    EXPECT_EQ(line.substr(width), "\r\n");
    written = std::string(line.substr(0, width));
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("does not fit field"), std::string::npos) << e.what();
    EXPECT_EQ(lines.size(), before.size());
  }
  EXPECT_EQ(std::string_view(lines.data(), before.size()), before);
  return written;
}

struct WriterKind {
  const char* type;
  int maxWidth;
};

// Texts of every length around the widths, digits and not (the bytes next
// to the digits in every part of a word), and numbers of
// every size, negative ones and the values with a meaning of their own.
TEST(RecordWriter, WritesWhatTheFieldFormats) {
  const WriterKind kinds[] = {{"A", 40}, {"AN", 40}, {"ZAN", 40}, {"N", 20}, {"DATE", 15}, {"DATETIME", 25}};
  const char* const texts[] = {"", "7", "42", "ABC", "12A", "0123456", "12345678", "1234567890123456",
                               "1/", ":2", "123456/", "1234567:", "/2345678", "1234567890A23",
                               "123456789012345\xB9", "0\x7F" "0",
                               "Segment 17 of the job", "12345678901234567890123456789012345678901234",
                               "a text well beyond forty characters, to be cut somewhere"};
  const double specials[] = {0.0, -1.0, -2.0, 1.0, -0.5, 0.125, 1704412800.0, 1704412800.0 + 86399.5, -86400.0,
                             253402300799.0, 253402300800.0, 1e300, std::nan(""),
                             std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(20240106);
  for (const WriterKind& kind : kinds) {
    for (int width = 1; width <= kind.maxWidth; ++width) {
      for (int precision = 0; precision <= (kind.type == std::string("N") ? 6 : 0); ++precision) {
        std::vector<std::unique_ptr<MDField>> one;
        one.push_back(createField("F", kind.type, width, precision));
        ASSERT_NE(one.front(), nullptr);
        std::vector<FieldValue> values;
        for (const char* text : texts) {
          values.push_back({text, 0.0});
          values.push_back({text, 1.0});
        }
        values.push_back({nullptr, 0.0});
        values.push_back({nullptr, 3.0});
        for (double number : specials) values.push_back({"2024", number});
        for (int i = 0; i < 40; ++i) {
          const double digits = static_cast<double>(random() % 20) - 6.0;
          const double sign = random() % 2 == 0 ? 1.0 : -1.0;
          values.push_back({"", sign * static_cast<double>(random() % 100000) * std::pow(10.0, digits)});
        }
        for (const FieldValue& value : values) {
          SCOPED_TRACE(std::string(kind.type) + "(" + std::to_string(width) + "," + std::to_string(precision) + ") \"" +
                       (value.text != nullptr ? value.text : "(null)") + "\" " + std::to_string(value.number));
          EXPECT_EQ(WrittenText(one, value), FieldText(*one.front(), value));
        }
      }
    }
  }
}

// Texts of every length up to past the widths, whose last byte is the last
// readable one or lies up to three blocks of 16 before it: the writer
// reads no byte past a text's end and gives the field object's text.
TEST(RecordWriter, TextsEndingAtTheEndOfReadableMemoryAreWhatTheFieldFormats) {
  const char* const types[] = {"A", "AN", "ZAN"};
  const int widths[] = {1, 4, 8, 15, 16, 17, 25, 31, 32, 33, 40};
  const std::size_t gaps[] = {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48};
  const std::string letters = "Segment 17 of the job, written out to forty-two bytes";
  test::PageEndText page;
  for (const char* type : types) {
    for (int width : widths) {
      std::vector<std::unique_ptr<MDField>> one;
      one.push_back(createField("F", type, width, 0));
      for (std::size_t length = 0; length <= 42; ++length) {
        for (const bool digits : {false, true}) {
          const std::string text = digits ? std::string(length, '7') : letters.substr(0, length);
          for (std::size_t gap : gaps) {
            SCOPED_TRACE(std::string(type) + "(" + std::to_string(width) + ") \"" + text + "\" gap " +
                         std::to_string(gap));
            const FieldValue value{page.Place(text, gap), 0.0};
            EXPECT_EQ(WrittenText(one, value), FieldText(*one.front(), value));
          }
        }
      }
    }
  }
}

// Texts right behind memory that cannot be read: from the readable page's
// first byte (the long way), one and 16 bytes into it (blocks loaded from
// the text on) and ending at its end, of every length up to past the
// widths, digits and not. A load that reaches before the text or past its
// page faults; the writer gives the field object's text.
TEST(RecordWriter, TextsStartingAPageAreWhatTheFieldFormats) {
  test::PageEndText page;
  const struct {
    const char* where;
    const char* (*place)(test::PageEndText&, std::string_view);
  } placements[] = {
      {"first byte", [](test::PageEndText& p, std::string_view text) { return p.PlaceAtPageStart(text, 0); }},
      {"second byte", [](test::PageEndText& p, std::string_view text) { return p.PlaceAtPageStart(text, 1); }},
      {"byte 16", [](test::PageEndText& p, std::string_view text) { return p.PlaceAtPageStart(text, 16); }},
      {"ending at the end", [](test::PageEndText& p, std::string_view text) { return p.Place(text, 0); }},
  };
  for (const auto& placement : placements) {
    for (const char* type : {"A", "AN", "ZAN"}) {
      for (int width : {1, 8, 16, 17, 32, 33}) {
        std::vector<std::unique_ptr<MDField>> one;
        one.push_back(createField("F", type, width, 0));
        for (std::size_t length = 0; length <= 34; ++length) {
          for (const char fill : {'7', 'x'}) {
            for (const double number : {0.0, 1.0}) {
              const std::string text(length, fill);
              SCOPED_TRACE(std::string(placement.where) + " " + type + "(" + std::to_string(width) + ") \"" + text +
                           "\" " + std::to_string(number));
              const FieldValue value{placement.place(page, text), number};
              EXPECT_EQ(WrittenText(one, value), FieldText(*one.front(), value));
            }
          }
        }
      }
    }
  }
}

// Numbers and dates next to the bounds of the writer's one-comparison
// forms: the last value that fits each width (after the rounding of the
// implied decimals), the first that does not, the counts around eight
// digits, and the seconds around the years 1 to 9999, written as the
// field objects write them.
TEST(RecordWriter, ValuesAtTheBoundsOfTheQuickFormsAreWhatTheFieldFormats) {
  for (int width = 1; width <= 20; ++width) {
    for (int precision = 0; precision <= 4; ++precision) {
      std::vector<std::unique_ptr<MDField>> one;
      one.push_back(createField("F", "N", width, precision));
      const double unit = std::pow(10.0, -precision);
      const double top = std::pow(10.0, width - precision);  // the first value too wide once rounded
      const double values[] = {top, top - unit / 2, top - unit / 2 - unit / 8, top - unit, std::nextafter(top, 0.0),
                               top + unit, -0.0, unit / 2, unit / 2 - unit / 8, -unit / 2, -unit / 2 - unit / 8,
                               -top + unit, 0.9999999, 1.0,
                               // around eight digits, where the digits of wider fields are made in two parts
                               99999999.0 * unit, 100000000.0 * unit, 100000001.0 * unit, 99999999.5 * unit};
      for (const double value : values) {
        SCOPED_TRACE("N(" + std::to_string(width) + "," + std::to_string(precision) + ") " + std::to_string(value));
        const FieldValue field{"", value};
        EXPECT_EQ(WrittenText(one, field), FieldText(*one.front(), field));
      }
    }
  }
  constexpr double kFirst = -62135596800.0;  // 0001-01-01 00:00:00
  constexpr double kEnd = 253402300800.0;    // 10000-01-01 00:00:00
  for (int width : {7, 8, 9}) {
    std::vector<std::unique_ptr<MDField>> one;
    one.push_back(createField("F", "DATE", width, 0));
    for (const double value : {kFirst, kFirst - 0.5, kFirst - 1, kFirst + 0.5, kEnd - 1, kEnd - 0.5, kEnd, kEnd + 1, -3.0,
                               -2.5, -2.0, -1.5, -1.0, -0.5, -0.0, 0.5, 1.0, -86400.5, 951782400.0, 951868799.9}) {
      SCOPED_TRACE("DATE(" + std::to_string(width) + ") " + std::to_string(value));
      for (const char* text : {"", "20240105"}) {
        const FieldValue field{text, value};
        EXPECT_EQ(WrittenText(one, field), FieldText(*one.front(), field));
      }
    }
  }
}

// A field written with stores that reach past its end keeps the bytes of
// the fields after it: each kind and width between one-byte fields (one
// taken quickly, one through its field object), the whole line as the
// field objects format it.
TEST(RecordWriter, EachFieldLeavesItsNeighboursTheirBytes) {
  const WriterKind kinds[] = {{"A", 40}, {"ZAN", 40}, {"N", 20}, {"DATE", 15}};
  const char* const texts[] = {"", "7", "123456789", "Segment 17 of the job"};
  const double numbers[] = {0.0, -1.0, 7.0, 123456789.0, 1704412800.0};
  for (const WriterKind& kind : kinds) {
    for (int width = 1; width <= kind.maxWidth; ++width) {
      for (int precision : {0, 2}) {
        if (precision != 0 && kind.type != std::string("N")) continue;
        std::vector<std::unique_ptr<MDField>> fields;
        fields.push_back(createField("Before", "A", 1, 0));
        fields.push_back(createField("F", kind.type, width, precision));
        fields.push_back(createField("After", "A", 1, 0));
        fields.push_back(createField("Last", "DATETIME", 16, 0));  // always through its field object
        RecordWriter writer;
        writer.build(fields);
        for (const char* text : texts) {
          for (double number : numbers) {
            const FieldValue values[] = {{"<", 0.0}, {text, number}, {">", 0.0}, {"", 0.0}};
            std::string expected;
            bool refused = false;
            for (std::size_t i = 0; i < fields.size(); ++i) {
              const auto own = FieldText(*fields[i], values[i]);
              refused = refused || !own.has_value();
              if (own) expected += *own;
            }
            SCOPED_TRACE(std::string(kind.type) + "(" + std::to_string(width) + "," + std::to_string(precision) +
                         ") \"" + text + "\" " + std::to_string(number));
            LineBuffer lines;
            try {
              writer.appendLine(values, lines);
              EXPECT_FALSE(refused);
              EXPECT_EQ(std::string_view(lines.data(), lines.size()), expected + "\r\n");
            } catch (const std::runtime_error&) {
              EXPECT_TRUE(refused);
              EXPECT_EQ(lines.size(), 0u);
            }
          }
        }
      }
    }
  }
}

// One writer keeps the year of the dates it wrote last in each date field:
// records whose dates step over the ends of years and leap days, go back
// to earlier years, alternate between two years in two fields, and mix in
// the values the field objects settle (blank, first day, raw text), give
// the lines the field objects format.
TEST(RecordWriter, DatesOfChangingYearsAreWhatTheFieldFormats) {
  std::vector<std::unique_ptr<MDField>> fields;
  fields.push_back(createField("Mailed", "DATE", 8, 0));
  fields.push_back(createField("Due", "DATE", 8, 0));
  RecordWriter writer;
  writer.build(fields);
  constexpr double kDay = 86400.0;
  constexpr double k20231231 = 1703980800.0;
  constexpr double k19000228 = -2203977600.0;
  std::vector<double> dates;
  for (double day = -3; day <= 430; ++day) dates.push_back(k20231231 + day * kDay + 3600.0);  // 2023-12-28 to 2025-03
  for (double day = -2; day <= 2; ++day) dates.push_back(k19000228 + day * kDay);  // 1900 is no leap year
  for (const double seconds : {951782400.0, 951868800.0, 951955200.0, -62135596800.0, 253402300799.0,
                               k20231231, 0.0, k20231231 + kDay, -1.0, k20231231 - 365 * kDay, -2.0, k20231231}) {
    dates.push_back(seconds);  // 2000-02-29 (a leap day), the first and last days written, blanks and raw texts
  }
  std::vector<std::array<FieldValue, 2>> records;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    records.push_back({FieldValue{"20240105", dates[i]}, FieldValue{"20240105", dates[dates.size() - 1 - i]}});
  }
  LineBuffer lines;
  for (const auto& values : records) {
    const std::string expected = *FieldText(*fields[0], values[0]) + *FieldText(*fields[1], values[1]) + "\r\n";
    lines.clear();
    writer.appendLine(values.data(), lines);
    ASSERT_EQ(std::string_view(lines.data(), lines.size()), expected)
        << std::to_string(values[0].number) << " " << std::to_string(values[1].number);
  }
}

// A line that fills a new buffer's first allocation exactly: the stores
// past its last field stay inside the buffer's memory (checked by the
// address sanitizer).
TEST(RecordWriter, ALineAsLongAsTheBufferStaysInsideIt) {
  std::vector<std::unique_ptr<MDField>> fields;
  fields.push_back(createField("A", "A", 1535, 0));
  fields.push_back(createField("B", "A", 1535, 0));
  fields.push_back(createField("C", "A", 1023, 0));
  fields.push_back(createField("D", "N", 1, 0));
  RecordWriter writer;
  writer.build(fields);
  ASSERT_EQ(writer.fieldBytes() + kRecordTerminator.size(), 4096u);
  const FieldValue values[] = {{"x", 0.0}, {"", 0.0}, {"y", 0.0}, {"", 7.0}};
  LineBuffer lines;
  writer.appendLine(values, lines);
  const std::string_view line(lines.data(), lines.size());
  ASSERT_EQ(line.size(), 4096u);
  EXPECT_EQ(line.substr(0, 2), "x ");
  EXPECT_EQ(line.substr(3070, 2), "y ");
  EXPECT_EQ(line.substr(4093), "7\r\n");
}

// A table without fields takes records without values: each line is the
// terminator alone, whether the lines have room for it or must grow, and
// the counted form tallies it.
TEST(RecordWriter, ARecordOfNoFieldsIsItsTerminator) {
  RecordWriter writer;
  writer.build({});
  for (const bool withRoom : {false, true}) {
    SCOPED_TRACE(withRoom ? "room" : "no room");
    LineBuffer lines;
    TableLines table;
    if (withRoom) {
      lines.extend(0, 64);
      table.pending.extend(0, 64);
    }
    writer.appendLine(nullptr, lines);
    EXPECT_EQ(std::string_view(lines.data(), lines.size()), "\r\n");
    EXPECT_EQ(writer.appendCountedLine(nullptr, table, []() noexcept {}), 0);
    EXPECT_EQ(std::string_view(table.pending.data(), table.pending.size()), "\r\n");
    EXPECT_EQ(table.pendingCount, 1);
    EXPECT_EQ(table.recordCount, 1);
  }
}

// A table's records follow its fields as they are when each is written.
TEST(RecordWriter, FollowsTheFieldsOfTheTable) {
  testkit::TempDir dir;
  auto table = test::MakeTable("MDTSEG", "seg", {{"Code", "ZAN", 4}, {"Name", "A", 6}, {"Day", "DATE", 8}});
  table->setBasePath(dir.Join("JOB1"));
  table->open("w+");
  const FieldValue first[] = {{"12", 0}, {"Smith", 0}, {"", 1704412800.0}};
  table->writeRecord(first);
  table->removeField("Name");
  const FieldValue second[] = {{"7", 0}, {"", -1.0}};
  table->writeRecord(second);
  table->addField(createField("Count", "N", 3, 0), "Code");
  const FieldValue third[] = {{"ABC", 0}, {"", 5.0}, {"", 0.0}};
  table->writeRecord(third);
  table->close();
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.seg")),
            "0012Smith 20240105\r\n000700010101\r\nABC 005        \r\n");
}

}  // namespace
}  // namespace ferrolin
