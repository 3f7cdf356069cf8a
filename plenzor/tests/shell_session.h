#pragma once
// The shell's side of the extension for the tests: a data object that hands
// over a printer's friendly-name block, and a session that goes the shell's
// way (class object, Initialize, AddPages, the sheet) on the test's thread.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/printers.h"
#include "platform/property_sheet.h"
#include "platform/spooler.h"
#include "platform/system_version.h"
#include "platform/text.h"
#include "server/com_server.h"
#include "server/extension_factory.h"
#include "server/module_load.h"
#include "sheet/prop_sheet_ext.h"
#include "testing/environment.h"
#include "testing/shell_data_object.h"
#include "testing/window_driver.h"

namespace plenzor_test {

using namespace platform;
using testkit::BlockDataObject;
using testkit::FriendlyNameBlock;

inline constexpr const char* kPrinter = "Label Printer";
inline constexpr const char* kDriver = "Generic Text Only";

// The module loaded into a fresh system with one recorded printer.
class LoadedModule {
 public:
  explicit LoadedModule(std::uint32_t comctl = 0x00060000) {
    SetPrinterOverride(PrinterSet{});
    RecordPrinter(kPrinter, kDriver);
    SetComctlVersion(comctl);
    // The built library: the about box reads its version record.
    plenzor::LoadPlenzorModule(OSTREL_LIB_PLENZOR);
  }
  ~LoadedModule() {
    plenzor::UnloadPlenzorModule();
    SetPrinterAdminRefused(false);
    SetComctlVersion(0x00060000);
    SetPrinterOverride(std::nullopt);
  }

 private:
  testkit::IsolatedSystem system_;
};

// The shell's objects: the extension made through the class object.
inline plenzor::TPlenzorPropSheetExt* NewExtension() {
  IClassFactory* factory = nullptr;
  if (plenzor::GetClassObject(plenzor::CLSID_PlenzorPropSheetExt, IID_IClassFactory, reinterpret_cast<void**>(&factory)) !=
      S_OK)
    return nullptr;
  IShellExtInit* init = nullptr;
  factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
  factory->Release();
  return static_cast<plenzor::TPlenzorPropSheetExt*>(init);
}

// A page shown for the printer: Initialize, AddPages, the sheet. The shell
// lets the extension go right after adding its pages, before any page window
// is made, whatever the version of the common controls.
struct ShownPage {
  explicit ShownPage(const std::string& printer = kPrinter) : data(FriendlyNameBlock(printer, true)) {
    plenzor::TPlenzorPropSheetExt* extension = NewExtension();
    initialized = extension->Initialize(nullptr, &data, nullptr);
    info = extension->SheetInfo;
    added = extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter());
    extension->Release();
    if (added == S_OK && sheet->Show()) page = sheet->Page(0)->PageWindow();
  }
  testkit::WindowDriver Driver() const { return testkit::WindowDriver(page); }

  BlockDataObject data;
  std::unique_ptr<PropertySheet> sheet = MakePropertySheet("Label Printer Properties");
  HRESULT initialized = E_UNEXPECTED;
  HRESULT added = E_UNEXPECTED;
  plenzor::TPlenzorPropSheetInfo* info = nullptr;
  HWND page = nullptr;
};

}  // namespace plenzor_test
