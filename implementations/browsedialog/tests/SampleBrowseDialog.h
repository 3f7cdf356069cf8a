#pragma once
// A dialog over the sample data set for the command and row tests: opened
// with a host's first address and settings, run on a thread of the test's
// own, worked through the window driver; with zeroRange the data set's
// HILLTOP RD in 62704 also holds the even range 0-98 (add-on 4901) beside
// its range 1-99.

#include <string>
#include <vector>

#include "BrowseDialogSupport.h"

namespace browsetest {

using AddressBrowsing::BrowsingDialog::CAddressBrowsingDlg;
using USImplementation::BrowseDialogOptions;
using USImplementation::BrowseRequest;

// Settings of a dialog that a person opens without a host.
inline BrowseDialogOptions StandaloneOptions() { return BrowseDialogOptions{true, true, true, false}; }

inline void WriteZeroRangeSample(const std::string& folder) {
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

class SampleBrowseDialog {
 public:
  explicit SampleBrowseDialog(const BrowseRequest& first = {}, const BrowseDialogOptions& options = {},
                              bool zeroRange = false)
      : run_(PrepareData(zeroRange, options), [first](CAddressBrowsingDlg& dialog) {
          dialog.SetHostLines(first.addressLine1, first.addressLine2, first.lastLine);
        }) {
    shown_ = run_.ReadyWithin() && run_.ready.get() == 1;
    driver_ = run_.Driver();
  }

  bool Shown() const { return shown_ && driver_.Found(); }
  testkit::WindowDriver& Driver() { return driver_; }
  // The modal loop's result once it ended.
  int EndedWith() {
    if (run_.thread.joinable()) run_.thread.join();
    return run_.result;
  }
  std::size_t HistorySize() const { return browsedialogtest::HistorySize(driver_); }
  int Level() const {
    int level = 0;
    browsedialogtest::OnDialogThread(driver_, [&] { level = browsedialogtest::DialogOf(driver_)->Level(); });
    return level;
  }
  // The first address lines of the typed steps of the history.
  std::vector<std::string> TypedStepLines() const {
    std::vector<std::string> lines;
    browsedialogtest::OnDialogThread(driver_, [&] {
      for (const auto& step : browsedialogtest::DialogOf(driver_)->History())
        if (!step.entry) lines.push_back(step.line1.str());
    });
    return lines;
  }

 private:
  // The data is written before the dialog is made.
  const BrowseDialogOptions& PrepareData(bool zeroRange, const BrowseDialogOptions& options) {
    if (zeroRange) WriteZeroRangeSample(data_.folder);
    return options;
  }

  browsedialogtest::DialogData data_;
  browsedialogtest::DirectDialog<> run_;
  bool shown_ = false;
  testkit::WindowDriver driver_{nullptr};
};

}  // namespace browsetest
