// The small text services and the module status report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/open/module_status.h"
#include "support/text_services.h"

namespace {

// Runs the character tests and the integer writer over tables of cases, then takes a module status
// list through appending, finding and removing sections. The tables cover the edges: lengths of
// zero and below, blanks, a negative value and digits above nine. The removal case compares whole
// name sequences, so order counts too.
TEST(TextServicesTest, DigitTestsTellDigitsBlanksAndOtherCharacters) {
  struct Case {
    const char* text;
    int n;
    bool allDigits;
    bool nonDigit;
  };
  // Only the first n characters count, so "12A4" passes with n 2. A blank fails the first test
  // without counting as a non-digit, and with n 0 or -3 no character is looked at.
  const Case cases[] = {
      {"1234", 4, true, false}, {"12 4", 4, false, false}, {"12A4", 4, false, true},
      {"12A4", 2, true, false}, {"    ", 4, false, false}, {"x", 0, true, false},
      {"x", -3, true, false},   {"9-", 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" n " << c.n);
    EXPECT_EQ(IsAllDigits(c.text, c.n), c.allDigits);
    EXPECT_EQ(HasNonDigit(c.text, c.n), c.nonDigit);
  }
}

TEST(TextServicesTest, IntegersAreWrittenInTheirBaseWithoutSignOrFill) {
  struct Case {
    std::int32_t value;
    int base;
    const char* text;
  };
  const Case cases[] = {
      {7, 2, "111"}, {0, 10, "0"}, {-5, 10, ""}, {2147483647, 10, "2147483647"}, {1000, 10, "1000"},
      {11, 12, ";"}, {255, 16, "??"},
  };
  for (const Case& c : cases) {
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_STREQ(IntegerToText(c.value, buffer, c.base), c.text) << c.value << " base " << c.base;
  }
}

std::vector<std::string> NamesOf(const ModuleStatusList& list) {
  std::vector<std::string> names;
  for (const ModuleStatus& section : list.Sections()) names.push_back(section.name);
  return names;
}

TEST(ModuleStatusTest, RemovingTakesOnlyTheFirstSectionOfTheName) {
  ModuleStatusList list;
  list.Append("Directory", 67).AddLine("first");
  list.Append("DPV", 2);
  list.Append("Directory", 3).AddLine("second");
  // A mere prefix of a stored name must remove nothing.
  list.Remove("Director");
  list.Remove("Directory");
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"DPV", "Directory"}));
  EXPECT_EQ(list.Sections()[1].lines, std::vector<std::string>{"second"});
  list.Append("LACS", 1);
  EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"DPV", "Directory", "LACS"}));
}

TEST(ModuleStatusTest, ANewSectionHasStatusOneRoomForItsLinesAndKeepsCopies) {
  ModuleStatusList list;
  ModuleStatus& section = list.Append("Directory", 67);
  EXPECT_EQ(section.status, 1);
  EXPECT_EQ(section.second, 0);
  EXPECT_GE(section.lines.capacity(), 67u);
  std::string line = "DPV Status: disabled";
  section.AddLine(line);
  // Emptying the caller's string shows that the section kept a copy.
  line.clear();
  section.SetStatus(0);
  EXPECT_EQ(list.Find("Directory")->lines, std::vector<std::string>{"DPV Status: disabled"});
  EXPECT_EQ(list.Find("Directory")->status, 0);
  EXPECT_EQ(list.Find("DPV"), nullptr);
}

}  // namespace
