/*
 * Connects C++ objects to window handles and routes messages through message maps. An object takes
 * a window by becoming its handler; WindowProc then passes each message to OnWndMsg, which
 * searches the maps from the derived class to its bases, and what stays unhandled goes to the
 * window's default processing. FromHandle supplies wrappers for windows that have none. Dialogs
 * build on this with a modal loop, data exchange between members and controls, and change notices
 * held back during an exchange. List control calls are translated into messages.
 */
#include "platform/cwnd.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Deletes a wrapper that FromHandle created. The handle is cleared first so that the destructor
// does not touch the window.
void DeleteWrapper(void* wrapper) {
  auto* w = static_cast<CWnd*>(wrapper);
  w->m_hWnd = nullptr;
  delete w;
}

// Tells whether a map entry takes the message. A command must match the notification code in the
// high word and have its id in the entry's inclusive range: wParam 0x00010005 is code 1 from id 5.
// A notification takes both from its header, but a reflected one ignores the id, because the map
// searched is the control's own. Other messages match by number alone.
bool EntryMatches(const MessageMapEntry& e, UINT message, WPARAM wParam, LPARAM lParam) {
  if (e.message != message) return false;
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    return HIWORD(wParam) == e.code && id >= e.idFirst && id <= e.idLast;
  }
  if (message == WM_NOTIFY || message == WM_REFLECT_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != e.code) return false;
    return message == WM_REFLECT_NOTIFY || (header->idFrom >= e.idFirst && header->idFrom <= e.idLast);
  }
  return true;
}

}  // namespace

CWnd::~CWnd() {
  // Only the window's current handler detaches itself. A plain wrapper from FromHandle was never
  // the handler and leaves the window as it is.
  if (m_hWnd != nullptr && !m_hWnd->IsDestroyed() && m_hWnd->Handler() == this) UnsubclassWindow();
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  // A filled slot is reused, so repeated calls for one window return the same object, be it a
  // subclassing object or an earlier wrapper.
  if (void* slot = hwnd->WrapperSlot()) return static_cast<CWnd*>(slot);
  auto* wrapper = new CWnd;
  wrapper->m_hWnd = hwnd;
  // The wrapper has no other owner, so the deleter is registered along with it.
  hwnd->SetWrapperSlot(wrapper, &DeleteWrapper);
  return wrapper;
}

CWnd* CWnd::GetFocus() { return FromHandle(platform::GetFocus()); }

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Keeps the pairing one to one: the object must not have a window yet, nor the window a handler.
  if (hwnd == nullptr || m_hWnd != nullptr || hwnd->Handler() != nullptr) return FALSE;
  m_hWnd = hwnd;
  hwnd->SetHandler(this);
  // No deleter is given, since this object belongs to whoever created it. With the slot filled,
  // FromHandle finds this object instead of making a wrapper.
  hwnd->SetWrapperSlot(this, nullptr);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(int id, CWnd* parent) {
  return parent != nullptr && parent->m_hWnd != nullptr && SubclassWindow(parent->m_hWnd->Child(id));
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (hwnd != nullptr) {
    hwnd->SetHandler(nullptr);
    // Without this, FromHandle would go on returning an object that no longer serves the window.
    hwnd->SetWrapperSlot(nullptr, nullptr);
  }
  m_hWnd = nullptr;
  return hwnd;
}

CWnd* CWnd::GetDlgItem(int id) const { return m_hWnd != nullptr ? FromHandle(m_hWnd->Child(id)) : nullptr; }
CWnd* CWnd::GetParent() const { return m_hWnd != nullptr ? FromHandle(m_hWnd->Parent()) : nullptr; }

CWnd* CWnd::SetFocus() {
  // Read before the change, because the return value is the earlier focus.
  CWnd* previous = GetFocus();
  if (m_hWnd != nullptr) m_hWnd->SetFocus();
  return previous;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  if (m_hWnd == nullptr) return FALSE;
  // The result describes the state before the call: nonzero if the window was disabled.
  const BOOL wasDisabled = !m_hWnd->IsEnabled();
  m_hWnd->Enable(enable != FALSE);
  return wasDisabled;
}

BOOL CWnd::ShowWindow(int command) {
  if (m_hWnd == nullptr) return FALSE;
  const BOOL wasVisible = m_hWnd->IsVisible();
  m_hWnd->Show(command != SW_HIDE);
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd != nullptr && m_hWnd->IsVisible(); }
BOOL CWnd::IsWindowEnabled() const { return m_hWnd != nullptr && m_hWnd->IsEnabled(); }

void CWnd::GetClientRect(RECT* rect) const {
  if (rect != nullptr) *rect = m_hWnd != nullptr ? m_hWnd->ClientRect() : RECT{};
}

namespace {
// Screen position of a window's client origin.
POINT ClientOrigin(HWND w) {
  POINT origin;
  // Each window's position is relative to its parent's client area, so the offsets add up along
  // the parent chain. Without borders, a child at (10, 20) in a parent at (100, 50) has its origin
  // at (110, 70).
  for (; w != nullptr; w = w->Parent()) {
    const RECT r = w->WindowRect();
    const int border = (w->Style() & WS_BORDER) != 0 ? kBorderWidth : 0;
    origin.x += r.left + border;
    origin.y += r.top + border;
  }
  return origin;
}
}  // namespace

void CWnd::GetWindowRect(RECT* rect) const {
  if (rect == nullptr || m_hWnd == nullptr) return;
  *rect = m_hWnd->WindowRect();
  // Starts at the parent, since the rectangle already contains the window's own position, which
  // would otherwise count twice.
  const POINT origin = ClientOrigin(m_hWnd->Parent());
  rect->left += origin.x;
  rect->right += origin.x;
  rect->top += origin.y;
  rect->bottom += origin.y;
}

void CWnd::ScreenToClient(RECT* rect) const {
  if (rect == nullptr || m_hWnd == nullptr) return;
  // Starts at the window itself, so that its own position and border are subtracted too.
  const POINT origin = ClientOrigin(m_hWnd);
  rect->left -= origin.x;
  rect->right -= origin.x;
  rect->top -= origin.y;
  rect->bottom -= origin.y;
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL) {
  if (m_hWnd != nullptr) m_hWnd->Move(RECT{x, y, x + cx, y + cy});
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  const RECT r = m_hWnd->WindowRect();
  // Each flag replaces the caller's values with the current ones, so the rectangle built below
  // keeps that part unchanged.
  if ((flags & SWP_NOMOVE) != 0) {
    x = r.left;
    y = r.top;
  }
  if ((flags & SWP_NOSIZE) != 0) {
    cx = r.Width();
    cy = r.Height();
  }
  m_hWnd->Move(RECT{x, y, x + cx, y + cy});
  return TRUE;
}

void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")); }

void CWnd::GetWindowText(CString& text) const { text = m_hWnd != nullptr ? m_hWnd->Text() : std::string(); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd != nullptr ? m_hWnd->Send(message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd != nullptr && m_hWnd->Post(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may send this window another message before it returns. Restoring the outer message
  // afterwards lets Default() in the outer handler still act on the right one.
  const MSG saved = m_current;
  m_current = MSG{m_hWnd, message, wParam, lParam};
  LRESULT result = 0;
  // This message skips the maps. Default processing runs first because it needs the handle, which
  // is then dropped so that later calls find no window.
  if (message == WM_NCDESTROY) {
    result = DefWindowProc(message, wParam, lParam);
    m_hWnd = nullptr;
  } else if (!OnWndMsg(message, wParam, lParam, &result)) {
    result = DefWindowProc(message, wParam, lParam);
  }
  m_current = saved;
  return result;
}

bool CWnd::ReflectNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return false;
  // The message arrives as WM_NOTIFY but is matched as WM_REFLECT_NOTIFY, so a control's map can
  // tell its own notifications from those of its children.
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base)
    for (std::size_t i = 0; i < map->count; ++i)
      if (EntryMatches(map->entries[i], WM_REFLECT_NOTIFY, wParam, lParam))
        return map->entries[i].thunk(this, wParam, lParam, result);
  return false;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY) {
    // The control that sent it may take its own notification first.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // A window that is itself the sender is not asked to reflect; its map is searched below as
    // usual.
    if (header != nullptr && header->hwndFrom != nullptr && header->hwndFrom != m_hWnd) {
      WindowHandler* child = header->hwndFrom->Handler();
      if (child != nullptr && child->ReflectNotify(message, wParam, lParam, result)) return TRUE;
    }
  }
  // The first matching entry ends the search, so a derived class hides its base's entry. If its
  // thunk returns false, WindowProc goes on to default processing, not to the base map.
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base)
    for (std::size_t i = 0; i < map->count; ++i)
      if (EntryMatches(map->entries[i], message, wParam, lParam)) return map->entries[i].thunk(this, wParam, lParam, result);
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd != nullptr ? m_hWnd->DefaultProc(message, wParam, lParam) : 0;
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

const MessageMap* CWnd::GetThisMessageMap() {
  // Ends each chain: it has no base and no entries.
  static const MessageMap map{nullptr, nullptr, 0};
  return &map;
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->m_pDlgWnd->m_hWnd != nullptr ? dx->m_pDlgWnd->m_hWnd->Child(id) : nullptr;
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = control->Text();
  } else if (control->Text() != value.str()) {
    control->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Attaches on the first exchange only; later ones find the handle set and do nothing.
  if (control.m_hWnd == nullptr) control.SubclassDlgItem(id, dx->m_pDlgWnd);
}

CDialog::~CDialog() {
  // Nothing is left to do if no window was created or it is already gone.
  if (!m_window || m_window->IsDestroyed()) return;
  if (m_window->IsOwnerThread()) {
    m_window->Destroy();
    return;
  }
  // Only the owner's thread works the window: its loop closes it, and this
  // thread waits until the window is gone before the object goes.
  m_window->Post(WM_CLOSE, 0, 0);
  while (!m_window->IsDestroyed()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Creates the window, runs its modal loop and returns the loop's result. A missing template, or
// failure to create or attach the window, returns -1. The window is destroyed on both the normal
// and the exception path.
std::intptr_t CDialog::DoModal() {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(static_cast<int>(m_templateId));
  if (dialogTemplate == nullptr) return -1;
  m_window = CreateDialogWindow(*dialogTemplate, m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
  if (!m_window || !SubclassWindow(m_window.get())) return -1;
  // This local reference keeps the window alive through the loop and the final Destroy, whatever
  // happens to the member.
  std::shared_ptr<Window> window = m_window;
  int result = -1;
  try {
    // A focus is chosen only if the init handler returned nonzero and no focus is set yet, so a
    // handler's own choice stands.
    if (window->Send(WM_INITDIALOG, 0, 0) != FALSE && window->Focus() == nullptr) {
      // The first control with a tab stop takes the focus.
      for (HWND c : window->Children())
        if ((c->Style() & WS_TABSTOP) != 0 && c->IsEnabled() && c->IsVisible()) {
          c->SetFocus();
          break;
        }
    }
    result = window->RunModalLoop();
  } catch (...) {
    window->Destroy();
    throw;
  }
  window->Destroy();
  return result;
}

void CDialog::EndDialog(int result) {
  if (m_hWnd != nullptr) m_hWnd->EndModal(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  // While the depth is above zero, OnWndMsg holds back EN_CHANGE commands, so change handlers do
  // not run in the middle of an exchange. Calls may nest, and only the outermost one delivers what
  // was held.
  ++m_exchangeDepth;
  try {
    DoDataExchange(&dx);
  } catch (...) {
    --m_exchangeDepth;
    throw;
  }
  if (--m_exchangeDepth == 0) {
    // The list is emptied before sending, so a handler that calls UpdateData again collects into a
    // fresh one. The handle is tested before each send because a handler may cause the window to
    // go away.
    const std::vector<WPARAM> held = std::exchange(m_heldChanges, {});
    for (const WPARAM change : held)
      if (m_hWnd != nullptr)
        m_hWnd->Send(WM_COMMAND, change, reinterpret_cast<LPARAM>(m_hWnd->Child(static_cast<int>(LOWORD(change)))));
  }
  return TRUE;
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_exchangeDepth > 0) {
    // wParam holds both id and code, so equal values mean the same control. Three changes to one
    // field during an exchange are delivered once.
    if (std::find(m_heldChanges.begin(), m_heldChanges.end(), wParam) == m_heldChanges.end())
      m_heldChanges.push_back(wParam);
    *result = 0;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::OnInitDialog() {
  // FALSE copies from the members to the controls.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // The controls are read into the members before the dialog ends. If the exchange throws,
  // EndDialog is not reached.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) { return IsDialogMessage(m_hWnd, msg) ? TRUE : FALSE; }

const MessageMap* CDialog::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {
      OnMessage<&CDialog::HandleInitDialog>(WM_INITDIALOG),
      OnCommand<&CDialog::HandleOK>(BN_CLICKED, IDOK),
      OnCommand<&CDialog::HandleCancel>(BN_CLICKED, IDCANCEL),
  };
  // Linking to the base map lets the search continue there. Map and entries are static because
  // callers keep only pointers to them.
  static const MessageMap map{CWnd::GetThisMessageMap(), entries, std::size(entries)};
  return &map;
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem) {
  LVCOLUMNA c;
  // The mask says which fields count. A negative width or sub-item leaves its bit clear, so the
  // value stored below is ignored.
  c.mask = LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0u) | (subItem >= 0 ? LVCF_SUBITEM : 0u);
  c.fmt = format;
  c.cx = width;
  c.pszText = heading;
  c.iSubItem = subItem;
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  // The handle is fetched anew on each call. The returned pointer refers to a member of this list
  // and must not be deleted.
  m_header.m_hWnd = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  return m_header.m_hWnd != nullptr ? &m_header : nullptr;
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const {
  if (rect == nullptr) return FALSE;
  // The message reads the wanted part of the item from left, then overwrites the rectangle with
  // the answer.
  rect->left = static_cast<int>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEMA it;
  it.state = state;
  // Only bits in the mask change; a bit set there but clear in state is switched off.
  it.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  // Room for 259 characters and the terminating zero. The vector starts zeroed, so without a
  // window the result is an empty string.
  std::vector<char> buffer(260);
  LVITEMA it;
  it.iSubItem = subItem;
  it.pszText = buffer.data();
  it.cchTextMax = static_cast<int>(buffer.size());
  SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return CString(buffer.data());
}

}  // namespace platform
