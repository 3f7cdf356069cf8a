/*
 * Exercises reading, writing and deleting printer settings against a recorded printer, and checks
 * the outcome in the registry itself. A setting can sit in two places: as a value whose name
 * starts with "Jevra Software\" in the printer's driver data (the older scheme), or as a value
 * under a "Jevra Software" subkey (the keyed one). Which one is used depends on the spooler
 * entries bound at that moment. Those entries, the write refusal and the last error are shared
 * beyond a single test, so the fixture sets up the entries and puts entries and refusal back
 * afterwards. The module has to be registered before its entries are bound, and the last error is
 * checked right after the call that sets it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/system_version.h"
#include "settings/printer_settings.h"
#include "stored_bytes.h"
#include "testing/environment.h"

namespace {

using plenzor_test::Dword;
using plenzor_test::Sz;

namespace reg = platform::registry;
using plenzor::TSettingValue;
using plenzor::TValueKind;

// Values of the older scheme lie directly in this key with a backslash inside their names, which
// does not make a subkey; keyed values lie one level below it.
const std::string kTrayData = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Tray\\PrinterDriverData";

// A recorded printer "Tray" opened for administration, with the spooler's
// entries bound afresh.
class PrinterSettingsTest : public ::testing::Test {
 protected:
  // Registration comes first because binding looks the entries up in the registered module.
  // Administrator access is needed because a handle opened for use cannot write settings.
  void SetUp() override {
    platform::RegisterSpoolerModule();
    plenzor::BindSpoolerEntries();
    ASSERT_EQ(platform::RecordPrinter("Tray", "Jevra Tray Driver"), 0u);
    platform::PRINTER_DEFAULTSA defaults{nullptr, nullptr, platform::PRINTER_ACCESS_ADMINISTER};
    ASSERT_TRUE(platform::OpenPrinter("Tray", &printer_, &defaults));
  }
  // BindOnly may have replaced the module with a shorter one and a test may have stopped with a
  // refusal in force, so both are put back whatever the test did.
  void TearDown() override {
    platform::ClosePrinter(printer_);
    reg::SetWriteRefusal(nullptr);
    platform::RegisterSpoolerModule();
    plenzor::UnbindSpoolerEntries();
  }

  // Binds again with only the named entries in "winspool.drv".
  static void BindOnly(const std::vector<std::string>& names) {
    // The addresses are collected from the complete module before a shorter one is registered
    // under the same name. An empty list leaves a module with no entries at all.
    std::vector<platform::ModuleEntry> kept;
    platform::HMODULE full = platform::LoadLibrary("winspool.drv");
    for (const std::string& name : names) kept.push_back({name, platform::GetProcAddress(full, name)});
    platform::FreeLibrary(full);
    platform::RegisterModule("winspool.drv", kept);
    // Without binding again, the settings code would go on using the entries found in SetUp.
    plenzor::BindSpoolerEntries();
  }

  // Stores the bytes exactly as given, with no NUL added, so a test that wants terminated text
  // passes Sz(...). A failed assertion here leaves only this helper, not the calling test.
  void PutFlat(const std::string& name, std::uint32_t type, const std::string& bytes) {
    ASSERT_EQ(platform::SetPrinterData(printer_, ("Jevra Software\\" + name).c_str(), type,
                                       reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       static_cast<std::uint32_t>(bytes.size())),
              0u);
  }
  // Key and value name are passed separately here, which is what puts the value under the subkey.
  void PutKeyed(const std::string& name, std::uint32_t type, const std::string& bytes) {
    ASSERT_EQ(platform::SetPrinterDataEx(printer_, "Jevra Software", name.c_str(), type,
                                         reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         static_cast<std::uint32_t>(bytes.size())),
              0u);
  }
  // What is stored: "<type>:<bytes>", or none.
  static std::optional<std::string> Stored(const std::string& path, const std::string& name) {
    // Goes straight to the registry instead of through the settings code, so a mistake shared by
    // its reader and writer cannot hide. A missing key and a missing value both come back as none.
    reg::Key key = nullptr;
    if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_READ, &key) != 0) return std::nullopt;
    std::optional<std::string> found;
    std::string valueName;
    std::uint32_t type = 0;
    std::string data;
    // Names are compared whole, so an older scheme value matches only with its "Jevra Software\"
    // prefix. The loop ends at the first index that yields no value.
    for (std::uint32_t i = 0; reg::EnumValue(key, i, &valueName, &type, &data) == 0; ++i) {
      if (valueName == name) found = std::to_string(type) + ":" + data;
    }
    reg::CloseKey(key);
    return found;
  }
  static std::optional<std::string> StoredFlat(const std::string& name) {
    return Stored(kTrayData, "Jevra Software\\" + name);
  }
  static std::optional<std::string> StoredKeyed(const std::string& name) {
    return Stored(kTrayData + "\\Jevra Software", name);
  }
  // Folds failure into an empty optional, so one comparison covers both success and value. The
  // last error is left for the caller to look at.
  std::optional<TSettingValue> Read(const std::string& name, TValueKind kind) const {
    TSettingValue value;
    if (!plenzor::ReadPrinterSetting(printer_, name, kind, &value)) return std::nullopt;
    return value;
  }
  int Type() const {
    // 99 is a row that no test here expects, so a read that leaves the row untouched is noticed.
    // The read has to succeed even when nothing is stored, and then gives row 0.
    std::uint8_t row = 99;
    EXPECT_TRUE(plenzor::ReadPrinterType(printer_, &row));
    return row;
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the printer is closed
  // while the isolated system still exists.
  testkit::IsolatedSystem system_;
  platform::HPRINTER printer_ = nullptr;
};

// A read finds the older value but leaves it alone; the next write stores the new name under the
// key and then removes the old value, so a single copy remains.
TEST_F(PrinterSettingsTest, OlderSchemeValueIsReadAndMovedUnderTheKeyOnTheNextWrite) {
  PutFlat("Printer Type", 1, Sz("Okidata Microline"));
  EXPECT_EQ(Type(), 28);
  ASSERT_TRUE(plenzor::WritePrinterType(printer_, 29));
  EXPECT_EQ(StoredKeyed("Printer Type"), "1:" + Sz("Okidata Microline 520 Series"));
  EXPECT_EQ(StoredFlat("Printer Type"), std::nullopt);
  EXPECT_EQ(Type(), 29);
}

// The two places hold opposite values, so the answer shows which one was read.
TEST_F(PrinterSettingsTest, TheKeyedValueWinsOverTheOlderOne) {
  PutFlat("Compressed9LPI", 4, Dword(0));
  PutKeyed("Compressed9LPI", 4, Dword(1));
  EXPECT_EQ(Read("Compressed9LPI", TValueKind::Boolean), TSettingValue(true));
}

// What is stored is the type name, not the full name. Row 66 is written as "Mannesmann_Tally
// MT691"; with a space instead of the underscore, the type name lookup would give row 0.
TEST_F(PrinterSettingsTest, TypeNamesRoundTripWithTheirUnderscores) {
  const std::pair<int, std::string> cases[] = {
      {66, "Mannesmann_Tally MT691"}, {14, "Epson Compatible (Alternate)"}, {36, "Pitney_Bowes"}, {80, "Jevra T500"}};
  for (const auto& [row, name] : cases) {
    ASSERT_TRUE(plenzor::WritePrinterType(printer_, static_cast<std::uint8_t>(row)));
    EXPECT_EQ(StoredKeyed("Printer Type"), "1:" + Sz(name));
    EXPECT_EQ(Type(), row);
  }
}

// An unusable stored type is not an error for ReadPrinterType: it succeeds with row 0. In the case
// with trailing bytes the length 14 is 9 letters, the NUL and 4 more letters; without an explicit
// length the string would stop at the NUL.
TEST_F(PrinterSettingsTest, StoredPrinterTypesThatNameNoRowGiveRowZero) {
  struct Case {
    std::uint32_t type;
    std::string bytes;
    int row;
  };
  const Case cases[] = {
      {4, Dword(28), 0},                           // decimal text "28" names no row
      {3, Sz("Universal"), 0},                     // binary cannot be read
      {1, std::string("Universal"), 1},            // no NUL: the size bounds it
      {1, std::string("Universal\0junk", 14), 1},  // bytes after the NUL
      {1, Sz("universal"), 1},                     // case is ignored
      {1, Sz(""), 0},
      {1, Sz("Citizen_America 1000"), 0},  // a full name, not a type name
  };
  for (const Case& c : cases) {
    PutKeyed("Printer Type", c.type, c.bytes);
    EXPECT_EQ(Type(), c.row) << c.bytes;
  }
  // Shows where the first case gets its row: a stored number is turned into decimal text, and "28"
  // is then looked up as a name.
  PutKeyed("Printer Type", 4, Dword(28));
  EXPECT_EQ(Read("Printer Type", TValueKind::String), TSettingValue(std::string("28")));
}

// The kind asked for decides the conversion: a Boolean is stored as the number 1, -1 keeps its
// sign through a 32-bit value, and the text "1" still reads as true.
TEST_F(PrinterSettingsTest, ValuesReadBackAsTheirKinds) {
  ASSERT_TRUE(plenzor::WritePrinterSetting(printer_, "Compressed9LPI", true));
  EXPECT_EQ(StoredKeyed("Compressed9LPI"), "4:" + Dword(1));
  EXPECT_EQ(Read("Compressed9LPI", TValueKind::Boolean), TSettingValue(true));
  ASSERT_TRUE(plenzor::WritePrinterSetting(printer_, "BarWidthCompensation", std::int32_t{-1}));
  EXPECT_EQ(Read("BarWidthCompensation", TValueKind::Integer), TSettingValue(std::int32_t{-1}));
  PutKeyed("BarWidthCompensation", 1, Sz("1"));
  EXPECT_EQ(Read("BarWidthCompensation", TValueKind::Boolean), TSettingValue(true));
  // Zero-byte texts, under the key and in the older scheme, read as empty.
  PutKeyed("Printer Type", 1, "");
  EXPECT_EQ(Read("Printer Type", TValueKind::String), TSettingValue(std::string()));
  PutFlat("Older", 1, "");
  EXPECT_EQ(Read("Older", TValueKind::String), TSettingValue(std::string()));
  EXPECT_EQ(Type(), 0);
}

// In order: binary data, a number of two bytes, a number of eight bytes, text that is no Boolean,
// and an expandable string, which is refused even though its text "1" would convert. A number must
// be exactly four bytes.
TEST_F(PrinterSettingsTest, UnreadableValuesFail) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {3, Dword(1)}, {4, std::string("\1\0", 2)}, {4, Dword(1) + Dword(0)}, {1, Sz("yes")}, {2, Sz("1")}};
  for (const auto& [type, bytes] : cases) {
    PutKeyed("Compressed9LPI", type, bytes);
    EXPECT_EQ(Read("Compressed9LPI", TValueKind::Boolean), std::nullopt) << type << " " << bytes.size();
    EXPECT_EQ(platform::GetLastError(), static_cast<std::uint32_t>(platform::DISP_E_TYPEMISMATCH));
  }
  // A missing value has a different error from an unreadable one, so callers can tell the two
  // apart.
  EXPECT_EQ(Read("Missing", TValueKind::Integer), std::nullopt);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
}

// Writing row 0 deletes the stored type instead of storing a name. The subkey stays while
// Compressed9LPI is still in it and goes with that last value.
TEST_F(PrinterSettingsTest, DeletingTheLastValueRemovesTheKey) {
  ASSERT_TRUE(plenzor::WritePrinterType(printer_, 5));
  ASSERT_TRUE(plenzor::WritePrinterSetting(printer_, "Compressed9LPI", true));
  EXPECT_TRUE(plenzor::WritePrinterType(printer_, 0));
  EXPECT_TRUE(plenzor::RegKeyExists(reg::LocalMachine(), kTrayData + "\\Jevra Software"));
  EXPECT_TRUE(plenzor::DeletePrinterSetting(printer_, "Compressed9LPI"));
  EXPECT_FALSE(plenzor::RegKeyExists(reg::LocalMachine(), kTrayData + "\\Jevra Software"));
  EXPECT_EQ(Type(), 0);
}

TEST_F(PrinterSettingsTest, ADeleteThatCannotTakeTheValueSaysSo) {
  ASSERT_TRUE(plenzor::WritePrinterType(printer_, 5));
  PutFlat("Printer Type", 1, Sz("Universal"));
  // The text occurs in the paths of both schemes, so neither the keyed nor the older value can be
  // removed.
  reg::SetWriteRefusal([](std::string_view path) { return path.find("PrinterDriverData") != std::string_view::npos; });
  EXPECT_FALSE(plenzor::WritePrinterType(printer_, 0));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
  reg::SetWriteRefusal(nullptr);
  // Both values must survive a refused delete, and the keyed one still wins, giving row 5 and not
  // the row of "Universal".
  EXPECT_EQ(Type(), 5);
  EXPECT_EQ(StoredFlat("Printer Type"), "1:" + Sz("Universal"));
}

// With no entries bound, writes fall back to the older scheme and there is no call that deletes.
// Clearing the type then stores empty text, which reads back as row 0.
TEST_F(PrinterSettingsTest, WithoutDeletingCallsTheValueIsWrittenEmpty) {
  BindOnly({});
  ASSERT_TRUE(plenzor::WritePrinterType(printer_, 5));
  EXPECT_EQ(StoredFlat("Printer Type"), "1:" + Sz("CIE 1000 (DLP Emulation)"));
  EXPECT_EQ(StoredKeyed("Printer Type"), std::nullopt);
  EXPECT_TRUE(plenzor::WritePrinterType(printer_, 0));
  EXPECT_EQ(StoredFlat("Printer Type"), "1:" + Sz(""));
  EXPECT_EQ(Type(), 0);

  // A name is stored again so that the refused clearing below has something to lose.
  ASSERT_TRUE(plenzor::WritePrinterType(printer_, 5));
  reg::SetWriteRefusal([](std::string_view) { return true; });
  EXPECT_FALSE(plenzor::DeletePrinterSetting(printer_, "Printer Type"));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
  reg::SetWriteRefusal(nullptr);
  EXPECT_EQ(Type(), 5);
}

TEST_F(PrinterSettingsTest, AFailedWriteKeepsTheOlderSchemeValue) {
  PutFlat("Printer Type", 1, Sz("Universal"));
  // Only the subkey refuses writes; the older value could still be deleted. The test would
  // therefore catch a writer that drops the old value before the new one is stored, which would
  // lose the setting.
  reg::SetWriteRefusal([](std::string_view path) { return path.ends_with("PrinterDriverData\\Jevra Software"); });
  EXPECT_FALSE(plenzor::WritePrinterType(printer_, 29));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
  reg::SetWriteRefusal(nullptr);
  EXPECT_EQ(StoredFlat("Printer Type"), "1:" + Sz("Universal"));
  EXPECT_EQ(Type(), 1);
}

// A handle opened for use fails on write but can read what the administrator handle stored. The
// Boolean true comes back as 1 when asked for as an integer.
TEST_F(PrinterSettingsTest, APrinterOpenedForUseCannotBeWritten) {
  platform::PRINTER_DEFAULTSA defaults{nullptr, nullptr, platform::PRINTER_ACCESS_USE};
  platform::HPRINTER user = nullptr;
  ASSERT_TRUE(platform::OpenPrinter("Tray", &user, &defaults));
  EXPECT_FALSE(plenzor::WritePrinterSetting(user, "Compressed9LPI", true));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
  ASSERT_TRUE(plenzor::WritePrinterSetting(printer_, "Compressed9LPI", true));
  TSettingValue value;
  EXPECT_TRUE(plenzor::ReadPrinterSetting(user, "Compressed9LPI", TValueKind::Integer, &value));
  EXPECT_EQ(value, TSettingValue(std::int32_t{1}));
  platform::ClosePrinter(user);
}

TEST_F(PrinterSettingsTest, OffTheNtPlatformOnlyTheOlderSchemeIsUsed) {
  testkit::ScopedEnv windows("OSTREL_WINDOWS_VERSION", "1 4 10 2222");
  // SetUp has bound the entries under the default system, so they are bound again once the
  // variable is in place.
  plenzor::BindSpoolerEntries();
  EXPECT_EQ(plenzor::SpoolerEntries().Library, nullptr);
  EXPECT_EQ(plenzor::SpoolerEntries().SetPrinterDataExA, nullptr);
  ASSERT_TRUE(plenzor::WritePrinterType(printer_, 28));
  EXPECT_EQ(StoredFlat("Printer Type"), "1:" + Sz("Okidata Microline"));
  EXPECT_EQ(StoredKeyed("Printer Type"), std::nullopt);
  EXPECT_EQ(Type(), 28);
  PutFlat("Printer Type", 1, "");
  EXPECT_EQ(Read("Printer Type", TValueKind::String), TSettingValue(std::string()));
  EXPECT_EQ(Type(), 0);
}

// A null printer sends the write to a key for the whole machine, which ReadMachineSetting then
// reads.
TEST_F(PrinterSettingsTest, TheMachineKeyServesWithoutAPrinter) {
  TSettingValue value;
  EXPECT_FALSE(plenzor::ReadMachineSetting("Compressed9LPI", TValueKind::Boolean, &value));
  ASSERT_TRUE(plenzor::WritePrinterSetting(nullptr, "Compressed9LPI", true));
  ASSERT_TRUE(plenzor::ReadMachineSetting("Compressed9LPI", TValueKind::Boolean, &value));
  EXPECT_EQ(value, TSettingValue(true));
  EXPECT_EQ(Stored("System\\CurrentControlSet\\Control\\Print\\Jevra Software", "Compressed9LPI"), "4:" + Dword(1));
  reg::Key machine = nullptr;
  // Opening does not create the key; it exists because of the write above.
  ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), "System\\CurrentControlSet\\Control\\Print\\Jevra Software",
                         reg::KEY_SET_VALUE, &machine),
            0u);
  // A text value of zero bytes, without even a NUL, has to read as empty text and not as a
  // failure.
  ASSERT_EQ(reg::SetValue(machine, "Printer Type", reg::REG_SZ, nullptr, 0), 0u);
  reg::CloseKey(machine);
  ASSERT_TRUE(plenzor::ReadMachineSetting("Printer Type", TValueKind::String, &value));
  EXPECT_EQ(value, TSettingValue(std::string()));
  reg::SetWriteRefusal([](std::string_view) { return true; });
  EXPECT_FALSE(plenzor::WriteMachineSetting("BarWidthCompensation", std::int32_t{1}));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
}

}  // namespace
