// The foreign-region filters, the length thresholds and the region-type
// tables.
#include "control/foreign_region_filter.h"

#include <algorithm>
#include <array>
#include <new>

#include "addons/dirsearch/search_results.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"

namespace {

// Indexed by match length, 0 to 32. The bar does not rise steadily with length: four positions
// need 83 percent, five need 46, nineteen need 64 and twenty need 56, so an entry cannot be worked
// out from its neighbours.
constexpr std::array<int, 33> kRegionThresholds = {177, 83, 83, 83, 83, 46, 52, 57, 50, 43, 47, 50, 53, 56, 58, 60, 61,
                                                   63, 63, 64, 56, 57, 58, 59, 60, 61, 62, 63, 64, 64, 65, 65, 66};

struct SubRegionRow {
  int key, from, to;
};
// Both ends of a range count. Type 71 lies inside its own row, so IsSubRegion(71, 71) is true,
// while the other keys lie outside theirs.
constexpr std::array<SubRegionRow, 12> kSubRegions = {{{10, 11, 12},
                                                       {13, 14, 17},
                                                       {18, 19, 19},
                                                       {20, 21, 24},
                                                       {25, 26, 38},
                                                       {39, 40, 70},
                                                       {71, 71, 74},
                                                       {75, 76, 77},
                                                       {78, 79, 81},
                                                       {82, 83, 83},
                                                       {84, 85, 89},
                                                       {90, 91, 91}}};

struct FinderRangeRow {
  int type;
  RegionTypeRange range;
};
// A row leaves out its own type: a finder made for 110 takes 111 to 119 but not 110 itself.
constexpr std::array<FinderRangeRow, 6> kFinderRanges = {{{1, {10, 91}},
                                                          {110, {111, 119}},
                                                          {120, {121, 129}},
                                                          {130, {131, 139}},
                                                          {140, {141, 159}},
                                                          {160, {161, 199}}}};

// The number of wildcard key spans a long match may have.
int AllowedWildcardSpans(int n) {
  // Four more positions buy one more span: 13 positions allow two, 14 allow three, and from 26 on
  // it stays at six.
  if (n <= 13) return 2;
  if (n <= 17) return 3;
  if (n <= 21) return 4;
  if (n <= 25) return 5;
  return 6;
}

}  // namespace

int RegionLengthThreshold(int n) {
  const int last = static_cast<int>(kRegionThresholds.size()) - 1;
  // The clamp keeps the index inside the table at both ends, so a negative length gets the entry
  // for 0.
  return kRegionThresholds[static_cast<std::size_t>(std::clamp(n, 0, last))];
}

bool IsSubRegion(int t, int key) {
  for (const SubRegionRow& row : kSubRegions) {
    // The first row with the key decides, so a key must not be given a second row.
    if (row.key == key) return t >= row.from && t <= row.to;
  }
  return false;
}

RegionTypeRange FinderTypeRange(int type) {
  for (const FinderRangeRow& row : kFinderRanges) {
    if (row.type == type) return row.range;
  }
  return {type, type};
}

std::unique_ptr<ForeignRegionFilter> ForeignRegionFilter::Create(int regionType) {
  // Type 1 and its sub-regions 10 to 91 share one filter.
  if (regionType == 1 || (regionType >= 10 && regionType <= 91)) {
    return std::unique_ptr<ForeignRegionFilter>(new (std::nothrow) CanadaRegionFilter);
  }
  switch (regionType) {
    case 145:
      return std::unique_ptr<ForeignRegionFilter>(new (std::nothrow) PeruRegionFilter);
    case 162:
      return std::unique_ptr<ForeignRegionFilter>(new (std::nothrow) MexicoStrictRegionFilter);
    case 200:
      return std::unique_ptr<ForeignRegionFilter>(new (std::nothrow) GreeceRegionFilter);
    default:
      return std::unique_ptr<ForeignRegionFilter>(new (std::nothrow) ForeignRegionFilter);
  }
}

bool ForeignRegionFilter::Accept(const ForeignMatch& m, const DirectoryMatch& candidate, const AFBUF& buffer,
                                 const InputTextTable& table) const {
  // Either rule is enough to catch the match. CheckSpan is virtual and is asked only when the
  // position rules let the match through, so a subclass changes the outcome by overriding it
  // alone.
  return CheckPosition(m, candidate, buffer) || CheckSpan(m.start, m.positions, table);
}

bool ForeignRegionFilter::CheckPosition(const ForeignMatch& m, const DirectoryMatch& candidate,
                                        const AFBUF& buffer) const {
  const int n = m.positions;
  const bool foreignOption = lookupOptions.Get(Option::kForeignRegionFilter) != 0;
  // These cases are caught whatever the percentage: short matches, and any match once a state
  // candidate has been added.
  if ((!foreignOption && n <= 3) || (m.flags != 0 && n <= 5) || m.added > 0) return true;
  const int threshold = RegionLengthThreshold(n);
  // With such a ZIP Code in the buffer a match gets through only if every condition here holds;
  // the strength rules below are not reached.
  if (buffer.zip_present != 0 && buffer.zip_all_zero == 0 && buffer.zip_prefix_001 == 0) {
    return !(foreignOption && m.tokenIndex == 0 && m.start < m.tokenPosition && m.percentage >= threshold && n > 3);
  }
  // This test must precede the 75 percent one: a match of 4 positions at 80 percent is below its
  // bar of 83 and is caught, though it is above 75.
  if (m.percentage < threshold) return true;
  if (m.percentage >= 75) return false;
  if (candidate.status == 1) return true;
  const int wildcardSpans = candidate.callerWords[0];
  // Status 1 has already returned, so a match of fewer than 8 positions gets through here only
  // with status 0 and at most one wildcard span.
  if (n < 8) return candidate.status != 0 || wildcardSpans > 1;
  return wildcardSpans > AllowedWildcardSpans(n);
}

bool ForeignRegionFilter::CheckSpan(int start, int positions, const InputTextTable& table) const {
  if (start < 0 || start >= table.positionCount) return false;
  const int g = table.WordAt(start);
  const int f = table.GroupStart(g);
  const int m = table.GroupLength(g);
  // With a group from 10 of length 12 and a match of 5 positions from 13, 3 positions lie before
  // it and 4 after, so it is embedded.
  return start - f > 2 && (f + m) - (start + positions) > 2;
}

// Being embedded does not count here, so the position rules alone decide.
bool CanadaRegionFilter::CheckSpan(int, int, const InputTextTable&) const { return false; }

bool GreeceRegionFilter::CheckSpan(int start, int positions, const InputTextTable& table) const {
  if (ForeignRegionFilter::CheckSpan(start, positions, table)) return true;
  // A match that is not embedded must also have a neighbour just above its start that can be read
  // as C; without one it is caught.
  const int next = start + 1;
  if (next < 0 || next >= table.positionCount) return true;
  return !table.CanReadAs(next, 'C', true);
}

// Whatever the position rules let through is caught here, so Accept is true for every match of
// this type.
bool MexicoStrictRegionFilter::CheckSpan(int, int, const InputTextTable&) const { return true; }

bool PeruRegionFilter::CheckSpan(int start, int positions, const InputTextTable& table) const {
  // From 8 positions on, an embedded match is let through.
  return positions < 8 && ForeignRegionFilter::CheckSpan(start, positions, table);
}
