// Damaged RTS.hs9 or RTS.hs11 files (flag bit 1 of the input picks the
// second) fed to the RDI reader: files of any size and content must end in
// answers or in the reader's error object.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/RDIFile.h"
#include "platform/text.h"
#include "testing/damage.h"
#include "testing/rdi_files.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> nine = testkit::WriteRdiFilter(256, {testkit::Sha256("123456789")});
  static const std::vector<std::uint8_t> eleven = testkit::WriteRdiFilter(512, {testkit::Sha256("98765432101")});
  static const testkit::TempDir dir;
  const bool second = size > 0 && (data[0] & 2) != 0;
  const std::vector<std::size_t> regions = {0, 64, 128, 255, 511};
  dir.WriteFile("RTS.hs9", second ? nine : testkit::DamageFile(nine, regions, data, size));
  dir.WriteFile("RTS.hs11", second ? testkit::DamageFile(eleven, regions, data, size) : eleven);

  DF::CRDIFileInterface reader;
  FileHandling::CFileLocation location;
  location.SetDirectory(platform::NarrowToWide(dir.path()));
  const bool opened = !reader.Open(location).IsError();
  if (size <= 1 && !opened) std::abort();
  const bool listed = reader.IsListed("12345", "6789", "01");
  reader.IsListed("98765", "4321", "01");
  reader.IsListed("", "", "");
  if (size <= 1 && !listed) std::abort();
  return 0;
}
