// The record of one inquiry: its punctuation scan of the chosen input line
// and its two statistics reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_statistics.h"

namespace {

// Follows one inquiry record from construction, through the scan of its chosen line, to its two
// statistics reports. The helper copies each line into a writable buffer that ends in a null
// character, but passes the length without that character, and it requires a positive return from
// AddLine. The scan works on lines already added and on the index set in the result, so both come
// before the call. The reports add to counters shared by the whole process, so the tests compare
// differences and not absolute values.
void AddInquiryLines(vqm::LookupData& data, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    ASSERT_GT(data.lines.AddLine(text.data(), static_cast<int>(line.size())), 0) << line;
  }
}

TEST(LookupDataTest, ANewRecordHasNoLinesAndAFreshResult) {
  const vqm::LookupData data{LookupOptions{}};
  EXPECT_EQ(data.lines.count, 0);
  EXPECT_EQ(data.repeatFlag, 0);
  EXPECT_EQ(FixedText(data.result.lacsStatusText), "Initial");
}

TEST(LookupDataTest, TheChosenLineIsScannedForPunctuation) {
  // The expected values stand in the order punctuation, double blank, two pound signs. The last
  // flag needs exactly two signs: "12 MAIN # 4 # 5" sets it, while one sign or the four in "12 #
  // MAIN ### 4" do not. Index 0 and index 5, which is past the two lines added, give all zeros.
  const struct {
    std::string line;
    int index;
    std::uint8_t punctuation, doubleBlank, twoPounds;
  } cases[] = {
      {"12 MAIN ST.", 1, 1, 0, 0},   {"12 MAIN, ST", 1, 1, 0, 0},  {"12  MAIN ST", 1, 0, 1, 0},
      {"12 MAIN # 4 # 5", 1, 0, 0, 1}, {"12 # MAIN ### 4", 1, 0, 0, 0}, {"12 MAIN ST # 4", 1, 0, 0, 0},
      {"12 MAIN. ST", 0, 0, 0, 0},   {"12 MAIN. ST", 5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    vqm::LookupData data{LookupOptions{}};
    // The first line holds a period, a double blank and two pound signs, so scanning it by mistake
    // would set flags that the cases expect to be 0.
    AddInquiryLines(data, {"SPRINGFIELD IL.  62701 # #", c.line});
    data.result.chosenLineIndex = c.index;
    // All three flags start at 1, so an expected 0 proves that the scan clears old values even
    // when it has no line to examine.
    data.result.hasPunctuation = data.result.hasDoubleBlank = data.result.hasTwoPoundSigns = 1;
    data.ScanLinePunctuation();
    EXPECT_EQ(data.result.hasPunctuation, c.punctuation);
    EXPECT_EQ(data.result.hasDoubleBlank, c.doubleBlank);
    EXPECT_EQ(data.result.hasTwoPoundSigns, c.twoPounds);
  }
}

TEST(LookupDataTest, ReportsCountTheCodingAndThenTheRecordType) {
  auto& total = vqm::TotalSortStatisticsSubject();
  auto& detailed = vqm::DetailedLookupStatisticsSubject();
  vqm::LookupData data{LookupOptions{}};
  // Other tests may already have counted in these shared objects, so the starting values are kept
  // and each expectation adds to them.
  const int lookups = total.lookups;
  const int notCoded = total.notCoded;
  const int detailedLookups = detailed.lookups;
  data.ReportSortStatistics();
  EXPECT_EQ(data.ReportLookupStatistics(), 0);
  EXPECT_EQ(total.lookups, lookups + 1);
  EXPECT_EQ(total.notCoded, notCoded + 1);
  EXPECT_EQ(detailed.lookups, detailedLookups);

  data.result.assignedCodes = ZipCodeTriple(12345, 1234, 5, 32);
  // The sum is 100, yet the report counts it under typeR36, so the added 64 does not keep the
  // record out of that type.
  data.result.recordTypeCode = 64 + 36;
  const int withPoint = total.zip4WithDeliveryPoint;
  const int r36 = detailed.typeR36;
  const int flaggedA = detailed.flaggedA;
  const int flaggedB = detailed.flaggedB;
  data.ReportSortStatistics();
  EXPECT_EQ(data.ReportLookupStatistics(), 1);
  EXPECT_EQ(total.zip4WithDeliveryPoint, withPoint + 1);
  EXPECT_EQ(detailed.lookups, detailedLookups + 1);
  EXPECT_EQ(detailed.typeR36, r36 + 1);

  data.result.uniqueZip = 1;
  data.ReportLookupStatistics();
  EXPECT_EQ(detailed.flaggedA, flaggedA + 1);
  // Cleared before the next flag is set, so that flaggedB is tested without uniqueZip also being
  // on.
  data.result.uniqueZip = 0;
  data.result.SetForeignDestination(1);
  data.ReportLookupStatistics();
  EXPECT_EQ(detailed.flaggedB, flaggedB + 1);
  // Three detailed reports have run by now, but only the first, with neither flag set, raised
  // typeR36; a flagged record is counted under its flag instead.
  EXPECT_EQ(detailed.typeR36, r36 + 1);
}

}  // namespace
