// The support library's exception: where it was raised, and when.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/exception.h"

namespace {

// The scope is the text before the last "::", so "a::b::c" gives "a::b". A name without colons,
// such as "Find", is its own scope, and an empty name gives an empty one.
TEST(ExceptionTest, ScopeIsTheFunctionBeforeItsLastColons) {
  const struct {
    const char* function;
    const char* scope;
  } cases[] = {{"Dyn::KeyString", "Dyn"}, {"Find", "Find"}, {"String::operator char const *", "String"},
               {"a::b::c", "a::b"},       {"", ""}};
  for (const auto& c : cases) {
    const dx::Exception e(1, "m", c.function, "f", 1, 26, 4);
    EXPECT_EQ(e.Scope(), c.scope) << c.function;
    EXPECT_EQ(e.Function(), c.function);
  }
}

TEST(ExceptionTest, FileIsTheTextAfterItsLastBackslash) {
  // A text without a backslash comes back whole, while one that ends in a backslash has nothing
  // after it and gives an empty name.
  EXPECT_EQ(dx::Exception(1, "m", "f", "msc_string", 1, 26, 4).File(), "msc_string");
  EXPECT_EQ(dx::Exception(1, "m", "f", "d:\\src\\misc\\msc_dyn.cpp", 1, 26, 4).File(), "msc_dyn.cpp");
  EXPECT_EQ(dx::Exception(1, "m", "f", "ends\\", 1, 26, 4).File(), "");
}

TEST(ExceptionTest, KeepsItsCodesAndTheMomentItWasMade) {
  platform::SetManualClock(1700000000);
  const dx::Exception e(9, "message", "ValueAsString", "msc_dyn", 77, 28, 4);
  // Clearing the clock before the checks shows that Time() returns a moment stored at
  // construction, not the clock's value when it is asked.
  platform::ClearManualClock();
  EXPECT_EQ(e.Message(), "message");
  EXPECT_EQ(e.Line(), 77);
  EXPECT_EQ(e.Kind(), 9);
  EXPECT_EQ(e.Reason(), 28);
  EXPECT_EQ(e.Level(), 4);
  // Seconds from 1601 to 1970, then the moment, in 100-nanosecond units.
  EXPECT_EQ(e.Time(), (11644473600LL + 1700000000LL) * 10000000LL);
  const dx::Exception empty;
  EXPECT_EQ(empty.Message(), "");
  EXPECT_EQ(empty.Scope(), "");
}

}  // namespace
