#pragma once
// The addressing-printer settings, kept in the printer's own data below the
// key "Jevra Software" (or, in the older scheme, as values named
// "Jevra Software\<name>"), with a machine-wide key of the same value names
// as the fallback. Failures answer false and leave the system error number
// as the thread's last error.

#include <cstdint>
#include <string>

#include "platform/modules.h"
#include "platform/spooler.h"
#include "settings/registry_helpers.h"

namespace plenzor {

using platform::HPRINTER;

inline constexpr const char* kSettingsKey = "Jevra Software";
inline constexpr const char* kMachineSettingsPath = "System\\CurrentControlSet\\Control\\Print\\Jevra Software";
inline constexpr const char* kPrinterTypeValue = "Printer Type";
inline constexpr const char* kBarWidthCompensationValue = "BarWidthCompensation";
inline constexpr const char* kCompressed9LpiValue = "Compressed9LPI";

// The spooler entries looked up by name in "winspool.drv"; null when absent.
struct TSpoolerEntries {
  platform::HMODULE Library = nullptr;
  platform::DeletePrinterDataFn DeletePrinterDataA = nullptr;
  platform::DeletePrinterDataExFn DeletePrinterDataExA = nullptr;
  platform::DeletePrinterKeyFn DeletePrinterKeyA = nullptr;
  platform::EnumPrinterDataExFn EnumPrinterDataExA = nullptr;
  platform::GetDefaultPrinterFn GetDefaultPrinterA = nullptr;
  platform::GetPrinterDataExFn GetPrinterDataExA = nullptr;
  platform::SetDefaultPrinterFn SetDefaultPrinterA = nullptr;
  platform::SetPrinterDataExFn SetPrinterDataExA = nullptr;
};

// The bound entries; bound on first use when nothing bound them before.
const TSpoolerEntries& SpoolerEntries();
// Loads "winspool.drv" and binds the entries (on the NT platform only;
// elsewhere all stay null). Binding again first frees the earlier binding.
void BindSpoolerEntries();
// Frees the library; every entry is null afterwards.
void UnbindSpoolerEntries();

bool ReadPrinterSetting(HPRINTER printer, const std::string& name, TValueKind kind, TSettingValue* value);
bool ReadMachineSetting(const std::string& name, TValueKind kind, TSettingValue* value);
// Without a printer the machine-wide key is written.
bool WritePrinterSetting(HPRINTER printer, const std::string& name, const TSettingValue& value);
bool WriteMachineSetting(const std::string& name, const TSettingValue& value);
// True once the value is gone (or, with no deleting call bound, written
// empty); an emptied key "Jevra Software" is removed too.
bool DeletePrinterSetting(HPRINTER printer, const std::string& name);
// The stored model's row of the catalogue; 0 when missing or unknown.
bool ReadPrinterType(HPRINTER printer, std::uint8_t* row);
// Row 0 deletes "Printer Type"; any other row stores the row's type name.
bool WritePrinterType(HPRINTER printer, std::uint8_t row);

}  // namespace plenzor
