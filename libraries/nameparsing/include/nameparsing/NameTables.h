#pragma once
// The built-in title, suffix and particle tables of the name word map. A row
// holds one to three words; a missing word is empty. The order of the rows
// matters: a multi-word row comes after the row or list entry that adds its
// first word alone, so that the first word keeps its own kinds.

#include <cstdint>
#include <span>
#include <string_view>

namespace NameParsingModule {

// A title or suffix row. Every spelling of one title or suffix shares its
// entry id (titles 0 and 29-81, suffixes 1-28); abbreviated marks a
// shortened spelling.
struct NameTableRow {
  std::int32_t entryId;
  bool abbreviated;
  std::string_view word1;
  std::string_view word2;
  std::string_view word3;
};

struct ParticleRow {
  std::string_view word1;
  std::string_view word2;
};

std::span<const NameTableRow> TitleTable();
std::span<const NameTableRow> SuffixTable();
std::span<const ParticleRow> ParticleTable();

}  // namespace NameParsingModule
