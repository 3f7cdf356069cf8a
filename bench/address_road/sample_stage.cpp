/*
 * Runs one set of stage cases through three address engines and prints a table of results for
 * each. A single generated sample is written out as one data folder per engine, so the tables
 * compare answers to the same addresses. Two engines are driven through the z4 open, inquiry and
 * close functions, the third through its settings and single-address objects. The engines run one
 * after another and printing starts once all have finished, so an engine that fails to open ends
 * the stage by an exception before any table appears.
 */
#include "sample_stage.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/environment.h"
#include "testing/stage_tarnwick.h"
#include "testing/stage_test.h"
#include "testing/stage_z4.h"
#include "testing/tempdir.h"

namespace addressroad {
namespace {

using Tallies = std::map<testkit::StagePerturbation, testkit::StageTally>;

Tallies RunZemmitt(const std::string& folder, const std::vector<testkit::StageCase>& cases) {
  testkit::LoadedLibrary library(ADDRESS_ROAD_ZEMMITT);
  Z4OPEN_PARM open;
  // Every parameter except fname is handed over as zero.
  std::memset(&open, 0, sizeof open);
  open.fname = folder.c_str();
  if (library.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open) != 0) {
    throw std::runtime_error("libZemmitt.so did not open");
  }
  const Tallies tallies = testkit::RunZ4StageCases(library.Function<int(ZIP4_PARM*)>("z4adrinq"), cases);
  // Closing comes while the library object is still in scope, since the function called is looked
  // up in it.
  library.Function<int()>("z4close")();
  return tallies;
}

// tarnwick writes its error logs into the working folder: the run keeps
// them in the sample's folder.
Tallies RunTarnwick(const std::string& directory, const std::string& working,
                    const std::vector<testkit::StageCase>& cases) {
  // Declared before the library, so it is destroyed after it: the working folder stays changed
  // until the library object is gone.
  const testkit::ScopedWorkingDirectory scope(working);
  testkit::LoadedLibrary library(ADDRESS_ROAD_TARNWICK);
  Z4OPEN_PARM open = testkit::StageTarnwickOpenBlock(directory);
  if (library.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open) != 0) {
    throw std::runtime_error("libtarnwick.so did not open");
  }
  const Tallies tallies = testkit::RunZ4StageCases(library.Function<int(ZIP4_PARM*)>("z4adrinq"), cases);
  library.Function<int()>("z4close")();
  return tallies;
}

Tallies RunTolvane(const std::string& library, const std::string& folder, const std::string& logs,
                   const std::vector<testkit::StageCase>& cases) {
  // RTLD_NOW makes an unresolved function fail here and not in the middle of a run. The handle is
  // not closed, so the library's code is still loaded when single is destroyed at the end.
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
  // The null test comes first, so PrepareTask is called only on an object that exists; the cases
  // run only after it returned 0.
  if (!single || single->PrepareTask() != 0) throw std::runtime_error("the engine could not be prepared");
  return testkit::RunStageCases(*single, cases);
}

std::size_t PrintTable(const char* engine, const Tallies& tallies, bool showWrong) {
  // fputs prints the text as it is, so a percent sign in it is not taken for a format.
  std::fputs(testkit::StageTableText(std::string(engine) + " on the seeded sample, no DPV data", tallies).c_str(), stdout);
  // Sums the wrong ZIP+4 codes over the perturbations: tallies of 2, 0 and 3 return 5. showWrong
  // adds the list of cases but does not change the sum.
  std::size_t wrong = 0;
  for (const auto& entry : tallies) wrong += entry.second.wrongZip4;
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
  // The folders of all three engines lie in dir, so it has to outlive their runs.
  testkit::TempDir dir;
  const std::string cas = testkit::WriteStageCasFolder(model, dir, "cas");
  const std::string ams = testkit::WriteStageAmsFolder(model, dir, "ams");
  const std::string directory = testkit::WriteStageTarnwickFolder(model, dir, "tarnwick");
  const Tallies tolvane = RunTolvane(tolvaneLibrary, cas, dir.MakeDir("logs"), cases);
  const Tallies zemmitt = RunZemmitt(ams, cases);
  const Tallies tarnwick = RunTarnwick(directory, dir.MakeDir("tarnwick-work"), cases);
  const std::size_t wrong = PrintTable("libTolvane", tolvane, showWrong) + PrintTable("libZemmitt", zemmitt, showWrong) +
                            PrintTable("libtarnwick", tarnwick, showWrong);
  // Zero means no engine gave a wrong ZIP+4. A failed run is reported by an exception, not by this
  // value.
  return static_cast<int>(wrong);
}

}  // namespace addressroad
