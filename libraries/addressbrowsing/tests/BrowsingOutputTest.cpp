/*
 * Pins down the values a browsing output reports and resets: its browse level, record type,
 * component key and cleared state, and the serials that answers take. The tests set fields
 * directly and compare with exact numbers, so a changed default or numbering shows up here. Record
 * type 6 stands for no recognised type throughout, and 0 to 5 are the real ones.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "addressbrowsing/BrowsingOutput.h"

namespace {

namespace AB = AddressBrowsing;

TEST(BrowsingOutputTest, LevelFollowsTheDeepestFilledPart) {
  AB::CBrowsingOutput output;
  EXPECT_EQ(output.GetBrowseLevel(), 1);
  output.City = "SPRINGFIELD";
  EXPECT_EQ(output.GetBrowseLevel(), 2);
  output.StreetName = "MAIN";
  EXPECT_EQ(output.GetBrowseLevel(), 4);
  // The street alone holds level 4; the level does not need the city above it.
  output.City.clear();
  EXPECT_EQ(output.GetBrowseLevel(), 4);
  // Any recognised record type outranks city and street and gives level 8.
  for (int type = 0; type <= 5; ++type) {
    output.m_recordType = type;
    EXPECT_EQ(output.GetBrowseLevel(), 8) << type;
  }
}

struct RecordTypeCase {
  const char* letter;
  int type;
};

// A null letter is one of the cases, and streaming a null char pointer is undefined, so it prints
// as a word.
void PrintTo(const RecordTypeCase& c, std::ostream* os) { *os << (c.letter ? c.letter : "null"); }

class SetRecordTypeTest : public ::testing::TestWithParam<RecordTypeCase> {};

TEST_P(SetRecordTypeTest, TakesOneLetterOfEitherCase) {
  AB::CBrowsingOutput output;
  // Starting away from 6 shows that a rejected letter is written as 6, not just left alone.
  output.m_recordType = 0;
  output.SetRecordType(GetParam().letter);
  EXPECT_EQ(output.m_recordType, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Letters, SetRecordTypeTest,
                         ::testing::Values(RecordTypeCase{"F", 0}, RecordTypeCase{"g", 1}, RecordTypeCase{"H", 2},
                                           RecordTypeCase{"p", 3}, RecordTypeCase{"R", 4}, RecordTypeCase{"S", 5},
                                           RecordTypeCase{"", 6}, RecordTypeCase{"SS", 6}, RecordTypeCase{"X", 6},
                                           RecordTypeCase{nullptr, 6}));

TEST(BrowsingOutputTest, ComponentKeyPutsTheRangesFirst) {
  AB::CBrowsingOutput output;
  output.SetPrimaryRange("100", "198");
  output.SetSecondaryRange("1", "20");
  output.StreetName = "MAIN";
  // The qualified call runs the base class's version, giving the part of the key without ranges.
  const std::string base = output.CMatchingOutput::GetComponentKey("|");
  EXPECT_EQ(output.GetComponentKey("|"), "p:100-198|s:1-20|" + base);
  // The base part opens with its own separator, so the full key has two in a row after the
  // secondary range: p:100-198|s:1-20||.
  EXPECT_EQ(base.front(), '|');
  // An empty separator is taken as given, so the ranges run together as p:100-198s:1-20.
  const std::string bare = output.GetComponentKey("");
  EXPECT_EQ(bare.find('~'), std::string::npos);
  EXPECT_EQ(bare, "p:100-198s:1-20" + output.CMatchingOutput::GetComponentKey(""));
}

TEST(BrowsingOutputTest, ClearKeepsTheLastLineIdStateNameAndNote) {
  AB::CBrowsingOutput output;
  // Each field gets a value other than its cleared one, so the checks below can tell a reset from
  // a field left alone.
  output.m_lastLineId = 41;
  output.m_stateName = "ILLINOIS";
  output.m_note = "ACME";
  output.SetPrimaryRange("1", "9");
  output.SetSecondaryRange("A", "D");
  output.m_primaryParity = 1;
  output.m_secondaryParity = 2;
  output.m_recordType = 2;
  output.m_cityCode = 7;
  output.m_cityFlag = true;
  output.m_zipAgreement = 1;
  output.m_financeNumber = "123456";
  output.City = "SPRINGFIELD";
  output.Clear();
  EXPECT_EQ(output.m_lastLineId, 41);
  EXPECT_EQ(output.m_stateName.str(), "ILLINOIS");
  EXPECT_EQ(output.m_note.str(), "ACME");
  EXPECT_TRUE(output.m_primaryLow.IsEmpty() && output.m_primaryHigh.IsEmpty());
  EXPECT_TRUE(output.m_secondaryLow.IsEmpty() && output.m_secondaryHigh.IsEmpty());
  EXPECT_EQ(output.m_primaryParity, 3);
  EXPECT_EQ(output.m_secondaryParity, 3);
  EXPECT_EQ(output.m_recordType, 6);
  EXPECT_EQ(output.m_cityCode, 0);
  EXPECT_FALSE(output.m_cityFlag);
  EXPECT_EQ(output.m_zipAgreement, 2);
  EXPECT_TRUE(output.m_financeNumber.IsEmpty());
  EXPECT_TRUE(output.City.empty());
}

TEST(BrowsingOutputTest, AnswersTakeSerialsFromTwelveAndCopiesTakeTheirOwn) {
  AB::CAddressBrowsingAnswer first;
  AB::CAddressBrowsingAnswer second;
  // Exact serials hold only while no earlier answer has taken one from the same count.
  EXPECT_EQ(first.m_serial, 12);
  EXPECT_EQ(second.m_serial, 13);
  first.m_matchMark = 2;
  first.m_typedPrimary = "120";
  first.m_streetLine = "120 MAIN ST";
  first.m_stateText = "IL";
  first.m_primaryLow = "100";
  first.m_recordType = 5;
  first.StreetName = "MAIN";
  // Copying carries over the answer's own fields and the inherited ones, but draws the next
  // serial, 14, and leaves the source at 12.
  AB::CAddressBrowsingAnswer copy(first);
  EXPECT_EQ(copy.m_serial, 14);
  EXPECT_EQ(copy.m_matchMark, 2);
  EXPECT_EQ(copy.m_typedPrimary.str(), "120");
  EXPECT_EQ(copy.m_streetLine.str(), "120 MAIN ST");
  EXPECT_EQ(copy.m_stateText.str(), "IL");
  EXPECT_EQ(copy.m_primaryLow.str(), "100");
  EXPECT_EQ(copy.m_recordType, 5);
  EXPECT_EQ(copy.StreetName, "MAIN");
  EXPECT_EQ(first.m_serial, 12);
}

}  // namespace
