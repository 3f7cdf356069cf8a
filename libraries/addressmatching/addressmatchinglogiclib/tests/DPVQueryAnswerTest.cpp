// The short answer a DPV query is built from, against the whole neutral
// answer of the same candidate, over every answer the corpus's searches
// leave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

class DPVQueryAnswerTest : public drilldown_fixtures::DrillDownTest {
 protected:
  // The candidates the search of the address leaves, and a candidate
  // without street location (answered from the input's own parts).
  std::vector<ML::CAnswerCandidate> Search(const testkit::StreetCorpusAddress& address, const std::string& line1) {
    stack = ML::CCASSAnswerStack();
    Prepare(line1, address.lastLine, address.line2);
    SearchCurrent();
    std::vector<ML::CAnswerCandidate> found;
    for (int i = 0; i < stack.Count(); ++i) found.push_back(stack.GetAt(i));
    found.emplace_back();
    return found;
  }

  // Every field of the answer a DPV query reads, and the parser's
  // secondary test after it, from a fresh parse of the address.
  std::string QueryFields(const testkit::StreetCorpusAddress& address, const std::string& line1,
                          const ML::CAnswerCandidate& candidate, bool dpvForm, bool whole) {
    ++built;
    auto& parser = Prepare(line1, address.lastLine, address.line2);
    ML::CMatchingOutput o;
    if (whole) {
      Matcher::BuildDPVLookupAnswer(parser, info, candidate, o, dpvForm, data.cityState);
    } else {
      o = Matcher::BuildDPVQueryAnswer(parser, info, candidate, dpvForm, data.cityState);
    }
    std::string predirectional;
    parser.GetPreDirectionalText(predirectional);
    const bool letterLeft = parser.GetTotalUnitCount() == 0 && o.HasUnabsorbedPrimaryLetter(predirectional);
    if (o.TwoPoundSigns != 0) ++twoPoundSigns;
    if (o.LastLineFlag != 0) ++uniqueZips;
    if (candidate.HasNoStreetLocation()) ++withoutStreet;
    std::string text;
    for (const std::string* field :
         {&o.ZipCode, &o.AddOn, &o.PrimaryNumber, &o.PreDirectional, &o.StreetName, &o.Suffix, &o.PostDirectional,
          &o.UnitNumber, &o.UnitDesignator, &o.PMBDesignator, &o.PMBNumber, &o.CarrierRoute}) {
      text += *field + '|';
    }
    for (const long long number : {static_cast<long long>(o.GetRecordType()), static_cast<long long>(o.TwoPoundSigns),
                                   static_cast<long long>(o.LastLineFlag), static_cast<long long>(o.AddOnSuppressed),
                                   static_cast<long long>(o.MatchedToDefault), static_cast<long long>(letterLeft)}) {
      text += std::to_string(number) + '|';
    }
    return text;
  }

  int built = 0;
  int twoPoundSigns = 0;
  int uniqueZips = 0;
  int withoutStreet = 0;
};

TEST_F(DPVQueryAnswerTest, EveryFieldAQueryReadsEqualsTheWholeAnswers) {
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    std::vector<std::string> lines{address.line1};
    if (address.recordType == 'S') {
      lines.push_back(address.line1 + " # 1 # 2");
      lines.push_back(address.line1 + " APT 5");
    }
    for (const std::string& line1 : lines) {
      for (const ML::CAnswerCandidate& candidate : Search(address, line1)) {
        for (const bool dpvForm : {true, false}) {
          SCOPED_TRACE(line1 + " / " + address.lastLine + (dpvForm ? " (DPV form)" : ""));
          const std::string whole = QueryFields(address, line1, candidate, dpvForm, true);
          EXPECT_EQ(QueryFields(address, line1, candidate, dpvForm, false), whole);
        }
      }
    }
  }
  // The searches left answers of every kind the short answer treats apart.
  EXPECT_GT(built, 100);
  EXPECT_GT(twoPoundSigns, 0);
  EXPECT_GT(uniqueZips, 0);
  EXPECT_GT(withoutStreet, 0);
}

}  // namespace
