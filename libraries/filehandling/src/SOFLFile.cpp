/*
 * Reads a file bit by bit, most significant bit first, through windows of windowSize_ bytes. An
 * object has a separate reader state on each thread that uses it, found by the object's id in that
 * thread's table, so position, descriptor and windows are not shared between threads. Reads and
 * GetReadCursor call Load when needsLoad is set, while seeks and skips that leave the window just
 * record a target bit. ReadAt and GetSize go around this state and work from the path.
 */
#include "filehandling/SOFLFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "BlockCache.h"
#include "filehandling/SOFLException.h"
#include "platform/fileio.h"
#include "platform/path.h"
#include "platform/thread_table.h"

namespace Ostrel::FileHandling::SOFL {

namespace {

// Ids start at 1 and are not handed out again, so a state left in another thread's table by a
// destroyed object can't be taken for a new object's.
std::atomic<std::uint64_t> lastId{0};

// The most of a file one object keeps on one thread, as the window cache
// counts it.
constexpr std::size_t kKeptBytesPerReader = std::size_t{1} << 20;

// A descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }

  int get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

Descriptor OpenForReading(const std::string& path) {
  return Descriptor(::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC));
}

std::string SystemText(int err) { return std::generic_category().message(err); }

}  // namespace

struct SOFLFile::ReaderState {
  explicit ReaderState(std::int32_t windowSize)
      : windows(static_cast<std::uint32_t>(windowSize), kKeptBytesPerReader) {}

  // Expires when the owning SOFLFile is destroyed, which lets State() find leftovers.
  std::weak_ptr<const bool> owner;
  Descriptor stream;
  // The windows read so far; window points at the loaded one's bytes.
  ::FileHandling::CBlockCache windows;
  const std::uint8_t* window = nullptr;
  std::uint32_t validBits = 0;
  // File offset of the loaded window in bytes, or -1 for none. Load sets -1 before it reads, so
  // that after a failed read SeekBits can't land in a window whose bytes may be gone.
  std::int64_t bufferOffset = -1;
  // The position while needsLoad is set; otherwise the position comes from cursorBit and this may
  // be out of date.
  std::uint64_t targetBit = 0;
  std::uint32_t cursorBit = 0;
  bool needsLoad = true;

  std::uint64_t WindowStartBit() const { return static_cast<std::uint64_t>(bufferOffset) * 8; }
  std::uint64_t Position() const { return needsLoad ? targetBit : WindowStartBit() + cursorBit; }
  // After a read that used up the window, the next read loads the following
  // one.
  void RefillIfEnded() {
    if (cursorBit == validBits) {
      targetBit = WindowStartBit() + validBits;
      needsLoad = true;
    }
  }
};

namespace {

using ThreadStateMap = std::map<std::uint64_t, SOFLFile::ReaderState>;

// The calling thread's reader states by object identity; destroyed with the
// thread, which closes their streams. Null once it is gone.
ThreadStateMap* ThreadStates() { return ::platform::ThreadTable<ThreadStateMap>::Get(); }

}  // namespace

SOFLFile::SOFLFile(const std::string& path, std::int32_t windowSize)
    : path_(path), windowSize_(windowSize), id_(++lastId), alive_(std::make_shared<const bool>(true)) {
  if (windowSize < 1 || windowSize > kLargestWindowSize) {
    throw std::invalid_argument("SOFL window size out of range: " + std::to_string(windowSize));
  }
  CheckExists();
  State();
}

SOFLFile::SOFLFile(const SOFLFile& other)
    : path_(other.path_), windowSize_(other.windowSize_), id_(++lastId), alive_(std::make_shared<const bool>(true)) {
  CheckExists();
  // The copy starts where the other object stands on the calling thread, but opens its own
  // descriptor at its first load.
  const std::uint64_t position = other.State().Position();
  ReaderState& state = State();
  state.targetBit = position;
  state.needsLoad = true;
}

SOFLFile::~SOFLFile() {
  // Erases the calling thread's state only. States on other threads expire with alive_ and are
  // erased in State().
  if (ThreadStateMap* states = ThreadStates()) states->erase(id_);
}

void SOFLFile::CheckExists() const {
  if (!std::filesystem::exists(platform::ResolvePath(path_))) throw SOFLException("Invalid file: " + path_);
}

SOFLFile::ReaderState& SOFLFile::State() const {
  ThreadStateMap* table = ThreadStates();
  if (table == nullptr) throw SOFLException("Can't read from file: the thread's readers are closed.");
  ThreadStateMap& states = *table;
  auto it = states.find(id_);
  if (it != states.end()) return it->second;
  // States of objects destroyed on other threads go when this thread next
  // makes one.
  std::erase_if(states, [](const auto& entry) { return entry.second.owner.expired(); });
  // A std::map keeps references to its elements when others are added or erased, so callers may
  // hold the returned state while further readers are made.
  ReaderState& state = states.try_emplace(id_, windowSize_).first->second;
  state.owner = alive_;
  return state;
}

void SOFLFile::Load(ReaderState& state) {
  const std::uint64_t byte = state.targetBit / 8;
  // Rounds down to a whole window. With a window size of 4096, target bit 40000 lies in byte 5000,
  // so the window starts at 4096 and cursorBit becomes 40000 - 32768 = 7232.
  const std::uint64_t windowStart = byte - byte % static_cast<std::uint64_t>(windowSize_);
  try {
    if (windowStart > 0xFFFFFFFFull) {
      throw SOFLException("File is too large for my small mind (change to 64-bit arithmetic for the buffer-start offset).");
    }
    if (!state.stream.IsOpen()) {
      state.stream = OpenForReading(path_);
      if (!state.stream.IsOpen()) throw std::runtime_error(SystemText(errno));
    }
    // The window held so far may be the room the new one is read into.
    state.bufferOffset = -1;
    state.validBits = 0;
    ::FileHandling::CBlockCache::Block block;
    if (!state.windows.Get(state.stream.get(), windowStart / static_cast<std::uint64_t>(windowSize_), block)) {
      throw std::runtime_error(SystemText(errno));
    }
    state.window = block.bytes;
    state.cursorBit = static_cast<std::uint32_t>(state.targetBit - windowStart * 8);
    state.validBits = block.size * 8;
    state.bufferOffset = static_cast<std::int64_t>(windowStart);
  } catch (const std::exception& e) {
    throw SOFLException(std::string("Can't read from file: ") + e.what());
  }
  // Catches a target beyond a short or empty last window. It stands outside the try block, so its
  // text gets no prefix, and needsLoad stays set, so a later read loads again.
  if (state.targetBit >= windowStart * 8 + state.validBits) throw SOFLException("Unexpected EOF reading from file.");
  state.needsLoad = false;
}

BitCursor SOFLFile::GetReadCursor(std::uint64_t bits) {
  ReaderState& state = State();
  if (state.needsLoad) Load(state);
  // An empty cursor means the window can't grant the bits. A run that would end exactly at the
  // window's end is refused too: with 80 valid bits and the cursor at 10, 69 bits are granted and
  // 70 are not. The first test also keeps the sum from wrapping.
  if (bits >= state.validBits || state.cursorBit + bits >= state.validBits) return {};
  return {state.window + state.cursorBit / 8, state.cursorBit % 8, state.window + state.validBits / 8};
}

void SOFLFile::SkipBits(std::uint32_t bits) {
  ReaderState& state = State();
  if (state.needsLoad) {
    // Nothing is checked against the file's size here; a skip past the end shows up as an
    // exception in the next Load.
    state.targetBit += bits;
    return;
  }
  const std::uint64_t cursor = static_cast<std::uint64_t>(state.cursorBit) + bits;
  if (cursor >= state.validBits) {
    // Past what was granted: the next read loads the window there.
    state.targetBit = state.WindowStartBit() + cursor;
    state.needsLoad = true;
    return;
  }
  state.cursorBit = static_cast<std::uint32_t>(cursor);
}

bool SOFLFile::ReadBit() {
  ReaderState& state = State();
  if (state.needsLoad) Load(state);
  const std::uint8_t byte = state.window[state.cursorBit / 8];
  // Bit 0 of a byte is its highest: cursorBit 10 is in byte 1, shifted right by 5.
  const bool bit = ((byte >> (7 - state.cursorBit % 8)) & 1) != 0;
  ++state.cursorBit;
  state.RefillIfEnded();
  return bit;
}

std::uint8_t SOFLFile::ReadByte() {
  ReaderState& state = State();
  if (state.needsLoad) Load(state);
  if (state.cursorBit % 8 != 0) throw SOFLException("Attempt to read a non-byte-aligned integer.");
  if (state.validBits == 0) throw SOFLException("Attempt to read past EOF.");
  const std::uint8_t byte = state.window[state.cursorBit / 8];
  // The cursor is byte-aligned and validBits is a multiple of 8, so this can reach the window's
  // end but not jump over it, which the equality test in RefillIfEnded relies on.
  state.cursorBit += 8;
  state.RefillIfEnded();
  return byte;
}

void SOFLFile::SeekBits(std::uint64_t position) {
  ReaderState& state = State();
  state.targetBit = position;
  if (state.bufferOffset != -1 && position >= state.WindowStartBit() &&
      position < state.WindowStartBit() + state.validBits) {
    state.cursorBit = static_cast<std::uint32_t>(position - state.WindowStartBit());
    state.needsLoad = false;
    return;
  }
  state.needsLoad = true;
}

std::uint64_t SOFLFile::TellBits() { return State().Position(); }

// Opens a descriptor for the call, so the reader's position and windows stay as they are. A failed
// open or read returns 0, just like a read at the end of the file.
std::uint32_t SOFLFile::ReadAt(std::uint64_t byteOffset, void* buffer, std::uint32_t count) const {
  const Descriptor stream = OpenForReading(path_);
  if (!stream.IsOpen()) return 0;
  const std::int64_t n = platform::ReadFullyAt(stream.get(), buffer, count, byteOffset);
  return n < 0 ? 0 : static_cast<std::uint32_t>(n);
}

std::uint64_t SOFLFile::GetSize() const {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(platform::ResolvePath(path_), error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

void BitCursor::Require(std::uint64_t bits) const {
  if (bits > BitsLeft()) throw SOFLException("Attempt to read past the end of a memory block.");
}

void BitCursor::Advance(std::uint64_t bits) {
  Require(bits);
  // With offset 5, advancing 14 bits gives 19: the pointer moves 2 bytes and the offset becomes 3.
  const std::uint64_t total = offset + bits;
  pointer += total / 8;
  offset = static_cast<unsigned>(total % 8);
}

}  // namespace Ostrel::FileHandling::SOFL
