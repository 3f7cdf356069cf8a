#include "datatypes/WordSimilarity.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "platform/ascii.h"
#include "platform/libexception.h"

namespace ascii = platform::ascii;

namespace AddressMatching::DataTypes {

namespace {

// Whether the letter at position j of the second text counts as the first
// text's letter: equal to it, or, where swaps count, the pair before it
// swapped.
inline bool EditDistanceSameLetter(std::string_view second, std::size_t j, char letter, bool swaps, char before) {
  const char other = second[j - 1];
  return letter == other || (swaps && j > 1 && letter == second[j - 2] && other == before);
}

// One cell of the distance table from its diagonal, upper and left
// neighbours.
inline std::int32_t EditDistanceCell(bool same, std::int32_t diagonal, std::int32_t above, std::int32_t left) {
  const std::int32_t nearest = std::min(above, left);
  return same ? std::min(diagonal, nearest + 1) : std::min(diagonal, nearest) + 1;
}

// Texts of up to this many bytes take the bit-parallel computation.
constexpr std::size_t kBitParallelLength = 64;

// The same distance as the table for a first text of 1-64 bytes, one 64-bit
// word per column (Myers' bit-vector method in Hyyro's form): bit i of the
// vectors is row i + 1 of the column, and Pv/Mv mark the rows one above or
// one below the row before them. The method holds for any table of letters
// counted alike, so "alike" takes the swap rule as the table does: the
// letter of the second text and the one before it are the row's letter and
// the one before it, swapped.
// rowsOf holds the rows of each byte of the second text (0 for a byte the
// first text lacks); length is the first text's.
int BitParallelColumns(const std::uint64_t* rowsOf, std::size_t length, std::string_view second,
                       bool allowTransposition) {
  const std::uint64_t last = std::uint64_t{1} << (length - 1);
  std::uint64_t pv = ~std::uint64_t{0};
  std::uint64_t mv = 0;
  std::uint64_t previousRows = 0;
  int distance = static_cast<int>(length);
  for (const char c : second) {
    const std::uint64_t rows = rowsOf[static_cast<unsigned char>(c)];
    std::uint64_t alike = rows;
    // Row i swaps with column j when first[i] is second[j - 1] and first[i - 1]
    // is second[j]; row 1 and column 1 have nothing before them.
    if (allowTransposition) alike |= previousRows & (rows << 1);
    previousRows = rows;
    const std::uint64_t x = alike | mv;
    const std::uint64_t d0 = (((x & pv) + pv) ^ pv) | x;
    std::uint64_t ph = mv | ~(d0 | pv);
    std::uint64_t mh = d0 & pv;
    if ((ph & last) != 0) ++distance;
    if ((mh & last) != 0) --distance;
    ph = (ph << 1) | 1;
    mh <<= 1;
    pv = mh | ~(d0 | ph);
    mv = ph & d0;
  }
  return distance;
}

int BitParallelDistance(std::string_view first, std::string_view second, bool allowTransposition) {
  std::uint64_t rowsOf[256];
  for (const char c : second) rowsOf[static_cast<unsigned char>(c)] = 0;
  for (const char c : first) rowsOf[static_cast<unsigned char>(c)] = 0;
  for (std::size_t i = 0; i < first.size(); ++i) rowsOf[static_cast<unsigned char>(first[i])] |= std::uint64_t{1} << i;
  return BitParallelColumns(rowsOf, first.size(), second, allowTransposition);
}

}  // namespace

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
  if (m <= kBitParallelLength) {
    result.distance = BitParallelDistance(first, second, allowTransposition);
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
  for (std::size_t j = 0; j <= n; ++j) d[j] = static_cast<std::int32_t>(j);
  for (std::size_t i = 1; i <= m; ++i) {
    const std::int32_t* above = d + (i - 1) * columns;
    std::int32_t* row = d + i * columns;
    const char letter = first[i - 1];
    // A swap with the letter before counts from the second letter on.
    const bool swaps = allowTransposition && i > 1;
    const char before = i > 1 ? first[i - 2] : '\0';
    std::int32_t left = static_cast<std::int32_t>(i);
    row[0] = left;
    for (std::size_t j = 1; j <= n; ++j) {
      const bool same = EditDistanceSameLetter(second, j, letter, swaps, before);
      left = EditDistanceCell(same, above[j - 1], above[j], left);
      row[j] = left;
    }
  }
  result.distance = d[m * columns + n];
  return result;
}

// A lower bound of the distance from the letters alone: the larger of the
// number of letters of one text that the other lacks (counted with their
// repetitions). An insertion, deletion or replacement changes either count
// by at most one; a swap counted as one edit (with the step before it) too.
int CEditDistance::LetterCountBound(std::string_view first, std::string_view second) {
  std::int32_t balance[256] = {};
  for (const char c : first) ++balance[static_cast<unsigned char>(c)];
  for (const char c : second) --balance[static_cast<unsigned char>(c)];
  int surplus = 0;
  int shortage = 0;
  for (const char c : first) {
    std::int32_t& b = balance[static_cast<unsigned char>(c)];
    if (b > 0) surplus += b;
    if (b < 0) shortage -= b;
    b = 0;
  }
  for (const char c : second) {
    std::int32_t& b = balance[static_cast<unsigned char>(c)];
    if (b < 0) shortage -= b;
    b = 0;
  }
  return std::max(surplus, shortage);
}

CLetterCounts::CLetterCounts(std::string_view text) {
  for (const char c : text) {
    const std::size_t slot = ascii::IsUpper(c) ? static_cast<std::size_t>(c - 'A') : kOtherSlot;
    if (counts_[slot] != 0xFF) ++counts_[slot];
  }
}

CLetterCounts CLetterCounts::Least(const CLetterCounts& a, const CLetterCounts& b) {
  CLetterCounts least;
  for (std::size_t i = 0; i < kSlots; ++i) least.counts_[i] = std::min(a.counts_[i], b.counts_[i]);
  return least;
}

CLetterCounts CLetterCounts::Most(const CLetterCounts& a, const CLetterCounts& b) {
  CLetterCounts most;
  for (std::size_t i = 0; i < kSlots; ++i) most.counts_[i] = std::max(a.counts_[i], b.counts_[i]);
  return most;
}

EditDistanceResult CEditDistance::ComputeWithin(std::string_view first, std::string_view second,
                                                bool allowTransposition, int limit) {
  // Two rows of this many cells live on the stack; longer texts take the
  // full computation.
  constexpr std::size_t kBandRowCells = 256;
  const std::size_t m = first.size();
  const std::size_t n = second.size();
  if (limit < 0 || n + 1 > kBandRowCells || m + 1 > kBandRowCells) {
    EditDistanceResult full = Compute(first, second, allowTransposition);
    if (limit >= 0) full.distance = std::min(full.distance, limit + 1);
    return full;
  }
  EditDistanceResult result;
  result.firstLength = static_cast<int>(m);
  result.secondLength = static_cast<int>(n);
  // Every insertion and deletion costs one edit: a cell off the diagonal by
  // more than limit, and so every pair whose lengths differ by more, is
  // above limit.
  const std::int32_t cap = limit + 1;
  const std::size_t band = static_cast<std::size_t>(limit);
  if ((m > n ? m - n : n - m) > band) {
    result.distance = cap;
    return result;
  }
  if (m == 0 || n == 0) {
    result.distance = static_cast<int>(m + n);
    return result;
  }
  if (m <= kBitParallelLength) {
    result.distance = std::min(BitParallelDistance(first, second, allowTransposition), cap);
    return result;
  }
  if (LetterCountBound(first, second) > limit) {
    result.distance = cap;
    return result;
  }
  std::int32_t rows[2][kBandRowCells];
  std::int32_t* previous = rows[0];
  std::int32_t* current = rows[1];
  for (std::size_t j = 0; j <= n; ++j) previous[j] = std::min(static_cast<std::int32_t>(j), cap);
  for (std::size_t i = 1; i <= m; ++i) {
    const std::size_t low = i > band ? i - band : 1;
    const std::size_t high = std::min(n, i + band);
    current[0] = std::min(static_cast<std::int32_t>(i), cap);
    current[low - 1] = low > 1 ? cap : current[0];
    std::int32_t rowLowest = current[0];
    const char letter = first[i - 1];
    const bool swaps = allowTransposition && i > 1;
    const char before = i > 1 ? first[i - 2] : '\0';
    for (std::size_t j = low; j <= high; ++j) {
      const bool same = EditDistanceSameLetter(second, j, letter, swaps, before);
      const std::int32_t cell = std::min(EditDistanceCell(same, previous[j - 1], previous[j], current[j - 1]), cap);
      current[j] = cell;
      rowLowest = std::min(rowLowest, cell);
    }
    if (high < n) current[high + 1] = cap;
    // No cell of a later row is below the lowest of this one.
    if (rowLowest >= cap) {
      result.distance = cap;
      return result;
    }
    std::swap(previous, current);
  }
  result.distance = previous[n];
  return result;
}

void CEditDistancePattern::Prepare(std::string_view first) {
  for (const char c : text_) rowsOf_[static_cast<unsigned char>(c)] = 0;
  text_.assign(first);
  length_ = first.size();
  if (!IsUsable()) return;
  for (std::size_t i = 0; i < length_; ++i) rowsOf_[static_cast<unsigned char>(first[i])] |= std::uint64_t{1} << i;
}

// The steps of ComputeWithin for a first text of 1 to 64 bytes: lengths
// further apart than the limit stop at once, an empty second text is all
// insertions, and otherwise the bit-parallel distance is cut at the limit.
EditDistanceResult CEditDistancePattern::Within(std::string_view second, bool allowTransposition, int limit) const {
  EditDistanceResult result;
  result.firstLength = static_cast<int>(length_);
  result.secondLength = static_cast<int>(second.size());
  const int cap = limit + 1;
  if (std::abs(result.firstLength - result.secondLength) > limit) {
    result.distance = cap;
  } else if (second.empty()) {
    result.distance = result.firstLength;
  } else {
    result.distance = std::min(BitParallelColumns(rowsOf_, length_, second, allowTransposition), cap);
  }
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
  // A working copy whose used letters become '_'; on the stack for words of
  // usual length.
  char local[64];
  std::string longCopy;
  char* letters = local;
  if (candidate.size() > sizeof(local)) {
    longCopy.assign(candidate);
    letters = longCopy.data();
  } else {
    candidate.copy(local, candidate.size());
  }
  const std::string_view copy(letters, candidate.size());
  letters[0] = '_';  // used
  std::size_t p = 1;
  int score = 2;
  int matched = 1;
  for (std::size_t w = 1; w < word.size(); ++w) {
    const char c = word[w];
    const std::size_t q = p < copy.size() ? copy.find(c, p) : std::string::npos;
    if (q != std::string::npos) {
      letters[q] = '_';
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
        letters[hit] = '_';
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

// WordSimilarityScore pairs each counted letter of the word with a letter of
// its own in the candidate, so at most min(word - lacking, candidate) letters
// count, the first among them. Each counts at most 2 points, and the penalty
// shrinks as more count: the best case is every possible letter counting
// forwards. The score's float division and truncation never give more than
// this quotient rounded up. Words with digits, which score 0, are not told
// apart here.
int WordSimilarityScoreBound(std::string_view word, std::string_view candidate, int lacking) {
  if (word.empty() || candidate.empty() || word[0] != candidate[0]) return 0;
  const int wordLength = static_cast<int>(word.size());
  const int candidateLength = static_cast<int>(candidate.size());
  const int counted = std::max(1, std::min(wordLength - std::max(lacking, 0), candidateLength));
  const int best = 2 * counted - (candidateLength - counted) / 3;
  if (best <= 0) return 0;
  return (100 * best + 2 * wordLength - 1) / (2 * wordLength);
}

}  // namespace AddressMatching::DataTypes
