/*
 * Supplies last-line input without running a parser: a test fills the public fields, and the
 * getters hand them back through the ILastLineParts interface. Only the group keys and the
 * phonetic key are worked out on request, so texts, keys and numeric values are not checked
 * against each other and the test must keep them consistent.
 */
#pragma once
// A parsed last line as the parser would hand it over, for the tests of the
// last-line resolution.

#include <memory>
#include <string>

#include "datafiles/LastLineInfo.h"

namespace lastlinetest {

using AddressMatching::DataFiles::CNormStringKey;
using AddressMatching::DataFiles::CNormStringKeyList;
using AddressMatching::DataFiles::ILastLineParts;
using AddressMatching::DataTypes::CPhoneticKey;

// A parsed last line as the parser would hand it over.
class TestParts : public ILastLineParts {
 public:
  std::unique_ptr<ILastLineParts> Clone(std::int32_t stateId) const override {
    // Copies all fields and then replaces only the state, so the original keeps its own.
    auto copy = std::make_unique<TestParts>(*this);
    copy->stateId = stateId;
    return copy;
  }
  std::string GetGroupText(Group g) const override { return texts[g]; }
  bool IsGroupEmpty(Group g) const override { return texts[g].empty(); }
  // Only the City group has keys; other groups give an empty list even when their text is set.
  CNormStringKeyList GetGroupKeys(Group g) const override { return g == City ? cityKeys : CNormStringKeyList(); }
  CPhoneticKey GetGroupPhoneticKey(Group g) const override {
    const std::string& t = texts[g];
    // Uses the first word alone: "NEW HAVEN" gives the key of "NEW". Without a space, find returns
    // npos and substr takes the whole text.
    return CPhoneticKey(t.substr(0, t.find(' ')));
  }
  std::int32_t GetStateId() const override { return stateId; }
  std::string GetZipText() const override { return zipText; }
  CNormStringKey GetZipKey() const override { return zipKey; }
  std::int32_t GetZipValue() const override { return zipValue; }
  std::string GetAddOnText() const override { return addOnText; }
  CNormStringKey GetAddOnKey() const override { return addOnKey; }
  std::int32_t GetAddOnValue() const override { return addOnValue; }

  // Indexed directly by Group, so the group values used must lie in 0 to 2.
  std::string texts[3];
  CNormStringKeyList cityKeys;
  // Starts as -1, the value the state table also gives for no state.
  std::int32_t stateId = -1;
  std::string zipText;
  CNormStringKey zipKey;
  std::int32_t zipValue = 0;
  std::string addOnText;
  CNormStringKey addOnKey;
  std::int32_t addOnValue = 0;
};

}  // namespace lastlinetest
