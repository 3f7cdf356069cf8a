// Rows of one ZIP Code that share a full form: one short form among them,
// and ranges that no primary number selects twice.

#include "StreetFormRules.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <tuple>

namespace AddressMatching::MatchingLogic {

namespace {

auto FullFormOf(const CStreetAbbreviationRow& r) {
  return std::tie(r.ZipCode, r.FullPredirectional, r.FullName, r.FullSuffix, r.FullPostdirectional);
}

auto ShortFormOf(const CStreetAbbreviationRow& r) {
  return std::tie(r.ShortPredirectional, r.ShortName, r.ShortSuffix, r.ShortPostdirectional);
}

int BoundOf(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The numbers of one parity (0 even, 1 odd) that a ranged row admits, as
// the first and last of them; none when the row admits no such number.
struct ParitySpan {
  int first = 0;
  int last = 0;
  std::size_t row = 0;
};

std::optional<ParitySpan> SpanOf(const CStreetAbbreviationRow& r, int parity, std::size_t row) {
  const char code = r.OddEvenCode.front();
  if ((code == 'E' && parity == 1) || (code == 'O' && parity == 0)) return {};
  int first = BoundOf(r.LowPrimary);
  int last = BoundOf(r.HighPrimary);
  if (first % 2 != parity) ++first;
  if (last % 2 != parity) --last;
  if (first > last) return {};
  return ParitySpan{first, last, row};
}

// The earliest line found so far that breaks a rule.
class EarliestBreak {
 public:
  explicit EarliestBreak(const std::vector<CStreetAbbreviationRow>& rows) : rows_(rows) {}

  void Note(std::size_t later, const std::string& reason) {
    if (!line_ || later + 1 < *line_) {
      line_ = later + 1;
      reason_ = reason;
    }
  }
  // Two rows that a primary number may both select.
  void NoteShared(std::size_t a, std::size_t b) {
    const std::size_t earlier = std::min(a, b), later = std::max(a, b);
    const std::string line = std::to_string(earlier + 1);
    Note(later, rows_[a] == rows_[b] ? "repeats line " + line : "shares primary numbers with line " + line);
  }
  bool Report(CTableFileError& error) const {
    if (!line_) return true;
    error = {*line_, reason_};
    return false;
  }

 private:
  const std::vector<CStreetAbbreviationRow>& rows_;
  std::optional<std::size_t> line_;
  std::string reason_;
};

// One street's rows (in file order): the short form of the first holds for
// all, a row without a range stands alone, and the ranges of each parity
// do not meet.
void CheckStreet(const std::vector<CStreetAbbreviationRow>& rows, std::span<const std::size_t> street,
                 EarliestBreak& found) {
  const std::size_t first = street.front();
  for (std::size_t row : street) {
    if (ShortFormOf(rows[row]) != ShortFormOf(rows[first])) {
      found.Note(row, "a second short form of the street of line " + std::to_string(first + 1));
      break;
    }
  }
  for (std::size_t row : street) {
    if (rows[row].LowPrimary.empty()) {
      found.NoteShared(row, row == first ? street[1] : first);
      break;
    }
  }
  for (int parity : {0, 1}) {
    std::vector<ParitySpan> spans;
    for (std::size_t row : street) {
      if (rows[row].LowPrimary.empty()) continue;
      if (const auto span = SpanOf(rows[row], parity, row)) spans.push_back(*span);
    }
    std::sort(spans.begin(), spans.end(), [](const ParitySpan& a, const ParitySpan& b) { return a.first < b.first; });
    for (std::size_t k = 1, reach = 0; k < spans.size(); ++k) {
      if (spans[k].first <= spans[reach].last) found.NoteShared(spans[k].row, spans[reach].row);
      if (spans[k].last > spans[reach].last) reach = k;
    }
  }
}

}  // namespace

bool CheckStreetFormsOfEachZip(const std::vector<CStreetAbbreviationRow>& rows, CTableFileError& error) {
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return FullFormOf(rows[a]) < FullFormOf(rows[b]); });
  EarliestBreak found(rows);
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    while (end < order.size() && FullFormOf(rows[order[end]]) == FullFormOf(rows[order[begin]])) ++end;
    if (end - begin > 1) CheckStreet(rows, std::span(order).subspan(begin, end - begin), found);
    begin = end;
  }
  return found.Report(error);
}

}  // namespace AddressMatching::MatchingLogic
