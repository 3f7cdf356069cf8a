/*
 * Builds the ordered list of load steps and has it run. The module's path is kept in a static
 * string, since the step functions take no arguments and read it from there.
 */
#include "server/module_load.h"

#include <cstdlib>
#include <vector>

#include "platform/process.h"
#include "plenzor/modules/load_steps.h"
#include "plenzor/webservices/services.h"
#include "server/com_server.h"
#include "server/extension_factory.h"
#include "settings/printer_settings.h"
#include "sheet/prop_sheet_ext.h"

namespace plenzor {

namespace {

std::string& ServerFile() {
  static std::string file;
  return file;
}

void SetServerFile() { ComServer().SetServerFileName(ServerFile()); }
void LoadExtensionUnit() { LoadPropSheetExtUnit(ServerFile()); }
void ClearFactories() { ComServer().ClearFactories(); }

std::vector<shared::LoadStep> ModuleSteps() {
  std::vector<shared::LoadStep> steps(shared::SharedModuleSteps().begin(), shared::SharedModuleSteps().end());
  steps.push_back({"web-service declarations", ws::RegisterServiceModules, ws::UnregisterServiceModules});
  // Nothing to undo: the next load simply overwrites the path.
  steps.push_back({"server file", SetServerFile, nullptr});
  steps.push_back({"spooler entry points", BindSpoolerEntries, UnbindSpoolerEntries});
  steps.push_back({"extension unit", LoadExtensionUnit, UnloadPropSheetExtUnit});
  // Last in the list, so the factory is added after the steps for the server's path and the
  // extension unit.
  steps.push_back({"class factory", CreatePlenzorFactory, ClearFactories});
  return steps;
}

}  // namespace

void LoadPlenzorModule(const std::string& moduleFileName, const std::string& executablePath) {
  // Must be set before the steps run, as two of them read it.
  ServerFile() = moduleFileName;
  shared::RunLoadSteps(ModuleSteps(), executablePath);
}

void LoadPlenzorModule(const std::string& moduleFileName) {
  LoadPlenzorModule(moduleFileName, platform::ExecutablePath());
}

void UnloadPlenzorModule() noexcept { shared::RunUnloadSteps(); }

}  // namespace plenzor
