/*
 * Checks the text form of a list of layout elements in both directions, and the removal of
 * trailing unit words from a line. The writer puts a marker, then kind:offset:length entries, then
 * each text followed by the separator. The reader takes the block and the entries as two
 * arguments, without the marker, and gives the elements back. Offsets count from the start of the
 * block, separators included, so entries fit only the separator they were written with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errorhandling/GenericError.h"
#include "matchinglogic/LayoutDescriptorText.h"
#include "platform/errors.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using ML::LayoutElement;
using ML::LayoutElementList;

// "kind=text" per element, joined by "|".
std::string Describe(const LayoutElementList& elements) {
  std::string out;
  for (const LayoutElement& e : elements) {
    // Every element adds at least "kind=", so an empty result means the first element even when
    // texts are empty.
    if (!out.empty()) out += '|';
    out += std::to_string(e.kind) + "=" + e.text;
  }
  return out;
}

TEST(LayoutDescriptorTextTest, DescriptorOfAFirmAndAStreetLine) {
  const LayoutElementList elements{{13, {}, "ACME CORP"}, {112, {}, "123 MAIN ST"}};
  EXPECT_EQ(ML::BuildLayoutDescriptorText("\r\n", "", "", "", "", 'A', elements),
            "X-X-X-XA13:0:9,112:11:11\r\nACME CORP\r\n123 MAIN ST\r\n");
  // With a one-character separator the second offset is 9 + 1 = 10 instead of 11, and 'B' adds no
  // letter to the marker as 'A' does.
  EXPECT_EQ(ML::BuildLayoutDescriptorText("\n", "", "", "", "", 'B', elements),
            "X-X-X-X13:0:9,112:10:11\nACME CORP\n123 MAIN ST\n");
  EXPECT_EQ(ML::BuildLayoutDescriptorText("\r\n", "", "", "", "", 'A', {}), "X-X-X-XA\r\n");
  EXPECT_EQ(ML::BuildLayoutDescriptorText("\r\n", "", "", "", "", 0, {}), "X-X-X-X\r\n");
}

TEST(LayoutDescriptorTextTest, TextsEqualToAFindTextAreReplaced) {
  // Offsets and lengths follow the replaced texts: 9 characters plus "\n" put the emptied element
  // at 10 with length 0, and its own "\n" puts the last one at 11.
  const LayoutElementList elements{{112, {}, "1 MAIN ST APT 5"}, {112, {}, "APT 5"}, {20, {}, "SPRINGFIELD IL"}};
  // find1 is compared first; comparisons are exact.
  EXPECT_EQ(ML::BuildLayoutDescriptorText("\n", "1 MAIN ST APT 5", "1 MAIN ST", "APT 5", "", 0, elements),
            "X-X-X-X112:0:9,112:10:0,20:11:14\n1 MAIN ST\n\nSPRINGFIELD IL\n");
  EXPECT_EQ(ML::BuildLayoutDescriptorText("\n", "apt 5", "X", "APT 5", "STE 9", 0, elements),
            "X-X-X-X112:0:15,112:16:5,20:22:14\n1 MAIN ST APT 5\nSTE 9\nSPRINGFIELD IL\n");
}

TEST(LayoutDescriptorTextTest, EntriesAreSeparatedAlsoWhenNothingMovesTheOffset) {
  // Both entries stand at offset 0 here, so the comma cannot depend on the offset having grown.
  const LayoutElementList elements{{13, {}, ""}, {112, {}, ""}};
  EXPECT_EQ(ML::BuildLayoutDescriptorText("", "", "", "", "", 0, elements), "X-X-X-X13:0:0,112:0:0");
}

TEST(LayoutDescriptorTextTest, BlockPiecesTakeTheKindsOfTheirEntries) {
  struct Case {
    const char* block;
    const char* index;
    const char* expected;
  };
  const Case cases[] = {
      // What the writer produced, read back (the final separator gives one
      // more, empty piece).
      {"ACME CORP\r\n123 MAIN ST\r\n", "13:0:9,112:11:11", "13=ACME CORP|112=123 MAIN ST|112="},
      // Fewer entries than pieces.
      {"ACME\r\n1 MAIN ST\r\nSPRINGFIELD IL", "13:0:4", "13=ACME|112=1 MAIN ST|112=SPRINGFIELD IL"},
      // Entries that end within a piece are passed over: the city and state
      // of the last line.
      {"1 MAIN ST\r\nSPRINGFIELD IL 62704\r\nUSA", "112:0:9,20:11:20,17:11:11,18:23:2,12:33:3",
       "112=1 MAIN ST|20=SPRINGFIELD IL 62704|12=USA"},
      // An entry without three parts leaves the kind at 112 and is used up.
      {"ACME\r\n1 MAIN ST", "13:0,13:6:9", "112=ACME|13=1 MAIN ST"},
      {"ACME\r\n1 MAIN ST", "", "112=ACME|112=1 MAIN ST"},
      {"", "13:0:0", "13="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ML::ParseLayoutElements(c.block, "\r\n", c.index)), c.expected) << c.block << " / " << c.index;
  }
  // An empty separator splits nothing: the whole block is one piece.
  EXPECT_EQ(Describe(ML::ParseLayoutElements("A|B", "", "13:0:1")), "13=A|B");
}

TEST(LayoutDescriptorTextTest, WriterAndReaderAgree) {
  const LayoutElementList elements{
      {12, {}, "URB LAS GLADIOLAS"}, {13, {}, "ACME"}, {112, {}, "CALLE 5 BLQ 3"}, {20, {}, "SAN JUAN PR 00926"}};
  const std::string text = ML::BuildLayoutDescriptorText("\r\n", "", "", "", "", 'A', elements);
  // The entries start after the marker and its letter and end at the first separator; the block is
  // all that follows that separator.
  const std::size_t index = std::string("X-X-X-XA").size();
  const std::size_t data = text.find("\r\n");
  const LayoutElementList back =
      ML::ParseLayoutElements(text.substr(data + 2), "\r\n", text.substr(index, data - index));
  // Only kind and text are compared; the element's middle member does not show in the rendering.
  EXPECT_EQ(Describe(back), Describe(elements) + "|112=");
}

TEST(LayoutDescriptorTextTest, EntriesOutsideTheBlockAreRefused) {
  // The block has 4 + 2 + 9 = 15 characters. The rows cover an end past it, a negative offset, a
  // negative length, a sum too large for 32 bits, and a bad entry behind a good one.
  for (const char* index : {"13:0:99", "13:-1:2", "13:2:-1", "13:2147483647:2147483647", "13:0:4,20:5:40"}) {
    try {
      ML::ParseLayoutElements("ACME\r\n1 MAIN ST", "\r\n", index);
      ADD_FAILURE() << index;
    } catch (const ErrorHandling::CGenericError& e) {
      EXPECT_EQ(e.code, platform::E_INVALIDARG) << index;
    }
  }
}

TEST(LayoutDescriptorTextTest, StrippingTrailingUnits) {
  struct Case {
    const char* line;
    const char* first;
    const char* second;
    const char* expected;
  };
  const Case cases[] = {
      {"100 MAIN ST APT 5 APT 5", "APT", "5", "100 MAIN ST"},
      {"APT 5", "APT", "5", ""},
      {"100 MAIN ST XAPT 5", "APT", "5", "100 MAIN ST XAPT 5"},
      {"100 Main St Apt 5", "APT", "5", "100 Main St"},
      {"100 MAIN ST APT 5 ", "APT", "5", "100 MAIN ST APT 5 "},
      {"100 MAIN ST  STE 9", " STE ", " 9 ", "100 MAIN ST "},
      {"100 MAIN ST 9", "", "9", "100 MAIN ST"},
      {"100 MAIN ST", "", " ", "100 MAIN ST"},
      {"", "APT", "5", ""},
      {"5", "APT", "5", "5"},
  };
  // The pair goes as often as it ends the line, whatever its case, but only as whole words and
  // with nothing after it. The words are trimmed first, and one blank before the pair goes with
  // it; a blank first word strips the second alone.
  for (const Case& c : cases) {
    EXPECT_EQ(ML::StripTrailingWords(c.line, c.first, c.second), c.expected) << c.line;
  }
}

}  // namespace
