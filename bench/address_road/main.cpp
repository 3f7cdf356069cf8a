// Addresses through libTolvane.so's single-address interface on one thread,
// as a host runs them: the sample data set written to a temporary folder,
// 10,000 stage cases (or the count given as the first argument) checked one
// by one. Prints the share of right ZIP+4, 5-digit ZIP, carrier route and
// DPV answers per perturbation, addresses per second (goal: 20,000 per core)
// and peak memory (goal: below the data files' size plus 64 MB). The
// environment variable ADDRESS_ROAD_LIBRARY names another copy of the
// library (an older build) to time against.

#include <dlfcn.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "testing/stage_test.h"
#include "testing/tempdir.h"

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 3000);
  const std::vector<testkit::StageCase> cases = testkit::BuildStageCases(set, count);

  const char* other = std::getenv("ADDRESS_ROAD_LIBRARY");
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

  const auto start = std::chrono::steady_clock::now();
  const auto tallies = testkit::RunStageCases(*single, cases);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("%-20s %7s %7s %7s %7s %7s\n", "perturbation", "cases", "ZIP+4%", "ZIP5%", "route%", "DPV%");
  for (const auto& [perturbation, t] : tallies) {
    std::printf("%-20s %7zu %7.1f %7.1f %7.1f %7.1f\n", testkit::StagePerturbationName(perturbation), t.cases,
                testkit::StageShare(t.zip4, t.cases), testkit::StageShare(t.zip5, t.cases),
                testkit::StageShare(t.route, t.cases), testkit::StageShare(t.dpv, t.cases));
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
  single.reset();
  return 0;
}
