// The directory search of a span of the parsed input.
#include <algorithm>

#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "lookup/input_text_table.h"

namespace {

constexpr std::int32_t kSpanRequestKind = 2;
constexpr std::int32_t kLongestSpanKey = 256;
constexpr std::int32_t kPlainTextMatches = 32;
constexpr std::int32_t kRefused = 1;

}  // namespace

std::int32_t IndexList::SearchDirectoryForSpan(std::int32_t* found, std::int32_t rangeHigh, std::int32_t rangeLow,
                                               int position, std::int32_t argument, std::int32_t wholeGroups,
                                               DirectorySearchStep& step, const InputTextTable& table,
                                               const std::uint8_t* plainText, std::int32_t plainLength,
                                               std::span<const std::uint8_t> names,
                                               const DirectorySearchZipSource* extra) {
  // The position is checked before the table is indexed, so a refusal here leaves the request and
  // the result block as the last search left them.
  if (position < 0 || position >= std::min(table.positionCount, kMaxScanPositions)) return kRefused;
  const int k0 = table.positions[static_cast<std::size_t>(position)].packedIndex;
  const int k1 = table.SpanEndPackedIndex(position, wholeGroups >= 1);
  request.kind = kSpanRequestKind;
  // k1 is the index of the span's last byte, hence the 1 added: 10 to 14 is a key of 5 bytes.
  request.length = k1 - k0 + 1;
  request.rangeLow = rangeLow;
  request.rangeHigh = rangeHigh;
  request.text = table.packedText.data() + k0;
  resultBlock.argument = argument;
  // The request already holds the new key by now, but the result code and match count are still
  // those of the last search.
  if (argument == 0) return -1;
  // The key is searched whole or not at all: a longer one has no matches.
  if (request.length <= 0 || request.length > kLongestSpanKey || k0 + request.length > kInputTextSize) {
    resultBlock.matchCount = 0;
    return kRefused;
  }
  DirectorySearchCandidateList list;
  // The candidates are a view of the matches vector, so what the step writes there needs no
  // copying back.
  list.candidates = std::span<DirectoryMatch>(matches);
  list.names = names;
  DirectorySearchQuery query;
  query.key = request.text;
  query.keyLength = request.length;
  query.kind = request.kind;
  query.candidates = &list;
  resultBlock.resultCode = 0;
  resultBlock.matchCount = 0;
  const std::int32_t result =
      plainText != nullptr ? step.RunText(query, plainText, plainLength, kPlainTextMatches)
                           : step.Run(query, capacity, false, false, 0, extra);
  request.spanCount = query.spanCount;
  // The list may count more matches than there is room for: 40 counted with a capacity of 32 gives
  // 32.
  resultBlock.matchCount = std::min(list.count, capacity);
  if (result == 0 && resultBlock.resultCode == 0) {
    *found = resultBlock.matchCount;
    return 0;
  }
  // A failure of the step itself comes before the block's result code; the match count is updated
  // on this path too.
  return result != 0 ? result : resultBlock.resultCode;
}
