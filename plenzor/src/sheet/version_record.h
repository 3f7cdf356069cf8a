#pragma once
// The module's own version record.

#include <string>

#include "platform/version_resource.h"

namespace plenzor {

const platform::VersionResource& PlenzorVersionRecord();
// Registers the record under the module's file path.
void RegisterPlenzorVersionRecord(const std::string& moduleFile);

}  // namespace plenzor
