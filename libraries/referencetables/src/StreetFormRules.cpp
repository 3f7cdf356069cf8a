// Rows of one ZIP Code that share a full form: one short form among them,
// and ranges that no primary number selects twice. The rows are taken in
// file order, so the line refused is the first that breaks a rule.

#include "StreetFormRules.h"

#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace AddressMatching::MatchingLogic {

namespace {

auto FullFormOf(const CStreetAbbreviationRow& r) {
  return std::tie(r.FullPredirectional, r.FullName, r.FullSuffix, r.FullPostdirectional);
}

auto ShortFormOf(const CStreetAbbreviationRow& r) {
  return std::tie(r.ShortPredirectional, r.ShortName, r.ShortSuffix, r.ShortPostdirectional);
}

int BoundOf(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The first and last numbers of one parity (0 even, 1 odd) that a ranged
// row admits; none when it admits no such number.
std::optional<std::pair<int, int>> SpanOf(const CStreetAbbreviationRow& r, int parity) {
  const char code = r.OddEvenCode.front();
  if ((code == 'E' && parity == 1) || (code == 'O' && parity == 0)) return {};
  int first = BoundOf(r.LowPrimary);
  int last = BoundOf(r.HighPrimary);
  if (first % 2 != parity) ++first;
  if (last % 2 != parity) --last;
  if (first > last) return {};
  return std::make_pair(first, last);
}

// What the rows so far hold of one street: its first row, whether a row
// without a range holds every number, and per parity the spans taken (by
// first number: last number and row), which never meet.
struct StreetSoFar {
  std::size_t firstRow = 0;
  bool everyNumber = false;
  std::map<int, std::pair<int, std::size_t>> spans[2];
};

// The row that already holds a number of the span, if any.
std::optional<std::size_t> TakenBy(const std::map<int, std::pair<int, std::size_t>>& spans, std::pair<int, int> span) {
  const auto after = spans.upper_bound(span.first);
  if (after != spans.end() && after->first <= span.second) return after->second.second;
  if (after != spans.begin() && std::prev(after)->second.first >= span.first) return std::prev(after)->second.second;
  return {};
}

class StreetRules {
 public:
  StreetRules(const std::vector<CStreetAbbreviationRow>& rows, CTableFileError& error) : rows_(rows), error_(error) {}

  // Whether the row keeps the rules with the rows before it.
  bool Keeps(std::size_t row) {
    const CStreetAbbreviationRow& r = rows_[row];
    if (row > 0 && rows_[row - 1].ZipCode != r.ZipCode) streets_.clear();
    const auto [at, fresh] = streets_.try_emplace(FullFormOf(r));
    StreetSoFar& street = at->second;
    if (fresh) street.firstRow = row;
    if (!fresh && ShortFormOf(r) != ShortFormOf(rows_[street.firstRow])) {
      return Fail(row, "a second short form of the street of line " + std::to_string(street.firstRow + 1));
    }
    if (!fresh && (street.everyNumber || r.LowPrimary.empty())) return Shared(row, street.firstRow);
    if (r.LowPrimary.empty()) {
      street.everyNumber = true;
      return true;
    }
    for (int parity : {0, 1}) {
      const auto span = SpanOf(r, parity);
      if (!span) continue;
      if (const auto other = TakenBy(street.spans[parity], *span)) return Shared(row, *other);
      street.spans[parity].emplace(span->first, std::make_pair(span->second, row));
    }
    return true;
  }

 private:
  bool Fail(std::size_t row, const std::string& reason) {
    error_ = {row + 1, reason};
    return false;
  }
  // A row that a primary number selects as well as an earlier one.
  bool Shared(std::size_t row, std::size_t earlier) {
    const std::string line = std::to_string(earlier + 1);
    return Fail(row, rows_[row] == rows_[earlier] ? "repeats line " + line : "shares primary numbers with line " + line);
  }

  using FullForm = decltype(FullFormOf(std::declval<const CStreetAbbreviationRow&>()));
  const std::vector<CStreetAbbreviationRow>& rows_;
  CTableFileError& error_;
  std::map<FullForm, StreetSoFar> streets_;
};

}  // namespace

bool CheckStreetFormsOfEachZip(const std::vector<CStreetAbbreviationRow>& rows, CTableFileError& error) {
  StreetRules rules(rows, error);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (!rules.Keeps(row)) return false;
  }
  return true;
}

}  // namespace AddressMatching::MatchingLogic
