/*
 * Exercises the registry's key tree: where the classes root lies, what can be deleted, how subkeys
 * and values are counted and listed, and what a refused write leaves behind. Each test builds a
 * testkit::IsolatedSystem before it makes a key, and mostly checks the tree by trying to open
 * paths again through a new handle. Handles come from CreateKey or OpenKey and go back through
 * CloseKey. The write refusal is set by a free function rather than on a handle, so it applies to
 * handles opened earlier as well and has to be cleared before the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/registry.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;

// Missing parents are made along the way, so one call with "A\\B\\C" gives three keys. A failing
// ASSERT_EQ leaves only this helper: the calling test records the failure and runs on.
void MakeRegistryKey(reg::Key root, const std::string& path) {
  reg::Key key = nullptr;
  ASSERT_EQ(reg::CreateKey(root, path, reg::KEY_ALL_ACCESS, &key), 0u) << path;
  reg::CloseKey(key);
}

// Any error counts as "does not open", so a denied key and a missing one look the same here.
bool RegistryKeyOpens(reg::Key root, const std::string& path) {
  reg::Key key = nullptr;
  if (reg::OpenKey(root, path, reg::KEY_READ, &key) != 0) return false;
  reg::CloseKey(key);
  return true;
}

// The refusal callback captures locals of the test by reference, so it must not outlive them. The
// destructor clears it even when a failed ASSERT returns early; declared after the isolated
// system, it runs before that system is torn down.
class RegistryRefusalReset {
 public:
  ~RegistryRefusalReset() { reg::SetWriteRefusal(nullptr); }
};

TEST(RegistryKeysTest, ClassesRootLivesBelowTheMachinesSoftwareClasses) {
  testkit::IsolatedSystem system;
  // Made with other letter cases first: the classes root finds them.
  MakeRegistryKey(reg::LocalMachine(), "Software\\classes\\Printers");
  EXPECT_TRUE(RegistryKeyOpens(reg::ClassesRoot(), "PRINTERS"));
  MakeRegistryKey(reg::ClassesRoot(), "CLSID\\{X}");
  EXPECT_TRUE(RegistryKeyOpens(reg::LocalMachine(), "SOFTWARE\\Classes\\CLSID\\{X}"));
  // The path keeps the spelling of the call that made the key, "classes", although later lookups
  // wrote "Classes".
  EXPECT_EQ(reg::KeyPath(reg::ClassesRoot()), "HKEY_LOCAL_MACHINE\\Software\\classes");
  reg::Key key = nullptr;
  ASSERT_EQ(reg::OpenKey(reg::ClassesRoot(), "clsid\\{x}", reg::KEY_READ, &key), 0u);
  // Opened as "clsid\\{x}", the key still reports the letter case it was created with.
  EXPECT_EQ(reg::KeyPath(key), "HKEY_LOCAL_MACHINE\\Software\\classes\\CLSID\\{X}");
  reg::CloseKey(key);
}

// The target is relative to the current user's root. The result is expected twice, as the return
// value and as the last error.
struct DeleteCase {
  std::string target;
  std::uint32_t result;
  std::vector<std::string> remaining;  // which of A, A\B, A\B\C, D still open
};

TEST(RegistryKeysTest, DeleteKeyTakesOneKeyOnlyWhenNothingIsBelowIt) {
  const std::vector<std::string> all = {"A", "A\\B", "A\\B\\C", "D"};
  // A and A\B are denied because keys lie below them, while the leaf A\B\C goes, found in any
  // letter case. The empty path would mean the root itself and is denied; E does not exist.
  const DeleteCase cases[] = {
      {"A", platform::ERROR_ACCESS_DENIED, all},  {"A\\B", platform::ERROR_ACCESS_DENIED, all},
      {"a\\b\\c", 0, {"A", "A\\B", "D"}},         {"D", 0, {"A", "A\\B", "A\\B\\C"}},
      {"E", platform::ERROR_FILE_NOT_FOUND, all}, {"", platform::ERROR_ACCESS_DENIED, all},
  };
  for (const DeleteCase& c : cases) {
    // A fresh system for each case, since a successful delete would change what the next case
    // finds.
    testkit::IsolatedSystem system;
    MakeRegistryKey(reg::CurrentUser(), "A\\B\\C");
    MakeRegistryKey(reg::CurrentUser(), "D");
    reg::Key d = nullptr;
    ASSERT_EQ(reg::OpenKey(reg::CurrentUser(), "D", reg::KEY_ALL_ACCESS, &d), 0u);
    // D holds a value, so its case shows that values, unlike subkeys, do not stop a delete.
    ASSERT_EQ(reg::SetStringValue(d, "v", "x"), 0u);
    reg::CloseKey(d);
    EXPECT_EQ(reg::DeleteKey(reg::CurrentUser(), c.target), c.result) << c.target;
    EXPECT_EQ(platform::GetLastError(), c.result) << c.target;
    std::vector<std::string> remaining;
    // Walking the paths in the order of "all" lets the result be compared directly with the lists
    // in the table.
    for (const std::string& path : all) {
      if (RegistryKeyOpens(reg::CurrentUser(), path)) remaining.push_back(path);
    }
    EXPECT_EQ(remaining, c.remaining) << c.target;
  }
}

TEST(RegistryKeysTest, ADeletedKeyComesBackEmpty) {
  testkit::IsolatedSystem system;
  reg::Key key = nullptr;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "K", reg::KEY_ALL_ACCESS, &key), 0u);
  ASSERT_EQ(reg::SetStringValue(key, "v", "old"), 0u);
  reg::CloseKey(key);
  ASSERT_EQ(reg::DeleteKey(reg::LocalMachine(), "K"), 0u);
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "K", reg::KEY_ALL_ACCESS, &key), 0u);
  // Starts at 99 so that the 0 below must have been written by the query. A delete that kept the
  // old value would give 1.
  std::uint32_t values = 99;
  EXPECT_EQ(reg::QueryKeyCounts(key, nullptr, &values), 0u);
  EXPECT_EQ(values, 0u);
  reg::CloseKey(key);
}

TEST(RegistryKeysTest, CountsAndEnumerationFollowNameOrderIgnoringCase) {
  testkit::IsolatedSystem system;
  // Made in reverse of the expected order, so creation order cannot pass for name order. Plain
  // byte order would put "Alpha" before "a/b"; ignoring case, '/' sorts before 'l' and "a/b" comes
  // first.
  MakeRegistryKey(reg::CurrentUser(), "P\\beta");
  MakeRegistryKey(reg::CurrentUser(), "P\\Alpha");
  MakeRegistryKey(reg::CurrentUser(), "P\\a/b");
  reg::Key key = nullptr;
  ASSERT_EQ(reg::OpenKey(reg::CurrentUser(), "P", reg::KEY_ALL_ACCESS, &key), 0u);
  ASSERT_EQ(reg::SetStringValue(key, "zeta", "z"), 0u);
  const std::uint32_t one = 1;
  ASSERT_EQ(reg::SetValue(key, "Eta", reg::REG_DWORD, &one, 4), 0u);

  std::uint32_t subKeys = 0;
  std::uint32_t values = 0;
  ASSERT_EQ(reg::QueryKeyCounts(key, &subKeys, &values), 0u);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(values, 2u);

  std::vector<std::string> names;
  std::string name;
  // The loop ends on the first failing index, 3 here, and that same call leaves the last error
  // checked below. No other registry call may come between.
  for (std::uint32_t i = 0; reg::EnumKey(key, i, &name) == 0; ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"a/b", "Alpha", "beta"}));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_NO_MORE_ITEMS);

  std::uint32_t type = 0;
  std::string data;
  ASSERT_EQ(reg::EnumValue(key, 0, &name, &type, &data), 0u);
  EXPECT_EQ(name, "Eta");
  EXPECT_EQ(type, reg::REG_DWORD);
  // The number is stored as its four bytes, lowest first. The explicit length keeps the zero bytes
  // in the expected string.
  EXPECT_EQ(data, std::string("\1\0\0\0", 4));
  ASSERT_EQ(reg::EnumValue(key, 1, &name, &type, &data), 0u);
  // SetStringValue stores the closing NUL too, so "z" takes two bytes.
  EXPECT_EQ(data, std::string("z\0", 2));
  EXPECT_EQ(reg::EnumValue(key, 2, &name, &type, &data), platform::ERROR_NO_MORE_ITEMS);
  reg::CloseKey(key);
}

TEST(RegistryKeysTest, RefusedWritesLeaveTheStoreAsItWas) {
  testkit::IsolatedSystem system;
  RegistryRefusalReset reset;
  MakeRegistryKey(reg::LocalMachine(), "Open\\Child");
  reg::Key open = nullptr;
  ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), "Open", reg::KEY_ALL_ACCESS, &open), 0u);
  ASSERT_EQ(reg::SetStringValue(open, "kept", "1"), 0u);
  std::vector<std::string> asked;
  // The callback gets the full path with the root's name, and true refuses the write. The prefix
  // covers Open and what lies below it, but not Other.
  reg::SetWriteRefusal([&](std::string_view path) {
    asked.emplace_back(path);
    return path.starts_with("HKEY_LOCAL_MACHINE\\Open");
  });

  reg::Key key = nullptr;
  EXPECT_EQ(reg::CreateKey(reg::LocalMachine(), "Open\\New", reg::KEY_ALL_ACCESS, &key), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::SetStringValue(open, "added", "x"), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::DeleteValue(open, "kept"), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::DeleteKey(reg::LocalMachine(), "Open\\Child"), platform::ERROR_ACCESS_DENIED);
  // Opening an existing key and reading change nothing and stay allowed.
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "Open\\Child", reg::KEY_ALL_ACCESS, &key), 0u);
  reg::CloseKey(key);
  std::string value;
  EXPECT_EQ(reg::QueryStringValue(open, "kept", &value, 10), 0u);
  EXPECT_EQ(value, "1");
  // Elsewhere writes go on.
  EXPECT_EQ(reg::CreateKey(reg::LocalMachine(), "Other", reg::KEY_ALL_ACCESS, &key), 0u);
  reg::CloseKey(key);
  // The callback is asked about the path of the key to be made, not merely its parent.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "HKEY_LOCAL_MACHINE\\Open\\New"), asked.end());

  reg::SetWriteRefusal(nullptr);
  // With the refusal gone, the tree must show no trace of the four attempts: New was not made,
  // Child was not deleted, and the single value left is "kept".
  EXPECT_FALSE(RegistryKeyOpens(reg::LocalMachine(), "Open\\New"));
  EXPECT_TRUE(RegistryKeyOpens(reg::LocalMachine(), "Open\\Child"));
  std::uint32_t values = 0;
  ASSERT_EQ(reg::QueryKeyCounts(open, nullptr, &values), 0u);
  EXPECT_EQ(values, 1u);
  reg::CloseKey(open);
}

}  // namespace
