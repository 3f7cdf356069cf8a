/*
 * Test helpers that turn text into numbers and ranges, reporting text that does not parse.
 */
#pragma once
// Building numbers and ranges from text for the number tests.

#include <gtest/gtest.h>

#include <string>

#include "datatypes/AddressRange.h"

namespace numbertest {

inline AddressMatching::DataTypes::CAddressNumber Parsed(const std::string& text) {
  AddressMatching::DataTypes::CAddressNumber n;
  // A failed parse is recorded without stopping the test, so n is still returned as Parse left it.
  EXPECT_TRUE(n.Parse(text)) << text;
  return n;
}

inline AddressMatching::DataTypes::CAddressRange MakeRange(const std::string& low, const std::string& high,
                                                           int oddEvenCode) {
  AddressMatching::DataTypes::CAddressRange r;
  r.low = Parsed(low);
  r.high = Parsed(high);
  r.oddEvenCode = oddEvenCode;
  return r;
}

}  // namespace numbertest
