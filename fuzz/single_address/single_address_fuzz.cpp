// Arbitrary host input through the single-address task over the street
// corpus with its DPV data: the fields a host writes, the check or the
// candidate lookups, and every field read back by record id. Nothing may
// crash, read outside its data or raise out of the task.
//
// The input is one flag byte and then the text. Flag bits: 0 the text is an
// address block, else fields split at the byte 0x1D (address line 1,
// address line 2, last line, firm, urbanization, city, state, ZIP Code,
// primary number, street name, PMB); 1 the candidate search and match run
// too; 2 the composed lines are asked for with the retry; 3 geocoding is
// asked for; 4 DPV is off; bits 5-7 the unit output (refused above 2).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "generalcode/ConfigurationBuilder.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/environment.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"
#include "ussingle/USSingleImp.h"

namespace {

using USImplementation::SingleSwitch;
using USImplementation::SingleText;

constexpr std::size_t kSingleFuzzMaxInput = 2048;
constexpr char kSingleFuzzSeparator = '\x1D';

const SingleText kSingleFuzzFields[] = {
    SingleText::AddressLine1, SingleText::AddressLine2, SingleText::LastLine,      SingleText::Business,
    SingleText::Urbanization, SingleText::City,         SingleText::State,         SingleText::ZipCode,
    SingleText::PrimaryNumber, SingleText::StreetName,  SingleText::PMBInfo};

// The corpus written once and one task prepared over it.
struct SingleFuzzData {
  SingleFuzzData() {
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(40);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    const std::string folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(corpus)).bytes);
    prepared = Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "SingleFuzz") &&
               task.PrepareTask() == 0;
  }

  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  USImplementation::USSingleImp task;
  bool prepared = false;
};

SingleFuzzData& SingleFuzz() {
  static SingleFuzzData data;
  return data;
}

void SingleFuzzFill(USImplementation::USSingleImp& task, bool block, const std::string& text) {
  task.ClearFields();
  if (block) {
    task.SetText(SingleText::AddressBlock, text);
    return;
  }
  std::size_t start = 0;
  for (SingleText field : kSingleFuzzFields) {
    const std::size_t end = text.find(kSingleFuzzSeparator, start);
    task.SetText(field, text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kSingleFuzzMaxInput) return 0;
  SingleFuzzData& fuzz = SingleFuzz();
  if (!fuzz.prepared) return 0;
  USImplementation::USSingleImp& task = fuzz.task;
  const std::uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  task.SetSwitch(SingleSwitch::UseGeocode, (flags & 0x08) != 0);
  task.SetSwitch(SingleSwitch::UseDPV, (flags & 0x10) == 0);
  task.Prefs().SetUnitOutput(flags >> 5);
  SingleFuzzFill(task, (flags & 0x01) != 0, text);
  task.CheckAddress();
  if ((flags & 0x02) != 0) {
    task.SearchCandidates();
    task.RunCandidateMatch();
  }
  std::string line1, line2, lastLine;
  task.GetAddressLines((flags & 0x04) != 0, line1, line2, lastLine);
  std::size_t total = line1.size() + line2.size() + lastLine.size() + task.GetAddressLine().size();
  for (int id = 0; id < 640; ++id) total += task.GetFieldValue(id).size();
  total += static_cast<std::size_t>(task.GetCountyNumber() & 1);
  total += task.GetResultText(true).size();
  return total == 0 ? 0 : 0;
}
