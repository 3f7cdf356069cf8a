#pragma once
// The per-printer record that the extension object and its page share, and
// the values of the page's configuration items.

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/printer_config.h"
#include "platform/window.h"
#include "platform/spooler.h"

namespace plenzor {

constexpr std::uint8_t kModelListsActive = 0x01;
constexpr std::uint8_t kConfigListsActive = 0x02;

struct TPlenzorPropSheetInfo {
  std::uint8_t ActiveLists = 0;
  platform::HPRINTER Printer = nullptr;
  std::uint8_t PrinterType = 0;
  std::uint8_t BypassType = 0;
  TJevraPrinterConfigValueInfo* ConfigValues[kConfigItemCount] = {};
  TJevraPrinterConfigValueInfo* CurrentConfig = nullptr;
  bool ReadOnly = false;
  platform::HWND Window = nullptr;
  std::int32_t RefCount = 0;
  std::string FriendlyName;
  std::vector<unsigned char> DriverInfo;  // level-3 driver information; empty when not read
  bool TypeChanged = false;
};

void AddRefSheetInfo(TPlenzorPropSheetInfo* info);
// Drops a reference; the last one closes the printer and frees the record.
void ReleaseSheetInfo(TPlenzorPropSheetInfo* info);

}  // namespace plenzor
