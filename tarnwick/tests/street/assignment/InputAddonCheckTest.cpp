// The check of an assigned add-on against the add-on the last line gave:
// digit by digit, an unreadable digit agreeing, while the unreadable digits
// of the input's reading and of the record together stay within two.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/zip5.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"

namespace tarnwicktest {
namespace {

struct AddonCheckCase {
  std::uint8_t packed[2];      // the input's one reading, F an unreadable digit
  std::int32_t slashes;        // its unreadable digits, as the last line's reader counts them
  std::int32_t unreadable;     // the record's unreadable digits
  std::int32_t addOn;
  int confirmed;
};

TEST(InputAddonCheckTest, TheUnreadableDigitsOfTheInputAndTheRecordAreBoundedTogether) {
  const AddonCheckCase cases[] = {
      {{0x12, 0x34}, 0, 0, 1234, 1},
      {{0x12, 0x34}, 0, 5, 1234, 1},  // a fully read input bounds nothing
      {{0x12, 0x34}, 0, 0, 1235, 0},
      {{0x12, 0xF4}, 1, 1, 1294, 1},
      {{0x12, 0xF4}, 1, 2, 1294, 0},
      {{0x1F, 0x3F}, 2, 0, 1738, 1},
      {{0x1F, 0x3F}, 2, 1, 1738, 0},
  };
  for (const AddonCheckCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.addOn) + " with " + std::to_string(c.slashes) + " and " +
                 std::to_string(c.unreadable) + " unreadable");
    ZIP5 engine;
    AFBUF& input = engine.Afbuf();
    input.addon_read = 1;
    input.addon_count = 1;
    input.addon_packed[0][0] = c.packed[0];
    input.addon_packed[0][1] = c.packed[1];
    input.addon_slashes = c.slashes;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    w.inputAddonCheck = 1;
    w.inputConfirmed = 0;
    EXPECT_EQ(engine.Zip4Assignment().CheckAddonAgainstInput(c.unreadable, c.addOn), c.confirmed);
    EXPECT_EQ(w.inputConfirmed, c.confirmed);
  }
}

}  // namespace
}  // namespace tarnwicktest
