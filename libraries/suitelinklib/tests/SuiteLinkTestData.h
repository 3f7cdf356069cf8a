#pragma once
// A small SuiteLink.cas for the engine tests. Address keys are worked out by
// hand: the ZIP+4, then the primary number's last seven digits, times 1000,
// plus 27 x left letter + right letter (A = 1).

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingOutput.h"
#include "platform/text.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"

namespace suitetest {

// 10001-2345, primary 500: 100012345 0000500.
constexpr std::uint64_t kTowerKey = 1000123450000500000ull;
// 10001-2346, primary 12B: 100012346 0000012, right letter B.
constexpr std::uint64_t kCornerKey = 1000123460000012002ull;

inline testkit::SuiteLinkCas SampleSuiteFile() {
  testkit::SuiteLinkCas file;
  file.zip4s = {100012345, 100012346, 100019999};
  file.noiseWords = {"THE", "INC", "OF"};
  file.substitutions = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}};
  file.records = {
      {10, kTowerKey, "ABC CO", "STE", "400"},
      {10, kTowerKey, "SMITH", "STE", "210"},
      {10, kTowerKey, "TWIN", "STE", "1"},
      {10, kTowerKey, "TWIN", "STE", "2"},
      {10, kTowerKey, "PENTHOUSE", "PH", "PH"},
      {10, kCornerKey, "ACME", "RM", "12345678"},
  };
  file.emptyPrefixes = {90};
  return file;
}

inline ::FileHandling::CFileLocation LocationOf(const std::string& path) {
  ::FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

inline AddressMatching::MatchingLogic::CMatchingOutput Answer(const std::string& zip, const std::string& addOn,
                                                              const std::string& primary, std::int32_t type = 2) {
  AddressMatching::MatchingLogic::CMatchingOutput answer;
  answer.ZipCode = zip;
  answer.AddOn = addOn;
  answer.PrimaryNumber = primary;
  answer.PreDSFState.MatchType = type;
  return answer;
}

}  // namespace suitetest
