/*
 * Exercises the printer calls together with the registry record that backs them: opening, driver
 * names, printer data, enumeration and the default printer. The fixture sets which printers and
 * models the print system reports and records one more printer; the tests then open a handle for
 * use or for administration and work through it. Several checks read the registry directly, so the
 * place and form of the record are tested along with the results. Printer overrides and refusals
 * are set by free functions and would carry over into later tests if TearDown did not clear them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/printers.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;
using platform::DWORD;
using platform::HPRINTER;

// The print system offers "Office Laser" and "\\server\Label"; the host has
// recorded "Tray".
class SpoolerTest : public ::testing::Test {
 protected:
  // The isolated system is a member and so exists before this runs, which puts Tray's record into
  // it. The label printer is given no model on purpose; a later test relies on its driver being
  // empty. If the ASSERT fails, the test body does not run.
  void SetUp() override {
    platform::SetPrinterOverride(platform::PrinterSet{{"Office Laser", "\\\\server\\Label"}, "Office Laser"});
    platform::SetPrinterModelOverride(std::map<std::string, std::string>{{"Office Laser", "Acme LaserWriter 9"}});
    ASSERT_EQ(platform::RecordPrinter("Tray", "Jevra Tray Driver"), 0u);
  }
  // Runs after a failed ASSERT in the test body too, and before system_ is destroyed. Refusal
  // callbacks may refer to locals of a test that has ended, so they have to go here.
  void TearDown() override {
    platform::SetPrinterOverride(std::nullopt);
    platform::SetPrinterModelOverride(std::nullopt);
    platform::SetPrinterAdminRefused(false);
    reg::SetWriteRefusal(nullptr);
  }

  // Returns null when opening fails. ASSERT cannot be used in a function that returns a value, so
  // callers check the handle themselves before relying on it.
  static HPRINTER Open(const std::string& name, DWORD access) {
    platform::PRINTER_DEFAULTSA defaults{nullptr, nullptr, access};
    HPRINTER printer = nullptr;
    EXPECT_TRUE(platform::OpenPrinter(name.c_str(), &printer, &defaults)) << name;
    return printer;
  }

  // The two marker texts keep a missing key, a missing value and a stored empty text apart in a
  // single comparison.
  static std::string StoredText(const std::string& path, const std::string& name) {
    reg::Key key = nullptr;
    if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_READ, &key) != 0) return "<no key>";
    std::string value;
    if (reg::QueryStringValue(key, name, &value, 1000) != 0) value = "<no value>";
    reg::CloseKey(key);
    return value;
  }

  // Asks twice, as the call expects: without a buffer it fails but reports the size, and with a
  // buffer of that size it succeeds.
  static std::string DriverName(HPRINTER printer) {
    DWORD needed = 0;
    EXPECT_FALSE(platform::GetPrinterDriver(printer, nullptr, 3, nullptr, 0, &needed));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
    std::vector<std::uint8_t> buffer(needed);
    EXPECT_TRUE(platform::GetPrinterDriver(printer, nullptr, 3, buffer.data(), needed, &needed));
    platform::DRIVER_INFO_3A info;
    // Copying the record out avoids relying on the alignment of a byte buffer. The strings it
    // points to are not copied with it, so the buffer must live until the name has been turned
    // into the returned string.
    std::memcpy(&info, buffer.data(), sizeof(info));
    EXPECT_EQ(info.cVersion, 3u);
    // No dependent files means an empty string rather than a null pointer, which this comparison
    // would reject.
    EXPECT_STREQ(info.pDependentFiles, "");
    return info.pName;
  }

  testkit::IsolatedSystem system_;
};

// Ends in a backslash so that a printer's record name can be appended directly.
const std::string kPrinters = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

TEST_F(SpoolerTest, PrintersOfBothKindsOpenAndNameTheirDriver) {
  struct Case {
    std::string name;
    DWORD access;
    std::string driver;
    std::string recordedDriver;  // after the open
  };
  // Tray has a record from the start. Office Laser is known to the print system only: opening it
  // for use leaves no record, while opening it for administration creates one holding the reported
  // model as the driver.
  const Case cases[] = {
      {"Tray", platform::PRINTER_ACCESS_USE, "Jevra Tray Driver", "Jevra Tray Driver"},
      {"Tray", platform::PRINTER_ACCESS_ADMINISTER, "Jevra Tray Driver", "Jevra Tray Driver"},
      {"Office Laser", platform::PRINTER_ACCESS_USE, "Acme LaserWriter 9", "<no key>"},
      {"Office Laser", platform::PRINTER_ACCESS_ADMINISTER, "Acme LaserWriter 9", "Acme LaserWriter 9"},
  };
  for (const Case& c : cases) {
    // A new system for each round, so a record made by one open cannot satisfy the next. Tray's
    // record went into the fixture's system and has to be made again in this one.
    testkit::IsolatedSystem fresh;
    ASSERT_EQ(platform::RecordPrinter("Tray", "Jevra Tray Driver"), 0u);
    HPRINTER printer = Open(c.name, c.access);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(DriverName(printer), c.driver) << c.name;
    EXPECT_EQ(StoredText(kPrinters + c.name, "Printer Driver"), c.recordedDriver) << c.name << " " << c.access;
    EXPECT_TRUE(platform::ClosePrinter(printer));
  }
}

TEST_F(SpoolerTest, ABackslashInTheNameBecomesACommaInTheRecord) {
  // The backslash separates registry keys, so a name kept as it is would be split over several
  // levels. Each one is replaced, which makes two leading commas.
  EXPECT_EQ(platform::PrinterRecordPath("\\\\server\\Label"), kPrinters + ",,server,Label");
  // Opened for administration because that is what creates the record examined below.
  HPRINTER printer = Open("\\\\server\\Label", platform::PRINTER_ACCESS_ADMINISTER);
  ASSERT_NE(printer, nullptr);
  // The print system reports no model for it: the driver is empty.
  EXPECT_EQ(StoredText(kPrinters + ",,server,Label", "Printer Driver"), "");
  platform::ClosePrinter(printer);
}

TEST_F(SpoolerTest, OpeningFailsForUnknownNamesAndRefusedAdministration) {
  struct Case {
    const char* name;
    DWORD access;
    bool adminRefused;
    bool recordRefused;
    DWORD error;
  };
  // Administration can be refused by the print system or by the registry that holds the record,
  // and both give the same error. The registry's refusal counts even for Tray, whose record
  // already exists. The last case has both refusals on and still succeeds, since opening for use
  // needs neither.
  const Case cases[] = {
      {"Nobody", platform::PRINTER_ACCESS_USE, false, false, platform::ERROR_INVALID_PRINTER_NAME},
      {"", platform::PRINTER_ACCESS_USE, false, false, platform::ERROR_INVALID_PRINTER_NAME},
      {nullptr, platform::PRINTER_ACCESS_USE, false, false, platform::ERROR_INVALID_PRINTER_NAME},
      {"Tray", platform::PRINTER_ACCESS_ADMINISTER, true, false, platform::ERROR_ACCESS_DENIED},
      {"Tray", platform::PRINTER_ACCESS_ADMINISTER, false, true, platform::ERROR_ACCESS_DENIED},
      {"Office Laser", platform::PRINTER_ACCESS_ADMINISTER, false, true, platform::ERROR_ACCESS_DENIED},
      {"Tray", platform::PRINTER_ACCESS_USE, true, true, 0},
  };
  for (const Case& c : cases) {
    platform::SetPrinterAdminRefused(c.adminRefused);
    // Refuses only paths that contain "Printers", and only in the cases that ask for it. The
    // callback refers to the current case and is replaced in every round.
    reg::SetWriteRefusal(
        [&](std::string_view path) { return c.recordRefused && path.find("Printers") != std::string_view::npos; });
    platform::PRINTER_DEFAULTSA defaults{nullptr, nullptr, c.access};
    // Starts as some non-null pointer, so finding null afterwards proves that a failed open clears
    // the handle.
    HPRINTER printer = reinterpret_cast<HPRINTER>(&defaults);
    const bool opened = platform::OpenPrinter(c.name, &printer, &defaults);
    // Read before any other platform call can change it. A successful open must leave 0 here.
    EXPECT_EQ(platform::GetLastError(), c.error) << (c.name ? c.name : "null");
    EXPECT_EQ(opened, c.error == 0);
    EXPECT_EQ(printer != nullptr, c.error == 0);
    if (printer != nullptr) platform::ClosePrinter(printer);
  }
}

TEST_F(SpoolerTest, FlatDataAndKeyedDataLiveInTheRecordsDataKey) {
  HPRINTER printer = Open("Tray", platform::PRINTER_ACCESS_ADMINISTER);
  const std::uint8_t text[] = "T300";
  // In the flat call the whole text, backslash included, is one value name directly in
  // PrinterDriverData. The Ex call below takes the key separately and stores its value in a real
  // subkey. The size of 5 includes the NUL.
  ASSERT_EQ(platform::SetPrinterData(printer, "Jevra Software\\Printer Type", 1, text, sizeof text), 0u);
  const std::uint32_t one = 1;
  ASSERT_EQ(platform::SetPrinterDataEx(printer, "Jevra Software", "Compressed9LPI", 4,
                                       reinterpret_cast<const std::uint8_t*>(&one), 4),
            0u);
  EXPECT_EQ(StoredText(kPrinters + "Tray\\PrinterDriverData", "Jevra Software\\Printer Type"), "T300");
  reg::Key key = nullptr;
  // Reads the keyed value past the printer calls, to show that "Jevra Software" is a registry key
  // of its own.
  ASSERT_EQ(
      reg::OpenKey(reg::LocalMachine(), kPrinters + "Tray\\PrinterDriverData\\Jevra Software", reg::KEY_READ, &key),
      0u);
  std::uint32_t type = 0;
  std::uint32_t stored = 0;
  std::uint32_t size = 4;
  EXPECT_EQ(reg::QueryValue(key, "Compressed9LPI", &type, &stored, &size), 0u);
  EXPECT_EQ(stored, 1u);
  reg::CloseKey(key);

  DWORD needed = 0;
  DWORD got = 0;
  // Without a buffer the call reports more data, but type and size are filled in all the same:
  // "T300" and its NUL make 5.
  EXPECT_EQ(platform::GetPrinterData(printer, "Jevra Software\\Printer Type", &got, nullptr, 0, &needed),
            platform::ERROR_MORE_DATA);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_MORE_DATA);
  EXPECT_EQ(needed, 5u);
  EXPECT_EQ(got, 1u);
  char small[4];
  // Four bytes would hold the letters but not the NUL, so nothing short of the full size is
  // accepted.
  EXPECT_EQ(platform::GetPrinterData(printer, "Jevra Software\\Printer Type", &got,
                                     reinterpret_cast<std::uint8_t*>(small), 4, &needed),
            platform::ERROR_MORE_DATA);
  char read[5];
  EXPECT_EQ(platform::GetPrinterData(printer, "Jevra Software\\Printer Type", &got,
                                     reinterpret_cast<std::uint8_t*>(read), 5, &needed),
            0u);
  EXPECT_STREQ(read, "T300");
  // The flat name is not a key, and a key's value is not a flat name.
  EXPECT_EQ(platform::GetPrinterDataEx(printer, "Jevra Software", "Printer Type", &got, nullptr, 0, &needed),
            platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(platform::GetPrinterData(printer, "Compressed9LPI", &got, nullptr, 0, &needed),
            platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(platform::GetPrinterDataEx(printer, "Jevra Software", "Compressed9LPI", &got, nullptr, 0, &needed),
            platform::ERROR_MORE_DATA);
  EXPECT_EQ(needed, 4u);
  EXPECT_EQ(got, 4u);
  platform::ClosePrinter(printer);
}

TEST_F(SpoolerTest, OffTheNtPlatformASizeQuerySucceeds) {
  HPRINTER printer = Open("Tray", platform::PRINTER_ACCESS_ADMINISTER);
  const std::uint8_t text[] = "T300";
  ASSERT_EQ(platform::SetPrinterData(printer, "v", 1, text, sizeof text), 0u);
  // A length of 0 stores an empty value; the pointer passed with it adds no bytes.
  ASSERT_EQ(platform::SetPrinterData(printer, "empty", 1, text, 0), 0u);
  struct Case {
    const char* platform;
    DWORD result;
  };
  // The first number is the platform, 2 for NT and 1 for the older line. One handle serves both
  // rounds, so the platform is looked up at each call and not remembered from the open.
  for (const Case& c : {Case{"2 10 0 19045", platform::ERROR_MORE_DATA}, Case{"1 4 10 2222", 0}}) {
    testkit::ScopedEnv windows("OSTREL_WINDOWS_VERSION", c.platform);
    DWORD needed = 0;
    // Both platforms report the size of 5; only the return code differs. A null type pointer is
    // allowed.
    EXPECT_EQ(platform::GetPrinterData(printer, "v", nullptr, nullptr, 0, &needed), c.result) << c.platform;
    EXPECT_EQ(needed, 5u);
    char small[2];
    // Only the query without a buffer differs: a real buffer that is too small gives the same
    // error on either platform.
    EXPECT_EQ(platform::GetPrinterData(printer, "v", nullptr, reinterpret_cast<std::uint8_t*>(small), 2, &needed),
              platform::ERROR_MORE_DATA);
    // A zero-byte value fits no buffer of size 0 on both platforms.
    DWORD type = 0;
    // Set to 9 so that the 0 below must come from the call.
    needed = 9;
    EXPECT_EQ(platform::GetPrinterData(printer, "empty", &type, nullptr, 0, &needed), 0u) << c.platform;
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(type, 1u);
    // A null buffer with a stated size of 5 is a bad argument, not a size query.
    EXPECT_EQ(platform::GetPrinterData(printer, "v", nullptr, nullptr, 5, &needed), platform::ERROR_INVALID_PARAMETER);
  }
  platform::ClosePrinter(printer);
}

TEST_F(SpoolerTest, ChangesNeedAdministrationAndLeaveTheirCodeAsLastError) {
  HPRINTER user = Open("Tray", platform::PRINTER_ACCESS_USE);
  const std::uint8_t data[] = "x";
  // Neither the value nor the key exists, yet the deletes below report denied access rather than a
  // missing name: the handle's access is checked first.
  EXPECT_EQ(platform::SetPrinterData(user, "v", 1, data, 2), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::SetPrinterDataEx(user, "K", "v", 1, data, 2), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::DeletePrinterData(user, "v"), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::DeletePrinterDataEx(user, "K", "v"), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::DeletePrinterKey(user, "K"), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
  platform::ClosePrinter(user);

  HPRINTER admin = Open("Tray", platform::PRINTER_ACCESS_ADMINISTER);
  EXPECT_EQ(platform::DeletePrinterData(admin, "missing"), platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(platform::DeletePrinterDataEx(admin, "Nokey", "v"), platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(platform::DeletePrinterKey(admin, "Nokey"), platform::ERROR_FILE_NOT_FOUND);
  // The Ex call insists on a key name; an empty one does not fall back to the flat data.
  EXPECT_EQ(platform::SetPrinterDataEx(admin, "", "v", 1, data, 2), platform::ERROR_INVALID_PARAMETER);
  EXPECT_EQ(platform::SetPrinterData(admin, "v", 1, data, 2), 0u);
  // Success sets the last error to 0, which replaces the code left by the failed call before it.
  EXPECT_EQ(platform::GetLastError(), 0u);
  // The handle was opened for administration before this, so the registry's refusal takes effect
  // at each write and not only on opening.
  reg::SetWriteRefusal([](std::string_view) { return true; });
  EXPECT_EQ(platform::SetPrinterData(admin, "v", 1, data, 2), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::DeletePrinterData(admin, "v"), platform::ERROR_ACCESS_DENIED);
  reg::SetWriteRefusal(nullptr);
  EXPECT_EQ(platform::SetPrinterData(nullptr, "v", 1, data, 2), platform::ERROR_INVALID_HANDLE);
  platform::ClosePrinter(admin);
}

TEST_F(SpoolerTest, EnumeratingAndDeletingKeys) {
  HPRINTER printer = Open("Tray", platform::PRINTER_ACCESS_ADMINISTER);
  const std::uint8_t a[] = "alpha";
  const std::uint8_t b[] = {1, 2, 3};
  // Stored as b and then A, so the order checked below cannot be the order of writing. The value
  // in Sub must not be counted with its parent's.
  ASSERT_EQ(platform::SetPrinterDataEx(printer, "Jevra Software", "b", 3, b, 3), 0u);
  ASSERT_EQ(platform::SetPrinterDataEx(printer, "Jevra Software", "A", 1, a, 6), 0u);
  ASSERT_EQ(platform::SetPrinterDataEx(printer, "Jevra Software\\Sub", "c", 3, b, 1), 0u);

  DWORD needed = 0;
  // Starts at 7 to show that a failing call still sets the count to 0.
  DWORD count = 7;
  EXPECT_EQ(platform::EnumPrinterDataEx(printer, "Jevra Software", nullptr, 0, &needed, &count),
            platform::ERROR_MORE_DATA);
  EXPECT_EQ(count, 0u);
  // Two records, then each name with its NUL and each value's data: "A" 2 and 6, "b" 2 and 3. That
  // is 13 bytes beyond the records, with no padding.
  EXPECT_EQ(needed, 2 * sizeof(platform::PRINTER_ENUM_VALUESA) + 2 + 6 + 2 + 3);
  std::vector<std::uint8_t> buffer(needed);
  ASSERT_EQ(platform::EnumPrinterDataEx(printer, "Jevra Software", buffer.data(), needed, &needed, &count), 0u);
  ASSERT_EQ(count, 2u);
  // The records stand at the front of the buffer and their names and data share it, so these
  // pointers are good only while the buffer lives.
  const auto* values = reinterpret_cast<const platform::PRINTER_ENUM_VALUESA*>(buffer.data());
  EXPECT_STREQ(values[0].pValueName, "A");
  EXPECT_EQ(values[0].cbData, 6u);
  EXPECT_STREQ(reinterpret_cast<const char*>(values[0].pData), "alpha");
  EXPECT_STREQ(values[1].pValueName, "b");
  EXPECT_EQ(values[1].dwType, 3u);
  EXPECT_EQ(std::vector<std::uint8_t>(values[1].pData, values[1].pData + values[1].cbData),
            std::vector<std::uint8_t>(b, b + 3));

  ASSERT_EQ(platform::DeletePrinterDataEx(printer, "Jevra Software", "A"), 0u);
  ASSERT_EQ(platform::DeletePrinterDataEx(printer, "Jevra Software", "b"), 0u);
  // The key is still there but has no values: zero bytes fit even a null buffer, so the call
  // succeeds instead of asking for more room.
  EXPECT_EQ(platform::EnumPrinterDataEx(printer, "Jevra Software", nullptr, 0, &needed, &count), 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(needed, 0u);
  // Sub still lies below this key. Unlike reg::DeleteKey, which refuses a key with subkeys, this
  // call removes the whole branch.
  EXPECT_EQ(platform::DeletePrinterKey(printer, "Jevra Software"), 0u);
  EXPECT_EQ(platform::EnumPrinterDataEx(printer, "Jevra Software", nullptr, 0, &needed, &count),
            platform::ERROR_FILE_NOT_FOUND);
  // The data key itself outlives the branch and ends up empty.
  reg::Key data = nullptr;
  ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), kPrinters + "Tray\\PrinterDriverData", reg::KEY_READ, &data), 0u);
  std::uint32_t subKeys = 9;
  EXPECT_EQ(reg::QueryKeyCounts(data, &subKeys, nullptr), 0u);
  EXPECT_EQ(subKeys, 0u);
  reg::CloseKey(data);
  platform::ClosePrinter(printer);
}

TEST_F(SpoolerTest, DefaultPrinterFitsTheBufferOrSaysTheSize) {
  DWORD size = 0;
  EXPECT_FALSE(platform::GetDefaultPrinter(nullptr, &size));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
  // Twelve characters and the NUL. The size then serves as the room for the next call, which fits
  // exactly.
  EXPECT_EQ(size, 13u);
  char name[13];
  EXPECT_TRUE(platform::GetDefaultPrinter(name, &size));
  EXPECT_STREQ(name, "Office Laser");
  // Tray can be opened through its record, but making it the default fails.
  EXPECT_FALSE(platform::SetDefaultPrinter("Tray"));
  // With printers but no default the error is "not found" and not a matter of room.
  platform::SetPrinterOverride(platform::PrinterSet{{"Tray"}, std::nullopt});
  EXPECT_FALSE(platform::GetDefaultPrinter(name, &size));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
}

}  // namespace
