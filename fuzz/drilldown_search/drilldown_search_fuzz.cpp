// Arbitrary addresses through the drill-down over the street corpus: the
// address is parsed as separate fields, then every search runs on it (by
// name in the finance areas, by phonetic key over the readings, first
// letters, finance areas), the street-name variants, the answer from the
// input's ZIP+4 record and the alias forms of the first answer. Nothing may
// crash, read outside its data or run without bound.
//
// The input is a flags byte and then the text, its fields split at the byte
// 0x1D (address line 1, address line 2, last line): bits 0 and 1 the
// matching-logic level, bit 2 the multi-line flag, bit 3 DPV loaded, bit 4
// every candidate DPV-confirmed, bits 5 to 7 the options of the street
// passes (the first of options 3 to 8 they name).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4FileInterface.h"
#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "fuzz_setup.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DPVLookupInterface.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/ReferenceTables.h"
#include "matchinglogic/StreetVariants.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "platform/text.h"
#include "testing/address_cas_phonetic.h"
#include "testing/parser_harness.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

constexpr std::size_t kMaxInput = 2048;
constexpr char kFieldSeparator = '\x1D';

class FuzzDPV : public DF::IDPVLookupInterface {
 public:
  DF::CDPVQuickCheck LookupDPV(const ML::CMatchingInput&, ML::CParsedAddressInterface&, const ML::CAnswerCandidate&,
                               bool) override {
    DF::CDPVQuickCheck check;
    check.confirmed = confirmAll ? 1 : 0;
    return check;
  }
  bool IsDPVLoaded() const override { return loaded; }

  bool loaded = false;
  bool confirmAll = false;
};

// The corpus's files and readers, made once on the first input.
struct FuzzCorpus {
  FuzzCorpus() {
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(40);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    const std::string path = dir.WriteFile("Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    DF::CStringTableFile file(true, false);
    ErrorHandling::CGenericError error;
    file.Open(error, location);
    if (!error.IsError()) AddressMatching::Parsing::CreateSemanticStringTable(file, error);
    file.Close();
    if (!error.IsError()) error = cityState.Open(location);
    if (!error.IsError()) zip4.Open(error, location, false);
    loaded = !error.IsError();
  }

  testkit::TempDir dir;
  DF::CCityStateFileInterface cityState;
  DF::CPlus4FileInterface zip4;
  AddressMatching::Parsing::CTokenListProcessor processor;
  bool loaded = false;
};

FuzzCorpus& Corpus() {
  static FuzzCorpus corpus;
  return corpus;
}

const std::vector<ML::CStreetAbbreviationRow>& ShortForms() {
  static const std::vector<ML::CStreetAbbreviationRow> rows = {
      {62704, "", "MAINE", "ST", "", "", "MAIN", "STREET", "", "100", "199", "B"},
      {62704, "N", "OAK", "AVE", "", "NORTH", "OAK", "AVENUE", "", "", "", ""},
      {62704, "", "QQQQ", "XX", "", "", "MAIN", "STREET", "", "200", "299", "O"}};
  return rows;
}

const std::vector<ML::DPAlternates::DPAltEntry>& Alternates() {
  static const std::vector<ML::DPAlternates::DPAltEntry> rows = {{62704, 1002, "151", "", "MAIN", "ST", ""}};
  return rows;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> pieces = fuzzing::Split(text, kFieldSeparator, 3);
  pieces.resize(3);
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  FuzzCorpus& corpus = Corpus();
  if (!corpus.loaded) return 0;
  const std::uint8_t flags = data[0];
  const std::vector<std::string> fields = SplitFields(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  testkit::ParserHarness harness(corpus.processor, &corpus.cityState);
  testkit::ParserFields input;
  input.line1 = fields[0];
  input.line2 = fields[1];
  input.lastLine = fields[2];
  harness.ParseFields(input);
  auto& parser = harness.Parser();
  DF::CLastLineInfo info;
  parser.CopyLastLineInfoTo(info);

  FuzzDPV dpv;
  dpv.loaded = (flags & 0x08) != 0;
  dpv.confirmAll = (flags & 0x10) != 0;
  ML::CCASSAnswerStack stack;
  ML::CCASSAnswerStack suggestions;
  ML::CDrillDownLogic drill;
  drill.Attach(&corpus.zip4, &dpv);
  drill.SetReferenceTables({ShortForms(), Alternates()});
  drill.parsed = &parser;
  drill.answerStack = &stack;
  drill.suggestionStack = &suggestions;
  drill.lastLine = &info;
  drill.stringTable = AddressMatching::Parsing::GetSemanticStringTable();
  drill.level = flags & 0x03;
  drill.multiLineBlock = (flags & 0x04) != 0 ? 1 : 0;

  ML::CStreetSearchKey key;
  const int option = (flags >> 5) & 0x07;
  if (option >= 1 && option <= 6) key.SetOption(option + 2, true);
  drill.SearchCurrentStreet();
  drill.SearchByFinanceAreas(key);
  drill.SearchByAlternatives(key);
  drill.SearchBySingleLetterAlternatives(key);
  ML::CStreetVariants variants(drill.stringTable);
  variants.TryStreetVariants(drill, parser, &key, info, stack);
  if (!stack.IsEmpty()) {
    ML::CAnswerCandidate first = stack.GetAt(0);
    drill.AddAliasForms(first, false);
  }
  ML::CCASSAnswerStack direct;
  variants.BuildZipPlus4Answer(parser.GetCursor(), fields[0].substr(0, 10), parser, info, direct, &corpus.zip4);
  return 0;
}
