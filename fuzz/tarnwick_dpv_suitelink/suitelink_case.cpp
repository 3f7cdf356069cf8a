/*
 * One run writes a small fixed data set into a temporary folder, with at most one file damaged,
 * and queries it through two overlapping lookups. The first input byte gives the flags, the second
 * the file to damage, up to 80 more the query text, and the remainder drives the damage. Folder,
 * format version, options and DPV state are process-wide, so they are set before the header is
 * read and the lookups are constructed. Query results are ignored: a run fails on a crash or on
 * shared data that outlives both lookups.
 */
#include "fuzz_cases.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "addons/dpv/data_set_checks.h"
#include "addons/suitelink/preload_data.h"
#include "addons/suitelink/suite_table.h"
#include "addons/suitelink/suitelink_files.h"
#include "addons/suitelink/suitelink_lookup.h"
#include "addons/suitelink/suitelink_query.h"
#include "addons/suitelink/word_lists.h"
#include "database/open/directory_data.h"
#include "deferred_blocks.h"
#include "lookup/lookup_options.h"
#include "result/addons/suitelink_detail.h"
#include "testing/damage.h"
#include "testing/suitelink_files.h"
#include "testing/tempdir.h"

namespace {
constexpr std::size_t kSuiteLinkFuzzQueryBytes = 80;

const std::uint64_t kSuiteLinkFuzzAddress = testkit::SuiteLinkAddressValue("581029020", "12");

// Bits 1, 4, 8 and 16 shape the data set; bit 2 is left to the caller, which uses it for the
// from-disk option. Flags of 5 therefore give the packed form with SHA-256.
testkit::SuiteLinkData SuiteLinkFuzzData(std::uint8_t flags) {
  testkit::SuiteLinkData data;
  data.packed = (flags & 1) != 0;
  data.sha256 = (flags & 4) != 0;
  data.digestKind = data.sha256 ? "SHA-256" : "SHA-1";
  if ((flags & 8) != 0) data.lcdSignature = "ZAWK KORVEN+TASH";
  if ((flags & 16) != 0) data.lcdName = "lcd.dnx";
  // The first pair leads from ZIP+4 581029013 to add-on 9020, hence 581029020, the address the
  // suites are stored under. The fixed queries ask for 581029013 and so depend on this entry.
  data.lcd = {{581029013, 9020}, {581020001, 1}, {990010002, 3}};
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC"), "SHORT"};
  data.noiseLines = {"THE", ""};
  // All records share one address, so only the firm name tells them apart. ALDER and BIRCH share a
  // suite, while COBALT has two.
  data.suites = {{kSuiteLinkFuzzAddress, "FENWICK INC", "STE", "0100", -1}, {kSuiteLinkFuzzAddress, "ALDER", "STE", "200", -1},
                 {kSuiteLinkFuzzAddress, "BIRCH", "STE", "200", -1},      {kSuiteLinkFuzzAddress, "COBALT", "RM", "3", -1},
                 {kSuiteLinkFuzzAddress, "COBALT", "RM", "4", -1},        {kSuiteLinkFuzzAddress, "HAZEL", "", "12A", 99}};
  return data;
}

// The regions that damage starts from, by file.
std::vector<std::size_t> SuiteLinkFuzzRegions(const std::string& name) {
  if (name == "slkhdr01.dat") return {0, 72, 180};
  if (name == "lcd" || name == "lcd.dnx") return {0, 16, 24, 30};
  if (name == "slk.bin") return {0, 8, 16, 24, 32};
  if (name == "slk.asc") return {0, 8, 12, 22, 44};
  return {0};
}

void SuiteLinkFuzzWriteFiles(const testkit::TempDir& dir, std::map<std::string, std::string> files, std::size_t damaged,
                    const std::uint8_t* damage, std::size_t damageSize) {
  // The folder outlives a run and the file names vary with the flags, so a leftover lcd or lcd.dnx
  // would otherwise be visible to the next run.
  for (const char* name : {"slkhdr01.dat", "lcd", "lcd.dnx", "slknormal.lst", "slknoise.lst", "slk.asc", "slk.bin"})
    std::remove(dir.Join(name).c_str());
  // The index counts files in the map's name order. An index at or past the end leaves the whole
  // set undamaged.
  if (damaged < files.size()) {
    auto it = std::next(files.begin(), static_cast<std::ptrdiff_t>(damaged));
    const std::vector<std::uint8_t> bytes(it->second.begin(), it->second.end());
    const std::vector<std::uint8_t> out = testkit::DamageFile(bytes, SuiteLinkFuzzRegions(it->first), damage, damageSize);
    it->second.assign(out.begin(), out.end());
  }
  for (const auto& [name, bytes] : files) dir.WriteFile(name, bytes);
}

void SuiteLinkFuzzQuery(SuiteLinkLookup& lookup, const std::string& zip4, const std::string& primary,
               const std::string& firm) {
  SuiteLinkDetail query;
  SetSuiteLinkQueryZip4(query, zip4);
  SetSuiteLinkQueryPrimary(query, primary);
  lookup.Lookup(query, firm);
}

// Valid only once both lookups are destroyed, since it expects zero users and empty word lists.
void SuiteLinkFuzzCheckReleased() {
  if (slk::PreloadData::Users() != 0 || slk::PreloadData::ImageLength() != 0 || !SuiteLinkNormalWords.empty() ||
      !SuiteLinkNoiseWords.empty() || SuiteLinkTable::Users() != 0 || SuiteLinkTable::Loaded())
    std::abort();
}

}  // namespace

int FuzzSuiteLinkCase(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t damaged = data[1] % 8;
  const std::size_t queryBytes = std::min(size - 2, kSuiteLinkFuzzQueryBytes);
  const std::string query(reinterpret_cast<const char*>(data + 2), queryBytes);
  const testkit::SuiteLinkData written = SuiteLinkFuzzData(flags);
  SuiteLinkFuzzWriteFiles(dir, testkit::SuiteLinkFiles(written), damaged, data + 2 + queryBytes, size - 2 - queryBytes);

  SetSuiteLinkFolder(dir.path());
  directoryData.formatVersion = written.packed ? 5 : 4;
  lookupOptions.Set(Option::kSuiteLinkFromDisk, (flags & 2) != 0 ? 1 : 0);
  dpv::DpvFilesValid = true;
  dpv::DpvHeaderDate = "20261201";
  dpv::DpvUsesSha256 = false;
  ReadSuiteLinkHeader();
  {
    // The inner scope ends both lookups before the release check; the second is destroyed first.
    SuiteLinkLookup first;
    tarnwicktest::FillDeferredBlocks();
    SuiteLinkLookup second;
    // A query of 30 bytes splits into 9 for the ZIP+4, 10 for the primary number and 11 for the
    // firm. The size tests keep substr from throwing on a start past the end.
    SuiteLinkFuzzQuery(second, query.substr(0, 9), query.size() > 9 ? query.substr(9, 10) : "",
              query.size() > 19 ? query.substr(19) : "");
    SuiteLinkFuzzQuery(second, "581029013", "0012", "The Fenwick Incorporated");
    SuiteLinkFuzzQuery(first, "581029013", "12", "Alder Birch " + query);
    SuiteLinkFuzzQuery(first, "581029013", query.substr(0, std::min<std::size_t>(query.size(), 10)), "Cobalt");
  }
  SuiteLinkFuzzCheckReleased();
  return 0;
}
