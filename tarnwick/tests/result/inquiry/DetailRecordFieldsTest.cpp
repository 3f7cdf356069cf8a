// The OCR detail record of a finished lookup: its address fields by record
// type, every field within its width, the fraction after a house number,
// the readings of the lines above the delivery line and the reading modes.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/bfbuf.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/inquiry/detail_record.h"
#include "result/inquiry/ocr_detail_record_stage.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// An engine whose input is one block (given top line first; the bottom
// line becomes line 0) and whose current result is its own.
class DetailEngine {
 public:
  explicit DetailEngine(const std::vector<std::string>& block) {
    // The engine works on this object's own result through the pointer, so a test can fill
    // e.result after construction and the next Format call sees it. The pointer is to a member, so
    // a DetailEngine has to stay where it was built.
    engine.lookupContext.currentResult = &result;
    InputLines lines;
    AddLines(lines, std::vector<std::string>(block.rbegin(), block.rend()));
    engine.TextTable().Reset();
    scanned = engine.Candidates().ScanLines(lines);
  }
  // Formats the current result as the given record type and returns all bytes of the record as a
  // string, zero bytes included. It can be called repeatedly on one engine, since each call starts
  // with a new record.
  std::string Format(int recordType, int mode = 0) {
    engine.Bfbuf().match.record_type_code = recordType;
    DetailRecord record;
    // The record starts full of 'x', so a byte the stage neither writes nor blanks shows up in the
    // comparisons instead of passing as a blank.
    record.bytes.fill('x');
    EXPECT_EQ(engine.OcrDetail().FormatOutputFields(record, mode), 0);
    return std::string(record.bytes.data(), record.bytes.size());
  }
  // The word of a line counted from its first word in reading order.
  const WordAlternative& Word(int line, int fromLeft) {
    // A group stores its words last first, so the first word in reading order is at wordCount - 1.
    // For "12 1/2 MAIN ST" with four words, fromLeft 1 gives index 2, the word "1/2". fromLeft
    // must be below wordCount.
    const ::WordGroup& group = engine.TextTable().groups[static_cast<std::size_t>(line)];
    return group.words[static_cast<std::size_t>(group.wordCount - 1 - fromLeft)];
  }

  // Members are built in this order and destroyed in reverse: the options object exists before the
  // engine and outlives it.
  SavedOptions options;
  ZIP5 engine;
  LookupResult result;
  bool scanned = false;
};

std::string DetailText(const std::string& record, DetailField field) {
  return record.substr(field.position, field.width);
}

// The text must not be longer than width: the difference is unsigned, so a longer text would ask
// for a huge number of blanks.
std::string BlankPadded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Everything outside the listed fields is blank.
void ExpectBlankOutside(const std::string& record, const std::vector<DetailField>& written) {
  // Each field covers position up to, but not including, position + width. A zero byte is not a
  // blank, so a field that ends in one has to be listed with that byte counted.
  for (std::size_t k = 0; k < record.size(); ++k) {
    bool inside = false;
    for (const DetailField& f : written) inside = inside || (k >= f.position && k < f.position + f.width);
    if (!inside) {
      EXPECT_EQ(record[k], ' ') << "byte " << k;
    }
  }
}

const std::vector<std::string> kStreetBlock = {"ACME SUPPLY", "JOHN SMITH", "123 MAIN ST APT 4", "PITTSBURGH PA 15201"};

// Types 35 and 37 put fixed words where the street name goes, whatever the result's streetName
// holds; the zero byte that ends the words is part of the record.
TEST(DetailRecordFieldsTest, AGeneralDeliveryMatchWritesItsWordsWithTheirZeroByte) {
  DetailEngine e({"JOHN SMITH", "GENERAL DELIVERY", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  e.result.chosenLineIndex = 1;
  e.result.SetZip(15201);
  e.result.assignedCodes.zip4 = 9999;
  const std::string record = e.Format(35);
  // The sixteen letters and blanks plus the zero byte take bytes 80 to 96; the remaining 11 bytes
  // of the 28-byte street name field, 97 to 107, are blank.
  EXPECT_EQ(record.substr(80, 17), std::string("GENERAL DELIVERY") + '\0');
  EXPECT_EQ(record.substr(97, 11), std::string(11, ' '));
  EXPECT_EQ(DetailText(record, detail_fields::kZip), "15201");
  EXPECT_EQ(DetailText(record, detail_fields::kAddon), "9999");
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][0]), BlankPadded("JOHN SMITH", 60));
  ExpectBlankOutside(record, {{80, 17}, detail_fields::kZip, detail_fields::kAddon, {143, 10}});

  // "POSTMASTER" is shorter than the words before it, so the 17 blanks after its zero byte also
  // show that nothing of the earlier text is left.
  const std::string postmaster = e.Format(37);
  EXPECT_EQ(postmaster.substr(80, 11), std::string("POSTMASTER") + '\0');
  EXPECT_EQ(postmaster.substr(91, 17), std::string(17, ' '));
}

// The box number goes into the primary number field, not the secondary one, and "PO BOX" is
// written as the street name. The add-on 12 is filled with zeros to "0012".
TEST(DetailRecordFieldsTest, APoBoxMatchWritesTheBoxNumberLeftAligned) {
  DetailEngine e({"JOHN SMITH", "PO BOX 12", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.streetName, "PO BOX");
  SetFixedText(e.result.numberText, "12");
  e.result.poBoxValue = 1;
  e.result.SetZip(15201);
  e.result.assignedCodes.zip4 = 12;
  const std::string record = e.Format(48);
  EXPECT_EQ(DetailText(record, detail_fields::kPrimaryNumber), "12        ");
  EXPECT_EQ(DetailText(record, detail_fields::kStreetName), BlankPadded("PO BOX", 28));
  EXPECT_EQ(DetailText(record, detail_fields::kAddon), "0012");
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][0]), BlankPadded("JOHN SMITH", 60));
  ExpectBlankOutside(record, {detail_fields::kPrimaryNumber, detail_fields::kStreetName, detail_fields::kZip,
                              detail_fields::kAddon, detail_fields::kLineReadings[0][0]});
}

// Reading slot 0 holds the line directly above the delivery line and slot 1 the line above that,
// so "JOHN SMITH" comes before "ACME SUPPLY".
TEST(DetailRecordFieldsTest, AStreetMatchWritesItsComponentsAndTheTwoLinesAbove) {
  DetailEngine e(kStreetBlock);
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.primaryNumber, "123");
  SetFixedText(e.result.streetName, "MAIN");
  e.result.suffixCode = 0;
  SetFixedText(e.result.numberText, "4");
  e.result.chosenLineIndex = 1;
  e.result.secondaryLineIndex = 1;
  e.result.SetZip(15201);
  e.result.assignedCodes.zip4 = 0;  // the add-on 0 is written 0000
  const std::string record = e.Format(17);
  EXPECT_EQ(DetailText(record, detail_fields::kPrimaryNumber), "123       ");
  EXPECT_EQ(DetailText(record, detail_fields::kStreetName), BlankPadded("MAIN", 28));
  // The designator is "#" although the input line says APT.
  EXPECT_EQ(DetailText(record, detail_fields::kDesignator), "#   ");
  EXPECT_EQ(DetailText(record, detail_fields::kSecondaryNumber), "4       ");
  EXPECT_EQ(DetailText(record, detail_fields::kZip), "15201");
  EXPECT_EQ(DetailText(record, detail_fields::kAddon), "0000");
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][0]), BlankPadded("JOHN SMITH", 60));
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[1][0]), BlankPadded("ACME SUPPLY", 60));
  // The range from byte 68, 75 bytes long, spans every address field up to byte 142; the readings
  // begin at byte 143.
  ExpectBlankOutside(record, {{68, 75}, detail_fields::kLineReadings[0][0], detail_fields::kLineReadings[1][0]});
}

TEST(DetailRecordFieldsTest, ADeliveryLineOnTopOfTheBlockLeavesTheReadingsBlank) {
  DetailEngine e({"123 MAIN ST", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.primaryNumber, "123");
  SetFixedText(e.result.streetName, "MAIN");
  e.result.chosenLineIndex = 1;
  e.result.SetZip(15201);
  const std::string record = e.Format(17);
  // Two lines with three readings of 60 characters each make the 360 bytes. The city line below
  // the delivery line must not be taken as a reading.
  EXPECT_EQ(record.substr(143, 360), std::string(360, ' '));
  EXPECT_EQ(DetailText(record, detail_fields::kPrimaryNumber), "123       ");
}

TEST(DetailRecordFieldsTest, AnyOtherRecordTypeLeavesTheWholeRecordBlank) {
  DetailEngine e(kStreetBlock);
  SetFixedText(e.result.streetName, "MAIN");
  e.result.SetZip(15201);
  // The values sit next to types that do write: 18 follows 17, 34 and 38 enclose 35 to 37, and 47
  // precedes 48. 63 is the largest value six bits can hold.
  for (const int type : {0, 18, 34, 38, 47, 63}) {
    EXPECT_EQ(e.Format(type), std::string(512, ' ')) << type;
  }
  // The type is read in its low six bits.
  EXPECT_NE(e.Format(64 + 17), std::string(512, ' '));
}

// Texts longer than their fields are cut: nothing spills into the next
// field, and a ZIP Code or add-on too long is cut too.
TEST(DetailRecordFieldsTest, EveryFieldIsWrittenWithinItsWidth) {
  DetailEngine e(kStreetBlock);
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.primaryNumber, "1234567890");
  SetFixedText(e.result.streetName, std::string(31, 'S'));
  SetFixedText(e.result.numberText, "ABCDEFGHIJ");
  // The two numbers differ only in their ninth and tenth characters. The field takes eight, so the
  // second reading stays blank even though the full texts are not equal.
  SetFixedText(e.result.numberAsRead, "ABCDEFGHXY");
  e.result.preDirectionalCode = 1;
  e.result.postDirectionalCode = 2;
  e.result.chosenLineIndex = 3;
  // Both codes have one digit too many, and the leading digits are the ones kept: 123456 gives
  // "12345" and 10003 gives "1000".
  e.result.assignedCodes.zip = 123456;
  e.result.assignedCodes.zip4 = 10003;
  const std::string record = e.Format(17);
  EXPECT_EQ(DetailText(record, detail_fields::kPrimaryNumber), "1234567890");
  EXPECT_EQ(DetailText(record, detail_fields::kPreDirectional), BlankPadded(DirectionalSpelling(1).substr(0, 2), 2));
  EXPECT_EQ(DetailText(record, detail_fields::kStreetName), std::string(28, 'S'));
  EXPECT_EQ(DetailText(record, detail_fields::kSuffix), "    ");
  EXPECT_EQ(DetailText(record, detail_fields::kPostDirectional), BlankPadded(DirectionalSpelling(2).substr(0, 2), 2));
  EXPECT_EQ(DetailText(record, detail_fields::kSecondaryNumber), "ABCDEFGH");
  EXPECT_EQ(DetailText(record, detail_fields::kSecondReading), "        ");
  EXPECT_EQ(DetailText(record, detail_fields::kZip), "12345");
  EXPECT_EQ(DetailText(record, detail_fields::kAddon), "1000");
  // Texts that fill or overflow their fields must not leave a terminating zero byte in the record.
  EXPECT_EQ(record.find('\0'), std::string::npos);
}

// The number and its alternative are compared column by column. For "12B" against "17B" only the
// second column differs, so a 7 stands there and the other seven columns are blank. A column that
// either text does not reach stays blank as well.
TEST(DetailRecordFieldsTest, TheSecondReadingHoldsOnlyWhereTheAlternativeDiffers) {
  struct Case {
    const char* number;
    const char* asRead;
    const char* second;
  } const cases[] = {
      {"12B", "17B", " 7      "}, {"12", "12", "        "},
      {"12", "", "        "},     {"1", "123", "        "},  // past the number's length: blank
      {"ABC", "A", "        "},
  };
  for (const Case& c : cases) {
    DetailEngine e(kStreetBlock);
    SetFixedText(e.result.streetName, "MAIN");
    SetFixedText(e.result.numberText, c.number);
    SetFixedText(e.result.numberAsRead, c.asRead);
    EXPECT_EQ(DetailText(e.Format(17), detail_fields::kSecondReading), c.second) << c.number << "/" << c.asRead;
  }
}

// "1?" after a suffix field of "1" with a blank third character is the
// suffix read again: no secondary number is written.
TEST(DetailRecordFieldsTest, AOneAndUnreadableAfterItsSuffixLetterIsNoSecondaryNumber) {
  // Each row after the first breaks one part of the condition: the suffix has a third character,
  // the suffix is not "1", or the number is not exactly "1?".
  struct Case {
    const char* suffix;
    const char* number;
    bool written;
  } const cases[] = {
      {"1   ", "1?", false}, {"1 X ", "1?", true}, {"ST  ", "1?", true},
      {"1   ", "1", true},   {"1   ", "12", true}, {"1   ", "1??", true},
  };
  for (const Case& c : cases) {
    DetailEngine e(kStreetBlock);
    SetFixedText(e.result.numberText, c.number);
    // A line index other than 0 is needed here, because the call returns 0 when it writes nothing
    // and this index when it writes the number.
    e.result.secondaryLineIndex = 2;
    std::string fields(detail_fields::kAddressAreaWidth, ' ');
    // The offsets count from the start of the address area: the suffix is at 40, the designator at
    // 46 and the secondary number at 50. The suffix is placed by hand because the call reads it
    // from the buffer, not from the result.
    fields.replace(40, 4, c.suffix);
    const int line = e.engine.OcrDetail().FormatSecondaryFields(fields.data(), 0);
    EXPECT_EQ(line, c.written ? 2 : 0) << c.suffix << c.number;
    EXPECT_EQ(fields.substr(46, 12), c.written ? BlankPadded("#", 4) + BlankPadded(c.number, 8) : std::string(12, ' '));
  }
}

// Type 20 takes the box number from numberText as the primary number. Type 36, with componentFlag
// set, takes the separate components instead, and the two forms fill short fields differently.
TEST(DetailRecordFieldsTest, RouteFormsTakeTheComponentsOrTheBoxAsPrimaryNumber) {
  DetailEngine e({"JOHN SMITH", "RR 2 BOX 5", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.streetName, "RR 2");
  SetFixedText(e.result.numberText, "5");
  e.result.routeValue = 1;
  e.result.SetZip(15201);
  std::string record = e.Format(20);
  EXPECT_EQ(DetailText(record, detail_fields::kPrimaryNumber), "5         ");
  EXPECT_EQ(DetailText(record, detail_fields::kStreetName), BlankPadded("RR 2", 28));
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][0]), BlankPadded("JOHN SMITH", 60));

  e.result.componentFlag = 1;
  SetFixedText(e.result.components.primaryNumber, "5");
  SetFixedText(e.result.components.streetName, "RR 2");
  // Eight characters fill the secondary number field completely, so this component leaves no zero
  // byte behind it.
  SetFixedText(e.result.components.secondaryNumber, "12345678");
  record = e.Format(36);
  // A component shorter than its field leaves zero bytes, not blanks.
  EXPECT_EQ(DetailText(record, detail_fields::kPrimaryNumber), std::string("5") + std::string(9, '\0'));
  EXPECT_EQ(DetailText(record, detail_fields::kStreetName), std::string("RR 2") + std::string(24, '\0'));
  EXPECT_EQ(DetailText(record, detail_fields::kSecondaryNumber), "12345678");
  EXPECT_EQ(DetailText(record, detail_fields::kSecondReading), std::string(8, '\0'));
}

// The fraction is added with a blank before it, and the whole text must stay below ten characters.
// "12345" plus " 1/2" is nine and is written; "123456" plus " 1/2" would be ten, so the number
// stays alone.
TEST(DetailRecordFieldsTest, AFractionAfterTheHouseNumberIsAppended) {
  struct Case {
    const char* line;
    const char* primary;
    const char* expected;
  } const cases[] = {
      {"12 1/2 MAIN ST", "12", "12 1/2    "},      {"12 3/4 MAIN ST", "12", "12 3/4    "},
      {"12 1/2 MAIN ST", "12 1/2", "12 1/2    "},   // already there
      {"12 1/2 MAIN ST", "1234567", "1234567   "},  // no room below 10
      {"12 1/2 MAIN ST", "12345", "12345 1/2 "},   {"12 1/2 MAIN ST", "123456", "123456    "},
      {"12 12 MAIN ST", "12", "12        "},  // no slash
  };
  for (const Case& c : cases) {
    DetailEngine e({c.line, "PITTSBURGH PA 15201"});
    ASSERT_TRUE(e.scanned);
    SetFixedText(e.result.primaryNumber, c.primary);
    SetFixedText(e.result.streetName, "MAIN");
    e.result.chosenLineIndex = 1;
    // The fraction word's first character in reading order.
    e.result.fractionPosition = e.Word(1, 1).LastPosition();
    // The expected text is the full ten-byte field, so the blanks after the number or fraction are
    // checked too.
    EXPECT_EQ(DetailText(e.Format(17), detail_fields::kPrimaryNumber), c.expected) << c.line << " / " << c.primary;
  }
}

TEST(DetailRecordFieldsTest, FractionTextNeedsADigitSlashAndDigit) {
  DetailEngine e({"7 1/2 3/ /4 X", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  // Three characters and the ending zero byte fit exactly. The 'x' filling and the "1/2" left by
  // the first call show that a failed search still writes an empty text.
  std::array<char, 4> out{'x', 'x', 'x', 'x'};
  e.engine.OcrDetail().FractionAfter(out.data(), e.Word(1, 1).LastPosition());
  EXPECT_STREQ(out.data(), "1/2");
  e.engine.OcrDetail().FractionAfter(out.data(), e.Word(1, 2).LastPosition());  // "3/" then a blank and "/4"
  EXPECT_STREQ(out.data(), "");
  e.engine.OcrDetail().FractionAfter(out.data(), e.Word(1, 0).LastPosition());  // the single digit 7 stands alone
  EXPECT_STREQ(out.data(), "");
  // A position before or beyond the scanned text has to give an empty text too, without reading
  // there.
  e.engine.OcrDetail().FractionAfter(out.data(), -5);
  EXPECT_STREQ(out.data(), "");
  e.engine.OcrDetail().FractionAfter(out.data(), 5000);
  EXPECT_STREQ(out.data(), "");
}

// A parenthesized group is one character with several possible readings and takes one column in
// all three texts. A column with fewer readings is blank in the later texts, which keeps the texts
// aligned.
TEST(DetailRecordFieldsTest, SeveralReadingsFillTheSecondAndThirdTexts) {
  DetailEngine e({"M(AO)IN (S5)T (BEH)", "12 ELM ST", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.primaryNumber, "12");
  SetFixedText(e.result.streetName, "ELM");
  e.result.chosenLineIndex = 1;
  // The scanner keeps a group's characters last first: the first reading
  // of "(AO)" is O.
  const std::string record = e.Format(17);
  // "(BEH)" at column 8 gives H, E and B across the three texts. "(S5)" gives S first and 5 second
  // in both modes, so the digit does not come first here.
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][0]), BlankPadded("MOIN ST H", 60));
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][1]), BlankPadded(" A   5  E", 60));
  EXPECT_EQ(DetailText(record, detail_fields::kLineReadings[0][2]), BlankPadded("        B", 60));
  // Mode 3 takes the letter readings in reading order, as written.
  const std::string reordered = e.Format(17, 3);
  // Mode 3 turns the letter groups round: "(AO)" now gives A then O, and "(BEH)" gives B, E, H.
  EXPECT_EQ(DetailText(reordered, detail_fields::kLineReadings[0][0]), BlankPadded("MAIN ST B", 60));
  EXPECT_EQ(DetailText(reordered, detail_fields::kLineReadings[0][1]), BlankPadded(" O   5  E", 60));
  EXPECT_EQ(DetailText(reordered, detail_fields::kLineReadings[0][2]), BlankPadded("        H", 60));
}

// Modes 1 and 2 fill the second and third texts with letters that a read letter may be mistaken
// for, each mode with its own alternatives. Under J, U, N, E mode 1 gives I, O, K and a blank.
TEST(DetailRecordFieldsTest, ModeOneAddsConfusionAlternativesAndMendsTheSecondaryNumber) {
  DetailEngine e({"JUNE ST", "12 ELM ST APT I2", "PITTSBURGH PA 15201"});
  ASSERT_TRUE(e.scanned);
  SetFixedText(e.result.primaryNumber, "12");
  SetFixedText(e.result.streetName, "ELM");
  SetFixedText(e.result.numberText, "I2");
  SetFixedText(e.result.numberAsRead, "L2");
  e.result.chosenLineIndex = 1;
  const std::string plain = e.Format(17, 0);
  EXPECT_EQ(DetailText(plain, detail_fields::kSecondaryNumber), "I2      ");
  EXPECT_EQ(DetailText(plain, detail_fields::kSecondReading), "L       ");
  EXPECT_EQ(DetailText(plain, detail_fields::kLineReadings[0][1]), std::string(60, ' '));

  const std::string modeA = e.Format(17, 1);
  EXPECT_EQ(DetailText(modeA, detail_fields::kLineReadings[0][0]), BlankPadded("JUNE ST", 60));
  // J: I then T; U: O; N: K then M; S: none; T: none.
  EXPECT_EQ(DetailText(modeA, detail_fields::kLineReadings[0][1]), BlankPadded("IOK", 60));
  EXPECT_EQ(DetailText(modeA, detail_fields::kLineReadings[0][2]), BlankPadded("T M", 60));
  EXPECT_EQ(DetailText(modeA, detail_fields::kSecondaryNumber), "12      ");
  EXPECT_EQ(DetailText(modeA, detail_fields::kSecondReading), "I       ");

  const std::string modeB = e.Format(17, 2);
  // N: M then R; U: H.
  EXPECT_EQ(DetailText(modeB, detail_fields::kLineReadings[0][1]), BlankPadded(" HM", 60));
  EXPECT_EQ(DetailText(modeB, detail_fields::kLineReadings[0][2]), BlankPadded("  R", 60));
  EXPECT_EQ(DetailText(modeB, detail_fields::kSecondaryNumber), "12      ");
  // The number is mended in modes 1, 2 and 4 but left as read in modes 0 and 5.
  EXPECT_EQ(DetailText(e.Format(17, 4), detail_fields::kSecondaryNumber), "12      ");
  EXPECT_EQ(DetailText(e.Format(17, 5), detail_fields::kSecondaryNumber), "I2      ");
}

TEST(DetailRecordFieldsTest, SplitNumeralsOfIsAreJoined) {
  struct Case {
    std::string first;
    std::string joined;
  } const cases[] = {
      {"I II  X", "III  X"}, {"I I  X", "II  X"}, {"I I I  X", "II I  X"}, {"I IX  X", "I IX  X"},  // no numeral
      {"I I X", "I I X"},                                                                           // one blank after
  };
  for (const Case& c : cases) {
    // The texts have the 60-character width of a reading; after a join the last column is filled
    // with a blank.
    std::string first = BlankPadded(c.first, 60);
    std::string second(60, ' ');
    std::string third(60, ' ');
    OcrDetailRecordStage::JoinSplitNumeral(first.data(), second.data(), third.data(), 0);
    EXPECT_EQ(first, BlankPadded(c.joined, 60)) << c.first;
  }
  // An I of the second or third reading counts too, and all three texts move.
  std::string first = BlankPadded("L L  X", 60);
  std::string second = BlankPadded("I    Y", 60);
  std::string third = BlankPadded("  I  Z", 60);
  OcrDetailRecordStage::JoinSplitNumeral(first.data(), second.data(), third.data(), 0);
  EXPECT_EQ(first, BlankPadded("LL  X", 60));
  EXPECT_EQ(second, BlankPadded("I   Y", 60));
  EXPECT_EQ(third, BlankPadded(" I  Z", 60));
}

}  // namespace
}  // namespace tarnwicktest
