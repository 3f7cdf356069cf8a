#include "sample_stage.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "testing/address_cas_phonetic.h"
#include "testing/ams_dataset.h"
#include "testing/environment.h"
#include "testing/sample_ams.h"
#include "testing/sample_cas.h"
#include "testing/stage_test.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "z4_host_blocks.h"

namespace addressroad {
namespace {

using Tallies = std::map<testkit::StagePerturbation, testkit::StageTally>;

std::string FieldText(const char* field, std::size_t size) {
  const void* end = std::memchr(field, '\0', size);
  std::string text(field, end == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(end) - field));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The last line's city, state and ZIP Code fields: the ZIP Code is its last
// word when that is five digits, the state the two-letter word before it.
void FillLastLine(ZIP4_PARM& parm, const std::string& lastLine) {
  std::vector<std::string> words = testkit::stagedetail::Words(lastLine);
  const std::size_t cityWords = testkit::stagedetail::CityWords(words);
  if (cityWords == 0) {
    Z4HostSetField(parm.ictyi, sizeof parm.ictyi, lastLine.c_str());
    return;
  }
  if (words.size() == cityWords + 2) Z4HostSetField(parm.izipc, sizeof parm.izipc, words.back().c_str());
  Z4HostSetField(parm.istai, sizeof parm.istai, words[cityWords].c_str());
  words.resize(cityWords);
  Z4HostSetField(parm.ictyi, sizeof parm.ictyi, testkit::stagedetail::Join(words).c_str());
}

Tallies RunZemmitt(const std::string& folder, const std::vector<testkit::StageCase>& cases) {
  testkit::LoadedLibrary library(ADDRESS_ROAD_ZEMMITT);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  open.fname = folder.c_str();
  if (library.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open) != 0) {
    throw std::runtime_error("libZemmitt.so did not open");
  }
  auto inquire = library.Function<int(ZIP4_PARM*)>("z4adrinq");
  Tallies tallies;
  for (const testkit::StageCase& c : cases) {
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    Z4HostSetField(parm->iadl1, sizeof parm->iadl1, c.line1.c_str());
    Z4HostSetField(parm->iadl2, sizeof parm->iadl2, c.line2.c_str());
    FillLastLine(*parm, c.lastLine);
    inquire(parm.get());
    std::string zip = FieldText(parm->zipc, sizeof parm->zipc);
    const std::string addOn = FieldText(parm->addon, sizeof parm->addon);
    if (!addOn.empty()) zip += "-" + addOn;
    std::string line = FieldText(parm->dadl1, sizeof parm->dadl1);
    testkit::TallyStageAnswer(c, zip, line, tallies[c.perturbation]);
  }
  library.Function<int()>("z4close")();
  return tallies;
}

Tallies RunTolvane(const std::string& library, const std::string& folder, const std::string& logs,
                   const std::vector<testkit::StageCase>& cases) {
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(std::string("cannot open the library: ") + ::dlerror());
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(handle, "CreateTolvaneSettings"));
  auto createSingle = reinterpret_cast<ITolvaneSingle* (*)(ITolvaneSettings*)>(::dlsym(handle, "CreateTolvaneSingle"));
  ITolvaneSettings* settings = createSettings();
  settings->SetStringProperty(7294, folder.c_str());
  settings->SetBoolProperty(7322, true);
  settings->SetStringProperty(7323, logs.c_str());
  std::unique_ptr<ITolvaneSingle> single(createSingle(settings));
  delete settings;
  if (!single || single->PrepareTask() != 0) throw std::runtime_error("the engine could not be prepared");
  return testkit::RunStageCases(*single, cases);
}

std::size_t PrintTable(const char* engine, const Tallies& tallies, bool showWrong) {
  std::printf("%s on the seeded sample, no DPV data\n", engine);
  std::printf("%-20s %7s %7s %7s %7s %9s\n", "perturbation", "cases", "ZIP+4%", "ZIP5%", "line%", "wrongZ4");
  std::size_t wrong = 0;
  for (const auto& [perturbation, t] : tallies) {
    std::printf("%-20s %7zu %7.1f %7.1f %7.1f %9zu\n", testkit::StagePerturbationName(perturbation), t.cases,
                testkit::StageShare(t.zip4, t.cases), testkit::StageShare(t.zip5, t.cases),
                testkit::StageShare(t.line, t.cases), t.wrongZip4);
    wrong += t.wrongZip4;
  }
  if (showWrong) {
    for (const auto& [perturbation, t] : tallies) {
      for (const std::string& w : t.wrong) std::printf("  %s: %s\n", testkit::StagePerturbationName(perturbation), w.c_str());
    }
  }
  return wrong;
}

}  // namespace

int RunSampleStage(std::size_t perKind, const std::string& tolvaneLibrary, bool showWrong) {
  const testkit::SampleModel model = testkit::GenerateSample(testkit::StageSampleDescription());
  const std::vector<testkit::StageCase> cases = testkit::BuildSampleStageCases(model, perKind);
  testkit::TempDir dir;
  testkit::AddressCas cas = testkit::RenderCasSample(model);
  testkit::UseEnginePhoneticKeys(cas);
  dir.MakeDir("cas");
  dir.WriteFile("cas/Address.cas", testkit::WriteAddressCas(cas).bytes);
  dir.WriteFile("cas/SuiteLink.cas", testkit::WriteSuiteLinkCas(testkit::RenderCasSampleSuiteLink(model)).bytes);
  dir.MakeDir("ams");
  const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "ams/data", testkit::RenderAmsSample(model));
  dir.WriteFile("ams/z4config.dat", testkit::AmsZ4ConfigText(settings));

  const Tallies tolvane = RunTolvane(tolvaneLibrary, dir.Join("cas"), dir.MakeDir("logs"), cases);
  const Tallies zemmitt = RunZemmitt(dir.Join("ams"), cases);
  const std::size_t wrong = PrintTable("libTolvane", tolvane, showWrong) + PrintTable("libZemmitt", zemmitt, showWrong);
  return static_cast<int>(wrong);
}

}  // namespace addressroad
