// The extension's class is built with the extension itself; until then the
// factory makes no object and answers E_OUTOFMEMORY.
#include "server/extension_factory.h"

namespace plenzor {

IUnknown* NewPlenzorPropSheetExt() { return nullptr; }

}  // namespace plenzor
