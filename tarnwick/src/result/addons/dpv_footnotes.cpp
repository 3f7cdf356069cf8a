#include "result/addons/dpv_footnotes.h"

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

void Footnotes::Add(std::string_view code) {
  codes_.emplace_back(code);
  changed_ = true;
}

void Footnotes::Clear() {
  codes_.clear();
  changed_ = true;
}

void Footnotes::Remove(std::string_view code) {
  codes_.remove_if([code](const std::string& entry) { return entry == code; });
}

void Footnotes::Replace(std::string_view oldCode, std::string_view newCode) {
  Remove(oldCode);
  Add(newCode);
}

}  // namespace dpv
