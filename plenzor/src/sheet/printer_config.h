#pragma once
// The configuration items of an addressing printer (bar width compensation,
// compressed font at 9 LPI), their values for one printer, the pitch texts,
// and the dialog procedure of the page's four lists.

#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_procs.h"
#include "platform/spooler.h"
#include "settings/registry_helpers.h"

namespace plenzor {

constexpr int kConfigItemCount = 2;
constexpr int kPrinterSetRows = 88;

struct TJevraPrinterConfigItemInfo {
  bool Initialized = false;
  std::string Key;
  std::string Caption;
  TValueKind ValueType = TValueKind::Integer;
  TSettingValue DefaultValue;  // 0 unless the item sets one
  std::bitset<kPrinterSetRows> ForRows;
  std::bitset<kPrinterSetRows> ForPitchRows;
};

struct TJevraPrinterConfigValueInfo {
  std::uint8_t Item = 0;
  TJevraPrinterConfigItemInfo* ItemInfo = nullptr;
  TSettingValue Value;
  bool Changed = false;
};

// The item row, completed on first use.
TJevraPrinterConfigItemInfo& GetConfigItem(int item);
// The captions and item numbers of the items offered for the row; the
// result is the index of the current record's item, or -1.
int ListConfigItems(platform::HPRINTER printer, std::uint8_t row, std::vector<std::pair<std::string, int>>& list,
                    const TJevraPrinterConfigValueInfo* current);
// The item's value record, made and filled on first use (the printer's
// value, else the machine's, else the default).
TJevraPrinterConfigValueInfo* GetConfigValue(platform::HPRINTER printer, int item,
                                             TJevraPrinterConfigValueInfo* (&slots)[kConfigItemCount]);
// Writes each changed value; true when every write succeeded.
bool SaveConfigValues(platform::HPRINTER printer, TJevraPrinterConfigValueInfo* const (&slots)[kConfigItemCount]);
void FreeConfigValues(TJevraPrinterConfigValueInfo* (&slots)[kConfigItemCount]);

enum class PitchKind { Cpi, Lpi };
std::string FormatPitchList(std::uint8_t row, PitchKind kind);
double ActualCpi(int nominal, std::uint8_t pitchRow);
double ActualLpi(int nominal, std::uint8_t pitchRow);

platform::INT_PTR PrinterConfigDlgProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
// The parts the page procedure calls.
void SelectCurrentType(platform::HWND dialog);
void FillConfigList(platform::HWND dialog);
// The configuration list is enabled when it offers an item, the value list
// then too unless the page is read-only.
void SetConfigListStates(platform::HWND dialog);

}  // namespace plenzor
