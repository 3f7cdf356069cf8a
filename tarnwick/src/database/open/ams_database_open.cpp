// The open of the directory: the header and version tests, the side tables,
// the main files, the street data, then the loader. Every stop keeps what is
// loaded and the status and error state set so far.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/carrier_route_multi_match.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_hooks.h"
#include "database/open/directory_path.h"
#include "database/open/directory_release.h"
#include "database/open/size_list.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/lookup_options.h"
#include "platform/path.h"
#include "support/regular_file.h"

namespace {

constexpr std::size_t kLeastHeaderBytes = 109;
constexpr std::uint32_t kSplitRecordBytes = 41;
constexpr std::size_t kMultiMatchRoom = 131072;
constexpr std::size_t kCommonStreetSlots = 65536;
constexpr std::size_t kCommonFirmSlots = 32768;

bool OptionOn(Option position) { return lookupOptions.Get(position) != 0; }

// The read has no bounds test of its own, so it relies on OpenHeader having refused a short image
// first. The byte is taken as signed: 0xFF comes back as -1, not 255.
std::int8_t HeaderByte(std::size_t at) { return static_cast<std::int8_t>(directoryData.outNdx.bytes[at]); }

// The 3-byte end offsets of a common-names index widened to 32 bits.
std::vector<std::uint32_t> WidenCommonOffsets(const FileImage& index, std::size_t most) {
  // Three bytes make one slot, low byte first, so 01 02 00 becomes 513. A tail of one or two bytes
  // is dropped (10 bytes give three slots), and whatever lies beyond the given most is ignored.
  std::vector<std::uint32_t> slots;
  for (std::size_t at = 0; at + 3 <= index.size && slots.size() < most; at += 3) {
    slots.push_back(ReadLittleEndian(index.View(), at, 3));
  }
  return slots;
}

// This runs after a load has already failed, and its status replaces the one that load may have
// set. The error kind and file name in directoryErrorState are left as they are.
void FailCommonNames(const char* kind) {
  LogDirectoryError(kind, "Could not open");
  DatabaseStatus.store(kStatusFileMissing);
}

// How the open refuses the directory's header file out.ndx.
struct HeaderRefusal {
  std::string_view rowStatus;
  std::string_view logText;
  std::int32_t errorKind;
  DatabaseStatusCode status;
};

// The row is fixed at 0, so out.ndx has to be the first file that takes a status row in an open.
// The status is stored last, once the row and the error texts are in place.
void RefuseDirectoryHeader(const std::string& path, const HeaderRefusal& refusal) {
  SetRowStatus(FileStatusRow(0), refusal.rowStatus);
  LogDirectoryError("\\out\\out.ndx", refusal.logText);
  directoryErrorState.errorKind = refusal.errorKind;
  directoryErrorState.fileCode = kFileIdDirectory;
  SetErrorFileName("\\out\\out.ndx");
  SetErrorDiagnostic(path);
  DatabaseStatus.store(refusal.status);
}

}  // namespace

// The row is taken before the load, so a file that fails still uses one, and the order of the
// calls is the order of the rows. The image is assigned even on failure, which replaces whatever
// it held before.
bool AmsDatabase::Require(FileImage& image, std::string_view name, bool sizeTest) {
  image = LoadDataFile(name, NextRow(), sizeTest);
  return static_cast<bool>(image);
}

void AmsDatabase::Open(const DirectoryOpenSettings& settings) {
  ResetState();
  ClearDatabaseTables();
  ClearFileStatusTable();
  LoadedFileTable.Clear();
  ReleaseDirectoryData();
  deferReads_ = true;
  engineFacade_ = false;
  singleThread_ = settings.singleThread;
  ClearErrorTexts();
  directoryData.ewsFolder = settings.ewsFolder;
  if (!settings.dpvOnly) directoryData.folder = settings.folder;
  if (!OptionOn(Option::kProfileNineRules)) FillZipCityTexts();
  if (!settings.dpvOnly && !OpenHeader()) return;
  Zip4DetailRecord::CloseNameFiles();
  reverseLookup_ = std::make_unique<Zip4ReverseLookup>(*this, *this);
  if (!StartDpvModule(*this, settings.dpvOnly)) {
    LogDirectoryError("DPV files", "ERROR");
    DatabaseStatus.store(kStatusDpv);
    return;
  }
  if (settings.dpvOnly) {
    DatabaseStatus.store(kStatusOpen);
    return;
  }
  memoryMode_ = settings.memoryMode;
  DatabaseStatus.store(kStatusClosed);
  if (!StartSuiteLinkModule(*this)) {
    LogDirectoryError("Suite link files", suiteLinkStatus_);
    DatabaseStatus.store(kStatusSuiteLink);
    return;
  }
  blockCacheSize_ = settings.blockCacheSize;
  if (!MakeBlockCacheSlots(blockCacheSize_)) {
    LogDirectoryError(" pobin rrt bin", "Memory allocation");
    DatabaseStatus.store(kStatusNoMemory);
    return;
  }
  if (OptionOn(Option::kPartialDirectory)) ReadUsageFile();
  BuildScfList();
  MakeBlockCacheLocks();
  if (!CheckVersions() || !LoadSideTables() || !LoadCountyTables()) return;
  recordLayout_ = std::make_unique<RecordNumberLayout>();
  BuildTrailerMarks();
  if (!LoadMainFiles() || !LoadLocationTables() || !LoadOptionalTables() || !LoadStreetData()) return;
  OpeningDatabase.store(this);
  StartLoader(settings.backgroundLoad);
}

bool AmsDatabase::OpenHeader() {
  // The text and the date are reset before the load, so none of the early returns below leaves an
  // earlier directory's date standing.
  dateText_ = "Invalid";
  const std::string path = MakeDirectoryPath(directoryData.folder, "\\out\\out.ndx");
  directoryData.outNdxSize = DirectoryFileSize(path);
  directoryData.date = DirectoryDate{};
  deferReads_ = false;
  FileImage header = LoadDataFile("\\out\\out.ndx", NextRow(), false);
  // The flag is raised again before the result is tested, so a failed load does not leave it
  // lowered for later files.
  deferReads_ = true;
  if (!header) return false;
  // The image moves into directoryData before it is tested, because HeaderByte and the trailer
  // code read it from there. A refused header therefore stays loaded.
  directoryData.outNdx = std::move(header);
  // The larger of the two limits covers both ends: the header bytes are read at fixed offsets
  // without a test, and BuildTrailerMarks steps back kTrailerMarks bytes from the end, which in a
  // shorter image would land before its start.
  if (directoryData.outNdx.size < std::max(kLeastHeaderBytes, kTrailerMarks)) {
    // Too short for its header and trailer: nothing is read past its end.
    RefuseDirectoryHeader(path, {kRowReadFailed, "File read error", kErrorFileRead, kStatusReadError});
    return false;
  }
  if (ListedSizeDiffers(directoryData.folder, path)) {
    // The directory's size list gives out.ndx another length: cut or
    // padded, its trailer's marks would be read from the wrong bytes.
    RefuseDirectoryHeader(path, {kRowSizeIncorrect, "Checksum error", kErrorFileSync, kStatusSizeMismatch});
    return false;
  }
  DecodeDirectoryDate(true);
  directoryData.cycle = HeaderByte(24);
  directoryData.formatVersion = HeaderByte(26);
  return true;
}

bool AmsDatabase::CheckVersions() {
  if (OptionOn(Option::kDpv)) {
    // Each part is cut to its width and padded with zeros, so month 3 is written 03. Even with a
    // minus sign on each part the text has 11 characters, which fits the buffer with its
    // terminator.
    char date[16];
    std::snprintf(date, sizeof date, "%4.4d%2.2d%2.2d", directoryData.date.year % 10000,
                  directoryData.date.month % 100, directoryData.date.day % 100);
    if (!DpvDateMatches(date)) return false;
  }
  // Adding 64 turns 1 into 'A', so the usual floor 'K' is cycle 11 and the stricter 'N' is cycle
  // 14. The cast back to a signed byte makes cycles of 64 and more negative, and they fail the
  // test as well.
  const auto cycleLetter = static_cast<std::int8_t>(directoryData.cycle + 64);
  if (cycleLetter < (OptionOn(Option::kCycleNRules) ? 'N' : 'K')) {
    LogDirectoryError("dir files", "Version cycle mismatch");
    directoryStatus_ = "Version cycle mismatch";
    DatabaseStatus.store(kStatusVersion);
    return false;
  }
  // The same letter scale applies: format 6 becomes 'F' and passes, format 7 becomes 'G' and stops
  // the open.
  const auto formatLetter = static_cast<std::int8_t>(directoryData.formatVersion + 64);
  if (formatLetter > 'F') {
    static constexpr const char* kNewer = "Incompatible database format (database is newer format)";
    LogDirectoryError("dir files", kNewer);
    directoryStatus_ = kNewer;
    DatabaseStatus.store(kStatusVersion);
    return false;
  }
  directoryStatus_ = "OK";
  return true;
}

bool AmsDatabase::LoadSideTables() {
  // The detailed county list is preferred when it is there as a regular file; otherwise the plain
  // list is loaded. No outcome of the loads in this method is tested, so it returns true in every
  // case.
  const bool detailed = platform::IsRegularFile(MakeDirectoryPath(directoryData.folder, "//str//rlu_nd_county_cd_cr_d.txt"));
  LoadNonDeliveryCountyRoutes(detailed ? "//str//rlu_nd_county_cd_cr_d.txt" : "\\str\\rlu_nd_county_cd_cr.txt",
                              NextRow());
  LoadZipSplitStates("\\str\\rlu_zip_split_state.txt", NextRow());
  LoadGeneralDeliveryKeys("\\str\\rlu_gendel_cskey.txt", NextRow());
  if (OptionOn(Option::kReverseLookup) && directoryData.formatVersion >= 5) {
    LoadHoldoutsWithoutDefault("\\str\\rlu_holdouts_without_default.bin", NextRow());
  }
  return true;
}

bool AmsDatabase::LoadCountyTables() {
  DirectoryData& d = directoryData;
  if (OptionOn(Option::kReverseLookup) || OptionOn(Option::kCountyExtension)) {
    if (!Require(d.extCountyBin, "\\str\\rlu_ext_county.bin", false) ||
        !Require(d.extCountyNdx, "\\str\\rlu_ext_county.ndx", false) ||
        !Require(d.extSplitCounty, "\\str\\rlu_ext_split_county.txt", false)) {
      return false;
    }
    // Whole records are counted and a partial one at the end is left out: 100 bytes hold two
    // records of 41, and the last 18 bytes are ignored.
    d.extSplitCountyCount = d.extSplitCounty.size / kSplitRecordBytes;
    // This file may be absent. The failed load can have set the status and the error kind, so both
    // are put back and the count becomes 0; otherwise the open would go on with a failure showing.
    if (Require(d.extSplitState, "\\str\\rlu_ext_split_state.txt", false)) {
      d.extSplitStateCount = d.extSplitState.size / kSplitRecordBytes;
    } else {
      d.extSplitStateCount = 0;
      DatabaseStatus.store(kStatusClosed);
      directoryErrorState.errorKind = 0;
    }
  }
  if ((OptionOn(Option::kReverseLookup) || OptionOn(Option::kCongressionalDistrictExtension)) &&
      (!Require(d.extCongdistBin, "\\str\\rlu_ext_congdist.bin", false) ||
       !Require(d.extCongdistNdx, "\\str\\rlu_ext_congdist.ndx", false))) {
    return false;
  }
  if (!Require(d.extSplitCongdist, "\\str\\rlu_ext_split_congdist.txt", false)) return false;
  d.extSplitCongdistCount = d.extSplitCongdist.size / kSplitRecordBytes;
  if (!Require(d.countyCodes, "\\str\\rlu_county_codes.bin", false)) return false;
  // The result is kept rather than tested at once, so the city abbreviations are still loaded, and
  // take their row, when this file fails.
  const bool countiesFromCities = Require(d.zipCountyFromCs, "\\str\\rlu_zip_county_from_cs.bin", false);
  if (!LoadCityAbbreviations("\\str\\rlu_city_abbr.txt", NextRow()) || !countiesFromCities) return false;
  return LoadPoBoxDeliveryZones("\\pob\\pobodz.txt", NextRow()) &&
         LoadCrossStateCities("\\str\\rlu_xstate_cty.txt", NextRow());
}

void AmsDatabase::BuildTrailerMarks() {
  DirectoryData& d = directoryData;
  d.newFormat = d.cycle >= 4;
  d.cycle7 = d.cycle >= 7;
  holdoutLayout_ = std::make_unique<HoldoutEntryLayout>(MakeHoldoutEntryLayout(d.newFormat));
  // OpenHeader has made sure that the image holds at least kTrailerMarks bytes, so this pointer
  // stays inside it.
  const std::uint8_t* trailer = d.outNdx.bytes.get() + d.outNdx.size - kTrailerMarks;
  // A trailer byte sets at most one of the two tables: a 2 at n = 7 gives markedOne[7] = 0 and
  // markedTwo[7] = 1, and a byte other than 1 or 2 leaves both at 0.
  for (std::size_t n = 0; n < kTrailerMarks; ++n) {
    d.markedOne[n] = trailer[n] == 1 ? 1 : 0;
    d.markedTwo[n] = trailer[n] == 2 ? 1 : 0;
  }
  d.trailer = true;
}

bool AmsDatabase::LoadMainFiles() {
  DirectoryData& d = directoryData;
  if (!Require(d.outChr, "\\out\\out.chr", true) || !Require(d.outBin, "\\out\\out.bin", true) ||
      !Require(d.outZip, "\\out\\out.zip", true) || !Require(d.pobNdx, "\\pob\\pob.ndx", true) ||
      !Require(d.rrtNdx, "\\rrt\\rrt.ndx", true)) {
    return false;
  }
  deferReads_ = false;
  // The result is held in a variable so that the flag is back to true before a failure can return.
  const bool references = Require(d.strrefNdx, "\\str\\strref.ndx", true);
  deferReads_ = true;
  if (!references || !Require(d.crNdx, "\\str\\cr.ndx", true)) return false;
  if (OptionOn(Option::kPartialDirectory) || OptionOn(Option::kFirmNamesStreamed)) {
    d.zipdatSize = DirectoryFileSize(MakeDirectoryPath(d.folder, "\\out\\zipdat.out"));
    if (!Require(d.zipdat, "\\out\\zipdat.out", true)) return false;
  }
  return true;
}

bool AmsDatabase::LoadLocationTables() {
  if (!OptionOn(Option::kReverseLookup)) return true;
  DirectoryData& d = directoryData;
  const bool newPair = d.formatVersion >= 5;
  d.oldLocation = !newPair;
  const std::string pair = newPair ? "rlu_plus4_loc" : "rlu_loc";
  // Without the from-disk option the .bin file alone is loaded as an image. With it nothing is
  // loaded: the loop below just checks that both files of the pair exist, takes no status rows and
  // stops at the first one missing.
  if (!OptionOn(Option::kLocationTablesFromDisk)) {
    d.locationBin = LoadDataFile("\\str\\" + pair + ".bin", NextRow(), true);
    return static_cast<bool>(d.locationBin);
  }
  for (const char* extension : {".bin", ".ndx"}) {
    const std::string path = MakeDirectoryPath(d.folder, "//str//" + pair + extension);
    if (platform::IsRegularFile(path)) continue;
    ReportDirectoryFileFailure("Could not find file: ", path, kErrorFileFind, kStatusFileMissing);
    return false;
  }
  return true;
}

bool AmsDatabase::LoadOptionalTables() {
  DirectoryData& d = directoryData;
  // With a partial directory lacs.bin is passed over, and its size and count are not set here.
  if (!OptionOn(Option::kPartialDirectory)) {
    d.lacsSize = DirectoryFileSize(MakeDirectoryPath(d.folder, "\\str\\lacs.bin"));
    if (!Require(d.lacs, "\\str\\lacs.bin", true)) return false;
    d.lacsCount = d.lacs.size / 46;
  }
  if (OptionOn(Option::kZipMove)) {
    if (!Require(d.zipmoveZpm, "\\str\\zipmove.zpm", true)) return false;
    d.zipmoveNdxSize = DirectoryFileSize(MakeDirectoryPath(d.folder, "\\str\\zipmove.ndx"));
    if (!Require(d.zipmoveNdx, "\\str\\zipmove.ndx", true)) return false;
    d.zipmoveCount = d.zipmoveNdx.size / 12;
  }
  // Room is reserved before the load so that the table need not be moved while it fills, up to
  // 131072 records.
  CarrierRouteMultiMatch.reserve(kMultiMatchRoom);
  // The tables build up with the format: 1 and 2 need the multi-match table, 3 adds the high-rise
  // list, and 5 adds the common names. The format is a signed byte, so 0 and negative values skip
  // all three.
  if (d.formatVersion >= 1 && d.formatVersion <= 63 && !LoadCarrierRouteMultiMatch(NextRow())) return false;
  if (d.formatVersion >= 3 && d.formatVersion <= 63 && !CheckHighRiseList()) return false;
  if (!Require(d.pobBin, "\\pob\\pob.bin", true) || !Require(d.rrtBin, "\\rrt\\rrt.bin", true)) return false;
  return d.formatVersion < 5 || LoadCommonNames();
}

bool AmsDatabase::CheckHighRiseList() {
  static constexpr std::string_view kName = "\\str\\highriseuniquezip.bin";
  FileStatusEntry& row = NextRow();
  const std::string path = MakeDirectoryPath(directoryData.folder, kName);
  SetRowName(row, kName);
  SetRowSize(row, DirectoryFileSize(path));
  struct stat status {};
  // The file is opened and closed again without reading its contents, so a row marked loaded here
  // means that it could be opened. The row is filled by hand because LoadDataFile is not used.
  std::FILE* file = OpenRegularFile(path, status);
  if (file == nullptr) {
    SetRowStatus(row, kRowOpenFailed);
    LogDirectoryError(path, "Open error");
    NameOpenFailure(kName, path);
    DatabaseStatus.store(kStatusFileMissing);
    return false;
  }
  std::fclose(file);
  SetRowStatus(row, kRowLoaded);
  return true;
}

bool AmsDatabase::LoadCommonNames() {
  DirectoryData& d = directoryData;
  // The flag is lowered for the two index files because their bytes are widened right after the
  // load.
  deferReads_ = false;
  FileImage streets = LoadDataFile("\\str\\commonstreets.ndx", NextRow(), false);
  deferReads_ = true;
  if (!streets) {
    FailCommonNames("Common Street Names Index File");
    return false;
  }
  // The offsets have to be widened before the move on the next line, which hands the image to
  // directoryData.
  d.commonStreetSlots = WidenCommonOffsets(streets, kCommonStreetSlots);
  d.commonStreetsNdx = std::move(streets);
  if (!Require(d.commonStreetsBin, "\\str\\commonstreets.bin", false)) {
    FailCommonNames("Common Street Names Binary File");
    return false;
  }
  deferReads_ = false;
  FileImage firms = LoadDataFile("\\str\\commonfirms.ndx", NextRow(), false);
  deferReads_ = true;
  if (!firms) {
    FailCommonNames("Common Firm Names Index File");
    return false;
  }
  d.commonFirmSlots = WidenCommonOffsets(firms, kCommonFirmSlots);
  d.commonFirmsNdx = std::move(firms);
  if (!Require(d.commonFirmsBin, "\\str\\commonfirms.bin", false)) {
    FailCommonNames("Common Firm Names Binary File");
    return false;
  }
  return true;
}

bool AmsDatabase::LoadStreetData() {
  // The section map gets its file sizes through this callback, before the files are opened. File 3
  // is looked up as strbin.003.
  MapStreetSections([](int file) {
    return DirectoryFileSize(MakeDirectoryPath(directoryData.folder, "\\str\\strbin.00" + std::to_string(file)));
  });
  DirectoryData& d = directoryData;
  if (!OpenStreetDataFiles(row_, true)) {
    LogDirectoryError("Street binary files", "Could not open");
    DatabaseStatus.store(kStatusFileMissing);
    return false;
  }
  // Streaming replaces the in-memory copy: strfrm.chr is then opened as a stream and strfrmChr is
  // not filled here.
  if (OptionOn(Option::kFirmNamesStreamed)) {
    if (!OpenDirectoryStream("\\str\\strfrm.chr", true, NextRow())) return false;
  } else if (!Require(d.strfrmChr, "\\str\\strfrm.chr", true)) {
    return false;
  }
  d.rectypeSize = DirectoryFileSize(MakeDirectoryPath(d.folder, "\\str\\rectype.bin"));
  if (!Require(d.rectype, "\\str\\rectype.bin", false)) return false;
  d.rectypeCount = d.rectype.size / 10;
  return true;
}
