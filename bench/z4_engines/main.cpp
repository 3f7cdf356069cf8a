// The two z4 libraries side by side on one generated sample, one thread:
//
//   BM_Engines  every inquiry of the sample's inquiry file (seed 3, about
//               100,000 ZIP+4 records, up to 200 inquiries of each kind:
//               894 inquiries; the two data sets that z4_compare writes)
//               through libZemmitt.so on its AMS set and through
//               libQuorbit.so over libTolvane.so on its Address.cas folder,
//               in rounds: each round asks every inquiry of one side, then
//               every inquiry of the other, the side that goes first
//               swapping each round, so that a noisy machine slows both
//               alike. A side's time is its z4adrinq calls (and, for
//               libZemmitt.so, the z4SLNKQuery that its host asks after
//               each inquiry); the blocks are filled as the example hosts
//               fill them, before the timing, as a host fills each block
//               once. A first round, not timed, compares the two sides'
//               ZIP+4 codes. A call that fails (its return code) in any
//               round ends the run with an error: failures are not timed.
//
// Counters: inquiries, the inquiries of the file; zemmitt_per_second and
// tolvane_per_second; tolvane_over_zemmitt, the Tolvane road's time over
// libZemmitt.so's for the same inquiries (the goal is at most 1.0);
// zip4_agree, the share of inquiries whose ZIP+4 is the same on both sides
// (none on both counts as the same).
//
// Each library is loaded and opened once per process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "inquiry_block.h"
#include "sample_sets.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "z4_host_blocks.h"

namespace {

using Clock = std::chrono::steady_clock;
using InquiryFn = int(ZIP4_PARM*);
using OpenFn = int(Z4OPEN_PARM*);
using CloseFn = int();

// The sample's two data sets in a temporary folder and its inquiry lines.
struct Sample {
  Sample() : sets(z4compare::SampleSetsIn(dir.Join("z4"))) {
    if (!z4compare::WriteSampleSets("3", "100000", "3000", sets)) {
      throw std::runtime_error("the sample could not be written: see " + sets.amsLog + " and " + sets.casLog);
    }
    const std::string text = testkit::ReadFile(sets.inquiries);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      if (end > at) lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  testkit::TempDir dir;
  z4compare::SampleSets sets;
  std::vector<std::string> lines;
};

// The blocks of the inquiry lines, filled as the example hosts fill them;
// with zipCodeField the ZIP Code field holds the inquiry's ZIP Code too,
// from which the bridge (opened without product flag '1') takes the last
// line's.
std::vector<ZIP4_PARM> FilledBlocks(const std::vector<std::string>& lines, bool zipCodeField) {
  std::vector<ZIP4_PARM> blocks(lines.size());
  char line[Z4_HOST_LINE_SIZE];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Z4HostSetField(line, sizeof line, lines[i].c_str());
    Z4HostFillInput(&blocks[i], line);
    if (zipCodeField) Z4HostSetField(blocks[i].zipc, sizeof blocks[i].zipc, blocks[i].izipc);
  }
  return blocks;
}

// libZemmitt.so opened on the AMS set's z4config.dat (DPV, SuiteLink,
// LACSLink, eLOT and the two lists on).
class ZemmittSide {
 public:
  explicit ZemmittSide(const std::string& folder)
      : library_(OSTREL_LIB_ZEMMITT),
        inquire_(library_.Function<InquiryFn>("z4adrinq")),
        suite_(library_.Function<InquiryFn>("z4SLNKQuery")),
        close_(library_.Function<CloseFn>("z4close")) {
    Z4OPEN_PARM open;
    std::memset(&open, 0, sizeof open);
    open.fname = folder.c_str();
    if (library_.Function<OpenFn>("z4opencfg")(&open) != 0) throw std::runtime_error("libZemmitt.so did not open");
  }
  ~ZemmittSide() { close_(); }
  ZemmittSide(const ZemmittSide&) = delete;
  ZemmittSide& operator=(const ZemmittSide&) = delete;

  // One pass over the blocks; failed counts the calls that failed.
  Clock::duration Pass(std::vector<ZIP4_PARM>& blocks, std::size_t& failed) const {
    const Clock::time_point start = Clock::now();
    for (ZIP4_PARM& parm : blocks) {
      failed += inquire_(&parm) != 0;
      failed += suite_(&parm) < 0;
      benchmark::DoNotOptimize(parm.retcc);
    }
    return Clock::now() - start;
  }

 private:
  testkit::LoadedLibrary library_;
  InquiryFn* inquire_;
  InquiryFn* suite_;
  CloseFn* close_;
};

// libQuorbit.so opened on the Address.cas folder as its one data folder:
// the engine takes every product the folder holds (DPV, eLOT, LACSLink,
// SuiteLink, the residential filters). It binds libTolvane.so and
// libMoravex.so from beside itself.
class QuorbitSide {
 public:
  explicit QuorbitSide(const std::string& folder)
      : library_(OSTREL_LIB_QUORBIT), inquire_(library_.Function<InquiryFn>("z4adrinq")) {
    Z4OPEN_PARM open;
    std::memset(&open, 0, sizeof open);
    const char* text = folder.c_str();
    // The block is packed: its pointers are written byte-wise.
    std::memcpy(reinterpret_cast<unsigned char*>(&open) + offsetof(Z4OPEN_PARM, config.address1), &text,
                sizeof text);
    open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
    if (library_.Function<OpenFn>("z4opencfg")(&open) != 0) throw std::runtime_error("libQuorbit.so did not open");
  }

  Clock::duration Pass(std::vector<ZIP4_PARM>& blocks, std::size_t& failed) const {
    const Clock::time_point start = Clock::now();
    for (ZIP4_PARM& parm : blocks) {
      failed += inquire_(&parm) != 0;
      benchmark::DoNotOptimize(parm.retcc);
    }
    return Clock::now() - start;
  }

 private:
  testkit::LoadedLibrary library_;
  InquiryFn* inquire_;
};

std::string Zip4Of(const ZIP4_PARM& parm) {
  return quorbittest::TextOf(parm.zipc) + "-" + quorbittest::TextOf(parm.addon);
}

// The share of inquiries whose answered blocks have the same ZIP+4.
double Zip4Agreement(const std::vector<ZIP4_PARM>& zemmitt, const std::vector<ZIP4_PARM>& quorbit) {
  std::size_t same = 0;
  for (std::size_t i = 0; i < zemmitt.size(); ++i) same += Zip4Of(zemmitt[i]) == Zip4Of(quorbit[i]);
  return zemmitt.empty() ? 0.0 : static_cast<double>(same) / static_cast<double>(zemmitt.size());
}

// Both libraries open on the sample, with its filled blocks and the blocks
// a pass answers in.
struct Engines {
  Sample sample;
  ZemmittSide zemmitt{sample.sets.ams};
  QuorbitSide quorbit{sample.sets.cas};
  std::vector<ZIP4_PARM> zemmittFilled = FilledBlocks(sample.lines, false);
  std::vector<ZIP4_PARM> quorbitFilled = FilledBlocks(sample.lines, true);
  std::vector<ZIP4_PARM> zemmittBlocks, quorbitBlocks;
  std::size_t zemmittFailed = 0, quorbitFailed = 0;
};

struct RoundTimes {
  Clock::duration zemmitt{}, tolvane{};
};

// Every inquiry through both sides on fresh copies of the filled blocks,
// one side after the other.
RoundTimes RunRound(Engines& e, bool zemmittFirst) {
  e.zemmittBlocks = e.zemmittFilled;
  e.quorbitBlocks = e.quorbitFilled;
  RoundTimes times;
  if (zemmittFirst) times.zemmitt = e.zemmitt.Pass(e.zemmittBlocks, e.zemmittFailed);
  times.tolvane = e.quorbit.Pass(e.quorbitBlocks, e.quorbitFailed);
  if (!zemmittFirst) times.zemmitt = e.zemmitt.Pass(e.zemmittBlocks, e.zemmittFailed);
  return times;
}

// Marks the run as failed when a call failed so far; true then.
bool Failed(benchmark::State& state, const Engines& e) {
  if (e.zemmittFailed + e.quorbitFailed == 0) return false;
  const std::string message = "calls failed: " + std::to_string(e.zemmittFailed) + " on libZemmitt.so, " +
                              std::to_string(e.quorbitFailed) + " on libQuorbit.so";
  state.SkipWithError(message.c_str());
  return true;
}

void Report(benchmark::State& state, const Engines& e, const RoundTimes& total, std::uint64_t rounds) {
  const double count = static_cast<double>(rounds * e.sample.lines.size());
  const double zemmittSeconds = std::chrono::duration<double>(total.zemmitt).count();
  const double tolvaneSeconds = std::chrono::duration<double>(total.tolvane).count();
  state.counters["inquiries"] = static_cast<double>(e.sample.lines.size());
  state.counters["zemmitt_per_second"] = count / zemmittSeconds;
  state.counters["tolvane_per_second"] = count / tolvaneSeconds;
  state.counters["tolvane_over_zemmitt"] = tolvaneSeconds / zemmittSeconds;
}

void BM_Engines(benchmark::State& state) {
  static Engines engines;
  RunRound(engines, true);
  const double agree = Zip4Agreement(engines.zemmittBlocks, engines.quorbitBlocks);
  if (Failed(state, engines)) return;
  RoundTimes total;
  std::uint64_t rounds = 0;
  for (auto _ : state) {
    const RoundTimes round = RunRound(engines, rounds % 2 == 0);
    total.zemmitt += round.zemmitt;
    total.tolvane += round.tolvane;
    state.SetIterationTime(std::chrono::duration<double>(round.zemmitt + round.tolvane).count());
    ++rounds;
    if (Failed(state, engines)) break;
  }
  Report(state, engines, total, rounds);
  state.counters["zip4_agree"] = agree;
}
BENCHMARK(BM_Engines)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
