#pragma once
// The street corpus written into one Address.cas: its string table becomes
// the process-wide table (each test runs in a process of its own), and the
// City-State and ZIP+4 readers are opened on it. A drill-down over the
// readers searches addresses parsed by the real parser; the DPV answers are
// scripted.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AddressCasFixture.h"
#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4FileInterface.h"
#include "errorhandling/GenericError.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "testing/address_cas_phonetic.h"
#include "testing/parser_harness.h"
#include "testing/street_corpus.h"

namespace drilldown_fixtures {

namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

// DPV answers by add-on: a candidate whose record's add-on low is listed is
// confirmed.
class ScriptedDPV : public DF::IDPVLookupInterface {
 public:
  DF::CDPVQuickCheck LookupDPV(const ML::CMatchingInput&, ML::CParsedAddressInterface&,
                               const ML::CAnswerCandidate& candidate, bool) override {
    ++lookups;
    DF::CDPVQuickCheck check;
    if (confirmAll || confirmedAddOns.count(candidate.Record.addOnLow) != 0) check.confirmed = 1;
    return check;
  }
  bool IsDPVLoaded() const override { return loaded; }

  bool loaded = false;
  bool confirmAll = false;
  std::set<std::int32_t> confirmedAddOns;
  int lookups = 0;
};

// The corpus's files and readers, made once per test.
class CorpusData {
 public:
  explicit CorpusData(std::size_t streets = 0) : corpus(testkit::BuildStreetCorpus(streets)) {
    testkit::UseEnginePhoneticKeys(corpus.cas);
    if (!file_.Load(corpus.cas)) return;
    ErrorHandling::CGenericError error = cityState.Open(file_.Location());
    if (!error.IsError()) zip4.Open(error, file_.Location(), false);
    loaded_ = !error.IsError();
  }

  bool Loaded() const { return loaded_; }

  testkit::StreetCorpus corpus;
  DF::CCityStateFileInterface cityState;
  DF::CPlus4FileInterface zip4;

 private:
  address_cas_fixture::AddressCasFile file_;
  bool loaded_ = false;
};

// A parsed address with its last line, and a drill-down wired to them.
class DrillDownTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.Loaded()); }

  // Parses the address and wires the drill-down for an attempt on it (an
  // empty first line leaves no delivery line).
  AddressMatching::Parsing::CAddressBlockParser& Prepare(const std::string& line1, const std::string& lastLine,
                                                         const std::string& line2 = std::string()) {
    testkit::ParserFields fields;
    fields.line1 = line1;
    fields.line2 = line2;
    fields.lastLine = lastLine;
    const bool chosen = harness.ParseFields(fields);
    if (!line1.empty()) {
      EXPECT_TRUE(chosen) << line1;
    }
    auto& parser = harness.Parser();
    parser.CopyLastLineInfoTo(info);
    drill.Attach(&data.zip4, &dpv);
    drill.SetReferenceTables(tables);
    drill.parsed = &parser;
    drill.answerStack = &stack;
    drill.lastLine = &info;
    drill.stringTable = AddressMatching::Parsing::GetSemanticStringTable();
    return parser;
  }

  // Searches the parser's current street in the last line's areas.
  void SearchCurrent() { drill.SearchCurrentStreet(); }

  // The add-ons of the answers on the stack, in order.
  std::vector<std::int32_t> AddOns() const {
    std::vector<std::int32_t> out;
    for (int i = 0; i < stack.Count(); ++i) out.push_back(stack.GetAt(i).Record.addOnLow);
    return out;
  }

  std::int32_t WordId(const std::string& text) const {
    DF::CNormStringKey key;
    AddressMatching::Parsing::GetSemanticStringTable()->LookupWordKey(text, key);
    return key.GetId();
  }

  CorpusData data;
  AddressMatching::Parsing::CTokenListProcessor processor;
  testkit::ParserHarness harness{processor, &data.cityState};
  DF::CLastLineInfo info;
  ScriptedDPV dpv;
  ML::CCASSAnswerStack stack;
  ML::CDrillDownLogic drill;
  ML::CReferenceTables tables;
};

}  // namespace drilldown_fixtures
