/*
 * Shows a modal box with the module's description, icon and version, and centres it over its
 * owner. The three values live in one shared AboutInfo, which LoadAboutStrings fills and
 * ClearAboutStrings empties; AboutDlgProc reads it directly, so it has to be loaded before
 * ShowAbout for the box to show anything useful.
 */
#include "sheet/about_box.h"

#include "sheet/resources.h"
#include "sheet/version_info.h"

namespace plenzor {

using namespace platform;

namespace {

// The control's own text is the format; its one "%s" takes the value.
std::string FormatOnce(const std::string& format, const std::string& value) {
  // With no "%s" the format is returned unchanged. "Version %s" and "1.2" give "Version 1.2", the
  // + 2 skipping the marker itself.
  const auto at = format.find("%s");
  return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

void FormatItem(HWND dialog, int id, const std::string& value) {
  SetDlgItemText(dialog, id, FormatOnce(GetDlgItemString(dialog, id), value).c_str());
}

}  // namespace

AboutInfo& TheAboutInfo() {
  static AboutInfo info;
  return info;
}

void LoadAboutStrings(const std::string& moduleFile) {
  AboutInfo& info = TheAboutInfo();
  info.description = GetVersionInfoString(moduleFile, "FileDescription");
  info.icon = LoadIcon(kMainIconId);
  info.version = GetVersionText("", moduleFile);
}

void ClearAboutStrings() { TheAboutInfo() = AboutInfo(); }

void ShowAbout(HWND owner) { DialogBoxParam(&AboutTemplate(), owner, &AboutDlgProc, 0); }

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  const AboutInfo& info = TheAboutInfo();
  if (message == WM_INITDIALOG) {
    SetWindowText(dialog, FormatOnce(GetWindowString(dialog), info.description).c_str());
    SendDlgItemMessage(dialog, kAboutIcon, STM_SETICON, reinterpret_cast<WPARAM>(info.icon), 0);
    FormatItem(dialog, kAboutDescription, info.description);
    FormatItem(dialog, kAboutVersion, info.version);
    CenterWindow(dialog, GetParent(dialog));
  } else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // A click on any button closes the box, with that button's id as the result.
    EndDialog(dialog, LOWORD(wParam));
  }
  return 0;
}

bool CenterWindow(HWND window, HWND parent) {
  RECT own;
  if (!GetWindowRect(window, &own)) return false;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (parent != nullptr) {
    if (!GetWindowRect(parent, &area)) return false;
  } else if (area.Width() <= 0 || area.Height() <= 0) {
    return false;
  }
  // Half the spare width goes on each side: an area from 100 that is 800 wide and a window 300
  // wide give 100 + 250 = 350. A window larger than the area gets a negative offset.
  const int x = area.left + (area.Width() - own.Width()) / 2;
  const int y = area.top + (area.Height() - own.Height()) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // DM_REPOSITION makes a dialog move itself back if the centred position leaves part of it off
  // the desktop.
  SendMessage(window, DM_REPOSITION, 0, 0);
  return true;
}

}  // namespace plenzor
