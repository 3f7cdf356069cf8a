/*
 * Checks how values are written, read, sized and deleted through registry handles. Tests create a
 * key, store a value, and read it back raw through QueryValue or as text through QueryStringValue,
 * sometimes after closing the key and opening it again. The access given on opening decides later
 * whether a handle may write.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/registry.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;

TEST(RegistryTest, StoresAndReadsValuesAcrossHandles) {
  testkit::IsolatedSystem system;
  reg::Key key = nullptr;
  bool created = false;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "SOFTWARE\\Ostrel\\Paths", reg::KEY_ALL_ACCESS, &key, &created), 0u);
  EXPECT_TRUE(created);
  ASSERT_EQ(reg::SetStringValue(key, "DataPath", "/data/us"), 0u);
  ASSERT_EQ(reg::CloseKey(key), 0u);

  // Read back through a new handle and in other letter cases: key paths and value names both match
  // without regard to case.
  ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), "software\\ostrel\\PATHS", reg::KEY_READ, &key), 0u);
  std::string value;
  EXPECT_EQ(reg::QueryStringValue(key, "datapath", &value, 261), 0u);
  EXPECT_EQ(value, "/data/us");

  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // A null buffer asks for the size only and succeeds. The 9 is the eight characters of "/data/us"
  // plus the stored NUL.
  EXPECT_EQ(reg::QueryValue(key, "DataPath", &type, nullptr, &size), 0u);
  EXPECT_EQ(type, reg::REG_SZ);
  EXPECT_EQ(size, 9u);
  char small[4];
  // The size goes in as the room available and comes out as the bytes needed, here 4 in and 9 out.
  size = sizeof small;
  EXPECT_EQ(reg::QueryValue(key, "DataPath", &type, small, &size), platform::ERROR_MORE_DATA);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(reg::QueryValue(key, "Missing", &type, small, &size), platform::ERROR_FILE_NOT_FOUND);

  // Opened for reading only: no writes.
  EXPECT_EQ(reg::SetStringValue(key, "DataPath", "x"), platform::ERROR_ACCESS_DENIED);
  reg::Key child = nullptr;
  // The access of the parent handle decides: the child asks only for reading, but creating it is a
  // write.
  EXPECT_EQ(reg::CreateKey(key, "Sub", reg::KEY_READ, &child), platform::ERROR_ACCESS_DENIED);
  reg::CloseKey(key);
}

TEST(RegistryTest, MissingKeysAreNotFoundAndNamesMayHoldSlashes) {
  testkit::IsolatedSystem system;
  reg::Key key = nullptr;
  EXPECT_EQ(reg::OpenKey(reg::LocalMachine(), "SOFTWARE\\Nothing", reg::KEY_READ, &key), platform::ERROR_FILE_NOT_FOUND);
  // Only the backslash separates keys; the slash is an ordinary character of the name "a/b".
  ASSERT_EQ(reg::CreateKey(reg::CurrentUser(), "a/b\\..", reg::KEY_ALL_ACCESS, &key), 0u);
  // The empty string is a valid value name.
  ASSERT_EQ(reg::SetStringValue(key, "", "default"), 0u);
  reg::CloseKey(key);
  ASSERT_EQ(reg::OpenKey(reg::CurrentUser(), "A/B\\..", reg::KEY_READ, &key), 0u);
  std::string value;
  EXPECT_EQ(reg::QueryStringValue(key, "", &value, 100), 0u);
  EXPECT_EQ(value, "default");
  reg::CloseKey(key);
}

TEST(RegistryTest, ATextIsReadOnlyWhenItFitsTheCharactersAllowed) {
  testkit::IsolatedSystem system;
  reg::Key key = nullptr;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "K", reg::KEY_ALL_ACCESS, &key), 0u);
  // Texts stored with and without their final NUL, as other writers leave them.
  struct Case {
    std::string stored;
    std::uint32_t result;
    std::string read;
  } const cases[] = {
      {std::string("12345678\0", 9), 0u, "12345678"},
      {"12345678", 0u, "12345678"},
      {"123456789", platform::ERROR_MORE_DATA, "unchanged"},
      {std::string("123456789\0", 10), platform::ERROR_MORE_DATA, "unchanged"},
      {std::string("1234\0tail", 9), 0u, "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // SetValue stores the bytes as given and adds no NUL, unlike SetStringValue. Each round
    // overwrites the value of the round before.
    ASSERT_EQ(reg::SetValue(key, "Text", reg::REG_SZ, c.stored.data(), static_cast<std::uint32_t>(c.stored.size())), 0u);
    std::string value = "unchanged";
    EXPECT_EQ(reg::QueryStringValue(key, "Text", &value, 8), c.result);
    EXPECT_EQ(value, c.read);
  }
  reg::CloseKey(key);
}

TEST(RegistryTest, BinaryValuesRoundTrip) {
  testkit::IsolatedSystem system;
  reg::Key key = nullptr;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "K", reg::KEY_ALL_ACCESS, &key), 0u);
  // Zero, newline and space would expose a store that cuts or trims its data as text.
  const unsigned char bytes[] = {0, 1, 0xFF, '\n', ' '};
  ASSERT_EQ(reg::SetValue(key, "bin name", reg::REG_BINARY, bytes, sizeof bytes), 0u);
  unsigned char back[8] = {};
  std::uint32_t size = sizeof back;
  std::uint32_t type = 0;
  ASSERT_EQ(reg::QueryValue(key, "BIN NAME", &type, back, &size), 0u);
  EXPECT_EQ(type, reg::REG_BINARY);
  ASSERT_EQ(size, sizeof bytes);
  EXPECT_EQ(0, memcmp(back, bytes, sizeof bytes));
  EXPECT_EQ(reg::DeleteValue(key, "bin name"), 0u);
  // Deleting is not repeatable: the second call reports the value as missing.
  EXPECT_EQ(reg::DeleteValue(key, "bin name"), platform::ERROR_FILE_NOT_FOUND);
  reg::CloseKey(key);
}

}  // namespace
