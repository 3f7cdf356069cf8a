#pragma once
// What happens when the module is loaded into a host and when it goes.

#include <string>

namespace plenzor {

// Prepares the module's state in order: the server's file path, the
// spooler's entry points, the class factory.
void LoadPlenzorModule(const std::string& moduleFileName);
// Releases what LoadPlenzorModule prepared, in reverse order.
void UnloadPlenzorModule();

}  // namespace plenzor
