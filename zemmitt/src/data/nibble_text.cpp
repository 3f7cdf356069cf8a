/*
 * Decodes one packed or plain text and keeps counting its length after the output field is full.
 * The cursor moves only after a complete decode, and a refusal comes before anything is written,
 * so out then keeps its content too.
 */
#include "data/nibble_text.h"

namespace zemmitt {

namespace {

constexpr char kFirstNibbleAlphabet[] = "E ARONLSTICDHMU";
constexpr char kSecondNibbleAlphabet[] = "PGBYWKFV12J3045";
constexpr unsigned kNibbleEscape = 15;

class TextSink {
 public:
  TextSink(char* out, std::size_t size) : out_(out), size_(size) {}
  void Put(char c) {
    // The last byte is kept for the terminator, while both counts go on past the field.
    if (length_ + 1 < size_) out_[length_] = c;
    ++total_;
    ++length_;
  }
  int Finish() {
    if (size_ > 0) out_[length_ < size_ ? length_ : size_ - 1] = '\0';
    return total_;
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t length_ = 0;
  int total_ = 0;
};

}  // namespace

int unpack_nibble_text(const std::uint8_t** cursor, const std::uint8_t* end, char* out, std::size_t out_size, int n) {
  const std::uint8_t* p = *cursor;
  TextSink sink(out, out_size);
  if (n == 0) {
    if (p >= end) return -1;
    const std::size_t m = *p++;
    if (static_cast<std::size_t>(end - p) < m) return -1;
    for (std::size_t i = 0; i < m; ++i) sink.Put(static_cast<char>(p[i]));
    *cursor = p + m;
    return sink.Finish();
  }
  if (n < 0 || end - p < n) return -1;
  const std::size_t nibbles = 2u * static_cast<std::size_t>(n);
  auto nibble = [p](std::size_t i) -> unsigned { return i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0x0F; };
  for (std::size_t i = 0; i < nibbles;) {
    // The high nibble comes first. 15 switches to the second alphabet for one character, and 15 15
    // takes the next two nibbles as a byte. The bytes D2 F0 60 give MAPLE.
    const unsigned v = nibble(i++);
    if (v < kNibbleEscape) {
      sink.Put(kFirstNibbleAlphabet[v]);
      continue;
    }
    // A lone 15 at the end yields no character, so a text can use an odd number of nibbles.
    if (i >= nibbles) break;
    const unsigned w = nibble(i++);
    if (w < kNibbleEscape) {
      sink.Put(kSecondNibbleAlphabet[w]);
      continue;
    }
    if (i + 2 > nibbles) break;
    const unsigned high = nibble(i++);
    const unsigned low = nibble(i++);
    sink.Put(static_cast<char>(high << 4 | low));
  }
  *cursor = p + n;
  return sink.Finish();
}

}  // namespace zemmitt
