/*
 * Changes the process's surroundings in constructors and puts them back in destructors. The
 * classes that redirect a folder hold a temporary folder declared before their variables, so it
 * exists when the variables are set and outlives them. Environment and working folder belong to
 * the whole process, and each guard restores what it found, so guards on the same setting must end
 * in reverse order.
 */
#include "testing/environment.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testkit {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // Copied before the change, which may invalidate the pointer. A variable that was not set leaves
  // old_ without a value, so the destructor removes it rather than setting it to an empty text.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder) {
  // With a null buffer getcwd allocates one of the needed size, which has to be freed here.
  char* old = ::getcwd(nullptr, 0);
  if (old == nullptr) throw std::runtime_error("the working folder cannot be read");
  old_ = old;
  std::free(old);
  if (::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot work in " + folder);
}

// A destructor cannot report the failure; the next case's own change would.
ScopedWorkingDirectory::~ScopedWorkingDirectory() { (void)::chdir(old_.c_str()); }

IsolatedSystem::IsolatedSystem()
    : registry_("OSTREL_REGISTRY_DIR", root_.MakeDir("registry")),
      windows_("OSTREL_WINDOWS_DIR", root_.MakeDir("windows")),
      appData_("OSTREL_COMMON_APPDATA_DIR", root_.MakeDir("appdata")) {}

PrivateTemp::PrivateTemp() : root_("/tmp"), env_("OSTREL_TEMP_DIR", root_.Join("t")) {}

LogCapture::LogCapture(const std::string& level)
    : source_("OSTRELLOGINI", folder_.Join("logging.ini")) {
  // The variable names logging.ini already, but the file is written only now, so nothing may log
  // before this constructor is done.
  folder_.MakeDir("logs");
  folder_.WriteFile("logging.ini", "[Logging]\nLogDirectory=" + folder_.Join("logs") + "\nLogLevel=" + level +
                                       "\nLogRotationFrequency=0\n");
}

std::string LogCapture::Text() const {
  std::vector<std::string> names = ListDir(folder_.Join("logs"));
  std::sort(names.begin(), names.end());
  std::string text;
  for (const auto& name : names) text += ReadFile(folder_.Join("logs/" + name));
  return text;
}

std::vector<std::string> LogCapture::LinesWith(const std::string& text) const {
  std::vector<std::string> lines;
  std::istringstream all(Text());
  for (std::string line; std::getline(all, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(text) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and RTLD_LOCAL keeps
// the library's symbols from resolving those of libraries loaded after it.
LoadedLibrary::LoadedLibrary(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    // Read once and kept, because dlerror clears its message when it is called.
    const char* why = ::dlerror();
    throw std::runtime_error("cannot load " + path + ": " + (why != nullptr ? why : "?"));
  }
}

// Addresses got from Symbol or Function must not be used after this, as dlclose may unmap the
// library.
LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* LoadedLibrary::Symbol(const char* name) const { return ::dlsym(handle_, name); }

}  // namespace testkit
