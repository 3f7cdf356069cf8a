#pragma once
// The batch object a host receives from CreateTolvaneBatch: every operation
// forwards to the batch task it owns, converts between the interface's plain
// types and the task's property values, and catches every failure.

#include <memory>

#include "generalcode/TolvaneSettings.h"
#include "tolvane/ITolvaneBatch.h"
#include "usbatch/USBatchImp.h"

class TolvaneBatch final : public ITolvaneBatch {
 public:
  // Configures the engine from the settings; raises std::runtime_error
  // "Unable to setup configuration. Check log file." when that fails.
  explicit TolvaneBatch(const TolvaneSettings& settings);
  ~TolvaneBatch() override;

#define TOLVANE_BATCH_OVERRIDE(position, form, name) TOLVANE_BATCH_SIG_##form(name) override;
  TOLVANE_BATCH_OPERATIONS(TOLVANE_BATCH_OVERRIDE)
#undef TOLVANE_BATCH_OVERRIDE

 private:
  int SetProperty(int id, const VokraVariant& value);
  template <typename Store>
  int GetProperty(int id, Store store);

  std::unique_ptr<USImplementation::USBatchImp> task_;
};
