/*
 * Checks that file and message dialogs are answered by replaceable handlers, with fixed answers
 * when none is set, and that integers are decoded from bytes in either order. The handlers outlive
 * a single call, so a test that installs one must remove it again, or later tests would get its
 * answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/byteorder.h"
#include "platform/dialogs.h"

namespace {

TEST(DialogsTest, WithoutAHandlerTheFileDialogIsCancelledAndMessagesAreAcknowledged) {
  platform::FileOpenDialog dialog;
  dialog.path = "proposed";
  EXPECT_FALSE(platform::ShowFileOpenDialog(dialog));
  EXPECT_EQ(platform::ShowMessageBox("text", "", platform::MB_TASKMODAL), platform::IDOK);
}

TEST(DialogsTest, AnInstalledHandlerAnswersUntilItIsRemoved) {
  platform::SetFileOpenDialogHandler([](platform::FileOpenDialog& d) {
    // The filter pattern goes into the path to show that the handler sees the caller's own dialog
    // and writes back into it.
    d.path = "/data/" + d.filters.at(0).pattern;
    return true;
  });
  platform::FileOpenDialog dialog;
  dialog.filters.push_back({"DPV data file (DPV.cas)", "DPV.cas"});
  EXPECT_TRUE(platform::ShowFileOpenDialog(dialog));
  EXPECT_EQ(dialog.path, "/data/DPV.cas");

  const auto previous = platform::SetMessageBoxHandler([](const std::string&, const std::string&, std::uint32_t) {
    return platform::IDCANCEL;
  });
  EXPECT_FALSE(previous);
  EXPECT_EQ(platform::ShowMessageBox("text", "", platform::MB_OK), platform::IDCANCEL);

  // Setting a handler returns the one it replaces, here the lambda from above.
  EXPECT_TRUE(platform::SetFileOpenDialogHandler(nullptr));
  platform::SetMessageBoxHandler(nullptr);
  EXPECT_FALSE(platform::ShowFileOpenDialog(dialog));
  EXPECT_EQ(platform::ShowMessageBox("text", "", platform::MB_OK), platform::IDOK);
}

TEST(ByteOrderTest, DecodesBothOrders) {
  // 0x84 has its top bit set, so the little-endian 32-bit value is negative when read as signed.
  const std::uint8_t bytes[8] = {0x01, 0x02, 0x03, 0x84, 0x05, 0x06, 0x07, 0x08};
  EXPECT_EQ(platform::LoadU16LE(bytes), 0x0201u);
  EXPECT_EQ(platform::LoadU32LE(bytes), 0x84030201u);
  EXPECT_EQ(platform::LoadI32LE(bytes), static_cast<std::int32_t>(0x84030201u));
  EXPECT_EQ(platform::LoadU64LE(bytes), 0x0807060584030201ull);
  EXPECT_EQ(platform::LoadU16BE(bytes), 0x0102u);
  EXPECT_EQ(platform::LoadU32BE(bytes), 0x01020384u);
  EXPECT_EQ(platform::LoadU64BE(bytes), 0x0102038405060708ull);
  std::uint8_t out[4] = {};
  platform::StoreU32LE(out, 0x84030201u);
  EXPECT_EQ(platform::LoadU32LE(out), 0x84030201u);
}

}  // namespace
