// The support library's string and its exception paths.
#include <gtest/gtest.h>

#include <string>

#include "support/dx_string.h"
#include "support/exception.h"
#include "test_texts.h"
#include "testing/raised.h"

namespace {

using tarnwicktest::Text;

using dx::String;

TEST(StringTest, ConstructionAndLength) {
  EXPECT_EQ(Text(String()), "");
  EXPECT_EQ(Text(String('x')), "x");
  EXPECT_EQ(Text(String("abc")), "abc");
  EXPECT_EQ(String("abc").Length(), 3u);
  // Even an empty string hands out a readable, zero-terminated text.
  EXPECT_EQ(String().Data()[0], '\0');
}

TEST(StringTest, ACopyChangesAlone) {
  String first("base");
  String copy(first);
  copy += "-more";
  EXPECT_EQ(Text(first), "base");
  EXPECT_EQ(Text(copy), "base-more");
  {
    // The second string takes the text over, is given another and is then destroyed. None of these
    // steps may release or change what copy still uses.
    String other = copy;
    other = "gone";
  }
  EXPECT_EQ(Text(copy), "base-more");
}

TEST(StringTest, InsertBeforeAPositionOrAppend) {
  const struct {
    const char* start;
    const char* part;
    // The count limits how much of the part is taken, so 1 inserts only the X. A position equal to
    // the length or beyond it (6, 7, 100, kEnd) appends instead of failing.
    std::uint32_t count, position;
    const char* result;
  } cases[] = {
      {"abcdef", "XY", 2, 0, "XYabcdef"},       {"abcdef", "XY", 2, 3, "abcXYdef"},
      {"abcdef", "XY", 2, 6, "abcdefXY"},       {"abcdef", "XY", 2, 7, "abcdefXY"},
      {"abcdef", "XY", 2, 100, "abcdefXY"},     {"abcdef", "XY", 2, String::kEnd, "abcdefXY"},
      {"abcdef", "XY", 1, 0, "Xabcdef"},        {"abcdef", "XY", 0, 0, "abcdef"},
  };
  for (const auto& c : cases) {
    String s(c.start);
    s.Insert(c.part, c.count, c.position);
    EXPECT_EQ(Text(s), c.result) << c.start << " " << c.position;
  }
}

// A part of the string's own text is copied before the text moves.
TEST(StringTest, InsertingPartOfItselfCopiesThePartFirst) {
  String s("abcdef");
  s.Insert(s.Data() + 1, 3, 0);
  EXPECT_EQ(Text(s), "bcdabcdef");
  String t("abcdef");
  // The source "cdef" lies on both sides of position 3. Moving the tail first would shift part of
  // it; taken beforehand, it gives "abc", "cdef", "def".
  t.Insert(t.Data() + 2, 4, 3);
  EXPECT_EQ(Text(t), "abccdefdef");
  String u("xyz");
  u += u;
  EXPECT_EQ(Text(u), "xyzxyz");
  String longer(std::string(40, 'q').c_str());
  // Going from 40 to 80 characters may need a new buffer, while the source pointer still points
  // into the old one.
  longer.Insert(longer.Data(), longer.Length(), 1);
  EXPECT_EQ(Text(longer), std::string(80, 'q'));
}

TEST(StringTest, FindStaysInsideTheText) {
  const String s("abcabc");
  EXPECT_EQ(s.Find('a'), 0);
  // The start position is itself searched, as the next line but one of the 'c' case shows, and the
  // result counts from the beginning of the text, not from the start position.
  EXPECT_EQ(s.Find('a', 1), 3);
  EXPECT_EQ(s.Find('c', 2), 2);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.Find('a', 6), -1);
  // The terminating zero is not part of the text and is not found.
  EXPECT_EQ(s.Find('\0', 0), -1);
  EXPECT_EQ(String().Find('a'), -1);
}

TEST(StringTest, FormatTakesTheExactLength) {
  String s("old");
  s.Format("%s-%d-%E", "name", 42, 1.5);
  EXPECT_EQ(Text(s), "name-42-1.500000E+00");
  s.Format("%s", std::string(1000, 'w').c_str());
  // The result is as long as the format needs; a long argument is not cut to a fixed size.
  EXPECT_EQ(s.Length(), 1000u);
  s.Format("%s", "");
  EXPECT_EQ(Text(s), "");
}

TEST(StringTest, OrderIsByteOrderWithShorterFirst) {
  // The first differing byte decides before the length does, so "abd" is not less than "abcd".
  // Bytes count as unsigned: 0x7f comes before 0x80, which as a signed char would be negative and
  // sort first.
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {{"abc", "abcd", true}, {"abcd", "abc", false}, {"abd", "abcd", false},
               {"abc", "abc", false}, {"", "a", true},        {"\x7f", "\x80", true}};
  for (const auto& c : cases) EXPECT_EQ(String(c.a).CompareLess(String(c.b)), c.less) << c.a << " " << c.b;
  EXPECT_TRUE(String("abc") == String("abc"));
  EXPECT_FALSE(String("abc") == String("abcd"));
}

TEST(StringTest, SetLengthCutsAndRefusesToGrow) {
  String s("abcdef");
  s.SetLength(2);
  EXPECT_EQ(Text(s), "ab");
  // The text once held six characters, but after the cut to 2 even 3 is refused: the size that the
  // assertion checks has followed the cut. The string is unchanged after the exception.
  const auto raised = testkit::Raised<dx::Exception>([&] { s.SetLength(3); });
  EXPECT_EQ(raised.Message(), "Assertion failed: d_RefCounted->d_size >= theLen + 1");
  EXPECT_EQ(raised.Function(), "String::SetLength");
  EXPECT_EQ(raised.File(), "msc_string");
  EXPECT_EQ(raised.Kind(), dx::kAssertionFailed);
  EXPECT_EQ(raised.Reason(), 26);
  EXPECT_EQ(raised.Level(), 4);
  EXPECT_EQ(Text(s), "ab");
}

TEST(StringTest, ANullTextIsAParameterError) {
  String s("keep");
  // The default position is used here; the check on the pointer comes before any change, so the
  // text is still "keep" afterwards.
  const auto raised = testkit::Raised<dx::Exception>([&] { s.Insert(nullptr, 2); });
  EXPECT_EQ(raised.Message(), "Parameter assertion failed: thePtr");
  EXPECT_EQ(raised.Function(), "String::Insert");
  EXPECT_EQ(raised.Kind(), dx::kParameterAssertionFailed);
  EXPECT_EQ(raised.Reason(), 28);
  EXPECT_EQ(Text(s), "keep");
  // A count of 0 asks nothing of the text.
  s.Insert(nullptr, 0);
  EXPECT_EQ(Text(s), "keep");
  // The constructor and += refuse a null text with the same reason as Insert. The cast makes sure
  // that the overload for a text pointer is called.
  EXPECT_EQ(testkit::Raised<dx::Exception>([] { String bad(static_cast<const char*>(nullptr)); }).Reason(), 28);
  EXPECT_EQ(testkit::Raised<dx::Exception>([&] { s += static_cast<const char*>(nullptr); }).Reason(), 28);
}

}  // namespace
