// Answers the print system's list of destinations from the input, in place
// of the print server (the list call and its release are defined here, so
// the platform layer reads the input as it reads the server's answer): names,
// instances, the default and each printer's make and model. The printers
// read back are the list's printers (instances left out) in its order, the
// default is the last one marked so, and the default printer's name comes
// back whole or not at all. For each listed printer (by the name the shell
// can hand over: up to a NUL) the extension is initialized as the shell does:
// it opens only a printer the list names, always one with a make and model,
// and reads a driver, the make and model of a printer so named or none; its
// page shows that driver when the printer has no catalogue type. The make
// and model looked up in the catalogue gives a row of that name or row 0.
// Anything else stops the run.
//
// Input: up to eight destinations, each one byte of flags (bit 0: the
// default, bit 1: has a make and model, bit 2: an instance of the printer
// named), one byte of length and that many bytes of name, one byte of length
// and that many bytes of make and model (fewer when the input ends).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include <cups/cups.h>

#include "catalogue/printer_models.h"
#include "fuzz_setup.h"
#include "platform/printers.h"
#include "platform/property_sheet.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "sheet/friendly_name.h"
#include "sheet/prop_sheet_ext.h"
#include "sheet/resources.h"
#include "testing/environment.h"
#include "testing/shell_data_object.h"
#include "testing/window_driver.h"
#include "testing/fuzz_blocks.h"

namespace {

using fuzzing::Check;

struct Destination {
  std::string name;
  bool instance = false;
  bool isDefault = false;
  std::optional<std::string> model;
};

// What the print server answers now.
std::vector<Destination> gDestinations;

struct FakeList {
  platform::PrinterSet set;
  std::multimap<std::string, std::string> models;
};

FakeList ReadList(testkit::FuzzInput& input) {
  FakeList list;
  gDestinations.clear();
  for (int i = 0; i < 8 && !input.Done(); ++i) {
    const std::uint8_t flags = input.Unsigned();
    Destination destination{input.CountedText(), (flags & 4) != 0, (flags & 1) != 0, std::nullopt};
    std::string model = input.CountedText();
    if ((flags & 2) != 0) destination.model = model;
    gDestinations.push_back(destination);
  }
  // The server lists its destinations by name, then instance.
  std::stable_sort(gDestinations.begin(), gDestinations.end(), [](const Destination& a, const Destination& b) {
    const int order = ::strcasecmp(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : !a.instance && b.instance;
  });
  for (const Destination& destination : gDestinations) {
    const std::string name(destination.name.c_str());
    if (destination.isDefault) list.set.defaultPrinter = name;
    if (destination.instance) continue;
    list.set.printers.push_back(name);
    if (destination.model) list.models.emplace(name, destination.model->c_str());
  }
  return list;
}

void CheckDefault(const FakeList& list) {
  Check(platform::InstalledPrinters() == list.set.printers);
  Check(platform::DefaultPrinter() == list.set.defaultPrinter);
  platform::DWORD size = 0;
  const bool none = platform::GetDefaultPrinter(nullptr, &size) == 0 &&
                    platform::GetLastError() == platform::ERROR_FILE_NOT_FOUND;
  Check(none == !list.set.defaultPrinter.has_value());
  if (none) return;
  std::vector<char> buffer(size);
  Check(platform::GetDefaultPrinter(buffer.data(), &size) != 0);
  Check(size == buffer.size() && std::string(buffer.data(), size - 1) == *list.set.defaultPrinter);
}

// The makes and models a printer so named may have: those of the listed
// names that the spooler takes for it.
bool IsModelOf(const FakeList& list, const std::string& name, const std::string& driver) {
  if (driver.empty()) return true;  // a record made for a printer without one
  for (const auto& [listed, model] : list.models) {
    if (platform::PrinterRecordPath(listed) == platform::PrinterRecordPath(name) ||
        platform::EqualsNoCaseAscii(listed, name))
      if (std::string(model.c_str()) == driver) return true;
  }
  return false;
}

bool Listed(const FakeList& list, const std::string& name) {
  for (const std::string& listed : list.set.printers)
    if (platform::EqualsNoCaseAscii(listed, name)) return true;
  return false;
}

void CheckCatalogue(const std::string& model) {
  for (bool full : {false, true}) {
    const std::uint8_t row = plenzor::PrinterIndexOf(model, full);
    Check(row < plenzor::kPrinterModelCount);
    if (row != 0) Check(platform::EqualsNoCaseAscii(plenzor::PrinterName(row, full), model));
  }
}

// Opens the extension's page on the printer and checks the driver it shows.
void ShowThePage(plenzor::TPlenzorPropSheetExt* extension, const std::string& driver) {
  auto sheet = platform::MakePropertySheet("Fuzz Properties");
  Check(extension->AddPages(platform::PropertySheet::AddPageCallback(), sheet->AddPageParameter()) == platform::S_OK);
  Check(sheet->Show());
  testkit::WindowDriver page(sheet->Page(0)->PageWindow());
  if (extension->SheetInfo->PrinterType == 0) Check(page.Text(plenzor::kTypeText) == driver);
  sheet->Close();
}

void OpenThePrinter(const FakeList& list, const std::string& listedName, bool showPage) {
  const std::string name(listedName.c_str());
  auto* extension = new plenzor::TPlenzorPropSheetExt;
  testkit::BlockDataObject data(testkit::FriendlyNameBlock(name, false));
  const platform::HRESULT got = extension->Initialize(nullptr, &data, nullptr);
  const bool opens = !name.empty() && name != plenzor::kNewPrinterObjectName && Listed(list, name);
  Check(got != platform::S_OK || opens);
  // Without a make and model the driver comes from the record that opening
  // for administration makes; a name no record can carry has none.
  // (The server finds a printer by a name compared without ASCII case; other
  // bytes it may order otherwise than this list.)
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
  if (opens && ascii && list.models.contains(name)) Check(got == platform::S_OK);
  if (got == platform::S_OK) {
    const auto& info = extension->SheetInfo->DriverInfo;
    Check(info.size() >= sizeof(platform::DRIVER_INFO_3A));
    platform::DRIVER_INFO_3A driver;
    std::memcpy(&driver, info.data(), sizeof driver);
    Check(driver.pName != nullptr && IsModelOf(list, name, driver.pName));
    if (showPage) ShowThePage(extension, driver.pName);
  }
  extension->Release();
}

}  // namespace

// The print server's list: a copy of the destinations above, which the
// caller gives back to cupsFreeDests.
extern "C" int cupsGetDests2(http_t*, cups_dest_t** dests) {
  auto* out = static_cast<cups_dest_t*>(std::calloc(gDestinations.size() + 1, sizeof(cups_dest_t)));
  for (std::size_t i = 0; i < gDestinations.size(); ++i) {
    const Destination& from = gDestinations[i];
    cups_dest_t& to = out[i];
    to.name = ::strdup(from.name.c_str());
    to.instance = from.instance ? ::strdup("copy") : nullptr;
    to.is_default = from.isDefault ? 1 : 0;
    if (from.model) {
      to.num_options = 1;
      to.options = static_cast<cups_option_t*>(std::calloc(1, sizeof(cups_option_t)));
      to.options[0].name = ::strdup("printer-make-and-model");
      to.options[0].value = ::strdup(from.model->c_str());
    }
  }
  *dests = out;
  return static_cast<int>(gDestinations.size());
}

extern "C" void cupsFreeDests(int count, cups_dest_t* dests) {
  for (int i = 0; i < count; ++i) {
    std::free(dests[i].name);
    std::free(dests[i].instance);
    for (int o = 0; o < dests[i].num_options; ++o) {
      std::free(dests[i].options[o].name);
      std::free(dests[i].options[o].value);
    }
    std::free(dests[i].options);
  }
  std::free(dests);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
  static const bool pageReady = (plenzor::LoadPropSheetExtUnit(""), true);
  (void)pageReady;
  std::filesystem::remove_all(system.registryDir());
  testkit::FuzzInput input(data, size);
  const FakeList list = ReadList(input);
  CheckDefault(list);
  bool pageShown = false;
  for (const std::string& name : list.set.printers) {
    OpenThePrinter(list, name, !pageShown);
    pageShown = true;
  }
  for (const auto& [name, model] : list.models) CheckCatalogue(model);
  return 0;
}
