#pragma once
// Small sample models built by hand for the renderers' tests: one city for
// each state code given (CITY1, CITY2 ..., finance numbers 100001, 100008
// ..., ZIP Codes 10001, 10002 ...), and one street range 100-198 (both
// sides, add-ons 1, 2 ...) for each street given, all in the first city.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/sample_data.h"

namespace sampletest {

struct HandStreet {
  std::string preDir, name, suffix, postDir;
};

inline testkit::SampleModel HandModel(const std::vector<std::string>& states, const std::vector<HandStreet>& streets) {
  testkit::SampleModel model;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto zip = static_cast<std::uint32_t>(10001 + i);
    testkit::SampleCity city;
    city.name = "CITY" + std::to_string(i + 1);
    city.state = states[i];
    city.finance = static_cast<std::uint32_t>(100001 + 7 * i);
    city.zips = {zip};
    city.military = states[i] == "AA" || states[i] == "AE" || states[i] == "AP";
    model.cities.push_back(city);
    testkit::SampleZip entry;
    entry.zip = zip;
    entry.city = static_cast<int>(i);
    model.zips.push_back(entry);
  }
  for (std::size_t i = 0; i < streets.size(); ++i) {
    testkit::SampleRange r;
    r.zip = model.zips.at(0).zip;
    r.preDir = streets[i].preDir;
    r.name = streets[i].name;
    r.suffix = streets[i].suffix;
    r.postDir = streets[i].postDir;
    r.primaryLow = "100";
    r.primaryHigh = "198";
    r.parity = 3;
    r.addon = static_cast<int>(i + 1);
    r.carrierRoute = "C001";
    model.ranges.push_back(r);
  }
  return model;
}

// The 62 codes the USPS serves: the states, DC, the territories and freely
// associated states, and the military state codes.
inline std::vector<std::string> AllStateCodes() {
  return {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "GU", "HI", "ID", "IL", "IN",
          "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ",
          "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "PR", "RI", "AS", "SC", "SD", "TN", "TX", "UT",
          "VT", "VA", "VI", "WA", "WV", "WI", "WY", "AA", "AE", "AP", "FM", "MH", "MP", "PW"};
}

}  // namespace sampletest
