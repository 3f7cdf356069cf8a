#pragma once
// Whole lookups (LookupTheAddress) over the generated z4 sample, written and
// opened with its add-on sets for the length of a test: the sample's
// inquiries, and the lookup record of any lines asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "directory_fixture.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup_fixtures.h"
#include "opened_sample_directory.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {

class SampleLookupEngine {
 public:
  explicit SampleLookupEngine(std::uint64_t seed, const testkit::TarnwickDirectoryEdit& edit = {}) {
    testkit::SampleDescription d;
    d.seed = seed;
    d.inquiriesPerKind = 8;
    sample_ = testkit::WriteTarnwickSample(scope_.Work(), "data", d, edit);
    directory_ = std::make_unique<OpenedSampleDirectory>(sample_, true);
    engine_ = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  }
  ~SampleLookupEngine() { SelectSampleModules(sample_.folders, false); }
  SampleLookupEngine(const SampleLookupEngine&) = delete;
  SampleLookupEngine& operator=(const SampleLookupEngine&) = delete;

  const std::vector<testkit::SampleInquiry>& Inquiries() const { return sample_.inquiries; }
  bool IsOpen() const { return directory_->IsOpen(); }

  // The lookup of the lines (the last line first); block asks as an inquiry
  // block does (standardized).
  std::unique_ptr<vqm::LookupData> Ask(const std::vector<std::string>& lines, bool block = false) {
    auto data = std::make_unique<vqm::LookupData>();
    for (std::string text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    data->result.standardizedFlag = block ? 1 : 0;
    engine_->LookupTheAddress(data.get(), 0, ++sequence_, 0, nullptr, 0);
    return data;
  }

  // The lookup of data once more, as a host repeats it on the same record.
  void AskAgain(vqm::LookupData& data) { engine_->LookupTheAddress(&data, 0, ++sequence_, 0, nullptr, 0); }
  // The lookup engine, for what a test observes of its work.
  ZIP5& Engine() { return *engine_; }

  // The first street inquiry whose city has at least minimum letters; null
  // without one.
  const testkit::SampleInquiry* StreetInquiryWithCity(std::size_t minimum) const {
    for (const testkit::SampleInquiry& q : sample_.inquiries) {
      if (q.kind == "street" && q.city.size() >= minimum) return &q;
    }
    return nullptr;
  }

 private:
  DirectoryScope scope_;
  AddOnStateGuard addOns_;
  testkit::TarnwickSample sample_;
  std::unique_ptr<OpenedSampleDirectory> directory_;
  std::unique_ptr<vqm::AddressLookupInterface> engine_;
  std::int32_t sequence_ = 0;
};

}  // namespace tarnwicktest
