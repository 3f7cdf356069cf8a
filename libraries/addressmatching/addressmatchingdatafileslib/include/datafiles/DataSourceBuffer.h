#pragma once
// In-memory reader of bytes and bit fields over a block of data-file section
// data. Bits are read most significant first; a read never goes past the end
// of the block: it raises "End of File." instead.

#include <cstddef>
#include <cstdint>

#include "errorhandling/GenericError.h"

namespace AddressMatching::DataFiles {

class CDataSourceBuffer {
 public:
  CDataSourceBuffer() = default;
  ~CDataSourceBuffer() { Reset(); }
  CDataSourceBuffer(const CDataSourceBuffer&) = delete;
  CDataSourceBuffer& operator=(const CDataSourceBuffer&) = delete;

  // Starts reading size bytes at data (not copied; the caller keeps them
  // alive while the buffer reads). Returns the failure instead of raising it:
  // a buffer already open, a null block, or an empty block ("End of File.",
  // after which the buffer stays closed).
  ErrorHandling::CGenericError Open(const std::uint8_t* data, std::size_t size);
  // Back to the state of a new buffer.
  void Reset();

  // The next whole byte; the bit state is not touched.
  std::uint8_t ReadByte();
  // The next bit, 0 or 1.
  unsigned ReadBit();
  // The next n bits (1 to 32), most significant first, across bytes. n = 0
  // reads nothing and gives 0.
  std::uint32_t ReadBits(unsigned n);

  bool IsOpen() const { return data_ != nullptr; }
  std::size_t GetPosition() const { return position_; }
  std::size_t GetSize() const { return size_; }

 private:
  [[noreturn]] static void ThrowMissingBuffer();
  [[noreturn]] static void ThrowEndOfFile();

  const std::uint8_t* data_ = nullptr;
  std::size_t position_ = 0;  // index of the next unread byte
  std::size_t size_ = 0;
  std::uint8_t bitMask_ = 0;  // mask of the next unread bit of currentByte_; 0 when none is left
  int bitIndex_ = -1;         // 7 .. 0, or -1 when no bit is left
  std::uint8_t currentByte_ = 0;
};

}  // namespace AddressMatching::DataFiles
