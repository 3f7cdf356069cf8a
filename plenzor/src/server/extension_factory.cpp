/*
 * Registers the extension class as a property-sheet handler of a shell file class and puts its
 * factory into the server. The base factory supplies the CLSID entries; the override here adds the
 * shell's handler key and the entry in the list of approved extensions.
 */
#include "server/extension_factory.h"

#include "settings/registry_helpers.h"

namespace plenzor {

namespace reg = platform::registry;

TJevraPropertySheetExtFactory::TJevraPropertySheetExtFactory(TComClass comClass, const CLSID& classId,
                                                             const std::string& description,
                                                             const std::string& fileClass)
    : TComObjectFactory(comClass, classId, "", description, TClassInstancing::MultiInstance,
                        TThreadingModel::Apartment),
      FileClass(fileClass) {}

void TJevraPropertySheetExtFactory::UpdateRegistry(bool doRegister) {
  // Comes first in both directions; if it throws, the entries below are left as they were.
  TComObjectFactory::UpdateRegistry(doRegister);
  const std::string classId = platform::GuidToString(ClassID());
  const std::string handlers = FileClass + "\\shellex\\PropertySheetHandlers";
  const std::string handlerKey = handlers + "\\" + Description();
  if (doRegister) {
    // The key is named by the description and holds the class id; the approved list has them the
    // other way round, with the id as value name.
    CreateRegKey(reg::ClassesRoot(), handlerKey, "", classId);
    WriteRegString(reg::LocalMachine(), kApprovedExtensionsPath, classId, Description());
    return;
  }
  DeleteRegValue(reg::LocalMachine(), kApprovedExtensionsPath, classId);
  // Each delete takes one key only when nothing is left below it, so the
  // shared parents stay while another handler is registered.
  DeleteRegKey(reg::ClassesRoot(), handlerKey);
  DeleteRegKey(reg::ClassesRoot(), handlers);
  DeleteRegKey(reg::ClassesRoot(), FileClass + "\\shellex");
}

void CreatePlenzorFactory() {
  if (ComServer().FindFactory(CLSID_PlenzorPropSheetExt) != nullptr) return;  // there is only one
  ComServer().AddFactory(std::make_unique<TJevraPropertySheetExtFactory>(
      &NewPlenzorPropSheetExt, CLSID_PlenzorPropSheetExt, kPlenzorClassDescription, kPrintersFileClass));
}

}  // namespace plenzor
