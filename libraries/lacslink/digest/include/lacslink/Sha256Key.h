#pragma once
// Records of several data products are keyed by the SHA-256 digest of a short
// text rather than by the text: the LACSLink and SuiteLink tables, DPV and
// DSF2 records and the RDI filters. A text of at most 55 bytes fits, with its
// padding and length, into one 64-byte block, so one compression gives the
// digest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "errorhandling/GenericError.h"

namespace LACSLink {

constexpr std::size_t kSha256DigestSize = 32;
constexpr std::size_t kSha256ShortTextLimit = 55;

// The SHA-256 digest of length bytes of data, written to digest (32 bytes,
// the state words most significant byte first). Returns 0; a length above 55
// returns -1 and writes nothing.
int Sha256OfShortText(std::size_t length, const void* data, std::uint8_t* digest);

// A digest with a flag that says whether one was computed.
class CSha256Key {
 public:
  CSha256Key() { Clear(); }

  // 32 blanks, not valid.
  void Clear();
  // Hashes the text's bytes (no terminator). More than 55 bytes: type 2 and
  // the key is left as it was.
  ErrorHandling::CGenericError SetFromString(const std::string& text);
  ErrorHandling::CGenericError SetFromBytes(const void* data, std::size_t length);

  const std::array<std::uint8_t, kSha256DigestSize>& GetDigest() const { return digest_; }
  bool IsValid() const { return valid_ != 0; }

  friend bool operator==(const CSha256Key&, const CSha256Key&) = default;

 private:
  std::array<std::uint8_t, kSha256DigestSize> digest_{};
  std::uint8_t valid_ = 0;
};

// Byte-order helpers for big-endian fields loaded in memory order.
std::uint32_t SwapBytes32(std::uint32_t value);
std::uint16_t SwapBytes16(std::uint16_t value);
// The eight bytes of the two words as they lie in memory (first word, then
// second word), read as one big-endian number.
std::uint64_t SwapBytes64FromPair(std::uint32_t first, std::uint32_t second);

}  // namespace LACSLink
