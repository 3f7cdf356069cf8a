#pragma once
// The test program as the host: loads libStrandel.so, binds the five entry
// points by name and calls them as the host does.

#include <openssl/ssl.h>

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

// OpenSSL set up before the plug-in's HTTP library starts its thread pool. At
// the end of the process the clean-ups run in the reverse order of their
// start: so the pool's threads end first and each gives back what OpenSSL
// keeps for it (its error queue, its random generators). The other way round,
// OpenSSL's clean-up drops its per-thread keys while the threads still run,
// and what they hold is never given back.
struct OpenSslFirst {
  OpenSslFirst() { OPENSSL_init_ssl(0, nullptr); }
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
  OpenSslFirst openSsl_;
  testkit::LoadedLibrary library_;

 public:
  InitAPIFunction init;
  GetInfoAPIFunction getInfo;
  DiscoverAPIFunction discover;
  DoWorkAPIFunction doWork;
  FinalizeAPIFunction finalize;
};

}  // namespace strandeltest
