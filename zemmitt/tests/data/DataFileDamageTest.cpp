// Each data file of a written sample set, damaged one way at a time, under
// the library loaded as a host loads it: z4opencfg refuses with a message
// that names the file, or every inquiry answers as with the whole set.
// Never other answers reported as success.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "inquiry_test_data.h"
#include "testing/environment.h"
#include "testing/standard_streams.h"
#include "testing/tempdir.h"
#include "testing/z4_sample_folder.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

namespace fs = std::filesystem;

// The exports a host calls, from the loaded library.
struct DamageHost {
  explicit DamageHost(const testkit::LoadedLibrary& library)
      : open(library.Function<int(Z4OPEN_PARM*)>("z4opencfg")),
        inquire(library.Function<int(ZIP4_PARM*)>("z4adrinq")),
        suite(library.Function<int(ZIP4_PARM*)>("z4SLNKQuery")),
        close(library.Function<int()>("z4close")),
        error(library.Function<int(Z4_ERROR*)>("z4geterror")),
        dpvCode(library.Function<int(int)>("z4DpvGetCode")),
        dpvFootnotes(library.Function<const char*()>("z4DpvGetFootnotes")) {}
  int (*open)(Z4OPEN_PARM*);
  int (*inquire)(ZIP4_PARM*);
  int (*suite)(ZIP4_PARM*);
  int (*close)();
  int (*error)(Z4_ERROR*);
  int (*dpvCode)(int);
  const char* (*dpvFootnotes)();
};

constexpr int kInquiryFailed = 1;

// What one inquiry answers: the error texts when it failed; else the block's result fields, the SuiteLink
// footnote after z4SLNKQuery, the DPV code and footnotes.
std::string DamagedSetAnswer(const DamageHost& host, ZIP4_PARM* parm, const std::string& inquiry) {
  std::vector<std::string> fields;
  std::stringstream in(inquiry);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  fields.resize(6);
  std::memset(parm, 0, sizeof *parm);
  inquirytest::SetField(parm->iadl1, sizeof parm->iadl1, fields[0].c_str());
  inquirytest::SetField(parm->iadl2, sizeof parm->iadl2, fields[1].c_str());
  inquirytest::SetField(parm->ictyi, sizeof parm->ictyi, fields[2].c_str());
  inquirytest::SetField(parm->istai, sizeof parm->istai, fields[3].c_str());
  inquirytest::SetField(parm->izipc, sizeof parm->izipc, fields[4].c_str());
  inquirytest::SetField(parm->iprurb, sizeof parm->iprurb, fields[5].c_str());
  std::ostringstream out;
  const int answer = host.inquire(parm);
  if (answer == kInquiryFailed) {
    Z4_ERROR error;
    std::memset(&error, 0, sizeof error);
    host.error(&error);
    return std::string("failed: ") + error.strErrorMessage + " " + error.strDiagnostics;
  }
  out << answer << '|' << int{parm->retcc} << '|' << parm->respn << '|' << parm->dadl1 << '|'
      << parm->dadl2 << '|' << parm->dlast << '|' << parm->zipc << '-' << parm->addon << '|' << parm->dpbc << '|'
      << parm->cris << '|' << std::string(parm->elot_num, strnlen(parm->elot_num, sizeof parm->elot_num)) << '|'
      << parm->elot_code << '|' << parm->llk_ind << '|' << std::string(parm->llk_rc, strnlen(parm->llk_rc, 3)) << '|'
      << parm->footnotes;
  host.suite(parm);
  const char* dpv = host.dpvFootnotes();
  out << '|' << std::string(parm->stelnkfoot, strnlen(parm->stelnkfoot, sizeof parm->stelnkfoot)) << '|'
      << host.dpvCode(0) << '|' << (dpv != nullptr ? dpv : "");
  return out.str();
}

struct OpenOutcome {
  int answer = 0;
  std::string message;  // the error message and the diagnostics
  std::vector<std::string> answers;
};

// Opens the folder, asks every inquiry when the open succeeds, closes.
OpenOutcome RunFolder(const DamageHost& host, const std::string& folder, const std::vector<std::string>& inquiries) {
  static Z4OPEN_PARM block;
  static ZIP4_PARM parm;
  std::memset(&block, 0, sizeof block);
  block.fname = folder.c_str();
  OpenOutcome outcome;
  outcome.answer = host.open(&block);
  if (outcome.answer != 0) {
    Z4_ERROR error;
    std::memset(&error, 0, sizeof error);
    host.error(&error);
    outcome.message = std::string(error.strErrorMessage) + " " + error.strDiagnostics;
  } else {
    for (const std::string& inquiry : inquiries) outcome.answers.push_back(DamagedSetAnswer(host, &parm, inquiry));
  }
  host.close();  // also ends an open that failed
  return outcome;
}

enum class Damage {
  kMissing,
  kEmpty,
  kCut,
  kHeaderByte,
  kRecordByte,
  kCutAtEight,
  kOneByteShort,
  kMiddleByte,
  kByteAppended,
  kDoubledWithZeros,
  kZeroedSixteen,  // 16 bytes from a quarter of the file on
  kZeroedRun,      // up to 4 KB from a quarter of the file on
};

const char* NameOf(Damage d) {
  switch (d) {
    case Damage::kMissing: return "missing";
    case Damage::kEmpty: return "empty";
    case Damage::kCut: return "cut at half";
    case Damage::kHeaderByte: return "header byte";
    case Damage::kRecordByte: return "record byte";
    case Damage::kCutAtEight: return "cut at byte 8";
    case Damage::kOneByteShort: return "one byte short";
    case Damage::kMiddleByte: return "byte at the middle";
    case Damage::kByteAppended: return "byte appended";
    case Damage::kDoubledWithZeros: return "doubled with zeros";
    case Damage::kZeroedSixteen: return "16 bytes zeroed";
    case Damage::kZeroedRun: return "zeroed run";
  }
  return "";
}

void ZeroFromQuarter(std::vector<std::uint8_t>& bytes, std::size_t most) {
  const std::size_t at = bytes.size() / 4;
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::min(most, bytes.size() - at), 0);
}

// Damages a file in place and puts it back whole when it goes.
class DamagedFile {
 public:
  DamagedFile(const std::string& path, Damage damage) : path_(path), whole_(testkit::ReadFileBytes(path)) {
    std::vector<std::uint8_t> bytes = whole_;
    switch (damage) {
      case Damage::kMissing: fs::remove(path_); return;
      case Damage::kEmpty: bytes.clear(); break;
      case Damage::kCut: bytes.resize(bytes.size() / 2); break;
      case Damage::kHeaderByte: bytes.at(10) ^= 0x5A; break;
      case Damage::kRecordByte: bytes.at(bytes.size() * 3 / 4) ^= 0x5A; break;
      case Damage::kCutAtEight: bytes.resize(8); break;
      case Damage::kOneByteShort: bytes.pop_back(); break;
      case Damage::kMiddleByte: bytes.at(bytes.size() / 2) ^= 0x5A; break;
      case Damage::kByteAppended: bytes.push_back(0); break;
      case Damage::kDoubledWithZeros: bytes.resize(2 * bytes.size(), 0); break;
      case Damage::kZeroedSixteen: ZeroFromQuarter(bytes, 16); break;
      case Damage::kZeroedRun: ZeroFromQuarter(bytes, 4096); break;
    }
    Write(bytes);
  }
  ~DamagedFile() { Write(whole_); }
  DamagedFile(const DamagedFile&) = delete;
  DamagedFile& operator=(const DamagedFile&) = delete;

 private:
  void Write(const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string path_;
  std::vector<std::uint8_t> whole_;
};

// The expected result of one damage: 0 and the whole set's answers, or the
// open's answer and a text that the error message and diagnostics hold.
// An open of 0 with a text: each inquiry answers as with the whole set or
// fails with that text, and at least one fails (a damage found where it is
// read, not at the open).
struct Expect {
  int open;
  const char* names;
};
constexpr Expect kWhole{0, nullptr};
// A byte changed inside the eLOT route data: the file carries no check over
// its records, so the change can reach an answer. Not run.
constexpr Expect kNoCheckCovers{-1, nullptr};
// A changed byte inside an address block: the block's records no longer end
// with the key the index lists for it, which the inquiries that read it say.
constexpr Expect kDamagedBlockFails{0, "Read Failure: [ZADRFLE.DAT] zadrfle.dat block "};
// A City-State or ZIP5 record that is not whole, or not its key's: the
// open reads every record and refuses the file.
constexpr Expect kCityRecordDamaged{1, "Read Failure: [CTYSTATE.DAT] ctystate.dat holds a record that is not whole or not its key's"};
constexpr Expect kZip5RecordDamaged{1, "Read Failure: [ZIP5FLE.DAT] zip5fle.dat holds a record that is not whole or not its key's"};
// eLOT data is read per route: the inquiries whose route data or index
// entries the format cannot have written say so.
constexpr Expect kRouteDataFails{0, "Read Failure: [ELTRVFLE.DAT] eltrvfle.dat holds damaged route data for ZIP Code "};
constexpr Expect kElotEntriesFail{0, "Read Failure: [ELTRVFLE.NDX] eltrvfle.ndx holds damaged entries where zip5fle.dat points"};

struct DamageRow {
  const char* file;  // under the sample's data folder
  Expect missing, empty, cut, headerByte, recordByte;
};


// The five damages of the files the open reads (of the six LACSLink hash
// tables the first and the last; the LACSLink side files carry nothing to
// check). A missing optional DPV table is harmless; a damaged one is
// refused like a required one. A byte changed where no inquiry reads, in a
// file that carries no check over it, leaves the answers whole.
const DamageRow kDamageRows[] = {
    {"addr/zadrfle.dat",
     {1, "Open Failure: [ZADRFLE.DAT]"},
     {1, "Read Failure: [ZADRFLE.DAT] zadrfle.dat ends before the last record its index lists"},
     {1, "Read Failure: [ZADRFLE.DAT] zadrfle.dat ends before the last record its index lists"},
     kWhole,
     kDamagedBlockFails},
    {"addrndx/zadrfle.ndx",
     {1, "Open Failure: [ZADRFLE.NDX]"},
     {1, "Read Failure: [ZADRFLE.NDX] zadrfle.ndx is shorter than its 512-byte header"},
     {1, "Read Failure: [ZADRFLE.NDX] zadrfle.ndx has a header that does not describe blocks within the file"},
     {1, "Read Failure: [ZADRFLE.NDX] zadrfle.ndx has a header that does not describe blocks within the file"},
     kWhole},
    {"cs/ctystate.dat",
     {1, "Open Failure: [CTYSTATE.DAT]"},
     {1, "Read Failure: [CTYSTATE.DAT] ctystate.dat ends before the last record its index lists"},
     {1, "Read Failure: [CTYSTATE.DAT] ctystate.dat ends before the last record its index lists"},
     kCityRecordDamaged,
     kWhole},
    {"cs/ctystate.ndx",
     {1, "Open Failure: [CTYSTATE.NDX]"},
     {1, "Read Failure: [CTYSTATE.NDX] ctystate.ndx is shorter than its 512-byte header"},
     {1, "Read Failure: [CTYSTATE.NDX] ctystate.ndx has a header that does not describe blocks within the file"},
     {1, "Read Failure: [CTYSTATE.NDX] ctystate.ndx has a header that does not describe blocks within the file"},
     kWhole},
    {"cs/zip5fle.dat",
     {1, "Open Failure: [ZIP5FLE.DAT]"},
     {1, "Read Failure: [ZIP5FLE.DAT] zip5fle.dat ends before the last record its index lists"},
     {1, "Read Failure: [ZIP5FLE.DAT] zip5fle.dat ends before the last record its index lists"},
     {1, "Read Failure: [ZXREFDTL.DAT] zxrefdtl.dat ends before a stream that zip5fle.dat points at"},
     kWhole},
    {"cs/zip5fle.ndx",
     {1, "Open Failure: [ZIP5FLE.NDX]"},
     {1, "Read Failure: [ZIP5FLE.NDX] zip5fle.ndx is shorter than its 512-byte header"},
     {1, "Read Failure: [ZIP5FLE.NDX] zip5fle.ndx has a header that does not describe blocks within the file"},
     {1, "Read Failure: [ZIP5FLE.NDX] zip5fle.ndx has a header that does not describe blocks within the file"},
     kWhole},
    {"xref/zxrefdtl.dat",
     {1, "Open Failure: [ZXREFDTL.DAT]"},
     {1, "Read Failure: [ZXREFDTL.DAT] zxrefdtl.dat ends before a stream that zip5fle.dat points at"},
     {1, "Read Failure: [ZXREFDTL.DAT] zxrefdtl.dat ends before a stream that zip5fle.dat points at"},
     kWhole,
     kWhole},
    {"elot/eltrvfle.dat",
     {1, "Open Failure: [ELTRVFLE.DAT]"},
     {1, "Read Failure: [ELTRVFLE.DAT] eltrvfle.dat ends before the route data its index lists"},
     {1, "Read Failure: [ELTRVFLE.DAT] eltrvfle.dat ends before the route data its index lists"},
     kRouteDataFails,
     kWhole},
    {"elot/eltrvfle.ndx",
     {1, "Open Failure: [ELTRVFLE.NDX]"},
     {1, "Read Failure: [ELTRVFLE.NDX] eltrvfle.ndx is shorter than its 512-byte header"},
     {1, "Read Failure: [ELTRVFLE.NDX] eltrvfle.ndx ends before entries that zip5fle.dat points at"},
     kWhole,
     kElotEntriesFail},
    {"ews/ews.txt", {1, "Open Failure: [EWS.TXT]"}, {1, "Open Failure: [EWS.TXT]"}, {1, "Open Failure: [EWS.TXT]"},
     kWhole, kWhole},
    {"ora/ora.txt",
     {1, "Open Failure: [OUT OF RANGE ALIAS]"},
     {1, "Open Failure: [OUT OF RANGE ALIAS]"},
     {1, "Open Failure: [OUT OF RANGE ALIAS]"},
     kWhole,
     kWhole},
    {"dpv/dphe.hsa", {4, "dpv/dphe.hsa is missing: DPV could not be opened"}, {4, "dpv/dphe.hsa could not be opened"},
     {4, "dpv/dphe.hsa could not be opened"}, kWhole, kWhole},
    {"dpv/dphe.hsc", {4, "dpv/dphe.hsc is missing: DPV could not be opened"}, {4, "dpv/dphe.hsc could not be opened"},
     {4, "dpv/dphe.hsc could not be opened"}, kWhole, kWhole},
    {"dpv/dphe.hsd", kWhole, {4, "dpv/dphe.hsd could not be opened"}, {4, "dpv/dphe.hsd could not be opened"}, kWhole,
     kWhole},
    {"dpv/dphe.hs1", kWhole, {4, "dpv/dphe.hs1 could not be opened"}, {4, "dpv/dphe.hs1 could not be opened"}, kWhole,
     kWhole},
    {"dpv/dphe.hs2", kWhole, {4, "dpv/dphe.hs2 could not be opened"}, {4, "dpv/dphe.hs2 could not be opened"}, kWhole,
     kWhole},
    {"dpv/dphe.hs3", kWhole, {4, "dpv/dphe.hs3 could not be opened"}, {4, "dpv/dphe.hs3 could not be opened"}, kWhole,
     kWhole},
    {"dpv/dphe.hs4", kWhole, {4, "dpv/dphe.hs4 could not be opened"}, {4, "dpv/dphe.hs4 could not be opened"}, kWhole,
     kWhole},
    {"dpv/dphe.hsx", kWhole, {4, "dpv/dphe.hsx could not be opened"}, {4, "dpv/dphe.hsx could not be opened"}, kWhole,
     kWhole},
    {"dpv/dphe.hsy", kWhole, {4, "dpv/dphe.hsy could not be opened"}, {4, "dpv/dphe.hsy could not be opened"}, kWhole,
     kWhole},
    {"dpv/lcd", {4, "dpv/lcd is missing: DPV could not be opened"}, {4, "dpv/lcd could not be opened"}, {4, "dpv/lcd could not be opened"},
     {4, "AMS and DPV database tables not synchronized: "}, kWhole},
    {"dpv/lcd.ndx", kWhole, {4, "dpv/lcd.ndx could not be opened"}, {4, "dpv/lcd.ndx could not be opened"},
     {4, "dpv/lcd.ndx could not be opened"}, kWhole},
    {"llk/llk.hs1", {1, "Open Failure: [/"}, {1, "Invalid Hash Table: ["}, {1, "Invalid Hash Table: ["}, kWhole,
     kWhole},
    {"llk/llk.hs6", {1, "Open Failure: [/"}, {1, "Invalid Hash Table: ["}, {1, "Invalid Hash Table: ["}, kWhole,
     kWhole},
    {"llk/llkhdr01.dat", {1, "llkhdr01.dat]"}, {1, "Invalid Header: ["}, {1, "Invalid Header: ["}, kWhole, kWhole},
    {"slk/slk.asc", {13, "slk/slk.asc is missing: Missing data table(s)"}, {13, "slk/slk.asc could not be opened"}, {13, "slk/slk.asc could not be opened"},
     {13, "slk/slk.asc could not be opened"}, {13, "slk/slk.asc could not be opened"}},
    {"slk/slknine.lst", {13, "slk/slknine.lst is missing: Missing data table(s)"}, {13, "slk/slknine.lst could not be opened"},
     {13, "slk/slknine.lst could not be opened"}, {13, "slk/slknine.lst could not be opened"},
     {13, "slk/slknine.lst could not be opened"}},
    {"slk/slknoise.lst", {13, "slk/slknoise.lst is missing: Missing data table(s)"}, {13, "slk/slknoise.lst could not be opened"},
     {13, "slk/slknoise.lst could not be opened"}, {13, "slk/slknoise.lst could not be opened"},
     {13, "slk/slknoise.lst could not be opened"}},
    {"slk/slknormal.lst", {13, "slk/slknormal.lst is missing: Missing data table(s)"}, {13, "slk/slknormal.lst could not be opened"},
     {13, "slk/slknormal.lst could not be opened"}, {13, "slk/slknormal.lst could not be opened"},
     {13, "slk/slknormal.lst could not be opened"}},
    {"slk/slk_lcd", {13, "slk/slk_lcd is missing: Missing data table(s)"}, {13, "slk/slk_lcd could not be opened"}, {13, "slk/slk_lcd could not be opened"},
     {13, "slk/slk_lcd could not be opened"}, {13, "slk/slk_lcd could not be opened"}},
    {"slk/slkhdr01.dat", {13, "slk/slkhdr01.dat is missing: Missing data table(s)"}, {13, "slk/slkhdr01.dat could not be opened"},
     {13, "slk/slkhdr01.dat could not be opened"}, kWhole,
     {13, "could not be opened: Data table failed validity test (its size or digest is not the one slkhdr01.dat gives)"}},
};

// The damages beside the five above that the files' structure shows: cut
// at byte 8 or one byte short, a byte at the middle flipped, a byte
// appended, the file doubled with zeros, 16 bytes or a run of up to 4 KB
// zeroed from a quarter of the file on. Keys out of order, codes past their
// ranges and records that are not whole are refused at open where the open
// reads them (the indexes, the City-State and ZIP5 records) and fail the
// inquiry that reads them elsewhere (the cross-reference streams, the eLOT
// entries and route data). What no check can see:
// - a DPV bit or value table holds any bits: the open reads no table whole
//   (the product's run to hundreds of megabytes); the CRC-32 of its
//   trailer, which z4DpvIsDataValid tests, sees the change (below);
// - a LACSLink hash table holds any byte at any place (0 empty, 255 probe
//   on, the rest results), its header gives no size or digest, and nothing
//   ties a key's six result bytes together: a key that is not stored also
//   ends at an empty byte of a later table.
struct StructureRow {
  const char* file;
  Damage damage;
  Expect expect;
};

const StructureRow kStructureRows[] = {
    {"addr/zadrfle.dat", Damage::kByteAppended,
     {1, "Read Failure: [ZADRFLE.DAT] zadrfle.dat is not a whole number of 2,048-byte blocks"}},
    {"addr/zadrfle.dat", Damage::kDoubledWithZeros,
     {1, "Read Failure: [ZADRFLE.NDX] zadrfle.ndx does not list the blocks of zadrfle.dat one after the other"}},
    {"addr/zadrfle.dat", Damage::kZeroedRun, kDamagedBlockFails},
    {"addrndx/zadrfle.ndx", Damage::kZeroedSixteen,
     {1, "Read Failure: [ZADRFLE.NDX] zadrfle.ndx holds blocks out of key order or that disagree with the level "
         "above them"}},
    {"addrndx/zadrfle.ndx", Damage::kOneByteShort,
     {1, "Read Failure: [ZADRFLE.NDX] zadrfle.ndx has a header that does not describe blocks within the file"}},
    {"cs/ctystate.dat", Damage::kCutAtEight,
     {1, "Read Failure: [CTYSTATE.DAT] ctystate.dat ends before the last record its index lists"}},
    {"cs/ctystate.dat", Damage::kMiddleByte, kCityRecordDamaged},
    {"cs/ctystate.dat", Damage::kZeroedSixteen, kCityRecordDamaged},
    {"cs/ctystate.ndx", Damage::kCutAtEight,
     {1, "Read Failure: [CTYSTATE.NDX] ctystate.ndx is shorter than its 512-byte header"}},
    {"cs/zip5fle.dat", Damage::kOneByteShort,
     {1, "Read Failure: [ZIP5FLE.DAT] zip5fle.dat ends before the last record its index lists"}},
    {"cs/zip5fle.dat", Damage::kZeroedSixteen, kZip5RecordDamaged},
    {"cs/zip5fle.dat", Damage::kZeroedRun, kZip5RecordDamaged},
    {"cs/zip5fle.ndx", Damage::kZeroedSixteen,
     {1, "Read Failure: [ZIP5FLE.NDX] zip5fle.ndx has a header whose checksum does not match its text"}},
    {"xref/zxrefdtl.dat", Damage::kOneByteShort,
     {1, "Read Failure: [ZXREFDTL.DAT] zxrefdtl.dat ends before a stream that zip5fle.dat points at"}},
    {"xref/zxrefdtl.dat", Damage::kZeroedRun,
     {0, "Read Failure: [ZXREFDTL.DAT] zxrefdtl.dat holds a damaged stream where zip5fle.dat points"}},
    {"elot/eltrvfle.dat", Damage::kCutAtEight,
     {1, "Read Failure: [ELTRVFLE.DAT] eltrvfle.dat ends before the route data its index lists"}},
    {"elot/eltrvfle.dat", Damage::kZeroedRun, kRouteDataFails},
    {"elot/eltrvfle.ndx", Damage::kByteAppended,
     {1, "Read Failure: [ELTRVFLE.NDX] eltrvfle.ndx is not its header and whole 8-byte entries"}},
    {"elot/eltrvfle.ndx", Damage::kZeroedRun, kElotEntriesFail},
    {"dpv/dphe.hsa", Damage::kZeroedRun, {4, "dpv/dphe.hsa could not be opened"}},
    {"dpv/dphe.hsa", Damage::kZeroedSixteen, kNoCheckCovers},
    {"dpv/lcd", Damage::kDoubledWithZeros, {4, "dpv/lcd could not be opened"}},
    {"llk/llk.hs1", Damage::kCutAtEight, {1, "Invalid Hash Table: ["}},
    {"llk/llk.hs2", Damage::kZeroedRun, kNoCheckCovers},
    {"llk/llkhdr01.dat", Damage::kZeroedSixteen, {1, "Invalid Header: ["}},
};

// One sample set and the library for the whole suite; each case damages
// one file and puts it back.
class DataFileDamageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testkit::TempDir();
    testkit::WriteZ4SampleFolder(7, 3000, 150, folder_->path());
    std::istringstream lines(testkit::ReadFile(folder_->Join("data/inquiries.txt")));
    inquiries_ = new std::vector<std::string>();
    for (std::string line; std::getline(lines, line);) inquiries_->push_back(line);
    library_ = new testkit::LoadedLibrary(OSTREL_LIB_ZEMMITT);
    host_ = new DamageHost(*library_);
    whole_ = new OpenOutcome(RunFolder(*host_, folder_->path(), *inquiries_));
  }
  static void TearDownTestSuite() {
    delete whole_;
    delete host_;
    delete library_;
    delete inquiries_;
    delete folder_;
  }

  static OpenOutcome RunDamaged(const char* file, Damage damage) {
    DamagedFile damaged(folder_->Join(std::string("data/") + file), damage);
    return RunFolder(*host_, folder_->path(), *inquiries_);
  }

  static void ExpectOutcome(const char* file, Damage damage, const Expect& expect) {
    if (expect.open < 0) return;
    const OpenOutcome got = RunDamaged(file, damage);
    const std::string what = std::string(file) + " " + NameOf(damage);
    ASSERT_EQ(got.answer, expect.open) << what << ": " << got.message;
    if (expect.open == 0) {
      ASSERT_EQ(got.answers.size(), whole_->answers.size()) << what;
      std::size_t failed = 0;
      for (std::size_t i = 0; i < got.answers.size(); ++i) {
        if (expect.names != nullptr && got.answers[i].starts_with("failed: ")) {
          ++failed;
          EXPECT_NE(got.answers[i].find(expect.names), std::string::npos) << what << ", inquiry " << i + 1;
          continue;
        }
        ASSERT_EQ(got.answers[i], whole_->answers[i]) << what << ", inquiry " << i + 1;
      }
      if (expect.names != nullptr) {
        EXPECT_GT(failed, 0u) << what << ": no inquiry saw the damage";
      }
    } else {
      EXPECT_NE(got.message.find(expect.names), std::string::npos) << what << ": " << got.message;
    }
  }

  static testkit::TempDir* folder_;
  static std::vector<std::string>* inquiries_;
  static testkit::LoadedLibrary* library_;
  static DamageHost* host_;
  static OpenOutcome* whole_;
};

testkit::TempDir* DataFileDamageTest::folder_ = nullptr;
std::vector<std::string>* DataFileDamageTest::inquiries_ = nullptr;
testkit::LoadedLibrary* DataFileDamageTest::library_ = nullptr;
DamageHost* DataFileDamageTest::host_ = nullptr;
OpenOutcome* DataFileDamageTest::whole_ = nullptr;

TEST_F(DataFileDamageTest, TheWholeSetOpensAndAnswersEveryInquiry) {
  ASSERT_EQ(whole_->answer, 0) << whole_->message;
  ASSERT_EQ(whole_->answers.size(), inquiries_->size());
  ASSERT_GT(inquiries_->size(), 40u);
}

TEST_F(DataFileDamageTest, EveryDamageIsRefusedNamingTheFileOrLeavesTheAnswersWhole) {
  ASSERT_EQ(whole_->answer, 0) << whole_->message;
  for (const DamageRow& row : kDamageRows) {
    ExpectOutcome(row.file, Damage::kMissing, row.missing);
    ExpectOutcome(row.file, Damage::kEmpty, row.empty);
    ExpectOutcome(row.file, Damage::kCut, row.cut);
    ExpectOutcome(row.file, Damage::kHeaderByte, row.headerByte);
    ExpectOutcome(row.file, Damage::kRecordByte, row.recordByte);
  }
}

TEST_F(DataFileDamageTest, EveryStructureDamageIsRefusedNamingTheFileOrLeavesTheAnswersWhole) {
  ASSERT_EQ(whole_->answer, 0) << whole_->message;
  for (const StructureRow& row : kStructureRows) ExpectOutcome(row.file, row.damage, row.expect);
}

// A zeroed run in a DPV table that its trailer still describes opens (the
// open reads no table whole) and is seen by the CRC-32 test of the data.
TEST_F(DataFileDamageTest, ADpvTableZeroedInsideIsSeenByTheDataValidityTest) {
  const auto valid = library_->Function<int(int)>("z4DpvIsDataValid");
  static Z4OPEN_PARM block;
  std::memset(&block, 0, sizeof block);
  block.fname = folder_->path().c_str();
  ASSERT_EQ(host_->open(&block), 0);
  EXPECT_EQ(valid(-1), 1);
  host_->close();
  DamagedFile damaged(folder_->Join("data/dpv/dphe.hsa"), Damage::kZeroedSixteen);
  ASSERT_EQ(host_->open(&block), 0);
  EXPECT_EQ(valid(-1), 0);
  host_->close();
}

// A host's standard streams stay empty through opens that succeed and
// opens that are refused, with the inquiries, SuiteLink queries and closes
// that follow them: every answer and message goes through the exports.
TEST_F(DataFileDamageTest, NoOpenOrInquiryWritesToTheHostsStandardStreams) {
  testkit::StandardStreamsCapture streams;
  const OpenOutcome whole = RunFolder(*host_, folder_->path(), *inquiries_);
  const OpenOutcome missing = RunDamaged("addr/zadrfle.dat", Damage::kMissing);
  const OpenOutcome empty = RunDamaged("cs/zip5fle.dat", Damage::kEmpty);
  const OpenOutcome headerByte = RunDamaged("cs/ctystate.ndx", Damage::kHeaderByte);
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(whole.answer, 0);
  EXPECT_NE(missing.answer, 0);
  EXPECT_NE(empty.answer, 0);
  EXPECT_NE(headerByte.answer, 0);
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
}

}  // namespace
}  // namespace zemmitt
