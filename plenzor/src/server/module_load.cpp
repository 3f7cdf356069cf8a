#include "server/module_load.h"

#include "server/com_server.h"
#include "server/extension_factory.h"
#include "settings/printer_settings.h"
#include "sheet/prop_sheet_ext.h"

namespace plenzor {

void LoadPlenzorModule(const std::string& moduleFileName) {
  ComServer().SetServerFileName(moduleFileName);
  BindSpoolerEntries();
  LoadPropSheetExtUnit(moduleFileName);
  CreatePlenzorFactory();
}

void UnloadPlenzorModule() {
  ComServer().ClearFactories();
  UnloadPropSheetExtUnit();
  UnbindSpoolerEntries();
}

}  // namespace plenzor
