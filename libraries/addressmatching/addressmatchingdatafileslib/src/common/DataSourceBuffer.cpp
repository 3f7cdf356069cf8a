/*
 * Reads a block of memory as a stream of bits, highest bit of each byte first. Open or OpenCoded
 * attaches the block and loads its first byte into currentByte_, from which the bit readers take
 * their bits. The opening methods return errors, while the reading methods throw them. The block
 * is not copied, so it must outlive its use here.
 */
#include "datafiles/DataSourceBuffer.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
namespace ErrorType = ErrorHandling::ErrorType;

void CDataSourceBuffer::ThrowMissingBuffer() {
  throw CGenericError::CGenericErrorWithText(ErrorType::OutOfSequence, "Missing Buffer");
}

void CDataSourceBuffer::ThrowEndOfFile() {
  throw CGenericError::CGenericErrorWithText(ErrorType::OutOfRange, "End of File.");
}

CGenericError CDataSourceBuffer::Open(const std::uint8_t* data, std::size_t size) {
  // An attached block is not replaced; Reset must come first.
  if (data_ != nullptr) return CGenericError::CGenericErrorWithText(ErrorType::OutOfSequence, "Buffer Already Open.");
  if (data == nullptr) return CGenericError::CGenericErrorWithText(ErrorType::InvalidArgument, "Data srouce buffer is NULL");
  data_ = data;
  size_ = size;
  position_ = 0;
  bitMask_ = 0x80;
  bitIndex_ = 7;
  try {
    currentByte_ = ReadByte();
  } catch (const CGenericError& e) {
    // A block that cannot even give its first byte leaves the buffer closed,
    // so no later read takes the unset current byte for data.
    Reset();
    return e;
  }
  counters_[0] = counters_[1] = 0;
  coded_ = false;
  ownsData_ = false;
  return CGenericError();
}

CGenericError CDataSourceBuffer::OpenCoded(const std::uint8_t* data, std::size_t size) {
  if (data_ != nullptr) return CGenericError::CGenericErrorWithText(ErrorType::OutOfSequence, "Buffer Already Open.");
  if (data == nullptr || size == 0) {
    return CGenericError::CGenericErrorWithText(ErrorType::InvalidArgument, "Data source buffer is NULL");
  }
  data_ = data;
  size_ = size;
  position_ = 0;
  bitMask_ = 0x80;
  bitIndex_ = 7;
  counters_[0] = counters_[1] = 0;
  // OpenCoded differs from Open in this mark and in refusing an empty block as an invalid
  // argument, where Open runs into End of File.
  coded_ = true;
  ownsData_ = false;
  try {
    currentByte_ = ReadByte();
  } catch (const CGenericError& e) {
    Reset();
    return e;
  }
  return CGenericError();
}

unsigned CDataSourceBuffer::ReadCodedBit() { return ReadBit(); }

std::uint32_t CDataSourceBuffer::ReadCodedBits(unsigned n) {
  if (n > 32) {
    throw CGenericError::CGenericErrorWithText(ErrorType::InvalidArgument, "More than 32 bits asked for.");
  }
  std::uint32_t value = 0;
  // The first bit read ends up highest: bits 1, 0, 1 give 5. Bits are taken singly, so an End of
  // File midway leaves the earlier ones consumed.
  for (unsigned i = 0; i < n; ++i) value = (value << 1) | ReadCodedBit();
  return value;
}

void CDataSourceBuffer::Reset() {
  data_ = nullptr;
  position_ = 0;
  size_ = 0;
  // A zero mask means that no bit is left, so the next ReadBit asks for a byte and raises "Missing
  // Buffer" on a closed buffer.
  bitMask_ = 0;
  bitIndex_ = -1;
  currentByte_ = 0;
  counters_[0] = counters_[1] = 0;
  coded_ = false;
  ownsData_ = false;
}

// Takes the byte at position_ and ignores unread bits. Right after opening it returns the second
// byte, as the first is already in currentByte_.
std::uint8_t CDataSourceBuffer::ReadByte() {
  if (data_ == nullptr) ThrowMissingBuffer();
  if (position_ >= size_) ThrowEndOfFile();
  return data_[position_++];
}

unsigned CDataSourceBuffer::ReadBit() {
  if (bitMask_ == 0) {
    currentByte_ = ReadByte();
    bitMask_ = 0x80;
    bitIndex_ = 7;
  }
  const unsigned bit = (currentByte_ & bitMask_) != 0 ? 1u : 0u;
  bitMask_ >>= 1;
  --bitIndex_;
  return bit;
}

std::uint32_t CDataSourceBuffer::ReadBits(unsigned n) {
  if (data_ == nullptr) ThrowMissingBuffer();
  if (n == 0) return 0;
  if (n > 32) {
    throw CGenericError::CGenericErrorWithText(ErrorType::InvalidArgument, "More than 32 bits asked for.");
  }
  if (bitMask_ == 0) {
    if (position_ >= size_) ThrowEndOfFile();
    currentByte_ = data_[position_++];
    bitMask_ = 0x80;
    bitIndex_ = 7;
  }
  const unsigned left = static_cast<unsigned>(bitIndex_) + 1;  // unread bits of the current byte
  // Bits already handed out are masked off. The sum is 64 bits wide because 32 bits that start
  // late in a byte can span five bytes.
  std::uint64_t acc = currentByte_ & ((1u << left) - 1u);
  unsigned have = left;
  if (n > have) {
    // Further bytes needed: all of them must be in the block before any is taken.
    const std::size_t more = (n - have + 7) / 8;
    if (more > size_ - position_) ThrowEndOfFile();
    for (std::size_t i = 0; i < more; ++i) {
      currentByte_ = data_[position_++];
      acc = (acc << 8) | currentByte_;
      have += 8;
    }
  }
  const unsigned rest = have - n;  // bits of the current byte still unread
  // Reading 10 bits from fresh bytes A5 3C: left is 8, one more byte makes acc A53C with 16 bits,
  // rest is 6, and the value is 294 hex. The next read starts at bit 5, mask 20 hex.
  const auto value = static_cast<std::uint32_t>((acc >> rest) & ((std::uint64_t{1} << n) - 1u));
  bitIndex_ = static_cast<int>(rest) - 1;
  bitMask_ = rest > 0 ? static_cast<std::uint8_t>(1u << (rest - 1)) : 0;
  return value;
}

}  // namespace AddressMatching::DataFiles
