#pragma once
// The browser object a host receives from CreateTolvaneBrowser: every
// programmable operation forwards to the browse task it owns and catches
// every failure; the dialog pair goes through the dialog hand-off.

#include <memory>

#include "generalcode/TolvaneSettings.h"
#include "tolvane/ITolvaneBrowser.h"
#include "usbrowser/BrowseDialogHandOff.h"
#include "usbrowser/USBrowserImp.h"

class TolvaneBrowser final : public ITolvaneBrowser {
 public:
  // Configures the engine from the settings; raises std::runtime_error
  // "Unable to setup configuration. Check log file." when that fails.
  explicit TolvaneBrowser(const TolvaneSettings& settings);
  // Closes a running dialog and waits for its thread, then the task goes.
  ~TolvaneBrowser() override;

#define TOLVANE_BROWSER_OVERRIDE(position, form, name) TOLVANE_BROWSER_SIG_##form(name) override;
  TOLVANE_BROWSER_OPERATIONS(TOLVANE_BROWSER_OVERRIDE)
#undef TOLVANE_BROWSER_OVERRIDE

 private:
  std::unique_ptr<USImplementation::USBrowserImp> task_;
  // Destroyed before the task: a dialog still running is closed first.
  std::unique_ptr<USImplementation::BrowseDialogHandOff> dialog_;
};
