// The matching module's DPV question over the street corpus and its DPV.cas.

#include <gtest/gtest.h>

#include <string>

#include "DrillDownFixtures.h"
#include "datafiles/DataFileInfo.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "testing/dpv_cas.h"

namespace {

namespace FileIDs = DataFileInfo::FileIDs;
namespace ML = AddressMatching::MatchingLogic;
using drilldown_fixtures::DF::CDPVQuickCheck;

// Writes the street corpus as Address.cas and DPV.cas into a temporary folder and loads just the
// address file. Tests that need DPV call OpenDpv themselves, so the first test can question a
// module without it.
class MatchingModuleDPVTest : public drilldown_fixtures::DrillDownTest {
 protected:
  void SetUp() override {
    DrillDownTest::SetUp();
    folder_ = files_.MakeDir("data");
    files_.WriteFile("data/Address.cas", testkit::WriteAddressCas(data.corpus.cas).bytes);
    files_.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(data.corpus)).bytes);
    ASSERT_FALSE(module.InitDataFileByType(Folder("Address.cas"), FileIDs::AddressFile).IsError());
  }

  // Passes the folder without a file name, unlike the address file in SetUp. A failed ASSERT
  // leaves this helper but not the test that called it.
  void OpenDpv() {
    const ErrorHandling::CGenericError error = module.InitDataFileByType(Folder(""), FileIDs::Dpv);
    ASSERT_FALSE(error.IsError()) << error.message;
  }

  // An empty name leaves the file name unset, so the location stands for the folder alone.
  FileHandling::CFileLocation Folder(const std::string& file) const {
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(folder_));
    if (!file.empty()) location.SetFileName(platform::NarrowToWide(file));
    return location;
  }

  // Searches the address and asks the module about the candidate that has
  // the add-on; false when the search found none.
  bool Ask(const std::string& line1, const std::string& lastLine, const std::string& addOn, bool secondaryAsIs,
           CDPVQuickCheck& check) {
    // Candidates of an earlier question must not stay, since the loop below takes the first one
    // with the add-on.
    stack = ML::CCASSAnswerStack();
    auto& parser = Prepare(line1, lastLine);
    SearchCurrent();
    ML::CMatchingInput input;
    input.AddressLine1 = line1;
    input.LastLine = lastLine;
    for (int i = 0; i < stack.Count(); ++i) {
      // Compared as numbers, so leading zeros in the text do not matter. The text must start with
      // a number, as std::stoi throws otherwise.
      if (stack.GetAt(i).Record.addOnLow != std::stoi(addOn)) continue;
      check = module.LookupDPV(input, parser, stack.GetAt(i), secondaryAsIs);
      return true;
    }
    return false;
  }

  testkit::TempDir files_;
  std::string folder_;
  ML::CMatchingModule module;
};

TEST_F(MatchingModuleDPVTest, WithoutDPVDataAllThreeAnswersAreFalse) {
  EXPECT_FALSE(module.IsDPVLoaded());
  CDPVQuickCheck check;
  // 7 is neither 0 nor 1, so the zeros expected below must have been written by the question.
  check.indicatorY = check.hasTA = check.confirmed = 7;
  ASSERT_TRUE(Ask("150 MAIN ST", "SPRINGFIELD IL 62704", "1001", true, check));
  EXPECT_EQ(check.indicatorY, 0);
  EXPECT_EQ(check.hasTA, 0);
  EXPECT_EQ(check.confirmed, 0);
}

TEST_F(MatchingModuleDPVTest, EveryCorpusStreetAddressIsConfirmed) {
  OpenDpv();
  ASSERT_TRUE(module.IsDPVLoaded());
  int asked = 0;
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    // Other record types are left out; the expectations below are for street and high-rise
    // addresses.
    if (address.recordType != 'S' && address.recordType != 'H') continue;
    // A high-rise default without its unit is a delivery point with the
    // secondary missing ('D'): confirmed only when the secondary is taken as is.
    const bool unitMissing = address.recordType == 'H' && address.line1.find(" APT ") == std::string::npos;
    // The setting makes a difference only when the unit is missing: confirmed is then 0 for false
    // and 1 for true, while indicatorY stays 0 for both.
    for (bool secondaryAsIs : {false, true}) {
      CDPVQuickCheck check;
      ASSERT_TRUE(Ask(address.line1, address.lastLine, address.addOn, secondaryAsIs, check)) << address.line1;
      ++asked;
      EXPECT_EQ(check.indicatorY, unitMissing ? 0 : 1) << address.line1;
      EXPECT_EQ(check.confirmed, unitMissing && !secondaryAsIs ? 0 : 1) << address.line1 << " " << secondaryAsIs;
      EXPECT_EQ(check.hasTA, 0) << address.line1;
    }
  }
  // Keeps the test from passing on a corpus where the filter leaves almost nothing. An address
  // counts twice, once per setting, so at least 11 addresses have to get through.
  EXPECT_GT(asked, 20);
}

TEST_F(MatchingModuleDPVTest, AnswersFollowTheConfirmationAndTheFootnotes) {
  OpenDpv();
  struct Case {
    const char* line1;
    const char* addOn;
    bool secondaryAsIs;
    CDPVQuickCheck expected;  // indicator 'Y', "TA", confirmed
  };
  // 150 is confirmed with either setting and 152 with neither. 150A depends on it: taken as is,
  // the address is confirmed although indicatorY stays 0, and hasTA is 1 both times.
  const Case cases[] = {
      {"150 MAIN ST", "1001", false, {1, 0, 1}},
      {"150 MAIN ST", "1001", true, {1, 0, 1}},
      {"152 MAIN ST", "1001", false, {0, 0, 0}},  // no such delivery point
      {"152 MAIN ST", "1001", true, {0, 0, 0}},
      // Confirmed only without its letter: 'S' with the "TA" footnote.
      {"150A MAIN ST", "1001", false, {0, 1, 0}},
      {"150A MAIN ST", "1001", true, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    CDPVQuickCheck check;
    // 152 has to find a candidate too, with the same add-on as 150. Its zeros therefore come from
    // the DPV lookup and not from a failed search.
    ASSERT_TRUE(Ask(c.line1, "SPRINGFIELD IL 62704", c.addOn, c.secondaryAsIs, check)) << c.line1;
    EXPECT_EQ(check.indicatorY, c.expected.indicatorY) << c.line1 << " " << c.secondaryAsIs;
    EXPECT_EQ(check.hasTA, c.expected.hasTA) << c.line1 << " " << c.secondaryAsIs;
    EXPECT_EQ(check.confirmed, c.expected.confirmed) << c.line1 << " " << c.secondaryAsIs;
  }
}

// Uses the module directly, with no DPV loaded. AddressLine1 is empty in the input, and the output
// line is put together from number, street name and suffix. The suffix "street" is not shortened;
// just its case changes.
TEST_F(MatchingModuleDPVTest, ACandidateRunStandardizesComponentsWithoutASearch) {
  ML::CMatchingInput input;
  input.PrimaryNumber = "150";
  input.StreetName = "main";
  input.Suffix = "street";
  input.City = "Springfield";
  input.State = "IL";
  input.ZipCode = "62704";
  ML::CMatchingPrefs prefs;
  ML::CMatchingOutput output;
  const ErrorHandling::CGenericError error = module.RunCandidateMatch(input, prefs, output);
  ASSERT_FALSE(error.IsError()) << error.message;
  EXPECT_EQ(output.AddressLine1, "150 Main Street");  // the components as given, cased
  EXPECT_EQ(output.ZipCode, "62704");
}

}  // namespace
