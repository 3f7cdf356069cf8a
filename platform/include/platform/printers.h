#pragma once
// The printers known to the machine: the print system's (CUPS) destinations
// and its default. Tests put their own list in place of the print system's.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PrinterSet {
  std::vector<std::string> printers;          // in the print system's order
  std::optional<std::string> defaultPrinter;  // none when no default is set
};

// Names of the local and connected printers, in order. Empty when no print
// server answers.
std::vector<std::string> InstalledPrinters();

// The default printer's name; none when the print system has none.
std::optional<std::string> DefaultPrinter();

// What the print system reports now, whatever a test has set.
PrinterSet SystemPrinters();

// The make and model the print system reports for a printer (its driver's
// name); none when it reports none or does not know the printer.
std::optional<std::string> PrinterMakeAndModel(const std::string& printer);

// Until cleared (nullopt), PrinterMakeAndModel answers from this map
// (printer name to make and model). For tests.
void SetPrinterModelOverride(std::optional<std::map<std::string, std::string>> models);

// Until cleared (nullopt), InstalledPrinters and DefaultPrinter answer from
// this set instead of asking the print system. For tests.
void SetPrinterOverride(std::optional<PrinterSet> printers);

}  // namespace platform
