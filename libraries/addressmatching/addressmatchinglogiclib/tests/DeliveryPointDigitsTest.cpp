// Delivery-point digits, check digits and the hashed delivery point.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "matchinglogic/DeliveryPointDigits.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

// The check digit brings the digit sum up to a multiple of ten: 90210 sums to 12 and needs 8,
// while 55 sums to 10 and needs 0, not 10. A negative number counts as zero.
TEST(DeliveryPointDigitsTest, CheckDigits) {
  EXPECT_EQ(ML::DigitSum(0), 0);
  EXPECT_EQ(ML::DigitSum(-12), 0);
  EXPECT_EQ(ML::DigitSum(90210), 12);
  EXPECT_EQ(ML::CheckDigit(0), 0);
  EXPECT_EQ(ML::CheckDigit(55), 0);
  EXPECT_EQ(ML::CheckDigit(90210), 8);
  // 6 + 7 + 23 = digit sums 6, 7, 5: total 18, so 2.
  EXPECT_EQ(ML::CheckDigit3(6, 7, 23), 2);
}

TEST(DeliveryPointDigitsTest, CheckDigit3CompletesTheDigitSumToATen) {
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 random(26);
  std::uniform_int_distribution<int> zip(0, 99999);
  std::uniform_int_distribution<int> addOn(0, 9999);
  std::uniform_int_distribution<int> point(0, 99);
  for (int i = 0; i < 2000; ++i) {
    const int a = zip(random), b = addOn(random), c = point(random);
    int sum = 0;
    // std::to_string drops leading zeros, which does not matter because they add nothing to the
    // sum.
    for (const std::string& text : {std::to_string(a), std::to_string(b), std::to_string(c)}) {
      for (char ch : text) sum += ch - '0';
    }
    const int check = ML::CheckDigit3(a, b, c);
    EXPECT_GE(check, 0);
    EXPECT_LE(check, 9);
    EXPECT_EQ((sum + check) % 10, 0) << a << ' ' << b << ' ' << c;
  }
}

TEST(DeliveryPointDigitsTest, DigitsFromPrimary) {
  // The last two digits of the whole number count, and a fraction after it is ignored: 305 1/2
  // gives 5. A text without a usable number gives 99, but an empty one gives 0.
  const std::vector<std::pair<std::string, int>> rows = {
      {"123", 23}, {"B12", 12}, {"12-B", 99}, {"7 1/2", 7}, {"1/2", 99}, {"", 0},
      {"5", 5},    {"12B", 12}, {"N123W", 23}, {"ABC", 99}, {"1-23", 23}, {"305 1/2", 5},
  };
  for (const auto& [text, digits] : rows) EXPECT_EQ(ML::DigitsFromPrimary(text), digits) << text;
}

TEST(DeliveryPointDigitsTest, DigitsFromUnit) {
  // A lone letter gives 72 plus its place in the alphabet, in either case. A digit before a letter
  // gives the tens, and the letter's place modulo ten the units: 12A is 21 and 3J is 30. An empty
  // unit gives 99, unlike an empty primary.
  const std::vector<std::pair<std::string, int>> rows = {
      {"A", 73},     {"12A", 21},  {"1234", 9},  {"0034", 34}, {"", 99},   {"b", 74},
      {"7", 7},      {"45", 45},   {"045", 45},  {"145", 45},  {"345", 95}, {"A1", 11},
      {"J1", 1},     {"JK1", 211 % 100}, {"AB", 74}, {"1AB", 2}, {"3J", 30}, {"12-K", 41},
      {"1/2", 0},    {"1/2 B", 0}, {"12 1/2", 12}, {"-", 99},
  };
  for (const auto& [text, digits] : rows) EXPECT_EQ(ML::DigitsFromUnit(text, false), digits) << text;
  EXPECT_EQ(ML::DigitsFromUnit("12A", true), 99);
}

TEST(DeliveryPointDigitsTest, DeliveryPointDigitsByKind) {
  // Kind 1 gives 99 whatever the numbers are, kind 2 reads the unit, and 5 and 0 read the primary.
  // The last argument matters only where the unit is read.
  EXPECT_EQ(ML::DeliveryPointDigits(1, "123", "4", false), 99);
  EXPECT_EQ(ML::DeliveryPointDigits(2, "123", "12A", false), 21);
  EXPECT_EQ(ML::DeliveryPointDigits(2, "123", "12A", true), 99);
  EXPECT_EQ(ML::DeliveryPointDigits(5, "123", "12A", true), 23);
  EXPECT_EQ(ML::DeliveryPointDigits(0, "B12", "", false), 12);
}

// The hash written out once by hand: ((value mod 47) * 2 + 1) mod 100.
int HashOf(long long value) { return static_cast<int>(((value % 47) * 2 + 1) % 100); }

TEST(DeliveryPointDigitsTest, HashedDeliveryPoint) {
  // An all-digit or empty primary without a secondary returns the number unhashed.
  EXPECT_EQ(ML::HashedDeliveryPoint(23, "123", "", ""), 23);
  EXPECT_EQ(ML::HashedDeliveryPoint(23, "", "", ""), 23);
  // Only the letter A is added, as 1 * 1000: 1023 mod 47 is 36, so the hash is 73.
  EXPECT_EQ(ML::HashedDeliveryPoint(23, "123A", "", ""), HashOf(23 + 1 * 1000));
  EXPECT_EQ(ML::HashedDeliveryPoint(7, "7 1/2", "", ""), HashOf(7 + 1 * 10 + 2));
  // The unit number goes before the designator, the designator before the primary.
  EXPECT_EQ(ML::HashedDeliveryPoint(10, "123A", "b2", "APT"), HashOf(10 + 2 * 1000 + 2));
  EXPECT_EQ(ML::HashedDeliveryPoint(10, "123A", "", "apt"),
            HashOf(10 + 1 * 729000 + 16 * 27000 + 20 * 1000));
  // Only the last three letters and digits count.
  EXPECT_EQ(ML::HashedDeliveryPoint(0, "", "ZABC9876", ""),
            HashOf(1 * 729000 + 2 * 27000 + 3 * 1000 + 8 * 100 + 7 * 10 + 6));
  // One digit alone stands for a letter: 0 Q, 1 Z ... 9 R.
  EXPECT_EQ(ML::HashedDeliveryPoint(4, "", "0", ""), HashOf(4 + 17 * 1000));
  EXPECT_EQ(ML::HashedDeliveryPoint(4, "", "9", ""), HashOf(4 + 18 * 1000));
  // Two digits stay a number, even with a leading zero.
  EXPECT_EQ(ML::HashedDeliveryPoint(4, "", "09", ""), HashOf(4 + 9));
}

TEST(DeliveryPointDigitsTest, HashIsAnOddNumberUpTo93) {
  for (int base = 0; base < 200; ++base) {
    // The unit forces the hashing, as an empty one would return the base itself. The largest
    // remainder is 46, hence 46 * 2 + 1 = 93, and 200 consecutive bases reach every remainder.
    const int hash = ML::HashedDeliveryPoint(base, "", "12C", "");
    EXPECT_EQ(hash % 2, 1);
    EXPECT_LE(hash, 93);
  }
}

}  // namespace
