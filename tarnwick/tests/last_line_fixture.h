#pragma once
// An engine over one scanned address block, for the tests of the last-line
// steps: the block's words by their place from the end, and a result record
// the checks read.

#include <memory>
#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace tarnwicktest {

class LastLineEngine : public ZIP5 {
 public:
  explicit LastLineEngine(const std::vector<std::string>& texts) : result(std::make_unique<LookupResult>()) {
    InputLines lines;
    AddLines(lines, texts);
    scanned = Candidates().ScanLines(lines);
    Afbuf().Clear();
    Bfbuf().Clear();
    lookupContext.currentResult = result.get();
  }
  // The lowest position of the n-th word in scan order (word 0 is the first
  // line's last word): the word's last printed character.
  int WordLow(int n) {
    int p = 0;
    for (int w = 0; w < n; ++w) {
      while (p < TextTable().positionCount && !IsSeparator(p)) ++p;
      while (p < TextTable().positionCount && IsSeparator(p)) ++p;
    }
    return p;
  }
  // Its highest position (its first printed character).
  int WordHigh(int n) {
    int p = WordLow(n);
    while (p + 1 < TextTable().positionCount && !IsSeparator(p + 1)) ++p;
    return p;
  }
  bool IsSeparator(int p) { return TextTable().positions[static_cast<std::size_t>(p)].cls == kClassSeparator; }
  void SetCityName(const std::string& name) {
    result->cityName.fill('\0');
    name.copy(result->cityName.data(), result->cityName.size() - 1);
  }

  std::unique_ptr<LookupResult> result;
  bool scanned = false;
};

}  // namespace tarnwicktest
