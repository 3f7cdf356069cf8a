/*
 * Follows the printer list and default from empty, through set, to the default cleared again; the
 * opening checks need a process in which nothing has set either.
 */
#include <gtest/gtest.h>

#include "platform/printers.h"

namespace {

TEST(PrintersTest, ListAndDefaultStartEmptyAndAreSettable) {
  EXPECT_TRUE(platform::InstalledPrinters().empty());
  EXPECT_FALSE(platform::DefaultPrinter().has_value());
  platform::SetInstalledPrinters({"Label", "Laser"});
  platform::SetDefaultPrinter("Laser");
  EXPECT_EQ(platform::InstalledPrinters(), (std::vector<std::string>{"Label", "Laser"}));
  EXPECT_EQ(platform::DefaultPrinter(), "Laser");
  platform::SetDefaultPrinter(std::nullopt);
  EXPECT_FALSE(platform::DefaultPrinter().has_value());
}

}  // namespace
