#pragma once
// The printer property-sheet extension: the shell initializes one object per
// property sheet with the printer's data object and asks it for its page.
// The object and the page share one reference-counted record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/property_sheet.h"
#include "sheet/sheet_info.h"

namespace plenzor {

class TPlenzorPropSheetExt final : public platform::IShellExtInit, public platform::IShellPropSheetExt {
 public:
  TPlenzorPropSheetExt() = default;
  TPlenzorPropSheetExt(const TPlenzorPropSheetExt&) = delete;
  TPlenzorPropSheetExt& operator=(const TPlenzorPropSheetExt&) = delete;

  platform::HRESULT QueryInterface(platform::REFIID riid, void** object) override;
  platform::ULONG AddRef() override;
  platform::ULONG Release() override;
  platform::HRESULT Initialize(platform::PCIDLIST_ABSOLUTE folder, platform::IDataObject* data,
                               platform::HKEY progId) override;
  platform::HRESULT AddPages(platform::LPFNADDPROPSHEETPAGE addPage, platform::LPARAM param) override;
  platform::HRESULT ReplacePage(platform::UINT pageId, platform::LPFNADDPROPSHEETPAGE replaceWith,
                                platform::LPARAM param) override;

  TPlenzorPropSheetInfo* SheetInfo = nullptr;

 private:
  ~TPlenzorPropSheetExt();
  platform::HRESULT InitializeRecord(platform::IDataObject* data);

  platform::ULONG refCount_ = 1;
};

// The page description every page of the module starts from.
void InitPageTemplate(platform::PROPSHEETPAGE& page);
platform::UINT PageCallback(platform::HWND window, platform::UINT message, platform::PROPSHEETPAGE* page);
// Level-3 information of the printer's driver into the buffer; false (and
// an empty buffer) when it cannot be read.
bool GetPrinterDriverInfo(platform::HPRINTER printer, platform::DWORD level, std::vector<std::uint8_t>& buffer);

// Counts the pages alive, as the common controls keep it.
std::uint32_t& PageRefCount();

// The extension's part of loading the module: its resources and the about
// box's strings; and of unloading it.
void LoadPropSheetExtUnit(const std::string& moduleFile);
void UnloadPropSheetExtUnit();

}  // namespace plenzor
