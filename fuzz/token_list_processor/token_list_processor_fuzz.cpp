// Arbitrary address lines through the token-list processor over the sample
// dictionary: tokenizing, the delivery-line parse with its form and street
// rules (general, military and Puerto Rico paths), the short parse, the
// letter/digit split, the last-line split, the unit-line parse and the line
// classification. Every line must end in readings (or none) without a crash,
// a read outside its data or an endless rule.
//
// The input is a flags byte and then the line: bit 0 the military path, bit
// 1 the Puerto Rico path, bit 2 keeps hyphenated primaries, bit 3 skips the
// trailing pair test, bit 4 line mode 1, bit 5 a delivery line with a unit,
// bit 6 the unit-line-first flag, bit 7 the state and ZIP texts of the last
// line (IL 62701).

#include <cstddef>
#include <cstdint>
#include <string>

#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/sample_dictionary.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;

// Loads the sample dictionary once as the process-wide table.
bool LoadTable() {
  const testkit::WrittenAddressCas written = testkit::WriteStringTableFile(testkit::SampleDictionary(), true);
  const testkit::TempDir dir;
  const std::string path = dir.WriteFile("StringTable.cas", written.bytes);
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  DF::CStringTableFile file(false, true);
  ErrorHandling::CGenericError error;
  if (!file.Open(error, location).IsError()) P::CreateSemanticStringTable(file, error);
  file.Close();
  return P::GetSemanticStringTable() != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = LoadTable();
  if (!loaded || size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);

  P::CTokenRuleOptions options;
  options.militaryForms = (flags & 0x01) != 0;
  options.alternativeForms = (flags & 0x02) != 0;
  options.keepHyphenatedPrimary = (flags & 0x04) != 0;
  options.noTrailingPairTest = (flags & 0x08) != 0;
  options.lineMode = (flags & 0x10) != 0 ? 1 : 0;
  if ((flags & 0x80) != 0) {
    options.cityText = "SPRINGFIELD";
    options.stateText = "IL";
    options.zipText = "62701";
  }

  P::CTokenListProcessor processor;
  P::CPhoneticTokenGroup group;
  processor.Tokenize(line, group);

  P::CParseCandidateList delivery;
  processor.ParseDeliveryLine(options, group, delivery);
  for (int i = 0; i < delivery.Count(); ++i) {
    const P::CParseCandidate& c = delivery.AtRef(i);
    c.GetStreetKeyList();
    c.GetStreetPhoneticKey();
    c.GetRouteBoxText();
    c.primaryNumber.Format();
  }
  P::CParseCandidateList second;
  processor.ParseLine(options, group, second);

  P::CLastLineParts parts;
  processor.ParseLastLine(group, parts);
  parts.GetCityText();
  parts.GetStateText();
  parts.GetRemainderText();

  P::CParseCandidate unitLine;
  unitLine.unitLineFirst = (flags & 0x40) != 0 ? 1 : 0;
  processor.ParseUnitLine(options, group, unitLine, (flags & 0x20) != 0);

  int lineType = 0;
  processor.ClassifyLine(line, lineType);
  processor.GetListCode(group.GetAvailableTokens(), flags & 1);
  return 0;
}
