// Feeds arbitrary bytes to the extension as the friendly-name block, read
// directly and through a data object, on a current system and on NT 4.0
// (which reads every name as wide text). A name is only ever found inside
// the block: an ANSI name is the bytes from the offset up to the first NUL;
// the two ways of reading agree, except that the new-printer object's name
// fails through the data object. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "platform/system_version.h"
#include "sheet/friendly_name.h"
#include "testing/shell_data_object.h"

namespace {

using fuzzing::Check;

void ReadBothWays(const std::vector<std::uint8_t>& block, bool nt4) {
  std::string direct;
  const platform::HRESULT read = plenzor::ReadFriendlyNameBlock(block.data(), block.size(), &direct);
  Check(read == platform::S_OK || read == platform::E_FAIL);
  if (read == platform::S_OK && !nt4 && block.size() >= 20) {
    std::uint32_t offset = 0, wide = 0;
    std::memcpy(&offset, block.data(), 4);
    std::memcpy(&wide, block.data() + 16, 4);
    if (wide == 0) {
      Check(offset + direct.size() < block.size());
      Check(std::memcmp(block.data() + offset, direct.data(), direct.size()) == 0);
      Check(block[offset + direct.size()] == 0);
    }
  }
  testkit::BlockDataObject data(block);
  std::string viaObject;
  const platform::HRESULT got = plenzor::GetPrinterFriendlyName(&data, &viaObject);
  if (read == platform::S_OK && direct == plenzor::kNewPrinterObjectName) {
    Check(got == platform::E_FAIL);
  } else {
    Check(got == read);
    if (got == platform::S_OK) Check(viaObject == direct);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::vector<std::uint8_t> block(bytes, bytes + size);
  ReadBothWays(block, false);
  platform::SetPlatform(platform::PlatformRecord{platform::VER_PLATFORM_WIN32_NT, 4, 0, 1381});
  ReadBothWays(block, true);
  platform::SetPlatform(platform::PlatformRecord{});
  return 0;
}
