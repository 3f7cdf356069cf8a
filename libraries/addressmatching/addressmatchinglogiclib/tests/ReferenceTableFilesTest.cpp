// The matching module with the engines of the engine's factory and reference
// tables read from generated full-size files, as the loaded tables are read
// from theirs (those are read once per process): a delivery point's
// alternate address and a street's short form come from the files.

#include <gtest/gtest.h>

#include <utility>

#include "PipelineFixtures.h"
#include "matchinglogic/MatchingEngines.h"
#include "matchinglogic/MatchingModule.h"
#include "referencetables/ReferenceTableFiles.h"
#include "testing/reference_tables.h"
#include "testing/tempdir.h"

namespace {

using namespace pipeline_fixtures;

// Files with the alternate of 62704-2000 (151 MAIN ST) and the short form
// OAK RD of OAK MILL RD (its suffix as the sample word table spells it in
// full) among the generated rows, and the tables read from them.
struct ReadFiles {
  ReadFiles() {
    testkit::reftables::ReferenceSets sets;
    sets.extraAlternates = {{62704, 2000, "151", "", "MAIN", "", "ST"}};
    sets.extraAbbreviations = {{62704, "", "OAK", "RD", "", "", "OAK MILL", "ROAD", "", "", "", ""}};
    testkit::reftables::WriteReferenceTables(folder.path(), sets);
    rows = ML::ReadReferenceTables(folder.path());
  }
  testkit::TempDir folder;
  ML::CReferenceTableRows rows;
};

TEST(ReferenceTableFilesTest, AlternatesAndShortFormsComeFromTheLoadedFiles) {
  const ReadFiles files;
  CorpusFolder data{FlagBuildingDefaultForAlternates};
  ML::CMatchingEngines engines = ML::CreateMatchingEngines();
  engines.referenceTables = {files.rows.abbreviations, files.rows.alternates};
  ML::CMatchingModule module(std::move(engines));
  ASSERT_TRUE(data.Open(module));
  const struct {
    const char* what;
    const char* line1;
    int abbreviate;
    const char* addressLine;
    const char* addOn;
  } cases[] = {
      {"an unlisted unit: the alternate's ZIP+4", "200 MAIN ST APT 99", 0, nullptr, "1002"},
      {"no unit: the building's own record", "200 MAIN ST", 0, nullptr, "2000"},
      {"short forms asked for: the short form", "10 OAK MILL RD", 1, "10 OAK RD", "1501"},
      {"short forms not asked for: the full form", "10 OAK MILL RD", 0, "10 OAK MILL RD", "1501"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ML::CMatchingPrefs prefs = PipelinePrefs();
    prefs.AbbreviateAddressLine = c.abbreviate;
    ML::CMatchingOutput out;
    const ErrorHandling::CGenericError error =
        module.ProcessRecord(PipelineInput(c.line1, "SPRINGFIELD IL 62704"), 5, prefs, out);
    ASSERT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.AddOn, c.addOn);
    if (c.addressLine != nullptr) {
      EXPECT_EQ(out.AddressLine1, c.addressLine);
    }
  }
}

}  // namespace
