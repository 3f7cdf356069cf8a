/*
 * Reads the product versions of two modules, cuts them and keeps the texts for later calls. One
 * shared state holds both readers and texts, and its mutex is held for the whole of each access.
 * The library text is kept for good once found, while the DPV text can be dropped and read again.
 */
#include "engine/module_version.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "misc/version_reader.h"

namespace {

struct ModuleVersionState {
  std::mutex mutex;
  std::unique_ptr<ver::VersionInformationReader> libraryReader;
  std::unique_ptr<std::string> libraryText;
  std::unique_ptr<ver::VersionInformationReader> dpvModuleReader;
  std::string dpvModuleText;
};

ModuleVersionState& VersionState() {
  // Made on first use, after the library's other globals, so it goes
  // before them when the library is unloaded.
  static ModuleVersionState state;
  return state;
}

}  // namespace

std::string CutProductVersion(const std::string& productVersion) {
  // substr at index 1 would throw on an empty value; on a single character it gives an empty text.
  if (productVersion.empty()) return {};
  const std::size_t n = productVersion.size();
  const std::size_t dot = productVersion.rfind('.');
  const std::size_t length = dot == std::string::npos ? n : n - dot - 1;
  return productVersion.substr(1, length);
}

// The pointer stays good after the lock is released because a stored text is never replaced. An
// empty text is not stored, so the next call asks the same reader again.
const char* LibraryVersionText() {
  ModuleVersionState& state = VersionState();
  const std::lock_guard<std::mutex> hold(state.mutex);
  if (state.libraryText != nullptr) return state.libraryText->c_str();
  if (state.libraryReader == nullptr) state.libraryReader = std::make_unique<ver::VersionInformationReader>("tarnwick.dll");
  std::string text = CutProductVersion(state.libraryReader->ProductVersion());
  if (text.empty()) return nullptr;
  state.libraryText = std::make_unique<std::string>(std::move(text));
  return state.libraryText->c_str();
}

// The caller must provide room for the text and its terminator; an empty text writes the
// terminator alone.
void CopyDpvModuleVersion(char* out) {
  ModuleVersionState& state = VersionState();
  const std::lock_guard<std::mutex> hold(state.mutex);
  // The reader's presence marks the text as read, so an empty text is kept as well and not asked
  // for again.
  if (state.dpvModuleReader == nullptr) {
    state.dpvModuleReader = std::make_unique<ver::VersionInformationReader>("vessek.dll");
    state.dpvModuleText = CutProductVersion(state.dpvModuleReader->ProductVersion());
  }
  std::memcpy(out, state.dpvModuleText.c_str(), state.dpvModuleText.size() + 1);
}

void ForgetDpvModuleVersion() {
  ModuleVersionState& state = VersionState();
  const std::lock_guard<std::mutex> hold(state.mutex);
  // Dropping the reader is what makes the next copy read again.
  state.dpvModuleReader.reset();
  state.dpvModuleText.clear();
}
