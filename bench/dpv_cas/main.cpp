// The DPV reader on a DPV.cas of a million delivery points: 300 ZIP Codes of
// 3,334 delivery points each (one add-on per ten primary numbers), and the
// RDI reader on filters of 100,000 ZIP+4 codes.
//
//   BM_DpvLookupConfirmed  whole lookups of listed addresses (key, digest,
//                          search, letters), each a new key
//   BM_DpvLookupAbsent     whole lookups of addresses that are not listed
//   BM_DpvRecordSearch     the record table's search alone
//   BM_RdiIsListed         RDI tests, half of them listed

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/DPVFile.h"
#include "datafiles/RDIFile.h"
#include "platform/text.h"
#include "testing/dpv_cas.h"
#include "testing/sha256.h"
#include "testing/rdi_files.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;

constexpr int kZips = 300;
constexpr int kPerZip = 3334;

// Primary numbers whose key is their plain digits: at least two digits, and
// not four equal ones (which the key replaces).
const std::vector<int>& Primaries() {
  static const std::vector<int> primaries = [] {
    std::vector<int> p;
    for (int n = 10; static_cast<int>(p.size()) < kPerZip; ++n) {
      if (n != 1111 && n != 2222 && n != 3333) p.push_back(n);
    }
    return p;
  }();
  return primaries;
}

// The key of a ZIP+4 (not in the map) and a primary number of at most seven
// digits, without letters or secondary.
std::uint64_t Key(int zip, int addOn, int primary) {
  return ((static_cast<std::uint64_t>(zip) * 10000 + static_cast<std::uint64_t>(addOn)) * 10000000ull +
          static_cast<std::uint64_t>(primary)) *
         1000;
}

DF::DPVLookupInput Input(int zip, int addOn, int primary) {
  char text[16];
  DF::DPVLookupInput in;
  in.zip = std::to_string(zip);
  std::snprintf(text, sizeof text, "%04d", addOn);
  in.addon = text;
  in.primary = std::to_string(primary);
  in.matched = true;
  return in;
}

struct OpenedFiles {
  OpenedFiles() {
    testkit::DpvCas cas;
    cas.records.reserve(static_cast<std::size_t>(kZips) * kPerZip);
    for (int z = 0; z < kZips; ++z) {
      for (int p : Primaries()) {
        testkit::DpvRecord r;
        r.zip = static_cast<std::uint32_t>(10000 + z);
        r.digest = testkit::KeyDigest(Key(10000 + z, p / 10, p));
        r.flags0 = 0x01;
        cas.records.push_back(r);
      }
    }
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(dir.WriteFile("DPV.cas", testkit::WriteDpvCas(cas).bytes)));
    if (dpv.Open(location).IsError()) throw std::runtime_error("DPV.cas did not open");

    std::vector<std::array<std::uint8_t, 32>> members;
    for (int i = 0; i < 100000; ++i) {
      const std::string text = std::to_string(100000000 + 2 * i);
      members.push_back(testkit::Sha256(text));
    }
    dir.WriteFile("RTS.hs9", testkit::WriteRdiFilter(1 << 20, members));
    dir.WriteFile("RTS.hs11", testkit::WriteRdiFilter(1 << 20, {}));
    FileHandling::CFileLocation folder;
    folder.SetDirectory(platform::NarrowToWide(dir.path()));
    if (rdi.Open(folder).IsError()) throw std::runtime_error("the RDI files did not open");
  }
  testkit::TempDir dir;
  DF::CDPVFileInterface dpv;
  DF::CRDIFileInterface rdi;
};

OpenedFiles& Files() {
  static OpenedFiles files;
  return files;
}

void Lookups(benchmark::State& state, int primaryOffset, char expected) {
  OpenedFiles& files = Files();
  DF::DPVLookupResult result;
  int n = 0;
  for (auto _ : state) {
    const int zip = 10000 + n % kZips;
    const int primary = Primaries()[static_cast<std::size_t>((n / kZips * 7) % kPerZip)];
    ++n;
    files.dpv.Lookup(Input(zip, primary / 10, primary + primaryOffset), result);
    if (result.confirmation != expected) state.SkipWithError("unexpected answer");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DpvLookupConfirmed(benchmark::State& state) { Lookups(state, 0, 'Y'); }
BENCHMARK(BM_DpvLookupConfirmed);

// The listed ZIP+4 codes with primary numbers they do not hold.
void BM_DpvLookupAbsent(benchmark::State& state) { Lookups(state, 1000000, 'N'); }
BENCHMARK(BM_DpvLookupAbsent);

void BM_DpvRecordSearch(benchmark::State& state) {
  OpenedFiles& files = Files();
  std::vector<testkit::Sha256Digest> digests;
  std::vector<std::uint64_t> zip4s;
  for (int i = 0; i < 4096; ++i) {
    const int zip = 10000 + (i * 13) % kZips;
    const int primary = Primaries()[static_cast<std::size_t>((i * 31) % kPerZip)];
    digests.push_back(testkit::KeyDigest(Key(zip, primary / 10, primary)));
    zip4s.push_back(static_cast<std::uint64_t>(zip) * 10000 + static_cast<std::uint64_t>(primary / 10));
  }
  std::size_t n = 0;
  for (auto _ : state) {
    const std::size_t i = n++ % digests.size();
    auto lookup = files.dpv.GetTable()->CreateLookup(zip4s[i], digests[i]);
    benchmark::DoNotOptimize(lookup->Fields().flags0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DpvRecordSearch);

void BM_RdiIsListed(benchmark::State& state) {
  OpenedFiles& files = Files();
  int n = 0;
  for (auto _ : state) {
    const std::string text = std::to_string(100000000 + n++ % 200000);
    benchmark::DoNotOptimize(files.rdi.IsListed(text.substr(0, 5), text.substr(5, 4), "01"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RdiIsListed);

}  // namespace

BENCHMARK_MAIN();
