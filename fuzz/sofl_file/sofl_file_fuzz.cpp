// The bit input stream over arbitrary files and read sequences. The input is
// the file itself; its first byte also sets the window size (1 to 64 bytes)
// and its bytes, read again from the start, are the operations: reads of bits
// and bytes, cursors with skips, seeks, copies and byte-range reads. Every
// sequence must end in values or in SOFLException; positions must stay
// consistent with what was read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "filehandling/SOFLFile.h"
#include "filehandling/SOFLException.h"
#include "testing/tempdir.h"

namespace {

using Ostrel::FileHandling::SOFL::BitCursor;
using Ostrel::FileHandling::SOFL::SOFLException;
using Ostrel::FileHandling::SOFL::SOFLFile;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  const std::string path =
      dir.WriteFile("fuzz.sofl", std::string(reinterpret_cast<const char*>(data), size));
  const std::int32_t window = size > 0 ? 1 + data[0] % 64 : 8;
  auto file = std::make_unique<SOFLFile>(path, window);
  const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
  for (std::size_t i = 1; i + 1 < size && i < 400; i += 2) {
    const std::uint8_t op = data[i] % 7;
    const std::uint8_t arg = data[i + 1];
    try {
      const std::uint64_t before = file->TellBits();
      switch (op) {
        case 0: {
          const bool bit = file->ReadBit();
          if (before >= bits || bit != (((data[before / 8] >> (7 - before % 8)) & 1) != 0)) std::abort();
          break;
        }
        case 1: {
          const std::uint8_t byte = file->ReadByte();
          if (before % 8 != 0 || before >= bits || byte != data[before / 8]) std::abort();
          break;
        }
        case 2: file->SeekBits(static_cast<std::uint64_t>(arg) * 3); break;
        case 3: {
          const BitCursor cursor = file->GetReadCursor(arg % 40);
          if (cursor.pointer != nullptr) {
            if (*cursor.pointer != data[before / 8] || cursor.offset != before % 8) std::abort();
            file->SkipBits(arg % 40);
          }
          if (file->TellBits() != before + (cursor.pointer != nullptr ? arg % 40 : 0)) std::abort();
          break;
        }
        case 4: file->SkipBits(arg); break;
        case 5: file = std::make_unique<SOFLFile>(*file); break;
        default: {
          std::uint8_t buffer[16];
          const std::uint32_t n = file->ReadAt(arg, buffer, sizeof buffer);
          if (n > 16 || (arg < size && n == 0)) std::abort();
          break;
        }
      }
    } catch (const SOFLException&) {
    }
  }
  return 0;
}
