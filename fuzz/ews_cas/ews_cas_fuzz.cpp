// Damaged EWS.cas files fed to the EWS reader, with a small stand-in for the
// semantic table. Every input must end in a loaded table or in the reader's
// error object; a failed load leaves nothing listed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/EWSFile.h"
#include "platform/text.h"
#include "testing/damage.h"
#include "testing/ews_cas.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Knows "MAIN" and "OAK", the directionals N and S and the suffix ST.
class Table : public DF::ISemanticKeyNormalizer {
 public:
  bool NormalizeToKeyList(const std::string& text, DF::CNormStringKeyList& keys) const override {
    keys.Clear();
    const std::string word = Trim(text);
    if (word != "MAIN" && word != "OAK") return false;
    keys.AddId(word == "MAIN" ? 1000600 : 1000601);
    return true;
  }
  std::int32_t GetDirectionalId(std::string_view text) const override {
    const std::string word = Trim(std::string(text));
    return word == "N" ? 1000700 : (word == "S" ? 1000701 : -1);
  }
  std::int32_t GetSuffixId(std::string_view text) const override {
    return Trim(std::string(text)) == "ST" ? 1000800 : -1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> bytes =
      testkit::WriteEwsCas({{"12345", "N", "MAIN", "ST", ""}, {"23456", "S", "OAK", "", "N"}, {"12345", "", "ELM", "", ""}});
  static const testkit::TempDir dir;
  const std::vector<std::size_t> regions = {0, 12, 20, 20 + 89, 20 + 2 * 89, 20 + 3 * 89, 20 + 4 * 89 - 2};
  const std::string path = dir.WriteFile("EWS.cas", testkit::DamageFile(bytes, regions, data, size, 12));

  static const Table table;
  DF::CEWSFile reader;
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  const bool opened = !reader.Open(location, table).IsError();
  DF::CNormStringKeyList main;
  main.AddId(1000600);
  const bool listed = reader.IsListed(1000700, main, -1, 1000800, 12345);
  if (!opened && listed) std::abort();  // a failed load keeps nothing
  if (size <= 1 && !listed) std::abort();
  for (std::int32_t zip : {0, 1, 23456, 99999, 100000, -5}) reader.IsListed(-1, main, -1, -1, zip);
  return 0;
}
