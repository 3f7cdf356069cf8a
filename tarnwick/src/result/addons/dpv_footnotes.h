#pragma once
// The ordered DPV footnote codes of one lookup, each two characters, with
// a flag telling that the list changed since it was last read in order.

#include <cstddef>
#include <list>
#include <span>
#include <string>
#include <string_view>

namespace dpv {

class Footnotes {
 public:
  Footnotes() = default;
  // A copy keeps the codes and the flag; its reading starts at its first
  // code.
  Footnotes(const Footnotes& other) : codes_(other.codes_), changed_(other.changed_) {}
  Footnotes& operator=(const Footnotes& other);
  ~Footnotes() = default;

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
  // The codes in ascending order (bytes compared unsigned, first character
  // first): a changed list is sorted and read again from its first code,
  // else the code after the last one read. At the end code becomes two
  // blanks and the answer is false.
  bool Next(std::string& code);
  // The codes a copy of the list reads first with Next, at most out.size()
  // of them, without copying or sorting the list; answers how many there
  // are. The entries stay valid until the list changes.
  std::size_t FirstCodes(std::span<const std::string*> out) const;

 private:
  std::list<std::string> codes_;
  bool changed_ = false;
  std::size_t next_ = 0;
};

}  // namespace dpv
