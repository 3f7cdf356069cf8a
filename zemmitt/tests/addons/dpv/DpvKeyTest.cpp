// The delivery-point key: the worked examples of the key build, the change
// tracking of the setters and the recognisers.
#include "addons/dpv/dpv_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zemmitt {
namespace {

// The first four fields are the input. The rest are the parts expected in the key, with a and b
// running from 0 for no letter over A = 1 to Z = 26.
struct DpKeyCase {
  const char* primary;
  const char* unit;
  const char* secondary;
  const char* zip4;
  std::uint64_t zip;     // the ZIP+4 as read
  std::uint64_t number;  // N
  unsigned a, b;         // letter codes
};

// The parts are packed in decimal: nine digits of ZIP+4, seven of N, three for the letters. The
// letters reach at most 27 * 26 + 26 = 728, so they never spill into N, and the largest sum stays
// below 10^19, which fits 64 unsigned bits.
std::uint64_t dp_key_test_expected(const DpKeyCase& c) {
  return (c.zip * 10000000u + c.number) * 1000u + 27u * c.a + c.b;
}

class DpKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { key_ = dp_key_create(); ASSERT_NE(key_, nullptr); }
  void TearDown() override { dp_key_destroy(key_); }
  // The key object is reused from case to case. All four fields are set each time, and setting the
  // primary and unit also resets the consumed designator of an earlier case.
  std::uint64_t Build(const DpKeyCase& c) {
    dp_key_set_primary(key_, c.primary);
    dp_key_set_unit(key_, c.unit);
    dp_key_set_secondary(key_, c.secondary);
    dp_key_set_zip4(key_, c.zip4);
    return dp_key_value(dp_key_build(key_));
  }
  dp_key* key_ = nullptr;
};

// A lone digit is widened, 5 to 500, and 7 with secondary 2 gives 7002, but 4X gives 4 and the
// letter X. A half at the end of a text or before a blank becomes 99. Of more than seven digits
// the last seven stay, and of several letters the last two: ABC gives 2 and 3. NORTH and NORTHWEST
// both count as N, 14.
TEST_F(DpKeyTest, WorkedExamples) {
  const DpKeyCase cases[] = {
      {"0012", "", "", "123456789", 123456789, 12, 0, 0},
      {"5", "", "", "123456789", 123456789, 500, 0, 0},
      {"11112", "", "", "123456789", 123456789, 11012, 0, 0},  // 1111 -> 1101
      {"99994", "", "", "123456789", 123456789, 99094, 0, 0},  // 9999 -> 9909
      {"12 1/2", "", "", "123456789", 123456789, 1299, 0, 0},
      {"12 1-2 1/2", "", "", "1", 1, 129999, 0, 0},  // every group from the end
      {"0101", "", "NORTH", "123456789", 123456789, 101, 0, 14},
      {"10", "APT", "NORTHWEST", "123456789", 123456789, 10, 0, 14},
      {"10", "", "007A", "123456789", 123456789, 107, 0, 1},
      {"10", "", "1/2", "123456789", 123456789, 109 * 10 + 9, 0, 0},
      {"10", "", "1/2A", "123456789", 123456789, 10 * 100 + 12, 0, 1},  // not followed by end or blank
      {"7", "REAR", "", "123456789", 123456789, 700, 1, 18},
      {"7", "REAR", "2", "123456789", 123456789, 7002, 0, 0},  // a secondary number consumes the designator
      {"123456789", "", "AB", "123456789", 123456789, 3456789, 1, 2},
      {"ABC", "", "", "", 0, 0, 2, 3},  // an empty ZIP+4 counts as zeros
      {"42", "", "", " 123456789", 12345678, 42, 0, 0},  // position 9 ends the reading
      {"   4x", "", "", "000001234", 1234, 4, 0, 24},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c), dp_key_test_expected(c)) << c.primary << " / " << c.unit << " / " << c.secondary;
  }
}

TEST_F(DpKeyTest, ValueIsBigEndianInTheFirstEightBytes) {
  const DpKeyCase c{"0012", "", "", "123456789", 123456789, 12, 0, 0};
  const std::uint64_t value = Build(c);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(dp_key_bytes(key_));
  // Byte 0 holds the top eight bits (shift 56) and byte 7 the lowest (shift 0), whatever the byte
  // order of the host.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], static_cast<std::uint8_t>(value >> (56 - 8 * i))) << i;
  EXPECT_EQ(value, 1234567890000012000ull);
}

// A build clears the changed flag, so each step below starts from a built key and tests one setter
// call.
TEST_F(DpKeyTest, SettersTrackChanges) {
  dp_key_set_primary(key_, "  12a ");
  EXPECT_STREQ(dp_key_primary(key_), "12A");
  EXPECT_TRUE(dp_key_changed(key_));
  dp_key_build(key_);
  EXPECT_FALSE(dp_key_changed(key_));
  dp_key_set_primary(key_, "12A");
  EXPECT_FALSE(dp_key_changed(key_));
  dp_key_set_primary(key_, "12a");
  EXPECT_FALSE(dp_key_changed(key_));
  dp_key_set_primary(key_, "12A ");  // the blank differs from the old terminator
  EXPECT_TRUE(dp_key_changed(key_));
  EXPECT_STREQ(dp_key_primary(key_), "12A");
  dp_key_build(key_);
  dp_key_set_primary(key_, "12");  // a longer old text is cleared
  EXPECT_TRUE(dp_key_changed(key_));
  dp_key_build(key_);
  dp_key_set_secondary(key_, nullptr);
  EXPECT_FALSE(dp_key_changed(key_));
  // Eighteen characters go in and fifteen are kept.
  dp_key_set_unit(key_, "0123456789ABCDEFGH");
  EXPECT_STREQ(dp_key_unit(key_), "0123456789ABCDE");
  dp_key_build(key_);
  dp_key_set_zip4(key_, "0");  // the empty field became nine zeros at the build
  EXPECT_FALSE(dp_key_changed(key_));
  // Reading stops at the hyphen, and the five digits read are padded with zeros on the left to
  // nine.
  dp_key_set_zip4(key_, "12345-6789");
  EXPECT_TRUE(dp_key_changed(key_));
  EXPECT_STREQ(key_->zip4, "000012345");
}

// The secondary 2 consumes REAR, so after the secondary is emptied the value is 10000700000,
// without letters. Setting the unit again brings back A and R, 27 * 1 + 18 = 45, for 10000700045.
TEST_F(DpKeyTest, DesignatorConsumedStaysUntilAPrimaryOrUnitIsSet) {
  const DpKeyCase with_secondary{"7", "REAR", "2", "1", 1, 72, 0, 0};
  Build(with_secondary);
  EXPECT_EQ(key_->flags & kDpKeyDesignatorConsumed, kDpKeyDesignatorConsumed);
  dp_key_set_secondary(key_, "");  // an empty secondary keeps the flag
  EXPECT_EQ(dp_key_value(dp_key_build(key_)), (1ull * 10000000u + 700) * 1000u);
  dp_key_set_unit(key_, "REAR");
  EXPECT_EQ(dp_key_value(dp_key_build(key_)), (1ull * 10000000u + 700) * 1000u + 27 + 18);
}

TEST(DpKeyDefault, NullIsTheDefaultObject) {
  dp_key_set_primary(nullptr, "5");
  dp_key_set_zip4(nullptr, "1");
  EXPECT_EQ(dp_key_value(dp_key_build(nullptr)), (10000000ull + 500) * 1000u);
  // Destroying the default object clears it and leaves it usable, as the two calls after it show.
  dp_key_destroy(nullptr);
  EXPECT_STREQ(dp_key_primary(nullptr), "");
  EXPECT_FALSE(dp_key_changed(nullptr));
}

// The matchers return which digit or word was found, not a position, and put the matched length in
// the last argument, which may be null. A 1 as second argument demands that the text ends after
// the match, so "33334" fails and "3333" gives 3. No match gives 0 and length 0.
TEST(DpKeyRecognisers, RepeatedDigitsAndSecondaryWords) {
  int length = -1;
  EXPECT_EQ(repeated_digits_match("33334", 0, &length), 3);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(repeated_digits_match("33334", 1, nullptr), 0);
  EXPECT_EQ(repeated_digits_match("3333", 1, nullptr), 3);
  EXPECT_EQ(repeated_digits_match("0000", 0, &length), 0);
  EXPECT_EQ(repeated_digits_match("333", 0, &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(secondary_word_match("lower5", 0, &length), 6);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(secondary_word_match("lower5", 1, nullptr), 0);
  EXPECT_EQ(secondary_word_match("South", 1, nullptr), 4);
  EXPECT_EQ(secondary_word_match("E", 0, nullptr), 0);
  EXPECT_STREQ(repeated_digits_replacement(7, 0), "7777");
  // With 1 as second argument the third digit becomes 0, the form seen in the key when 11112 turns
  // into 11012.
  EXPECT_STREQ(repeated_digits_replacement(7, 1), "7707");
  EXPECT_STREQ(repeated_digits_replacement(0, 1), "");
  EXPECT_EQ(repeated_digits_replacement(10, 0), nullptr);
  EXPECT_EQ(repeated_digits_replacement(-1, 0), nullptr);
}

}  // namespace
}  // namespace zemmitt
