// Arbitrary records through the matching module's per-record driver over the
// street corpus with its DPV, eLOT and RDI data: an address block or a set of
// fields, and the preferences that steer the pipeline (LOT numbers and RDI
// flags always asked for). Nothing may crash, read outside
// its data, raise out of the driver or run without bound.
//
// The input is two flag bytes and then the text. First byte: bit 0 the text
// is an address block (its lines separated by "\r\n" as written), else
// fields split at the byte 0x1D (address line 1, address line 2, last line,
// firm, urbanization, city, state, ZIP Code); bits 1 and 2 the address-input
// preference; bit 3 the suggestion list; bit 4 the first line forced as
// primary; bit 5 geocoding asked for; bit 6 DPV off; bit 7 aliases not kept.
// Second byte: bits 0 and 1 the matching-logic level, bits 2 and 3 the
// casing, bits 4 to 7 the release code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "datafiles/DataFileInfo.h"
#include "parsing/MatchingPrefs.h"
#include "testing/corpus_folder.h"
#include "testing/corpus_lot_rdi.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

constexpr std::size_t kMaxInput = 2048;
constexpr char kFieldSeparator = '\x1D';
constexpr std::size_t kFieldCount = 8;

// ELot.cas and the RDI filters of the corpus written beside its other files
// and opened; false when either fails.
bool PipelineFuzzOpenLotAndRdi(const testkit::CorpusFolder& files, ML::CMatchingModule& module) {
  namespace FileIDs = DataFileInfo::FileIDs;
  testkit::WriteCorpusLotAndRdi(files.files, "data", files.corpus, {"627041002"});
  return !module.InitDataFileByType(files.Location(""), FileIDs::ELot).IsError() &&
         !module.InitDataFileByType(files.Location(""), FileIDs::Rdi).IsError();
}

// The corpus's Address.cas, DPV.cas, ELot.cas and RDI filters, opened by one
// module on the first input.
struct PipelineFuzzData {
  testkit::CorpusFolder files{40};
  ML::CMatchingModule module;
  bool loaded = files.Open(module) && PipelineFuzzOpenLotAndRdi(files, module);
};

PipelineFuzzData& FuzzData() {
  static PipelineFuzzData data;
  return data;
}

std::vector<std::string> PipelineFuzzFields(const std::string& text) {
  std::vector<std::string> pieces = fuzzing::Split(text, kFieldSeparator, kFieldCount);
  pieces.resize(kFieldCount);
  return pieces;
}

ML::CMatchingInput PipelineFuzzInput(bool block, const std::string& text) {
  ML::CMatchingInput input;
  if (block) {
    input.AddressBlock = text;
    return input;
  }
  const std::vector<std::string> f = PipelineFuzzFields(text);
  input.AddressLine1 = f[0];
  input.AddressLine2 = f[1];
  input.LastLine = f[2];
  input.Business = f[3];
  input.Urbanization = f[4];
  input.City = f[5];
  input.State = f[6];
  input.ZipCode = f[7];
  return input;
}

ML::CMatchingPrefs PipelineFuzzPrefs(std::uint8_t a, std::uint8_t b, bool block) {
  ML::CMatchingPrefs prefs;
  prefs.addressBlock = block;
  prefs.addressBlockOption = block;
  prefs.ADDRESS_INPUT_PREFERENCE = (a >> 1) % 3;
  prefs.suggestionListRequested = (a & 0x08) != 0;
  prefs.ForceAddressline1AsPrimaryOutput = (a & 0x10) != 0;
  prefs.geocodingRequested = (a & 0x20) != 0;
  prefs.lotRequested = true;
  prefs.rdiRequested = true;
  prefs.dpvEnabled = (a & 0x40) == 0;
  prefs.KEEP_ALIAS_ADDRESS = (a & 0x80) == 0;
  prefs.SetMatchingLogicLevel(b & 0x03);
  prefs.SetCasing((b >> 2) & 0x03);
  return prefs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > kMaxInput) return 0;
  PipelineFuzzData& fuzz = FuzzData();
  if (!fuzz.loaded) return 0;
  const bool block = (data[0] & 0x01) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const ML::CMatchingPrefs prefs = PipelineFuzzPrefs(data[0], data[1], block);
  ML::CMatchingOutput output;
  fuzz.module.ProcessRecord(PipelineFuzzInput(block, text), static_cast<unsigned>(data[1] >> 4), prefs, output);
  return 0;
}
