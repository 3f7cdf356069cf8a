#pragma once
// What the dialog's tests share: the sample data set in a folder the
// engine is configured over, a dialog opened through the browser's
// hand-off (as the engine library opens it) or run directly on a thread of
// the test's own, and reads of the dialog's members on its own thread.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browsedialog/AddressBrowsingDlg.h"
#include "generalcode/ConfigurationBuilder.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"
#include "testing/window_driver.h"
#include "usbrowser/BrowseDialogHandOff.h"

namespace browsedialogtest {

using AddressBrowsing::BrowsingDialog::CAddressBrowsingDlg;
using testkit::WindowDriver;
namespace BD = AddressBrowsing::BrowsingDialog;

constexpr const char* kCaption = "Address Browser";
constexpr int kWaitMs = 20000;

// The sample data set, with the engine configured over it.
struct DialogData {
  DialogData() {
    folder = dir.MakeDir("data");
    testkit::WriteSampleDataSet(folder, 20, false);
    configured = Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "BrowseDialogTest");
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  bool configured = false;
};

// Runs fn on the dialog's thread and waits for it.
inline bool OnDialogThread(const WindowDriver& driver, const std::function<void()>& fn) {
  auto call = [](void* context) { (*static_cast<const std::function<void()>*>(context))(); };
  return driver.Dialog() != nullptr && driver.Dialog()->Invoke(call, const_cast<std::function<void()>*>(&fn), kWaitMs);
}

// A dialog object run directly: its modal loop on a thread of the test's
// own, the ready promise's future kept for the test.
template <class Dialog = CAddressBrowsingDlg>
struct DirectDialog {
  explicit DirectDialog(const USImplementation::BrowseDialogOptions& options = {}, const std::string& line1 = "",
                        const std::string& line2 = "", const std::string& lastLine = "")
      : dialog(std::make_unique<Dialog>()) {
    dialog->ApplyOptions(options);
    dialog->SetHostLines(line1, line2, lastLine);
    std::promise<int> promise;
    ready = promise.get_future();
    thread = std::thread([this, p = std::move(promise)]() mutable { result = dialog->RunModal(std::move(p)); });
  }
  ~DirectDialog() { Stop(); }

  bool ReadyWithin(int ms = kWaitMs) { return ready.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready; }
  WindowDriver Driver() const { return WindowDriver::Find(kCaption, kWaitMs); }
  void Stop() {
    if (!thread.joinable()) return;
    dialog->RequestClose();
    thread.join();
  }

  std::unique_ptr<Dialog> dialog;
  std::future<int> ready;
  std::thread thread;
  int result = 0;
};

// The rows of a list, each as its cells joined by '|'.
inline std::vector<std::string> Rows(const WindowDriver& driver, int listId) {
  std::vector<std::string> rows;
  const int count = driver.RowCount(listId);
  for (int row = 0; row < count; ++row) {
    std::string joined;
    for (const std::string& cell : driver.Row(listId, row)) joined += cell + "|";
    rows.push_back(joined);
  }
  return rows;
}

}  // namespace browsedialogtest
