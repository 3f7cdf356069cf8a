/*
 * Runs the start and stop routines of the modules as an ordered list of steps. RunLoadSteps
 * records each step once its load returns, and RunUnloadSteps takes the records from the back, so
 * steps are undone in reverse order. The host path is set before the first step and cleared after
 * the last unload. A step that throws while loading makes the earlier steps unload before the
 * exception goes on to the caller.
 */
#include "plenzor/modules/load_steps.h"

#include <cstdio>
#include <exception>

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

// Runs one unload step; a failure is written to the error output and the
// remaining steps still run.
void UnloadOne(const LoadStep& step) noexcept {
  if (step.unload == nullptr) return;
  try {
    step.unload();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Plenzor: unloading \"%s\" failed: %s\n", step.name, error.what());
  } catch (...) {
    std::fprintf(stderr, "Plenzor: unloading \"%s\" failed\n", step.name);
  }
}

// Reverse of LoadLinked: the functions bound last go first, while the modules are still
// registered.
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
  // Loading again starts from a clean state: what the earlier load prepared
  // goes first, so no step runs twice over its own state.
  RunUnloadSteps();
  // Has to follow RunUnloadSteps, which clears the path.
  SetHostExecutable(executablePath);
  try {
    for (const LoadStep& step : steps) {
      step.load();
      // Recorded after the load returns, so the unload of a step whose own load threw is not run.
      Loaded().push_back(step);
    }
  } catch (...) {
    RunUnloadSteps();
    throw;
  }
}

void RunUnloadSteps() noexcept {
  std::vector<LoadStep>& loaded = Loaded();
  while (!loaded.empty()) {
    const LoadStep step = loaded.back();
    // Removed before its unload runs, so the list never offers the same record twice.
    loaded.pop_back();
    UnloadOne(step);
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
