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
  explicit DirectDialog(const USImplementation::BrowseDialogOptions& options = {},
                        const std::function<void(Dialog&)>& prepare = {})
      : dialog(std::make_unique<Dialog>()) {
    dialog->ApplyOptions(options);
    if (prepare) prepare(*dialog);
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

namespace browsedialogtest {

// The first row of the list whose joined cells hold the text; -1 when none.
inline int RowWith(const WindowDriver& driver, int listId, const std::string& text) {
  const std::vector<std::string> rows = Rows(driver, listId);
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (rows[row].find(text) != std::string::npos) return static_cast<int>(row);
  return -1;
}

// The dialog object behind the driver's window (read on its thread only).
inline CAddressBrowsingDlg* DialogOf(const WindowDriver& driver) {
  return static_cast<CAddressBrowsingDlg*>(platform::CWnd::FromHandle(driver.Dialog()));
}

inline std::size_t HistorySize(const WindowDriver& driver) {
  std::size_t size = 0;
  OnDialogThread(driver, [&] { size = DialogOf(driver)->History().size(); });
  return size;
}

// Searches as a person does, one field at a time: City/St/ZIP, then the
// Street (enabled from the street level on), then the Primary number
// (enabled at the range level), pressing Find after each typed field.
inline void Search(WindowDriver& driver, const std::string& cityStZip, const std::string& street = "",
                   const std::string& primary = "") {
  driver.Replace(BD::kIdCityStZip, cityStZip);
  driver.Click(BD::kIdFind);
  if (!street.empty()) {
    driver.Replace(BD::kIdStreet, street);
    driver.Click(BD::kIdFind);
  }
  if (!primary.empty()) {
    driver.Replace(BD::kIdPrimary, primary);
    driver.Click(BD::kIdFind);
  }
}

}  // namespace browsedialogtest
