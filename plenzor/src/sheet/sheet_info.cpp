/*
 * Counts the holders of a sheet record; the last release closes its printer and frees its values.
 */
#include "sheet/sheet_info.h"

namespace plenzor {

void AddRefSheetInfo(TPlenzorPropSheetInfo* info) { ++info->RefCount; }

void ReleaseSheetInfo(TPlenzorPropSheetInfo* info) {
  if (--info->RefCount != 0) return;
  if (info->Printer != nullptr) platform::ClosePrinter(info->Printer);
  FreeConfigValues(info->ConfigValues);
  delete info;
}

}  // namespace plenzor
