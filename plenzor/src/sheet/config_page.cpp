/*
 * Runs the property page that switches a printer between driver mode (type 0) and a bypass type,
 * and saves the result on Apply. Each message goes first to PrinterConfigDlgProc, which owns the
 * lists; this procedure then handles the buttons and the two private messages the lists send back.
 * Both work on one TPlenzorPropSheetInfo, kept in the dialog's user data from WM_INITDIALOG on.
 * Edits stay in that record and mark the sheet as changed; OnApply writes them to the printer.
 */
#include "sheet/config_page.h"

#include "catalogue/printer_models.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/property_sheet.h"
#include "platform/spooler.h"
#include "settings/printer_settings.h"
#include "sheet/about_box.h"
#include "sheet/printer_config.h"
#include "sheet/resources.h"
#include "sheet/sheet_info.h"

namespace plenzor {

using namespace platform;

namespace {

// These two numbers must stay equal to the WM_USER and WM_USER + 1 that the list code in
// printer_config.cpp sends as plain values.
constexpr UINT kValueChanged = WM_USER;
constexpr UINT kTypeChosen = WM_USER + 1;

TPlenzorPropSheetInfo* RecordOf(HWND dialog) {
  return reinterpret_cast<TPlenzorPropSheetInfo*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
}

void Enable(HWND dialog, int id, bool enable) { EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE); }

void ClearTypeSelection(HWND dialog) {
  SendDlgItemMessage(dialog, kManufacturerList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendDlgItemMessage(dialog, kModelList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

std::string DriverName(const TPlenzorPropSheetInfo& info) {
  // The buffer is viewed as a DRIVER_INFO_3A just when it is large enough to hold one; an empty or
  // short buffer gives an empty name.
  if (info.DriverInfo.size() < sizeof(DRIVER_INFO_3A)) return std::string();
  const auto* driver = reinterpret_cast<const DRIVER_INFO_3A*>(info.DriverInfo.data());
  return driver->pName != nullptr ? driver->pName : "";
}

void RefreshPage(HWND dialog) {
  TPlenzorPropSheetInfo* info = RecordOf(dialog);
  // The list of settings depends on the printer type, so it is rebuilt along with the texts below.
  FillConfigList(dialog);
  const std::uint8_t row = info->PrinterType;
  SetDlgItemText(dialog, kTypeText, PrinterFullName(row).c_str());
  SetDlgItemText(dialog, kEmulationText, PrinterEmulationNameOf(row).c_str());
  SetDlgItemText(dialog, kCpiText, FormatPitchList(row, PitchKind::Cpi).c_str());
  SetDlgItemText(dialog, kLpiText, FormatPitchList(row, PitchKind::Lpi).c_str());
  // Type 0 has no model of its own to name, so the driver's name replaces the text set above.
  if (row == 0) SetDlgItemText(dialog, kTypeText, DriverName(*info).c_str());
}

void UpdateControlStates(HWND dialog) {
  const TPlenzorPropSheetInfo* info = RecordOf(dialog);
  const bool changeable = !info->ReadOnly;
  // The manufacturer and model lists are usable only in bypass mode on a page that may be changed;
  // the mode buttons need just the second condition.
  const bool bypass = changeable && info->PrinterType != 0;
  Enable(dialog, kDriverModeButton, changeable);
  Enable(dialog, kBypassModeButton, changeable);
  for (int id : {kManufacturerLabel, kManufacturerList, kModelLabel, kModelList}) Enable(dialog, id, bypass);
  if ((info->ActiveLists & kConfigListsActive) != 0) SetConfigListStates(dialog);
}

void NotifySheet(HWND dialog) { SendMessage(GetParent(dialog), PSM_CHANGED, reinterpret_cast<WPARAM>(dialog), 0); }

void OnInitDialog(HWND dialog, TPlenzorPropSheetInfo* info) {
  if (info->PrinterType == 0) {
    CheckDlgButton(dialog, kDriverModeButton, BST_CHECKED);
    // In driver mode there is no earlier bypass type, so row 1 is preset; a later click on the
    // bypass button then has a valid row to switch to.
    info->BypassType = 1;
  } else {
    CheckDlgButton(dialog, kBypassModeButton, BST_CHECKED);
    info->BypassType = info->PrinterType;
  }
}

void OnModeClicked(HWND dialog, int id) {
  TPlenzorPropSheetInfo* info = RecordOf(dialog);
  // PrinterType is the type in force, while BypassType remembers the last model chosen. Going from
  // model 7 to driver mode sets PrinterType to 0 and keeps BypassType at 7, so the bypass button
  // brings 7 back.
  const std::uint8_t type = id == kDriverModeButton ? 0 : info->BypassType;
  if (type == info->PrinterType) return;
  info->PrinterType = type;
  info->TypeChanged = true;
  if (!info->ReadOnly && type != 0)
    SelectCurrentType(dialog);
  else
    ClearTypeSelection(dialog);
  // The refresh comes after the selection and the new type are in place, because it reads
  // PrinterType and rebuilds the settings list that UpdateControlStates then enables or disables.
  RefreshPage(dialog);
  NotifySheet(dialog);
  UpdateControlStates(dialog);
}

// Writes what changed. A write that fails keeps the page open with the
// system's text for the failure; what changed stays marked for the next try.
INT_PTR OnApply(HWND dialog) {
  TPlenzorPropSheetInfo* info = RecordOf(dialog);
  bool saved = true;
  std::uint32_t failure = 0;
  if (info->TypeChanged && !WritePrinterType(info->Printer, info->PrinterType)) {
    saved = false;
    // The code is taken at once, since the calls made while saving the settings below may replace
    // the last error.
    failure = GetLastError();
  }
  // SaveConfigValues stands first in the condition so that the settings are tried even when the
  // type could not be written. The earlier failure is the one reported.
  if (!SaveConfigValues(info->Printer, info->ConfigValues) && saved) {
    saved = false;
    failure = GetLastError();
  }
  if (saved) return FALSE;
  MessageBox(dialog, SystemErrorMessage(failure), kPageTitle, MB_OK | MB_ICONERROR);
  // A dialog procedure hands its answer to the sheet through DWLP_MSGRESULT and returns TRUE to
  // say that the answer is set; this one keeps the sheet on the page.
  SetWindowLongPtr(dialog, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
  return TRUE;
}

}  // namespace

INT_PTR PropSheetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // For a property page, lParam points to the PROPSHEETPAGE, whose own lParam carries the
    // record. The list procedure expects the record itself, so it is unwrapped here and passed on.
    auto* info = reinterpret_cast<TPlenzorPropSheetInfo*>(reinterpret_cast<const PROPSHEETPAGE*>(lParam)->lParam);
    // Must run before PrinterConfigDlgProc, which selects the model from the BypassType set here.
    OnInitDialog(dialog, info);
    const INT_PTR result = PrinterConfigDlgProc(dialog, message, wParam, reinterpret_cast<LPARAM>(info));
    if (info->ReadOnly || info->PrinterType == 0) ClearTypeSelection(dialog);
    RefreshPage(dialog);
    UpdateControlStates(dialog);
    return result;
  }
  const INT_PTR result = PrinterConfigDlgProc(dialog, message, wParam, lParam);
  // Messages that arrive before WM_INITDIALOG find no record yet, and the handlers below would
  // dereference it.
  if (RecordOf(dialog) == nullptr) return result;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) break;
      if (LOWORD(wParam) == kDriverModeButton || LOWORD(wParam) == kBypassModeButton)
        OnModeClicked(dialog, static_cast<int>(LOWORD(wParam)));
      else if (LOWORD(wParam) == kAboutButton)
        ShowAbout(dialog);
      break;
    case kValueChanged:
      NotifySheet(dialog);
      break;
    // OnModelChanged has already stored the new row in the record; what remains is to mark it for
    // saving and redraw what depends on it.
    case kTypeChosen:
      RecordOf(dialog)->TypeChanged = true;
      RefreshPage(dialog);
      UpdateControlStates(dialog);
      NotifySheet(dialog);
      break;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) return OnApply(dialog);
      break;
    default:
      break;
  }
  return result;
}

}  // namespace plenzor
