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
#include "testing/window_driver.h"

namespace plenzor_test {

using namespace platform;

inline constexpr const char* kPrinter = "Label Printer";
inline constexpr const char* kDriver = "Generic Text Only";

// The block the shell hands over: the name at offset 20 (ANSI or UTF-16).
inline std::vector<std::uint8_t> FriendlyNameBlock(const std::string& name, bool wide) {
  std::vector<std::uint8_t> block(20, 0);
  const std::uint32_t offset = 20;
  const std::uint32_t flag = wide ? 1 : 0;
  std::memcpy(block.data(), &offset, 4);
  std::memcpy(block.data() + 16, &flag, 4);
  if (wide) {
    for (char16_t c : NarrowToWide(name)) {
      block.push_back(static_cast<std::uint8_t>(c & 0xFF));
      block.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    block.push_back(0);
    block.push_back(0);
  } else {
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
  }
  return block;
}

// Hands the block over as the shell's data object does (a fresh global
// block per request); answers `failure` instead when it is set.
class BlockDataObject final : public IDataObject {
 public:
  explicit BlockDataObject(std::vector<std::uint8_t> block, HRESULT failure = S_OK)
      : block_(std::move(block)), failure_(failure) {}
  virtual ~BlockDataObject() = default;
  HRESULT QueryInterface(REFIID riid, void** object) override {
    *object = riid == IID_IUnknown || riid == IID_IDataObject ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    ++requests;
    if (Failed(failure_)) return failure_;
    if (format->cfFormat != RegisterClipboardFormat("PrinterFriendlyName") || format->tymed != TYMED_HGLOBAL ||
        format->dwAspect != DVASPECT_CONTENT || format->lindex != -1)
      return DV_E_FORMATETC;
    HGLOBAL memory = GlobalAlloc(GHND, block_.size());
    if (!block_.empty()) std::memcpy(GlobalLock(memory), block_.data(), block_.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  int requests = 0;

 private:
  std::vector<std::uint8_t> block_;
  HRESULT failure_;
};

// The module loaded into a fresh system with one recorded printer.
class LoadedModule {
 public:
  explicit LoadedModule(std::uint32_t comctl = 0x00060000) {
    SetPrinterOverride(PrinterSet{});
    RecordPrinter(kPrinter, kDriver);
    SetComctlVersion(comctl);
    plenzor::LoadPlenzorModule("/plenzor/under/test/libPlenzor.so");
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
// lets the extension go right after adding its pages; with common controls
// before 5.80 only once the sheet has made its premature pages, as the
// page takes its reference only then.
struct ShownPage {
  explicit ShownPage(const std::string& printer = kPrinter) : data(FriendlyNameBlock(printer, true)) {
    plenzor::TPlenzorPropSheetExt* extension = NewExtension();
    initialized = extension->Initialize(nullptr, &data, nullptr);
    info = extension->SheetInfo;
    added = extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter());
    const bool pagesTakeReferenceWhenMade = ComctlVersion() >= 0x00050050;
    if (pagesTakeReferenceWhenMade) extension->Release();
    if (added == S_OK && sheet->Show()) page = sheet->Page(0)->PageWindow();
    if (!pagesTakeReferenceWhenMade) extension->Release();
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
