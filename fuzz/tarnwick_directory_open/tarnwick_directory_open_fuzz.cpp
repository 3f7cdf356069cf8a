// A small lookup directory, written once from its format, with one file
// damaged by the input, opened and closed. The first byte picks the file
// (its value modulo the number of files), the second the way of opening:
// bit 0 memory mode, bit 1 a background load closed at once, bit 2 option
// 48 (county and location tables), bit 3 option 0 (partial directory, with
// codir.cfg), bit 4 option 2 (firm texts as a stream), bit 5 option 46. The
// rest damages the file (testkit::DamageFile), its regions every 64th part
// of the file. The open must end with a known status, never read outside an
// image, and Close must leave every table empty.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

testkit::DirectoryDescription FuzzDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15202}, .segments = {{0x12345, {15201}}}},
                      {.name = "ERIE", .zips = {16501}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0}}, .poBox = testkit::DirectoryPoBox{{1, 2, 3, 4}}},
            {.zip = 15202, .cities = {{0, 0}}, .ruralRoute = testkit::ByteVector{5, 6, 7, 8}},
            {.zip = 16501, .cities = {{0, 1}}, .streets = testkit::DirectoryStreetData{testkit::ByteVector(40, 9)}}};
  d.scfs = {{152, 0x1, {1, 2}}};
  d.countyRoutes = {{12, 0x1F, {{"ALPHA", 0x2}}}};
  d.splitStates = {{15201, {{1, {{100, 199}}}, {2, {{500, 599}}}}}};
  d.generalDeliveryKeys = {{15201, "C000001"}};
  d.holdouts = {{.zip = 15201, .level = 1, .value = 7, .key = "       A12"}};
  d.cityAbbreviations = {{"C00001", "PGH          "}};
  d.crossStateCities = {{"C00002", 42, "STATE LINE"}};
  d.poBoxZones = {15201};
  d.splitCounties = {{.zip = 15201, .addOn = 1, .fallback = 3, .value = 5, .low = "1", .high = "99"}};
  d.splitStatesByRange = {{.zip = 15201, .addOn = 2, .fallback = 42, .value = 42, .low = "1", .high = "9"}};
  d.multiMatches = {{.addOnLow = 1, .addOnHigh = 99, .route = "C001", .zip = 15201, .low = "100", .high = "198",
                     .kind = 'S'}};
  return d;
}

struct FuzzDirectoryFiles {
  testkit::TempDir dir;
  testkit::WrittenDirectory written;
  std::map<std::string, testkit::ByteVector> files;
  std::vector<std::string> names;
};

FuzzDirectoryFiles& Directory() {
  static const std::unique_ptr<FuzzDirectoryFiles> files = [] {
    auto made = std::make_unique<FuzzDirectoryFiles>();
    const testkit::DirectoryWriter writer(FuzzDirectory());
    made->written = writer.Write(made->dir.Join("dir"));
    made->files = writer.Files();
    for (const auto& [name, bytes] : made->files) made->names.push_back(name);
    made->names.push_back("codir.cfg");
    made->files["codir.cfg"] = testkit::UsageFileBytes({.listA = {152}, .listB = {165}, .counters = {{152, 3}}});
    return made;
  }();
  return *files;
}

std::string PathOf(const FuzzDirectoryFiles& d, const std::string& name) {
  return name == "codir.cfg" ? d.dir.Join("codir.cfg") : d.written.folder + "/" + name;
}

void Put(const std::string& path, const testkit::ByteVector& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) __builtin_trap();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// While an input runs, the working folder (the error log, codir.cfg) is the
// fuzz folder and standard output (the BEL characters) goes nowhere.
class QuietFolder {
 public:
  explicit QuietFolder(const std::string& folder) {
    char* here = ::getcwd(nullptr, 0);
    if (here == nullptr || ::chdir(folder.c_str()) != 0) __builtin_trap();
    previous_ = here;
    std::free(here);
    std::fflush(stdout);
    savedOut_ = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (savedOut_ < 0 || nowhere < 0 || ::dup2(nowhere, STDOUT_FILENO) < 0) __builtin_trap();
    ::close(nowhere);
  }
  ~QuietFolder() {
    std::fflush(stdout);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::close(savedOut_);
    if (::chdir(previous_.c_str()) != 0) __builtin_trap();
  }
  QuietFolder(const QuietFolder&) = delete;
  QuietFolder& operator=(const QuietFolder&) = delete;

 private:
  std::string previous_;
  int savedOut_ = -1;
};

bool TablesEmpty() {
  return LocationRangeTable.empty() && ZipSplitStateTable.empty() && GeneralDeliveryKeyTable.empty() &&
         CityAbbreviationMap.empty() && CrossStateCityTable.empty() && CarrierRouteMultiMatch.empty() &&
         PoBoxZoneList.empty() && ZipCityTexts.empty() && LoadedFileTable.Empty() && !directoryData.outNdx &&
         !directoryData.outBin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzDirectoryFiles& d = Directory();
  if (size < 2) return 0;
  const std::string& name = d.names[data[0] % d.names.size()];
  const std::uint8_t way = data[1];
  const testkit::ByteVector& original = d.files.at(name);
  std::vector<std::size_t> regions;
  for (std::size_t at = 0; at < original.size() && regions.size() < 64; at += std::max<std::size_t>(original.size() / 64, 1)) {
    regions.push_back(at);
  }
  if (regions.empty()) regions.push_back(0);
  const std::string path = PathOf(d, name);
  Put(path, testkit::DamageFile(original, regions, data + 2, size - 2));
  const QuietFolder quiet(d.dir.path());
  std::remove("ErrorLogDirectory.txt");

  const LookupOptions saved = lookupOptions;
  lookupOptions.Set(Option::kReverseLookup, (way & 0x04) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kPartialDirectory, (way & 0x08) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kFirmNamesStreamed, (way & 0x10) != 0 ? 1 : 0);
  lookupOptions.Set(Option::kCountyExtension, (way & 0x20) != 0 ? 1 : 0);
  DirectoryOpenSettings settings;
  settings.folder = d.written.folder;
  settings.ewsFolder = d.written.ewsFolder;
  settings.memoryMode = (way & 0x01) != 0;
  settings.backgroundLoad = (way & 0x02) != 0;
  {
    AmsDatabase database(settings);
    const std::int32_t status = DatabaseStatus.load();
    Check(status >= kStatusClosed && status <= kStatusLoader);
    database.Close();
    Check(DatabaseStatus.load() == kStatusClosed);
    Check(TablesEmpty());
  }
  lookupOptions = saved;
  Put(path, original);
  return 0;
}
