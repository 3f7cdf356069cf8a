/*
 * Checks the registry helpers in both directions: stored bytes become typed setting values, and
 * setting values become stored bytes. It also covers how keys are opened and how error codes are
 * kept. The conversion, writing and opening tests run over tables of rows, while the reading test
 * stores a few values by hand and reads them back. A test that touches the registry first builds
 * an IsolatedSystem, so that it does not depend on what another test stored. Several failures are
 * read back through the platform's last error, so such a check has to come before any other call
 * that could set it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "settings/registry_helpers.h"
#include "stored_bytes.h"
#include "testing/environment.h"

namespace {

using plenzor_test::Dword;

namespace reg = platform::registry;
using plenzor::TSettingValue;
using plenzor::TValueKind;

// One conversion: the stored type and bytes, the kind asked for, and the value that must come out.
// A row without an expected value demands three things: a false return, DISP_E_TYPEMISMATCH as the
// last error, and an output left as it was.
struct ConvertCase {
  std::uint32_t type;
  std::string bytes;
  TValueKind kind;
  std::optional<TSettingValue> expected;  // none: the read fails
};

TEST(RegistryHelpersTest, StoredBytesConvertToTheKindAskedFor) {
  using S = std::string;
  // Lengths are spelled out where a text holds a NUL, because a std::string made from a literal
  // alone stops at the first one: S("T3\0junk", 7) keeps seven bytes, while S("T3\0junk") would
  // keep two.
  const ConvertCase cases[] = {
      {reg::REG_SZ, S("T300\0", 5), TValueKind::String, TSettingValue(S("T300"))},
      // Bounded by the stored size: no NUL at all, or bytes after the NUL.
      {reg::REG_SZ, S("T300"), TValueKind::String, TSettingValue(S("T300"))},
      {reg::REG_SZ, S("T3\0junk", 7), TValueKind::String, TSettingValue(S("T3"))},
      // Zero bytes (given as a null pointer) are an empty text.
      {reg::REG_SZ, S(), TValueKind::String, TSettingValue(S())},
      {reg::REG_SZ, S(), TValueKind::Integer, std::nullopt},
      {reg::REG_SZ, S("\0", 1), TValueKind::String, TSettingValue(S())},
      {reg::REG_SZ, S("42\0", 3), TValueKind::Integer, TSettingValue(std::int32_t{42})},
      {reg::REG_SZ, S("-7"), TValueKind::Integer, TSettingValue(std::int32_t{-7})},
      {reg::REG_SZ, S("+7"), TValueKind::Integer, TSettingValue(std::int32_t{7})},
      {reg::REG_SZ, S("4x"), TValueKind::Integer, std::nullopt},
      {reg::REG_SZ, S(" 4"), TValueKind::Integer, std::nullopt},
      {reg::REG_SZ, S("99999999999"), TValueKind::Integer, std::nullopt},
      // Texts as booleans: decimal text, non-zero true.
      {reg::REG_SZ, S("1\0", 2), TValueKind::Boolean, TSettingValue(true)},
      {reg::REG_SZ, S("0"), TValueKind::Boolean, TSettingValue(false)},
      {reg::REG_SZ, S("-2"), TValueKind::Boolean, TSettingValue(true)},
      {reg::REG_SZ, S("true"), TValueKind::Boolean, std::nullopt},
      {reg::REG_SZ, S(), TValueKind::Boolean, std::nullopt},
      {reg::REG_DWORD, Dword(-1), TValueKind::Integer, TSettingValue(std::int32_t{-1})},
      {reg::REG_DWORD, Dword(5), TValueKind::String, TSettingValue(S("5"))},
      {reg::REG_DWORD, Dword(2), TValueKind::Boolean, TSettingValue(true)},
      {reg::REG_DWORD, Dword(0), TValueKind::Boolean, TSettingValue(false)},
      // A DWORD of the wrong size does not convert.
      {reg::REG_DWORD, S("\1\0\0", 3), TValueKind::Integer, std::nullopt},
      {reg::REG_DWORD, S("\1\0\0\0\0", 5), TValueKind::Integer, std::nullopt},
      {reg::REG_DWORD, S(), TValueKind::Boolean, std::nullopt},
      {reg::REG_BINARY, S("\1\0\0\0", 4), TValueKind::Integer, std::nullopt},
      {reg::REG_EXPAND_SZ, S("a\0", 2), TValueKind::String, std::nullopt},
      {reg::REG_NONE, S(), TValueKind::String, std::nullopt},
  };
  for (const ConvertCase& c : cases) {
    // A text that no row expects, so a failing conversion that still wrote to its output is
    // noticed.
    TSettingValue value = std::string("untouched");
    // Cleared for each row; otherwise a mismatch code left by an earlier failing row could satisfy
    // the check below.
    platform::SetLastError(0);
    // No bytes arrive as a null pointer, as from an empty buffer.
    const auto* bytes = c.bytes.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    const bool converted = plenzor::ConvertRegData(c.type, bytes, c.bytes.size(), c.kind, &value);
    SCOPED_TRACE("type " + std::to_string(c.type) + " bytes " + std::to_string(c.bytes.size()) + " kind " +
                 std::to_string(static_cast<int>(c.kind)));
    EXPECT_EQ(converted, c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(value, *c.expected);
    } else {
      EXPECT_EQ(platform::GetLastError(), static_cast<std::uint32_t>(platform::DISP_E_TYPEMISMATCH));
      EXPECT_EQ(value, TSettingValue(std::string("untouched")));
    }
  }
}

TEST(RegistryHelpersTest, ValuesAreWrittenInTheirRegistryForm) {
  // Each row pairs a value with the registry type and the exact bytes it must leave. Texts keep
  // their final NUL: T100 takes five bytes, and the empty text takes one byte, not zero.
  const std::pair<TSettingValue, std::pair<std::uint32_t, std::string>> cases[] = {
      {TSettingValue(true), {reg::REG_DWORD, Dword(1)}},
      {TSettingValue(false), {reg::REG_DWORD, Dword(0)}},
      {TSettingValue(std::int32_t{-1}), {reg::REG_DWORD, Dword(-1)}},
      {TSettingValue(std::string("T100")), {reg::REG_SZ, std::string("T100\0", 5)}},
      {TSettingValue(std::string()), {reg::REG_SZ, std::string(1, '\0')}},
  };
  testkit::IsolatedSystem system;
  platform::HKEY key = nullptr;
  ASSERT_TRUE(plenzor::OpenRegKey(reg::CurrentUser(), "Forms", reg::KEY_ALL_ACCESS, &key));
  // The rows all write the same name, so the key holds a single value and index 0 is the one just
  // written. The fourth row turns a stored DWORD into a text, so type and data must both be
  // replaced.
  for (const auto& [value, form] : cases) {
    ASSERT_TRUE(plenzor::WriteRegVariant(key, "v", value));
    std::uint32_t type = 0;
    std::string data;
    ASSERT_EQ(reg::EnumValue(key, 0, nullptr, &type, &data), 0u);
    EXPECT_EQ(type, form.first);
    EXPECT_EQ(data, form.second);
  }
  reg::CloseKey(key);
}

// Any bit of KEY_WRITE (0x20006) creates a missing key; KEY_READ (0x20019)
// shares READ_CONTROL (0x20000) with it and so creates too. Only a mask
// without those bits, such as KEY_QUERY_VALUE, merely opens.
TEST(RegistryHelpersTest, OpeningCreatesForAnyBitOfTheWriteRights) {
  struct Case {
    std::uint32_t access;
    bool creates;
  };
  const Case cases[] = {
      {reg::KEY_QUERY_VALUE, false}, {reg::KEY_ENUMERATE_SUB_KEYS, false},
      {reg::KEY_SET_VALUE, true},    {reg::KEY_CREATE_SUB_KEY, true},
      {reg::KEY_WRITE, true},        {reg::KEY_READ, true},
      {reg::KEY_ALL_ACCESS, true},
  };
  for (const Case& c : cases) {
    // The mask is printed in decimal: KEY_READ, 0x20019, shows as 131097.
    SCOPED_TRACE("access " + std::to_string(c.access));
    // A new system for each row: a key created by one mask would otherwise still be there for the
    // next, and a mask that merely opens would then succeed.
    testkit::IsolatedSystem system;
    platform::HKEY key = nullptr;
    // The key is missing at the start, so opening succeeds exactly when the mask creates it.
    EXPECT_EQ(plenzor::OpenRegKey(reg::CurrentUser(), "A", c.access, &key), c.creates);
    if (c.creates) {
      reg::CloseKey(key);
    } else {
      EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
    }
    // Looks at the registry itself, apart from the return value: a failed open must not leave the
    // key behind.
    EXPECT_EQ(plenzor::RegKeyExists(reg::CurrentUser(), "A"), c.creates);
  }
}

TEST(RegistryHelpersTest, ReadingTextsAndMissingValues) {
  testkit::IsolatedSystem system;
  platform::HKEY key = nullptr;
  ASSERT_TRUE(plenzor::OpenRegKey(reg::CurrentUser(), "R", reg::KEY_ALL_ACCESS, &key));
  // Stored through the registry directly rather than with WriteRegVariant, which ends its texts
  // with a NUL; this one is three bytes without any.
  ASSERT_EQ(reg::SetValue(key, "unterminated", reg::REG_SZ, "abc", 3), 0u);
  ASSERT_EQ(reg::SetValue(key, "number", reg::REG_DWORD, Dword(3).data(), 4), 0u);
  ASSERT_EQ(reg::SetValue(key, "empty", reg::REG_SZ, nullptr, 0), 0u);
  std::string text;
  EXPECT_TRUE(plenzor::ReadRegString(key, "unterminated", &text));
  EXPECT_EQ(text, "abc");
  // Shows that a zero-byte text replaces the output with an empty string instead of leaving it
  // alone.
  text = "untouched";
  EXPECT_TRUE(plenzor::ReadRegString(key, "empty", &text));
  EXPECT_EQ(text, "");
  // ReadRegString refuses a DWORD, although ReadRegVariant below turns the same value into the
  // text 3 when asked for a String.
  EXPECT_FALSE(plenzor::ReadRegString(key, "number", &text));
  EXPECT_FALSE(plenzor::ReadRegString(key, "missing", &text));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(plenzor::ReadRegData(key, "number", reg::REG_DWORD, &text));
  EXPECT_EQ(text, Dword(3));
  TSettingValue value;
  EXPECT_TRUE(plenzor::ReadRegVariant(key, "number", TValueKind::String, &value));
  EXPECT_EQ(value, TSettingValue(std::string("3")));
  EXPECT_TRUE(plenzor::ReadRegVariant(key, "empty", TValueKind::String, &value));
  EXPECT_EQ(value, TSettingValue(std::string()));
  reg::CloseKey(key);
}

TEST(RegistryHelpersTest, CheckWin32KeepsANonZeroCodeAsTheLastError) {
  // A non-zero start value tells keeping the last error apart from clearing it: success must leave
  // the 9 in place, and only a failing code replaces it.
  platform::SetLastError(9);
  EXPECT_TRUE(plenzor::CheckWin32(0));
  EXPECT_EQ(platform::GetLastError(), 9u);
  EXPECT_FALSE(plenzor::CheckWin32(platform::ERROR_ACCESS_DENIED));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
}

}  // namespace
