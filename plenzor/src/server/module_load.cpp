#include "server/module_load.h"

#include "server/com_server.h"
#include "server/extension_factory.h"
#include "settings/printer_settings.h"

namespace plenzor {

void LoadPlenzorModule(const std::string& moduleFileName) {
  ComServer().SetServerFileName(moduleFileName);
  BindSpoolerEntries();
  CreatePlenzorFactory();
}

void UnloadPlenzorModule() {
  ComServer().ClearFactories();
  UnbindSpoolerEntries();
}

}  // namespace plenzor
