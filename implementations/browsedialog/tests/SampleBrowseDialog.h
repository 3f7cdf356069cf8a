#pragma once
// The "Address Browser" dialog over the sample data set, running its modal
// loop on a thread of its own as the engine library runs it; the test works
// it through the window driver and reads the dialog's own state on its
// thread.

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "browsedialog/AddressBrowsingDlg.h"
#include "generalcode/ConfigurationBuilder.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/tempdir.h"
#include "testing/window_driver.h"

namespace browsetest {

using AddressBrowsing::BrowsingDialog::CAddressBrowsingDlg;
using USImplementation::BrowseDialogOptions;
using USImplementation::BrowseRequest;

// The sample data set; with zeroRange HILLTOP RD in 62704 also holds the
// even range 0-98 (add-on 4901) beside its range 1-99.
inline void WriteBrowseSample(const std::string& folder, bool zeroRange) {
  if (!zeroRange) {
    testkit::WriteSampleDataSet(folder, 20, false);
    return;
  }
  testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(20, testkit::kSampleHighRiseEvery);
  testkit::CasPlus4Record lacs = testkit::StreetCorpusRecord('S', "1", "99", 0, testkit::kSampleLacsStreetAddOn, "C001");
  lacs.lacs = true;
  testkit::CasLocation location;
  location.zip = testkit::kSampleLacsStreetZip;
  location.number16 = testkit::sample_ids::kRoad;
  location.records = {lacs, testkit::StreetCorpusRecord('S', "0", "98", 1, testkit::kSampleLacsStreetAddOn + 1, "C001")};
  testkit::AddCorpusStreet(corpus, "HILLTOP", {location});
  testkit::UseEnginePhoneticKeys(corpus.cas);
  testkit::SampleWriteFile(folder + "/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
}

// Settings of a dialog that a person opens without a host.
inline BrowseDialogOptions StandaloneOptions() { return BrowseDialogOptions{true, true, true, false}; }

class SampleBrowseDialog {
 public:
  explicit SampleBrowseDialog(const BrowseRequest& first = {}, const BrowseDialogOptions& options = BrowseDialogOptions{},
                              bool zeroRange = false) {
    folder_ = dir_.MakeDir("data");
    WriteBrowseSample(folder_, zeroRange);
    Configuration::ConfigurationBuilder(folder_, '\t', "FATAL", true, "BrowseDialogTest");
    dialog_ = AddressBrowsing::BrowsingDialog::MakeAddressBrowsingDialog(options, first);
    std::promise<int> ready;
    std::future<int> shown = ready.get_future();
    thread_ = std::thread([this, ready = std::move(ready)]() mutable { result_ = dialog_->RunModal(std::move(ready)); });
    readyValue_ = shown.wait_for(std::chrono::seconds(60)) == std::future_status::ready ? shown.get() : -1;
    driver_ = testkit::WindowDriver::Find("Address Browser", 10000);
  }
  ~SampleBrowseDialog() {
    if (driver_.Found()) driver_.Close();
    if (thread_.joinable()) thread_.join();
  }
  SampleBrowseDialog(const SampleBrowseDialog&) = delete;
  SampleBrowseDialog& operator=(const SampleBrowseDialog&) = delete;

  bool Shown() const { return readyValue_ == 1 && driver_.Found(); }
  testkit::WindowDriver& Driver() { return driver_; }
  // The modal loop's result once it ended.
  int EndedWith() {
    if (thread_.joinable()) thread_.join();
    return result_;
  }

  // Runs read(dialog) on the dialog's thread and returns its value.
  template <typename Read>
  auto OnDialog(Read read) {
    using Value = decltype(read(std::declval<CAddressBrowsingDlg&>()));
    struct Call {
      Read* read;
      CAddressBrowsingDlg* dialog;
      Value value{};
    } call{&read, static_cast<CAddressBrowsingDlg*>(dialog_.get())};
    driver_.Dialog()->Invoke([](void* c) {
      auto* call = static_cast<Call*>(c);
      call->value = (*call->read)(*call->dialog);
    }, &call, 30000);
    return call.value;
  }
  std::size_t HistorySize() {
    return OnDialog([](CAddressBrowsingDlg& d) { return d.History().size(); });
  }
  int Level() {
    return OnDialog([](CAddressBrowsingDlg& d) { return d.Level(); });
  }

 private:
  testkit::IsolatedSystem system_;
  testkit::TempDir dir_;
  std::string folder_;
  std::unique_ptr<USImplementation::IBrowseDialog> dialog_;
  std::thread thread_;
  int result_ = -2;
  int readyValue_ = 0;
  testkit::WindowDriver driver_{nullptr};
};

}  // namespace browsetest
