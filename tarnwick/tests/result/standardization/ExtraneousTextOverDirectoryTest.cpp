// The extraneous text of blocks matched over the joined directory of every
// delivery kind: the match runs the engine's path and the PO Box step
// records the box line and number word the text is measured from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address_block_driver.h"
#include "control/format_analyzer.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "lookup/lookup_result.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

struct JoinedBoxImages {
  JoinedBoxImages() : images(JoinedDeliveryDirectory(), false) {
    ReleasePoBoxFormMatcher();
    RecordPuertoRicoStateNumber();
  }
  ~JoinedBoxImages() { ReleasePoBoxFormMatcher(); }
  WrittenStreetData images;
};

// The word of the address line (group 1) with the text.
const WordAlternative* AddressWord(AddressBlockDriver& driver, const std::string& text) {
  const InputTextTable& t = driver.TextTable();
  const WordGroup& g = t.groups[1];
  for (int i = 0; i < g.wordCount; ++i) {
    if (t.AlternativeText(&g.words[static_cast<std::size_t>(i)]) == text) return &g.words[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

TEST(ExtraneousTextOverDirectoryTest, WordsBeforeAndAfterAMatchedPoBox) {
  const JoinedBoxImages images;
  const struct {
    const char* line;
    const char* text;
  } rows[] = {
      {"PO BOX 123", ""},
      {"APT 4 PO BOX 123", "APT 4 "},
      {"ATTN JOHN PO BOX 123", "ATTN JOHN "},
      {"P O BOX 123", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run({"PITTSBURGH PA 15201", row.line}));
    LookupResult& r = driver.data->result;
    ASSERT_EQ(r.recordTypeCode, 48);
    ASSERT_EQ(r.assignedCodes.zip4, 123);
    const WordAlternative* box = AddressWord(driver, "123");
    ASSERT_NE(box, nullptr);
    r.nineDigit.poBoxLine = 1;
    driver.BinaryWorkspace().boxNumberPosition = box->first;
    driver.BinaryWorkspace().boxNumberLength = 3;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    EXPECT_EQ(driver.ExtraneousText().BuildExtraneousText(first, second), row.text);
  }
}

// The PO Box step records the box line and the box number's word itself;
// cleared again, nothing is taken.
TEST(ExtraneousTextOverDirectoryTest, ThePoBoxStepRecordsThePositionsTheTextIsTakenFrom) {
  const JoinedBoxImages images;
  for (const bool recorded : {true, false}) {
    SCOPED_TRACE(recorded);
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run({"PITTSBURGH PA 15201", "APT 4 PO BOX 123"}));
    driver.data->result.recordTypeCode = 48;
    if (!recorded) {
      driver.data->result.nineDigit.poBoxLine = -1;
      driver.BinaryWorkspace().boxNumberPosition = 0;
    }
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    EXPECT_EQ(driver.ExtraneousText().BuildExtraneousText(first, second), recorded ? "APT 4 " : "");
    EXPECT_EQ(first + second, 0);
  }
}

}  // namespace
}  // namespace tarnwicktest
