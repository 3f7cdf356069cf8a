// Zemmitt's ZIP+4 address file on a state-sized data set: a million
// records in 10,000 streets of 100 records, written by the AMS data writer
// (streamed, never held whole), then read on one core with a warm cache.
//
//   BM_WriteMillionRecords  the writer streaming the data file and its index
//   BM_DecodeRecords        records decoded per second, without expansion,
//                           block by block from memory (goal: 10 million/s)
//   BM_KeyedGet             'G' searches per second for the keys of every
//                           97th record, through the index and the data
//                           file (goal: 250,000/s): in random order with the
//                           read cache (a miss refills 32 KB) or past it,
//                           and in file order with the cache

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/address_record.h"
#include "support/config.h"
#include "testing/ams_address.h"
#include "testing/tempdir.h"

namespace {

constexpr int kStreets = 10000;
constexpr int kRecordsPerStreet = 100;
constexpr int kRecords = kStreets * kRecordsPerStreet;

const char* const kBenchStreetNames[] = {"MAIN", "OAK", "PINE", "ELM", "CEDAR", "MAPLE", "LAKE", "HILL"};
const char* const kBenchSuffixes[] = {"ST", "AVE", "RD", "DR", "CT", "LN", "PL", "BLVD"};

// Record j of street s, as a state's file holds them: house-number ranges
// rising along the street, every tenth record a high-rise with a building
// name and a secondary range, a carrier route per 25 records.
void BenchRecord(int s, int j, testkit::AmsAddressRecord& r) {
  r = testkit::AmsAddressRecord{};
  r.finance = 100000u + static_cast<std::uint32_t>(s / 100);
  r.streetKey = {static_cast<std::uint8_t>(0xC1 + (s % 100) / 10), static_cast<std::uint8_t>(s % 10), 0, 0};
  r.zip = std::to_string(10000 + s / 4);
  r.addonHigh = static_cast<std::uint16_t>(1000 + j);
  r.primaryHigh = std::to_string(100 + 2 * j + 1);
  r.primaryLow = std::to_string(100 + 2 * j);
  r.primaryParity = 3;
  r.streetName = std::string(kBenchStreetNames[s % 8]) + " " + std::to_string(s);
  r.suffix2 = kBenchSuffixes[s % 8];
  r.carrierRoute = "C" + std::to_string(100 + j / 25);
  r.county = "031";
  r.stateCode = 16;
  if (j % 10 == 9) {
    r.typeBits = 64;
    r.secondaryName = "TOWER " + std::to_string(j);
    r.secondaryLow = "1";
    r.secondaryHigh = "40";
    r.unit = "APT";
  }
}

struct BenchData {
  testkit::TempDir dir;
  std::string dataPath;
  testkit::AmsAddressFileStats stats;
  std::vector<std::array<std::uint8_t, 12>> keys;  // of every 97th record
};

void WriteBenchData(BenchData& d) {
  testkit::AmsAddressFileSpec spec;
  spec.partFolders = {d.dir.MakeDir("a1")};
  spec.indexFolder = d.dir.MakeDir("ix");
  int at = 0;
  d.stats = testkit::WriteAmsAddressFile(spec, [&](testkit::AmsAddressRecord& out) {
    if (at == kRecords) return false;
    BenchRecord(at / kRecordsPerStreet, at % kRecordsPerStreet, out);
    if (at % 97 == 0) d.keys.push_back(testkit::AmsAddressSearchKey(out));
    ++at;
    return true;
  });
  d.dataPath = spec.partFolders[0] + "/zadrfle.dat";
  zemmitt::config_set("ADDRESS1", -1, spec.partFolders[0].c_str(), -1);
  zemmitt::config_set("ADDRINDEX", -1, spec.indexFolder.c_str(), -1);
}

// The data set, written on first use.
BenchData& Data() {
  static BenchData data;
  static const bool written = (WriteBenchData(data), true);
  (void)written;
  return data;
}

void BM_WriteMillionRecords(benchmark::State& state) {
  for (auto _ : state) {
    testkit::TempDir dir;
    testkit::AmsAddressFileSpec spec;
    spec.partFolders = {dir.MakeDir("a1")};
    spec.indexFolder = dir.MakeDir("ix");
    int at = 0;
    const testkit::AmsAddressFileStats stats = testkit::WriteAmsAddressFile(spec, [&](testkit::AmsAddressRecord& r) {
      if (at == kRecords) return false;
      BenchRecord(at / kRecordsPerStreet, at % kRecordsPerStreet, r);
      ++at;
      return true;
    });
    state.counters["blocks"] = static_cast<double>(stats.blocks);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteMillionRecords)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DecodeRecords(benchmark::State& state) {
  const std::string bytes = testkit::ReadFile(Data().dataPath);
  zemmitt::ADDRESS_DECODER& d = zemmitt::address_decoder();
  std::int64_t records = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at + zemmitt::ADDRESS_BLOCK_SIZE <= bytes.size(); at += zemmitt::ADDRESS_BLOCK_SIZE) {
      std::memcpy(d.block, bytes.data() + at, zemmitt::ADDRESS_BLOCK_SIZE);
      zemmitt::reset_address_block(static_cast<std::int32_t>(at / zemmitt::ADDRESS_BLOCK_SIZE));
      while (zemmitt::decode_address_record() == 0) ++records;
    }
  }
  if (records != state.iterations() * kRecords) state.SkipWithError("not every record decoded");
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMillisecond);

void BM_KeyedGet(benchmark::State& state) {
  BenchData& data = Data();
  if (zemmitt::address_file_op('O', nullptr, nullptr) != 0) {
    state.SkipWithError("cannot open the written file");
    return;
  }
  std::vector<std::size_t> order(data.keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (state.range(1) != 0) {
    std::mt19937 random(31);
    std::shuffle(order.begin(), order.end(), random);
  }
  zemmitt::address_cache_bypass = static_cast<int>(state.range(0));
  zemmitt::ADDR_DETAIL r{};
  std::size_t next = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const auto& key = data.keys[order[next]];
    next = next + 1 == order.size() ? 0 : next + 1;
    found += zemmitt::address_file_op('G', key.data(), &r) == 0 ? 1 : 0;
    benchmark::DoNotOptimize(r);
  }
  if (found != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("a search failed");
  state.SetItemsProcessed(state.iterations());
  zemmitt::address_file_op('C', nullptr, nullptr);
}
BENCHMARK(BM_KeyedGet)->ArgNames({"bypass", "random"})->Args({0, 1})->Args({1, 1})->Args({0, 0});

}  // namespace

BENCHMARK_MAIN();
