/*
 * Implements a string class on top of std::string, with int positions and tolerance for null text
 * pointers. Slicing, inserting and deleting clamp their positions and counts to the string, while
 * GetAt and SetAt throw on a bad index. Searches return a zero-based position, or -1 when nothing
 * is found. The trim overloads all end in the two that take a set of characters, and the
 * formatting calls end in FormatV.
 */
#include "platform/cstring.h"

#include <cstdio>
#include <cstring>

#include "platform/libexception.h"
#include "platform/text.h"

namespace platform {

namespace {
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// Brings a value into 0 to limit: with limit 5, -3 gives 0 and 9 gives 5. The sign is tested first
// because the cast would turn a negative number into a huge one.
std::size_t Clamp(int value, std::size_t limit) {
  if (value < 0) return 0;
  return static_cast<std::size_t>(value) > limit ? limit : static_cast<std::size_t>(value);
}
}  // namespace

// A null pointer or a length of zero or less leaves the string empty. Otherwise exactly length
// bytes are copied, embedded zeros included.
CString::CString(const char* text, int length) {
  if (text != nullptr && length > 0) s_.assign(text, static_cast<std::size_t>(length));
}

char CString::GetAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= s_.size()) ThrowResultException(E_INVALIDARG);
  return s_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || static_cast<std::size_t>(index) >= s_.size()) ThrowResultException(E_INVALIDARG);
  s_[static_cast<std::size_t>(index)] = ch;
}

int CString::Compare(const char* text) const {
  // Null compares like empty text. strcmp promises only the sign of its result, so the next line
  // reduces it to -1, 0 or 1.
  const int r = std::strcmp(s_.c_str(), text != nullptr ? text : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const {
  return CompareNoCaseAscii(s_, text != nullptr ? text : "");
}

CString CString::Mid(int first) const {
  const std::size_t from = Clamp(first, s_.size());
  return CString(s_.substr(from));
}

CString CString::Mid(int first, int count) const {
  const std::size_t from = Clamp(first, s_.size());
  // The count is limited to what is left after the start: "abcdef" with first 4 and count 9 gives
  // n = 2 and the result "ef".
  const std::size_t n = Clamp(count, s_.size() - from);
  return CString(s_.substr(from, n));
}

CString CString::Left(int count) const { return CString(s_.substr(0, Clamp(count, s_.size()))); }

CString CString::Right(int count) const {
  const std::size_t n = Clamp(count, s_.size());
  return CString(s_.substr(s_.size() - n));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (static_cast<std::size_t>(start) >= s_.size()) return -1;
  const auto pos = s_.find(ch, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* text, int start) const {
  // Empty text counts as not found, whereas std::string::find would report a match at the start
  // position.
  if (text == nullptr || *text == '\0') return -1;
  if (start < 0) start = 0;
  if (static_cast<std::size_t>(start) > s_.size()) return -1;
  const auto pos = s_.find(text, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  const auto pos = s_.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* set) const {
  if (set == nullptr || *set == '\0') return -1;
  const auto pos = s_.find_first_of(set);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper() {
  for (char& c : s_) c = ToUpperAscii(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : s_) c = ToLowerAscii(c);
  return *this;
}

CString& CString::MakeReverse() {
  s_.assign(s_.rbegin(), s_.rend());
  return *this;
}

// Trimming the right end first leaves fewer characters for the left trim to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

CString& CString::TrimLeft(char ch) {
  const char set[2] = {ch, '\0'};
  // A zero character would only end the set, so it trims nothing.
  if (ch == '\0') return *this;
  return TrimLeft(set);
}

CString& CString::TrimRight(char ch) {
  const char set[2] = {ch, '\0'};
  if (ch == '\0') return *this;
  return TrimRight(set);
}

CString& CString::TrimLeft(const char* set) {
  if (set == nullptr || *set == '\0') return *this;
  const auto pos = s_.find_first_not_of(set);
  // No position found means that every character belongs to the set, and the whole string goes.
  s_.erase(0, pos == std::string::npos ? s_.size() : pos);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  if (set == nullptr || *set == '\0') return *this;
  const auto pos = s_.find_last_not_of(set);
  // Erasing starts after the last character to keep, or at 0 when there is none.
  s_.erase(pos == std::string::npos ? 0 : pos + 1);
  return *this;
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : s_) {
    if (c == from) {
      c = to;
      ++n;
    }
  }
  return n;
}

int CString::Replace(const char* from, const char* to) {
  if (from == nullptr || *from == '\0') return 0;
  const std::string needle(from);
  const std::string with(to != nullptr ? to : "");
  std::string out;
  int n = 0;
  std::size_t pos = 0;
  while (true) {
    // The search runs over the old text and resumes after each match, so inserted text is not
    // searched again: replacing "a" by "aa" in "aba" gives "aabaa" and returns 2.
    const auto hit = s_.find(needle, pos);
    if (hit == std::string::npos) break;
    out.append(s_, pos, hit - pos);
    out += with;
    pos = hit + needle.size();
    ++n;
  }
  if (n == 0) return 0;
  // Appends what follows the last match.
  out.append(s_, pos, std::string::npos);
  s_ = std::move(out);
  return n;
}

int CString::Remove(char ch) {
  const auto before = s_.size();
  std::erase(s_, ch);
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch) {
  s_.insert(Clamp(index, s_.size()), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  if (text != nullptr) s_.insert(Clamp(index, s_.size()), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  const std::size_t from = Clamp(index, s_.size());
  s_.erase(from, Clamp(count, s_.size() - from));
  return GetLength();
}

CString CString::SpanIncluding(const char* set) const {
  if (set == nullptr) return CString();
  // An empty set gives an empty result, since the first character is already outside it. If every
  // character is in the set, pos is npos and substr returns the whole string.
  const auto pos = s_.find_first_not_of(set);
  return CString(s_.substr(0, pos));
}

CString CString::SpanExcluding(const char* set) const {
  if (set == nullptr || *set == '\0') return *this;
  const auto pos = s_.find_first_of(set);
  return CString(s_.substr(0, pos));
}

CString CString::Tokenize(const char* delimiters, int& start) const {
  // start carries the position between calls, and -1 marks the end. For "a,,b" with "," the first
  // call returns "a" and sets start to 2, the second skips the comma there, returns "b" and sets
  // 4, and the third returns an empty string and sets -1. Callers should therefore test start
  // after a call, before using the token.
  if (start < 0 || static_cast<std::size_t>(start) >= s_.size()) {
    start = -1;
    return CString();
  }
  // Without delimiters the rest of the string is one token.
  const std::string set(delimiters != nullptr ? delimiters : "");
  std::size_t from = s_.find_first_not_of(set, static_cast<std::size_t>(start));
  if (from == std::string::npos) {
    start = -1;
    return CString();
  }
  std::size_t to = s_.find_first_of(set, from);
  if (to == std::string::npos) to = s_.size();
  start = static_cast<int>(to < s_.size() ? to + 1 : to);
  return CString(s_.substr(from, to - from));
}

void CString::FormatV(const char* format, va_list args) {
  // The old text goes before the arguments are read, so they must not point into this string.
  s_.clear();
  if (format == nullptr) return;
  va_list copy;
  // The text is produced twice, first only to measure it. A va_list cannot be read again after
  // use, so the measuring pass works on a copy.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return;
  // vsnprintf also writes a terminating zero, so room for it is added and then cut off: two
  // characters need size 3, then 2.
  s_.resize(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(s_.data(), s_.size(), format, args);
  s_.resize(static_cast<std::size_t>(n));
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  // Formatting into a separate string lets the arguments refer to this string's own text.
  CString tail;
  va_list args;
  va_start(args, format);
  tail.FormatV(format, args);
  va_end(args);
  s_ += tail.s_;
}

}  // namespace platform
