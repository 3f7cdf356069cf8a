// The component-change mark of a street answer (footnotes L and I) and its
// directional-mismatch mark (footnote K): the parsed input's suffix and
// directionals against the matched street's.
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/lookup_result.h"
#include "result/record/result_finishing_stage.h"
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

// A directional of the matched street, as its abbreviation and its
// spelling; empty for none.
struct MatchedDirectional {
  std::string text;
  std::string spelled;
  bool Names(std::string_view given) const { return !text.empty() && (given == text || given == spelled); }
};

// The input named a directional, the matched street has one, and none the
// input named is one of the street's: the match went to the street of
// another direction (E for W, S for N). A directional only moved from
// before the name to after it, or added or dropped, is no mismatch.
bool DirectionalsDisagree(std::string_view givenPre, std::string_view givenPost, const MatchedDirectional& pre,
                          const MatchedDirectional& post) {
  if (givenPre.empty() && givenPost.empty()) return false;
  if (pre.text.empty() && post.text.empty()) return false;
  for (const std::string_view given : {givenPre, givenPost}) {
    if (!given.empty() && (pre.Names(given) || post.Names(given))) return false;
  }
  return true;
}

}  // namespace component_change
}  // namespace

void ResultFinishingStage::CheckComponentChange() {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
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
  const component_change::MatchedDirectional pre{LookupResult::DirectionalTextOfCode(r.preDirectionalCode),
                                                 DirectionalSpelling(r.preDirectionalCode)};
  const component_change::MatchedDirectional post{LookupResult::DirectionalTextOfCode(r.postDirectionalCode),
                                                  DirectionalSpelling(r.postDirectionalCode)};
  r.footnoteConditions.footnoteKFlag =
      component_change::DirectionalsDisagree(FixedText(p.parsedPreDirectional), FixedText(p.parsedPostDirectional),
                                             pre, post)
          ? 1
          : 0;
}
