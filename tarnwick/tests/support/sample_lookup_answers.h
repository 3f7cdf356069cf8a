// A finished lookup held against the answer the z4 sample gives its
// inquiry (testing/sample_data.h): its class and its ZIP+4. For tests and
// benchmarks.
#pragma once

#include <cstdint>

#include "lookup/lookup_result.h"
#include "result/record/lookup_classification.h"
#include "testing/sample_data.h"

namespace tarnwicktest {

// The classification of a result against the sample's class: 1 or 3 a
// default match; a matched result of any other value is answered as an
// exact match (a street range's record code, for one, classifies as 4);
// multiple and not-found answers have no valid result (4).
inline bool HasExpectedClass(const testkit::SampleInquiry& q, const LookupResult& result) {
  const int classification = ClassifyLookupResult(result, nullptr);
  switch (q.answer) {
    case testkit::SampleClass::kExact:
      return classification != 1 && classification != 3;
    case testkit::SampleClass::kDefault:
      return classification == 1 || classification == 3;
    default:
      return classification == 4;
  }
}

// The result names the answer's ZIP Code and add-on.
inline bool HasExpectedZip4(const testkit::SampleInquiry& q, const LookupResult& result) {
  return result.assignedCodes.zip == static_cast<std::int32_t>(q.answerZip) &&
         result.assignedCodes.zip4 == q.answerAddon;
}

}  // namespace tarnwicktest
