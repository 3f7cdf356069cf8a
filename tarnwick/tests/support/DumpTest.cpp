// Memory as hex dump lines; the addresses are masked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/dump.h"
#include "test_texts.h"

namespace {

using tarnwicktest::Lines;

// Checks the hex dump at two levels: DumpLine makes one line of at most 16 bytes without an
// offset, and Dump::Format cuts a block into such lines and ends each with its offset. Every line
// starts with the address of its bytes in 16 hexadecimal digits, so Masked checks that prefix
// against the real pointer and swaps it for A's, which lets the rest be compared with fixed text.
constexpr std::size_t kAddressWidth = 16;

// The line with its address replaced by A's, after checking it is the given
// address in upper-case hexadecimal.
std::string Masked(const std::string& line, const void* address) {
  char expected[32];
  std::snprintf(expected, sizeof expected, "%016lX", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
  EXPECT_EQ(line.substr(0, kAddressWidth), expected);
  return std::string(kAddressWidth, 'A') + line.substr(kAddressWidth);
}

TEST(DumpTest, SixteenBytesMakeOneLine) {
  const char* bytes = "0123456789ABCDEF";
  dx::Dump dump;
  const std::string text = dump.Format(bytes, 16).Data();
  EXPECT_EQ(Masked(text, bytes), "AAAAAAAAAAAAAAAA: 30313233 34353637 38394142 43444546  |0123456789ABCDEF| +0000");
}

TEST(DumpTest, ABlockOfSeventeenBytesMakesTwoLines) {
  unsigned char bytes[17];
  // The bytes run from 0x41 'A' to 0x51 'Q', so the 17th stands alone on the second line.
  for (int i = 0; i < 17; ++i) bytes[i] = static_cast<unsigned char>(0x41 + i);
  dx::Dump dump;
  const auto lines = Lines(dump.Format(bytes, 17).Data());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Masked(lines[0], bytes), "AAAAAAAAAAAAAAAA: 41424344 45464748 494a4b4c 4d4e4f50  |ABCDEFGHIJKLMNOP| +0000");
  // The second line carries the address of its own first byte, and its offset is hexadecimal: 16
  // reads as +0010.
  EXPECT_EQ(Masked(lines[1], bytes + 16),
            "AAAAAAAAAAAAAAAA: 51                                   |Q               | +0010");
  EXPECT_EQ(lines[0].size(), lines[1].size());
}

TEST(DumpTest, NoBytesGiveTheEmptyText) {
  dx::Dump dump;
  // Formatting one byte first shows that an earlier result does not linger in the same Dump.
  dump.Format("x", 1);
  EXPECT_EQ(std::string(dump.Format("x", 0).Data()), "");
}

TEST(DumpTest, OnlyPrintableBytesShowAsThemselves) {
  // The values sit on both sides of the printable range's ends: 0x20 and 0x7E show as themselves,
  // 0x1F and 0x7F as dots.
  const unsigned char bytes[] = {0x7F, 0x80, 0x20, 0x1F, 0x7E, 0x00, 0xFF, 0x41};
  const std::string line = DumpLine(bytes, sizeof bytes);
  EXPECT_EQ(Masked(line, bytes), "AAAAAAAAAAAAAAAA: 7f80201f 7e00ff41                    |.. .~..A        |");
}

TEST(DumpTest, APartialLineKeepsItsColumns) {
  const char* bytes = "abcde";
  const std::string partial = DumpLine(bytes, 5);
  const std::string full = DumpLine("0123456789abcdef", 16);
  EXPECT_EQ(partial.size(), full.size());
  EXPECT_EQ(partial.find('|'), full.find('|'));
  EXPECT_EQ(partial.rfind('|'), full.rfind('|'));
  // More than a line's bytes are cut to one line.
  const std::string many(40, 'm');
  // Both calls read from the same address, so the whole lines can be compared without masking.
  EXPECT_EQ(DumpLine(many.data(), many.size()), DumpLine(many.data(), 16));
}

TEST(DumpTest, OffsetsOfLongBlocksGrowBeyondFourDigits) {
  std::vector<unsigned char> bytes(0x10010, 'z');
  dx::Dump dump;
  const auto lines = Lines(dump.Format(bytes.data(), bytes.size()).Data());
  // 0x10010 bytes at 16 a line make 0x1001 lines; the last starts at 0x10000, the first offset to
  // need five digits.
  ASSERT_EQ(lines.size(), 0x1001u);
  EXPECT_EQ(lines.back().substr(lines.back().size() - 7), " +10000");
}

}  // namespace
