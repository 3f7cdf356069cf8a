/*
 * Pins down how CAddressNumber splits a text into typed sections with separators between them, and
 * what its other operations make of the result. Most tests build numbers through the Parsed helper
 * and compare sections, separators or the output of Format. Tables of cases drive the parsing,
 * equality and shape tests, with the input added to the failure message. Each test builds its own
 * numbers, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "NumberTestSupport.h"
#include "datatypes/AddressNumber.h"

namespace {

using AddressMatching::DataTypes::CAddressNumber;
using numbertest::Parsed;

// Expected content of one section. Alphabetic sections carry the value 0, and so does a complete
// fraction such as 1/2 in "12 1/2" when no letter or second slash ends it.
struct Section {
  std::string text;
  int type;
  int value;
};

// separators has one entry more than sections: entry i stands before section i, and the last one
// follows the last section. Even the empty input therefore lists one separator.
struct ParseCase {
  std::string input;
  std::vector<Section> sections;
  std::vector<int> separators;  // separators[0..count]
  std::string formatted;
};

constexpr int N = CAddressNumber::Numeric;
constexpr int A = CAddressNumber::Alphabetic;
constexpr int F = CAddressNumber::Fraction;
constexpr int RunSep = CAddressNumber::RunSeparator;

// Separators are checked apart from the printed form, since Format leaves out the leading one and
// prints a run as one blank: " 12-" stores a blank and a dash but prints "12-", and "12 - 34"
// prints "12 34". A dash right before a leading number becomes a zero digit, so "-5" reads "05",
// while in "B-5" it is a separator. Fourteen digits exceed an int, so their value stays at INT_MAX
// with the text intact.
TEST(AddressNumberTest, ParseSplitsIntoTypedSectionsWithSeparators) {
  const ParseCase cases[] = {
      {"12A", {{"12", N, 12}, {"A", A, 0}}, {0, 0, 0}, "12A"},
      {"N12W3456", {{"N", A, 0}, {"12", N, 12}, {"W", A, 0}, {"3456", N, 3456}}, {0, 0, 0, 0, 0}, "N12W3456"},
      {"12 1/2", {{"12", N, 12}, {"1/2", F, 0}}, {0, ' ', 0}, "12 1/2"},
      {"12 - 34", {{"12", N, 12}, {"34", N, 34}}, {0, RunSep, 0}, "12 34"},
      {" 12-", {{"12", N, 12}}, {' ', '-'}, "12-"},
      {"-5", {{"05", N, 5}}, {0, 0}, "05"},
      {"5-", {{"5", N, 5}}, {0, '-'}, "5-"},
      {"B-5", {{"B", A, 0}, {"5", N, 5}}, {0, '-', 0}, "B-5"},
      {"A.B", {{"A", A, 0}, {"B", A, 0}}, {0, '.', 0}, "A.B"},
      {"12  A", {{"12", N, 12}, {"A", A, 0}}, {0, RunSep, 0}, "12 A"},
      {"  7", {{"7", N, 7}}, {RunSep, 0}, "7"},
      // A fraction ended by a letter keeps the value of the digits before its slash.
      {"12/3A", {{"12/3", F, 12}, {"A", A, 0}}, {0, 0, 0}, "12/3A"},
      // A second slash ends the fraction and starts a word.
      {"1/2/3", {{"1/2", F, 1}, {"/", A, 0}, {"3", N, 3}}, {0, 0, 0, 0}, "1/2/3"},
      {"#5", {{"#", A, 0}, {"5", N, 5}}, {0, 0, 0}, "#5"},
      {"12345678901234", {{"12345678901234", N, INT_MAX}}, {0, 0}, "12345678901234"},
      {"", {}, {0}, ""},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.input);
    CAddressNumber n;
    ASSERT_TRUE(n.Parse(c.input));
    // Stops the test on a wrong count, because the loops below index the expected vectors by the
    // parsed count.
    ASSERT_EQ(n.GetSectionCount(), static_cast<int>(c.sections.size()));
    for (int i = 0; i < n.GetSectionCount(); ++i) {
      EXPECT_EQ(n.GetSectionText(i), c.sections[i].text) << i;
      EXPECT_EQ(n.GetSectionType(i), c.sections[i].type) << i;
      EXPECT_EQ(n.GetSectionValue(i), c.sections[i].value) << i;
      EXPECT_EQ(n.GetSectionLength(i), static_cast<int>(c.sections[i].text.size())) << i;
    }
    for (int i = 0; i <= n.GetSectionCount(); ++i) EXPECT_EQ(n.GetSeparator(i), c.separators[i]) << i;
    EXPECT_EQ(n.Format(), c.formatted);
    EXPECT_FALSE(n.IsInvalid());
  }
}

// The limits are 14 characters in a section and 8 sections; the first three inputs lie exactly on
// them and must pass.
TEST(AddressNumberTest, ParseFailsOnOverlongSectionsAndANinthSection) {
  EXPECT_TRUE(CAddressNumber().Parse("12345678901234"));
  EXPECT_TRUE(CAddressNumber().Parse("ABCDEFGHIJKLMN"));
  EXPECT_TRUE(CAddressNumber().Parse("1 2 3 4 5 6 7 8"));
  // Covers overlong digits, letters and a fraction, at the end and with more text after them.
  // "A1B2C3D4E" reaches nine sections without any separator, as a change between letters and
  // digits starts a new one.
  for (const std::string text : {"123456789012345", "123456789012345 A", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO 1",
                                 "1/34567890123456", "1 2 3 4 5 6 7 8 9", "A1B2C3D4E"}) {
    SCOPED_TRACE(text);
    CAddressNumber n;
    EXPECT_FALSE(n.Parse(text));
    EXPECT_TRUE(n.IsInvalid());
    // An invalid number answers as one without sections.
    EXPECT_EQ(n.GetSectionCount(), 0);
    EXPECT_EQ(n.GetSectionText(0), "");
    EXPECT_EQ(n.GetSectionType(0), CAddressNumber::NoSection);
    EXPECT_EQ(n.GetSectionValue(0), 0);
    EXPECT_EQ(n.GetSeparator(0), 0);
    EXPECT_EQ(n.Format(), "");
    EXPECT_FALSE(n.IsSingleNumeric());
  }
  // Parsing again starts afresh.
  CAddressNumber n;
  // The same object is used twice, to show that a failed parse leaves no invalid state behind for
  // the next.
  EXPECT_FALSE(n.Parse("123456789012345"));
  EXPECT_TRUE(n.Parse("12"));
  EXPECT_FALSE(n.IsInvalid());
  EXPECT_EQ(n.Format(), "12");
}

// Reading beyond the existing sections gives empty answers, while a negative index throws.
TEST(AddressNumberTest, AccessorsAnswerMissingSectionsAndRefuseBadIndexes) {
  const CAddressNumber n = Parsed("12-");
  EXPECT_EQ(n.GetSeparator(1), '-');  // after the last section
  EXPECT_EQ(n.GetSeparator(2), 0);
  EXPECT_EQ(n.GetSectionText(7), "");
  EXPECT_EQ(n.GetSectionType(9), CAddressNumber::NoSection);
  EXPECT_FALSE(n.IsSectionNumeric(1));
  EXPECT_THROW(n.GetSectionText(-1), std::out_of_range);
  CAddressNumber m;
  // The bound is the capacity of 8 sections and not the current count: 7 is accepted on an empty
  // number, 8 is refused.
  EXPECT_NO_THROW(m.ClearSection(7));
  // Written as try and catch because the message is checked along with the exception type.
  try {
    m.ClearSection(8);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "section index");
  }
}

// Numeric sections compare by value, so "012" equals "12", but fractions compare by text, so "1/2"
// differs from "2/4". Letter case counts. A separator before or between sections counts too,
// whereas one after the last section does not: "12-" equals "12".
TEST(AddressNumberTest, IsEqualComparesTypesLeadingSeparatorsValuesAndTexts) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"12A", "12A", true},   {"12-A", "12A", false}, {"012", "12", true},    {"12-", "12", true},
      {"1/2", "1/2", true},   {"1/2", "2/4", false},  {"A", "a", false},      {"12", "12A", false},
      {"12 A", "12-A", false}, {" 5", "5", false},    {"12", "A", false},     {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parsed(c.a).IsEqual(Parsed(c.b)), c.equal) << c.a << " / " << c.b;
    // Asked the other way round as well, since equality has to be symmetric.
    EXPECT_EQ(Parsed(c.b).IsEqual(Parsed(c.a)), c.equal) << c.b << " / " << c.a;
  }
}

TEST(AddressNumberTest, CopyKeepsTheTextAssignmentDoesNot) {
  CAddressNumber a = Parsed("12A");
  a.SetText("twelve a");
  const CAddressNumber copy(a);
  EXPECT_EQ(copy.GetText(), "twelve a");
  EXPECT_TRUE(copy.IsEqual(a));
  CAddressNumber assigned;
  // Given a text of its own first; otherwise a text left alone by the assignment could not be told
  // from one that was cleared.
  assigned.SetText("kept");
  assigned = a;
  EXPECT_EQ(assigned.GetText(), "kept");
  EXPECT_TRUE(assigned.IsEqual(a));
  // Assigning an empty number empties the target and clears its leading separator.
  CAddressNumber target = Parsed(" 7");
  target = CAddressNumber();
  EXPECT_EQ(target.GetSectionCount(), 0);
  EXPECT_EQ(target.GetSeparator(0), 0);
  EXPECT_EQ(target.Format(), "");
}

TEST(AddressNumberTest, FractionValues) {
  EXPECT_DOUBLE_EQ(Parsed("12 3/4").GetFractionValue(1), 0.75);
  EXPECT_DOUBLE_EQ(Parsed("1/2").GetFractionValue(0), 0.5);
  // A zero denominator answers 0 instead of dividing.
  EXPECT_DOUBLE_EQ(Parsed("1/0").GetFractionValue(0), 0.0);
  EXPECT_DOUBLE_EQ(Parsed("10/3").GetFractionValue(0), 0.0);  // not digit, slash, digit
  // Section 0 is the plain number 12, and a section that is no fraction has the value 0.
  EXPECT_DOUBLE_EQ(Parsed("12 3/4").GetFractionValue(0), 0.0);
  EXPECT_TRUE(Parsed("3/4").IsSectionFraction(0));
  EXPECT_FALSE(Parsed("3/").IsSectionFraction(0));
}

// The sections of the first number are N at 0, 12 at 1, W at 2 and 3456 at 3. An extracted part
// takes along the separator before its first section but not the one after its last.
TEST(AddressNumberTest, ExtractAppendAndSwap) {
  const CAddressNumber n = Parsed("N 12 W 3456");
  CAddressNumber one = n.ExtractSection(1);
  EXPECT_EQ(one.GetSectionCount(), 1);
  EXPECT_EQ(one.GetSectionText(0), "12");
  EXPECT_EQ(one.GetSectionValue(0), 12);
  EXPECT_EQ(one.GetSeparator(0), ' ');
  EXPECT_EQ(one.GetSeparator(1), 0);
  EXPECT_EQ(n.ExtractSection(4).GetSectionCount(), 0);

  // The end index is exclusive, so 1 to 3 takes two sections. An end past the last section is cut
  // back, and a start past it gives an empty number.
  CAddressNumber middle = n.ExtractSections(1, 3);
  EXPECT_EQ(middle.GetSectionCount(), 2);
  EXPECT_EQ(middle.GetSectionText(1), "W");
  EXPECT_EQ(middle.GetSeparator(0), ' ');
  EXPECT_EQ(middle.GetSeparator(1), ' ');
  EXPECT_EQ(middle.GetSeparator(2), 0);
  EXPECT_EQ(middle.Format(), "12 W");
  EXPECT_EQ(n.ExtractSections(2, 8).Format(), "W 3456");
  EXPECT_EQ(n.ExtractSections(4, 8).GetSectionCount(), 0);

  // The first appended section keeps the separator after the own last one;
  // the other number's separators are not taken.
  CAddressNumber a = Parsed("12-");
  a.Append(Parsed("A 5"));
  EXPECT_EQ(a.GetSectionCount(), 3);
  EXPECT_EQ(a.Format(), "12-A5");
  EXPECT_EQ(a.GetSectionValue(2), 5);
  CAddressNumber full = Parsed("1 2 3 4 5");
  // Append takes all or nothing: 5 + 4 sections would exceed 8, so the number keeps its 5, while 5
  // + 3 just fits.
  full.Append(Parsed("6 7 8 9"));
  EXPECT_EQ(full.GetSectionCount(), 5);
  full.Append(Parsed("6 7 8"));
  EXPECT_EQ(full.GetSectionCount(), 8);

  CAddressNumber swapped;
  Parsed("A12").SwapMixedPair(swapped);
  EXPECT_EQ(swapped.Format(), "12A");
  EXPECT_EQ(swapped.GetSectionValue(0), 12);
  // The sections change places but the separator stays between them.
  Parsed("12-A").SwapMixedPair(swapped);
  EXPECT_EQ(swapped.Format(), "A-12");
  // Neither "12" nor "12A5" is a pair of one number and one word, so the target keeps its old
  // content.
  CAddressNumber untouched = Parsed("X");
  Parsed("12").SwapMixedPair(untouched);
  Parsed("12A5").SwapMixedPair(untouched);
  EXPECT_EQ(untouched.Format(), "X");

  CAddressNumber c = Parsed("12-A");
  c.ClearSeparatorAt(1);
  EXPECT_EQ(c.Format(), "12A");
  c.ClearSeparatorAt(9);  // past the separators: ignored
  EXPECT_EQ(c.Format(), "12A");
}

// Each row lists the flags in the order of the fields. A pair counts as number and letter only
// with the number first and a single letter after it, so "A12" and "12AB" are merely mixed pairs.
// Directionals match in either case but not when spelled out like NORTH. The spaced form needs the
// blank in front, which is why "N-" fails it.
TEST(AddressNumberTest, ShapePredicates) {
  struct Case {
    const char* text;
    bool singleNumeric, singleAlpha, singleLetter, singleFraction, mixedPair, numberAndLetter, numberDashLetter,
        directional, spacedDirectional;
  };
  const Case cases[] = {
      {"12", true, false, false, false, false, false, false, false, false},
      {"A", false, true, true, false, false, false, false, false, false},
      {"AB", false, true, false, false, false, false, false, false, false},
      {"1/2", false, false, false, true, false, false, false, false, false},
      {"12A", false, false, false, false, true, true, false, false, false},
      {"12-A", false, false, false, false, true, true, true, false, false},
      {"A12", false, false, false, false, true, false, false, false, false},
      {"12AB", false, false, false, false, true, false, false, false, false},
      {"12A5", false, false, false, false, false, false, false, false, false},
      {"ne", false, true, false, false, false, false, false, true, false},
      {" N", false, true, true, false, false, false, false, true, true},
      {" sw", false, true, false, false, false, false, false, true, true},
      {" NORTH", false, true, false, false, false, false, false, false, false},
      {"N-", false, true, true, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CAddressNumber n = Parsed(c.text);
    EXPECT_EQ(n.IsSingleNumeric(), c.singleNumeric);
    EXPECT_EQ(n.IsSingleAlpha(), c.singleAlpha);
    EXPECT_EQ(n.IsSingleLetter(), c.singleLetter);
    EXPECT_EQ(n.IsSingleFraction(), c.singleFraction);
    EXPECT_EQ(n.IsMixedPair(), c.mixedPair);
    EXPECT_EQ(n.IsNumberAndLetter(), c.numberAndLetter);
    EXPECT_EQ(n.IsNumberDashLetter(), c.numberDashLetter);
    EXPECT_EQ(n.IsDirectional(), c.directional);
    EXPECT_EQ(n.IsSpacedDirectional(), c.spacedDirectional);
  }
  // Only the number has to agree: letter and dash may differ, but both sides must have a letter.
  EXPECT_TRUE(Parsed("12A").SameNumberWithLetter(Parsed("12-B")));
  EXPECT_FALSE(Parsed("12A").SameNumberWithLetter(Parsed("13A")));
  EXPECT_FALSE(Parsed("12").SameNumberWithLetter(Parsed("12A")));
  // The section forms look at one section inside a longer number, here W at index 2 and N at 0.
  EXPECT_TRUE(Parsed("N12W").IsSectionDirectional(2));
  EXPECT_TRUE(Parsed("N12W").IsSectionSingleLetter(0));
  EXPECT_FALSE(Parsed("N12W").IsSectionSingleLetter(1));
}

}  // namespace
