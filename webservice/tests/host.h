#pragma once
// The test program as the host: loads libStrandel.so, binds the five entry
// points by name and calls them as the host does.

#include <cstdint>
#include <string>

#include "strandel/strandel.h"
#include "testing/environment.h"

namespace strandeltest {

// Status and text of one DoWorkAPI call; the text was handed back through
// "freeResult" already.
struct Outcome {
  std::int32_t status = 0;
  bool hasText = false;
  std::string text;
};

class Host {
 public:
  Host()
      : library_(OSTREL_LIB_STRANDEL),
        init(library_.Function<std::remove_pointer_t<InitAPIFunction>>("InitAPI")),
        getInfo(library_.Function<std::remove_pointer_t<GetInfoAPIFunction>>("GetInfoAPI")),
        discover(library_.Function<std::remove_pointer_t<DiscoverAPIFunction>>("DiscoverAPI")),
        doWork(library_.Function<std::remove_pointer_t<DoWorkAPIFunction>>("DoWorkAPI")),
        finalize(library_.Function<std::remove_pointer_t<FinalizeAPIFunction>>("FinalizeAPI")) {}

  // Runs a service and gives the result text back through "freeResult".
  Outcome Run(const char* service, const char* input) const {
    char* result = nullptr;
    Outcome outcome;
    outcome.status = doWork(nullptr, 0, service, input, &result);
    if (result != nullptr) {
      outcome.hasText = true;
      outcome.text = result;
      doWork(nullptr, 0, "freeResult", nullptr, &result);
    }
    return outcome;
  }
  Outcome Post(const std::string& input) const { return Run("postRequest", input.c_str()); }

 private:
  testkit::LoadedLibrary library_;

 public:
  InitAPIFunction init;
  GetInfoAPIFunction getInfo;
  DiscoverAPIFunction discover;
  DoWorkAPIFunction doWork;
  FinalizeAPIFunction finalize;
};

}  // namespace strandeltest
