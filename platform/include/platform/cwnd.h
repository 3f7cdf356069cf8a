#pragma once
// The class library's window objects over the headless windows of
// platform/window.h: CWnd with message maps, CDialog with data exchange and
// its modal loop, and the control classes the dialogs use.
//
// A message map is a static table of entries built with the On... helpers
// below and chained to the base class's map:
//
//   const MessageMap* MyDialog::GetMessageMap() const {
//     static const MessageMapEntry entries[] = {
//         OnCommand<&MyDialog::OnFind>(BN_CLICKED, 1033),
//         OnNotify<&MyDialog::OnListReturn>(NM_RETURN, 1032),
//         OnMessage<&MyDialog::OnRequest>(WM_APP + 1),
//     };
//     static const MessageMap map{CDialog::GetThisMessageMap(), entries, std::size(entries)};
//     return &map;
//   }

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "platform/window.h"

namespace platform {

class CWnd;

using MapThunk = bool (*)(CWnd* self, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The message a reflected notification arrives as at the control's object.
constexpr UINT WM_REFLECT_NOTIFY = 0xBC4E;

struct MessageMapEntry {
  UINT message = 0;
  UINT code = 0;  // notification code of WM_COMMAND and WM_NOTIFY
  UINT idFirst = 0;
  UINT idLast = 0;
  MapThunk thunk = nullptr;
};

struct MessageMap {
  const MessageMap* base = nullptr;
  const MessageMapEntry* entries = nullptr;
  std::size_t count = 0;
};

namespace detail {
template <class T>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::type;

template <auto F>
bool CommandThunk(CWnd* self, WPARAM, LPARAM, LRESULT* result) {
  (static_cast<ClassOf<F>*>(self)->*F)();
  *result = 0;
  return true;
}
template <auto F>
bool NotifyThunk(CWnd* self, WPARAM, LPARAM lParam, LRESULT* result) {
  *result = 0;
  (static_cast<ClassOf<F>*>(self)->*F)(reinterpret_cast<NMHDR*>(lParam), result);
  return true;
}
template <auto F>
bool MessageThunk(CWnd* self, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = (static_cast<ClassOf<F>*>(self)->*F)(wParam, lParam);
  return true;
}
template <auto F>
bool SizeThunk(CWnd* self, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (static_cast<ClassOf<F>*>(self)->*F)(static_cast<UINT>(wParam), static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                        static_cast<int>(HIWORD(static_cast<std::uintptr_t>(lParam))));
  *result = 0;
  return true;
}
template <auto F>
bool MouseThunk(CWnd* self, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (static_cast<ClassOf<F>*>(self)->*F)(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  *result = 0;
  return true;
}
}  // namespace detail

// void F() on WM_COMMAND with that notification from a control in the id range.
template <auto F>
constexpr MessageMapEntry OnCommandRange(UINT code, UINT idFirst, UINT idLast) {
  return MessageMapEntry{WM_COMMAND, code, idFirst, idLast, &detail::CommandThunk<F>};
}
template <auto F>
constexpr MessageMapEntry OnCommand(UINT code, UINT id) {
  return OnCommandRange<F>(code, id, id);
}
// void F(NMHDR*, LRESULT*) on WM_NOTIFY with that code from control id.
template <auto F>
constexpr MessageMapEntry OnNotify(UINT code, UINT id) {
  return MessageMapEntry{WM_NOTIFY, code, id, id, &detail::NotifyThunk<F>};
}
// void F(NMHDR*, LRESULT*) on a notification this control sent its parent.
template <auto F>
constexpr MessageMapEntry OnNotifyReflect(UINT code) {
  return MessageMapEntry{WM_REFLECT_NOTIFY, code, 0, 0xFFFFFFFFu, &detail::NotifyThunk<F>};
}
// LRESULT F(WPARAM, LPARAM) on any other message.
template <auto F>
constexpr MessageMapEntry OnMessage(UINT message) {
  return MessageMapEntry{message, 0, 0, 0, &detail::MessageThunk<F>};
}
// void F(UINT type, int cx, int cy) on WM_SIZE.
template <auto F>
constexpr MessageMapEntry OnSize() {
  return MessageMapEntry{WM_SIZE, 0, 0, 0, &detail::SizeThunk<F>};
}
// void F(UINT flags, POINT) on a mouse message.
template <auto F>
constexpr MessageMapEntry OnMouse(UINT message) {
  return MessageMapEntry{message, 0, 0, 0, &detail::MouseThunk<F>};
}

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

class CWnd : public WindowHandler {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object attached to a window, else a wrapper that lives as long as the window.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* GetFocus();

  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(int id, CWnd* parent);
  HWND UnsubclassWindow();

  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;
  CWnd* SetFocus();
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  void GetClientRect(RECT* rect) const;
  // In screen coordinates.
  void GetWindowRect(RECT* rect) const;
  void ScreenToClient(RECT* rect) const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  int GetDlgCtrlID() const { return m_hWnd != nullptr ? m_hWnd->Id() : 0; }
  // Nothing is drawn: invalidating and redrawing change nothing.
  void Invalidate(BOOL = TRUE) {}
  void InvalidateRect(const RECT*, BOOL = TRUE) {}
  void UpdateWindow() {}
  void SetWindowText(const char* text);
  void GetWindowText(CString& text) const;
  HICON SetIcon(HICON icon, BOOL big);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  bool ReflectNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
  static const MessageMap* GetThisMessageMap();

 protected:
  // Walks the message maps; true when an entry took the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's own handling of the message being handled now.
  LRESULT Default();

 private:
  MSG m_current;
};

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Moves a control's text to the string (saving) or back; a text equal to
// the control's is not written again.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Attaches the object to the control the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_pParentWnd(parent) {}
  ~CDialog() override;

  // Makes the window from the template, initialises it and runs the modal
  // loop; returns the result given to EndDialog, or -1 when the window
  // could not be made.
  virtual std::intptr_t DoModal();
  void EndDialog(int result);
  // Moves the data both ways. The change notices of the edits it writes
  // reach the dialog once every control has been written (each edit once),
  // so a handler that reads the controls back sees all the new texts.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL PreTranslateMessage(MSG* msg) override;

  const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
  static const MessageMap* GetThisMessageMap();

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  UINT m_templateId;
  CWnd* m_pParentWnd;

 private:
  // Change notices held while UpdateData writes the controls.
  int m_exchangeDepth = 0;
  std::vector<WPARAM> m_heldChanges;
  LRESULT HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }
  void HandleOK() { OnOK(); }
  void HandleCancel() { OnCancel(); }
  std::shared_ptr<Window> m_window;
};

class CButton : public CWnd {};
class CEdit : public CWnd {};

class CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
};

class CListCtrl : public CWnd {
 public:
  int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
  CHeaderCtrl* GetHeaderCtrl();
  BOOL SetItemCountEx(int count, UINT flags = LVSICF_NOINVALIDATEALL) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), static_cast<LPARAM>(flags)));
  }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  BOOL GetItemRect(int item, RECT* rect, UINT code) const;
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
  }
  int GetNextItem(int item, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), static_cast<LPARAM>(flags)));
  }
  BOOL EnsureVisible(int item, BOOL partialOk) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
  }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  UINT SetExtendedStyle(UINT style) {
    return static_cast<UINT>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
  }
  UINT GetExtendedStyle() const { return static_cast<UINT>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  CString GetItemText(int item, int subItem) const;

 private:
  CHeaderCtrl m_header;
};

}  // namespace platform
