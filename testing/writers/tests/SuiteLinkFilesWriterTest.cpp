// The SuiteLink writer lays its files out byte for byte as the format says.
#include <gtest/gtest.h>

#include <string>

#include "testing/suitelink_files.h"

namespace {

// Takes ints because byte values above 127 would be narrowing errors in a list of signed chars.
std::string SuiteLinkBytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(SuiteLinkFilesWriterTest, TheHeaderHoldsTheKindAtSeventyTwoAndTheDateAtOneEighty) {
  testkit::SuiteLinkData data;
  data.digestKind = "SHA-256";
  data.date = "20270131";
  const std::string header = testkit::SuiteLinkFiles(data).at("slkhdr01.dat");
  // 188 is the date's position, 180, plus its eight digits.
  ASSERT_EQ(header.size(), 188u);
  EXPECT_EQ(header.substr(72, 7), "SHA-256");
  EXPECT_EQ(header.substr(180, 8), "20270131");
  data.date = "2027";
  // A header of 100 bytes ends before the date's position and keeps exactly that size.
  data.headerSize = 100;
  const std::string shortHeader = testkit::SuiteLinkFiles(data).at("slkhdr01.dat");
  EXPECT_EQ(shortHeader.size(), 100u);
  data.headerSize = 188;
  // A short date is filled up with NULs. The explicit length 8 is needed, since a string built
  // from the bare literal would stop at the first NUL.
  EXPECT_EQ(testkit::SuiteLinkFiles(data).at("slkhdr01.dat").substr(180, 8), std::string("2027\0\0\0\0", 8));
}

TEST(SuiteLinkFilesWriterTest, TranslationEntriesAreSortedBigEndianBehindAnOptionalSignedHeader) {
  testkit::SuiteLinkData data;
  data.lcd = {{999999999, 9999}, {123456789, 7}};
  // Each entry is a four-byte number and a two-byte one: 123456789 is 0x075BCD15 and 7 is 0x0007.
  // It was given second but sorts first.
  EXPECT_EQ(testkit::SuiteLinkFiles(data).at("lcd"),
            SuiteLinkBytes({0x07, 0x5B, 0xCD, 0x15, 0x00, 0x07, 0x3B, 0x9A, 0xC9, 0xFF, 0x27, 0x0F}));
  data.lcdSignature = "SHA2 KORVEN+TASH";
  data.lcdDate = "20261215";
  data.lcdName = "lcd.dnx";
  const auto files = testkit::SuiteLinkFiles(data);
  ASSERT_EQ(files.count("lcd"), 0u);
  // The signature's 16 characters and the date's 8 make a 24-byte header, so the file is 24 + 12 =
  // 36 bytes. The set name replaces "lcd" rather than adding a second file.
  EXPECT_EQ(files.at("lcd.dnx").substr(0, 24), "SHA2 KORVEN+TASH20261215");
  EXPECT_EQ(files.at("lcd.dnx").size(), 36u);
}

TEST(SuiteLinkFilesWriterTest, SuiteRecordsAreSortedByTheirKeyInEitherFormat) {
  testkit::SuiteLinkData data;
  for (int i = 0; i < 20; ++i)
    data.suites.push_back({static_cast<std::uint64_t>(i), "FIRM", "STE", std::to_string(i), -1});
  const std::string text = testkit::SuiteLinkFiles(data).at("slk.asc");
  ASSERT_EQ(text.size(), 20u * 22);
  // The first eight bytes are the key. string::compare orders chars as unsigned bytes, so keys
  // with a high first bit still sort last, and the strict comparison also rules out duplicates.
  for (std::size_t at = 22; at < text.size(); at += 22)
    EXPECT_LT(text.compare(at - 22, 8, text, at, 8), 0);
  const std::string first = text.substr(0, 22);
  EXPECT_EQ(first.substr(8, 4), "STE ");
  EXPECT_EQ(first.substr(20, 2), "\r\n");
  data.packed = true;
  const std::string packed = testkit::SuiteLinkFiles(data).at("slk.bin");
  ASSERT_EQ(packed.size(), 20u * 16);
  // The packed record holds the four-column unit designator as one code, right after the same
  // eight key bytes.
  EXPECT_EQ(packed[8], 21);  // "STE "
  EXPECT_EQ(packed.substr(0, 8), text.substr(0, 8));
}

TEST(SuiteLinkFilesWriterTest, PackedNumbersHoldEightSixBitCodesLowByteFirst) {
  // Codes 28 28 28 49 50 51 28 28 ("   123  ").
  std::uint64_t x = 0;
  const int codes[] = {28, 28, 28, 49, 50, 51, 28, 28};
  // The first code lands in bits 42-47 and the last in bits 0-5. Written low byte first, the
  // number therefore starts with the end of the text: the first byte here is 0x1C.
  for (int i = 0; i < 8; ++i) x |= static_cast<std::uint64_t>(codes[i]) << (42 - 6 * i);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += static_cast<char>((x >> (8 * i)) & 0xFF);
  EXPECT_EQ(testkit::SuiteLinkPackedNumber("   123"), expected);
}

TEST(SuiteLinkFilesWriterTest, TheHashedKeyIsTheAddressValueAndFortyColumns) {
  EXPECT_EQ(testkit::SuiteLinkKeyBytes(0x0102030405060708ULL, "TERN"),
            SuiteLinkBytes({1, 2, 3, 4, 5, 6, 7, 8}) + "TERN" + std::string(36, ' '));
  // The digits 12 fill seven places behind the nine-digit number, and the letters AB give 29 in
  // the last three.
  EXPECT_EQ(testkit::SuiteLinkAddressValue("581029013", "12AB"), 5810290130000012ULL * 1000 + 29);
  EXPECT_NE(testkit::SuiteLinkRecordKey(1, "A", true), testkit::SuiteLinkRecordKey(1, "A", false));
}

}  // namespace
