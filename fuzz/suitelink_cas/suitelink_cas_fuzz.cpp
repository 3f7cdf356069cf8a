// A small SuiteLink.cas, written once, damaged as testkit::DamageFile
// describes (regions: the header, the length table and the five tables),
// then opened by the engine and asked for several firms at several
// addresses. Every input must end in answers or in the engine's error
// records; nothing may read outside the file or raise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "matchinglogic/MatchingOutput.h"
#include "platform/text.h"
#include "suitelink/SuiteLinkEngine.h"
#include "testing/damage.h"
#include "testing/suitelink_answer.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"

namespace {

namespace SL = Ostrel::SuiteLinkLib;

using testkit::kSuiteCornerKey;
using testkit::kSuiteTowerKey;
using testkit::SuiteAnswer;

// Built on the first call and shared by later inputs; each input damages a copy.
const testkit::WrittenSuiteLinkCas& FuzzSample() {
  static const testkit::WrittenSuiteLinkCas written = [] {
    testkit::SuiteLinkCas file;
    file.corrections = {{100012300, 45}, {100012399, 7}};
    // Nine digits are the ZIP Code and its add-on run together: 10001 with 2345 below is
    // 100012345. 10001 with 2399 occurs only among the corrections, and 20001 with 0045 in neither
    // list.
    file.zip4s = {100010045, 100012345, 100012346};
    file.noiseWords = {"INC", "THE"};
    file.substitutions = {{"COMPANY", "CO"}};
    // TWIN has two units under one key, and ALPHA and BRAVO share unit FL 3, so the firms TWIN and
    // ALPHA BRAVO ZULU asked about below each name more than one record.
    file.records = {{10, kSuiteTowerKey, "ABC CO", "STE", "400"}, {10, kSuiteTowerKey, "SMITH", "STE", "210"},
                    {10, kSuiteTowerKey, "TWIN", "STE", "1"},     {10, kSuiteTowerKey, "TWIN", "STE", "2"},
                    {10, kSuiteTowerKey, "ALPHA", "FL", "3"},     {10, kSuiteTowerKey, "BRAVO", "FL", "3"},
                    {10, kSuiteCornerKey, "ACME", "RM", "12"}};
    file.emptyPrefixes = {20};
    return testkit::WriteSuiteLinkCas(file);
  }();
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  const testkit::WrittenSuiteLinkCas& sample = FuzzSample();
  const std::vector<std::uint8_t> damaged = testkit::DamageFile(sample.bytes, sample.regions, data, size);
  const std::string path = dir.WriteFile("SuiteLink.cas", std::string(damaged.begin(), damaged.end()));
  ::FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  SL::SuiteLinkEngine engine;
  const ErrorHandling::CGenericError opened = engine.Init(location);
  // Init must either report an error or leave the engine initialized, not both or neither. A
  // failed open does not end the run: the queries below are still made on the uninitialized
  // engine.
  if (opened.IsError() != !engine.IsInitialized()) std::abort();
  const char* const firms[] = {"The ABC Company, Inc.", "J SMITH", "TWIN", "ALPHA BRAVO ZULU", "A B C", ""};
  const AddressMatching::MatchingLogic::CMatchingOutput answers[] = {
      SuiteAnswer("10001", "2345", "500", 2), SuiteAnswer("10001", "2346", "12B", 10),
      SuiteAnswer("10001", "2399", "1/2", 2), SuiteAnswer("20001", "0045", "7", 10)};
  for (const auto& answer : answers) {
    for (const char* firm : firms) {
      // Fresh objects for each query, so a code or error left by an earlier one cannot satisfy the
      // checks.
      SL::SuiteLinkResult result;
      ErrorHandling::CGenericError error;
      engine.ProcessRecord(error, firm, answer, result);
      // The code must stay within 0 to 2 even when the query fails.
      if (result.code < 0 || result.code > 2) std::abort();
      // Without a loaded file, each query must report error type 5.
      if (!engine.IsInitialized() && error.type != 5) std::abort();
    }
  }
  return 0;
}
