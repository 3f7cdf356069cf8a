// Damaged string-table files loaded into a semantic string table, which is
// then asked about words, keys, forms, classes and word sequences. Every
// input must end in a loaded table or in the load's error object; nothing
// may read outside its data, loop without end or raise anything.
//
// The sample dictionary is written once as a bare "StringTable.cas" and
// damaged by the input as testing/damage.h describes (the flags byte is
// unused: the file has no length field). The regions come from the writer's
// layout: directory, BLOB, SEMT, PRLK, MWRD, "URB ", the middle of BLOB and
// of SEMT, the last buckets of PRLK.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/damage.h"
#include "testing/sample_dictionary.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;
using ErrorHandling::CGenericError;

struct Sample {
  testkit::WrittenAddressCas written;
  std::vector<std::size_t> regions;
  testkit::TempDir dir;

  Sample() : written(testkit::WriteStringTableFile(testkit::SampleDictionary(), true)) {
    const testkit::CasLayout& l = written.layout;
    regions = {l.stringTable,
               l.blob,
               l.semantic,
               l.prefixTable,
               l.multiWordMap,
               l.urbanizationMap,
               l.blob + (l.semantic - l.blob) / 2,
               l.semantic + (l.prefixTable - l.semantic) / 2,
               l.prefixTable + 16 + 4 * 19600};
  }
};

Sample& TheSample() {
  static Sample sample;
  return sample;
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
  const std::vector<std::uint8_t> bytes = testkit::DamageFile(sample.written.bytes, sample.regions, data, size);
  const std::string path = sample.dir.WriteFile("StringTable.cas", bytes);
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  DF::CStringTableFile file(false, true);
  CGenericError error;
  if (file.Open(error, location).IsError()) return 0;
  P::CSemanticStringTable table;
  if (!table.Load(file).IsError()) Ask(table);
  return 0;
}
