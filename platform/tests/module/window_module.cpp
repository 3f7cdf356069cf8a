// A module with its own copy of the window layer, as a library that opens a
// dialog is: the host's copy finds the dialog through the exported registry
// and works it through the windows' own operations.

#include <iterator>
#include <memory>
#include <thread>

#include "platform/cwnd.h"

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

}  // namespace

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
