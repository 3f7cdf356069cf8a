// The foreign-region finders.
#include "control/foreign_region_finder.h"

#include <cstdlib>
#include <new>

#include "control/foreign_region_filter.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "lookup/input_text_table.h"

namespace {

constexpr int kMostFinderPasses = 4;
constexpr std::int32_t kRegionQueryKind = 1;
constexpr std::int32_t kRegionQueryMode = 102;

bool IsCodeLike(const WordAlternative& w) { return w.kind >= 7 && w.kind <= 9; }

// The first position of word index in the group, -1 when there is none.
int WordStart(const WordGroup& group, int index) {
  // Both bounds are needed: the group's count says which words exist, kMaxGroupWords how many the
  // array is indexed for.
  if (index < 0 || index >= group.wordCount || index >= kMaxGroupWords) return -1;
  return group.words[static_cast<std::size_t>(index)].first;
}

// Six points a position are the full score: 30 points over 6 positions give 3000 / 36 = 83. A
// match without positions gets 0, which also avoids dividing by zero.
int RegionPercentage(const DirectoryMatch& m) { return m.keyIndex > 0 ? m.score * 100 / (m.keyIndex * 6) : 0; }

}  // namespace

// The RegionSearch is copied, but the step, table, names and query it points to are not, so they
// must outlive the finder.
ForeignRegionFinder::ForeignRegionFinder(const RegionSearch& search, int lowType, int highType)
    : search_(search), lowType_(lowType), highType_(highType) {}

std::unique_ptr<ForeignRegionFinder> ForeignRegionFinder::Create(int regionType, const RegionSearch& search) {
  if (regionType == 1) return std::unique_ptr<ForeignRegionFinder>(new (std::nothrow) CanadaRegionFinder(search));
  switch (regionType) {
    case 110:
    case 120:
    case 130:
    case 140:
    case 160: {
      const RegionTypeRange range = FinderTypeRange(regionType);
      return std::unique_ptr<ForeignRegionFinder>(new (std::nothrow)
                                                      ForeignRegionFinder(search, range.lowType, range.highType));
    }
    default:
      // Null is an ordinary answer here, so the caller has to test for it.
      return nullptr;
  }
}

// Goes on word by word until one search yields an accepted region; all accepted regions of that
// search are kept. The list must come in empty, otherwise nothing is searched.
void ForeignRegionFinder::Collect(int start, std::vector<RegionMatch>& out) {
  const InputTextTable& table = *search_.table;
  int a = start;
  for (int pass = 0; pass < kMostFinderPasses && out.empty(); ++pass) {
    if (a < 0 || a >= table.positionCount) return;
    // The next word of the same group comes first. When there is none, StartPosition picks the
    // place in the next group, which lets a subclass skip words there or end the walk with -1.
    int c = table.NextAlternativeStart(a);
    if (c < 0) {
      const int next = table.NextGroupStart(a);
      if (next < 0) return;
      c = StartPosition(next);
      if (c < 0) return;
    }
    std::int32_t found = 0;
    IndexList& query = *search_.query;
    // Each search reuses the same query and its matches, so a region kept has to carry its own
    // copy of the match. A failed search does not end the walk; the next word is tried.
    if (query.SearchDirectoryForSpan(&found, kRegionQueryKind, kRegionQueryMode, c, 1, 1, *search_.step, table, nullptr,
                                     0, search_.names, nullptr) == 0) {
      for (std::int32_t i = 0; i < found && i < query.capacity; ++i) {
        const DirectoryMatch& m = query.matches[static_cast<std::size_t>(i)];
        const std::int32_t code = m.groupNumber;
        // Codes below the first foreign one are ordinary states. They go before the subtraction,
        // which would otherwise give a negative region number.
        if (code < search_.firstForeignCode || m.keyIndex < 1) continue;
        const std::int32_t type = DirectoryImageAccessors::GetRegionKind(code - search_.firstForeignCode);
        const int percentage = RegionPercentage(m);
        if (percentage < RegionLengthThreshold(m.keyIndex) || type < lowType_ || type > highType_) continue;
        out.push_back({percentage, code, type, m});
      }
    }
    a = c;
  }
}

std::int32_t ForeignRegionFinder::FindOne(int start, std::int32_t defaultCode) {
  std::vector<RegionMatch> found;
  Collect(start, found);
  // Two or more regions are ambiguous and give the default, just as none does.
  return found.size() == 1 ? found.front().code : defaultCode;
}

CanadaRegionFinder::CanadaRegionFinder(const RegionSearch& search)
    : ForeignRegionFinder(search, FinderTypeRange(1).lowType, FinderTypeRange(1).highType) {}

int CanadaRegionFinder::StartPosition(int position) const {
  const InputTextTable& table = *search_.table;
  if (position < 0 || position >= table.positionCount) return -1;
  const WordGroup& group = *table.GroupAt(position);
  // Looks at neighbouring words in pairs, from the word at the position on. Two code-like words of
  // three characters, as words 0 and 1, give the start of word 2; one of six characters as word 0
  // gives the start of word 1. If no word follows, WordStart gives -1 and the collection ends.
  const int first = table.PositionEntry(position)->word;
  int remembered = first;
  for (int k = first + 1; k < group.wordCount && k < kMaxGroupWords; ++k) {
    const WordAlternative& previous = group.words[static_cast<std::size_t>(k - 1)];
    const WordAlternative& current = group.words[static_cast<std::size_t>(k)];
    if (previous.length == 3 && IsCodeLike(previous)) {
      if (current.length == 3 && IsCodeLike(current)) return WordStart(group, k + 1);
      remembered = k;
    } else if (previous.length == 6 && IsCodeLike(previous)) {
      return WordStart(group, remembered + 1);
    }
  }
  return WordStart(group, remembered);
}

std::int32_t CanadaRegionFinder::Choose(int start, std::int32_t defaultCode) {
  // Only the first two regions are weighed, in the order the search delivered them.
  std::vector<RegionMatch> found;
  Collect(start, found);
  if (found.empty()) return defaultCode;
  if (found.size() == 1) return found.front().code;
  const RegionMatch& f = found[0];
  const RegionMatch& s = found[1];
  // A whole first match gives way only to a second that is at least four positions longer, reaches
  // 85 percent and is a sub-region of the first.
  if ((f.match.flags & kMatchWhole) != 0) {
    const bool takeSecond =
        s.match.keyIndex > f.match.keyIndex + 3 && s.percentage > 84 && IsSubRegion(s.type, f.type);
    return takeSecond ? s.code : f.code;
  }
  // A lead of 11 points decides: 80 against 69 takes the better one, while 80 against 70 goes on
  // to the sub-region tests.
  if (std::abs(f.percentage - s.percentage) >= 11) return f.percentage > s.percentage ? f.code : s.code;
  if (IsSubRegion(f.type, s.type)) return f.code;
  if (IsSubRegion(s.type, f.type)) return s.code;
  return defaultCode;
}
