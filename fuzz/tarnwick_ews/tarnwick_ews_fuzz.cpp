// Feeds arbitrary bytes to the early-warning reader as the whole of ews.txt.
// Whatever it holds, the parse either refuses records beyond the stored
// layout or gives structures that agree with it: the index holds the header
// and one ascending node per ZIP Code, the names one terminated text each,
// and every entry is found again by the street check through its own first
// item.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "database/access/coded_words.h"
#include "database/data_files/ews_street_check.h"
#include "database/data_files/ews_table.h"
#include "fuzz_setup.h"

namespace {

using fuzzing::Check;

std::uint32_t ReadLe(const std::vector<std::uint8_t>& image, std::size_t at, std::size_t width) {
  Check(at + width <= image.size());
  std::uint32_t value = 0;
  for (std::size_t i = width; i > 0; --i) value = value << 8 | image[at + i - 1];
  return value;
}

std::string_view NameAt(const EwsTable& table, std::uint32_t offset) {
  Check(offset < table.names.size());
  return reinterpret_cast<const char*>(table.names.data() + offset);
}

void CheckZip(const EwsTable& table, const EwsZipEntry& node) {
  const std::optional<EwsIndexEntry> entry = FindEwsEntry(table, node.zip);
  Check(entry.has_value() && entry->count == node.count);
  std::size_t offset = entry->first;
  for (std::uint16_t n = 0; n < entry->count; ++n) {
    const std::size_t size = ReadLe(table.entries, offset, 2);
    const std::size_t items = ReadLe(table.entries, offset + 2, 2);
    Check(size == 8 + 3 * items && items > 0 && offset + size <= table.entries.size());
    const EwsPartCodes own{table.entries[offset + 8], table.entries[offset + 9], table.entries[offset + 10]};
    const EwsPartCodes other{own.pre + 1, own.suffix, own.post};
    const std::string_view name = NameAt(table, ReadLe(table.entries, offset + 4, 4));
    Check(MatchesEwsStreet(table, *entry, own, name, other, 6));
    Check(!MatchesEwsStreet(table, *entry, own, name, own, 6));
    Check(!MatchesEwsStreet(table, *entry, own, name, other, 18));
    offset += size;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool tablesLoaded = [] {
    LoadDirectionalTable();
    LoadSuffixTable();
    return true;
  }();
  Check(tablesLoaded);
  std::FILE* file = size == 0 ? std::tmpfile() : ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  EwsParseResult parsed;
  const bool fits = ParseEwsRecords(file, parsed);
  std::fclose(file);
  if (!fits) return 0;
  const EwsTable table = BuildEwsTable(parsed);
  Check(table.index.size() == EwsHeader::ByteSize() + EwsZipEntry::ByteSize() * parsed.zips.size());
  std::size_t names = 0;
  for (const std::uint8_t b : table.names) names += b == 0 ? 1 : 0;
  Check(names == parsed.names.size());
  std::size_t entries = 0;
  for (std::size_t i = 0; i < parsed.zips.size(); ++i) {
    Check(i == 0 || parsed.zips[i - 1].zip < parsed.zips[i].zip);
    entries += parsed.zips[i].count;
    CheckZip(table, parsed.zips[i]);
  }
  Check(entries == parsed.entries.size());
  return 0;
}
