#pragma once
// The street of the sample's first inquiry "<number> <name> <suffix>" of a
// street without a second line, for whole lookups over the sample with that
// street's every record holding other ranges; and the option profile
// z4opencfg chooses without the profile letter 'P', held for the length of
// a test.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "sample_lookup_engine.h"
#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {

struct PlainStreet {
  std::string zip, name, suffix, lastLine;
};

inline PlainStreet FirstPlainStreet(std::uint64_t seed) {
  SampleLookupEngine plain(seed);
  for (const testkit::SampleInquiry& q : plain.Inquiries()) {
    std::istringstream line(q.line1);
    std::vector<std::string> words;
    for (std::string word; line >> word;) words.push_back(word);
    if (q.kind == "street" && words.size() == 3 && q.line2.empty())
      return {q.zip, words[1], words[2], q.city + " " + q.state + " " + q.zip};
  }
  return {};
}

// The sample with the street's every record holding the ranges, of the
// gross type, instead of its own.
inline testkit::TarnwickDirectoryEdit FileWithRanges(const PlainStreet& street, std::uint8_t grossType,
                                                     std::vector<testkit::StreetGrossRange> ranges) {
  return [street, grossType, ranges = std::move(ranges)](testkit::DirectoryDescription& d) {
    for (testkit::DirectoryZip& z : d.zips) {
      if (std::to_string(z.zip) != street.zip || !z.streets || !z.streets->block) continue;
      for (testkit::DirectoryStreet& s : z.streets->block->streets) {
        if (s.name.names.front() != street.name) continue;
        for (testkit::StreetRecord& r : s.records) {
          r.grossType = grossType;
          r.ranges = ranges;
        }
      }
    }
  };
}

// The street asked with the house number, as an inquiry block asks.
inline std::unique_ptr<vqm::LookupData> AskNumber(SampleLookupEngine& lookup, const PlainStreet& street,
                                                  const std::string& number) {
  return lookup.Ask({street.lastLine, number + " " + street.name + " " + street.suffix}, true);
}

class InquiryProfileGuard {
 public:
  static constexpr std::uint32_t kInquiryProfile = 9;
  InquiryProfileGuard() : saved_(lookupOptions) { EXPECT_TRUE(lookupOptions.InitProfile(kInquiryProfile)); }
  ~InquiryProfileGuard() { lookupOptions = saved_; }
  InquiryProfileGuard(const InquiryProfileGuard&) = delete;
  InquiryProfileGuard& operator=(const InquiryProfileGuard&) = delete;

 private:
  LookupOptions saved_;
};

}  // namespace tarnwicktest
