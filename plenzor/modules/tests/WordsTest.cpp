/*
 * Checks the routines that count, find and extract words in a delimited text, and the company
 * name, product name and application title. The word routines work from their arguments alone. The
 * identity values are shared state that outlives a test, so each identity test starts with
 * ResetIdentity.
 */
#include "plenzor/modules/words.h"

#include <ostream>

#include <gtest/gtest.h>

#include "plenzor/modules/host_process.h"

namespace plenzor::shared {
namespace {

struct WordCase {
  const char* text;
  const char* delimiters;
  int count;
  int n;
  const char* word;  // word n
  int position;      // its position, 0 when there is none
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << c.text << " " << c.n; }

class WordRoutines : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordRoutines, CountFindAndExtract) {
  const WordCase& c = GetParam();
  EXPECT_EQ(WordCount(c.text, c.delimiters), c.count);
  EXPECT_EQ(ExtractWord(c.n, c.text, c.delimiters), c.word);
  // No word can start at -7, so a position left unwritten shows up when a word is found. Without a
  // word the value is not checked.
  int position = -7;
  EXPECT_EQ(WordPosition(c.n, c.text, c.delimiters, &position), c.position != 0);
  if (c.position != 0) {
    EXPECT_EQ(position, c.position);
  }
}

// Positions count from 1 and a run of delimiters makes one break: in ",,a,,b," word 2 is "b" at 6.
// Zero, negative or too large word numbers find nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordRoutines,
    ::testing::Values(WordCase{",,a,,b,", ",", 2, 2, "b", 6}, WordCase{",,a,,b,", ",", 2, 1, "a", 3},
                      WordCase{"", ",", 0, 1, "", 0}, WordCase{",,,", ",", 0, 1, "", 0},
                      WordCase{"ab, cd", " ,", 2, 2, "cd", 5}, WordCase{"ab, cd", " ,", 2, 3, "", 0},
                      WordCase{"ab, cd", " ,", 2, 0, "", 0}, WordCase{"ab, cd", " ,", 2, -1, "", 0},
                      WordCase{"DIST COLUMBIA", " ,", 2, 2, "COLUMBIA", 6},
                      WordCase{"word", "", 1, 1, "word", 1}, WordCase{" a  b ", "  ", 2, 2, "b", 5}));

TEST(WordDelimiter, ByMembership) {
  EXPECT_TRUE(IsWordDelimiter(" ,", ','));
  EXPECT_FALSE(IsWordDelimiter(" ,", 'a'));
  EXPECT_FALSE(IsWordDelimiter("", ' '));
}

std::string OtherCompany() { return "Other Co"; }
std::string SomeProduct() { return "Widget"; }

TEST(Identity, DefaultsAndHooks) {
  ResetIdentity();
  EXPECT_EQ(CompanyName(), "Jevra Software");
  EXPECT_EQ(ProductName(), "");
  SetCompanyNameHook(OtherCompany);
  SetProductNameHook(SomeProduct);
  EXPECT_EQ(CompanyName(), "Other Co");
  EXPECT_EQ(ProductName(), "Widget");
  ResetIdentity();
  EXPECT_EQ(CompanyName(), "Jevra Software");
}

TEST(Identity, TitleIsReadOnceFromTheHost) {
  ResetIdentity();
  SetHostExecutable("C:\\Apps\\host.exe");
  EXPECT_EQ(ApplicationTitle(), "host");
  // The title was already read, so a new executable has no effect on it until ResetIdentity drops
  // the stored text.
  SetHostExecutable("/usr/bin/other");
  EXPECT_EQ(ApplicationTitle(), "host");  // cached for the process
  ResetIdentity();
  EXPECT_EQ(ApplicationTitle(), "other");
}

}  // namespace
}  // namespace plenzor::shared
