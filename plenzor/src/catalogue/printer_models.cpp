/*
 * Keeps a constant table of printer rows and turns them into full records on demand. The first
 * request copies the whole table into a lasting array, with its pitch lists parsed into sets.
 * ResolvePrinterInfo then completes a row in place, parent first, and marks it so that later calls
 * return it as it stands. The lookups by row and by name go through that function, so callers see
 * completed names and not the stored ones. Text that matches no row and numbers past the table
 * both end at row 0.
 */
#include "catalogue/printer_models.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/text.h"

namespace plenzor {

namespace {

// One stored row. Sets are written as members and ranges, "10-13, 15".
struct StoredModel {
  // Underscores stand for blanks inside the manufacturer's part, so that the first real blank
  // marks where the model begins.
  std::string_view fullName;
  // Empty means the full name serves as type name too, with its underscores kept.
  std::string_view typeName;
  // Counts only when model is filled; otherwise SplitNames overwrites it with a part of the full
  // name.
  std::string_view manufacturer;
  std::string_view model;
  std::uint8_t emulation;
  // Row number of the model whose sets and flags apply, or 0 for none. Parents named in the table
  // have no parent themselves; PrinterPitchRow relies on this, as it goes up one level only.
  std::uint8_t parent;
  std::string_view cpi;
  std::string_view lpi;
  // Not used in a row with a parent, which takes both flag bytes from there.
  std::uint8_t flags;
  std::uint8_t flags2;
};

// A row's position is its number, and parent holds such numbers: Genicom 3000 Series is row 18 and
// names row 17, Genicom 1000 Series. Inserting or moving a row shifts the ones after it, so parent
// numbers that point past that place must be adjusted.
constexpr std::array<StoredModel, kPrinterModelCount> kStoredModels{{
    {"", "", "", "", 0, 0, "", "", 0x20, 0x08},
    {"Universal", "", "", "", 0, 0, "", "", 0x20, 0x01},
    {"Astrojet", "", "", "", 0, 0, "", "", 0x26, 0x01},
    {"Bryce", "", "", "", 0, 0, "", "", 0x26, 0x11},
    {"Buskro BK400", "", "", "", 0, 0, "", "", 0x26, 0x11},
    {"Citizen_America 1000", "CIE 1000 (DLP Emulation)", "", "", 2, 0, "10-13, 15, 16", "6, 8", 0x00, 0x05},
    {"Citizen_America 5000", "C-Itoh 5000", "", "", 0, 0, "10, 12, 16", "6, 8, 10", 0x00, 0x05},
    {"Cheshire D782", "", "", "", 0, 0, "", "", 0x20, 0x00},
    {"Cheshire/Scripto 1180", "", "", "", 0, 0, "", "", 0x20, 0x08},
    {"Cheshire/Scripto 1185", "", "", "", 0, 0, "10, 12", "6, 8", 0x00, 0x08},
    {"DataTech 1190", "", "", "", 0, 0, "", "", 0x22, 0x01},
    {"Dataproducts Band", "", "", "", 0, 0, "", "", 0x20, 0x02},
    {"Dataproducts Line Matrix", "", "", "", 0, 0, "10, 12, 16", "6, 8", 0x09, 0x05},
    {"Epson Compatible", "", "Epson", "(All Compatible)", 3, 0, "10, 12, 16, 20", "6, 8", 0x08, 0x08},
    {"Epson Compatible", "Epson Compatible (Alternate)", "Epson", "Alternate", 3, 0, "10, 12, 16, 20", "6, 8", 0x08,
     0x08},
    {"Fujitsu Band", "", "", "", 0, 0, "", "", 0x20, 0x02},
    {"Fujitsu Band M304X", "", "", "", 0, 0, "", "", 0x20, 0x02},
    {"Genicom 1000 Series", "Genicom 1000, 3400", "", "", 3, 0, "10, 12, 16", "6, 8, 10", 0x00, 0x08},
    {"Genicom 3000 Series", "", "", "", 3, 17, "", "", 0x00, 0x00},
    {"Genicom 4000 Series", "Genicom ANSI X3.64 Mode", "Genicom", "4000 Series (No Firmware)", 1, 0, "10, 12",
     "6, 8, 10", 0x08, 0x08},
    {"Genicom 4000 Series", "Genicom ANSI X3.64 Mode (Firmware)", "Genicom", "4000 Series (Firmware)", 1, 0,
     "10, 12, 16", "6, 8, 10", 0x08, 0x05},
    {"Genicom 4000 Series", "Genicom 4000 Series (Firmware, Graphics)", "Genicom", "4000 Series (Firmware, Graphics)",
     1, 0, "10, 12, 16", "6, 8, 10", 0x08, 0x08},
    {"Genicom Linewriter", "Genicom Linewriter (48 Char Band)", "Genicom", "Linewriter (48 Char Band)", 3, 0,
     "10, 12, 16", "6, 8, 10", 0x00, 0x02},
    {"Genicom Linewriter", "Genicom Linewriter (52 Char Band)", "Genicom", "Linewriter (52 Char Band)", 3, 0,
     "10, 12, 16", "6, 8, 10", 0x00, 0x02},
    {"Genicom Linewriter", "Genicom Linewriter (96 Char Band)", "Genicom", "Linewriter (96 Char Band)", 3, 0,
     "10, 12, 16", "6, 8, 10", 0x00, 0x02},
    {"HP 256XX/C235XA", "", "", "", 4, 0, "10, 12, 16", "6, 8", 0x00, 0x02},
    {"HP PCL", "", "HP", "(All PCL Compatible)", 4, 0, "1-20", "1-12", 0x50, 0x08},
    {"IBM Proprinter", "IBM Proprinter Compatible", "", "", 5, 0, "10, 12, 16", "6, 8", 0x09, 0x08},
    {"Okidata Microline", "", "", "", 3, 13, "", "", 0x00, 0x00},
    {"Okidata Microline 520 Series", "", "", "", 3, 0, "10, 12, 15, 16, 20", "6, 8", 0x09, 0x01},
    {"Okidata Microline 590 Series", "", "", "", 3, 29, "", "", 0x00, 0x00},
    {"Okidata Pacemark", "", "", "", 3, 0, "10, 12, 16", "6, 8", 0x00, 0x01},
    {"Okidata Slimline", "", "", "", 5, 0, "10", "6, 8", 0x00, 0x00},
    {"OTC Euroline", "", "", "", 3, 0, "10, 12, 16", "6, 8", 0x09, 0x01},
    {"OTC Euroline", "OTC Euroline Alternate", "OTC", "Euroline Alternate", 3, 0, "10, 12, 16", "6, 8", 0x09, 0x01},
    {"Pitney_Bowes W600 Series", "", "", "", 0, 3, "", "", 0x00, 0x00},
    {"Pitney_Bowes W700 Series", "Pitney_Bowes", "", "", 0, 3, "", "", 0x00, 0x00},
    {"Pitney_Bowes W800 Series", "", "", "", 0, 3, "", "", 0x00, 0x00},
    {"Printronix 5000 LP Plus", "", "", "", 7, 0, "10, 12, 16", "6, 8", 0x08, 0x01},
    {"Printronix IBM Compatible", "Printronix (IBM Emulation)", "", "", 5, 0, "10, 12, 16", "6, 8", 0x08, 0x01},
    {"Printronix LP Plus", "", "", "", 7, 0, "10, 12, 16", "6, 8, 10", 0x00, 0x01},
    {"Printronix P600", "", "", "", 0, 0, "10", "6, 8", 0x00, 0x08},
    {"Printronix P6000", "", "", "", 7, 0, "10, 12, 16", "6, 8", 0x00, 0x08},
    {"Rena DA-300 Series", "Rena", "", "", 0, 0, "", "", 0x26, 0x01},
    {"Rena Envelope Imager", "", "", "", 4, 0, "10, 12", "6, 8", 0x06, 0x01},
    {"Rena DA-590", "", "", "", 4, 44, "", "", 0x00, 0x00},
    {"Rena DA-595", "", "", "", 4, 44, "", "", 0x00, 0x00},
    {"Rena DA-600 Series", "Rena DA 590/600", "", "", 4, 44, "", "", 0x00, 0x00},
    {"Siemens 2140", "Siemens 2140 (PCL Emulation)", "", "", 4, 0, "10, 12, 16", "6, 8", 0x00, 0x00},
    {"Siemens Laser", "", "", "", 0, 0, "", "", 0x20, 0x02},
    {"Tally T2060", "Mannesmann Tally 2060", "", "", 6, 0, "5-8, 10, 12, 15, 17, 20", "2-4, 6, 8, 9, 12", 0x08, 0x01},
    {"Tally T2155", "", "", "", 6, 50, "", "", 0x00, 0x00},
    {"Tally T2170", "", "", "", 6, 50, "", "", 0x00, 0x00},
    {"Tally T6045", "Mannesmann Tally 6045", "", "", 6, 0, "5-10, 12, 13, 15-17, 20", "1-6, 8-10, 12", 0x09, 0x01},
    {"Tally T6050", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6065", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6090", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6091", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6100", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6101", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6140", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6141", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6180", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Tally T6215", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Mannesmann_Tally MT660", "Mannesmann Tally MT 660", "", "", 6, 0, "5, 10, 12, 13, 15, 16, 20", "6, 8, 10", 0x09,
     0x01},
    {"Mannesmann_Tally MT661", "Mannesmann Tally MT 661", "", "", 6, 0, "5, 10, 12, 13, 15, 16, 20", "6, 8, 10", 0x09,
     0x01},
    {"Mannesmann_Tally MT691", "", "", "", 6, 65, "", "", 0x00, 0x00},
    {"Taneum TCP 640", "Taneum TCP 640/650/1000", "", "", 6, 0, "5, 10, 12, 13, 15, 16, 20", "6, 8, 10, 12", 0x09,
     0x01},
    {"Taneum TCP 650", "Taneum TCP 650", "", "", 6, 67, "", "", 0x00, 0x00},
    {"Taneum TCP 1000", "Taneum TCP 1000", "", "", 6, 67, "", "", 0x00, 0x00},
    {"Taneum TCP 620", "Taneum TCP 620/622", "", "", 3, 0, "5-8, 10, 12, 15, 17, 20", "2-4, 6, 8, 9, 12", 0x08, 0x02},
    {"Taneum TCP 622", "", "", "", 3, 70, "", "", 0x00, 0x00},
    {"Taneum TCP 625", "", "", "", 3, 0, "10, 12, 16", "6, 8", 0x09, 0x02},
    {"Taneum TCP 630", "Taneum TCP 630 (IBM Emulation)", "", "", 5, 0, "10, 12, 16", "6, 8, 9", 0x00, 0x02},
    {"Taneum TCP 635", "", "", "", 6, 53, "", "", 0x00, 0x00},
    {"Toshiba P351", "", "", "", 0, 0, "", "", 0x20, 0x00},
    // The maker's own tray printers.
    {"Jevra T100", "", "Jevra Software", "T100", 0, 0, "", "", 0x22, 0x00},
    {"Jevra T200", "", "Jevra Software", "T200", 0, 0, "", "", 0x22, 0x00},
    {"Jevra T300", "", "Jevra Software", "T300", 0, 0, "", "", 0x22, 0x00},
    {"Jevra T400", "", "Jevra Software", "T400", 0, 0, "", "", 0x22, 0x00},
    {"Jevra T500", "", "Jevra Software", "T500", 0, 0, "7, 10, 12, 16, 20", "6", 0x46, 0x01},
    {"Jevra T600", "", "Jevra Software", "T600", 0, 0, "", "", 0x22, 0x00},
}};

constexpr std::string_view kEmulationNames[] = {"",       "ANSI X3.64", "DLP",   "Epson",
                                                "HP PCL", "IBM",        "MT660", "Serial Matrix"};

// "10-13, 15" as a set.
std::bitset<256> SetOf(std::string_view members) {
  std::bitset<256> set;
  std::string text(members);
  const char* at = text.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    // For "10-13, 15" the first pass reads 10, finds the dash and reads 13, so the loop sets 10,
    // 11, 12 and 13. The second pass reads 15 with no dash behind it, so first and last are both
    // 15.
    const long first = std::strtol(at, &end, 10);
    long last = first;
    if (*end == '-') last = std::strtol(end + 1, &end, 10);
    // Members must stay below 256, as bitset::set throws for a position outside the set. A range
    // written backwards adds nothing.
    for (long member = first; member <= last; ++member) set.set(static_cast<std::size_t>(member));
    at = end;
    while (*at == ',' || *at == ' ') ++at;
  }
  return set;
}

TJevraPrinterInfo StoredRow(std::uint8_t row) {
  const StoredModel& stored = kStoredModels[row];
  TJevraPrinterInfo info;
  info.FullName = stored.fullName;
  info.TypeName = stored.typeName;
  info.Manufacturer = stored.manufacturer;
  info.Model = stored.model;
  info.Emulation = stored.emulation;
  info.Parent = stored.parent;
  info.CpiSet = SetOf(stored.cpi);
  info.LpiSet = SetOf(stored.lpi);
  info.Flags = stored.flags;
  info.Flags2 = stored.flags2;
  return info;
}

// Built once, on the first call. The reference is mutable because ResolvePrinterInfo completes
// rows in place; the elements do not move, so references to them stay valid.
std::array<TJevraPrinterInfo, kPrinterModelCount>& PrinterModels() {
  static std::array<TJevraPrinterInfo, kPrinterModelCount> models = [] {
    std::array<TJevraPrinterInfo, kPrinterModelCount> rows;
    for (std::uint8_t row = 0; row < kPrinterModelCount; ++row) rows[row] = StoredRow(row);
    return rows;
  }();
  return models;
}

// Copies the completed parent over this row, then puts the row's own names, emulation and parent
// number back. Both sets, both flag bytes and the Resolved mark remain from the parent. Okidata
// Microline, for instance, gets 10, 12, 16 and 20 cpi from row 13, Epson Compatible.
void TakeParent(TJevraPrinterInfo& info) {
  const TJevraPrinterInfo own = info;
  info = ResolvePrinterInfo(own.Parent);
  info.FullName = own.FullName;
  info.TypeName = own.TypeName;
  info.Emulation = own.Emulation;
  info.Parent = own.Parent;
  info.Manufacturer = own.Manufacturer;
  info.Model = own.Model;
}

// Citizen_America 1000 becomes Citizen America 1000, with manufacturer Citizen America and model
// 1000. A name without a blank, such as Universal, is all manufacturer and gets the model (All).
void SplitNames(TJevraPrinterInfo& info) {
  // The blank is looked up before underscores turn into blanks; afterwards the search would stop
  // inside Citizen America. Replacing one character by another keeps the position valid.
  const std::size_t blank = info.FullName.find(' ');
  for (char& c : info.FullName) {
    if (c == '_') c = ' ';
  }
  if (!info.Model.empty()) return;
  if (blank == std::string::npos) {
    info.Manufacturer = info.FullName;
    info.Model = "(All)";
  } else {
    info.Manufacturer = info.FullName.substr(0, blank);
    info.Model = info.FullName.substr(blank + 1);
  }
}

}  // namespace

const TJevraPrinterInfo& ResolvePrinterInfo(std::uint8_t row) {
  TJevraPrinterInfo& info = PrinterModels()[row < kPrinterModelCount ? row : 0];
  if (info.Resolved) return info;
  // Runs before the defaults below, so a parent's sets win over them. The parent's own sets are
  // already filled by then: Pitney_Bowes W600 Series takes 1 to 20 cpi from Bryce, which lists
  // none.
  if (info.Parent != 0) TakeParent(info);
  // Must come before SplitNames, which replaces the underscores in FullName only. Pitney_Bowes
  // W600 Series thus keeps the underscore in its type name. Row 0 keeps an empty type name.
  if (info.TypeName.empty() && row != 0) info.TypeName = info.FullName;
  SplitNames(info);
  if (info.CpiSet.none()) {
    for (std::size_t cpi = 1; cpi <= 20; ++cpi) info.CpiSet.set(cpi);
  }
  if (info.LpiSet.none()) {
    for (std::size_t lpi = 1; lpi <= 12; ++lpi) info.LpiSet.set(lpi);
  }
  info.Resolved = true;
  return info;
}

std::string PrinterEmulationName(std::uint8_t code) {
  // The top bit is dropped, so 0x83 gives Epson just as 3 does; 8 and above have no entry and give
  // an empty string.
  const std::size_t index = code & 0x7F;
  return index < std::size(kEmulationNames) ? std::string(kEmulationNames[index]) : std::string();
}

std::string PrinterEmulationNameOf(std::uint8_t row) { return PrinterEmulationName(ResolvePrinterInfo(row).Emulation); }

std::uint8_t PrinterPitchRow(std::uint8_t row) {
  const TJevraPrinterInfo& info = ResolvePrinterInfo(row);
  return info.Parent != 0 ? info.Parent : row;
}

std::string PrinterName(std::uint8_t row, bool full) {
  const TJevraPrinterInfo& info = ResolvePrinterInfo(row);
  return full ? info.FullName : info.TypeName;
}

std::string PrinterFullName(std::uint8_t row) { return PrinterName(row, true); }

// Compares with completed names, so a full-name search needs blanks where the table has
// underscores. Full names can repeat: Epson Compatible stands in rows 13 and 14 and yields 13,
// while the type name Epson Compatible (Alternate) yields 14. A result of 0 may mean empty text or
// no match.
std::uint8_t PrinterIndexOf(const std::string& name, bool full) {
  if (name.empty() && !full) return 0;
  for (std::uint8_t row = 0; row < kPrinterModelCount; ++row) {
    if (platform::EqualsNoCaseAscii(PrinterName(row, full), name)) return row;
  }
  return 0;
}

}  // namespace plenzor
