/*
 * Wraps a std::string and raises a dx::Exception for null texts and for lengths beyond the end.
 * Both append operators end in Insert, which copies the incoming bytes before it changes the text.
 * Format measures, writes to a buffer of its own and only then replaces the text.
 */
#include "support/dx_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/exception.h"

namespace dx {

namespace {

constexpr const char* kStringSource = "msc_string";

// The caller passes its own __LINE__, so the exception names the line of the failed check and not
// this helper.
[[noreturn]] void RaiseNullText(const char* function, int line) {
  throw Exception(kParameterAssertionFailed, "Parameter assertion failed: thePtr", function, kStringSource, line,
                  kReasonParameter, kLevelError);
}

}  // namespace

String::String(char c) : text_(1, c) {}

String::String(const char* text) {
  if (text == nullptr) RaiseNullText("String::String", __LINE__);
  text_ = text;
}

String& String::operator=(const char* text) {
  if (text == nullptr) RaiseNullText("String::operator=", __LINE__);
  // The copy is complete before the old text goes, so the source may point into this string's own
  // buffer.
  text_ = std::string(text);
  return *this;
}

// Passing the length keeps NUL bytes inside the other text, whereas the C text overload stops at
// the first one.
String& String::operator+=(const String& other) { return Insert(other.Data(), other.Length()); }

String& String::operator+=(const char* text) {
  if (text == nullptr) RaiseNullText("String::Insert", __LINE__);
  return Insert(text, static_cast<std::uint32_t>(std::strlen(text)));
}

String& String::Insert(const char* text, std::uint32_t count, std::uint32_t position) {
  // Tested before the null check, so a null text with count 0 is accepted and changes nothing.
  if (count == 0) return *this;
  if (text == nullptr) RaiseNullText("String::Insert", __LINE__);
  // The bytes may lie inside this string's own buffer, which the insertion
  // moves: take them first.
  const std::string part(text, count);
  // Positions past the end must not reach std::string::insert, which throws std::out_of_range for
  // them.
  if (position == kEnd || position >= text_.size()) {
    text_ += part;
  } else {
    text_.insert(position, part);
  }
  return *this;
}

int String::Find(char c, std::uint32_t start) const {
  if (start >= text_.size()) return -1;
  const auto at = text_.find(c, start);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

String& String::Format(const char* format, ...) {
  if (format == nullptr) RaiseNullText("String::Format", __LINE__);
  va_list args;
  va_start(args, format);
  va_list measure;
  // The measuring pass uses up its argument list, so the second pass needs a list of its own.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length >= 0) {
    // The measured length leaves out the NUL that vsnprintf writes: 42 under "%d" measures 2,
    // takes a buffer of 3 and assigns 2 characters.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text_.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(args);
  return *this;
}

void String::SetLength(std::uint32_t n) {
  if (n > text_.size()) {
    throw Exception(kAssertionFailed, "Assertion failed: d_RefCounted->d_size >= theLen + 1", "String::SetLength",
                    kStringSource, __LINE__, kReasonAssertion, kLevelError);
  }
  text_.resize(n);
}

}  // namespace dx
