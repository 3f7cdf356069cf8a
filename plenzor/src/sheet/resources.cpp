/*
 * Describes the configuration page and the about box as constant tables of controls and registers
 * both templates together with the main icon. Each template points at its item table, and
 * registration passes the templates' addresses, so all of them have static storage.
 */
#include "sheet/resources.h"

#include <iterator>

namespace plenzor {

namespace {

using platform::DialogItemTemplate;
using platform::WindowKind;
using namespace platform;

constexpr UINT kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
// LBS_SORT orders entries by text, so an entry's index need not follow the order of insertion;
// kPlainList keeps that order.
constexpr UINT kSortedList = LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_TABSTOP;
constexpr UINT kPlainList = LBS_NOTIFY | WS_BORDER | WS_TABSTOP;

// Order matters: a label's mnemonic moves the focus to the next control that can take it, so each
// list label stands just before its list. WS_GROUP on the first radio button opens their group and
// on the manufacturer label ends it. The two list columns span 8 to 120 and 124 to 236.
const DialogItemTemplate kPageItems[] = {
    {kDriverModeButton, WindowKind::Button, "&Use the driver (more flexible)", 8, 8, 228, 10, kRadio | WS_GROUP},
    {kBypassModeButton, WindowKind::Button, "&Bypass the driver and send text with simple formatting (more efficient)", 8,
     20, 228, 10, kRadio},
    {kManufacturerLabel, WindowKind::Static, "&Manufacturer:", 8, 36, 112, 8, WS_GROUP},
    {kManufacturerList, WindowKind::ListBox, "", 8, 48, 112, 84, kSortedList},
    {kModelLabel, WindowKind::Static, "Mo&del:", 124, 36, 112, 8, 0},
    {kModelList, WindowKind::ListBox, "", 124, 48, 112, 84, kSortedList},
    {-1, WindowKind::Static, "Type:", 8, 132, 48, 8, 0},
    {kTypeText, WindowKind::Static, "", 64, 132, 172, 8, 0},
    {-1, WindowKind::Static, "Emulation:", 8, 148, 48, 8, 0},
    {kEmulationText, WindowKind::Static, "", 64, 148, 172, 8, 0},
    {-1, WindowKind::Static, "CPI supported:", 8, 164, 48, 8, 0},
    {kCpiText, WindowKind::Static, "", 64, 164, 172, 16, 0},
    {-1, WindowKind::Static, "LPI supported:", 8, 188, 48, 8, 0},
    {kLpiText, WindowKind::Static, "", 64, 188, 172, 8, 0},
    {-1, WindowKind::Static, "&Configuration:", 8, 208, 112, 8, 0},
    {kConfigList, WindowKind::ListBox, "", 8, 220, 112, 32, kPlainList},
    {-1, WindowKind::Static, "&Value:", 124, 208, 112, 8, 0},
    {kValueList, WindowKind::ListBox, "", 124, 220, 112, 32, kPlainList},
    {kAboutButton, WindowKind::Button, "About", 188, 256, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// Ids 1000 and 1001 also occur on the page; a control id needs to be unique only within its
// dialog.
const DialogItemTemplate kAboutItems[] = {
    {kAboutIcon, WindowKind::Static, "", 8, 8, 0, 0, 0},
    {kAboutDescription, WindowKind::Static, "%s", 36, 8, 176, 8, 0},
    {kAboutVersion, WindowKind::Static, "Version %s", 36, 20, 176, 8, 0},
    {platform::IDOK, WindowKind::Button, "OK", 188, 36, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

const platform::DialogTemplate kPage{0, "", "MS Shell Dlg", 8, 244, 276, kPageItems,
                                     static_cast<int>(std::size(kPageItems)), kPageTemplateName};
const platform::DialogTemplate kAbout{0, "About %s", "MS Shell Dlg", 8, 244, 56, kAboutItems,
                                      static_cast<int>(std::size(kAboutItems)), kAboutTemplateName};

}  // namespace

const platform::DialogTemplate& AboutTemplate() { return kAbout; }

void RegisterPlenzorResources() {
  platform::RegisterDialogTemplate(&kPage);
  platform::RegisterDialogTemplate(&kAbout);
  platform::RegisterIconResource(kMainIconId);
}

}  // namespace plenzor
