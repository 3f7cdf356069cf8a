#pragma once
// The matching module's own preparation of a parsed input, for the parser
// harness (testing/parser_harness.h): a block becomes the input's address
// block, separate fields its urbanization, firm, address lines and last
// line; the preparation then cuts, marks, resolves and repairs as the
// matching module does before every match.
//
// Header only: a program that includes it links the matching core.

#include <string>

#include "datafiles/CityStateFile.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "testing/parser_harness.h"

namespace testkit {

class MatchingModulePreparation : public AddressPreparation {
 public:
  // cityState may be null: nothing resolves then. The process-wide semantic
  // string table is taken as it stands when the preparation is made.
  explicit MatchingModulePreparation(AddressMatching::DataFiles::CCityStateDataInterface* cityState)
      : preparation_(cityState, AddressMatching::Parsing::GetSemanticStringTable()) {}

  void PrepareBlock(AddressMatching::Parsing::CAddressBlockParser& parser, const std::string& block) override {
    AddressMatching::MatchingLogic::CMatchingInput input;
    input.AddressBlock = block;
    Prepare(input, parser);
  }

  void PrepareFields(AddressMatching::Parsing::CAddressBlockParser& parser, const ParserFields& fields) override {
    AddressMatching::MatchingLogic::CMatchingInput input;
    input.Urbanization = fields.urbanization;
    input.Business = fields.firm;
    input.AddressLine1 = fields.line1;
    input.AddressLine2 = fields.line2;
    input.LastLine = fields.lastLine;
    Prepare(input, parser);
  }

  // The preferences of every address (one copy each) and the output of the
  // last one.
  AddressMatching::MatchingLogic::CMatchingPrefs prefs;
  AddressMatching::MatchingLogic::CMatchingOutput output;

 private:
  void Prepare(const AddressMatching::MatchingLogic::CMatchingInput& input,
               AddressMatching::Parsing::CAddressBlockParser& parser) {
    AddressMatching::MatchingLogic::CMatchingPrefs copy(prefs);
    preparation_.PrepareParsedInput(input, parser, copy, output);
  }

  AddressMatching::MatchingLogic::CParsedInputPreparation preparation_;
};

}  // namespace testkit
