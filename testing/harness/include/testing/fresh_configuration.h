#pragma once
// The engine's process-wide configuration started over for a test, as a new
// process would find it: no in-memory JSON configuration, and a logger that
// reads the source OSTRELLOGINI names when it is next used (so an
// OSTRELLOGINI set by a later member, or a LogCapture, takes effect). Both
// again when the guard goes, so what the test configured does not reach the
// next one. For test programs that link the engine's foundation.

#include "generalcode/ConfigJSON.h"
#include "generalcode/Logger.h"

namespace testkit {

class FreshConfiguration {
 public:
  FreshConfiguration() { StartOver(); }
  ~FreshConfiguration() { StartOver(); }
  FreshConfiguration(const FreshConfiguration&) = delete;
  FreshConfiguration& operator=(const FreshConfiguration&) = delete;

 private:
  static void StartOver() {
    Configuration::DiscardJsonConfiguration();
    Logging::RestartLogger();
  }
};

}  // namespace testkit
