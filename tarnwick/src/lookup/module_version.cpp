/*
 * Reads product versions and names from module version records and keeps the results until they
 * are forgotten. The library's texts go through a VersionTextCache, whose public calls take the
 * lock and then use the unlocked helpers Reader and Version; the DPV module has a smaller state
 * with its own mutex. Forgetting drops reader and texts together, so the next request starts from
 * a new reader.
 */
#include "lookup/module_version.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "support/version_reader.h"

namespace {

constexpr const char* kLibraryModuleName = "tarnwick.dll";
constexpr const char* kDpvModuleName = "vessek.dll";

struct DpvModuleVersionState {
  std::mutex mutex;
  std::unique_ptr<ver::VersionInformationReader> reader;
  std::string text;
};

DpvModuleVersionState& DpvVersionState() {
  // Made on first use, after the library's other globals, so it goes
  // before them when the library is unloaded.
  static DpvModuleVersionState state;
  return state;
}

}  // namespace

std::string CutProductVersion(const std::string& productVersion) {
  // On an empty string substr(1) would throw std::out_of_range. One character is enough: position
  // 1 then equals the size and the result is empty.
  if (productVersion.empty()) return {};
  const std::size_t n = productVersion.size();
  const std::size_t dot = productVersion.rfind('.');
  const std::size_t length = dot == std::string::npos ? n : n - dot - 1;
  return productVersion.substr(1, length);
}

VersionTextCache::VersionTextCache(std::string moduleName) : moduleName_(std::move(moduleName)) {}

VersionTextCache::~VersionTextCache() = default;

ver::VersionInformationReader& VersionTextCache::Reader() {
  if (reader_ == nullptr) reader_ = std::make_unique<ver::VersionInformationReader>(moduleName_.c_str());
  return *reader_;
}

// The caller must hold mutex_; locking again here would deadlock, since std::mutex is not
// recursive. A missing version is not kept, so it is asked for again, while an empty cut is kept:
// VersionText turns it into null, but CopyVersion copies it as a lone terminator and answers true.
const std::string* VersionTextCache::Version() {
  if (version_ != nullptr) return version_.get();
  const std::string value = Reader().ProductVersion();
  if (value.empty()) return nullptr;
  version_ = std::make_unique<std::string>(CutProductVersion(value));
  return version_.get();
}

bool VersionTextCache::CopyVersion(char* out, std::size_t size) {
  const std::lock_guard<std::mutex> hold(mutex_);
  const std::string* text = Version();
  if (text == nullptr || size == 0) return false;
  // With size 8 at most 7 characters are copied, leaving room for the terminator. Size 0 is
  // refused above because size - 1 would wrap around.
  const std::size_t length = std::min(text->size(), size - 1);
  std::memcpy(out, text->data(), length);
  out[length] = '\0';
  return true;
}

const char* VersionTextCache::VersionText() {
  const std::lock_guard<std::mutex> hold(mutex_);
  const std::string* text = Version();
  return text == nullptr || text->empty() ? nullptr : text->c_str();
}

const char* VersionTextCache::ProductName() {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (productName_ == nullptr) {
    std::string name = Reader().ProductName();
    if (name.empty()) return nullptr;
    productName_ = std::make_unique<std::string>(std::move(name));
  }
  return productName_->c_str();
}

void VersionTextCache::Forget() {
  const std::lock_guard<std::mutex> hold(mutex_);
  reader_.reset();
  version_.reset();
  productName_.reset();
}

VersionTextCache& LibraryVersionTexts() {
  // Made on first use, after the library's other globals, so it goes
  // before them when the library is unloaded.
  static VersionTextCache cache(kLibraryModuleName);
  return cache;
}

const char* LibraryVersionText() { return LibraryVersionTexts().VersionText(); }

void ForgetVersionTexts() { LibraryVersionTexts().Forget(); }

// No size is passed, so out must have room for the whole text and its terminator.
void CopyDpvModuleVersion(char* out) {
  DpvModuleVersionState& state = DpvVersionState();
  const std::lock_guard<std::mutex> hold(state.mutex);
  // The reader, not the text, marks the work as done, so an empty version is not read again on
  // each call.
  if (state.reader == nullptr) {
    state.reader = std::make_unique<ver::VersionInformationReader>(kDpvModuleName);
    state.text = CutProductVersion(state.reader->ProductVersion());
  }
  std::memcpy(out, state.text.c_str(), state.text.size() + 1);
}

void ForgetDpvModuleVersion() {
  DpvModuleVersionState& state = DpvVersionState();
  const std::lock_guard<std::mutex> hold(state.mutex);
  state.reader.reset();
  state.text.clear();
}
