#pragma once
// The printers known to the machine. Linux has no print spooler the engine
// asks, so the list and the default printer are kept here and set by the
// host's set-up (or by tests); both start empty.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Names of the local and connected printers, in order.
std::vector<std::string> InstalledPrinters();
void SetInstalledPrinters(std::vector<std::string> names);

// The default printer's name; none when it has not been set.
std::optional<std::string> DefaultPrinter();
void SetDefaultPrinter(std::optional<std::string> name);

}  // namespace platform
