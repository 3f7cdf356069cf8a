#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "matchinglogic/DrillDownLogic.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

TEST_F(DrillDownTest, EveryCorpusAddressFindsItsZipPlus4) {
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    if (address.recordType != 'S' && address.recordType != 'H' && address.recordType != 'F') continue;
    stack = ML::CCASSAnswerStack();
    Prepare(address.line1, address.lastLine, address.line2);
    SearchCurrent();
    ASSERT_GE(stack.Count(), 1) << address.line1;
    bool found = false;
    for (int i = 0; i < stack.Count(); ++i) {
      const ML::CAnswerCandidate& answer = stack.GetAt(i);
      found = found || (std::to_string(answer.number24) == address.zip.substr(address.zip[0] == '0' ? 1 : 0) &&
                        answer.Record.addOnLow == std::stoi(address.addOn) &&
                        answer.Record.carrierRoute == address.carrierRoute);
    }
    EXPECT_TRUE(found) << address.line1 << " " << address.lastLine << " first add-on "
                       << stack.GetAt(0).Record.addOnLow;
  }
}

}  // namespace
