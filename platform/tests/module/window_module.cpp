// A module with its own copy of the window layer, as a library that opens a
// dialog is: the host's copy finds the dialog through the exported registry
// and works it through the windows' own operations. It also makes a
// property sheet page (a check box; Apply answers whether it is checked) for
// a host's sheet.

#include <iterator>
#include <memory>
#include <thread>

#include "platform/cwnd.h"
#include "platform/property_sheet.h"

namespace {

using namespace platform;

constexpr int kModuleTemplate = 902;
constexpr int kEdit = 10;
constexpr int kFind = 20;
constexpr int kText = 40;

const DialogItemTemplate kModuleItems[] = {
    {kEdit, WindowKind::Edit, "", 10, 10, 60, 12, WS_BORDER | WS_TABSTOP},
    {kFind, WindowKind::Button, "Find", 80, 10, 40, 14, WS_TABSTOP},
    {kText, WindowKind::Static, "", 10, 30, 100, 12, 0},
};
const DialogTemplate kModuleDialog{kModuleTemplate, "Module Probe", "Open Sans", 9, 160, 60, kModuleItems, 3};

class ModuleDialog : public CDialog {
 public:
  ModuleDialog() : CDialog(kModuleTemplate) {}
  const MessageMap* GetMessageMap() const override {
    static const MessageMapEntry entries[] = {OnCommand<&ModuleDialog::OnFind>(BN_CLICKED, kFind)};
    static const MessageMap map{CDialog::GetThisMessageMap(), entries, std::size(entries)};
    return &map;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kEdit, m_edit);
    DDX_Text(dx, kText, m_text);
  }

 private:
  void OnFind() {
    UpdateData(TRUE);
    m_text = "found " + m_edit;
    UpdateData(FALSE);
  }
  CString m_edit;
  CString m_text;
};

std::thread dialogThread;
int dialogResult = 0;

constexpr int kCheck = 30;
const DialogItemTemplate kPageItems[] = {{kCheck, WindowKind::Button, "Check", 10, 10, 60, 10, BS_AUTOCHECKBOX}};
const DialogTemplate kPage{0, "Module Page", "Open Sans", 9, 160, 60, kPageItems, 1, "MODULEPAGE"};
int pageReferences = 0;

INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kCheck) {
    SendMessage(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
  } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
    const bool checked = IsDlgButtonChecked(page, kCheck) == BST_CHECKED;
    SetWindowLongPtr(page, DWLP_MSGRESULT, checked ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
    return TRUE;
  }
  return FALSE;
}

UINT PageCallback(HWND, UINT message, PROPSHEETPAGE*) {
  if (message == PSPCB_ADDREF) ++pageReferences;
  if (message == PSPCB_RELEASE) --pageReferences;
  return 1;
}

}  // namespace

// Adds the module's page to a host's sheet through its add-page callback.
extern "C" __attribute__((visibility("default"))) BOOL AddModulePage(LPFNADDPROPSHEETPAGE add, LPARAM sheet) {
  RegisterDialogTemplate(&kPage);
  PROPSHEETPAGE description;
  description.dwFlags = PSP_USECALLBACK;
  description.hInstance = ThisModuleInstance();
  description.pszTemplate = "MODULEPAGE";
  description.pfnDlgProc = &PageProc;
  description.pfnCallback = &PageCallback;
  HPROPSHEETPAGE page = CreatePropertySheetPage(&description);
  if (add(page, sheet)) return TRUE;
  DestroyPropertySheetPage(page);
  return FALSE;
}

extern "C" __attribute__((visibility("default"))) HINSTANCE ModuleInstance() { return ThisModuleInstance(); }

extern "C" __attribute__((visibility("default"))) int ModulePageReferences() { return pageReferences; }

extern "C" __attribute__((visibility("default"))) void OpenModuleDialog() {
  RegisterDialogTemplate(&kModuleDialog);
  dialogThread = std::thread([] {
    ModuleDialog dialog;
    dialogResult = static_cast<int>(dialog.DoModal());
  });
}

extern "C" __attribute__((visibility("default"))) int WaitModuleDialog() {
  if (dialogThread.joinable()) dialogThread.join();
  return dialogResult;
}
