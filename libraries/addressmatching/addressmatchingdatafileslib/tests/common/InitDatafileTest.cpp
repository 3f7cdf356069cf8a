/*
 * Checks how InitDatafile finds a data file: it tries the configured location, then secondary
 * ones, and finally asks the user if the dialog is allowed. Each test writes folders and files,
 * points one configuration source at them through Configure and calls Init, which passes in a
 * RecordingOpener. The opener's list of attempts shows the search order, and Stored shows whether
 * a found path was written back to that source. Configuration must be in place before Init runs.
 * The fixture supplies fresh settings and temporary folders and clears handlers afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "datafiles/DataFileInfo.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/PathHelpers.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "generalcode/ConfigurationBuilder.h"
#include "generalcode/LoadTimeConstants.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "testing/datafile.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"

namespace {

using readertest::kEngineKey;

using namespace DataFileInfo;
using AddressMatching::DataFiles::CDataFilePrefix;
using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ResultCode = ErrorHandling::ResultCode;


// Builds a small file whose head ReadDataFileHead accepts. The length is patched last because it
// is known only after the 40 filler bytes are written; the kind is the four-letter tag, such as
// "DPVC".
std::string DataFileBytes(const std::string& kind) {
  testkit::ByteWriter w;
  testkit::WriteFilePrefix(w, {{4, kind, {2012, 5, 1}, 0, {2012, 6, 1}}, 32, 32, 32});
  w.Fill(40, 0x11);
  testkit::PatchFileLength(w);
  return w.str();
}

// The location text InitDatafile stores for a path of this file system.
std::string LocationText(const std::string& path) {
  return platform::WideToNarrow(FileHandling::ToLocationForm(platform::NarrowToWide(path)));
}

// Stands in for the matching module's opening step: a file is ready when its
// head is sound. Every attempted location is recorded.
struct RecordingOpener {
  CGenericError operator()(const CFileLocation& location, ComponentID id) {
    // Recorded before the head is read, so failed attempts are counted too.
    attempts.push_back(platform::WideToNarrow(location.GetFullPath()));
    ids.push_back(id);
    CDataFilePrefix prefix;
    // The prefix read here is dropped; just the error decides whether the search goes on.
    return ReadDataFileHead(location, prefix);
  }
  std::vector<std::string> attempts;
  std::vector<ComponentID> ids;
};

// Where the data-file folders are configured.
enum class Source { PathList, SettingsFile, Json, Registry };

// Supplies the suffix of each parameterized test's name, so a failure shows which source it came
// from.
std::string SourceName(const ::testing::TestParamInfo<Source>& info) {
  switch (info.param) {
    case Source::PathList: return "PathList";
    case Source::SettingsFile: return "SettingsFile";
    case Source::Json: return "Json";
    case Source::Registry: return "Registry";
  }
  return "?";
}

class InitDatafileTest : public ::testing::Test {
 protected:
  // These settings and handlers live outside the fixture. A handler left in place would keep
  // references to the locals of a finished test.
  void TearDown() override {
    SetLocationSettings(LocationSettings());
    platform::SetFileOpenDialogHandler(nullptr);
    platform::SetMessageBoxHandler(nullptr);
  }

  CGenericError Init(ComponentID id, bool dialog = false) {
    CGenericError error;
    // std::ref makes InitDatafile call the fixture's own opener. A copy would record its attempts
    // in vectors the test never sees.
    InitDatafile(error, std::ref(opener), id, dialog, matchingModuleLogDomain);
    return error;
  }

  // Configures the Address.cas folder and the DPV folder in the source.
  void Configure(Source source, const std::string& addressFolder, const std::string& dpvFolder) {
    switch (source) {
      case Source::PathList: {
        // The settings object's tab-separated list of ten folders.
        std::vector<std::string> items(10, addressFolder);
        // Index 3 is the DPV folder's place in the list; the other nine entries hold the address
        // folder.
        items[3] = dpvFolder;
        std::string list;
        for (std::size_t i = 0; i < items.size(); ++i) list += (i ? "\t" : "") + items[i];
        ASSERT_TRUE(Configuration::ConfigurationBuilder(list, '\t', "FATAL", true, "Tolvane"));
        // Sends the log to the temporary folder that LogText reads.
        Configuration::WriteConfigString("Logging", "LogDirectory", logs.path().c_str(), "");
        break;
      }
      case Source::SettingsFile:
        system.root().WriteFile("windows/Vokra.INI",
                                "[AddressDataFiles]\nAddress=" + addressFolder + "\nDPV=" + dpvFolder + "\n");
        break;
      case Source::Json:
        // The folders are pasted into the JSON text without escaping, so they must not contain
        // quotes or backslashes.
        Configuration::LoadJsonConfiguration(R"({"AddressDataFiles": {"Address": ")" + addressFolder +
                                             R"(", "DPV": ")" + dpvFolder + R"("}})");
        break;
      case Source::Registry: {
        LocationSettings s;
        // Besides holding the folders, this source needs the locator switched, which also makes
        // Stored read the registry instead of the settings.
        s.locator = LocatorKind::Registry;
        SetLocationSettings(s);
        SetRegistryValue("AddressFile", addressFolder);
        SetRegistryValue("DPVFile", dpvFolder);
        break;
      }
    }
  }

  void SetRegistryValue(const std::string& name, const std::string& value) {
    platform::registry::Key key = nullptr;
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_EQ(platform::registry::CreateKey(platform::registry::LocalMachine(), std::string(kEngineKey) + "\\Paths",
                                            platform::registry::KEY_ALL_ACCESS, &key),
              0u);
    ASSERT_EQ(platform::registry::SetStringValue(key, name, value), 0u);
    platform::registry::CloseKey(key);
  }

  // The value the source holds for the id's folder.
  std::string Stored(ComponentID id) {
    // Reads back from wherever Configure wrote, so one expectation serves every source.
    if (UsesRegistryLocator()) {
      platform::registry::Key key = nullptr;
      if (platform::registry::OpenKey(platform::registry::LocalMachine(), std::string(kEngineKey) + "\\Paths",
                                      platform::registry::KEY_READ, &key) != 0) {
        return "<none>";
      }
      std::string value;
      platform::registry::QueryStringValue(key, GetRegistryValueName(id), &value, 1000);
      platform::registry::CloseKey(key);
      return value;
    }
    platform::CString value;
    Configuration::ReadConfigString(GetIniSection(id), GetIniKey(id), "", value, GetSettingsFilePath(id));
    return value.str();
  }

  std::string LogText() const {
    std::string text;
    // Joins whatever files the log folder holds, so tests need not know the log file's name.
    for (const auto& name : testkit::ListDir(logs.path())) text += testkit::ReadFile(logs.Join(name));
    return text;
  }

  // Members are built in this order and destroyed in reverse, so the fresh configuration and
  // isolated system exist before the temporary folders and the opener, and outlast them.
  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
  testkit::TempDir data;
  testkit::TempDir logs;
  RecordingOpener opener;
};

// Runs its tests once for each configuration source; tests tied to one source use the plain
// fixture.
class InitDatafileSourceTest : public InitDatafileTest, public ::testing::WithParamInterface<Source> {};

TEST_P(InitDatafileSourceTest, TheConfiguredLocationComesFirst) {
  const std::string address = data.MakeDir("address");
  const std::string dpv = data.MakeDir("dpv");
  data.WriteFile("address/DPV.cas", DataFileBytes("DPVC"));
  data.WriteFile("dpv/DPV.cas", DataFileBytes("DPVC"));
  Configure(GetParam(), address, dpv);
  // Taken from the source itself rather than from the folder variable, so the later comparison
  // shows that a hit at the first location rewrites nothing.
  const std::string before = Stored(FileIDs::Dpv);

  EXPECT_FALSE(Init(FileIDs::Dpv).IsError());
  // A sound DPV.cas lies in both folders, so a single attempt proves that the search stopped at
  // the configured one.
  ASSERT_EQ(opener.attempts.size(), 1u);
  EXPECT_EQ(opener.attempts[0], LocationText(dpv) + "\\DPV.cas");
  EXPECT_EQ(opener.ids[0], FileIDs::Dpv);
  EXPECT_EQ(Stored(FileIDs::Dpv), before);
}

TEST_P(InitDatafileSourceTest, AFileBesideAddressCasIsFoundAndStored) {
  const std::string address = data.MakeDir("address");
  data.WriteFile("address/Address.cas", DataFileBytes("CASS"));
  data.WriteFile("address/DPV.cas", DataFileBytes("DPVC"));
  // Join only forms a path; the "moved" folder is never created, so the first attempt must fail.
  Configure(GetParam(), address, data.Join("moved"));

  EXPECT_FALSE(Init(FileIDs::Dpv).IsError());
  ASSERT_EQ(opener.attempts.size(), 2u);
  EXPECT_EQ(opener.attempts[1], LocationText(address) + "\\DPV.cas");
  // The source held a folder before; now it holds the full path with the file name.
  EXPECT_EQ(Stored(FileIDs::Dpv), LocationText(address) + "\\DPV.cas");

  // The next lookup finds the stored path first.
  opener.attempts.clear();
  EXPECT_FALSE(Init(FileIDs::Dpv).IsError());
  EXPECT_EQ(opener.attempts.size(), 1u);
}

TEST_P(InitDatafileSourceTest, AFileFoundNowhereKeepsTheNotFoundError) {
  Configure(GetParam(), data.MakeDir("address"), data.Join("moved"));
  const std::string before = Stored(FileIDs::Dpv);
  const CGenericError e = Init(FileIDs::Dpv);
  EXPECT_EQ(e.code, ResultCode::DatafileNotFound);
  EXPECT_EQ(e.message, "DPV.cas does not exist.");  // the secondary attempt's reason
  // The configured folder and the address folder are tried, and with the dialog off the search
  // ends there.
  EXPECT_EQ(opener.attempts.size(), 2u);
  EXPECT_EQ(Stored(FileIDs::Dpv), before);
}

INSTANTIATE_TEST_SUITE_P(Sources, InitDatafileSourceTest,
                         ::testing::Values(Source::PathList, Source::SettingsFile, Source::Json, Source::Registry),
                         SourceName);

TEST_F(InitDatafileTest, TheGeneralDataFolderComesBeforeTheAddressFolder) {
  const std::string general = data.MakeDir("general");
  const std::string address = data.MakeDir("address");
  data.WriteFile("general/EWS.cas", DataFileBytes("CASS"));
  data.WriteFile("address/EWS.cas", DataFileBytes("CASS"));
  Configure(Source::Registry, address, data.Join("moved"));
  // EWS gets no folder of its own here, so its first attempt fails. Both fallback folders hold a
  // copy, and the second attempt shows which one is preferred.
  SetRegistryValue("AddressCorrectionFiles", general);

  EXPECT_FALSE(Init(FileIDs::Ews).IsError());
  ASSERT_EQ(opener.attempts.size(), 2u);
  EXPECT_EQ(opener.attempts[1], LocationText(general) + "\\EWS.cas");
  EXPECT_EQ(Stored(FileIDs::Ews), LocationText(general) + "\\EWS.cas");
}

// A damaged file at the configured place is the error worth reporting; a
// missing file elsewhere does not replace it. Both failures are logged.
TEST_F(InitDatafileTest, ADamagedFileKeepsItsErrorAndTheFailureIsLogged) {
  const std::string address = data.MakeDir("address");
  const std::string dpv = data.MakeDir("dpv");
  // Plain text has no valid head, so this attempt fails as corrupt, while the address folder has
  // no DPV.cas at all.
  data.WriteFile("dpv/DPV.cas", "a text file in the place of DPV.cas\r\n");
  Configure(Source::PathList, address, dpv);

  const CGenericError e = Init(FileIDs::Dpv);
  EXPECT_EQ(e.code, ResultCode::DatafileCorrupt);
  EXPECT_EQ(e.message, "Data file has been corrupted.");
  const std::string log = LogText();
  // The message gives each location with its own error: 8004040e for the damaged file and 8004040d
  // for the missing one. The caller receives just the first.
  EXPECT_NE(log.find("InitDatafile(): unable to locate data file number 4 in \"" + LocationText(dpv) +
                     "\\DPV.cas\" (error 8004040e) or \"" + LocationText(address) + "\\DPV.cas\" (error 8004040d)."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("datafileinfo:"), std::string::npos) << log;
}

// With no default file name there is nothing to look for in another folder. The one attempt is
// made with an empty path, which is why the log shows "" and a single error.
TEST_F(InitDatafileTest, AnIdWithoutDefaultFileHasNoSecondaryLocation) {
  Configure(Source::PathList, data.MakeDir("address"), data.Join("moved"));
  const CGenericError e = Init(FileIDs::LogFile);
  EXPECT_TRUE(e.IsError());
  EXPECT_EQ(opener.attempts.size(), 1u);
  EXPECT_NE(LogText().find("InitDatafile(): unable to locate data file number 20 in \"\" (error 8004040d) and no "
                           "secondary location was found."),
            std::string::npos);
}

TEST_F(InitDatafileTest, TheStringTableIsLookedForBesideTheEngine) {
  Configure(Source::SettingsFile, data.MakeDir("address"), data.Join("moved"));
  // The engine's module is this test program; its data folder is made here.
  const std::string usData = FileHandling::JoinPath(FileHandling::GetModuleDirectory(), "USData");
  std::filesystem::create_directories(usData);
  const std::string strings = usData + "/USZP4Str.cas";
  testkit::TempDir scratch;
  // Overwriting lets the test run even if an earlier run left the file behind.
  std::filesystem::copy_file(scratch.WriteFile("s", DataFileBytes("CASS")), strings,
                             std::filesystem::copy_options::overwrite_existing);

  const CGenericError e = Init(FileIDs::StringTable);
  // Removed before the checks, because a failing ASSERT would end the test and leave the folder
  // beside the program.
  std::filesystem::remove_all(usData);
  EXPECT_FALSE(e.IsError()) << e.message;
  ASSERT_EQ(opener.attempts.size(), 3u);
  // The name is appended directly, so GetDefaultDataFolder must return a path that ends with a
  // separator. It is the third place tried, after two failures.
  EXPECT_EQ(opener.attempts[2], GetDefaultDataFolder() + "USZP4Str.cas");
  EXPECT_EQ(Stored(FileIDs::StringTable), GetDefaultDataFolder() + "USZP4Str.cas");
}

// The dialog is allowed but no handler is set. The outcome matches a search without a dialog: two
// attempts and the not-found error.
TEST_F(InitDatafileTest, WithoutAHostDialogTheDialogIsCancelled) {
  Configure(Source::SettingsFile, data.MakeDir("address"), data.Join("moved"));
  const CGenericError e = Init(FileIDs::Dpv, true);
  EXPECT_EQ(e.code, ResultCode::DatafileNotFound);
  EXPECT_EQ(opener.attempts.size(), 2u);
}

TEST_F(InitDatafileTest, TheUserIsAskedUntilAChosenFileWorksOrTheDialogIsCancelled) {
  Configure(Source::SettingsFile, data.MakeDir("address"), data.Join("moved"));
  const std::string bad = data.WriteFile("chosen/bad/DPV.cas", "this is no data file, only a line of text\r\n");
  const std::string good = data.WriteFile("chosen/good/DPV.cas", DataFileBytes("DPVC"));

  std::vector<platform::FileOpenDialog> shown;
  std::vector<std::string> answers = {bad, good};
  platform::SetFileOpenDialogHandler([&](platform::FileOpenDialog& dialog) {
    shown.push_back(dialog);
    // Returning false cancels the dialog. With two answers the first and second showings pick bad
    // and good, and a third would cancel.
    if (shown.size() > answers.size()) return false;
    dialog.path = answers[shown.size() - 1];
    return true;
  });
  std::vector<std::string> messages;
  platform::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, std::uint32_t style) {
    messages.push_back(text);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(style, platform::MB_TASKMODAL);
    return platform::IDOK;
  });

  EXPECT_FALSE(Init(FileIDs::Dpv, true).IsError());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Locate File");
  ASSERT_EQ(shown[0].filters.size(), 1u);
  EXPECT_EQ(shown[0].filters[0].description, "DPV data file (DPV.cas)");
  EXPECT_EQ(shown[0].filters[0].pattern, "DPV.cas");
  EXPECT_EQ(shown[0].filterIndex, 1);
  EXPECT_EQ(shown[0].options, platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY);
  // One message for two showings: the bad choice is reported and the dialog returns, while the
  // good one ends the loop silently.
  EXPECT_EQ(messages, std::vector<std::string>{"The selected file is not valid.\nData file has been corrupted."});
  EXPECT_EQ(opener.attempts.back(), LocationText(good));
  EXPECT_EQ(Stored(FileIDs::Dpv), LocationText(good));

  // Cancelling after a failed choice returns that choice's error and stores
  // nothing.
  opener.attempts.clear();
  shown.clear();
  messages.clear();
  // The handler holds answers by reference, so it sees this change: the first showing picks the
  // bad file and the second cancels, giving two showings but one message.
  answers = {bad};
  // Replaces the good path stored by the first half; otherwise the file would be found at once and
  // no dialog would appear.
  Configure(Source::SettingsFile, data.Join("address"), data.Join("moved"));
  const CGenericError e = Init(FileIDs::Dpv, true);
  EXPECT_EQ(e.code, ResultCode::DatafileCorrupt);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(Stored(FileIDs::Dpv), data.Join("moved"));
}

}  // namespace
