// The street data of a written directory of 2,000 ZIP Codes (20 sections of
// 100), each with eight streets of two records of three gross ranges (one
// with two sub-ranges, one FRM range of two holdouts), put in place as an
// open leaves it, one core:
//
//   BM_SelectAndReadInMemory: the street data loaded whole; per call the
//   ZIP Code is selected and a record, its first gross range and its
//   sub-range entries are read; goal at least 2 million/s.
//   BM_SelectAndReadOnDemand: the same through the street section reader,
//   over 800 ZIP Codes whose 8 sections stay in its cache, each call a
//   lookup of its own (the section list emptied after it); goal at least
//   500,000/s.
//   BM_CursorItems: the street detail cursor walks one ZIP Code after the
//   other; reports items per second; goal at least 1 million/s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "database/access/coded_words.h"
#include "database/access/directory_readers.h"
#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "database/reverse/street_detail_cursor.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"
#include "written_images.h"

namespace {

constexpr int kFirstZip = 10000;
constexpr int kZips = 2000;
constexpr int kCachedZips = 800;
constexpr int kStreets = 8;

testkit::DirectoryStreetBlock ZipStreets() {
  testkit::StreetRecord record{.suffix = 1, .preDirectional = 1};
  record.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x199), .addOn = 0x1234, .flags = 0x32},
                   {.numbers = testkit::GrossNumbers0(0x201, 0x299), .flags = 0x12,
                    .subRanges = {{0x201, 0x249, 0x10, 0x20, 5}, {0x251, 0x299, 0x20, 0x00, 6}}},
                   {.numbers = testkit::GrossNumbers0(0x300, 0x300), .flags = 0x13, .frm = true,
                    .holdouts = {{.addOn = 0x1301, .secondaryLow = "1", .secondaryHigh = "20", .designator = 0x88},
                                 {.addOn = 0x1302, .firm = true, .firmName = "ACME"}}}};
  testkit::DirectoryStreetBlock block;
  for (int s = 0; s < kStreets; ++s) block.streets.push_back({{{"STREET" + std::string(1, static_cast<char>('A' + s))}}, {record, record}});
  return block;
}

std::string StreetFile(int file) { return "str/strbin.00" + std::to_string(file); }

// The street data loaded whole by hundred-group parts, and the strbin files
// open for the section reader.
void LoadOnce() {
  static const testkit::TempDir folder;
  static const bool loaded = [] {
    testkit::DirectoryDescription d;
    const testkit::DirectoryStreetBlock block = ZipStreets();
    for (int i = 0; i < kZips; ++i) d.zips.push_back({.zip = kFirstZip + i, .streets = testkit::DirectoryStreetData{.block = block}});
    auto files = testkit::DirectoryWriter(d).Files();
    DirectoryData& dd = directoryData;
    dd.strrefNdx = tarnwicktest::ImageOf(files.at("str/strref.ndx"));
    dd.strfrmChr = tarnwicktest::ImageOf(files.at("str/strfrm.chr"));
    dd.cycle = 11;
    dd.formatVersion = 6;
    dd.newFormat = dd.cycle7 = true;
    SetRecordLayoutByFormat();
    MapStreetSections([&files](int file) { return files[StreetFile(file)].size(); });
    for (int f = 0; f < kStreetDataFiles; ++f) {
      const testkit::ByteVector& bytes = files[StreetFile(f)];
      StreetDataFile& data = dd.streetFiles[static_cast<std::size_t>(f)];
      tarnwicktest::LoadStreetParts(bytes, data);
      data.handle = std::fopen(folder.WriteFile(StreetFile(f), bytes).c_str(), "rb");
    }
    LoadSuffixTable();
    LoadDirectionalTable();
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    return true;
  }();
  (void)loaded;
}

// Selects the ZIP Code and reads a record, its first range and that
// range's sub-range entries.
std::uint32_t SelectAndRead(AmsDatabase& db, int zip, int street) {
  if (db.SelectZipStreetHeader(zip) == nullptr) return 0;
  std::int32_t count = 0, ranges = 0, entries = 0;
  const std::uint8_t* record = db.GetStreetListRecord(street, count, 1);
  const std::uint8_t* range = db.GetDetailRecord(record, ranges);
  const std::uint8_t* entry = range != nullptr ? db.GetStreetRecordSlot(range + 12, entries) : nullptr;
  return static_cast<std::uint32_t>(count + ranges + entries) + (entry != nullptr ? entry[4] : 0u);
}

void Rate(benchmark::State& state, std::uint64_t count, const char* name) {
  state.counters[name] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

void BM_SelectAndReadInMemory(benchmark::State& state) {
  LoadOnce();
  ReleaseDirectoryReaders();
  AmsDatabase db(nullptr);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SelectAndRead(db, kFirstZip + i, i % kStreets));
    i = (i + 1) % kZips;
  }
  Rate(state, static_cast<std::uint64_t>(state.iterations()), "calls_per_second");
}

void BM_SelectAndReadOnDemand(benchmark::State& state) {
  LoadOnce();
  if (StreetReader() == nullptr) CreateStreetReader(false);
  AmsDatabase db(nullptr);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SelectAndRead(db, kFirstZip + i, i % kStreets));
    db.ReleaseStreetSections();
    i = (i + 1) % kCachedZips;
  }
  Rate(state, static_cast<std::uint64_t>(state.iterations()), "calls_per_second");
  state.counters["file_reads"] = static_cast<double>(StreetReader()->FileReads());
}

void BM_CursorItems(benchmark::State& state) {
  LoadOnce();
  ReleaseDirectoryReaders();
  AmsDatabase db(nullptr);
  StreetDetailCursor cursor;
  std::string name, pre, suffix, post;
  DetailItem item;
  std::uint64_t items = 0;
  int i = 0;
  for (auto _ : state) {
    cursor.Reset(db.ZipStreetData(kFirstZip + i));
    while (cursor.Next(name, pre, suffix, post, item, false)) ++items;
    i = (i + 1) % kZips;
  }
  Rate(state, items, "items_per_second");
}

BENCHMARK(BM_SelectAndReadInMemory);
BENCHMARK(BM_SelectAndReadOnDemand);
BENCHMARK(BM_CursorItems);

}  // namespace

BENCHMARK_MAIN();
