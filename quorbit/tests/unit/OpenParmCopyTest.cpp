// Copies of a configuration block: every text the bridge may read later is
// its own, and the copy is byte for byte the block otherwise.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "bridge_state.h"

namespace {

// A slot that holds a text gets a new pointer to equal text, a null slot stays null, and the other
// bytes are copied as they are. Slots are reached by their byte offset in the block, through the
// read and write helpers.
TEST(OpenParmCopy, DuplicatesTheEighteenTextsAndNothingElse) {
  Z4OPEN_PARM block;
  std::memset(&block, 0, sizeof block);
  std::string texts[quorbit::kCopiedTextCount];
  auto offsets = quorbit::CopiedTextOffsets();
  EXPECT_EQ(offsets.front(), offsetof(Z4OPEN_PARM, fname));
  EXPECT_EQ(offsets.back(), offsetof(Z4OPEN_PARM, config.rsvd[2]));
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    // Slots 1, 4, 7 and so on stay null, so the copy is tested on a mix of set and unset texts.
    if (i % 3 == 1) continue;  // some stay null
    texts[i] = "text " + std::to_string(i);
    // The block only borrows these pointers; the strings in texts have to live until the
    // comparisons are done.
    quorbit::WriteTextSlot(block, offsets[i], texts[i].c_str());
  }
  const std::size_t fourthReserved = offsetof(Z4OPEN_PARM, config.rsvd[3]);
  quorbit::WriteTextSlot(block, fourthReserved, "not a text the bridge reads");
  block.rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG] = '0';
  block.status = 7;

  Z4OPEN_PARM copy;
  quorbit::CopyOpenParm(block, copy);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    SCOPED_TRACE(i);
    const char* original = quorbit::ReadTextSlot(block, offsets[i]);
    const char* copied = quorbit::ReadTextSlot(copy, offsets[i]);
    if (original == nullptr) {
      EXPECT_EQ(copied, nullptr);
      continue;
    }
    EXPECT_NE(copied, original);
    EXPECT_STREQ(copied, original);
  }
  // The fourth reserved pointer is not among the copied texts, so both blocks share the same
  // address and the copy does not own what it points to.
  EXPECT_EQ(quorbit::ReadTextSlot(copy, fourthReserved), quorbit::ReadTextSlot(block, fourthReserved));
  EXPECT_EQ(copy.rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG], '0');
  EXPECT_EQ(copy.status, 7);

  // Release has to leave the whole block zero, including the product flag, the status and the
  // shared pointer, none of which were duplicated. The byte comparison with a zeroed block checks
  // this.
  quorbit::ReleaseOpenParmCopy(copy);
  Z4OPEN_PARM zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&copy, &zero, sizeof copy), 0);
}

TEST(OpenParmCopy, TheSavedBlockOutlivesTheCallersTexts) {
  quorbit::SavedOpenParm saved;
  Z4OPEN_PARM loaded;
  saved.Load(loaded);
  const char* nothing = loaded.config.address1;
  EXPECT_EQ(nothing, nullptr);  // nothing saved: all zero

  Z4OPEN_PARM block;
  std::memset(&block, 0, sizeof block);
  {
    // The string dies at the end of this scope and leaves the block's pointer dangling, so the
    // later load can only succeed from the text duplicated by Save.
    std::string folder = "/data/first";
    block.config.address1 = folder.c_str();
    saved.Save(block);
  }
  std::string second = "/data/second";
  block.config.address1 = second.c_str();
  // The block already points to the second folder, but changes to it do not reach the saved copy
  // until the next Save, so the first folder comes back.
  saved.Load(loaded);
  EXPECT_STREQ(loaded.config.address1, "/data/first");
  // Each load that returned a text is followed by a release, before the same block is loaded again
  // and its pointers are overwritten.
  quorbit::ReleaseOpenParmCopy(loaded);
  // A second Save replaces the first one, and the next load returns the new folder.
  saved.Save(block);
  saved.Load(loaded);
  EXPECT_STREQ(loaded.config.address1, "/data/second");
  quorbit::ReleaseOpenParmCopy(loaded);
}

}  // namespace
