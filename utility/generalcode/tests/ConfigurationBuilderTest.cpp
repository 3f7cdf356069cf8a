/*
 * Checks how a task's settings are put in place: INI mode only names a settings file in the
 * environment, while JSON mode stores the product name and data file paths in the JSON
 * configuration and logs them. Tests that run the builder in JSON mode call PrepareJson
 * beforehand, so that the log lands in a temporary folder. Results are read back through the
 * configuration accessors, the environment variable and the log text. SetDataFilePaths and
 * DefaultJsonConfiguration are also tested directly, for the path lists and for the starting
 * document.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "generalcode/ConfigurationBuilder.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"

namespace {

using namespace Configuration;
using platform::CString;

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeZone("UTC");
    // With a manual clock, time moves only when a test advances it, which lets a test decide when
    // the logger's reload interval has passed.
    platform::SetManualClock(1704189600);
  }
  void TearDown() override { platform::ClearManualClock(); }

  // Creates the JSON configuration as the builder would, with the log
  // written into the test's folder.
  void PrepareJson(const std::string& level) {
    // The load must come first: once a JSON configuration exists, the write below goes to it
    // although the file name is empty. The builder keeps an existing configuration, so the
    // directory set here stays in force.
    LoadDefaultJsonConfiguration(level);
    WriteConfigString("Logging", "LogDirectory", logs.path().c_str(), "");
  }

  SectionMap DataFiles() {
    SectionMap map;
    ReadConfigSection("AddressDataFiles", map, "", false);
    return map;
  }

  std::string LogText() const {
    std::string text;
    // Joins whatever files the logger created, so the tests do not depend on a log file's name.
    for (const auto& name : testkit::ListDir(logs.path())) text += testkit::ReadFile(logs.Join(name));
    return text;
  }

  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::TempDir logs;
  // The variable has to be unset at the start, because the builder leaves a name that is already
  // there, as the test of JSON after INI shows.
  testkit::ScopedEnv noSource{"OSTRELLOGINI", std::nullopt};
};

TEST_F(BuilderTest, IniModeOnlyNamesTheSettingsFile) {
  // The empty path list is no error in this mode, since the paths are not used; the same list
  // makes SetDataFilePaths fail.
  EXPECT_TRUE(ConfigurationBuilder("", '\t', "INFO", false, "Mailer"));
  EXPECT_EQ(platform::GetEnvironmentVariable("OSTRELLOGINI"), "Vokra.INI");
  EXPECT_EQ(GetJsonConfiguration(), nullptr);
  EXPECT_EQ(testkit::ReadFile(system.windowsDir() + "/Vokra.INI").find("AddressDataFiles"), std::string::npos);
}

TEST_F(BuilderTest, JsonModeStoresProductAndPathsAndLogsThem) {
  PrepareJson("INFO");
  ASSERT_TRUE(ConfigurationBuilder("C:/Data", '\t', "INFO", true, "Mailer"));
  EXPECT_EQ(platform::GetEnvironmentVariable("OSTRELLOGINI"), "jsonConfig");
  CString product;
  EXPECT_TRUE(ReadConfigString("ProductConfig", "ProductName", "", product, ""));
  EXPECT_EQ(product, "Mailer");
  // One folder serves all ten entries, with its slashes turned into backslashes. Address, Sort,
  // Strings and eLOT hold the bare folder; the other six have a file name appended.
  EXPECT_EQ(DataFiles(), (SectionMap{{"Address", "C:\\Data"},
                                     {"DPV", "C:\\Data\\DPV.cas"},
                                     {"EWS", "C:\\Data\\EWS.cas"},
                                     {"Geocode", "C:\\Data\\Geocode.cas"},
                                     {"LACS", "C:\\Data\\LACSLink.cas"},
                                     {"RDI", "C:\\Data\\RTS.hs9"},
                                     {"Sort", "C:\\Data"},
                                     {"Strings", "C:\\Data"},
                                     {"SuiteLink", "C:\\Data\\SuiteLink.cas"},
                                     {"eLOT", "C:\\Data"}}));

  const std::string text = LogText();
  const std::vector<std::string> lines = {
      "Data file paths: C:/Data", "Log level: INFO", "Using JSON config: True", "Product name: Mailer",
      "Address: C:\\Data",        "DPV: C:\\Data\\DPV.cas", "EWS: C:\\Data\\EWS.cas", "Geocode: C:\\Data\\Geocode.cas",
      "LACS: C:\\Data\\LACSLink.cas", "RDI: C:\\Data\\RTS.hs9", "Sort: C:\\Data", "Strings: C:\\Data",
      "SuiteLink: C:\\Data\\SuiteLink.cas", "eLOT: C:\\Data"};
  std::size_t at = 0;
  for (const auto& line : lines) {
    // Each search starts where the previous line was found, so a line that is present but too
    // early counts as missing. This is what checks the order.
    const auto found = text.find(line + "\r\n", at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    // Steps back to the start of the log line to look at its prefix. On the very first line rfind
    // gives npos, and adding 1 wraps that to 0, the start of the text.
    const auto start = text.rfind('\n', found) + 1;
    const std::string head = text.substr(start, found - start);
    EXPECT_NE(head.find("]  INFO:  configurationbuilder:"), std::string::npos) << head;
    at = found;
  }
}

TEST_F(BuilderTest, PathListsOfOneOrTenFolders) {
  LoadJsonConfiguration("{}");
  // Two entries stand for the rest: dpv shows how a folder and file name are joined, address shows
  // a folder stored as it is. A separator is added only where needed, so a final backslash is not
  // doubled, and C: or an empty item gets none. An empty item between delimiters still counts
  // towards the ten.
  const struct {
    std::string list;
    bool ok;
    const char* dpv;
    const char* address;
  } cases[] = {
      {"C:\\Data\\", true, "C:\\Data\\DPV.cas", "C:\\Data\\"},
      {"C:", true, "C:DPV.cas", "C:"},
      {"/srv/usdata", true, "\\srv\\usdata\\DPV.cas", "\\srv\\usdata"},
      {"a\tb\tc\t\td\te\tf\tg\th\ti", true, "DPV.cas", "a"},
      {"a\tb\tc\td\te\tf\tg\th\ti\tj\t", true, "d\\DPV.cas", "a"},  // a final delimiter adds nothing
      {"a\tb", false, nullptr, nullptr},
      {"", false, nullptr, nullptr},
      {"a\tb\tc\td\te\tf\tg\th\ti\tj\tk", false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // Puts a known entry in place before each case, so that a rejected list can be seen to leave
    // the section unchanged and an accepted one to replace it.
    WriteConfigSection("AddressDataFiles", SectionMap{{"Address", "old"}}, "");
    EXPECT_EQ(SetDataFilePaths(c.list, '\t'), c.ok) << c.list;
    const SectionMap map = DataFiles();
    if (c.ok) {
      EXPECT_EQ(map.size(), 10u);
      EXPECT_EQ(map.at("DPV"), c.dpv) << c.list;
      EXPECT_EQ(map.at("Address"), c.address) << c.list;
    } else {
      EXPECT_EQ(map, (SectionMap{{"Address", "old"}})) << c.list;
    }
  }
  // Each item is its own position in the list, so the result shows which position feeds which
  // entry: item 3 becomes the DPV folder, item 8 the Geocode folder and item 9 the RDI folder.
  ASSERT_TRUE(SetDataFilePaths("0\t1\t2\t3\t4\t5\t6\t7\t8\t9", '\t'));
  EXPECT_EQ(DataFiles(), (SectionMap{{"Address", "0"},
                                     {"DPV", "3\\DPV.cas"},
                                     {"EWS", "4\\EWS.cas"},
                                     {"Geocode", "8\\Geocode.cas"},
                                     {"LACS", "2\\LACSLink.cas"},
                                     {"RDI", "9\\RTS.hs9"},
                                     {"Sort", "7"},
                                     {"Strings", "6"},
                                     {"SuiteLink", "5\\SuiteLink.cas"},
                                     {"eLOT", "1"}}));
}

TEST_F(BuilderTest, WrongNumberOfPathsFailsWithAFatalLine) {
  PrepareJson("WARN");
  // Two folders are neither one nor ten, so the builder returns false. The failure is logged as
  // FATAL and therefore appears even at level WARN, with the list quoted as it was passed.
  EXPECT_FALSE(ConfigurationBuilder("a\tb", '\t', "WARN", true, "Mailer"));
  EXPECT_NE(LogText().find("FATAL: configurationbuilder:"), std::string::npos) << LogText();
  EXPECT_NE(LogText().find("Error setting data file paths: a\tb\r\n"), std::string::npos) << LogText();
}

TEST_F(BuilderTest, LaterTasksKeepTheFirstLevelButReplaceProductAndPaths) {
  PrepareJson("INFO");
  ASSERT_TRUE(ConfigurationBuilder("/first", '\t', "INFO", true, "First"));
  // The configuration already exists, so the level given here is not used at all, not even its
  // stray quote; the product and the paths are written on each call.
  ASSERT_TRUE(ConfigurationBuilder("/second", '\t', "TRACE\"", true, "Second"));
  CString value;
  ReadConfigString("Logging", "LogLevel", "", value, "");
  EXPECT_EQ(value, "INFO");
  ReadConfigString("ProductConfig", "ProductName", "", value, "");
  EXPECT_EQ(value, "Second");
  EXPECT_EQ(DataFiles().at("Address"), "\\second");
}

TEST_F(BuilderTest, JsonAfterIniKeepsTheSourceNameButReadsJson) {
  ASSERT_TRUE(ConfigurationBuilder("", '\t', "INFO", false, "Mailer"));
  PrepareJson("INFO");
  // The logger reads its settings again once its reload interval has passed.
  platform::AdvanceManualClock(60000);
  ASSERT_TRUE(ConfigurationBuilder("/data", '\t', "INFO", true, "Mailer"));
  // The name set by the INI run stays, so this variable does not tell which source is in use once
  // a JSON configuration exists.
  EXPECT_EQ(platform::GetEnvironmentVariable("OSTRELLOGINI"), "Vokra.INI");
  // The logger's settings come from the JSON configuration.
  EXPECT_NE(LogText().find("Product name: Mailer"), std::string::npos) << LogText();
}

TEST_F(BuilderTest, TheLevelTextCannotAddMembers) {
  // Pasted unescaped between quotes, this level would end the LogLevel text and add a LogDirectory
  // member. It has to come back as one string, so Logging keeps exactly three members.
  const std::string level = "INFO\",\"LogDirectory\":\"/tmp/elsewhere";
  rapidjson::Document doc;
  doc.Parse(DefaultJsonConfiguration(level).c_str());
  ASSERT_FALSE(doc.HasParseError());
  const auto& logging = doc["Logging"];
  EXPECT_EQ(logging.MemberCount(), 3u);
  EXPECT_FALSE(logging.HasMember("LogDirectory"));
  EXPECT_EQ(std::string(logging["LogLevel"].GetString()), level);
  EXPECT_EQ(std::string(doc["LoggingDomains"]["Tolvane"].GetString()), level);
  // Compares the whole text, which also fixes the order of the sections and members and the
  // absence of blanks.
  EXPECT_EQ(DefaultJsonConfiguration("INFO"),
            R"({"Registry":{},"Logging":{"LastLogRotation":"0","LoggingEnabled":"1","LogLevel":"INFO"},)"
            R"("LoggingDomains":{"Tolvane":"INFO"}})");
}

}  // namespace
