// Damaged LACSLink data sets fed to the LACSLink conversion. One small set
// is written once from the format: hashed tables, presence table, header,
// hints, street and translation tables, urbanizations, the reverse-nine
// file with its component files and the city tables. The first input byte
// picks the file to damage and the mode (tables preloaded into memory, or
// read from disk); the rest is applied to that file as testkit::DamageFile
// describes. Each run checks the tables, asks for the LACSLink streets,
// converts every address of the set and runs the address change on the
// codes of the set. Nothing may read outside a file, loop without end or
// throw.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "addons/lacslink/address_change.h"
#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "lacslink_sample_set.h"
#include "lookup/lookup_options.h"
#include "testing/damage.h"
#include "testing/tempdir.h"

namespace {

struct LacsFuzzAddress {
  std::string zip, line, primary, secondary, designator, street, suffix;
};

struct FuzzLacsSet {
  testkit::TempDir dir;
  std::map<std::string, std::string> files;
  std::vector<std::string> names;
  std::vector<LacsFuzzAddress> addresses;
  std::vector<std::string> codes;
};

// A small sample: converting, absent, code-nine, translated and hinted
// keys, and streets.
std::map<std::string, std::string> LacsFuzzFiles(std::vector<LacsFuzzAddress>& addresses,
                                                 std::vector<std::string>& codes) {
  tarnwicktest::LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(12);
  sample.lookup.hashedBytes = 64;
  sample.lookup.presenceBytes = 256;
  sample.lookup.hints = {"NORTH", "SOUTH"};
  sample.lookup.addresses.emplace_back("15201", "HC 1 BOX 1", 9);
  sample.lookup.addresses.emplace_back("15201", "HC 1 BOX 2", 15299000001ull, 2);
  sample.lookup.translations = {{"15299000001", 'A', "15202100003"}};
  sample.lookup.urbanizations = {{"152021000", "URB SOL"}};
  sample.lookup.streets = {{"15201", "", "OAK", "ST", "N"}, {"15201", "S", "ELM", "", ""}, {"15202", "", "PINE", "", ""}};
  for (const auto& a : sample.lookup.addresses) {
    addresses.push_back({a.zip, a.line, "1", "", "", "OAK", "ST"});
    addresses.push_back({a.zip, a.line + " APT 2", "1", "2", "APT", "ELM", ""});
  }
  for (const auto& a : sample.converting) codes.push_back(a.newCode);
  codes.push_back("15299000001");
  for (const auto& [name, bytes] : testkit::LacsLinkAddressChangeFiles(sample.change)) sample.lookup.files[name] = bytes;
  return testkit::LacsLinkLookupFiles(sample.lookup);
}

void WriteFuzzFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

FuzzLacsSet& Set() {
  static const std::unique_ptr<FuzzLacsSet> set = [] {
    auto made = std::make_unique<FuzzLacsSet>();
    made->files = LacsFuzzFiles(made->addresses, made->codes);
    for (const auto& [name, bytes] : made->files) {
      made->names.push_back(name);
      WriteFuzzFile(made->dir.path() + "/" + name, bytes);
    }
    // CheckTables writes the missing files' paths.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    lookupOptions.Set(Option::kLacsReverseNine, 1);
    return made;
  }();
  return *set;
}

void Run(const FuzzLacsSet& set, bool inMemory) {
  ncla::ClearDataFileRegistry();
  ncla::ClearFileImages();
  SetLacsLinkFolder(set.dir.path() + "/");
  ncla::UseLacsLinkFileNames();
  lacs::Lookup::ResetState();
  std::unique_ptr<lacs::PreloadData> preloaded;
  if (inMemory) {
    preloaded = std::make_unique<lacs::PreloadData>(lacs::PreloadData::kInMemory);
    if (preloaded->CheckTables()) preloaded->PreloadHints();
    for (std::string text = FirstLoadError(); !text.empty(); text = NextLoadError()) {
    }
  }
  for (const LacsFuzzAddress& a : set.addresses) {
    lacs::Lookup lookup(false, true);
    lookup.IsLacsStreet(a.street, a.suffix, a.zip, false, 1, 0);
    lookup.Convert(a.line, a.primary, a.secondary, a.designator, a.zip, nullptr);
  }
  const std::string noUnit(8, ' ');
  for (const std::string& code : set.codes) {
    const ncla::AddressChange change(code.data(), noUnit.data(), nullptr, 0);
    static_cast<void>(change.Status());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLacsSet& set = Set();
  if (size < 1) return 0;
  const std::string& name = set.names[data[0] % set.names.size()];
  const bool inMemory = (data[0] & 0x80) != 0;
  const std::string& original = set.files.at(name);
  const std::vector<std::uint8_t> bytes(original.begin(), original.end());
  std::vector<std::size_t> regions = {0};
  for (std::size_t part = 1; part < 8; ++part) regions.push_back(bytes.size() * part / 8);
  const std::vector<std::uint8_t> damaged = testkit::DamageFile(bytes, regions, data + 1, size - 1);
  const std::string path = set.dir.path() + "/" + name;
  WriteFuzzFile(path, std::string(damaged.begin(), damaged.end()));
  Run(set, inMemory);
  WriteFuzzFile(path, original);
  return 0;
}
