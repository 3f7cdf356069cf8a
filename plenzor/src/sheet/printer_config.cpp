/*
 * Drives four linked list boxes: manufacturer to model, and setting to value. Choices are kept in
 * the TPlenzorPropSheetInfo stored as the dialog's user data, and a real change is announced to
 * the dialog with WM_USER for a value or WM_USER + 1 for a model. Setting values are loaded on
 * first use into slots, edited there, written by SaveConfigValues and released by
 * FreeConfigValues. The ActiveLists bits decide which pair of lists is filled. The file also
 * formats the pitch texts, replacing nominal pitches with actual ones.
 */
#include "sheet/printer_config.h"

#include <cstdio>

#include "sheet/resources.h"
#include "sheet/sheet_info.h"
#include "catalogue/printer_models.h"
#include "settings/printer_settings.h"

namespace plenzor {

using namespace platform;

namespace {

// Row 0 means that no model is chosen, so the lists start at 1. The last row must stay below 255,
// or the 8-bit loop counters would wrap and never end.
constexpr std::uint8_t kFirstModelRow = 1;
constexpr std::uint8_t kLastModelRow = 81;

// The position in this table is the item number: GetConfigItem, FillValueList and the slot arrays
// all index by it, so reordering the rows changes their meaning. The index is not checked here.
TJevraPrinterConfigItemInfo& ItemRow(int item) {
  static TJevraPrinterConfigItemInfo items[kConfigItemCount] = {
      {false, kBarWidthCompensationValue, "Bar width compensation", TValueKind::Integer, TSettingValue(), {}, {}},
      {false, kCompressed9LpiValue, "Use compressed font at 9 LPI", TValueKind::Boolean, TSettingValue(), {}, {}},
  };
  return items[item];
}

// A value as the integer an entry carries (a text counts as 0).
LPARAM AsEntryValue(const TSettingValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

// Gives the variant the alternative that matches the item's kind, so that a boolean setting is
// later stored as one; other kinds become integers.
TSettingValue MakeSetting(TValueKind kind, int entryValue) {
  if (kind == TValueKind::Boolean) return TSettingValue(entryValue != 0);
  return TSettingValue(static_cast<std::int32_t>(entryValue));
}

TPlenzorPropSheetInfo* InfoOf(HWND dialog) {
  return reinterpret_cast<TPlenzorPropSheetInfo*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
}

LRESULT ListMessage(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessage(dialog, id, message, wParam, lParam);
}

int Selected(HWND dialog, int id) { return static_cast<int>(ListMessage(dialog, id, LB_GETCURSEL)); }

LPARAM EntryData(HWND dialog, int id, int index) {
  return ListMessage(dialog, id, LB_GETITEMDATA, static_cast<WPARAM>(index));
}

std::string EntryText(HWND dialog, int id, int index) {
  // The length leaves out the NUL that LB_GETTEXT writes, so the buffer gets one more byte and is
  // trimmed afterwards. A bad index gives a negative length and so an empty text.
  const auto length = ListMessage(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  ListMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int AddEntry(HWND dialog, int id, const std::string& text, LPARAM data) {
  // The data is attached at the index the list box returns, because a sorted list may not put the
  // entry at the end.
  const auto at = ListMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  ListMessage(dialog, id, LB_SETITEMDATA, static_cast<WPARAM>(at), data);
  return static_cast<int>(at);
}

void SelectExact(HWND dialog, int id, const std::string& text) {
  // When the text is not found the index is LB_ERR, that is -1, and setting that as the selection
  // clears it.
  const auto at = ListMessage(dialog, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  ListMessage(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(at));
}

void FillManufacturerList(HWND dialog) {
  ListMessage(dialog, kManufacturerList, WM_SETREDRAW, FALSE);
  for (std::uint8_t row = kFirstModelRow; row <= kLastModelRow; ++row) {
    const std::string& maker = ResolvePrinterInfo(row).Manufacturer;
    // Several rows share a manufacturer, so a name is added only if the list does not hold it yet.
    if (ListMessage(dialog, kManufacturerList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(maker.c_str())) == LB_ERR)
      ListMessage(dialog, kManufacturerList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(maker.c_str()));
  }
  ListMessage(dialog, kManufacturerList, WM_SETREDRAW, TRUE);
}

// Refills the model list for the selected manufacturer and remembers the model picked under the
// previous one. The model list's user data holds the shown manufacturer's index plus 1, and a
// manufacturer's item data holds its last model index plus 1; 0 means none in both. Leaving
// manufacturer 2 (stored as 3) with model 4 selected stores 5 there, and coming back selects 5 - 1
// = 4. Returns false when that manufacturer is already shown.
bool OnManufacturerChanged(HWND dialog) {
  HWND models = GetDlgItem(dialog, kModelList);
  const LONG_PTR shown = GetWindowLongPtr(models, GWLP_USERDATA);
  const int selected = Selected(dialog, kManufacturerList);
  if (shown == selected + 1) return false;
  if (shown != 0)
    ListMessage(dialog, kManufacturerList, LB_SETITEMDATA, static_cast<WPARAM>(shown - 1),
                Selected(dialog, kModelList) + 1);
  const std::string maker = EntryText(dialog, kManufacturerList, selected);
  ListMessage(dialog, kModelList, WM_SETREDRAW, FALSE);
  ListMessage(dialog, kModelList, LB_RESETCONTENT);
  for (std::uint8_t row = kFirstModelRow; row <= kLastModelRow; ++row) {
    const TJevraPrinterInfo& model = ResolvePrinterInfo(row);
    // The catalogue row travels as item data, so OnModelChanged need not look the model up by its
    // text or position.
    if (model.Manufacturer == maker) AddEntry(dialog, kModelList, model.Model, row);
  }
  ListMessage(dialog, kModelList, WM_SETREDRAW, TRUE);
  const LPARAM remembered = EntryData(dialog, kManufacturerList, selected);
  // A manufacturer not visited before has no remembered model, so its first one is selected.
  ListMessage(dialog, kModelList, LB_SETCURSEL, static_cast<WPARAM>(remembered > 0 ? remembered - 1 : 0));
  SetWindowLongPtr(models, GWLP_USERDATA, selected + 1);
  return true;
}

void OnModelChanged(HWND dialog) {
  TPlenzorPropSheetInfo* info = InfoOf(dialog);
  const int selected = Selected(dialog, kModelList);
  if (selected < 0) return;
  const auto row = static_cast<std::uint8_t>(EntryData(dialog, kModelList, selected));
  // Choosing the type already in force must not mark the page as changed.
  if (row == info->PrinterType) return;
  // BypassType is set along with PrinterType so that a trip through driver mode can restore this
  // model.
  info->BypassType = info->PrinterType = row;
  SendMessage(dialog, WM_USER + 1, 0, 0);
}

// Compares the integer forms, so a boolean true equals an integer 1. It suits the integer and
// boolean kinds, as texts all map to 0.
bool SameValue(const TSettingValue& a, const TSettingValue& b) { return AsEntryValue(a) == AsEntryValue(b); }

// Rebuilds the choices for the selected setting and makes its slot the current one. Without a
// selection, CurrentConfig becomes null, which OnValueChanged takes as nothing to edit.
void FillValueList(HWND dialog) {
  TPlenzorPropSheetInfo* info = InfoOf(dialog);
  ListMessage(dialog, kValueList, WM_SETREDRAW, FALSE);
  ListMessage(dialog, kValueList, LB_RESETCONTENT);
  const int selected = Selected(dialog, kConfigList);
  if (selected < 0) {
    info->CurrentConfig = nullptr;
    ListMessage(dialog, kValueList, WM_SETREDRAW, TRUE);
    return;
  }
  const int item = static_cast<int>(EntryData(dialog, kConfigList, selected));
  TJevraPrinterConfigValueInfo* current = GetConfigValue(info->Printer, item, info->ConfigValues);
  info->CurrentConfig = current;
  struct Choice {
    const char* text;
    int value;
  };
  std::vector<Choice> choices;
  if (current != nullptr && current->ItemInfo->ValueType == TValueKind::Boolean)
    choices = {{"Off", 0}, {"On", 1}};
  else if (current != nullptr && item == 0)
    choices = {{"Narrower", -1}, {"Off", 0}, {"Wider", 1}};
  // The choices stay empty when there is no current value, so the loop body can dereference it
  // freely.
  for (const Choice& c : choices) {
    std::string text = c.text;
    // Item 0 keeps the variant's initial integer 0 as its default, which marks "Off"; item 1
    // defaults to true, which marks "On".
    if (c.value == AsEntryValue(current->ItemInfo->DefaultValue)) text += " (recommended)";
    const int at = AddEntry(dialog, kValueList, text, c.value);
    // A stored number outside the choices, such as 5 for item 0, leaves the value list without a
    // selection.
    if (c.value == AsEntryValue(current->Value)) ListMessage(dialog, kValueList, LB_SETCURSEL, static_cast<WPARAM>(at));
  }
  ListMessage(dialog, kValueList, WM_SETREDRAW, TRUE);
}

void OnConfigChanged(HWND dialog) {
  TPlenzorPropSheetInfo* info = InfoOf(dialog);
  const int selected = Selected(dialog, kConfigList);
  const LPARAM item = selected >= 0 ? EntryData(dialog, kConfigList, selected) : -1;
  // With nothing selected item is -1, which matches no setting, so the value list is emptied too.
  // Selecting the current setting again leaves the list as it is.
  if (info->CurrentConfig == nullptr || item != info->CurrentConfig->Item) FillValueList(dialog);
}

void OnValueChanged(HWND dialog) {
  TPlenzorPropSheetInfo* info = InfoOf(dialog);
  const int selected = Selected(dialog, kValueList);
  if (selected < 0 || info->CurrentConfig == nullptr) return;
  const TSettingValue value =
      MakeSetting(info->CurrentConfig->ItemInfo->ValueType, static_cast<int>(EntryData(dialog, kValueList, selected)));
  // Returning here keeps Changed unset, so picking the value already held causes neither a write
  // nor a notice.
  if (SameValue(value, info->CurrentConfig->Value)) return;
  info->CurrentConfig->Value = value;
  info->CurrentConfig->Changed = true;
  SendMessage(dialog, WM_USER, 0, 0);
}

// Paints a disabled list in the button-face colour. The brush is returned directly, as Windows
// expects for colour messages, and 0 leaves an enabled list to the default painting.
INT_PTR ColourDisabledList(WPARAM dc, LPARAM list) {
  if (IsWindowEnabled(reinterpret_cast<HWND>(list))) return 0;
  SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// Nominal and actual pitches, by pitch row.
struct ActualPitch {
  std::uint8_t pitchRow;
  int nominal;
  double actual;
};
constexpr ActualPitch kActualCpi[] = {
    {5, 11, 11.67}, {5, 12, 12.08},  {5, 13, 13.33},  {5, 16, 16.67},  {20, 16, 16.7},  {21, 16, 16.7},
    {25, 16, 16.7}, {26, 16, 16.7},  {29, 16, 17.1},  {50, 7, 7.5},    {50, 8, 8.6},    {50, 17, 17.1},
    {70, 7, 7.5},   {70, 8, 8.6},    {70, 17, 17.1},  {53, 7, 6.67},   {53, 8, 8.33},   {53, 9, 8.57},
    {53, 13, 13.33}, {53, 16, 16.67}, {53, 17, 17.14}, {64, 7, 6.67},  {64, 8, 8.33},   {64, 9, 8.57},
    {64, 13, 13.33}, {64, 16, 16.67}, {64, 17, 17.14}, {65, 7, 6.67},  {65, 8, 8.33},   {65, 9, 8.57},
    {65, 13, 13.33}, {65, 16, 16.67}, {65, 17, 17.14}, {67, 7, 6.67},  {67, 8, 8.33},   {67, 9, 8.57},
    {67, 13, 13.33}, {67, 16, 16.67}, {67, 17, 17.14}, {72, 16, 16.6}, {80, 7, 7.3},    {80, 10, 10.2},
    {80, 12, 12.7}, {80, 16, 16.9},  {80, 20, 20.3},
};

// Four significant digits without trailing zeros: 16.67 stays "16.67", 7.5 stays "7.5" and 10
// becomes "10".
std::string FormatG(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// True only if the set is exactly 1 to last; a gap, a 0 or anything above last makes it false.
bool IsRange(const std::bitset<256>& set, int last) {
  for (int i = 0; i < 256; ++i)
    if (set.test(static_cast<std::size_t>(i)) != (i >= 1 && i <= last)) return false;
  return true;
}

}  // namespace

void SetConfigListStates(HWND dialog) {
  const TPlenzorPropSheetInfo* info = InfoOf(dialog);
  const bool hasItems = ListMessage(dialog, kConfigList, LB_GETCOUNT) > 0;
  // On a read-only page the settings can still be browsed, so only the value list is disabled
  // there.
  EnableWindow(GetDlgItem(dialog, kConfigList), hasItems);
  EnableWindow(GetDlgItem(dialog, kValueList), hasItems && !info->ReadOnly);
}

// Completes a table row on its first use. The row is shared by all callers and lives as long as
// the program, so value records may keep a pointer to it. The item must be in range.
TJevraPrinterConfigItemInfo& GetConfigItem(int item) {
  TJevraPrinterConfigItemInfo& row = ItemRow(item);
  if (!row.Initialized) {
    row.Initialized = true;
    if (item == 0) row.ForPitchRows.set(0);
    if (item == 1) {
      row.DefaultValue = MakeSetting(TValueKind::Boolean, 1);
      row.ForPitchRows.set(50);
      row.ForPitchRows.set(70);
    }
  }
  return row;
}

// Appends the items offered for a printer row and returns the position of the current one, or -1
// when it is not among them. Without a printer every item is offered; otherwise the row or its
// pitch row must be in the item's sets.
int ListConfigItems(platform::HPRINTER printer, std::uint8_t row, std::vector<std::pair<std::string, int>>& list,
                    const TJevraPrinterConfigValueInfo* current) {
  int found = -1;
  const std::uint8_t pitchRow = PrinterPitchRow(row);
  for (int item = 0; item < kConfigItemCount; ++item) {
    const TJevraPrinterConfigItemInfo& info = GetConfigItem(item);
    // The range checks come first because test throws for a position outside the set.
    const bool offered = printer == nullptr || (row < kPrinterSetRows && info.ForRows.test(row)) ||
                         (pitchRow < kPrinterSetRows && info.ForPitchRows.test(pitchRow));
    if (!offered) continue;
    if (current != nullptr && current->Item == item) found = static_cast<int>(list.size());
    list.emplace_back(info.Caption, item);
  }
  return found;
}

// Looks in the slot, then the printer's data, then the machine-wide key, and falls back on the
// item's default. The new record belongs to the slots until FreeConfigValues deletes it. An item
// out of range gives null.
TJevraPrinterConfigValueInfo* GetConfigValue(platform::HPRINTER printer, int item,
                                             TJevraPrinterConfigValueInfo* (&slots)[kConfigItemCount]) {
  if (item < 0 || item >= kConfigItemCount) return nullptr;
  // Reusing the slot keeps an edit that has not been applied when the user moves to another
  // setting and back.
  if (slots[item] != nullptr) return slots[item];
  auto* value = new TJevraPrinterConfigValueInfo;
  value->Item = static_cast<std::uint8_t>(item);
  value->ItemInfo = &GetConfigItem(item);
  const std::string& key = value->ItemInfo->Key;
  const TValueKind kind = value->ItemInfo->ValueType;
  if (!(printer != nullptr && ReadPrinterSetting(printer, key, kind, &value->Value)) &&
      !ReadMachineSetting(key, kind, &value->Value))
    value->Value = value->ItemInfo->DefaultValue;
  slots[item] = value;
  return value;
}

// Writes the changed slots and goes on after a failure, so one bad value does not hold back the
// others. Slots never opened are null and are skipped.
bool SaveConfigValues(platform::HPRINTER printer, TJevraPrinterConfigValueInfo* const (&slots)[kConfigItemCount]) {
  bool all = true;
  std::uint32_t firstError = 0;
  for (const TJevraPrinterConfigValueInfo* value : slots) {
    if (value == nullptr || !value->Changed) continue;
    if (!WritePrinterSetting(printer, value->ItemInfo->Key, value->Value) && all) {
      all = false;
      firstError = platform::GetLastError();
    }
  }
  // Later writes may have replaced the last error, so the first failure is put back for OnApply,
  // which reads it to choose its message.
  if (!all) platform::SetLastError(firstError);
  return all;
}

void FreeConfigValues(TJevraPrinterConfigValueInfo* (&slots)[kConfigItemCount]) {
  for (auto*& value : slots) {
    delete value;
    // A cleared slot makes the next GetConfigValue load the value afresh instead of using a
    // deleted record.
    value = nullptr;
  }
}

double ActualCpi(int nominal, std::uint8_t pitchRow) {
  // The top bit is not part of the table's row number: pitch row 133 becomes 5, where nominal 16
  // gives 16.67. A pair missing from the table keeps its nominal pitch.
  const std::uint8_t rowBits = pitchRow & 0x7F;
  for (const ActualPitch& p : kActualCpi)
    if (p.pitchRow == rowBits && p.nominal == nominal) return p.actual;
  return nominal;
}

// The sets hold whole numbers, so in pitch row 53 the entry 1 stands for 1.5 lines per inch.
double ActualLpi(int nominal, std::uint8_t pitchRow) { return pitchRow == 53 && nominal == 1 ? 1.5 : nominal; }

std::string FormatPitchList(std::uint8_t row, PitchKind kind) {
  const TJevraPrinterInfo& info = ResolvePrinterInfo(row);
  const std::bitset<256>& set = kind == PitchKind::Cpi ? info.CpiSet : info.LpiSet;
  const int full = kind == PitchKind::Cpi ? 20 : 12;
  char range[32];
  if (IsRange(set, full)) {
    std::snprintf(range, sizeof range, "%d to %d", 1, full);
    return range;
  }
  const std::uint8_t pitchRow = PrinterPitchRow(row);
  std::string text;
  bool broken = false;
  for (int v = 0; v < 256; ++v) {
    if (!set.test(static_cast<std::size_t>(v))) continue;
    if (!text.empty()) text += ",  ";
    if (kind == PitchKind::Cpi) {
      const double actual = ActualCpi(v, pitchRow);
      // Breaks the text once, before the first actual pitch above 16; the test uses the actual
      // value, so a nominal 16 shown as 16.7 triggers it.
      if (!broken && actual > 16) {
        text += '\r';
        broken = true;
      }
      text += FormatG(actual);
    } else {
      text += FormatG(ActualLpi(v, pitchRow));
    }
  }
  return text;
}

void SelectCurrentType(HWND dialog) {
  TPlenzorPropSheetInfo* info = InfoOf(dialog);
  if ((info->ActiveLists & kModelListsActive) == 0) return;
  const TJevraPrinterInfo& row = ResolvePrinterInfo(info->BypassType);
  SelectExact(dialog, kManufacturerList, row.Manufacturer);
  // Setting a selection by message sends no LBN_SELCHANGE, so the model list has to be filled here
  // before the model can be found in it.
  OnManufacturerChanged(dialog);
  SelectExact(dialog, kModelList, row.Model);
}

void FillConfigList(HWND dialog) {
  TPlenzorPropSheetInfo* info = InfoOf(dialog);
  if ((info->ActiveLists & kConfigListsActive) == 0) return;
  std::vector<std::pair<std::string, int>> items;
  const int current = ListConfigItems(info->Printer, info->PrinterType, items, info->CurrentConfig);
  ListMessage(dialog, kConfigList, WM_SETREDRAW, FALSE);
  ListMessage(dialog, kConfigList, LB_RESETCONTENT);
  for (const auto& [caption, item] : items) {
    // Inserting at -1 appends without sorting, even in a sorted list, so positions match the items
    // vector and the index in current stays valid.
    const auto at = ListMessage(dialog, kConfigList, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(caption.c_str()));
    ListMessage(dialog, kConfigList, LB_SETITEMDATA, static_cast<WPARAM>(at), item);
  }
  ListMessage(dialog, kConfigList, WM_SETREDRAW, TRUE);
  // The current setting is not offered for this type, or there is none yet, so the first one is
  // taken and its values are loaded. Otherwise the value list already fits and just the selection
  // is restored.
  if (current == -1) {
    ListMessage(dialog, kConfigList, LB_SETCURSEL, 0);
    FillValueList(dialog);
  } else {
    ListMessage(dialog, kConfigList, LB_SETCURSEL, static_cast<WPARAM>(current));
  }
}

INT_PTR PrinterConfigDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* info = reinterpret_cast<TPlenzorPropSheetInfo*>(lParam);
      info->Window = dialog;
      // Must come before the fill calls, since they fetch the record from the user data.
      SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
      if ((info->ActiveLists & kModelListsActive) != 0) {
        FillManufacturerList(dialog);
        SelectCurrentType(dialog);
      }
      if ((info->ActiveLists & kConfigListsActive) != 0) {
        FillConfigList(dialog);
        SetConfigListStates(dialog);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != LBN_SELCHANGE || InfoOf(dialog) == nullptr) return 0;
      switch (LOWORD(wParam)) {
        case kManufacturerList:
          // Refilling the list selects a model without a notification, so the model change is
          // handled here; otherwise the record would keep the old manufacturer's row.
          if (OnManufacturerChanged(dialog)) OnModelChanged(dialog);
          break;
        case kModelList: OnModelChanged(dialog); break;
        case kConfigList: OnConfigChanged(dialog); break;
        case kValueList: OnValueChanged(dialog); break;
        default: break;
      }
      return 0;
    case WM_CTLCOLORLISTBOX:
      return ColourDisabledList(wParam, lParam);
    default:
      return 0;
  }
}

}  // namespace plenzor
