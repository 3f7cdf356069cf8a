// Damaged string-table files loaded into a semantic string table, which is
// then asked about words, keys, forms, classes and word sequences. Every
// input must end in a loaded table or in the load's error object; nothing
// may read outside its data, loop without end or raise anything.
//
// The sample dictionary is written once as a bare "StringTable.cas". The
// input is a flags byte (unused) and then patches, each {region, 16-bit
// offset, length, bytes}: the region (low 6 bits) picks a part of the file
// from the writer's layout (directory, BLOB, SEMT, PRLK, MWRD, "URB ", the
// middle of BLOB and of SEMT, the last buckets of PRLK), the offset counts
// from it. A region byte with bit 7 set cuts the file there
// instead.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/sample_dictionary.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;
using ErrorHandling::CGenericError;

struct Sample {
  testkit::WrittenAddressCas written;
  std::vector<std::size_t> regions;
  std::filesystem::path folder;

  Sample() : written(testkit::WriteStringTableFile(testkit::SampleDictionary(), true)) {
    const testkit::CasLayout& l = written.layout;
    regions = {l.stringTable, l.blob, l.semantic, l.prefixTable, l.multiWordMap, l.urbanizationMap,
               l.blob + (l.semantic - l.blob) / 2, l.semantic + (l.prefixTable - l.semantic) / 2,
               l.prefixTable + 16 + 4 * 19600};
    folder = std::filesystem::temp_directory_path() / ("semantic_string_table_fuzz." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~Sample() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

std::vector<std::uint8_t> Damage(const Sample& s, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes = s.written.bytes;
  std::size_t at = 1;
  while (at + 4 <= size && !bytes.empty()) {
    const std::uint8_t region = data[at];
    const std::size_t offset = data[at + 1] | (data[at + 2] << 8);
    std::size_t length = data[at + 3];
    at += 4;
    const std::size_t place = (s.regions[(region & 0x3F) % s.regions.size()] + offset) % bytes.size();
    if ((region & 0x80) != 0) {
      bytes.resize(place);
      continue;
    }
    length = std::min({length, size - at, bytes.size() - place});
    std::copy(data + at, data + at + length, bytes.begin() + static_cast<std::ptrdiff_t>(place));
    at += length;
  }
  return bytes;
}

void Ask(const P::CSemanticStringTable& table) {
  static const char* const words[] = {"MAIN", "AVE",  "ST",   "N",   "NE",      "CT",       "FL",
                                      "NY",   "12",   "21ST", "BOX", "PO",      "RR",       "APT",
                                      "URB",  "LAS",  "",     "Z",   "\xFF\x80", "NEW YORK", "FILLER0100"};
  for (const char* word : words) {
    P::CParseToken token;
    token.SetText(word);
    table.LookupToken(token, true);
    table.GetTokenForKey(token.GetKey());
    std::vector<std::string> texts;
    table.GetAllFormTexts(token.GetKey(), texts);
    table.GetFormText(token.GetKey());
    table.GetTokenSuffixId(token);
    table.GetTokenDirectionalId(token);
    table.GetTokenUnitDesignatorId(token);
    table.GetClass13Id(word);
    DF::CNormStringKeyList keys;
    if (table.NormalizeToKeyList(word, keys)) {
      table.FindMultiWordId(keys);
      table.IsUrbanizationName(keys);
      table.GetKeyListText(keys);
    }
  }
  // Every text in every form a key can name.
  const std::int32_t count = std::min(table.GetStringCount(), 4000);
  for (std::int32_t i = 0; i < count; ++i) {
    for (const int form : {0, 1, 2, 7, 254, 255}) {
      const DF::CNormStringKey key(1000501 + i, static_cast<std::uint8_t>(form));
      table.GetKeyText(key);
      table.GetFormTextId(key);
    }
  }
  for (int index = -1; index < table.GetFormMgr().GetEntryCount() && index < 3000; index += 7) {
    table.GetWordForm(index, 6);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Sample& sample = TheSample();
  const std::vector<std::uint8_t> bytes = Damage(sample, data, size);
  const std::filesystem::path path = sample.folder / "StringTable.cas";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path.string()));
  DF::CStringTableFile file(false, true);
  CGenericError error;
  if (file.Open(error, location).IsError()) return 0;
  P::CSemanticStringTable table;
  if (!table.Load(file).IsError()) Ask(table);
  return 0;
}
