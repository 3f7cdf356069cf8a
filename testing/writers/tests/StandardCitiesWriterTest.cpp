// The standard cities writer lays out its lines from the format.
#include <gtest/gtest.h>

#include <string>

#include "testing/standard_cities_writer.h"

namespace {

TEST(StandardCitiesWriterTest, LinesArePaddedToThirtyThreeAndOrderedByZip) {
  // The sort compares the ZIP Code alone and is stable: PITTSBURGH stays ahead of OAKLAND under
  // 15213 because it was given first. Each line is 5 + 28 columns.
  const std::string text =
      testkit::StandardCitiesText({{"15213", "PITTSBURGH"}, {"15201", "PITTSBURGH"}, {"15213", "OAKLAND"}});
  EXPECT_EQ(text,
            "15201PITTSBURGH                  \r\n"
            "15213PITTSBURGH                  \r\n"
            "15213OAKLAND                     \r\n");
  // The 33 columns leave out the line end.
  EXPECT_EQ(testkit::StandardCitiesLine({"15201", "PITTSBURGH"}, true).size(), 33u);
}

TEST(StandardCitiesWriterTest, UnpaddedLinesEndInLfAndTheLastMayLackItsEnd) {
  testkit::StandardCitiesLayout layout;
  layout.padded = false;
  layout.crLf = false;
  layout.lastLineEnd = false;
  layout.sorted = false;
  // Even unpadded, the ZIP Code fills five columns, and a 35-character name is not cut.
  EXPECT_EQ(testkit::StandardCitiesText({{"2", "B"}, {"1", std::string(35, 'C')}}, layout),
            "2    B\n1    " + std::string(35, 'C'));
}

}  // namespace
