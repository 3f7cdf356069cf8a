/*
 * Checks the reported system and controls versions: the defaults, the settings that replace them,
 * and the record that GetVersionEx fills in. The versions can be set through environment
 * variables, which testkit::ScopedEnv controls for the length of a scope.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/system_version.h"
#include "testing/environment.h"

namespace {

TEST(SystemVersionTest, WithoutSettingsTheSystemIsNt10AndTheControlsAre6) {
  // nullopt stands for a variable that is not set, so the defaults are tested whatever the
  // surrounding environment holds.
  testkit::ScopedEnv windows("OSTREL_WINDOWS_VERSION", std::nullopt);
  testkit::ScopedEnv comctl("OSTREL_COMCTL_VERSION", std::nullopt);
  EXPECT_EQ(platform::CurrentPlatform(), (platform::PlatformRecord{2, 10, 0, 19045}));
  EXPECT_TRUE(platform::IsWindowsNT());
  EXPECT_EQ(platform::ComctlVersion(), 0x00060000u);
}

TEST(SystemVersionTest, SettingsReachEveryReaderAndMalformedOnesAreIgnored) {
  testkit::ScopedEnv windows("OSTREL_WINDOWS_VERSION", std::nullopt);
  testkit::ScopedEnv comctl("OSTREL_COMCTL_VERSION", std::nullopt);
  platform::SetPlatform({1, 4, 10, 2222});
  EXPECT_EQ(platform::CurrentPlatform(), (platform::PlatformRecord{1, 4, 10, 2222}));
  EXPECT_FALSE(platform::IsWindowsNT());
  // The major version sits in the upper 16 bits and the minor in the lower: 0x00050050 is 5.80.
  platform::SetComctlVersion(0x00050050);
  EXPECT_EQ(platform::ComctlVersion(), 0x00050050u);

  // Exactly four numbers are required; three, five or a word give the default record, not the one
  // set above.
  const char* badPlatforms[] = {"", "2 10 0", "2 10 0 1 5", "two"};
  for (const char* text : badPlatforms) {
    testkit::ScopedEnv bad("OSTREL_WINDOWS_VERSION", text);
    EXPECT_EQ(platform::CurrentPlatform(), platform::PlatformRecord{}) << text;
  }
  // Needs major and minor, no more and no less, and each must fit 16 bits: 70000 exceeds 65535.
  const char* badComctl[] = {"", "6", "6.0.1", "x.y", "70000.0"};
  for (const char* text : badComctl) {
    testkit::ScopedEnv bad("OSTREL_COMCTL_VERSION", text);
    EXPECT_EQ(platform::ComctlVersion(), 0x00060000u) << text;
  }
}

TEST(SystemVersionTest, VersionRecordIsFilledForBothSizesOnly) {
  testkit::ScopedEnv windows("OSTREL_WINDOWS_VERSION", "2 6 1 7601");
  platform::OSVERSIONINFOEXA info{};
  // The caller states the size first, and the call uses it to tell which form of the record it may
  // fill.
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(platform::GetVersionEx(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 7601u);
  EXPECT_EQ(info.dwPlatformId, platform::VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.wProductType, platform::VER_NT_WORKSTATION);
  EXPECT_STREQ(info.szCSDVersion, "");

  platform::OSVERSIONINFOEXA shortForm{};
  // 148 bytes are five 4-byte fields and the 128-character text. Fields after that belong to the
  // long form only.
  shortForm.dwOSVersionInfoSize = 148;
  shortForm.wProductType = 77;  // past the short form: untouched
  ASSERT_TRUE(platform::GetVersionEx(&shortForm));
  EXPECT_EQ(shortForm.dwMajorVersion, 6u);
  EXPECT_EQ(shortForm.wProductType, 77);

  // Zero, one byte below the short form and one above the long form's 156: only the two exact
  // sizes are accepted.
  for (std::uint32_t size : {0u, 147u, 157u}) {
    platform::OSVERSIONINFOEXA wrong{};
    wrong.dwOSVersionInfoSize = size;
    EXPECT_FALSE(platform::GetVersionEx(&wrong)) << size;
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);
  }
  EXPECT_FALSE(platform::GetVersionEx(nullptr));
}

}  // namespace
