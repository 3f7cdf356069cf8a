// Reads the version record of a file made of the input: with the first byte
// even, the rest is the whole file; odd, the rest is the record's text in the
// section of a well-formed ELF file. A file with a record hands out a block
// of the size it announced, every answer of VerQueryValue lies inside the
// block, and texts end within their stated length. Anything else stops the
// run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "platform/version_info.h"
#include "testing/elf_sections.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

void CheckInside(const std::vector<char>& block, const void* value, platform::UINT length) {
  const char* at = static_cast<const char*>(value);
  Check(at >= block.data() && length <= block.size() &&
        static_cast<std::size_t>(at - block.data()) <= block.size() - length);
}

void CheckText(const std::vector<char>& block, const std::string& query) {
  void* value = nullptr;
  platform::UINT length = 0;
  if (!platform::VerQueryValue(block.data(), query, &value, &length)) return;
  CheckInside(block, value, length);
  Check(length > 0 && static_cast<const char*>(value)[length - 1] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = (data[0] & 1) != 0 ? testkit::ElfWithSections({{".ostrel_version", rest}}) : rest;
  const std::string path = dir.WriteFile("module.so", bytes);

  const std::uint32_t needed = platform::GetFileVersionInfoSize(path, nullptr);
  if (needed == 0) return 0;
  std::vector<char> block(needed);
  Check(platform::GetFileVersionInfo(path, 0, needed, block.data()));
  void* value = nullptr;
  platform::UINT length = 0;
  Check(platform::VerQueryValue(block.data(), "\\", &value, &length));
  CheckInside(block, value, length);
  Check(length == sizeof(platform::VS_FIXEDFILEINFO));
  std::vector<std::string> queries;
  if (platform::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length)) {
    CheckInside(block, value, length);
    Check(length % 4 == 0);
    for (platform::UINT i = 0; i < length / 4 && i < 4; ++i) {
      std::uint16_t pair[2];
      std::memcpy(pair, static_cast<const char*>(value) + i * 4, 4);
      char code[9];
      std::snprintf(code, sizeof code, "%04X%04X", pair[0], pair[1]);
      queries.push_back(std::string("\\StringFileInfo\\") + code + "\\FileDescription");
      queries.push_back(std::string("\\StringFileInfo\\") + code + "\\Comments");
    }
  }
  queries.push_back("\\StringFileInfo\\040904E4\\FileVersion");
  for (const std::string& query : queries) CheckText(block, query);
  return 0;
}
