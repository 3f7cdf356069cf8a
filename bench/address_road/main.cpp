// Addresses through libTolvane.so's single-address interface on one thread,
// as a host runs them: the sample data set written to a temporary folder,
// 10,000 stage cases (or the count given as the first argument) checked one
// by one. Prints the share of right ZIP+4, 5-digit ZIP, carrier route,
// DPV and delivery-line answers per perturbation and the wrong ZIP+4 codes
// given, addresses per second (goal: 20,000 per core) and peak memory (goal:
// below the data files' size plus 64 MB). Before that, in a process of its
// own (the library keeps the first word table it opens), the stage cases of
// the seeded sample (80 of each perturbation, or the count given as the
// second argument; 0 skips them) through libTolvane.so, libZemmitt.so and
// libtarnwick.so alike, a table per engine. The environment variable
// ADDRESS_ROAD_LIBRARY names another copy of the library (an older build) to
// time against; ADDRESS_ROAD_SHOW lists the wrong answers.

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <exception>
#include <string>

#include "sample_stage.h"
#include "testing/counted_allocations.h"
#include "testing/instruction_count.h"
#include "testing/stage_test.h"
#include "testing/tempdir.h"

namespace {

// The seeded sample's stage in a child process; false when it failed.
bool SampleStageInChild(std::size_t perKind, const char* library) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      addressroad::RunSampleStage(perKind, library, std::getenv("ADDRESS_ROAD_SHOW") != nullptr);
      std::fflush(stdout);
      ::_exit(0);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the sample stage failed: %s\n", e.what());
      ::_exit(1);
    }
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The cost of one address before the road was reworked, and its goals.
constexpr double kInstructionsBefore = 399000;
constexpr double kInstructionsGoal = 200000;
constexpr double kAllocationsBefore = 144;
constexpr double kAllocationsGoal = 40;
constexpr double kKilobytesBefore = 38.7;
// The function a counted run collects inside, as callgrind names it.
constexpr const char* kCountedFunction = "TolvaneSingle::CheckAddress()";

struct AddressCost {
  double instructions = -1;
  const char* instructionSource = "";
  double allocations = 0;
  double kilobytes = 0;
};

// The case's lines in the interface's fields, as RunStageCase sets them.
void LoadCase(ITolvaneSingle& single, const testkit::StageCase& c) {
  single.ClearFields();
  single.SetAddressLine1(c.line1.c_str());
  single.SetAddressLine2(c.line2.c_str());
  single.SetUrbanization(c.urbanization.c_str());
  single.SetLastLine(c.lastLine.c_str());
}

// Each case checked again, its allocations (and instructions, where the
// machine counts them) counted inside CheckAddress alone.
AddressCost CountPerAddress(ITolvaneSingle& single, const std::vector<testkit::StageCase>& cases) {
  testkit::HardwareInstructionCounter counter;
  std::uint64_t instructions = 0;
  testkit::AllocationCounts allocated;
  for (const testkit::StageCase& c : cases) {
    LoadCase(single, c);
    const testkit::AllocationCounts before = testkit::ThreadAllocations();
    counter.Start();
    single.CheckAddress();
    instructions += counter.Stop();
    const testkit::AllocationCounts after = testkit::ThreadAllocations();
    allocated.count += after.count - before.count;
    allocated.bytes += after.bytes - before.bytes;
  }
  AddressCost cost;
  if (cases.empty()) return cost;
  const double perAddress = 1.0 / static_cast<double>(cases.size());
  if (counter.Available()) cost = {static_cast<double>(instructions) * perAddress, "hardware counter"};
  cost.allocations = static_cast<double>(allocated.count) * perAddress;
  cost.kilobytes = static_cast<double>(allocated.bytes) * perAddress / 1000.0;
  return cost;
}

const char* MetText(bool met) { return met ? "met" : "not met"; }

void PrintAddressCost(const AddressCost& cost) {
  if (cost.instructions < 0) {
    std::printf("instructions per address: not counted (no hardware counter, and valgrind did not run)\n");
  } else {
    std::printf("instructions per address: %.0f (%s; before %.0f, goal %.0f): %s\n", cost.instructions,
                cost.instructionSource, kInstructionsBefore, kInstructionsGoal,
                MetText(cost.instructions <= kInstructionsGoal));
  }
  std::printf("allocations per address: %.1f (before %.0f, goal %.0f): %s; %.1f KB allocated (before %.1f KB)\n",
              cost.allocations, kAllocationsBefore, kAllocationsGoal, MetText(cost.allocations <= kAllocationsGoal),
              cost.kilobytes, kKilobytesBefore);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  const std::size_t perKind = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 80;
  // The counted run: the cases checked once, nothing printed.
  const bool countedRun = argc > 3 && std::string(argv[3]) == "count";
  const char* other = std::getenv("ADDRESS_ROAD_LIBRARY");
  if (perKind > 0 && !SampleStageInChild(perKind, other != nullptr ? other : ADDRESS_ROAD_LIBRARY)) return 1;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 3000);
  const std::vector<testkit::StageCase> cases = testkit::BuildStageCases(set, count);

  void* library = ::dlopen(other != nullptr ? other : ADDRESS_ROAD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot open the library: %s\n", ::dlerror());
    return 1;
  }
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createSingle =
      reinterpret_cast<ITolvaneSingle* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateTolvaneSingle"));
  ITolvaneSettings* settings = createSettings();
  settings->SetStringProperty(7294, folder.c_str());
  settings->SetBoolProperty(7322, true);
  settings->SetStringProperty(7323, dir.MakeDir("logs").c_str());
  std::unique_ptr<ITolvaneSingle> single(createSingle(settings));
  delete settings;
  if (!single || single->PrepareTask() != 0) {
    std::fprintf(stderr, "the engine could not be prepared\n");
    return 1;
  }

  if (countedRun) {
    for (const testkit::StageCase& c : cases) {
      LoadCase(*single, c);
      single->CheckAddress();
    }
    return 0;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto tallies = testkit::RunStageCases(*single, cases);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("libTolvane on the street corpus, with DPV data\n");
  std::printf("%-20s %7s %7s %7s %7s %7s %7s %9s\n", "perturbation", "cases", "ZIP+4%", "ZIP5%", "route%", "DPV%",
              "line%", "wrongZ4");
  for (const auto& [perturbation, t] : tallies) {
    std::printf("%-20s %7zu %7.1f %7.1f %7.1f %7.1f %7.1f %9zu\n", testkit::StagePerturbationName(perturbation),
                t.cases, testkit::StageShare(t.zip4, t.cases), testkit::StageShare(t.zip5, t.cases),
                testkit::StageShare(t.route, t.cases), testkit::StageShare(t.dpv, t.cases),
                testkit::StageShare(t.line, t.cases), t.wrongZip4);
  }
  if (std::getenv("ADDRESS_ROAD_SHOW") != nullptr) {
    for (const auto& [perturbation, t] : tallies) {
      for (const std::string& w : t.wrong) std::printf("  %s: %s\n", testkit::StagePerturbationName(perturbation), w.c_str());
    }
  }
  const double rate = static_cast<double>(cases.size()) / seconds;
  std::printf("addresses: %zu in %.3f s: %.0f per second on one thread (goal 20000): %s\n", cases.size(), seconds,
              rate, rate >= 20000 ? "met" : "not met");
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  const double dataMb = static_cast<double>(set.addressBytes + set.dpvBytes) / (1024.0 * 1024.0);
  std::printf("peak memory: %.1f MB; data files %.1f MB + 64 MB = %.1f MB (goal): %s\n", peakMb, dataMb,
              dataMb + 64.0, peakMb < dataMb + 64.0 ? "met" : "not met");
  AddressCost cost = CountPerAddress(*single, cases);
  if (cost.instructions < 0) {
    const std::int64_t counted = testkit::CountedRunInstructions(
        {testkit::OwnProgramPath(), std::to_string(cases.size()), "0", "count"}, kCountedFunction);
    if (counted >= 0) {
      cost.instructions = static_cast<double>(counted) / static_cast<double>(cases.size());
      cost.instructionSource = "counted run";
    }
  }
  PrintAddressCost(cost);
  single.reset();
  return 0;
}
