#pragma once
// The property page "Dunmere": the mode buttons, the Apply notification and
// the about button; its lists are the printer-configuration procedure's.

#include "platform/dialog_procs.h"

namespace plenzor {

platform::INT_PTR PropSheetDlgProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

}  // namespace plenzor
