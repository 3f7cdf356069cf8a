#pragma once
// Property sheets and their pages as the common controls make them.
//
// A page is made from its description (CreatePropertySheetPage) by the copy
// of this layer that holds its template and dialog procedure; a sheet made by
// another copy (a host's) takes it through the add-page callback and works it
// through the page's virtual operations only. The page's callback hears what
// the common controls of the set version (ComctlVersion) tell it: PSPCB_ADDREF when the page
// is made (from version 5.80 on), PSPCB_CREATE before its window is made and
// PSPCB_RELEASE when the page is destroyed. A sheet makes the window of its
// first page when it is shown, the windows of pages with PSP_PREMATURE at the
// same time, and the others when they are first shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/dialog_procs.h"
#include "platform/window.h"

namespace platform {

// Page flags.
constexpr UINT PSP_DEFAULT = 0x0000;
constexpr UINT PSP_USETITLE = 0x0008;
constexpr UINT PSP_USEREFPARENT = 0x0040;
constexpr UINT PSP_USECALLBACK = 0x0080;
constexpr UINT PSP_PREMATURE = 0x0400;

// Page callback messages.
constexpr UINT PSPCB_ADDREF = 0;
constexpr UINT PSPCB_RELEASE = 1;
constexpr UINT PSPCB_CREATE = 2;

// Messages a page sends its sheet.
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;

// Notifications a sheet sends its pages, and the answers to PSN_APPLY.
constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
constexpr UINT PSN_APPLY = PSN_FIRST - 2;
constexpr UINT PSN_RESET = PSN_FIRST - 3;
constexpr LONG_PTR PSNRET_NOERROR = 0;
constexpr LONG_PTR PSNRET_INVALID = 1;
constexpr LONG_PTR PSNRET_INVALID_NOCHANGEPAGE = 2;

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam = 0;
};

struct PROPSHEETPAGE;
using LPFNPSPCALLBACK = UINT (*)(HWND window, UINT message, PROPSHEETPAGE* page);

struct PROPSHEETPAGE {
  UINT dwSize = 0;
  UINT dwFlags = 0;
  HINSTANCE hInstance = nullptr;  // the module whose resources hold the template
  const char* pszTemplate = nullptr;  // the template's name
  HICON hIcon = nullptr;
  const char* pszTitle = nullptr;
  DLGPROC pfnDlgProc = nullptr;
  LPARAM lParam = 0;
  LPFNPSPCALLBACK pfnCallback = nullptr;
  UINT* pcRefParent = nullptr;
};

// A page made by CreatePropertySheetPage.
class PropertySheetPage {
 public:
  virtual UINT Flags() const = 0;
  // The title (PSP_USETITLE), else the template's caption.
  virtual std::string Title() const = 0;
  // Makes the page's window as a child of the sheet: PSPCB_CREATE first
  // (a zero answer refuses), then the dialog with WM_INITDIALOG getting the
  // page's description. Null when refused; the same window when made already.
  virtual HWND CreatePageWindow(HWND sheet) = 0;
  virtual HWND PageWindow() const = 0;
  // Destroys the window (when made), tells the callback PSPCB_RELEASE and
  // frees the page.
  virtual void Destroy() = 0;

 protected:
  ~PropertySheetPage() = default;
};
using HPROPSHEETPAGE = PropertySheetPage*;

// Null without a description, dialog procedure or template in the resources
// of the module hInstance names.
HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE* description);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

// The shell's add-page callback: true when the sheet took the page.
using LPFNADDPROPSHEETPAGE = BOOL (*)(HPROPSHEETPAGE page, LPARAM sheet);

// A sheet as a host shows it, without a user: it takes pages, makes their
// windows, keeps what they tell it and applies and closes on request.
class PropertySheet {
 public:
  virtual ~PropertySheet() = default;
  // The add-page callback and the parameter that goes with it.
  static LPFNADDPROPSHEETPAGE AddPageCallback();
  LPARAM AddPageParameter() { return reinterpret_cast<LPARAM>(this); }

  virtual bool AddPage(HPROPSHEETPAGE page) = 0;
  // Refuses every page from now on (a sheet that is full).
  virtual void RefusePages(bool refuse) = 0;
  virtual int PageCount() const = 0;
  virtual HPROPSHEETPAGE Page(int index) const = 0;
  // Makes the sheet's window and the windows of the first page and the
  // premature ones; false when there is no page or a page refused.
  virtual bool Show() = 0;
  virtual HWND SheetWindow() const = 0;
  // Shows another page, making its window first when needed.
  virtual bool SetActivePage(int index) = 0;
  // PSM_CHANGED messages the page sent since the sheet was shown.
  virtual int ChangedCount(int index) const = 0;
  // True while a page is marked changed (PSM_CHANGED not yet undone by a
  // successful apply or PSM_UNCHANGED); the Apply button is enabled then.
  virtual bool IsChanged() const = 0;
  // Sends PSN_APPLY to every page with a window; the first answer that is
  // not PSNRET_NOERROR, else PSNRET_NOERROR (changes are then forgotten).
  virtual LONG_PTR Apply() = 0;
  // Destroys the pages (windows first) and the sheet's window.
  virtual void Close() = 0;
};

std::unique_ptr<PropertySheet> MakePropertySheet(const std::string& caption);

}  // namespace platform
