#pragma once
// The class library's narrow string: a byte string with position operations
// that clamp out-of-range arguments instead of failing.

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text != nullptr ? text : "") {}  // NOLINT: implicit like the original
  CString(const char* text, int length);
  CString(const std::string& text) : s_(text) {}  // NOLINT
  CString(std::string&& text) : s_(std::move(text)) {}  // NOLINT
  CString(std::string_view text) : s_(text) {}  // NOLINT
  CString(char ch, int repeat = 1) : s_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  const char* GetString() const { return s_.c_str(); }
  operator const char*() const { return s_.c_str(); }  // NOLINT: implicit like the original
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }

  // Character at a position; a position outside the text raises the class
  // library's invalid-argument exception.
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }

  CString& operator=(const char* text) {
    s_ = text != nullptr ? text : "";
    return *this;
  }
  CString& operator=(const std::string& text) {
    s_ = text;
    return *this;
  }
  CString& operator=(char ch) {
    s_.assign(1, ch);
    return *this;
  }
  CString& operator+=(const CString& other) {
    s_ += other.s_;
    return *this;
  }
  CString& operator+=(const char* text) {
    if (text != nullptr) s_ += text;
    return *this;
  }
  CString& operator+=(char ch) {
    s_ += ch;
    return *this;
  }
  CString& operator+=(const std::string& text) {
    s_ += text;
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }

  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b != nullptr ? b : ""); }
  friend bool operator==(const CString& a, const std::string& b) { return a.s_ == b; }
  friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.s_.compare(b.s_) <=> 0;
  }

  // strcmp-like comparisons; the no-case form compares ASCII upper case.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // Substrings. A negative start counts as 0, a start past the end gives the
  // empty text, and a count reaching past the end stops at the end.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  // Position of the first occurrence at or after start, or -1. A start past the
  // end finds nothing; an empty needle is not found.
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Trimming with no argument removes white space.
  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* set);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* set);

  // Replacements and removals return how many places changed.
  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char ch);
  // Insert at index (clamped to 0..length); returns the new length.
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  // Delete count characters from index (clamped); returns the new length.
  int Delete(int index, int count = 1);

  // The leading run of characters in (SpanIncluding) or not in (SpanExcluding) set.
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;
  // The next token after start, delimited by any character of the set; start
  // moves past it and becomes -1 when no token is left.
  CString Tokenize(const char* delimiters, int& start) const;

  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

 private:
  std::string s_;
};

}  // namespace platform

template <>
struct std::hash<platform::CString> {
  std::size_t operator()(const platform::CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
