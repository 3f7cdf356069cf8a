#pragma once
// A minimal 64-bit little-endian ELF file that holds named sections and
// nothing else, written from the file format: the file header, the sections'
// bytes, the section-name table and the section header table (entry 0 empty).

#include <string>
#include <utility>
#include <vector>

namespace testkit {

using ElfSection = std::pair<std::string, std::string>;  // name, bytes

std::string ElfWithSections(const std::vector<ElfSection>& sections);

}  // namespace testkit
