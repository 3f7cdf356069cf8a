/*
 * Adds a printer configuration page to the shell's property sheet. Initialize must come first: it
 * finds the printer from the data object, opens it and fills a record, which AddPages then hands
 * to the page through lParam. The extension object holds one reference to that record and the page
 * another, so either may go first; PageCallback drops the page's share. Driver data is read by a
 * size query followed by the real read.
 */
#include "sheet/prop_sheet_ext.h"

#include <new>
#include <utility>

#include "platform/spooler.h"
#include "platform/system_version.h"
#include "server/extension_factory.h"
#include "settings/printer_settings.h"
#include "sheet/about_box.h"
#include "sheet/config_page.h"
#include "sheet/friendly_name.h"
#include "sheet/resources.h"

namespace plenzor {

using namespace platform;

namespace {

// Major version in the high word, minor in the low: 0x0005 and 0x0050 (80) stand for 5.80,
// compared as one number.
constexpr std::uint32_t kComctlWithAddRef = 0x00050050;
constexpr UINT kPageDescriptionSize = sizeof(PROPSHEETPAGE);

}  // namespace

std::uint32_t& PageRefCount() {
  static std::uint32_t count = 0;
  return count;
}

TPlenzorPropSheetExt::~TPlenzorPropSheetExt() {
  if (SheetInfo != nullptr) ReleaseSheetInfo(SheetInfo);
}

// Both interfaces bring their own IUnknown base, so IUnknown is answered through IShellExtInit;
// COM identity needs the same pointer each time.
HRESULT TPlenzorPropSheetExt::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IShellExtInit) {
    *object = static_cast<IShellExtInit*>(this);
  } else if (riid == IID_IShellPropSheetExt) {
    *object = static_cast<IShellPropSheetExt*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG TPlenzorPropSheetExt::AddRef() { return ++refCount_; }

ULONG TPlenzorPropSheetExt::Release() {
  // Kept in a local because refCount_ is gone once the object deletes itself.
  const ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

// Turns exceptions into result codes, since none may cross the COM boundary.
HRESULT TPlenzorPropSheetExt::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY) {
  try {
    return InitializeRecord(data);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TPlenzorPropSheetExt::InitializeRecord(IDataObject* data) {
  // A second initialization starts over: the earlier record and its printer
  // go, and the object holds none while the new one is made.
  if (TPlenzorPropSheetInfo* earlier = std::exchange(SheetInfo, nullptr)) ReleaseSheetInfo(earlier);
  SheetInfo = new TPlenzorPropSheetInfo;
  // This is the extension's own reference; failures below leave the record in SheetInfo, where the
  // destructor or the next initialization releases it.
  SheetInfo->RefCount = 1;
  if (Failed(GetPrinterFriendlyName(data, &SheetInfo->FriendlyName))) return E_FAIL;
  PRINTER_DEFAULTSA defaults;
  defaults.DesiredAccess = PRINTER_ACCESS_ADMINISTER;
  // Administer access is tried first; if that fails, use access may still open the printer, but
  // the record is then marked read-only.
  if (!OpenPrinter(SheetInfo->FriendlyName.c_str(), &SheetInfo->Printer, &defaults)) {
    SheetInfo->ReadOnly = true;
    defaults.DesiredAccess = PRINTER_ACCESS_USE;
    if (!OpenPrinter(SheetInfo->FriendlyName.c_str(), &SheetInfo->Printer, &defaults)) SheetInfo->Printer = nullptr;
  }
  if (SheetInfo->Printer == nullptr) return E_FAIL;
  ReadPrinterType(SheetInfo->Printer, &SheetInfo->PrinterType);
  if (!GetPrinterDriverInfo(SheetInfo->Printer, 3, SheetInfo->DriverInfo)) return E_FAIL;
  SheetInfo->ActiveLists = kModelListsActive | kConfigListsActive;
  return S_OK;
}

HRESULT TPlenzorPropSheetExt::AddPages(LPFNADDPROPSHEETPAGE addPage, LPARAM param) {
  if (addPage == nullptr || SheetInfo == nullptr) return E_UNEXPECTED;
  try {
    PROPSHEETPAGE page;
    InitPageTemplate(page);
    page.dwFlags |= PSP_USETITLE | PSP_USECALLBACK;
    page.pszTemplate = kPageTemplateName;
    page.pfnDlgProc = &PropSheetDlgProc;
    page.pszTitle = kPageTitle;
    page.lParam = reinterpret_cast<LPARAM>(SheetInfo);
    page.pfnCallback = &PageCallback;
    HPROPSHEETPAGE made = CreatePropertySheetPage(&page);
    if (made == nullptr) return E_FAIL;
    // The page holds the record from now until its release. Common controls
    // that tell no PSPCB_ADDREF leave taking that reference to us: the shell
    // may let the extension go before the sheet makes any page window.
    if (ComctlVersion() < kComctlWithAddRef) AddRefSheetInfo(SheetInfo);
    // Once accepted, the page belongs to the sheet. A refused page is destroyed here, and its
    // PSPCB_RELEASE gives back the record reference taken for it.
    if (addPage(made, param)) return S_OK;
    DestroyPropertySheetPage(made);
    return E_FAIL;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT TPlenzorPropSheetExt::ReplacePage(UINT, LPFNADDPROPSHEETPAGE, LPARAM) { return E_NOTIMPL; }

void InitPageTemplate(PROPSHEETPAGE& page) {
  page = PROPSHEETPAGE{};
  page.dwSize = kPageDescriptionSize;
  page.dwFlags = PSP_USEREFPARENT;
  if (ComctlVersion() < kComctlWithAddRef) page.dwFlags |= PSP_PREMATURE;
  page.hInstance = ThisModuleInstance();
  page.pcRefParent = &PageRefCount();
}

UINT PageCallback(HWND, UINT message, PROPSHEETPAGE* page) {
  auto* info = reinterpret_cast<TPlenzorPropSheetInfo*>(page->lParam);
  // One reference from the page's making to its release, whether the window
  // is ever made or not: PSPCB_CREATE changes nothing.
  if (message == PSPCB_ADDREF) AddRefSheetInfo(info);
  if (message == PSPCB_RELEASE) ReleaseSheetInfo(info);
  // For PSPCB_CREATE a nonzero answer lets the page be made; the other messages ignore it.
  return 1;
}

bool GetPrinterDriverInfo(HPRINTER printer, DWORD level, std::vector<std::uint8_t>& buffer) {
  buffer.clear();
  DWORD needed = 0;
  // The first call has no buffer and is meant to fail with ERROR_INSUFFICIENT_BUFFER, leaving the
  // size in needed; any other outcome ends the read with the buffer empty.
  if (GetPrinterDriver(printer, nullptr, level, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  buffer.resize(needed);
  if (!GetPrinterDriver(printer, nullptr, level, buffer.data(), needed, &needed)) {
    buffer.clear();
    return false;
  }
  return true;
}

void LoadPropSheetExtUnit(const std::string& moduleFile) {
  RegisterPlenzorResources();
  LoadAboutStrings(moduleFile);
}

void UnloadPropSheetExtUnit() { ClearAboutStrings(); }

IUnknown* NewPlenzorPropSheetExt() { return static_cast<IShellExtInit*>(new TPlenzorPropSheetExt); }

}  // namespace plenzor
