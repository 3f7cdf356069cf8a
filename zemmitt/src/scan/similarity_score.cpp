#include "scan/similarity_score.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace zemmitt {

namespace similarity_score_detail {

constexpr std::int32_t kChangeCost = 2;
constexpr std::int32_t kAddOrDropCost = 3;

struct NumberedRoad {
  std::string_view words;
};

constexpr NumberedRoad kNumberedRoads[] = {{"COUNTY RD"}, {"COUNTY HIGHWAY"}, {"STATE RD"}, {"STATE HIGHWAY"}};

bool IsNumberedRoad(std::string_view text) {
  return std::any_of(std::begin(kNumberedRoads), std::end(kNumberedRoads), [text](const NumberedRoad& road) {
    return text.size() > road.words.size() && text.find(road.words) != std::string_view::npos;
  });
}

std::string_view Scored(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, SIMILARITY_TEXT_MAX));
}

// The weighted edit distance, one row of the distance table at a time: rows
// follow the characters of second, columns those of first. Each row takes
// the better of the diagonal and the entry above first, for all columns at
// once, and then the entries to the left, which depend on each other.
std::int32_t Distance(std::string_view first, std::string_view second) {
  std::array<std::int32_t, SIMILARITY_TEXT_MAX + 1> rows[2];
  std::int32_t* row = rows[0].data();
  std::int32_t* next = rows[1].data();
  const std::size_t columns = first.size();
  for (std::size_t j = 0; j <= columns; ++j) row[j] = static_cast<std::int32_t>(j) * kAddOrDropCost;
  for (std::size_t i = 1; i <= second.size(); ++i) {
    const char c = second[i - 1];
    next[0] = static_cast<std::int32_t>(i) * kAddOrDropCost;
    for (std::size_t j = 1; j <= columns; ++j) {
      next[j] = std::min(row[j - 1] + (c == first[j - 1] ? 0 : kChangeCost), row[j] + kAddOrDropCost);
    }
    for (std::size_t j = 1; j <= columns; ++j) next[j] = std::min(next[j], next[j - 1] + kAddOrDropCost);
    std::swap(row, next);
  }
  return row[columns];
}

}  // namespace similarity_score_detail

int similarity_score(const char* first, const char* second) {
  const std::string_view a = similarity_score_detail::Scored(first);
  const std::string_view b = similarity_score_detail::Scored(second);
  if (a == b) return 100;
  if (similarity_score_detail::IsNumberedRoad(b)) return 0;
  const auto a_length = static_cast<std::int32_t>(a.size());
  const auto b_length = static_cast<std::int32_t>(b.size());
  const std::int32_t worst = similarity_score_detail::kAddOrDropCost * std::abs(a_length - b_length) +
                             similarity_score_detail::kChangeCost * std::min(a_length, b_length);
  return 100 - similarity_score_detail::Distance(a, b) * 100 / worst;
}

}  // namespace zemmitt
