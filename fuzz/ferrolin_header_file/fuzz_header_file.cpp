// Feeds arbitrary bytes to the library as a job's header table file: its
// version is read as the version manager reads it, and every field of every
// record is read through a table manager.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "table_mgr.h"
#include "testing/tempdir.h"
#include "version_mgr.h"

namespace {

// The six widths add up to 45 bytes, and each "after" names the field before it, so the chain
// fixes the column order. The table is defined at 5-2 but used below through version 24.1.
const char* const kDefinitions = R"({
  "versions": [{"version": "24-1", "date": "2024-1-14"}],
  "tables": [{"version": "5-2", "table": "MDTHDR", "extension": "hdr"}],
  "fields": [
    {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrIDEAVersion", "type": "AN", "length": 5},
    {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrRevision", "type": "AN", "length": 5, "after": "MDFHdrIDEAVersion"},
    {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrSegRecCount", "type": "N", "length": 6, "after": "MDFHdrRevision"},
    {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrSegFileStat", "type": "A", "length": 1, "after": "MDFHdrSegRecCount"},
    {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrDate", "type": "DATE", "length": 8, "after": "MDFHdrSegFileStat"},
    {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrTime", "type": "DATETIME", "length": 20, "after": "MDFHdrDate"}
  ]
})";

// The folder with the definitions, and the version manager that reads them.
struct Setup {
  // Members are built in this order: the folder must exist before the definitions are written, and
  // both before the manager loads them. Destruction runs in reverse.
  testkit::TempDir folder;
  std::string definitions = folder.WriteFile("versions.json", kDefinitions);
  ferrolin::VersionMgr versions{false, folder.path(), folder.Join("listing")};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and shared by later inputs; only JOB1.hdr is rewritten each time.
  static Setup setup;
  ferrolin::VersionMgr& versions = setup.versions;
  const std::string base = setup.folder.Join("JOB1");
  setup.folder.WriteFile("JOB1.hdr", std::string_view(reinterpret_cast<const char*>(data), size));
  // Caught separately, so a header whose version is rejected still goes through the table reads
  // below.
  try {
    versions.readHeaderTableVersion("MDTHDR", base + ".hdr");
  } catch (const std::exception&) {
  }
  ferrolin::TableMgr* tables = versions.createTableMgr(ferrolin::MDVersion("24.1"));
  // The definitions are fixed, so a null here cannot be blamed on the input bytes.
  if (tables == nullptr) std::abort();
  ferrolin::MDTable* header = tables->find("MDTHDR");
  header->setBasePath(base);
  try {
    header->open("r+");
    // Caps the work per input: with 40 records, only 1 to 32 are read field by field.
    const std::int32_t records = std::min<std::int32_t>(header->recordCount(), 32);
    for (std::int32_t record = 1; record <= records; ++record) {
      for (const auto& field : header->fields()) {
        // Caught per field, so one bad value does not stop the fields and records after it.
        try {
          if (ferrolin::MDField* read = header->readField(field->name(), record)) read->getString();
        } catch (const std::exception&) {
        }
      }
    }
    header->highestValue("MDFHdrSegRecCount");
  } catch (const std::exception&) {
  }
  // Outside the try, so the manager is also removed when open throws.
  ferrolin::VersionMgr::removeTableMgr(tables);
  return 0;
}
