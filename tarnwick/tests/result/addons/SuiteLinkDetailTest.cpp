// The SuiteLink block: its secondary from text or packed records, the
// designator codes, the SuiteLink character table, the eight-place number
// test, clearing and copying.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "database/open/directory_data.h"
#include "directory_fixture.h"
#include "result/addons/suitelink_detail.h"

namespace {

using tarnwicktest::DirectoryStateScope;

// Eight six-bit codes packed into six bytes, the first code in the top bits
// of the 48-bit little-endian number.
std::array<char, 7> Packed(const std::array<int, 8>& codes) {
  std::uint64_t value = 0;
  // Code k is shifted by 42 - 6k: the first fills bits 42 to 47, the second bits 36 to 41 and the
  // last bits 0 to 5. Each code must be under 64, or it would run into its neighbour's bits.
  for (int k = 0; k < 8; ++k) value |= static_cast<std::uint64_t>(codes[static_cast<std::size_t>(k)]) << (42 - 6 * k);
  // The seventh byte stays zero and ends the record when it is passed on as a C string.
  std::array<char, 7> bytes{};
  for (int i = 0; i < 6; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// A full field such as 12345678 has no room for a terminating zero, so the length comes from the
// array and trailing blanks take part in the comparison.
std::string Field(const std::array<char, 8>& f) { return std::string(f.data(), f.size()); }
std::string Field(const std::array<char, 4>& f) { return std::string(f.data(), f.size()); }

TEST(SuiteLinkDetailTest, TheTablesGiveDesignatorsAndCharacters) {
  EXPECT_EQ(SuiteLinkDesignatorText(1), "#   ");
  EXPECT_EQ(SuiteLinkDesignatorText(21), "STE ");
  EXPECT_EQ(SuiteLinkDesignatorText(25), "UPPR");
  for (const int none : {0, 26, -1, 255}) EXPECT_EQ(SuiteLinkDesignatorText(none), "    ");
  // The position in this string is the code: 28 is the blank and 49 to 51 are the digits 1 to 3,
  // which the packed number below relies on.
  const std::string expected = "*ABCDEFGHI|~~r~~&JKLMNOPQR=$ ~~~-/STUVWXYZ~.%~f?0123456789~#@~<>";
  std::string table;
  for (int code = 0; code < 64; ++code) table += SuiteLinkCharacter(code);
  EXPECT_EQ(table, expected);
}

TEST(SuiteLinkDetailTest, EightPlaceNumbers) {
  struct Case {
    const char* field;
    bool number;
  };
  // The digits must form one unbroken run; blanks may stand before and after it but not inside,
  // and blanks alone are no number.
  const Case cases[] = {{"   123  ", true}, {"00000000", true}, {"12345678", true}, {"12 B    ", false},
                        {"12 3    ", false}, {"        ", false}, {"1A      ", false}};
  for (const Case& c : cases) EXPECT_EQ(IsNumberField8(c.field), c.number) << c.field;
}

TEST(SuiteLinkDetailTest, SecondariesFromTextsAndPackedRecords) {
  DirectoryStateScope scope;
  directoryData.formatVersion = 6;
  struct Case {
    const char* what;
    std::string designator;
    std::string number;
    bool packed;
    int format;
    const char* wantedDesignator;
    const char* wantedNumber;
  };
  // These codes spell three blanks, 123 and two blanks; the stored number is moved to the left,
  // giving 123 and five blanks.
  const std::array<char, 7> threeDigits = Packed({28, 28, 28, 49, 50, 51, 28, 28});
  const std::string packedNumber(threeDigits.data(), 7);
  // A packed designator is one byte holding the code: hexadecimal 15 is 21, STE, and 1A is 26,
  // past the last designator, so it gives blanks. A text number made of digits loses its leading
  // zeros, so 0012 becomes 12, while 12 B is kept. In format 4 the packed flag has no effect and
  // the texts are read as texts.
  const Case cases[] = {
      {"packed code 21", std::string(1, '\x15'), packedNumber, true, 6, "STE ", "123     "},
      {"packed unknown code", std::string(1, '\x1A'), packedNumber, true, 6, "    ", "123     "},
      {"texts", "APT", "0012", false, 6, "APT ", "12      "},
      {"zeros only", "APT", "00000000", false, 6, "APT ", "        "},
      {"a blank inside", "UNIT", "12 B", false, 6, "UNIT", "12 B    "},
      {"long texts are cut", "BUILDING", "1234567890", false, 6, "BUIL", "12345678"},
      {"packed before format 5", "STE", "7", true, 4, "STE ", "7       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    directoryData.formatVersion = static_cast<std::int8_t>(c.format);
    SuiteLinkDetail block;
    block.SetSecondary(c.designator.c_str(), c.number.c_str(), c.packed);
    EXPECT_EQ(Field(block.designator), c.wantedDesignator);
    EXPECT_EQ(Field(block.unitNumber), c.wantedNumber);
  }
  // A packed number ends at its first zero byte: nothing after it is read.
  directoryData.formatVersion = 6;
  std::array<char, 7> cut = Packed({49, 50, 51, 52, 53, 54, 55, 56});
  cut[1] = 0;
  const char twoBytes[2] = {cut[0], 0};
  SuiteLinkDetail block;
  block.SetSecondary("\x01", twoBytes, true);
  std::array<char, 7> expected = cut;
  // The bytes match the cut record up to its zero and are all zero from there on, so both blocks
  // must decode to the same number.
  for (std::size_t i = 2; i < 7; ++i) expected[i] = 0;
  SuiteLinkDetail same;
  same.SetSecondary("\x01", expected.data(), true);
  EXPECT_EQ(Field(block.unitNumber), Field(same.unitNumber));
}

TEST(SuiteLinkDetailTest, ClearingAndCopyingKeepWhatTheyShould) {
  SuiteLinkDetail block;
  EXPECT_EQ(std::string(block.firmText.data(), 48), std::string(48, ' '));
  EXPECT_EQ(block.flag1, ' ');
  EXPECT_EQ(block.matched, 0);
  block.firmText[0] = 'F';
  block.keyArea[8] = 'K';
  block.code8[0] = '8';
  block.code10[0] = 'X';
  block.flag1 = 'Y';
  block.matched = 1;
  block.SetSecondary("STE", "5", false);
  block.words.push_back("WORD");
  block.wordRecords.push_back({});

  SuiteLinkDetail copy;
  // The copy gets its own secondary first, so that the later checks can tell a kept field from a
  // copied one.
  copy.SetSecondary("APT", "9", false);
  copy = block;
  EXPECT_EQ(copy.matched, 1);
  EXPECT_EQ(copy.firmText[0], 'F');
  EXPECT_EQ(copy.keyArea[8], 'K');
  EXPECT_EQ(copy.code8[0], '8');
  EXPECT_EQ(copy.code10[0], 'X');
  EXPECT_EQ(copy.flag1, 'Y');
  EXPECT_EQ(Field(copy.designator), "APT ");  // not copied
  EXPECT_EQ(Field(copy.unitNumber), "9       ");
  EXPECT_TRUE(copy.words.empty());

  block.Clear();
  EXPECT_EQ(block.firmText[0], ' ');
  EXPECT_EQ(block.code8[0], ' ');
  EXPECT_EQ(block.code10[0], ' ');
  EXPECT_EQ(block.flag1, ' ');
  EXPECT_EQ(block.matched, 0);
  EXPECT_TRUE(block.words.empty());
  // Clear empties the words but leaves the key area, the secondary and the word records alone, so
  // a reused block still holds their old values.
  EXPECT_EQ(block.keyArea[8], 'K');
  EXPECT_EQ(Field(block.designator), "STE ");
  EXPECT_EQ(block.wordRecords.size(), 1u);
}

}  // namespace
