/*
 * Tests how the printer list and default printer are found when no print server answers, and how a
 * list set by a test takes their place. An override lasts until it is cleared, so the second test
 * ends by clearing it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/printers.h"
#include "testing/environment.h"

namespace {

using platform::PrinterSet;

// A machine with no print server: CUPS is pointed at a socket that does not
// exist and at a home folder without printer options.
class NoPrintServer : public ::testing::Test {
 protected:
  // Declared first because the variables below take their paths from it.
  testkit::TempDir home;
  testkit::ScopedEnv server{"CUPS_SERVER", home.Join("no-cupsd.sock")};
  testkit::ScopedEnv homeEnv{"HOME", home.path()};
  // CUPS can take a default printer from LPDEST or PRINTER, so values from the user's shell must
  // not reach these tests.
  testkit::ScopedEnv lpdest{"LPDEST", std::nullopt};
  testkit::ScopedEnv printer{"PRINTER", std::nullopt};
};

TEST_F(NoPrintServer, HasNoPrintersAndAnswersAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(platform::InstalledPrinters().empty());
  EXPECT_FALSE(platform::DefaultPrinter().has_value());
  const PrinterSet system = platform::SystemPrinters();
  EXPECT_TRUE(system.printers.empty());
  EXPECT_FALSE(system.defaultPrinter.has_value());
  // A missing server must not cost a long wait for a connection.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(NoPrintServer, ASetListStandsInForThePrintSystemUntilCleared) {
  platform::SetPrinterOverride(PrinterSet{{"Label", "Laser"}, "Laser"});
  EXPECT_EQ(platform::InstalledPrinters(), (std::vector<std::string>{"Label", "Laser"}));
  EXPECT_EQ(platform::DefaultPrinter(), "Laser");
  // SystemPrinters asks the print system itself and passes over the override.
  EXPECT_TRUE(platform::SystemPrinters().printers.empty());

  platform::SetPrinterOverride(PrinterSet{{"Label"}, std::nullopt});
  EXPECT_EQ(platform::InstalledPrinters(), (std::vector<std::string>{"Label"}));
  EXPECT_FALSE(platform::DefaultPrinter().has_value());

  platform::SetPrinterOverride(std::nullopt);
  EXPECT_TRUE(platform::InstalledPrinters().empty());
}

}  // namespace
