#pragma once
// The print spooler: printers opened by name, their driver and their data.
// A printer is one that the print system offers (its driver is the
// destination's make and model) or one a host recorded with RecordPrinter.
// Its record lives where Windows keeps it, in the registry key
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers\<name>
// (a "\" of the name becomes ","): the value "Printer Driver", and the key
// "PrinterDriverData" holding the printer's data, flat names as its values
// and the keys of the key-based calls as its subkeys.
//
// Every call leaves its result (0 or the error number) as the thread's last
// error. The module "winspool.drv" of the module table carries the eight
// entries that are looked up by name (see RegisterSpoolerModule).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/window.h"

namespace platform {

struct PrinterObject;
using HPRINTER = PrinterObject*;
using DWORD = std::uint32_t;

constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x4;
constexpr DWORD PRINTER_ACCESS_USE = 0x8;

struct PRINTER_DEFAULTSA {
  char* pDatatype = nullptr;
  void* pDevMode = nullptr;
  DWORD DesiredAccess = 0;
};

// Driver information at level 3, as GetPrinterDriver lays it out in the
// caller's buffer (the texts follow the record).
struct DRIVER_INFO_3A {
  DWORD cVersion;
  char* pName;
  char* pEnvironment;
  char* pDriverPath;
  char* pDataFile;
  char* pConfigFile;
  char* pHelpFile;
  char* pDependentFiles;
  char* pMonitorName;
  char* pDefaultDataType;
};

// The registry path of a printer's record below HKEY_LOCAL_MACHINE.
std::string PrinterRecordPath(const std::string& printerName);

// Records a printer (its record with "Printer Driver" = driver); an existing
// record keeps its data. Returns 0 or the error number.
DWORD RecordPrinter(const std::string& printerName, const std::string& driverName);

// Opens a printer. Administration rights need a record that can be written
// (it is made for a printer of the print system when missing): otherwise
// ERROR_ACCESS_DENIED. Unknown name: ERROR_INVALID_PRINTER_NAME.
BOOL OpenPrinter(const char* printerName, HPRINTER* printer, PRINTER_DEFAULTSA* defaults);
BOOL ClosePrinter(HPRINTER printer);
// Handles opened and not yet closed, in this copy of the layer.
int OpenPrinterCount();

// While set, opening any printer for administration fails with
// ERROR_ACCESS_DENIED, as for a user without the right.
void SetPrinterAdminRefused(bool refused);

// Driver information; only level 3 and the default environment (null) are
// known. With a buffer too small: false, ERROR_INSUFFICIENT_BUFFER and the
// size needed.
BOOL GetPrinterDriver(HPRINTER printer, const char* environment, DWORD level, std::uint8_t* buffer, DWORD size,
                      DWORD* needed);

// Flat printer data. With a buffer too small (or none): ERROR_MORE_DATA and
// the size needed. Off the NT platform a query without a buffer and of size
// 0 answers 0 with the size needed, which is what readers there look for.
DWORD GetPrinterData(HPRINTER printer, const char* valueName, DWORD* type, std::uint8_t* data, DWORD size,
                     DWORD* needed);
DWORD SetPrinterData(HPRINTER printer, const char* valueName, DWORD type, const std::uint8_t* data, DWORD size);
DWORD DeletePrinterData(HPRINTER printer, const char* valueName);

// Printer data below a key.
DWORD GetPrinterDataEx(HPRINTER printer, const char* keyName, const char* valueName, DWORD* type, std::uint8_t* data,
                       DWORD size, DWORD* needed);
DWORD SetPrinterDataEx(HPRINTER printer, const char* keyName, const char* valueName, DWORD type,
                       const std::uint8_t* data, DWORD size);
DWORD DeletePrinterDataEx(HPRINTER printer, const char* keyName, const char* valueName);
// Deletes a key of the printer's data with its subkeys.
DWORD DeletePrinterKey(HPRINTER printer, const char* keyName);

struct PRINTER_ENUM_VALUESA {
  char* pValueName;
  DWORD cbValueName;
  DWORD dwType;
  std::uint8_t* pData;
  DWORD cbData;
};
// The values of a key: count in returned; with a buffer too small (or none),
// ERROR_MORE_DATA and the size needed (a key without values needs none and
// answers 0 with count 0). A missing key: ERROR_FILE_NOT_FOUND.
DWORD EnumPrinterDataEx(HPRINTER printer, const char* keyName, std::uint8_t* buffer, DWORD size, DWORD* needed,
                        DWORD* returned);

// The default printer's name into a buffer of *size characters (counting the
// NUL); too small: false, ERROR_INSUFFICIENT_BUFFER and the size needed.
BOOL GetDefaultPrinter(char* buffer, DWORD* size);
// Not offered here: false, ERROR_INVALID_FUNCTION.
BOOL SetDefaultPrinter(const char* printerName);

// The entries of "winspool.drv" by their names: "DeletePrinterDataA",
// "DeletePrinterDataExA", "DeletePrinterKeyA", "EnumPrinterDataExA",
// "GetDefaultPrinterA", "GetPrinterDataExA", "SetDefaultPrinterA",
// "SetPrinterDataExA". Registered with the module table on first use of
// LoadLibrary; a test may register the module again with fewer entries.
void RegisterSpoolerModule();

using DeletePrinterDataFn = DWORD (*)(HPRINTER, const char*);
using DeletePrinterDataExFn = DWORD (*)(HPRINTER, const char*, const char*);
using DeletePrinterKeyFn = DWORD (*)(HPRINTER, const char*);
using EnumPrinterDataExFn = DWORD (*)(HPRINTER, const char*, std::uint8_t*, DWORD, DWORD*, DWORD*);
using GetDefaultPrinterFn = BOOL (*)(char*, DWORD*);
using GetPrinterDataExFn = DWORD (*)(HPRINTER, const char*, const char*, DWORD*, std::uint8_t*, DWORD, DWORD*);
using SetDefaultPrinterFn = BOOL (*)(const char*);
using SetPrinterDataExFn = DWORD (*)(HPRINTER, const char*, const char*, DWORD, const std::uint8_t*, DWORD);

}  // namespace platform
