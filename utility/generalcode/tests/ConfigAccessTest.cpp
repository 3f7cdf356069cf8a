/*
 * Checks that one set of configuration calls works on INI files and the registry until a JSON
 * configuration is loaded, and on that configuration from then on. LoadJsonConfiguration and
 * DiscardJsonConfiguration switch state shared by later calls. The fixture gives each test its own
 * settings file below the root of an IsolatedSystem. A missing entry is answered with the default
 * or false, failed INI writes raise CGenericError, and a failed registry write returns it.
 */
#include <gtest/gtest.h>

#include <string>

#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"

namespace {

using namespace Configuration;
using platform::CString;

class ConfigAccessTest : public ::testing::Test {
 protected:
  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  // Declared after system because members are initialised in that order and the file is written
  // below system.root().
  std::string file = system.root().WriteFile("settings.ini",
                                             "[Paths]\r\n"
                                             "Path=C:\\DATA\r\n"
                                             "a=b=c\r\n"
                                             "bare entry\r\n"
                                             "Empty=\r\n"
                                             "Count=42\r\n");
};

TEST_F(ConfigAccessTest, ReadsStringsFromTheSettingsFile) {
  CString out;
  EXPECT_TRUE(ReadConfigString("Paths", "Path", "def", out, file.c_str()));
  EXPECT_EQ(out, "C:\\DATA");
  // An entry with nothing after "=" counts as found, so the default is not used.
  EXPECT_TRUE(ReadConfigString("Paths", "Empty", "def", out, file.c_str()));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ReadConfigString("Paths", "Missing", "def", out, file.c_str()));
  EXPECT_EQ(out, "def");
  // A file that does not exist is treated like a missing entry.
  EXPECT_FALSE(ReadConfigString("Paths", "Path", "def", out, system.root().Join("none.ini").c_str()));
  EXPECT_EQ(out, "def");
  EXPECT_EQ(ReadConfigInt("Paths", "Count", 1, file.c_str()), 42);
  EXPECT_EQ(ReadConfigInt("Paths", "Nope", 1, file.c_str()), 1);
}

TEST_F(ConfigAccessTest, LongValuesAreReadWholeOrReportedAsNotRead) {
  // One length is below and one above the longest value that can be read.
  const std::string medium(20000, 'm');
  const std::string huge(70000, 'h');
  const std::string f = system.root().WriteFile("long.ini", "[S]\nmedium=" + medium + "\nhuge=" + huge + "\n");
  CString out;
  EXPECT_TRUE(ReadConfigString("S", "medium", "def", out, f.c_str()));
  EXPECT_EQ(out.str(), medium);
  // Too long for the largest buffer: the default, and no claim of success.
  EXPECT_FALSE(ReadConfigString("S", "huge", "def", out, f.c_str()));
  EXPECT_EQ(out, "def");
}

TEST_F(ConfigAccessTest, SectionsSplitAtTheFirstEqualsSign) {
  // The old entry must vanish, as a successful read replaces the map.
  SectionMap map{{"stale", "x"}};
  ASSERT_TRUE(ReadConfigSection("Paths", map, file.c_str(), true));
  // With true as the last argument keys and values come in lower case. "a=b=c" keeps its second
  // "=" in the value, and "bare entry", having none, is left out.
  EXPECT_EQ(map, (SectionMap{{"a", "b=c"}, {"count", "42"}, {"empty", ""}, {"path", "c:\\data"}}));
  ASSERT_TRUE(ReadConfigSection("PATHS", map, file.c_str(), false));
  EXPECT_EQ(map.at("Path"), "C:\\DATA");
  // A missing section empties the map.
  EXPECT_FALSE(ReadConfigSection("Missing", map, file.c_str(), false));
  EXPECT_TRUE(map.empty());
}

TEST_F(ConfigAccessTest, OversizedSectionRaisesWithItsNames) {
  std::string text = "[Big]\n";
  // Each value is short; it is the section as a whole, about 76900 characters, that is too large.
  for (int i = 0; i < 2000; ++i) text += "key" + std::to_string(i) + "=" + std::string(30, 'v') + "\n";
  const std::string f = system.root().WriteFile("big.ini", text);
  SectionMap map;
  try {
    ReadConfigSection("Big", map, f.c_str(), false);
    FAIL() << "no error";
  } catch (const ErrorHandling::CGenericError& e) {
    EXPECT_TRUE(e.IsError());
    // Only the start is compared; what follows it is left open.
    EXPECT_EQ(e.message.rfind("Unable to read INI entry \"Big\":\"" + f + "\".", 0), 0u) << e.message;
  }
}

TEST_F(ConfigAccessTest, WritesToTheSettingsFile) {
  const std::string f = system.root().Join("out.ini");
  ASSERT_TRUE(WriteConfigString("S", "K", "v", f.c_str()));
  ASSERT_TRUE(WriteConfigSection("T", SectionMap{{"b", "2"}, {"a", "1"}}, f.c_str()));
  ASSERT_TRUE(WriteConfigSection("Empty", SectionMap{}, f.c_str()));
  // The two entries come out in key order, an empty map still writes its header, and lines end in
  // CR LF.
  EXPECT_EQ(testkit::ReadFile(f), "[S]\r\nK=v\r\n[T]\r\na=1\r\nb=2\r\n[Empty]\r\n");
  // Writing a section replaces it, so a and b must be gone afterwards.
  ASSERT_TRUE(WriteConfigSection("T", SectionMap{{"c", "3"}}, f.c_str()));
  SectionMap map;
  ReadConfigSection("T", map, f.c_str(), false);
  EXPECT_EQ(map, (SectionMap{{"c", "3"}}));
}

TEST_F(ConfigAccessTest, FailedWritesRaiseWithTheirTexts) {
  // The folders on this path do not exist, which makes the write fail.
  const std::string f = system.root().Join("no/such/folder/x.ini");
  try {
    WriteConfigString("S", "K", "v", f.c_str());
    FAIL() << "no error";
  } catch (const ErrorHandling::CGenericError& e) {
    EXPECT_EQ(e.type, 4);
    EXPECT_EQ(e.message.rfind("Failed to write the INI entry \"S\":\"K\" to \"" + f + "\" (value \"v\").\t", 0), 0u)
        << e.message;
  }
  try {
    WriteConfigSection("S", SectionMap{{"a", "1"}, {"b", "2"}}, "");
    FAIL() << "no error";
  } catch (const ErrorHandling::CGenericError& e) {
    // Of the two entries the message quotes the first, a=1.
    EXPECT_EQ(e.message.rfind("Failed to write the INI entry \"S\" to \"\" (value \"a=1\").\t", 0), 0u) << e.message;
  }
}

TEST_F(ConfigAccessTest, RegistryWrites) {
  namespace reg = platform::registry;
  reg::Key key = nullptr;
  ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), "SOFTWARE\\Ostrel\\Paths", reg::KEY_ALL_ACCESS, &key), 0u);
  EXPECT_FALSE(WriteRegistryValue(key, "DPV", "/data/dpv").IsError());
  std::string value;
  EXPECT_EQ(reg::QueryStringValue(key, "DPV", &value, 261), 0u);
  EXPECT_EQ(value, "/data/dpv");
  reg::CloseKey(key);

  // Opened for reading only, so that the writes below fail; the error comes back as a value
  // instead of being raised.
  ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), "SOFTWARE\\Ostrel\\Paths", reg::KEY_READ, &key), 0u);
  for (const char* v : {"x", static_cast<const char*>(nullptr)}) {
    const ErrorHandling::CGenericError e = WriteRegistryValue(key, "DPV", v);
    EXPECT_EQ(e.type, 4);
    EXPECT_EQ(e.result, platform::E_FAIL);
    EXPECT_EQ(e.code, platform::E_FAIL);
    EXPECT_EQ(e.message, "Unable to set registry key value");
  }
  reg::CloseKey(key);
}

TEST_F(ConfigAccessTest, OnceJsonExistsEveryCallGoesThere) {
  LoadJsonConfiguration(R"({"Paths":{"Path":"json"}})");
  CString out;
  EXPECT_TRUE(ReadConfigString("Paths", "Path", "", out, file.c_str()));
  EXPECT_EQ(out, "json");
  // The file argument has no effect now: the value written with "" is read back with another file
  // name.
  EXPECT_TRUE(WriteConfigString("New", "K", "v", ""));
  EXPECT_TRUE(ReadConfigString("New", "K", "", out, "whatever.ini"));
  EXPECT_EQ(out, "v");
  // The JSON back end keeps the caller's entries when the section is missing.
  SectionMap map{{"keep", "1"}};
  EXPECT_FALSE(ReadConfigSection("Missing", map, file.c_str(), false));
  EXPECT_EQ(map.size(), 1u);
  // A null key is accepted here because the value goes to the "Registry" section of the JSON
  // configuration, under its own name.
  EXPECT_FALSE(WriteRegistryValue(nullptr, "Name", "val").IsError());
  EXPECT_TRUE(ReadConfigString("Registry", "Name", "", out, ""));
  EXPECT_EQ(out, "val");
  // The settings file was not touched.
  EXPECT_EQ(testkit::ReadFile(file).find("New"), std::string::npos);
}

TEST_F(ConfigAccessTest, AfterADiscardCallsGoToTheSettingsFileAgain) {
  LoadJsonConfiguration(R"({"Paths":{"Path":"json"}})");
  // From here the read below must give the file's value and not "json".
  DiscardJsonConfiguration();
  CString out;
  EXPECT_TRUE(ReadConfigString("Paths", "Path", "", out, file.c_str()));
  EXPECT_EQ(out, "C:\\DATA");
  ASSERT_TRUE(WriteConfigString("New", "K", "v", file.c_str()));
  EXPECT_NE(testkit::ReadFile(file).find("K=v"), std::string::npos);
}

}  // namespace
