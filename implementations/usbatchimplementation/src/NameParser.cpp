/*
 * Wraps the name parsing engine behind the INameParser interface: CreateNameParser hands out an
 * adapter that fills a parsed name, has it normalised and returns its parts as text.
 */
#include "usbatch/NameParser.h"

#include "nameparsing/NameParsingModule.h"

namespace USImplementation {

namespace {

namespace NP = NameParsingModule;

class CEngineNameParser final : public INameParser {
 public:
  int Initialize() override { return module_.Initialize(0); }

  NameParts ParseName(const NameParts& input, std::optional<int> casingMode) override {
    NP::CParsedName name;
    name.AddSalutation(input.salutation);
    name.SetFirstName(input.first);
    name.SetMiddleName(input.middle);
    name.SetLastName(input.last);
    name.AddSuffix(input.suffix);
    NP::NormaliseName(module_, name, casingMode);
    return {name.GetSalutationText(), name.GetFirstName(), name.GetMiddleName(), name.GetLastName(),
            name.GetSuffixText()};
  }

 private:
  // Shared by Initialize and ParseName, so Initialize has to succeed on this same object before
  // names are parsed.
  NP::CNameParsingModule module_;
};

}  // namespace

std::unique_ptr<INameParser> CreateNameParser() { return std::make_unique<CEngineNameParser>(); }

}  // namespace USImplementation
