// The house numbers of ZIP+4 detail records, blanks and short records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/access/detail_numbers.h"
#include "testing/directory_writer.h"

namespace {

// Builds a detail record from six leading bytes, the six number bytes and one byte behind them.
// The low number thus lies in bytes 6 to 8, the high number in 9 to 11, and `after` is byte 12.
std::vector<std::uint8_t> DetailOf(const testkit::ByteVector& numbers, std::uint8_t after) {
  std::vector<std::uint8_t> record = {0x12, 0x34, 0, 0, 0x30, 0};
  record.insert(record.end(), numbers.begin(), numbers.end());
  record.push_back(after);
  return record;
}

// Each number is three bytes, high byte first, but its blank test covers four: 6 to 9 for the low
// number, 9 to 12 for the high one. Blank bytes that fail the test are read as digits, giving
// 0x1C1C1C. A number the record cuts short reads as 0.
TEST(DetailNumbersTest, NumbersBlanksAndShortRecords) {
  const std::uint8_t B = kDetailBlankCode;
  const struct {
    const char* name;
    std::vector<std::uint8_t> record;
    std::uint32_t low, high;
  } cases[] = {
      {"both numbers", DetailOf(testkit::GrossNumbers0(0x100, 0x198), 0), 0x100, 0x198},
      {"blank filler", DetailOf(testkit::FillerNumbers0(), B), 0, 0},
      // The high number's blank test takes byte 12 as well.
      {"filler followed by a non-blank byte", DetailOf(testkit::FillerNumbers0(), 0x05), 0, 0x1C1C1C},
      // Byte 9 belongs to both blank tests.
      {"three blank bytes before a zero", DetailOf({B, B, B, 0x00, 0x01, 0x23}, 0), 0x1C1C1C, 0x123},
      {"three blank bytes and a number byte", DetailOf({B, B, B, B, 0x01, 0x23}, 0), 0, 0x1C0123},
      {"the record ends after the high number", {0, 0, 0, 0, 0x30, 0, 0, 0x01, 0x00, B, B, B}, 0x100, 0},
      {"the record ends inside the high number", {0, 0, 0, 0, 0x30, 0, 0, 0x01, 0x00, 0, 0x01}, 0x100, 0},
      {"the record ends inside the low number", {0, 0, 0, 0, 0x30, 0, 0, 0x01}, 0, 0},
      {"no record", {}, 0, 0},
  };
  // Both numbers are read from the same record, so a short high number is shown not to disturb the
  // low one.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDetailLowNumber(c.record), c.low) << c.name;
    EXPECT_EQ(ReadDetailHighNumber(c.record), c.high) << c.name;
  }
}

}  // namespace
