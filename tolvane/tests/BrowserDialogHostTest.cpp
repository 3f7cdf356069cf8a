// The browse dialog as a host opens it through the browser object of the
// library opened with dlopen: the host's own copy of the window layer finds
// the library's dialog through the registry the library exports.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BrowserHostSupport.h"
#include "HostWindowRegistry.h"
#include "platform/window.h"
#include "testing/window_driver.h"

namespace {

using browserhost::BrowserHost;
using browserhost::BrowserHostData;

constexpr int kOriginalText = 1048;
constexpr int kPrimary = 1039;
constexpr int kUpdate = 1002;

class BrowserDialogHostThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowRegistry* const registry = hostwindows::LibraryRegistry();
    ASSERT_NE(registry, nullptr);
    platform::AddWindowRegistry(registry);
    browser_ = host_.Create(data_.folder, data_.logs);
    ASSERT_NE(browser_, nullptr);
  }

  BrowserHost host_;
  BrowserHostData data_;
  std::unique_ptr<ITolvaneBrowser> browser_;
};

TEST_F(BrowserDialogHostThreadsTest, OpenOpenAndCloseReturnZeroInTurn) {
  EXPECT_EQ(browser_->CloseBrowseDialog(), 0);
  ASSERT_EQ(browser_->ShowBrowseDialog("", nullptr, "IL"), 0);
  testkit::WindowDriver driver = testkit::WindowDriver::Find("Address Browser");
  ASSERT_TRUE(driver.Found());
  EXPECT_FALSE(driver.IsVisible(kUpdate));
  EXPECT_EQ(driver.Text(kOriginalText), "IL");
  ASSERT_EQ(browser_->ShowBrowseDialog("150 MAIN ST", nullptr, "SPRINGFIELD IL 62704"), 0);
  EXPECT_EQ(driver.Text(kOriginalText), "150 MAIN ST\r\nSpringfield IL 62704");
  EXPECT_EQ(driver.Text(kPrimary), "150");
  EXPECT_EQ(browser_->CloseBrowseDialog(), 0);
  EXPECT_TRUE(driver.Dialog()->IsDestroyed());
  // Released with its dialog open, the browser closes it first.
  ASSERT_EQ(browser_->ShowBrowseDialog("", nullptr, ""), 0);
  testkit::WindowDriver second = testkit::WindowDriver::Find("Address Browser");
  ASSERT_TRUE(second.Found());
  browser_.reset();
  EXPECT_TRUE(second.Dialog()->IsDestroyed());
}

}  // namespace
