// Stores any type and bytes for the three settings, under the key
// "Jevra Software" and as older-scheme flat values, in a printer's data,
// then reads every setting as every kind and the printer type. Texts (even
// zero-byte ones) always read as texts and four-byte DWORDs as every kind;
// a read that succeeds gives what the stored bytes say: a text up to the
// first NUL inside the stored size, a DWORD only from exactly four bytes. The
// printer type is a row of the catalogue and is written and read back
// unchanged; deleting it leaves row 0. Anything else stops the run.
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
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "settings/printer_settings.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;
using plenzor::TSettingValue;
using plenzor::TValueKind;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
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
