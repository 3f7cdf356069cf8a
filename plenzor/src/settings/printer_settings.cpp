/*
 * Reads, writes and deletes a printer's named settings through the Windows spooler. A setting may
 * lie in one of two schemes: under the key kSettingsKey, reached by the spooler's Ex functions, or
 * as a flat name with the key joined in front, reached by the older calls. The newer functions are
 * looked up at run time, and a null pointer sends reads and writes to the older scheme. Reads try
 * the key first, writes move a value to it where they can, and deletes address both. The printer
 * type is stored as the catalogue's type name, not as a row number.
 */
#include "settings/printer_settings.h"

#include <vector>

#include "catalogue/printer_models.h"
#include "platform/errors.h"
#include "platform/system_version.h"

namespace plenzor {

namespace reg = platform::registry;
using platform::DWORD;

namespace {

constexpr const char* kSpoolerLibrary = "winspool.drv";

struct TSpoolerBinding {
  bool bound = false;
  TSpoolerEntries entries;
};

TSpoolerBinding& Binding() {
  static TSpoolerBinding binding;
  return binding;
}

std::string FlatName(const std::string& name) { return std::string(kSettingsKey) + "\\" + name; }

// One read of a setting through the key-based call or the flat one.
DWORD GetSettingData(HPRINTER printer, bool underKey, const std::string& name, DWORD* type, std::uint8_t* data,
                     DWORD size, DWORD* needed) {
  const TSpoolerEntries& spooler = SpoolerEntries();
  if (underKey && spooler.GetPrinterDataExA != nullptr) {
    return spooler.GetPrinterDataExA(printer, kSettingsKey, name.c_str(), type, data, size, needed);
  }
  return platform::GetPrinterData(printer, FlatName(name).c_str(), type, data, size, needed);
}

// The size query counts as answered when the data is merely too large for
// no buffer at all.
bool SizeKnown(DWORD rc) {
  // For a failed query on NT the thread's last error decides, not rc, so no other call may come
  // between the query and this test.
  return rc == platform::ERROR_SUCCESS ||
         (platform::IsWindowsNT() && platform::GetLastError() == platform::ERROR_MORE_DATA);
}

// Reads and converts the value once its size is known.
bool ReadSettingData(HPRINTER printer, bool underKey, const std::string& name, DWORD size, TValueKind kind,
                     TSettingValue* value) {
  std::vector<std::uint8_t> data(size);
  DWORD type = 0;
  DWORD read = 0;
  const DWORD rc = GetSettingData(printer, underKey, name, &type, data.data(), size, &read);
  if (!CheckWin32(rc)) return false;
  // The count read back can be below the size asked for and is then what gets converted; it is
  // also capped, so the conversion is never told of more bytes than the buffer has.
  return ConvertRegData(type, data.data(), read < size ? read : size, kind, value);
}

// A delete's result: the value is gone when it was deleted or never there.
bool Gone(DWORD rc) { return rc == platform::ERROR_SUCCESS || rc == platform::ERROR_FILE_NOT_FOUND; }

// Removes the key "Jevra Software" once no value is left in it.
void RemoveEmptySettingsKey(HPRINTER printer) {
  const TSpoolerEntries& spooler = SpoolerEntries();
  if (spooler.DeletePrinterKeyA == nullptr || spooler.EnumPrinterDataExA == nullptr) return;
  DWORD needed = 0;
  DWORD count = 0;
  // A query without a buffer succeeds only when there is nothing to return, so a key that still
  // holds values fails this test and stays.
  if (spooler.EnumPrinterDataExA(printer, kSettingsKey, nullptr, 0, &needed, &count) == platform::ERROR_SUCCESS &&
      count == 0) {
    spooler.DeletePrinterKeyA(printer, kSettingsKey);
  }
}

}  // namespace

const TSpoolerEntries& SpoolerEntries() {
  // Binds on first use, so a call made before the load step or after an unbind still works.
  if (!Binding().bound) BindSpoolerEntries();
  return Binding().entries;
}

void BindSpoolerEntries() {
  UnbindSpoolerEntries();
  TSpoolerBinding& binding = Binding();
  // Set before the early returns below, so that a failed load is not tried again on each call. The
  // entries then stay null.
  binding.bound = true;
  if (!platform::IsWindowsNT()) return;
  TSpoolerEntries& entries = binding.entries;
  entries.Library = platform::LoadLibrary(kSpoolerLibrary);
  if (entries.Library == nullptr) return;
  using platform::GetProcAddressAs;
  entries.DeletePrinterDataA = GetProcAddressAs<platform::DeletePrinterDataFn>(entries.Library, "DeletePrinterDataA");
  entries.DeletePrinterDataExA =
      GetProcAddressAs<platform::DeletePrinterDataExFn>(entries.Library, "DeletePrinterDataExA");
  entries.DeletePrinterKeyA = GetProcAddressAs<platform::DeletePrinterKeyFn>(entries.Library, "DeletePrinterKeyA");
  entries.EnumPrinterDataExA = GetProcAddressAs<platform::EnumPrinterDataExFn>(entries.Library, "EnumPrinterDataExA");
  entries.GetDefaultPrinterA = GetProcAddressAs<platform::GetDefaultPrinterFn>(entries.Library, "GetDefaultPrinterA");
  entries.GetPrinterDataExA = GetProcAddressAs<platform::GetPrinterDataExFn>(entries.Library, "GetPrinterDataExA");
  entries.SetDefaultPrinterA = GetProcAddressAs<platform::SetDefaultPrinterFn>(entries.Library, "SetDefaultPrinterA");
  entries.SetPrinterDataExA = GetProcAddressAs<platform::SetPrinterDataExFn>(entries.Library, "SetPrinterDataExA");
}

void UnbindSpoolerEntries() {
  TSpoolerBinding& binding = Binding();
  if (binding.entries.Library != nullptr) platform::FreeLibrary(binding.entries.Library);
  // The pointers lead into the freed library and must not outlive it.
  binding.entries = TSpoolerEntries{};
  binding.bound = false;
}

bool ReadPrinterSetting(HPRINTER printer, const std::string& name, TValueKind kind, TSettingValue* value) {
  bool underKey = true;
  for (;;) {
    DWORD type = 0;
    DWORD needed = 0;
    const DWORD rc = GetSettingData(printer, underKey, name, &type, nullptr, 0, &needed);
    if (SizeKnown(rc)) return ReadSettingData(printer, underKey, name, needed, kind, value);
    // Taken at most once, as underKey is false from then on; the loop therefore ends after two
    // size queries at the latest.
    if (underKey && platform::GetLastError() == platform::ERROR_FILE_NOT_FOUND) {
      underKey = false;  // try the older scheme
      continue;
    }
    return false;
  }
}

bool ReadMachineSetting(const std::string& name, TValueKind kind, TSettingValue* value) {
  HKEY key = nullptr;
  if (!OpenRegKey(reg::LocalMachine(), kMachineSettingsPath, reg::KEY_QUERY_VALUE, &key)) return false;
  const bool read = ReadRegVariant(key, name, kind, value);
  reg::CloseKey(key);
  return read;
}

bool WritePrinterSetting(HPRINTER printer, const std::string& name, const TSettingValue& value) {
  if (printer == nullptr) return WriteMachineSetting(name, value);
  const TRegistryForm form = RegistryFormOf(value);
  const auto size = static_cast<DWORD>(form.data.size());
  const TSpoolerEntries& spooler = SpoolerEntries();
  // Both functions are required: a new value stored while the old one cannot be deleted could
  // leave two copies of the setting.
  if (spooler.SetPrinterDataExA != nullptr && spooler.DeletePrinterDataA != nullptr) {
    const DWORD rc = spooler.SetPrinterDataExA(printer, kSettingsKey, name.c_str(), form.type, form.data.data(), size);
    if (!CheckWin32(rc)) return false;
    // The older scheme's value goes only once the new one is stored.
    spooler.DeletePrinterDataA(printer, FlatName(name).c_str());
    // Deleting an old value that was never there may leave an error behind, though the write
    // succeeded.
    platform::SetLastError(platform::ERROR_SUCCESS);
    return true;
  }
  return CheckWin32(platform::SetPrinterData(printer, FlatName(name).c_str(), form.type, form.data.data(), size));
}

bool WriteMachineSetting(const std::string& name, const TSettingValue& value) {
  HKEY key = nullptr;
  if (!CheckWin32(reg::CreateKey(reg::LocalMachine(), kMachineSettingsPath, reg::KEY_SET_VALUE, &key))) return false;
  const bool written = WriteRegVariant(key, name, value);
  reg::CloseKey(key);
  return written;
}

bool DeletePrinterSetting(HPRINTER printer, const std::string& name) {
  const TSpoolerEntries& spooler = SpoolerEntries();
  // The first failure is the one reported. If the key's delete finds nothing and the flat one is
  // refused with error 5, the result is false and the last error is 5.
  DWORD failure = platform::ERROR_SUCCESS;
  if (spooler.DeletePrinterDataExA != nullptr) {
    const DWORD rc = spooler.DeletePrinterDataExA(printer, kSettingsKey, name.c_str());
    if (!Gone(rc)) failure = rc;
  }
  // With no function to delete the flat value, an empty string is written over it.
  if (spooler.DeletePrinterDataA != nullptr) {
    const DWORD rc = spooler.DeletePrinterDataA(printer, FlatName(name).c_str());
    if (!Gone(rc) && failure == platform::ERROR_SUCCESS) failure = rc;
  } else if (!WritePrinterSetting(printer, name, std::string()) && failure == platform::ERROR_SUCCESS) {
    failure = platform::GetLastError();
  }
  RemoveEmptySettingsKey(printer);
  platform::SetLastError(failure);
  return failure == platform::ERROR_SUCCESS;
}

bool ReadPrinterType(HPRINTER printer, std::uint8_t* row) {
  TSettingValue value;
  std::string name;
  // A failed read leaves the name empty, which gives row 0, as does a name the catalogue lacks.
  if (ReadPrinterSetting(printer, kPrinterTypeValue, TValueKind::String, &value)) name = std::get<std::string>(value);
  *row = PrinterIndexOf(name, false);
  return true;
}

bool WritePrinterType(HPRINTER printer, std::uint8_t row) {
  // Row 0 means no model, so the setting is removed instead of storing a name.
  if (row == 0) return DeletePrinterSetting(printer, kPrinterTypeValue);
  return WritePrinterSetting(printer, kPrinterTypeValue, PrinterName(row, false));
}

}  // namespace plenzor
