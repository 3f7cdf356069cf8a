// The version definitions file: loading, the ascending-version walk of each
// list, and malformed files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enum_mapper.h"
#include "testing/standard_streams.h"
#include "versions_file.h"
#include "versions_json.h"

namespace ferrolin {
namespace {

using utility::Version;

// The example of the format's description: 19-1 and 21-1.
const char* const kExample = R"({
  "supportedPostalOneVersions": 3,
  "versions": [{"version": "19-1", "date": "2019-1-20"}, {"version": "21-1", "date": "2021-1-10"}],
  "tables": [{"version": "19-1", "table": "MDTSEG", "extension": "seg"},
             {"version": "21-1", "table": "MDTEPD", "extension": "epd"}],
  "fields": [{"version": "19-1", "table": "MDTSEG", "field": "F1", "type": "AN", "length": 8},
             {"version": "19-1", "table": "MDTSEG", "field": "F2", "type": "N", "length": 5, "precision": 2, "after": "F1"},
             {"version": "21-1", "table": "MDTSEG", "field": "F2", "type": "N", "length": 7, "precision": 2, "after": "F1"}],
  "obsoleteFields": [{"version": "21-1", "table": "MDTSEG", "field": "F1"}]
})";

// Each test writes its JSON to a temporary folder with Load, then compares what the loaded file
// builds as lines of text. Load has to come before Build, which uses the file loaded last and
// would otherwise go through a null pointer.
class Definitions : public ::testing::Test {
 protected:
  // A second Load rewrites the same versions.json and destroys the previous VersionsFile, so a
  // reference returned earlier must not be used afterwards. If construction throws, file_ keeps
  // its former value.
  VersionsFile& Load(const std::string& json) {
    file_ = std::make_unique<VersionsFile>(test::WriteVersions(dir_, json));
    file_->setEnumMapper(&mapper_);
    return *file_;
  }
  // "name:type:width:precision" for every field of every table, table by table.
  static std::vector<std::string> Layout(const TableMap& tables) {
    std::vector<std::string> out;
    for (const auto& [name, table] : tables) {
      std::string line = name + "." + table->extension() + ":";
      for (const auto& field : table->fields()) {
        line += " " + field->name() + "/" + field->typeName() + "/" + std::to_string(field->width());
        // Only fields derived from MDNumericField get the precision suffix, hence "F2/N/5/2" but
        // "F1/AN/8". Date fields pass this cast as well and print as "AN - DATE/8/0".
        if (auto* numeric = dynamic_cast<const MDNumericField*>(field.get())) line += "/" + std::to_string(numeric->precision());
      }
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> Build(const char* version, bool tablesOnly = false) {
    return Layout(*file_->buildTables(Version(version), tablesOnly));
  }
  // Takes in every std::exception, so the tests built on it pin the message and not the exception
  // type.
  static std::string ErrorOf(auto&& action) {
    try {
      action();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  // Members are destroyed in reverse order: file_ goes first, while the mapper whose address it
  // was given and the folder it was loaded from still exist.
  testkit::TempDir dir_;
  EnumMapper mapper_;
  std::unique_ptr<VersionsFile> file_;
};

TEST_F(Definitions, TheExampleVersions) {
  VersionsFile& file = Load(kExample);
  EXPECT_EQ(file.supportedPostalOneVersions(), 3);
  // The lower-case key finds "MDTEPD", so table names are looked up regardless of letter case. No
  // version is asked for here, and tables of all versions are listed.
  EXPECT_EQ(file.tableExtensions().at("mdtepd"), "epd");
  ASSERT_EQ(file.versionDates().size(), 2u);
  EXPECT_EQ(file.versionDates().begin()->first.text, "19.1.0.0");
  EXPECT_EQ(file.versionDates().begin()->second.toString(), "2019-1-20");
  const std::vector<std::string> old = {"MDTSEG.seg: F1/AN/8 F2/N/5/2"};
  EXPECT_EQ(Build("19.1"), old);
  // A version without entries of its own gets the newest layout before it: 20-1 lies between 19-1
  // and 21-1 and builds like 19-1.
  EXPECT_EQ(Build("20-1"), old);
  // At 21-1, F1 is obsolete and F2 is defined again, which replaces its width of 5 with 7 instead
  // of adding a second F2. The tables come out in the map's order, so MDTEPD stands before MDTSEG
  // although it is defined later.
  EXPECT_EQ(Build("21.1"), (std::vector<std::string>{"MDTEPD.epd:", "MDTSEG.seg: F2/N/7/2"}));
  EXPECT_EQ(Build("21.1", true), (std::vector<std::string>{"MDTEPD.epd:", "MDTSEG.seg:"}));
}

// The lists must be in ascending order of version. For 20.1 the walk stops at the 21-1 entry and
// never reaches MDTCPT behind it, although that entry is itself a 20-1 one; for 21.1 nothing is
// newer and all three apply.
TEST_F(Definitions, EachListEndsAtItsFirstNewerEntry) {
  Load(R"({"tables": [{"version": "19-1", "table": "MDTSEG", "extension": "seg"},
                      {"version": "21-1", "table": "MDTEPD", "extension": "epd"},
                      {"version": "20-1", "table": "MDTCPT", "extension": "cpt"}],
           "fields": []})");
  EXPECT_EQ(Build("21.1").size(), 3u);
  EXPECT_EQ(Build("20.1"), (std::vector<std::string>{"MDTSEG.seg:"}));
}

TEST_F(Definitions, RevisionsOfTheRequestedVersionAllApply) {
  Load(R"({"tables": [{"version": "19-1", "table": "MDTSEG", "extension": "seg"}],
           "fields": [{"version": "19-1", "table": "MDTSEG", "field": "A", "length": 2},
                      {"version": "19.1.0.9", "table": "MDTSEG", "field": "B", "after": "A"},
                      {"version": "19.1.999.999", "table": "MDTSEG", "field": "C", "after": "B"},
                      {"version": "19.1.1000.0", "table": "MDTSEG", "field": "D", "after": "C"},
                      {"version": "19.1", "table": "MDTSEG", "field": "E", "after": "C"}]})");
  EXPECT_EQ(Build("19.1.0.5"), (std::vector<std::string>{"MDTSEG.seg: A/AN/2 B/AN/1 C/AN/1"}));
}

// A field without type and length becomes AN of width 1, and one without "after" goes to the
// front, so First precedes the earlier Plain. Entries that lack a table or field name, or that
// name something not defined, are passed over without an error.
TEST_F(Definitions, FieldDefaultsAndSkippedEntries) {
  Load(R"({"tables": [{"version": "19-1", "table": "MDTSEG", "extension": "seg"},
                      {"version": "19-1", "table": "MDTSEG", "extension": "sg2"}],
           "fields": [{"version": "19-1", "table": "MDTSEG", "field": "Plain"},
                      {"version": "19-1", "table": "MDTSEG", "field": "First", "type": "A", "length": 3},
                      {"version": "19-1", "table": "MDTCPT", "field": "Elsewhere"},
                      {"version": "19-1", "field": "NoTable"},
                      {"version": "19-1", "table": "MDTSEG"}],
           "obsoleteFields": [{"version": "19-1", "table": "MDTSEG", "field": "Absent"},
                              {"version": "19-1", "table": "MDTCPT", "field": "Absent"}]})");
  EXPECT_EQ(Build("19.1"), (std::vector<std::string>{"MDTSEG.seg: First/A/3 Plain/AN/1"}));
  // A table defined twice keeps its first extension; "sg2" is ignored here just as in the built
  // table.
  EXPECT_EQ(file_->tableExtensions().at("MDTSEG"), "seg");
}

// At 20.1 the obsolete entry, matched regardless of letter case, removes MDTCPT, and the field C2
// of the same version then has no table to join and is skipped. At 19.1 that entry is still too
// new, so the table keeps C1.
TEST_F(Definitions, ObsoleteTablesLoseTheirFieldsToo) {
  Load(R"({"tables": [{"version": "19-1", "table": "MDTSEG", "extension": "seg"},
                      {"version": "19-1", "table": "MDTCPT", "extension": "cpt"}],
           "obsoleteTables": [{"version": "20-1", "table": "mdtcpt"}],
           "fields": [{"version": "19-1", "table": "MDTCPT", "field": "C1"},
                      {"version": "20-1", "table": "MDTCPT", "field": "C2"}]})");
  EXPECT_EQ(Build("19.1"), (std::vector<std::string>{"MDTCPT.cpt: C1/AN/1", "MDTSEG.seg:"}));
  EXPECT_EQ(Build("20.1"), (std::vector<std::string>{"MDTSEG.seg:"}));
}

TEST_F(Definitions, OneNamedTable) {
  Load(test::kJobVersions);
  const auto tables = file_->buildTable(Version("21.1"), "mdtseg");
  EXPECT_EQ(Layout(*tables), (std::vector<std::string>{"MDTSEG.seg: MDFSegID/AN/4 MDFSegAmount/N/7/2 MDFSegDate/AN - DATE/8/0"}));
  // A table that is not yet defined at the requested version gives an empty map, not an error. The
  // name must match in full: "MDTSE" does not find MDTSEG.
  EXPECT_TRUE(file_->buildTable(Version("19.1"), "MDTCPT")->empty());
  EXPECT_TRUE(file_->buildTable(Version("21.1"), "MDTSE")->empty());
}

TEST_F(Definitions, BuildsNeedTablesAndFields) {
  Load(R"({"tables": [{"version": "19-1", "table": "MDTSEG", "extension": "seg"}]})");
  // A tables-only build does not look for the "fields" list; a full build throws when the list is
  // absent. An empty list is enough, as the tests with "fields": [] show.
  EXPECT_EQ(Build("19.1", true), (std::vector<std::string>{"MDTSEG.seg:"}));
  EXPECT_EQ(ErrorOf([&] { Build("19.1"); }), "No fields found in external file!");
  Load(R"({"fields": []})");
  EXPECT_EQ(ErrorOf([&] { Build("19.1", true); }), "No tables in external file!");
}

TEST_F(Definitions, AMissingFileDefinesNothing) {
  // Built directly and not through Load, which would create the file. Opening a missing file does
  // not throw and the queries answer with nothing; only a build reports the lack.
  VersionsFile file(dir_.Join("nowhere"));
  file.setEnumMapper(&mapper_);
  EXPECT_EQ(file.supportedPostalOneVersions(), 0);
  EXPECT_TRUE(file.tableExtensions().empty());
  EXPECT_TRUE(file.versionDates().empty());
  EXPECT_EQ(ErrorOf([&] { file.buildTables(Version("19.1"), true); }), "No tables in external file!");
}

TEST_F(Definitions, FindsTheFileWhateverItsLetterCase) {
  // On a case-sensitive file system this name differs from versions.json, so the file is found
  // only if its name is matched without regard to case.
  dir_.WriteFile("defs/Versions.JSON", R"({"supportedPostalOneVersions": 4})");
  VersionsFile file(dir_.Join("defs"));
  EXPECT_EQ(file.supportedPostalOneVersions(), 4);
}

// Text, a fraction and 4294967296, one more than 32 bits can hold, all give 0, the same answer as
// for a file that is missing. Unlike a broken list entry, a bad count does not refuse the file.
TEST_F(Definitions, PostalOneCountMustBeAWholeNumber) {
  EXPECT_EQ(Load(R"({"supportedPostalOneVersions": "3"})").supportedPostalOneVersions(), 0);
  EXPECT_EQ(Load(R"({"supportedPostalOneVersions": 3.5})").supportedPostalOneVersions(), 0);
  EXPECT_EQ(Load(R"({"supportedPostalOneVersions": 4294967296})").supportedPostalOneVersions(), 0);
  EXPECT_EQ(Load(R"({"supportedPostalOneVersions": 5})").supportedPostalOneVersions(), 5);
}

// "19-1" and "19.1" parse to the same four numbers and are therefore one key; the second date is
// dropped.
TEST_F(Definitions, TheFirstEntryOfADuplicateWins) {
  Load(R"({"versions": [{"version": "19-1", "date": "2019-1-20"}, {"version": "19.1", "date": "2020-1-1"}]})");
  ASSERT_EQ(file_->versionDates().size(), 1u);
  EXPECT_EQ(file_->versionDates().begin()->second.toString(), "2019-1-20");
}

// The parser is strict: an empty text, a trailing comma, a byte order mark, a second value, a
// comment and NaN are each refused.
TEST_F(Definitions, TextThatIsNoJsonIsRefused) {
  for (const std::string& json : {std::string(""), std::string(R"({"tables": [],})"),
                                 std::string("\xEF\xBB\xBF{}"), std::string("{} {}"), std::string("{/*c*/}"),
                                 std::string("{\"a\": NaN}")}) {
    // The capture surrounds the load to show that the refusal reaches the caller only as an
    // exception, with nothing printed to standard output or standard error.
    testkit::StandardStreamsCapture streams;
    EXPECT_EQ(ErrorOf([&] { Load(json); }), "Problem reading Versions file!") << json;
    const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
    EXPECT_EQ(caught.output, "") << json;
    EXPECT_EQ(caught.error, "") << json;
  }
}

// A broken entry refuses the whole file: no version is built with fields
// missing.
TEST_F(Definitions, MalformedEntriesRefuseTheFile) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Errors of shape, type or range get the general message, while a version or date that cannot be
  // parsed keeps the message of its own parser, as with February 30. A "table" of the wrong type
  // refuses the file, whereas a field entry without one is merely skipped.
  const Case cases[] = {
      {R"([])", "Problem reading Versions file!"},
      {R"({"tables": {}})", "Problem reading Versions file!"},
      {R"({"tables": [1]})", "Problem reading Versions file!"},
      {R"({"tables": [{"version": "19-1", "table": "MDTSEG"}]})", "Problem reading Versions file!"},
      {R"({"tables": [{"version": "19-1", "table": "SE", "extension": "se"}]})", "Problem reading Versions file!"},
      {R"({"tables": [{"version": 19, "table": "MDTSEG", "extension": "seg"}]})", "Problem reading Versions file!"},
      {R"({"fields": [{"version": "19.x", "table": "MDTSEG", "field": "F"}]})",
       "version did not have required number of fields"},
      {R"({"fields": [{"version": "19-1", "table": "MDTSEG", "field": "F", "length": "8"}]})",
       "Problem reading Versions file!"},
      {R"({"fields": [{"version": "19-1", "table": "MDTSEG", "field": "F", "length": 0}]})",
       "Problem reading Versions file!"},
      {R"({"fields": [{"version": "19-1", "table": "MDTSEG", "field": "F", "type": "N", "length": 68}]})",
       "Problem reading Versions file!"},
      {R"({"fields": [{"version": "19-1", "table": "MDTSEG", "field": "F", "precision": 1.5}]})",
       "Problem reading Versions file!"},
      {R"({"fields": [{"version": "19-1", "table": 7, "field": "F"}]})", "Problem reading Versions file!"},
      {R"({"obsoleteFields": [{"version": "19-1", "table": "MDTSEG"}]})", "Problem reading Versions file!"},
      {R"({"versions": [{"version": "19-1", "date": "2019-2-30"}]})", "date not valid"},
      {R"({"versions": [{"version": "19", "date": "2019-2-3"}]})", "Invalid data in input string"},
  };
  // No build is requested, so each refusal comes from loading alone, whichever version a caller
  // might want.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { Load(c.json); }), c.message) << c.json;
}

}  // namespace
}  // namespace ferrolin
