// The short answer a DPV query is built from, against the whole neutral
// answer of the same candidate, over every answer the corpus's searches
// leave.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "DrillDownFixtures.h"
#include "datafiles/DPVFile.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"

namespace {

namespace DF = AddressMatching::DataFiles;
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

  // The key the DPV reader reads of a module check's query (built as the
  // module builds it, the primary number's final letter taken in as the
  // pre-directional first), the pre-directional that decides that, the
  // parser's unit and urbanization lines after the answer, and the whole
  // answer built next on that parser.
  std::string KeyAndParserAfter(const testkit::StreetCorpusAddress& address, const std::string& line1,
                                const ML::CAnswerCandidate& candidate, bool dpvForm, bool keyOnly) {
    auto& parser = Prepare(line1, address.lastLine, address.line2);
    ML::CMatchingOutput o = keyOnly ? Matcher::BuildDPVKeyAnswer(parser, info, candidate, dpvForm, data.cityState)
                                    : Matcher::BuildDPVQueryAnswer(parser, info, candidate, dpvForm, data.cityState);
    std::string predirectional;
    parser.GetPreDirectionalText(predirectional);
    const bool letterLeft = parser.GetTotalUnitCount() == 0 && o.HasUnabsorbedPrimaryLetter(predirectional);
    const ML::CDPVQuery query = ML::BuildDPVQuery(o, ML::CDPVQuerySecondary::Of(o), info, letterLeft);
    const DF::DPVLookupInput key = ML::CDPVReaderAdapter::ToLookupInput(query);
    std::string text = o.PreDirectional + '|';
    for (const std::string* field : {&key.zip, &key.addon, &key.primary, &key.secondary, &key.designator, &key.pmb}) {
      text += *field + '|';
    }
    text += key.recordType;
    for (const bool flag : {key.matched, key.uniqueZip, key.military, key.phantomRoute, key.allowTrailingAlpha}) {
      text += flag ? "|1" : "|0";
    }
    for (const int number : {parser.GetUrbanizationLine(), parser.GetUnitLine(), parser.GetTotalUnitCount()}) {
      text += '|' + std::to_string(number);
    }
    ML::CMatchingOutput after;
    Matcher::BuildDPVLookupAnswer(parser, info, candidate, after, dpvForm, data.cityState);
    for (const std::string* field : {&after.StreetName, &after.Urbanization, &after.ExtraInfo, &after.UnitDesignator,
                                     &after.UnitNumber, &after.PMBNumber, &after.ExtraneousSecondary}) {
      text += '|' + *field;
    }
    return text;
  }

  // One candidate of a search, in the DPV form or not.
  struct Answer {
    const testkit::StreetCorpusAddress& address;
    const std::string& line1;
    const ML::CAnswerCandidate& candidate;
    bool dpvForm;
  };
  // A variant written "150N MAIN ST" for "150 N MAIN ST": the number's final
  // letter is the pre-directional.
  static constexpr const char* kLetteredNumber = "lettered number";

  // Every candidate of the searches of each address and, for a street
  // record, of its delivery line with each tail added (or lettered), in
  // both forms.
  template <class Visit>
  void ForEachAnswer(std::initializer_list<const char*> tails, Visit visit) {
    for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
      std::vector<std::string> lines{address.line1};
      for (const char* tail : tails) {
        if (address.recordType != 'S') break;
        const std::size_t blank = address.line1.find(' ');
        if (std::string_view(tail) != kLetteredNumber) {
          lines.push_back(address.line1 + tail);
        } else if (blank != std::string::npos && address.line1.compare(blank, 3, " N ") == 0) {
          lines.push_back(address.line1.substr(0, blank) + "N" + address.line1.substr(blank + 2));
        }
      }
      for (const std::string& line1 : lines) {
        for (const ML::CAnswerCandidate& candidate : Search(address, line1)) {
          for (const bool dpvForm : {true, false}) {
            SCOPED_TRACE(line1 + " / " + address.lastLine + (dpvForm ? " (DPV form)" : ""));
            visit(Answer{address, line1, candidate, dpvForm});
          }
        }
      }
    }
  }

  int built = 0;
  int twoPoundSigns = 0;
  int uniqueZips = 0;
  int withoutStreet = 0;
};

TEST_F(DPVQueryAnswerTest, EveryFieldAQueryReadsEqualsTheWholeAnswers) {
  ForEachAnswer({" # 1 # 2", " APT 5"}, [&](const Answer& a) {
    const std::string whole = QueryFields(a.address, a.line1, a.candidate, a.dpvForm, true);
    EXPECT_EQ(QueryFields(a.address, a.line1, a.candidate, a.dpvForm, false), whole);
  });
  // The searches left answers of every kind the short answer treats apart.
  EXPECT_GT(built, 100);
  EXPECT_GT(twoPoundSigns, 0);
  EXPECT_GT(uniqueZips, 0);
  EXPECT_GT(withoutStreet, 0);
}

// The module's DPV check builds the key alone: its query's key and the
// parser after it must be those of the short answer, over every answer of
// the searches, with units, private mailboxes and primary numbers written
// with the location's pre-directional as their final letter.
TEST_F(DPVQueryAnswerTest, TheDPVKeyAnswerGivesTheShortAnswersKeyAndParser) {
  int compared = 0;
  ForEachAnswer({" APT 5", " # 1 # 2", " PMB 12", " STE 3A PMB 7", kLetteredNumber}, [&](const Answer& a) {
    const std::string shortAnswer = KeyAndParserAfter(a.address, a.line1, a.candidate, a.dpvForm, false);
    EXPECT_EQ(KeyAndParserAfter(a.address, a.line1, a.candidate, a.dpvForm, true), shortAnswer);
    ++compared;
  });
  EXPECT_GT(compared, 100);
}

}  // namespace
