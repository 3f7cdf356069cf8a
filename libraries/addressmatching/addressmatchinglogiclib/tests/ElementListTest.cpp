/*
 * Checks the helpers that keep a text and its list of elements in step, where each element is an
 * id, a start and a length. Texts are first built by appending, which records where each piece
 * went. Lists are then turned into text and back, and single elements are found, replaced or
 * copied from another text while the elements after them move along. The last test shows that a
 * position outside the text raises an error and leaves the text as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "errorhandling/GenericError.h"
#include "matchinglogic/ElementList.h"
#include "platform/errors.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using ML::CElementEntry;
using ML::CElementList;

// Runs an edit that must raise the invalid-argument error.
template <typename Edit>
void ExpectInvalidArgument(Edit edit) {
  try {
    edit();
    // Reached only when the edit returned normally. An exception of another type is not caught
    // here and fails the test by itself.
    ADD_FAILURE() << "nothing raised";
  } catch (const ErrorHandling::CGenericError& e) {
    EXPECT_EQ(e.result, platform::E_INVALIDARG);
    EXPECT_EQ(e.code, platform::E_INVALIDARG);
    EXPECT_TRUE(e.IsError());
  }
}

// ACME CORP takes 0 to 8, so the blank text is recorded at 9 with length 0 and adds no separator.
// The next text starts at 10 after a single blank and is 11 long, which puts the final empty
// element at 21, the end of the text.
TEST(ElementListTest, AppendingTrimmedTextsRecordsWhereEachWent) {
  std::string text;
  CElementList elements;
  ML::AppendTrimmedElement(13, "  ACME CORP ", text, elements);
  ML::AppendTrimmedElement(18, "   ", text, elements);
  ML::AppendTrimmedElement(112, "123 MAIN ST", text, elements);
  ML::AppendTrimmedElement(19, "", text, elements);
  EXPECT_EQ(text, "ACME CORP 123 MAIN ST");
  EXPECT_EQ(elements, (CElementList{{13, 0, 9}, {18, 9, 0}, {112, 10, 11}, {19, 21, 0}}));
}

// Trailing blanks are cut before the one separating blank is added, so CORP starts at 5 and not at
// 7. A text of blanks alone counts as empty and gets no separator, which puts X at 0.
TEST(ElementListTest, AnElementAppendedAfterTrailingBlanksPointsAtItsCharacters) {
  std::string text = "ACME  ";
  CElementList elements;
  ML::AppendTrimmedElement(13, "CORP", text, elements);
  EXPECT_EQ(text, "ACME CORP");
  EXPECT_EQ(elements, (CElementList{{13, 5, 4}}));
  text = "   ";
  elements.clear();
  ML::AppendTrimmedElement(17, "X", text, elements);
  EXPECT_EQ(text, "X");
  EXPECT_EQ(elements, (CElementList{{17, 0, 1}}));
}

TEST(ElementListTest, ChildrenMoveWithTheirElement) {
  std::string text = "123";
  CElementList elements{{10, 0, 3}};
  // The children's starts are relative to the appended text. It lands at 4, after "123" and a
  // blank, so the child at 4 ends up at 8. The parent is listed first, then its children.
  ML::AppendTrimmedElementWithChildren(496, "APT 5", {{20, 0, 3}, {21, 4, 1}}, text, elements);
  EXPECT_EQ(text, "123 APT 5");
  EXPECT_EQ(elements, (CElementList{{10, 0, 3}, {496, 4, 5}, {20, 4, 3}, {21, 8, 1}}));
}

TEST(ElementListTest, SeparatedTextsJoinWithTheSeparatorOnceSomethingIsThere) {
  std::string block;
  CElementList elements;
  ML::AppendSeparatedTextWithElements("\r\n", "ACME", {{13, 0, 4}}, block, elements);
  // The separator is two characters long, so the second text starts at 4 + 2 = 6.
  ML::AppendSeparatedTextWithElements("\r\n", "1 MAIN ST", {{495, 0, 9}}, block, elements);
  EXPECT_EQ(block, "ACME\r\n1 MAIN ST");
  EXPECT_EQ(elements, (CElementList{{13, 0, 4}, {495, 6, 9}}));
  // An element list alone (empty text so far) also asks for the separator.
  std::string second;
  // An element of length 0 already stands for an earlier piece, so X is separated from it even
  // though no character has been written yet.
  CElementList listed{{13, 0, 0}};
  ML::AppendSeparatedTextWithElements("|", "X", {}, second, listed);
  EXPECT_EQ(second, "|X");
}

TEST(ElementListTest, ListTextRoundTrips) {
  const CElementList elements{{13, 0, 9}, {112, 11, 11}, {-1, 0, 0}};
  const std::string text = ML::FormatElementList(elements);
  EXPECT_EQ(text, "13:0:9,112:11:11,-1:0:0");
  // Starts with an unrelated entry to show that parsing replaces the list instead of adding to it;
  // the empty text below clears it in the same way.
  CElementList back{{1, 1, 1}};
  ML::ParseElementList(text, back);
  EXPECT_EQ(back, elements);
  EXPECT_EQ(ML::FormatElementList({}), "");
  ML::ParseElementList("", back);
  EXPECT_TRUE(back.empty());
}

TEST(ElementListTest, IncompleteItemsAreSkipped) {
  struct Case {
    const char* text;
    CElementList expected;
  };
  // An item needs three non-empty parts: "112:11:" and "5::6" are dropped, while a fourth part, as
  // in "1:2:3:4", is ignored. Parts that do not start with a number count as 0, so "x5" gives 0,
  // and a number too large for int becomes INT_MAX.
  const Case cases[] = {
      {"13:0:9,,112:11:", {{13, 0, 9}}},
      {"1:2:3:4,5::6,:7:8", {{1, 2, 3}}},
      {"a:b:c,17:x5:3", {{0, 0, 0}, {17, 0, 3}}},
      {"99999999999:1:1", {{INT_MAX, 1, 1}}},
      {",,,", {}},
  };
  for (const Case& c : cases) {
    CElementList parsed;
    ML::ParseElementList(c.text, parsed);
    EXPECT_EQ(parsed, c.expected) << c.text;
  }
}

TEST(ElementListTest, ElementTextsAreWrittenWithTheirLengths) {
  ML::CElementTextList texts;
  ML::AddElementText(13, "ACME:CORP", texts);
  ML::AddElementText(17, "", texts);
  // Each item is id, length and text, each followed by a colon. The length 9 is what tells a
  // reader that the colon inside ACME:CORP belongs to the text.
  EXPECT_EQ(ML::FormatElementTexts(texts), "13:9:ACME:CORP:17:0::");
  EXPECT_EQ(ML::FormatElementTexts({}), "");
}

// An id may occur more than once in a list; the entry at 0 wins over the later one at 8.
TEST(ElementListTest, FindElementTakesTheFirstOfAnId) {
  const CElementList elements{{17, 0, 4}, {18, 5, 2}, {17, 8, 1}};
  CElementEntry found;
  ASSERT_TRUE(ML::FindElement(17, elements, found));
  EXPECT_EQ(found, (CElementEntry{17, 0, 4}));
  EXPECT_FALSE(ML::FindElement(19, elements, found));
}

TEST(ElementListTest, ReplacingMovesEveryElementAtOrAfterTheReplacedOne) {
  struct Case {
    int id;
    const char* replacement;
    const char* text;
    CElementList elements;
  };
  // IL to ILLINOIS adds six characters, so element 19 moves from 15 to 21 while 17, which lies
  // before it, stays. An empty replacement keeps the element with length 0 and leaves the blank
  // before it. For the unknown id 99 the text stays and the list is copied as it is.
  const Case cases[] = {
      {18, "ILLINOIS", "SPRINGFIELD ILLINOIS 62704", {{17, 0, 11}, {18, 12, 8}, {19, 21, 5}}},
      {17, "ALTON", "ALTON IL 62704", {{17, 0, 5}, {18, 6, 2}, {19, 9, 5}}},
      {19, "", "SPRINGFIELD IL ", {{17, 0, 11}, {18, 12, 2}, {19, 15, 0}}},
      {99, "X", "SPRINGFIELD IL 62704", {{17, 0, 11}, {18, 12, 2}, {19, 15, 5}}},
  };
  for (const Case& c : cases) {
    std::string text = "SPRINGFIELD IL 62704";
    const CElementList elements{{17, 0, 11}, {18, 12, 2}, {19, 15, 5}};
    CElementList result;
    ML::ReplaceElementText(c.id, c.replacement, text, elements, result);
    EXPECT_EQ(text, c.text) << c.id;
    EXPECT_EQ(result, c.elements) << c.id;
  }
}

TEST(ElementListTest, ReplacingInPlaceAndWithAViewOfTheTargetItself) {
  std::string text = "AB CD";
  CElementList elements{{1, 0, 2}, {2, 3, 2}};
  // The replacement is a view into the very string being changed, and one list serves as input and
  // output, so neither may be altered before it has been read.
  ML::ReplaceElementText(1, std::string_view(text).substr(3), text, elements, elements);
  EXPECT_EQ(text, "CD CD");
  EXPECT_EQ(elements, (CElementList{{1, 0, 2}, {2, 3, 2}}));
}

TEST(ElementListTest, CopyingAFieldFromAnotherText) {
  struct Case {
    const char* what;
    CElementList target;
    const char* targetText;
    const char* result;
    CElementList elements;
  };
  // The source: "100 MAIN ST APT 5" with the unit 496 at 12.
  const Case cases[] = {
      {"longer",
       {{495, 0, 6}, {496, 7, 3}, {19, 11, 5}},
       "1 MAIN STE 9 62704",
       "1 MAIN APT 5 9 62704",
       {{495, 0, 6}, {496, 7, 5}, {19, 13, 5}}},
      {"same length", {{495, 0, 6}, {496, 7, 5}}, "1 MAIN STE 9", "1 MAIN APT 5", {{495, 0, 6}, {496, 7, 5}}},
      {"empty after text",
       {{495, 0, 6}, {496, 6, 0}, {19, 7, 5}},
       "1 MAIN 62704",
       "1 MAIN APT 5 62704",
       {{495, 0, 6}, {496, 7, 5}, {19, 13, 5}}},
  };
  const std::string source = "100 MAIN ST APT 5";
  const CElementList sourceElements{{495, 0, 11}, {496, 12, 5}};
  for (const Case& c : cases) {
    std::string text = c.targetText;
    CElementList elements = c.target;
    ML::CopyElementText(496, source, sourceElements, text, elements);
    EXPECT_EQ(text, c.result) << c.what;
    EXPECT_EQ(elements, c.elements) << c.what;
  }
  std::string untouched = "1 MAIN";
  CElementList noUnit{{495, 0, 6}};
  // A target without the element gains nothing, even though the source has one.
  ML::CopyElementText(496, source, sourceElements, untouched, noUnit);
  EXPECT_EQ(untouched, "1 MAIN");
  EXPECT_EQ(noUnit, (CElementList{{495, 0, 6}}));
}

TEST(ElementListTest, ElementsOutsideTheirTextAreRefusedBeforeAnythingChanges) {
  const std::string source = "APT 5";
  std::string text = "1 MAIN";
  CElementList elements{{495, 0, 6}, {496, 7, 3}};
  CElementList result;
  // For the six characters of "1 MAIN" these are a start past the end, a negative start, a
  // negative length, and a pair whose sum would overflow an int if it were added before being
  // checked.
  const CElementList read[] = {{{496, 7, 3}}, {{496, -1, 2}}, {{496, 2, -1}}, {{496, INT_MAX, INT_MAX}}};
  for (const CElementList& bad : read) {
    ExpectInvalidArgument([&] { ML::ReplaceElementText(496, "X", text, bad, result); });
    // The target list is edited in place, so it is assigned anew inside the call for each round.
    // Here the bad position is in the target; in the next call it is in the source.
    ExpectInvalidArgument([&] { ML::CopyElementText(496, source, {{496, 0, 5}}, text, elements = bad); });
    ExpectInvalidArgument([&] { ML::CopyElementText(496, "1 MAIN", bad, text, elements = {{496, 0, 1}}); });
  }
  // The refused edits all worked on this one string, so a change made before the check would show
  // here.
  EXPECT_EQ(text, "1 MAIN");
  // An empty target element at the start has no text to follow.
  ExpectInvalidArgument([&] { ML::CopyElementText(496, source, {{496, 0, 5}}, text, elements = {{496, 0, 0}}); });
  // A later element moved beyond the range of int.
  ExpectInvalidArgument([&] {
    // The replacement is ten characters longer than the element, and INT_MAX + 10 does not fit in
    // an int.
    ML::ReplaceElementText(495, "LONGER TEXT", text, {{495, 0, 1}, {17, INT_MAX, 0}}, result);
  });
  EXPECT_EQ(text, "1 MAIN");
}

}  // namespace
