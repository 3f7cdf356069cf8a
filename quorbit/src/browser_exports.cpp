// The engine's address-browsing dialog. One browser object for the whole
// process, made on the first open from the block the last opening saved,
// and released on close; one lock serialises every open and close.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "bridge_state.h"
#include "export_guard.h"
#include "open_config.h"
#include "z4/z4.h"

namespace {

struct BrowserHolder {
  std::mutex lock;
  std::shared_ptr<ITolvaneBrowser> browser;
};

BrowserHolder& TheBrowserHolder() {
  static BrowserHolder holder;
  return holder;
}

// A text field of the block, read no further than its width.
template <std::size_t Width>
std::string BlockText(const char (&field)[Width]) {
  return std::string(field, strnlen(field, Width));
}

struct BrowserCopyReleaser {
  Z4OPEN_PARM* copy;
  ~BrowserCopyReleaser() { quorbit::ReleaseOpenParmCopy(*copy); }
};

// A new browser configured from the saved block: 0, -4 no data folder, -1
// no browser.
int MakeBrowser(std::shared_ptr<ITolvaneBrowser>& browser) {
  const quorbit::EngineBinding& binding = quorbit::Process().binding;
  Z4OPEN_PARM copy;
  quorbit::Process().savedOpenParm.Load(copy);
  BrowserCopyReleaser release{&copy};
  if (binding.createTolvaneSettings == nullptr || binding.createTolvaneBrowser == nullptr) return -1;
  std::unique_ptr<ITolvaneSettings> settings(binding.createTolvaneSettings());
  if (settings == nullptr) return -1;
  quorbit::OpenError error;
  std::optional<std::string> list = quorbit::BuildBrowserDataPathList(copy, error);
  if (!list) return -4;
  quorbit::ApplyBrowserSettings(copy, *list, *settings, error);
  ITolvaneBrowser* made = binding.createTolvaneBrowser(settings.get());
  if (made == nullptr) return -1;
  browser.reset(made);
  return 0;
}

int RunAddressBrowser(const ZIP4_PARM* block, bool close) {
  BrowserHolder& holder = TheBrowserHolder();
  std::lock_guard<std::mutex> hold(holder.lock);
  if (close) {
    if (holder.browser != nullptr) {
      holder.browser->CloseBrowseDialog();
      holder.browser.reset();
    }
    return 0;
  }
  if (block == nullptr) return -2;
  if (holder.browser == nullptr) {
    int made = MakeBrowser(holder.browser);
    if (made != 0) return made;
  }
  holder.browser->ShowBrowseDialog(BlockText(block->iadl1).c_str(), BlockText(block->iadl3).c_str(),
                                   BlockText(block->ictyi).c_str());
  return 0;
}

}  // namespace

extern "C" OSTREL_EXPORT int z4AddressBrowser(ZIP4_PARM* parm) {
  return quorbit::GuardExport(-1, [parm] { return RunAddressBrowser(parm, false); });
}

extern "C" OSTREL_EXPORT int z4AddressBrowserClose(void) {
  return quorbit::GuardExport(0, [] { return RunAddressBrowser(nullptr, true); });
}
