// Takes the input as the file of one of the two lists (the first byte picks
// the early-warning or the out-of-range-alias list; the rest is the file)
// and runs open, status, lookups of several ZIP Codes and streets, and
// close. The lookups' texts also come from the input's first line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/special_lists.h"
#include "fuzz_setup.h"
#include "support/config.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

const testkit::TempDir& ListFolder() {
  static testkit::TempDir dir;
  fuzzing::Once([] {
    zemmitt::config_set("EWSPATH", -1, dir.path().c_str(), -1);
    zemmitt::config_set("ORAPATH", -1, dir.path().c_str(), -1);
  });
  return dir;
}

int ListLookup(bool ews, const char* zip, const char* address, const char* street2) {
  return ews ? zemmitt::ews_file_op('L', zip, address) : zemmitt::ora_file_op('L', zip, address, zip, street2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ews = (data[0] & 1) == 0;
  const testkit::TempDir& dir = ListFolder();
  {
    std::ofstream out(dir.Join(ews ? "ews.txt" : "ora.txt"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const int opened = ews ? zemmitt::ews_file_op('O', nullptr, nullptr) : zemmitt::ora_file_op('O', nullptr, nullptr,
                                                                                                nullptr, nullptr);
  const int status = ews ? zemmitt::ews_file_op('S', nullptr, nullptr) : zemmitt::ora_file_op('S', nullptr, nullptr,
                                                                                               nullptr, nullptr);
  Check(opened == status);
  // Texts from the input: its first characters as ZIP Code and street.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string zip = text.substr(0, 5);
  const std::string street = "1 " + text.substr(text.size() > 5 ? 5 : text.size(), 90);
  for (const char* z : {zip.c_str(), "62701", "00000", "99999", "1"}) {
    const int found = ListLookup(ews, z, street.c_str(), "1 MAIN ST");
    Check(found == 0 || found == 1);
    Check(opened == 0 || found == 1);
    ListLookup(ews, z, "1 N MAIN ST", street.c_str());
  }
  char form[zemmitt::SPECIAL_STREET_MAX + 1];
  zemmitt::special_street_form(street.c_str(), form);
  Check(std::strlen(form) <= zemmitt::SPECIAL_STREET_MAX);
  if (ews) {
    zemmitt::ews_file_op('C', nullptr, nullptr);
  } else {
    zemmitt::ora_file_op('C', nullptr, nullptr, nullptr, nullptr);
  }
  return 0;
}
