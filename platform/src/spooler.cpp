/*
 * Provides the Windows printer calls on top of the registry and the system's printer list.
 * OpenPrinter yields a handle holding the printer's name, record path and granted access; the
 * calls for single values build a key path from that record and go through ReadData, WriteData or
 * DeleteData. Changes made through a handle need PRINTER_ACCESS_ADMINISTER, and opening with that
 * access also writes the printer's record. RegisterSpoolerModule makes some of the functions
 * available by name.
 */
#include "platform/spooler.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/modules.h"
#include "platform/printers.h"
#include "platform/registry.h"
#include "platform/system_version.h"
#include "platform/text.h"
#include "spooler_entries.h"

namespace platform {

// What an HPRINTER points to. OpenPrinter allocates it and ClosePrinter deletes it, so a handle
// must not be used after closing. access stays as granted at opening, and later calls check it
// there.
struct PrinterObject {
  std::string name;
  std::string record;  // the record's path below HKEY_LOCAL_MACHINE
  DWORD access = 0;
};

namespace {

namespace reg = registry;

constexpr const char* kPrintersPath = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr const char* kDriverValue = "Printer Driver";
constexpr const char* kDataKey = "PrinterDriverData";
constexpr const char* kEnvironment = "Windows x64";
constexpr DWORD kDriverVersion = 3;
constexpr DWORD ERROR_INVALID_LEVEL = 124;
constexpr DWORD ERROR_UNKNOWN_PRINTER_DRIVER = 1797;

// Read only while a printer is being opened; handles that already have administer access keep it.
std::atomic<bool> adminRefused{false};
std::atomic<int> openPrinters{0};

// For functions that return the error code itself: the same code goes to SetLastError, so success
// resets the last error too.
DWORD Done(DWORD rc) {
  SetLastError(rc);
  return rc;
}

BOOL Fail(DWORD rc) {
  SetLastError(rc);
  return 0;
}

// The path of the printer's data, or of a key in it.
std::string DataPath(const PrinterObject& printer, const char* keyName = nullptr) {
  std::string path = printer.record + "\\" + kDataKey;
  if (keyName != nullptr) path += std::string("\\") + keyName;
  return path;
}

bool IsSystemPrinter(const std::string& name) {
  for (const std::string& printer : InstalledPrinters()) {
    if (EqualsNoCaseAscii(printer, name)) return true;
  }
  return false;
}

bool RecordExists(const std::string& record) {
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::LocalMachine(), record, reg::KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  reg::CloseKey(key);
  return true;
}

std::optional<std::string> RecordedDriver(const std::string& record) {
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::LocalMachine(), record, reg::KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  std::string driver;
  const DWORD rc = reg::QueryStringValue(key, kDriverValue, &driver, 1024);
  reg::CloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return driver;
}

// Writes the record's driver value and makes its data key: what opening a
// printer for administration needs.
DWORD WriteRecord(const std::string& record, const std::string& driver) {
  reg::Key key = nullptr;
  DWORD rc = reg::CreateKey(reg::LocalMachine(), record, reg::KEY_ALL_ACCESS, &key);
  if (rc != ERROR_SUCCESS) return rc;
  rc = reg::SetStringValue(key, kDriverValue, driver);
  reg::Key data = nullptr;
  // The data key is made only after the driver value was stored; data stays null when this step is
  // skipped, hence the check before closing.
  if (rc == ERROR_SUCCESS) rc = reg::CreateKey(key, kDataKey, reg::KEY_ALL_ACCESS, &data);
  if (data != nullptr) reg::CloseKey(data);
  reg::CloseKey(key);
  return rc;
}

// The recorded driver wins over the make and model the system reports, so a driver set through
// RecordPrinter stays in force.
std::optional<std::string> DriverOf(const PrinterObject& printer) {
  if (auto driver = RecordedDriver(printer.record)) return driver;
  return PrinterMakeAndModel(printer.name);
}

bool Valid(HPRINTER printer) { return printer != nullptr; }

// Reads a value of a data key into the caller's buffer.
DWORD ReadData(const std::string& path, const char* valueName, DWORD* type, std::uint8_t* data, DWORD size,
               DWORD* needed) {
  if (valueName == nullptr || needed == nullptr) return Done(ERROR_INVALID_PARAMETER);
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return Done(ERROR_FILE_NOT_FOUND);
  }
  DWORD valueType = 0;
  DWORD valueSize = 0;
  // The first query fetches only type and size, so both reach the caller even when the buffer
  // turns out too small.
  DWORD rc = reg::QueryValue(key, valueName, &valueType, nullptr, &valueSize);
  if (rc == ERROR_SUCCESS) {
    *needed = valueSize;
    if (type != nullptr) *type = valueType;
    // Off Windows NT, asking with no buffer and size 0 succeeds; on NT the same call gets
    // ERROR_MORE_DATA. Either way needed already holds the size. For a 12-byte value, a buffer of
    // 8 gives ERROR_MORE_DATA on both.
    if (data == nullptr && size == 0 && !IsWindowsNT()) {
      rc = ERROR_SUCCESS;  // the size alone was asked for
    } else if (data == nullptr || size < valueSize) {
      rc = ERROR_MORE_DATA;
    } else {
      DWORD read = size;
      rc = reg::QueryValue(key, valueName, nullptr, data, &read);
    }
  }
  reg::CloseKey(key);
  return Done(rc);
}

// Access is checked on the handle before the registry is touched. A missing key is created, so the
// first value under a new key name needs no separate step.
DWORD WriteData(const PrinterObject& printer, const std::string& path, const char* valueName, DWORD type,
                const std::uint8_t* data, DWORD size) {
  if (valueName == nullptr) return Done(ERROR_INVALID_PARAMETER);
  if ((printer.access & PRINTER_ACCESS_ADMINISTER) == 0) return Done(ERROR_ACCESS_DENIED);
  reg::Key key = nullptr;
  DWORD rc = reg::CreateKey(reg::LocalMachine(), path, reg::KEY_ALL_ACCESS, &key);
  if (rc != ERROR_SUCCESS) return Done(rc);
  rc = reg::SetValue(key, valueName, type, data, size);
  reg::CloseKey(key);
  return Done(rc);
}

DWORD DeleteData(const PrinterObject& printer, const std::string& path, const char* valueName) {
  if (valueName == nullptr) return Done(ERROR_INVALID_PARAMETER);
  if ((printer.access & PRINTER_ACCESS_ADMINISTER) == 0) return Done(ERROR_ACCESS_DENIED);
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return Done(ERROR_FILE_NOT_FOUND);
  }
  const DWORD rc = reg::DeleteValue(key, valueName);
  reg::CloseKey(key);
  return Done(rc);
}

// Deletes a key below HKEY_LOCAL_MACHINE with everything below it.
DWORD DeleteTree(const std::string& path) {
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::LocalMachine(), path, reg::KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return ERROR_FILE_NOT_FOUND;
  }
  // The names are gathered before anything is deleted, because deleting during the enumeration
  // would shift the indexes and skip keys.
  std::vector<std::string> children;
  std::string child;
  for (std::uint32_t i = 0; reg::EnumKey(key, i, &child) == ERROR_SUCCESS; ++i) children.push_back(child);
  reg::CloseKey(key);
  for (const std::string& name : children) {
    // Children go before their parent: for a key K with a child C, K\C is deleted first. The first
    // failure stops the walk, and keys already deleted stay deleted.
    const DWORD rc = DeleteTree(path + "\\" + name);
    if (rc != ERROR_SUCCESS) return rc;
  }
  return reg::DeleteKey(reg::LocalMachine(), path);
}

struct EnumeratedValue {
  std::string name;
  DWORD type;
  std::string data;
};

// Lays the values out as the records followed by their names and data.
void FillEnumBuffer(const std::vector<EnumeratedValue>& values, std::uint8_t* buffer) {
  auto* records = reinterpret_cast<PRINTER_ENUM_VALUESA*>(buffer);
  // The names and data start right behind the last record. The buffer must hold the total computed
  // by EnumPrinterDataEx, since no size is checked here.
  std::uint8_t* next = buffer + values.size() * sizeof(PRINTER_ENUM_VALUESA);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const EnumeratedValue& value = values[i];
    PRINTER_ENUM_VALUESA& record = records[i];
    // The pointers lead into the caller's own buffer, so they are good only while it stays in
    // place. The name's length includes its terminator; the data's is its plain size.
    record.pValueName = reinterpret_cast<char*>(next);
    std::memcpy(next, value.name.c_str(), value.name.size() + 1);
    record.cbValueName = static_cast<DWORD>(value.name.size() + 1);
    next += value.name.size() + 1;
    record.dwType = value.type;
    record.pData = next;
    record.cbData = static_cast<DWORD>(value.data.size());
    std::memcpy(next, value.data.data(), value.data.size());
    next += value.data.size();
  }
}

}  // namespace

// A backslash separates registry keys, so a share name would otherwise split into several levels.
// Replacing it keeps the record a single key: \\srv\lab becomes ,,srv,lab.
std::string PrinterRecordPath(const std::string& printerName) {
  std::string name = printerName;
  for (char& c : name) {
    if (c == '\\') c = ',';
  }
  return kPrintersPath + name;
}

DWORD RecordPrinter(const std::string& printerName, const std::string& driverName) {
  if (printerName.empty()) return Done(ERROR_INVALID_PRINTER_NAME);
  return Done(WriteRecord(PrinterRecordPath(printerName), driverName));
}

void SetPrinterAdminRefused(bool refused) { adminRefused = refused; }

int OpenPrinterCount() { return openPrinters; }

// Accepts a printer that has a record or that the system lists. Without a requested access the
// handle gets PRINTER_ACCESS_USE. Opening to administer also writes the record, so a printer known
// only to the system has one afterwards.
BOOL OpenPrinter(const char* printerName, HPRINTER* printer, PRINTER_DEFAULTSA* defaults) {
  if (printer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  if (printerName == nullptr || *printerName == '\0') return Fail(ERROR_INVALID_PRINTER_NAME);
  const std::string name = printerName;
  const std::string record = PrinterRecordPath(name);
  const bool recorded = RecordExists(record);
  if (!recorded && !IsSystemPrinter(name)) return Fail(ERROR_INVALID_PRINTER_NAME);
  const DWORD access =
      defaults != nullptr && defaults->DesiredAccess != 0 ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
  // Held by a unique_ptr so the failing returns below free it; release hands it to the caller.
  auto opened = std::make_unique<PrinterObject>(PrinterObject{name, record, access});
  if ((access & PRINTER_ACCESS_ADMINISTER) != 0) {
    if (adminRefused) return Fail(ERROR_ACCESS_DENIED);
    const std::optional<std::string> driver = DriverOf(*opened);
    // With no known driver an empty name is recorded. A failure of whatever kind reaches the
    // caller as ERROR_ACCESS_DENIED.
    if (WriteRecord(record, driver.value_or(std::string())) != ERROR_SUCCESS) return Fail(ERROR_ACCESS_DENIED);
  }
  *printer = opened.release();
  ++openPrinters;
  SetLastError(ERROR_SUCCESS);
  return 1;
}

BOOL ClosePrinter(HPRINTER printer) {
  if (!Valid(printer)) return Fail(ERROR_INVALID_HANDLE);
  delete printer;
  --openPrinters;
  SetLastError(ERROR_SUCCESS);
  return 1;
}

// Answers level 3 only. needed is set before the size check, so a first call without a buffer
// learns the size and a second gets the data.
BOOL GetPrinterDriver(HPRINTER printer, const char* environment, DWORD level, std::uint8_t* buffer, DWORD size,
                      DWORD* needed) {
  if (!Valid(printer)) return Fail(ERROR_INVALID_HANDLE);
  if (needed == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (level != 3) return Fail(ERROR_INVALID_LEVEL);
  (void)environment;  // one environment only
  const std::optional<std::string> driver = DriverOf(*printer);
  if (!driver) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  // The record, then the name, the environment and one empty text that the
  // file fields share (doubly ended, as the dependent files' list needs).
  const std::size_t total = sizeof(DRIVER_INFO_3A) + driver->size() + 1 + std::strlen(kEnvironment) + 1 + 2;
  *needed = static_cast<DWORD>(total);
  // For a driver named Laser the texts take 6 + 12 + 2 = 20 bytes after the record: the name and
  // the environment with their terminators, then the shared empty text.
  if (buffer == nullptr || size < total) return Fail(ERROR_INSUFFICIENT_BUFFER);
  char* text = reinterpret_cast<char*>(buffer + sizeof(DRIVER_INFO_3A));
  DRIVER_INFO_3A info{};
  info.cVersion = kDriverVersion;
  info.pName = text;
  std::memcpy(text, driver->c_str(), driver->size() + 1);
  text += driver->size() + 1;
  info.pEnvironment = text;
  std::memcpy(text, kEnvironment, std::strlen(kEnvironment) + 1);
  text += std::strlen(kEnvironment) + 1;
  text[0] = '\0';
  text[1] = '\0';
  info.pDriverPath = info.pDataFile = info.pConfigFile = info.pHelpFile = text;
  info.pDependentFiles = info.pMonitorName = info.pDefaultDataType = text;
  // The record is built in a local and copied as bytes, so buffer needs no particular alignment
  // here.
  std::memcpy(buffer, &info, sizeof(info));
  SetLastError(ERROR_SUCCESS);
  return 1;
}

DWORD GetPrinterData(HPRINTER printer, const char* valueName, DWORD* type, std::uint8_t* data, DWORD size,
                     DWORD* needed) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  // With no key name the path is the data key itself; the Ex variants require a name and work on a
  // key inside it.
  return ReadData(DataPath(*printer), valueName, type, data, size, needed);
}

DWORD SetPrinterData(HPRINTER printer, const char* valueName, DWORD type, const std::uint8_t* data, DWORD size) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  return WriteData(*printer, DataPath(*printer), valueName, type, data, size);
}

DWORD DeletePrinterData(HPRINTER printer, const char* valueName) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  return DeleteData(*printer, DataPath(*printer), valueName);
}

DWORD GetPrinterDataEx(HPRINTER printer, const char* keyName, const char* valueName, DWORD* type, std::uint8_t* data,
                       DWORD size, DWORD* needed) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  if (keyName == nullptr || *keyName == '\0') return Done(ERROR_INVALID_PARAMETER);
  return ReadData(DataPath(*printer, keyName), valueName, type, data, size, needed);
}

DWORD SetPrinterDataEx(HPRINTER printer, const char* keyName, const char* valueName, DWORD type,
                       const std::uint8_t* data, DWORD size) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  if (keyName == nullptr || *keyName == '\0') return Done(ERROR_INVALID_PARAMETER);
  return WriteData(*printer, DataPath(*printer, keyName), valueName, type, data, size);
}

DWORD DeletePrinterDataEx(HPRINTER printer, const char* keyName, const char* valueName) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  if (keyName == nullptr || *keyName == '\0') return Done(ERROR_INVALID_PARAMETER);
  return DeleteData(*printer, DataPath(*printer, keyName), valueName);
}

DWORD DeletePrinterKey(HPRINTER printer, const char* keyName) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  if (keyName == nullptr || *keyName == '\0') return Done(ERROR_INVALID_PARAMETER);
  if ((printer->access & PRINTER_ACCESS_ADMINISTER) == 0) return Done(ERROR_ACCESS_DENIED);
  return Done(DeleteTree(DataPath(*printer, keyName)));
}

// Returns the values of one key in a single buffer. needed is set before the size check, while
// returned stays 0 unless the call succeeds. A key without values succeeds with needed 0, even
// with a null buffer.
DWORD EnumPrinterDataEx(HPRINTER printer, const char* keyName, std::uint8_t* buffer, DWORD size, DWORD* needed,
                        DWORD* returned) {
  if (!Valid(printer)) return Done(ERROR_INVALID_HANDLE);
  if (keyName == nullptr || *keyName == '\0' || needed == nullptr || returned == nullptr) {
    return Done(ERROR_INVALID_PARAMETER);
  }
  *returned = 0;
  reg::Key key = nullptr;
  if (reg::OpenKey(reg::LocalMachine(), DataPath(*printer, keyName), reg::KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return Done(ERROR_FILE_NOT_FOUND);
  }
  std::vector<EnumeratedValue> values;
  EnumeratedValue value;
  for (std::uint32_t i = 0; reg::EnumValue(key, i, &value.name, &value.type, &value.data) == ERROR_SUCCESS; ++i) {
    values.push_back(value);
  }
  reg::CloseKey(key);
  std::size_t total = values.size() * sizeof(PRINTER_ENUM_VALUESA);
  // Must agree with what FillEnumBuffer writes: a value named Tray with 4 data bytes adds 5 + 4 =
  // 9 bytes behind the records.
  for (const EnumeratedValue& v : values) total += v.name.size() + 1 + v.data.size();
  *needed = static_cast<DWORD>(total);
  if (total > size || (total > 0 && buffer == nullptr)) return Done(ERROR_MORE_DATA);
  if (!values.empty()) FillEnumBuffer(values, buffer);
  *returned = static_cast<DWORD>(values.size());
  return Done(ERROR_SUCCESS);
}

// size carries the capacity in and the needed length out, terminator included: a name of 3
// characters needs 4, and a capacity of 3 fails with size set to 4.
BOOL GetDefaultPrinter(char* buffer, DWORD* size) {
  if (size == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const std::optional<std::string> name = DefaultPrinter();
  if (!name) return Fail(ERROR_FILE_NOT_FOUND);
  const auto wanted = static_cast<DWORD>(name->size() + 1);
  if (buffer == nullptr || *size < wanted) {
    *size = wanted;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, name->c_str(), wanted);
  *size = wanted;
  SetLastError(ERROR_SUCCESS);
  return 1;
}

// Changing the default is not supported: a call fails and alters nothing.
BOOL SetDefaultPrinter(const char*) { return Fail(ERROR_INVALID_FUNCTION); }

// The names carry the A suffix that the ANSI exports have in Windows. OpenPrinter, ClosePrinter
// and GetPrinterDriver have no entry here.
std::vector<ModuleEntry> SpoolerModuleEntries() {
  return {
      EntryOf("DeletePrinterDataA", &DeletePrinterData), EntryOf("DeletePrinterDataExA", &DeletePrinterDataEx),
      EntryOf("DeletePrinterKeyA", &DeletePrinterKey),   EntryOf("EnumPrinterDataExA", &EnumPrinterDataEx),
      EntryOf("GetDefaultPrinterA", &GetDefaultPrinter), EntryOf("GetPrinterDataExA", &GetPrinterDataEx),
      EntryOf("SetDefaultPrinterA", &SetDefaultPrinter), EntryOf("SetPrinterDataExA", &SetPrinterDataEx),
  };
}

void RegisterSpoolerModule() { RegisterModule(kSpoolerModuleName, SpoolerModuleEntries()); }

}  // namespace platform
