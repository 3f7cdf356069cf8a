#pragma once
// A growable text that always ends in a NUL. It keeps its array while a new
// text fits strictly below the capacity and otherwise takes an array of
// exactly the new length plus one; a buffer made from an empty or absent text
// starts with room for 100 bytes.

#include <cstddef>
#include <memory>

class TextBuffer {
 public:
  explicit TextBuffer(const char* text = nullptr);
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  void Assign(const TextBuffer& other);
  void Assign(const char* text);
  void Append(const char* text);
  bool Contains(const char* pattern) const;

  const char* Text() const { return text_.get(); }
  std::size_t Length() const { return length_; }
  std::size_t Capacity() const { return capacity_; }
  bool Empty() const { return length_ == 0; }

 private:
  std::unique_ptr<char[]> text_;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
};
