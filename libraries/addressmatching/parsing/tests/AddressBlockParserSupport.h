#pragma once
// The address-block parser's tests run over the sample dictionary and the
// sample City-State data set, written into one Address.cas in a temporary
// folder: the string table becomes the process-wide table and the City-State
// reader is opened on the same file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "datafiles/CityStateFile.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/TokenListProcessor.h"
#include "testing/address_corpus.h"
#include "testing/parser_harness.h"

namespace parsertest {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;

// A complete last line of the sample data.
constexpr const char* kLastLine = "SPRINGFIELD IL 62704";

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const sampletable::WrittenCas& written = sampletable::LoadSample(Data());
    const ErrorHandling::CGenericError error = cityState.Open(sampletable::LocationOf(written.path));
    ASSERT_FALSE(error.IsError()) << error.message;
    harness = std::make_unique<testkit::ParserHarness>(processor, &cityState);
  }

  // The data written into the Address.cas.
  virtual testkit::AddressCas Data() { return testkit::SampleCityStateCas(); }

  P::CAddressBlockParser& Parser() { return harness->Parser(); }

  // The trimmed text of a line.
  std::string Line(int line) {
    std::string text;
    Parser().GetLineText(text, line);
    return text;
  }

  // The current reading in the short form of ParseSupport.h; "-" when none.
  std::string Reading() {
    const P::CParseCandidate* parts = Parser().GetSelectedParts();
    return parts != nullptr ? parsesupport::Describe(*parts) : "-";
  }

  // The last-line components as "kind:line" entries.
  std::string Components() {
    std::string out;
    for (const P::CLastLineComponent& c : Parser().GetLastLineComponents()) {
      if (!out.empty()) out += ' ';
      out += std::to_string(c.kind) + ":" + std::to_string(c.line);
    }
    return out;
  }

  DF::CCityStateFileInterface cityState;
  P::CTokenListProcessor processor;
  std::unique_ptr<testkit::ParserHarness> harness;
};

}  // namespace parsertest
