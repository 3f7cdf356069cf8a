/*
 * Builds a small 64-bit ELF image in a string: file header, section contents, name table, then the
 * section header table. Positions are collected while the contents are appended, and the header
 * fields that depend on them are patched at the end.
 */
#include "testing/elf_sections.h"

#include <cstdint>
#include <cstring>

namespace testkit {

namespace {

constexpr std::size_t kFileHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kProgbits = 1;
constexpr std::uint32_t kStringTable = 3;

// Overwrites bytes that must already exist in the string. The value goes out in host byte order,
// which has to be little-endian to match the file's own marker.
template <typename T>
void Put(std::string* out, std::size_t at, T value) {
  std::memcpy(out->data() + at, &value, sizeof(T));
}

struct Header {
  std::uint32_t name;
  std::uint32_t type;
  std::uint64_t offset;
  std::uint64_t size;
};

}  // namespace

std::string ElfWithSections(const std::vector<ElfSection>& sections) {
  std::string file(kFileHeaderSize, '\0');
  // The literal is split because a hex escape would otherwise take the E as another digit.
  file.replace(0, 4,
               "\x7f"
               "ELF");
  file[4] = 2;                        // 64-bit
  file[5] = 1;                        // little-endian
  file[6] = 1;                        // version
  Put<std::uint16_t>(&file, 16, 3);   // shared object
  Put<std::uint16_t>(&file, 18, 62);  // x86-64
  Put<std::uint32_t>(&file, 20, 1);
  Put<std::uint16_t>(&file, 52, kFileHeaderSize);

  // ELF reserves section 0 as the null section, and the leading zero byte in names gives it an
  // empty name at offset 0.
  std::vector<Header> headers{{0, 0, 0, 0}};
  std::string names(1, '\0');
  for (const auto& [name, bytes] : sections) {
    // Both offsets are read before the appends below. A first section ".text" of 10 bytes gets
    // name 1 and offset 64; the next gets name 7 and offset 74.
    headers.push_back({static_cast<std::uint32_t>(names.size()), kProgbits, file.size(), bytes.size()});
    names += name + '\0';
    file += bytes;
  }
  headers.push_back({static_cast<std::uint32_t>(names.size()), kStringTable, 0, 0});
  names += std::string(".shstrtab") + '\0';
  // Filled in late, since the table's size includes its own name.
  headers.back().offset = file.size();
  headers.back().size = names.size();
  file += names;
  while (file.size() % 8 != 0) file += '\0';

  const std::size_t table = file.size();
  file.append(headers.size() * kSectionHeaderSize, '\0');
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::size_t at = table + i * kSectionHeaderSize;
    Put<std::uint32_t>(&file, at, headers[i].name);
    Put<std::uint32_t>(&file, at + 4, headers[i].type);
    Put<std::uint64_t>(&file, at + 24, headers[i].offset);
    Put<std::uint64_t>(&file, at + 32, headers[i].size);
    Put<std::uint64_t>(&file, at + 48, 1);  // alignment
  }
  Put<std::uint64_t>(&file, 40, table);
  Put<std::uint16_t>(&file, 58, kSectionHeaderSize);
  Put<std::uint16_t>(&file, 60, static_cast<std::uint16_t>(headers.size()));
  // The name table was pushed last, so its index is the count minus one.
  Put<std::uint16_t>(&file, 62, static_cast<std::uint16_t>(headers.size() - 1));
  return file;
}

}  // namespace testkit
