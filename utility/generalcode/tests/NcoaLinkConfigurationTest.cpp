// The NCOALink engine's start-up: INI mode names the settings file, JSON
// mode builds the configuration in memory.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "generalcode/ConfigurationBuilder.h"
#include "platform/process.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/tempdir.h"

namespace {

std::string ConfiguredText(const char* section, const char* key) {
  platform::CString out;
  Configuration::ReadConfigString(section, key, "<none>", out, "");
  return out.str();
}

class NcoaLinkConfigurationTest : public ::testing::Test {
 protected:
  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::TempDir logs;
  // Starts with the variable unset, because a source named beforehand would win and hide what the
  // start-up itself chooses.
  testkit::ScopedEnv noSource{"OSTRELLOGINI", std::nullopt};
};

TEST_F(NcoaLinkConfigurationTest, IniModeOnlyNamesTheSettingsFile) {
  // With the JSON switch false, the paths, level and folder given here produce no configuration in
  // memory; the variable naming the file is what remains.
  EXPECT_TRUE(Configuration::BuildNcoaLinkConfiguration("/a\t/b", '\t', "TRACE", "/logs", false, "Mailer"));
  EXPECT_EQ(platform::GetEnvironmentVariable("OSTRELLOGINI"), "brisvale.ini");
  EXPECT_EQ(Configuration::GetJsonConfiguration(), nullptr);
}

TEST_F(NcoaLinkConfigurationTest, BothSpellingsOfTheSettingsFileNameOneFile) {
  // The file is created under the upper-case name, then read and written under the lower-case one.
  system.root().WriteFile("windows/BRISVALE.INI", "[Settings]\nActivePath=Mine\n");
  platform::CString lower;
  Configuration::ReadConfigString("Settings", "ActivePath", "", lower, "brisvale.ini");
  EXPECT_EQ(lower, "Mine");
  ASSERT_TRUE(Configuration::WriteConfigString("Settings", "Written", "1", "brisvale.ini"));
  platform::CString upper;
  Configuration::ReadConfigString("Settings", "Written", "", upper, "BRISVALE.INI");
  EXPECT_EQ(upper, "1");
  // One file in the directory proves that the write went into the existing file and did not create
  // a second one beside it.
  EXPECT_EQ(testkit::ListDir(system.windowsDir()).size(), 1u);
}

TEST_F(NcoaLinkConfigurationTest, JsonModeStoresTheSettingsUnchanged) {
  // Two paths joined by the separator. The text must come back whole, with its tab and both kinds
  // of slash.
  const std::string paths = "C:\\ncoa\\one\t/ncoa/two";
  ASSERT_TRUE(Configuration::BuildNcoaLinkConfiguration(paths, '\t', "INFO", logs.path(), true, "Mailer"));
  EXPECT_EQ(platform::GetEnvironmentVariable("OSTRELLOGINI"), "Moravex");
  EXPECT_EQ(ConfiguredText("DataFilePaths", "Default"), paths);
  EXPECT_EQ(ConfiguredText("ProductConfig", "ProductName"), "Mailer");
  EXPECT_EQ(ConfiguredText("Logging", "LogDirectory"), logs.path());
  EXPECT_EQ(ConfiguredText("Logging", "LoggingEnabled"), "1");

  // A second start-up keeps the logging section and replaces the rest.
  ASSERT_TRUE(Configuration::BuildNcoaLinkConfiguration("/other", '\t', "FATAL", "/elsewhere", true, "Second"));
  EXPECT_EQ(ConfiguredText("Logging", "LogDirectory"), logs.path());
  // The "FATAL" and "/elsewhere" of the second call are dropped, so messages keep going to the
  // first directory.
  EXPECT_EQ(ConfiguredText("Logging", "LogLevel"), "INFO");
  EXPECT_EQ(ConfiguredText("DataFilePaths", "Default"), "/other");
  EXPECT_EQ(ConfiguredText("ProductConfig", "ProductName"), "Second");

  // The section listing is logged one line per key.
  std::string log;
  for (const auto& name : testkit::ListDir(logs.path())) log += testkit::ReadFile(logs.Join(name));
  EXPECT_NE(log.find("Default: " + paths + "\r\n"), std::string::npos) << log;
  // "Loging" is the spelling the program writes, so the text here has to match it letter for
  // letter.
  EXPECT_NE(log.find("Loging path: " + logs.path() + "\r\n"), std::string::npos) << log;
}

TEST_F(NcoaLinkConfigurationTest, FolderAndLevelAreWrittenAsJsonTexts) {
  const std::string folder = R"(C:\logs\"quoted" {x})";
  // Pasted in unescaped, this value would close its own string and add a second LogDirectory. The
  // count of four members and the unchanged values below show that it stays a single text.
  const std::string level = R"(INFO","LogDirectory":"/tmp/elsewhere)";
  rapidjson::Document doc;
  doc.Parse(Configuration::NcoaLinkJsonConfiguration(folder, level).c_str());
  ASSERT_FALSE(doc.HasParseError());
  ASSERT_EQ(doc.MemberCount(), 1u);
  const auto& logging = doc["Logging"];
  EXPECT_EQ(logging.MemberCount(), 4u);
  EXPECT_EQ(std::string(logging["LogDirectory"].GetString()), folder);
  EXPECT_EQ(std::string(logging["LogLevel"].GetString()), level);
  // The same texts must also survive the real start-up, which stores them and gives them back
  // unescaped.
  ASSERT_TRUE(Configuration::BuildNcoaLinkConfiguration("/data", '\t', level, folder, true, "Mailer"));
  EXPECT_EQ(ConfiguredText("Logging", "LogDirectory"), folder);
  // Fixes the exact text, including the order of the members and the numbers written as strings.
  EXPECT_EQ(Configuration::NcoaLinkJsonConfiguration("/l", "INFO"),
            R"({"Logging":{"LastLogRotation":"0","LoggingEnabled":"1","LogDirectory":"/l","LogLevel":"INFO"}})");
}

}  // namespace
