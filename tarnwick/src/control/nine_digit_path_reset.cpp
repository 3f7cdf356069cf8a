// Leaving the nine-digit path: when the answer from the input's nine-digit
// ZIP Code is not kept, the lookup goes through the full analysis from a
// reset result and cleared match words.
#include <cstddef>
#include <cstdint>

#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// The binary match's flag bytes cleared with its pass word.
constexpr std::size_t kPathResetFlagBytes = 3;

}  // namespace

void ZIP5::ResetForNineDigitPath() {
  lookupContext.nineDigitHandled = 0;
  LookupResult* result = lookupContext.currentResult;
  if (result != nullptr) {
    // The reset keeps the names and clears every text the nine-digit
    // answer wrote (the alternate line and the street texts among them).
    result->Reset();
    result->standardizedFlag = 1;
  }
  lookupContext.standardize = 1;
  bfbuf_->ClearRecordTypeWords();
  BinaryMatchWorkspace& binary = *binaryWorkspace_;
  binary.pass = 0;
  for (std::size_t i = 0; i < kPathResetFlagBytes; ++i) binary.spareBytes[i] = 0;
  streetWorkspace_->runningPairValues = {};
  if (result != nullptr) result->nineDigit.nineDigitPathReset = 1;
}
