#pragma once
// What the LACSLink tests share: a scripted standardization that the
// engine re-matches through, a matched address as the pipeline hands it
// over, and a data set written into a temporary LACSLink.cas.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "filehandling/FileLocation.h"
#include "lacslink/LACSLinkEngine.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/lacslink_cas.h"
#include "testing/tempdir.h"

namespace lacslinktest {

namespace ML = AddressMatching::MatchingLogic;
namespace W = testkit::lacslink;

// Copies the components into the output and joins the delivery line from
// them with single blanks, upper-cased, as the lookup key then reads it.
class ScriptedMatcher final : public LACSLink::IComponentMatcher {
 public:
  struct Call {
    ML::CMatchingInput input;
    std::int32_t resultType;
    int casing;
  };

  // A run for the result type raises the exception, when one is set.
  struct Failure {
    std::int32_t resultType = 0;
    std::exception_ptr raised;
  };

  void Run(const ML::CMatchingInput& input, std::int32_t resultType, const ML::CMatchingPrefs& prefs,
           ML::CMatchingOutput& output) override {
    calls->push_back({input, resultType, prefs.CASING});
    if (failure->raised && failure->resultType == resultType) std::rethrow_exception(failure->raised);
    output.PrimaryNumber = input.PrimaryNumber;
    output.PreDirectional = input.PreDirectional;
    output.StreetName = input.StreetName;
    output.Suffix = input.Suffix;
    output.PostDirectional = input.PostDirectional;
    output.UnitDesignator = input.UnitDesignator;
    output.UnitNumber = input.UnitNumber;
    output.Urbanization = input.Urbanization;
    output.City = input.City;
    output.State = input.State;
    output.ZipCode = input.ZipCode;
    output.MatchType = resultType;
    std::string line;
    for (const std::string* part : {&input.PrimaryNumber, &input.PreDirectional, &input.StreetName, &input.Suffix,
                                    &input.PostDirectional, &input.UnitDesignator, &input.UnitNumber}) {
      if (part->empty()) continue;
      if (!line.empty()) line += ' ';
      line += *part;
    }
    output.AddressLine1 = platform::ToUpperAscii(line);
  }

  std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
  std::shared_ptr<Failure> failure = std::make_shared<Failure>();
};

// A street address matched to a LACS-coded ZIP+4 record (a candidate
// whatever table 19 holds).
inline ML::CMatchingOutput MatchedStreetAddress(const std::string& zip, const std::string& primary,
                                                const std::string& street, const std::string& suffix) {
  ML::CMatchingOutput output;
  output.ZipCode = zip;
  output.AddOn = "0001";
  output.PrimaryNumber = primary;
  output.StreetName = street;
  output.Suffix = suffix;
  output.City = "OLDTOWN";
  output.State = "NY";
  output.CityAbbreviated = "OLDTN";
  output.CarrierRoute = "C001";
  output.MatchType = 14;
  output.PreDSFState.AddOn = "0001";
  output.PreDSFState.MatchType = 14;
  output.LACSCoded = 1;
  return output;
}

// The engine over a written container, with the scripted matcher.
struct OpenedEngine {
  explicit OpenedEngine(const std::vector<std::uint8_t>& bytes) {
    path = dir.WriteFile("LACSLink.cas", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    calls = matcher->calls;
    failure = matcher->failure;
    engine = std::make_unique<LACSLink::CLACSLinkEngine>(std::move(matcher));
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    initError = engine->Init(location);
  }

  testkit::TempDir dir;
  std::string path;
  std::unique_ptr<ScriptedMatcher> matcher = std::make_unique<ScriptedMatcher>();
  std::shared_ptr<std::vector<ScriptedMatcher::Call>> calls;
  std::shared_ptr<ScriptedMatcher::Failure> failure;
  std::unique_ptr<LACSLink::CLACSLinkEngine> engine;
  ErrorHandling::CGenericError initError;
};

}  // namespace lacslinktest
