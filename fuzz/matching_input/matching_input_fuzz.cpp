// Host input through the matching core's first steps, over the sample
// dictionary and City-State data set: address blocks and field sets through
// the preparation of a parsed input, country texts through the country
// lookups, and element index texts read back and used to edit texts. Nothing
// may crash, read or write outside a text, or run without bound; an element
// outside its text is refused with the invalid-argument error only.
//
// The input is a flags byte and then the text. Bits 0-1 choose the mode:
// 0 a block, 1 fields (split at the byte 0x1D: urbanization, firm, line 1,
// line 2, last line, city, state, ZIP Code, country), 2 a country text,
// 3 element texts (split at 0x1D: index text, target text, source index
// text, source text, new text). Bits 2-5 set the country preference, unknown
// countries as foreign, the last-line option and the line-order option; in
// mode 3 bits 2-7 choose the field id edited. A block's country follows the
// first 0x1D.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "errorhandling/GenericError.h"
#include "fuzz_setup.h"
#include "matchinglogic/CountryNames.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/LayoutDescriptorText.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "platform/errors.h"
#include "testing/parser_harness.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace P = AddressMatching::Parsing;

constexpr std::size_t kMaxInput = 4096;
constexpr char kFieldSeparator = '\x1D';

// Made once, on the first input, and kept to the end of the process.
testkit::SampleAddressData& Data() {
  static testkit::SampleAddressData data;
  return data;
}

std::vector<std::string> Split(const std::string& text, std::size_t count) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (pieces.size() + 1 < count) {
    const std::size_t end = text.find(kFieldSeparator, start);
    if (end == std::string::npos) break;
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  pieces.resize(count);
  return pieces;
}

using fuzzing::Check;

void PrepareAddress(std::uint8_t flags, const std::string& text, bool fields) {
  ML::CMatchingInput input;
  if (fields) {
    const std::vector<std::string> f = Split(text, 9);
    input.Urbanization = f[0];
    input.Business = f[1];
    input.AddressLine1 = f[2];
    input.AddressLine2 = f[3];
    input.LastLine = f[4];
    input.City = f[5];
    input.State = f[6];
    input.ZipCode = f[7];
    input.Country = f[8];
  } else {
    const std::vector<std::string> f = Split(text, 2);
    input.AddressBlock = f[0];
    input.Country = f[1];
  }
  ML::CMatchingPrefs prefs;
  prefs.UseCountry = (flags & 0x04) != 0;
  prefs.INTERNAL_CT_TREAT_UNKNOWN_COUNTRY_AS_FOREIGN = (flags & 0x08) != 0;
  prefs.lastLineOption = (flags & 0x10) != 0;
  prefs.lineOrderOption = (flags & 0x20) != 0;
  P::CTokenListProcessor processor;
  P::CAddressBlockParser parser;
  parser.SetTokenProcessor(&processor);
  ML::CMatchingOutput output;
  const ML::CParsedInputPreparation preparation(&Data().cityState, P::GetSemanticStringTable());
  preparation.PrepareParsedInput(input, parser, prefs, output);
  Check(output.CountrySource == 1 || output.CountrySource == 2);
  Check(output.ResultCode == -1 || output.ResultCode == ML::kResultForeignAddress ||
        output.ResultCode == ML::kResultBlockNotParsed);
  Check(prefs.addressBlock == input.HasNoAddressFields());
  if (parser.ChooseDeliveryLine()) parser.SelectFirstAlternative();
}

void LookUpCountry(const std::string& text) {
  std::string key;
  std::string name;
  if (ML::LookupCountry(text, key, name)) Check(!key.empty() && !name.empty());
  ML::LookupCountryFuzzy(text, key, name);
  bool found = false;
  bool domestic = false;
  ML::CParsedInputPreparation::ResolveCountry(true, text, name, found, domestic);
  Check(domestic == (name == ML::kDomesticCountryName) || (!found && !domestic && name == text));
}

// Runs one edit; only the invalid-argument error may come out of it, and an
// edit that raised leaves the target text as it was.
template <typename Edit>
void Guarded(std::string& target, Edit edit) {
  const std::string before = target;
  try {
    edit();
  } catch (const ErrorHandling::CGenericError& e) {
    Check(e.code == platform::E_INVALIDARG);
    Check(target == before);
  }
}

void EditElements(std::uint8_t flags, const std::string& text) {
  const std::vector<std::string> f = Split(text, 5);
  static constexpr int kIds[] = {12, 13, 17, 18, 19, 20, 112, 232, 495, 496};
  const int id = kIds[(flags >> 2) % 10];
  ML::CElementList elements;
  ML::CElementList sourceElements;
  ML::ParseElementList(f[0], elements);
  ML::ParseElementList(f[2], sourceElements);
  ML::CElementList again;
  ML::ParseElementList(ML::FormatElementList(elements), again);
  Check(again == elements);

  std::string target = f[1];
  ML::CElementList result;
  Guarded(target, [&] {
    ML::ReplaceElementText(id, f[4], target, elements, result);
    ML::CElementEntry replaced;
    if (ML::FindElement(id, result, replaced)) {
      Check(replaced.length == static_cast<int>(f[4].size()));
      Check(target.compare(static_cast<std::size_t>(replaced.offset), f[4].size(), f[4]) == 0);
    }
  });
  target = f[1];
  ML::CElementList copied = elements;
  Guarded(target, [&] { ML::CopyElementText(id, f[3], sourceElements, target, copied); });
  Guarded(target, [&] {
    const ML::LayoutElementList layout = ML::ParseLayoutElements(f[1], "\r\n", f[0]);
    const std::string rebuilt = ML::BuildLayoutDescriptorText("\n", f[3], f[4], "", "", 'A', layout);
    Check(rebuilt.rfind("X-X-X-XA", 0) == 0);
  });
  Check(ML::StripTrailingWords(f[1], f[3], f[4]).size() <= f[1].size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!Data().Loaded()) __builtin_trap();
  if (size == 0 || size > kMaxInput) return 0;
  const std::uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (flags & 0x03) {
    case 0:
      PrepareAddress(flags, text, false);
      break;
    case 1:
      PrepareAddress(flags, text, true);
      break;
    case 2:
      LookUpCountry(text);
      break;
    default:
      EditElements(flags, text);
      break;
  }
  return 0;
}
