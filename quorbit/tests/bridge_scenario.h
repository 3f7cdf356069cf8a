#pragma once
// One scenario of the bridge as a host meets it: a temporary folder holding
// a copy of libQuorbit.so and the fake engine libraries the scenario names,
// the copy opened as a host opens it, and the fakes' records of their calls.
// Each copy is a library of its own, so a process can run several
// scenarios one after another (or side by side).

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/environment.h"
#include "testing/tempdir.h"

namespace quorbittest {

// The library files a scenario puts into its folder: the bridge and any of
// the fakes (empty: that engine is missing).
struct ScenarioFiles {
  std::string bridge;
  std::string tolvane;
  std::string moravex;
};

class BridgeScenario {
 public:
  // Without recordToFile the fakes keep their record in memory only.
  explicit BridgeScenario(const ScenarioFiles& files, bool recordToFile = true) {
    namespace fs = std::filesystem;
    fs::copy_file(files.bridge, folder_.Join("libQuorbit.so"));
    if (!files.tolvane.empty()) fs::copy_file(files.tolvane, folder_.Join("libTolvane.so"));
    if (!files.moravex.empty()) fs::copy_file(files.moravex, folder_.Join("libMoravex.so"));
    // The fakes append every call to this file too, also while they unload.
    std::optional<std::string> logFile;
    if (recordToFile) logFile = folder_.Join("calls.log");
    logEnv_ = std::make_unique<testkit::ScopedEnv>("QUORBIT_FAKE_LOG", logFile);
    bridge_.emplace(folder_.Join("libQuorbit.so"));
    tolvaneControl_ = ControlOf("libTolvane.so");
    moravexControl_ = ControlOf("libMoravex.so");
  }
  ~BridgeScenario() { Unload(); }
  BridgeScenario(const BridgeScenario&) = delete;
  BridgeScenario& operator=(const BridgeScenario&) = delete;

  const testkit::TempDir& folder() const { return folder_; }

  // An export of the bridge; throws when it is missing.
  template <typename F>
  F* Export(const char* name) const {
    if (!bridge_) throw std::runtime_error(std::string("missing export ") + name);
    return bridge_->Function<F>(name);
  }
  // False once the bridge is unloaded.
  bool HasExport(const char* name) const { return bridge_ && bridge_->Symbol(name) != nullptr; }

  // The calls each fake recorded, one a line ("tolvane: settings#1 made").
  std::vector<std::string> TolvaneCalls() const { return Lines(Control(tolvaneControl_, "calls")); }
  std::vector<std::string> MoravexCalls() const { return Lines(Control(moravexControl_, "calls")); }
  void ClearCalls() const {
    Control(tolvaneControl_, "clear");
    Control(moravexControl_, "clear");
  }
  // Scripts a fake's answer ("batch=null", "date=01/02/2025", "load=7" ...).
  void ScriptTolvane(const std::string& line) const { Control(tolvaneControl_, line); }
  void ScriptMoravex(const std::string& line) const { Control(moravexControl_, line); }
  bool TolvaneLoaded() const { return tolvaneControl_ != nullptr; }
  bool MoravexLoaded() const { return moravexControl_ != nullptr; }

  // Unloads the bridge (and with it the fakes); the file record stays.
  void Unload() {
    bridge_.reset();
    tolvaneControl_ = moravexControl_ = nullptr;
  }
  std::vector<std::string> FileRecord() const { return Lines(testkit::ReadFile(folder_.Join("calls.log"))); }

 private:
  using ControlFunction = const char* (*)(const char*);

  // The control function of a fake the bridge loaded, or null when the
  // bridge did not load it.
  ControlFunction ControlOf(const char* fileName) const {
    void* handle = ::dlopen(folder_.Join(fileName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    auto control = reinterpret_cast<ControlFunction>(::dlsym(handle, "FakeEngineControl"));
    ::dlclose(handle);  // the bridge keeps it loaded
    return control;
  }
  static std::string Control(ControlFunction control, const std::string& request) {
    return control == nullptr ? std::string() : std::string(control(request.c_str()));
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testkit::TempDir folder_;
  std::unique_ptr<testkit::ScopedEnv> logEnv_;
  std::optional<testkit::LoadedLibrary> bridge_;
  ControlFunction tolvaneControl_ = nullptr;
  ControlFunction moravexControl_ = nullptr;
};

}  // namespace quorbittest
