/*
 * Scores how alike two texts are, from 0 to 100. Both are cut to SIMILARITY_TEXT_MAX characters,
 * then their weighted edit distance is set against the largest distance their lengths allow. The
 * arguments are not interchangeable, because only the second is tested for a numbered road.
 */
#include "app/similarity_score.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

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
    // The text must be longer than the words: "COUNTY RD 12" counts, "COUNTY RD" alone does not.
    return text.size() > road.words.size() && text.find(road.words) != std::string_view::npos;
  });
}

std::string_view Scored(const char* text) {
  return text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, SIMILARITY_TEXT_MAX));
}

// The weighted edit distance, one row of the distance table at a time: rows
// follow the characters of second, columns those of first.
std::int32_t Distance(std::string_view first, std::string_view second) {
  // Fits because Scored has cut both texts to the maximum.
  std::array<std::int32_t, SIMILARITY_TEXT_MAX + 1> row;
  for (std::size_t j = 0; j <= first.size(); ++j) row[j] = static_cast<std::int32_t>(j) * kAddOrDropCost;
  for (std::size_t i = 1; i <= second.size(); ++i) {
    std::int32_t diagonal = row[0];
    row[0] = static_cast<std::int32_t>(i) * kAddOrDropCost;
    for (std::size_t j = 1; j <= first.size(); ++j) {
      // Still the previous row's value; it becomes the diagonal of the next column.
      const std::int32_t above = row[j];
      const std::int32_t change = diagonal + (second[i - 1] == first[j - 1] ? 0 : kChangeCost);
      row[j] = std::min({change, row[j - 1] + kAddOrDropCost, above + kAddOrDropCost});
      diagonal = above;
    }
  }
  return row[first.size()];
}

}  // namespace similarity_score_detail

namespace ssd = similarity_score_detail;

int similarity_score(const char* first, const char* second) {
  const std::string_view a = ssd::Scored(first);
  const std::string_view b = ssd::Scored(second);
  // Also catches two empty texts, which would make worst zero below.
  if (a == b) return 100;
  if (ssd::IsNumberedRoad(b)) return 0;
  const auto a_length = static_cast<std::int32_t>(a.size());
  const auto b_length = static_cast<std::int32_t>(b.size());
  const std::int32_t worst =
      ssd::kAddOrDropCost * std::abs(a_length - b_length) + ssd::kChangeCost * std::min(a_length, b_length);
  // "MAIN" and "MAINE": distance 3, worst 3 + 8 = 11, 300 / 11 = 27, score 73.
  return 100 - ssd::Distance(a, b) * 100 / worst;
}

}  // namespace zemmitt
