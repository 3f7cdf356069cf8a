// Stores any type and bytes for the three settings, under the key
// "Jevra Software" and as older-scheme flat values, in a printer's data,
// then reads every setting as every kind and the printer type. Texts (even
// zero-byte ones) always read as texts and four-byte DWORDs as every kind;
// a read that succeeds gives what the stored bytes say: a text up to the
// first NUL inside the stored size, a DWORD only from exactly four bytes. The
// printer type is a row of the catalogue and is written and read back
// unchanged; deleting it leaves row 0. The configuration page opens on the
// stored data in the mode and with the value that the store reads; applying
// it unchanged writes nothing, and a value the user picks is stored as
// picked. Anything else stops the run.
//
// Input: for each of the six values in turn, one byte of flags (bit 0: the
// value is stored), one byte of registry type, one byte of length and that
// many bytes of data (fewer when the input ends).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/printer_models.h"
#include "fuzz_setup.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/property_sheet.h"
#include "settings/printer_settings.h"
#include "sheet/prop_sheet_ext.h"
#include "sheet/resources.h"
#include "testing/environment.h"
#include "testing/shell_data_object.h"
#include "testing/window_driver.h"

namespace {

namespace reg = platform::registry;
using plenzor::TSettingValue;
using plenzor::TValueKind;

using fuzzing::Check;

const char* const kNames[] = {plenzor::kPrinterTypeValue, plenzor::kBarWidthCompensationValue,
                              plenzor::kCompressed9LpiValue};

struct Stored {
  std::uint32_t type = 0;
  std::string bytes;
};

struct Input {
  const std::uint8_t* at;
  const std::uint8_t* end;
  std::uint8_t Byte() { return at < end ? *at++ : 0; }
  std::string Bytes(std::size_t count) {
    const std::size_t available = static_cast<std::size_t>(end - at);
    const std::size_t taken = count < available ? count : available;
    std::string out(reinterpret_cast<const char*>(at), taken);
    at += taken;
    return out;
  }
};

// What a read of the stored value may give for a kind, checked loosely:
// texts come from within the bytes, integers from four-byte DWORDs or
// decimal text.
void CheckRead(const Stored& stored, TValueKind kind, const TSettingValue& value) {
  if (stored.type == reg::REG_SZ) {
    const std::string text(stored.bytes.c_str(), ::strnlen(stored.bytes.data(), stored.bytes.size()));
    if (kind == TValueKind::String) Check(std::get<std::string>(value) == text);
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (kind == TValueKind::Integer) Check(std::get<std::int32_t>(value) == number);
    if (kind == TValueKind::Boolean) Check(std::get<bool>(value) == (number != 0));
    return;
  }
  Check(stored.type == reg::REG_DWORD && stored.bytes.size() == 4);
  std::int32_t number = 0;
  std::memcpy(&number, stored.bytes.data(), 4);
  if (kind == TValueKind::Integer) Check(std::get<std::int32_t>(value) == number);
  if (kind == TValueKind::Boolean) Check(std::get<bool>(value) == (number != 0));
  if (kind == TValueKind::String) Check(std::get<std::string>(value) == std::to_string(number));
}

// The keyed value's bytes now, or none.
std::optional<std::string> KeyedBytes(platform::HPRINTER printer, const char* name) {
  platform::DWORD type = 0, needed = 0;
  std::uint8_t buffer[512];
  if (platform::GetPrinterDataEx(printer, plenzor::kSettingsKey, name, &type, buffer, sizeof buffer, &needed) != 0)
    return std::nullopt;
  return std::to_string(type) + ":" + std::string(reinterpret_cast<const char*>(buffer), needed);
}

// Opens the page as the shell does, checks what it shows against the store,
// applies it unchanged, then picks each value of the selected item in turn.
void WorkThePage(platform::HPRINTER printer, std::uint8_t row) {
  using namespace platform;
  auto* extension = new plenzor::TPlenzorPropSheetExt;
  testkit::BlockDataObject data(testkit::FriendlyNameBlock("Fuzz", true));
  Check(extension->Initialize(nullptr, &data, nullptr) == S_OK);
  plenzor::TPlenzorPropSheetInfo* info = extension->SheetInfo;
  Check(info->PrinterType == row);
  auto sheet = MakePropertySheet("Fuzz Properties");
  Check(extension->AddPages(PropertySheet::AddPageCallback(), sheet->AddPageParameter()) == S_OK);
  extension->Release();
  Check(sheet->Show());
  testkit::WindowDriver page(sheet->Page(0)->PageWindow());
  Check(page.IsChecked(plenzor::kDriverModeButton) == (row == 0));
  if (info->CurrentConfig != nullptr) {
    const std::int32_t shown = static_cast<std::int32_t>(page.EntryData(plenzor::kValueList, page.Selection(plenzor::kValueList)));
    const auto& v = info->CurrentConfig->Value;
    const std::int32_t held = std::holds_alternative<bool>(v) ? std::get<bool>(v) : std::get<std::int32_t>(v);
    Check(page.Selection(plenzor::kValueList) < 0 || shown == held);
  }
  const std::optional<std::string> before[3] = {KeyedBytes(printer, kNames[0]), KeyedBytes(printer, kNames[1]),
                                                KeyedBytes(printer, kNames[2])};
  Check(sheet->Apply() == PSNRET_NOERROR);
  for (int i = 0; i < 3; ++i) Check(KeyedBytes(printer, kNames[i]) == before[i]);
  const int values = page.RowCount(plenzor::kValueList);
  for (int at = 0; at < values && info->CurrentConfig != nullptr; ++at) {
    page.ClickRow(plenzor::kValueList, at);
    Check(sheet->Apply() == PSNRET_NOERROR);
    const char* key = info->CurrentConfig->ItemInfo->Key.c_str();
    TSettingValue stored;
    Check(plenzor::ReadPrinterSetting(printer, key, TValueKind::Integer, &stored));
    Check(std::get<std::int32_t>(stored) == page.EntryData(plenzor::kValueList, at));
  }
  sheet->Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
  static const bool pageReady = (plenzor::LoadPropSheetExtUnit(""), true);
  (void)pageReady;
  std::filesystem::remove_all(system.registryDir());
  Check(platform::RecordPrinter("Fuzz", "Fuzz Driver") == platform::ERROR_SUCCESS);
  platform::PRINTER_DEFAULTSA defaults{nullptr, nullptr, platform::PRINTER_ACCESS_ADMINISTER};
  platform::HPRINTER printer = nullptr;
  Check(platform::OpenPrinter("Fuzz", &printer, &defaults));

  Input input{data, data + size};
  std::optional<Stored> keyed[3];
  std::optional<Stored> flat[3];
  for (int scheme = 0; scheme < 2; ++scheme) {
    for (int i = 0; i < 3; ++i) {
      const std::uint8_t flags = input.Byte();
      Stored stored;
      stored.type = input.Byte();
      stored.bytes = input.Bytes(input.Byte());
      if ((flags & 1) == 0) continue;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored.bytes.data());
      const auto length = static_cast<std::uint32_t>(stored.bytes.size());
      if (scheme == 0) {
        Check(platform::SetPrinterDataEx(printer, plenzor::kSettingsKey, kNames[i], stored.type, bytes, length) == 0);
        keyed[i] = stored;
      } else {
        const std::string name = std::string(plenzor::kSettingsKey) + "\\" + kNames[i];
        Check(platform::SetPrinterData(printer, name.c_str(), stored.type, bytes, length) == 0);
        flat[i] = stored;
      }
    }
  }

  for (int i = 0; i < 3; ++i) {
    // The keyed value wins; the older one is read only when there is none.
    const std::optional<Stored>& read = keyed[i] ? keyed[i] : flat[i];
    for (TValueKind kind : {TValueKind::Integer, TValueKind::Boolean, TValueKind::String}) {
      TSettingValue value;
      const bool ok = plenzor::ReadPrinterSetting(printer, kNames[i], kind, &value);
      Check(!ok || read.has_value());
      // Any text (an empty one too) reads as a text, a four-byte DWORD as
      // every kind.
      if (read && read->type == reg::REG_SZ && kind == TValueKind::String) Check(ok);
      if (read && read->type == reg::REG_DWORD && read->bytes.size() == 4) Check(ok);
      if (ok) CheckRead(*read, kind, value);
    }
  }

  std::uint8_t row = 0xFF;
  Check(plenzor::ReadPrinterType(printer, &row) && row < plenzor::kPrinterModelCount);
  WorkThePage(printer, row);
  if (row != 0) {
    Check(plenzor::WritePrinterType(printer, row));
    std::uint8_t again = 0xFF;
    Check(plenzor::ReadPrinterType(printer, &again) && again == row);
  }
  Check(plenzor::WritePrinterType(printer, 0));
  Check(plenzor::ReadPrinterType(printer, &row) && row == 0);
  platform::ClosePrinter(printer);
  return 0;
}
