#pragma once
// SHA-256 as FIPS 180-4 publishes it: the block compression, a running
// digest and the digest of a whole message. Blocks are compressed by the
// processor's SHA instructions where the processor has them (asked once, at
// the first block), by portable code otherwise; both give the same digest.

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::size_t kSha256DigestLength = 32;
inline constexpr std::size_t kSha256BlockLength = 64;
using Sha256Digest = std::array<std::uint8_t, kSha256DigestLength>;

// The code that compresses the blocks.
enum class Sha256Code : std::uint8_t {
  kDetected,  // the processor's SHA instructions when present, else portable
  kPortable,  // the portable code on every processor
};

// True when the processor has the SHA instructions and the vector
// instructions they work with.
bool Sha256InstructionsPresent();

// Compresses count 64-byte blocks, one after the other, into the eight hash
// words.
void Sha256Compress(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count,
                    Sha256Code code = Sha256Code::kDetected);

// The running digest of one message: a plain record, so that it can be
// copied and cleared as bytes. Start it before the first update; whole
// blocks are compressed straight from the caller's data and only a partial
// block is buffered. The code may differ from call to call: every code gives
// the same digest.
struct Sha256Context {
  std::uint32_t state[8];
  std::uint64_t bitCount;
  std::uint8_t buffer[kSha256BlockLength];

  // The initial hash words, no message yet.
  void Start();
  void Update(const void* data, std::size_t length, Sha256Code code = Sha256Code::kDetected);
  // Pads the message with its bit count and writes the digest, each hash
  // word most significant byte first. Start again before reusing it.
  void Finish(std::uint8_t digest[kSha256DigestLength], Sha256Code code = Sha256Code::kDetected);
};

// The digest of length bytes.
Sha256Digest Sha256Of(const void* data, std::size_t length, Sha256Code code = Sha256Code::kDetected);

}  // namespace platform
