#pragma once
// A headless window system: windows, controls and messages without a screen.
//
// Windows are objects with virtual operations, so code built against another
// copy of this layer (a host driving a dialog that a library opened) works on
// them through their own code. Each window belongs to the thread that made it;
// that thread's queue receives what is posted to the window, and a message
// sent from another thread is answered by the owner thread's loop.
//
// Geometry: dialog templates are in dialog units; one horizontal unit is
// kDialogBaseUnitX / 4 pixels and one vertical unit kDialogBaseUnitY / 8
// pixels (2 x 2 pixels). A top-level window has no frame: its window
// rectangle is its client area, placed at the screen's origin. A control with
// a border loses kBorderWidth pixels on each side of its client area. Report
// lists draw a header of kListHeaderHeight pixels and rows of kListRowHeight.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr int kDialogBaseUnitX = 8;
constexpr int kDialogBaseUnitY = 16;
constexpr int kBorderWidth = 1;
constexpr int kListHeaderHeight = 20;
constexpr int kListRowHeight = 16;
// The one screen: fixed, so that placements come out the same everywhere.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class Window;
using HWND = Window*;

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
  int x = 0;
  int y = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) { return (low & 0xFFFFu) | ((high & 0xFFFFu) << 16); }
constexpr LPARAM MAKELPARAM(unsigned low, unsigned high) {
  return static_cast<LPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr unsigned LOWORD(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFFu); }
constexpr unsigned HIWORD(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFFu); }
// Signed coordinates packed in an LPARAM.
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<std::int16_t>(v & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_USER = 0x0400;
// A dialog moves itself back inside the screen.
constexpr UINT DM_REPOSITION = WM_USER + 2;
constexpr UINT WM_APP = 0x8000;

// Placement flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// Size types of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;

// Icons.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Virtual keys.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_DELETE = 0x2E;

// Button and edit notifications (high word of WM_COMMAND's wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
// Button and edit messages.
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
// Button kinds (the low four bits of a button's style).
constexpr UINT BS_PUSHBUTTON = 0x0;
constexpr UINT BS_DEFPUSHBUTTON = 0x1;
constexpr UINT BS_CHECKBOX = 0x2;
constexpr UINT BS_AUTOCHECKBOX = 0x3;
constexpr UINT BS_RADIOBUTTON = 0x4;
constexpr UINT BS_AUTORADIOBUTTON = 0x9;
constexpr UINT BS_TYPEMASK = 0xF;

// Static texts.
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;

// List boxes: styles, messages, notifications and answers.
constexpr UINT LBS_NOTIFY = 0x0001;
constexpr UINT LBS_SORT = 0x0002;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr LRESULT LB_ERR = -1;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;

// List view messages, styles and notifications.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;
constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;

constexpr UINT LVS_EX_FULLROWSELECT = 0x00000020;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0;
constexpr UINT LVSICF_NOINVALIDATEALL = 0x0001;
constexpr UINT LVSICF_NOSCROLL = 0x0002;
constexpr int LVHT_ONITEM = 0x000E;

constexpr UINT NM_FIRST = 0;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_GETDISPINFOA = LVN_FIRST - 50;
constexpr UINT HDN_FIRST = static_cast<UINT>(-300);
constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;

struct NMHDR {
  HWND hwndFrom = nullptr;
  std::uintptr_t idFrom = 0;
  UINT code = 0;
};

struct LVITEMA {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};

struct NMLVDISPINFOA {
  NMHDR hdr;
  LVITEMA item;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

struct NMHEADERA {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  void* pitem = nullptr;
};

struct LVCOLUMNA {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  const char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

// Kinds of windows this layer provides.
enum class WindowKind { Dialog, Edit, Button, Static, ListView, Header, ListBox };

// Template styles the controls honour.
constexpr UINT WS_VISIBLE = 0x10000000;
constexpr UINT WS_DISABLED = 0x08000000;
constexpr UINT WS_BORDER = 0x00800000;
constexpr UINT WS_TABSTOP = 0x00010000;
constexpr UINT WS_GROUP = 0x00020000;

// One control of a dialog template; rectangles in dialog units. An id of -1
// marks a control that is never addressed (labels, lines).
struct DialogItemTemplate {
  int id = -1;
  WindowKind kind = WindowKind::Static;
  const char* text = "";
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT style = 0;
};

// A compiled-in dialog template.
struct DialogTemplate {
  int resourceId = 0;
  const char* caption = "";
  const char* fontName = "";
  int fontPoints = 0;
  int cx = 0;
  int cy = 0;
  const DialogItemTemplate* items = nullptr;
  int itemCount = 0;
  // The template's name when a module finds it by name rather than number.
  const char* resourceName = nullptr;
};

// Pixels of a dialog-unit rectangle.
RECT DialogUnitsToPixels(int x, int y, int cx, int cy);

// The handler of a window's messages that code attaches to it (the class
// library's window object). It sees every message first and hands what it
// does not take to the window's own procedure (Window::DefaultProc).
class WindowHandler {
 public:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL PreTranslateMessage(MSG* msg) = 0;
  // A notification the parent received from this window, offered back to it
  // first; true when it took it (result set).
  virtual bool ReflectNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

 protected:
  ~WindowHandler() = default;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual WindowKind Kind() const = 0;
  virtual int Id() const = 0;
  virtual std::string Text() const = 0;
  virtual HWND Parent() const = 0;
  // Child with this id, or null.
  virtual HWND Child(int id) const = 0;
  virtual std::vector<HWND> Children() const = 0;
  virtual UINT Style() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsDestroyed() const = 0;
  // Rectangle in the parent's client coordinates (the screen's for a top-level window).
  virtual RECT WindowRect() const = 0;
  virtual RECT ClientRect() const = 0;
  // The keyboard focus of the owner thread, or null.
  virtual HWND Focus() const = 0;
  // The last icon set with WM_SETICON of that size, or null.
  virtual const void* Icon(WPARAM size) const = 0;
  // Caret position of an edit (the selection's end); 0 for other kinds.
  virtual int Caret() const = 0;
  // True when the calling thread owns the window.
  virtual bool IsOwnerThread() const = 0;

  // Synchronous: on the owner thread it runs the window procedure at once;
  // from another thread it waits until the owner thread's loop has answered
  // (0 when the window is destroyed first).
  virtual LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Queues the message for the owner thread; false when the window is gone.
  virtual bool Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Waits (at most timeoutMs) until the owner thread's loop has handled
  // everything posted before this call, or the window is destroyed; false
  // when the time ran out (or on the owner thread, which cannot wait for itself).
  virtual bool WaitIdle(int timeoutMs) = 0;
  // Runs fn(context) on the owner thread and waits for it; false when the
  // window is gone or the owner's loop did not answer within timeoutMs.
  virtual bool Invoke(void (*fn)(void* context), void* context, int timeoutMs) = 0;

  // Owner thread only.
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void SetHandler(WindowHandler* handler) = 0;
  virtual WindowHandler* Handler() const = 0;
  virtual void Enable(bool enable) = 0;
  virtual void Show(bool show) = 0;
  // Moves and sizes the window; a dialog then receives WM_SIZE.
  virtual void Move(const RECT& rect) = 0;
  virtual void SetFocus() = 0;
  virtual void Destroy() = 0;
  // Runs the owner thread's loop until EndModal; returns its result.
  virtual int RunModalLoop() = 0;
  virtual void EndModal(int result) = 0;
  virtual bool InModalLoop() const = 0;
  // Per-window slot for the class library's wrapper object.
  virtual void* WrapperSlot() const = 0;
  virtual void SetWrapperSlot(void* wrapper, void (*release)(void*)) = 0;

  // The window's extra values (GWLP_USERDATA, DWLP_MSGRESULT); 0 until set.
  virtual std::intptr_t GetLong(int index) const = 0;
  // Stores a value and returns the one it replaces.
  virtual std::intptr_t SetLong(int index, std::intptr_t value) = 0;
  // Owner thread only: handles what is queued for the thread's windows
  // (calls sent from other threads, then posted messages) without waiting,
  // as a message loop would; returns how many it handled.
  virtual int RunPending() = 0;
  // The owning pointer of this window, for code that keeps it.
  virtual std::shared_ptr<Window> Shared() = 0;
};

// Makes a dialog window and its controls from a template on the calling
// thread, registered as open until it is destroyed. Null without a template.
std::shared_ptr<Window> CreateDialogWindow(const DialogTemplate& dialogTemplate, HWND parent);

// Compiled-in resources of a module: dialog templates and icon groups.
void RegisterDialogTemplate(const DialogTemplate* dialogTemplate);
const DialogTemplate* FindDialogTemplate(int resourceId);
// A registered template by its name (exact); null when none has it.
const DialogTemplate* FindDialogTemplate(const std::string& resourceName);
// A module's handle. Each copy of this layer holds the resources of the
// module it is linked into, and knows no other module's.
using HINSTANCE = const void*;
HINSTANCE ThisModuleInstance();
// A template of the named module by its name; null for another module's
// handle, a null one or an unknown name.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, const std::string& resourceName);
void RegisterIconResource(int resourceId);

// Icons are dummy handles; LoadIcon gives null for an id no module registered.
using HICON = const void*;
HICON LoadIcon(int resourceId);
int IconResourceId(HICON icon);
void DestroyIcon(HICON icon);

// The open top-level windows of one copy of this layer. A module that
// carries its own copy may export OstrelWindowRegistry (the function below,
// named in its version script) so that a host adds it to its own.
class WindowRegistry {
 public:
  // Open windows, newest last.
  virtual std::vector<std::shared_ptr<Window>> Open() const = 0;

 protected:
  ~WindowRegistry() = default;
};
WindowRegistry* ThisCopysWindowRegistry();
// Lets OpenWindows and FindOpenWindow of this copy also list the windows of
// another copy (a module's); adding one twice changes nothing.
void AddWindowRegistry(WindowRegistry* registry);

// Open top-level windows of this copy and the added ones, newest last.
std::vector<std::shared_ptr<Window>> OpenWindows();
// The newest open window with that caption, waiting at most timeoutMs for
// one to open; null when none did.
std::shared_ptr<Window> FindOpenWindow(const std::string& caption, int timeoutMs);

// Win32-style calls on a window handle (owner thread for the changing ones).
inline LRESULT SendMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return w != nullptr ? w->Send(m, wp, lp) : 0; }
inline BOOL PostMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return w != nullptr && w->Post(m, wp, lp); }
HWND GetFocus();
// The dialog manager's keys for a dialog: Enter presses the focused push
// button or sends IDOK, Escape sends IDCANCEL, Tab moves the focus to the
// next control with a tab stop. True when the key was taken.
bool IsDialogMessage(HWND dialog, MSG* msg);

// The wait cursor: there is no pointer to change.
class CWaitCursor {
 public:
  CWaitCursor() = default;
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}
};

}  // namespace platform

extern "C" __attribute__((visibility("default"))) platform::WindowRegistry* OstrelWindowRegistry();
