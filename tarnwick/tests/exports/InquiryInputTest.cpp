// The input side of the address inquiry: the block's fields read within
// their widths, the last line, the order and cut of the block's lines, the
// caller's text lines and the input-presence flags.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstring>
#include <string>
#include <vector>

#include "exports/inquiry_input.h"
#include "lookup/lookup_data.h"

namespace {

ZIP4_PARM EmptyInquiryBlock() {
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  return parm;
}

// The width is taken from the array itself. Text shorter than the field is followed by zeros; text
// that fills it has no terminator, and longer text is cut. "PA" in the three bytes of istai leaves
// one zero.
template <std::size_t N>
void PutField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The lines keep the order in which they were stored, so comparing the vectors checks order and
// number as well as text.
std::vector<std::string> StoredInputLines(const vqm::LookupData& data) {
  std::vector<std::string> lines;
  for (int i = 0; i < data.lines.count; ++i) lines.push_back(data.lines.LineText(i));
  return lines;
}

TEST(InquiryInputTest, AFieldIsReadWithinItsWidthWithOrWithoutATerminator) {
  ZIP4_PARM parm = EmptyInquiryBlock();
  // 51 letters fill iadl1 without a terminator; iadl2 follows at once.
  std::memset(parm.iadl1, 'A', sizeof parm.iadl1);
  PutField(parm.iadl2, "123 MAIN ST");
  // A read that looked only for a zero byte would run on into iadl2 and return "123 MAIN ST" after
  // the letters.
  EXPECT_EQ(FieldText(parm.iadl1), std::string(51, 'A'));
  EXPECT_EQ(FieldText(parm.iadl2), "123 MAIN ST");
  std::memset(parm.istai, 'X', sizeof parm.istai);
  EXPECT_EQ(FieldText(parm.istai), "XXX");
}

TEST(InquiryInputTest, TheLastLineJoinsTheFilledCityStateAndZipFields) {
  struct Case {
    const char* city;
    const char* state;
    const char* zip;
    const char* line;
  };
  // A filled state or ZIP Code brings its own blank in front, whether or not anything precedes it.
  // Hence a missing city leaves a leading blank, a missing state leaves just one blank between
  // city and ZIP Code, and three empty fields give an empty text.
  const Case cases[] = {
      {"PITTSBURGH", "PA", "15201", "PITTSBURGH PA 15201"},
      {"", "PA", "15201", " PA 15201"},
      {"PITTSBURGH", "", "15201", "PITTSBURGH 15201"},
      {"PITTSBURGH", "PA", "", "PITTSBURGH PA"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    ZIP4_PARM parm = EmptyInquiryBlock();
    PutField(parm.ictyi, c.city);
    PutField(parm.istai, c.state);
    PutField(parm.izipc, c.zip);
    EXPECT_EQ(BuildLastLineText(parm), c.line) << c.city << "|" << c.state << "|" << c.zip;
  }
}

TEST(InquiryInputTest, TheBlockLinesComeLastLineFirstEachCutAndWithoutANoBreakSpace) {
  ZIP4_PARM parm = EmptyInquiryBlock();
  PutField(parm.iadl1, "123 MAIN ST");
  PutField(parm.iadl2, "ACME INC");
  // The literal is split because a hex escape takes in every hex digit that follows; unsplit, the
  // 4 would become part of the escape. The stored line has an ordinary blank in this place.
  PutField(parm.iadl3, "APT\xA0" "4");
  PutField(parm.iprurb, "URB LAS GLADIOLAS");
  vqm::LookupData data;
  // The last line is handed in as text; the block's own city, state and ZIP Code fields are empty
  // here. After it come iadl3, iadl1, iprurb and iadl2, which is not the order of the address
  // fields' numbers.
  AddParmInputLines(data.lines, parm, "PITTSBURGH PA 15201");
  EXPECT_EQ(StoredInputLines(data),
            (std::vector<std::string>{"PITTSBURGH PA 15201", "APT 4", "123 MAIN ST", "URB LAS GLADIOLAS", "ACME INC"}));

  // A last line longer than 66 characters keeps its first 66.
  vqm::LookupData longLine;
  AddParmInputLines(longLine.lines, EmptyInquiryBlock(), std::string(70, 'B'));
  ASSERT_EQ(longLine.lines.count, 1);
  EXPECT_EQ(longLine.lines.LineText(0).size(), 66u);
}

TEST(InquiryInputTest, EmptyBlockFieldsAddNoLine) {
  ZIP4_PARM parm = EmptyInquiryBlock();
  PutField(parm.iadl1, "PO BOX 12");
  vqm::LookupData data;
  AddParmInputLines(data.lines, parm, "");
  EXPECT_EQ(StoredInputLines(data), (std::vector<std::string>{"PO BOX 12"}));
}

TEST(InquiryInputTest, TextLinesAreTakenUpToTheirCount) {
  // The texts lie one after another, each ended by a zero byte, and the literal's own terminator
  // ends the third. A text beginning with a digit from 0 to 7 could not follow \0 directly, as the
  // digit would join the octal escape.
  const char texts[] = "PITTSBURGH PA 15201\0PO BOX 12\0EXTRA LINE";
  struct Case {
    int count;
    std::vector<std::string> lines;
  };
  // The count alone decides how many texts are taken: zero and negative counts take none, and 1
  // leaves the two that follow unread.
  const Case cases[] = {
      {0, {}},
      {-3, {}},
      {1, {"PITTSBURGH PA 15201"}},
      {3, {"PITTSBURGH PA 15201", "PO BOX 12", "EXTRA LINE"}},
  };
  for (const Case& c : cases) {
    vqm::LookupData data;
    AddTextLines(data.lines, texts, c.count);
    EXPECT_EQ(StoredInputLines(data), c.lines) << c.count;
  }
}

TEST(InquiryInputTest, TheInputPresenceFlagsFollowTheBlockAndTheStoredLines) {
  struct Case {
    const char* name;
    int lines;
    const char* urbanization;
    const char* line3;
    const char* line1;
    const char* zip;
    int urbanizationGiven, thirdLineGiven, lineOneGiven, noLastLine;
  };
  // The first two cases differ only in the number of stored lines: a filled iprurb counts as given
  // with three lines but not with two. City and state stay empty throughout, so here the ZIP Code
  // alone decides noLastLine.
  const Case cases[] = {
      {"urbanization with three lines", 3, "URB X", "", "1 A ST", "00901", 1, 0, 1, 0},
      {"urbanization with only two lines", 2, "URB X", "", "1 A ST", "00901", 0, 0, 1, 0},
      {"line 3 without line 1", 2, "", "APT 4", "", "15201", 0, 1, 0, 0},
      {"no city, state or ZIP", 1, "", "", "1 A ST", "", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ZIP4_PARM parm = EmptyInquiryBlock();
    PutField(parm.iprurb, c.urbanization);
    PutField(parm.iadl3, c.line3);
    PutField(parm.iadl1, c.line1);
    PutField(parm.izipc, c.zip);
    vqm::LookupData data;
    // Only the number of these lines matters; their text is unrelated to the block's fields, which
    // are filled separately above.
    for (int i = 0; i < c.lines; ++i) {
      std::string line = "LINE " + std::to_string(i);
      data.lines.AddLine(line.data(), static_cast<int>(line.size()));
    }
    SetInputPresenceFlags(data, parm);
    EXPECT_EQ(data.result.urbanizationGiven, c.urbanizationGiven) << c.name;
    EXPECT_EQ(data.result.thirdLineGiven, c.thirdLineGiven) << c.name;
    EXPECT_EQ(data.result.lineOneGiven, c.lineOneGiven) << c.name;
    EXPECT_EQ(data.result.noLastLineFields, c.noLastLine) << c.name;
    // This flag is expected to be 1 in all four cases, whatever the block holds.
    EXPECT_EQ(data.result.standardizedFlag, 1) << c.name;
  }
}

}  // namespace
