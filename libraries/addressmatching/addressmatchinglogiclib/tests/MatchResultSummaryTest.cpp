#include <gtest/gtest.h>

#include "matchinglogic/MatchResultSummary.h"
#include "matchinglogic/RecordTypeCodes.h"

namespace {

using AddressMatching::MatchingLogic::CMatchResultSummary;
using AddressMatching::MatchingLogic::MatchTypeToRecordType;
using AddressMatching::MatchingLogic::RecordTypeToLetter;

TEST(MatchResultSummaryTest, ResetRestoresEveryInitialValue) {
  CMatchResultSummary s;
  s.SetCoded(1);
  s.SetResultCode(12);
  s.SetMatchType(4);
  s.SetDPVConfirmation('Y');
  s.SetSuiteLinkMatched(1);
  s.SetDSFLACS(1);
  s.Reset();
  EXPECT_EQ(s.GetCoded(), 0);
  EXPECT_EQ(s.GetResultCode(), -1);
  EXPECT_EQ(s.GetMatchType(), 17);
  EXPECT_EQ(s.GetDPVConfirmation(), ' ');
  EXPECT_EQ(s.GetSuiteLinkMatched(), 0);
  EXPECT_EQ(s.GetDSFLACS(), 0);
  s.SetHasCarrierRoute(1);
  EXPECT_EQ(s.Init().GetHasCarrierRoute(), 0);
}

TEST(MatchResultSummaryTest, RecordTypeLetterNeedsACarrierRoute) {
  struct Case {
    int matchType;
    char letter;
  };
  const Case cases[] = {{0, 'F'}, {1, 'G'}, {2, 'H'}, {3, 'H'}, {4, 'P'}, {5, 'P'}, {6, 'R'}, {9, 'R'},
                        {10, 'S'}, {16, 'S'}, {17, ' '}, {-1, ' '}, {99, ' '}};
  for (const Case& c : cases) {
    CMatchResultSummary s;
    s.SetMatchType(c.matchType);
    EXPECT_EQ(s.GetRecordTypeLetter(), ' ') << c.matchType;
    s.SetHasCarrierRoute(1);
    EXPECT_EQ(s.GetRecordTypeLetter(), c.letter) << c.matchType;
  }
}

TEST(MatchResultSummaryTest, RecordTypeCodes) {
  EXPECT_EQ(MatchTypeToRecordType(17), 6);
  EXPECT_EQ(MatchTypeToRecordType(11), 5);
  EXPECT_EQ(RecordTypeToLetter(6), ' ');
  EXPECT_EQ(RecordTypeToLetter(-1), ' ');
  EXPECT_EQ(RecordTypeToLetter(4), 'R');
}

}  // namespace
