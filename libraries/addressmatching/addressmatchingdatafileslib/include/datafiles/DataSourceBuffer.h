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
  // Starts reading coded bits from size bytes at data (not copied, not
  // owned): "Buffer Already Open." when the buffer is open, "Data source buffer
  // is NULL" when the range holds no byte; the first byte is read at once.
  ErrorHandling::CGenericError OpenCoded(const std::uint8_t* data, std::size_t size);
  // Back to the state of a new buffer.
  void Reset();

  // The next whole byte; the bit state is not touched.
  std::uint8_t ReadByte();
  // The next bit, 0 or 1.
  unsigned ReadBit();
  // The next n bits (1 to 32), most significant first, across bytes. n = 0
  // reads nothing and gives 0.
  std::uint32_t ReadBits(unsigned n);
  // Reads of a coded stream (see OpenCoded): the next bit, and the next n bits
  // (0 to 32) one by one, the first being the highest of the value. Both raise
  // "End of File." when the data ends.
  unsigned ReadCodedBit();
  std::uint32_t ReadCodedBits(unsigned n);

  bool IsOpen() const { return data_ != nullptr; }
  std::size_t GetPosition() const { return position_; }
  std::size_t GetSize() const { return size_; }
  // Whether the bytes are read as a coded stream (opened by OpenCoded).
  bool IsCoded() const { return coded_; }
  // Whether the buffer frees the data itself; never for a caller's range.
  bool OwnsData() const { return ownsData_; }

 private:
  [[noreturn]] static void ThrowMissingBuffer();
  [[noreturn]] static void ThrowEndOfFile();

  const std::uint8_t* data_ = nullptr;
  std::size_t position_ = 0;  // index of the next unread byte
  std::size_t size_ = 0;
  std::uint8_t bitMask_ = 0;  // mask of the next unread bit of currentByte_; 0 when none is left
  int bitIndex_ = -1;         // 7 .. 0, or -1 when no bit is left
  std::uint8_t currentByte_ = 0;
  // Two counters of the record that no read uses; cleared by every open and reset.
  std::int32_t counters_[2] = {0, 0};
  bool coded_ = false;
  bool ownsData_ = false;
};

}  // namespace AddressMatching::DataFiles
