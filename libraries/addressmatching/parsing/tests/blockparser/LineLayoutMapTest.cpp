#include <gtest/gtest.h>

#include <string>

#include "parsing/LineLayoutMap.h"

namespace {

using AddressMatching::Parsing::CLineLayoutMap;

const std::string kCrLf = "\r\n";

TEST(LineLayoutMapTest, DescriptorMapsKindsToLines) {
  CLineLayoutMap map;
  // ACME CORP runs from 0 to 9, the separator to 11, the second line from 11
  // to 31: position 24 lies in line 1.
  map.Load("X-X-X-X13:0:1,20:24:1\r\nACME CORP\r\nSPRINGFIELD IL 62704", kCrLf);
  EXPECT_EQ(map.GetLineOfKind(13), 0);
  EXPECT_EQ(map.GetLineOfKind(20), 1);
  EXPECT_EQ(map.GetLineOfKind(17), -1);
  EXPECT_EQ(map.GetKindOfLine(0), 13);
  EXPECT_EQ(map.GetKindOfLine(1), 20);
  EXPECT_EQ(map.GetKindOfLine(2), -1);
  EXPECT_EQ(map.GetFlagCharacter(), 0);
  EXPECT_FALSE(map.HasNoLastLine());
}

TEST(LineLayoutMapTest, EmptyMap) {
  const CLineLayoutMap map;
  EXPECT_EQ(map.GetLineOfKind(13), -1);
  EXPECT_EQ(map.GetKindOfLine(0), -1);
  EXPECT_EQ(map.GetFlagCharacter(), 0);
  EXPECT_FALSE(map.HasNoLastLine());
}

TEST(LineLayoutMapTest, BlockWithoutDescriptorAtTheStartChangesNothing) {
  CLineLayoutMap map;
  map.Load("X-X-X-X*13:0:1\nACME", "\n");
  for (const char* block : {"ACME\nX-X-X-X20:0:1\nSPRINGFIELD", " X-X-X-X20:0:1\nA", "X-X-X", ""}) {
    map.Load(block, "\n");
    EXPECT_EQ(map.GetLineOfKind(13), 0) << block;
    EXPECT_EQ(map.GetLineOfKind(20), -1) << block;
    EXPECT_EQ(map.GetFlagCharacter(), '*') << block;
  }
}

TEST(LineLayoutMapTest, PositionsAndLines) {
  struct Case {
    const char* block;
    const char* separator;
    int kind;
    int line;  // GetLineOfKind(kind)
  };
  const Case cases[] = {
      // A position at a separator belongs to the line that ends there; one
      // inside a two-character separator to none.
      {"X-X-X-X13:9:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 13, 0},
      {"X-X-X-X13:10:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 13, -1},
      {"X-X-X-X13:11:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 13, 1},
      // The last line ends at the end of the text.
      {"X-X-X-X20:22:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 20, 1},
      {"X-X-X-X20:23:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 20, -1},
      // Other separators.
      {"X-X-X-X12:5:1\tURB LAS FLORES\tCALLE 1", "\t", 12, 0},
      {"X-X-X-X12:15:1\tURB LAS FLORES\tCALLE 1", "\t", 12, 1},
      {"X-X-X-X19:2:1\rA\rB\rC", "\r", 19, 1},
      // Two triples of one kind: the first pair found (the earlier line).
      {"X-X-X-X17:0:1,17:11:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 17, 0},
      {"X-X-X-X17:11:1,17:0:1\r\nACME CORP\r\nSPRINGFIELD", "\r\n", 17, 0},
      // Negative and out-of-range positions, and one too large for a number.
      {"X-X-X-X13:-1:1\nACME", "\n", 13, -1},
      {"X-X-X-X13:99999999999999999999:1\nACME", "\n", 13, -1},
      // An empty line still counts.
      {"X-X-X-X13:1:1\n\nACME", "\n", 13, 1},
      // Without lines after the template nothing is mapped.
      {"X-X-X-X13:0:1", "\n", 13, -1},
      {"X-X-X-X13:0:1\n", "\n", 13, -1},
      // Without a separator the whole rest is the template.
      {"X-X-X-X13:0:1\nACME", "", 13, -1},
  };
  for (const Case& c : cases) {
    CLineLayoutMap map;
    map.Load(c.block, c.separator);
    EXPECT_EQ(map.GetLineOfKind(c.kind), c.line) << c.block;
  }
}

TEST(LineLayoutMapTest, KindOfLineTakesTheFirstPair) {
  CLineLayoutMap map;
  map.Load("X-X-X-X17:0:1,18:12:1,19:15:1,20:0:1\nSPRINGFIELD IL 62704", "\n");
  EXPECT_EQ(map.GetKindOfLine(0), 17);
  EXPECT_EQ(map.GetLineOfKind(18), 0);
  EXPECT_EQ(map.GetLineOfKind(19), 0);
  EXPECT_EQ(map.GetLineOfKind(20), 0);
}

// The two lookups agree for any text: a kind names one line and a line's
// kind names it back. A negative kind, which reads back as "none", and a
// kind found again on a later line are dropped.
TEST(LineLayoutMapTest, KindsAndLinesNameEachOther) {
  CLineLayoutMap map;
  map.Load("X-X-X-X*-1:0:7,13:0:1,17:6:1,17:11:1\nACME\nSPRINGFIELD", "\n");
  EXPECT_EQ(map.GetLineOfKind(-1), -1);
  EXPECT_EQ(map.GetKindOfLine(0), 13);
  EXPECT_EQ(map.GetLineOfKind(17), 1);
  EXPECT_EQ(map.GetKindOfLine(1), 17);
  EXPECT_EQ(map.GetKindOfLine(2), -1);
}

TEST(LineLayoutMapTest, MalformedTriples) {
  CLineLayoutMap map;
  // Missing fields and triples of another size are skipped; a field that is
  // not a number counts as 0.
  map.Load("X-X-X-X13::1,ABC:0:1,12:0,19:0:1:7,:0:1,18:x:1,,17:0:\nLINE", "\n");
  EXPECT_EQ(map.GetKindOfLine(0), 0);
  EXPECT_EQ(map.GetLineOfKind(0), 0);
  EXPECT_EQ(map.GetLineOfKind(18), 0);
  for (const int kind : {13, 12, 19, 17}) EXPECT_EQ(map.GetLineOfKind(kind), -1) << kind;
}

TEST(LineLayoutMapTest, FlagCharacter) {
  struct Case {
    const char* block;
    char flag;
    int line13;
  };
  const Case cases[] = {
      {"X-X-X-X*13:0:1\nACME", '*', 0},
      {"X-X-X-XA13:0:1\nACME", 'A', 0},
      {"X-X-X-X-13:0:1\nACME", '-', 0},
      {"X-X-X-X13:0:1\nACME", 0, 0},
      {"X-X-X-X*", '*', -1},
      {"X-X-X-X", 0, -1},
      // Only one character is taken: the template then begins with "*".
      {"X-X-X-X**13:0:1\nACME", '*', -1},
  };
  for (const Case& c : cases) {
    CLineLayoutMap map;
    map.Load(c.block, "\n");
    EXPECT_EQ(map.GetFlagCharacter(), c.flag) << c.block;
    EXPECT_EQ(map.GetLineOfKind(13), c.line13) << c.block;
  }
}

TEST(LineLayoutMapTest, NoLastLine) {
  struct Case {
    const char* block;
    bool noLastLine;
  };
  const Case cases[] = {
      {"X-X-X-X20:0:0\nACME", true},
      // Wherever position 0 falls.
      {"X-X-X-X20:500:0\nACME", true},
      {"X-X-X-X13:0:1,20:500:0\nACME\nSPRINGFIELD", true},
      {"X-X-X-X20:0:1\nACME", false},
      {"X-X-X-X19:0:0\nACME", false},
      // No line after the template.
      {"X-X-X-X20:0:0", false},
      {"X-X-X-X20:0:0\n", false},
  };
  for (const Case& c : cases) {
    CLineLayoutMap map;
    map.Load(c.block, "\n");
    EXPECT_EQ(map.HasNoLastLine(), c.noLastLine) << c.block;
  }
}

TEST(LineLayoutMapTest, EachDescriptorReplacesThePreviousOne) {
  CLineLayoutMap map;
  map.Load("X-X-X-X*20:0:0,13:0:1\nACME", "\n");
  ASSERT_TRUE(map.HasNoLastLine());
  map.Load("X-X-X-X12:0:1\nURB LAS FLORES", "\n");
  EXPECT_FALSE(map.HasNoLastLine());
  EXPECT_EQ(map.GetFlagCharacter(), 0);
  EXPECT_EQ(map.GetLineOfKind(13), -1);
  EXPECT_EQ(map.GetLineOfKind(12), 0);
  map.Load("X-X-X-X", "\n");
  EXPECT_EQ(map.GetLineOfKind(12), -1);
}

}  // namespace
