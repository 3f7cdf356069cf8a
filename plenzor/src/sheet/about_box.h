#pragma once
// The page's about box: the module's description, icon and version.

#include <string>

#include "platform/dialog_procs.h"

namespace plenzor {

// What the about box shows, read from the module's version record once the
// module is loaded (LoadAboutStrings) and cleared when it goes.
struct AboutInfo {
  std::string description;
  platform::HICON icon = nullptr;
  std::string version;
};
AboutInfo& TheAboutInfo();
void LoadAboutStrings(const std::string& moduleFile);
void ClearAboutStrings();

// Runs the about box modally over its owner.
void ShowAbout(platform::HWND owner);
platform::INT_PTR AboutDlgProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);
// Centres the window over the parent (the screen without one) and keeps it
// on the desktop; false when a rectangle cannot be had.
bool CenterWindow(platform::HWND window, platform::HWND parent);

}  // namespace plenzor
