#pragma once
// The single-address object a host receives from CreateTolvaneSingle: every
// operation forwards to the task it owns and catches every failure.

#include <memory>

#include "generalcode/TolvaneSettings.h"
#include "tolvane/ITolvaneSingle.h"
#include "ussingle/USSingleImp.h"

class TolvaneSingle final : public ITolvaneSingle {
 public:
  // Configures the engine from the settings; raises std::runtime_error
  // "Unable to setup configuration. Check log file." when that fails.
  explicit TolvaneSingle(const TolvaneSettings& settings);
  ~TolvaneSingle() override;

#define TOLVANE_SINGLE_OVERRIDE(position, form, name) TOLVANE_SINGLE_SIG_##form(name) override;
  TOLVANE_SINGLE_OPERATIONS(TOLVANE_SINGLE_OVERRIDE)
#undef TOLVANE_SINGLE_OVERRIDE

 private:
  std::unique_ptr<USImplementation::USSingleImp> task_;
};
