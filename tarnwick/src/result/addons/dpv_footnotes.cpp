/*
 * Keeps footnote codes in a list that is sorted only when it is read. Adding or clearing sets
 * changed_, and the next call of Next then sorts and starts over, while FirstCodes picks the
 * leading codes without touching the list.
 */
#include "result/addons/dpv_footnotes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace dpv {

Footnotes& Footnotes::operator=(const Footnotes& other) {
  if (this != &other) {
    codes_ = other.codes_;
    changed_ = other.changed_;
    next_ = 0;
  }
  return *this;
}

// next_ is an index into the sorted list, so each call walks from the front.
bool Footnotes::Next(std::string& code) {
  if (changed_) {
    codes_.sort();
    changed_ = false;
    next_ = 0;
  }
  if (next_ >= codes_.size()) {
    code = "  ";
    return false;
  }
  code = *std::next(codes_.begin(), static_cast<std::ptrdiff_t>(next_++));
  return true;
}

std::size_t Footnotes::FirstCodes(std::span<const std::string*> out) const {
  std::size_t count = 0;
  for (const std::string& code : codes_) {
    if (!changed_) {
      if (count == out.size()) break;
      out[count++] = &code;
      continue;
    }
    // The smallest codes so far, in order: a code goes after those not
    // greater, the greatest falls out when the room is full.
    const auto end = out.begin() + static_cast<std::ptrdiff_t>(count);
    const auto at = std::upper_bound(out.begin(), end, &code,
                                     [](const std::string* a, const std::string* b) { return *a < *b; });
    // With room for two, C, A, B ends as A, B: C falls out when B arrives.
    if (at == out.end()) continue;
    if (count < out.size()) ++count;
    std::move_backward(at, out.begin() + static_cast<std::ptrdiff_t>(count) - 1, out.begin() + static_cast<std::ptrdiff_t>(count));
    *at = &code;
  }
  return count;
}

void Footnotes::Add(std::string_view code) {
  codes_.emplace_back(code);
  changed_ = true;
}

void Footnotes::Clear() {
  codes_.clear();
  changed_ = true;
}

void Footnotes::Remove(std::string_view code) {
  // Taking entries out cannot upset the order, so the changed flag stays as it was.
  codes_.remove_if([code](const std::string& entry) { return entry == code; });
}

void Footnotes::Replace(std::string_view oldCode, std::string_view newCode) {
  Remove(oldCode);
  Add(newCode);
}

}  // namespace dpv
