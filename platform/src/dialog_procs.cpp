/*
 * Runs dialogs on top of the platform's windows: a template becomes a window whose handler passes
 * messages to the caller's dialog procedure. Modeless and modal creation share one path, which
 * attaches the handler, registers the dialog so that the raw handle stays valid, and sends
 * WM_INITDIALOG. A modal call then shows the dialog, lets the installed modal handler act on it
 * and runs a loop that yields the result. The remaining functions turn handle-based calls into
 * window methods and messages, and the modal handler sits in one process-wide slot behind a mutex.
 */
#include "platform/dialog_procs.h"

#include "platform/dialogs.h"

#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

// Messages whose answer is the procedure's own result rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  // MakeDialog depends on this for WM_INITDIALOG: the procedure's own result tells it whether to
  // set the focus.
  return message == WM_INITDIALOG || message == WM_CTLCOLORLISTBOX || (message >= 0x0132 && message <= 0x0138);
}

// The procedure of a dialog, attached to its window as the window's handler.
class DialogProcHandler final : public WindowHandler {
 public:
  DialogProcHandler(HWND dialog, DLGPROC proc, bool modal) : dialog_(dialog), proc_(proc), modal_(modal) {}

  // A 0 from the procedure means it left the message alone, so the window's default handling runs.
  // Another value only says "handled"; the actual reply is what the procedure stored under
  // DWLP_MSGRESULT beforehand.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCDESTROY) Forget(dialog_);
    const INT_PTR taken = proc_(dialog_, message, wParam, lParam);
    if (AnswersDirectly(message)) return taken;
    if (taken == 0) return dialog_->DefaultProc(message, wParam, lParam);
    return dialog_->GetLong(DWLP_MSGRESULT);
  }
  // A modal dialog's keys are the dialog manager's; a modeless one (a page)
  // leaves them to whoever runs it.
  BOOL PreTranslateMessage(MSG* msg) override { return modal_ && IsDialogMessage(dialog_, msg) ? TRUE : FALSE; }
  bool ReflectNotify(UINT, WPARAM, LPARAM, LRESULT*) override { return false; }

  // Handed to the window's wrapper slot as an untyped callback, so the pointer stored there must
  // be a DialogProcHandler made with new.
  static void Release(void* handler) { delete static_cast<DialogProcHandler*>(handler); }

  // Dialogs made here are kept until they are destroyed.
  static void Keep(std::shared_ptr<Window> dialog) {
    std::lock_guard g(LiveLock());
    Live().insert(std::move(dialog));
  }
  static void Forget(HWND dialog) {
    // Declared before the guard and so destroyed after it: if this is the last reference, the
    // window's destructor runs with the mutex already free and may itself reach this registry.
    std::shared_ptr<Window> last;
    std::lock_guard g(LiveLock());
    // The set is keyed by shared_ptr and only the raw pointer is at hand, hence the walk. A window
    // that was never kept is simply not found.
    for (auto it = Live().begin(); it != Live().end(); ++it)
      if (it->get() == dialog) {
        last = *it;  // released after the lock
        Live().erase(it);
        break;
      }
  }

 private:
  static std::set<std::shared_ptr<Window>>& Live() {
    static std::set<std::shared_ptr<Window>> live;
    return live;
  }
  static std::mutex& LiveLock() {
    static std::mutex lock;
    return lock;
  }

  HWND dialog_;
  DLGPROC proc_;
  bool modal_;
};

// The handler may be replaced from one thread while another opens a dialog, so it is read and
// written only under the lock.
struct ModalHandlerSlot {
  std::mutex lock;
  ModalDialogHandler handler;
};

ModalHandlerSlot& TheModalHandler() {
  static ModalHandlerSlot slot;
  return slot;
}

// The first enabled, shown control with a tab stop.
HWND FirstTabStop(HWND dialog) {
  for (HWND c : dialog->Children())
    if ((c->Style() & WS_TABSTOP) != 0 && c->IsEnabled() && c->IsVisible()) return c;
  return nullptr;
}

HWND DefaultButton(HWND dialog) {
  // The type bits of a button style hold a number, not flags, so they are masked and compared
  // whole; testing a single bit would also match other button types.
  for (HWND c : dialog->Children())
    if (c->Kind() == WindowKind::Button && (c->Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return c;
  return nullptr;
}

// Shared by the modeless and modal calls. The owner is stored apart from the parent, under
// GWLP_HWNDPARENT, where GetParent looks when a window has no parent. The dialog may already be
// destroyed on return, because its procedure runs during WM_INITDIALOG; callers check for that.
std::shared_ptr<Window> MakeDialog(const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM init, bool modal,
                                   HWND owner = nullptr) {
  std::shared_ptr<Window> dialog = CreateDialogWindow(t, parent);
  dialog->SetLong(GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  auto* handler = new DialogProcHandler(dialog.get(), proc, modal);
  // The handler must be attached and the dialog registered before WM_INITDIALOG is sent, or the
  // procedure would miss its first message.
  dialog->SetWrapperSlot(handler, &DialogProcHandler::Release);
  dialog->SetHandler(handler);
  DialogProcHandler::Keep(dialog);
  HWND first = FirstTabStop(dialog.get());
  // As in Win32, the procedure gets the proposed focus control in wParam. Nonzero accepts it; 0
  // means the procedure has dealt with the focus itself, and it is left alone.
  if (dialog->Send(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) != 0 && first != nullptr) first->SetFocus();
  return dialog;
}

// Screen position of a window's top-left corner.
POINT ScreenOrigin(HWND window) {
  POINT at;
  // Each rectangle is relative to the parent, so the offsets add up: a control at (10, 20) in a
  // top-level dialog at (100, 50) is at (110, 70) on the screen.
  for (HWND w = window; w != nullptr; w = w->Parent()) {
    at.x += w->WindowRect().left;
    at.y += w->WindowRect().top;
  }
  return at;
}

}  // namespace

// The returned pointer does not own the dialog; the registry's reference keeps it alive until
// WM_NCDESTROY. Null means a missing argument or a dialog destroyed while it was being set up or
// shown.
HWND CreateDialogParam(const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM init) {
  if (t == nullptr || proc == nullptr) return nullptr;
  std::shared_ptr<Window> dialog = MakeDialog(*t, parent, proc, init, false);
  if (!dialog->IsDestroyed()) dialog->Show(true);
  return dialog->IsDestroyed() ? nullptr : dialog.get();
}

INT_PTR DialogBoxParam(const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM init) {
  if (t == nullptr || proc == nullptr) return -1;
  // A modal dialog is a top-level window that knows its owner.
  std::shared_ptr<Window> dialog = MakeDialog(*t, nullptr, proc, init, true, owner);
  if (dialog->IsDestroyed()) return -1;
  dialog->Show(true);
  // Copied under the lock and called outside it, so a handler can open another modal dialog or
  // install a different handler without deadlocking on the mutex.
  ModalDialogHandler handler;
  {
    std::lock_guard g(TheModalHandler().lock);
    handler = TheModalHandler().handler;
  }
  if (handler) handler(*dialog);
  // Nobody closed it: the default button answers, as Enter would.
  if (HWND button = DefaultButton(dialog.get()); button != nullptr && !dialog->IsDestroyed()) button->Post(BM_CLICK, 0, 0);
  // The click posted above waits in the queue until this loop takes it, so the button's normal
  // command handling decides the result. -1 is kept for a dialog that could not be started.
  const int result = dialog->RunModalLoop();
  dialog->Destroy();
  return result;
}

namespace {

thread_local HWND messageBoxOwner = nullptr;

// The owner of the box being answered, for as long as it is.
class MessageBoxScope {
 public:
  // The previous owner is saved and put back on destruction, so a box opened while another is
  // being answered restores the outer owner. The variable is per thread, so boxes on different
  // threads do not disturb each other.
  explicit MessageBoxScope(HWND owner) : outer_(std::exchange(messageBoxOwner, owner)) {}
  ~MessageBoxScope() { messageBoxOwner = outer_; }
  MessageBoxScope(const MessageBoxScope&) = delete;
  MessageBoxScope& operator=(const MessageBoxScope&) = delete;

 private:
  HWND outer_;
};

}  // namespace

int MessageBox(HWND owner, const std::string& text, const std::string& caption, std::uint32_t style) {
  MessageBoxScope scope(owner);
  return ShowMessageBox(text, caption, style);
}

HWND MessageBoxOwner() { return messageBoxOwner; }

// Ends the modal loop rather than destroying the window; DialogBoxParam does that once its loop
// returns. The result is narrowed to int on the way.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (dialog == nullptr) return FALSE;
  dialog->EndModal(static_cast<int>(result));
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  if (window == nullptr || window->IsDestroyed()) return FALSE;
  window->Destroy();
  return TRUE;
}

// Returns the handler it replaces, so a caller can put it back later. An empty handler removes the
// current one.
ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler) {
  std::lock_guard g(TheModalHandler().lock);
  return std::exchange(TheModalHandler().handler, std::move(handler));
}

HWND GetDlgItem(HWND dialog, int id) { return dialog != nullptr ? dialog->Child(id) : nullptr; }

int GetDlgCtrlID(HWND control) { return control != nullptr ? control->Id() : 0; }

HWND GetParent(HWND window) {
  if (window == nullptr) return nullptr;
  // A top-level dialog has no parent, so its owner is returned instead, or null when it has none.
  return window->Parent() != nullptr ? window->Parent() : reinterpret_cast<HWND>(window->GetLong(GWLP_HWNDPARENT));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) { return SetWindowText(GetDlgItem(dialog, id), text); }

std::string GetDlgItemString(HWND dialog, int id) { return GetWindowString(GetDlgItem(dialog, id)); }

BOOL SetWindowText(HWND window, const char* text) {
  return window != nullptr && window->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

std::string GetWindowString(HWND window) {
  if (window == nullptr) return std::string();
  const auto length = window->Send(WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::string();
  // One byte more than the length, since WM_GETTEXT's size counts the terminator. For "abc" the
  // length is 3, the buffer 4 and the copied count 3, and the resize drops the spare byte. It also
  // covers a text that became shorter between the two messages.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied = window->Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, copied)));
  return text;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) return FALSE;
  button->Send(BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// The return value describes the state before the call: TRUE if the window was disabled. It does
// not report success.
BOOL EnableWindow(HWND window, BOOL enable) {
  if (window == nullptr) return FALSE;
  const bool wasDisabled = !window->IsEnabled();
  window->Enable(enable != FALSE);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) { return window != nullptr && window->IsEnabled() ? TRUE : FALSE; }

LONG_PTR GetWindowLongPtr(HWND window, int index) { return window != nullptr ? window->GetLong(index) : 0; }

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  return window != nullptr ? window->SetLong(index, value) : 0;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return kScreenWidth;
    case SM_CYSCREEN: return kScreenHeight;
    default: return 0;
  }
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (window == nullptr || rect == nullptr || window->IsDestroyed()) return FALSE;
  const POINT at = ScreenOrigin(window);
  const RECT own = window->WindowRect();
  *rect = RECT{at.x, at.y, at.x + own.Width(), at.y + own.Height()};
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (window == nullptr || window->IsDestroyed()) return FALSE;
  RECT r = window->WindowRect();
  if ((flags & SWP_NOMOVE) == 0) {
    // The given place is on the screen; a child keeps it relative to its parent.
    const POINT parent = window->Parent() != nullptr ? ScreenOrigin(window->Parent()) : POINT{};
    const int w = r.Width();
    const int h = r.Height();
    // With the parent at (100, 50) on the screen, a request for (130, 70) gives left 30 and top
    // 20. Width and height are carried over, so a move alone keeps the size.
    r = RECT{x - parent.x, y - parent.y, x - parent.x + w, y - parent.y + h};
  }
  // Runs after the move because right and bottom are measured from the new left and top.
  if ((flags & SWP_NOSIZE) == 0) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  window->Move(r);
  return TRUE;
}

COLORREF GetSysColor(int index) { return index == COLOR_BTNFACE ? 0x00F0F0F0 : 0x00FFFFFF; }

HBRUSH GetSysColorBrush(int index) {
  // Only the addresses matter: each index has its own element, so a brush is a distinct pointer
  // that stays valid for the whole run and needs no release.
  static const int brushes[31] = {};
  return index >= 0 && index < 31 ? &brushes[index] : nullptr;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return 0xFFFFFFFF;
  return std::exchange(dc->background, color);
}

}  // namespace platform
