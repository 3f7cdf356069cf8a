#pragma once
// A read-only source of bits over one file, for the bit-packed SOFL data.
// Reads go through windows aligned to multiples of the window size; bit
// positions are 64-bit and bits are numbered from the most significant bit of
// each byte. Every thread reading an SOFLFile has its own windows, stream and
// position for it, so several threads read one object without locks.
// A thread keeps each window it loads a second time (the most recently used
// of them, at most 1 MiB of the file with windows under 4 KiB counted as
// 4 KiB; none when one window is larger) and loads a kept window again
// without reading the file: a file cut after a window was kept still answers
// from that window; any other window read after the cut ends where the file
// now ends.
//
// Failures raise SOFL::SOFLException.

#include <cstdint>
#include <memory>
#include <string>

namespace Ostrel::FileHandling::SOFL {

// A read position in memory: a byte and a bit offset 0..7 within it (0 = the
// most significant bit), bounded by the end of the block it points into. A
// null pointer stands for no memory position.
struct BitCursor {
  const std::uint8_t* pointer = nullptr;
  unsigned offset = 0;
  const std::uint8_t* end = nullptr;

  // The bits from the cursor to the end of its block.
  std::uint64_t BitsLeft() const {
    if (pointer == nullptr || end <= pointer) return 0;
    return static_cast<std::uint64_t>(end - pointer) * 8 - offset;
  }
  // Moves on by bits; beyond the end of the block raises SOFLException and
  // leaves the cursor where it was.
  void Advance(std::uint64_t bits);
  // Raises SOFLException unless bits lie between the cursor and the block's
  // end.
  void Require(std::uint64_t bits) const;
};

class SOFLFile {
 public:
  // Largest window that keeps a window's bit count in 32 bits.
  static constexpr std::int32_t kLargestWindowSize = 1 << 28;

  // Raises SOFLException "Invalid file: <path>" when nothing exists at the
  // path; an unanswerable existence query raises the file-system error.
  // A window size outside 1..kLargestWindowSize raises std::invalid_argument.
  SOFLFile(const std::string& path, std::int32_t windowSize);
  // A reader of the same file whose position on this thread starts at the
  // source's current position on this thread.
  SOFLFile(const SOFLFile& other);
  SOFLFile& operator=(const SOFLFile&) = delete;
  // Drops this thread's state; other threads drop theirs when they next make
  // one, or when they end.
  ~SOFLFile();

  // The n bits at the position, when they lie inside the loaded window (and
  // do not end exactly at its end); otherwise a null cursor. Loads the window
  // first when needed; never moves the position.
  BitCursor GetReadCursor(std::uint64_t bits);
  // Moves on by bits that a successful GetReadCursor granted.
  void SkipBits(std::uint32_t bits);
  bool ReadBit();
  // Raises "Attempt to read a non-byte-aligned integer." off a byte boundary.
  std::uint8_t ReadByte();
  // A position inside the loaded window is taken at once; any other one is
  // loaded by the next read.
  void SeekBits(std::uint64_t position);
  std::uint64_t TellBits();
  // Reads up to count bytes at the byte offset through a stream of its own;
  // returns how many were read (0 when the file cannot be read). The thread's
  // position is neither used nor changed.
  std::uint32_t ReadAt(std::uint64_t byteOffset, void* buffer, std::uint32_t count) const;

  // The size of the file in bytes; 0 when it cannot be read.
  std::uint64_t GetSize() const;

  const std::string& GetPath() const { return path_; }
  std::int32_t GetWindowSize() const { return windowSize_; }

  // One thread's window, stream and position for one object (defined with
  // the reader).
  struct ReaderState;

 private:
  // The calling thread's state of this object, made when it has none.
  ReaderState& State() const;
  void Load(ReaderState& state);
  void CheckExists() const;

  std::string path_;
  std::int32_t windowSize_;
  // Identity in the per-thread tables: never reused by a later object, so no
  // object can pick up the state another one left on a thread.
  std::uint64_t id_;
  // Expires with the object; threads drop the states of expired objects.
  std::shared_ptr<const bool> alive_;
};

}  // namespace Ostrel::FileHandling::SOFL
