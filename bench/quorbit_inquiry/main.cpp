// libQuorbit.so's inquiries, one thread:
//
//   BM_InquiryOverFakeBatch  z4adrinq over the fake batch task, which
//                            answers every record with the same canned
//                            output record: the bridge's own cost (input
//                            record, set-up check, lock, output parsing and
//                            detail record). inquiries_per_second; the goal
//                            is at least 100,000.
//   BM_PagesOverMoravex      z4xrfinq and two z4scroll through the real
//                            libMoravex.so on an NCOALink set of 2,000 ZIP+4
//                            codes with 25 records each (pages of 10, 10 and
//                            5). pages_per_second; the goal is at least
//                            50,000.
//   BM_EndToEnd              every inquiry of the generated z4 sample
//                            (z4_cas_sample's Address.cas folder) through
//                            z4adrinq over the real libTolvane.so, and the
//                            same addresses through the engine's own batch
//                            task (set up with the bridge's output list) at
//                            one record per Update, the side that goes first
//                            alternating set by set. Blocks and records are
//                            made before the timing, as a host fills each
//                            block once; a batch record's time is its Update
//                            and the freeing of the answer. bridge_per_second,
//                            batch_per_second and bridge_ratio (the bridge's
//                            rate over the batch task's); the goal is at
//                            least 0.9.
//
// Run each benchmark in its own process (--benchmark_filter): the first
// loads a copy of the bridge beside the fakes, the second the bridge beside
// the real engines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_road.h"
#include "bridge_scenario.h"
#include "inquiry_block.h"
#include "inquiry_record.h"
#include "testing/environment.h"
#include "testing/ncoalink_files.h"
#include "testing/process.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using InquiryFn = int(ZIP4_PARM*);

std::string CannedRecord() {
  std::vector<std::string> fields(53);
  fields[2] = std::string("151 MAIN ST APT 4");
  fields[5] = std::string("SPRINGFIELD IL 62704-1001");
  fields[6] = std::string("SPRINGFIELD");
  fields[7] = std::string("SPFLD");
  fields[8] = std::string("17167");
  fields[9] = std::string("SANGAMON");
  fields[14] = std::string("151");
  fields[15] = std::string("H");
  fields[16] = std::string("IL");
  fields[17] = std::string("MAIN");
  fields[18] = std::string("ST");
  fields[19] = std::string("4");
  fields[20] = std::string("APT");
  fields[22] = std::string("62704-1001");
  fields[23] = std::string("C001");
  fields[24] = std::string("51");
  fields[25] = std::string("1");
  fields[29] = std::string("Y");
  fields[30] = std::string("AABB");
  fields[32] = std::string("13");
  fields[34] = std::string("0");
  fields[52] = std::string("prim_low=151\x19prim_high=151\x19prim_code=O\x19sec_low=1\x19sec_high=20\x19sec_code=B\x19"
               "addon_low=1001\x19" "addon_high=1001\x19lacs_status=0\x19" "finance=171234");
  std::string record;
  for (const std::string& field : fields) {
    record.append(field);
    record.push_back('\x1D');
  }
  record.push_back('\x1E');
  return record;
}

void BM_InquiryOverFakeBatch(benchmark::State& state) {
  quorbittest::BridgeScenario bridge({OSTREL_LIB_QUORBIT, OSTREL_LIB_FAKE_TOLVANE, OSTREL_LIB_FAKE_MORAVEX}, false);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  open.config.address1 = "/bench";
  if (bridge.Export<int(Z4OPEN_PARM*)>("z4opencfg")(&open) != 0) throw std::runtime_error("z4opencfg failed");
  bridge.ScriptTolvane("quiet=1");
  bridge.ScriptTolvane("record=" + CannedRecord());
  auto inquire = bridge.Export<InquiryFn>("z4adrinq");
  auto parm = std::make_unique<ZIP4_PARM>();
  std::memset(parm.get(), 0, sizeof *parm);
  quorbittest::SetText(parm->iadl1, "151 MAIN ST");
  quorbittest::SetText(parm->iadl3, "APT 4");
  quorbittest::SetText(parm->ictyi, "SPRINGFIELD");
  quorbittest::SetText(parm->istai, "IL");
  for (auto _ : state) {
    if (inquire(parm.get()) != 0) throw std::runtime_error("inquiry failed");
    benchmark::DoNotOptimize(parm->retcc);
  }
  state.counters["inquiries_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InquiryOverFakeBatch)->MinTime(2.0);

constexpr std::uint32_t kPageKeys = 2000;
constexpr std::uint32_t kRecordsPerKey = 25;
constexpr std::uint32_t kFirstPageKey = 627040000;

struct PageSet {
  PageSet() {
    std::vector<testkit::NcoaDetailRecord> records;
    for (std::uint32_t k = 0; k < kPageKeys; ++k) {
      for (std::uint32_t i = 0; i < kRecordsPerKey; ++i) {
        testkit::NcoaDetailRecord r;
        r.key = kFirstPageKey + k;
        r.recordType = 'S';
        r.primaryLow = std::to_string(100 + 2 * i);
        r.primaryHigh = std::to_string(198 + 2 * i);
        r.primaryOddEven = 'E';
        r.streetName = "MAIN " + std::to_string(i);
        r.suffix = "ST";
        r.carrierRoute = "C001";
        r.lastLineNumber = "L62704";
        r.addonLow = r.addonHigh = static_cast<std::uint16_t>(k % 10000);
        records.push_back(r);
      }
    }
    testkit::NcoaDataSet set;
    set.records = testkit::NcoaRecordsFrom(std::move(records));
    set.cityStateLines = {{"L62704", "IL", "SPRINGFIELD"}};
    set.zipCities = {{"62704", "IL", "SPRINGFIELD"}};
    testkit::WriteNcoaDataSet(dir.path(), set);
  }
  testkit::TempDir dir;
};

bool EnginesBuilt() {
  const std::string folder = std::filesystem::path(OSTREL_LIB_QUORBIT).parent_path().string();
  return std::filesystem::exists(folder + "/libMoravex.so") && std::filesystem::exists(folder + "/libTolvane.so");
}

void BM_PagesOverMoravex(benchmark::State& state) {
  if (!EnginesBuilt()) {
    state.SkipWithError("build Tolvane and Moravex beside libQuorbit.so first");
    return;
  }
  static PageSet set;
  static testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  static const std::string folder = set.dir.path();
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  const char* text = folder.c_str();
  // The block is packed: its pointers are written byte-wise.
  for (std::size_t offset :
       {offsetof(Z4OPEN_PARM, config.address1), offsetof(Z4OPEN_PARM, config.elot),
        offsetof(Z4OPEN_PARM, config.llkpath), offsetof(Z4OPEN_PARM, config.dpvpath),
        offsetof(Z4OPEN_PARM, config.ewspath), offsetof(Z4OPEN_PARM, config.stelnkpath),
        offsetof(Z4OPEN_PARM, config.abrstpath), offsetof(Z4OPEN_PARM, config.rsvd[0]),
        offsetof(Z4OPEN_PARM, config.rsvd[Z4OPEN_RSVD_NCOAPATH])}) {
    std::memcpy(reinterpret_cast<unsigned char*>(&open) + offset, &text, sizeof text);
  }
  open.rsvd2[Z4OPEN_RSVD2_NCOAFLAG] = '1';
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  int opened = bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open);
  if (opened != 0 && opened != -1) throw std::runtime_error("z4opencfg failed");
  auto lookup = bridge.Function<InquiryFn>("z4xrfinq");
  auto scroll = bridge.Function<InquiryFn>("z4scroll");
  auto parm = std::make_unique<ZIP4_PARM>();
  std::memset(parm.get(), 0, sizeof *parm);
  std::uint64_t n = 0, pages = 0;
  for (auto _ : state) {
    std::snprintf(parm->iadl1, sizeof parm->iadl1, "%09u",
                  kFirstPageKey + static_cast<std::uint32_t>((n++ * 2654435761u) % kPageKeys));
    lookup(parm.get());
    scroll(parm.get());
    scroll(parm.get());
    if (parm->respn != static_cast<int>(kRecordsPerKey)) throw std::runtime_error("a page is missing records");
    pages += 3;
  }
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagesOverMoravex)->MinTime(2.0);

// The generated sample's data folder and its inquiries.
struct EndToEndSet {
  EndToEndSet() {
    folder = dir.Join("cas");
    if (testkit::RunProgram({QUORBIT_CAS_SAMPLE, "3", "20000", "3000", folder}) != 0) {
      throw std::runtime_error("z4_cas_sample failed");
    }
    inquiries = quorbittest::ParseRoadInquiries(testkit::ReadFile(folder + "/inquiries.txt"));
  }
  testkit::TempDir dir;
  std::string folder;
  std::vector<quorbittest::RoadInquiry> inquiries;
};

using Clock = std::chrono::steady_clock;

// One pass of the bridge over blocks that a host filled beforehand.
Clock::duration BridgePass(InquiryFn* inquire, std::vector<ZIP4_PARM>& blocks) {
  const Clock::time_point start = Clock::now();
  for (ZIP4_PARM& parm : blocks) {
    if (inquire(&parm) != 0) throw std::runtime_error("an inquiry failed");
    benchmark::DoNotOptimize(parm.retcc);
  }
  return Clock::now() - start;
}

// One pass of the batch task over the same records.
Clock::duration BatchPass(quorbittest::BatchRoad& road, const std::vector<std::string>& records) {
  const Clock::time_point start = Clock::now();
  for (const std::string& record : records) {
    if (road.Process(record) != 0) throw std::runtime_error("a batch record failed");
  }
  return Clock::now() - start;
}

void BM_EndToEnd(benchmark::State& state) {
  if (!EnginesBuilt()) {
    state.SkipWithError("build Tolvane and Moravex beside libQuorbit.so first");
    return;
  }
  static EndToEndSet set;
  static testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  const char* text = set.folder.c_str();
  std::memcpy(reinterpret_cast<unsigned char*>(&open) + offsetof(Z4OPEN_PARM, config.address1), &text, sizeof text);
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  int opened = bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open);
  if (opened != 0 && opened != -1) throw std::runtime_error("z4opencfg failed");
  auto inquire = bridge.Function<InquiryFn>("z4adrinq");
  // The baseline task asks for the output list the bridge asks for.
  static quorbittest::BatchRoad road(OSTREL_LIB_TOLVANE, set.folder, quorbit::BuildOutputFieldList(false));
  std::vector<std::string> records;
  std::vector<ZIP4_PARM> filled(set.inquiries.size());
  for (std::size_t i = 0; i < set.inquiries.size(); ++i) {
    records.push_back(quorbittest::BatchRoad::RecordOf(set.inquiries[i]));
    std::memset(&filled[i], 0, sizeof filled[i]);
    quorbittest::FillInquiryBlock(filled[i], set.inquiries[i], false);
  }
  std::vector<ZIP4_PARM> blocks;
  Clock::duration bridgeTime{}, batchTime{};
  std::uint64_t sets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    blocks = filled;
    state.ResumeTiming();
    Clock::duration bridgePass{}, batchPass{};
    if (sets % 2 == 0) {
      bridgePass = BridgePass(inquire, blocks);
      batchPass = BatchPass(road, records);
    } else {
      batchPass = BatchPass(road, records);
      bridgePass = BridgePass(inquire, blocks);
    }
    bridgeTime += bridgePass;
    batchTime += batchPass;
    state.SetIterationTime(std::chrono::duration<double>(bridgePass + batchPass).count());
    ++sets;
  }
  const double count = static_cast<double>(sets * set.inquiries.size());
  const double bridgeRate = count / std::chrono::duration<double>(bridgeTime).count();
  const double batchRate = count / std::chrono::duration<double>(batchTime).count();
  state.counters["inquiries"] = static_cast<double>(set.inquiries.size());
  state.counters["bridge_per_second"] = bridgeRate;
  state.counters["batch_per_second"] = batchRate;
  state.counters["bridge_ratio"] = bridgeRate / batchRate;
}
BENCHMARK(BM_EndToEnd)->UseManualTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
