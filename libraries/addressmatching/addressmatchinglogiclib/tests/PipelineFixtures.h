#pragma once
// A matching module opened on the street corpus's Address.cas and DPV.cas in
// a folder of its own, for tests that run records through the pipeline.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/DataFileInfo.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingEngines.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace pipeline_fixtures {

namespace ML = AddressMatching::MatchingLogic;

// The corpus's files written once per test (streets: generated streets
// beyond the fixed ones); a test that needs more data adds it to the corpus
// before the files are written.
struct CorpusFolder {
  explicit CorpusFolder(std::size_t streets = 0) : CorpusFolder({}, streets) {}
  explicit CorpusFolder(const std::function<void(testkit::StreetCorpus&)>& extend, std::size_t streets = 0)
      : corpus(testkit::BuildStreetCorpus(streets)) {
    if (extend) extend(corpus);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    folder = files.MakeDir("data");
    files.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    files.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(corpus)).bytes);
  }

  FileHandling::CFileLocation Location(const std::string& file) const {
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(folder));
    if (!file.empty()) location.SetFileName(platform::NarrowToWide(file));
    return location;
  }

  // Opens Address.cas and, when asked, DPV.cas; false when either fails.
  bool Open(ML::CMatchingModule& module, bool dpv = true) const {
    namespace FileIDs = DataFileInfo::FileIDs;
    if (module.InitDataFileByType(Location("Address.cas"), FileIDs::AddressFile).IsError()) return false;
    return !dpv || !module.InitDataFileByType(Location(""), FileIDs::Dpv).IsError();
  }

  testkit::StreetCorpus corpus;
  testkit::TempDir files;
  std::string folder;
};

// A location of a street in a ZIP Code with a suffix (a semantic id) and no
// directionals.
inline testkit::CasLocation CorpusLocation(std::int32_t zip, std::int32_t suffix,
                                           std::vector<testkit::CasPlus4Record> records) {
  testkit::CasLocation location;
  location.zip = zip;
  location.number16 = suffix;
  location.records = std::move(records);
  return location;
}

// The building 200 MAIN ST's default record carries the delivery-point
// alternates flag.
inline void FlagBuildingDefaultForAlternates(testkit::StreetCorpus& corpus) {
  for (testkit::CasFinanceArea& area : corpus.cas.financeAreas) {
    for (testkit::CasStreet& street : area.streets) {
      for (testkit::CasLocation& location : street.locations) {
        for (testkit::CasPlus4Record& record : location.records) {
          if (record.type == 'H' && record.addOnLow == 2000) record.flag8 = true;
        }
      }
    }
  }
}

// Preferences of a batch run with DPV: capitals, the lines as they are.
inline ML::CMatchingPrefs PipelinePrefs() {
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  prefs.dpvEnabled = true;
  prefs.suiteLinkEnabled = true;
  return prefs;
}

inline ML::CMatchingInput PipelineInput(const std::string& line1, const std::string& lastLine,
                                        const std::string& line2 = std::string()) {
  ML::CMatchingInput input;
  input.AddressLine1 = line1;
  input.AddressLine2 = line2;
  input.LastLine = lastLine;
  return input;
}

}  // namespace pipeline_fixtures
