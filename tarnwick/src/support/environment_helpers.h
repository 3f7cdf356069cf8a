#pragma once
// The library's registry key and the process's working folder.

#include <memory>
#include <string>

#include "support/registry_key.h"

// The key SOFTWARE\Dunmere below HKEY_LOCAL_MACHINE, opened for reading and
// writing (created when missing), then its sub-key (also created). Its path
// holds two backslashes before the sub-key's name, which the registry reads
// as one. The key comes back whether or not it opened; a key that did not
// open answers every read with false.
std::shared_ptr<w32::RegistryKey> OpenCompanyRegistryKey(const std::string& subKey);

// The process's current folder; empty when it cannot be read.
std::string CurrentDirectoryText();
