/*
 * Checks that a SOFLException keeps its message when caught through its library base or as
 * std::exception, and that the library's text replaces an empty message.
 */
#include "filehandling/SOFLException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Ostrel::FileHandling::SOFL::SOFLException;

TEST(SOFLExceptionTest, CarriesItsMessageTheCorruptFileResultAndTheLibrarySource) {
  try {
    throw SOFLException("Attempt to read past EOF.");
  } catch (const Ostrel::Exception::CException& e) {
    EXPECT_EQ(e.message, "Attempt to read past EOF.");
    EXPECT_STREQ(e.what(), "Attempt to read past EOF.");
    // The unsigned literal exceeds the signed 32-bit range, so the cast gives the negative value
    // to compare.
    EXPECT_EQ(e.result, static_cast<std::int32_t>(0x8004040Eu));
    EXPECT_STREQ(e.source, "A Ostrel::Exception::CLibraryException was thrown.");
  }
}

TEST(SOFLExceptionTest, AnEmptyMessageBecomesTheLibraryText) {
  // With parentheses instead of braces this line would declare a function.
  const SOFLException e{std::string()};
  EXPECT_STREQ(e.what(), "A Ostrel::Exception::CLibraryException was thrown.");
}

TEST(SOFLExceptionTest, IsCaughtAsAStandardException) {
  try {
    throw SOFLException("Invalid file: x");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Invalid file: x");
  }
}

}  // namespace
