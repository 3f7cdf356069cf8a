// Boolean values of registry keys stored as text, and the library's own key
// SOFTWARE\Dunmere with its "Lookup" sub-key.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "log_server_port.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "support/environment_helpers.h"
#include "support/registry_key.h"
#include "test_texts.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;

using tarnwicktest::kLookupPath;

// The fixture gives each test a registry of its own to work on. Store and Stored go straight to
// the platform registry calls, so a test can plant bytes that w32::RegistryKey would not write
// itself and can check what it did write without trusting its own reading.
class RegistryKeyTest : public ::testing::Test {
 protected:
  // The refusal is set through a free function and would otherwise stay in force for the next
  // test. Clearing it in the destructor also covers a test that ended early at a failed ASSERT.
  ~RegistryKeyTest() override { reg::SetWriteRefusal(nullptr); }

  // Stores a value under HKEY_LOCAL_MACHINE as another program would.
  static void Store(const std::string& path, const std::string& name, std::uint32_t type, std::string_view bytes) {
    reg::Key key = nullptr;
    // An ASSERT in a helper leaves only the helper: after a failure here the test is marked failed
    // but still runs on.
    ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), path, reg::KEY_ALL_ACCESS, &key), platform::ERROR_SUCCESS);
    // The size is taken from the view as it is, so a caller that wants a terminating zero stored
    // must count it in, as std::string("Yes", 4) does.
    ASSERT_EQ(reg::SetValue(key, name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
              platform::ERROR_SUCCESS);
    reg::CloseKey(key);
  }
  static std::string Stored(const std::string& path, const std::string& name) {
    reg::Key key = nullptr;
    // A missing key and a missing value give different marker texts, so a failed comparison shows
    // which of the two it was.
    if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_READ, &key) != platform::ERROR_SUCCESS) return "<no key>";
    std::string value;
    const auto result = reg::QueryStringValue(key, name, &value, 64);
    reg::CloseKey(key);
    return result == platform::ERROR_SUCCESS ? value : "<none>";
  }
  static bool KeyExists(const std::string& path) {
    reg::Key key = nullptr;
    if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_READ, &key) != platform::ERROR_SUCCESS) return false;
    reg::CloseKey(key);
    return true;
  }

  // Members are built in this order and torn down in reverse, so the server exists before the
  // isolated system does and outlives it.
  tarnwicktest::RefusingLogServer server;
  testkit::IsolatedSystem system;
};

// Text values count as true when they begin with 1, ON, TRUE or YES in any
// case; the registry type is not looked at.
TEST_F(RegistryKeyTest, ValuesAreReadAsTheirText) {
  // Each length counts the terminating zero. "ONE" is true because it begins with ON, while "O" is
  // too short to match. The DWORD 1 is false because its first byte is the number 1 and not the
  // character '1'. "ABCDEF" with 7 bytes is still read and "TRUE123" with 8 is not, though it
  // begins with TRUE.
  const struct {
    std::string bytes;
    std::uint32_t type;
    bool read, value;
  } cases[] = {
      {std::string("Yes", 4), reg::REG_SZ, true, true},        {std::string("yes", 4), reg::REG_SZ, true, true},
      {std::string("1", 2), reg::REG_SZ, true, true},          {std::string("10", 3), reg::REG_SZ, true, true},
      {std::string("ONE", 4), reg::REG_SZ, true, true},        {std::string("on", 3), reg::REG_SZ, true, true},
      {std::string("TRUE", 5), reg::REG_SZ, true, true},       {std::string("0", 2), reg::REG_SZ, true, false},
      {std::string("no", 3), reg::REG_SZ, true, false},        {std::string("FALSE", 6), reg::REG_SZ, true, false},
      {std::string("", 1), reg::REG_SZ, true, false},          {std::string("O", 2), reg::REG_SZ, true, false},
      {std::string("\x01\0\0\0", 4), reg::REG_DWORD, true, false}, {std::string("TRUE123", 8), reg::REG_SZ, false, false},
      {std::string("ABCDEF", 7), reg::REG_SZ, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A name of its own for each case keeps the value of an earlier case from being read by
    // mistake.
    const std::string name = "value" + std::to_string(n++);
    Store(kLookupPath, name, c.type, c.bytes);
    // The second argument chooses the mode: in these tests 1 opens a key for reading only and 0
    // for reading and writing.
    w32::RegistryKey key(kLookupPath, 1, reg::LocalMachine());
    // Starting from the opposite of the expected answer makes a Get that reports success without
    // setting the value fail the check.
    bool value = !c.value;
    EXPECT_EQ(key.Get(name, &value), c.read) << c.bytes;
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.bytes;
    }
  }
}

TEST_F(RegistryKeyTest, AReadWriteKeyStoresTheDefaultOfAMissingValue) {
  w32::RegistryKey key(kLookupPath, 0, reg::LocalMachine());
  ASSERT_TRUE(key.IsOpen());
  bool value = false;
  // The value is missing, so the default is stored as text and handed back. The answer is true
  // because the write succeeded.
  EXPECT_TRUE(key.GetOrPut("DPV Enabled", &value, true));
  EXPECT_TRUE(value);
  EXPECT_EQ(Stored(kLookupPath, "DPV Enabled"), "TRUE");
  // The next read finds it.
  value = false;
  // The variable was put back to false, so the true must come from the stored "TRUE" and not from
  // the call before.
  EXPECT_TRUE(key.Get("DPV Enabled", &value));
  EXPECT_TRUE(value);
  EXPECT_TRUE(key.GetOrPut("Foreign", &value, false));
  EXPECT_FALSE(value);
  EXPECT_EQ(Stored(kLookupPath, "Foreign"), "FALSE");
}

// Data of 8 bytes cannot be read; a read-write key replaces it by the default.
TEST_F(RegistryKeyTest, ATooLongValueIsReplacedByTheDefault) {
  // Seven letters and the terminating zero make exactly 8 bytes, the shortest length that is
  // refused.
  Store(kLookupPath, "DPV RAM", reg::REG_SZ, std::string("ENABLED", 8));
  w32::RegistryKey key(kLookupPath, 0, reg::LocalMachine());
  bool value = true;
  EXPECT_FALSE(key.Get("DPV RAM", &value));
  // Data that cannot be read is treated like a missing value: the old bytes are overwritten, not
  // kept.
  EXPECT_TRUE(key.GetOrPut("DPV RAM", &value, false));
  EXPECT_FALSE(value);
  EXPECT_EQ(Stored(kLookupPath, "DPV RAM"), "FALSE");
}

TEST_F(RegistryKeyTest, AReadOnlyKeyHandsBackTheDefaultAndWritesNothing) {
  // Storing some other value makes the key exist. A read-only key is not created on opening, so
  // without this line IsOpen would be false.
  Store(kLookupPath, "other", reg::REG_SZ, std::string("1", 2));
  w32::RegistryKey key(kLookupPath, 1, reg::LocalMachine());
  ASSERT_TRUE(key.IsOpen());
  bool value = false;
  // False means here that nothing was found or stored, yet the default is still handed back. A
  // caller must take the value from the variable and not read the answer as the setting.
  EXPECT_FALSE(key.GetOrPut("DPVSplitDataBase", &value, true));
  EXPECT_TRUE(value);
  EXPECT_EQ(Stored(kLookupPath, "DPVSplitDataBase"), "<none>");
}

TEST_F(RegistryKeyTest, AKeyThatDidNotOpenAnswersWithItsDefaults) {
  w32::RegistryKey key("SOFTWARE\\Missing", 1, reg::LocalMachine());
  EXPECT_FALSE(key.IsOpen());
  bool value = false;
  EXPECT_FALSE(key.Get("x", &value));
  EXPECT_FALSE(key.GetOrPut("x", &value, true));
  EXPECT_TRUE(value);
  // A null target is accepted on a key that is not open and only gives false.
  EXPECT_FALSE(key.Get("x", nullptr));
  EXPECT_FALSE(KeyExists("SOFTWARE\\Missing"));
}

TEST_F(RegistryKeyTest, ARefusedWriteIsAFalseAnswer) {
  // The predicate sees the path of the key, so only paths holding "Refused" are hit and the Lookup
  // key below still opens. Opening for writing has to create the missing key, which is why the
  // refused one stays closed.
  reg::SetWriteRefusal([](std::string_view path) { return path.find("Refused") != std::string_view::npos; });
  w32::RegistryKey refused("SOFTWARE\\Refused", 0, reg::LocalMachine());
  EXPECT_FALSE(refused.IsOpen());
  w32::RegistryKey key(kLookupPath, 0, reg::LocalMachine());
  ASSERT_TRUE(key.IsOpen());
  EXPECT_TRUE(key.Put("Plain", true));
  // The key is already open when the refusal changes, so this shows that each write is checked
  // when it is made, not only when the key is opened.
  reg::SetWriteRefusal([](std::string_view) { return true; });
  EXPECT_FALSE(key.Put("Plain", false));
  bool value = false;
  EXPECT_FALSE(key.GetOrPut("Other", &value, true));
  EXPECT_TRUE(value);
  // The refused Put of false left the text of the first Put in place.
  EXPECT_EQ(Stored(kLookupPath, "Plain"), "TRUE");
}

TEST_F(RegistryKeyTest, ASubKeyIsOpenedBelowThePath) {
  w32::RegistryKey key("SOFTWARE\\Dunmere", 0, reg::LocalMachine());
  EXPECT_TRUE(key.OpenSubKey("Lookup"));
  // Opening a sub-key moves this same object down: its path is now the longer one, not that of the
  // key it was made with.
  EXPECT_EQ(key.GetPath(), kLookupPath);
  EXPECT_TRUE(KeyExists(kLookupPath));
  key.SetFlag(true);
  EXPECT_EQ(key.GetFlag(), 1);
  EXPECT_FALSE(IsWow64());
}

// The profile's switches are read under SOFTWARE\Dunmere\Lookup, though the
// path the key is given holds two backslashes before "Lookup".
TEST_F(RegistryKeyTest, TheCompanyKeyFindsTheLookupValues) {
  Store(kLookupPath, "DPV Enabled", reg::REG_SZ, std::string("Yes", 4));
  const std::shared_ptr<w32::RegistryKey> key = OpenCompanyRegistryKey("Lookup");
  ASSERT_TRUE(key->IsOpen());
  EXPECT_EQ(key->GetPath(), "SOFTWARE\\Dunmere\\\\Lookup");
  bool value = false;
  EXPECT_TRUE(key->Get("DPV Enabled", &value));
  EXPECT_TRUE(value);
  // The write goes to the same place as the read: it is found again under the path with a single
  // backslash.
  EXPECT_TRUE(key->GetOrPut("DPV RAM", &value, false));
  EXPECT_EQ(Stored(kLookupPath, "DPV RAM"), "FALSE");
}

TEST_F(RegistryKeyTest, TheCompanyKeyIsMadeWhenMissing) {
  // The key must be absent at the start, or the test would not show that the call creates it
  // together with its Lookup sub-key.
  EXPECT_FALSE(KeyExists("SOFTWARE\\Dunmere"));
  const auto key = OpenCompanyRegistryKey("Lookup");
  EXPECT_TRUE(key->IsOpen());
  EXPECT_TRUE(KeyExists(kLookupPath));
}

TEST(EnvironmentHelpersTest, CurrentDirectoryIsTheWorkingFolder) {
  testkit::TempDir folder;
  testkit::ScopedWorkingDirectory inside(folder.path());
  // The temporary folder may be reached through a symbolic link while the current directory is
  // reported resolved, so the expected path is resolved first.
  EXPECT_EQ(CurrentDirectoryText(), std::filesystem::canonical(folder.path()).string());
}

}  // namespace
