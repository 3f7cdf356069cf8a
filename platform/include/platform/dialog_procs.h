#pragma once
// Dialogs run by a dialog procedure, as plain Win32 code writes them: made
// from a compiled-in template, the procedure sees every message first and
// answers TRUE for what it took (its result then is DWLP_MSGRESULT), FALSE
// to leave the message to the dialog's own handling. The calls below on
// window handles are the Win32 ones the procedures use.
//
// A modal dialog has no user in front of it: a handler installed with
// SetModalDialogHandler (a test's driver) works it once it is initialized;
// when there is none, or the handler leaves it open, its default push button
// is clicked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window.h"

namespace platform {

using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Window values.
constexpr int GWLP_USERDATA = -21;
constexpr int GWLP_HWNDPARENT = -8;  // a top-level window's owner
constexpr int DWLP_MSGRESULT = 0;

// Makes a dialog from the template and runs WM_INITDIALOG with `init`; the
// dialog lives until DestroyWindow. It is shown (a top-level one is listed
// as open). Null without a template.
HWND CreateDialogParam(const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc, LPARAM init);
// Runs a modal dialog owned by `owner` until EndDialog; -1 without a template.
INT_PTR DialogBoxParam(const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc, LPARAM init);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL DestroyWindow(HWND window);

using ModalDialogHandler = std::function<void(Window& dialog)>;
// Installs the handler (an empty one removes it); returns the previous one.
ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler);

// A message box owned by a window (ShowMessageBox runs it). While the
// installed handler answers it, MessageBoxOwner on that thread tells whose
// box it is.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, std::uint32_t style);
HWND MessageBoxOwner();

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
// The parent of a child, the owner of a top-level window.
HWND GetParent(HWND window);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
std::string GetDlgItemString(HWND dialog, int id);
BOOL SetWindowText(HWND window, const char* text);
// The window's text, empty when it has none.
std::string GetWindowString(HWND window);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

// Placement, in screen coordinates.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Colours of the system's drawing, enough for a dialog that colours its
// controls: a device context keeps its text background, brushes are names.
using COLORREF = std::uint32_t;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;
struct DeviceContext {
  COLORREF background = 0x00FFFFFF;
};
using HDC = DeviceContext*;
using HBRUSH = const void*;
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
COLORREF SetBkColor(HDC dc, COLORREF color);

}  // namespace platform
