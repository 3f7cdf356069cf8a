#pragma once
// Test surroundings: environment variables set for a scope, the system
// folders (registry, settings files, application data) moved into a
// temporary folder, and shared libraries opened as a host opens them.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/tempdir.h"

namespace testkit {

// Sets (or, with nullopt, removes) an environment variable and restores the
// old state when it goes.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Makes a folder the process's working folder and goes back to the old one
// when it goes; raises std::runtime_error when either change fails.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& folder);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::string old_;
};

// Points the registry, the folder of settings files given by bare name and
// the application data folder at fresh folders below a temporary folder.
class IsolatedSystem {
 public:
  IsolatedSystem();
  const TempDir& root() const { return root_; }
  std::string registryDir() const { return root_.Join("registry"); }
  std::string windowsDir() const { return root_.Join("windows"); }
  std::string appDataDir() const { return root_.Join("appdata"); }

 private:
  TempDir root_;
  ScopedEnv registry_;
  ScopedEnv windows_;
  ScopedEnv appData_;
};

// Points the private temporary folder ($OSTREL_TEMP_DIR) at a folder that
// does not exist yet, below a fresh one (mode 0700) made in /tmp, which is
// sticky and owned by root. The working folder is not used: where the tree
// is checked out, and with which umask, is not ours to choose, and a folder
// others could change refuses a private folder below it.
class PrivateTemp {
 public:
  PrivateTemp();
  const TempDir& root() const { return root_; }
  std::string path() const { return root_.Join("t"); }

 private:
  TempDir root_;
  ScopedEnv env_;
};

// Sends the engine's log to a fresh folder at the given level word ("FATAL",
// "INFO" ...) and reads back what was written. The logger reads its
// configuration through OSTRELLOGINI when it is first used, so a capture
// must exist before anything in the process logs.
class LogCapture {
 public:
  explicit LogCapture(const std::string& level = "INFO");
  // Every line written so far, in the order of the log files' names.
  std::string Text() const;
  // The written lines that contain the text.
  std::vector<std::string> LinesWith(const std::string& text) const;

 private:
  TempDir folder_;
  ScopedEnv source_;
};

// A shared library opened with dlopen, as a host opens it.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& path);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // Address of an exported symbol, or null.
  void* Symbol(const char* name) const;
  template <typename F>
  F* Function(const char* name) const {
    void* p = Symbol(name);
    if (p == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<F*>(p);
  }

 private:
  void* handle_;
};

}  // namespace testkit
