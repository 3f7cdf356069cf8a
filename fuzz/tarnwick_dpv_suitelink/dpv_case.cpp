// A small DPV data set, written once from its format, with one file damaged
// by the input, opened and queried. The first byte picks the file (modulo
// the number of files), the second the way: bits 0-1 whole, disk or split
// mode (3 is split too), bit 2 too little memory for the images (tables on
// their streams), bit 3 a second user sharing the set. The rest damages the
// file (testkit::DamageFile, regions every 64th part). Every query must end
// with a known letter, never read outside a table, and the last user must
// leave the table set empty.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/shared_tables.h"
#include "database/open/deferred_reads.h"
#include "dpv_table_set.h"
#include "fuzz_cases.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "lookup/zip_code_triple.h"
#include "platform/memory_status.h"
#include "testing/damage.h"
#include "testing/dpv_set_writer.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

testkit::AddonDpvSet DpvFuzzSet() {
  testkit::AddonDpvSet set;
  set.membershipBytes = 1u << 10;
  // A point gets the designator APT only when it has a unit, so the points cover addresses with
  // and without one.
  const auto point = [](const std::string& zip4, const std::string& primary, const std::string& secondary,
                        std::set<std::string> attributes) {
    return testkit::DeliverablePoint(zip4, primary, secondary.empty() ? "" : "APT", secondary, std::move(attributes));
  };
  set.points = {point("152010001", "123", "", {"hsc", "hsx", "hsy"}), point("152010002", "5", "4B", {"hsv", "hsd"}),
                point("071020005", "12", "", {"hsp", "hsu"}), point("000010001", "1", "", {"hsn", "hst"})};
  // The keys are ZIP+4 codes as numbers. 071020005 is written without its leading zero, which
  // would make the literal octal.
  set.translations = {{152010002, 77}, {71020005, 9999}};
  set.rdi9 = {"152010001"};
  // This is ZIP+4 152010002 with delivery point 05, which the second triple in QueryDpvSet asks
  // for.
  set.rdi11 = {"15201000205"};
  set.segments = {0, 7, 15};
  return set;
}

struct DpvFuzzFiles {
  testkit::TempDir dir;
  std::string folder;
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::string> names;
  testkit::AddonDpvSet set;
};

// Built on the first call and kept for the process, so later inputs reuse the folder. The files
// map holds the undamaged bytes, from which each input is damaged and the disk copy restored.
DpvFuzzFiles& DpvFiles() {
  static const std::unique_ptr<DpvFuzzFiles> files = [] {
    auto made = std::make_unique<DpvFuzzFiles>();
    made->set = DpvFuzzSet();
    made->folder = made->dir.Join("dpv/");
    testkit::WriteAddonDpvSet(made->set, made->folder);
    made->files = testkit::AddonDpvSetFiles(made->set);
    // The map is sorted by name, so a given first input byte picks the same file in every run as
    // long as the set's file names stay the same.
    for (const auto& [name, bytes] : made->files) made->names.push_back(name);
    return made;
  }();
  return *files;
}

// Opening with "wb" cuts the file to nothing first, so a shorter version leaves no tail of the
// longer one. Empty bytes leave a file of length zero.
void PutDpvFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) __builtin_trap();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The error log goes to the fuzz folder while an input runs.
class DpvFuzzFolder {
 public:
  explicit DpvFuzzFolder(const std::string& folder) {
    // With a null buffer getcwd allocates the text itself, which is why it is freed once copied.
    char* here = ::getcwd(nullptr, 0);
    if (here == nullptr || ::chdir(folder.c_str()) != 0) __builtin_trap();
    previous_ = here;
    std::free(here);
  }
  ~DpvFuzzFolder() {
    if (::chdir(previous_.c_str()) != 0) __builtin_trap();
  }
  DpvFuzzFolder(const DpvFuzzFolder&) = delete;
  DpvFuzzFolder& operator=(const DpvFuzzFolder&) = delete;

 private:
  std::string previous_;
};

bool KnownLetter(char c) { return c == 'Y' || c == 'D' || c == 'S' || c == 'N'; }
bool KnownAnswer(char c) { return c == 'Y' || c == 'N' || c == ' '; }

// Asks for each point of the set and for two addresses it lacks, one with a letter in its ZIP+4
// and one with texts where numbers are usual. The set may be damaged, so only the form of an
// answer is checked, not whether it is right.
void QueryDpvSet(dpv::Acquisition& acquisition, const testkit::AddonDpvSet& set) {
  std::vector<testkit::DpvAddressFields> addresses;
  for (const testkit::DpvPoint& p : set.points) addresses.push_back(p.address);
  addresses.push_back({"A52010001", "123", "", ""});
  addresses.push_back({"990010001", "1/2", "STE", "EAST"});
  for (const testkit::DpvAddressFields& address : addresses) {
    DpvDetailRecord record;
    // Each text is cut to its field's width; a shorter one leaves the rest of the field as the new
    // record had it.
    std::copy_n(address.zip4.begin(), std::min<std::size_t>(9, address.zip4.size()), record.zip4Text.begin());
    std::copy_n(address.primary.begin(), std::min<std::size_t>(10, address.primary.size()), record.primaryNumber.begin());
    std::copy_n(address.secondary.begin(), std::min<std::size_t>(10, address.secondary.size()), record.unitNumber.begin());
    for (std::size_t request : DpvDetailRecord::kRequests) {
      record.SetRequested(request, true);
    }
    // Copied before the first query writes its answers, so both ways of asking start from the same
    // record: one call here, a confirmation followed by the attributes below.
    DpvDetailRecord second = record;
    Check(acquisition.QueryDeliveryPoint(record, 1, false));
    Check(KnownLetter(record.Confirmation()));
    Check(acquisition.ConfirmUnderLock(second, 33, false));
    Check(KnownLetter(second.Confirmation()));
    acquisition.QueryAttributes(second);
    Check(KnownLetter(second.Confirmation()));
    for (std::size_t at : {DpvDetailRecord::kHscResult, DpvDetailRecord::kHsvResult, DpvDetailRecord::kHsxResult,
                           DpvDetailRecord::kHspResult, DpvDetailRecord::kHsuResult, DpvDetailRecord::kHsdResult}) {
      Check(KnownAnswer(record.bytes[at]) && KnownAnswer(second.bytes[at]));
    }
    // The cast makes a byte of 0x80 or more count as large instead of negative, which would pass
    // the limit. A blank is 32, so it needs its own test.
    Check(static_cast<std::uint8_t>(second.bytes[DpvDetailRecord::kHsrCode]) <= 15 ||
             second.bytes[DpvDetailRecord::kHsrCode] == ' ');
  }
  // The first triple is in the nine-digit list, the second in the eleven-digit list and the third
  // in neither.
  for (const ZipCodeTriple& triple : {ZipCodeTriple(15201, 1, -1, 0), ZipCodeTriple(15201, 2, 5, 0),
                                      ZipCodeTriple(15201, 0, -1, 0)}) {
    // The starting 'x' is no known answer, so a lookup that succeeds without setting the indicator
    // fails the check.
    char indicator = 'x';
    Check(dpv::RdiLookup(triple, indicator));
    Check(KnownAnswer(indicator));
  }
}

// Besides the counts, images and streams, the valid flag must be true again, so a damaged set may
// not leave its mark on the next load.
bool DpvSetEmpty() {
  const dpv::DpvSharedTables& t = dpv::SharedTables;
  bool empty = t.wholeUsers == 0 && t.splitUsers == 0 && t.translationUsers == 0 && t.translationImage.empty() &&
               t.segmentBuffer.empty() && !t.rdi9Probe && !t.rdi11Probe && t.dpvDate.empty() &&
               dpv::DpvFilesValid.load() && LoadedFileTable.Empty();
  for (const dpv::TableImage& table : t.tables) empty = empty && table.image.empty() && table.stream == nullptr;
  return empty;
}

}  // namespace

int FuzzDpvCase(const std::uint8_t* data, std::size_t size) {
  DpvFuzzFiles& d = DpvFiles();
  if (size < 2) return 0;
  const std::string& name = d.names[data[0] % d.names.size()];
  const std::uint8_t way = data[1];
  const std::vector<std::uint8_t>& original = d.files.at(name);
  std::vector<std::size_t> regions;
  // Spreads up to 64 region starts over the file: 6400 bytes give 0, 100 and so on to 6300. At 130
  // bytes the step is 2 and the count limit ends the loop at 126. Below 64 bytes the step is held
  // at 1, so each byte starts a region.
  for (std::size_t at = 0; at < original.size() && regions.size() < 64;
       at += std::max<std::size_t>(original.size() / 64, 1)) {
    regions.push_back(at);
  }
  if (regions.empty()) regions.push_back(0);
  const std::string path = d.folder + name;
  PutDpvFile(path, testkit::DamageFile(original, regions, data + 2, size - 2));
  // Stays in force until the function returns. The log is removed by a relative name, so the
  // folder must be entered first.
  const DpvFuzzFolder inFolder(d.dir.path());
  std::remove("ErrorLogDirectory.txt");

  const LookupOptions saved = lookupOptions;
  // A way of 13 is 1 + 4 + 8: disk mode, little memory and a second user. The options and the
  // memory figure are set before the first user is made, because its loading depends on them.
  const int mode = way & 3;
  tarnwicktest::SetDpvTableOptions(mode >= 2, mode == 1);
  if ((way & 4) != 0) platform::SetAvailablePhysicalMemory(512);
  dpv::SetDpvFolder(d.folder);
  {
    // The inner block ends both users before the table set is checked for emptiness. The second is
    // made while the first still holds the tables, and goes first.
    dpv::Acquisition first;
    tarnwicktest::ReadRegisteredBlocks();
    // A damaged set may be refused. Nothing is asked then, but the release and the check for
    // emptiness still run.
    if (first.Loaded()) QueryDpvSet(first, d.set);
    if ((way & 8) != 0) {
      dpv::Acquisition second;
      if (second.Loaded()) QueryDpvSet(second, d.set);
    }
  }
  Check(DpvSetEmpty());
  // The memory figure, the options and the file outlast this call. Without these steps the next
  // input would run under this one's settings and with a second damaged file, so it could not be
  // repeated alone.
  platform::ClearAvailablePhysicalMemory();
  lookupOptions = saved;
  PutDpvFile(path, original);
  return 0;
}
