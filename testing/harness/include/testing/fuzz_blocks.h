#pragma once
// What the fuzz targets of the exports share: a fuzz input read one part
// after another, the input fields of an inquiry block filled from it, a
// caller's block between guard bytes, and the test that a text the library
// wrote into a block ends inside its field.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testkit {

// Reads the input one part after another; past its end every part is empty.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  char Byte() { return size_ == 0 ? '\0' : Take(1)[0]; }
  unsigned char Unsigned() { return static_cast<unsigned char>(Byte()); }
  // Four bytes, least significant first.
  std::int32_t Int32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Unsigned()) << (8 * i);
    return static_cast<std::int32_t>(value);
  }
  bool Flag() { return (Unsigned() & 1) != 0; }
  // A signed number from two or three bytes: small values mostly, the
  // extremes too.
  int Int() {
    const unsigned char kind = Unsigned();
    const int low = Unsigned();
    switch (kind & 3) {
      case 0: return low;
      case 1: return -low;
      case 2: return low * 256 + Unsigned();
      default: return (kind & 4) != 0 ? INT32_MIN + low : INT32_MAX - low;
    }
  }
  // A text up to the next separator (skipped) or the end; may hold no
  // separator itself.
  std::string Text(char separator = '\0') {
    std::size_t length = 0;
    while (length < size_ && static_cast<char>(data_[length]) != separator) ++length;
    std::string text = Take(length);
    if (size_ > 0) Take(1);
    return text;
  }
  // Fills a field with the next bytes, up to its whole size (so without a
  // terminator when the input says so).
  void Fill(char* field, std::size_t fieldSize) {
    std::size_t length = Unsigned() % (fieldSize + 1);
    std::string bytes = Take(length);
    std::memcpy(field, bytes.data(), bytes.size());
  }
  // Copies the next bytes over a whole area, as far as the input reaches.
  void Raw(void* area, std::size_t areaSize) {
    std::string bytes = Take(areaSize);
    std::memcpy(area, bytes.data(), bytes.size());
  }
  // A text of as many bytes as the next byte says (fewer at the end).
  std::string CountedText() { return Take(Unsigned()); }
  // Every byte not read yet.
  std::string Rest() { return Take(size_); }
  bool Done() const { return size_ == 0; }

 private:
  std::string Take(std::size_t length) {
    length = length < size_ ? length : size_;
    std::string part(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    size_ -= length;
    return part;
  }
  const std::uint8_t* data_;
  std::size_t size_;
};

// Fills the input fields of an inquiry block from the input, one after the
// other: the three address lines, the city, state and ZIP Code, and the
// urbanization.
template <typename InquiryBlock>
void FillInquiryInput(FuzzInput& in, InquiryBlock& p) {
  in.Fill(p.iadl1, sizeof p.iadl1);
  in.Fill(p.iadl2, sizeof p.iadl2);
  in.Fill(p.iadl3, sizeof p.iadl3);
  in.Fill(p.ictyi, sizeof p.ictyi);
  in.Fill(p.istai, sizeof p.istai);
  in.Fill(p.izipc, sizeof p.izipc);
  in.Fill(p.iprurb, sizeof p.iprurb);
}

// A zeroed block with guard bytes on both sides, which no call may touch.
template <typename Block>
class GuardedBlock {
 public:
  static constexpr std::size_t kGuard = 64;
  static constexpr unsigned char kGuardByte = 0xA5;

  GuardedBlock() : bytes_(kGuard + sizeof(Block) + kGuard, kGuardByte) { std::memset(get(), 0, sizeof(Block)); }
  Block* get() { return reinterpret_cast<Block*>(bytes_.data() + kGuard); }
  const Block* get() const { return reinterpret_cast<const Block*>(bytes_.data() + kGuard); }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != kGuardByte || bytes_[bytes_.size() - 1 - i] != kGuardByte) return false;
    }
    return true;
  }

 private:
  std::vector<unsigned char> bytes_;
};

// A text the library wrote into a block must end inside its field; a field
// it left alone may hold whatever the caller put there.
template <typename Block>
class WrittenTexts {
 public:
  explicit WrittenTexts(const Block& before) : before_(before) {}
  bool Ends(const Block& after, const char* field, std::size_t size) const {
    const std::size_t offset = static_cast<std::size_t>(field - reinterpret_cast<const char*>(&after));
    const char* old = reinterpret_cast<const char*>(&before_) + offset;
    return std::memcmp(old, field, size) == 0 || std::memchr(field, '\0', size) != nullptr;
  }
  bool Unchanged(const Block& after) const { return std::memcmp(&before_, &after, sizeof(Block)) == 0; }

 private:
  Block before_;
};

}  // namespace testkit
