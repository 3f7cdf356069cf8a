#pragma once
// The ordered DPV footnote codes of one lookup, each two characters, with
// a flag telling that the list changed since it was last read in order.

#include <list>
#include <string>
#include <string_view>

namespace dpv {

class Footnotes {
 public:
  // Appends the code; sets the changed flag.
  void Add(std::string_view code);
  // Empties the list; sets the changed flag.
  void Clear();
  // Takes out every entry equal to the code.
  void Remove(std::string_view code);
  // Takes out every entry equal to oldCode, appends newCode; sets the flag.
  void Replace(std::string_view oldCode, std::string_view newCode);

  const std::list<std::string>& Codes() const { return codes_; }
  bool Changed() const { return changed_; }
  // Marks the list as read in order.
  void MarkRead() { changed_ = false; }

 private:
  std::list<std::string> codes_;
  bool changed_ = false;
};

}  // namespace dpv
