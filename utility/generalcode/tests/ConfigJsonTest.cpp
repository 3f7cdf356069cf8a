/*
 * Pins down how a JSON text serves as a configuration whose sections are read as strings, integers
 * or whole maps and changed in place. The first tests parse a document of their own through Make
 * and check defaults, merging, writing and deleting. The last two use the process-wide
 * configuration instead: a load creates it, later loads leave it alone, and only after a discard
 * does a load take new text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "generalcode/ConfigJSON.h"
#include "testing/fresh_configuration.h"

namespace {

using Configuration::ConfigJSON;
using Configuration::SectionMap;
using platform::CString;

std::unique_ptr<ConfigJSON> Make(const char* text) {
  auto config = ConfigJSON::Parse(text);
  EXPECT_TRUE(config) << text;
  return config;
}

TEST(ConfigJsonTest, ReadsStringsAndIntegers) {
  auto c = Make(R"({"Logging":{"LogLevel":"DEBUG","LoggingEnabled":"1","Empty":"","Mixed":"12ab","Big":"99999999999",
                    "Number":5},"Odd":[1,2]})");
  // Starts with a value that is neither stored nor a default, so a read that left it untouched
  // would show.
  CString out = "x";
  EXPECT_TRUE(c->ReadString("Logging", "LogLevel", "def", out));
  EXPECT_EQ(out, "DEBUG");
  EXPECT_FALSE(c->ReadString("Logging", "Missing", "def", out));
  EXPECT_EQ(out, "def");
  // Odd exists but holds an array, so it has no members to look up and the read falls back to the
  // default.
  EXPECT_FALSE(c->ReadString("Odd", "x", "def", out));
  // A value that is not text counts as absent.
  EXPECT_FALSE(c->ReadString("Logging", "Number", "def", out));

  EXPECT_EQ(c->ReadInt("Logging", "LoggingEnabled", 7), 1);
  // Empty text yields the default, while leading digits are enough for a number: 12ab reads as 12.
  // A value too large for an int stops at INT_MAX instead of wrapping.
  EXPECT_EQ(c->ReadInt("Logging", "Empty", 7), 7);
  EXPECT_EQ(c->ReadInt("Logging", "Mixed", 7), 12);
  EXPECT_EQ(c->ReadInt("Logging", "Big", 7), INT_MAX);
  EXPECT_EQ(c->ReadInt("Nowhere", "x", 7), 7);
}

TEST(ConfigJsonTest, SectionsReadWriteAndDelete) {
  auto c = Make(R"({"A":{"Old":"1","Path":"C:\\DATA"},"B":{"k":"v"},"C":{}})");
  SectionMap map{{"keep", "me"}};
  EXPECT_FALSE(c->ReadSection("Missing", map, false));
  EXPECT_EQ(map, (SectionMap{{"keep", "me"}}));
  // The last argument asks for lower case, which applies to keys and values alike: Old becomes old
  // and C:\DATA becomes c:\data. The entries are added to the map, so keep survives.
  EXPECT_TRUE(c->ReadSection("A", map, true));
  EXPECT_EQ(map, (SectionMap{{"keep", "me"}, {"old", "1"}, {"path", "c:\\data"}}));
  SectionMap empty;
  EXPECT_TRUE(c->ReadSection("C", empty, false));
  EXPECT_TRUE(empty.empty());

  // Writing a section replaces it whole; Old and Path are gone afterwards rather than merged with
  // New.
  ASSERT_TRUE(c->WriteSection("A", SectionMap{{"New", "2"}}));
  SectionMap back;
  ASSERT_TRUE(c->ReadSection("A", back, false));
  EXPECT_EQ(back, (SectionMap{{"New", "2"}}));

  // Deleting is repeatable: a section that is already gone still counts as success.
  EXPECT_TRUE(c->DeleteSection("B"));
  EXPECT_TRUE(c->DeleteSection("B"));
  EXPECT_FALSE(c->ReadSection("B", back, false));

  // The section does not exist yet, so this write has to create it; the second write to the same
  // key replaces the value.
  ASSERT_TRUE(c->WriteString("Fresh", "Key", "value"));
  SectionMap fresh;
  ASSERT_TRUE(c->ReadSection("Fresh", fresh, false));
  EXPECT_EQ(fresh, (SectionMap{{"Key", "value"}}));
  ASSERT_TRUE(c->WriteString("Fresh", "Key", "other"));
  CString out;
  c->ReadString("Fresh", "Key", "", out);
  EXPECT_EQ(out, "other");
}

TEST(ConfigJsonTest, RegistryValuesGoToTheirSection) {
  auto c = Make("{}");
  ErrorHandling::CGenericError result = ErrorHandling::CGenericError::CGenericErrorOfType(11);
  c->WriteRegistryValue(result, nullptr, "DPV", "/data/dpv");
  EXPECT_FALSE(result.IsError());
  CString out;
  EXPECT_TRUE(c->ReadString("Registry", "DPV", "", out));
  EXPECT_EQ(out, "/data/dpv");
}

TEST(ConfigJsonTest, OnlyObjectDocumentsAreConfigurations) {
  for (const char* text : {"", "[]", "\"x\"", "{", "{\"a\":}", "{\"a\":1,}"}) {
    EXPECT_FALSE(ConfigJSON::Parse(text)) << text;
  }
}

class JsonConfigurationTest : public ::testing::Test {
 protected:
  testkit::FreshConfiguration fresh;
};

TEST_F(JsonConfigurationTest, CreatedOnceAndNeverReplaced) {
  EXPECT_EQ(Configuration::GetJsonConfiguration(), nullptr);
  try {
    // A failed first load must leave nothing behind, otherwise the valid load below could not
    // create the configuration.
    Configuration::LoadJsonConfiguration("{\"a\":");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unable to load JSON configuration data.");
  }
  EXPECT_EQ(Configuration::GetJsonConfiguration(), nullptr);

  Configuration::LoadJsonConfiguration(R"({"S":{"k":"first"}})");
  ConfigJSON* first = Configuration::GetJsonConfiguration();
  ASSERT_NE(first, nullptr);
  Configuration::LoadJsonConfiguration(R"({"S":{"k":"second"}})");
  // Text that would throw on a first load is accepted here, because an existing configuration is
  // kept whatever the new text holds.
  EXPECT_NO_THROW(Configuration::LoadJsonConfiguration("not json"));
  EXPECT_EQ(Configuration::GetJsonConfiguration(), first);
  CString out;
  first->ReadString("S", "k", "", out);
  EXPECT_EQ(out, "first");
}

TEST_F(JsonConfigurationTest, ADiscardEndsTheConfigurationAndTheNextLoadCreatesANewOne) {
  Configuration::LoadJsonConfiguration(R"({"S":{"k":"first"}})");
  ConfigJSON* first = Configuration::GetJsonConfiguration();
  ASSERT_NE(first, nullptr);
  Configuration::DiscardJsonConfiguration();
  EXPECT_EQ(Configuration::GetJsonConfiguration(), nullptr);
  // A caller still holding the discarded one reads it as before.
  CString out;
  EXPECT_TRUE(first->ReadString("S", "k", "", out));
  EXPECT_EQ(out, "first");

  Configuration::LoadJsonConfiguration(R"({"S":{"k":"second"}})");
  ConfigJSON* second = Configuration::GetJsonConfiguration();
  ASSERT_NE(second, nullptr);
  second->ReadString("S", "k", "", out);
  EXPECT_EQ(out, "second");
}

}  // namespace
