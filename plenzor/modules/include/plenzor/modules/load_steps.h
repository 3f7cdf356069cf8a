#pragma once
// The one ordered list of steps that prepare the library's state when it is
// loaded; unloading runs the unload steps of those that ran, in reverse.

#include <span>
#include <string>
#include <vector>

namespace plenzor::shared {

struct LoadStep {
  const char* name;
  void (*load)();
  void (*unload)();  // may be null
};

// The shared modules' steps, in dependency order.
std::span<const LoadStep> SharedModuleSteps();

// Runs the steps in order after taking the host executable's path; a load
// that is still in place is unloaded first. A step that raises stops the
// sequence; the steps that ran are unloaded again and the error goes to the
// caller.
void RunLoadSteps(const std::vector<LoadStep>& steps, const std::string& executablePath);
// Unloads every step that ran, last first. A step that raises is reported on
// the error output and the others still run. Safe to call again.
void RunUnloadSteps() noexcept;
// Names of the steps loaded now, in load order.
std::vector<std::string> LoadedStepNames();

}  // namespace plenzor::shared
