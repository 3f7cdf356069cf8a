/*
 * Joins the registry root and the library's key into one path to open a sub-key there, and reads
 * the working folder.
 */
#include "support/environment_helpers.h"

#include <unistd.h>

#include <climits>

#include "platform/registry.h"
#include "support/registry_location.h"

std::shared_ptr<w32::RegistryKey> OpenCompanyRegistryKey(const std::string& subKey) {
  const std::string path = std::string(RegistryRoot) + std::string(CompanyKey);
  auto key = std::make_shared<w32::RegistryKey>(path, 0, platform::registry::LocalMachine());
  key->OpenSubKey(subKey);
  return key;
}

std::string CurrentDirectoryText() {
  // A folder path that does not fit PATH_MAX bytes with its NUL gives the empty text.
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string();
}
