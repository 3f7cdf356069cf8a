// Damages one file of a written default-ZIP pair (bit 0 of the first input
// byte picks the data or the index file; the rest is a damage description,
// see testing/damage.h), then asks z4lline for the last lines of cities
// with and without ZIP Codes over the open library. Every answer is 0 or 1,
// a line is at most 39 characters ending in a five-digit ZIP Code, and the
// block's fields stay terminated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.h"
#include "exports/engine_frame.h"
#include "fuzz_setup.h"
#include "lookup/last_line_inquiry.h"
#include "support/config.h"
#include "platform/ascii.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/damage.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using fuzzing::Check;

std::vector<std::uint8_t> DfltFuzzKey(const char* name) {
  std::uint8_t key[4];
  zemmitt::name_key(name, key);
  return {key[0], key[1], key[2], key[3]};
}

testkit::AmsZip5Record DfltFuzzZip(std::uint32_t zip, const char* name) {
  testkit::AmsZip5Record z;
  z.zip = zip;
  z.finance = 171234;
  testkit::AmsZip5Entry e;
  e.name = name;
  e.mailingName = true;
  e.state = "IL";
  e.lastLineKey = "C00001";
  e.facility = 'P';
  z.entries = {e};
  return z;
}

testkit::AmsCityRecord DfltFuzzCity(const char* name, std::vector<std::uint32_t> zips, const char* key) {
  testkit::AmsCityRecord c;
  c.state = "IL";
  c.soundCode = DfltFuzzKey(name);
  c.name = name;
  c.cityKey = key;
  c.zipList = zips.size() > 1;
  c.zips = std::move(zips);
  c.finances = {171234};
  return c;
}

const std::vector<testkit::AmsDefaultZip>& DfltFuzzEntries() {
  static const std::vector<testkit::AmsDefaultZip> entries = {
      {"IA", "DES MOINES", "50301", {}},  {"IL", "ATHENS", "62613", {}},
      {"IL", "NEW SALEM", "62659", {}},   {"IL", "SPRINGFIELD", "62702", {}},
      {"IL", "SPRINGFIELD X", "62703", {}}, {"WI", "SPRINGFIELD", "53176", {}},
  };
  return entries;
}

// The data set is written and the library opened once; the pair is
// rewritten for each input. Returns the folder of the pair's data file.
const testkit::TempDir& DfltFuzzOpen() {
  static testkit::TempDir dir;
  static bool open = false;
  if (open) return dir;
  testkit::AmsDataSet set;
  testkit::AmsAddressRecord r;
  r.finance = 171234;
  r.streetKey = {0x10, 0x20, 0, 0};
  r.zip = "62701";
  r.primaryLow = r.primaryHigh = "100";
  r.streetName = "MAIN";
  r.addonHigh = 1000;
  set.addresses = {r};
  std::vector<testkit::AmsCityRecord> cities = {DfltFuzzCity("SPRINGFIELD", {62701, 62702}, "C00001"),
                                                DfltFuzzCity("NEW SALEM", {62659}, "C00002"),
                                                DfltFuzzCity("ATHENS", {62613}, "C00003")};
  std::sort(cities.begin(), cities.end(), [](const auto& a, const auto& b) { return a.soundCode < b.soundCode; });
  set.cities = cities;
  set.zips = {DfltFuzzZip(62613, "ATHENS"), DfltFuzzZip(62659, "NEW SALEM"), DfltFuzzZip(62701, "SPRINGFIELD"),
              DfltFuzzZip(62702, "SPRINGFIELD")};
  set.cityValues = {{"DBDATE_C", "20240115"}, {"FILEDATE_C", "20240101"}};
  set.defaultZips = DfltFuzzEntries();
  for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir, "data", set)) {
    zemmitt::config_set(name.c_str(), -1, folder.c_str(), -1);
  }
  for (const char* flag : {"EWSFLAG", "ORAFLAG", "ELOTFLAG", "LLKFLAG", "DPVFLAG", "SLNKFLAG", "ABRSTFLAG"}) {
    zemmitt::config_set(flag, -1, "N", -1);
  }
  Check(zemmitt::frame_open() == 0);  // a set-up that does not open would test nothing
  open = true;
  return dir;
}

struct DfltFuzzInput {
  const char* city;
  const char* state;
  const char* zip;
};

void DfltFuzzAsk(const DfltFuzzInput& in) {
  auto parm = std::make_unique<ZIP4_PARM>();
  std::strcpy(parm->dctya, in.city);
  std::strcpy(parm->dstaa, in.state);
  std::strcpy(parm->zipc, in.zip);
  char out[64];
  std::memset(out, 'X', sizeof out);
  const int answer = zemmitt::last_line_inquiry(parm.get(), out);
  Check(answer == 0 || answer == 1);
  Check(strnlen(parm->dctya, sizeof parm->dctya) < sizeof parm->dctya);
  Check(strnlen(parm->zipc, sizeof parm->zipc) < sizeof parm->zipc);
  if (answer != 0) {
    for (const char c : out) Check(c == 'X');
    return;
  }
  const std::size_t length = strnlen(out, sizeof out);
  Check(length <= zemmitt::LAST_LINE_OUT_SIZE - 1 && length >= 6);
  Check(platform::ascii::AllDigits(std::string_view(out + length - 5, 5)));
  Check(out[length + 1] == 'X');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const testkit::TempDir& dir = DfltFuzzOpen();
  const testkit::AmsDefaultZipFiles files = testkit::BuildAmsDefaultZipFiles(DfltFuzzEntries());
  const bool damageIndex = (data[0] & 1) != 0;
  const std::vector<unsigned char>& chosen = damageIndex ? files.index : files.data;
  const std::vector<std::uint8_t> original(chosen.begin(), chosen.end());
  const std::size_t n = original.size();
  const std::vector<std::uint8_t> damaged =
      testkit::DamageFile(original, {0, 2, 6, 14, 36, 41, n / 2, n - 5}, data + 1, size - 1);
  const std::vector<unsigned char> written(damaged.begin(), damaged.end());
  dir.WriteFile("data/addr/dfltzip.dat", damageIndex ? files.data : written);
  dir.WriteFile("data/addrndx/dfltzip.ndx", damageIndex ? written : files.index);
  const DfltFuzzInput inputs[] = {
      {"SPRINGFIELD", "IL", ""},      {"NEW SALEM", "IL", ""},  {"ATHENS", "IL", ""},
      {"SPRINGFIELD", "IL", "62659"}, {"DES MOINES", "IA", ""}, {"SPRINGFIELD", "WI", ""},
  };
  for (const DfltFuzzInput& in : inputs) DfltFuzzAsk(in);
  return 0;
}
