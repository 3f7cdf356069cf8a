#include "plenzor/modules/load_steps.h"

#include "plenzor/modules/bound_functions.h"
#include "plenzor/modules/file_utils.h"
#include "plenzor/modules/host_process.h"
#include "plenzor/modules/load_state.h"
#include "plenzor/modules/path_utils.h"
#include "plenzor/modules/product_key.h"
#include "plenzor/modules/reference_lists.h"
#include "plenzor/modules/shared_services.h"
#include "plenzor/modules/words.h"

namespace plenzor::shared {

namespace {

std::vector<LoadStep>& Loaded() {
  static std::vector<LoadStep> loaded;
  return loaded;
}

void LoadLinked() {
  RegisterLinkedModules();
  LoadBoundFunctions();
}

void UnloadLinked() {
  UnloadBoundFunctions();
  UnregisterLinkedModules();
}

const LoadStep kSharedSteps[] = {
    {"identity", ResetIdentity, ResetIdentity},
    {"path utilities", LoadPathUtils, UnloadPathUtils},
    {"file utilities", LoadFileUtils, UnloadFileUtils},
    {"bound system functions", LoadLinked, UnloadLinked},
    {"runtime state", LoadRuntimeState, UnloadRuntimeState},
    {"state names", LoadStateNames, UnloadStateNames},
    {"address vocabulary", LoadVocabulary, UnloadVocabulary},
    {"product key", LoadProductKey, UnloadProductKey},
    {"shared services", LoadSharedServices, UnloadSharedServices},
};

}  // namespace

std::span<const LoadStep> SharedModuleSteps() { return kSharedSteps; }

void RunLoadSteps(const std::vector<LoadStep>& steps, const std::string& executablePath) {
  SetHostExecutable(executablePath);
  try {
    for (const LoadStep& step : steps) {
      step.load();
      Loaded().push_back(step);
    }
  } catch (...) {
    RunUnloadSteps();
    throw;
  }
}

void RunUnloadSteps() {
  std::vector<LoadStep>& loaded = Loaded();
  while (!loaded.empty()) {
    const LoadStep step = loaded.back();
    loaded.pop_back();
    if (step.unload) step.unload();
  }
  std::vector<LoadStep>().swap(loaded);
  SetHostExecutable({});
}

std::vector<std::string> LoadedStepNames() {
  std::vector<std::string> names;
  for (const LoadStep& step : Loaded()) names.emplace_back(step.name);
  return names;
}

}  // namespace plenzor::shared
