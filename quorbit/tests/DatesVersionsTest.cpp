// Data dates, versions and the product name, written into caller buffers
// no further than the sizes the callers are told to pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quorbit_test_support.h"

namespace quorbittest {
namespace {

using NameFn = const char*();

// One row per date export, so each loop over the rows states a rule once and checks it for all of
// them. noDate is expected without a batch task and also when the engine refuses the property.
struct DateExport {
  const char* name;
  int property;
  int noDate;       // result without a date
  int unreadable;   // result for a text that cannot be rearranged
  // Bytes the export may fill. At 10 the engine's month/day/year text is kept as it is; at 8 the
  // year is moved to the front, so 01/31/2026 becomes 20260131.
  std::size_t width;
};

// The order of the rows matters: the expected texts of the property test below are matched to them
// by index.
const DateExport kDateExports[] = {
    {"z4date", 233, -1, 0, 10},
    {"z4ewsdate", 7317, -1, 1, 8},
    {"z4LLKGetDate", 7303, 0, 0, 8},
    {"z4SuiteGetDate", 7305, 0, 0, 8},
    {"z4Tolvanedpvgetdate", 236, 0, 0, 8},
};

// Sixteen bytes are six more than the widest date, so the X bytes left behind show that an export
// wrote neither a terminating zero nor anything past its width.
std::string Filled() { return std::string(16, 'X'); }

// The export writes straight into the string's storage. The string keeps its size of 16, so a
// comparison afterwards covers the untouched tail too.
int CallDate(const BridgeScenario& bridge, const char* name, std::string& buffer) {
  return bridge.Export<BufferFn>(name)(buffer.data());
}

// The bridge is loaded but not opened here. A null buffer must give the same result as a real one.
TEST(DatesVersions, WithoutABatchTaskNoDateIsWritten) {
  BridgeScenario bridge(Files());
  for (const DateExport& e : kDateExports) {
    SCOPED_TRACE(e.name);
    std::string buffer = Filled();
    EXPECT_EQ(CallDate(bridge, e.name, buffer), e.noDate);
    EXPECT_EQ(buffer, Filled());
    EXPECT_EQ(bridge.Export<BufferFn>(e.name)(nullptr), e.noDate);
  }
}

TEST(DatesVersions, EachDateComesFromItsPropertyInItsForm) {
  BridgeScenario bridge(Files());
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  bridge.ScriptTolvane("date.233=01/31/2026");
  bridge.ScriptTolvane("date.236=02/28/2025");
  bridge.ScriptTolvane("date.7303=03/15/2024");
  bridge.ScriptTolvane("date.7305=04/01/2023");
  bridge.ScriptTolvane("date.7317=12/09/2022");
  // In the order of kDateExports, which differs from the order of the scripts above: the second
  // row is z4ewsdate with property 7317, so 12/09/2022 is expected there as 20221209.
  const char* expected[] = {"01/31/2026XXXXXX", "20221209XXXXXXXX", "20240315XXXXXXXX", "20230401XXXXXXXX",
                            "20250228XXXXXXXX"};
  for (std::size_t i = 0; i < std::size(kDateExports); ++i) {
    const DateExport& e = kDateExports[i];
    SCOPED_TRACE(e.name);
    // Drops the calls of the opening, which reads dates itself, and those of the previous row, so
    // that exactly one property read remains to compare.
    bridge.ClearCalls();
    std::string buffer = Filled();
    EXPECT_EQ(CallDate(bridge, e.name, buffer), 0);
    EXPECT_EQ(buffer, expected[i]);
    EXPECT_EQ(bridge.TolvaneCalls(),
              std::vector<std::string>{"tolvane: batch#1 GetStringProperty " + std::to_string(e.property)});
  }
}

TEST(DatesVersions, EngineTextsThatDoNotFitAreRefusedOrCut) {
  struct Case {
    const char* engineText;
    const char* script;
  } cases[] = {
      {"1/5", ""},                              // cannot be rearranged
      {"01/31/20260101", ""},                   // longer than the buffers
      {"01/31/2026", "date-result=-2147220467"},  // the engine refuses the property
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engineText);
    BridgeScenario bridge(Files());
    ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
    bridge.ScriptTolvane(std::string("date=") + c.engineText);
    bridge.ScriptTolvane(c.script);
    // An empty script leaves the engine's text to decide the outcome; a filled one makes the
    // engine refuse, and the text no longer matters.
    bool refused = std::strlen(c.script) != 0;
    for (const DateExport& e : kDateExports) {
      SCOPED_TRACE(e.name);
      std::string buffer = Filled();
      int result = CallDate(bridge, e.name, buffer);
      std::string text = c.engineText;
      if (refused) {
        EXPECT_EQ(result, e.noDate);
        EXPECT_EQ(buffer, Filled());
      } else if (e.width == 10) {
        EXPECT_EQ(result, 0);
        // The 10-byte form is only cut, without a check of its shape: "01/31/20260101" gives
        // "01/31/2026", and "1/5" is written as 3 bytes with 13 X bytes after it.
        std::string written = text.substr(0, 10);
        EXPECT_EQ(buffer, written + Filled().substr(written.size()));
      } else if (text.size() < 6) {
        // "1/5" has no year to move to the front. Only z4ewsdate reports this with 1; the other
        // 8-byte exports answer 0, so their callers can tell only from the unchanged buffer.
        EXPECT_EQ(result, e.unreadable);
        EXPECT_EQ(buffer, Filled());
      } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(buffer, "20260101XXXXXXXX");  // the year "20260101" fills all 8 bytes
      }
    }
  }
}

// After an opening that failed to make its batch task, z4date answers as on a bridge that was not
// opened at all.
TEST(DatesVersions, AnOpeningWithoutBatchTasksLeavesNoDate) {
  BridgeScenario bridge(Files());
  bridge.ScriptTolvane("batch=null");
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 1);
  std::string buffer = Filled();
  EXPECT_EQ(CallDate(bridge, "z4date", buffer), -1);
}

// The version is read without an opening. A shorter text such as "3.1" fills 3 bytes and gets no
// terminating zero, so a caller has to clear the buffer beforehand.
TEST(DatesVersions, CertifiedVersionIsCutToSevenBytes) {
  struct Case {
    const char* script;
    int result;
    std::string written;
  } cases[] = {
      {"version=3.1.0.O", 0, "3.1.0.OXXXXXXXXX"},
      {"version=3.1.0.O-and-more", 0, "3.1.0.OXXXXXXXXX"},
      {"version=3.1", 0, "3.1XXXXXXXXXXXXX"},
      {"version-result=-1", 1, "XXXXXXXXXXXXXXXX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    BridgeScenario bridge(Files());
    bridge.ScriptTolvane(c.script);
    std::string buffer = Filled();
    EXPECT_EQ(CallDate(bridge, "z4Tolvanever", buffer), c.result);
    EXPECT_EQ(buffer, c.written);
    EXPECT_EQ(bridge.Export<BufferFn>("z4Tolvanever")(nullptr), 1);
  }
}

TEST(DatesVersions, ProductVersionAndNameAreTheBridgesOwn) {
  BridgeScenario bridge(Files());
  auto ver = bridge.Export<BufferFn>("z4ver");
  EXPECT_EQ(ver(nullptr), 0);
  std::string buffer = Filled();
  EXPECT_EQ(ver(buffer.data()), 0);
  // The explicit length keeps the zero inside the literal: 8 characters of version, 1 terminating
  // zero and 7 untouched X bytes make 16. Unlike the dates, this text is terminated.
  EXPECT_EQ(buffer, std::string("1.0.0.37\0XXXXXXX", 16));
  EXPECT_TRUE(bridge.TolvaneCalls().empty());

  auto productName = bridge.Export<NameFn>("z4ProductName");
  EXPECT_STREQ(productName(), "Quorbit");
  // Compares the two pointers, not the texts: the name stays at one address from call to call.
  EXPECT_EQ(productName(), productName());
}

}  // namespace
}  // namespace quorbittest
