#pragma once
// The support library's string: a text with its length, always followed by a
// NUL, that the dynamic values and the dumps build their texts with. Each
// string holds its own text (a copy is a copy). Every failed check raises a
// dx::Exception and leaves the string unchanged.

#include <cstdint>
#include <string>

namespace dx {

class String {
 public:
  // The position that stands for the end of the text.
  static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

  String() = default;
  explicit String(char c);
  // A copy of the NUL-terminated text; a null text is a parameter error.
  explicit String(const char* text);
  String(const String&) = default;
  String& operator=(const String&) = default;
  String& operator=(const char* text);
  virtual ~String() = default;

  std::uint32_t Length() const { return static_cast<std::uint32_t>(text_.size()); }
  const char* Data() const { return text_.c_str(); }
  operator const char*() const { return text_.c_str(); }  // NOLINT: read where a C text is expected

  String& operator+=(const String& other);
  String& operator+=(const char* text);
  // Inserts count bytes of the text before the position, or appends them when
  // the position is kEnd or lies at or beyond the end. A part of this string's
  // own text may be inserted: it is copied first.
  String& Insert(const char* text, std::uint32_t count, std::uint32_t position = kEnd);
  // The offset of the first byte equal to c from start on, or -1 (also when
  // start is not below the length).
  int Find(char c, std::uint32_t start = 0) const;
  // Replaces the text by the printf-style formatting of the arguments; a
  // formatting that fails leaves the text as it was.
  String& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Cuts the text to n characters; a length above the present one is an
  // assertion failure.
  void SetLength(std::uint32_t n);

  bool operator==(const String& other) const { return text_ == other.text_; }
  // Byte order as unsigned values; a text sorts before its extensions.
  bool CompareLess(const String& other) const { return text_.compare(other.text_) < 0; }

 private:
  std::string text_;
};

}  // namespace dx
