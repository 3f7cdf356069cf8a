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
#include "testing/suitelink_answer.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"

namespace suitetest {

using testkit::kSuiteCornerKey;
using testkit::kSuiteTowerKey;
using testkit::SuiteAnswer;

inline testkit::SuiteLinkCas SampleSuiteFile() {
  testkit::SuiteLinkCas file;
  file.zip4s = {100012345, 100012346, 100019999};
  file.noiseWords = {"THE", "INC", "OF"};
  file.substitutions = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}};
  file.records = {
      {10, kSuiteTowerKey, "ABC CO", "STE", "400"},
      {10, kSuiteTowerKey, "SMITH", "STE", "210"},
      {10, kSuiteTowerKey, "TWIN", "STE", "1"},
      {10, kSuiteTowerKey, "TWIN", "STE", "2"},
      {10, kSuiteTowerKey, "PENTHOUSE", "PH", "PH"},
      {10, kSuiteCornerKey, "ACME", "RM", "12345678"},
  };
  file.emptyPrefixes = {90};
  return file;
}

inline ::FileHandling::CFileLocation LocationOf(const std::string& path) {
  ::FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  return location;
}

}  // namespace suitetest
