// The settings object as a host sees it: the library opened with dlopen and
// the factory bound by name.
#include <gtest/gtest.h>

#include "testing/environment.h"
#include "tolvane/ITolvaneSettings.h"

namespace {

// Takes one settings object from its defaults through writes and read-backs to a refused id and a
// value that changes type, then looks up exported symbols. Properties are reached by number
// through typed getters and setters.
TEST(TolvaneHostTest, CreatesFillsReadsAndReleasesSettings) {
  testkit::LoadedLibrary library(OSTREL_LIB_TOLVANE);
  auto* create = library.Function<ITolvaneSettings*()>("CreateTolvaneSettings");
  ITolvaneSettings* settings = create();
  ASSERT_NE(settings, nullptr);

  // The getter hands over a string the caller must delete, so the text is copied first. A failed
  // read becomes "<false>", which keeps it apart from an empty value.
  auto text = [settings](int id) {
    IKvString* value = nullptr;
    if (!settings->GetStringProperty(id, &value)) return std::string("<false>");
    std::string copy = value->GetString();
    delete value;
    return copy;
  };

  EXPECT_EQ(text(7294), "");
  EXPECT_EQ(text(7300), "");
  EXPECT_EQ(text(7301), "FATAL");
  EXPECT_EQ(text(7323), "");
  // Starts as the opposite of the expected default, so a getter that wrote nothing would be
  // caught.
  bool json = true;
  ASSERT_TRUE(settings->GetBoolProperty(7322, &json));
  EXPECT_FALSE(json);

  const std::string paths = std::string("/data/a") + ITolvaneSettings::dataFilePathDelimiter + "/data/b";
  EXPECT_TRUE(settings->SetStringProperty(7294, paths.c_str()));
  EXPECT_TRUE(settings->SetStringProperty(7300, "Mailer"));
  EXPECT_TRUE(settings->SetStringProperty(7301, "INFO"));
  EXPECT_TRUE(settings->SetBoolProperty(7322, true));
  EXPECT_TRUE(settings->SetStringProperty(7323, "/var/log/mailer"));
  EXPECT_EQ(text(7294), paths);
  EXPECT_EQ(text(7300), "Mailer");
  EXPECT_EQ(text(7301), "INFO");
  EXPECT_EQ(text(7323), "/var/log/mailer");
  ASSERT_TRUE(settings->GetBoolProperty(7322, &json));
  EXPECT_TRUE(json);

  // Failures come back as false, never as an exception.
  EXPECT_FALSE(settings->SetStringProperty(200, "x"));
  // The id that held "INFO" accepts an integer, and the last write decides the type: the text read
  // then fails while the integer read gives 3.
  EXPECT_TRUE(settings->SetIntProperty(7301, 3));
  EXPECT_EQ(text(7301), "<false>");
  int level = 0;
  EXPECT_TRUE(settings->GetIntProperty(7301, &level));
  EXPECT_EQ(level, 3);

  // Released while the library is still loaded, as the destructor's code lives there.
  delete settings;
}

TEST(TolvaneHostTest, ExportsOnlyWhatHostsUse) {
  testkit::LoadedLibrary library(OSTREL_LIB_TOLVANE);
  // A name that is found shows the lookup works, which gives the null results below their meaning.
  EXPECT_NE(library.Symbol("CreateTolvaneSettings"), nullptr);
  // Internal functions stay hidden.
  EXPECT_EQ(library.Symbol("_Z25IsValidSettingsPropertyIdi"), nullptr);
  EXPECT_EQ(library.Symbol("_ZN7Logging9GetLoggerEv"), nullptr);
}

}  // namespace
