// Secondary numbers over arbitrary input. The first byte picks the part:
// formatting (any mode, flags, range texts of any count, input readings
// with any flag bits, the workspace's input secondary), the decoding of a
// record's packed low and high texts, or the decoding of one packed text.
// Packed texts are exactly 8 bytes, the most ten characters take, so a
// read past them is seen. In modes 0 to 2 the text handed on never holds
// more than ten codes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/secondary_number_format.h"
#include "engine/street_choice.h"
#include "engine/zip5.h"

namespace {

constexpr std::size_t kPackedBytes = 8;

class SecondaryInput {
 public:
  SecondaryInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = Byte();
    return bytes;
  }
  std::string Text(std::size_t most) {
    const auto bytes = Bytes(Byte() % (most + 1));
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

ZIP5& Engine() {
  static ZIP5 engine;
  return engine;
}

void Format(SecondaryInput& in) {
  ZIP5& engine = Engine();
  const std::int32_t mode = in.Byte() % 4;
  const std::uint8_t flags = in.Byte();
  const std::int32_t lowCount = in.Byte() % 16;
  const std::int32_t highCount = in.Byte() % 16;
  // The counts are clamped to ten, so ten bytes a text are enough.
  std::vector<std::uint8_t> low = in.Bytes(10);
  std::vector<std::uint8_t> high = in.Bytes(10);
  StreetChoice choice;
  choice.text = in.Text(40);
  choice.length = static_cast<std::int32_t>(in.Byte()) - 8;
  SecondaryOutputRecord record{in.Text(20), ""};
  engine.secondaryPaddingFlag = flags & 0x10;
  engine.secondaryPaddingCount = in.Byte() % 24;
  auto& tail = engine.BinaryWorkspace().tailArea;
  tail[kWorkspaceInputSecondaryLength] = in.Byte();
  for (int i = 0; i < kWorkspaceInputSecondaryRoom; ++i) tail[kWorkspaceInputSecondary + i] = in.Byte();
  const bool useChoice = (flags & 0x08) != 0;
  engine.FormatSecondaryNumber(mode, lowCount, highCount, low.data(), high.data(), (flags & 1) != 0,
                               (flags & 2) != 0, (flags & 4) != 0, useChoice ? &choice : nullptr, &record, in.Byte());
  if (useChoice && (flags & 4) != 0 && choice.spareText.size() > kSecondaryCharacters) std::abort();
}

void DecodeRecord(SecondaryInput& in) {
  const std::uint8_t flags = in.Byte();
  std::vector<std::uint8_t> low = in.Bytes(kPackedBytes);
  std::vector<std::uint8_t> high = in.Bytes(kPackedBytes);
  StreetChoice choice;
  choice.text = in.Text(40);
  choice.length = static_cast<std::int32_t>(choice.text.size());
  Engine().DecodeRecordSecondary(low.data(), (flags & 1) != 0 ? high.data() : nullptr, flags % 3, (flags & 2) != 0,
                                 (flags & 4) != 0, true, 0, &choice, nullptr);
  if (choice.spareText.size() > kSecondaryCharacters) std::abort();
}

void DecodeText(SecondaryInput& in) {
  std::vector<std::uint8_t> packed = in.Bytes(kPackedBytes);
  char out[16];
  std::fill(std::begin(out), std::end(out), 'x');
  DecodePackedSecondary(packed.data(), out);
  if (std::find(std::begin(out), std::begin(out) + 11, '\0') == std::begin(out) + 11) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SecondaryInput in(data, size);
  switch (in.Byte() % 3) {
    case 0:
      Format(in);
      break;
    case 1:
      DecodeRecord(in);
      break;
    default:
      DecodeText(in);
      break;
  }
  return 0;
}
