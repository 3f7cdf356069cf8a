#pragma once
// What the fuzz targets set up alike: the check that stops a run where an
// invariant breaks, the test that a text field holds its terminator, the
// copy of a text into a fixed field, the lines of a text input, a reader
// that takes the input byte by byte, and the case that the first byte of
// the input chooses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// Stops the run where an invariant breaks, so that the fuzzer (or the
// replay program) reports the input.
inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A text field of the given size holds a terminator.
inline bool Terminated(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }
template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return Terminated(field, N);
}
template <std::size_t N>
bool Terminated(const std::array<char, N>& field) {
  return Terminated(field.data(), N);
}
// Each of the fields holds a terminator.
template <typename... Fields>
bool AllTerminated(const Fields&... fields) {
  return (Terminated(fields) && ...);
}
template <typename... Fields>
void CheckTerminated(const Fields&... fields) {
  Check(AllTerminated(fields...));
}

// The text cut to fit the field with its terminator.
template <std::size_t N>
void CopyToField(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  if (n > 0) std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// The text up to the next line feed (or the end); the rest moves past it.
inline std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

// The text cut at each separator into at most most pieces: one piece more
// than the text has separators (an empty text is one empty piece); when
// the pieces run out, the rest of the text is left out.
inline std::vector<std::string> Split(std::string_view text, char separator, std::size_t most = SIZE_MAX) {
  std::vector<std::string> pieces;
  while (pieces.size() < most) {
    const std::size_t end = text.find(separator);
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return pieces;
}

// The lines of a text, as Split cuts them at line feeds.
inline std::vector<std::string> Lines(std::string_view text, std::size_t most = SIZE_MAX) {
  return Split(text, '\n', most);
}
inline std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size, std::size_t most = SIZE_MAX) {
  return Lines(std::string_view(reinterpret_cast<const char*>(data), size), most);
}

// The input one byte after another; past its end every byte reads 0.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A byte as a signed number, -128 to 127.
  std::int32_t Small() { return static_cast<std::int8_t>(Byte()); }
  // Four bytes, most significant first.
  std::int32_t Int32() {
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) value = (value << 8) | Byte();
    return static_cast<std::int32_t>(value);
  }
  // n bytes, zero past the end of the input.
  std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = Byte();
    return bytes;
  }
  // A length byte (modulo most + 1), then that many bytes.
  std::string Text(std::size_t most) {
    const auto bytes = Bytes(Byte() % (most + 1));
    return std::string(bytes.begin(), bytes.end());
  }
  // A length byte, then as many of that many bytes as the input holds.
  std::string CountedText() {
    std::size_t length = Byte();
    if (length > size_ - at_) length = size_ - at_;
    std::string text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return text;
  }
  // Every byte not read yet.
  std::string Rest() {
    std::string text(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return text;
  }
  std::size_t Used() const { return at_; }
  bool AtEnd() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Runs the set-up at its first call and never again: each place in the
// program that calls it (each lambda) has a set-up of its own.
template <typename SetUp>
void Once(SetUp setUp) {
  static const bool done = (setUp(), true);
  (void)done;
}

// Runs the case that the first byte chooses (its value modulo the number of
// cases) on the rest of the input; an empty input runs none. Answers 0, as
// a fuzz target does.
template <typename Input, std::size_t N>
int RunChosenCase(const std::uint8_t* data, std::size_t size, void (*const (&cases)[N])(Input&)) {
  if (size == 0) return 0;
  Input in(data + 1, size - 1);
  cases[data[0] % N](in);
  return 0;
}

}  // namespace fuzzing
