// The component-change mark of a street answer (footnotes L and I): the
// parsed input's suffix and directionals against the matched street's.
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "support/fixed_text.h"

namespace {
namespace component_change {

constexpr std::int32_t kPoBoxKind = 1;
constexpr std::int32_t kRouteKind = 4;

// The input's component and the matched street's are not the same: one
// was added, dropped or changed. Both empty is no change, nor the
// component spelled out (EAST for E) where the input kept its word.
bool ComponentChanged(std::string_view given, const std::string& matched, const std::string& spelled) {
  return given != matched && (given.empty() || given != spelled);
}

}  // namespace component_change
}  // namespace

void ZIP5::CheckComponentChange() {
  if (currentResult == nullptr) return;
  LookupResult& r = *currentResult;
  if (r.recordKind == component_change::kPoBoxKind || r.recordKind == component_change::kRouteKind ||
      FixedText(r.streetName).empty()) {
    return;
  }
  const ParsedParts& p = r.parsed;
  using component_change::ComponentChanged;
  const bool changed =
      ComponentChanged(FixedText(p.parsedSuffix), LookupResult::SuffixTextOfCode(r.suffixCode),
                       r.CodeText()) ||
      ComponentChanged(FixedText(p.parsedPreDirectional), LookupResult::DirectionalTextOfCode(r.preDirectionalCode),
                       DirectionalSpelling(r.preDirectionalCode)) ||
      ComponentChanged(FixedText(p.parsedPostDirectional), LookupResult::DirectionalTextOfCode(r.postDirectionalCode),
                       DirectionalSpelling(r.postDirectionalCode));
  r.footnoteConditions.componentChangeFlag = changed ? 1 : 0;
}
