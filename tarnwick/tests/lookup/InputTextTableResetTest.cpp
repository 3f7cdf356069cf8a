// What one lookup leaves in its interface's input table: after a lookup of
// a longer block, the next lookup's table holds exactly what the same
// lookup writes on an interface that never looked up anything.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"

namespace tarnwicktest {
namespace {

using OpenedLookups = UnderOpenProfile<LoadedLookupDirectory>;

std::unique_ptr<vqm::AddressLookupInterface> NewInterface() {
  auto lookup = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  lookup->LastLine().stateNames = JoinedDeliveryStateNames();
  lookup->LastLine().specialNames = JoinedDeliverySpecialNames();
  return lookup;
}

void LookUp(vqm::AddressLookupInterface& lookup, const std::vector<std::string>& block) {
  vqm::LookupData data;
  for (std::string text : block) data.lines.AddLine(text.data(), static_cast<int>(text.size()));
  lookup.LookupTheAddress(&data, 7, 41, 0, nullptr, 0);
}

// The counts, every position and the four texts of both tables, whole.
void ExpectSameTable(const InputTextTable& got, const InputTextTable& want) {
  EXPECT_EQ(got.positionCount, want.positionCount);
  EXPECT_EQ(got.groupCount, want.groupCount);
  EXPECT_EQ(got.multiReadingCount, want.multiReadingCount);
  for (int p = 0; p < kInputTextSize; ++p) {
    const InputPosition& a = got.positions[static_cast<std::size_t>(p)];
    const InputPosition& b = want.positions[static_cast<std::size_t>(p)];
    const bool same = a.cls == b.cls && a.lowerCase == b.lowerCase && a.indexInWord == b.indexInWord &&
                      a.packedIndex == b.packedIndex && a.digitIndex == b.digitIndex &&
                      a.readingIndex == b.readingIndex && a.word == b.word && a.group == b.group;
    ASSERT_TRUE(same) << "position " << p;
  }
  EXPECT_TRUE(got.packedText == want.packedText);
  EXPECT_TRUE(got.plainText == want.plainText);
  EXPECT_TRUE(got.digitText == want.digitText);
  EXPECT_TRUE(got.readingOrderText == want.readingOrderText);
}

TEST(InputTextTableResetTest, ALookupAfterALongerOneLeavesTheTableAsOnAFreshInterface) {
  const OpenedLookups opened;
  const std::string lastLine = "PITTSBURGH PA 15201";
  const struct {
    std::vector<std::string> before;
    std::vector<std::string> block;
  } cases[] = {
      // More positions, and characters of several readings, so that the
      // packed, digit and reading-order texts reach further than the
      // positions do.
      {{lastLine, "12(05) NORTH MAIN ST APT (Il1)4 REAR BUILDING", "ATTN RECEIVING DOCK"}, {lastLine, "123 MAIN ST"}},
      // One line fewer.
      {{"ACME WIDGET COMPANY", lastLine, "PO BOX 5(05)7"}, {lastLine, "PO BOX 5"}},
      // A longer line of the same words.
      {{lastLine, "123 MAIN ST APT 4"}, {lastLine, "123 MAIN ST"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before[1]);
    const std::unique_ptr<vqm::AddressLookupInterface> fresh = NewInterface();
    LookUp(*fresh, c.block);
    const std::unique_ptr<vqm::AddressLookupInterface> used = NewInterface();
    LookUp(*used, c.before);
    ASSERT_GT(used->TextTable().positionCount, fresh->TextTable().positionCount);
    LookUp(*used, c.block);
    ExpectSameTable(used->TextTable(), fresh->TextTable());
  }
}

}  // namespace
}  // namespace tarnwicktest
