#include "datatypes/WordSimilarity.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "platform/ascii.h"
#include "platform/libexception.h"

namespace ascii = platform::ascii;

namespace AddressMatching::DataTypes {

int EditDistanceResult::Percentage() const {
  const int shorter = std::min(firstLength, secondLength);
  if (shorter == 0) return 100;
  return distance * 100 / shorter;
}

CEditDistance::CEditDistance(std::size_t step) : step_(std::max<std::size_t>(step, 1024)) {}

void CEditDistance::FreeMatrix() {
  matrix_.reset();
  allocated_ = 0;
}

EditDistanceResult CEditDistance::Compute(std::string_view first, std::string_view second, bool allowTransposition) {
  EditDistanceResult result;
  result.firstLength = static_cast<int>(first.size());
  result.secondLength = static_cast<int>(second.size());
  const std::size_t m = first.size();
  const std::size_t n = second.size();
  if (m == 0) {
    result.distance = static_cast<int>(n);
    return result;
  }
  if (n == 0) {
    result.distance = static_cast<int>(m);
    return result;
  }
  const std::size_t columns = n + 1;
  if ((m + 1) > std::numeric_limits<std::size_t>::max() / columns) platform::ThrowMemoryException();
  const std::size_t needed = (m + 1) * columns;
  if (allocated_ < needed) {
    const std::size_t steps = (needed - allocated_ + step_ - 1) / step_;
    const std::size_t cells = allocated_ + steps * step_;
    matrix_.reset();
    allocated_ = 0;
    matrix_.reset(new (std::nothrow) std::int32_t[cells]);
    if (!matrix_) platform::ThrowMemoryException();
    allocated_ = cells;
  }
  std::int32_t* d = matrix_.get();
  const auto at = [d, columns](std::size_t i, std::size_t j) -> std::int32_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i <= m; ++i) at(i, 0) = static_cast<std::int32_t>(i);
  for (std::size_t j = 0; j <= n; ++j) at(0, j) = static_cast<std::int32_t>(j);
  for (std::size_t i = 1; i <= m; ++i) {
    for (std::size_t j = 1; j <= n; ++j) {
      bool same = first[i - 1] == second[j - 1];
      if (!same && allowTransposition && i > 1 && j > 1) {
        same = first[i - 1] == second[j - 2] && second[j - 1] == first[i - 2];
      }
      if (same) {
        at(i, j) = std::min({at(i - 1, j - 1), at(i - 1, j) + 1, at(i, j - 1) + 1});
      } else {
        at(i, j) = std::min({at(i - 1, j - 1), at(i - 1, j), at(i, j - 1)}) + 1;
      }
    }
  }
  result.distance = at(m, n);
  return result;
}

bool IsAbbreviationOf(std::string_view word, std::string_view candidate) {
  if (word.empty() || candidate.empty() || word[0] != candidate[0]) return false;
  std::size_t next = 1;  // next unmatched character of the word
  for (std::size_t k = 1; k < candidate.size() && next < word.size(); ++k) {
    if (candidate[k] == word[next]) ++next;
  }
  return next == word.size();
}

int WordSimilarityScore(std::string_view word, std::string_view candidate) {
  if (word.empty() || candidate.empty() || word[0] != candidate[0] || ascii::AnyDigit(word) || ascii::AnyDigit(candidate)) return 0;
  std::string copy(candidate);
  copy[0] = '_';  // used
  std::size_t p = 1;
  int score = 2;
  int matched = 1;
  for (std::size_t w = 1; w < word.size(); ++w) {
    const char c = word[w];
    const std::size_t q = p < copy.size() ? copy.find(c, p) : std::string::npos;
    if (q != std::string::npos) {
      copy[q] = '_';
      p = q;
      ++matched;
      score += 2;
      continue;
    }
    // One step back (or the current position) still counts half.
    if (p != 0) {
      std::size_t hit = std::string::npos;
      if (p < copy.size() && copy[p] == c) {
        hit = p;
      } else if (p - 1 != 0 && copy[p - 1] == c) {
        hit = p - 1;
      }
      if (hit != std::string::npos) {
        copy[hit] = '_';
        p = hit;
        ++matched;
        score += 1;
      }
    }
  }
  const int penalty = (static_cast<int>(candidate.size()) - matched) / 3;
  const float ratio = static_cast<float>(score - penalty) / static_cast<float>(2 * word.size());
  return static_cast<int>(ratio * 100.0f);
}

}  // namespace AddressMatching::DataTypes
