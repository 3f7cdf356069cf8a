/*
 * Holds a NUL-ended text in an array that is replaced when a new text does not fit and never
 * shrinks. Replacing the array makes pointers taken earlier from Text() invalid.
 */
#include "support/text_buffer.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr std::size_t kFirstCapacity = 100;

}  // namespace

TextBuffer::TextBuffer(const char* text) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  // "ABC" gets 4 bytes, an empty text 100.
  capacity_ = length == 0 ? kFirstCapacity : length + 1;
  text_ = std::make_unique<char[]>(capacity_);
  if (length > 0) std::memcpy(text_.get(), text, length);
  length_ = length;
  text_[length_] = '\0';
}

void TextBuffer::Assign(const TextBuffer& other) {
  if (&other == this) return;
  Assign(other.Text());
}

void TextBuffer::Assign(const char* text) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  // Equal is already too long, as the NUL needs a byte: with capacity 100, 99 characters fit and
  // 100 take a new array of 101.
  if (length >= capacity_) {
    // The text may lie inside the old array: copy it before that goes.
    auto bigger = std::make_unique<char[]>(length + 1);
    std::memcpy(bigger.get(), text, length);
    text_ = std::move(bigger);
    capacity_ = length + 1;
  } else if (length > 0) {
    // The text may be a part of this same array, so the ranges may overlap.
    std::memmove(text_.get(), text, length);
  }
  length_ = length;
  text_[length_] = '\0';
}

void TextBuffer::Append(const char* text) {
  const std::size_t added = text == nullptr ? 0 : std::strlen(text);
  if (added == 0) return;
  const std::size_t newLength = length_ + added;
  if (newLength >= capacity_) {
    auto bigger = std::make_unique<char[]>(newLength + 1);
    std::memcpy(bigger.get(), text_.get(), length_);
    std::memcpy(bigger.get() + length_, text, added);
    // The old array goes only now, after both copies, because the added text may lie in it.
    text_ = std::move(bigger);
    capacity_ = newLength + 1;
  } else {
    std::memmove(text_.get() + length_, text, added);
  }
  length_ = newLength;
  text_[length_] = '\0';
}

bool TextBuffer::Contains(const char* pattern) const {
  return pattern != nullptr && std::strstr(text_.get(), pattern) != nullptr;
}
